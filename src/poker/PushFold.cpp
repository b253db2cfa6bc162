/*
 * Solves heads-up shove-or-fold games stack by stack and lays the results out as chart rows and
 * CSV text. PushFoldGame turns the equity table into a matrix of weighted margins, from which both
 * sides' gains per hand class follow. solveStack runs regret matching on those gains, gives the
 * averaged strategies to polish and, if a gain above rounding noise is left, to settled as well.
 * Each candidate travels as a Solution with its two best-response gains, and the one with the
 * smaller worst gain is kept. solveStacks shares the stacks out over threads; the chart and CSV
 * functions read only finished solutions.
 */
#include "poker/PushFold.h"

#include "core/Tables.h"
#include "poker/BoxGame.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

namespace rb::poker {
namespace {

constexpr int kFirstRound = 100; // regret-matching iterations before the first polish
// Tested only between rounds, whose ends double from 100, so the last round runs on to 102400
// iterations: after 51200 the limit is not yet reached.
constexpr int kMaxIterations = 100000;
// Choosing equally many hands from four per side gives at most 1 + 16 + 36 + 16 + 1 = 70 systems
// per polish; five candidates would already give 252.
constexpr int kMixCandidates = 4; // hands per side tried as the ones that mix
// Gains from the near-equilibrium, in bb per deal of the class, within which
// a hand is taken as undecided, tried in turn; the last takes in every hand.
constexpr std::array<double, 4> kUndecidedMargins = {0.02, 0.1, 0.5, 1e9};
constexpr double kExact = 1e-12; // gains this small are rounding noise

// The gains start huge so that the first scored candidate replaces a default one. A worst() near
// zero means that neither side can improve by deviating, which is what makes the pair an
// equilibrium.
struct Solution {
    Strategy shove{};
    Strategy call{};
    double shoverGain = 1e9;
    double callerGain = 1e9;
    double worst() const { return std::max(shoverGain, callerGain); }
};

Solution scored(const PushFoldGame& game, const Strategy& shove, const Strategy& call) {
    // The braces fill Solution by position, so these four must stay in the order of its fields.
    return {shove, call, game.shoverGain(shove, call), game.callerGain(shove, call)};
}

void keepBetter(Solution& best, const Solution& candidate) {
    // Strictly smaller, so that on a tie the earlier solution stays.
    if (candidate.worst() < best.worst())
        best = candidate;
}

// Cumulative regrets of "act" (shove or call) and "fold" per class, kept
// non-negative as in CFR+.
class Regrets {
public:
    // The share of positive regret that belongs to acting. With both regrets at zero there is
    // nothing to weigh, and the hand plays half and half instead of dividing by zero.
    double frequency(int hand) const {
        const double sum = act_[hand] + fold_[hand];
        return sum > 0 ? act_[hand] / sum : 0.5;
    }
    // Gains are measured against folding, which is worth 0, so a hand now earns frequency times
    // gain. From zero regrets, with frequency 0.5 and gain 0.2, that is 0.1: act rises to 0.1,
    // fold would fall to -0.1 and is held at 0, and the new frequency is 1. The strategy is
    // updated in place, so the side that moves next already answers the new one.
    void add(const Strategy& gains, Strategy& current) {
        for (int h = 0; h < kHandClassCount; ++h) {
            const double value = current[h] * gains[h];
            act_[h] = std::max(0.0, act_[h] + gains[h] - value);
            fold_[h] = std::max(0.0, fold_[h] - value);
            current[h] = frequency(h);
        }
    }

private:
    Strategy act_{};
    Strategy fold_{};
};

// Gaussian elimination with partial pivoting; false when singular.
bool solveLinear(std::vector<double>& a, std::vector<double>& b) {
    // `a` holds n rows of n values and is destroyed; the solution replaces `b`. With n = 0 the
    // loops do nothing and the result is true, which polish relies on when it tries no mixing
    // hands.
    const int n = static_cast<int>(b.size());
    for (int col = 0; col < n; ++col) {
        int pivot = col;
        for (int r = col + 1; r < n; ++r) {
            if (std::abs(a[r * n + col]) > std::abs(a[pivot * n + col]))
                pivot = r;
        }
        // The largest entry left in the column is practically zero, so dividing by it would only
        // blow up rounding errors.
        if (std::abs(a[pivot * n + col]) < 1e-12)
            return false;
        for (int c = 0; c < n; ++c)
            std::swap(a[col * n + c], a[pivot * n + c]);
        std::swap(b[col], b[pivot]);
        // Rows above the pivot are cleared as well as those below, so only the diagonal is left at
        // the end and one division per row finishes the job without back substitution.
        for (int r = 0; r < n; ++r) {
            if (r == col)
                continue;
            const double f = a[r * n + col] / a[col * n + col];
            // Columns before `col` are already zero in the pivot row, so the subtraction can start
            // here.
            for (int c = col; c < n; ++c)
                a[r * n + c] -= f * a[col * n + c];
            b[r] -= f * b[col];
        }
    }
    for (int i = 0; i < n; ++i)
        b[i] /= a[i * n + i];
    return true;
}

// Only the first kMixCandidates places are sorted, by absolute gain, as a hand that mixes in an
// equilibrium gains nothing by either choice.
std::vector<int> nearestToIndifference(const Strategy& gains) {
    std::vector<int> order(kHandClassCount);
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + kMixCandidates, order.end(),
                      [&](int a, int b) { return std::abs(gains[a]) < std::abs(gains[b]); });
    order.resize(kMixCandidates);
    return order;
}

// The best response to the strategy the gains were computed against; a gain of exactly 0 folds.
Strategy pure(const Strategy& gains) {
    Strategy s{};
    for (int h = 0; h < kHandClassCount; ++h)
        s[h] = gains[h] > 0 ? 1.0 : 0.0;
    return s;
}

// Rounding may push a frequency a hair outside 0..1, which is accepted here and clamped by
// solveMixes; anything further out means these hands cannot be the ones that mix.
bool inUnitRange(const std::vector<double>& x) {
    return std::all_of(x.begin(), x.end(), [](double v) { return v >= -1e-9 && v <= 1 + 1e-9; });
}

// With `shovers` and `callers` mixing and every other hand playing its
// best response to the near-equilibrium, the mixed frequencies that keep
// the other side's mixing hands indifferent; false when there are none.
bool solveMixes(const PushFoldGame& game, const std::vector<int>& shovers,
                const std::vector<int>& callers, Strategy& shove, Strategy& call) {
    // The mixing hands are set to 0 first so that the sums below take in only the fixed hands. On
    // failure the strategies stay changed, so the caller must pass copies it can discard.
    const int m = static_cast<int>(shovers.size());
    for (int a : shovers)
        shove[a] = 0;
    for (int b : callers)
        call[b] = 0;
    std::vector<double> shoveMatrix(m * m), shoveRhs(m), callMatrix(m * m), callRhs(m);
    for (int i = 0; i < m; ++i) {
        double calledAgainst = 0; // a caller's loss against the pure shoves
        // The class's gain from shoving, times its class weight, before the mixing callers are
        // counted: both posts as if everyone folded, then the corrections for the fixed callers.
        double shoverBase = game.foldedPosts() * game.classWeight(shovers[i]) +
                            game.wonPosts() * game.classWeight(shovers[i]);
        for (int h = 0; h < kHandClassCount; ++h) {
            calledAgainst += game.calledMargin(h, callers[i]) * shove[h];
            shoverBase += game.calledMargin(shovers[i], h) * call[h];
        }
        // The systems are crossed: a side's frequencies are found from the other side's
        // indifference. Row i of the first asks which shoves leave callers[i] with no gain, row i
        // of the second which calls leave shovers[i] with none, and the fixed hands' part moves to
        // the right-hand side.
        shoveRhs[i] = -calledAgainst;
        callRhs[i] = -shoverBase;
        for (int j = 0; j < m; ++j) {
            shoveMatrix[i * m + j] = game.calledMargin(shovers[j], callers[i]);
            callMatrix[i * m + j] = game.calledMargin(shovers[i], callers[j]);
        }
    }
    if (!solveLinear(shoveMatrix, shoveRhs) || !solveLinear(callMatrix, callRhs) ||
        !inUnitRange(shoveRhs) || !inUnitRange(callRhs))
        return false;
    for (int i = 0; i < m; ++i) {
        shove[shovers[i]] = std::clamp(shoveRhs[i], 0.0, 1.0);
        call[callers[i]] = std::clamp(callRhs[i], 0.0, 1.0);
    }
    return true;
}

// Calls visit(subset) for every subset of `items` with `size` elements.
template <typename Visit>
bool forEachSubset(const std::vector<int>& items, int size, Visit&& visit) {
    // Each mask is one choice of items: with four items, 0101 picks the first and third. Size 0
    // visits the empty subset once. A visit that returns true ends the search, and that result is
    // passed on so nested searches stop too.
    const int n = static_cast<int>(items.size());
    for (unsigned mask = 0; mask < (1u << n); ++mask) {
        if (std::popcount(mask) != size)
            continue;
        std::vector<int> subset;
        for (int i = 0; i < n; ++i) {
            if (mask >> i & 1u)
                subset.push_back(items[i]);
        }
        if (visit(subset))
            return true;
    }
    return false;
}

// An equilibrium mixes few hands, each side as many as the other; tries the
// hands nearest to indifference as the mixing ones and keeps the best.
Solution polish(const PushFoldGame& game, const Solution& near) {
    // Both gain lists are taken once against the near-equilibrium and stay fixed, so the attempts
    // below differ only in which hands are allowed to mix.
    const Strategy shoveGains = game.shoveGains(near.call);
    const Strategy callGains = game.callGains(near.shove);
    const std::vector<int> shoverCandidates = nearestToIndifference(shoveGains);
    const std::vector<int> callerCandidates = nearestToIndifference(callGains);
    Solution best = near;
    // Begins with no mixing hands, that is, with both pure best responses. The bound is tested
    // here between sizes and by the inner visit within a size.
    for (int m = 0; m <= kMixCandidates && best.worst() > kExact; ++m) {
        forEachSubset(shoverCandidates, m, [&](const std::vector<int>& shovers) {
            return forEachSubset(callerCandidates, m, [&](const std::vector<int>& callers) {
                // Fresh copies for each attempt, since solveMixes overwrites them even when it
                // fails.
                Strategy shove = pure(shoveGains);
                Strategy call = pure(callGains);
                if (solveMixes(game, shovers, callers, shove, call)) {
                    const Solution s = scored(game, shove, call);
                    if (s.worst() < best.worst())
                        best = s;
                }
                return best.worst() <= kExact;
            });
        });
    }
    return best;
}

// The margin itself counts as undecided, and the classes come out in ascending order.
std::vector<int> undecided(const Strategy& gains, double margin) {
    std::vector<int> hands;
    for (int h = 0; h < kHandClassCount; ++h) {
        if (std::abs(gains[h]) <= margin)
            hands.push_back(h);
    }
    return hands;
}

// The game the undecided hands play, every other hand fixed as in `shove`
// and `call` (where the undecided ones are 0); starts from their best
// responses to the near-equilibrium.
BoxGame undecidedGame(const PushFoldGame& game, const std::vector<int>& shovers,
                      const std::vector<int>& callers, const Strategy& shove, const Strategy& call,
                      const Strategy& shoveGains) {
    BoxGame box{int(shovers.size()), int(callers.size()), {}, {}, {}, {}};
    for (int a : shovers) {
        // The shover's weighted gain for this class against the fixed callers alone; the undecided
        // callers have frequency 0 in `call` and so add nothing.
        double value = (game.foldedPosts() + game.wonPosts()) * game.classWeight(a);
        for (int b = 0; b < kHandClassCount; ++b)
            value += game.calledMargin(a, b) * call[b];
        box.p.push_back(value);
        box.x0.push_back(shoveGains[a] > 0 ? 1.0 : 0.0);
        // One row per shover with the callers in order inside it; settle reads the solution back
        // by these same positions.
        for (int b : callers)
            box.g.push_back(game.calledMargin(a, b));
    }
    for (int b : callers) {
        // Still the shover's margin, here from the fixed shoves, so a positive value speaks
        // against calling with this class.
        double value = 0;
        for (int a = 0; a < kHandClassCount; ++a)
            value += game.calledMargin(a, b) * shove[a];
        box.q.push_back(value);
    }
    return box;
}

// The hands within `margin` of indifference against the near-equilibrium
// solved exactly as a game of their own, every other hand playing its
// best response to the near-equilibrium.
std::optional<Solution> settle(const PushFoldGame& game, const Solution& near, double margin) {
    const Strategy shoveGains = game.shoveGains(near.call);
    const Strategy callGains = game.callGains(near.shove);
    Strategy shove = pure(shoveGains);
    Strategy call = pure(callGains);
    const std::vector<int> shovers = undecided(shoveGains, margin);
    const std::vector<int> callers = undecided(callGains, margin);
    // Zeroed before the smaller game is built, so that an undecided hand is not counted both as
    // fixed and as a player in it.
    for (int a : shovers)
        shove[a] = 0;
    for (int b : callers)
        call[b] = 0;
    const std::optional<BoxGameSolution> solved =
        solveBoxGame(undecidedGame(game, shovers, callers, shove, call, shoveGains));
    // Without a solution this margin is given up, and settled goes on to the next one.
    if (!solved)
        return std::nullopt;
    // solved->x and solved->y follow the order of `shovers` and `callers`.
    for (size_t i = 0; i < shovers.size(); ++i)
        shove[shovers[i]] = solved->x[i];
    for (size_t j = 0; j < callers.size(); ++j)
        call[callers[j]] = solved->y[j];
    return scored(game, shove, call);
}

// When polishing fails, a hand near indifference is on the wrong side of
// it in the near-equilibrium; solving the undecided hands exactly, with
// ever more of them, ends with the whole game.
Solution settled(const PushFoldGame& game, const Solution& near) {
    Solution best = near;
    // Each margin starts again from `near`, not from the best so far, so a poor result at a narrow
    // margin does not carry over into a wider one.
    for (double margin : kUndecidedMargins) {
        if (const std::optional<Solution> s = settle(game, near, margin))
            keepBetter(best, *s);
        if (best.worst() <= kExact)
            break;
    }
    return best;
}

std::string stackText(int stack) {
    // Whole tenths split without rounding: 16 gives "1.6" and 200 gives "20.0".
    return std::to_string(stack / 10) + '.' + std::to_string(stack % 10);
}

// Needs ascending stacks without repeats, as a run grows only while the next stack is exactly one
// tenth higher. 51, 52, 57 gives "5.1-5.2;5.7-5.7".
std::string runsText(const std::vector<int>& stacks) {
    std::string text;
    for (size_t i = 0; i < stacks.size();) {
        size_t j = i;
        while (j + 1 < stacks.size() && stacks[j + 1] == stacks[j] + 1)
            ++j;
        if (!text.empty())
            text += ';';
        text += stackText(stacks[i]);
        text += '-';
        text += stackText(stacks[j]);
        i = j + 1;
    }
    return text;
}

// Expects a first run, whose last element is its top.
std::string valueText(const std::vector<int>& stacks) {
    if (stacks.empty())
        return "0.0"; // plays at no stack of the grid
    return stacks.back() == kLastStack ? "20+" : stackText(stacks.back());
}

// The grid stacks at which a class plays with frequency at least one half.
std::vector<int> playedStacks(const std::vector<StackSolution>& solutions, int hand,
                              Strategy StackSolution::*strategy) {
    // The member pointer chooses between shoves and calls. Depth stacks above the grid are
    // dropped, and sorting lets the solutions come in any order, which firstRun and runsText need.
    std::vector<int> stacks;
    for (const StackSolution& s : solutions) {
        if (s.stack >= kFirstStack && s.stack <= kLastStack && (s.*strategy)[hand] >= 0.5)
            stacks.push_back(s.stack);
    }
    std::sort(stacks.begin(), stacks.end());
    return stacks;
}

// The stacks of the unbroken run from 1.0 up: the class plays at each of
// them and at every smaller grid stack. Empty when it does not play at 1.0.
std::vector<int> firstRun(const std::vector<int>& stacks) {
    std::vector<int> run;
    for (int stack : stacks) {
        // The run so far tells which stack must come next: after 10 and 11 it is 12, so 10, 11, 13
        // gives 10, 11.
        if (stack != kFirstStack + static_cast<int>(run.size()))
            break;
        run.push_back(stack);
    }
    return run;
}

// The reference points into `solutions` and is good only as long as that vector is unchanged.
const StackSolution& solutionAt(const std::vector<StackSolution>& solutions, int stack) {
    const auto it = std::find_if(solutions.begin(), solutions.end(),
                                 [&](const StackSolution& s) { return s.stack == stack; });
    if (it == solutions.end())
        throw Error(QStringLiteral("no push/fold solution at %1 bb")
                        .arg(QString::fromStdString(stackText(stack))));
    return *it;
}

} // namespace

