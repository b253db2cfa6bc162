#pragma once
// The All actions picture of a decision: the 13 x 13 hand cells where the
// chart's own picture has them, each read left to right as the numbers 1 to
// 100 and split into its actions' bands by the number rule (the aggressive
// action at the left, the rest in the middle, the passive action at the
// right), each band in its action's colour. A mixed cell prints its shares
// and has the band of the current random number framed, so that the pick
// is seen at a glance; a legend under the grid gives each action's share of
// all 1326 combos.
//
// Drawn at the chart's picture size the cells lie exactly where the hand
// grid's do (ChartCells::handGrid), so hovering, asking and ringing a hand
// work on it unchanged; at any other size the same picture is scaled.

#include "charts/Decision.h"
#include "core/PictureLanguage.h"
#include "hands/HandRange.h"

#include <QColor>
#include <QImage>
#include <QSize>

#include <array>

namespace rb {

// The colour an action is drawn in, in this picture and in the decision
// editor alike: the aggressive action red, the passive one green, the rest grey.
QColor decisionColour(Pick pick);

// Each action's share of all 1326 combos, in the order aggressive, passive,
// rest (fold or check); the three add up to 1 for a decision that is not
// overfull.
std::array<double, 3> decisionComboShares(const Decision& decision, const RangeSource& ranges);

// randomNumber: 1..100 to frame its band in every mixed cell; anything else
// frames none. The title, the actions' names and the line under the grid
// are in the pictures' language.
QImage renderDecision(const Decision& decision, const RangeSource& ranges, int randomNumber,
                      QSize size, PictureLanguage language);

} // namespace rb
