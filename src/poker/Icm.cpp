#include "poker/Icm.h"

#include <algorithm>
#include <numeric>

namespace rb::poker {
namespace {

double payoutAt(const std::vector<double>& prizes, std::size_t place) {
    return place < prizes.size() ? prizes[place] : 0.0;
}

// Malmuth-Harville among the players of `alive` for the places from 0 on:
// over the sets of players already placed, the probability that exactly
// that set took the first places (2^n sets, each extended by one player).
void placeSurvivors(const std::vector<double>& stacks, const std::vector<int>& alive,
                    const std::vector<double>& prizes, std::vector<double>& equity) {
    const int n = static_cast<int>(alive.size());
    const unsigned sets = 1u << n;
    std::vector<double> setChips(sets, 0.0), reached(sets, 0.0);
    for (unsigned s = 1; s < sets; ++s) {
        const int lowest = __builtin_ctz(s);
        setChips[s] = setChips[s & (s - 1)] + stacks[alive[lowest]];
    }
    const double total = setChips[sets - 1];
    reached[0] = 1.0;
    for (unsigned s = 0; s + 1 < sets; ++s) {
        const std::size_t place = static_cast<std::size_t>(__builtin_popcount(s));
        if (reached[s] == 0.0 || place >= prizes.size())
            continue;
        const double left = total - setChips[s];
        for (int p = 0; p < n; ++p) {
            if (s >> p & 1u)
                continue;
            const double next = reached[s] * stacks[alive[p]] / left;
            equity[alive[p]] += next * prizes[place];
            reached[s | 1u << p] += next;
        }
    }
}

// The busted players take the places below the survivors, the one that
// started the hand with more chips first; equal starts split their places.
void placeBusted(const std::vector<double>& startStacks, std::vector<int> busted,
                 std::size_t firstPlace, const std::vector<double>& prizes,
                 std::vector<double>& equity) {
    std::sort(busted.begin(), busted.end(),
              [&](int a, int b) { return startStacks[a] > startStacks[b]; });
    std::size_t place = firstPlace;
    for (std::size_t i = 0; i < busted.size();) {
        std::size_t j = i;
        while (j < busted.size() && startStacks[busted[j]] == startStacks[busted[i]])
            ++j;
        double shared = 0;
        for (std::size_t k = i; k < j; ++k)
            shared += payoutAt(prizes, place + (k - i));
        for (std::size_t k = i; k < j; ++k)
            equity[busted[k]] = shared / static_cast<double>(j - i);
        place += j - i;
        i = j;
    }
}

} // namespace

std::vector<double> icmEquities(const std::vector<double>& stacks,
                                const std::vector<double>& startStacks,
                                const std::vector<double>& payouts) {
    const double pool = std::accumulate(payouts.begin(), payouts.end(), 0.0);
    std::vector<double> prizes;
    for (double p : payouts)
        prizes.push_back(pool > 0 ? p / pool : 0.0);
    std::vector<int> alive, busted;
    for (int i = 0; i < static_cast<int>(stacks.size()); ++i)
        (stacks[i] > 0 ? alive : busted).push_back(i);
    std::vector<double> equity(stacks.size(), 0.0);
    placeSurvivors(stacks, alive, prizes, equity);
    placeBusted(startStacks, busted, alive.size(), prizes, equity);
    return equity;
}

} // namespace rb::poker
