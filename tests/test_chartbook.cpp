// The chart book: the data behind every chart, read from the range files
// and the push/fold data compiled into the program, with the action each
// chart's range stands for.

#include "charts/ChartBook.h"
#include "core/Tables.h"
#include "hands/PushFoldData.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QFile>
#include <QSet>
#include <QtTest>

using namespace rb;

// Checks the chart book built into the program against the sources it stands for. The situation
// rows decide which charts must exist, the range files in the source tree decide the weights of
// the charts they name, and the solved depth columns, passed through depthGridWeights, decide the
// depth grids. Broken sources given straight to the ChartBook constructor must end in a
// ChartBookError that says where the trouble is. The last test passes chart names alone and
// compares the action returned. Qt Test runs a slot that has a _data partner once for each row the
// partner adds.
class TestChartBook : public QObject {
    Q_OBJECT
private slots:
    void builtInBookHoldsEverySituationChart();
    void builtInRangesAreTheRangeFiles();
    void depthGridsComeFromTheSolvedFrequencies();
    void badSources_data();
    void badSources();
    void chartActions_data();
    void chartActions();
};

void TestChartBook::builtInBookHoldsEverySituationChart() {
    const ChartBook& book = ChartBook::builtIn();
    QSet<QString> situationCharts;
    for (const SituationRow& row : situationRows())
        situationCharts.insert(QLatin1StringView(row.chart));
    // The list needs a name of its own because the set below is built from its begin and end,
    // which must belong to the same list. Comparing sets leaves order out and lets several
    // situations share one chart.
    const QStringList names = book.chartNames();
    QCOMPARE(QSet<QString>(names.begin(), names.end()), situationCharts);
    for (const QString& chart : situationCharts) {
        const bool stackTable = chart == pusherChartName() || chart == callerChartName();
        QVERIFY2(book.contains(chart), qPrintable(chart));
        QCOMPARE(book.kind(chart), stackTable ? ChartKind::StackTable : ChartKind::HandGrid);
        // Checked in both directions: a hand grid must have weights, and the two stack tables must
        // return null here.
        QCOMPARE(book.range(chart) == nullptr, stackTable);
    }
    QVERIFY(book.pushFold() != nullptr);
    QVERIFY(!book.contains(QStringLiteral("C1_RFI_XX")));
    QVERIFY(book.range(QStringLiteral("C1_RFI_XX")) == nullptr);
}

// Each compiled-in range file reads as the one in the source tree, entry
// for entry.
void TestChartBook::builtInRangesAreTheRangeFiles() {
    const QStringList files = ChartBook::builtInRangeFiles();
    // An empty list would skip the loop below, and no range would be compared.
    QVERIFY(!files.isEmpty());
    int entries = 0;
    for (const QString& path : files) {
        QFile source(QStringLiteral(RB_SOURCE_DIR "/charts/ranges/") + QFileInfo(path).fileName());
        QVERIFY2(source.open(QIODevice::ReadOnly), qPrintable(source.fileName()));
        for (const ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(source.readAll()))) {
            const RangeWeights* range = ChartBook::builtIn().range(entry.name);
            QVERIFY2(range, qPrintable(entry.name));
            QVERIFY2(*range == parseRange(entry.range), qPrintable(entry.name));
            ++entries;
        }
    }
    // The left side counts charts: the file entries, the depth grids and the two stack tables. The
    // right side counts situation rows less two. With ten depth grids the range files must hold 14
    // entries fewer than there are rows, so a chart or row added on one side alone fails here.
    QCOMPARE(entries + int(depthGridCharts().size()) + 2, int(situationRows().size()) - 2);
}

void TestChartBook::depthGridsComeFromTheSolvedFrequencies() {
    QFile csv(QStringLiteral(RB_SOURCE_DIR "/charts/pushfold_depths.csv"));
    QVERIFY(csv.open(QIODevice::ReadOnly));
    const QMap<QString, RangeWeights> columns = parseDepthCsv(QString::fromUtf8(csv.readAll()));
    for (const DepthGridChart& chart : depthGridCharts()) {
        const RangeWeights* range = ChartBook::builtIn().range(chart.name);
        QVERIFY2(range, qPrintable(chart.name));
        // The equality is exact, so the book must hold the rounded weights that depthGridWeights
        // returns, not the raw solved ones.
        QVERIFY2(*range == depthGridWeights(columns.value(chart.column)), qPrintable(chart.name));
    }
}

void TestChartBook::badSources_data() {
    QTest::addColumn<QStringList>("files"); // name, content, name, content, ...
    QTest::addColumn<QString>("message");
    QTest::newRow("not a hand") << QStringList{"a.txt", "C1_RFI_EP = AA,\n    AKx\n"}
                                << "a.txt, line 1: bad range token 'AKx'";
    QTest::newRow("malformed line") << QStringList{"b.txt", "# note\nC1_RFI_EP AA\n"}
                                    << "b.txt, line 2: expected 'CHART_NAME = range'";
    QTest::newRow("same chart in two files")
        << QStringList{"a.txt", "C1_RFI_EP = AA\n", "b.txt", "C1_RFI_EP = KK\n"}
        << "chart C1_RFI_EP is given in a.txt and in b.txt";
}

void TestChartBook::badSources() {
    QFETCH(QStringList, files);
    QFETCH(QString, message);
    ChartBook::Sources sources;
    // Steps through the flat list in pairs of name and content, so four strings give two files, in
    // the order written.
    for (qsizetype i = 0; i + 1 < files.size(); i += 2)
        sources.rangeFiles.emplace_back(files[i], files[i + 1]);
    try {
        ChartBook book(sources);
        // Reached only when the constructor accepts the bad sources.
        QFAIL("no error");
    } catch (const ChartBookError& e) {
        QVERIFY2(e.message().startsWith(message), qPrintable(e.message()));
    }
}

void TestChartBook::chartActions_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("action");
    QTest::newRow("isolate") << "CH1_IL_MP_4BB_1BBN"
                             << "Raise";
    QTest::newRow("limp behind") << "CH1_LL_SB_LIMP_VS_LIMPERS"
                                 << "Limp";
    QTest::newRow("open") << "C1_RFI_SB"
                          << "Raise";
    QTest::newRow("cold call") << "CH1_CC_BBVSSB"
                               << "Call";
    QTest::newRow("3-bet") << "CH1_3BET_MPVSEP"
                           << "3-bet";
    // The name contains 3BET, yet the action is Call: this chart answers a 3-bet, where the one
    // above makes it.
    QTest::newRow("call a 3-bet") << "CH1_C3BET_BUVS3BET"
                                  << "Call";
    QTest::newRow("4-bet") << "CH1_4BET_BU4BET"
                           << "4-bet";
    QTest::newRow("push table") << "CH1_PUSH_PUSH_GEN"
                                << "Push";
    QTest::newRow("call table") << "CH1_CP_CALL_GEN"
                                << "Call";
    QTest::newRow("push by depth") << "CH1_PUSH_PUSH_VS_5BB"
                                   << "Push";
    QTest::newRow("call by depth") << "CH1_CP_CALL_VS_25BB"
                                   << "Call";
    QTest::newRow("no such chart") << "C1_RFI_XX"
                                   << "";
}

void TestChartBook::chartActions() {
    QFETCH(QString, chart);
    QFETCH(QString, action);
    QCOMPARE(chartAction(chart), action);
}

QTEST_MAIN(TestChartBook)
#include "test_chartbook.moc"
