// The heads-up push/fold equilibrium: deviation gains checked from the
// equity table by the test's own arithmetic, with and without antes (the
// called pot worked out by hand), a game of two kinds of hand solved by
// hand, the tiny-stack corners, how the ranges move with the ante, chart
// anchors, the committed CSV files against fresh solves, and the chart
// summary (numbers, runs, footnote marks) on made-up solutions.

#include "TestSupport.h"
#include "hands/HandRange.h"
#include "poker/PushFold.h"

#include <QtTest>

#include <algorithm>
#include <map>

using namespace rb::poker;
using rb::handCombos;
using rb::handIndexByName;
using rb::kHandClassCount;
using rb::PushFoldRow;
using rb::PushFoldTable;

namespace {

const EquityTable& committedTable() {
    static const EquityTable table =
        readEquityTable(QStringLiteral(RB_SOURCE_DIR "/charts/equity169.csv"));
    return table;
}

QList<QByteArray> csvLines(const char* name) {
    QByteArray text = rbtest::readFile(QStringLiteral(RB_SOURCE_DIR "/charts/") + name);
    QList<QByteArray> lines = text.trimmed().split('\n');
    return lines;
}

// The committed pushfold.csv as hand name -> fields.
std::map<QString, QList<QByteArray>> committedChart() {
    std::map<QString, QList<QByteArray>> rows;
    const QList<QByteArray> lines = csvLines("pushfold.csv");
    for (int i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> fields = lines[i].split(',');
        rows[QString::fromUtf8(fields[0])] = fields;
    }
    return rows;
}

// Stacks in tenths listed by a runs text such as "1.0-2.3;5.1-7.1".
std::vector<int> stacksOf(const QByteArray& runs) {
    std::vector<int> stacks;
    for (const QByteArray& run : runs.split(';')) {
        if (run.isEmpty())
            continue;
        const QList<QByteArray> ends = run.split('-');
        const int from = qRound(ends[0].toDouble() * 10);
        const int to = qRound(ends[1].toDouble() * 10);
        for (int s = from; s <= to; ++s)
            stacks.push_back(s);
    }
    return stacks;
}

// The blinds and antes as the test reads the rules, in bb: what the small
// blind gives up by folding, what it takes when the big blind folds, and
// the chips of a called shove (what the small blind puts in, the pot).
struct Posts {
    double smallBlind;
    double bigBlind;
    double risked;
    double pot;
};

// Without antes a called shove puts both whole stacks in the pot.
Posts noAntePosts(int stack) {
    return {0.5, 1.0, stack / 10.0, stack / 5.0};
}

// What each side gains by its best response, in bb per deal, worked out
// from the table cells directly: the caller's results use the cell seen
// from its side.
std::pair<double, double> deviationGains(const StackSolution& s, const Posts& posts) {
    const EquityTable& t = committedTable();
    double deals = 0, shoverGain = 0, callerGain = 0;
    for (int a = 0; a < kHandClassCount; ++a) {
        double weight = 0, shoveValue = 0;
        for (int b = 0; b < kHandClassCount; ++b) {
            const EquityCell& cell = t.at(a, b);
            weight += cell.pairs;
            const double called = cell.equity() * posts.pot - posts.risked;
            shoveValue += cell.pairs * (s.call[b] * called + (1 - s.call[b]) * posts.bigBlind);
        }
        const double foldValue = -posts.smallBlind * weight;
        const double played = s.shove[a] * shoveValue + (1 - s.shove[a]) * foldValue;
        shoverGain += std::max(shoveValue, foldValue) - played;
        deals += weight;
    }
    for (int b = 0; b < kHandClassCount; ++b) {
        double callValue = 0, foldValue = 0;
        for (int a = 0; a < kHandClassCount; ++a) {
            const EquityCell& cell = t.at(b, a);
            const double facing = cell.pairs * s.shove[a];
            callValue += facing * (cell.equity() * posts.pot - (posts.pot - posts.risked));
            foldValue += facing * -posts.bigBlind;
        }
        const double played = s.call[b] * callValue + (1 - s.call[b]) * foldValue;
        callerGain += std::max(callValue, foldValue) - played;
    }
    return {shoverGain / deals, callerGain / deals};
}

double combos(const Strategy& s) {
    double sum = 0;
    for (int h = 0; h < kHandClassCount; ++h)
        sum += s[h] * handCombos(h);
    return sum;
}

// Made-up solutions on the whole grid: `shoves(hand, stack)` decides.
template <typename Shoves> std::vector<StackSolution> madeUp(Shoves&& shoves) {
    std::vector<StackSolution> solutions;
    for (int stack = kFirstStack; stack <= kLastStack; ++stack) {
        StackSolution s;
        s.stack = stack;
        for (int h = 0; h < kHandClassCount; ++h) {
            s.shove[h] = shoves(h, stack);
            s.call[h] = stack <= 35 ? 1.0 : 0.0;
        }
        solutions.push_back(s);
    }
    return solutions;
}

int hand(const char* name) {
    return handIndexByName(QString::fromLatin1(name));
}

// Solutions shared by the tests that look at the same spots.
const StackSolution& solved(int stack, Ante ante) {
    static std::map<std::pair<int, Ante>, StackSolution> solutions;
    const auto key = std::make_pair(stack, ante);
    if (!solutions.count(key))
        solutions[key] = solveStack(committedTable(), stack, ante);
    return solutions[key];
}

enum class Side { Shove, Call };

// A game of two kinds of hand in which every class meets every other once:
// the first `strong` classes have 75% against the others, and hands of a
// kind split the pot evenly.
EquityTable twoKindTable(int strong) {
    EquityTable table;
    for (int a = 0; a < kHandClassCount; ++a) {
        for (int b = 0; b < kHandClassCount; ++b) {
            const bool strongA = a < strong, strongB = b < strong;
            EquityCell& cell = table.at(a, b);
            cell.pairs = 1;
            cell.outcome = strongA == strongB ? Outcome{1, 0, 1}
                           : strongA          ? Outcome{3, 0, 1}
                                              : Outcome{1, 0, 3};
        }
    }
    return table;
}

double meanFrequency(const Strategy& s, int from, int to) {
    double sum = 0;
    for (int h = from; h < to; ++h)
        sum += s[h];
    return sum / (to - from);
}

double share(const StackSolution& s, Side side) {
    return combos(side == Side::Shove ? s.shove : s.call) / rb::kTotalCombos;
}

} // namespace

