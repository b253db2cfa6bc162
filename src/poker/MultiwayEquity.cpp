#include "poker/MultiwayEquity.h"

#include "poker/Equity.h"
#include "poker/HandEvaluator.h"
#include "poker/RandomBoard.h"
#include "poker/SplitMix.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>

namespace rb::poker {
namespace {

constexpr int kOtherHands = 1225; // two cards from the 50 another hand leaves

using Random = SplitMix;

// A class's two ranks and whether its cards share a suit, rank or neither:
// enough to count the combinations clear of some cards.
struct ClassShape {
    int first = 0, second = 0; // ranks
    bool pair = false, suited = false;
    // The combinations whose cards are all outside `blocked`.
    int clearOf(std::uint64_t blocked) const {
        const unsigned a = ~static_cast<unsigned>(blocked >> (4 * first)) & 0xfu;
        const unsigned b = ~static_cast<unsigned>(blocked >> (4 * second)) & 0xfu;
        const int n = kSuitsLeft[a], same = kSuitsLeft[a & b];
        if (pair)
            return n * (n - 1) / 2;
        return suited ? same : n * kSuitsLeft[b] - same;
    }
    // The cards in a rank's four bits (a table: without a popcount
    // instruction std::popcount is a library call).
    static constexpr std::array<int, 16> kSuitsLeft = {0, 1, 1, 2, 1, 2, 2, 3,
                                                       1, 2, 2, 3, 2, 3, 3, 4};
};

struct ClassCombos {
    std::array<std::vector<HoleCards>, kHandClassCount> combos;
    std::array<ClassShape, kHandClassCount> shapes;
    std::vector<std::uint32_t> pairs; // non-clashing combination pairs, class by class
    ClassCombos() : pairs(kHandClassCount * kHandClassCount) {
        for (int c = 0; c < kHandClassCount; ++c) {
            combos[c] = classCombos(c);
            const HoleCards& h = combos[c].front();
            shapes[c] = {cardRank(h.first), cardRank(h.second),
                         cardRank(h.first) == cardRank(h.second),
                         cardSuit(h.first) == cardSuit(h.second)};
        }
        for (int a = 0; a < kHandClassCount; ++a) {
            for (int b = 0; b < kHandClassCount; ++b) {
                std::uint32_t n = 0;
                for (const HoleCards& x : combos[a]) {
                    for (const HoleCards& y : combos[b])
                        n += !x.overlaps(y);
                }
                pairs[a * kHandClassCount + b] = n;
            }
        }
    }
};

const ClassCombos& classTable() {
    static const ClassCombos table;
    return table;
}

std::uint64_t cardBits(const HoleCards& h) {
    return 1ull << h.first | 1ull << h.second;
}

// A range as a table of its combinations for Walker's alias method: a draw
// takes one random number and no search, where a search over the classes'
// cumulative weights mispredicted a branch at every step.
struct RangeSampler {
    std::vector<HoleCards> combos;       // the combinations the range plays
    std::vector<std::uint8_t> classOf;   // per combination: its class
    std::vector<double> worth;           // per combination: the weight of its deal
    std::vector<std::uint32_t> keep;     // chance of keeping combos[i], in 2^-32
    std::vector<std::uint32_t> fallback; // what a draw of i takes otherwise
    double total = 0;                    // weighted combinations out of 1326

