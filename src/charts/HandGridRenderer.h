#pragma once
// The hand-grid picture of one range: 13 x 13 rounded cells, mixed hands
// marked by a bar as long as their frequency, the combos and the share of
// all 1326 combos underneath.

#include "charts/ChartPainting.h"
#include "charts/ChartWords.h"
#include "core/PictureLanguage.h"
#include "hands/HandRange.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QPainter;

namespace rb {

inline constexpr QSize kHandGridSize{459, 476};
inline constexpr QPoint kGridOrigin{5, 27};
inline constexpr int kCellSize = 30;
inline constexpr int kCellPitch = 31;
inline constexpr int kGridSide = kRankCount * kCellPitch - 1;
// A mixed hand's bar spans at most this many pixels (at 100 %).
inline constexpr int kMixedBarFullLength = 26;
// A chart with up to this many distinct mixed frequencies lists them in
// its legend, each bar in its entry's colour. A chart with more (a solved
// strategy mixes at any frequency) writes each mixed hand's percent in its
// cell, draws every bar in the first colour, and its legend shows that the
// bar's length is the frequency.
inline constexpr int kLegendFrequencies = 2;

QRect handCellRect(int index);
// Where the bar of a hand played with the given frequency is drawn: at
// least a pixel long for a mixed hand.
QRect mixedBarRect(int index, double frequency);

QColor handCellColour(HandKind kind, bool inRange);
QColor handLabelColour(HandKind kind, bool inRange);
// Colour of the chart's first (0) or second (1) mixed frequency.
QColor mixedBarColour(int legendEntry);

// The distinct frequencies strictly between 0 and 1 that the range uses,
// in ascending order: the first gets the first bar colour.
std::vector<double> mixedFrequencies(const RangeWeights& range);
// Whether a chart with these mixed frequencies writes them in its cells.
bool percentInCells(const std::vector<double>& mixed);
// The bar colour (legend entry) of a hand played with `frequency` in a
// chart with these mixed frequencies; -1 for a hand that is not mixed.
int barColourEntry(const std::vector<double>& mixed, double frequency);
// One hand's cell: body, label, and for a mixed hand its bar (and its
// percent when the chart writes them in the cells).
void drawHandCell(QPainter& p, int index, double frequency, const std::vector<double>& mixed);
// The range's count of combinations, "171.50"; whole when no hand is mixed.
QString comboCountText(const RangeWeights& range);
// "171.50 комбинации в префлоп-спектре", "6 combinations in the preflop
// range" (charts/ChartWords.h).
QString comboCaption(const RangeWeights& range, PictureLanguage language);
// The range's share of all 1326 combos to three significant digits: "12.9%".
QString rangePercentText(const RangeWeights& range);
QString threeSignificantDigits(double value);
// A legend entry or a cell's percent: "33%", "12.5%".
QString frequencyText(double frequency);

QImage renderHandGrid(const RangeWeights& range, PictureLanguage language,
                      QSize size = kHandGridSize);

} // namespace rb