class TestPushFold : public QObject {
    Q_OBJECT
private slots:
    void noProfitableDeviation_data();
    void noProfitableDeviation();
    void noProfitableDeviationWithAntes_data();
    void noProfitableDeviationWithAntes();
    void twoKindGame_data();
    void twoKindGame();
    void bigBlindAllInWithItsBlind();
    void bigBlindAllInWithItsPosts_data();
    void bigBlindAllInWithItsPosts();
    void rangesMoveWithTheAnte_data();
    void rangesMoveWithTheAnte();
    void anteNames();
    void callingRangeIsNarrower_data();
    void callingRangeIsNarrower();
    void chartAnchors();
    void cellsShowTheFirstRun();
    void committedChartMatchesFreshSolves_data();
    void committedChartMatchesFreshSolves();
    void committedDepthsMatchFreshSolves();
    void committedFilesRegenerate();
    void chartSummary();
    void csvFormats();
};

void TestPushFold::noProfitableDeviation_data() {
    QTest::addColumn<int>("stack");
    QTest::newRow("1.0") << 10;
    QTest::newRow("2.3") << 23;
    QTest::newRow("7.4") << 74;
    QTest::newRow("10.1 (slowest to settle)") << 101;
    QTest::newRow("15.0") << 150;
    QTest::newRow("25.0") << 250;
}

