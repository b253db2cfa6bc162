// Drawing the chart pictures: hand grids (cells, mixed bars, legend, the
// combo texts) and stack tables (cell texts, footnote marks, legend and
// footnotes on the Pusher table only); the words of the hand grids and of
// the All actions picture in each language of the pictures.

#include "ChartDataFixtures.h"
#include "ChartProbe.h"
#include "charts/ChartCatalogue.h"
#include "charts/ChartWords.h"
#include "charts/Decision.h"
#include "charts/DecisionRenderer.h"
#include "charts/HandGridRenderer.h"
#include "charts/HandQuery.h"
#include "charts/StackTableRenderer.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"
#include "hands/RangeNotation.h"

#include <QFontMetrics>
#include <QSet>
#include <QtTest>

#include <algorithm>

using namespace rb;
using rbtest::checkHandGrid;

// Data-driven tests carry each column through Qt's meta-type system, so the language enum has to
// be known there before addColumn<PictureLanguage> and QFETCH can pass it. The macro has to stand
// outside any namespace, hence the full name rb::PictureLanguage.
Q_DECLARE_METATYPE(rb::PictureLanguage)

namespace {

using rbtest::kMarkedHands;
using rbtest::pushFoldCsv;

// Counts the pixels close to a colour: a distance of up to 24 still matches, so slight blending is
// accepted. QRect's bottom() and right() are the last row and column inside the rectangle, hence
// <= in both loops; an empty area counts 0. The area has to lie inside the picture, since
// pixelColor outside it gives an invalid colour.
int countColour(const QImage& picture, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += rbtest::colourDistance(picture.pixelColor(x, y), colour) <= 24;
    return count;
}

// True as soon as one pixel has an HSL lightness below 160 (of 255). That is not only dark text: a
// fully saturated fill such as pure yellow has a lightness of about 127 and counts too. White text
// never counts, which is why the test of the percents in the cells brings its own search for light
// pixels.
bool hasInk(const QImage& picture, const QRect& area) {
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (picture.pixelColor(x, y).lightness() < 160)
                return true;
    return false;
}

} // namespace

// The tests draw a chart into a QImage and judge the pixels, either with the rbtest probes or by
// counting colours and ink in a rectangle; others ask the text, colour and word functions
// directly. Qt Test runs initTestCase first, then each slot once per row of the _data slot of the
// same name. The class has no members, so no test depends on what another one left behind.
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
    void wordsDifferOnlyWhereTheyAreWritten_data();
    void wordsDifferOnlyWhereTheyAreWritten();
    void wordsFitTheirPlaces_data();
    void wordsFitTheirPlaces();
    void everyActionHasItsRussianWord();
    void allActionsWordsFollowTheLanguage();
    void threeSignificantDigits_data();
    void threeSignificantDigits();
    void shareTextsAreDrawn();
    void stackTablesShowTheirCells();
    void legendAndFootnotesOnPusherOnly();
};

void TestRenderer::initTestCase() {
    // A failure in initTestCase keeps Qt Test from running the other slots, so an empty font
    // family shows up as this one failure and not as a string of faults in pictures whose text
    // came out wrong.
    QVERIFY(!chartFontFamily().isEmpty());
}