    // Draws from `weights`; a deal of a combination weighs the range's
    // weight over the drawing one (1 when they are the same).
    RangeSampler(const ClassWeights& weights, const ClassWeights& range, const ClassCombos& table) {
        std::vector<double> weight;
        for (int c = 0; c < kHandClassCount; ++c) {
            if (weights[c] <= 0)
                continue;
            total += weights[c] * handCombos(c);
            for (const HoleCards& h : table.combos[c]) {
                combos.push_back(h);
                classOf.push_back(static_cast<std::uint8_t>(c));
                weight.push_back(weights[c]);
                worth.push_back(range[c] / weights[c]);
            }
        }
        buildAlias(weight);
    }
    // The index of a combination in `combos`.
    std::size_t draw(Random& random) const {
        const std::uint64_t r = random.next();
        const std::size_t i = (r >> 32) * combos.size() >> 32;
        return static_cast<std::uint32_t>(r) < keep[i] ? i : fallback[i];
    }

private:
    // Vose's construction: each slot keeps its own combination with the
    // chance its weight leaves and lends the rest to a heavier one.
    void buildAlias(const std::vector<double>& weight) {
        const std::size_t n = combos.size();
        keep.assign(n, ~0u);
        fallback.resize(n);
        std::iota(fallback.begin(), fallback.end(), 0u);
        if (n == 0)
            return;
        const double sum = std::accumulate(weight.begin(), weight.end(), 0.0);
        std::vector<double> scaled(n);
        std::vector<std::uint32_t> small, large;
        for (std::size_t i = 0; i < n; ++i) {
            scaled[i] = weight[i] * n / sum;
            (scaled[i] < 1 ? small : large).push_back(static_cast<std::uint32_t>(i));
        }
        while (!small.empty() && !large.empty()) {
            const std::uint32_t s = small.back(), l = large.back();
            small.pop_back();
            keep[s] = static_cast<std::uint32_t>(scaled[s] * 4294967296.0);
            fallback[s] = l;
            scaled[l] -= 1 - scaled[s];
            if (scaled[l] < 1) {
                large.pop_back();
                small.push_back(l);
            }
        }
    }
};

ClassWeights everyHand() {
    ClassWeights all;
    all.fill(1.0);
    return all;
}

double meetProbabilityOf(int hand, const ClassWeights& range);

// The chance of the others holding hands of their ranges, from the
// weight of the deals without a clash per attempt and the drawing
// ranges' weighted combinations over the two-card hands left for each;
// over the product of the chances of meeting each of them alone (`meets`:
// per player, per class, meetProbability() of its range).
double removalRatio(int p, int hand, double weights, std::uint64_t attempts,
                    const std::vector<double>& drawnTotals,
                    const std::vector<ClassWeights>& meets) {
    double joint = 1, alone = 1, left = kDeckSize - 2;
    for (int q = 0; q < static_cast<int>(drawnTotals.size()); ++q) {
        if (q == p)
            continue;
        if (drawnTotals[q] <= 0)
            return 1.0;
        joint *= drawnTotals[q] / (left * (left - 1) / 2);
        left -= 2;
        alone *= meets[q][hand];
    }
    joint *= weights / static_cast<double>(attempts);
    return alone > 0 ? joint / alone : 1.0;
}

// The spread of a seat's results over its deals, as a variance of their
// mean, counting one more deal of the widest spread a result of `seat`
// can have (half its best and worst apart, squared): with few deals all
// of one outcome (a hand that loses all sixteen it is dealt) the deals'
// own spread is near zero, and a decision weighed on them would look
// certain.
double flooredVariance(double variance, double deals, double widest) {
    if (deals <= 0)
        return variance;
    const double n = deals;
    return variance * n / (n + 1) + widest * widest / (4 * n * (n + 1));
}

// How far apart the best and worst results of the player at `p` are: all
// the pot it can win against none of it.
double widestResult(const ShowdownRequest& request, int p) {
    const int k = static_cast<int>(request.seats.size());
    std::vector<int> best(k, 0), worst(k, 1);
    best[p] = 1;
    worst[p] = 0;
    const int seat = request.seats[p];
    return request.payoffs(best)[seat] - request.payoffs(worst)[seat];
}

// Without five cards of one suit a hand's value follows its ranks alone,
// and a board with at most two of a suit leaves no hand a flush: the
// combinations of a class that cannot make one all have the value of the
// first of them evaluated, so a class costs one evaluation on most boards.
class FlushFree {
public:
    explicit FlushFree(std::uint64_t boardCards) {
        std::array<int, kSuits> count{};
        for (std::uint64_t b = boardCards; b; b &= b - 1)
            ++count[cardSuit(static_cast<Card>(std::countr_zero(b)))];
        for (int suit = 0; suit < kSuits; ++suit) {
            if (count[suit] >= 3) {
                suit_ = suit;
                needed_ = 5 - count[suit];
            }
        }
    }
    // Whether no hand can make a flush on the board.
    bool none() const { return suit_ < 0; }
    // Whether `own` may make a flush on the board.
    bool mayFlush(const HoleCards& own) const {
        return suit_ >= 0 &&
               (cardSuit(own.first) == suit_) + (cardSuit(own.second) == suit_) >= needed_;
    }

private:
    int suit_ = -1;  // the suit of three or more of the board's cards
    int needed_ = 0; // the cards of that suit a hand needs for a flush
};

// The value of `own` on `board`; `rankValue` holds the value of the class's
// combinations that cannot make a flush, once one was evaluated (-1 before).
inline int valueOn(const HandEvaluator& eval, const Hand& board, const FlushFree& flushFree,
                   const HoleCards& own, int& rankValue) {
    if (flushFree.mayFlush(own))
        return eval.evaluate(board + own.first + own.second);
    if (rankValue < 0)
        rankValue = eval.evaluate(board + own.first + own.second);
    return rankValue;
}

// The first combination with no card in `blocked`; there must be one.
const HoleCards& firstClear(const std::vector<HoleCards>& combos, std::uint64_t blocked) {
    return *std::find_if(combos.begin(), combos.end(),
                         [&](const HoleCards& h) { return !(cardBits(h) & blocked); });
}

bool playsNoHand(const ClassWeights& range) {
    return std::all_of(range.begin(), range.end(), [](double w) { return w <= 0; });
}

// Dense ranks of the strengths, best 0, as base-16 digits: equal keys are
// equal showdowns.
std::uint64_t orderKey(const std::vector<int>& strengths) {
    std::uint64_t key = 0;
    for (int s : strengths) {
        int better = 0;
        for (int t : strengths) {
            better += t > s ? 1 : 0;
        }
        key = key << 4 | static_cast<std::uint64_t>(better);
    }
    return key;
}

// A deal's results by the place of one player's hand among the others'
// strengths (below, level with or above each different one): the others'
// strengths are the deal's, so each place's results are looked up once
// per deal, however many combinations land there.
class Places {
public:
    // The others' strengths in `strengths` (player p's entry aside).
    void deal(const std::vector<int>& strengths, int p) {
        p_ = p;
        others_ = strengths;
        levels_.clear();
        for (int q = 0; q < static_cast<int>(strengths.size()); ++q) {
            if (q != p)
                levels_.push_back(strengths[q]);
        }
        std::sort(levels_.begin(), levels_.end());
        levels_.erase(std::unique(levels_.begin(), levels_.end()), levels_.end());
        known_.fill(nullptr);
    }
    int placeOf(int value) const {
        const int n = static_cast<int>(levels_.size());
        int below = 0;
        while (below < n && levels_[below] < value)
            ++below;
        return 2 * below + (below < n && levels_[below] == value ? 1 : 0);
    }
    // The results at `place`, from `lookup` (strengths to results, whose
    // results stay where they are): below levels[place / 2] when place is
    // even, level with it when odd, strengths doubled to make room.
    template <class Lookup> const SeatPayoffs& at(int place, Lookup&& lookup) {
        if (!known_[place]) {
            probe_.resize(others_.size());
            for (std::size_t q = 0; q < others_.size(); ++q)
                probe_[q] = 2 * others_[q];
            const int level = place / 2;
            probe_[p_] = place % 2                                  ? 2 * levels_[level]
                         : level < static_cast<int>(levels_.size()) ? 2 * levels_[level] - 1
                                                                    : 2 * levels_.back() + 1;
            known_[place] = &lookup(probe_);
        }
        return *known_[place];
    }

private:
    int p_ = 0;
    std::vector<int> others_, levels_, probe_;
    std::array<const SeatPayoffs*, 2 * kMaxTablePlayers + 1> known_{};
};

class Showdowns {
public:
    explicit Showdowns(const ShowdownRequest& request) : request_(request) {
        for (std::size_t q = 0; q < request.ranges.size(); ++q) {
            const ClassWeights& range = request.ranges[q];
            const bool drawn = q < request.drawnFrom.size();
            RangeSampler sampler(drawn ? request.drawnFrom[q] : range, range, classTable());
            if (std::all_of(range.begin(), range.end(), [](double w) { return w <= 0; })) {
                // values for when someone does arrive, for later
                sampler = RangeSampler(everyHand(), everyHand(), classTable());
                drawnTotals_.push_back(0);
            } else {
                drawnTotals_.push_back(sampler.total);
            }
            samplers_.push_back(std::move(sampler));
            meets_.emplace_back();
            for (int hand = 0; hand < kHandClassCount; ++hand)
                meets_.back()[hand] = meetProbabilityOf(hand, range);
        }
    }

