#include "poker/TablePushFold.h"

#include "poker/MultiwayEquity.h"
#include "poker/ThreeWayEquity.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numeric>
#include <optional>
#include <thread>

namespace rb::poker {
namespace {

constexpr int K = kHandClassCount;
using Vec = std::array<double, K>;

constexpr double kOtherHands = 1225; // two cards from the 50 a hand leaves
constexpr int kFirstRound = 64;      // iterations before the first check
constexpr int kFirstPassShare = 16;  // the first deals of a refresh: a sixteenth of them
constexpr int kLeastSamples = 16;    // deals per class at the least
constexpr int kInitialShare = 64;    // before the first iteration, a sixty-fourth
constexpr double kOften = 0.01;      // decisions reached less often are seldom reached
constexpr double kRoughGaps = 4;     // pots of three are rough until this near the target
constexpr double kUnplayed = 1e-4;   // hands played less often left out of pots of three
// Pots of three follow the strategies played class by class, each class
// once it has moved by more than this since its pot's sums were made.
constexpr double kFollowStep = 0.05;
// Kept deals draw this share of their hands from all hands, so that a hand a
// range takes up later is dealt too.
constexpr double kEveryHandShare = 0.03;
// Kept deals are drawn again for a pot once they are worth less than this
// share of as many deals drawn for its present ranges (for one range).
constexpr double kWorthOfDeals = 0.25;
// The solve goes on past its target until no strategy's share of hands
// moves by more than this from one check to the next.
constexpr double kSettledShare = 0.0005;
constexpr double kDoubt = 4.0;      // standard errors within which a decision is in doubt
constexpr double kDoubtShare = 0.1; // a pot dealt again gives at least this share of the doubt
// A doubtful class at a seldom reached decision plays with the chance that
// its margin is above zero, taken as if spread this many times as widely:
// twice the deals then move its frequency half as far.
constexpr double kDoubtWidth = 2.0;
constexpr int kDeepest = 16; // deals per class, at most, in samples per class
// Checks before the last need no such depth, and the ranges still move far
// enough that their kept deals are often drawn again: they deal a doubtful
// class at most samples per class, the last check kDeepest times that.
constexpr int kInterimDepth = 1;
constexpr int kBaseSamples = 1024;          // the samples per class the tolerances below are for
constexpr double kCloseEnoughChips = 0.05;  // bb
constexpr double kCloseEnoughPrize = 0.001; // share of the pool
// A class whose action gains or loses more than this (bb, or share of the
// pool) per deal reaching the decision plays it always or never.
constexpr double kClearChips = 0.05;
constexpr double kClearPrize = 0.001;

// The class pair tables, each row normalised by the row class's
// combinations and the 1225 hands another player can hold, so a row times
// a range is a probability: of meeting the range, of beating it, of tying.
// Stored by columns (the other player's class first), so that a product
// with a range skips the classes the range never plays.
struct PairTables {
    std::vector<double> meet, win, tie;
    Vec prior{}; // each class's share of all hands

    explicit PairTables(const EquityTable& table) : meet(K * K), win(K * K), tie(K * K) {
        for (int a = 0; a < K; ++a) {
            const double rowWeight = handCombos(a) * kOtherHands;
            prior[a] = handCombos(a) / double(kTotalCombos);
            for (int b = 0; b < K; ++b) {
                const EquityCell& cell = table.at(a, b);
                const double boards = double(kBoardsPerMatchup) * rowWeight;
                meet[b * K + a] = cell.pairs / rowWeight;
                win[b * K + a] = double(cell.outcome.win) / boards;
                tie[b * K + a] = double(cell.outcome.tie) / boards;
            }
        }
    }
};

void multiply(const std::vector<double>& m, const Vec& w, Vec& out) {
    out.fill(0.0);
    for (int b = 0; b < K; ++b) {
        if (w[b] == 0)
            continue;
        const double* column = &m[b * K];
        const double weight = w[b];
        for (int a = 0; a < K; ++a)
            out[a] += column[a] * weight;
    }
}

Vec ones() {
    Vec v;
    v.fill(1.0);
    return v;
}

double dot(const Vec& x, const Vec& y) {
    double sum = 0;
    for (int a = 0; a < K; ++a)
        sum += x[a] * y[a];
    return sum;
}

// What a terminal is worth, as far as it does not depend on the strategies.
struct TerminalValues {
    SeatPayoffs alone;                        // one player in the pot
    SeatPayoffs firstWins, split, secondWins; // two
    ShowdownValues multiway;                  // three or more, sampled
};

double playedWeight(double frequency) {
    return frequency >= kUnplayed ? frequency : 0.0;
}

void meansOf(const ThreeWayPotSums& sums, ShowdownValues& v) {
    for (int p = 0; p < 3; ++p) {
        for (int a = 0; a < K; ++a)
            v.meanPayoff[p][a] = sums.mean(p, a);
    }
}

// A range's products with the pair tables: the chance of meeting it, of
// beating it and of tying with it, per class of the other hand.
struct RangeProducts {
    Strategy range{};
    Vec meet{}, win{}, tie{};
    bool made = false;
    int updates = 0; // columns added since the products were last made whole
};

// Regret matching moves few classes of a range from one iteration to the
// next; the products are updated by those columns alone and made whole
// again after this many updates, or when many classes move.
constexpr int kUpdatesBeforeWhole = 64;
constexpr int kMovedForWhole = K / 4;

struct Values {
    std::vector<Vec> act, fold; // per node, per class: counterfactual values
    std::vector<Vec> noise;     // per node, per class: the variance of act from sampling
};

// Runs a task in two parts at once, the second on a thread kept for it, so
// that every iteration uses both threads without starting one each time.
// With one thread both parts run here, one after the other.
class PairRunner {
public:
    explicit PairRunner(bool two) {
        if (two)
            helper_ = std::thread([this] { loop(); });
    }
    ~PairRunner() {
        if (!helper_.joinable())
            return;
        stop_ = true;
        started_.fetch_add(1);
        started_.notify_one();
        helper_.join();
    }
    PairRunner(const PairRunner&) = delete;
    PairRunner& operator=(const PairRunner&) = delete;

