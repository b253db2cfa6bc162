#include "poker/TableMargins.h"

#include "poker/Equity.h"
#include "poker/EquityTable.h"

#include <algorithm>

namespace rb::poker {
namespace {

// The seats whose ranges and answers a terminal weighs: a seat with no
// decision, all in by posting, holds any hand.
ClassWeights rangeAt(const TableSolution& solution, const TableTerminal& terminal, int seat) {
    ClassWeights range;
    const int node = terminal.nodeOf[seat];
    if (node < 0)
        range.fill(1.0);
    else
        std::copy(solution.strategies[node].begin(), solution.strategies[node].end(),
                  range.begin());
    return range;
}

bool inPot(const TableTerminal& terminal, int seat) {
    return std::find(terminal.inPot.begin(), terminal.inPot.end(), seat) != terminal.inPot.end();
}

// The chance, for each hand of the deciding seat, that every seat after it
// answers as it did on the way to the terminal.
ClassWeights answersChance(const TableSolution& solution, const TableTerminal& terminal, int seat) {
    ClassWeights chance;
    chance.fill(1.0);
    for (int later = seat + 1; later < solution.spot.players(); ++later) {
        if (terminal.nodeOf[later] < 0)
            continue;
        const ClassWeights range = rangeAt(solution, terminal, later);
        const bool acted = inPot(terminal, later);
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const double acts = meetProbability(hand, range);
            chance[hand] *= acted ? acts : 1.0 - acts;
        }
    }
    return chance;
}

ShowdownRequest showdownOf(const TableGame& game, const TableSolution& solution,
                           const TableTerminal& terminal, std::uint64_t seed) {
    ShowdownRequest request;
    request.seats = terminal.inPot;
    for (int seat : terminal.inPot) {
        request.ranges.push_back(rangeAt(solution, terminal, seat));
        request.samples.push_back({});
    }
    request.seed = seed;
    request.payoffs = [&game, &terminal](const std::vector<int>& strengths) {
        return game.payoffs(terminal, strengths);
    };
    return request;
}

// Two hands' showdown, exactly from the equity table as the solver values
// it: for each class of the first, its chance of meeting the second's range
// and of winning and tying against it (card removal between the two hands).
struct HeadsUp {
    ClassWeights meet{}, win{}, tie{};
    HeadsUp(const EquityTable& table, const ClassWeights& other) {
        for (int a = 0; a < kHandClassCount; ++a) {
            for (int b = 0; b < kHandClassCount; ++b) {
                if (other[b] <= 0)
                    continue;
                const EquityCell& cell = table.at(a, b);
                meet[a] += other[b] * cell.pairs;
                win[a] += other[b] * double(cell.outcome.win) / double(kBoardsPerMatchup);
                tie[a] += other[b] * double(cell.outcome.tie) / double(kBoardsPerMatchup);
            }
        }
    }
};

// Every seat's mean result in a pot of two when the hand at `side` (0 or 1,
// in the order of the pot's seats) is of class `a` and the other holds a
// hand of the range `odds` was made for.
class PotOfTwo {
public:
    PotOfTwo(const TableGame& game, const TableTerminal& terminal)
        : firstWins_(game.payoffs(terminal, {1, 0})), split_(game.payoffs(terminal, {0, 0})),
          secondWins_(game.payoffs(terminal, {0, 1})) {}
    double result(const HeadsUp& odds, int a, int side, int seat) const {
        const double meet = odds.meet[a];
        if (meet <= 0)
            return 0.0;
        const double win = odds.win[a] / meet, tie = odds.tie[a] / meet;
        const double won = side == 0 ? firstWins_[seat] : secondWins_[seat];
        const double lost = side == 0 ? secondWins_[seat] : firstWins_[seat];
        return win * won + tie * split_[seat] + (1 - win - tie) * lost;
    }

private:
    SeatPayoffs firstWins_, split_, secondWins_;
};

// The deciding seat's mean result in a pot it is in, per hand: exact in a
// pot of two, sampled in larger ones.
ClassWeights valueInPot(const TableGame& game, const TableSolution& solution,
                        const EquityTable& table, const TableTerminal& terminal, int seat,
                        int samples, std::uint64_t seed) {
    ClassWeights value;
    if (terminal.inPot.size() == 1) {
        value.fill(game.payoffs(terminal, {0})[seat]);
        return value;
    }
    const auto place = std::find(terminal.inPot.begin(), terminal.inPot.end(), seat);
    const std::size_t p = static_cast<std::size_t>(place - terminal.inPot.begin());
    if (terminal.inPot.size() == 2) {
        const HeadsUp odds(table, rangeAt(solution, terminal, terminal.inPot[1 - p]));
        const PotOfTwo pot(game, terminal);
        for (int a = 0; a < kHandClassCount; ++a)
            value[a] = pot.result(odds, a, static_cast<int>(p), seat);
        return value;
    }
    ShowdownRequest request = showdownOf(game, solution, terminal, seed);
    request.ranges[p].fill(1.0);
    request.samples[p].fill(samples);
    request.seatMeans = false;
    return sampleShowdowns(request).meanPayoff[p];
}

// The folded seat's mean result: its cards are left in the deck, so it
// does not depend on its hand.
double valueFolded(const TableGame& game, const TableSolution& solution, const EquityTable& table,
                   const TableTerminal& terminal, int seat, int samples, std::uint64_t seed) {
    if (terminal.inPot.size() == 1)
        return game.payoffs(terminal, {0})[seat];
    // In chips a folded seat's result is the same whoever wins.
    if (!game.icm())
        return game.payoffs(terminal, std::vector<int>(terminal.inPot.size(), 0))[seat];
    if (terminal.inPot.size() == 2) {
        const ClassWeights first = rangeAt(solution, terminal, terminal.inPot[0]);
        const HeadsUp odds(table, rangeAt(solution, terminal, terminal.inPot[1]));
        const PotOfTwo pot(game, terminal);
        double weight = 0, sum = 0;
        for (int a = 0; a < kHandClassCount; ++a) {
            const double w = first[a] * odds.meet[a];
            if (w <= 0)
                continue;
            weight += w;
            sum += w * pot.result(odds, a, 0, seat);
        }
        return weight > 0 ? sum / weight : 0.0;
    }
    ShowdownRequest request = showdownOf(game, solution, terminal, seed);
    request.samples[0].fill(std::max(1, samples / 16));
    return sampleShowdowns(request).meanSeatPayoffs[seat];
}

} // namespace

