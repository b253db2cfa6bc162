// The range data of the hand-grid charts: every chart present once and
// readable, and the strategy consistent across charts (nested openings,
// no hand played more than all the time, continuing hands that were
// opened, chart sizes where a six-handed strategy puts them).

#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/Tables.h"
#include "hands/HandRange.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QtTest>

#include <algorithm>
#include <set>

using namespace rb;

namespace {

const QString kRangeDir = QStringLiteral(RB_SOURCE_DIR "/charts/ranges/");
const QString kNotesPath = QStringLiteral(RB_SOURCE_DIR "/data/Rangebok.ini");
const QStringList kRangeFiles{"RFI.txt", "IL.txt", "CC.txt", "3BET.txt", "C3BET.txt", "4BET.txt"};
constexpr double kEpsilon = 1e-9;

// The charts drawn from range data: every chart of the situation table but
// the push and call charts, which the push/fold solver computes.
QStringList handGridCharts() {
    QStringList names;
    for (const SituationRow& row : situationRows()) {
        const QString chart = QString::fromLatin1(row.chart);
        const bool pushOrCall = chart.startsWith("CH1_PUSH_") || chart.startsWith("CH1_CP_");
        if (!pushOrCall && !names.contains(chart))
            names << chart;
    }
    return names;
}

// The checks, each listing what breaks it, so a failure names the hands.

// Hands whose two frequencies add up to more than all the time.
QStringList handsPlayedMoreThanAlways(const RangeWeights& a, const RangeWeights& b) {
    QStringList hands;
    for (int i = 0; i < kHandClassCount; ++i) {
        if (a[i] + b[i] > 1.0 + kEpsilon)
            hands << handName(i);
    }
    return hands;
}

// Hands of the narrower range that the wider one plays less often.
QStringList handsNotKept(const RangeWeights& narrow, const RangeWeights& wide) {
    QStringList hands;
    for (int i = 0; i < kHandClassCount; ++i) {
        if (narrow[i] > 0.0 && wide[i] < narrow[i] - kEpsilon)
            hands << handName(i);
    }
    return hands;
}

// Hands of the part that the whole never plays.
QStringList handsOutside(const RangeWeights& part, const RangeWeights& whole) {
    QStringList hands;
    for (int i = 0; i < kHandClassCount; ++i) {
        if (part[i] > 0.0 && whole[i] <= 0.0)
            hands << handName(i);
    }
    return hands;
}

// Where the answer to a 3-bet range that is nowhere wider than another
// (every hand at most as often) has more combos than the answer to the
// other; empty when the answers follow their 3-bets.
QString answerAgainstTheThreeBet(const RangeWeights& threeA, const RangeWeights& fourA,
                                 const RangeWeights& threeB, const RangeWeights& fourB) {
    const auto within = [](const RangeWeights& narrow, const RangeWeights& wide) {
        for (int i = 0; i < kHandClassCount; ++i) {
            if (narrow[i] > wide[i] + kEpsilon)
                return false;
        }
        return true;
    };
    const auto check = [&](const RangeWeights& three, const RangeWeights& four,
                           const RangeWeights& wider, const RangeWeights& widerFour) {
        if (within(three, wider) && comboCount(four) > comboCount(widerFour) + kEpsilon)
            return QStringLiteral("a 3-bet of %1 combos met by a 4-bet of %2, one of %3 by %4")
                .arg(comboCount(three))
                .arg(comboCount(four))
                .arg(comboCount(wider))
                .arg(comboCount(widerFour));
        return QString();
    };
    const QString one = check(threeA, fourA, threeB, fourB);
    return one.isEmpty() ? check(threeB, fourB, threeA, fourA) : one;
}

std::set<double> distinctMixedFrequencies(const RangeWeights& range) {
    std::set<double> distinct;
    for (double w : range) {
        if (w > 0.0 && w < 1.0)
            distinct.insert(w);
    }
    return distinct;
}

// The distinct frequencies of the mixed hands, in rising order.
QStringList mixedFrequencies(const RangeWeights& range, const RangeWeights& = {}) {
    QStringList out;
    for (double w : distinctMixedFrequencies(range))
        out << QString::number(w);
    return out;
}

using Check = QStringList (*)(const RangeWeights&, const RangeWeights&);
enum CheckId { PlayedMoreThanAlways, NotKept, Outside, MixedFrequencies };
constexpr Check kChecks[] = {handsPlayedMoreThanAlways, handsNotKept, handsOutside,
                             mixedFrequencies};

// Share of the 1326 combos a chart of each kind may hold, in percent; the
// same bands are written at the head of each range file.
struct ShareBand {
    const char* kind;
    double low;
    double high;
    QStringList charts;
};

const std::vector<ShareBand>& shareBands() {
    static const std::vector<ShareBand> bands{
        {"RFI EP", 13, 18, {"C1_RFI_EP"}},
        {"RFI MP", 16, 22, {"C1_RFI_MP"}},
        {"RFI CO", 24, 32, {"C1_RFI_CO"}},
        {"RFI BU", 40, 50, {"C1_RFI_BU"}},
        {"RFI SB", 34, 46, {"C1_RFI_SB"}},
        {"isolate in position",
         10,
         30,
         {"CH1_IL_MP_4BB_1BBN", "CH1_IL_CO_4BB_1BBN", "CH1_IL_BU_4BB_1BBN"}},
        {"isolate from the blinds", 6, 15, {"CH1_IL_SB_5BB_1BBN", "CH1_IL_BB_ISO_OOP_5BB_1BBN"}},
        {"BB against an SB limp", 18, 30, {"CH1_IL_BBVSSB_5BB"}},
        {"SB completes", 15, 28, {"CH1_LL_SB_LIMP_VS_LIMPERS"}},
        {"flat in position",
         4,
         14,
         {"CH1_CC_MPVSEP", "CH1_CC_COVSEP", "CH1_CC_COVSMP", "CH1_CC_BUVSEP", "CH1_CC_BUVSMP",
          "CH1_CC_BUVSCO"}},
        {"flat from the SB",
         0,
         2,
         {"CH1_CC_SBVSEP", "CH1_CC_SBVSMP", "CH1_CC_SBVSCO", "CH1_CC_SBVSBU"}},
        {"BB defends an early open", 18, 30, {"CH1_CC_BBVSEP", "CH1_CC_BBVSMP"}},
        {"BB defends a late open", 28, 45, {"CH1_CC_BBVSCO", "CH1_CC_BBVSBU", "CH1_CC_BBVSSB"}},
        {"3-bet an early open",
         3,
         7,
         {"CH1_3BET_MPVSEP", "CH1_3BET_COVSEP", "CH1_3BET_COVSMP", "CH1_3BET_BUVSEP",
          "CH1_3BET_BUVSMP", "CH1_3BET_SBVSEP", "CH1_3BET_SBVSMP", "CH1_3BET_BBVSEP",
          "CH1_3BET_BBVSMP"}},
        {"3-bet a late open",
         6,
         18,
         {"CH1_3BET_BUVSCO", "CH1_3BET_SBVSCO", "CH1_3BET_SBVSBU", "CH1_3BET_BBVSCO",
          "CH1_3BET_BBVSBU", "CH1_3BET_BBVSSB"}},
        {"call a 3-bet",
         3,
         15,
         {"CH1_C3BET_EPVSBU3BET", "CH1_C3BET_MPVSCO3BET", "CH1_C3BET_COVSBU3BET",
          "CH1_C3BET_COVSSBBB3BET", "CH1_C3BET_BUVS3BET", "CH1_C3BET_SBVSBB"}},
        {"4-bet",
         1.5,
         7,
         {"CH1_4BET_EP4BETVSBU3BET", "CH1_4BET_MP4BETVSCO3BET", "CH1_4BET_MPVSBU3BET",
          "CH1_4BET_MPVSSBBB", "CH1_4BET_CO4BETVSBU3BET", "CH1_4BET_CO4BETVSSBBB3BET",
          "CH1_4BET_BU4BET", "CH1_4BET_SBVSBB3BET"}},
    };
    return bands;
}

const ShareBand* shareBandOf(const QString& chart) {
    for (const ShareBand& band : shareBands()) {
        if (band.charts.contains(chart))
            return &band;
    }
    return nullptr;
}

} // namespace

