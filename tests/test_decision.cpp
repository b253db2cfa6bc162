// Decisions: the number rule that picks an action, the charts that form one
// decision, and the built-in data never giving a hand more than all of it.

#include "charts/ChartBook.h"
#include "charts/Decision.h"
#include "charts/HandQuery.h"
#include "core/Tables.h"
#include "hands/RangeNotation.h"

#include <QFile>
#include <QRegularExpression>
#include <QtTest>

#include <map>
#include <optional>
#include <set>

using namespace rb;

Q_DECLARE_METATYPE(rb::Pick)

namespace {

// The seat a situation's label starts with ("BU 3bet vs CO", "BU vs CO").
QString heroOf(int nodeId) {
    return QString::fromLatin1(situationById(nodeId)->text).section(u' ', 0, 0);
}

// The seats after "vs": "CO", or "SB-BB" for both blinds.
QString villainOf(int nodeId) {
    return QString::fromLatin1(situationById(nodeId)->text).section(u' ', -1);
}

// ---- Reading the notes' number bands ----
//
// A note gives a mixed spot in sentences such as "JJ, AQs, KQs at 50%: 3-bet
// at 1-50, call at 51-100", "Hands at 50%: call at 51-100; at 1-50 JJ and AQs
// 4-bet, the rest fold", "55 (50%): рейз при числе 1–50, иначе оверлимп".
// A sentence is read as a row of words that matter: hands, a share ("50%"),
// a band ("at 1-50", "при 51–100"), an action, "otherwise", "the rest",
// "except". What the note says is a list of claims: this hand, these
// numbers, this action.

enum class NoteWord { Hands, Share, Band, Action, Otherwise, Rest, Except };

struct NoteToken {
    NoteWord word;
    std::set<int> hands;
    NumberBand band;
    QString action; // the decision's name for it: "Raise", "Call", ...
    double share = 0.0;
    QString text;
};

// The action a note's word names, as the decisions name their actions.
QString actionOfWord(const QString& word) {
    const QString w = word.toLower();
    const std::pair<const char*, const char*> words[] = {
        {"3-b", "3-bet"},    {"4-b", "4-bet"},         {"3-б", "3-bet"},
        {"4-б", "4-bet"},    {"изо-рейз", "Raise"},    {"рейз", "Raise"},
        {"rais", "Raise"},   {"open", "Raise"},        {"опен", "Raise"},
        {"isolat", "Raise"}, {"shove", "Push"},        {"пуш", "Push"},
        {"call", "Call"},    {"колл", "Call"},         {"flat", "Call"},
        {"флэт", "Call"},    {"complet", "Limp"},      {"комплит", "Limp"},
        {"fold", "Fold"},    {"фолд", "Fold"},         {"check", "Check"},
        {"чек", "Check"},    {"overlimp", "overlimp"}, {"оверлимп", "overlimp"},
        {"bluff", "bluff"},  {"блеф", "bluff"},
    };
    for (const auto& [start, action] : words) {
        if (w.startsWith(QString::fromUtf8(start)))
            return QString::fromUtf8(action);
    }
    return {};
}

std::set<int> handsOf(const QString& text) {
    std::set<int> hands;
    try {
        const RangeWeights range = parseRange(QString(text).replace(QChar(0x2013), u'-'));
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            if (range[size_t(hand)] > 0)
                hands.insert(hand);
        }
    } catch (const Error&) {
    }
    return hands;
}

