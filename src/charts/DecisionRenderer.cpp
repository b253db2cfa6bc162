/*
 * Paints a whole decision as one image of hand cells, split by action. renderDecision settles the
 * painter's scale first, then draws the title, the cells, the legend and the footnote, all in the
 * hand grid's coordinates. For a cell, the hand's shares go through segmentsOf, which turns them
 * into number bands, and drawCell fills, labels and frames those bands. The legend's totals come
 * from decisionComboShares, which reads the same shares again, weighted by combinations. The
 * drawing helpers share only the painter, and they set the pens and fonts they write with, so none
 * relies on what the one before left behind.
 */
#include "charts/DecisionRenderer.h"

#include "charts/ChartPainting.h"
#include "charts/ChartWords.h"
#include "charts/HandGridRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <vector>

namespace rb {
namespace {

constexpr int kGridRight = kGridOrigin.x() + kGridSide;
constexpr int kGridBottom = kGridOrigin.y() + kGridSide;
// The two strips take 22 of a cell's 30 pixels, which leaves 8 between them for the frame of the
// picked band.
constexpr int kLabelStrip = 12;   // the hand's name on a light strip at the cell's top
constexpr int kPercentStrip = 10; // the shares on a light strip at the cell's bottom
constexpr double kCellRadius = 3.0;
// Pictures within this much of the grid's own size are drawn unscaled, so
// that their cells lie exactly where the hand grid's do.
constexpr double kUnscaledWithin = 0.05;

// One action's stretch of a cell: its numbers and its share.
struct Segment {
    Pick pick;
    NumberBand band;
    double share;
};

// The cell's stretches from left to right. An action whose band is empty is left out, so a cell
// with one entry is unmixed. The bands cover 1..100 between them, so the result has at least one
// entry, which drawCell relies on when it takes the front one.
std::vector<Segment> segmentsOf(const HandShares& shares) {
    std::vector<Segment> out;
    const auto add = [&](Pick pick, NumberBand band, double share) {
        if (!band.empty())
            out.push_back({pick, band, share});
    };
    // The order here is the order on screen and in the printed shares: aggressive, rest, passive,
    // as the numbers run.
    add(Pick::Aggressive, aggressiveBand(shares), shares.aggressive);
    add(Pick::Rest, restBand(shares), shares.rest());
    add(Pick::Passive, passiveBand(shares), shares.passive);
    return out;
}

// The numbers first..last of a cell, left to right.
QRectF bandRect(const QRect& cell, const NumberBand& band) {
    // In a 30 pixel cell a number is 0.3 pixels wide. The band 51..100 starts 50 * 0.3 = 15 pixels
    // in and is 50 * 0.3 = 15 wide. Fractions are kept so that neighbouring bands meet without a
    // gap.
    const double perNumber = cell.width() / 100.0;
    return QRectF(cell.left() + (band.first - 1) * perNumber, cell.top(),
                  (band.last - band.first + 1) * perNumber, cell.height());
}

QColor inkOn(Pick pick) {
    return pick == Pick::Rest ? kTextDark : QColor(Qt::white);
}

QString sharesText(const std::vector<Segment>& segments) {
    QStringList parts;
    for (const Segment& s : segments)
        parts << QString::number(int(std::lround(s.share * 100.0)));
    return parts.join(u'/');
}

void drawCell(QPainter& p, int hand, const HandShares& shares, int randomNumber) {
    const QRect cell = handCellRect(hand);
    const std::vector<Segment> segments = segmentsOf(shares);
    QPainterPath body;
    body.addRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), kCellRadius, kCellRadius);
    // The clip rounds off the corners of the square bands and strips. It has to be undone before
    // the outline is drawn, or the outline's outer edge would be cut away.
    p.save();
    p.setClipPath(body);
    for (const Segment& s : segments)
        p.fillRect(bandRect(cell, s.band), decisionColour(s.pick));
    const bool mixed = segments.size() > 1;
    if (mixed) {
        p.fillRect(QRect(cell.left(), cell.top(), cell.width(), kLabelStrip),
                   QColor(255, 255, 255, 150));
        // QRect::bottom() is the last row inside the cell, hence the + 1: the strip covers exactly
        // the last 10 rows.
        p.fillRect(
            QRect(cell.left(), cell.bottom() - kPercentStrip + 1, cell.width(), kPercentStrip),
            QColor(255, 255, 255, 150));
    }
    p.restore();
    p.setPen(QPen(kFrame, 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(body);
    // A mixed cell's name stands on the pale strip, so it needs dark ink whatever colours lie
    // below; an unmixed one takes the ink that suits its single colour.
    const QColor ink = mixed ? kTextDark : inkOn(segments.front().pick);
    p.setPen(ink);
    p.setFont(chartFont(mixed ? 9 : 10, true));
    p.drawText(mixed ? QRect(cell.left(), cell.top(), cell.width(), kLabelStrip) : cell,
               Qt::AlignCenter, handName(hand));
    // An unmixed cell stops here: it has one action for every number, so it gets neither shares
    // nor a frame.
    if (!mixed)
        return;
    p.setFont(chartFont(8, true));
    p.drawText(QRect(cell.left(), cell.bottom() - kPercentStrip + 1, cell.width(), kPercentStrip),
               Qt::AlignCenter, sharesText(segments));
    if (randomNumber < 1 || randomNumber > 100)
        return;
    // The picked band, framed between the two strips: a frame over the whole
    // cell would cross the hand's name and its shares where a band ends
    // inside them.
    for (const Segment& s : segments) {
        if (randomNumber >= s.band.first && randomNumber <= s.band.last) {
            p.setPen(QPen(kTextDark, 2));
            // The brush is still NoBrush from the outline above, so this draws only a frame and
            // the band's colour stays visible.
            p.drawRect(bandRect(cell, s.band).adjusted(1, kLabelStrip, -1, -kPercentStrip));
        }
    }
}

void drawTitle(QPainter& p, int width, int randomNumber, const ChartWords& words) {
    p.setFont(chartFont(12, true));
    p.setPen(kTextDark);
    const QString number =
        randomNumber >= 1 && randomNumber <= 100 ? words.numberFramed.arg(randomNumber) : QString();
    p.drawText(QRect(kGridOrigin.x(), 0, width - kGridOrigin.x(), kGridOrigin.y()),
               Qt::AlignVCenter | Qt::AlignLeft, words.allActions + number);
}

// An action's name in the legend, one line per part ("Fold/" over
// "overlimp"), in the largest bold face up to 9 pixels that fits its width:
// the longest Russian names are a pixel wider than the narrowest legend.
QFont legendNameFont(const QString& name, int width) {
    constexpr int kLargest = 9, kSmallest = 7;
    // Only 9 and 8 are measured. 7 is the floor and is returned without a check, so a name too
    // wide even for that is still drawn at 7.
    for (int size = kLargest; size > kSmallest; --size) {
        const QFontMetrics metrics(chartFont(size, true));
        const QStringList lines = name.split(u'\n');
        const bool fits = std::all_of(lines.begin(), lines.end(), [&](const QString& line) {
            return metrics.horizontalAdvance(line) <= width;
        });
        if (fits)
            return chartFont(size, true);
    }
    return chartFont(kSmallest, true);
}

// The legend beside the grid: each action's colour, name and share of all
// combos.
void drawLegend(QPainter& p, const Decision& d, const std::array<double, 3>& shares, int width,
                PictureLanguage language) {
    // The position in this list is also the index into shares, so it must keep the order
    // decisionComboShares fills. Skipping the passive entry leaves i untouched, and the rest still
    // reads shares[2].
    const Pick picks[] = {Pick::Aggressive, Pick::Passive, Pick::Rest};
    const int left = kGridRight + 4;
    // At the hand grid's width of 459 this is 459 - 411 - 2 = 46 pixels; the texts below may run 2
    // pixels past the colour bar on either side.
    const int side = width - left - 2;
    int top = kGridOrigin.y() + 4;
    for (int i = 0; i < 3; ++i) {
        if (picks[i] == Pick::Passive && !d.hasPassive())
            continue;
        p.fillRect(QRect(left, top, side, 10), decisionColour(picks[i]));
        p.setPen(kTextDark);
        QString name = actionWord(d.actionName(picks[i]), language);
        // The break goes in after the slash, before the font is chosen, because legendNameFont
        // measures the lines one by one.
        name.replace(u'/', QStringLiteral("/\n"));
        p.setFont(legendNameFont(name, side + 4));
        const int lines = int(name.count(u'\n')) + 1;
        p.drawText(QRect(left - 2, top + 11, side + 4, 11 * lines), Qt::AlignHCenter | Qt::AlignTop,
                   name);
        p.setFont(chartFont(10));
        p.setPen(kTextGrey);
        p.drawText(QRect(left - 2, top + 11 + 11 * lines, side + 4, 13), Qt::AlignHCenter,
                   frequencyText(shares[size_t(i)]));
        // An entry is 10 of colour, 1 of gap, 11 per name line and 13 for the share; the remaining
        // 16 of the 40 separate it from the next.
        top += 40 + 11 * lines;
    }
}

void drawFootnote(QPainter& p, int width, const ChartWords& words) {
    p.setFont(chartFont(10));
    p.setPen(kTextGrey);
    p.drawText(QRect(kGridOrigin.x(), kGridBottom + 3, width - 2 * kGridOrigin.x(), 30),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, words.allActionsFootnote);
}

} // namespace

QColor decisionColour(Pick pick) {
    switch (pick) {
    case Pick::Aggressive:
        return {0xd8, 0x4a, 0x3a};
    case Pick::Passive:
        return {0x3a, 0x9a, 0x52};
    case Pick::Rest:
        break;
    }
    // Shared by Rest and by the end of the function, so that a value is returned on every path.
    return {0xdc, 0xe1, 0xe8};
}

std::array<double, 3> decisionComboShares(const Decision& decision, const RangeSource& ranges) {
    std::array<double, 3> combos{};
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        const HandShares s = sharesOf(decision, hand, ranges);
        // Hands count by their combinations, not one each: a pair has 6, a suited hand 4, an
        // offsuit hand 12. A pair played aggressively half the time adds 3 to the first sum.
        combos[0] += s.aggressive * handCombos(hand);
        combos[1] += s.passive * handCombos(hand);
        combos[2] += s.rest() * handCombos(hand);
    }
    for (double& c : combos)
        c /= kTotalCombos;
    return combos;
}

