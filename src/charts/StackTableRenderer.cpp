/*
 * Draws a stack table in two stages. stackTableLayout() first works out from the picture size
 * where the title, the grid, the legend and the footnotes go, and refuses sizes that leave the
 * cells too small; the draw functions then paint into those rectangles without measuring the
 * picture again. The layout and reservedUnderTable() share the same gaps and heights, so a change
 * to the space under the table has to be made in both.
 */
#include "charts/StackTableRenderer.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

namespace rb {
namespace {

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

// The legend's row is reserved even when there are only footnotes, because the layout starts them
// below it either way. Two footnotes take 6 + 14 + 4 + 2 * 15 + 4 = 58 pixels.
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
    // The corner belongs to no row or column header, so it is filled separately.
    p.fillRect(QRect(layout.origin, QSize(layout.headerWidth, layout.headerHeight)), kHeaderFill);
    for (int i = 0; i < kRankCount; ++i) {
        const QString rank = QString(QChar(kRankChars[i]));
        p.fillRect(layout.rowHeader(i), kHeaderFill);
        p.fillRect(layout.columnHeader(i), kHeaderFill);
        p.drawText(layout.rowHeader(i), Qt::AlignCenter, rank);
        p.drawText(layout.columnHeader(i), Qt::AlignCenter, rank);
    }
}

void drawTableRules(QPainter& p, const StackTableLayout& layout) {
    p.setPen(QPen(kRule, 1));
    const QRect t = layout.table();
    const int firstCellX = layout.origin.x() + layout.headerWidth;
    const int firstCellY = layout.origin.y() + layout.headerHeight;
    // One more line than there are cells, so that the last column and row are closed. That final
    // line falls on the extra pixel that table() adds.
    for (int i = 0; i <= kRankCount; ++i) {
        const int x = firstCellX + i * layout.cellWidth;
        const int y = firstCellY + i * layout.cellHeight;
        p.drawLine(x, t.top(), x, t.bottom());
        p.drawLine(t.left(), y, t.right(), y);
    }
    // The loop starts at the first cell, so the outer left and top edges of the headers are drawn
    // here.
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
    // Measures the whole legend first so that it can be centred. The gap after the last entry is
    // not part of the visible width: labels of 40, 40 and 50 pixels give a total of 247, less 22
    // is 225, and in an area 399 wide the first box starts at 87.
    int total = 0;
    for (const auto& entry : entries)
        total += kBox + kBoxGap + metrics.horizontalAdvance(entry.second) + kEntryGap;
    int x = area.left() + (area.width() - (total - kEntryGap)) / 2;
    p.setFont(font);
    for (const auto& [kind, label] : entries) {
        const QRect box(x, area.top() + (area.height() - kBox) / 2, kBox, kBox);
        p.fillRect(box, stackCellColour(kind));
        p.setPen(QPen(kRule.darker(120), 1));
        // A one-pixel outline reaches one pixel beyond its rectangle on the right and bottom, so
        // the rectangle is shrunk to keep it on the box.
        p.drawRect(box.adjusted(0, 0, -1, -1));
        p.setPen(kTextDark);
        // QRect::right() is the last pixel inside the box, hence the extra 1.
        const int textLeft = box.right() + 1 + kBoxGap;
        p.drawText(QRect(textLeft, area.top(), area.right() - textLeft, area.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, label);
        x = textLeft + metrics.horizontalAdvance(label) + kEntryGap;
    }
}

// Shrinks the footnotes' font until the longest line fits the width.
QFont footnoteFont(const std::vector<StackFootnote>& notes, int width) {
    // Tries 11, 10 and 9. Size 8 is returned unmeasured, and drawFootnotes() then shortens
    // whatever is still too long. An empty list fits at once and gives 11.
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

// The marks keep their bold font at size 11 in a column of their own, while the texts share one
// size. With no notes nothing is drawn, so the layout's empty rectangle may be passed in.
void drawFootnotes(QPainter& p, const QRect& area, const std::vector<StackFootnote>& notes) {
    const QFont font = footnoteFont(notes, area.width() - kFootnoteMarkWidth);
    for (int i = 0; i < int(notes.size()); ++i) {
        const QRect line(area.left(), area.top() + i * kFootnoteLine, area.width(), kFootnoteLine);
        p.setFont(chartFont(11, true));
        p.setPen(kTextDark);
        p.drawText(line, Qt::AlignVCenter | Qt::AlignLeft, notes[size_t(i)].mark);
        p.setFont(font);
        p.drawText(line.adjusted(kFootnoteMarkWidth, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(font).elidedText(notes[size_t(i)].text, Qt::ElideRight,
                                                 line.width() - kFootnoteMarkWidth));
    }
}

} // namespace

// The extra pixel each way holds the closing rule at the right and bottom.
QRect StackTableLayout::table() const {
    return QRect(origin, QSize(headerWidth + kRankCount * cellWidth + 1,
                               headerHeight + kRankCount * cellHeight + 1));
}

// The cell's left and top pixels lie under the grid rules, which are painted later.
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

StackTableLayout stackTableLayout(const StackTable& table, QSize size) {
    StackTableLayout layout;
    layout.title = QRect(0, kTitleTop, size.width(), kTitleHeight);
    layout.headerWidth = kTableHeaderWidth;
    layout.headerHeight = kTableHeaderHeight;
    const int top = kTitleTop + kTitleHeight;
    // Division rounds down, and the rest goes into the side margins: a width of 399 gives 370 / 13
    // = 28 per cell, a table 385 wide and a left edge at 7.
    layout.cellWidth = (size.width() - 2 * kTableMargin - kTableHeaderWidth - 1) / kRankCount;
    layout.cellHeight =
        (size.height() - top - kTableHeaderHeight - reservedUnderTable(table) - 1) / kRankCount;
    // Also catches pictures smaller than the fixed parts, where the results are zero or negative.
    if (layout.cellWidth < 8 || layout.cellHeight < 8)
        throw ChartRenderError(QStringLiteral("a stack table does not fit in %1 x %2 pixels")
                                   .arg(size.width())
                                   .arg(size.height()));
    const int tableWidth = kTableHeaderWidth + kRankCount * layout.cellWidth + 1;
    layout.origin = QPoint((size.width() - tableWidth) / 2, top);
    // table() reads the origin and the header and cell sizes, so all of them must be set by now.
    const int tableBottom = layout.table().bottom();
    if (table.legend)
        layout.legend = QRect(0, tableBottom + kLegendGap, size.width(), kLegendHeight);
    if (!table.footnotes.empty()) {
        const int footTop = tableBottom + kLegendGap + kLegendHeight + 4;
        // Moved in by 2 and narrowed by 2, which keeps the right edge in line with the table.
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
    // Reached only for a value outside the three kinds above.
    return Qt::white;
}

void drawStackCell(QPainter& painter, const QRect& cell, HandKind kind, const QString& text) {
    painter.fillRect(cell, stackCellColour(kind));
    // Text starting with an asterisk is set larger and bold.
    const bool mark = text.startsWith(u'*');
    painter.setFont(chartFont(mark ? 12 : 10, mark));
    painter.setPen(kTextDark);
    // Leaves out the left and top pixels, where the rules run, so the text is centred in the
    // visible part of the cell.
    painter.drawText(cell.adjusted(1, 1, 0, 0), Qt::AlignCenter, text);
}

QImage renderStackTable(const StackTable& table, QSize size) {
    // Throws for a size that is too small, before any picture is created.
    const StackTableLayout layout = stackTableLayout(table, size);
    QImage image = whiteCanvas(size);
    QPainter p(&image);
    p.setRenderHint(QPainter::TextAntialiasing);
    drawTableTitle(p, layout, table.title);
    drawTableHeaders(p, layout);
    for (int index = 0; index < kHandClassCount; ++index)
        drawStackCell(p, layout.cell(index), handKind(index), table.cells[size_t(index)]);
    // Has to follow the headers and cells, whose fills would otherwise cover the lines.
    drawTableRules(p, layout);
    if (table.legend)
        drawKindLegend(p, layout.legend);
    drawFootnotes(p, layout.footnotes, table.footnotes);
    return image;
}

} // namespace rb
