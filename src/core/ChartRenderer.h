#pragma once
// Draws the chart pictures: the hand grid of one range (13 x 13 rounded
// cells, mixed hands marked by a bar, combos and share of all 1326 combos
// underneath) and the stack table of the push/fold charts. Pure QImage and
// QPainter work; a QGuiApplication must exist for the fonts.

#include "ChartData.h"
#include "HandRange.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace rb {

class ChartRenderError : public Error {
public:
    using Error::Error;
};

// The pictures are drawn with DejaVu Sans loaded from its font files, so
// they look the same whatever else the machine has installed. Throws
// ChartRenderError when the files are missing. Called by every render
// function; the folder given at the first call (or the build's default)
// is the one used.
void loadChartFonts(const QString& folder = QString());
QString chartFontFamily();

// ---- hand grid ---------------------------------------------------------

inline constexpr QSize kHandGridSize{459, 476};
inline constexpr QPoint kGridOrigin{5, 27};
inline constexpr int kCellSize = 30;
inline constexpr int kCellPitch = 31;
inline constexpr int kGridSide = kRankCount * kCellPitch - 1;
// A mixed hand's bar spans at most this many pixels (at 100 %).
inline constexpr int kMixedBarFullLength = 26;
// The number of mixed frequencies the legend can show, each in its colour.
inline constexpr int kMaxMixedFrequencies = 2;

QRect handCellRect(int index);
// Where the bar of a hand played with the given frequency is drawn.
QRect mixedBarRect(int index, double frequency);

QColor handCellColour(HandKind kind, bool inRange);
QColor handLabelColour(HandKind kind, bool inRange);
// Colour of the chart's first (0) or second (1) mixed frequency.
QColor mixedBarColour(int legendEntry);

// The distinct frequencies strictly between 0 and 1 that the range uses,
// in ascending order: the first gets the first bar colour. Throws
// ChartRenderError when there are more than the legend can show.
std::vector<double> mixedFrequencies(const RangeWeights& range);
// "171.50 комбинаций в префлоп-спектре"; whole when no hand is mixed.
QString comboCaption(const RangeWeights& range);
// The range's share of all 1326 combos to three significant digits: "12.9%".
QString rangePercentText(const RangeWeights& range);
QString threeSignificantDigits(double value);
// A legend entry: "33%", "12.5%".
QString frequencyText(double frequency);

QImage renderHandGrid(const RangeWeights& range, QSize size = kHandGridSize);

// ---- stack table -------------------------------------------------------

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
