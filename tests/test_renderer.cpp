// Drawing the chart pictures: hand grids (cells, mixed bars, legend, the
// combo texts), stack tables (cell texts, footnote marks, legend and
// footnotes on the Pusher table only), the push/fold data readers and the
// PNG files the pictures are written as.

#include "ChartData.h"
#include "ChartProbe.h"
#include "ChartRenderer.h"
#include "HandRange.h"
#include "PngWriter.h"

#include <QImageWriter>
#include <QtTest>

#include <zlib.h>

using namespace rb;
using rbtest::checkChartPngFormat;
using rbtest::checkHandGrid;

namespace {

struct PushFoldOverride {
    const char* hand;
    const char* shove;
    const char* shoveStacks;
};

// A push/fold table of 169 rows: offsuit and suited hands get depths with
// one decimal taken from their place, pairs "20+", calls "20+" on the top
// row and depths elsewhere; the overrides replace single shove entries.
QString pushFoldCsv(std::initializer_list<PushFoldOverride> overrides = {}) {
    QString csv = QStringLiteral("hand,shove,call,shove_stacks,call_stacks\n");
    for (int i = 0; i < kHandClassCount; ++i) {
        QString shove = handKind(i) == HandKind::Pair ? QStringLiteral("20+")
                                                      : QString::number(1.0 + i * 0.1, 'f', 1);
        QString call =
            handRow(i) == 0 ? QStringLiteral("20+") : QString::number(i % 19 + 0.5, 'f', 1);
        QString stacks =
            QStringLiteral("1.0-%1").arg(shove == "20+" ? QStringLiteral("20+") : shove);
        for (const PushFoldOverride& o : overrides) {
            if (handName(i) == QLatin1StringView(o.hand)) {
                shove = QString::fromLatin1(o.shove);
                stacks = QString::fromLatin1(o.shoveStacks);
            }
        }
        csv += QStringLiteral("%1,%2,%3,%4,1.0-%3\n").arg(handName(i), shove, call, stacks);
    }
    return csv;
}

const std::initializer_list<PushFoldOverride> kMarkedHands = {
    {"K7o", "*", "1.0-2.3;5.1-7.1"},           {"Q5s", "**", "2.0-3.5"},
    {"94o", "***", "1.2-1.4;3.3-3.9;6.0-6.2"}, {"83o", "****", "1.0-1.5;3.0-4.4"},
    {"72o", "*****", "2.0-3.0;9.5-20+"},
};

QString depthCsv(double pairs, double others) {
    QString csv =
        QStringLiteral("hand,push_5,call_5,push_10,call_10,push_15,call_15,push_20,call_20,"
                       "push_25,call_25\n");
    for (int i = 0; i < kHandClassCount; ++i) {
        const double f = handKind(i) == HandKind::Pair ? pairs : others;
        csv += handName(i);
        for (int c = 0; c < 10; ++c)
            csv += u',' + QString::number(c == 0 ? f : 0.5, 'f', 4);
        csv += u'\n';
    }
    return csv;
}

int countColour(const QImage& picture, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += rbtest::colourDistance(picture.pixelColor(x, y), colour) <= 24;
    return count;
}

bool hasInk(const QImage& picture, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y).lightness() < 160)
                return true;
    return false;
}

} // namespace

class TestRenderer : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void handGridShowsTheRange_data();
    void handGridShowsTheRange();
    void misdrawnCellIsCaught();
    void barLengthFollowsFrequency_data();
    void barLengthFollowsFrequency();
    void legendListsTheMixedFrequencies_data();
    void legendListsTheMixedFrequencies();
    void tooManyMixedFrequencies();
    void cellColoursAreTellable();
    void comboTexts_data();
    void comboTexts();
    void threeSignificantDigits_data();
    void threeSignificantDigits();
    void shareTextsAreDrawn();
    void pusherTable();
    void callerTable();
    void stackTablesShowTheirCells();
    void legendAndFootnotesOnPusherOnly();
    void pushFoldErrors_data();
    void pushFoldErrors();
    void depthFrequencies_data();
    void depthFrequencies();
    void depthCsv();
    void depthCsvErrors_data();
    void depthCsvErrors();
    void pngFormat_data();
    void pngFormat();
    void pngFormatCheck_data();
    void pngFormatCheck();
    void pngOfTranslucentPicture();
};

void TestRenderer::initTestCase() {
    QVERIFY(!chartFontFamily().isEmpty());
}