void TestPushFold::noProfitableDeviation() {
    QFETCH(int, stack);
    const StackSolution s = solveStack(committedTable(), stack);
    QCOMPARE(s.stack, stack);
    for (int h = 0; h < kHandClassCount; ++h) {
        QVERIFY(s.shove[h] >= 0 && s.shove[h] <= 1);
        QVERIFY(s.call[h] >= 0 && s.call[h] <= 1);
    }
    const auto [shoverGain, callerGain] = deviationGains(s, noAntePosts(stack));
    QVERIFY2(shoverGain <= kExploitabilityBound, qPrintable(QString::number(shoverGain)));
    QVERIFY2(callerGain <= kExploitabilityBound, qPrintable(QString::number(callerGain)));
    QVERIFY(s.shoverGain <= kExploitabilityBound && s.callerGain <= kExploitabilityBound);
    QVERIFY(std::abs(s.shoverGain - shoverGain) < 1e-9);
}

// The posts and the called pot worked out by hand: antes are posted first
// and dead, a shove is matched up to the other's live chips (stack less
// ante) and the rest given back; a big blind short of blind plus ante is
// all in by posting and every chip it posted is matched.
void TestPushFold::noProfitableDeviationWithAntes_data() {
    QTest::addColumn<int>("stack");
    QTest::addColumn<Ante>("ante");
    QTest::addColumn<double>("smallBlindPosts");
    QTest::addColumn<double>("bigBlindPosts");
    QTest::addColumn<double>("risked");
    QTest::addColumn<double>("pot");
    QTest::newRow("1.0, 10%: the big blind all in")
        << 10 << Ante::TenPercent << 0.6 << 1.0 << 1.0 << 2.0;
    QTest::newRow("1.1, 12.5%: the big blind all in")
        << 11 << Ante::TwelveAndHalfPercent << 0.625 << 1.1 << 1.1 << 2.2;
    QTest::newRow("1.2, 12.5%") << 12 << Ante::TwelveAndHalfPercent << 0.625 << 1.125 << 1.2 << 2.4;
    QTest::newRow("1.5, bb ante: the big blind all in")
        << 15 << Ante::BigBlindAnte << 0.5 << 1.5 << 1.5 << 3.0;
    // 1 dead, 1 live: 1 of the shove matched, 1 given back, 1 + 1 + 1 in the pot.
    QTest::newRow("2.0, bb ante: its blind all it has live")
        << 20 << Ante::BigBlindAnte << 0.5 << 2.0 << 1.0 << 3.0;
    QTest::newRow("2.1, bb ante") << 21 << Ante::BigBlindAnte << 0.5 << 2.0 << 1.1 << 3.2;
    QTest::newRow("7.5, 10%") << 75 << Ante::TenPercent << 0.6 << 1.1 << 7.5 << 15.0;
    QTest::newRow("12.2, 12.5%") << 122 << Ante::TwelveAndHalfPercent << 0.625 << 1.125 << 12.2
                                 << 24.4;
    QTest::newRow("40.0, bb ante") << 400 << Ante::BigBlindAnte << 0.5 << 2.0 << 39.0 << 79.0;
    QTest::newRow("76.0, 12.5%: three hands mix")
        << 760 << Ante::TwelveAndHalfPercent << 0.625 << 1.125 << 76.0 << 152.0;
    QTest::newRow("100.0, no ante") << 1000 << Ante::None << 0.5 << 1.0 << 100.0 << 200.0;
}

void TestPushFold::noProfitableDeviationWithAntes() {
    QFETCH(int, stack);
    QFETCH(Ante, ante);
    QFETCH(double, smallBlindPosts);
    QFETCH(double, bigBlindPosts);
    QFETCH(double, risked);
    QFETCH(double, pot);
    QCOMPARE(rb::poker::smallBlindPosts(ante, stack), smallBlindPosts);
    QCOMPARE(rb::poker::bigBlindPosts(ante, stack), bigBlindPosts);
    QCOMPARE(calledShove(ante, stack).risked, risked);
    QCOMPARE(calledShove(ante, stack).pot, pot);
    const StackSolution& s = solved(stack, ante);
    QCOMPARE(s.stack, stack);
    QCOMPARE(s.ante, ante);
    const auto [shoverGain, callerGain] =
        deviationGains(s, {smallBlindPosts, bigBlindPosts, risked, pot});
    QVERIFY2(shoverGain <= kExploitabilityBound, qPrintable(QString::number(shoverGain)));
    QVERIFY2(callerGain <= kExploitabilityBound, qPrintable(QString::number(callerGain)));
    QVERIFY(std::abs(s.shoverGain - shoverGain) < 1e-9);
    QVERIFY(std::abs(s.callerGain - callerGain) < 1e-9);
}

