/*
 * Turns the charts' action shares into drill questions. Each hand class is sorted by what it and
 * its chart neighbours do, that kind becomes a weight, and a weighted draw picks the hand, then
 * its suits and a number from 1 to 100. Book spots keep their weights in a cache by row, while
 * exact spots are rebuilt and weighed anew at each deal. Every draw advances the one random
 * engine, so the order of calls decides what a given seed produces.
 */
#include "drill/DrillDeal.h"

#include "hands/HandRange.h"

#include <chrono>
#include <cmath>

namespace rb::drill {
namespace {

// Shares are floating-point values, so one within a millionth of 0 or 1 still counts as pure.
constexpr double kPure = 1e-6;
constexpr char kSuits[] = "cdhs";

// What a hand does in a spot when it does one thing only: 0 aggressive,
// 1 passive, 2 the rest; -1 for a mixed hand.
int pureAction(const HandShares& shares) {
    if (shares.aggressive >= 1.0 - kPure)
        return 0;
    if (shares.passive >= 1.0 - kPure)
        return 1;
    // Both charts must be near zero here: a hand raised half the time and otherwise folded has
    // passive 0 but is mixed.
    if (shares.aggressive <= kPure && shares.passive <= kPure)
        return 2;
    return -1;
}

} // namespace

HandKindInSpot handKindInSpot(const Spot& spot, int hand, const RangeSource& ranges) {
    const int action = pureAction(sharesOf(spot.decision, hand, ranges));
    if (action < 0)
        return HandKindInSpot::Mixed;
    const int row = handRow(hand);
    const int col = handCol(hand);
    // Only the four hands sharing a side on the chart count as neighbours, not the diagonal ones.
    const int steps[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& step : steps) {
        const int r = row + step[0];
        const int c = col + step[1];
        if (r < 0 || c < 0 || r >= kRankCount || c >= kRankCount)
            continue;
        // A mixed neighbour returns -1, which differs from any pure action, so a hand beside a
        // mixed one is an edge too. A folded hand next to a raised one therefore weighs 4, not
        // 0.2.
        if (pureAction(sharesOf(spot.decision, handIndex(r, c), ranges)) != action)
            return HandKindInSpot::Edge;
    }
    return action == 2 ? HandKindInSpot::Folded : HandKindInSpot::Played;
}

std::array<double, kHandClassCount> handWeights(const Spot& spot, const RangeSource& ranges) {
    std::array<double, kHandClassCount> weights{};
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        double kindWeight = kPlayedWeight;
        switch (handKindInSpot(spot, hand, ranges)) {
        case HandKindInSpot::Mixed:
            kindWeight = kMixedWeight;
            break;
        case HandKindInSpot::Edge:
            kindWeight = kEdgeWeight;
            break;
        case HandKindInSpot::Played:
            break;
        case HandKindInSpot::Folded:
            kindWeight = kFoldedWeight;
            break;
        }
        // A mixed offsuit hand gets 6 x 12 = 72, a folded suited one 0.2 x 4 = 0.8. The weights
        // need not add up to one, as the distribution scales them.
        weights[size_t(hand)] = kindWeight * handCombos(hand);
    }
    return weights;
}

QString DealtCards::text() const {
    return QString(rank1) + suit1 + rank2 + suit2;
}

DealtCards comboOf(int hand, int index) {
    // Ranks run from ace down, so the smaller of row and column is the higher card, on whichever
    // side of the diagonal the hand lies.
    const QChar high = QLatin1Char(kRankChars[std::min(handRow(hand), handCol(hand))]);
    const QChar low = QLatin1Char(kRankChars[std::max(handRow(hand), handCol(hand))]);
    switch (handKind(hand)) {
    case HandKind::Pair: {
        // The six pairs of suits, in order.
        int n = index % 6;
        for (int a = 0; a < 4; ++a) {
            for (int b = a + 1; b < 4; ++b) {
                // Index 0 gives d then c, index 3 gives h then d: the suit later in kSuits goes
                // first.
                if (n-- == 0)
                    return {high, QLatin1Char(kSuits[b]), low, QLatin1Char(kSuits[a])};
            }
        }
        break;
    }
    case HandKind::Suited: {
        const QChar suit = QLatin1Char(kSuits[index % 4]);
        return {high, suit, low, suit};
    }
    case HandKind::Offsuit: {
        // Three indexes in a row share the high card's suit, and b skips that suit. Index 4 gives
        // a = 1 and b = 1, raised to 2: diamond and heart.
        const int a = (index % 12) / 3;
        int b = (index % 12) % 3;
        if (b >= a)
            ++b;
        return {high, QLatin1Char(kSuits[a]), low, QLatin1Char(kSuits[b])};
    }
    }
    return {};
}

