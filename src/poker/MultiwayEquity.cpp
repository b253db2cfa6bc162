#include "poker/MultiwayEquity.h"

#include "poker/Equity.h"
#include "poker/HandEvaluator.h"
#include "poker/RandomBoard.h"
#include "poker/SplitMix.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <unordered_map>

namespace rb::poker {
namespace {

constexpr int kOtherHands = 1225; // two cards from the 50 another hand leaves

using Random = SplitMix;

struct ClassCombos {
    std::array<std::vector<HoleCards>, kHandClassCount> combos;
    std::vector<std::uint32_t> pairs; // non-clashing combination pairs, class by class
    ClassCombos() : pairs(kHandClassCount * kHandClassCount) {
        for (int c = 0; c < kHandClassCount; ++c)
            combos[c] = classCombos(c);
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
    std::vector<std::uint32_t> keep;     // chance of keeping combos[i], in 2^-32
    std::vector<std::uint32_t> fallback; // what a draw of i takes otherwise
    double total = 0;                    // weighted combinations out of 1326

    RangeSampler(const ClassWeights& weights, const ClassCombos& table) {
        std::vector<double> weight;
        for (int c = 0; c < kHandClassCount; ++c) {
            if (weights[c] <= 0)
                continue;
            total += weights[c] * handCombos(c);
            for (const HoleCards& h : table.combos[c]) {
                combos.push_back(h);
                weight.push_back(weights[c]);
            }
        }
        buildAlias(weight);
    }
    HoleCards draw(Random& random) const {
        const std::uint64_t r = random.next();
        const std::size_t i = (r >> 32) * combos.size() >> 32;
        return static_cast<std::uint32_t>(r) < keep[i] ? combos[i] : combos[fallback[i]];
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

class Showdowns {
public:
    explicit Showdowns(const ShowdownRequest& request) : request_(request) {
        for (const ClassWeights& range : request.ranges) {
            RangeSampler sampler(range, classTable());
            realTotals_.push_back(sampler.total);
            if (sampler.total <= 0) // values for when someone does arrive, for later
                sampler = RangeSampler(everyHand(), classTable());
            samplers_.push_back(std::move(sampler));
        }
    }

    // Player `p` holding class `hand`: its mean result and removal ratio;
    // adds the mean of every seat's results to `seatSums` when given.
    void sample(int p, int hand, int samples, double& ratio, double& payoff, double& variance,
                SeatPayoffs* seatSums) {
        const ClassCombos& table = classTable();
        const HandEvaluator& eval = HandEvaluator::instance();
        const int k = static_cast<int>(samplers_.size());
        Random random(request_.seed * 0x100000001b3ull + static_cast<std::uint64_t>(p) * 1000 +
                      static_cast<std::uint64_t>(hand));
        const std::vector<HoleCards>& own = table.combos[hand];
        std::vector<HoleCards> hands(k);
        std::vector<int> strengths(k);
        std::uint64_t attempts = 0;
        double sum = 0, squares = 0;
        const int seat = request_.seats[p];
        for (int s = 0; s < samples; ++s) {
            const std::uint64_t used = dealOthers(p, own[s % own.size()], hands, random, attempts);
            const Hand board = dealRandomBoard(used, random);
            for (int q = 0; q < k; ++q)
                strengths[q] = eval.evaluate(board + hands[q].first + hands[q].second);
            const SeatPayoffs& result = payoffsFor(strengths);
            sum += result[seat];
            squares += result[seat] * result[seat];
            if (seatSums) {
                for (std::size_t i = 0; i < result.size(); ++i)
                    (*seatSums)[i] += result[i] / samples;
            }
        }
        payoff = sum / samples;
        variance = std::max(0.0, squares / samples - payoff * payoff) / samples;
        ratio = removalRatio(p, hand, samples, attempts);
    }

private:
    // Deals the others until no card clashes; returns the cards in use.
    std::uint64_t dealOthers(int p, HoleCards own, std::vector<HoleCards>& hands, Random& random,
                             std::uint64_t& attempts) const {
        for (;;) {
            ++attempts;
            hands[p] = own;
            std::uint64_t used = cardBits(own);
            bool clash = false;
            for (int q = 0; q < static_cast<int>(hands.size()) && !clash; ++q) {
                if (q == p)
                    continue;
                hands[q] = samplers_[q].draw(random);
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

    // The chance of the others holding hands of their ranges, from the
    // share of deals without a clash and their weighted combinations over
    // the two-card hands left for each; over the product of the chances of
    // meeting each of them alone.
    double removalRatio(int p, int hand, int samples, std::uint64_t attempts) const {
        double joint = 1, alone = 1, left = kDeckSize - 2;
        for (int q = 0; q < static_cast<int>(samplers_.size()); ++q) {
            if (q == p)
                continue;
            if (realTotals_[q] <= 0)
                return 1.0;
            joint *= realTotals_[q] / (left * (left - 1) / 2);
            left -= 2;
            alone *= meetProbability(hand, request_.ranges[q]);
        }
        joint *= static_cast<double>(samples) / static_cast<double>(attempts);
        return alone > 0 ? joint / alone : 1.0;
    }

    const ShowdownRequest& request_;
    std::vector<RangeSampler> samplers_;
    std::vector<double> realTotals_;
    std::unordered_map<std::uint64_t, SeatPayoffs> memo_;
};

} // namespace

double meetProbability(int hand, const ClassWeights& range) {
    const ClassCombos& table = classTable();
    const std::uint32_t* row = &table.pairs[hand * kHandClassCount];
    double sum = 0;
    for (int b = 0; b < kHandClassCount; ++b)
        sum += row[b] * range[b];
    return sum / (handCombos(hand) * double(kOtherHands));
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
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const int samples = request.samples[p][hand];
            if (samples <= 0)
                continue;
            const bool seatMeans = request.seatMeans && p == widest;
            SeatPayoffs means(seats, 0.0);
            double ratio = 1;
            showdowns.sample(p, hand, samples, ratio, values.meanPayoff[p][hand],
                             values.meanVariance[p][hand], seatMeans ? &means : nullptr);
            if (!seatMeans)
                continue;
            double reach = handCombos(hand) * ranges[p][hand] * ratio;
            for (int q = 0; q < k; ++q)
                reach *= q == p ? 1.0 : meetProbability(hand, ranges[q]);
            for (std::size_t i = 0; i < seats; ++i)
                values.meanSeatPayoffs[i] += reach * means[i];
            firstWeight += reach;
        }
    }
    if (firstWeight > 0) {
        for (double& v : values.meanSeatPayoffs)
            v /= firstWeight;
    }
    return values;
}

} // namespace rb::poker
