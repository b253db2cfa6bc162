/*
 * Paints a range as a grid of hand cells with a caption row above, a slider and legend at the
 * right and the range's total below. renderHandGrid collects the distinct mixed frequencies of the
 * whole range first and hands that one list to the cells and the legend, because the list decides
 * both the bar colours and whether percents are written in the cells. handCellRect and
 * mixedBarRect hold the geometry the drawing is built on. The text functions turn counts and
 * frequencies into the strings shown. No state is kept between calls; the helpers share only the
 * painter and set the pens and fonts they write with.
 */
#include "charts/HandGridRenderer.h"

#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

// Absorbs floating-point noise: a weight this close to 0 or 1 counts as exactly that, and two
// frequencies this close count as the same one.
constexpr double kFrequencyTolerance = 1e-9;

// Strictly between never and always. Bars, percents and legend entries all hang on this test.
bool isMixed(double frequency) {
    return frequency > kFrequencyTolerance && frequency < 1.0 - kFrequencyTolerance;
}

bool anyMixed(const RangeWeights& range) {
    return std::any_of(range.begin(), range.end(), isMixed);
}

// ---- hand grid parts -------------------------------------------------------

constexpr int kCellRadius = 4;
constexpr int kGlossHeight = 13;
// 2 pixels of inset and a full bar of 26 leave 2 free at the right of a 30 pixel cell; the bar's
// rows 23 to 26 leave 3 free below it.
constexpr int kBarInset = 2;
constexpr int kBarTop = 23;
constexpr int kBarHeight = 4;
constexpr int kGridRight = kGridOrigin.x() + kGridSide;
constexpr int kGridBottom = kGridOrigin.y() + kGridSide;