// The rows go from an empty range to all 169 hands, at the default size and at sizes from 456x473
// to 462x479, so the cells are also checked where the picture is a few pixels smaller or larger.
void TestRenderer::handGridShowsTheRange_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QSize>("size");
    QTest::newRow("empty") << "" << kHandGridSize;
    QTest::newRow("one hand of each kind") << "AA, AKs, AKo" << kHandGridSize;
    QTest::newRow("bottom corner") << "22, 32s, 32o, A2o" << QSize(456, 473);
    QTest::newRow("one mixed frequency") << "QQ+, AKs, AQs:0.5, 76s:0.5, KQo:0.5" << kHandGridSize;
    QTest::newRow("two mixed frequencies")
        << "TT+, 99:0.25, AJs+, ATs:0.75, KQs:0.25, A5s:0.75, AQo+, AJo:0.25" << QSize(462, 479);
    // Seven distinct frequencies, picked for their edges: 0.01 and 0.99 lie next to never and
    // always and must still be drawn as mixed, and 0.125 is not a whole percent.
    QTest::newRow("many mixed frequencies")
        << "QQ+, JJ:0.89, AKs, AQs:0.16, KQs:0.01, 76s:0.4, T9o:0.71, 22:0.125, K2o:0.99"
        << QSize(459, 475);
    QTest::newRow("every hand") << "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, "
                                   "52s+, 42s+, 32s, A2o+, K2o+, Q2o+, J2o+, T2o+, 92o+, 82o+, "
                                   "72o+, 62o+, 52o+, 42o+, 32o"
                                << kHandGridSize;
}

void TestRenderer::handGridShowsTheRange() {
    QFETCH(QString, range);
    QFETCH(QSize, size);
    const RangeWeights weights = parseRange(range);
    // Both languages are checked against the same weights. checkHandGrid returns a description of
    // the first thing that does not match, or an empty string, so the fault itself becomes the
    // failure message.
    for (PictureLanguage language : kPictureLanguages) {
        const QImage picture = renderHandGrid(weights, language, size);
        QCOMPARE(picture.size(), size);
        const QString fault = checkHandGrid(picture, weights);
        QVERIFY2(fault.isEmpty(), qPrintable(fault));
    }
}

// The probe must notice a cell drawn for another range: the same picture
// checked against a range differing in one hand, or in one frequency.
void TestRenderer::misdrawnCellIsCaught() {
    const RangeWeights drawn = parseRange("JJ+, AKs, AQs:0.5, KQo:0.25");
    const QImage picture = renderHandGrid(drawn, PictureLanguage::Russian);
    // The picture has to pass for its own range first: a probe that rejected everything would
    // satisfy all the negative checks that follow.
    QVERIFY(checkHandGrid(picture, drawn).isEmpty());
    // Each wrong range differs in one respect: here a hand is added, then JJ is dropped, then KQo
    // goes from mixed to always played.
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo:0.25, T9s")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("QQ+, AKs, AQs:0.5, KQo:0.25")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo")).isEmpty());
    // The two frequencies change places, so the set of distinct ones stays 0.25 and 0.5 and the
    // legend would be the same. Only the bars in the cells of AQs and KQo can give this away.
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.25, KQo:0.5")).isEmpty());
    QVERIFY(!checkHandGrid(picture, parseRange("JJ+, AKs, AQs:0.5, KQo:0.75")).isEmpty());
    // With the percents in the cells, 16 % and 17 % have bars of one length:
    // the percent written in the cell tells them apart.
    const RangeWeights many = parseRange("AA, KK:0.16, QQ:0.5, JJ:0.75");
    const QImage manyPicture = renderHandGrid(many, PictureLanguage::Russian);
    QVERIFY(checkHandGrid(manyPicture, many).isEmpty());
    QVERIFY(!checkHandGrid(manyPicture, parseRange("AA, KK:0.17, QQ:0.5, JJ:0.75")).isEmpty());
}

// Both bounds are inclusive, in pixels. For 1 % they are both 1: a share of 30 pixels would be
// 0.3, yet the bar must not vanish. For 67 % the share would be 20, but the row allows 17 to 19;
// taken together the bands fit a full bar of about 26 to 28 pixels, a little shorter than the cell
// is wide.
void TestRenderer::barLengthFollowsFrequency_data() {
    QTest::addColumn<double>("frequency");
    QTest::addColumn<int>("shortest");
    QTest::addColumn<int>("longest");
    // The cell is 30 pixels wide: half at 50 %, nearly all of it at 90 %.
    QTest::newRow("1%") << 0.01 << 1 << 1;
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
    // The braces set every weight to zero, so T9s is the only hand with a bar.
    RangeWeights weights{};
    const int hand = handIndexByName(u"T9s");
    weights[size_t(hand)] = frequency;
    const rbtest::CellReading cell =
        rbtest::readHandCell(renderHandGrid(weights, PictureLanguage::Russian), hand);
    // One distinct frequency in the whole range means the first bar colour, whatever the frequency
    // is.
    QCOMPARE(cell.barColour, 0);
    QVERIFY2(cell.barLength >= shortest && cell.barLength <= longest,
             qPrintable(QString::number(cell.barLength)));
}

