/*
 * Turns mouse and keyboard input into strokes of painted hands and leaves the range to the
 * receiver of the signals. Mouse and keys share one cursor cell, so the arrows go on from the cell
 * last painted. A mouse stroke stays open from press to release, while Space sends all three
 * signals at once.
 */
#include "app/HandGridEdit.h"

#include "charts/HandGridRenderer.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

THandGridEdit::THandGridEdit(CellPainter cellPainter, QWidget* parent)
    : QWidget(parent), cellPainter_(std::move(cellPainter)) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Click or drag to paint; arrows and Space from the keyboard"));
}

QSize THandGridEdit::sizeHint() const {
    return QSize(rb::kGridSide + 2 * kMargin, rb::kGridSide + 2 * kMargin);
}

QRect THandGridEdit::cellRect(int hand) const {
    return QRect(kMargin + rb::handCol(hand) * rb::kCellPitch,
                 kMargin + rb::handRow(hand) * rb::kCellPitch, rb::kCellSize, rb::kCellSize);
}

int THandGridEdit::handAt(QPoint point) const {
    const int col = (point.x() - kMargin) / rb::kCellPitch;
    const int row = (point.y() - kMargin) / rb::kCellPitch;
    // Compared with the margin itself, because integer division rounds toward zero: x = 1 gives (1
    // - 2) / pitch = 0, which would pass for column 0.
    if (point.x() < kMargin || point.y() < kMargin || col >= rb::kRankCount ||
        row >= rb::kRankCount)
        return -1;
    const int hand = rb::handIndex(row, col);
    // The pitch may span a gap after the cell, and a point in it belongs to no hand.
    return cellRect(hand).contains(point) ? hand : -1;
}

void THandGridEdit::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    for (int hand = 0; hand < rb::kHandClassCount; ++hand) {
        // Whatever pen, brush or clip the cell painter sets does not reach the next cell.
        painter.save();
        cellPainter_(painter, hand, cellRect(hand));
        painter.restore();
    }
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(cursor_).adjusted(-1, -1, 1, 1));
    }
}

void THandGridEdit::mousePressEvent(QMouseEvent* event) {
    const int hand = handAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || hand < 0)
        return;
    stroke_ = true;
    cursor_ = hand;
    emit strokeStarted();
    emit handPainted(hand);
}

void THandGridEdit::mouseMoveEvent(QMouseEvent* event) {
    const int hand = handAt(event->position().toPoint());
    // Moves within one cell paint it once; going back to a cell left earlier in the stroke paints
    // it again.
    if (!stroke_ || hand < 0 || hand == cursor_)
        return;
    cursor_ = hand;
    emit handPainted(hand);
}

void THandGridEdit::mouseReleaseEvent(QMouseEvent* event) {
    // Needs no hand under the pointer, so a stroke let go outside the cells still ends.
    if (event->button() != Qt::LeftButton || !stroke_)
        return;
    stroke_ = false;
    emit strokeEnded();
}

void THandGridEdit::keyPressEvent(QKeyEvent* event) {
    int row = rb::handRow(cursor_), col = rb::handCol(cursor_);
    switch (event->key()) {
    case Qt::Key_Left:
        // Clamped at the edges: Left in column 0 stays there and does not wrap.
        col = std::max(col - 1, 0);
        break;
    case Qt::Key_Right:
        col = std::min(col + 1, rb::kRankCount - 1);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, 0);
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, rb::kRankCount - 1);
        break;
    case Qt::Key_Space:
        emit strokeStarted();
        emit handPainted(cursor_);
        emit strokeEnded();
        return;
    default:
        // The base class ignores keys it has no use for, which lets them go on to the parent.
        QWidget::keyPressEvent(event);
        return;
    }
    cursor_ = rb::handIndex(row, col);
    update();
}
