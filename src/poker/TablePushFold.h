#pragma once
// The push/fold equilibrium of a whole table (TableGame.h): every seat's
// open shove, every later seat's call of each shove, overcalls after calls.
//
// Regret matching (CFR+) over the hand classes of every decision, averaged
// over the latest round of iterations. Pots of two players are valued
// exactly from the equity table, with card removal between the two hands;
// pots of three from the three-way table (ThreeWayEquity.h), against the
// players' ranges of the latest check and, once a check meets the target,
// following the strategies played class by class; larger pots from
// showdowns sampled (MultiwayEquity.h) against the ranges of the latest
// check, kept between checks and scaled by how often each player meets the
// others' current ranges. Near the end the larger
// pots' deals are kept and only weighed anew as the ranges move, and a
// class whose decision they leave in doubt is dealt again with twice the
// deals, up to 16 times samplesPerClass. Other players' actions are weighed
// with card removal against the valuing player's own hand. It stops once no
// player could gain more than the target by changing strategy and no
// strategy's share of hands moves from one check to the next, the gain
// computed exactly by best responses against the final strategies and the
// showdowns sampled for them. At a decision reached less than once in a
// hundred deals a class still in doubt plays with the chance that its
// margin is above zero.

#include "poker/EquityTable.h"
#include "poker/PushFold.h"
#include "poker/TableGame.h"
#include "poker/ThreeWayEquity.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace rb::poker {

// The largest gain from deviating that a solve aims for: bb per deal in
// chips, share of the prize pool with payouts (0.05%).
inline constexpr double kTableChipTarget = 0.01;
inline constexpr double kTableIcmTarget = 0.0005;

struct TableSolveOptions {
    // Showdowns dealt per hand class of each player in a pot of four or
    // more, and a sixteenth of them at first: the precision of their
    // equity (a class in doubt gets up to 16 times as many).
    int samplesPerClass = 1024;
    int threads = 1;
    std::uint64_t seed = 20261214;
    double target = 0; // 0: kTableChipTarget or kTableIcmTarget
    int maxIterations = 2048;
    // Heads-up in chips, the exact heads-up solution (PushFold.h) where the
    // spot is one of its games; off, regret matching solves it like any
    // other table.
    bool exactHeadsUp = true;
    // Called between rounds from the solving thread with the share done, 0..1.
    std::function<void(double)> progress;
    // Checked between iterations; when set, the solve returns at once with
    // what it has, marked cancelled.
    const std::atomic<bool>* cancel = nullptr;
};

struct TableSolution {
    TableSpot spot;
    std::vector<TableNode> nodes;
    std::vector<Strategy> strategies; // per node: how often each class shoves or calls
    std::vector<double> reach;        // per node: how often play reaches it
    std::vector<double> seatGains;    // per seat: its gain from its best response
    double accuracy = 0;              // the largest of seatGains
    double target = 0;
    int iterations = 0;
    int samplesPerClass = 0;
    bool cancelled = false;

    // Share of all 1326 combinations the node's strategy plays, 0..1.
    double share(int node) const;
};

TableSolution solveTable(const TableSpot& spot, const EquityTable& table,
                         const ThreeWayTable& threeWay, const TableSolveOptions& options = {});

// Each seat's gain from its best response to `strategies` (one per node of
// TableGame(spot).nodes()), valued as solveTable() values its final check.
std::vector<double> tableSeatGains(const TableSpot& spot, const EquityTable& table,
                                   const ThreeWayTable& threeWay,
                                   const std::vector<Strategy>& strategies,
                                   const TableSolveOptions& options = {});

} // namespace rb::poker
