// Editing a decision's ranges: painting one action takes from the other
// first and from fold last, a hand's actions never add up to more than 100 %,
// counts per action, and the save of both charts' entries at once, keeping
// every other line of both files byte for byte.

#include "TestSupport.h"
#include "charts/DecisionRanges.h"
#include "charts/HandQuery.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;
using rbtest::readFile;
using rbtest::writeFile;

namespace {

// Cold Call BU vs CO: 3-bet, call, fold; its charts are in two files.
constexpr int kColdCallBuVsCo = 17;
// The decision for the case with no passive action, where painting one must change nothing.
constexpr int kRaiseFirstIn = 1;

int hand(const char* name) {
    return handIndexByName(QString::fromLatin1(name));
}

// A decision where one hand has the given shares and no other is played.
DecisionRanges withHand(int nodeId, int h, double aggressive, double passive) {
    // The braces set every weight to zero. Only the combinations of h are filled in below, so
    // whatever a test later finds on another hand was put there by the edit.
    ComboWeights raised{}, called{};
    for (const int combo : classCombos(h)) {
        raised[size_t(combo)] = aggressive;
        called[size_t(combo)] = passive;
    }
    return DecisionRanges(decisionForSituation(nodeId), raised, called);
}

bool neverOverfull(const DecisionRanges& ranges) {
    const ComboWeights raised = ranges.combos(DecisionAction::Aggressive);
    const ComboWeights called = ranges.combos(DecisionAction::Passive);
    for (int combo = 0; combo < kTotalCombos; ++combo) {
        if (raised[size_t(combo)] < 0 || called[size_t(combo)] < 0 ||
            raised[size_t(combo)] + called[size_t(combo)] > 1.0 + 1e-12)
            return false;
    }
    return true;
}

} // namespace

class TestDecisionRanges : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this slot with the next by the _data suffix and runs the test once for each
    // row it adds.
    void paintTakesFromTheOtherActionThenFold_data();
    void paintTakesFromTheOtherActionThenFold();
    void neverAboveAHundredPercent();
    void aTypedRangeWinsOverTheOtherAction();
    void countsPerAction();
    void bothEntriesSavedKeepingEveryOtherLine();
    void aChartThatCannotBeSavedLeavesBothFiles();
};

// Each row gives the 3-bet and call shares before the stroke, the stroke, and both shares after
// it. Fold has no column, as it is what the two leave of 1.
void TestDecisionRanges::paintTakesFromTheOtherActionThenFold_data() {
    QTest::addColumn<int>("nodeId");
    QTest::addColumn<double>("raised");
    QTest::addColumn<double>("called");
    QTest::addColumn<int>("action");
    QTest::addColumn<double>("share");
    QTest::addColumn<double>("raisedAfter");
    QTest::addColumn<double>("calledAfter");
    // The column is declared as int, so the actions are passed as numbers and cast back in the
    // test.
    const int aggressive = int(DecisionAction::Aggressive);
    const int passive = int(DecisionAction::Passive);
    const int rest = int(DecisionAction::Rest);
    const int cc = kColdCallBuVsCo;
    QTest::newRow("3-bet half of a call") << cc << 0.0 << 1.0 << aggressive << 0.5 << 0.5 << 0.5;
    // The call gives its whole 0.25 and the fold only the missing 0.25, going from 0.75 to 0.5.
    QTest::newRow("the call goes before the fold")
        << cc << 0.0 << 0.25 << aggressive << 0.5 << 0.5 << 0.0;
    // The fold holds 0.5 and could cover the stroke alone, yet the call still pays for it, going
    // from 0.5 to 0.25.
    QTest::newRow("from the call only what is needed")
        << cc << 0.0 << 0.5 << aggressive << 0.25 << 0.25 << 0.25;
    // Lowering an action frees 0.5 here. It goes to the fold and the call stays at 0.25.
    QTest::newRow("less 3-bet gives to the fold")
        << cc << 0.75 << 0.25 << aggressive << 0.25 << 0.25 << 0.25;
    QTest::newRow("call always") << cc << 0.75 << 0.25 << passive << 1.0 << 0.0 << 1.0;
    // The 3-bet gives all of its 0.5 and the fold the remaining 0.25.
    QTest::newRow("call takes from the 3-bet, then from fold")
        << cc << 0.5 << 0.0 << passive << 0.75 << 0.0 << 0.75;
    // The call grows by 0.25, so the 3-bet loses just that much and the fold keeps its 0.25.
    QTest::newRow("call takes only what it needs")
        << cc << 0.5 << 0.25 << passive << 0.5 << 0.25 << 0.5;
    QTest::newRow("fold takes from the call first")
        << cc << 0.5 << 0.5 << rest << 0.25 << 0.5 << 0.25;
    // The call's 0.5 isn't enough for a fold of 0.75, so the 3-bet gives the other 0.25.
    QTest::newRow("fold takes from both") << cc << 0.5 << 0.5 << rest << 0.75 << 0.25 << 0.0;
    // A smaller fold would leave a share that no action has claimed. Both actions stay as they
    // were, and the fold therefore stays at 0.5.
    QTest::newRow("less fold raises nothing") << cc << 0.5 << 0.0 << rest << 0.0 << 0.5 << 0.0;
    QTest::newRow("no passive action to paint")
        << kRaiseFirstIn << 0.5 << 0.0 << passive << 1.0 << 0.5 << 0.0;
}