class TestRanges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void checksFindBrokenRanges_data();
    void checksFindBrokenRanges();
    void everyChartOnce();
    void rangeParses_data();
    void rangeParses();
    void atMostTwoMixedFrequencies_data();
    void atMostTwoMixedFrequencies();
    void openingRangesAreNested_data();
    void openingRangesAreNested();
    void smallBlindDropsButtonHands();
    void fourBetFollowsTheThreeBet_data();
    void fourBetFollowsTheThreeBet();
    void answerRuleFindsBrokenAnswers_data();
    void answerRuleFindsBrokenAnswers();
    void handNeverPlayedMoreThanAlways_data();
    void handNeverPlayedMoreThanAlways();
    void continuingHandsWereOpened_data();
    void continuingHandsWereOpened();
    void shareOfCombosInBand_data();
    void shareOfCombosInBand();
    void notesAgreeWithTheChart_data();
    void notesAgreeWithTheChart();

private:
    void addChartRows();
    void addPairRows(const QList<std::pair<QString, QString>>& pairs);
    RangeWeights weights(const QString& chart);

    std::vector<ChartRangeEntry> entries_;
};

void TestRanges::initTestCase() {
    for (const QString& file : kRangeFiles) {
        const QByteArray bytes = rbtest::readFile(kRangeDir + file);
        QVERIFY2(!bytes.isEmpty(), qPrintable("missing or empty: " + file));
        try {
            for (ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(bytes)))
                entries_.push_back(std::move(entry));
        } catch (const RangeFileError& e) {
            QFAIL(qPrintable(file + ": " + e.message()));
        }
    }
}