void TestRenderer::handGridShowsTheRange_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << "" << kHandGridSize;
    QTest::newRow("one hand of each kind") << "AA, AKs, AKo" << kHandGridSize;
    QTest::newRow("bottom corner") << "22, 32s, 32o, A2o" << QSize(456, 473);
    QTest::newRow("one mixed frequency") << "QQ+, AKs, AQs:0.5, 76s:0.5, KQo:0.5" << kHandGridSize;
    QTest::newRow("two mixed frequencies")
        << "TT+, 99:0.25, AJs+, ATs:0.75, KQs:0.25, A5s:0.75, AQo+, AJo:0.25" << QSize(462, 479);
    QTest::newRow("every hand") << "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, "
                                   "52s+, 42s+, 32s, A2o+, K2o+, Q2o+, J2o+, T2o+, 92o+, 82o+, "
                                   "72o+, 62o+, 52o+, 42o+, 32o"
                                << kHandGridSize;
}

void TestRenderer::handGridShowsTheRange() {
    QFETCH(QString, range);
    QFETCH(QSize, size);
    const RangeWeights weights = parseRange(range);
    const QImage picture = renderHandGrid(weights, size);
    QCOMPARE(picture.size(), size);
    const QString fault = checkHandGrid(picture, weights);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// The probe must notice a cell drawn for another range: the same picture
// checked against a range differing in one hand, or in one frequency.
void TestRenderer::misdrawnCellIsCaught() {
    const RangeWeights drawn = parseRange("JJ+, AKs, AQs:0.5, KQo:0.25");
    const QImage picture = renderHandGrid(drawn);
    QVERIFY(checkHandGrid(picture, drawn).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo:0.25, T9s")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("QQ+, AKs, AQs:0.5, KQo:0.25")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.25, KQo:0.5")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo:0.75")).isEmpty());
}

void TestRenderer::barLengthFollowsFrequency_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");
    // The cell is 30 pixels wide: half at 50 %, nearly all of it at 90 %.
    QTest::newRow("10%") << 0.10 << 2 << 4;
    QTest::newRow("33%") << 0.33 << 8 << 10;
    QTest::newRow("50%") << 0.50 << 12 << 16;
    QTest::newRow("67%") << 0.67 << 17 << 19;
    QTest::newRow("90%") << 0.90 << 23 << 27;
}

void TestRenderer::barLengthFollowsFrequency() {
    QFETCH(double, frequency);
    QFETCH(int, shortest);
    QFETCH(int, longest);
    RangeWeights weights{};
    const int hand = handIndexByName(u"T9s");
    weights[size_t(hand)] = frequency;
    const rbtest::CellReading cell = rbtest::readHandCell(renderHandGrid(weights), hand);
    QCOMPARE(cell.barColour, 0);
    QVERIFY2(cell.barLength >= shortest && cell.barLength <= longest,
             qPrintable(QString::number(cell.barLength)));
}

void TestRenderer::legendListsTheMixedFrequencies_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("entries");
    QTest::newRow("none") << "AA, KK" << 0;
    QTest::newRow("one") << "AA, KK:0.5, QQ:0.5" << 1;
    QTest::newRow("two") << "AA, KK:0.5, QQ:0.25" << 2;
}

void TestRenderer::legendListsTheMixedFrequencies() {
    QFETCH(QString, range);
    QFETCH(int, entries);
    const QImage picture = renderHandGrid(parseRange(range));
    // Right of the grid, under the weight slider.
    const QRect side(kGridOrigin.x() + kGridSide + 1, 240, picture.width() - kGridSide - 6, 160);
    for (int entry = 0; entry < kMaxMixedFrequencies; ++entry) {
        const int pixels = countColour(picture, side, mixedBarColour(entry));
        QVERIFY2((pixels > 50) == (entry < entries), qPrintable(QString::number(pixels)));
    }
    QCOMPARE(hasInk(picture, side.adjusted(0, 0, 0, 0)), entries > 0);
}

void TestRenderer::tooManyMixedFrequencies() {
    const RangeWeights three = parseRange("AA, KK:0.5, QQ:0.25, JJ:0.75");
    QVERIFY_THROWS_EXCEPTION(ChartRenderError, renderHandGrid(three));
    const std::vector<double> two = mixedFrequencies(parseRange("AA, KK:0.75, QQ:0.25, JJ:0.75"));
    QCOMPARE(two, (std::vector<double>{0.25, 0.75}));
}