    // task(0) and task(1); they must not throw.
    void run(const std::function<void(int)>& task) {
        if (!helper_.joinable()) {
            task(0);
            task(1);
            return;
        }
        task_ = &task;
        const unsigned round = started_.fetch_add(1) + 1;
        started_.notify_one();
        task(0);
        waitFor(finished_, round);
    }

private:
    // A part takes tens of microseconds: the other thread spins that long
    // before it sleeps.
    static constexpr int kSpins = 1 << 18;
    static void waitFor(std::atomic<unsigned>& counter, unsigned value) {
        for (int spin = 0;; ++spin) {
            const unsigned now = counter.load(std::memory_order_acquire);
            if (now == value)
                return;
            if (spin >= kSpins)
                counter.wait(now);
        }
    }
    void loop() {
        for (unsigned seen = 0;;) {
            for (int spin = 0; started_.load(std::memory_order_acquire) == seen; ++spin) {
                if (spin >= kSpins)
                    started_.wait(seen);
            }
            seen = started_.load(std::memory_order_acquire);
            if (stop_)
                return;
            (*task_)(1);
            finished_.store(seen, std::memory_order_release);
            finished_.notify_one();
        }
    }

    std::thread helper_;
    const std::function<void(int)>* task_ = nullptr;
    std::atomic<unsigned> started_{0}, finished_{0};
    std::atomic<bool> stop_{false};
};

// Below this many terminals an iteration is too short to share.
constexpr std::size_t kTerminalsForPair = 32;

class Solver {
public:
    Solver(const TableGame& game, const EquityTable& table, const ThreeWayTable& threeWay,
           const TableSolveOptions& options)
        : game_(game), pairs_(table), threeWay_(threeWay), options_(options),
          values_(game.terminals().size()), earlier_(earlierActions(game)),
          products_(game.nodes().size()), withOutcomes_(game.nodes().size(), false),
          pair_(options.threads >= 2 && game.terminals().size() >= kTerminalsForPair) {
        splitTerminals();
        for (std::size_t t = 0; t < game.terminals().size(); ++t) {
            fixTerminal(t);
            const TableTerminal& terminal = game.terminals()[t];
            for (int seat : terminal.inPot) {
                if (terminal.inPot.size() == 2 && terminal.nodeOf[seat] >= 0)
                    withOutcomes_[terminal.nodeOf[seat]] = true;
            }
        }
        sums_.resize(game.terminals().size());
        multiply(pairs_.meet, everyHand_, allHands_.meet);
        multiply(pairs_.win, everyHand_, allHands_.win);
        multiply(pairs_.tie, everyHand_, allHands_.tie);
    }

    const TableGame& game() const { return game_; }
    // Runs task(0) and task(1), on both threads when the table is large
    // enough to share; the task must not throw.
    void inHalves(const std::function<void(int)>& task) const { pair_.run(task); }

    // Every node's counterfactual values under `sigma`.
    // With `parts`: per terminal, per player in its pot, per class, its
    // share of `noise`.
    Values evaluate(const std::vector<Strategy>& sigma,
                    std::vector<std::vector<Vec>>* parts = nullptr) const;
    // Each seat's gain from its best response.
    std::vector<double> seatGains(const std::vector<Strategy>& sigma, const Values& v) const;
    // Samples the multiway showdowns against the ranges of `sigma`: every
    // class a sixteenth of `samples`, then, when `full`, all of them for the
    // classes whose decision the first deals leave in doubt.
    // `initial`: before any iteration, when every range is half of all
    // hands and the three-way table would be read whole, pots of three are
    // sampled like the larger ones, with fewer deals. `threeWayRanges`:
    // the strategies to value pots of three against, when not `sigma`.
    // Brings the pots of three valued since the last refresh to the ranges
    // of `sigma`, every class that moved by more than `step` since.
    int followThreeWay(const std::vector<Strategy>& sigma, double step);
    void refresh(const std::vector<Strategy>& sigma, int samples, bool full, bool initial,
                 const std::vector<Strategy>* threeWayRanges = nullptr);
    // Per node and class: the chance of play reaching the node.
    std::vector<Vec> classReach(const std::vector<Strategy>& sigma) const;
    bool hasMultiway() const;
    std::vector<double> nodeReach(const std::vector<Strategy>& sigma) const;
    // From now on the larger pots' hands are drawn from the ranges of
    // `sigma` (with a little of every hand), each deal weighed to the
    // ranges asked: the same deals for every later refresh, so that the
    // values move with the ranges and not with a new draw.
    void keepDeals(const std::vector<Strategy>& sigma);
    // Deals again, twice as many each time, for every class whose decision
    // the larger pots' deals leave in doubt, up to kDeepest times `samples`.
    void deepen(const std::vector<Strategy>& sigma, int samples);
    // The most deals per class, in samples per class (kDeepest at first).
    void setDeepest(int deepest) { deepest_ = deepest; }
    bool keepsDeals() const { return !drawnFrom_.empty(); }
    // Whether a range of the terminal plays a class far more than its kept
    // deals were drawn for.
    bool farFromDeals(std::size_t index, const std::vector<Strategy>& sigma) const;

private:
    // A seat that acted before a decision: where it decided and whether it
    // shoved or called (or folded).
    struct EarlierAction {
        int node;
        bool played;
    };
    // Per node, every earlier seat's decision on the way to it.
    static std::vector<std::vector<EarlierAction>> earlierActions(const TableGame& game);

    void fixTerminal(std::size_t t);
    // Brings products_[node] to the range `s` (evaluate() is called from
    // the solving thread alone).
    void updateProducts(std::size_t node, const Strategy& s) const;
    double actRate(const Strategy& s) const { return dot(pairs_.prior, toVec(s)); }
    static Vec toVec(const Strategy& s) {
        Vec v;
        std::copy(s.begin(), s.end(), v.begin());
        return v;
    }
    Vec weightsOf(const TableTerminal& t, int seat, const std::vector<Strategy>& sigma) const {
        return t.nodeOf[seat] >= 0 ? toVec(sigma[t.nodeOf[seat]]) : ones();
    }
    // How much the pot weighs in each in-pot seat's decision (0 for a seat
    // without one): the chance that the later seats act as they did here.
    std::vector<double> potWeights(const TableTerminal& t,
                                   const std::vector<Strategy>& sigma) const;
    ShowdownRequest requestFor(const TableTerminal& t, const std::vector<Strategy>& sigma) const;
    // A pot of three from the three-way table, against the ranges of `sigma`.
    ShowdownValues threeWayValues(const TableTerminal& t, const std::vector<Strategy>& sigma,
                                  ThreeWayPotSums& sums) const;
    void forEachParallel(const std::vector<std::size_t>& items,
                         const std::function<void(std::size_t)>& visit) const;
    // The showdowns of a terminal's pot, from its kept deals when it has them.
    ShowdownValues showdowns(std::size_t index, const ShowdownRequest& request);
    void sampleAll(const std::vector<std::size_t>& terminals,
                   const std::function<ShowdownRequest(std::size_t)>& request,
                   const std::function<void(std::size_t, ShowdownValues&&)>& keep);

