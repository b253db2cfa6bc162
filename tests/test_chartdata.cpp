// The push/fold chart data: reading the two CSV files (and naming the line
// of anything malformed), the Pusher and Caller tables made from them, and
// the frequencies the depth charts draw.

#include "ChartDataFixtures.h"
#include "TestSupport.h"
#include "charts/ChartData.h"
#include "charts/HandRange.h"

#include <QtTest>

using namespace rb;
using rbtest::depthCsv;
using rbtest::kMarkedHands;
using rbtest::pushFoldCsv;

class TestChartData : public QObject {
    Q_OBJECT
private slots:
    void pusherTable();
    void callerTable();
    void pushFoldErrors_data();
    void pushFoldErrors();
    void depthFrequencies_data();
    void depthFrequencies();
    void depthCsv();
    void depthCsvErrors_data();
    void depthCsvErrors();
};

void TestChartData::pusherTable() {
    const StackTable table = rb::pusherTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands)));
    QCOMPARE(table.title, QString("Pusher"));
    QVERIFY(table.legend);
    QCOMPARE(table.cells[size_t(handIndexByName(u"AA"))], QString("20+"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"AKs"))], QString("1.1"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"K7o"))], QString("*"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"Q5s"))], QString("**"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"94o"))], QString("***"));
    // More stars than the table draws: the largest shoving stack instead.
    QCOMPARE(table.cells[size_t(handIndexByName(u"83o"))], QString("4.4"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"72o"))], QString("20+"));
    QCOMPARE(table.footnotes.size(), size_t(3));
    const QString dash(QChar(0x2013));
    const std::pair<QString, QStringList> notes[] = {
        {"*", {"K7o", "1.0" + dash + "2.3", "5.1" + dash + "7.1"}},
        {"**", {"Q5s", "2.0" + dash + "3.5"}},
        {"***", {"94o", "1.2" + dash + "1.4", "3.3" + dash + "3.9", "6.0" + dash + "6.2"}},
    };
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(table.footnotes[i].mark, notes[i].first);
        for (const QString& part : notes[i].second)
            QVERIFY2(table.footnotes[i].text.contains(part), qPrintable(table.footnotes[i].text));
    }
}

void TestChartData::callerTable() {
    const StackTable table = rb::callerTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands)));
    QCOMPARE(table.title, QString("Caller"));
    QVERIFY(!table.legend);
    QVERIFY(table.footnotes.empty());
    QCOMPARE(table.cells[size_t(handIndexByName(u"AKs"))], QString("20+"));  // top row
    QCOMPARE(table.cells[size_t(handIndexByName(u"K7o"))], QString("16.5")); // index 92
    QCOMPARE(table.cells[size_t(handIndexByName(u"72o"))], QString("11.5")); // index 163
}

void TestChartData::pushFoldErrors_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    const QString good = pushFoldCsv();
    QString badHeader = good;
    badHeader.replace("shove,call", "call,shove");
    QTest::newRow("header") << badHeader << "line 1: expected the header";
    QTest::newRow("short") << good.section(u'\n', 0, 168) << "expected 169 hand rows, found 168";
    QString swapped = good;
    swapped.replace("\nAKs,", "\nXXX,").replace("\nAQs,", "\nAKs,").replace("\nXXX,", "\nAQs,");
    QTest::newRow("order") << swapped << "line 3: expected the hand AKs, found 'AQs'";
    QTest::newRow("depth") << pushFoldCsv({{"K7o", "7.45", "1.0-7.4"}})
                           << "line 94: '7.45' is neither a stack depth nor a footnote mark";
    QTest::newRow("interval") << pushFoldCsv({{"K7o", "7.4", "1.0-"}})
                              << "line 94: '1.0-' is not a stack interval";
    QTest::newRow("mark alone") << pushFoldCsv({{"K7o", "*", ""}})
                                << "line 94: a footnote mark needs the hand's shoving stacks";
    QString fields = good;
    fields.replace("\nAA,20+,", "\nAA,20+,20+,");
    QTest::newRow("fields") << fields << "line 2: expected 5 fields, found 6";
}

