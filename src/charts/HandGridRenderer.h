#pragma once
// The hand-grid picture of one range: 13 x 13 rounded cells, mixed hands
// marked by a bar, the combos and the share of all 1326 combos underneath.

#include "charts/ChartPainting.h"
#include "charts/HandRange.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

namespace rb {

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

} // namespace rb
