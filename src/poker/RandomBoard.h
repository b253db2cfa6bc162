#pragma once
// A board of five cards dealt at random around the cards already out, for
// the showdowns the multiway equities are sampled from.

#include "poker/Cards.h"
#include "poker/HandEvaluator.h"
#include "poker/SplitMix.h"

#include <cstdint>

namespace rb::poker {

// `used` has bit c set for every card c already dealt; the board's cards
// are given back as bits in `boardCards` too.
inline Hand dealRandomBoard(std::uint64_t used, SplitMix& random, std::uint64_t& boardCards) {
    const std::uint64_t before = used;
    Hand board;
    for (int dealt = 0; dealt < 5;) {
        const int card = random.below(kDeckSize);
        if (used >> card & 1u)
            continue;
        used |= 1ull << card;
        board += static_cast<Card>(card);
        ++dealt;
    }
    boardCards = used & ~before;
    return board;
}

inline Hand dealRandomBoard(std::uint64_t used, SplitMix& random) {
    std::uint64_t boardCards = 0;
    return dealRandomBoard(used, random, boardCards);
}

} // namespace rb::poker