// The expected number counts distinct frequencies and not hands: KK and QQ at 0.5 share one entry,
// and hands that are always played add none.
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
    const QImage picture = renderHandGrid(parseRange(range), PictureLanguage::Russian);
    // Right of the grid, under the weight slider.
    const QRect side(kGridOrigin.x() + kGridSide + 1, 240, picture.width() - kGridSide - 6, 160);
    // Every colour the legend can use is tested both ways: present for the entries expected,
    // absent for the rest. With three frequencies the expected number is 1, so the first colour
    // must show up and the second must not. More than 50 pixels are asked for, so that a few stray
    // blended ones do not pass for a bar.
    for (int entry = 0; entry < kLegendFrequencies; ++entry) {
        const int pixels = countColour(picture, side, mixedBarColour(entry));
        QVERIFY2((pixels > 50) == (entry < entries), qPrintable(QString::number(pixels)));
    }
    // Without mixed hands the area must be blank altogether: a heading or a percent left standing
    // without its bar would slip past the colour counts. The adjustment by zeros leaves the
    // rectangle as it is.
    QCOMPARE(hasInk(picture, side.adjusted(0, 0, 0, 0)), entries > 0);
}

// A chart with more distinct frequencies than the legend lists writes each
// mixed hand's percent in its cell (the label moves up) and draws every bar
// in the first colour; with two, the cells carry no percent.
void TestRenderer::manyMixedFrequenciesInTheCells() {
    // The list is sorted, without duplicates, and leaves out hands that are always played: AA, at
    // 1.0, is not in it.
    const std::vector<double> three = mixedFrequencies(parseRange("AA, KK:0.5, QQ:0.25, JJ:0.75"));
    QCOMPARE(three, (std::vector<double>{0.25, 0.5, 0.75}));
    QVERIFY(percentInCells(three));
    // 0.75 is the third frequency of the list but gets entry 0, because all bars share the first
    // colour once the percents are in the cells. A hand played always has no bar, which is -1.
    QCOMPARE(barColourEntry(three, 0.75), 0);
    QCOMPARE(barColourEntry(three, 1.0), -1);
    const std::vector<double> two = mixedFrequencies(parseRange("AA, KK:0.75, QQ:0.25, JJ:0.75"));
    QCOMPARE(two, (std::vector<double>{0.25, 0.75}));
    QVERIFY(!percentInCells(two));
    // With two frequencies the entry is the position in the sorted list, so 0.75 is 1. A frequency
    // that is not in the list gives -1 and not the nearest entry.
    QCOMPARE(barColourEntry(two, 0.75), 1);
    QCOMPARE(barColourEntry(two, 0.5), -1);

    const int kk = handIndexByName(u"KK");
    const QRect cell = handCellRect(kk);
    // A strip 7 pixels high, starting 15 below the top of the cell and 4 in from either side. The
    // KK label must stay out of it when there is no percent, or the check on the second picture
    // fails.
    const QRect percentArea(cell.left() + 4, cell.top() + 15, cell.width() - 8, 7);
    const QImage withPercent =
        renderHandGrid(parseRange("AA, KK:0.5, QQ:0.25, JJ:0.75"), PictureLanguage::Russian);
    // Only JJ differs from the picture before: played always, it leaves two frequencies and the
    // chart goes back to the legend. KK stays at 0.5 in both, so its cell can be compared.
    const QImage withLegend =
        renderHandGrid(parseRange("AA, KK:0.5, QQ:0.25, JJ"), PictureLanguage::Russian);
    const auto lightInk = [](const QImage& picture, const QRect& area) {
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (picture.pixelColor(x, y).lightness() > 220)
                    return true;
        return false;
    };
    QVERIFY(lightInk(withPercent, percentArea)); // white text on the blue pair
    QVERIFY(!lightInk(withLegend, percentArea));
    // JJ is mixed at 0.75, the highest of three frequencies, and still has the first colour; KK at
    // 0.5 is the second of two and has the second colour.
    QCOMPARE(rbtest::readHandCell(withPercent, handIndexByName(u"JJ")).barColour, 0);
    QCOMPARE(rbtest::readHandCell(withLegend, kk).barColour, 1);
}