    // Player `p`: for every class with deals wanted, its mean result, the
    // spread of that mean, its removal ratio and (when `seatSums` is given)
    // the mean of every seat's results. One stream of deals of the others'
    // hands and a board serves all of p's classes: each deal is valued for
    // every combination of a class that shares no card with it, up to the
    // class's count of deals, so that classes are compared on the same
    // cards and a deal costs one evaluation per combination.
    void sampleShared(int p, const std::array<int, kHandClassCount>& counts, ShowdownValues& out,
                      ClassWeights& ratios, std::vector<SeatPayoffs>* seatSums) {
        const ClassCombos& table = classTable();
        const HandEvaluator& eval = HandEvaluator::instance();
        const int k = static_cast<int>(samplers_.size());
        const int seat = request_.seats[p];
        struct Wanted {
            int hand;
            int deals;
            double weights = 0, sum = 0, spread = 0, met = 0, squares = 0;
            double dealWeight = 0, dealSum = 0; // of the present deal
        };
        std::vector<Wanted> wanted;
        const double widest = widestResult(request_, p);
        int deals = 0;
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            if (counts[hand] > 0)
                wanted.push_back({hand, counts[hand]});
            deals = std::max(deals, counts[hand]);
        }
        const std::size_t seats = seatSums ? (*seatSums)[0].size() : 0;
        std::vector<SeatPayoffs> seatTotals(wanted.size(), SeatPayoffs(seats, 0.0));
        Random random(request_.seed * 0x100000001b3ull + static_cast<std::uint64_t>(p) * 1000 +
                      kHandClassCount);
        std::vector<HoleCards> hands(k);
        std::vector<int> strengths(k);
        std::uint64_t attempts = 0;
        std::vector<std::uint64_t> attemptsBy(deals); // the attempts up to each deal
        Places places;
        auto lookup = [this](const std::vector<int>& at) -> const SeatPayoffs& {
            return payoffsFor(at);
        };
        for (int d = 0; d < deals; ++d) {
            double w = 1;
            const std::uint64_t used = dealOthers(p, hands, w, random, attempts);
            // A board from the cards the others leave; a combination it
            // clashes with sits the deal out, which leaves the boards the
            // combination meets evenly spread.
            std::uint64_t boardCards = 0;
            const Hand board = dealRandomBoard(used, random, boardCards);
            attemptsBy[d] = attempts;
            for (int q = 0; q < k; ++q) {
                if (q != p)
                    strengths[q] = eval.evaluate(board + hands[q].first + hands[q].second);
            }
            places.deal(strengths, p);
            const FlushFree flushFree(boardCards);
            for (std::size_t i = 0; i < wanted.size(); ++i) {
                Wanted& c = wanted[i];
                if (d >= c.deals || w <= 0)
                    continue;
                c.dealWeight = c.dealSum = 0;
                auto add = [&](const SeatPayoffs& result) {
                    c.dealWeight += w;
                    c.dealSum += w * result[seat];
                    for (std::size_t j = 0; j < seats; ++j)
                        seatTotals[i][j] += w * result[j];
                };
                if (flushFree.none()) {
                    // Every combination clear of the cards dealt has the
                    // result of the first of them.
                    for (int n = table.shapes[c.hand].clearOf(used); n > 0; --n)
                        c.met += w;
                    const int clear = table.shapes[c.hand].clearOf(used | boardCards);
                    if (clear > 0) {
                        const HoleCards& own = firstClear(table.combos[c.hand], used | boardCards);
                        const SeatPayoffs& result = places.at(
                            places.placeOf(eval.evaluate(board + own.first + own.second)), lookup);
                        for (int n = clear; n > 0; --n)
                            add(result);
                    }
                } else {
                    int rankValue = -1;
                    for (const HoleCards& own : table.combos[c.hand]) {
                        const std::uint64_t bits = cardBits(own);
                        if (bits & used)
                            continue;
                        c.met += w;
                        if (bits & boardCards)
                            continue;
                        add(places.at(
                            places.placeOf(valueOn(eval, board, flushFree, own, rankValue)),
                            lookup));
                    }
                }
                c.weights += c.dealWeight;
                c.squares += c.dealWeight * c.dealWeight;
                c.sum += c.dealSum;
                // For the spread: this deal's part around the mean so far.
                const double mean = c.weights > 0 ? c.sum / c.weights : 0.0;
                c.spread += (c.dealSum - mean * c.dealWeight) * (c.dealSum - mean * c.dealWeight);
            }
        }
        for (std::size_t i = 0; i < wanted.size(); ++i) {
            const Wanted& c = wanted[i];
            const double mean = c.weights > 0 ? c.sum / c.weights : 0.0;
            out.meanPayoff[p][c.hand] = mean;
            out.meanVariance[p][c.hand] =
                c.weights > 0 ? flooredVariance(c.spread / (c.weights * c.weights),
                                                c.weights * c.weights / c.squares, widest)
                              : 0.0;
            ratios[c.hand] =
                removalRatio(p, c.hand, c.met / handCombos(c.hand), attemptsBy[c.deals - 1]);
            if (seatSums && c.weights > 0) {
                for (std::size_t j = 0; j < seats; ++j)
                    (*seatSums)[c.hand][j] = seatTotals[i][j] / c.weights;
            }
        }
    }

private:
    // Deals the others (all but p) until no card clashes; returns their
    // cards and the deal's weight in `weight`.
    std::uint64_t dealOthers(int p, std::vector<HoleCards>& hands, double& weight, Random& random,
                             std::uint64_t& attempts) const {
        for (;;) {
            ++attempts;
            std::uint64_t used = 0;
            bool clash = false;
            weight = 1;
            for (int q = 0; q < static_cast<int>(hands.size()) && !clash; ++q) {
                if (q == p)
                    continue;
                const std::size_t i = samplers_[q].draw(random);
                hands[q] = samplers_[q].combos[i];
                weight *= samplers_[q].worth[i];
                clash = (used & cardBits(hands[q])) != 0;
                used |= cardBits(hands[q]);
            }
            if (!clash)
                return used;
        }
    }