void TestRanges::addChartRows() {
    QTest::addColumn<QString>("chart");
    for (const ChartRangeEntry& entry : entries_)
        QTest::newRow(qPrintable(entry.name)) << entry.name;
}

void TestRanges::addPairRows(const QList<std::pair<QString, QString>>& pairs) {
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    for (const auto& [first, second] : pairs)
        QTest::addRow("%s + %s", qPrintable(first), qPrintable(second)) << first << second;
}

// The chart's range; a missing or unreadable chart fails the calling test
// and reads as empty, so the other rows still run.
RangeWeights TestRanges::weights(const QString& chart) {
    for (const ChartRangeEntry& entry : entries_) {
        if (entry.name != chart)
            continue;
        try {
            return parseRange(entry.range);
        } catch (const RangeParseError& e) {
            QTest::qFail(qPrintable(chart + ": " + e.message()), __FILE__, __LINE__);
            return {};
        }
    }
    QTest::qFail(qPrintable(chart + " is not in the range files"), __FILE__, __LINE__);
    return {};
}

void TestRanges::checksFindBrokenRanges_data() {
    QTest::addColumn<int>("check");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QStringList>("found");
    QTest::newRow("call and raise over 1") << int(PlayedMoreThanAlways) << "AA:0.75, KK"
                                           << "AA:0.5, QQ" << QStringList{"AA"};
    QTest::newRow("call and raise exactly 1") << int(PlayedMoreThanAlways) << "AA:0.5, KK:0.25"
                                              << "AA:0.5, KK:0.75" << QStringList{};
    QTest::newRow("hand missing from the wider") << int(NotKept) << "AA, KQs"
                                                 << "AA, AKs" << QStringList{"KQs"};
    QTest::newRow("hand less often in the wider") << int(NotKept) << "AA, KQs"
                                                  << "AA, KQs:0.5" << QStringList{"KQs"};
    QTest::newRow("mixed hand always in the wider") << int(NotKept) << "AA, KQs:0.5"
                                                    << "AA, KQs" << QStringList{};
    QTest::newRow("hand outside") << int(Outside) << "AA, 72o"
                                  << "AA, KK" << QStringList{"72o"};
    QTest::newRow("mixed hand inside") << int(Outside) << "AA"
                                       << "AA:0.25" << QStringList{};
    QTest::newRow("three frequencies")
        << int(MixedFrequencies) << "AA:0.5, KK:0.25, QQ:0.75, JJ:0.5, TT"
        << "" << QStringList{"0.25", "0.5", "0.75"};
}

void TestRanges::checksFindBrokenRanges() {
    QFETCH(int, check);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QTEST(kChecks[check](parseRange(first), parseRange(second)), "found");
}

void TestRanges::everyChartOnce() {
    QMap<QString, int> count;
    for (const ChartRangeEntry& entry : entries_)
        ++count[entry.name];
    const QStringList expected = handGridCharts();
    QCOMPARE(expected.size(), 56);
    for (const QString& chart : expected)
        QVERIFY2(count.value(chart) == 1,
                 qPrintable(chart + " appears " + QString::number(count.value(chart)) + "x"));
    for (auto it = count.cbegin(); it != count.cend(); ++it)
        QVERIFY2(expected.contains(it.key()), qPrintable("not a hand-grid chart: " + it.key()));
}

