// Drawing the chart pictures: hand grids (cells, mixed bars, legend, the
// combo texts) and stack tables (cell texts, footnote marks, legend and
// footnotes on the Pusher table only).

#include "ChartDataFixtures.h"
#include "ChartProbe.h"
#include "charts/HandGridRenderer.h"
#include "charts/StackTableRenderer.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"
#include "hands/RangeNotation.h"

#include <QtTest>

using namespace rb;
using rbtest::checkHandGrid;

namespace {

using rbtest::kMarkedHands;
using rbtest::pushFoldCsv;

// Adds one for each pixel whose distance to the colour is at most 24, so slightly blended shades
// still count. QRect's bottom() and right() are the last row and column inside the rectangle,
// hence the <= in both loops. The area has to lie inside the picture, since pixelColor gives an
// invalid colour outside it.
int countColour(const QImage& picture, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += rbtest::colourDistance(picture.pixelColor(x, y), colour) <= 24;
    return count;
}

// Stops at the first pixel with a lightness below 160 on Qt's 0 to 255 scale. An empty rectangle
// has its bottom above its top, so no pixel is read and the answer is false; a passing hasInk
// therefore also shows that the area is not empty.
bool hasInk(const QImage& picture, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y).lightness() < 160)
                return true;
    return false;
}

} // namespace

// Draws ranges and push/fold tables into images and reads the pixels back, partly through the
// rbtest probes and partly through the two helpers above. Qt Test runs initTestCase first, then
// the slots in the order declared, calling each _data slot just before the test of the same name.
// The class has no fields, so no test depends on a picture made by another.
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
    void manyMixedFrequenciesInTheCells();
    void cellColoursAreTellable();
    void comboTexts_data();
    void comboTexts();
    void comboNounAgreesWithTheCount_data();
    void comboNounAgreesWithTheCount();
    void threeSignificantDigits_data();
    void threeSignificantDigits();
    void shareTextsAreDrawn();
    void stackTablesShowTheirCells();
    void legendAndFootnotesOnPusherOnly();
};

// A failure here makes Qt Test skip all the test functions, so no picture is judged without a
// chart font family.
void TestRenderer::initTestCase() {
    QVERIFY(!chartFontFamily().isEmpty());
}

// The rows cover no hand at all, full hands only, one, two and seven distinct frequencies, and all
// 169 hands. Three rows ask for sizes other than kHandGridSize, so the grid must be found at those
// sizes too.
void TestRenderer::handGridShowsTheRange_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << "" << kHandGridSize;
    QTest::newRow("one hand of each kind") << "AA, AKs, AKo" << kHandGridSize;
    QTest::newRow("bottom corner") << "22, 32s, 32o, A2o" << QSize(456, 473);
    QTest::newRow("one mixed frequency") << "QQ+, AKs, AQs:0.5, 76s:0.5, KQo:0.5" << kHandGridSize;
    QTest::newRow("two mixed frequencies")
        << "TT+, 99:0.25, AJs+, ATs:0.75, KQs:0.25, A5s:0.75, AQo+, AJo:0.25" << QSize(462, 479);
    QTest::newRow("many mixed frequencies")
        << "QQ+, JJ:0.89, AKs, AQs:0.16, KQs:0.01, 76s:0.4, T9o:0.71, 22:0.125, K2o:0.99"
        << QSize(459, 475);
    QTest::newRow("every hand") << "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, "
                                   "52s+, 42s+, 32s, A2o+, K2o+, Q2o+, J2o+, T2o+, 92o+, 82o+, "
                                   "72o+, 62o+, 52o+, 42o+, 32o"
                                << kHandGridSize;
}

