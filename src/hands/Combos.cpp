/*
 * Maps between card pairs, combination indexes and hand classes, and carries weights across in
 * both directions. Index arithmetic gives a pair's index directly; the way back, and the class of
 * each combination, come from one table built on first use. Spreading class weights over
 * combinations loses nothing, while averaging back keeps only the mean of a mixed class.
 */
#include "hands/Combos.h"

#include <algorithm>
#include <vector>

namespace rb {
namespace {

// The first index of the combinations whose lower card is `card`: the
// combinations of the cards before it come first, 51 + 50 + ... of them.
constexpr int firstIndexOf(int card) {
    // For card 2 this is 2 * 51 - 2 * 1 / 2 = 101, the 51 pairs led by card 0 plus the 50 led by
    // card 1.
    return card * (kCardCount - 1) - card * (card - 1) / 2;
}

// A smaller rank number is a higher rank, so hi takes the minimum. Ah and Kd have ranks 0 and 1
// and different suits, which gives row 1, column 0: AKo, index 13.
int classOfCards(int cardA, int cardB) {
    const int rankA = cardRank(cardA), rankB = cardRank(cardB);
    const int hi = std::min(rankA, rankB), lo = std::max(rankA, rankB);
    if (hi == lo)
        return handIndex(hi, hi);
    return cardSuit(cardA) == cardSuit(cardB) ? handIndex(hi, lo) : handIndex(lo, hi);
}

struct ComboTable {
    std::array<ComboCards, kTotalCombos> cards{};
    std::array<int, kTotalCombos> hand{};
    std::array<std::vector<int>, kHandClassCount> byClass{};
};

const ComboTable& comboTable() {
    // The table is never changed after it is built, so the spans classCombos returns stay valid
    // while the program runs.
    static const ComboTable table = [] {
        ComboTable out;
        int index = 0;
        for (int a = 0; a < kCardCount; ++a) {
            // This order must match the formula in comboIndex, or an index would lead back to
            // other cards. It also leaves each class list ascending.
            for (int b = a + 1; b < kCardCount; ++b, ++index) {
                out.cards[size_t(index)] = {a, b};
                out.hand[size_t(index)] = classOfCards(a, b);
                out.byClass[size_t(out.hand[size_t(index)])].push_back(index);
            }
        }
        return out;
    }();
    return table;
}

} // namespace

int comboIndex(int cardA, int cardB) {
    const int low = std::min(cardA, cardB), high = std::max(cardA, cardB);
    // Ah is card 2 and Kd card 5, so the index is 101 + (5 - 2 - 1) = 103.
    return firstIndexOf(low) + (high - low - 1);
}

ComboCards comboCards(int combo) {
    return comboTable().cards[size_t(combo)];
}

int comboClass(int combo) {
    return comboTable().hand[size_t(combo)];
}

std::span<const int> classCombos(int hand) {
    return comboTable().byClass[size_t(hand)];
}

QString cardName(int card) {
    return QString(QChar(kRankChars[cardRank(card)])) + QChar(kSuitChars[cardSuit(card)]);
}

QString comboName(int combo) {
    const ComboCards cards = comboCards(combo);
    return cardName(cards.first) + cardName(cards.second);
}

int comboIndexByName(QStringView name) {
    if (name.size() != 4)
        return -1;
    const int r1 = rankRowOfLetter(name[0]), s1 = suitOfLetter(name[1]);
    const int r2 = rankRowOfLetter(name[2]), s2 = suitOfLetter(name[3]);
    // The same card twice is refused here because comboIndex does not check for it and would
    // return another pair's index.
    if (r1 < 0 || s1 < 0 || r2 < 0 || s2 < 0 || (r1 == r2 && s1 == s2))
        return -1;
    return comboIndex(cardOf(r1, s1), cardOf(r2, s2));
}

ComboWeights comboWeightsOf(const RangeWeights& classes) {
    ComboWeights out{};
    for (int combo = 0; combo < kTotalCombos; ++combo)
        out[size_t(combo)] = classes[size_t(comboClass(combo))];
    return out;
}

bool isUniformClass(const ComboWeights& combos, int hand) {
    const std::span<const int> members = classCombos(hand);
    // No class is empty, so front() is valid for any hand in 0..168. The comparison below is
    // exact, without a tolerance.
    const double first = combos[size_t(members.front())];
    return std::all_of(members.begin(), members.end(),
                       [&](int combo) { return combos[size_t(combo)] == first; });
}

double classWeightOf(const ComboWeights& combos, int hand) {
    const std::span<const int> members = classCombos(hand);
    // A class whose combinations agree keeps their weight exactly: a sum
    // divided again could differ in its last bit.
    if (isUniformClass(combos, hand))
        return combos[size_t(members.front())];
    double sum = 0.0;
    for (const int combo : members)
        sum += combos[size_t(combo)];
    // With 3 of 12 combinations at 1 and the rest at 0, the class weight is 0.25.
    return sum / double(members.size());
}

RangeWeights classWeightsOf(const ComboWeights& combos) {
    RangeWeights out{};
    for (int hand = 0; hand < kHandClassCount; ++hand)
        out[size_t(hand)] = classWeightOf(combos, hand);
    return out;
}

bool isClassRange(const ComboWeights& combos) {
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        if (!isUniformClass(combos, hand))
            return false;
    }
    return true;
}

} // namespace rb