std::vector<NoteToken> tokensOf(const QString& sentence) {
    static const QRegularExpression words(
        QStringLiteral(
            R"((?<band>\b(?i:when the number is|при числе|at|при)\s+(?<from>\d{1,3}))"
            R"((?:\s*[-–]\s*(?<to>\d{1,3}))?(?![\d%.]|\s*bb))|)"
            R"((?<share>\d{1,3})%|)"
            R"((?<hands>(?<![\w.~])[AKQJT2-9]{2}[so]?\+?(?:\s*[-–]\s*[AKQJT2-9]{2}[so]?)?(?![\w%.]))|)"
            R"((?<otherwise>\b(?i:otherwise|иначе)\b)|)"
            R"((?<rest>\b(?i:the rest|остальные|the aces|тузы)\b)|)"
            R"((?<except>\b(?i:except|кроме)\b)|)"
            R"((?<action>\b(?i:изо-рейз|[34]-bet|[34]-бет|raise|open|isolate|complete|call|flat|)"
            R"(bluff|shove|fold|check|overlimp|рейз|опен|комплит|колл|флэт|блеф|пуш|фолд|чек|)"
            R"(оверлимп)\w*))"),
        QRegularExpression::UseUnicodePropertiesOption);
    std::vector<NoteToken> tokens;
    for (auto it = words.globalMatch(sentence); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        NoteToken t{NoteWord::Hands, {}, {}, {}, 0.0, m.captured()};
        if (m.hasCaptured(u"band")) {
            const int from = m.captured(u"from").toInt();
            t = {NoteWord::Band,
                 {},
                 {from, m.hasCaptured(u"to") ? m.captured(u"to").toInt() : from},
                 {},
                 0.0,
                 m.captured()};
        } else if (m.hasCaptured(u"share")) {
            t.word = NoteWord::Share;
            t.share = m.captured(u"share").toInt() / 100.0;
        } else if (m.hasCaptured(u"hands")) {
            t.hands = handsOf(m.captured(u"hands"));
            if (t.hands.empty())
                continue;
        } else if (m.hasCaptured(u"otherwise")) {
            t.word = NoteWord::Otherwise;
        } else if (m.hasCaptured(u"rest")) {
            t.word = NoteWord::Rest;
        } else if (m.hasCaptured(u"except")) {
            t.word = NoteWord::Except;
        } else {
            t.word = NoteWord::Action;
            t.action = actionOfWord(m.captured(u"action"));
        }
        tokens.push_back(std::move(t));
    }
    return tokens;
}

// One thing a note says: at these numbers this hand takes this action. No
// band: "otherwise", the numbers the sentence gives the hand no other band.
struct NoteClaim {
    int hand;
    std::optional<NumberBand> band;
    QString action;
};

// Reads the claims of one sentence. impliedHands: the hands a share alone
// stands for ("Hands at 50%": those the note's chart holds at that share).
// Every band the sentence names must end in a claim: unusedBands lists those
// that did not, so that a note the reader cannot follow fails rather than
// passes unread.
std::vector<NoteClaim> claimsOf(const std::vector<NoteToken>& tokens,
                                const std::function<std::set<int>(double)>& impliedHands,
                                QStringList& unusedBands) {
    std::vector<NoteClaim> claims;
    std::set<int> subject, pending;
    std::optional<NumberBand> band;
    bool subjectOpen = false, subjectImplied = false, otherwise = false, rest = false;
    std::map<std::pair<int, int>, std::set<int>> claimedAt; // band → hands given it
    std::set<size_t> unused;                                // band tokens no claim took yet
    size_t bandToken = 0;
    const auto claim = [&](const std::set<int>& hands, std::optional<NumberBand> at,
                           const QString& action) {
        for (const int hand : hands) {
            claims.push_back({hand, at, action});
            if (at)
                claimedAt[{at->first, at->last}].insert(hand);
        }
    };
    for (size_t i = 0; i < tokens.size(); ++i) {
        const NoteToken& t = tokens[i];
        switch (t.word) {
        case NoteWord::Hands:
            if (subjectOpen && subjectImplied) {
                subject.clear(); // "Hands at 50% (99, AJs, ...)": the list names them
                subjectImplied = false;
            }
            (subjectOpen ? subject : pending).insert(t.hands.begin(), t.hands.end());
            break;
        case NoteWord::Share:
            subjectImplied = pending.empty();
            subject = subjectImplied ? impliedHands(t.share) : pending;
            subjectOpen = subjectImplied;
            pending.clear();
            band.reset();
            otherwise = rest = false;
            break;
        case NoteWord::Band:
            subjectOpen = otherwise = rest = false;
            band = t.band;
            bandToken = i;
            unused.insert(i);
            pending.clear();
            break;
        case NoteWord::Otherwise:
            subjectOpen = false;
            otherwise = true;
            break;
        case NoteWord::Rest:
            rest = true;
            break;
        case NoteWord::Except:
            break;
        case NoteWord::Action: {
            subjectOpen = false;
            const std::set<int> named = pending.empty() ? subject : pending;
            // "call at 51-100", "JJ и A5s–A3s — 4-бет при 1–50": the band follows.
            if (i + 1 < tokens.size() && tokens[i + 1].word == NoteWord::Band) {
                claim(named, tokens[i + 1].band, t.action);
                pending.clear();
                ++i;
            } else if (otherwise ||
                       (i + 1 < tokens.size() && tokens[i + 1].word == NoteWord::Otherwise)) {
                claim(named, std::nullopt, t.action);
                pending.clear();
            } else if (band) {
                std::set<int> hands = named;
                if (rest && pending.empty()) {
                    for (const int hand : claimedAt[{band->first, band->last}])
                        hands.erase(hand);
                }
                claim(hands, band, t.action);
                unused.erase(bandToken);
                pending.clear();
                rest = false;
            } // else "Bluffs K5s-K2s": no numbers yet
            break;
        }
        }
    }
    for (const size_t i : unused)
        unusedBands << tokens[i].text;
    return claims;
}