// The same weights are drawn and then given to the probe. It returns an empty string when the
// picture agrees with them, and otherwise a text that becomes the failure message.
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
    // The matching range has to pass first, or the rejections below would prove nothing.
    QVERIFY(checkHandGrid(picture, drawn).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo:0.25, T9s")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("QQ+, AKs, AQs:0.5, KQo:0.25")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo")).isEmpty());
    // Swapping the two frequencies leaves the set {0.25, 0.5} and so the legend's entries as they
    // were; just the two cells give the difference away.
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.25, KQo:0.5")).isEmpty());
    // Here the frequencies become {0.5, 0.75}, so 0.5 moves from the second bar colour to the
    // first: the AQs cell no longer fits either, although its weight is the same.
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo:0.75")).isEmpty());
    // With the percents in the cells, 16 % and 17 % have bars of one length:
    // the percent written in the cell tells them apart.
    const RangeWeights many = parseRange("AA, KK:0.16, QQ:0.5, JJ:0.75");
    const QImage manyPicture = renderHandGrid(many);
    QVERIFY(checkHandGrid(manyPicture, many).isEmpty());
    QVERIFY(!checkHandGrid(manyPicture, parseRange("AA, KK:0.17, QQ:0.5, JJ:0.75")).isEmpty());
}

void TestRenderer::barLengthFollowsFrequency_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");
    // The cell is 30 pixels wide: half at 50 %, nearly all of it at 90 %.
    QTest::newRow("1%") << 0.01 << 1 << 1;
    QTest::newRow("10%") << 0.10 << 2 << 4;
    QTest::newRow("33%") << 0.33 << 8 << 10;
    QTest::newRow("50%") << 0.50 << 12 << 16;
    // 67 % of 30 would be 20.1 pixels, but the longest bar allowed is 19: the length is measured
    // against somewhat less than the full cell width.
    QTest::newRow("67%") << 0.67 << 17 << 19;
    QTest::newRow("90%") << 0.90 << 23 << 27;
}

void TestRenderer::barLengthFollowsFrequency() {
    QFETCH(double, frequency);
    QFETCH(int, shortest);
    QFETCH(int, longest);
    // The braces set every weight to zero, so T9s is the one hand in the range. Its frequency is
    // then the only mixed one and takes colour entry 0, whatever its value.
    RangeWeights weights{};
    const int hand = handIndexByName(u"T9s");
    weights[size_t(hand)] = frequency;
    const rbtest::CellReading cell = rbtest::readHandCell(renderHandGrid(weights), hand);
    QCOMPARE(cell.barColour, 0);
    QVERIFY2(cell.barLength >= shortest && cell.barLength <= longest,
             qPrintable(QString::number(cell.barLength)));
}

// Entries count distinct frequencies, not hands: KK and QQ at 0.5 share one, and hands played all
// the time, such as AA, add none.
void TestRenderer::legendListsTheMixedFrequencies_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<int>("entries");
    QTest::newRow("none") << "AA, KK" << 0;
    QTest::newRow("one") << "AA, KK:0.5, QQ:0.5" << 1;
    QTest::newRow("two") << "AA, KK:0.5, QQ:0.25" << 2;
    // More than the legend lists: one scale bar in the first colour.
    QTest::newRow("three") << "AA, KK:0.5, QQ:0.25, JJ:0.75" << 1;
}

void TestRenderer::legendListsTheMixedFrequencies() {
    QFETCH(QString, range);
    QFETCH(int, entries);
    const QImage picture = renderHandGrid(parseRange(range));
    // Right of the grid, under the weight slider.
    const QRect side(kGridOrigin.x() + kGridSide + 1, 240, picture.width() - kGridSide - 6, 160);
    for (int entry = 0; entry < kLegendFrequencies; ++entry) {
        const int pixels = countColour(picture, side, mixedBarColour(entry));
        // Comparing the two conditions tests both directions: a listed entry must have more than
        // 50 pixels of its colour, and an unlisted one at most 50, which leaves room for a few
        // stray blended pixels.
        QVERIFY2((pixels > 50) == (entry < entries), qPrintable(QString::number(pixels)));
    }
    QCOMPARE(hasInk(picture, side.adjusted(0, 0, 0, 0)), entries > 0);
}