// In-range colours are strong, out-of-range ones washed out, and each kind
// keeps its hue: blue pairs, yellow suited, red-orange offsuit.
void TestRenderer::cellColoursAreTellable() {
    const std::pair<HandKind, std::pair<int, int>> hues[] = {
        {HandKind::Pair, {200, 230}}, {HandKind::Suited, {35, 55}}, {HandKind::Offsuit, {5, 25}}};
    for (const auto& [kind, hue] : hues) {
        const QColor strong = handCellColour(kind, true), pale = handCellColour(kind, false);
        QVERIFY(strong.hsvSaturation() > 150);
        QVERIFY(pale.hsvSaturation() < 60);
        QVERIFY(pale.value() > 230);
        for (const QColor& c : {strong, pale})
            QVERIFY2(c.hsvHue() >= hue.first && c.hsvHue() <= hue.second, qPrintable(c.name()));
    }
    QVERIFY(rbtest::colourDistance(mixedBarColour(0), mixedBarColour(1)) > 100);
}

void TestRenderer::comboTexts_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("percent");
    QTest::newRow("one pair") << "AA"
                              << "6 комбинаций в префлоп-спектре"
                              << "0.452%";
    QTest::newRow("pairs") << "22+"
                           << "78 комбинаций в префлоп-спектре"
                           << "5.88%";
    QTest::newRow("mixed, whole total") << "TT+, AKs-ATs, AKo, KQs:0.5"
                                        << "60.00 комбинаций в префлоп-спектре"
                                        << "4.52%";
    QTest::newRow("mixed") << "22+, A2s+, AKo-AJo, KQo:0.75, 76s:0.5"
                           << "173.00 комбинаций в префлоп-спектре"
                           << "13.0%";
    QTest::newRow("quarter combos") << "AA:0.25, KK, QQ, JJ, TT"
                                    << "25.50 комбинаций в префлоп-спектре"
                                    << "1.92%";
    QTest::newRow("nothing") << ""
                             << "0 комбинаций в префлоп-спектре"
                             << "0%";
    QTest::newRow("everything")
        << "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, 52s+, 42s+, 32s, A2o+, "
           "K2o+, Q2o+, J2o+, T2o+, 92o+, 82o+, 72o+, 62o+, 52o+, 42o+, 32o"
        << "1326 комбинаций в префлоп-спектре"
        << "100%";
}

void TestRenderer::comboTexts() {
    QFETCH(QString, range);
    QFETCH(QString, caption);
    QFETCH(QString, percent);
    const RangeWeights weights = parseRange(range);
    QCOMPARE(comboCaption(weights), caption);
    QCOMPARE(rangePercentText(weights), percent);
}

void TestRenderer::threeSignificantDigits_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("tens") << 12.93 << "12.9";
    QTest::newRow("units") << 4.524 << "4.52";
    QTest::newRow("tenths") << 0.4524 << "0.452";
    QTest::newRow("hundredths") << 0.09955 << "0.0996";
    QTest::newRow("hundred") << 100.0 << "100";
    QTest::newRow("carry to tens") << 9.996 << "10.0";
    QTest::newRow("carry to hundred") << 99.96 << "100";
    QTest::newRow("round half up") << 1.235 << "1.24";
    QTest::newRow("zero") << 0.0 << "0";
}

void TestRenderer::threeSignificantDigits() {
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(rb::threeSignificantDigits(value), text);
}

// The caption and the share box under the grid change with the range, the
// rest of the picture does not.
void TestRenderer::shareTextsAreDrawn() {
    const QImage a = renderHandGrid(parseRange("AA"));
    const QImage b = renderHandGrid(parseRange("KK"));
    const QImage c = renderHandGrid(parseRange("AA, KK"));
    const int underGrid = kGridOrigin.y() + kGridSide + 1;
    const QRect caption(0, underGrid, 300, 18);
    const QRect shareBox(a.width() - 70, underGrid, 70, a.height() - underGrid);
    QCOMPARE(a.copy(caption), b.copy(caption));
    QCOMPARE(a.copy(shareBox), b.copy(shareBox));
    QVERIFY(a.copy(caption) != c.copy(caption));
    QVERIFY(a.copy(shareBox) != c.copy(shareBox));
    QVERIFY(hasInk(a, QRect(0, 0, a.width(), kGridOrigin.y() - 1))); // the caption row
}