// The notes of one language section of the notes file: key → text.
std::map<QString, QString> notesOf(const QString& section) {
    QFile file(QStringLiteral(RB_SOURCE_DIR "/data/Rangebok.ini"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    std::map<QString, QString> notes;
    bool inSection = false;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'['))
            inSection = trimmed == u'[' + section + u']';
        else if (inSection && trimmed.contains(u'='))
            notes[trimmed.section(u'=', 0, 0)] = trimmed.section(u'=', 1);
    }
    return notes;
}

// Whether the decision's name for the pick is the note's action: "bluff" is
// the aggressive action, and "Fold/overlimp" is both a fold and an overlimp.
bool sameAction(const Decision& d, Pick pick, const QString& noted) {
    if (noted == QLatin1String("bluff"))
        return pick == Pick::Aggressive;
    return d.actionName(pick).split(u'/').contains(noted, Qt::CaseInsensitive);
}

} // namespace

class TestDecision : public QObject {
    Q_OBJECT
private slots:
    void numberRule_data();
    void numberRule();
    void everySituationIsInOneDecision();
    void pairedChartsAreOneSpot();
    void actionsNameTheSpot_data();
    void actionsNameTheSpot();
    void borrowedCallsFillOnlyTheRest_data();
    void borrowedCallsFillOnlyTheRest();
    void builtInHandsNeverExceedTheWhole();
    void answersNameTheWholeDecision_data();
    void answersNameTheWholeDecision();
    void notesAgreeWithTheAnswers_data();
    void notesAgreeWithTheAnswers();
};

void TestDecision::numberRule_data() {
    QTest::addColumn<double>("aggressive");
    QTest::addColumn<double>("passive");
    QTest::addColumn<int>("number");
    QTest::addColumn<Pick>("pick");
    // 3-bet at 1-50, call at 51-100.
    QTest::newRow("3-bet half: 1") << 0.5 << 0.5 << 1 << Pick::Aggressive;
    QTest::newRow("3-bet half: 50") << 0.5 << 0.5 << 50 << Pick::Aggressive;
    QTest::newRow("call half: 51") << 0.5 << 0.5 << 51 << Pick::Passive;
    QTest::newRow("call half: 100") << 0.5 << 0.5 << 100 << Pick::Passive;
    // Call at 76-100, fold otherwise.
    QTest::newRow("call quarter: 75") << 0.0 << 0.25 << 75 << Pick::Rest;
    QTest::newRow("call quarter: 76") << 0.0 << 0.25 << 76 << Pick::Passive;
    // Bluff at 1-25, fold otherwise.
    QTest::newRow("bluff quarter: 25") << 0.25 << 0.0 << 25 << Pick::Aggressive;
    QTest::newRow("bluff quarter: 26") << 0.25 << 0.0 << 26 << Pick::Rest;
    // 4-bet at 1-50, call at 76-100, fold between.
    QTest::newRow("three ways: 50") << 0.5 << 0.25 << 50 << Pick::Aggressive;
    QTest::newRow("three ways: 51") << 0.5 << 0.25 << 51 << Pick::Rest;
    QTest::newRow("three ways: 75") << 0.5 << 0.25 << 75 << Pick::Rest;
    QTest::newRow("three ways: 76") << 0.5 << 0.25 << 76 << Pick::Passive;
    QTest::newRow("always: 100") << 1.0 << 0.0 << 100 << Pick::Aggressive;
    QTest::newRow("always call: 1") << 0.0 << 1.0 << 1 << Pick::Passive;
    QTest::newRow("never: 1") << 0.0 << 0.0 << 1 << Pick::Rest;
    // A solved share as the charts print it: 71 % shoves at 1-71.
    QTest::newRow("71 %: 71") << 0.71 << 0.0 << 71 << Pick::Aggressive;
    QTest::newRow("71 %: 72") << 0.71 << 0.0 << 72 << Pick::Rest;
    QTest::newRow("a third: 33") << 1.0 / 3 << 0.0 << 33 << Pick::Aggressive;
    QTest::newRow("a third: 34") << 1.0 / 3 << 0.0 << 34 << Pick::Rest;
    // An overfull hand (an error in its file) gives the overlap to the
    // aggressive action rather than two actions at one number.
    QTest::newRow("overfull: 60") << 0.6 << 0.6 << 60 << Pick::Aggressive;
    QTest::newRow("overfull: 61") << 0.6 << 0.6 << 61 << Pick::Passive;
}