// In-range colours are strong, out-of-range ones washed out, and each kind
// keeps its hue: blue pairs, yellow suited, red-orange offsuit.
void TestRenderer::cellColoursAreTellable() {
    // Hues in degrees. The three bands do not overlap, so no two kinds of hand can share a hue.
    const std::pair<HandKind, std::pair<int, int>> hues[] = {
        {HandKind::Pair, {200, 230}}, {HandKind::Suited, {35, 55}}, {HandKind::Offsuit, {5, 25}}};
    for (const auto& [kind, hue] : hues) {
        const QColor strong = handCellColour(kind, true), pale = handCellColour(kind, false);
        QVERIFY(strong.hsvSaturation() > 150);
        // Saturation and value run from 0 to 255, so the pale colours are close to white. They may
        // not be plain grey, though: hsvHue is -1 for a colour without hue, and the hue check
        // would fail.
        QVERIFY(pale.hsvSaturation() < 60);
        QVERIFY(pale.value() > 230);
        for (const QColor& c : {strong, pale})
            QVERIFY2(c.hsvHue() >= hue.first && c.hsvHue() <= hue.second, qPrintable(c.name()));
    }
    // Far above the distance of 24 that countColour accepts, so the legend test does not take one
    // bar colour for the other.
    QVERIFY(rbtest::colourDistance(mixedBarColour(0), mixedBarColour(1)) > 100);
}

// A pair has 6 combos, a suited hand 4 and an offsuit hand 12, and the share is taken of all 1326.
// The count has two decimals as soon as one hand is mixed, even if the sum is whole.
void TestRenderer::comboTexts_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("russian");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("percent");
    QTest::newRow("one pair") << "AA"
                              << "6 комбинаций в префлоп-спектре"
                              << "6 combinations in the preflop range"
                              << "0.452%";
    QTest::newRow("pairs") << "22+"
                           << "78 комбинаций в префлоп-спектре"
                           << "78 combinations in the preflop range"
                           << "5.88%";
    // 30 combos of pairs, 16 suited, 12 for AKo and half of the 4 of KQs make 60. Because KQs is
    // mixed, the text is "60.00", and the Russian noun follows the form for decimals.
    QTest::newRow("mixed, whole total") << "TT+, AKs-ATs, AKo, KQs:0.5"
                                        << "60.00 комбинации в префлоп-спектре"
                                        << "60.00 combinations in the preflop range"
                                        << "4.52%";
    QTest::newRow("mixed") << "22+, A2s+, AKo-AJo, KQo:0.75, 76s:0.5"
                           << "173.00 комбинации в префлоп-спектре"
                           << "173.00 combinations in the preflop range"
                           << "13.0%";
    // A quarter of the 6 combos of AA is 1.5; with 24 from the four full pairs that makes 25.5.
    QTest::newRow("quarter combos") << "AA:0.25, KK, QQ, JJ, TT"
                                    << "25.50 комбинации в префлоп-спектре"
                                    << "25.50 combinations in the preflop range"
                                    << "1.92%";
    QTest::newRow("nothing") << ""
                             << "0 комбинаций в префлоп-спектре"
                             << "0 combinations in the preflop range"
                             << "0%";
    // 13 pairs, 78 suited and 78 offsuit hands: 78 + 312 + 936 = 1326, the only row that reaches
    // 100 %.
    QTest::newRow("everything")
        << "22+, A2s+, K2s+, Q2s+, J2s+, T2s+, 92s+, 82s+, 72s+, 62s+, 52s+, 42s+, 32s, A2o+, "
           "K2o+, Q2o+, J2o+, T2o+, 92o+, 82o+, 72o+, 62o+, 52o+, 42o+, 32o"
        << "1326 комбинаций в префлоп-спектре"
        << "1326 combinations in the preflop range"
        << "100%";
}

