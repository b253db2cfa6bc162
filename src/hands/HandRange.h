#pragma once
// Starting-hand classes, their names, and the letters hands and cards are
// written with.
//
// The 169 classes are laid out as on a chart: row and column 0..12 stand
// for the ranks A, K, Q, ..., 2. The diagonal holds the pairs, the cells
// right of it the suited hands (row = higher rank), the cells left of it
// the offsuit hands (column = higher rank): AKs is (0, 1), AKo is (1, 0).

#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace rb {

inline constexpr int kRankCount = 13;
inline constexpr int kSuitCount = 4;
inline constexpr int kHandClassCount = kRankCount * kRankCount;
inline constexpr int kTotalCombos = 1326;
// The rank letters in a chart's row order, the ace first; a ten is "T".
inline constexpr char kRankChars[] = "AKQJT98765432";
// The suit letters: clubs, diamonds, hearts, spades.
inline constexpr char kSuitChars[] = "cdhs";

// The row of a rank letter in either case ('A' and 'a' are 0, '2' is 12);
// -1 when it is none.
int rankRowOfLetter(QChar letter);
// The place of a suit letter in kSuitChars, either case; -1 when it is none.
int suitOfLetter(QChar letter);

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

// Two ranks, as a hand name writes them, and the classes of them it names:
// "AKs" the suited class, "AKo" the offsuit one, "AK" both, "TT" the pair.
struct TwoRanks {
    int high = -1; // rows, high <= low
    int low = -1;
    bool suited = false;
    bool offsuit = false;
    bool pair() const { return high == low; }
};
// Reads "AKs", "aks", "KAs", "AK", "TT"; nothing for any other text ("AAs",
// "AKx", "A").
std::optional<TwoRanks> readTwoRanks(QStringView text);

// The index of a class name such as "AKs", "AKo" or "TT"; -1 when it is none.
int handIndexByName(QStringView name);

// Frequency with which each class is played, 0..1, indexed as above.
using RangeWeights = std::array<double, kHandClassCount>;

// Where a hand-grid chart's range is read: the built-in book by default, the
// player's own range files where they replace a chart.
using RangeSource = std::function<const RangeWeights*(const QString& chart)>;

// Weighted number of two-card combinations, out of 1326.
double comboCount(const RangeWeights& range);

} // namespace rb