void TestDecisionRanges::paintTakesFromTheOtherActionThenFold() {
    QFETCH(int, nodeId);
    QFETCH(double, raised);
    QFETCH(double, called);
    QFETCH(int, action);
    QFETCH(double, share);
    QFETCH(double, raisedAfter);
    QFETCH(double, calledAfter);
    // The shares in the rows are multiples of a quarter, which doubles hold exactly. That matters
    // for the expected zeros, since a fuzzy comparison with 0 tolerates no rounding.
    DecisionRanges ranges = withHand(nodeId, hand("QJs"), raised, called);
    ranges.paint(hand("QJs"), DecisionAction(action), share);
    QCOMPARE(ranges.classes(DecisionAction::Aggressive)[size_t(hand("QJs"))], raisedAfter);
    QCOMPARE(ranges.classes(DecisionAction::Passive)[size_t(hand("QJs"))], calledAfter);
    QCOMPARE(ranges.classes(DecisionAction::Rest)[size_t(hand("QJs"))],
             1.0 - raisedAfter - calledAfter);
    // No other hand moves.
    QCOMPARE(ranges.comboCount(DecisionAction::Aggressive), 4 * raisedAfter);
    // QJs has four combinations, one per suit, so a share of 0.25 counts as 1.0. Weight that
    // landed on another hand would raise the total above that.
    QCOMPARE(ranges.comboCount(DecisionAction::Passive), 4 * calledAfter);
}

// Whatever is painted or typed, in any order, no combination's actions add
// up to more than 1; the built-in ranges of the decision start it.
void TestDecisionRanges::neverAboveAHundredPercent() {
    const Decision decision = decisionForSituation(kColdCallBuVsCo);
    const RangeSource builtIn = builtInRanges();
    // The dereferences need a built-in range for both charts of this decision.
    DecisionRanges ranges(decision, comboWeightsOf(*builtIn(decision.aggressiveChart)),
                          comboWeightsOf(*builtIn(decision.passiveChart)));
    QVERIFY(neverOverfull(ranges));
    // A fixed seed gives the same strokes on every run, so the step number in a failure can be
    // reproduced.
    quint32 state = 12345;
    // A linear congruential generator that wraps at 32 bits. The low bits of such a sequence
    // repeat quickly, the lowest simply alternating with these odd constants, so the low eight are
    // dropped before the remainder is taken.
    const auto next = [&state](quint32 bound) {
        state = state * 1664525u + 1013904223u;
        return (state >> 8) % bound;
    };
    for (int step = 0; step < 2000; ++step) {
        const auto action = DecisionAction(next(3));
        const double share = next(5) / 4.0;
        // Steps 99, 199 and so on up to 1999 replace a whole range instead of painting. The
        // weights 0, 0.5 or 1 are drawn per combination, so later strokes also meet classes whose
        // combinations differ.
        if (step % 100 == 99) {
            ComboWeights typed{};
            for (double& weight : typed)
                weight = next(3) / 2.0;
            ranges.setCombos(action, typed);
        } else {
            ranges.paint(int(next(kHandClassCount)), action, share);
        }
        // Checked after every step, so the message names the first stroke that broke the rule.
        QVERIFY2(neverOverfull(ranges), qPrintable(QString::number(step)));
    }
}

void TestDecisionRanges::aTypedRangeWinsOverTheOtherAction() {
    DecisionRanges ranges = withHand(kColdCallBuVsCo, hand("AKo"), 0.5, 0.5);
    const RangeReading typed = readRangeText(u"AhKx:0.75, QQ");
    // Typing replaces the action's whole range, so the call also loses the AKo combinations that
    // the text doesn't name.
    ranges.setCombos(DecisionAction::Passive, typed.combos);
    const ComboWeights raised = ranges.combos(DecisionAction::Aggressive);
    QCOMPARE(ranges.combos(DecisionAction::Passive), typed.combos);
    // AhKd is typed at 0.75 and had a 3-bet of 0.5, 1.25 together, so the 3-bet gives 0.25.
    QCOMPARE(raised[size_t(comboIndexByName(u"AhKd"))], 0.25);
    // AsKd isn't in the text. Its call falls from 0.5 to 0, and the freed half goes to the fold,
    // not to the 3-bet.
    QCOMPARE(raised[size_t(comboIndexByName(u"AsKd"))], 0.5);
    QCOMPARE(ranges.combos(DecisionAction::Rest)[size_t(comboIndexByName(u"AsKd"))], 0.5);
}