    // Each terminal's values, added into `out`.
    void addTerminal(std::size_t index, const std::vector<Strategy>& sigma, Values& out,
                     std::vector<std::vector<Vec>>* parts) const;
    // The terminals in two parts of about the same work, for the two threads.
    void splitTerminals();

    const TableGame& game_;
    PairTables pairs_;
    const ThreeWayTable& threeWay_;
    const TableSolveOptions& options_;
    std::vector<TerminalValues> values_;
    std::vector<std::vector<EarlierAction>> earlier_;
    mutable std::vector<RangeProducts> products_; // per node, of the latest evaluation
    std::vector<bool> withOutcomes_; // per node: whether a pot of two needs win and tie
    RangeProducts allHands_;         // of a seat all in by posting: every hand
    Vec everyHand_ = ones();
    std::vector<Strategy> threeWaySigma_; // the strategies the pots of three were last valued for
    std::vector<ThreeWayPotSums> sums_;   // per terminal: a pot of three's sums, once made
    std::vector<std::vector<ClassWeights>> drawnFrom_; // per terminal, once deals are kept
    // Per terminal, once deals are kept: the deals and their values so far.
    std::vector<std::unique_ptr<KeptShowdowns>> kept_;
    int deepest_ = kDeepest;
    // Per terminal, per player in its pot, per class: the deals of the
    // latest refresh.
    std::vector<std::vector<std::array<int, K>>> deals_;
    mutable PairRunner pair_;
    std::array<std::vector<std::size_t>, 2> halves_; // of the terminals
};

void Solver::splitTerminals() {
    // A terminal's work grows with the seats that decided on the way.
    std::vector<std::pair<int, std::size_t>> work;
    for (std::size_t i = 0; i < game_.terminals().size(); ++i) {
        const TableTerminal& t = game_.terminals()[i];
        work.emplace_back(
            int(std::count_if(t.nodeOf.begin(), t.nodeOf.end(), [](int n) { return n >= 0; })) +
                int(t.nodeOf.size()),
            i);
    }
    std::sort(work.rbegin(), work.rend());
    std::array<int, 2> load{};
    for (const auto& [cost, index] : work) {
        const int half = load[0] <= load[1] ? 0 : 1;
        halves_[half].push_back(index);
        load[half] += cost;
    }
}

void Solver::fixTerminal(std::size_t index) {
    const TableTerminal& t = game_.terminals()[index];
    TerminalValues& v = values_[index];
    switch (t.inPot.size()) {
    case 1:
        v.alone = game_.payoffs(t, {0});
        break;
    case 2:
        v.firstWins = game_.payoffs(t, {1, 0});
        v.split = game_.payoffs(t, {0, 0});
        v.secondWins = game_.payoffs(t, {0, 1});
        break;
    default:
        break;
    }
}

void Solver::updateProducts(std::size_t node, const Strategy& s) const {
    RangeProducts& p = products_[node];
    const bool outcomes = withOutcomes_[node];
    int moved = 0;
    for (int b = 0; b < K && p.made; ++b)
        moved += s[b] != p.range[b];
    if (p.made && moved == 0)
        return;
    if (!p.made || moved > kMovedForWhole || p.updates >= kUpdatesBeforeWhole) {
        const Vec range = toVec(s);
        multiply(pairs_.meet, range, p.meet);
        if (outcomes) {
            multiply(pairs_.win, range, p.win);
            multiply(pairs_.tie, range, p.tie);
        }
        p.made = true;
        p.updates = 0;
    } else {
        for (int b = 0; b < K; ++b) {
            const double change = s[b] - p.range[b];
            if (change == 0)
                continue;
            const double* meet = &pairs_.meet[b * K];
            for (int a = 0; a < K; ++a)
                p.meet[a] += meet[a] * change;
            if (!outcomes)
                continue;
            const double* win = &pairs_.win[b * K];
            const double* tie = &pairs_.tie[b * K];
            for (int a = 0; a < K; ++a) {
                p.win[a] += win[a] * change;
                p.tie[a] += tie[a] * change;
            }
        }
        ++p.updates;
    }
    p.range = s;
}

Values Solver::evaluate(const std::vector<Strategy>& sigma,
                        std::vector<std::vector<Vec>>* parts) const {
    const std::size_t nodes = sigma.size();
    pair_.run([&](int half) {
        for (std::size_t i = half; i < nodes; i += 2)
            updateProducts(i, sigma[i]);
    });
    std::array<Values, 2> out;
    for (Values& v : out)
        v = {std::vector<Vec>(nodes, Vec{}), std::vector<Vec>(nodes, Vec{}),
             std::vector<Vec>(nodes, Vec{})};
    if (parts) {
        parts->assign(game_.terminals().size(), {});
        for (std::size_t index = 0; index < parts->size(); ++index)
            (*parts)[index].assign(game_.terminals()[index].inPot.size(), Vec{});
    }
    pair_.run([&](int half) {
        for (std::size_t index : halves_[half])
            addTerminal(index, sigma, out[half], parts);
    });
    for (std::size_t i = 0; i < nodes; ++i) {
        for (int a = 0; a < K; ++a) {
            out[0].act[i][a] += out[1].act[i][a];
            out[0].fold[i][a] += out[1].fold[i][a];
            out[0].noise[i][a] += out[1].noise[i][a];
        }
    }
    return std::move(out[0]);
}

void Solver::addTerminal(std::size_t index, const std::vector<Strategy>& sigma, Values& out,
                         std::vector<std::vector<Vec>>* parts) const {
    const int n = game_.players();
    {
        const TableTerminal& t = game_.terminals()[index];
        const TerminalValues& tv = values_[index];
        const int k = static_cast<int>(t.inPot.size());
        // Per in-pot seat, the chance of meeting its range.
        std::array<const Vec*, kMaxTablePlayers> meetOf{};
        const Vec& all = everyHand_;
        for (int seat : t.inPot)
            meetOf[seat] = t.nodeOf[seat] >= 0 ? &products_[t.nodeOf[seat]].meet : &all;
        // Two-way pots: each side's chances against the other's range.
        const Vec* mass[2] = {};
        const Vec* wins[2] = {};
        const Vec* splits[2] = {};
        if (k == 2) {
            for (int side = 0; side < 2; ++side) {
                const int other = t.nodeOf[t.inPot[1 - side]];
                const RangeProducts& against = other < 0 ? allHands_ : products_[other];
                mass[side] = &against.meet;
                wins[side] = &against.win;
                splits[side] = &against.tie;
            }
        }
        // A folded seat sees the showdown with its own cards in the deck.
        SeatPayoffs outside;
        if (k == 1) {
            outside = tv.alone;
        } else if (k == 2) {
            const Vec first = weightsOf(t, t.inPot[0], sigma);
            double total = 0, firstWin = 0, split = 0;
            for (int a = 0; a < K; ++a) {
                const double w = pairs_.prior[a] * first[a];
                total += w * (*mass[0])[a];
                firstWin += w * (*wins[0])[a];
                split += w * (*splits[0])[a];
            }
            outside.assign(n, 0.0);
            if (total > 0) {
                for (int s = 0; s < n; ++s) {
                    outside[s] = (firstWin * tv.firstWins[s] + split * tv.split[s] +
                                  (total - firstWin - split) * tv.secondWins[s]) /
                                 total;
                }
            }
        } else {
            outside = tv.multiway.meanSeatPayoffs;
        }
        // Each seat's part in the chance that the others reach this end: a
        // folded seat's chance of folding, an in-pot one's of holding a hand
        // of its range; the products of those before and after each seat.
        std::array<Vec, kMaxTablePlayers> factor;
        for (int seat = 0; seat < n; ++seat)
            factor[seat].fill(1.0);
        for (int f : t.folded) {
            const Vec& m = products_[t.nodeOf[f]].meet;
            for (int a = 0; a < K; ++a)
                factor[f][a] = 1.0 - m[a];
        }
        for (int j : t.inPot)
            factor[j] = *meetOf[j];
        std::array<Vec, kMaxTablePlayers + 1> before, after;
        before[0].fill(1.0);
        after[n].fill(1.0);
        for (int seat = 0; seat < n; ++seat) {
            for (int a = 0; a < K; ++a)
                before[seat + 1][a] = before[seat][a] * factor[seat][a];
        }
        for (int seat = n - 1; seat >= 0; --seat) {
            for (int a = 0; a < K; ++a)
                after[seat][a] = after[seat + 1][a] * factor[seat][a];
        }
        // In a pot of one or two, an in-pot seat's chance of being here
        // counts the folds alone (the pot of two weighs the other's range).
        Vec folds;
        folds.fill(1.0);
        if (k <= 2) {
            for (int f : t.folded) {
                for (int a = 0; a < K; ++a)
                    folds[a] *= factor[f][a];
            }
        }
        for (int seat = 0; seat < n; ++seat) {
            const int node = t.nodeOf[seat];
            if (node < 0)
                continue;
            const auto inPot = std::find(t.inPot.begin(), t.inPot.end(), seat);
            Vec reach;
            if (inPot != t.inPot.end() && k <= 2) {
                reach = folds;
            } else {
                for (int a = 0; a < K; ++a)
                    reach[a] = before[seat][a] * after[seat + 1][a];
            }
            if (inPot == t.inPot.end()) {
                for (int a = 0; a < K; ++a)
                    out.fold[node][a] += reach[a] * outside[seat];
                continue;
            }
            const int p = static_cast<int>(inPot - t.inPot.begin());
            Vec& act = out.act[node];
            if (k == 1) {
                for (int a = 0; a < K; ++a)
                    act[a] += reach[a] * tv.alone[seat];
            } else if (k == 2) {
                const SeatPayoffs& won = p == 0 ? tv.firstWins : tv.secondWins;
                const SeatPayoffs& lost = p == 0 ? tv.secondWins : tv.firstWins;
                for (int a = 0; a < K; ++a) {
                    const double win = (*wins[p])[a], split = (*splits[p])[a];
                    const double lose = (*mass[p])[a] - win - split;
                    act[a] +=
                        reach[a] * (win * won[seat] + split * tv.split[seat] + lose * lost[seat]);
                }
            } else {
                const ClassWeights& mean = tv.multiway.meanPayoff[p];
                const ClassWeights& variance = tv.multiway.meanVariance[p];
                for (int a = 0; a < K; ++a) {
                    const double scale = reach[a];
                    act[a] += scale * mean[a];
                    out.noise[node][a] += scale * scale * variance[a];
                    if (parts)
                        (*parts)[index][p][a] = scale * scale * variance[a];
                }
            }
        }
    }
}

std::vector<double> Solver::seatGains(const std::vector<Strategy>& sigma, const Values& v) const {
    std::vector<double> gains(game_.players(), 0.0);
    const std::vector<TableNode>& nodes = game_.nodes();
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        double gain = 0;
        for (int a = 0; a < K; ++a) {
            const double best = std::max(v.act[i][a], v.fold[i][a]);
            const double played = sigma[i][a] * v.act[i][a] + (1 - sigma[i][a]) * v.fold[i][a];
            gain += pairs_.prior[a] * (best - played);
        }
        gains[nodes[i].seat] += gain;
    }
    return gains;
}

std::vector<double> Solver::nodeReach(const std::vector<Strategy>& sigma) const {
    std::vector<double> reach(game_.nodes().size(), 1.0);
    for (std::size_t i = 0; i < reach.size(); ++i) {
        for (const EarlierAction& e : earlier_[i]) {
            const double rate = actRate(sigma[e.node]);
            reach[i] *= e.played ? rate : 1.0 - rate;
        }
    }
    return reach;
}

std::vector<double> Solver::potWeights(const TableTerminal& t,
                                       const std::vector<Strategy>& sigma) const {
    std::vector<double> weights;
    for (int seat : t.inPot) {
        double weight = t.nodeOf[seat] >= 0 ? 1.0 : 0.0;
        for (int later = seat + 1; later < game_.players() && weight > 0; ++later) {
            if (t.nodeOf[later] < 0)
                continue;
            const double rate = actRate(sigma[t.nodeOf[later]]);
            const bool inPot = std::find(t.inPot.begin(), t.inPot.end(), later) != t.inPot.end();
            weight *= inPot ? rate : 1.0 - rate;
        }
        weights.push_back(weight);
    }
    return weights;
}

ShowdownRequest Solver::requestFor(const TableTerminal& t,
                                   const std::vector<Strategy>& sigma) const {
    ShowdownRequest request;
    request.seats = t.inPot;
    if (!drawnFrom_.empty())
        request.drawnFrom = drawnFrom_[static_cast<std::size_t>(&t - game_.terminals().data())];
    for (int seat : t.inPot) {
        const Vec w = weightsOf(t, seat, sigma);
        ClassWeights range;
        std::copy(w.begin(), w.end(), range.begin());
        request.ranges.push_back(range);
    }
    const TableGame& game = game_;
    request.payoffs = [&game, &t](const std::vector<int>& strengths) {
        return game.payoffs(t, strengths);
    };
    return request;
}

void Solver::forEachParallel(const std::vector<std::size_t>& items,
                             const std::function<void(std::size_t)>& visit) const {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t j = next++; j < items.size(); j = next++)
            visit(items[j]);
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < options_.threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& w : workers)
        w.join();
}

