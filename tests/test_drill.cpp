// The drill without its window: the spots it deals and the keys that answer
// them, the hands it deals (the ones players get wrong more often, every
// one possible), judging an answer by the number rule, and the score file
// (written whole and read back, a damaged one kept aside, a failed write
// leaving the old file); the exact push/fold spots: the stacks they are
// dealt from, their answers judged by the solved chart, their names in the
// score file and back.

#include "TestSupport.h"
#include "drill/DrillDeal.h"
#include "drill/DrillExact.h"
#include "drill/DrillScores.h"
#include "drill/DrillSpot.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <map>
#include <set>

using namespace rb;
using namespace rb::drill;

// Runs the drill's spots, dealing, judging and score keeping under Qt Test and checks them against
// known results. A slot ending in _data fills a table, and the slot of the same name then runs
// once per row and fetches its columns; the other slots run once. The helpers in the unnamed
// namespace supply score rows, tables and solved charts with chosen values, while the spots and
// ranges of the book come from the drill's own functions. Tests that need a dealer or a score file
// make their own, with a fixed seed or in a temporary directory, so no state passes from one to
// another. The metatype declarations let these types be stored in test columns.
Q_DECLARE_METATYPE(rb::Pick)
Q_DECLARE_METATYPE(rb::drill::Verdict)
Q_DECLARE_METATYPE(rb::drill::StackRange)
Q_DECLARE_METATYPE(rb::drill::ExactTable)
Q_DECLARE_METATYPE(rb::drill::ExactDecision)