void TestRenderer::comboTexts() {
    QFETCH(QString, range);
    QFETCH(QString, russian);
    QFETCH(QString, english);
    QFETCH(QString, percent);
    const RangeWeights weights = parseRange(range);
    QCOMPARE(comboCaption(weights, PictureLanguage::Russian), russian);
    QCOMPARE(comboCaption(weights, PictureLanguage::English), english);
    // The bare count must be the same text as the number that opens the caption, so the expected
    // value is cut from the Russian caption at its first space.
    QCOMPARE(comboCountText(weights), russian.section(u' ', 0, 0));
    QCOMPARE(rangePercentText(weights), percent);
}

// Russian agrees the noun with the last digits: 1 and 21 take the
// nominative singular, 2-4 and 22-24 the genitive singular, 0, 5-20 and
// 11-14 at any hundred the genitive plural; a count with decimals takes
// the genitive singular. English has the singular for exactly one
// combination only: 21 and 1.00 (a count with decimals) take the plural.
void TestRenderer::comboNounAgreesWithTheCount_data() {
    QTest::addColumn<double>("combos");
    QTest::addColumn<bool>("fractional");
    QTest::addColumn<PictureLanguage>("language");
    QTest::addColumn<QString>("caption");
    // Builds the expected caption from the number and the noun, so a row states only what varies.
    // The number is written as the caption must write it: two decimals for a fractional count,
    // otherwise rounded to a whole one.
    const auto row = [](const char* name, double combos, bool fractional, const char* noun) {
        const QString number =
            fractional ? QString::number(combos, 'f', 2) : QString::number(qRound(combos));
        QTest::newRow(name) << combos << fractional << PictureLanguage::Russian
                            << number + ' ' + QString::fromUtf8(noun) + " в префлоп-спектре";
    };
    // 101 and 111 both end in 1 but take different nouns, as do 104 and 114: the rule has to look
    // at the last two digits before the last one.
    row("1", 1, false, "комбинация");
    row("21", 21, false, "комбинация");
    row("101", 101, false, "комбинация");
    row("11", 11, false, "комбинаций");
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
    row("1.00", 1.0, true, "комбинации");
    row("5.25", 5.25, true, "комбинации");
    // The rows give the whole English text, and the "en" in their names keeps them apart from the
    // Russian rows for the same counts.
    const auto english = [](const char* name, double combos, bool fractional, const char* text) {
        QTest::newRow(name) << combos << fractional << PictureLanguage::English
                            << QString::fromLatin1(text);
    };
    english("en 1", 1, false, "1 combination in the preflop range");
    english("en 2", 2, false, "2 combinations in the preflop range");
    english("en 0", 0, false, "0 combinations in the preflop range");
    english("en 11", 11, false, "11 combinations in the preflop range");
    english("en 21", 21, false, "21 combinations in the preflop range");
    english("en 101", 101, false, "101 combinations in the preflop range");
    english("en 1326", 1326, false, "1326 combinations in the preflop range");
    english("en 1.00", 1.0, true, "1.00 combinations in the preflop range");
    english("en 0.50", 0.5, true, "0.50 combinations in the preflop range");
    english("en 171.50", 171.5, true, "171.50 combinations in the preflop range");
    // A whole count drawn from a sum of shares that rounds to one.
    english("en 0.9999999", 0.9999999, false, "1 combination in the preflop range");
}