// A chart with more distinct frequencies than the legend lists writes each
// mixed hand's percent in its cell (the label moves up) and draws every bar
// in the first colour; with two, the cells carry no percent.
void TestRenderer::manyMixedFrequenciesInTheCells() {
    // AA is left out because a weight of 1 is not mixed. With three values 0.75 stands third in
    // the list but still gets entry 0, as all bars then share the first colour; a frequency that
    // is not in the list gives -1.
    const std::vector<double> three = mixedFrequencies(parseRange("AA, KK:0.5, QQ:0.25, JJ:0.75"));
    QCOMPARE(three, (std::vector<double>{0.25, 0.5, 0.75}));
    QVERIFY(percentInCells(three));
    QCOMPARE(barColourEntry(three, 0.75), 0);
    QCOMPARE(barColourEntry(three, 1.0), -1);
    // KK and JJ both have 0.75, so the list holds two values and 0.75 is entry 1, its place in
    // rising order.
    const std::vector<double> two = mixedFrequencies(parseRange("AA, KK:0.75, QQ:0.25, JJ:0.75"));
    QCOMPARE(two, (std::vector<double>{0.25, 0.75}));
    QVERIFY(!percentInCells(two));
    QCOMPARE(barColourEntry(two, 0.75), 1);
    QCOMPARE(barColourEntry(two, 0.5), -1);

    const int kk = handIndexByName(u"KK");
    const QRect cell = handCellRect(kk);
    // A strip 7 pixels high, 15 below the cell's top and 4 in from each side, where the percent is
    // written when the cells carry one.
    const QRect percentArea(cell.left() + 4, cell.top() + 15, cell.width() - 8, 7);
    const QImage withPercent = renderHandGrid(parseRange("AA, KK:0.5, QQ:0.25, JJ:0.75"));
    // With JJ played all the time just 0.25 and 0.5 remain, so the legend takes over and the KK
    // cell has no percent.
    const QImage withLegend = renderHandGrid(parseRange("AA, KK:0.5, QQ:0.25, JJ"));
    // The reverse of hasInk: it looks for pixels lighter than 220, because the text on a pair's
    // cell is white.
    const auto lightInk = [](const QImage& picture, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixelColor(x, y).lightness() > 220)
                    return true;
        return false;
    };
    QVERIFY(lightInk(withPercent, percentArea)); // white text on the blue pair
    QVERIFY(!lightInk(withLegend, percentArea));
    QCOMPARE(rbtest::readHandCell(withPercent, handIndexByName(u"JJ")).barColour, 0);
    QCOMPARE(rbtest::readHandCell(withLegend, kk).barColour, 1);
}

// In-range colours are strong, out-of-range ones washed out, and each kind
// keeps its hue: blue pairs, yellow suited, red-orange offsuit.
void TestRenderer::cellColoursAreTellable() {
    // The hue ranges are in degrees and do not overlap, so a colour that passes for one kind fails
    // for the others. Qt reports a hue of -1 for pure grey, so a pale colour faded to grey fails
    // as well.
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
    // This is well above the distance of 24 that countColour accepts, which keeps the bars of one
    // legend entry from being counted for the other.
    QVERIFY(rbtest::colourDistance(mixedBarColour(0), mixedBarColour(1)) > 100);
}

// A pair has 6 combos, a suited hand 4 and an offsuit hand 12, out of 1326 in all; AA is 6 / 1326
// = 0.452%.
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
    // 30 for TT+, 16 for AKs-ATs, 12 for AKo and 2 for half of KQs make exactly 60. The caption
    // still shows decimals, since a mixed hand in the range decides that and not the total.
    QTest::newRow("mixed, whole total") << "TT+, AKs-ATs, AKo, KQs:0.5"
                                        << "60.00 комбинации в префлоп-спектре"
                                        << "4.52%";
    // 78 + 48 + 36 + 0.75 * 12 + 0.5 * 4 = 173.
    QTest::newRow("mixed") << "22+, A2s+, AKo-AJo, KQo:0.75, 76s:0.5"
                           << "173.00 комбинации в префлоп-спектре"
                           << "13.0%";
    QTest::newRow("quarter combos") << "AA:0.25, KK, QQ, JJ, TT"
                                    << "25.50 комбинации в префлоп-спектре"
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

