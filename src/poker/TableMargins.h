#pragma once
// What a hand gains at a decision of a solved table (TablePushFold.h) by
// acting, shoving or calling, rather than folding: the player's mean
// result with the hand when it acts less its mean result when it folds,
// everyone else playing the solution, in bb with chips or as a share of the
// prize pool (0..1) with payouts. The chance of each later player's answer
// is weighed with card removal against the hand; pots of two are valued
// exactly from the equity table, as the solver values them, and larger
// pots from showdowns sampled against the players' ranges
// (MultiwayEquity.h), the folded hands' cards left in the deck.

#include "poker/MultiwayEquity.h"
#include "poker/TablePushFold.h"

#include <atomic>
#include <cstdint>

namespace rb::poker {

inline constexpr int kMarginSamplesPerClass = 2048;

// Per hand class, at the decision solution.nodes[node]. `cancel`, when set,
// ends the work early with the values so far.
ClassWeights tableMargins(const TableSolution& solution, const EquityTable& table, int node,
                          int samplesPerClass = kMarginSamplesPerClass,
                          std::uint64_t seed = 20261215, const std::atomic<bool>* cancel = nullptr);

} // namespace rb::poker
