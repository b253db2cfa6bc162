#pragma once
// Starting-hand classes and the range notation players write:
// "22+, A2s+, KTo+, AQo-AJo, 76s:0.5".
//
// The 169 classes are laid out as on a chart: row and column 0..12 stand
// for the ranks A, K, Q, ..., 2. The diagonal holds the pairs, the cells
// right of it the suited hands (row = higher rank), the cells left of it
// the offsuit hands (column = higher rank): AKs is (0, 1), AKo is (1, 0).

#include "core/Errors.h"

#include <QString>

#include <array>
#include <vector>

namespace rb {

inline constexpr int kRankCount = 13;
inline constexpr int kHandClassCount = kRankCount * kRankCount;
inline constexpr int kTotalCombos = 1326;
inline constexpr char kRankChars[] = "AKQJT98765432";

enum class HandKind { Pair, Suited, Offsuit };

constexpr int handIndex(int row, int col) {
    return row * kRankCount + col;
}
constexpr int handRow(int index) {
    return index / kRankCount;
}
constexpr int handCol(int index) {
    return index % kRankCount;
}

HandKind handKind(int index);
int handCombos(int index);   // 6, 4 or 12
QString handName(int index); // "AA", "AKs", "AKo"
// The index of a class name such as "AKs", "AKo" or "TT"; -1 when it is none.
int handIndexByName(QStringView name);

// Frequency with which each class is played, 0..1, indexed as above.
using RangeWeights = std::array<double, kHandClassCount>;

class RangeParseError : public Error {
public:
    RangeParseError(const QString& token, const QString& reason)
        : Error(QStringLiteral("bad range token '%1': %2").arg(token, reason)), token_(token),
          reason_(reason) {}
    const QString& token() const { return token_; }
    // What is wrong, without the token's prefix: "\"AKx\" is not a hand".
    const QString& reason() const { return reason_; }

private:
    QString token_;
    QString reason_;
};

// The classes one hand pattern names, without a frequency: a class ("AKs",
// "aks", "TT"), both classes of two ranks ("AK"), "+" ("22+", "A2s+") or a
// span ("K9s-K6s", "99-66"). Throws RangeParseError naming `token`.
std::vector<int> expandHandPattern(QStringView hands, const QString& token);

// Parses a comma-separated range. Tokens: a class ("AKs", "AKo", "TT") or
// both classes of two ranks ("AK"); "+" (pairs upward, or the second card
// up to one below the first: "A2s+" is A2s..AKs); a span of one kind with
// the same first card ("AQo-AJo", "99-66"); an optional ":f" frequency with
// 0 < f <= 1. A class named twice is an error.
RangeWeights parseRange(const QString& text);

// Weighted number of two-card combinations, out of 1326.
double comboCount(const RangeWeights& range);

} // namespace rb