namespace {

// Stops the whole run when the name is unknown, because a function that returns a reference has
// nothing to return and QFAIL works only in functions returning void. Callers also take the
// address of the result and compare it with the spot a dealer drew, so it must be the drill's own
// object and not a copy.
const Spot& spotNamed(const QString& name) {
    const Spot* spot = spotByName(name);
    if (!spot)
        qFatal("no spot %s", qPrintable(name));
    return *spot;
}

// The keys come out in the order of answersOf, so a comparison with "RF" checks that raising is
// offered before folding as well as which keys exist.
QString keysOf(const Spot& spot) {
    QString keys;
    for (const Answer& answer : answersOf(spot))
        keys += answer.key;
    return keys;
}

// A complete row that the score file accepts. The parameter is the seconds part of the time of day
// and must stay within 0 to 59; the time taken to answer is the fixed 2.5. The result is set apart
// from answer and pick, which both stay "Raise" unless a test changes them.
ScoreRow answerRow(const QString& spot, const QString& result, int seconds = 3) {
    ScoreRow row;
    row.date = QDateTime(QDate(2026, 12, 15), QTime(3, 40, seconds), Qt::UTC);
    row.spot = spot;
    row.hand = QStringLiteral("AhKd");
    row.number = 37;
    row.answer = QStringLiteral("Raise");
    row.pick = QStringLiteral("Raise");
    row.seconds = 2.5;
    row.result = result;
    return row;
}

// Hidden files are listed too, so a temporary file left behind under a dotted name would show up
// in a comparison with the one expected name.
QStringList filesIn(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

// With ownSeat at -1 no seat gets a stack of its own and ownStack is ignored. Payouts and the own
// stack are passed as typed text, such as "50, 30,20" and "12,5", so reading them is part of what
// the tests cover.
ExactTable table(int players, poker::Ante ante = poker::Ante::None, const QString& payouts = {},
                 int ownSeat = -1, const QString& ownStack = {}) {
    ExactTable t;
    t.setup.players = players;
    t.setup.payouts = payouts;
    if (ownSeat >= 0)
        t.setup.stacks[size_t(ownSeat)] = ownStack;
    t.ante = ante;
    return t;
}

// A heads-up table solved at 7.5 bb, as made by hand: the shove pushes AA
// always, K9o 37% of the time and 72o never; the call calls AA, Q2s half the
// time and 72o never.
ExactCharts handMadeCharts() {
    // Stacks are counted in tenths of a big blind, so 75 is 7.5 bb.
    ExactCharts charts{table(2), 75, {}};
    // A decision is the acting seat and the seat whose shove it answers: {0, -1} has nobody before
    // it and is the SB's shove, {1, 0} is the BB calling seat 0. Hands given no weight here are
    // pure folds.
    ExactChart shove{{0, -1}, {}, QStringLiteral("the shove's caption")};
    shove.weights[size_t(handIndexByName(u"AA"))] = 1.0;
    shove.weights[size_t(handIndexByName(u"K9o"))] = 0.37;
    ExactChart call{{1, 0}, {}, QStringLiteral("the call's caption")};
    call.weights[size_t(handIndexByName(u"AA"))] = 1.0;
    call.weights[size_t(handIndexByName(u"Q2s"))] = 0.5;
    // The tests pick charts by position, the shove at 0 and the call at 1, so this order must
    // stay.
    charts.charts = {shove, call};
    return charts;
}

} // namespace

// Qt Test finds the tests through these private slots, so a new test has to be declared here to
// run, and a _data slot must carry exactly the name of the test it feeds.
class TestDrill : public QObject {
    Q_OBJECT
private slots:
    void spotsCoverEveryHandGridDecision();
    void answerKeys_data();
    void answerKeys();
    void everyAnswerHasAKey();
    void dealingFavoursEdgeAndMixedHands();
    void everyHandCanBeDealt();
    void dealtCardsMatchTheirClass();
    void judgement_data();
    void judgement();
    void scoresWrittenWholeAndReadBack();
    void linesReadAreWrittenBackUnchanged();
    void damagedScoreFileKeptAside_data();
    void damagedScoreFileKeptAside();
    void failedWriteLeavesTheOldFile();
    void weakSpotsRankRecentMistakes();
    void weakSpotsBandExactStacks();
    void bandsStopWhereTheTablesGiveNoAnswer();
    void stackRangeReading_data();
    void stackRangeReading();
    void exactStacksDealtWithinTheRange();
    void exactHandsDealtByTheSolvedChart();
    void exactJudgement_data();
    void exactJudgement();
    void exactNamesRoundTrip_data();
    void exactNamesRoundTrip();
    void foreignExactNamesRefused_data();
    void foreignExactNamesRefused();
};

// Counts the decisions that have a chart among the built-in ranges and expects the list of spots
// to be exactly as long.
void TestDrill::spotsCoverEveryHandGridDecision() {
    // Every decision with a hand grid is a spot, under a name of its own:
    // the score file tells the spots apart by it.
    std::set<QString> names;
    int gridDecisions = 0;
    const RangeSource builtIn = builtInRanges();
    // A decision counts when the range source returns a grid for its aggressive chart; those
    // without one cannot be judged and must not appear as spots.
    for (const Decision& d : allDecisions())
        gridDecisions += builtIn(d.aggressiveChart) ? 1 : 0;
    for (const Spot& spot : allSpots()) {
        // insert().second is false when the name was already in the set, which fails the test on
        // the first duplicate and prints it.
        QVERIFY2(names.insert(spot.name).second, qPrintable(spot.name));
        QVERIFY2(spot.group != Group::All, qPrintable(spot.name));
        // Push/fold spots end in a question such as "push or fold?"; the words of the other groups
        // are plain statements.
        QVERIFY2(!spot.words.contains(u'?') || spot.group == Group::PushFold,
                 qPrintable(spot.words));
    }
    QCOMPARE(int(allSpots().size()), gridDecisions);
    // A group without spots would leave nothing to deal when it is chosen.
    for (Group group : kGroups)
        QVERIFY2(!spotsOf(group).empty(), qPrintable(groupName(group)));
}

// Each row gives a spot's name, its keys in button order and the words shown with it. The rows
// cover the different sets of answers: "3CF" is 3-bet, call, fold, while the BB against limpers
// has "RK" and no fold, since checking costs nothing.
void TestDrill::answerKeys_data() {
    QTest::addColumn<QString>("spot");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("words");
    QTest::newRow("isolating, the rest fold or overlimp")
        << "Limper(s) › Isolate › My Position › CO"
        << "RF"
        << "Limpers before you. You are on the CO.";
    QTest::newRow("raise first in") << "RFI › CO"
                                    << "RF"
                                    << "Folded to you on the CO.";
    QTest::newRow("facing an open") << "3 Bet › BU › BU 3bet vs CO + BU vs CO"
                                    << "3CF"
                                    << "CO opens. You are on the BU.";
    QTest::newRow("facing a 3-bet") << "4 Bet › CO › CO 4bet vs BU + CO vs BU"
                                    << "4CF"
                                    << "You open on the CO and BU 3-bets.";
    QTest::newRow("blind vs blind 4-bet, vs the BB") << "4 Bet › CO › CO 4bet vs SB-BB + CO vs BB"
                                                     << "4CF"
                                                     << "You open on the CO and BB 3-bets.";
    // Completing the small blind adds a third answer between raising and folding, with the key L;
    // the CO's isolation spot above has just two.
    QTest::newRow("small blind completes") << "Limper(s) › Isolate › My Position › SB + SB Complite"
                                           << "RLF"
                                           << "Limpers before you. You are on the SB.";
    QTest::newRow("big blind checks") << "Limper(s) › Isolate › My Position › BB"
                                      << "RK"
                                      << "Limpers before you. You are on the BB.";
    QTest::newRow("big blind vs the small blind's limp")
        << "Limper(s) › Isolate › My Position › BB vs SB limper"
        << "RK"
        << "SB limps. You are on the BB.";
    // Pushing uses the key A and calling a push uses C, and both are followed by F for the fold.
    QTest::newRow("push") << "Push › 10bb › Push"
                          << "AF"
                          << "Folded to you with 6 to 10 bb: push or fold?";
    QTest::newRow("call a push") << "Push › 10bb › Call"
                                 << "CF"
                                 << "A player pushes; you have 6 to 10 bb: call or fold?";
}

// Looks the spot up with spotByName and not with spotNamed, so that an unknown name fails this row
// alone and the remaining rows still run.
void TestDrill::answerKeys() {
    QFETCH(QString, spot);
    QFETCH(QString, keys);
    QFETCH(QString, words);
    const Spot* found = spotByName(spot);
    // The failure lists the names that do exist, which shows at once whether a spot was renamed or
    // dropped.
    if (!found) {
        QStringList names;
        for (const Spot& s : allSpots())
            names << s.name;
        QFAIL(qPrintable(QStringLiteral("no spot '%1' among: %2").arg(spot, names.join(u'|'))));
    }
    QCOMPARE(keysOf(*found), keys);
    QCOMPARE(found->words, words);
}

void TestDrill::everyAnswerHasAKey() {
    // An action the keys do not know would leave its button without a key
    // and the drill unanswerable from the keyboard.
    for (const Spot& spot : allSpots()) {
        const QString keys = keysOf(spot);
        // A default-constructed QChar is the null character, and keysOf appends it like any other
        // key, so searching for it finds an answer that was given no key.
        QVERIFY2(!keys.contains(QChar()), qPrintable(spot.name));
        QCOMPARE(keys.size(), qsizetype(answersOf(spot).size()));
    }
}

// Checks the dealer by counting: 60000 hands of one spot are dealt, sorted by kind and compared
// per card combination. The fixed seed makes the counts the same on every run.
void TestDrill::dealingFavoursEdgeAndMixedHands() {
    // Raise first in from the CO: AA and 72o are known to every player, the
    // hands at the edge of the range are the questions worth asking.
    const Spot& spot = spotNamed(QStringLiteral("RFI › CO"));
    const RangeSource ranges = builtInRanges();
    // Confirms first that both ends of the range are classed as expected, because the rates below
    // depend on this sorting into kinds.
    QCOMPARE(handKindInSpot(spot, handIndexByName(u"AA"), ranges), HandKindInSpot::Played);
    QCOMPARE(handKindInSpot(spot, handIndexByName(u"72o"), ranges), HandKindInSpot::Folded);

    Dealer dealer(ranges, 12345);
    dealer.setSpots({&spot});
    std::array<int, kHandClassCount> dealt{};
    constexpr int kDeals = 60000;
    for (int i = 0; i < kDeals; ++i)
        ++dealt[size_t(dealer.next().hand)];
    // Dealt per combination, by kind: a folded hand from the middle of the
    // fold comes up least, an edge or mixed one several times as often.
    std::map<HandKindInSpot, std::pair<double, double>> perKind; // deals, combinations
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        // A kind seen for the first time starts at zero deals and zero combinations. Dividing by
        // combinations matters because an offsuit class has 12, a suited one 4 and a pair 6, so
        // raw counts would favour offsuit hands whatever their kind.
        auto& [deals, combos] = perKind[handKindInSpot(spot, hand, ranges)];
        deals += dealt[size_t(hand)];
        combos += handCombos(hand);
    }
    // This has to come before the rates: a kind with no hand would have zero combinations and the
    // division below would not give a usable number.
    for (HandKindInSpot kind :
         {HandKindInSpot::Edge, HandKindInSpot::Played, HandKindInSpot::Folded})
        QVERIFY2(perKind[kind].second > 0, "the spot has no hand of a kind");
    const auto rate = [&](HandKindInSpot kind) {
        return perKind[kind].first / perKind[kind].second;
    };
    const double edge = rate(HandKindInSpot::Edge);
    const double folded = rate(HandKindInSpot::Folded);
    const double played = rate(HandKindInSpot::Played);
    // Together with the next check this sets the order edge, played, folded: an edge combination
    // comes up more than three times as often as a played one and so more than six times as often
    // as a folded one.
    QVERIFY2(edge > 3.0 * played,
             qPrintable(QStringLiteral("edge %1, played %2").arg(edge).arg(played)));
    QVERIFY2(played > 2.0 * folded,
             qPrintable(QStringLiteral("played %1, folded %2").arg(played).arg(folded)));
    // 72o in particular: rarely, never not at all.
    const int sevenDeuce = dealt[size_t(handIndexByName(u"72o"))];
    // Zero here would mean that a clear fold is no longer asked at all, which would let a player
    // learn that every hand dealt is a close one.
    QVERIFY(sevenDeuce > 0);
    // Both classes are offsuit with 12 combinations each, so their raw counts can be compared
    // without dividing.
    QVERIFY(sevenDeuce < dealt[size_t(handIndexByName(u"A2o"))]);