// The two-kind game solved by hand. Strong hands always shove and call; the
// weak ones mix when the other side's weak hands are indifferent, which gives
// the weak shoving frequency x and the weak calling frequency y (s: the share
// of strong classes).
//
// 10 bb, big-blind ante, s = 42/169: the big blind has 9 bb live, so a called
// shove risks 9 bb of the small blind's 10 (1 bb comes back) and the pot is
// 9 + 9 + 1 = 19. Called, a weak small blind gets 0.25 x 19 - 9 = -4.25 bb
// against a strong hand and 0.5 x 19 - 9 = +0.5 bb against a weak one; a fold
// by the big blind wins it 2 bb, its own fold loses 0.5 bb. A weak big blind
// calling gains 0.25 x 19 - 10 + 2 = -3.25 bb over folding against a strong
// hand, +1.5 bb against a weak one. Indifference: 0.5 - 4.25 s + (1 - s)
// (2 - 1.5 y) = 0 gives y = 320/381, and 3.25 s = 1.5 (1 - s) x gives
// x = 273/381. Were the ante live, the pot would be 20 and all of it risked.
//
// 20 bb, big-blind ante, s = 20/169: pot 19 + 19 + 1 = 39; -9.25 and +0.5 for
// the weak small blind, -8.25 and +1.5 for the weak big blind.
// 0.5 - 9.25 s + (1 - s)(2 - 1.5 y) = 0 gives y = 395/447, 8.25 s = 1.5 (1 - s) x
// gives x = 330/447.
//
// 10 bb, no ante, s = 42/169: pot 20, all risked. Against x = 1 a weak big
// blind calling gains (42 x (0.25 x 20 - 10 + 1) + 127 x 1) / 169 < 0 and
// folds, y = 0; then a weak shove gains 0.5 - 5 s + (1 - s) = 1.5/169 > 0.
void TestPushFold::twoKindGame_data() {
    QTest::addColumn<int>("stack");
    QTest::addColumn<Ante>("ante");
    QTest::addColumn<int>("strong");
    QTest::addColumn<double>("weakShove");
    QTest::addColumn<double>("weakCall");
    QTest::newRow("10 bb, bb ante")
        << 100 << Ante::BigBlindAnte << 42 << 273.0 / 381 << 320.0 / 381;
    QTest::newRow("20 bb, bb ante")
        << 200 << Ante::BigBlindAnte << 20 << 330.0 / 447 << 395.0 / 447;
    QTest::newRow("10 bb, no ante") << 100 << Ante::None << 42 << 1.0 << 0.0;
}

void TestPushFold::twoKindGame() {
    QFETCH(int, stack);
    QFETCH(Ante, ante);
    QFETCH(int, strong);
    QFETCH(double, weakShove);
    QFETCH(double, weakCall);
    const StackSolution s = solveStack(twoKindTable(strong), stack, ante);
    QVERIFY(std::max(s.shoverGain, s.callerGain) <= kExploitabilityBound);
    QCOMPARE(meanFrequency(s.shove, 0, strong), 1.0);
    QCOMPARE(meanFrequency(s.call, 0, strong), 1.0);
    const double shove = meanFrequency(s.shove, strong, kHandClassCount);
    const double call = meanFrequency(s.call, strong, kHandClassCount);
    QVERIFY2(std::abs(shove - weakShove) < 1e-9, qPrintable(QString::number(shove, 'g', 12)));
    QVERIFY2(std::abs(call - weakCall) < 1e-9, qPrintable(QString::number(call, 'g', 12)));
}

// At 1.0 bb calling costs the big blind nothing, and every hand has more
// than a quarter of the pot against every calling range, so all shove.
void TestPushFold::bigBlindAllInWithItsBlind() {
    const StackSolution s = solveStack(committedTable(), kFirstStack);
    for (int h = 0; h < kHandClassCount; ++h) {
        QCOMPARE(s.call[h], 1.0);
        QCOMPARE(s.shove[h], 1.0);
    }
}