// Calls the overload that takes a count and a flag for decimals, so that counts such as 1 or 21
// can be tried, which no range of whole hands adds up to. QTEST compares with the "caption" column
// of the current row, so that column is not fetched here.
void TestRenderer::comboNounAgreesWithTheCount() {
    QFETCH(double, combos);
    QFETCH(bool, fractional);
    QFETCH(PictureLanguage, language);
    QTEST(comboCaption(combos, fractional, language), "caption");
}

// The two languages' pictures of a range are one picture but for its words:
// the title and the weight label, the caption under the grid, and the
// words under the bar scale of a chart that writes its percents in the
// cells. Everything else (the cells, bars, legend entries, sliders, boxes)
// is the same to the pixel.
void TestRenderer::wordsDifferOnlyWhereTheyAreWritten_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QSize>("size");
    QTest::newRow("no mixed hand") << "QQ+, AKs, AKo" << kHandGridSize;
    QTest::newRow("nothing, narrowest") << "" << QSize(456, 473);
    QTest::newRow("two mixed frequencies, widest")
        << "TT+, 99:0.25, AJs+, ATs:0.75, KQs:0.25" << QSize(462, 479);
    QTest::newRow("percents in the cells")
        << "AA, KK:0.5, QQ:0.25, JJ:0.75, 87s:0.33, AKo:0.01" << kHandGridSize;
    QTest::newRow("percents in the cells, narrowest")
        << "AA, KK:0.5, QQ:0.25, JJ:0.75" << QSize(456, 473);
}