void TestDecision::numberRule() {
    QFETCH(double, aggressive);
    QFETCH(double, passive);
    QFETCH(int, number);
    QFETCH(Pick, pick);
    const HandShares shares{aggressive, passive};
    QCOMPARE(pickAt(shares, number), pick);
    // The bands and the pick say the same.
    const NumberBand up = aggressiveBand(shares);
    const NumberBand down = passiveBand(shares);
    QCOMPARE(number >= up.first && number <= up.last, pick == Pick::Aggressive);
    QCOMPARE(number >= down.first && number <= down.last, pick == Pick::Passive);
}

void TestDecision::everySituationIsInOneDecision() {
    std::set<QString> charted;
    for (const DecisionRow& row : decisionRows()) {
        QVERIFY2(situationById(row.aggressiveId), qPrintable(QString::number(row.aggressiveId)));
        QVERIFY(row.passiveId == 0 || situationById(row.passiveId));
        QVERIFY(row.rest == QByteArray("Fold") || row.rest == QByteArray("Check") ||
                row.rest == QByteArray("Fold/overlimp"));
    }
    for (const SituationRow& situation : situationRows()) {
        const DecisionRow* row = decisionForNode(situation.id);
        QVERIFY2(row, situation.chart);
        QVERIFY(row->aggressiveId == situation.id || row->passiveId == situation.id);
    }
    QVERIFY(!decisionForNode(0));
    QVERIFY(!decisionForNode(71));
    QVERIFY_THROWS_EXCEPTION(Error, decisionForSituation(0));
}

void TestDecision::pairedChartsAreOneSpot() {
    // The two charts of a decision are the same hero's, against the same
    // opener or 3-bettor, except MP's 4-bets against the BU and the blinds,
    // whose calls the notes give as those against the CO.
    const std::set<int> borrowedCalls{65, 66};
    for (const DecisionRow& row : decisionRows()) {
        if (row.passiveId == 0)
            continue;
        const QString name = QString::fromLatin1(situationById(row.aggressiveId)->text);
        QCOMPARE(heroOf(row.aggressiveId), heroOf(row.passiveId));
        QCOMPARE(row.passiveBorrowed, borrowedCalls.count(row.aggressiveId) == 1);
        // Isolating and completing in the small blind name no opponent.
        if (borrowedCalls.count(row.aggressiveId) || !name.contains(u" vs "))
            continue;
        const QStringList villains = villainOf(row.aggressiveId).split(u'-');
        QVERIFY2(villains.contains(villainOf(row.passiveId)), qPrintable(name));
    }
}

void TestDecision::actionsNameTheSpot_data() {
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<QString>("actions"); // aggressive/passive/rest
    QTest::newRow("Cold Call BU vs CO") << 17 << "3-bet/Call/Fold";
    QTest::newRow("3 Bet BU vs CO") << 32 << "3-bet/Call/Fold";
    QTest::newRow("Cold Call 3 bet CO vs BU") << 45 << "4-bet/Call/Fold";
    QTest::newRow("4 Bet CO vs SB-BB") << 68 << "4-bet/Call/Fold";
    QTest::newRow("SB Complite") << 42 << "Raise/Limp/Fold";
    QTest::newRow("SB isolates") << 4 << "Raise/Limp/Fold";
    QTest::newRow("BB isolates") << 5 << "Raise//Check";
    QTest::newRow("MP isolates: no chart tells a fold from an overlimp")
        << 1 << "Raise//Fold/overlimp";
    QTest::newRow("RFI EP") << 7 << "Raise//Fold";
    QTest::newRow("MP 4-bets the BU, calls as vs the CO") << 65 << "4-bet/Call/Fold";
    QTest::newRow("Push 10bb") << 59 << "Push//Fold";
    QTest::newRow("Call 10bb") << 60 << "Call//Fold";
}

