#pragma once
// Dealing a drill question: a spot of the chosen ones, a hand and a random
// number. The hands are drawn so that the questions teach: a hand the spot
// mixes, or one on the edge of a range (a neighbour on the chart does
// something else), comes up far more often than one in the middle of a
// range, and a hand every player folds (72o) least often; but every hand
// can come up, so that no part of the chart goes unasked.

#include "charts/HandQuery.h"
#include "drill/DrillSpot.h"

#include <QString>

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <vector>

namespace rb::drill {

// How much more often a hand is dealt, by what the spot does with it.
enum class HandKindInSpot { Mixed, Edge, Played, Folded };
inline constexpr double kMixedWeight = 6.0;
inline constexpr double kEdgeWeight = 4.0;
inline constexpr double kPlayedWeight = 1.0;
inline constexpr double kFoldedWeight = 0.2;

HandKindInSpot handKindInSpot(const Spot& spot, int hand, const RangeSource& ranges);
// The weight of each hand class: its kind's weight times its combinations,
// so that of two edge hands the offsuit one (12 combinations) comes up
// three times as often as the suited one (4), as at the table.
std::array<double, kHandClassCount> handWeights(const Spot& spot, const RangeSource& ranges);

// Two cards with suits: ranks as in kRankChars ('A' .. '2'), suits "cdhs".
struct DealtCards {
    QChar rank1, suit1, rank2, suit2;
    QString text() const; // "AhKd"
};
// The index-th combination (0 .. combos-1) of a hand class.
DealtCards comboOf(int hand, int index);

struct Question {
    const Spot* spot = nullptr;
    int hand = -1;
    DealtCards cards;
    int number = 1; // 1..100
    HandShares shares;
};

// What the next question is to be: a spot of the book, or an exact spot of
// a table at a stack, which must be solved before it can be asked.
struct Draw {
    const Spot* spot = nullptr;
    std::optional<ExactTarget> exact;
    int stack = 0; // tenths of a big blind, for an exact spot
    bool isExact() const { return exact.has_value(); }
};

class Dealer {
public:
    // ranges: where the charts' ranges are read (the player's where they
    // replace a chart); seed: 0 for the clock.
    explicit Dealer(RangeSource ranges, std::uint64_t seed = 0);

    // The book's spots dealt from, and the exact spots' tables; with
    // neither, every spot of the book is dealt.
    void setSpots(std::vector<const Spot*> spots);
    const std::vector<const Spot*>& spots() const { return spots_; }
    void setExactTargets(std::vector<ExactTarget> targets);
    const std::vector<ExactTarget>& exactTargets() const { return targets_; }
    void setRanges(RangeSource ranges);

    // Each spot and each exact table alike often; an exact table's stack
    // evenly from its range.
    Draw draw();
    Question deal(const Spot& spot);
    // A question on a table solved at one stack: one of its decisions (the
    // target's own when it names one) and a hand dealt by that chart's
    // frequencies as the book's hands are by their ranges. Nothing when
    // the table has no such decision at that stack.
    std::optional<Question> dealExact(const ExactCharts& charts,
                                      const std::optional<ExactDecision>& only = std::nullopt);
    // One of these stacks: a table not solved at the stack drawn deals one
    // it is solved at meanwhile.
    int pickStack(const std::vector<int>& stacks);

    // A question on a spot of the book.
    Question next();

private:
    const std::array<double, kHandClassCount>& weightsOf(const Spot& spot);
    Question dealHand(const Spot& spot, const std::array<double, kHandClassCount>& weights,
                      const RangeSource& ranges);

    RangeSource ranges_;
    std::vector<const Spot*> spots_;
    std::vector<ExactTarget> targets_;
    std::mt19937_64 random_;
    // Weights by spot row, made on first use and dropped with the ranges.
    std::vector<std::pair<int, std::array<double, kHandClassCount>>> weights_;
    // The exact spots dealt, by name: a question points at its spot.
    std::map<QString, Spot> exactSpots_;
};

} // namespace rb::drill