ShowdownValues Solver::threeWayValues(const TableTerminal& t, const std::vector<Strategy>& sigma,
                                      ThreeWayPotSums& sums) const {
    constexpr double kOthersHands = kOtherHands * 1128; // two hands from 50 cards, in order
    const int n = game_.players();
    std::array<Vec, 3> ranges;
    // A range that plays no hand leaves the others' values at zero: the
    // pot is then never reached, and evaluate() weighs them by the chance
    // of meeting that range.
    for (int p = 0; p < 3; ++p)
        ranges[p] = weightsOf(t, t.inPot[p], sigma);
    std::array<SeatPayoffs, kThreeWayOrders> payoffs;
    for (int m = 0; m < kThreeWayOrders; ++m)
        payoffs[m] = game_.payoffs(t, {kOrders[m][0], kOrders[m][1], kOrders[m][2]});
    ShowdownValues v;
    v.meanPayoff.assign(3, ClassWeights{});
    v.meanVariance.assign(3, ClassWeights{});
    v.meanSeatPayoffs.assign(n, 0.0);
    std::array<std::array<double, kThreeWayOrders>, 3> ownPayoffs;
    for (int p = 0; p < 3; ++p) {
        for (int m = 0; m < kThreeWayOrders; ++m)
            ownPayoffs[p][m] = payoffs[m][t.inPot[p]];
    }
    ThreeWayPotSums::OrdersPerClass firstOrders(K);
    // In chips a seat out of the pot has lost what it posted whoever wins.
    const bool seatMeans = game_.icm();
    std::array<Vec, 3> weights;
    for (int p = 0; p < 3; ++p) {
        for (int a = 0; a < K; ++a)
            weights[p][a] = playedWeight(ranges[p][a]);
    }
    sums = ThreeWayPotSums(threeWay_, weights, ownPayoffs, seatMeans ? &firstOrders : nullptr);
    meansOf(sums, v);
    if (!seatMeans) {
        v.meanSeatPayoffs = payoffs[0];
        return v;
    }
    // The whole showdown, for the seats out of it.
    double total = 0;
    for (int a = 0; a < K; ++a) {
        const double w = ranges[0][a] / (handCombos(a) * kOthersHands) * pairs_.prior[a];
        for (int m = 0; m < kThreeWayOrders; ++m) {
            total += w * firstOrders[a][m];
            for (int s = 0; s < n; ++s)
                v.meanSeatPayoffs[s] += w * firstOrders[a][m] * payoffs[m][s];
        }
    }
    for (double& x : v.meanSeatPayoffs)
        x = total > 0 ? x / total : 0.0;
    return v;
}

