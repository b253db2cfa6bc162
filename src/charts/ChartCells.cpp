/*
 * Converts between pixels of the picture area, points of a chart picture and the hand cells on it.
 * forChart picks a layout by the chart's kind and stores one rectangle per hand index, which
 * cellAt then searches. picturePointAt and areaRectOf scale in opposite directions between the
 * same drawn rectangle and picture size; cellAtAreaPoint chains the first of them with cellAt.
 */
#include "charts/ChartCells.h"

#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/HandQuery.h"
#include "charts/StackTableRenderer.h"

namespace rb {

ChartCells ChartCells::handGrid() {
    ChartCells cells;
    for (int hand = 0; hand < kHandClassCount; ++hand)
        cells.cells_[size_t(hand)] = handCellRect(hand);
    cells.valid_ = true;
    return cells;
}

ChartCells ChartCells::stackTable(const StackTable& table, QSize pictureSize) {
    const StackTableLayout layout = stackTableLayout(table, pictureSize);
    ChartCells cells;
    for (int hand = 0; hand < kHandClassCount; ++hand)
        cells.cells_[size_t(hand)] = layout.cell(hand);
    cells.valid_ = true;
    return cells;
}

ChartCells ChartCells::forChart(const ChartAnswers& answers, const QString& chart) {
    switch (answers.kind(chart)) {
    case HandAnswer::Kind::Range:
        return handGrid();
    case HandAnswer::Kind::StackTable: {
        // Relies on the answers having a push/fold table whenever they report a stack table.
        const PushFoldTable& table = *answers.pushFold();
        return stackTable(chart == pusherChartName() ? pusherTable(table) : callerTable(table),
                          chartPictureSize(chart));
    }
    case HandAnswer::Kind::None:
        break;
    }
    return {};
}

int ChartCells::cellAt(QPointF p) const {
    if (!valid_)
        return -1;
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        const QRect& c = cells_[size_t(hand)];
        // The far edges are excluded: a cell with left 10 and width 20 takes x from 10 up to just
        // under 30, so cells that touch never share a point. QRect::right() would give 29 and lose
        // the fractions above it.
        if (p.x() >= c.left() && p.x() < c.left() + c.width() && p.y() >= c.top() &&
            p.y() < c.top() + c.height())
            return hand;
    }
    return -1;
}

QPointF picturePointAt(QPoint areaPoint, const QRect& drawnRect, QSize pictureSize) {
    // Avoids dividing by a zero width or height; the point returned lies above and to the left of
    // the picture.
    if (drawnRect.isEmpty())
        return {-1.0, -1.0};
    // The added half aims at the pixel's centre. For a picture 200 wide drawn 100 wide from x 10,
    // area pixel 10 gives 0.5 * 200 / 100 = 1.0.
    return {(areaPoint.x() + 0.5 - drawnRect.x()) * pictureSize.width() / drawnRect.width(),
            (areaPoint.y() + 0.5 - drawnRect.y()) * pictureSize.height() / drawnRect.height()};
}

QRectF areaRectOf(const QRect& pictureRect, const QRect& drawnRect, QSize pictureSize) {
    if (pictureSize.isEmpty())
        return {};
    const double sx = double(drawnRect.width()) / pictureSize.width();
    const double sy = double(drawnRect.height()) / pictureSize.height();
    return QRectF(drawnRect.x() + pictureRect.x() * sx, drawnRect.y() + pictureRect.y() * sy,
                  pictureRect.width() * sx, pictureRect.height() * sy);
}

int cellAtAreaPoint(const ChartCells& cells, QPoint areaPoint, const QRect& drawnRect,
                    QSize pictureSize) {
    return cells.cellAt(picturePointAt(areaPoint, drawnRect, pictureSize));
}

} // namespace rb