void TestDecision::actionsNameTheSpot() {
    QFETCH(int, nodeId);
    QFETCH(QString, actions);
    const Decision d = decisionForSituation(nodeId);
    QCOMPARE(QStringList({d.aggressiveAction, d.passiveAction, d.restAction}).join(u'/'), actions);
    QCOMPARE(d.actionName(Pick::Rest), d.restAction);
}

void TestDecision::borrowedCallsFillOnlyTheRest_data() {
    QTest::addColumn<QString>("hand");
    QTest::addColumn<double>("aggressive");
    QTest::addColumn<double>("passive");
    // MP vs a BU 3-bet: AK always 4-bets, QQ 4-bets at 1-50 and calls at
    // 51-100, and the CO chart's calls stand where the 4-bet chart is silent.
    QTest::newRow("AKo") << "AKo" << 1.0 << 0.0;
    QTest::newRow("QQ") << "QQ" << 0.5 << 0.5;
    QTest::newRow("99") << "99" << 0.0 << 1.0;
}

void TestDecision::borrowedCallsFillOnlyTheRest() {
    QFETCH(QString, hand);
    QFETCH(double, aggressive);
    QFETCH(double, passive);
    const HandShares shares =
        sharesOf(decisionForSituation(65), handIndexByName(hand), builtInRanges());
    QCOMPARE(shares.aggressive, aggressive);
    QCOMPARE(shares.passive, passive);
}

void TestDecision::builtInHandsNeverExceedTheWhole() {
    const RangeSource ranges = builtInRanges();
    QStringList overfull;
    for (const Decision& d : allDecisions()) {
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const HandShares shares = sharesOf(d, hand, ranges);
            if (shares.overfull())
                overfull << QStringLiteral("%1 + %2: %3")
                                .arg(d.aggressiveChart, d.passiveChart, handName(hand));
        }
    }
    QVERIFY2(overfull.isEmpty(), qPrintable(overfull.join(u'\n')));
}

// Whichever chart of a decision is shown, its answer names every action the
// hand takes with its share and its numbers, and the number picks among them
// as the notes say.
void TestDecision::answersNameTheWholeDecision_data() {
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<int>("number");
    QTest::addColumn<QStringList>("lines");
    QTest::newRow("Cold Call BU vs CO, QJs at 73")
        << 17 << "QJs" << 73
        << QStringList{"QJs: 3-bet 50% (1-50), Call 50% (51-100)", "Number 73: Call"};
    QTest::newRow("BU 3bet vs CO, QJs at 12")
        << 32 << "QJs" << 12
        << QStringList{"QJs: 3-bet 50% (1-50), Call 50% (51-100)", "Number 12: 3-bet"};
    QTest::newRow("BU 3bet vs CO, a hand only called")
        << 32 << "88" << 5 << QStringList{"88: Call 100%", "Number 5: Call"};
    QTest::newRow("Cold Call 3 bet CO vs BU, JJ at 1")
        << 45 << "JJ" << 1
        << QStringList{"JJ: 4-bet 50% (1-50), Call 50% (51-100)", "Number 1: 4-bet"};
    QTest::newRow("SB Complite, 66 at 80")
        << 42 << "66" << 80
        << QStringList{"66: Raise 50% (1-50), Limp 50% (51-100)", "Number 80: Limp"};
    QTest::newRow("SB vs EP, 99 folds below the call")
        << 18 << "99" << 75
        << QStringList{"99: Fold 75% (1-75), Call 25% (76-100)", "Number 75: Fold"};
    QTest::newRow("BB isolates, A5s checks otherwise")
        << 5 << "A5s" << 51
        << QStringList{"A5s: Raise 50% (1-50), Check 50% (51-100)", "Number 51: Check"};
    QTest::newRow("Call 20bb, QJo at the single number")
        << 56 << "QJo" << 1 << QStringList{"QJo: Call 1% (1), Fold 99% (2-100)", "Number 1: Call"};
}