    // A spot with mixed hands deals them more often than its edge.
    const Spot& open = spotNamed(QStringLiteral("3 Bet › BU › BU 3bet vs CO + BU vs CO"));
    // Here the weights are checked directly and no hands are dealt: a mixed pair weighs 6 times
    // kMixedWeight, a mixed suited hand 4 times.
    const auto weights = handWeights(open, ranges);
    int mixed = 0;
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        if (handKindInSpot(open, hand, ranges) != HandKindInSpot::Mixed)
            continue;
        ++mixed;
        QCOMPARE(weights[size_t(hand)], kMixedWeight * handCombos(hand));
    }
    // Without this check the loop above would pass with nothing compared if the spot had no mixed
    // hand.
    QVERIFY2(mixed > 0, "BU vs CO mixes no hand");
}

// Checks the weights of all spots first, where a zero would shut a hand out for good, and then
// deals from one spot to see that the dealer really reaches every class.
void TestDrill::everyHandCanBeDealt() {
    const RangeSource ranges = builtInRanges();
    for (const Spot& spot : allSpots()) {
        const auto weights = handWeights(spot, ranges);
        for (int hand = 0; hand < kHandClassCount; ++hand)
            QVERIFY2(weights[size_t(hand)] > 0.0,
                     qPrintable(spot.name + QStringLiteral(": ") + handName(hand)));
    }
    // And dealt: every class of one spot within a long run.
    Dealer dealer(ranges, 7);
    dealer.setSpots({&spotNamed(QStringLiteral("RFI › EP"))});
    std::set<int> seen;
    // Stops as soon as every class has been seen; the limit of 100000 deals keeps a class that
    // cannot come up from turning the loop endless.
    for (int i = 0; i < 100000 && seen.size() < size_t(kHandClassCount); ++i)
        seen.insert(dealer.next().hand);
    QCOMPARE(int(seen.size()), kHandClassCount);
}

// Walks the combination indexes of each class from 0 to handCombos - 1 and reads the text of each
// back with the hand parser, so that dealing and reading agree on what belongs to a class.
void TestDrill::dealtCardsMatchTheirClass() {
    // Every combination of every class, and no two alike.
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        std::set<QString> combos;
        for (int i = 0; i < handCombos(hand); ++i) {
            const DealtCards cards = comboOf(hand, i);
            const std::vector<int> parsed = parseHandText(cards.text());
            // The text must be read as exactly one class: a suited hand dealt with two different
            // suits would come back as the offsuit class and fail here.
            QCOMPARE(parsed, std::vector<int>{hand});
            // The two cards of a pair share a rank, so their suits must differ, or the same card
            // would be dealt twice.
            QVERIFY2(cards.rank1 != cards.rank2 || cards.suit1 != cards.suit2,
                     qPrintable(cards.text()));
            combos.insert(cards.text());
        }
        // The set drops repeated texts, so an index that gives the same cards as another one
        // leaves it short, for example at 5 instead of 6 for a pair.
        QCOMPARE(int(combos.size()), handCombos(hand));
    }
}

// The aggressive share takes the numbers from 1 upwards, the passive share takes them down from
// 100, and the rest lies between. An action with a share that does not own the number drawn is
// RightActionWrongNumber; an action with no share is Wrong.
void TestDrill::judgement_data() {
    QTest::addColumn<double>("aggressive");
    QTest::addColumn<double>("passive");
    QTest::addColumn<int>("number");
    QTest::addColumn<Pick>("answer");
    QTest::addColumn<Verdict>("verdict");
    // 3-bet at 1-50, call at 51-100.
    QTest::newRow("3-bet at 37") << 0.5 << 0.5 << 37 << Pick::Aggressive << Verdict::Right;
    QTest::newRow("call at 37") << 0.5 << 0.5 << 37 << Pick::Passive
                                << Verdict::RightActionWrongNumber;
    // The two halves use up all hundred numbers, so folding has no share left and is wrong at any
    // number.
    QTest::newRow("fold at 37") << 0.5 << 0.5 << 37 << Pick::Rest << Verdict::Wrong;
    QTest::newRow("call at 51") << 0.5 << 0.5 << 51 << Pick::Passive << Verdict::Right;
    QTest::newRow("3-bet at 51") << 0.5 << 0.5 << 51 << Pick::Aggressive
                                 << Verdict::RightActionWrongNumber;
    // Call at 76-100, fold otherwise.
    QTest::newRow("fold at 75") << 0.0 << 0.25 << 75 << Pick::Rest << Verdict::Right;
    // A passive share of 0.25 owns 25 numbers, 76 to 100, so 75 is the last one that folds.
    QTest::newRow("call at 75") << 0.0 << 0.25 << 75 << Pick::Passive
                                << Verdict::RightActionWrongNumber;
    // Folding owns 75 of the hundred numbers, so at 76 it is the right kind of action at the wrong
    // number, not a plain mistake.
    QTest::newRow("fold at 76") << 0.0 << 0.25 << 76 << Pick::Rest
                                << Verdict::RightActionWrongNumber;
    QTest::newRow("raise where none raises")
        << 0.0 << 0.25 << 76 << Pick::Aggressive << Verdict::Wrong;
    // Pure hands: no number makes another action right.
    QTest::newRow("AA raised") << 1.0 << 0.0 << 100 << Pick::Aggressive << Verdict::Right;
    QTest::newRow("AA folded") << 1.0 << 0.0 << 100 << Pick::Rest << Verdict::Wrong;
    // Number 1 is the first an aggressive share would take; with a share of zero even this one
    // belongs to the fold.
    QTest::newRow("72o folded") << 0.0 << 0.0 << 1 << Pick::Rest << Verdict::Right;
    QTest::newRow("72o raised") << 0.0 << 0.0 << 1 << Pick::Aggressive << Verdict::Wrong;
    // 4-bet at 1-33, call at 67-100, fold between.
    QTest::newRow("fold at 50") << 0.33 << 0.34 << 50 << Pick::Rest << Verdict::Right;
    // 0.33 covers 1 to 33, so 34 is the first number past the 4-bet and belongs to the fold.
    QTest::newRow("4-bet at 34") << 0.33 << 0.34 << 34 << Pick::Aggressive
                                 << Verdict::RightActionWrongNumber;
    // 0.34 covers 34 numbers counted down from 100, which makes 67 the lowest that calls.
    QTest::newRow("call at 67") << 0.33 << 0.34 << 67 << Pick::Passive << Verdict::Right;
}

