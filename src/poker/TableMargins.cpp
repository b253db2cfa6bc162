#include "poker/TableMargins.h"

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

// The deciding seat's mean result in a pot it is in, per hand.
ClassWeights valueInPot(const TableGame& game, const TableSolution& solution,
                        const TableTerminal& terminal, int seat, int samples, std::uint64_t seed) {
    ClassWeights value;
    if (terminal.inPot.size() == 1) {
        value.fill(game.payoffs(terminal, {0})[seat]);
        return value;
    }
    ShowdownRequest request = showdownOf(game, solution, terminal, seed);
    const auto place = std::find(terminal.inPot.begin(), terminal.inPot.end(), seat);
    const std::size_t p = static_cast<std::size_t>(place - terminal.inPot.begin());
    request.ranges[p].fill(1.0);
    request.samples[p].fill(samples);
    request.seatMeans = false;
    return sampleShowdowns(request).meanPayoff[p];
}

// The folded seat's mean result: its cards are left in the deck, so it
// does not depend on its hand.
double valueFolded(const TableGame& game, const TableSolution& solution,
                   const TableTerminal& terminal, int seat, int samples, std::uint64_t seed) {
    if (terminal.inPot.size() == 1)
        return game.payoffs(terminal, {0})[seat];
    // In chips a folded seat's result is the same whoever wins.
    if (!game.icm())
        return game.payoffs(terminal, std::vector<int>(terminal.inPot.size(), 0))[seat];
    ShowdownRequest request = showdownOf(game, solution, terminal, seed);
    request.samples[0].fill(std::max(1, samples / 16));
    return sampleShowdowns(request).meanSeatPayoffs[seat];
}

} // namespace

ClassWeights tableMargins(const TableSolution& solution, int node, int samplesPerClass,
                          std::uint64_t seed, const std::atomic<bool>* cancel) {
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
                valueInPot(game, solution, terminal, seat, samplesPerClass, terminalSeed);
            for (int hand = 0; hand < kHandClassCount; ++hand)
                act[hand] += chance[hand] * value[hand];
        } else {
            const double value =
                valueFolded(game, solution, terminal, seat, samplesPerClass, terminalSeed);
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
