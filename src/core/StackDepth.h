#pragma once
// The stacks the exact push/fold solution is given for, and the decimal
// stack the player types for it. Stacks are held in tenths of a big blind.

#include <QString>

namespace rb::poker {

// 1.0 bb: the big blind's blind is then its whole stack, and a smaller
// stack could not post it.
inline constexpr int kSmallestStack = 10;
// 100 bb: far deeper than pushing or folding only makes sense.
inline constexpr int kLargestStack = 1000;
// 20.0 bb: the last stack of the push/fold tables and of the grid they are
// solved on. The tables say nothing of deeper stacks, where pushing or
// folding only gives away what playing the hand out would win.
inline constexpr int kStackTableTop = 200;

// The stack a player typed, in tenths of a big blind: digits with one
// decimal point or comma ("7.5", "7,5", "8", "7.50"), blanks around them
// allowed. Throws EConvertError with "'<text>' is not a valid decimal
// number" for anything else (exponents, signs alone, letters, two
// separators), and with "'<text>' is not a stack from 1.0 to 100.0 bb in
// steps of 0.1" for a number off that grid (0, -1, 100.1, 7.55).
int parseStackDepth(const QString& text);

// "'<text>' is not a stack from 1.0 to 100.0 bb in steps of 0.1".
QString stackDepthRangeMessage(const QString& text);

// "7.5", "100.0": one decimal, as parseStackDepth reads it back.
QString stackDepthText(int stack);

} // namespace rb::poker