void TestDecisionRanges::countsPerAction() {
    DecisionRanges ranges = withHand(kColdCallBuVsCo, hand("AA"), 0.5, 0.25);
    ranges.paint(hand("AKs"), DecisionAction::Passive, 1.0);
    // AA has 6 combinations, so 0.5 counts as 3 and 0.25 as 1.5; AKs adds 4 to the call. The fold
    // gets the other 1317.5 of 1326, every unplayed hand included.
    QCOMPARE(ranges.comboCount(DecisionAction::Aggressive), 3.0);
    QCOMPARE(ranges.comboCount(DecisionAction::Passive), 1.5 + 4.0);
    QCOMPARE(ranges.comboCount(DecisionAction::Rest), kTotalCombos - 8.5);
    QCOMPARE(ranges.share(DecisionAction::Aggressive), 3.0 / kTotalCombos);
}

namespace {

// The entry to be edited runs over two lines, has a comment after its second line and stands
// between two other entries.
const QByteArray kThreeBetFile = "# my 3-bets\nCH1_3BET_COVSMP = QQ+  # tight\n"
                                 "CH1_3BET_BUVSCO = AA,\n    KK   # kept\nCH1_3BET_SBVSBU = JJ+\n";
const QByteArray kCallFile = "CH1_CC_BUVSCO = 99-22\r\n# calls\r\nCH1_CC_COVSMP = TT\r\n";

} // namespace

void TestDecisionRanges::bothEntriesSavedKeepingEveryOtherLine() {
    QTemporaryDir dir;
    const QString folder = PlayerRanges::folderIn(dir.path());
    QVERIFY(QDir().mkpath(folder));
    writeFile(QDir(folder).filePath("3BET.txt"), kThreeBetFile);
    writeFile(QDir(folder).filePath("CC.txt"), kCallFile);
    PlayerRanges ranges(folder);
    const Decision decision = decisionForSituation(kColdCallBuVsCo);
    // Starts from the ranges in the files, so the save has existing entries to replace.
    DecisionRanges edited(decision,
                          comboWeightsOf(*ranges.effectiveRange(decision.aggressiveChart)),
                          comboWeightsOf(*ranges.effectiveRange(decision.passiveChart)));
    edited.paint(hand("QJs"), DecisionAction::Aggressive, 0.5);
    edited.paint(hand("QJs"), DecisionAction::Passive, 0.5);
    // Painting the call took the 3-bet's half of QJs, since the other action gives before the
    // fold. Typing QJs:0.5 brings it back, and as 0.5 and 0.5 fit, the call keeps its half.
    edited.setCombos(DecisionAction::Aggressive, readRangeText(u"AA, KK, QJs:0.5, AhKx").combos);
    ranges.saveRanges({{decision.aggressiveChart, edited.combos(DecisionAction::Aggressive)},
                       {decision.passiveChart, edited.combos(DecisionAction::Passive)}});

    // The new range takes the place of AA and KK over both lines, while the comment stays on the
    // second. AA and KK become KK+, and AhKx is written out as its four combinations.
    QCOMPARE(readFile(QDir(folder).filePath("3BET.txt")),
             QByteArray("# my 3-bets\nCH1_3BET_COVSMP = QQ+  # tight\n"
                        "CH1_3BET_BUVSCO = KK+, QJs:0.5, AhKh, AhKc, AhKd, AhKs\n"
                        "    # kept\nCH1_3BET_SBVSBU = JJ+\n"));
    QCOMPARE(readFile(QDir(folder).filePath("CC.txt")),
             QByteArray("CH1_CC_BUVSCO = 99-22, QJs:0.5\r\n# calls\r\nCH1_CC_COVSMP = TT\r\n"));
    // Asked of the same object, so the saved ranges must be visible without loading the folder
    // again. The 3-bet is compared by combination because AhKx plays only part of AKo.
    QVERIFY(*ranges.playerCombos(decision.aggressiveChart) ==
            edited.combos(DecisionAction::Aggressive));
    QVERIFY(comboWeightsOf(*ranges.playerRange(decision.passiveChart)) ==
            edited.combos(DecisionAction::Passive));
}

void TestDecisionRanges::aChartThatCannotBeSavedLeavesBothFiles() {
    QTemporaryDir dir;
    const QString folder = PlayerRanges::folderIn(dir.path());
    QVERIFY(QDir().mkpath(folder));
    // The call's entry now stands twice in its file, which makes the save throw.
    const QByteArray twice = kCallFile + "CH1_CC_BUVSCO = 22\r\n";
    writeFile(QDir(folder).filePath("3BET.txt"), kThreeBetFile);
    writeFile(QDir(folder).filePath("CC.txt"), twice);
    PlayerRanges ranges(folder);
    const Decision decision = decisionForSituation(kColdCallBuVsCo);
    // The 3-bet comes first in the list and its own file has nothing wrong with it. A save that
    // wrote one file after the other would have changed 3BET.txt before it met the bad one.
    QVERIFY_THROWS_EXCEPTION(PlayerRangesError,
                             ranges.saveRanges({{decision.aggressiveChart, ComboWeights{}},
                                                {decision.passiveChart, ComboWeights{}}}));
    QCOMPARE(readFile(QDir(folder).filePath("3BET.txt")), kThreeBetFile);
    QCOMPARE(readFile(QDir(folder).filePath("CC.txt")), twice);
}

// No widget is used, so the tests run on a core application without a display.
QTEST_GUILESS_MAIN(TestDecisionRanges)
#include "test_decisionranges.moc"
