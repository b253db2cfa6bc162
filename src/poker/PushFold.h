#pragma once
// Heads-up push or fold, in chips: the small blind (0.5 bb) shoves its whole
// stack or folds; the big blind (1 bb) calls or folds. Antes are posted
// before the action and are dead (Ante.h): they grow the pot, and a
// big-blind ante takes 1 bb off what the big blind can match, so the small
// blind risks S - 1 of its S. Stacks are effective stacks counted before the
// blinds and antes are posted, held in tenths of a big blind so that the
// grid 1.0, 1.1, ... is exact. When the big blind's posts are its whole
// stack (1.0 bb without antes, up to 1.1 bb with an ante from each player,
// up to 2.0 bb with the big-blind ante) calling costs nothing, so it calls
// with every hand, which the equilibrium below finds by itself.

#include "core/StackDepth.h"
#include "hands/PushFoldData.h"
#include "poker/Ante.h"
#include "poker/EquityTable.h"

#include <array>
#include <string>
#include <vector>

namespace rb::poker {

using Strategy = std::array<double, kHandClassCount>; // frequency per class, 0..1

// Each side's largest gain, in big blinds per deal, from deviating from an
// equilibrium the solver returns (1e-6 milli-big-blinds).
inline constexpr double kExploitabilityBound = 1e-9;

// The grid the push/fold tables are solved on, 1.0 to 20.0 bb.
inline constexpr int kFirstStack = kSmallestStack;
inline constexpr int kLastStack = kStackTableTop;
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
    Ante ante = Ante::None;
};

// The game at one stack and ante, with combination weights from the equity
// table's pair counts (card removal included).
class PushFoldGame {
public:
    PushFoldGame(const EquityTable& table, int stack, Ante ante = Ante::None);

    // Per class, in bb per deal of that class: what shoving gains over
    // folding against `call`, and what calling gains over folding against
    // the shoves of `shove` (weighted by how often the class meets a shove).
    Strategy shoveGains(const Strategy& call) const;
    Strategy callGains(const Strategy& shove) const;
    // What each side would win, in bb per deal, by its best response.
    double shoverGain(const Strategy& shove, const Strategy& call) const;
    double callerGain(const Strategy& shove, const Strategy& call) const;

    int stack() const { return stack_; }
    Ante ante() const { return ante_; }
    // What the small blind loses by folding and wins when the big blind
    // folds, in bb.
    double foldedPosts() const { return foldedPosts_; }
    double wonPosts() const { return wonPosts_; }
    double classWeight(int hand) const { return classWeight_[hand]; }
    // Pair weight times the small blind's result when called, less the
    // result of a fold by the big blind.
    double calledMargin(int shover, int caller) const {
        return margin_[shover * kHandClassCount + caller];
    }

private:
    int stack_;
    Ante ante_;
    double foldedPosts_;
    double wonPosts_;
    std::vector<double> margin_;
    Strategy classWeight_{}; // pairs with all other classes
    double deals_ = 0;       // all ordered pairs of hands
};

// Regret matching (CFR+) to near the equilibrium, then the few hands that
// mix are solved exactly from the indifference equations; when no choice of
// them solves, the hands near indifference are solved exactly as a game of
// their own by the simplex method (BoxGame.h), ever more of them. Stops once
// neither side gains more than rounding noise by deviating, far below
// kExploitabilityBound, or else gives the best strategies found.
StackSolution solveStack(const EquityTable& table, int stack, Ante ante = Ante::None);

// The stacks 1.0 to 20.0 bb in steps of 0.1, then those of depthStacks()
// not among them.
std::vector<int> solvedStacks();
// The solutions in the order of `stacks`, solved on `threads` threads; the
// progress is reported from whichever thread finished a stack, one at a time.
std::vector<StackSolution> solveStacks(const EquityTable& table, const std::vector<int>& stacks,
                                       Ante ante = Ante::None, int threads = 1,
                                       const ProgressFunction& progress = {});

// From the solutions on the grid 1.0..20.0 (any order). A class plays a
// stack when its frequency there is at least one half. Its number is the
// top of its first run, the largest stack up to which it plays at every
// grid stack from 1.0, so a chart cell never names a stack at which the
// class folds. The classes that also play above their first run are ranked
// by combinations times those stacks (ties by grid order); the first
// kDrawnFootnoteMarks of them show "*", "**", ... in place of the shoving
// number, and their footnotes list every run.
// The rows are those pushfold.csv holds (hands/PushFoldData.h).
PushFoldTable pushFoldChart(const std::vector<StackSolution>& solutions);

// pushfold.csv, written here and read by rb::parsePushFoldCsv: the header
// of rb::pushFoldCsvHeader() (hands/PushFoldData.h), then one row per class in
// grid order, e.g.
//   AA,20+,20+,1.0-20.0,1.0-20.0
//   72o,1.6,2.6,1.0-1.6,1.0-2.6
//   63s,2.3,3.8,1.0-2.3;5.1-5.2;5.7-5.7;6.1-7.1,1.0-3.8
//   53s,*,4.0,1.0-2.4;3.8-3.9;4.1-12.9,1.0-4.0
// shove/call: the top of the first run, one decimal, "20+" when that is
// 20.0, "0.0" when the class does not play at 1.0; shove holds the mark
// instead for a marked class. The stacks columns list every run played as
// "from-to" (from = to for a single stack), separated by ";", empty when
// none.
QByteArray pushFoldCsv(const PushFoldTable& rows);

// pushfold_depths.csv: the header of rb::depthCsvHeader() (hands/PushFoldData.h),
// then one row per class in grid order with its frequencies at depthStacks(),
// four decimals (0.0000..1.0000). `solutions` must hold them.
QByteArray pushFoldDepthsCsv(const std::vector<StackSolution>& solutions);

} // namespace rb::poker
