#pragma once
// The stack-table picture of the push/fold charts: a title, the 13 x 13
// table of stack depths with rank headers, and under it an optional legend
// and footnotes.

#include "charts/ChartPainting.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QColor>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class QPainter;

namespace rb {

inline constexpr QSize kPusherSize{399, 322};
inline constexpr QSize kCallerSize{396, 248};

// Where the parts of a stack table go in a picture of a given size.
struct StackTableLayout {
    QRect title;
    QPoint origin; // top-left corner of the header row
    int headerWidth = 0;
    int headerHeight = 0;
    int cellWidth = 0;
    int cellHeight = 0;
    QRect legend;    // empty without a legend
    QRect footnotes; // empty without footnotes

    QRect table() const;
    QRect cell(int index) const;
    QRect rowHeader(int row) const;
    QRect columnHeader(int column) const;
};

StackTableLayout stackTableLayout(const StackTable& table, QSize size);
QColor stackCellColour(HandKind kind);
// One cell of the table, background and text, as the table draws it.
void drawStackCell(QPainter& painter, const QRect& cell, HandKind kind, const QString& text);
QImage renderStackTable(const StackTable& table, QSize size);

} // namespace rb