PushFoldGame::PushFoldGame(const EquityTable& table, int stack, Ante ante)
    : stack_(stack), ante_(ante), foldedPosts_(smallBlindPosts(ante, stack)),
      wonPosts_(bigBlindPosts(ante, stack)), margin_(kHandClassCount * kHandClassCount) {
    const CalledShove called = calledShove(ante, stack);
    // The small blind's share of the chips both matched, plus its share of
    // the ante nobody matched: with an ante from each player that ante is 0
    // and the result the whole stack times (2 equity - 1), bit for bit.
    const double unmatchedAnte = called.pot - 2 * called.risked;
    for (int a = 0; a < kHandClassCount; ++a) {
        for (int b = 0; b < kHandClassCount; ++b) {
            const EquityCell& cell = table.at(a, b);
            const double calledResult =
                called.risked * (2 * cell.equity() - 1) + cell.equity() * unmatchedAnte;
            // The big blind's posts are taken off because shoveGains credits them to each shove as
            // if it were never called; a call replaces that win by the called result. With 10 bb
            // risked, equity 0.6, no unmatched ante and posts of 1 bb, the margin is 10 * 0.2 - 1
            // = 1 per pair.
            margin_[a * kHandClassCount + b] = cell.pairs * (calledResult - wonPosts_);
            classWeight_[a] += cell.pairs;
        }
        deals_ += classWeight_[a];
    }
}

