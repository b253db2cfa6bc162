/*
 * Converts between two-character card names and packed card numbers, refusing text of another
 * length or with an unknown letter.
 */
#include "poker/Cards.h"

namespace rb::poker {

int rankOfLetter(char letter) {
    const int row = rankRowOfLetter(QLatin1Char(letter));
    // Unflipped, a row of -1 would become 13, one past the ace.
    return row < 0 ? -1 : kRanks - 1 - row;
}

std::optional<Card> parseCard(std::string_view text) {
    // Checked first, since both characters are indexed below.
    if (text.size() != 2)
        return std::nullopt;
    const int rank = rankOfLetter(text[0]);
    const int suit = suitOfLetter(QLatin1Char(text[1]));
    if (rank < 0 || suit < 0)
        return std::nullopt;
    return makeCard(rank, suit);
}

std::string cardName(Card card) {
    return {rankLetter(cardRank(card)), kSuitChars[cardSuit(card)]};
}

} // namespace rb::poker