    const SeatPayoffs& payoffsFor(const std::vector<int>& strengths) {
        const std::uint64_t key = orderKey(strengths);
        auto it = memo_.find(key);
        if (it == memo_.end())
            it = memo_.emplace(key, request_.payoffs(strengths)).first;
        return it->second;
    }

    double removalRatio(int p, int hand, double weights, std::uint64_t attempts) const {
        return rb::poker::removalRatio(p, hand, weights, attempts, drawnTotals_, meets_);
    }

    const ShowdownRequest& request_;
    std::vector<RangeSampler> samplers_;
    std::vector<double> drawnTotals_;
    // Per player, per class: the chance of meeting the player's range.
    std::vector<ClassWeights> meets_;
    std::unordered_map<std::uint64_t, SeatPayoffs> memo_;
};

double meetProbabilityOf(int hand, const ClassWeights& range) {
    const ClassCombos& table = classTable();
    const std::uint32_t* row = &table.pairs[hand * kHandClassCount];
    double sum = 0;
    for (int b = 0; b < kHandClassCount; ++b)
        sum += row[b] * range[b];
    return sum / (handCombos(hand) * double(kOtherHands));
}

} // namespace

double meetProbability(int hand, const ClassWeights& range) {
    return meetProbabilityOf(hand, range);
}