Strategy PushFoldGame::shoveGains(const Strategy& call) const {
    Strategy gains{};
    for (int a = 0; a < kHandClassCount; ++a) {
        const double* row = &margin_[a * kHandClassCount];
        double sum = 0;
        for (int b = 0; b < kHandClassCount; ++b)
            sum += row[b] * call[b];
        // Shoving saves the small blind's own posts and wins the big blind's, then calls correct
        // this. With posts of 0.5 and 1 bb and no calls, the gain is 1.5 for each class.
        gains[a] = foldedPosts_ + wonPosts_ + sum / classWeight_[a];
    }
    return gains;
}

Strategy PushFoldGame::callGains(const Strategy& shove) const {
    Strategy sums{};
    for (int a = 0; a < kHandClassCount; ++a) {
        const double* row = &margin_[a * kHandClassCount];
        for (int b = 0; b < kHandClassCount; ++b)
            sums[b] -= row[b] * shove[a];
    }
    // Divided by the class's full weight and not by the shoves it meets, so the gain is per deal
    // of the class, folds by the small blind included.
    for (int b = 0; b < kHandClassCount; ++b)
        sums[b] /= classWeight_[b];
    return sums;
}

double PushFoldGame::shoverGain(const Strategy& shove, const Strategy& call) const {
    const Strategy gains = shoveGains(call);
    double total = 0;
    for (int h = 0; h < kHandClassCount; ++h)
        total += classWeight_[h] * (std::max(0.0, gains[h]) - shove[h] * gains[h]);
    return total / deals_;
}

