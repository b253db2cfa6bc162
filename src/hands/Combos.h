#pragma once
// The 1326 two-card combinations of hold'em and a weight for each. A
// solver's export and a player who writes "AhKh" or "AhKx" say more than a
// weight per class can: AKo played with the ace of hearts only is 3 of 12
// combinations, and AhKc is then played while AsKc is not. The program keeps
// these weights as given; the class weights (charts/HandRange.h) stay the
// summary the pictures are drawn from, each class at the mean of its
// combinations.
//
// Cards are numbered rank * 4 + suit, ranks in the order of kRankChars (A
// first) and suits in the order of kSuitChars; a combination's index runs
// over the pairs of two different cards, lower card number first, in order:
// 0 is AcAd, 1 AcAh, ..., 1325 2h2s (see comboIndex).

#include "hands/HandRange.h"

#include <QString>

#include <array>
#include <span>

namespace rb {

inline constexpr int kCardCount = 52;

// How often each combination is played, 0..1, by combination index.
using ComboWeights = std::array<double, kTotalCombos>;

constexpr int cardOf(int rank, int suit) {
    return rank * kSuitCount + suit;
}
constexpr int cardRank(int card) {
    return card / kSuitCount;
}
constexpr int cardSuit(int card) {
    return card % kSuitCount;
}

// The index of the combination of two different cards, in either order.
int comboIndex(int cardA, int cardB);

// A combination's two cards, the lower card number (the higher rank, or
// with equal ranks the earlier suit) first.
struct ComboCards {
    int first = 0;
    int second = 0;
};
ComboCards comboCards(int combo);
// The class a combination belongs to.
int comboClass(int combo);
// The combinations of a class, by ascending index: 6, 4 or 12.
std::span<const int> classCombos(int hand);

QString cardName(int card);   // "Ah"
QString comboName(int combo); // "AhKd": higher rank first
// The index of "AhKd" (any letter case, either card first); -1 when the
// text is not two different cards.
int comboIndexByName(QStringView name);

// Every combination of each class at the class's weight.
ComboWeights comboWeightsOf(const RangeWeights& classes);
// A class's weight: the mean of its combinations; exactly their weight when
// they all have one.
double classWeightOf(const ComboWeights& combos, int hand);
RangeWeights classWeightsOf(const ComboWeights& combos);
// Whether every combination of the class has the same weight.
bool isUniformClass(const ComboWeights& combos, int hand);
// Whether the combinations say nothing a weight per class does not.
bool isClassRange(const ComboWeights& combos);

} // namespace rb