int Solver::followThreeWay(const std::vector<Strategy>& sigma, double step) {
    std::array<int, 2> moved{};
    pair_.run([&](int half) {
        int seen = 0;
        for (std::size_t index = 0; index < sums_.size(); ++index) {
            ThreeWayPotSums& sums = sums_[index];
            if (!sums.made() || seen++ % 2 != half)
                continue;
            const TableTerminal& t = game_.terminals()[index];
            bool changed = false;
            for (int q = 0; q < 3; ++q) {
                const int node = t.nodeOf[t.inPot[q]];
                for (int b = 0; b < K && node >= 0; ++b) {
                    const double to = playedWeight(sigma[node][b]);
                    if (std::abs(to - sums.weight(q, b)) <= step)
                        continue;
                    sums.move(threeWay_, q, b, to);
                    changed = true;
                    ++moved[half];
                }
            }
            if (changed)
                meansOf(sums, values_[index].multiway);
        }
    });
    if (moved[0] + moved[1] > 0)
        threeWaySigma_.clear();
    return moved[0] + moved[1];
}

ShowdownValues Solver::showdowns(std::size_t index, const ShowdownRequest& asked) {
    // In chips a seat out of the pot has lost what it posted whoever wins:
    // its mean needs no deals.
    ShowdownRequest request = asked;
    const bool chips = !game_.icm();
    request.seatMeans = request.seatMeans && !chips;
    ShowdownValues values;
    if (request.drawnFrom.empty() || !KeptShowdowns::answers(request)) {
        values = sampleShowdowns(request);
    } else {
        std::unique_ptr<KeptShowdowns>& kept = kept_[index];
        if (!kept)
            kept = std::make_unique<KeptShowdowns>(request);
        values = kept->values(request);
    }
    if (chips && asked.seatMeans) {
        const TableTerminal& t = game_.terminals()[index];
        values.meanSeatPayoffs = game_.payoffs(t, std::vector<int>(t.inPot.size(), 0));
    }
    return values;
}

void Solver::sampleAll(const std::vector<std::size_t>& terminals,
                       const std::function<ShowdownRequest(std::size_t)>& request,
                       const std::function<void(std::size_t, ShowdownValues&&)>& keep) {
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t j = next++; j < terminals.size(); j = next++)
            keep(terminals[j], showdowns(terminals[j], request(terminals[j])));
    };
    std::vector<std::thread> workers;
    for (int t = 1; t < options_.threads; ++t)
        workers.emplace_back(work);
    work();
    for (std::thread& w : workers)
        w.join();
}

bool Solver::hasMultiway() const {
    return std::any_of(game_.terminals().begin(), game_.terminals().end(),
                       [](const TableTerminal& t) { return t.inPot.size() >= 3; });
}