// Russian agrees the noun with the last digits: 1 and 21 take the
// nominative singular, 2-4 and 22-24 the genitive singular, 0, 5-20 and
// 11-14 at any hundred the genitive plural; a count with decimals takes
// the genitive singular.
void TestRenderer::comboNounAgreesWithTheCount_data() {
    QTest::addColumn<double>("combos");
    QTest::addColumn<bool>("fractional");
    QTest::addColumn<QString>("caption");
    // Builds the expected caption from the same count and flag that the test passes on: two
    // decimals when fractional, otherwise the rounded whole number.
    const auto row = [](const char* name, double combos, bool fractional, const char* noun) {
        const QString number =
            fractional ? QString::number(combos, 'f', 2) : QString::number(qRound(combos));
        QTest::newRow(name) << combos << fractional
                            << number + ' ' + QString::fromUtf8(noun) + " в префлоп-спектре";
    };
    row("1", 1, false, "комбинация");
    row("21", 21, false, "комбинация");
    row("101", 101, false, "комбинация");
    row("11", 11, false, "комбинаций");
    // The last two digits come before the last one: 111 ends in 11 and takes the plural, while 101
    // above ends in 01 and takes the singular.
    row("111", 111, false, "комбинаций");
    row("2", 2, false, "комбинации");
    row("482", 482, false, "комбинации");
    row("104", 104, false, "комбинации");
    row("12", 12, false, "комбинаций");
    row("14", 14, false, "комбинаций");
    row("114", 114, false, "комбинаций");
    row("0", 0, false, "комбинаций");
    row("5", 5, false, "комбинаций");
    row("380", 380, false, "комбинаций");
    row("1326", 1326, false, "комбинаций");
    row("171.50", 171.5, true, "комбинации");
    // The flag decides, not the value: 1.0 marked fractional takes the genitive singular, unlike
    // the plain 1 in the first row.
    row("1.00", 1.0, true, "комбинации");
    row("5.25", 5.25, true, "комбинации");
}

void TestRenderer::comboNounAgreesWithTheCount() {
    QFETCH(double, combos);
    QFETCH(bool, fractional);
    QTEST(comboCaption(combos, fractional), "caption");
}

// Leading zeros are not significant, so 0.09955 keeps four decimals. Where rounding adds a digit
// in front, a decimal has to go: 9.996 becomes 10.0 and not 10.00. Zero has no significant digit
// and is written bare.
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
    // The rb:: is needed: inside the class the bare name finds this slot, which takes no argument.
    QCOMPARE(rb::threeSignificantDigits(value), text);
}

// The caption and the share box under the grid change with the range, the
// rest of the picture does not.
void TestRenderer::shareTextsAreDrawn() {
    // AA and KK have 6 combos each, so their caption and share must match pixel for pixel although
    // different cells are filled. Together they have 12, which changes both texts.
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
            // Dropping the top row and left column of each header keeps a border line there from
            // passing for text.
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
    // Integer division makes this hold only for a height divisible by 3 (36 passes, 37 would give
    // 36), so the loop below can cut the area into three equal lines. A height of 0 would pass
    // here but fail the ink check.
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
    // An empty rectangle in the layout stands for a part the table does not have.
    QVERIFY(callerLayout.legend.isEmpty());
    QVERIFY(callerLayout.footnotes.isEmpty());
    // The first row under the table; from there to the bottom edge the caller picture must hold
    // nothing dark.
    const int below = callerLayout.table().bottom() + 1;
    QVERIFY(
        !hasInk(callerPicture, QRect(0, below, kCallerSize.width(), kCallerSize.height() - below)));
}

// Unlike the guiless main, this one creates a GUI application object, which Qt needs for fonts and
// for drawing text.
QTEST_MAIN(TestRenderer)
#include "test_renderer.moc"