// Calls judge with bare shares, so the number rule is tested apart from charts and spots.
void TestDrill::judgement() {
    QFETCH(double, aggressive);
    QFETCH(double, passive);
    QFETCH(int, number);
    QFETCH(Pick, answer);
    QFETCH(Verdict, verdict);
    QCOMPARE(judge(HandShares{aggressive, passive}, number, answer), verdict);
}

// Adds two answers, compares the bytes on disk, then reads them back through a second ScoreFile,
// which can know them only from the file.
void TestDrill::scoresWrittenWholeAndReadBack() {
    QTemporaryDir dir;
    const QString path = dir.filePath(kScoreFileName);
    ScoreFile scores(path);
    QCOMPARE(scores.open(), QString()); // no file yet: nothing to tell
    ScoreRow first = answerRow(QStringLiteral("RFI › CO"), verdictText(Verdict::Right));
    // The comma and the quotes in this spot name force the CSV field to be quoted and its inner
    // quotes doubled.
    ScoreRow second =
        answerRow(QStringLiteral("Push, \"odd\" name"), verdictText(Verdict::Wrong), 9);
    second.answer = QStringLiteral("Fold");
    second.seconds = 11.25;
    QCOMPARE(scores.add(first), QString());
    QCOMPARE(scores.add(second), QString());
    // The file is whole after each answer and nothing is left beside it.
    QCOMPARE(filesIn(dir), QStringList{kScoreFileName});
    const QByteArray bytes = rbtest::readFile(path);
    QVERIFY(bytes.startsWith(kScoreHeader + '\n'));
    // Pins the written form: UTC time ending in Z, seconds with two decimals so that 2.5 becomes
    // 2.50, and a single newline at the end.
    QVERIFY2(bytes.contains("2026-12-15T03:40:03Z,RFI › CO,AhKd,37,Raise,Raise,2.50,right\n"),
             bytes.constData());
    // The comma in front shows that the quoted field starts right after the date.
    QVERIFY2(bytes.contains(",\"Push, \"\"odd\"\" name\",AhKd,37,Fold,Raise,11.25,wrong\n"),
             bytes.constData());

    ScoreFile again(path);
    QCOMPARE(again.open(), QString());
    QCOMPARE(int(again.rows().size()), 2);
    const ScoreRow& read = again.rows()[1];
    // The row's date is in UTC and is written in UTC, so no local time zone can shift it on the
    // way back.
    QCOMPARE(read.date, second.date);
    QCOMPARE(read.spot, second.spot);
    QCOMPARE(read.hand, second.hand);
    QCOMPARE(read.number, 37);
    QCOMPARE(read.answer, QStringLiteral("Fold"));
    QCOMPARE(read.pick, QStringLiteral("Raise"));
    // 11.25 fits the two decimals written, so it comes back exactly; a time with more digits would
    // be rounded in a new row.
    QCOMPARE(read.seconds, 11.25);
    // The mistake is told from the result read from the file: "wrong" is one and "right" is not.
    QVERIFY(read.mistake());
    QVERIFY(!again.rows()[0].mistake());
}

// Adding an answer writes the whole file again, so lines already there must be kept as bytes.
// Rebuilt from their parsed values they would lose the extra column, the \r and the digits of
// 1.234567.
void TestDrill::linesReadAreWrittenBackUnchanged() {
    // A later version's extra column, Windows line ends and a time written
    // with more digits: kept byte for byte when an answer is added.
    QTemporaryDir dir;
    const QString path = dir.filePath(kScoreFileName);
    const QByteArray old = kScoreHeader +
                           ",table\r\n"
                           "2026-12-01T10:00:00Z,RFI › EP,7h2c,5,Fold,Fold,1.234567,right,home\r\n";
    rbtest::writeFile(path, old);
    ScoreFile scores(path);
    QCOMPARE(scores.open(), QString());
    // The row is accepted although it has nine columns, so extra columns at the end do not count
    // as damage.
    QCOMPARE(int(scores.rows().size()), 1);
    QCOMPARE(scores.add(answerRow(QStringLiteral("RFI › CO"), verdictText(Verdict::Wrong))),
             QString());
    const QByteArray bytes = rbtest::readFile(path);
    // The old content must be an unbroken beginning of the new file, which rules out any change to
    // the header or the old row.
    QVERIFY2(bytes.startsWith(old), bytes.constData());
    // The new row gets the known columns and a plain newline, even after lines that end in \r\n.
    QVERIFY(bytes.endsWith(",wrong\n"));
}

void TestDrill::damagedScoreFileKeptAside_data() {
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("fault");
    QTest::newRow("not a score file")
        << QByteArray("[FormMain]\nTop=1\n") << "line 1 is not the header";
    // A write cut off in the middle: date, spot, hand, number and "Fo" make 5 columns, fewer than
    // a row needs.
    QTest::newRow("torn line") << QByteArray(kScoreHeader +
                                             "\n2026-12-01T10:00:00Z,RFI › EP,7h2c,5,Fo")
                               << "line 2: 5 columns";
    QTest::newRow("number out of range")
        << QByteArray(kScoreHeader +
                      "\n2026-12-01T10:00:00Z,RFI › EP,7h2c,101,Fold,Fold,1.2,right\n")
        << "line 2: the number '101' is not 1 to 100";
    // The quote opens before RFI and takes in the rest of the line, commas included, so this fault
    // must be told before the columns are counted.
    QTest::newRow("open quote")
        << QByteArray(kScoreHeader + "\n2026-12-01T10:00:00Z,\"RFI,7h2c,1,Fold,Fold,1.2,right\n")
        << "line 2: a quote is not closed";
    QTest::newRow("unknown result")
        << QByteArray(kScoreHeader + "\n2026-12-01T10:00:00Z,RFI › EP,7h2c,1,Fold,Fold,1.2,maybe\n")
        << "line 2: 'maybe' is not a result";
}

// Opens a damaged file and expects a message, the old bytes under another name and an empty score
// list that still takes new answers.
void TestDrill::damagedScoreFileKeptAside() {
    QFETCH(QByteArray, bytes);
    QFETCH(QString, fault);
    QTemporaryDir dir;
    const QString path = dir.filePath(kScoreFileName);
    rbtest::writeFile(path, bytes);
    ScoreFile scores(path);
    const QString told = scores.open();
    // The message has to give the reason and, checked below, the name of the file kept, so that
    // the player can find the old answers.
    QVERIFY2(told.contains(QStringLiteral("is damaged (") + fault), qPrintable(told));
    QVERIFY(!scores.keptAside().isEmpty());
    QVERIFY2(told.contains(QFileInfo(scores.keptAside()).fileName()), qPrintable(told));
    // Kept as it was, under its new name; the drill goes on with a new file.
    QCOMPARE(rbtest::readFile(scores.keptAside()), bytes);
    // None of the damaged file's rows are taken over, not even those before the fault.
    QVERIFY(scores.rows().empty());
    QCOMPARE(scores.add(answerRow(QStringLiteral("RFI › CO"), verdictText(Verdict::Right))),
             QString());
    QCOMPARE(rbtest::readFile(scores.keptAside()), bytes);
    // Reading the path again without a message shows that the new file is whole and holds just the
    // answer added.
    ScoreFile again(path);
    QCOMPARE(again.open(), QString());
    QCOMPARE(int(again.rows().size()), 1);
    // A second damaged file does not take the first one's place.
    rbtest::writeFile(path, bytes);
    ScoreFile third(path);
    QVERIFY(!third.open().isEmpty());
    // Two damaged files under one name would mean that the second overwrote the first, and with it
    // the player's older answers.
    QVERIFY(third.keptAside() != scores.keptAside());
    QCOMPARE(rbtest::readFile(scores.keptAside()), bytes);
}