void TestRenderer::pusherTable() {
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

void TestRenderer::callerTable() {
    const StackTable table = rb::callerTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands)));
    QCOMPARE(table.title, QString("Caller"));
    QVERIFY(!table.legend);
    QVERIFY(table.footnotes.empty());
    QCOMPARE(table.cells[size_t(handIndexByName(u"AKs"))], QString("20+"));  // top row
    QCOMPARE(table.cells[size_t(handIndexByName(u"K7o"))], QString("16.5")); // index 92
    QCOMPARE(table.cells[size_t(handIndexByName(u"72o"))], QString("11.5")); // index 163
}

void TestRenderer::stackTablesShowTheirCells() {
    const PushFoldTable data = parsePushFoldCsv(pushFoldCsv(kMarkedHands));
    for (const auto& [table, size] : {std::pair{rb::pusherTable(data), kPusherSize},
                                      std::pair{rb::callerTable(data), kCallerSize}}) {
        const QImage picture = renderStackTable(table, size);
        QCOMPARE(picture.size(), size);
        QString fault = rbtest::checkStackTable(picture, table);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
        // The check sees a cell showing another text.
        StackTable other = table;
        other.cells[size_t(handIndexByName(u"T8o"))] = "20+";
        QVERIFY(!rbtest::checkStackTable(picture, other).isEmpty());
        const StackTableLayout layout = stackTableLayout(table, size);
        QVERIFY(QRect(QPoint(0, 0), size).contains(layout.table()));
        QVERIFY(hasInk(picture, layout.title));
        for (int i = 0; i < kRankCount; ++i) {
            QVERIFY(hasInk(picture, layout.rowHeader(i).adjusted(1, 1, 0, 0)));
            QVERIFY(hasInk(picture, layout.columnHeader(i).adjusted(1, 1, 0, 0)));
        }
    }
}

void TestRenderer::legendAndFootnotesOnPusherOnly() {
    const PushFoldTable data = parsePushFoldCsv(pushFoldCsv(kMarkedHands));
    const StackTable pusher = rb::pusherTable(data);
    const StackTableLayout pusherLayout = stackTableLayout(pusher, kPusherSize);
    const QImage pusherPicture = renderStackTable(pusher, kPusherSize);
    QVERIFY(!pusherLayout.legend.isEmpty());
    QVERIFY(hasInk(pusherPicture, pusherLayout.legend));
    for (HandKind kind : {HandKind::Suited, HandKind::Offsuit, HandKind::Pair})
        QVERIFY(countColour(pusherPicture, pusherLayout.legend, stackCellColour(kind)) > 50);
    QCOMPARE(pusherLayout.footnotes.height(), 3 * (pusherLayout.footnotes.height() / 3));
    for (int i = 0; i < 3; ++i) {
        QRect line = pusherLayout.footnotes;
        line.setHeight(pusherLayout.footnotes.height() / 3);
        QVERIFY(hasInk(pusherPicture, line.translated(0, i * line.height())));
    }
    QVERIFY(pusherLayout.footnotes.bottom() < kPusherSize.height());

    const StackTable caller = rb::callerTable(data);
    const StackTableLayout callerLayout = stackTableLayout(caller, kCallerSize);
    const QImage callerPicture = renderStackTable(caller, kCallerSize);
    QVERIFY(callerLayout.legend.isEmpty());
    QVERIFY(callerLayout.footnotes.isEmpty());
    const int below = callerLayout.table().bottom() + 1;
    QVERIFY(
        !hasInk(callerPicture, QRect(0, below, kCallerSize.width(), kCallerSize.height() - below)));
}

