/*
 * A mouse-transparent child widget paints over a chart image: a ring around each given cell and a
 * box with the lines of the answer. setMark() stores the cells in picture pixels, and ringRects()
 * and answerRect() work out widget positions from the image's drawn rectangle on each call, so no
 * scaled geometry is kept that could go stale. The answer decides visibility: without lines the
 * widget is hidden, whatever cells were given.
 */
#include "app/HandMark.h"

#include "app/ChartImage.h"
#include "charts/ChartCells.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

constexpr int kPadding = 5;
constexpr int kBoxGap = 4;
constexpr int kEdge = 2;
const QColor kRing(0xe0, 0x10, 0xd0);
const QColor kRingShadow(0, 0, 0, 190);
const QColor kBoxFill(0x20, 0x20, 0x28, 225);

} // namespace

THandMark::THandMark(TChartImage& image) : QWidget(&image), image_(image) {
    setObjectName(QStringLiteral("handMark"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(image.rect());
    hide();
}

void THandMark::setMark(const std::vector<QRect>& cells, const QStringList& answer) {
    cells_ = cells;
    answer_ = answer;
    setVisible(!answer_.isEmpty());
    raise();
    update();
}

void THandMark::clearMark() {
    setMark({}, {});
}

double THandMark::ringWidth() const {
    const QRect drawn = image_.drawnRect();
    // Three picture pixels, scaled, but at least two on screen: a picture 800 wide drawn at 400
    // gives 1.5, raised to 2. A null picture counts as scale 1, which avoids dividing by its zero
    // width.
    const double scale =
        image_.picture().isNull() ? 1.0 : double(drawn.width()) / image_.picture().width();
    return std::max(2.0, 3.0 * scale);
}

std::vector<QRectF> THandMark::ringRects() const {
    std::vector<QRectF> rings;
    const QRect drawn = image_.drawnRect();
    // A pen is centred on its path, and the shadow is ring + 2 wide, so half of that keeps even
    // the shadow outside the cell. A ring of 3 grows each side by 2.5.
    const double grow = ringWidth() / 2 + 1;
    for (const QRect& cell : cells_)
        rings.push_back(rb::areaRectOf(cell, drawn, image_.picture().size())
                            .adjusted(-grow, -grow, grow, grow));
    return rings;
}

QSize THandMark::answerSize() const {
    const QFontMetrics metrics(font());
    int width = 0;
    for (const QString& line : answer_)
        width = std::max(width, metrics.horizontalAdvance(line));
    return QSize(width, metrics.lineSpacing() * int(answer_.size())) +
           QSize(2 * kPadding, 2 * kPadding);
}

// Under the rings where there is room, else above them, else at the foot of
// the area; centred on the rings and kept inside the area.
QRect THandMark::answerRect() const {
    const QSize size = answerSize();
    const std::vector<QRectF> rings = ringRects();
    if (rings.empty())
        return QRect(QPoint((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    QRectF around;
    for (const QRectF& ring : rings)
        around = around.united(ring);
    int top = int(around.bottom()) + kBoxGap;
    if (top + size.height() > height() - kEdge)
        top = int(around.top()) - kBoxGap - size.height();
    if (top < kEdge)
        top = height() - kEdge - size.height();
    // std::clamp needs an upper bound not below the lower one. A box 120 wide in an area of 100
    // would give -22, so the bound is raised to kEdge and the box starts at the left.
    const int left = std::clamp(int(around.center().x()) - size.width() / 2, kEdge,
                                std::max(kEdge, width() - kEdge - size.width()));
    return QRect(QPoint(left, std::max(0, top)), size);
}

void THandMark::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double ring = ringWidth();
    for (const QRectF& rect : ringRects()) {
        // The wider shadow goes first and shows one pixel on either side of the ring. No brush is
        // set until after this loop, which keeps the rings hollow.
        p.setPen(QPen(kRingShadow, ring + 2));
        p.drawRoundedRect(rect, ring * 1.5, ring * 1.5);
        p.setPen(QPen(kRing, ring));
        p.drawRoundedRect(rect, ring * 1.5, ring * 1.5);
    }
    if (answer_.isEmpty())
        return;
    const QRect box = answerRect();
    p.setPen(Qt::NoPen);
    p.setBrush(kBoxFill);
    p.drawRoundedRect(QRectF(box), 4, 4);
    p.setPen(Qt::white);
    const int lineSpacing = QFontMetrics(font()).lineSpacing();
    for (int i = 0; i < int(answer_.size()); ++i)
        p.drawText(QRect(box.left() + kPadding, box.top() + kPadding + i * lineSpacing,
                         box.width() - 2 * kPadding, lineSpacing),
                   Qt::AlignLeft | Qt::AlignVCenter, answer_[i]);
}