// Makes a write fail partway by limiting the file size, and skips where the system offers no such
// limit.
void TestDrill::failedWriteLeavesTheOldFile() {
    if (!rbtest::FileSizeLimit::kSupported)
        QSKIP("no file size limit on this system");
    QTemporaryDir dir;
    const QString path = dir.filePath(kScoreFileName);
    ScoreFile scores(path);
    scores.open();
    QCOMPARE(scores.add(answerRow(QStringLiteral("RFI › CO"), verdictText(Verdict::Right))),
             QString());
    const QByteArray before = rbtest::readFile(path);
    QString told;
    {
        // The whole file is written on each add, and 10 bytes of room are less than the 20
        // characters of a row's date alone, so this write cannot finish. The limit ends with the
        // block, before the checks below and the next answer.
        rbtest::FileSizeLimit limit(before.size() + 10);
        told = scores.add(answerRow(QStringLiteral("RFI › BU"), verdictText(Verdict::Wrong)));
    }
    QVERIFY2(told.contains(QStringLiteral("could not be written")), qPrintable(told));
    QCOMPARE(rbtest::readFile(path), before);
    // The partly written file must be gone as well, not just kept apart from the score file.
    QCOMPARE(filesIn(dir), QStringList{kScoreFileName});
    // The next answer writes both.
    QCOMPARE(scores.add(answerRow(QStringLiteral("RFI › SB"), verdictText(Verdict::Right))),
             QString());
    ScoreFile again(path);
    again.open();
    // CO, BU and SB: the answer whose write failed stayed in memory and reached the disk with the
    // next one.
    QCOMPARE(int(again.rows().size()), 3);
}

// All rows carry the same date, so what counts as recent can come only from their order in the
// list, oldest first.
void TestDrill::weakSpotsRankRecentMistakes() {
    std::vector<ScoreRow> rows;
    const QString right = verdictText(Verdict::Right);
    const QString wrong = verdictText(Verdict::Wrong);
    // Used for CO's mistakes, so that the count of 2 checked below shows that a right action at
    // the wrong number is a mistake here too.
    const QString number = verdictText(Verdict::RightActionWrongNumber);
    // EP: many old mistakes, then kRecentAnswers right: learnt.
    for (int i = 0; i < 10; ++i)
        rows.push_back(answerRow(QStringLiteral("EP"), wrong));
    // These answers push EP's ten mistakes out of the recent ones, so EP ranks last in spite of
    // having the most mistakes overall.
    for (int i = 0; i < kRecentAnswers; ++i)
        rows.push_back(answerRow(QStringLiteral("EP"), right));
    // CO: two recent mistakes of ten; BU: two of four; SB: three.
    for (int i = 0; i < 10; ++i)
        rows.push_back(answerRow(QStringLiteral("CO"), i < 2 ? number : right));
    for (int i = 0; i < 4; ++i)
        rows.push_back(answerRow(QStringLiteral("BU"), i < 2 ? wrong : right));
    for (int i = 0; i < 3; ++i)
        rows.push_back(answerRow(QStringLiteral("SB"), wrong));
    const std::vector<SpotRecord> ranked = weakSpots(rows);
    QStringList order;
    for (const SpotRecord& record : ranked)
        order << record.spot;
    // SB missed 3 of 3, BU 2 of 4, CO 2 of 10 and EP 0. BU and CO have the same number of recent
    // mistakes, so the count alone would not put BU first.
    QCOMPARE(order, (QStringList{"SB", "BU", "CO", "EP"}));
    QCOMPARE(ranked[3].recentMistakes, 0);
    // The totals still cover all answers: 10 wrong and 20 right. The figures hold for
    // kRecentAnswers at 20 and have to change with it.
    QCOMPARE(ranked[3].total, 30);
    QCOMPARE(ranked[3].totalRight, 20);
    QCOMPARE(ranked[2].recentMistakes, 2);
    QCOMPARE(ranked[2].recent, 10);
}

// Goes through the depth bands and expects a push spot and a call spot for each band with an upper
// end, and none for the open-ended one.
void TestDrill::bandsStopWhereTheTablesGiveNoAnswer() {
    // Every band with a hand grid is drilled, push and call; deeper than the
    // last one the book shows the two stack tables, which stop at 20 bb and
    // answer nothing there: no spot of the drill is theirs.
    const std::vector<const Spot*> bands = spotsOf(Group::PushFold);
    std::set<int> drilled;
    for (const Spot* spot : bands)
        drilled.insert(spot->aggressiveNode);
    int bounded = 0;
    for (const DepthBand& band : depthBands()) {
        // INT_MAX as the upper end marks the band that has no upper limit.
        const bool hasAnAnswer = band.high != INT_MAX;
        bounded += hasAnAnswer ? 1 : 0;
        // count on a set gives 0 or 1, so it can be compared with the flag directly: present for a
        // bounded band, absent otherwise.
        QCOMPARE(drilled.count(band.pushId), size_t(hasAnAnswer));
        QCOMPARE(drilled.count(band.callId), size_t(hasAnAnswer));
        QCOMPARE(bool(builtInRanges()(QString::fromLatin1(pushSituation(band).chart))),
                 hasAnAnswer);
    }
    // Two spots per bounded band, push and call; a spot more would belong to no band checked
    // above.
    QCOMPARE(int(bands.size()), 2 * bounded);
    QVERIFY(!spotByName(QStringLiteral("Push › General › Push")));
    QVERIFY2(groupName(Group::PushFold).contains(QStringLiteral("25 bb")),
             qPrintable(groupName(Group::PushFold)));
    // A band is named after its upper end: "25bb" covers 21 to 25 bb, as "10bb" covers 6 to 10.
    QCOMPARE(spotNamed(QStringLiteral("Push › 25bb › Push")).words,
             QStringLiteral("Folded to you with 21 to 25 bb: push or fold?"));
}

