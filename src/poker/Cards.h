#pragma once
// Playing cards as small integers, so that hands and boards can be built and
// compared without allocation: card = rank * 4 + suit, rank 0 is the deuce
// and 12 the ace, suits in the order clubs, diamonds, hearts, spades. The
// letters are the hand classes' (hands/HandRange.h), whose rows run the
// other way, from the ace down.

#include "hands/HandRange.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb::poker {

using Card = std::uint8_t;

inline constexpr int kDeckSize = 52;
inline constexpr int kRanks = kRankCount;
inline constexpr int kSuits = kSuitCount;

constexpr int cardRank(Card card) {
    return card >> 2;
}
constexpr int cardSuit(Card card) {
    return card & 3;
}
constexpr Card makeCard(int rank, int suit) {
    return static_cast<Card>(rank * 4 + suit);
}
// The letter of a rank ('2' for 0, 'A' for 12).
constexpr char rankLetter(int rank) {
    return kRankChars[kRanks - 1 - rank];
}

// Reads "Ad", "tc", "9S": a rank letter and a suit letter, either case.
std::optional<Card> parseCard(std::string_view text);
std::string cardName(Card card);
// Rank index of a rank letter ("A" is 12), -1 when it is none.
int rankOfLetter(char letter);

} // namespace rb::poker