double PushFoldGame::callerGain(const Strategy& shove, const Strategy& call) const {
    const Strategy gains = callGains(shove);
    double total = 0;
    for (int h = 0; h < kHandClassCount; ++h)
        total += classWeight_[h] * (std::max(0.0, gains[h]) - call[h] * gains[h]);
    return total / deals_;
}

StackSolution solveStack(const EquityTable& table, int stack, Ante ante) {
    const PushFoldGame game(table, stack, ante);
    Regrets shoverRegrets, callerRegrets;
    Strategy shove, call, shoveSum{}, callSum{};
    shove.fill(0.5);
    call.fill(0.5);
    double weightSum = 0;
    Solution best;
    int iterations = 0;
    for (int nextPolish = kFirstRound; iterations < kMaxIterations; nextPolish *= 2) {
        for (; iterations < nextPolish; ++iterations) {
            const double weight = iterations + 1; // later iterations count more
            shoverRegrets.add(game.shoveGains(call), shove);
            // Runs after the shoves have changed, so the caller answers the new ones; swapping the
            // two lines changes the course of the iterations.
            callerRegrets.add(game.callGains(shove), call);
            for (int h = 0; h < kHandClassCount; ++h) {
                shoveSum[h] += weight * shove[h];
                callSum[h] += weight * call[h];
            }
            weightSum += weight;
        }
        // It is the weighted average over all iterations that nears the equilibrium, while the
        // current strategies may keep swinging. Two iterations count as one third and two thirds.
        Strategy shoveAverage, callAverage;
        for (int h = 0; h < kHandClassCount; ++h) {
            shoveAverage[h] = shoveSum[h] / weightSum;
            callAverage[h] = callSum[h] / weightSum;
        }
        const Solution near = scored(game, shoveAverage, callAverage);
        // polish returns at least `near` itself, so `best` holds a real solution from the first
        // round on.
        keepBetter(best, polish(game, near));
        if (best.worst() > kExact)
            keepBetter(best, settled(game, near));
        if (best.worst() <= kExact)
            break;
    }
    // `best` may stem from an earlier round, while the iteration count is the total run.
    return {stack, best.shove, best.call, best.shoverGain, best.callerGain, iterations, ante};
}