void TestDecision::answersNameTheWholeDecision() {
    QFETCH(int, nodeId);
    QFETCH(QString, hand);
    QFETCH(int, number);
    QFETCH(QStringList, lines);
    const ChartAnswers answers(builtInRanges(), nullptr);
    const HandAnswer a =
        answers.answer(QLatin1StringView(situationById(nodeId)->chart), handIndexByName(hand));
    QCOMPARE(answerLines({a}, number, 0), lines);
    // The list's short form leaves out the rest.
    QVERIFY(!shortActionText(a).contains(QLatin1String("Fold 50%")));
}

void TestDecision::notesAgreeWithTheAnswers_data() {
    QTest::addColumn<QString>("section");
    QTest::newRow("Russian") << "RussianLang";
    QTest::newRow("English") << "EnglishLng";
}

// Every note that gives a hand numbers names the action the program's answer
// picks there, for every number of the band, read from the decision of the
// note's chart and the built-in ranges.
void TestDecision::notesAgreeWithTheAnswers() {
    QFETCH(QString, section);
    const std::map<QString, QString> notes = notesOf(section);
    QCOMPARE(int(notes.size()), int(situationRows().size()));
    const RangeSource ranges = builtInRanges();
    QStringList faults;
    int banded = 0;
    for (const SituationRow& situation : situationRows()) {
        const QString key = QLatin1StringView(situation.noteKey);
        const QString chart = QLatin1StringView(situation.chart);
        const Decision d = decisionForChart(chart);
        const RangeWeights* own = ranges(chart);
        const auto implied = [own](double share) {
            std::set<int> hands;
            for (int hand = 0; own && hand < kHandClassCount; ++hand) {
                if (std::abs((*own)[size_t(hand)] - share) < 1e-9)
                    hands.insert(hand);
            }
            return hands;
        };
        QStringList unused;
        std::vector<NoteClaim> claims;
        for (const QString& sentence :
             notes.at(key).split(QRegularExpression(u"\\.\\s+"_qs), Qt::SkipEmptyParts)) {
            const std::vector<NoteClaim> more = claimsOf(tokensOf(sentence), implied, unused);
            // "Otherwise": the numbers this sentence gives the hand no band.
            for (const NoteClaim& c : more) {
                if (c.band) {
                    claims.push_back(c);
                    continue;
                }
                std::vector<bool> taken(101, false);
                for (const NoteClaim& other : more) {
                    for (int n = other.band ? other.band->first : 1;
                         other.hand == c.hand && other.band && n <= other.band->last; ++n)
                        taken[size_t(n)] = true;
                }
                for (int n = 1; n <= 100; ++n) {
                    if (!taken[size_t(n)])
                        claims.push_back({c.hand, NumberBand{n, n}, c.action});
                }
            }
        }
        if (!unused.isEmpty())
            faults
                << QStringLiteral("%1: numbers read with no hand: %2").arg(key, unused.join(u", "));
        banded += claims.empty() ? 0 : 1;
        // A later word overrides an earlier one ("they flat, except K9s,
        // which folds").
        std::map<std::pair<int, int>, QString> said; // (hand, number) → action
        for (const NoteClaim& c : claims) {
            for (int n = c.band->first; n <= c.band->last; ++n)
                said[{c.hand, n}] = c.action;
        }
        std::set<int> wrong;
        for (const auto& [at, action] : said) {
            const auto [hand, n] = at;
            const Pick pick = pickAt(sharesOf(d, hand, ranges), n);
            if (!sameAction(d, pick, action) && wrong.insert(hand).second)
                faults << QStringLiteral("%1 %2 at %3: the note says %4, the answer %5")
                              .arg(key, handName(hand))
                              .arg(n)
                              .arg(action, d.actionName(pick));
        }
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    // Every chart but the two stack tables and the two pure push/call depths
    // gives its mixed hands' numbers, and SB vs BU has no mixed hand at all.
    QCOMPARE(banded, int(situationRows().size()) - 5);
}

QTEST_GUILESS_MAIN(TestDecision)
#include "test_decision.moc"