void drawCellBody(QPainter& p, const QRect& cell, const QColor& base) {
    QPainterPath body;
    // The half-pixel inset puts the 1 pixel outline on pixel centres, so its straight edges stay
    // sharp under antialiasing.
    body.addRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), kCellRadius, kCellRadius);
    p.fillPath(body, base);
    // The gloss is a plain rectangle, so it is clipped to the rounded body. The clip is dropped
    // again before the outline, which would otherwise lose its outer half.
    p.save();
    p.setClipPath(body);
    QLinearGradient gloss(cell.topLeft(), QPoint(cell.left(), cell.top() + kGlossHeight));
    gloss.setColorAt(0, QColor(255, 255, 255, 130));
    gloss.setColorAt(1, QColor(255, 255, 255, 25));
    p.fillRect(QRect(cell.left(), cell.top(), cell.width(), kGlossHeight), gloss);
    p.restore();
    p.setPen(QPen(base.darker(140), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
}

void drawMixedBar(QPainter& p, int index, double frequency, const QColor& colour,
                  const QColor& cellBase) {
    // Three layers: a pale rim one pixel wider on every side, a darker track at full length, and
    // the coloured part over it. The track lets the eye judge the bar against 100 %.
    const QRect full = mixedBarRect(index, 1.0);
    p.fillRect(full.adjusted(-1, -1, 1, 1), QColor(255, 255, 255, 150));
    p.fillRect(full, cellBase.darker(125));
    p.fillRect(mixedBarRect(index, frequency), colour);
}

// With the percent written in the cell, the label moves up to make room.
constexpr int kLabelHeightOverPercent = 14;
// The percent ends at 12 + 11 = 23, just where the bar begins. Its box overlaps the label's by two
// rows, which only the boxes' margins share, as both texts are centred.
constexpr int kPercentTop = 12;
constexpr int kPercentHeight = 11;

void drawCellTexts(QPainter& p, const QRect& cell, const QColor& ink, const QString& label,
                   const QString& percent) {
    p.setFont(chartFont(10, true));
    p.setPen(ink);
    if (percent.isEmpty()) {
        // The label is centred above the bar's place in unmixed cells too, so that names line up
        // along a row whether or not a bar follows.
        p.drawText(QRect(cell.left(), cell.top(), cell.width(), kBarTop), Qt::AlignCenter, label);
        return;
    }
    p.drawText(QRect(cell.left(), cell.top(), cell.width(), kLabelHeightOverPercent),
               Qt::AlignCenter, label);
    p.setFont(chartFont(9, true));
    p.drawText(QRect(cell.left(), cell.top() + kPercentTop, cell.width(), kPercentHeight),
               Qt::AlignCenter, percent);
}

void drawBox(QPainter& p, const QRect& box, const QString& text, const QFont& font) {
    QLinearGradient fill(box.topLeft(), box.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(0xee, 0xf2, 0xf7));
    p.setPen(QPen(kFrame, 1));
    p.setBrush(fill);
    p.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    p.setFont(font);
    p.setPen(kTextDark);
    p.drawText(box, Qt::AlignCenter, text);
}

void drawDropDown(QPainter& p, const QRect& box, const QString& text) {
    // The box is drawn without text because its own text would be centred; the entry is written at
    // the left afterwards.
    drawBox(p, box, QString(), chartFont(11));
    p.setPen(kTextDark);
    // 18 pixels are kept free at the right for the 16 pixel button and its dividing line.
    p.drawText(box.adjusted(6, 0, -18, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    const QRect button(box.right() - 16, box.top() + 1, 16, box.height() - 2);
    p.setPen(QPen(kFrame, 1));
    p.drawLine(button.topLeft(), button.bottomLeft());
    const QPointF c = QRectF(button).center();
    QPainterPath arrow;
    arrow.moveTo(c.x() - 4, c.y() - 2);
    arrow.lineTo(c.x() + 4, c.y() - 2);
    arrow.lineTo(c.x(), c.y() + 3);
    arrow.closeSubpath();
    p.fillPath(arrow, kTextGrey);
}

void drawCardsIcon(QPainter& p, const QRect& icon) {
    p.setPen(Qt::NoPen);
    p.setBrush(kIconRed);
    p.drawRoundedRect(QRectF(icon), 3, 3);
    p.setFont(chartFont(13, true));
    p.setPen(Qt::white);
    p.drawText(icon.adjusted(0, -1, 0, 0), Qt::AlignCenter, QString(QChar(0x2660)));
}

void drawCaptionRow(QPainter& p, int width, const ChartWords& words) {
    // The entry here and the 100% below are fixed texts, part of the picture's look; they do not
    // depend on the range.
    drawDropDown(p, QRect(5, 3, 84, 20), QStringLiteral("No limit"));
    drawCardsIcon(p, QRect(97, 5, 16, 16));
    p.setFont(chartFont(12, true));
    p.setPen(kTextDark);
    p.drawText(QRect(119, 0, 220, 26), Qt::AlignVCenter | Qt::AlignLeft, words.startingHands);
    const QRect weightBox(width - 5 - 46, 3, 46, 20);
    drawBox(p, weightBox, QStringLiteral("100%"), chartFont(11, true));
    const QFont labelFont = chartFont(11, true);
    p.setFont(labelFont);
    p.setPen(kTextGrey);
    // Right-aligned 6 pixels before the box; a longer word grows to the left.
    const int labelWidth =
        std::max(46, QFontMetrics(labelFont).horizontalAdvance(words.weight) + 2);
    p.drawText(QRect(weightBox.left() - 6 - labelWidth, 0, labelWidth, 26),
               Qt::AlignVCenter | Qt::AlignRight, words.weight);
}

void drawSliderKnob(QPainter& p, const QRectF& knob) {
    QLinearGradient fill(knob.topLeft(), knob.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(0xdd, 0xe5, 0xf0));
    p.setPen(QPen(kPairBlue.darker(115), 1));
    p.setBrush(fill);
    p.drawRoundedRect(knob, 3, 3);
}

// The weight slider beside the grid stands at its top: the chart shows the
// whole range.
void drawWeightSlider(QPainter& p, int centreX) {
    p.setPen(Qt::NoPen);
    p.setBrush(kPairBlue);
    // Track and knob share one centre line: the track spans centreX - 2 to + 3 and the knob
    // centreX - 9.5 to + 10.5, both centred on centreX + 0.5.
    p.drawRoundedRect(QRectF(centreX - 2, kGridOrigin.y() + 6, 5, 196), 2, 2);
    drawSliderKnob(p, QRectF(centreX - 9.5, kGridOrigin.y() + 1.5, 20, 11));
}

constexpr int kLegendTop = 246;

void drawLegendEntries(QPainter& p, int left, int width, const std::vector<double>& frequencies) {
    constexpr int kEntryPitch = 38;
    for (int i = 0; i < int(frequencies.size()); ++i) {
        // Entry i has the colour mixedBarColour(i), the same index barColourEntry gives a cell.
        // The list must therefore be the sorted one the cells were drawn with. An empty list draws
        // nothing.
        const int top = kLegendTop + i * kEntryPitch;
        const int barLeft = left + (width - kMixedBarFullLength) / 2;
        p.fillRect(QRect(barLeft, top, kMixedBarFullLength, 6), mixedBarColour(i));
        p.setFont(chartFont(11, true));
        p.setPen(kTextGrey);
        p.drawText(QRect(left, top + 8, width, 16), Qt::AlignHCenter | Qt::AlignTop,
                   frequencyText(frequencies[size_t(i)]));
    }
}

// The frequencies stand in the cells; the legend shows how to read the
// bar: empty at 0 %, full at 100 %.
void drawBarScale(QPainter& p, int left, int width, const ChartWords& words) {
    const int barLeft = left + (width - kMixedBarFullLength) / 2;
    const QRect track(barLeft, kLegendTop, kMixedBarFullLength, 6);
    p.fillRect(track, kSliderPale);
    // The sample bar is half full, 13 of 26 pixels, in the one colour all bars of such a chart
    // have.
    p.fillRect(QRect(track.left(), track.top(), track.width() / 2, track.height()),
               mixedBarColour(0));
    p.setFont(chartFont(9, true));
    p.setPen(kTextGrey);
    p.drawText(QRect(left, track.bottom() + 2, width, 12), Qt::AlignHCenter | Qt::AlignTop,
               QStringLiteral("0–100%"));
    p.setFont(chartFont(9));
    p.drawText(QRect(left, track.bottom() + 15, width, 24), Qt::AlignHCenter | Qt::AlignTop,
               words.frequencyInCell);
}

void drawLegend(QPainter& p, int left, int width, const std::vector<double>& mixed,
                const ChartWords& words) {
    // Asks the same question as the cells do, so legend and cells cannot disagree about where the
    // frequencies are written.
    if (percentInCells(mixed))
        drawBarScale(p, left, width, words);
    else
        drawLegendEntries(p, left, width, mixed);
}

void drawRangeShare(QPainter& p, int width, const RangeWeights& range, PictureLanguage language) {
    p.setFont(chartFont(11));
    p.setPen(kCaptionGrey);
    p.drawText(QRect(7, kGridBottom + 2, width - 90, 16), Qt::AlignVCenter | Qt::AlignLeft,
               comboCaption(range, language));
    const QRect box(width - 5 - 62, kGridBottom + 4, 62, 26);
    drawBox(p, box, rangePercentText(range), chartFont(12, true));
    // The track ends 14 pixels before the percent box: at a width of 459 the box starts at 392 and
    // the track runs 371 pixels from 7.
    const QRect track(7, kGridBottom + 22, box.left() - 14 - 7, 5);
    const double share = std::clamp(comboCount(range) / kTotalCombos, 0.0, 1.0);
    // 171.5 combinations are 171.5 / 1326 = 0.129 of all hands, which fills 48 of 371 pixels.
    const int filled = int(std::lround(share * track.width()));
    p.setPen(Qt::NoPen);
    p.setBrush(kSliderPale);
    p.drawRoundedRect(QRectF(track), 2, 2);
    p.setBrush(kPairBlue);
    // At least 5 pixels are filled so that the rounded ends keep their shape. For an empty range
    // the 11 pixel knob, centred on the track's start, covers them.
    p.drawRoundedRect(QRectF(track.left(), track.top(), std::max(filled, 5), track.height()), 2, 2);
    drawSliderKnob(p, QRectF(track.left() + filled - 5.5, track.top() - 3.5, 11, 12));
    p.setFont(chartFont(10));
    p.setPen(kCaptionGrey);
    p.drawText(QRect(track.left(), kGridBottom + 30, 40, 13), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("0%"));
}

} // namespace

// The pitch is one pixel more than the cell, which makes the gap between cells. The last of 13
// columns starts at 5 + 12 * 31 = 377.
QRect handCellRect(int index) {
    return QRect(kGridOrigin.x() + handCol(index) * kCellPitch,
                 kGridOrigin.y() + handRow(index) * kCellPitch, kCellSize, kCellSize);
}

QRect mixedBarRect(int index, double frequency) {
    const QRect cell = handCellRect(index);
    // 0.5 gives 13 of 26 pixels. 0.01 gives 0.26, which rounds to 0 and is raised to 1 below; an
    // exact 0 keeps length 0, and 1.0 gives the full track drawMixedBar asks for.
    int length = int(std::lround(std::clamp(frequency, 0.0, 1.0) * kMixedBarFullLength));
    if (isMixed(frequency))
        length = std::max(length, 1); // a hand played 1 % of the time still shows its bar
    return QRect(cell.left() + kBarInset, cell.top() + kBarTop, length, kBarHeight);
}

QColor handCellColour(HandKind kind, bool inRange) {
    switch (kind) {
    case HandKind::Pair:
        return inRange ? kPairBlue : QColor(0xdb, 0xe7, 0xf8);
    case HandKind::Suited:
        return inRange ? QColor(0xf3, 0xc2, 0x30) : QColor(0xfc, 0xf2, 0xd2);
    case HandKind::Offsuit:
        return inRange ? QColor(0xe8, 0x57, 0x2f) : QColor(0xfb, 0xe0, 0xd9);
    }
    return Qt::white;
}

QColor handLabelColour(HandKind kind, bool inRange) {
    if (!inRange)
        return QColor(0x8a, 0x8a, 0x8a);
    // Suited cells are yellow, on which white would be hard to read; the blue and red ones take
    // white.
    return kind == HandKind::Suited ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white);
}

QColor mixedBarColour(int legendEntry) {
    return legendEntry == 0 ? QColor(0x2c, 0xb8, 0x4a) : QColor(0x4c, 0xc3, 0xf5);
}

// Collects each mixed value once, comparing with the tolerance so that the same share computed in
// two ways does not make two legend entries. Weights 0.5, 1, 0.25, 0.5 give {0.25, 0.5}.
std::vector<double> mixedFrequencies(const RangeWeights& range) {
    std::vector<double> out;
    for (double f : range) {
        const bool known = std::any_of(out.begin(), out.end(), [f](double g) {
            return std::abs(f - g) < kFrequencyTolerance;
        });
        if (isMixed(f) && !known)
            out.push_back(f);
    }
    // The order matters beyond display: a value's position here is its legend entry and its bar
    // colour.
    std::sort(out.begin(), out.end());
    return out;
}

bool percentInCells(const std::vector<double>& mixed) {
    return mixed.size() > size_t(kLegendFrequencies);
}

// `mixed` has to come from the same range as the frequency; a value not found in it gets -1 and so
// no bar. With {0.25, 0.5} a hand at 0.5 gets entry 1. With {0.25, 0.5, 0.75} every mixed hand
// gets 0, as the percent tells them apart instead of the colour.
int barColourEntry(const std::vector<double>& mixed, double frequency) {
    const auto entry = std::find_if(mixed.begin(), mixed.end(), [frequency](double f) {
        return std::abs(f - frequency) < kFrequencyTolerance;
    });
    if (!isMixed(frequency) || entry == mixed.end())
        return -1;
    return percentInCells(mixed) ? 0 : int(entry - mixed.begin());
}

void drawHandCell(QPainter& p, int index, double frequency, const std::vector<double>& mixed) {
    const QRect cell = handCellRect(index);
    const HandKind kind = handKind(index);
    const bool inRange = frequency > kFrequencyTolerance;
    drawCellBody(p, cell, handCellColour(kind, inRange));
    const int entry = barColourEntry(mixed, frequency);
    // An entry of -1 rules the percent out, so pure and unplayed hands show only their name even
    // in a chart that writes percents.
    const bool percent = entry >= 0 && percentInCells(mixed);
    drawCellTexts(p, cell, handLabelColour(kind, inRange), handName(index),
                  percent ? frequencyText(frequency) : QString());
    // The bar comes last so that it lies over the cell's body.
    if (entry >= 0)
        drawMixedBar(p, index, frequency, mixedBarColour(entry), handCellColour(kind, true));
}

QString comboCountText(const RangeWeights& range) {
    // Passes on to the overload that takes a count; the flag tells it whether the range mixes,
    // which decides how the count is written.
    return comboCountText(comboCount(range), anyMixed(range));
}

QString comboCaption(const RangeWeights& range, PictureLanguage language) {
    return comboCaption(comboCount(range), anyMixed(range), language);
}

QString threeSignificantDigits(double value) {
    // Written as a negation so that NaN ends here as well as zero and negative values; the
    // logarithm below needs a positive number.
    if (!(value > 0.0))
        return QStringLiteral("0");
    // The logarithm's whole part gives the place of the first digit: 12.93 has 1, so 2 - 1 = 1
    // decimal and "12.9"; 0.0754 has -2, so 4 decimals. Values from 100 up get none and keep all
    // their whole digits.
    int decimals = std::max(0, 2 - int(std::floor(std::log10(value))));
    // Rounding can carry into one more whole digit: 9.996 reads 10.0.
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    // Counted again from the rounded value: 9.996 first gets 2 decimals and rounds to 10, which
    // then needs only 1.
    decimals = std::max(0, 2 - int(std::floor(std::log10(rounded))));
    return QString::number(rounded, 'f', decimals);
}

QString rangePercentText(const RangeWeights& range) {
    // A single pair, 6 combinations, is 600 / 1326 = 0.4525 and reads "0.452%".
    return threeSignificantDigits(comboCount(range) * 100.0 / kTotalCombos) + u'%';
}

QString frequencyText(double frequency) {
    // Rounds to a tenth of a percent: one third becomes 333 / 10 and reads "33.3%", while 0.3304
    // becomes 330 / 10 and reads "33%" without a decimal.
    const double percent = std::round(frequency * 1000.0) / 10.0;
    const bool whole = std::abs(percent - std::round(percent)) < 1e-9;
    return QString::number(percent, 'f', whole ? 0 : 1) + u'%';
}

QImage renderHandGrid(const RangeWeights& range, PictureLanguage language, QSize size) {
    // Worked out once for the whole range before any cell is drawn, since a single cell cannot
    // tell how many frequencies the chart has.
    const std::vector<double> mixed = mixedFrequencies(range);
    QImage image = whiteCanvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const ChartWords& words = chartWords(language);
    drawCaptionRow(p, size.width(), words);
    for (int index = 0; index < kHandClassCount; ++index)
        drawHandCell(p, index, range[size_t(index)], mixed);
    // The size does not scale the grid, whose cells stay at fixed pixels; it only sets the space
    // right of the grid and where the right-hand boxes stand. The default width leaves 459 - 407 =
    // 52 pixels here.
    const int sideWidth = size.width() - kGridRight;
    drawWeightSlider(p, kGridRight + sideWidth / 2);
    drawLegend(p, kGridRight, sideWidth, mixed, words);
    drawRangeShare(p, size.width(), range, language);
    return image;
}

} // namespace rb