void TestChartData::pushFoldErrors() {
    QFETCH(QString, csv);
    QFETCH(QString, message);
    RB_VERIFY_THROWS(ChartDataError, error, parsePushFoldCsv(csv));
    QVERIFY2(error->message().contains(message), qPrintable(error->message()));
}

void TestChartData::depthFrequencies_data() {
    QTest::addColumn<double>("solved");
    QTest::addColumn<double>("drawn");
    QTest::newRow("always") << 1.0 << 1.0;
    QTest::newRow("90%") << 0.9 << 1.0;
    QTest::newRow("just under 90%") << 0.8999 << 0.67;
    QTest::newRow("60%") << 0.6 << 0.67;
    QTest::newRow("half") << 0.5 << 0.67;
    QTest::newRow("just under half") << 0.4999 << 0.33;
    QTest::newRow("20%") << 0.2 << 0.33;
    QTest::newRow("just over 10%") << 0.1001 << 0.33;
    QTest::newRow("10%") << 0.1 << 0.0;
    QTest::newRow("never") << 0.0 << 0.0;
}

void TestChartData::depthFrequencies() {
    QFETCH(double, solved);
    QFETCH(double, drawn);
    QCOMPARE(depthGridFrequency(solved), drawn);
}

void TestChartData::depthCsv() {
    const QMap<QString, RangeWeights> columns = parseDepthCsv(::depthCsv(0.95, 0.3));
    QCOMPARE(columns.size(), 10);
    QCOMPARE(columns["push_5"][size_t(handIndexByName(u"77"))], 0.95);
    QCOMPARE(columns["push_5"][size_t(handIndexByName(u"AKo"))], 0.3);
    QCOMPARE(columns["call_25"][size_t(handIndexByName(u"AKo"))], 0.5);
    const RangeWeights drawn = depthGridWeights(columns["push_5"]);
    QCOMPARE(drawn[size_t(handIndexByName(u"77"))], 1.0);
    QCOMPARE(drawn[size_t(handIndexByName(u"AKo"))], 0.33);
    // Every depth chart reads its own column.
    const std::vector<DepthGridChart> charts = depthGridCharts();
    QCOMPARE(charts.size(), size_t(10));
    for (const DepthGridChart& chart : charts) {
        QVERIFY2(columns.contains(chart.column), qPrintable(chart.column));
        const QString depth = chart.column.section(u'_', 1);
        QVERIFY(chart.name.endsWith("_VS_" + depth + "BB"));
        QCOMPARE(chart.name.contains("PUSH"), chart.column.startsWith("push"));
    }
    QCOMPARE(pusherChartName(), QString("CH1_PUSH_PUSH_GEN"));
    QCOMPARE(callerChartName(), QString("CH1_CP_CALL_GEN"));
}

void TestChartData::depthCsvErrors_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    const QString good = ::depthCsv(1.0, 0.0);
    QString over = good;
    over.replace("\n22,1.0000,", "\n22,1.5000,");
    QTest::newRow("over 1") << over << "line 170: '1.5000' is not a frequency from 0 to 1";
    QString text = good;
    text.replace("\nAA,1.0000,", "\nAA,yes,");
    QTest::newRow("not a number") << text << "line 2: 'yes' is not a frequency";
    QString header = good;
    header.replace("push_25,call_25", "call_25,push_25");
    QTest::newRow("header") << header << "line 1: expected the header";
}

void TestChartData::depthCsvErrors() {
    QFETCH(QString, csv);
    QFETCH(QString, message);
    RB_VERIFY_THROWS(ChartDataError, error, parseDepthCsv(csv));
    QVERIFY2(error->message().contains(message), qPrintable(error->message()));
}

QTEST_MAIN(TestChartData)
#include "test_chartdata.moc"