std::vector<int> depthStacks() {
    std::vector<int> stacks;
    // The band tops are in whole big blinds, the stacks in tenths.
    for (const int top : boundedBandTops())
        stacks.push_back(top * 10);
    return stacks;
}

std::vector<int> solvedStacks() {
    std::vector<int> stacks;
    for (int s = kFirstStack; s <= kLastStack; ++s)
        stacks.push_back(s);
    for (int s : depthStacks()) {
        if (s > kLastStack)
            stacks.push_back(s);
    }
    return stacks;
}

std::vector<StackSolution> solveStacks(const EquityTable& table, const std::vector<int>& stacks,
                                       Ante ante, int threads, const ProgressFunction& progress) {
    // Sized beforehand so that the workers write to separate elements and need no lock for the
    // results.
    std::vector<StackSolution> solutions(stacks.size());
    std::atomic<std::size_t> next{0};
    std::size_t done = 0;
    std::mutex progressMutex;
    auto work = [&] {
        // The atomic counter gives each index to one worker; a thread that finishes early simply
        // takes the next stack.
        for (std::size_t i = next++; i < stacks.size(); i = next++) {
            solutions[i] = solveStack(table, stacks[i], ante);
            // Guards the count and also keeps the callback to one thread at a time, so a slow
            // callback holds up the other workers.
            const std::lock_guard lock(progressMutex);
            ++done;
            if (progress)
                progress(done, stacks.size());
        }
    };
    std::vector<std::thread> workers;
    // Starts at 1 because the calling thread works too; with `threads` at 1 or less it does
    // everything itself.
    for (int t = 1; t < threads; ++t)
        workers.emplace_back(work);
    work();
    // The workers use this function's locals by reference, so they must end before it returns.
    for (std::thread& w : workers)
        w.join();
    return solutions;
}