// Ranges are held in tenths of a big blind, so "7.5 - 12,5" becomes 75 to 125. The range {1, 0}
// stands for a text that must be refused, with the fault column holding part of the message.
void TestDrill::stackRangeReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<StackRange>("range"); // low > high: refused
    QTest::addColumn<QString>("fault");
    QTest::newRow("whole numbers") << "5-15" << StackRange{50, 150} << "";
    QTest::newRow("decimals, comma and blanks") << " 7.5 - 12,5 " << StackRange{75, 125} << "";
    QTest::newRow("dash, unit") << "5–15 bb" << StackRange{50, 150} << "";
    QTest::newRow("words") << "5 to 15" << StackRange{50, 150} << "";
    // One stack is a range whose two ends are equal, not a fault.
    QTest::newRow("one stack") << "10" << StackRange{100, 100} << "";
    QTest::newRow("the whole span") << "1-100" << StackRange{10, 1000} << "";
    QTest::newRow("backwards") << "15-5" << StackRange{1, 0} << "ends below its start";
    // 0.5 fits the grid of tenths but lies below the smallest stack of 1.0 bb.
    QTest::newRow("below a big blind")
        << "0.5-3" << StackRange{1, 0} << "'0.5' is not a stack from 1.0 to 100.0 bb";
    QTest::newRow("too deep") << "5-100.1" << StackRange{1, 0} << "'100.1' is not a stack";
    // 7.55 bb would be 75.5 tenths, which no whole number can hold; it is refused rather than
    // rounded.
    QTest::newRow("off the grid") << "5-7.55" << StackRange{1, 0} << "'7.55' is not a stack";
    QTest::newRow("no number") << "deep" << StackRange{1, 0} << "'deep' is not a range of stacks";
    QTest::newRow("empty") << "" << StackRange{1, 0} << "is not a range of stacks";
}

void TestDrill::stackRangeReading() {
    QFETCH(QString, text);
    QFETCH(StackRange, range);
    QFETCH(QString, fault);
    QString told;
    const std::optional<StackRange> read = readStackRange(text, &told);
    // A refused row ends here, since the checks below read a value the optional does not have.
    if (range.low > range.high) {
        QVERIFY(!read);
        QVERIFY2(told.contains(fault), qPrintable(told));
        return;
    }
    QVERIFY2(read, qPrintable(told));
    QCOMPARE(*read, range);
    // Written as it is read back.
    QCOMPARE(readStackRange(stackRangeText(*read)), read);
}

// draw settles what is asked next, a spot of the book or an exact table with a stack; the hand
// comes later, from dealExact, once charts for that stack are at hand.
void TestDrill::exactStacksDealtWithinTheRange() {
    Dealer dealer(builtInRanges(), 99);
    // Without a decision the target leaves open which seat is asked.
    const ExactTarget target{table(2), StackRange{50, 150}, std::nullopt};
    dealer.setExactTargets({target});
    std::map<int, int> dealt;
    for (int i = 0; i < 5000; ++i) {
        const Draw draw = dealer.draw();
        QVERIFY(draw.isExact());
        QCOMPARE(draw.exact->table, target.table);
        ++dealt[draw.stack];
    }
    // Every stack of the range in tenths, both ends included, none outside,
    // about evenly (50 each on average).
    QCOMPARE(int(dealt.size()), target.stacks.size());
    // 50 to 150 with both ends is 101 stacks, and 5000 draws give each about 49.5. The bounds of
    // 20 and 90 below leave room for chance but fail if an end of the range came up half as often
    // as the others or less.
    QCOMPARE(dealt.begin()->first, 50);
    QCOMPARE(dealt.rbegin()->first, 150);
    for (const auto& [stack, count] : dealt)
        QVERIFY2(count > 20 && count < 90, qPrintable(QString::number(stack)));

    // Beside a spot of the book, each is drawn.
    const Spot& rfi = spotNamed(QStringLiteral("RFI › CO"));
    dealer.setSpots({&rfi});
    // Replaces the earlier targets, so that every exact draw from here on must have the stack 75.
    dealer.setExactTargets({ExactTarget{table(2), StackRange{75, 75}, std::nullopt}});
    int exact = 0;
    for (int i = 0; i < 1000; ++i) {
        const Draw draw = dealer.draw();
        if (draw.isExact())
            QCOMPARE(draw.stack, 75);
        else
            QCOMPARE(draw.spot, &rfi);
        exact += draw.isExact() ? 1 : 0;
    }
    // One spot and one target share the draws about evenly, so close to 500 of 1000 are expected.
    QVERIFY2(exact > 400 && exact < 600, qPrintable(QString::number(exact)));
    // A solved stack stands in for one still being solved.
    QCOMPARE(dealer.pickStack({120}), 120);
}

// Deals questions from the hand-made charts and checks that each one carries the share, caption
// and stack of the chart it came from.
void TestDrill::exactHandsDealtByTheSolvedChart() {
    Dealer dealer(builtInRanges(), 5);
    const ExactCharts charts = handMadeCharts();
    std::set<QString> names;
    std::map<int, int> dealt;
    for (int i = 0; i < 20000; ++i) {
        const std::optional<Question> q = dealer.dealExact(charts);
        QVERIFY(q);
        QVERIFY(q->spot->exact);
        // opens() tells the shove from the call and so selects the chart to compare with.
        const ExactChart& chart =
            q->spot->exact->decision.opens() ? charts.charts[0] : charts.charts[1];
        // The hand's share is the chart's frequency, nothing else.
        QCOMPARE(q->shares.aggressive, chart.weights[size_t(q->hand)]);
        // The frequency of a call is held in the aggressive share as well, so the passive one
        // stays zero for both decisions and the rest is the fold.
        QCOMPARE(q->shares.passive, 0.0);
        QCOMPARE(q->spot->exact->caption, chart.caption);
        QCOMPARE(q->spot->exact->stack, 75);
        names.insert(q->spot->name);
        // Only the shove is counted: in the call chart K9o is a pure fold like 72o, and its deals
        // there would blur the comparison.
        if (q->spot->exact->decision.opens())
            ++dealt[q->hand];
    }
    // Both decisions must come up when none is asked for, each under a name with its table,
    // decision and stack.
    QCOMPARE(names, (std::set<QString>{"Push/Fold exact › Heads-up › SB shove › 7.5 bb",
                                       "Push/Fold exact › Heads-up › BB call SB › 7.5 bb"}));
    // The mixed K9o comes up far more often per combination than the pure
    // fold 72o, which comes up all the same.
    const int mixed = dealt[handIndexByName(u"K9o")];
    // Both hands have 12 combinations, so the plain counts compare. A hand that was not dealt
    // reads as 0 from the map, which the next check catches.
    const int folded = dealt[handIndexByName(u"72o")];
    QVERIFY(folded > 0);
    QVERIFY2(mixed > 10 * folded, qPrintable(QStringLiteral("%1, %2").arg(mixed).arg(folded)));
    // One decision only, when a weak spot names it.
    for (int i = 0; i < 50; ++i)
        QVERIFY(!dealer.dealExact(charts, ExactDecision{1, 0})->spot->exact->decision.opens());
    // The BB cannot open, so the charts hold no such decision, and the dealer returns nothing
    // instead of falling back on another one.
    QVERIFY(!dealer.dealExact(charts, ExactDecision{1, -1}));
}