ShowdownValues sampleShowdowns(const ShowdownRequest& request) {
    Showdowns showdowns(request);
    const int k = static_cast<int>(request.ranges.size());
    ShowdownValues values;
    values.meanPayoff.resize(k);
    // The whole showdown from the first player's side: its classes weighed
    // by their combinations, its range and the chance of the others' ranges.
    const std::size_t seats = request.payoffs(std::vector<int>(k, 0)).size();
    values.meanSeatPayoffs.assign(seats, 0.0);
    // Empty ranges are taken as every hand, so that the mean stays a
    // sensible value for when someone does arrive.
    std::vector<ClassWeights> ranges = request.ranges;
    for (ClassWeights& range : ranges) {
        if (std::all_of(range.begin(), range.end(), [](double w) { return w <= 0; }))
            range = everyHand();
    }
    std::vector<long> totals;
    for (const auto& counts : request.samples)
        totals.push_back(std::accumulate(counts.begin(), counts.end(), 0L));
    const int widest =
        static_cast<int>(std::max_element(totals.begin(), totals.end()) - totals.begin());
    values.meanVariance.resize(k);
    double firstWeight = 0;
    for (int p = 0; p < k; ++p) {
        values.meanPayoff[p].fill(0.0);
        values.meanVariance[p].fill(0.0);
        const bool seatMeans = request.seatMeans && p == widest;
        std::vector<SeatPayoffs> means(seatMeans ? kHandClassCount : 1, SeatPayoffs(seats, 0.0));
        ClassWeights ratios{};
        showdowns.sampleShared(p, request.samples[p], values, ratios, seatMeans ? &means : nullptr);
        for (int hand = 0; hand < kHandClassCount && seatMeans; ++hand) {
            if (request.samples[p][hand] <= 0)
                continue;
            double reach = handCombos(hand) * ranges[p][hand] * ratios[hand];
            for (int q = 0; q < k; ++q)
                reach *= q == p ? 1.0 : meetProbability(hand, ranges[q]);
            for (std::size_t i = 0; i < seats; ++i)
                values.meanSeatPayoffs[i] += reach * means[hand][i];
            firstWeight += reach;
        }
    }
    if (firstWeight > 0) {
        for (double& v : values.meanSeatPayoffs)
            v /= firstWeight;
    }
    return values;
}