void TestRanges::rangeParses_data() {
    addChartRows();
}

void TestRanges::rangeParses() {
    QFETCH(QString, chart);
    const auto entry = std::find_if(entries_.cbegin(), entries_.cend(),
                                    [&](const ChartRangeEntry& e) { return e.name == chart; });
    try {
        parseRange(entry->range);
    } catch (const RangeParseError& e) {
        QFAIL(qPrintable(QStringLiteral("line %1: %2").arg(entry->line).arg(e.message())));
    }
}

// A range chart mixes at one or two round frequencies a player applies
// with the random number, and its legend names each of them.
void TestRanges::atMostTwoMixedFrequencies_data() {
    addChartRows();
}

void TestRanges::atMostTwoMixedFrequencies() {
    QFETCH(QString, chart);
    const QStringList frequencies = mixedFrequencies(weights(chart));
    QVERIFY2(frequencies.size() <= 2, qPrintable(frequencies.join(", ")));
}

// Each later seat up to the button opens every hand an earlier seat opens,
// at least as often, and so does the small blind with the cutoff's hands;
// in position, each later seat isolates every hand an earlier one does.
void TestRanges::openingRangesAreNested_data() {
    addPairRows({{"C1_RFI_EP", "C1_RFI_MP"},
                 {"C1_RFI_MP", "C1_RFI_CO"},
                 {"C1_RFI_CO", "C1_RFI_BU"},
                 {"C1_RFI_CO", "C1_RFI_SB"},
                 {"CH1_IL_MP_4BB_1BBN", "CH1_IL_CO_4BB_1BBN"},
                 {"CH1_IL_CO_4BB_1BBN", "CH1_IL_BU_4BB_1BBN"}});
}

void TestRanges::openingRangesAreNested() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QStringList broken = handsNotKept(weights(first), weights(second));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
}

// The small blind is out of position on every street: it drops hands of
// the button's range, so its chart is not nested in the button's order.
void TestRanges::smallBlindDropsButtonHands() {
    QVERIFY(!handsNotKept(weights("C1_RFI_BU"), weights("C1_RFI_SB")).isEmpty());
}

// An opener's 4-bet answers to 3-bets from seats it has the same position
// on: a 3-bet range that holds no hand more often than another is met by a
// 4-bet of no more combos than the other's (the wider the 3-bet, the wider
// the 4-bet), so identical 3-bets get 4-bets of one size.
void TestRanges::fourBetFollowsTheThreeBet_data() {
    struct Answer {
        const char* opener;
        bool inPosition;
        const char* fourBet;
        QStringList threeBets; // a chart answering two 3-bettors meets their union
    };
    const Answer answers[] = {
        {"EP", false, "CH1_4BET_EP4BETVSBU3BET", {"CH1_3BET_BUVSEP"}},
        {"MP", false, "CH1_4BET_MP4BETVSCO3BET", {"CH1_3BET_COVSMP"}},
        {"MP", false, "CH1_4BET_MPVSBU3BET", {"CH1_3BET_BUVSMP"}},
        {"MP", true, "CH1_4BET_MPVSSBBB", {"CH1_3BET_SBVSMP", "CH1_3BET_BBVSMP"}},
        {"CO", false, "CH1_4BET_CO4BETVSBU3BET", {"CH1_3BET_BUVSCO"}},
        {"CO", true, "CH1_4BET_CO4BETVSSBBB3BET", {"CH1_3BET_SBVSCO", "CH1_3BET_BBVSCO"}},
        {"BU", true, "CH1_4BET_BU4BET", {"CH1_3BET_SBVSBU", "CH1_3BET_BBVSBU"}},
        {"SB", false, "CH1_4BET_SBVSBB3BET", {"CH1_3BET_BBVSSB"}},
    };
    QTest::addColumn<QStringList>("threeBetsA");
    QTest::addColumn<QString>("fourBetA");
    QTest::addColumn<QStringList>("threeBetsB");
    QTest::addColumn<QString>("fourBetB");
    for (const Answer& a : answers) {
        for (const Answer& b : answers) {
            const bool samePlace = QLatin1StringView(a.opener) == QLatin1StringView(b.opener) &&
                                   a.inPosition == b.inPosition;
            if (samePlace && &a < &b)
                QTest::addRow("%s + %s", a.fourBet, b.fourBet)
                    << a.threeBets << QString(a.fourBet) << b.threeBets << QString(b.fourBet);
        }
    }
}