void Solver::refresh(const std::vector<Strategy>& sigma, int samples, bool full, bool initial,
                     const std::vector<Strategy>* threeWayRanges) {
    std::vector<std::size_t> threeWay, multiway;
    for (std::size_t i = 0; i < game_.terminals().size(); ++i) {
        const std::size_t k = game_.terminals()[i].inPot.size();
        if (k == 3 && !initial)
            threeWay.push_back(i);
        else if (k >= 3)
            multiway.push_back(i);
    }
    const std::vector<Strategy>& against = threeWayRanges ? *threeWayRanges : sigma;
    if (against != threeWaySigma_) {
        forEachParallel(threeWay, [&](std::size_t index) {
            values_[index].multiway =
                threeWayValues(game_.terminals()[index], against, sums_[index]);
        });
        threeWaySigma_ = threeWay.empty() ? threeWaySigma_ : against;
    }
    const int first =
        std::max(kLeastSamples, samples / (initial ? kInitialShare : kFirstPassShare));
    // A pot that weighs little in a seat's decision needs fewer deals.
    auto count = [&](int most, double weight) {
        return std::max(kLeastSamples, static_cast<int>(std::lround(most * weight)));
    };
    auto prepare = [&](std::size_t index) {
        const TableTerminal& t = game_.terminals()[index];
        ShowdownRequest request = requestFor(t, sigma);
        request.seed = options_.seed + index;
        for (double weight : potWeights(t, sigma)) {
            std::array<int, K> counts{};
            counts.fill(weight > 0 ? count(first, std::sqrt(weight)) : 0);
            request.samples.push_back(counts);
        }
        deals_[index] = request.samples;
        // The seat means come from the seat with the most deals.
        if (std::all_of(request.samples.begin(), request.samples.end(),
                        [](const std::array<int, K>& c) { return c[0] == 0; }))
            request.samples.back().fill(first);
        return request;
    };
    deals_.resize(game_.terminals().size());
    sampleAll(multiway, prepare, [&](std::size_t index, ShowdownValues&& v) {
        values_[index].multiway = std::move(v);
    });
    if (full)
        deepen(sigma, samples);
}

void Solver::deepen(const std::vector<Strategy>& sigma, int samples) {
    std::vector<std::size_t> multiway;
    for (std::size_t i = 0; i < game_.terminals().size(); ++i) {
        if (game_.terminals()[i].inPot.size() > 3)
            multiway.push_back(i);
    }
    const int most = samples * deepest_;
    // Closer than this the deals need not tell a margin from zero (per deal
    // reaching the decision); twice the deals, a tolerance smaller by the
    // square root of two.
    const double close = (game_.icm() ? kCloseEnoughPrize : kCloseEnoughChips) *
                         std::sqrt(double(kBaseSamples) / samples);
    const std::vector<Vec> reach = classReach(sigma);
    std::vector<std::vector<std::array<int, K>>> wanted(game_.terminals().size());
    for (;;) {
        std::vector<std::vector<Vec>> parts;
        const Values v = evaluate(sigma, &parts);
        std::vector<std::size_t> deeper;
        for (std::size_t index : multiway) {
            const TableTerminal& t = game_.terminals()[index];
            std::vector<std::array<int, K>>& dealt = deals_[index];
            wanted[index].assign(t.inPot.size(), std::array<int, K>{});
            bool more = false;
            for (std::size_t p = 0; p < t.inPot.size(); ++p) {
                const int node = t.nodeOf[t.inPot[p]];
                for (int a = 0; a < K && node >= 0; ++a) {
                    // Twice the deals wherever this pot is a good part of
                    // a decision's doubt.
                    const double margin = std::abs(v.act[node][a] - v.fold[node][a]);
                    const double spread = std::sqrt(v.noise[node][a]);
                    const bool doubt = margin < kDoubt * spread &&
                                       spread > close * reach[node][a] &&
                                       parts[index][p][a] >= kDoubtShare * v.noise[node][a];
                    if (!doubt || dealt[p][a] >= most)
                        continue;
                    dealt[p][a] = wanted[index][p][a] =
                        std::min(most, std::max(kLeastSamples, 2 * dealt[p][a]));
                    more = true;
                }
            }
            if (more)
                deeper.push_back(index);
        }
        if (deeper.empty())
            break;
        auto request = [&](std::size_t index) {
            ShowdownRequest r = requestFor(game_.terminals()[index], sigma);
            r.seed = options_.seed + index;
            r.seatMeans = false;
            r.samples = wanted[index];
            return r;
        };
        sampleAll(deeper, request, [&](std::size_t index, ShowdownValues&& found) {
            ShowdownValues& into = values_[index].multiway;
            for (std::size_t p = 0; p < wanted[index].size(); ++p) {
                for (int a = 0; a < K; ++a) {
                    if (wanted[index][p][a] == 0)
                        continue;
                    into.meanPayoff[p][a] = found.meanPayoff[p][a];
                    into.meanVariance[p][a] = found.meanVariance[p][a];
                }
            }
        });
    }
}

void Solver::keepDeals(const std::vector<Strategy>& sigma) {
    const bool first = drawnFrom_.empty();
    drawnFrom_.resize(game_.terminals().size());
    kept_.resize(game_.terminals().size());
    for (std::size_t i = 0; i < game_.terminals().size(); ++i) {
        const TableTerminal& t = game_.terminals()[i];
        if (t.inPot.size() < 3 || (!first && !farFromDeals(i, sigma)))
            continue;
        drawnFrom_[i].clear();
        kept_[i].reset();
        for (int seat : t.inPot) {
            const Vec range = weightsOf(t, seat, sigma);
            double combos = 0;
            for (int a = 0; a < K; ++a)
                combos += range[a] * handCombos(a);
            ClassWeights drawn;
            for (int a = 0; a < K; ++a) {
                drawn[a] = combos > 0 ? (1 - kEveryHandShare) * range[a] / combos +
                                            kEveryHandShare / kTotalCombos
                                      : 1.0;
            }
            drawnFrom_[i].push_back(drawn);
        }
    }
}

bool Solver::farFromDeals(std::size_t index, const std::vector<Strategy>& sigma) const {
    const TableTerminal& t = game_.terminals()[index];
    for (std::size_t p = 0; p < t.inPot.size(); ++p) {
        const Vec range = weightsOf(t, t.inPot[p], sigma);
        double combos = 0, drawn = 0;
        for (int a = 0; a < K; ++a) {
            combos += range[a] * handCombos(a);
            drawn += drawnFrom_[index][p][a] * handCombos(a);
        }
        // The deals a range gets the worth of, out of those drawn: the
        // square of the mean weight of a deal over the mean of its square.
        double square = 0;
        for (int a = 0; a < K && combos > 0; ++a) {
            const double share = range[a] / combos, drawnShare = drawnFrom_[index][p][a] / drawn;
            square += handCombos(a) * share * share / drawnShare;
        }
        if (square > 0 && 1 / square < kWorthOfDeals)
            return true;
    }
    return false;
}