PushFoldTable pushFoldChart(const std::vector<StackSolution>& solutions) {
    PushFoldTable rows;
    std::vector<std::pair<int, int>> laterRuns; // importance, class
    for (int h = 0; h < kHandClassCount; ++h) {
        const std::vector<int> shoves = playedStacks(solutions, h, &StackSolution::shove);
        const std::vector<int> calls = playedStacks(solutions, h, &StackSolution::call);
        rows[h] = {QString::fromStdString(valueText(firstRun(shoves))),
                   QString::fromStdString(valueText(firstRun(calls))),
                   QString::fromStdString(runsText(shoves)),
                   QString::fromStdString(runsText(calls))};
        // Stacks shoved above the first run, which the single number cannot show. For shoves at
        // 1.0-2.4, 3.8-3.9 and 4.1-12.9 that is 2 + 89 = 91, and with the 4 combinations of a
        // suited class the importance is 364.
        const int hidden = static_cast<int>(shoves.size() - firstRun(shoves).size());
        if (hidden > 0)
            laterRuns.emplace_back(handCombos(h) * hidden, h);
    }
    // Stable, so equal importance keeps the grid order in which the classes were added.
    std::stable_sort(laterRuns.begin(), laterRuns.end(),
                     [](const auto& x, const auto& y) { return x.first > y.first; });
    const size_t marks = std::min(laterRuns.size(), static_cast<size_t>(rb::kDrawnFootnoteMarks));
    // Only the shoving number gives way to a mark; the runs stay in shoveStacks for the footnote.
    for (size_t i = 0; i < marks; ++i)
        rows[laterRuns[i].second].shove = QString(qsizetype(i + 1), u'*');
    return rows;
}