// Each player's stream of deals is the one sampleShowdowns() deals (the
// same seed and draws); per deal it keeps what valuing a class needs (the
// others' cards, classes and strengths, the board's cards, the attempts up
// to it) and per class and deal the player's summed results over the
// class's combinations with the counts of those that meet the others' cards
// and the board. A result is kept as a float (7 digits), the sums in
// doubles.
struct KeptShowdowns::Kept {
    struct Stream {
        explicit Stream(std::uint64_t seed) : random(seed) {}
        Random random;
        std::uint64_t attempts = 0;
        std::vector<std::uint64_t> used, boardCards, attemptsBy; // per deal
        std::vector<std::uint8_t> classes;                       // per deal, per player
        std::vector<HandValue> strengths;                        // per deal, per player
        std::array<std::vector<float>, kHandClassCount> sums;    // per class, per deal
        // Per class, per deal: the combinations valued, clear of the
        // others' cards and the board's.
        std::array<std::vector<std::uint8_t>, kHandClassCount> valued;
        std::vector<double> weights; // per deal, for the ranges of weighedFor
        std::size_t deals() const { return used.size(); }
    };

    ShowdownRequest fixed; // seats, drawnFrom, seed and payoffs
    std::vector<RangeSampler> samplers;
    std::vector<double> drawnTotals;
    std::vector<Stream> streams;
    std::vector<ClassWeights> weighedFor; // the ranges the streams' weights are for
    std::unordered_map<std::uint64_t, SeatPayoffs> memo;

    explicit Kept(const ShowdownRequest& request) : fixed(request) {
        fixed.ranges.clear();
        fixed.samples.clear();
        const int k = static_cast<int>(fixed.seats.size());
        for (int q = 0; q < k; ++q) {
            samplers.emplace_back(fixed.drawnFrom[q], fixed.drawnFrom[q], classTable());
            drawnTotals.push_back(samplers.back().total);
            streams.emplace_back(fixed.seed * 0x100000001b3ull +
                                 static_cast<std::uint64_t>(q) * 1000 + kHandClassCount);
        }
    }

    int players() const { return static_cast<int>(samplers.size()); }

    void dealTo(int p, std::size_t deals) {
        Stream& s = streams[p];
        const int k = players();
        const HandEvaluator& eval = HandEvaluator::instance();
        while (s.deals() < deals) {
            std::uint64_t used = 0;
            bool clash = true;
            std::size_t at = s.classes.size();
            s.classes.resize(at + k);
            s.strengths.resize(at + k);
            std::array<HoleCards, kMaxTablePlayers> hands{};
            while (clash) {
                ++s.attempts;
                used = 0;
                clash = false;
                for (int q = 0; q < k && !clash; ++q) {
                    if (q == p)
                        continue;
                    const std::size_t i = samplers[q].draw(s.random);
                    hands[q] = samplers[q].combos[i];
                    s.classes[at + q] = samplers[q].classOf[i];
                    clash = (used & cardBits(hands[q])) != 0;
                    used |= cardBits(hands[q]);
                }
            }
            std::uint64_t boardCards = 0;
            const Hand board = dealRandomBoard(used, s.random, boardCards);
            for (int q = 0; q < k; ++q) {
                if (q != p)
                    s.strengths[at + q] = eval.evaluate(board + hands[q].first + hands[q].second);
            }
            s.used.push_back(used);
            s.boardCards.push_back(boardCards);
            s.attemptsBy.push_back(s.attempts);
        }
    }

