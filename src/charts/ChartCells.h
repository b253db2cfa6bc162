#pragma once
// Where the 169 hand cells lie on a chart picture, as the renderer that drew
// the picture places them, and which cell lies under a point of the picture
// area, whatever the area's fit rule and size.

#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

#include <array>

namespace rb {

class ChartAnswers;

class ChartCells {
public:
    ChartCells() = default; // a picture without cells

    // Every hand grid places its cells alike, whatever its size.
    static ChartCells handGrid();
    static ChartCells stackTable(const StackTable& table, QSize pictureSize);
    // The cells of a chart as its picture is drawn: a hand grid for a chart
    // with a range, a stack table for the two push/fold tables, none else.
    static ChartCells forChart(const ChartAnswers& answers, const QString& chart);

    bool isEmpty() const { return !valid_; }
    // In the picture's pixels.
    QRect cell(int hand) const { return cells_[size_t(hand)]; }
    // The cell holding a point of the picture; -1 between cells, on a
    // header, or outside the grid.
    int cellAt(QPointF picturePoint) const;

private:
    std::array<QRect, kHandClassCount> cells_{};
    bool valid_ = false;
};

// The point of the picture under the centre of a pixel of the area, for a
// picture of pictureSize drawn into drawnRect (both in area pixels).
QPointF picturePointAt(QPoint areaPoint, const QRect& drawnRect, QSize pictureSize);
// A rectangle of the picture where it shows in the area.
QRectF areaRectOf(const QRect& pictureRect, const QRect& drawnRect, QSize pictureSize);
// The cell under a pixel of the area; -1 when there is none.
int cellAtAreaPoint(const ChartCells& cells, QPoint areaPoint, const QRect& drawnRect,
                    QSize pictureSize);

} // namespace rb