// With its blind and ante its whole stack, the big blind has nothing left to
// lose and calls everything. With an ante from each player the small blind
// then shoves everything too, and so it does at 2.0 bb with the big-blind
// ante, where only 1 bb of the shove is matched and the 1 bb ante is there
// to win. Short of blind plus ante (1.5, 1.9 bb) the big blind is all in by
// posting and every chip it posted is matched: the ante, never won by a
// fold, changes nothing, and the small blind, which still folds its worst
// hands, plays as without antes, where the big blind calls everything too.
void TestPushFold::bigBlindAllInWithItsPosts_data() {
    QTest::addColumn<int>("stack");
    QTest::addColumn<Ante>("ante");
    QTest::addColumn<bool>("asWithoutAntes");
    QTest::newRow("1.0, 12.5%") << 10 << Ante::TwelveAndHalfPercent << false;
    QTest::newRow("1.1, 12.5%") << 11 << Ante::TwelveAndHalfPercent << false;
    QTest::newRow("1.5, bb ante") << 15 << Ante::BigBlindAnte << true;
    QTest::newRow("1.9, bb ante") << 19 << Ante::BigBlindAnte << true;
    QTest::newRow("2.0, bb ante") << 20 << Ante::BigBlindAnte << false;
}

void TestPushFold::bigBlindAllInWithItsPosts() {
    QFETCH(int, stack);
    QFETCH(Ante, ante);
    QFETCH(bool, asWithoutAntes);
    const StackSolution& s = solved(stack, ante);
    QCOMPARE(share(s, Side::Call), 1.0);
    if (!asWithoutAntes) {
        QCOMPARE(share(s, Side::Shove), 1.0);
        return;
    }
    const StackSolution& noAnte = solved(stack, Ante::None);
    QCOMPARE(share(noAnte, Side::Call), 1.0);
    QVERIFY(share(s, Side::Shove) < 1.0);
    for (int h = 0; h < kHandClassCount; ++h)
        QVERIFY2(std::abs(s.shove[h] - noAnte.shove[h]) < 1e-9, qPrintable(rb::handName(h)));
}

// Every ante is dead money that widens both ranges, the big-blind ante (1 bb
// against 0.2 or 0.25 bb) the most: from 2.0 bb, where the big blind is no
// longer all in by posting, the small blind shoves wider with it than with
// any other ante, and from 3.1 bb the big blind calls wider. Below 2.0 bb
// it is the game without antes (bigBlindAllInWithItsPosts).
enum class Move { Narrower, Same, Wider };

void TestPushFold::rangesMoveWithTheAnte_data() {
    QTest::addColumn<int>("stack");
    QTest::addColumn<Ante>("lower");
    QTest::addColumn<Ante>("higher");
    QTest::addColumn<Side>("side");
    QTest::addColumn<Move>("move");
    const std::pair<Ante, Ante> steps[] = {{Ante::None, Ante::TenPercent},
                                           {Ante::TenPercent, Ante::TwelveAndHalfPercent},
                                           {Ante::TwelveAndHalfPercent, Ante::BigBlindAnte}};
    for (int stack : {30, 31, 50, 75, 100, 150, 250, 400}) {
        for (const auto& [lower, higher] : steps) {
            QTest::addRow("%d: call, %s to %s", stack, anteRule(lower).name, anteRule(higher).name)
                << stack << lower << higher << Side::Call << Move::Wider;
        }
    }
    for (int stack : {20, 30, 50, 75, 100, 150, 250, 400}) {
        for (Ante ante : {Ante::TenPercent, Ante::TwelveAndHalfPercent, Ante::BigBlindAnte})
            QTest::addRow("%d: shove, none to %s", stack, anteRule(ante).name)
                << stack << Ante::None << ante << Side::Shove << Move::Wider;
        QTest::addRow("%d: shove, 12.5%% to bb", stack)
            << stack << Ante::TwelveAndHalfPercent << Ante::BigBlindAnte << Side::Shove
            << Move::Wider;
    }
    QTest::newRow("19: shove, none to bb")
        << 19 << Ante::None << Ante::BigBlindAnte << Side::Shove << Move::Same;
    QTest::newRow("19: shove, 12.5% to bb")
        << 19 << Ante::TwelveAndHalfPercent << Ante::BigBlindAnte << Side::Shove << Move::Narrower;
}

