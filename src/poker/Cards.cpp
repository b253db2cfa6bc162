#include "poker/Cards.h"

#include <cctype>

namespace rb::poker {

int rankOfLetter(char letter) {
    const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (int r = 0; r < kRanks; ++r) {
        if (kRankLetters[r] == upper)
            return r;
    }
    return -1;
}

std::optional<Card> parseCard(std::string_view text) {
    if (text.size() != 2)
        return std::nullopt;
    const int rank = rankOfLetter(text[0]);
    const char suitLetter = static_cast<char>(std::tolower(static_cast<unsigned char>(text[1])));
    for (int s = 0; s < kSuits; ++s) {
        if (kSuitLetters[s] == suitLetter && rank >= 0)
            return makeCard(rank, s);
    }
    return std::nullopt;
}

std::string cardName(Card card) {
    return {kRankLetters[cardRank(card)], kSuitLetters[cardSuit(card)]};
}

} // namespace rb::poker