void TestRanges::fourBetFollowsTheThreeBet() {
    QFETCH(QStringList, threeBetsA);
    QFETCH(QString, fourBetA);
    QFETCH(QStringList, threeBetsB);
    QFETCH(QString, fourBetB);
    const auto unionOf = [this](const QStringList& charts) {
        RangeWeights out{};
        for (const QString& chart : charts) {
            const RangeWeights w = weights(chart);
            for (int i = 0; i < kHandClassCount; ++i)
                out[i] = std::max(out[i], w[i]);
        }
        return out;
    };
    const QString broken = answerAgainstTheThreeBet(unionOf(threeBetsA), weights(fourBetA),
                                                    unionOf(threeBetsB), weights(fourBetB));
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}

void TestRanges::answerRuleFindsBrokenAnswers_data() {
    QTest::addColumn<QString>("threeA");
    QTest::addColumn<QString>("fourA");
    QTest::addColumn<QString>("threeB");
    QTest::addColumn<QString>("fourB");
    QTest::addColumn<bool>("broken");
    QTest::newRow("same 3-bet, wider 4-bet") << "QQ+, AK"
                                             << "KK+, AKs"
                                             << "QQ+, AK"
                                             << "KK+, AK, QQ:0.5" << true;
    QTest::newRow("wider 3-bet, narrower 4-bet") << "QQ+, AK"
                                                 << "KK+, AK"
                                                 << "JJ+, AK, A5s"
                                                 << "KK+, AKs" << true;
    QTest::newRow("wider 3-bet, wider 4-bet") << "QQ+, AK"
                                              << "KK+, AKs"
                                              << "JJ+, AK, A5s"
                                              << "KK+, AK" << false;
    QTest::newRow("different 3-bets, neither wider") << "QQ+, AKs"
                                                     << "KK+, AK"
                                                     << "JJ+, AKo"
                                                     << "KK+" << false;
}

void TestRanges::answerRuleFindsBrokenAnswers() {
    QFETCH(QString, threeA);
    QFETCH(QString, fourA);
    QFETCH(QString, threeB);
    QFETCH(QString, fourB);
    QFETCH(bool, broken);
    const QString found = answerAgainstTheThreeBet(parseRange(threeA), parseRange(fourA),
                                                   parseRange(threeB), parseRange(fourB));
    QCOMPARE(!found.isEmpty(), broken);
}

// The two answers to one situation that share a hand: flat or 3-bet one
// opener, call or 4-bet one 3-bet, and the small blind's isolation or
// completion behind limpers.
void TestRanges::handNeverPlayedMoreThanAlways_data() {
    QList<std::pair<QString, QString>> pairs;
    for (const char* seats :
         {"MPVSEP", "COVSEP", "COVSMP", "BUVSEP", "BUVSMP", "BUVSCO", "SBVSEP", "SBVSMP", "SBVSCO",
          "SBVSBU", "BBVSEP", "BBVSMP", "BBVSCO", "BBVSBU", "BBVSSB"})
        pairs.append({QString("CH1_CC_") + seats, QString("CH1_3BET_") + seats});
    pairs.append({
        {"CH1_C3BET_EPVSBU3BET", "CH1_4BET_EP4BETVSBU3BET"},
        {"CH1_C3BET_MPVSCO3BET", "CH1_4BET_MP4BETVSCO3BET"},
        {"CH1_C3BET_COVSBU3BET", "CH1_4BET_CO4BETVSBU3BET"},
        {"CH1_C3BET_COVSSBBB3BET", "CH1_4BET_CO4BETVSSBBB3BET"},
        {"CH1_C3BET_BUVS3BET", "CH1_4BET_BU4BET"},
        {"CH1_C3BET_SBVSBB", "CH1_4BET_SBVSBB3BET"},
        {"CH1_IL_SB_5BB_1BBN", "CH1_LL_SB_LIMP_VS_LIMPERS"},
    });
    addPairRows(pairs);
}

void TestRanges::handNeverPlayedMoreThanAlways() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QStringList broken = handsPlayedMoreThanAlways(weights(first), weights(second));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
}