void TestPushFold::rangesMoveWithTheAnte() {
    QFETCH(int, stack);
    QFETCH(Ante, lower);
    QFETCH(Ante, higher);
    QFETCH(Side, side);
    QFETCH(Move, move);
    const double before = share(solved(stack, lower), side);
    const double after = share(solved(stack, higher), side);
    const QByteArray shares = QByteArray::number(before) + " -> " + QByteArray::number(after);
    const Move moved = after > before ? Move::Wider : after < before ? Move::Narrower : Move::Same;
    QVERIFY2(moved == move || (before == 1.0 && moved == Move::Same), shares);
}

void TestPushFold::anteNames() {
    for (const AnteRule& rule : kAnteRules) {
        QCOMPARE(anteByName(QString::fromLatin1(rule.name)), rule.ante);
        QCOMPARE(anteName(rule.ante), QString::fromLatin1(rule.name));
        QCOMPARE(&anteRule(rule.ante), &rule);
    }
    QCOMPARE(anteByName(u"12.5"), Ante::TwelveAndHalfPercent);
    QCOMPARE(anteByName(u"10"), Ante::TenPercent);
    QCOMPARE(anteByName(u"15%"), std::nullopt);
    QCOMPARE(anteByName(u"bb%"), std::nullopt);
    QCOMPARE(anteByName(u""), std::nullopt);
}

void TestPushFold::callingRangeIsNarrower_data() {
    QTest::addColumn<int>("stack");
    QTest::newRow("5.0") << 50;
    QTest::newRow("10.0") << 100;
    QTest::newRow("20.0") << 200;
}

void TestPushFold::callingRangeIsNarrower() {
    QFETCH(int, stack);
    const StackSolution s = solveStack(committedTable(), stack);
    QVERIFY(combos(s.call) < combos(s.shove));
    QVERIFY(combos(s.call) > 0);
}

void TestPushFold::chartAnchors() {
    auto chart = committedChart();
    QCOMPARE(chart.size(), size_t(kHandClassCount));
    QCOMPARE(chart["AA"][1], QByteArray("20+"));
    QCOMPARE(chart["KK"][1], QByteArray("20+"));
    QCOMPARE(chart["AA"][2], QByteArray("20+"));
    const double seven = chart["72o"][1].toDouble();
    QVERIFY2(seven >= 1.0 && seven < 3.0, chart["72o"][1]);
    // Suited hands shove at least as deep as their offsuit twins.
    for (const char* pair : {"K2", "Q5", "J7", "86"}) {
        const QByteArray suited = chart[QString(pair) + "s"][1];
        const QByteArray offsuit = chart[QString(pair) + "o"][1];
        const double s = suited == "20+" ? 99 : suited.toDouble();
        QVERIFY2(suited.startsWith('*') || offsuit.startsWith('*') || s >= offsuit.toDouble(),
                 pair);
    }
}

// Every number is the top of the hand's run of stacks from 1.0, so the
// hand is shoved at every stack up to it; the three marks go to the hands
// whose stacks above that run weigh most (combinations times stacks).
void TestPushFold::cellsShowTheFirstRun() {
    auto chart = committedChart();
    std::vector<std::pair<int, QByteArray>> laterRuns; // importance, mark or number
    for (auto& [name, fields] : chart) {
        for (int column : {1, 2}) {
            const std::vector<int> stacks = stacksOf(fields[column + 2]);
            int top = 0;
            while (top < int(stacks.size()) && stacks[size_t(top)] == kFirstStack + top)
                ++top;
            const int hidden = int(stacks.size()) - top;
            if (column == 1 && hidden > 0)
                laterRuns.emplace_back(handCombos(handIndexByName(name)) * hidden, fields[1]);
            if (fields[column].startsWith('*'))
                continue;
            const int last = top == 0 ? 0 : kFirstStack + top - 1;
            const QByteArray expected =
                last == kLastStack ? QByteArray("20+") : QByteArray::number(last / 10.0, 'f', 1);
            QVERIFY2(fields[column] == expected, qPrintable(name + ": " + fields[column]));
        }
    }
    std::stable_sort(laterRuns.begin(), laterRuns.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });
    QVERIFY(laterRuns.size() > 3);
    for (size_t i = 0; i < laterRuns.size(); ++i) {
        const QByteArray mark = i < 3 ? QByteArray(int(i) + 1, '*') : QByteArray();
        QVERIFY2(i >= 3 || laterRuns[i].second == mark, laterRuns[i].second);
        QVERIFY2(i < 3 || !laterRuns[i].second.startsWith('*'), laterRuns[i].second);
    }
}