ClassWeights tableMargins(const TableSolution& solution, const EquityTable& table, int node,
                          int samplesPerClass, std::uint64_t seed,
                          const std::atomic<bool>* cancel) {
    const TableGame game(solution.spot);
    const int seat = solution.nodes[node].seat;
    ClassWeights act{}, fold{};
    std::uint64_t terminalSeed = seed;
    for (const TableTerminal& terminal : game.terminals()) {
        if (cancel && *cancel)
            break;
        if (terminal.nodeOf[seat] != node)
            continue;
        ++terminalSeed;
        const ClassWeights chance = answersChance(solution, terminal, seat);
        if (inPot(terminal, seat)) {
            const ClassWeights value =
                valueInPot(game, solution, table, terminal, seat, samplesPerClass, terminalSeed);
            for (int hand = 0; hand < kHandClassCount; ++hand)
                act[hand] += chance[hand] * value[hand];
        } else {
            const double value =
                valueFolded(game, solution, table, terminal, seat, samplesPerClass, terminalSeed);
            for (int hand = 0; hand < kHandClassCount; ++hand)
                fold[hand] += chance[hand] * value;
        }
    }
    ClassWeights margins;
    for (int hand = 0; hand < kHandClassCount; ++hand)
        margins[hand] = act[hand] - fold[hand];
    return margins;
}

} // namespace rb::poker
