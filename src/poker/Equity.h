#pragma once
// Exact all-in equity before the flop: every one of the 1,712,304 boards
// that the 48 unseen cards can make is counted as a win, tie or loss.

#include "core/Errors.h"
#include "poker/Cards.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rb::poker {

inline constexpr std::uint64_t kBoardsPerMatchup = 1712304; // 48 choose 5

struct HoleCards {
    Card first;
    Card second;
    bool overlaps(const HoleCards& other) const {
        return first == other.first || first == other.second || second == other.first ||
               second == other.second;
    }
};

// Boards won, tied and lost by the first hand; ties count half in equity.
struct Outcome {
    std::uint64_t win = 0;
    std::uint64_t tie = 0;
    std::uint64_t loss = 0;

    std::uint64_t boards() const { return win + tie + loss; }
    // 0..1; 0 when nothing was counted.
    double equity() const;
    Outcome reversed() const { return {loss, tie, win}; }
    Outcome& operator+=(const Outcome& other);
    bool operator==(const Outcome&) const = default;
};

// Two hands without a common card. Counts the boards by their ranks alone
// and corrects only the boards on which a flush is possible, so it is about
// fifty times faster than dealing out every board.
Outcome exactOutcome(HoleCards hero, HoleCards villain);
// The same by dealing out every board, for checking.
Outcome enumeratedOutcome(HoleCards hero, HoleCards villain);

// A matchup up to a renaming of the suits and the order of the two hands:
// matchups with equal keys have equal outcomes (reversed when `swapped`).
struct MatchupKey {
    std::uint32_t key;
    bool swapped; // the key lists the second hand first
};
MatchupKey canonicalMatchup(HoleCards a, HoleCards b);
HoleCards matchupHero(std::uint32_t key);
HoleCards matchupVillain(std::uint32_t key);
// The keys of all matchups of two hands, sorted (47,008 of them).
std::vector<std::uint32_t> allMatchupKeys();

// The combinations of a starting-hand class, by its grid index (0..168).
std::vector<HoleCards> classCombos(int classIndex);

class HandSpecError : public Error {
public:
    using Error::Error;
};

// A hand as a player types it: a class ("AKs", "AKo", "22") or two cards
// ("AdAc"). Throws HandSpecError naming the text when it is neither.
struct HandSpec {
    std::string name;
    std::vector<HoleCards> combos;
};
HandSpec parseHandSpec(std::string_view text);

// One hand set against another, averaged over every pair of combinations
// that share no card.
struct RangeOutcome {
    Outcome outcome;
    std::uint32_t pairs = 0;
};
RangeOutcome rangeOutcome(const std::vector<HoleCards>& hero,
                          const std::vector<HoleCards>& villain);
// As above for two typed hands; throws HandSpecError when every pair of
// their combinations shares a card.
RangeOutcome handOutcome(const HandSpec& hero, const HandSpec& villain);

} // namespace rb::poker
