#pragma once
// Tournament equity by the Malmuth-Harville model: a player finishes first
// with the probability of its share of the chips, and each later place is
// dealt the same way among the players left. Players who busted in the hand
// just played finish below every survivor, ordered by the stacks they had
// when it began (equal stacks share their places' prizes).

#include <vector>

namespace rb::poker {

// Each player's expected share of the prize pool, 0..1. `payouts` are the
// prizes of places 1, 2, ... as shares of the pool (any scale: they are
// divided by their sum); places beyond the players pay nothing. A stack of
// zero is a busted player, placed by `startStacks` (same size as `stacks`).
std::vector<double> icmEquities(const std::vector<double>& stacks,
                                const std::vector<double>& startStacks,
                                const std::vector<double>& payouts);

} // namespace rb::poker