QImage renderDecision(const Decision& decision, const RangeSource& ranges, int randomNumber,
                      QSize size, PictureLanguage language) {
    QImage image = whiteCanvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    QSize layout = size;
    // The smaller ratio makes the whole picture fit. For 918 x 1000 the ratios are 2.0 and about
    // 2.1, so it is drawn at 2.0.
    const double scale = std::min(double(size.width()) / kHandGridSize.width(),
                                  double(size.height()) / kHandGridSize.height());
    if (std::abs(scale - 1.0) > kUnscaledWithin) {
        // From here the helpers must work with the hand grid's size and not the image's, since the
        // painter now does the scaling. In the unscaled case the layout keeps the image's own
        // size, and the legend takes up the few pixels of difference.
        layout = kHandGridSize;
        // The shift comes before the scale so that it counts in image pixels: a picture drawn at
        // 2.0 in 918 x 1000 moves down by (1000 - 952) / 2 = 24.
        p.translate((size.width() - scale * layout.width()) / 2.0,
                    (size.height() - scale * layout.height()) / 2.0);
        p.scale(scale, scale);
    }
    const ChartWords& words = chartWords(language);
    drawTitle(p, layout.width(), randomNumber, words);
    for (int hand = 0; hand < kHandClassCount; ++hand)
        drawCell(p, hand, sharesOf(decision, hand, ranges), randomNumber);
    drawLegend(p, decision, decisionComboShares(decision, ranges), layout.width(), language);
    drawFootnote(p, layout.width(), words);
    return image;
}

} // namespace rb