void TestPushFold::committedChartMatchesFreshSolves_data() {
    QTest::addColumn<int>("stack");
    QTest::newRow("1.5") << 15;
    QTest::newRow("4.9") << 49;
    QTest::newRow("12.2") << 122;
    QTest::newRow("20.0") << 200;
}

void TestPushFold::committedChartMatchesFreshSolves() {
    QFETCH(int, stack);
    const StackSolution s = solveStack(committedTable(), stack);
    auto chart = committedChart();
    for (int h = 0; h < kHandClassCount; ++h) {
        const auto& fields = chart[rb::handName(h)];
        const std::vector<int> shoves = stacksOf(fields[3]);
        const std::vector<int> calls = stacksOf(fields[4]);
        const bool shoved = std::find(shoves.begin(), shoves.end(), stack) != shoves.end();
        const bool called = std::find(calls.begin(), calls.end(), stack) != calls.end();
        QVERIFY2(shoved == (s.shove[h] >= 0.5), qPrintable(rb::handName(h)));
        QVERIFY2(called == (s.call[h] >= 0.5), qPrintable(rb::handName(h)));
    }
}

void TestPushFold::committedDepthsMatchFreshSolves() {
    const QList<QByteArray> lines = csvLines("pushfold_depths.csv");
    QCOMPARE(lines.size(), kHandClassCount + 1);
    for (int d : {0, 4}) { // 5 bb and 25 bb
        const StackSolution s = solveStack(committedTable(), depthStacks()[size_t(d)]);
        for (int h = 0; h < kHandClassCount; ++h) {
            const QList<QByteArray> fields = lines[h + 1].split(',');
            QCOMPARE(fields[0], rb::handName(h).toUtf8());
            QCOMPARE(fields[1 + 2 * d], QByteArray::number(s.shove[h], 'f', 4));
            QCOMPARE(fields[2 + 2 * d], QByteArray::number(s.call[h], 'f', 4));
        }
    }
}

// Both committed files, byte for byte, from every stack they draw on.
void TestPushFold::committedFilesRegenerate() {
    const std::vector<StackSolution> solutions =
        solveStacks(committedTable(), solvedStacks(), Ante::None, 2);
    QCOMPARE(pushFoldCsv(pushFoldChart(solutions)),
             rbtest::readFile(QStringLiteral(RB_SOURCE_DIR "/charts/pushfold.csv")));
    QCOMPARE(pushFoldDepthsCsv(solutions),
             rbtest::readFile(QStringLiteral(RB_SOURCE_DIR "/charts/pushfold_depths.csv")));
}