void TestRanges::continuingHandsWereOpened_data() {
    addPairRows({
        {"CH1_C3BET_EPVSBU3BET", "C1_RFI_EP"},
        {"CH1_4BET_EP4BETVSBU3BET", "C1_RFI_EP"},
        {"CH1_C3BET_MPVSCO3BET", "C1_RFI_MP"},
        {"CH1_4BET_MP4BETVSCO3BET", "C1_RFI_MP"},
        {"CH1_4BET_MPVSBU3BET", "C1_RFI_MP"},
        {"CH1_4BET_MPVSSBBB", "C1_RFI_MP"},
        {"CH1_C3BET_COVSBU3BET", "C1_RFI_CO"},
        {"CH1_4BET_CO4BETVSBU3BET", "C1_RFI_CO"},
        {"CH1_C3BET_COVSSBBB3BET", "C1_RFI_CO"},
        {"CH1_4BET_CO4BETVSSBBB3BET", "C1_RFI_CO"},
        {"CH1_C3BET_BUVS3BET", "C1_RFI_BU"},
        {"CH1_4BET_BU4BET", "C1_RFI_BU"},
        {"CH1_C3BET_SBVSBB", "C1_RFI_SB"},
        {"CH1_4BET_SBVSBB3BET", "C1_RFI_SB"},
    });
}

void TestRanges::continuingHandsWereOpened() {
    QFETCH(QString, first);
    QFETCH(QString, second);
    const QStringList broken = handsOutside(weights(first), weights(second));
    QVERIFY2(broken.isEmpty(), qPrintable(broken.join(", ")));
}

void TestRanges::shareOfCombosInBand_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<double>("low");
    QTest::addColumn<double>("high");
    const QStringList charts = handGridCharts();
    for (const ShareBand& band : shareBands()) {
        for (const QString& chart : band.charts)
            QVERIFY2(charts.contains(chart), qPrintable("a band names no chart: " + chart));
    }
    for (const QString& chart : charts) {
        const ShareBand* band = shareBandOf(chart);
        QVERIFY2(band, qPrintable("no band for " + chart));
        QTest::addRow("%s (%s)", qPrintable(chart), band->kind) << chart << band->low << band->high;
    }
}

void TestRanges::shareOfCombosInBand() {
    QFETCH(QString, chart);
    QFETCH(double, low);
    QFETCH(double, high);
    const double percent = 100.0 * comboCount(weights(chart)) / kTotalCombos;
    QVERIFY2(percent >= low && percent <= high,
             qPrintable(
                 QStringLiteral("%1% outside %2-%3%").arg(percent, 0, 'f', 2).arg(low).arg(high)));
}

// A note tells the player how to mix, so it must name every frequency the
// chart uses, and the share of hands it quotes ("about 16%") must be the
// chart's.
void TestRanges::notesAgreeWithTheChart_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("noteKey");
    const QStringList charts = handGridCharts();
    for (const SituationRow& row : situationRows()) {
        if (charts.contains(QString::fromLatin1(row.chart)))
            QTest::addRow("%s %s", row.noteKey, row.chart) << row.chart << row.noteKey;
    }
}

void TestRanges::notesAgreeWithTheChart() {
    QFETCH(QString, chart);
    QFETCH(QString, noteKey);
    static const QRegularExpression quotedShare(QStringLiteral("(?:about |~)(\\d+)%"));
    const RangeWeights range = weights(chart);
    const double percent = 100.0 * comboCount(range) / kTotalCombos;
    const TIniFile notes(kNotesPath);
    for (const QString section : {"RussianLang", "EnglishLng"}) {
        const QString note = notes.ReadString(section, noteKey, QString());
        for (double f : distinctMixedFrequencies(range)) {
            const QString mark = QString::number(qRound(f * 100)) + u'%';
            QVERIFY2(note.contains(mark), qPrintable(section + ": no " + mark + " in " + note));
        }
        const QRegularExpressionMatch quoted = quotedShare.match(note);
        if (quoted.hasMatch())
            QVERIFY2(qAbs(quoted.captured(1).toDouble() - percent) <= 1.0,
                     qPrintable(section +
                                QStringLiteral(": the chart holds %1%").arg(percent, 0, 'f', 1)));
    }
}

QTEST_GUILESS_MAIN(TestRanges)
#include "test_ranges.moc"
