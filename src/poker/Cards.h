#pragma once
// Playing cards as small integers, so that hands and boards can be built and
// compared without allocation: card = rank * 4 + suit, rank 0 is the deuce
// and 12 the ace, suits in the order clubs, diamonds, hearts, spades.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rb::poker {

using Card = std::uint8_t;

inline constexpr int kDeckSize = 52;
inline constexpr int kRanks = 13;
inline constexpr int kSuits = 4;
inline constexpr char kRankLetters[] = "23456789TJQKA";
inline constexpr char kSuitLetters[] = "cdhs";

constexpr int cardRank(Card card) {
    return card >> 2;
}
constexpr int cardSuit(Card card) {
    return card & 3;
}
constexpr Card makeCard(int rank, int suit) {
    return static_cast<Card>(rank * 4 + suit);
}

// Reads "Ad", "tc", "9S": a rank letter and a suit letter, either case.
std::optional<Card> parseCard(std::string_view text);
std::string cardName(Card card);
// Rank index of a rank letter ("A" is 12), -1 when it is none.
int rankOfLetter(char letter);

} // namespace rb::poker