    const SeatPayoffs& payoffsFor(const std::vector<int>& strengths) {
        const std::uint64_t key = orderKey(strengths);
        auto it = memo.find(key);
        if (it == memo.end())
            it = memo.emplace(key, fixed.payoffs(strengths)).first;
        return it->second;
    }

    // Player p's classes valued on the stream's deals up to `counts`,
    // deal by deal: the others' strengths of a deal sort into a few places
    // for p's hand (below, level with or above each), whose results are
    // looked up once per deal and place.
    void valueTo(int p, const std::array<int, kHandClassCount>& counts) {
        Stream& s = streams[p];
        std::size_t from = SIZE_MAX, to = 0;
        std::vector<int> hands;
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const std::size_t n = static_cast<std::size_t>(std::max(0, counts[hand]));
            if (n > s.sums[hand].size()) {
                hands.push_back(hand);
                from = std::min(from, s.sums[hand].size());
                to = std::max(to, n);
            }
        }
        if (hands.empty())
            return;
        dealTo(p, to);
        const int k = players();
        const int seat = fixed.seats[p];
        const HandEvaluator& eval = HandEvaluator::instance();
        const ClassCombos& table = classTable();
        std::vector<int> strengths(k);
        Places places;
        auto lookup = [this](const std::vector<int>& at) -> const SeatPayoffs& {
            return payoffsFor(at);
        };
        // Each class is valued from the deal it has results up to until its
        // count: the classes in the order they start, those being valued.
        std::stable_sort(hands.begin(), hands.end(),
                         [&](int a, int b) { return s.sums[a].size() < s.sums[b].size(); });
        std::vector<int> valuing;
        std::size_t starting = 0;
        for (std::size_t d = from; d < to; ++d) {
            for (; starting < hands.size() && s.sums[hands[starting]].size() == d; ++starting) {
                const int hand = hands[starting];
                s.sums[hand].reserve(static_cast<std::size_t>(counts[hand]));
                s.valued[hand].reserve(static_cast<std::size_t>(counts[hand]));
                valuing.push_back(hand);
            }
            const std::uint64_t used = s.used[d], boardCards = s.boardCards[d];
            Hand board;
            for (std::uint64_t b = boardCards; b; b &= b - 1)
                board += static_cast<Card>(std::countr_zero(b));
            for (int q = 0; q < k; ++q)
                strengths[q] = s.strengths[d * k + q];
            places.deal(strengths, p);
            const FlushFree flushFree(boardCards);
            for (int hand : valuing) {
                double sum = 0;
                int valued = 0;
                if (flushFree.none()) {
                    // Every combination clear of the cards dealt has the
                    // same result: the first one's, added as many times.
                    valued = table.shapes[hand].clearOf(used | boardCards);
                    if (valued > 0) {
                        const HoleCards& h = firstClear(table.combos[hand], used | boardCards);
                        const int v = eval.evaluate(board + h.first + h.second);
                        const double result = places.at(places.placeOf(v), lookup)[seat];
                        for (int i = 0; i < valued; ++i)
                            sum += result;
                    }
                    s.sums[hand].push_back(static_cast<float>(sum));
                    s.valued[hand].push_back(static_cast<std::uint8_t>(valued));
                    continue;
                }
                // The result of the combinations without a flush, once found.
                double rankResult = 0;
                bool rankKnown = false;
                for (const HoleCards& h : table.combos[hand]) {
                    if (cardBits(h) & (used | boardCards))
                        continue;
                    ++valued;
                    if (flushFree.mayFlush(h)) {
                        const int v = eval.evaluate(board + h.first + h.second);
                        sum += places.at(places.placeOf(v), lookup)[seat];
                        continue;
                    }
                    if (!rankKnown) {
                        const int v = eval.evaluate(board + h.first + h.second);
                        rankResult = places.at(places.placeOf(v), lookup)[seat];
                        rankKnown = true;
                    }
                    sum += rankResult;
                }
                s.sums[hand].push_back(static_cast<float>(sum));
                s.valued[hand].push_back(static_cast<std::uint8_t>(valued));
            }
            std::erase_if(valuing, [&](int hand) {
                return s.sums[hand].size() >= static_cast<std::size_t>(counts[hand]);
            });
        }
    }
};