Dealer::Dealer(RangeSource ranges, std::uint64_t seed)
    : ranges_(std::move(ranges)),
      random_(seed ? seed
                   : std::uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())) {}

void Dealer::setSpots(std::vector<const Spot*> spots) {
    // Only the pointers are kept, so the spots must outlive their use here.
    spots_ = std::move(spots);
}

void Dealer::setRanges(RangeSource ranges) {
    ranges_ = std::move(ranges);
    // Cached weights came from the old ranges and would go on steering the draw if kept.
    weights_.clear();
}

const std::array<double, kHandClassCount>& Dealer::weightsOf(const Spot& spot) {
    for (const auto& [row, weights] : weights_) {
        if (row == spot.row)
            return weights;
    }
    weights_.emplace_back(spot.row, handWeights(spot, ranges_));
    // The reference holds only until the cache next grows or is cleared; deal uses it at once.
    return weights_.back().second;
}

void Dealer::setExactTargets(std::vector<ExactTarget> targets) {
    targets_ = std::move(targets);
}

Draw Dealer::draw() {
    std::vector<const Spot*> pool = spots_;
    if (pool.empty() && targets_.empty())
        pool = spotsOf(Group::All);
    // One index covers both lists, spots first. With 3 spots and 2 tables it runs from 0 to 4, and
    // 4 means the second table.
    const size_t pick =
        std::uniform_int_distribution<size_t>(0, pool.size() + targets_.size() - 1)(random_);
    Draw d;
    if (pick < pool.size()) {
        d.spot = pool[pick];
        return d;
    }
    d.exact = targets_[pick - pool.size()];
    d.stack =
        std::uniform_int_distribution<int>(d.exact->stacks.low, d.exact->stacks.high)(random_);
    return d;
}

Question Dealer::dealHand(const Spot& spot, const std::array<double, kHandClassCount>& weights,
                          const RangeSource& ranges) {
    Question q;
    q.spot = &spot;
    q.hand = int(std::discrete_distribution<int>(weights.begin(), weights.end())(random_));
    q.cards =
        comboOf(q.hand, std::uniform_int_distribution<int>(0, handCombos(q.hand) - 1)(random_));
    q.number = std::uniform_int_distribution<int>(1, 100)(random_);
    // The shares are stored with the question, so a later setRanges does not alter one already
    // dealt.
    q.shares = sharesOf(spot.decision, q.hand, ranges);
    return q;
}

Question Dealer::deal(const Spot& spot) {
    return dealHand(spot, weightsOf(spot), ranges_);
}

std::optional<Question> Dealer::dealExact(const ExactCharts& charts,
                                          const std::optional<ExactDecision>& only) {
    std::vector<const ExactChart*> asked;
    for (const ExactChart& chart : charts.charts) {
        if (!only || chart.decision == *only)
            asked.push_back(&chart);
    }
    if (asked.empty())
        return std::nullopt;
    const ExactChart& chart =
        *asked[std::uniform_int_distribution<size_t>(0, asked.size() - 1)(random_)];
    Spot made = exactSpot(charts, chart);
    // Map entries do not move, so earlier questions keep valid spot pointers as others are added.
    // Dealing the same name again overwrites that spot in place.
    Spot& spot = exactSpots_.insert_or_assign(made.name, std::move(made)).first->second;
    const RangeSource ranges = exactRanges(spot);
    return dealHand(spot, handWeights(spot, ranges), ranges);
}

int Dealer::pickStack(const std::vector<int>& stacks) {
    // The list must hold at least one stack, since the last index is its size minus one.
    return stacks[std::uniform_int_distribution<size_t>(0, stacks.size() - 1)(random_)];
}

Question Dealer::next() {
    std::vector<const Spot*> pool = spots_;
    if (pool.empty())
        pool = spotsOf(Group::All);
    // Exact targets are ignored here; draw is the call that mixes them in.
    return deal(*pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random_)]);
}

} // namespace rb::drill