std::vector<Vec> Solver::classReach(const std::vector<Strategy>& sigma) const {
    const std::size_t nodes = game_.nodes().size();
    std::vector<Vec> reach(nodes, ones());
    std::vector<Vec> meets(nodes);
    for (std::size_t i = 0; i < nodes; ++i)
        multiply(pairs_.meet, toVec(sigma[i]), meets[i]);
    for (std::size_t i = 0; i < nodes; ++i) {
        for (const EarlierAction& e : earlier_[i]) {
            for (int a = 0; a < K; ++a)
                reach[i][a] *= e.played ? meets[e.node][a] : 1.0 - meets[e.node][a];
        }
    }
    return reach;
}

std::vector<std::vector<Solver::EarlierAction>> Solver::earlierActions(const TableGame& game) {
    const std::vector<TableNode>& nodes = game.nodes();
    std::vector<std::vector<EarlierAction>> earlier(nodes.size());
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const TableNode& node = nodes[i];
        for (int seat = 0; seat < node.seat; ++seat) {
            if (!game.acts(seat))
                continue;
            // Seats up to the shover were folded to; later ones faced the
            // shove and the calls made before them.
            const bool before = node.opens() || seat <= node.shover;
            const int at =
                before ? game.nodeIndex(seat, -1, 0)
                       : game.nodeIndex(seat, node.shover, node.callers & ((1u << seat) - 1));
            const bool played = seat == node.shover || (node.callers >> seat & 1u);
            earlier[i].push_back({at, played});
        }
    }
    return earlier;
}

// Cumulative regrets of acting and folding, kept non-negative (CFR+).
struct Regrets {
    Vec act{}, fold{};
    void add(const Vec& actValue, const Vec& foldValue, Strategy& current) {
        for (int a = 0; a < K; ++a) {
            const double played = current[a] * actValue[a] + (1 - current[a]) * foldValue[a];
            act[a] = std::max(0.0, act[a] + actValue[a] - played);
            fold[a] = std::max(0.0, fold[a] + foldValue[a] - played);
            const double sum = act[a] + fold[a];
            current[a] = sum > 0 ? act[a] / sum : 0.5;
        }
    }
};

bool cancelled(const TableSolveOptions& options) {
    return options.cancel && options.cancel->load(std::memory_order_relaxed);
}

double shareOf(const Strategy& s) {
    double combos = 0;
    for (int a = 0; a < K; ++a)
        combos += s[a] * handCombos(a);
    return combos / kTotalCombos;
}

} // namespace

double TableSolution::share(int node) const {
    return shareOf(strategies[node]);
}

namespace {

// Plays the classes whose decision is clear always or never: regret
// matching leaves small frequencies on them from its first iterations.
void purify(const Solver& solver, std::vector<Strategy>& sigma, double clear) {
    const Values v = solver.evaluate(sigma);
    const std::vector<Vec> reach = solver.classReach(sigma);
    for (std::size_t i = 0; i < sigma.size(); ++i) {
        for (int a = 0; a < K; ++a) {
            const double margin = v.act[i][a] - v.fold[i][a];
            if (std::abs(margin) > clear * reach[i][a])
                sigma[i][a] = margin > 0 ? 1.0 : 0.0;
        }
    }
}

// At a decision seldom reached nobody's play depends on it, and a class
// whose margin the deals cannot tell from zero would play it always or
// never by the luck of the deals: it plays with the chance that its margin
// is above zero, given the deals (a normal law about the margin found, of
// its spread). Either way it gives up less than a few spreads of margin.
// The doubt is judged against `dealtFor`, the strategies the last check
// dealt its doubtful classes deeper for: those classes were dealt until
// their margins stood four spreads from zero there, while against the
// purified strategies the same deals may leave a margin just inside that,
// which would play a hand clearly worse than folding a few percent.
void weighDoubts(const Solver& solver, std::vector<Strategy>& sigma,
                 const std::vector<Strategy>& dealtFor) {
    const Values v = solver.evaluate(dealtFor);
    const std::vector<double> reach = solver.nodeReach(dealtFor);
    for (std::size_t i = 0; i < sigma.size(); ++i) {
        if (reach[i] >= kOften)
            continue;
        for (int a = 0; a < K; ++a) {
            const double spread = std::sqrt(v.noise[i][a]);
            const double margin = v.act[i][a] - v.fold[i][a];
            if (spread > 0 && std::abs(margin) < kDoubt * spread)
                sigma[i][a] = 0.5 * std::erfc(-margin / (kDoubtWidth * spread * std::sqrt(2.0)));
        }
    }
}

} // namespace

namespace {

// Heads-up in chips the table is the game PushFold.h solves exactly (the
// smaller stack is the one in play): its solution, when the spot is one of
// that game's (a stack of whole tenths from 1.0 to 100 bb, an ante of its
// kinds, both players with a decision).
std::optional<TableSolution> exactHeadsUp(const TableGame& game, const EquityTable& table,
                                          double target) {
    const TableSpot& spot = game.spot();
    if (spot.players() != 2 || spot.icm() || game.nodes().size() != 2)
        return std::nullopt;
    const double stack = std::min(spot.stacks[0], spot.stacks[1]);
    const int tenths = static_cast<int>(std::lround(stack * 10));
    if (std::abs(stack * 10 - tenths) > 1e-9 || tenths < 10 || tenths > 1000)
        return std::nullopt;
    const auto rule = std::find_if(kAnteRules.begin(), kAnteRules.end(), [&](const AnteRule& r) {
        return r.each == spot.ante.each && r.bigBlindOnly == spot.ante.bigBlind;
    });
    if (rule == kAnteRules.end())
        return std::nullopt;
    const StackSolution exact = solveStack(table, tenths, rule->ante);
    TableSolution solution{spot, game.nodes(), {}, {}, {}, 0, target, exact.iterations, 0, false};
    solution.strategies.resize(2);
    solution.strategies[game.nodeIndex(0, -1, 0)] = exact.shove;
    solution.strategies[game.nodeIndex(1, 0, 0)] = exact.call;
    solution.seatGains = {exact.shoverGain, exact.callerGain};
    solution.accuracy = std::max(exact.shoverGain, exact.callerGain);
    solution.reach.assign(2, 1.0);
    solution.reach[game.nodeIndex(1, 0, 0)] = solution.share(game.nodeIndex(0, -1, 0));
    return solution;
}

} // namespace