KeptShowdowns::KeptShowdowns(const ShowdownRequest& request)
    : kept_(std::make_unique<Kept>(request)) {}

KeptShowdowns::~KeptShowdowns() = default;

bool KeptShowdowns::answers(const ShowdownRequest& request) {
    return std::none_of(request.ranges.begin(), request.ranges.end(), playsNoHand);
}

std::size_t KeptShowdowns::keptResults() const {
    std::size_t n = 0;
    for (const Kept::Stream& s : kept_->streams) {
        for (const std::vector<float>& sums : s.sums)
            n += sums.size();
    }
    return n;
}

ShowdownValues KeptShowdowns::values(const ShowdownRequest& request) {
    Kept& kept = *kept_;
    const int k = kept.players();
    ShowdownValues values;
    values.meanPayoff.assign(k, ClassWeights{});
    values.meanVariance.assign(k, ClassWeights{});
    // A deal's weight: its hands' weights in the ranges asked over the
    // drawing ones.
    std::vector<ClassWeights> worth(k);
    for (int q = 0; q < k; ++q) {
        for (int c = 0; c < kHandClassCount; ++c)
            worth[q][c] = request.ranges[q][c] / kept.fixed.drawnFrom[q][c];
    }
    // Asked again for the same ranges (a solve deepening its doubtful
    // classes), the deals' weights found before stand.
    if (request.ranges != kept.weighedFor) {
        kept.weighedFor = request.ranges;
        for (Kept::Stream& s : kept.streams)
            s.weights.clear();
    }
    for (int p = 0; p < k; ++p) {
        const std::array<int, kHandClassCount>& counts = request.samples[p];
        const std::size_t deals =
            static_cast<std::size_t>(*std::max_element(counts.begin(), counts.end()));
        if (deals == 0)
            continue;
        kept.valueTo(p, counts);
        const double widest = widestResult(kept.fixed, p);
        Kept::Stream& s = kept.streams[p];
        std::vector<double>& weight = s.weights;
        for (std::size_t d = weight.size(); d < deals; ++d) {
            double w = 1.0;
            for (int q = 0; q < k; ++q)
                w *= q == p ? 1.0 : worth[q][s.classes[d * k + q]];
            weight.push_back(w);
        }
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const std::size_t n = static_cast<std::size_t>(std::max(0, counts[hand]));
            if (n == 0)
                continue;
            const std::vector<float>& sums = s.sums[hand];
            const std::vector<std::uint8_t>& combos = s.valued[hand];
            // The spread around the final mean, from the sums of squares.
            double weights = 0, sum = 0, ss = 0, sv = 0, vv = 0;
            for (std::size_t d = 0; d < n; ++d) {
                const double w = weight[d];
                const double valued = w * combos[d], result = w * sums[d];
                weights += valued;
                sum += result;
                ss += result * result;
                sv += result * valued;
                vv += valued * valued;
            }
            const double mean = weights > 0 ? sum / weights : 0.0;
            values.meanPayoff[p][hand] = mean;
            values.meanVariance[p][hand] =
                weights > 0 ? flooredVariance(std::max(0.0, ss - 2 * mean * sv + mean * mean * vv) /
                                                  (weights * weights),
                                              weights * weights / vv, widest)
                            : 0.0;
        }
    }
    if (request.seatMeans) {
        ShowdownRequest seatRequest = request;
        seatRequest.drawnFrom = kept.fixed.drawnFrom;
        std::vector<long> totals;
        for (const auto& counts : request.samples)
            totals.push_back(std::accumulate(counts.begin(), counts.end(), 0L));
        const std::size_t widest = static_cast<std::size_t>(
            std::max_element(totals.begin(), totals.end()) - totals.begin());
        for (std::size_t q = 0; q < seatRequest.samples.size(); ++q) {
            if (q != widest)
                seatRequest.samples[q].fill(0);
        }
        values.meanSeatPayoffs = sampleShowdowns(seatRequest).meanSeatPayoffs;
    }
    return values;
}

} // namespace rb::poker