void TestRenderer::pushFoldErrors_data() {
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

void TestRenderer::pushFoldErrors() {
    QFETCH(QString, csv);
    QFETCH(QString, message);
    try {
        parsePushFoldCsv(csv);
        QFAIL("no error");
    } catch (const ChartDataError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestRenderer::depthFrequencies_data() {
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

void TestRenderer::depthFrequencies() {
    QFETCH(double, solved);
    QFETCH(double, drawn);
    QCOMPARE(depthGridFrequency(solved), drawn);
}

void TestRenderer::depthCsv() {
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

void TestRenderer::depthCsvErrors_data() {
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

void TestRenderer::depthCsvErrors() {
    QFETCH(QString, csv);
    QFETCH(QString, message);
    try {
        parseDepthCsv(csv);
        QFAIL("no error");
    } catch (const ChartDataError& e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
}

void TestRenderer::pngFormat_data() {
    QTest::addColumn<QImage>("picture");
    QTest::newRow("hand grid") << renderHandGrid(parseRange("QQ+, AKs, AQs:0.5"));
    QTest::newRow("stack table") << renderStackTable(
        rb::pusherTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands))), kPusherSize);
}

void TestRenderer::pngFormat() {
    QFETCH(QImage, picture);
    const QByteArray png = encodeChartPng(picture);
    const QString fault = checkChartPngFormat(png);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    const QImage decoded = QImage::fromData(png, "PNG");
    QCOMPARE(decoded.size(), picture.size());
    QVERIFY(decoded.hasAlphaChannel());
    const QString opaque = rbtest::checkFullyOpaque(decoded);
    QVERIFY2(opaque.isEmpty(), qPrintable(opaque));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32),
             picture.convertToFormat(QImage::Format_RGB32));
    // As small as libpng makes it: no larger than Qt's writer at its
    // highest compression.
    QByteArray qtPng;
    QBuffer buffer(&qtPng);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "PNG");
    writer.setQuality(0);
    QVERIFY(writer.write(picture.convertToFormat(QImage::Format_ARGB32)));
    QVERIFY2(png.size() <= qtPng.size(),
             qPrintable(QString("%1 > %2").arg(png.size()).arg(qtPng.size())));
}

namespace {

QByteArray chunk(const QByteArray& type, const QByteArray& data) {
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(quint32(data.size()), out.data());
    const QByteArray typeAndData = type + data;
    out += typeAndData;
    QByteArray crc(4, '\0');
    qToBigEndian<quint32>(quint32(crc32(0L, reinterpret_cast<const Bytef*>(typeAndData.constData()),
                                        uInt(typeAndData.size()))),
                          crc.data());
    return out + crc;
}

} // namespace

// The format check itself: each departure from the carried format is seen.
void TestRenderer::pngFormatCheck_data() {
    QTest::addColumn<QByteArray>("png");
    QTest::addColumn<QString>("fault");
    const QByteArray good = encodeChartPng(renderHandGrid(parseRange("AA")));
    const qsizetype afterPhys = 8 + 25 + 21; // signature, IHDR, pHYs
    QByteArray text = good;
    text.insert(afterPhys, chunk("tEXt", "Software\0Qt"));
    QTest::newRow("text chunk") << text << "chunks are IHDR pHYs tEXt IDAT";
    QByteArray crc = good;
    crc[afterPhys + 20] = char(crc[afterPhys + 20] ^ 0x55);
    QTest::newRow("damaged") << crc << "wrong CRC in chunk IDAT";
    QTest::newRow("trailing bytes") << good + "x"
                                    << "bytes after IEND";
    QTest::newRow("not png") << QByteArray("GIF89a") << "no PNG signature";
    QByteArray rgb;
    QBuffer buffer(&rgb);
    buffer.open(QIODevice::WriteOnly);
    QImage(8, 8, QImage::Format_RGB32).save(&buffer, "PNG");
    QTest::newRow("RGB") << rgb << "IHDR is not 8-bit RGBA";
}

void TestRenderer::pngFormatCheck() {
    QFETCH(QByteArray, png);
    QFETCH(QString, fault);
    const QString found = checkChartPngFormat(png);
    QVERIFY2(found.startsWith(fault), qPrintable(found));
}

void TestRenderer::pngOfTranslucentPicture() {
    QImage translucent(4, 3, QImage::Format_ARGB32);
    translucent.fill(QColor(255, 0, 0, 0));
    translucent.setPixelColor(1, 1, QColor(0, 0, 255, 255));
    const QByteArray png = encodeChartPng(translucent);
    QVERIFY(checkChartPngFormat(png).isEmpty());
    const QImage decoded = QImage::fromData(png, "PNG");
    QVERIFY(rbtest::checkFullyOpaque(decoded).isEmpty());
    QCOMPARE(decoded.pixelColor(0, 0), QColor(Qt::white));
    QCOMPARE(decoded.pixelColor(1, 1), QColor(Qt::blue));
    QVERIFY_THROWS_EXCEPTION(PngWriteError, encodeChartPng(QImage()));
}

QTEST_MAIN(TestRenderer)
#include "test_renderer.moc"