void TestRenderer::wordsDifferOnlyWhereTheyAreWritten() {
    QFETCH(QString, range);
    QFETCH(QSize, size);
    const RangeWeights weights = parseRange(range);
    const QImage russian = renderHandGrid(weights, PictureLanguage::Russian, size);
    const QImage english = renderHandGrid(weights, PictureLanguage::English, size);
    const rbtest::HandGridWordAreas areas = rbtest::handGridWordAreas(size);
    std::vector<QRect> words{areas.captionRow, areas.underGrid};
    // The words under the bar scale exist only when the percents are in the cells. Allowing that
    // area in every row would hide a legend that changes with the language.
    if (percentInCells(mixedFrequencies(weights)))
        words.push_back(areas.underBarScale);
    const QString fault = rbtest::checkDifferOnlyIn(russian, english, words, words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    // Two equal pictures could both be wrong. The English one is checked against the range, and
    // the comparison before carries the result over to the Russian cells.
    QVERIFY(checkHandGrid(english, weights).isEmpty());
}

// Each word stands in its place in either language, at the narrowest size
// a chart picture has, with the longest text it ever takes: nothing runs
// into its neighbour or off the picture.
void TestRenderer::wordsFitTheirPlaces_data() {
    QTest::addColumn<PictureLanguage>("language");
    QTest::newRow("Russian") << PictureLanguage::Russian;
    QTest::newRow("English") << PictureLanguage::English;
}

void TestRenderer::wordsFitTheirPlaces() {
    QFETCH(PictureLanguage, language);
    const ChartWords& words = chartWords(language);
    // Measures with chartFont, the charts' own font. The positions and sizes below are written out
    // as numbers, so a change to the layout has to be repeated here, or the test goes on measuring
    // the old places.
    const auto width = [](const QString& text, int pixels, bool bold) {
        return QFontMetrics(chartFont(pixels, bold)).horizontalAdvance(text);
    };
    constexpr int kNarrowest = 456;
    // 456 - 5 - 46 = 405. The weight label ends 6 pixels before that, at 399, and grows to the
    // left, towards the title; at least 8 pixels must remain between the two.
    const int weightBoxLeft = kNarrowest - 5 - 46;
    const int titleRight = 119 + width(words.startingHands, 12, true);
    const int weightLeft = weightBoxLeft - 6 - width(words.weight, 11, true);
    QVERIFY2(titleRight + 8 <= weightLeft,
             qPrintable(QString("%1, %2").arg(titleRight).arg(weightLeft)));
    const int side = kNarrowest - (kGridOrigin.x() + kGridSide);
    for (const QString& line : words.frequencyInCell.split(u'\n'))
        QVERIFY2(width(line, 9, false) <= side, qPrintable(line));
    QCOMPARE(words.frequencyInCell.count(u'\n'), 1); // two lines, as the legend has room for
    // With two decimals a count just under the full 1326 has the most characters. It may take up
    // 456 - 90 = 366 pixels.
    const QString longestCaption = comboCaption(1325.75, true, language);
    QVERIFY2(width(longestCaption, 11, false) <= kNarrowest - 90, qPrintable(longestCaption));
    // The All actions picture: the title with a number of three digits on
    // one line, the line under the grid on two.
    const QString title = words.allActions + words.numberFramed.arg(100);
    QVERIFY2(width(title, 12, true) <= kNarrowest - kGridOrigin.x(), qPrintable(title));
    // Lets Qt wrap the text at 446 pixels and measures the height it needs; more than 30 pixels
    // would mean more lines than there is room for.
    const QRect footnote = QFontMetrics(chartFont(10))
                               .boundingRect(QRect(0, 0, kNarrowest - 10, 100), Qt::TextWordWrap,
                                             words.allActionsFootnote);
    QVERIFY2(footnote.height() <= 30, qPrintable(QString::number(footnote.height())));
}

// The Russian pictures name every action of the book in Russian, in the
// words of the Russian notes; the English ones by the program's own names.
void TestRenderer::everyActionHasItsRussianWord() {
    // A set, because many decisions use the same action names. The passive action is asked for
    // only where the decision has one.
    QSet<QString> actions;
    for (const Decision& d : allDecisions()) {
        for (Pick pick : {Pick::Aggressive, Pick::Passive, Pick::Rest}) {
            if (pick != Pick::Passive || d.hasPassive())
                actions.insert(d.actionName(pick));
        }
    }
    // Two names that must have turned up: with an empty set the loop below would pass without
    // checking anything.
    QVERIFY(actions.contains("3-bet") && actions.contains("Fold/overlimp"));
    for (const QString& action : actions) {
        QCOMPARE(actionWord(action, PictureLanguage::English), action);
        const QString russian = actionWord(action, PictureLanguage::Russian);
        // Digits and hyphens belong to neither script, so "3-бет" passes. An untranslated or
        // half-translated name fails on its Latin letters, an empty one for want of Cyrillic.
        const bool cyrillic = std::any_of(russian.begin(), russian.end(), [](QChar c) {
            return c.script() == QChar::Script_Cyrillic;
        });
        const bool latin = std::any_of(russian.begin(), russian.end(),
                                       [](QChar c) { return c.script() == QChar::Script_Latin; });
        QVERIFY2(cyrillic && !latin, qPrintable(action + " -> " + russian));
    }
    QCOMPARE(actionWord("3-bet", PictureLanguage::Russian), QString::fromUtf8("3-бет"));
    QCOMPARE(actionWord("Fold/overlimp", PictureLanguage::Russian),
             QString::fromUtf8("Фолд/оверлимп"));
}

// The All actions picture in the two languages: the cells are the same,
// the title, the legend's names and the line under the grid are not; at
// the scaled sizes too.
void TestRenderer::allActionsWordsFollowTheLanguage() {
    const QString charts[] = {"CH1_CC_BUVSCO", "CH1_IL_CO_4BB_1BBN", "CH1_LL_SB_LIMP_VS_LIMPERS",
                              "CH1_IL_BB_ISO_OOP_5BB_1BBN"};
    const int gridRight = kGridOrigin.x() + kGridSide;
    const int gridBottom = kGridOrigin.y() + kGridSide;
    for (const QString& chart : charts) {
        const Decision decision = decisionForChart(chart);
        const QSize size = chartPictureSize(chart);
        const QImage russian =
            renderDecision(decision, builtInRanges(), 37, size, PictureLanguage::Russian);
        const QImage english =
            renderDecision(decision, builtInRanges(), 37, size, PictureLanguage::English);
        // The three areas cover everything above, to the right of and below the grid. What
        // remains, the cells above all, has to be the same in both pictures.
        const QRect title(0, 0, size.width(), kGridOrigin.y());
        const QRect legend(gridRight + 1, kGridOrigin.y(), size.width() - gridRight - 1, kGridSide);
        const QRect footnote(0, gridBottom + 1, size.width(), size.height() - gridBottom - 1);
        const QString fault = rbtest::checkDifferOnlyIn(russian, english, {title, legend, footnote},
                                                        {title, legend, footnote});
        QVERIFY2(fault.isEmpty(), qPrintable(chart + ": " + fault));
        // The names stay inside the picture: the legend's last column is blank.
        for (const QImage& picture : {russian, english}) {
            const QRect edge(size.width() - 1, kGridOrigin.y(), 1, kGridSide);
            QVERIFY2(!hasInk(picture, edge), qPrintable(chart));
        }
    }
    // At these sizes the picture is scaled and the areas above no longer fit, so the test asks
    // only that the language still makes a difference.
    for (QSize size : {QSize(324, 276), QSize(800, 600)}) {
        const Decision decision = decisionForChart("CH1_CC_BUVSCO");
        QVERIFY(renderDecision(decision, builtInRanges(), 37, size, PictureLanguage::Russian) !=
                renderDecision(decision, builtInRanges(), 37, size, PictureLanguage::English));
    }
}

// The carry rows catch a number of decimals chosen before rounding: 9.996 has two decimals at
// first, which would give "10.00" and not "10.0", and 99.96 would give "100.0". Zeros after the
// point do not count as digits, and zero, which has no first significant digit, is plain "0".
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
    // The qualifier is needed: inside the class the plain name means this test slot, which hides
    // the function under test.
    QCOMPARE(rb::threeSignificantDigits(value), text);
}