void TestPushFold::chartSummary() {
    const int aa = hand("AA"), t9s = hand("T9s"), k2o = hand("K2o"), q3s = hand("Q3s"),
              seven = hand("72o"), j5o = hand("J5o"), six = hand("63s");
    const auto solutions = madeUp([&](int h, int stack) -> double {
        if (h == aa)
            return 1.0;
        if (h == t9s)
            return stack <= 74 ? 0.5 : 0.49; // exactly one half counts
        if (h == k2o)                        // 12 combos, 21 stacks above the run 1.0-2.3: 252
            return (stack <= 23 || (stack >= 51 && stack <= 71)) ? 1.0 : 0.0;
        if (h == q3s) // 4 combos, no run from 1.0, 16 stacks from 1.5: 64
            return stack >= 15 && stack <= 30 ? 0.9 : 0.1;
        if (h == six) // 4 combos, 50 stacks above the run 1.0-14.9: 200
            return stack != 150 ? 1.0 : 0.0;
        if (h == j5o) // 12 combos, 1 stack above the run 1.0-3.0: 12, fourth
            return stack <= 30 || stack == 32 ? 1.0 : 0.0;
        return h == seven ? 0.0 : (stack <= 20 ? 1.0 : 0.0);
    });
    const PushFoldTable rows = pushFoldChart(solutions);
    QCOMPARE(rows[aa].shove, QStringLiteral("20+"));
    QCOMPARE(rows[aa].shoveStacks, QStringLiteral("1.0-20.0"));
    QCOMPARE(rows[t9s].shove, QStringLiteral("7.4"));
    QCOMPARE(rows[t9s].shoveStacks, QStringLiteral("1.0-7.4"));
    QCOMPARE(rows[k2o].shove, QStringLiteral("*"));
    QCOMPARE(rows[k2o].shoveStacks, QStringLiteral("1.0-2.3;5.1-7.1"));
    QCOMPARE(rows[six].shove, QStringLiteral("**"));
    QCOMPARE(rows[six].shoveStacks, QStringLiteral("1.0-14.9;15.1-20.0"));
    QCOMPARE(rows[q3s].shove, QStringLiteral("***"));
    QCOMPARE(rows[q3s].shoveStacks, QStringLiteral("1.5-3.0"));
    // Past the three marks: the top of the run from 1.0, never 3.2, where
    // the hand shoves again after folding at 3.1.
    QCOMPARE(rows[j5o].shove, QStringLiteral("3.0"));
    QCOMPARE(rows[j5o].shoveStacks, QStringLiteral("1.0-3.0;3.2-3.2"));
    QCOMPARE(rows[seven].shove, QStringLiteral("0.0"));
    QCOMPARE(rows[seven].shoveStacks, QString());
    QCOMPARE(rows[seven].call, QStringLiteral("3.5"));
    QCOMPARE(rows[seven].callStacks, QStringLiteral("1.0-3.5"));
    QCOMPARE(rows[hand("KK")].shove, QStringLiteral("2.0"));
    const auto marked = std::count_if(rows.begin(), rows.end(),
                                      [](const PushFoldRow& r) { return r.shove.front() == u'*'; });
    QCOMPARE(marked, 3);
}

void TestPushFold::csvFormats() {
    const auto solutions =
        madeUp([](int h, int stack) { return h < 10 || stack < 20 ? 1.0 : 0.0; });
    const QByteArray chart = pushFoldCsv(pushFoldChart(solutions));
    const QList<QByteArray> lines = chart.split('\n');
    QCOMPARE(lines[0], QByteArray("hand,shove,call,shove_stacks,call_stacks"));
    QCOMPARE(lines[1], QByteArray("AA,20+,3.5,1.0-20.0,1.0-3.5"));
    QCOMPARE(lines[12], QByteArray("A3s,1.9,3.5,1.0-1.9,1.0-3.5"));
    QCOMPARE(lines.size(), kHandClassCount + 2); // and the final newline

    std::vector<StackSolution> depths;
    for (int stack : depthStacks()) {
        StackSolution s;
        s.stack = stack;
        s.shove.fill(stack / 1000.0);
        s.call.fill(1.0 / 3);
        depths.push_back(s);
    }
    const QList<QByteArray> depthLines = pushFoldDepthsCsv(depths).split('\n');
    QCOMPARE(depthLines[0], QByteArray("hand,push_5,call_5,push_10,call_10,push_15,call_15,"
                                       "push_20,call_20,push_25,call_25"));
    QCOMPARE(depthLines[169], QByteArray("22,0.0500,0.3333,0.1000,0.3333,0.1500,0.3333,0.2000,"
                                         "0.3333,0.2500,0.3333"));
    depths.pop_back();
    QVERIFY_THROWS_EXCEPTION(rb::Error, pushFoldDepthsCsv(depths));
}

QTEST_APPLESS_MAIN(TestPushFold)
#include "test_pushfold.moc"
