#pragma once
// Heads-up push or fold without antes, in chips: the small blind (0.5 bb)
// shoves its whole stack or folds; the big blind (1 bb) calls or folds.
// Stacks are effective stacks counted before the blinds are posted, held in
// tenths of a big blind so that the grid 1.0, 1.1, ... is exact. At 1.0 bb
// the big blind's blind is its whole stack: calling costs nothing, so it
// calls with every hand, which the equilibrium below finds by itself.

#include "poker/EquityTable.h"

#include <array>
#include <string>
#include <vector>

namespace rb::poker {

using Strategy = std::array<double, kHandClassCount>; // frequency per class, 0..1

// Each side's largest gain, in big blinds per deal, from deviating from an
// equilibrium the solver returns (1e-6 milli-big-blinds).
inline constexpr double kExploitabilityBound = 1e-9;

inline constexpr int kFirstStack = 10; // 1.0 bb
inline constexpr int kLastStack = 200; // 20.0 bb
// The stacks of the depth charts, in tenths: the upper bounds of the
// stack-depth bands that have one, smallest first.
std::vector<int> depthStacks();

struct StackSolution {
    int stack = 0; // tenths of a big blind
    Strategy shove{};
    Strategy call{};
    double shoverGain = 0; // the small blind's best-response gain, bb per deal
    double callerGain = 0; // the big blind's
    int iterations = 0;
};

// The game at one stack, with combination weights from the equity table's
// pair counts (card removal included).
class PushFoldGame {
public:
    PushFoldGame(const EquityTable& table, int stack);

    // Per class, in bb per deal of that class: what shoving gains over
    // folding against `call`, and what calling gains over folding against
    // the shoves of `shove` (weighted by how often the class meets a shove).
    Strategy shoveGains(const Strategy& call) const;
    Strategy callGains(const Strategy& shove) const;
    // What each side would win, in bb per deal, by its best response.
    double shoverGain(const Strategy& shove, const Strategy& call) const;
    double callerGain(const Strategy& shove, const Strategy& call) const;

    int stack() const { return stack_; }
    double classWeight(int hand) const { return classWeight_[hand]; }
    // Pair weight times the small blind's result when called, less the
    // result of a fold by the big blind.
    double calledMargin(int shover, int caller) const {
        return margin_[shover * kHandClassCount + caller];
    }

private:
    int stack_;
    std::vector<double> margin_;
    Strategy classWeight_{}; // pairs with all other classes
    double deals_ = 0;       // all ordered pairs of hands
};

// Regret matching (CFR+) to near the equilibrium, then the few hands that
// mix are solved exactly from the indifference equations. Stops once
// neither side gains more than rounding noise by deviating, far below
// kExploitabilityBound, or else gives the best strategies found.
StackSolution solveStack(const EquityTable& table, int stack);

// The stacks 1.0 to 20.0 bb in steps of 0.1, then those of depthStacks()
// not among them.
std::vector<int> solvedStacks();
std::vector<StackSolution> solveStacks(const EquityTable& table, const std::vector<int>& stacks,
                                       const ProgressFunction& progress = {});

// One row of the stack-table chart.
struct ChartRow {
    std::string shove;       // "20+", "7.4", "0.0" (never) or a footnote mark such as "**"
    std::string call;        // "20+", "7.4" or "0.0"
    std::string shoveStacks; // "1.0-2.3;5.1-7.1", empty when none
    std::string callStacks;
};

// From the solutions on the grid 1.0..20.0 (any order). A class plays a
// stack when its frequency there is at least one half. A class whose shoving
// stacks are not one run from 1.0 up gets a mark, in order of importance:
// combinations times the grid stacks missing below its largest shoving
// stack, ties by grid order; "*" is the most important, then "**", ...
std::vector<ChartRow> pushFoldChart(const std::vector<StackSolution>& solutions);

// pushfold.csv: the header of rb::pushFoldCsvHeader() (charts/ChartData.h),
// then one row per class in grid order, e.g.
//   AA,20+,20+,1.0-20.0,1.0-20.0
//   72o,1.6,2.6,1.0-1.6,1.0-2.6
//   43s,*,3.8,1.0-2.2;4.9-7.8,1.0-3.8
// shove/call: the largest grid stack played, one decimal, "20+" when that
// is 20.0, "0.0" when none; shove holds the mark instead for a marked
// class. The stacks columns list the runs played as "from-to" (from = to
// for a single stack), separated by ";", empty when none.
QByteArray pushFoldCsv(const std::vector<ChartRow>& rows);

// pushfold_depths.csv: the header of rb::depthCsvHeader() (charts/ChartData.h),
// then one row per class in grid order with its frequencies at depthStacks(),
// four decimals (0.0000..1.0000). `solutions` must hold them.
QByteArray pushFoldDepthsCsv(const std::vector<StackSolution>& solutions);

} // namespace rb::poker