// The caption and the share box under the grid change with the range, the
// rest of the picture does not.
void TestRenderer::shareTextsAreDrawn() {
    // AA and KK both have 6 combos, so their texts must match although the cells differ; together
    // they have 12, and both texts must change.
    const QImage a = renderHandGrid(parseRange("AA"), PictureLanguage::Russian);
    const QImage b = renderHandGrid(parseRange("KK"), PictureLanguage::Russian);
    const QImage c = renderHandGrid(parseRange("AA, KK"), PictureLanguage::Russian);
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
        // Only the copy changes; the picture still shows the first table. The text must differ
        // from what the test data gives for T8o in either table, or the check would rightly find
        // no fault.
        other.cells[size_t(handIndexByName(u"T8o"))] = "20+";
        QVERIFY(!rbtest::checkStackTable(picture, other).isEmpty());
        const StackTableLayout layout = stackTableLayout(table, size);
        QVERIFY(QRect(QPoint(0, 0), size).contains(layout.table()));
        QVERIFY(hasInk(picture, layout.title));
        for (int i = 0; i < kRankCount; ++i) {
            // The left and top edges are cut off by one pixel, so a border line drawn there cannot
            // pass for the header's text.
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
    // Integer division drops the remainder, so this holds only for a height divisible by 3: 36
    // passes, 37 gives 36 and fails. The loop relies on it to cut the area into three equal lines,
    // each of which must hold text.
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
    // bottom() is the last row of the table itself, so the strip that must stay blank starts one
    // row further down.
    const int below = callerLayout.table().bottom() + 1;
    QVERIFY(
        !hasInk(callerPicture, QRect(0, below, kCallerSize.width(), kCallerSize.height() - below)));
}

// Fonts and text drawing need a running GUI application, which this main sets up before the tests.
// The moc output is included after it because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestRenderer)
#include "test_renderer.moc"
