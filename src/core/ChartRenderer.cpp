/*
 * Paints two kinds of chart into white images: a hand grid at fixed pixel positions and a stack
 * table whose cell size is computed from the picture size. Both render functions do the step that
 * can reject their input first, the list of mixed frequencies or the table layout, and then draw
 * in layers, later parts over earlier ones. Small geometry, colour and text functions supply the
 * drawing helpers, so a bar and its legend entry, or a cell and its rules, agree. The loaded font
 * family is the one piece of shared state, filled at first use.
 */
#include "ChartRenderer.h"

#include <QDir>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

#ifndef RB_CHART_FONT_DIR
// The folder used when loadChartFonts is given none; it has to hold both the regular and the bold
// font file. A build can define its own value.
#define RB_CHART_FONT_DIR "/usr/share/fonts/truetype/dejavu"
#endif

namespace rb {
namespace {

// Empty means that no fonts are loaded yet: loadChartFonts tests this to decide whether to do its
// work, and sets it only once both files are in.
QString& fontFamily() {
    static QString family;
    return family;
}

// Loads the fonts on demand, so a missing font file surfaces here as ChartRenderError. Unless
// loadChartFonts was called earlier with a folder, this first use settles on the default one.
QFont chartFont(int pixelSize, bool bold = false) {
    loadChartFonts();
    QFont font;
    font.setFamilies({fontFamily()});
    font.setPixelSize(pixelSize);
    font.setBold(bold);
    // Hinted, greyscale text looks the same on every screen the picture is
    // later shown on, and stays sharp at the small sizes of the cells.
    font.setHintingPreference(QFont::PreferFullHinting);
    // NoFontMerging keeps Qt from borrowing glyphs of other installed fonts, which would make the
    // picture depend on the machine.
    font.setStyleStrategy(QFont::StyleStrategy(QFont::PreferAntialias | QFont::NoSubpixelAntialias |
                                               QFont::NoFontMerging));
    return font;
}

// A new QImage holds uninitialised pixels, so the fill is needed before anything is painted. RGB32
// has no transparency; half-transparent colours blend with what is already there.
QImage whiteCanvas(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// Frequencies closer than this count as equal, so 0.1 + 0.2 and 0.3 share one legend entry. The
// same limit decides what counts as 0 or 1.
constexpr double kFrequencyTolerance = 1e-9;

bool isMixed(double frequency) {
    return frequency > kFrequencyTolerance && frequency < 1.0 - kFrequencyTolerance;
}

// ---- colours -------------------------------------------------------------

const QColor kTextDark(0x2b, 0x2b, 0x2b);
const QColor kTextGrey(0x6e, 0x6e, 0x6e);
const QColor kCaptionGrey(0x9c, 0x9c, 0x9c);
const QColor kFrame(0xa9, 0xb6, 0xc8);
// The same value as the in-range pair colour in handCellColour, though the two are written
// separately and changing one leaves the other.
const QColor kSliderBlue(0x3a, 0x75, 0xd6);
const QColor kSliderPale(0xd3, 0xdf, 0xf1);
const QColor kIconRed(0xd8, 0x30, 0x2a);
const QColor kRule(0xb4, 0xb4, 0xb4);
const QColor kHeaderFill(0xf0, 0xf0, 0xf0);

// ---- hand grid parts -------------------------------------------------------

constexpr int kCellRadius = 4;
constexpr int kGlossHeight = 13;
// Centres the longest bar in its cell: (30 - 26) / 2 = 2 pixels on either side. It has to follow
// kCellSize and kMixedBarFullLength.
constexpr int kBarInset = 2;
// The hand's name is centred in the rows above this one, so the bar never pushes the text about.
// The bar covers rows 23 to 26 of the 30.
constexpr int kBarTop = 23;
constexpr int kBarHeight = 4;
// The first pixel column right of the cells: 5 + 402 = 407. The slider and legend share what is
// left of the width, 52 pixels at the default size.
constexpr int kGridRight = kGridOrigin.x() + kGridSide;
constexpr int kGridBottom = kGridOrigin.y() + kGridSide;

void drawCellBody(QPainter& p, const QRect& cell, const QColor& base) {
    QPainterPath body;
    // The half-pixel inset puts the one-pixel outline on pixel centres; on whole coordinates
    // antialiasing would smear it over two pixels.
    body.addRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), kCellRadius, kCellRadius);
    p.fillPath(body, base);
    // The clip keeps the gloss inside the rounded corners. Restoring afterwards removes it,
    // otherwise the outline and the following cells would be cut to this cell's shape.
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

// Paints three layers, each over the last: a pale edge one pixel wider all round, a dark track of
// the full length, then the coloured part. At 0.5 the colour covers 13 of the 26 pixels and the
// track shows the rest.
void drawMixedBar(QPainter& p, int index, double frequency, const QColor& colour,
                  const QColor& cellBase) {
    const QRect full = mixedBarRect(index, 1.0);
    p.fillRect(full.adjusted(-1, -1, 1, 1), QColor(255, 255, 255, 150));
    p.fillRect(full, cellBase.darker(125));
    p.fillRect(mixedBarRect(index, frequency), colour);
}

// The legend list must come from mixedFrequencies for the same range: the position of the
// frequency in it picks the bar colour, and drawLegend uses the same positions.
void drawHandCell(QPainter& p, int index, double frequency,
                  const std::vector<double>& legendFrequencies) {
    const QRect cell = handCellRect(index);
    const HandKind kind = handKind(index);
    // A hand played only some of the time gets the full in-range colour as well; the bar alone
    // tells it from a hand that is played in full.
    const bool inRange = frequency > kFrequencyTolerance;
    drawCellBody(p, cell, handCellColour(kind, inRange));
    p.setFont(chartFont(10, true));
    p.setPen(handLabelColour(kind, inRange));
    p.drawText(QRect(cell.left(), cell.top(), cell.width(), kBarTop), Qt::AlignCenter,
               handName(index));
    if (!isMixed(frequency))
        return;
    // Compared with the tolerance that built the list, since values merged into one entry need not
    // be exactly equal.
    const auto entry =
        std::find_if(legendFrequencies.begin(), legendFrequencies.end(), [frequency](double f) {
            return std::abs(f - frequency) < kFrequencyTolerance;
        });
    drawMixedBar(p, index, frequency, mixedBarColour(int(entry - legendFrequencies.begin())),
                 handCellColour(kind, true));
}

// Leaves the given font and the dark text pen set on the painter, and the gradient as its brush;
// later drawing must set its own.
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
    // The empty text draws the frame alone, but the call also sets the font that the left-aligned
    // text below is drawn with.
    drawBox(p, box, QString(), chartFont(11));
    p.setPen(kTextDark);
    p.drawText(box.adjusted(6, 0, -18, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    // QRect::right() is the last pixel inside the box, so the button ends one pixel before it,
    // clear of the frame. For the box at 5 with width 84, right is 88 and the button covers 72 to
    // 87.
    const QRect button(box.right() - 16, box.top() + 1, 16, box.height() - 2);
    p.setPen(QPen(kFrame, 1));
    p.drawLine(button.topLeft(), button.bottomLeft());
    // Taken through QRectF because QRect::center() cuts to whole pixels, which would shift the
    // arrow by up to half a pixel.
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
    // Raising the top edge by one pixel moves the centred spade up by half a pixel.
    p.drawText(icon.adjusted(0, -1, 0, 0), Qt::AlignCenter, QString(QChar(0x2660)));
}

// The texts here are fixed and do not depend on the range. The left parts have fixed positions,
// while the weight box and its label follow the width: at 459 the box starts at 408 and leaves 5
// pixels free at the right.
void drawCaptionRow(QPainter& p, int width) {
    drawDropDown(p, QRect(5, 3, 84, 20), QStringLiteral("No limit"));
    drawCardsIcon(p, QRect(97, 5, 16, 16));
    p.setFont(chartFont(12, true));
    p.setPen(kTextDark);
    p.drawText(QRect(119, 0, 220, 26), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("СТАРТОВЫЕ РУКИ"));
    const QRect weightBox(width - 5 - 46, 3, 46, 20);
    drawBox(p, weightBox, QStringLiteral("100%"), chartFont(11, true));
    p.setFont(chartFont(11, true));
    p.setPen(kTextGrey);
    p.drawText(QRect(weightBox.left() - 52, 0, 46, 26), Qt::AlignVCenter | Qt::AlignRight,
               QStringLiteral("ВЕС:"));
}

void drawSliderKnob(QPainter& p, const QRectF& knob) {
    QLinearGradient fill(knob.topLeft(), knob.bottomLeft());
    fill.setColorAt(0, Qt::white);
    fill.setColorAt(1, QColor(0xdd, 0xe5, 0xf0));
    p.setPen(QPen(kSliderBlue.darker(115), 1));
    p.setBrush(fill);
    p.drawRoundedRect(knob, 3, 3);
}

// The weight slider beside the grid stands at its top: the chart shows the
// whole range.
void drawWeightSlider(QPainter& p, int centreX) {
    p.setPen(Qt::NoPen);
    p.setBrush(kSliderBlue);
    // Five pixels from centreX - 2 put the bar's middle at centreX + 0.5, the middle of that
    // pixel. The knob, 20 wide from centreX - 9.5, has the same middle. The bar ends at 229, above
    // the legend's start at 246.
    p.drawRoundedRect(QRectF(centreX - 2, kGridOrigin.y() + 6, 5, 196), 2, 2);
    drawSliderKnob(p, QRectF(centreX - 9.5, kGridOrigin.y() + 1.5, 20, 11));
}

// Expects the frequencies in the order of mixedFrequencies, as entry i takes mixedBarColour(i).
// With left 407 and width 52 the bars start at 420, and the two possible entries at 246 and 284.
// An empty list draws nothing.
void drawLegend(QPainter& p, int left, int width, const std::vector<double>& frequencies) {
    constexpr int kTop = 246, kEntryPitch = 38;
    for (int i = 0; i < int(frequencies.size()); ++i) {
        const int top = kTop + i * kEntryPitch;
        const int barLeft = left + (width - kMixedBarFullLength) / 2;
        p.fillRect(QRect(barLeft, top, kMixedBarFullLength, 6), mixedBarColour(i));
        p.setFont(chartFont(11, true));
        p.setPen(kTextGrey);
        p.drawText(QRect(left, top + 8, width, 16), Qt::AlignHCenter | Qt::AlignTop,
                   frequencyText(frequencies[size_t(i)]));
    }
}

void drawRangeShare(QPainter& p, int width, const RangeWeights& range) {
    p.setFont(chartFont(11));
    p.setPen(kCaptionGrey);
    p.drawText(QRect(7, kGridBottom + 2, width - 90, 16), Qt::AlignVCenter | Qt::AlignLeft,
               comboCaption(range));
    const QRect box(width - 5 - 62, kGridBottom + 4, 62, 26);
    drawBox(p, box, rangePercentText(range), chartFont(12, true));
    // The track stops 14 pixels before the percent box: at width 459 the box starts at 392 and the
    // track covers 7 to 377, 371 pixels.
    const QRect track(7, kGridBottom + 22, box.left() - 14 - 7, 5);
    // The clamp keeps the knob on the track whatever the combo sum is. With 171.5 combos the share
    // is 0.1293, and of 371 pixels 48 are filled.
    const double share = std::clamp(comboCount(range) / kTotalCombos, 0.0, 1.0);
    const int filled = int(std::lround(share * track.width()));
    p.setPen(Qt::NoPen);
    p.setBrush(kSliderPale);
    p.drawRoundedRect(QRectF(track), 2, 2);
    p.setBrush(kSliderBlue);
    // At least 5 pixels are painted so that the rounded ends keep their shape. For an empty range
    // the knob, centred on the track's start, covers this stub.
    p.drawRoundedRect(QRectF(track.left(), track.top(), std::max(filled, 5), track.height()), 2, 2);
    drawSliderKnob(p, QRectF(track.left() + filled - 5.5, track.top() - 3.5, 11, 12));
    p.setFont(chartFont(10));
    p.setPen(kCaptionGrey);
    p.drawText(QRect(track.left(), kGridBottom + 30, 40, 13), Qt::AlignLeft | Qt::AlignTop,
               QStringLiteral("0%"));
}

// ---- stack table parts -------------------------------------------------------

constexpr int kTableMargin = 4;
constexpr int kTitleTop = 2;
constexpr int kTitleHeight = 20;
constexpr int kTableHeaderWidth = 20;
constexpr int kTableHeaderHeight = 16;
constexpr int kLegendGap = 6;
constexpr int kLegendHeight = 14;
constexpr int kFootnoteLine = 15;
constexpr int kFootnoteMarkWidth = 24;

// The height kept free below the table, which has to match where stackTableLayout puts the legend
// and footnotes. Footnotes without a legend still reserve the legend's strip. Two footnotes need 6
// + 14 + 4 + 30 + 4 = 58 pixels.
int reservedUnderTable(const StackTable& table) {
    if (!table.legend && table.footnotes.empty())
        return 2;
    return kLegendGap + kLegendHeight + 4 + int(table.footnotes.size()) * kFootnoteLine + 4;
}

void drawTableTitle(QPainter& p, const StackTableLayout& layout, const QString& title) {
    p.setFont(chartFont(15, true));
    p.setPen(kTextDark);
    p.drawText(layout.title, Qt::AlignCenter, title);
}

void drawTableHeaders(QPainter& p, const StackTableLayout& layout) {
    p.setFont(chartFont(11, true));
    p.setPen(kTextDark);
    p.fillRect(QRect(layout.origin, QSize(layout.headerWidth, layout.headerHeight)), kHeaderFill);
    for (int i = 0; i < kRankCount; ++i) {
        const QString rank(QChar(kRankChars[i]));
        p.fillRect(layout.rowHeader(i), kHeaderFill);
        p.fillRect(layout.columnHeader(i), kHeaderFill);
        p.drawText(layout.rowHeader(i), Qt::AlignCenter, rank);
        p.drawText(layout.columnHeader(i), Qt::AlignCenter, rank);
    }
}

// Must run after the cells are filled, because each rule lies on the first pixel column or row of
// the cell that follows it. Thirteen cells need fourteen rules each way, hence the <= in the loop.
void drawTableRules(QPainter& p, const StackTableLayout& layout) {
    p.setPen(QPen(kRule, 1));
    const QRect t = layout.table();
    const int firstCellX = layout.origin.x() + layout.headerWidth;
    const int firstCellY = layout.origin.y() + layout.headerHeight;
    for (int i = 0; i <= kRankCount; ++i) {
        const int x = firstCellX + i * layout.cellWidth;
        const int y = firstCellY + i * layout.cellHeight;
        p.drawLine(x, t.top(), x, t.bottom());
        p.drawLine(t.left(), y, t.right(), y);
    }
    // The loop starts at the first cell, so the outer left and top edges of the headers are drawn
    // separately.
    p.drawLine(t.left(), t.top(), t.left(), t.bottom());
    p.drawLine(t.left(), t.top(), t.right(), t.top());
}

void drawKindLegend(QPainter& p, const QRect& area) {
    const std::pair<HandKind, QString> entries[] = {{HandKind::Suited, QStringLiteral("Suited")},
                                                    {HandKind::Offsuit, QStringLiteral("Offsuit")},
                                                    {HandKind::Pair, QStringLiteral("Pockets")}};
    const QFont font = chartFont(11);
    const QFontMetrics metrics(font);
    constexpr int kBox = 12, kBoxGap = 5, kEntryGap = 22;
    // The row is measured first so that it can be centred. Every entry adds a gap after itself,
    // and the last one's is taken off again when x is computed.
    int total = 0;
    for (const auto& entry : entries)
        total += kBox + kBoxGap + metrics.horizontalAdvance(entry.second) + kEntryGap;
    int x = area.left() + (area.width() - (total - kEntryGap)) / 2;
    p.setFont(font);
    for (const auto& [kind, label] : entries) {
        const QRect box(x, area.top() + (area.height() - kBox) / 2, kBox, kBox);
        p.fillRect(box, stackCellColour(kind));
        p.setPen(QPen(kRule.darker(120), 1));
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height, so it is shrunk to stay on the 12 x 12 box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(kTextDark);
        const int textLeft = box.right() + 1 + kBoxGap;
        p.drawText(QRect(textLeft, area.top(), area.right() - textLeft, area.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, label);
        x = textLeft + metrics.horizontalAdvance(label) + kEntryGap;
    }
}

// Shrinks the footnotes' font until the longest line fits the width.
QFont footnoteFont(const std::vector<StackFootnote>& notes, int width) {
    // Tries 11, 10 and 9 pixels and falls back to 8 without measuring, so a very long line may
    // still be too wide; drawFootnotes then shortens it. One size is chosen for all lines.
    for (int size = 11; size > 8; --size) {
        const QFontMetrics metrics(chartFont(size));
        const bool fits = std::all_of(notes.begin(), notes.end(), [&](const StackFootnote& n) {
            return metrics.horizontalAdvance(n.text) <= width;
        });
        if (fits)
            return chartFont(size);
    }
    return chartFont(8);
}

void drawFootnotes(QPainter& p, const QRect& area, const std::vector<StackFootnote>& notes) {
    const QFont font = footnoteFont(notes, area.width() - kFootnoteMarkWidth);
    for (int i = 0; i < int(notes.size()); ++i) {
        const QRect line(area.left(), area.top() + i * kFootnoteLine, area.width(), kFootnoteLine);
        p.setFont(chartFont(11, true));
        p.setPen(kTextDark);
        p.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, notes[size_t(i)].mark);
        p.setFont(font);
        // Cuts a line that is too wide even in the smallest font and ends it with an ellipsis.
        p.drawText(line.adjusted(kFootnoteMarkWidth, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(notes[size_t(i)].text, Qt::ElideRight,
                                                 line.width() - kFootnoteMarkWidth));
    }
}

} // namespace

// Does nothing once a load has succeeded, so a folder given later is ignored. The family is stored
// only after both files have loaded; after a failure it stays empty and the next call tries again.
void loadChartFonts(const QString& folder) {
    if (!fontFamily().isEmpty())
        return;
    const QDir dir(folder.isEmpty() ? QStringLiteral(RB_CHART_FONT_DIR) : folder);
    QString family;
    for (const char* file : {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf"}) {
        const QString path = dir.filePath(QLatin1StringView(file));
        const int id = QFontDatabase::addApplicationFont(path);
        if (id < 0 || QFontDatabase::applicationFontFamilies(id).isEmpty())
            throw ChartRenderError(QStringLiteral("cannot load the chart font %1").arg(path));
        // Regular and bold belong to one family, so a single name is enough and setBold in
        // chartFont picks the face.
        family = QFontDatabase::applicationFontFamilies(id).front();
    }
    fontFamily() = family;
}

QString chartFontFamily() {
    loadChartFonts();
    return fontFamily();
}

// The pitch is one pixel more than the cell, which leaves a one-pixel gap between neighbours.
// Column 2, row 1 starts at x = 5 + 62 = 67, y = 27 + 31 = 58.
QRect handCellRect(int index) {
    return QRect(kGridOrigin.x() + handCol(index) * kCellPitch,
                 kGridOrigin.y() + handRow(index) * kCellPitch, kCellSize, kCellSize);
}

// The length is rounded to whole pixels: 0.33 gives 8.58, so 9. Below about 0.019 it rounds to 0
// and drawMixedBar shows just the empty track. Values outside 0 to 1 are clamped.
QRect mixedBarRect(int index, double frequency) {
    const QRect cell = handCellRect(index);
    const int length = int(std::lround(std::clamp(frequency, 0.0, 1.0) * kMixedBarFullLength));
    return QRect(cell.left() + kBarInset, cell.top() + kBarTop, length, kBarHeight);
}

QColor handCellColour(HandKind kind, bool inRange) {
    switch (kind) {
    case HandKind::Pair:
        return inRange ? QColor(0x3a, 0x75, 0xd6) : QColor(0xdb, 0xe7, 0xf8);
    case HandKind::Suited:
        return inRange ? QColor(0xf3, 0xc2, 0x30) : QColor(0xfc, 0xf2, 0xd2);
    case HandKind::Offsuit:
        return inRange ? QColor(0xe8, 0x57, 0x2f) : QColor(0xfb, 0xe0, 0xd9);
    }
    // Reached only by a value that is none of the kinds handled above.
    return Qt::white;
}

QColor handLabelColour(HandKind kind, bool inRange) {
    if (!inRange)
        return QColor(0x8a, 0x8a, 0x8a);
    return kind == HandKind::Suited ? QColor(0x40, 0x40, 0x40) : QColor(Qt::white);
}

// Every entry but the first gets the second colour, so this holds only as long as
// kMaxMixedFrequencies is 2; a higher limit needs more colours here.
QColor mixedBarColour(int legendEntry) {
    return legendEntry == 0 ? QColor(0x2c, 0xb8, 0x4a) : QColor(0x4c, 0xc3, 0xf5);
}

// Collects each mixed value once and sorts at the end, so colours do not depend on which hand
// comes first. Weights 1, 0.5, 0.25, 0.5, 0 give 0.25 and 0.5; adding a hand at 0.75 makes three
// and throws.
std::vector<double> mixedFrequencies(const RangeWeights& range) {
    std::vector<double> out;
    for (double f : range) {
        const bool known = std::any_of(out.begin(), out.end(), [f](double g) {
            return std::abs(f - g) < kFrequencyTolerance;
        });
        if (isMixed(f) && !known)
            out.push_back(f);
    }
    if (out.size() > size_t(kMaxMixedFrequencies))
        throw ChartRenderError(QStringLiteral("a chart can mark at most %1 mixed frequencies, "
                                              "this one uses %2")
                                   .arg(kMaxMixedFrequencies)
                                   .arg(out.size()));
    std::sort(out.begin(), out.end());
    return out;
}

QString comboCaption(const RangeWeights& range) {
    // One mixed hand is enough for two decimals, even if the sum happens to be whole. Without any,
    // rounding drops the tiny remainders that nearly full weights can leave.
    const bool anyMixed = std::any_of(range.begin(), range.end(), isMixed);
    const double combos = comboCount(range);
    const QString number =
        anyMixed ? QString::number(combos, 'f', 2) : QString::number(std::lround(combos));
    return number + QStringLiteral(" комбинаций в префлоп-спектре");
}

QString threeSignificantDigits(double value) {
    // Written as a negation so that NaN is caught along with zero and negative values; log10 has
    // no usable result for any of them.
    if (!(value > 0.0))
        return QStringLiteral("0");
    // The power of ten of the first digit sets the decimals: 12.934 has power 1, so 1 decimal and
    // "12.9"; 0.0754 has power -2, so 4 decimals. From 100 up there are none, and all whole digits
    // stay.
    int decimals = std::max(0, 2 - int(std::floor(std::log10(value))));
    // Rounding can carry into one more whole digit: 9.996 reads 10.0.
    const double rounded = std::round(value * std::pow(10.0, decimals)) / std::pow(10.0, decimals);
    decimals = std::max(0, 2 - int(std::floor(std::log10(rounded))));
    return QString::number(rounded, 'f', decimals);
}

QString rangePercentText(const RangeWeights& range) {
    return threeSignificantDigits(comboCount(range) * 100.0 / kTotalCombos) + u'%';
}

QString frequencyText(double frequency) {
    // Rounds to a tenth of a percent: 0.125 becomes 125, then 12.5; a third becomes 333, then
    // 33.3. A whole result such as 33 is shown without a decimal.
    const double percent = std::round(frequency * 1000.0) / 10.0;
    const bool whole = std::abs(percent - std::round(percent)) < 1e-9;
    return QString::number(percent, 'f', whole ? 0 : 1) + u'%';
}

// The size moves only the parts tied to the right edge and stretches the share track; cells keep
// their fixed places, so a smaller picture cuts them off. Too many mixed frequencies throw before
// anything is drawn.
QImage renderHandGrid(const RangeWeights& range, QSize size) {
    const std::vector<double> legend = mixedFrequencies(range);
    QImage image = whiteCanvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawCaptionRow(p, size.width());
    for (int index = 0; index < kHandClassCount; ++index)
        drawHandCell(p, index, range[size_t(index)], legend);
    const int sideWidth = size.width() - kGridRight;
    drawWeightSlider(p, kGridRight + sideWidth / 2);
    drawLegend(p, kGridRight, sideWidth, legend);
    drawRangeShare(p, size.width(), range);
    return image;
}

// The extra pixel each way holds the closing rule at the right and bottom.
QRect StackTableLayout::table() const {
    return QRect(origin, QSize(headerWidth + kRankCount * cellWidth + 1,
                               headerHeight + kRankCount * cellHeight + 1));
}

// Cells touch without gaps; the rules are later drawn over their left and top pixels.
QRect StackTableLayout::cell(int index) const {
    return QRect(origin.x() + headerWidth + handCol(index) * cellWidth,
                 origin.y() + headerHeight + handRow(index) * cellHeight, cellWidth, cellHeight);
}

QRect StackTableLayout::rowHeader(int row) const {
    return QRect(origin.x(), origin.y() + headerHeight + row * cellHeight, headerWidth, cellHeight);
}

QRect StackTableLayout::columnHeader(int column) const {
    return QRect(origin.x() + headerWidth + column * cellWidth, origin.y(), cellWidth,
                 headerHeight);
}

// Divides the free space into whole-pixel cells and centres the table in the width. A 399 x 322
// picture with a legend and no footnotes gives cells of 370 / 13 = 28 by 255 / 13 = 19, a table
// 385 wide and its origin at (7, 22).
StackTableLayout stackTableLayout(const StackTable& table, QSize size) {
    StackTableLayout layout;
    layout.title = QRect(0, kTitleTop, size.width(), kTitleHeight);
    layout.headerWidth = kTableHeaderWidth;
    layout.headerHeight = kTableHeaderHeight;
    const int top = kTitleTop + kTitleHeight;
    layout.cellWidth = (size.width() - 2 * kTableMargin - kTableHeaderWidth - 1) / kRankCount;
    layout.cellHeight =
        (size.height() - top - kTableHeaderHeight - reservedUnderTable(table) - 1) / kRankCount;
    // Also catches the zero or negative cell sizes that a tiny picture or a long list of footnotes
    // produces.
    if (layout.cellWidth < 8 || layout.cellHeight < 8)
        throw ChartRenderError(QStringLiteral("a stack table does not fit in %1 x %2 pixels")
                                   .arg(size.width())
                                   .arg(size.height()));
    const int tableWidth = kTableHeaderWidth + kRankCount * layout.cellWidth + 1;
    layout.origin = QPoint((size.width() - tableWidth) / 2, top);
    // table() reads the origin, header and cell sizes, so all of them must be set before this
    // line.
    const int tableBottom = layout.table().bottom();
    if (table.legend)
        layout.legend = QRect(0, tableBottom + kLegendGap, size.width(), kLegendHeight);
    if (!table.footnotes.empty()) {
        // Steps over the legend's strip even when there is no legend, in line with
        // reservedUnderTable.
        const int footTop = tableBottom + kLegendGap + kLegendHeight + 4;
        layout.footnotes = QRect(layout.origin.x() + 2, footTop, tableWidth - 2,
                                 int(table.footnotes.size()) * kFootnoteLine);
    }
    return layout;
}

QColor stackCellColour(HandKind kind) {
    switch (kind) {
    case HandKind::Pair:
        return QColor(0xcf, 0xf0, 0xf4);
    case HandKind::Suited:
        return QColor(0xd6, 0xf0, 0xcc);
    case HandKind::Offsuit:
        return QColor(0xfd, 0xe1, 0xc4);
    }
    return Qt::white;
}

// A text that starts with an asterisk is drawn larger and bold, other texts small and plain. The
// painter's font and pen stay changed afterwards.
void drawStackCell(QPainter& painter, const QRect& cell, HandKind kind, const QString& text) {
    painter.fillRect(cell, stackCellColour(kind));
    const bool mark = text.startsWith(u'*');
    painter.setFont(chartFont(mark ? 12 : 10, mark));
    painter.setPen(kTextDark);
    // Leaves out the first column and row, which the rules cover, so the text is centred in the
    // visible part of the cell.
    painter.drawText(cell.adjusted(1, 1, 0, 0), Qt::AlignCenter, text);
}

QImage renderStackTable(const StackTable& table, QSize size) {
    const StackTableLayout layout = stackTableLayout(table, size);
    QImage image = whiteCanvas(size);
    QPainter p(&image);
    // Shape antialiasing stays off, unlike in the hand grid: the rules run on whole coordinates
    // and would blur over two pixels with it.
    p.setRenderHint(QPainter::TextAntialiasing);
    drawTableTitle(p, layout, table.title);
    drawTableHeaders(p, layout);
    for (int index = 0; index < kHandClassCount; ++index)
        drawStackCell(p, layout.cell(index), handKind(index), table.cells[size_t(index)]);
    drawTableRules(p, layout);
    if (table.legend)
        drawKindLegend(p, layout.legend);
    // Called without a check, as an empty list draws nothing.
    drawFootnotes(p, layout.footnotes, table.footnotes);
    return image;
}

} // namespace rb