TableSolution solveTable(const TableSpot& spot, const EquityTable& table,
                         const ThreeWayTable& threeWay, const TableSolveOptions& options) {
    const TableGame game(spot);
    if (options.exactHeadsUp) {
        const double chipTarget = options.target > 0 ? options.target : kTableChipTarget;
        if (std::optional<TableSolution> exact = exactHeadsUp(game, table, chipTarget)) {
            exact->samplesPerClass = options.samplesPerClass;
            if (options.progress)
                options.progress(1.0);
            return *exact;
        }
    }
    Solver solver(game, table, threeWay, options);
    const std::size_t nodes = game.nodes().size();
    const double target = options.target > 0 ? options.target
                          : spot.icm()       ? kTableIcmTarget
                                             : kTableChipTarget;
    const double clear = spot.icm() ? kClearPrize : kClearChips;
    Strategy half;
    half.fill(0.5);
    std::vector<Strategy> current(nodes, half), sum(nodes, Strategy{}), average = current;
    std::vector<Regrets> regrets(nodes);
    double weightSum = 0;
    TableSolution solution{spot, game.nodes(), {}, {}, {}, 0, target, 0, 0, false};
    const int samples = options.samplesPerClass;
    // Without pots of three or more every check is a final one.
    bool full = !solver.hasMultiway();
    solver.refresh(current, samples, false, true);
    bool rough = true;              // until the strategies come near the end
    bool near = false;              // once a check has met the target
    std::vector<double> lastShares; // at the check before
    double firstGap = -1, progressShown = 0;
    int iteration = 0;
    for (int roundEnd = kFirstRound;; roundEnd *= 2) {
        // The average forgets the rounds before: their strategies were
        // far from the end and priced against rougher showdowns.
        sum.assign(nodes, Strategy{});
        weightSum = 0;
        for (; iteration < roundEnd && iteration < options.maxIterations; ++iteration) {
            if (cancelled(options)) {
                solution.cancelled = true;
                break;
            }
            // Once near the end the pots of three follow the strategies
            // played, so that a range's answer to another's is priced as it
            // moves rather than at the check before.
            if (near)
                solver.followThreeWay(current, kFollowStep);
            const Values v = solver.evaluate(current);
            const double weight = iteration + 1; // later iterations count more
            solver.inHalves([&](int half) {
                for (std::size_t i = half; i < nodes; i += 2) {
                    regrets[i].add(v.act[i], v.fold[i], current[i]);
                    for (int a = 0; a < K; ++a)
                        sum[i][a] += weight * current[i][a];
                }
            });
            weightSum += weight;
        }
        for (std::size_t i = 0; i < nodes; ++i) {
            for (int a = 0; a < K; ++a)
                average[i][a] = sum[i][a] / weightSum;
        }
        if (solution.cancelled)
            break;
        purify(solver, average, clear);
        auto check = [&](bool deep) {
            // Far from the end the average still plays many hands a
            // little; pots of three are valued against the latest
            // strategies, rounded, which read a far smaller part of the
            // three-way table.
            std::vector<Strategy> rounded = current;
            for (Strategy& r : rounded) {
                for (double& f : r)
                    f = f >= 0.5 ? 1.0 : 0.0;
            }
            // The deals are kept from the first check on, drawn again
            // for a pot only when its ranges leave them.
            // The last check deals the doubtful classes as deep as any.
            solver.setDeepest(iteration >= options.maxIterations ? kDeepest : kInterimDepth);
            if (deep && solver.hasMultiway())
                solver.keepDeals(average);
            // At the first two checks most ranges still play most hands a
            // little, and the three-way table would be read nearly whole:
            // pots of three are dealt like the larger ones then.
            solver.refresh(average, samples, deep, iteration <= 2 * kFirstRound,
                           rough ? &rounded : nullptr);
            solution.seatGains = solver.seatGains(average, solver.evaluate(average));
            solution.accuracy =
                *std::max_element(solution.seatGains.begin(), solution.seatGains.end());
        };
        // Once the checks are no longer rough, every check is on all the
        // deals; a solve that meets the target on the first deals before
        // that is checked on all of them at once.
        full = full || !rough;
        check(full);
        if (!full && solution.accuracy <= target) {
            full = true;
            check(true);
        }
        near = near || solution.accuracy <= target;
        // Near the target many strategies still move by hands that cost
        // little either way; the solve goes on until they stay put.
        std::vector<double> shares(nodes);
        double moved = 0;
        for (std::size_t i = 0; i < nodes; ++i) {
            shares[i] = shareOf(average[i]);
            moved = std::max(moved, lastShares.empty() ? 1.0 : std::abs(shares[i] - lastShares[i]));
        }
        lastShares = shares;
        const bool settled =
            moved <= kSettledShare && (solver.keepsDeals() || !solver.hasMultiway());
        if ((full && solution.accuracy <= target && settled) ||
            iteration >= options.maxIterations) {
            // The strategies were fitted to the first deals; a class whose
            // decision all of them make clear plays it always or never.
            if (full && solver.hasMultiway()) {
                std::vector<Strategy> settled = average;
                purify(solver, settled, clear);
                weighDoubts(solver, settled, average);
                const std::vector<double> gains =
                    solver.seatGains(settled, solver.evaluate(settled));
                const double accuracy = *std::max_element(gains.begin(), gains.end());
                if (accuracy <= std::max(target, solution.accuracy)) {
                    average = settled;
                    solution.seatGains = gains;
                    solution.accuracy = accuracy;
                }
            }
            break;
        }
        rough = rough && solution.accuracy > kRoughGaps * target;
        if (options.progress) {
            if (firstGap < 0)
                firstGap = solution.accuracy;
            const double done =
                std::log(firstGap / solution.accuracy) / std::log(firstGap / target);
            progressShown = std::clamp(std::max(progressShown, done), 0.0, 0.99);
            options.progress(progressShown);
        }
    }
    solution.strategies = average;
    solution.reach = solver.nodeReach(average);
    solution.iterations = iteration;
    solution.samplesPerClass = samples;
    if (options.progress && !solution.cancelled)
        options.progress(1.0);
    return solution;
}

} // namespace rb::poker

namespace rb::poker {

std::vector<double> tableSeatGains(const TableSpot& spot, const EquityTable& table,
                                   const ThreeWayTable& threeWay,
                                   const std::vector<Strategy>& strategies,
                                   const TableSolveOptions& options) {
    const TableGame game(spot);
    Solver solver(game, table, threeWay, options);
    solver.refresh(strategies, options.samplesPerClass, true, false);
    return solver.seatGains(strategies, solver.evaluate(strategies));
}

} // namespace rb::poker