// The first column chooses the shove chart or the call chart. The last is the action the number
// asks for, which does not depend on the key pressed.
void TestDrill::exactJudgement_data() {
    QTest::addColumn<bool>("shove");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<int>("number");
    QTest::addColumn<QChar>("key");
    QTest::addColumn<Verdict>("verdict");
    QTest::addColumn<QString>("pick");
    QTest::newRow("AA pushed") << true << "AA" << 100 << QChar(u'A') << Verdict::Right << "Push";
    QTest::newRow("AA folded") << true << "AA" << 1 << QChar(u'F') << Verdict::Wrong << "Push";
    // K9o pushes 37% of the time: numbers 1-37.
    QTest::newRow("K9o pushed at 37")
        << true << "K9o" << 37 << QChar(u'A') << Verdict::Right << "Push";
    // A share of 0.37 owns 1 to 37, so 38 is the first number that folds; pushing there is still
    // an action K9o takes at times.
    QTest::newRow("K9o pushed at 38")
        << true << "K9o" << 38 << QChar(u'A') << Verdict::RightActionWrongNumber << "Fold";
    QTest::newRow("K9o folded at 38")
        << true << "K9o" << 38 << QChar(u'F') << Verdict::Right << "Fold";
    QTest::newRow("K9o folded at 1")
        << true << "K9o" << 1 << QChar(u'F') << Verdict::RightActionWrongNumber << "Push";
    QTest::newRow("72o pushed") << true << "72o" << 1 << QChar(u'A') << Verdict::Wrong << "Fold";
    QTest::newRow("72o folded") << true << "72o" << 1 << QChar(u'F') << Verdict::Right << "Fold";
    // The call: Q2s calls half the time, 1-50.
    QTest::newRow("Q2s called at 50")
        << false << "Q2s" << 50 << QChar(u'C') << Verdict::Right << "Call";
    QTest::newRow("Q2s called at 51")
        << false << "Q2s" << 51 << QChar(u'C') << Verdict::RightActionWrongNumber << "Fold";
    // K9o has a share in the shove chart but none in the call chart, so a mix-up of the two charts
    // would change this verdict.
    QTest::newRow("K9o called") << false << "K9o" << 20 << QChar(u'C') << Verdict::Wrong << "Fold";
}

// Follows an answer as a key press does: the key finds the answer, its pick is judged against the
// shares, and the shares come from the spot's own chart.
void TestDrill::exactJudgement() {
    QFETCH(bool, shove);
    QFETCH(QString, hand);
    QFETCH(int, number);
    QFETCH(QChar, key);
    QFETCH(Verdict, verdict);
    QFETCH(QString, pick);
    const ExactCharts charts = handMadeCharts();
    const Spot spot = exactSpot(charts, charts.charts[shove ? 0 : 1]);
    // The spot's answers and their keys: push or call, and fold.
    QCOMPARE(keysOf(spot), shove ? QStringLiteral("AF") : QStringLiteral("CF"));
    const int h = handIndexByName(hand);
    // exactRanges takes the frequencies from the spot itself; the built-in ranges of the book have
    // no part in it.
    const HandShares shares = sharesOf(spot.decision, h, exactRanges(spot));
    const std::vector<Answer> answers = answersOf(spot);
    const auto given =
        std::find_if(answers.begin(), answers.end(), [&](const Answer& a) { return a.key == key; });
    // Must come before given is used, since the end of the list has no pick to read.
    QVERIFY(given != answers.end());
    QCOMPARE(judge(shares, number, given->pick), verdict);
    QCOMPARE(spot.decision.actionName(pickAt(shares, number)), pick);
}

// The stack column is in tenths, so 120 is written "12.0 bb". A name has three parts: the table,
// the decision, and the stack with its ante, which is left out when there is none.
void TestDrill::exactNamesRoundTrip_data() {
    using poker::Ante;
    QTest::addColumn<ExactTable>("table");
    QTest::addColumn<ExactDecision>("decision");
    QTest::addColumn<int>("stack");
    QTest::addColumn<QString>("name");
    QTest::newRow("heads-up shove") << table(2) << ExactDecision{0, -1} << 75
                                    << "Push/Fold exact › Heads-up › SB shove › 7.5 bb";
    QTest::newRow("heads-up call, ante")
        << table(2, Ante::TwelveAndHalfPercent) << ExactDecision{1, 0} << 120
        << "Push/Fold exact › Heads-up › BB call SB › 12.0 bb, ante 12.5%";
    // With three players the seats run BU, SB, BB, so {2, 0} is the BB calling the BU.
    QTest::newRow("three players, a call")
        << table(3, Ante::TenPercent) << ExactDecision{2, 0} << 100
        << "Push/Fold exact › 3 players › BB call BU › 10.0 bb, ante 10%";
    // The window's seat 3 is the BU; payouts typed with commas.
    QTest::newRow("six players, ICM, a stack of its own")
        << table(6, Ante::BigBlindAnte, QStringLiteral("50, 30,20"), 3, QStringLiteral("12,5"))
        << ExactDecision{2, -1} << 80
        << "Push/Fold exact › 6 players, ICM 50/30/20%, BU 12.5 bb › CO shove › 8.0 bb, ante bb";
    // Two players with payouts are written "2 players, ICM ...", while "Heads-up" stands for two
    // players without them.
    QTest::newRow("two players for prizes")
        << table(2, Ante::None, QStringLiteral("65 35")) << ExactDecision{0, -1} << 30
        << "Push/Fold exact › 2 players, ICM 65/35% › SB shove › 3.0 bb";
}

// Writes the name, reads it back, then sends it through the score file and the weak spots, where
// it must still lead to the same decision.
void TestDrill::exactNamesRoundTrip() {
    QFETCH(ExactTable, table);
    QFETCH(ExactDecision, decision);
    QFETCH(int, stack);
    QFETCH(QString, name);
    QCOMPARE(exactSpotName(table, decision, stack), name);
    // Read back: the same table, decision and stack, and so the same name.
    const std::optional<ExactTarget> target = exactTargetByName(name);
    QVERIFY(target);
    QCOMPARE(target->decision, std::optional<ExactDecision>(decision));
    // The name holds one stack, which is read back as a range with equal ends.
    QCOMPARE(target->stacks, (StackRange{stack, stack}));
    QCOMPARE(target->table.ante, table.ante);
    QCOMPARE(target->table.setup.players, table.setup.players);
    // Payouts and own stacks are compared through the name and the decisions, because their text
    // may come back in another form: "50, 30,20" is written 50/30/20%.
    QCOMPARE(exactSpotName(target->table, decision, stack), name);
    QCOMPARE(exactDecisions(target->table, stack), exactDecisions(table, stack));

    // Through the score file, as today's reader reads it, and ranked among
    // the weak spots by the name.
    QTemporaryDir dir;
    const QString path = dir.filePath(kScoreFileName);
    ScoreFile scores(path);
    scores.open();
    ScoreRow row = answerRow(name, verdictText(Verdict::RightActionWrongNumber));
    row.answer = QStringLiteral("Push");
    row.pick = QStringLiteral("Fold");
    QCOMPARE(scores.add(row), QString());
    QCOMPARE(scores.add(answerRow(QStringLiteral("RFI › CO"), verdictText(Verdict::Right))),
             QString());
    // The header stays the usual one: an exact spot is stored by its name in the spot column and
    // needs no column of its own. Names with commas pass through the quoting here.
    QVERIFY(rbtest::readFile(path).startsWith(kScoreHeader + '\n'));
    ScoreFile again(path);
    QCOMPARE(again.open(), QString());
    QCOMPARE(int(again.rows().size()), 2);
    QCOMPARE(again.rows()[0].spot, name);
    // Ranked by the stack's band, which deals the decision again over the
    // band's stacks.
    const std::vector<SpotRecord> weak = weakSpots(again.rows());
    // A band covers the ten stacks of one whole big blind, so 75 falls in 70 to 79 and 120 in 120
    // to 129.
    const StackRange band = stackBand(stack);
    // The exact spot is the only one with a mistake, so it comes first, under the name of its
    // band.
    QCOMPARE(weak.front().spot, exactRangeName(table, decision, band));
    QCOMPARE(weak.front().recentMistakes, 1);
    const std::optional<ExactTarget> weakTarget = exactTargetByName(weak.front().spot);
    QVERIFY(weakTarget);
    // Reading the band's name must give the whole band, or practising the weak spot would repeat a
    // single stack.
    QCOMPARE(weakTarget->stacks, band);
    QVERIFY(band.contains(stack));
    QCOMPARE(weakTarget->decision, std::optional<ExactDecision>(decision));
}

