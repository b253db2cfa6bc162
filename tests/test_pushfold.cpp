// The heads-up push/fold equilibrium: deviation gains checked from the
// equity table by the test's own arithmetic, the tiny-stack corner, chart
// anchors, the committed CSV files against fresh solves, and the chart
// summary (numbers, runs, footnote marks) on made-up solutions.

#include "TestSupport.h"
#include "charts/HandRange.h"
#include "poker/PushFold.h"

#include <QtTest>

#include <algorithm>
#include <map>

using namespace rb::poker;
using rb::handCombos;
using rb::handIndexByName;
using rb::kHandClassCount;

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

// What each side gains by its best response, in bb per deal, worked out
// from the table cells directly: the caller's results use the cell seen
// from its side.
std::pair<double, double> deviationGains(const StackSolution& s) {
    const double bb = s.stack / 10.0;
    const EquityTable& t = committedTable();
    double deals = 0, shoverGain = 0, callerGain = 0;
    for (int a = 0; a < kHandClassCount; ++a) {
        double weight = 0, shoveValue = 0;
        for (int b = 0; b < kHandClassCount; ++b) {
            const EquityCell& cell = t.at(a, b);
            weight += cell.pairs;
            const double called = bb * (2 * cell.equity() - 1);
            shoveValue += cell.pairs * (s.call[b] * called + (1 - s.call[b]) * 1.0);
        }
        const double foldValue = -0.5 * weight;
        const double played = s.shove[a] * shoveValue + (1 - s.shove[a]) * foldValue;
        shoverGain += std::max(shoveValue, foldValue) - played;
        deals += weight;
    }
    for (int b = 0; b < kHandClassCount; ++b) {
        double callValue = 0, foldValue = 0;
        for (int a = 0; a < kHandClassCount; ++a) {
            const EquityCell& cell = t.at(b, a);
            const double facing = cell.pairs * s.shove[a];
            callValue += facing * bb * (2 * cell.equity() - 1);
            foldValue += facing * -1.0;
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

} // namespace

class TestPushFold : public QObject {
    Q_OBJECT
private slots:
    void noProfitableDeviation_data();
    void noProfitableDeviation();
    void bigBlindAllInWithItsBlind();
    void callingRangeIsNarrower_data();
    void callingRangeIsNarrower();
    void chartAnchors();
    void rangeShrinksApartFromMarkedHands();
    void committedChartMatchesFreshSolves_data();
    void committedChartMatchesFreshSolves();
    void committedDepthsMatchFreshSolves();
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
    const auto [shoverGain, callerGain] = deviationGains(s);
    QVERIFY2(shoverGain <= kExploitabilityBound, qPrintable(QString::number(shoverGain)));
    QVERIFY2(callerGain <= kExploitabilityBound, qPrintable(QString::number(callerGain)));
    QVERIFY(s.shoverGain <= kExploitabilityBound && s.callerGain <= kExploitabilityBound);
    QVERIFY(std::abs(s.shoverGain - shoverGain) < 1e-9);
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

// A hand without a mark shoves on one run of stacks from 1.0 up to its
// number, so the pushing range only loses hands as the stack grows; the
// marks are "*", "**", ... in order of combinations times missing stacks.
void TestPushFold::rangeShrinksApartFromMarkedHands() {
    auto chart = committedChart();
    std::vector<std::pair<int, int>> marks; // stars, importance
    for (auto& [name, fields] : chart) {
        const std::vector<int> stacks = stacksOf(fields[3]);
        const int h = handIndexByName(name);
        QVERIFY(!stacks.empty());
        if (fields[1].startsWith('*')) {
            const int missing = stacks.back() - kFirstStack + 1 - int(stacks.size());
            QVERIFY2(missing > 0, qPrintable(name));
            marks.emplace_back(fields[1].size(), handCombos(h) * missing);
            continue;
        }
        QCOMPARE(stacks.front(), kFirstStack);
        QCOMPARE(stacks.back() - stacks.front() + 1, int(stacks.size()));
        const QByteArray expected = stacks.back() == kLastStack
                                        ? QByteArray("20+")
                                        : QByteArray::number(stacks.back() / 10.0, 'f', 1);
        QCOMPARE(fields[1], expected);
    }
    std::sort(marks.begin(), marks.end());
    for (size_t i = 0; i < marks.size(); ++i) {
        QCOMPARE(marks[i].first, int(i) + 1);
        if (i > 0)
            QVERIFY(marks[i].second <= marks[i - 1].second);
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

void TestPushFold::chartSummary() {
    const int aa = hand("AA"), t9s = hand("T9s"), k2o = hand("K2o"), q3s = hand("Q3s"),
              seven = hand("72o"), j5o = hand("J5o"), six = hand("63s");
    const auto solutions = madeUp([&](int h, int stack) -> double {
        if (h == aa)
            return 1.0;
        if (h == t9s)
            return stack <= 74 ? 0.5 : 0.49; // exactly one half counts
        if (h == k2o)                        // 12 combos, 1.0-2.3 and 5.1-7.1: 27 stacks missing
            return (stack <= 23 || (stack >= 51 && stack <= 71)) ? 1.0 : 0.0;
        if (h == q3s) // 4 combos, starts at 1.5: 5 stacks missing
            return stack >= 15 && stack <= 30 ? 0.9 : 0.1;
        if (h == six) // 4 combos, one stack missing below 20.0
            return stack != 150 ? 1.0 : 0.0;
        if (h == j5o) // 12 combos, 1.0-3.0 and 3.2-3.2: 1 stack missing
            return stack <= 30 || stack == 32 ? 1.0 : 0.0;
        return h == seven ? 0.0 : (stack <= 20 ? 1.0 : 0.0);
    });
    const std::vector<ChartRow> rows = pushFoldChart(solutions);
    QCOMPARE(rows[aa].shove, std::string("20+"));
    QCOMPARE(rows[aa].shoveStacks, std::string("1.0-20.0"));
    QCOMPARE(rows[t9s].shove, std::string("7.4"));
    QCOMPARE(rows[t9s].shoveStacks, std::string("1.0-7.4"));
    QCOMPARE(rows[k2o].shove, std::string("*"));
    QCOMPARE(rows[k2o].shoveStacks, std::string("1.0-2.3;5.1-7.1"));
    QCOMPARE(rows[q3s].shove, std::string("**"));
    QCOMPARE(rows[q3s].shoveStacks, std::string("1.5-3.0"));
    QCOMPARE(rows[j5o].shove, std::string("***"));
    QCOMPARE(rows[six].shove, std::string("****"));
    QCOMPARE(rows[six].shoveStacks, std::string("1.0-14.9;15.1-20.0"));
    QCOMPARE(rows[seven].shove, std::string("0.0"));
    QCOMPARE(rows[seven].shoveStacks, std::string());
    QCOMPARE(rows[seven].call, std::string("3.5"));
    QCOMPARE(rows[seven].callStacks, std::string("1.0-3.5"));
    QCOMPARE(rows[hand("KK")].shove, std::string("2.0"));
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