QByteArray pushFoldCsv(const PushFoldTable& rows) {
    QByteArray csv = pushFoldCsvHeader().toUtf8() + '\n';
    for (int h = 0; h < kHandClassCount; ++h) {
        const PushFoldRow& r = rows[h];
        // Runs are joined by semicolons, so no field needs quoting.
        csv += handName(h).toUtf8() + ',' + r.shove.toUtf8() + ',' + r.call.toUtf8() + ',' +
               r.shoveStacks.toUtf8() + ',' + r.callStacks.toUtf8() + '\n';
    }
    return csv;
}

QByteArray pushFoldDepthsCsv(const std::vector<StackSolution>& solutions) {
    QByteArray csv = depthCsvHeader().toUtf8() + '\n';
    const std::vector<int> stacks = depthStacks();
    for (int h = 0; h < kHandClassCount; ++h) {
        csv += handName(h).toUtf8();
        for (int stack : stacks) {
            // Throws when a depth is absent, so no row is written with a gap.
            const StackSolution& s = solutionAt(solutions, stack);
            csv += ',' + QByteArray::number(s.shove[h], 'f', 4) + ',' +
                   QByteArray::number(s.call[h], 'f', 4);
        }
        csv += '\n';
    }
    return csv;
}

} // namespace rb::poker