// Answers at 7.5 and 7.6 bb count as one weak spot of 7.0-7.9 bb, apart
// from 8.0 bb's band and from the other decision; 100.0 bb is a band alone;
// a stack whose band holds stacks where the decision is none keeps its own
// name.
void TestDrill::weakSpotsBandExactStacks() {
    const ExactTable headsUp = table(2);
    const ExactDecision shove{0, -1}, call{1, 0};
    std::vector<ScoreRow> rows;
    for (int stack : {75, 76, 79})
        rows.push_back(
            answerRow(exactSpotName(headsUp, shove, stack), verdictText(Verdict::Wrong)));
    rows.push_back(answerRow(exactSpotName(headsUp, shove, 80), verdictText(Verdict::Right)));
    rows.push_back(answerRow(exactSpotName(headsUp, call, 75), verdictText(Verdict::Right)));
    // 1000 is the deepest stack there is; a band of ten from here would run past 100.0 bb.
    rows.push_back(answerRow(exactSpotName(headsUp, call, 1000), verdictText(Verdict::Wrong)));
    // At 2.0 bb the blind and an ante of one big blind take the BB's whole stack, so there is no
    // call to decide. The band 2.0-2.9 would include that stack, and 2.5 bb therefore keeps its
    // own name.
    const QString allInAtTwo =
        exactSpotName(table(3, poker::Ante::BigBlindAnte), ExactDecision{2, 0}, 25);
    rows.push_back(answerRow(allInAtTwo, verdictText(Verdict::Right)));
    const std::vector<SpotRecord> weak = weakSpots(rows);
    // The five are the shove at 7.0-7.9 and at 8.0-8.9, the call at 7.0-7.9 and at 100.0, and the
    // three-player call at 2.5.
    QCOMPARE(int(weak.size()), 5);
    // Three spots have no mistakes, so this one is looked for anywhere in the list and not at a
    // fixed place.
    QVERIFY(std::any_of(weak.begin(), weak.end(),
                        [&](const SpotRecord& r) { return r.spot == allInAtTwo; }));
    QCOMPARE(weak[0].spot, QStringLiteral("Push/Fold exact › Heads-up › SB shove › 7.0-7.9 bb"));
    QCOMPARE(weak[0].total, 3);
    QCOMPARE(weak[0].recentMistakes, 3);
    // Both leading spots missed every answer, 3 of 3 and 1 of 1; the one with more mistakes comes
    // first.
    QCOMPARE(weak[1].spot, QStringLiteral("Push/Fold exact › Heads-up › BB call SB › 100.0 bb"));
    QCOMPARE(exactTargetByName(weak[1].spot)->stacks, (StackRange{1000, 1000}));
    // Every name in the ranking must be readable again, since that is how the drill deals a weak
    // spot.
    for (const SpotRecord& r : weak)
        QVERIFY2(exactTargetByName(r.spot), qPrintable(r.spot));
}

// Starts from the prefix of exact names, so that apart from the first row each name is refused for
// what follows it and not for its beginning.
void TestDrill::foreignExactNamesRefused_data() {
    QTest::addColumn<QString>("name");
    const QString p = exactNamePrefix();
    QTest::newRow("a spot of the book") << "RFI › CO";
    // The BB acts last and has won the pot once all others fold, so it has no shove to decide.
    QTest::newRow("the big blind opens") << p + "Heads-up › BB shove › 7.5 bb";
    // The BU acts before the SB and cannot call a shove that comes after it.
    QTest::newRow("a call of a later seat") << p + "3 players › BU call SB › 7.5 bb";
    QTest::newRow("off the grid") << p + "Heads-up › SB shove › 7.55 bb";
    QTest::newRow("below a big blind") << p + "Heads-up › SB shove › 0.5 bb";
    // A table without ante is written with no ante at all; accepting a second spelling would split
    // one spot into two in the scores.
    QTest::newRow("no ante spelled out") << p + "Heads-up › SB shove › 7.5 bb, ante none";
    QTest::newRow("an ante unknown") << p + "Heads-up › SB shove › 7.5 bb, ante 20%";
    QTest::newRow("heads-up by another name") << p + "2 players › SB shove › 7.5 bb";
    QTest::newRow("more players than seats") << p + "7 players › SB shove › 7.5 bb";
    QTest::newRow("a seat not at the table") << p + "3 players › CO shove › 7.5 bb";
    // 50 and 30 add up to 80, not 100.
    QTest::newRow("payouts that do not add up") << p + "3 players, ICM 50/30% › BU shove › 7.5 bb";
    QTest::newRow("a part missing") << p + "Heads-up › 7.5 bb";
    QTest::newRow("a range wider than a band") << p + "Heads-up › SB shove › 7.0-8.9 bb";
    // Ten stacks like a real band, but a band starts on a whole big blind, as 7.0-7.9 does.
    QTest::newRow("a range off its band") << p + "Heads-up › SB shove › 7.5-8.4 bb";
    QTest::newRow("a range ending below its start") << p + "Heads-up › SB shove › 7.9-7.0 bb";
    // The stacks above 2.0 bb do have this decision, but one stack without it is enough to refuse
    // the whole band.
    QTest::newRow("a band where the seat is all in by posting at first")
        << p + "3 players › BB call BU › 2.0-2.9 bb, ante bb";
}

void TestDrill::foreignExactNamesRefused() {
    QFETCH(QString, name);
    QVERIFY(!exactTargetByName(name));
}

// Runs on a QCoreApplication, so no display is needed. Since the class with Q_OBJECT is defined in
// a source file, its generated .moc has to be included below it.
QTEST_GUILESS_MAIN(TestDrill)
#include "test_drill.moc"
