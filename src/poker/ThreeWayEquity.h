#pragma once
// Three-way all-in equity of every three starting-hand classes, sampled
// once and shipped (charts/equity3.bin, written by `rbsolve threeway`):
// for each unordered triple of classes, the number of combination triples
// that share no card, and the chance of each order in which the three hands
// finish. A tie is split evenly among the orders it stands between, which
// is exact for chips; prize money (ICM) of a tied pot is taken as the
// mean of those orders.
//
// The file: "RBEQ3\0\0\0", the deals per triple and the number of triples
// (32-bit little-endian each), then for each triple a <= b <= c in the
// order of tripleIndex(): the combination triples (16 bits) and the chances
// of the first five orders of kOrders in 255ths (the sixth is the rest).

#include "core/Errors.h"
#include "hands/HandRange.h"
#include "poker/EquityTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <vector>

namespace rb::poker {

inline constexpr int kThreeWayOrders = 6;
// The orders as the strengths of the three hands (higher is better).
inline constexpr std::array<std::array<int, 3>, kThreeWayOrders> kOrders = {
    {{2, 1, 0}, {2, 0, 1}, {1, 2, 0}, {0, 2, 1}, {1, 0, 2}, {0, 1, 2}}};

constexpr int threeWayTriples() {
    return kHandClassCount * (kHandClassCount + 1) * (kHandClassCount + 2) / 6;
}

// The place of a <= b <= c in the file.
constexpr int tripleIndex(int a, int b, int c) {
    return c * (c + 1) * (c + 2) / 6 + b * (b + 1) / 2 + a;
}

struct ThreeWayCell {
    int combos = 0;                               // combination triples sharing no card
    std::array<double, kThreeWayOrders> orders{}; // by kOrders, for the hands in the order asked
};

class ThreeWayTable {
public:
    ThreeWayTable() : combos_(threeWayTriples()), chances_(threeWayTriples() * kThreeWayOrders) {}

    // The triple of classes as three players hold them, in any order.
    ThreeWayCell cell(int x, int y, int z) const;
    // The same, the chances in 255ths and the combination triples returned:
    // for the solver's innermost loop.
    int cell(int x, int y, int z, std::array<int, kThreeWayOrders>& chances) const {
        int index;
        const std::array<int, kThreeWayOrders>& to = orderMap(x, y, z, index);
        const std::uint8_t* stored = &chances_[index * kThreeWayOrders];
        for (int m = 0; m < kThreeWayOrders; ++m)
            chances[to[m]] = stored[m];
        return combos_[index];
    }
    // Where each stored order of the sorted triple lands among the orders of
    // the players holding x, y and z, and the triple's tripleIndex(); it
    // depends only on how x, y and z compare.
    static const std::array<int, kThreeWayOrders>& orderMap(int x, int y, int z, int& index) {
        int perm, i0, i1, i2; // the classes sorted, and which player holds each
        if (x <= y) {
            if (y <= z) {
                perm = 0, i0 = x, i1 = y, i2 = z;
            } else if (x <= z) {
                perm = 1, i0 = x, i1 = z, i2 = y;
            } else {
                perm = 2, i0 = z, i1 = x, i2 = y;
            }
        } else {
            if (x <= z) {
                perm = 3, i0 = y, i1 = x, i2 = z;
            } else if (y <= z) {
                perm = 4, i0 = y, i1 = z, i2 = x;
            } else {
                perm = 5, i0 = z, i1 = y, i2 = x;
            }
        }
        index = tripleIndex(i0, i1, i2);
        return kOrderMaps[perm];
    }
    int samples() const { return samples_; }

    // Raw access by tripleIndex() of sorted classes, chances in 255ths.
    std::uint16_t& combos(int index) { return combos_[index]; }
    std::uint8_t* chances(int index) { return &chances_[index * kThreeWayOrders]; }
    void setSamples(int samples) { samples_ = samples; }
    std::uint16_t combos(int index) const { return combos_[index]; }
    const std::uint8_t* chances(int index) const { return &chances_[index * kThreeWayOrders]; }

private:
    // For each way the classes sort (as in cell()), where each stored
    // order lands among the players' orders.
    static const std::array<std::array<int, kThreeWayOrders>, 6> kOrderMaps;
    int samples_ = 0;
    std::vector<std::uint16_t> combos_;
    std::vector<std::uint8_t> chances_;
};

// A pot of three's sums over the table for the ranges they were made for:
// per player and class, the combination triples in which it meets the two
// others' ranges (weighed by their weights) and what those pay it. A class
// of one range that moves changes them by the table's slice through that
// class alone, so a solver's pot can follow ranges that move a few classes
// at a time instead of reading the table again.
class ThreeWayPotSums {
public:
    using Range = std::array<double, kHandClassCount>;
    // Per player, its payoff for each order of kOrders (the players' hands
    // in the order of the ranges).
    using Payoffs = std::array<std::array<double, kThreeWayOrders>, 3>;
    // Per class, each order's chance, weighed as the sums are.
    using OrdersPerClass = std::vector<std::array<double, kThreeWayOrders>>;

    ThreeWayPotSums() = default;
    // With `firstOrders` (kHandClassCount entries, zero), also each order's
    // weight per class of the first player; those are not followed.
    ThreeWayPotSums(const ThreeWayTable& table, const std::array<Range, 3>& ranges,
                    const Payoffs& payoffs, OrdersPerClass* firstOrders = nullptr);

    // Moves `hand` of `player`'s range to `weight`.
    void move(const ThreeWayTable& table, int player, int hand, double weight);
    bool made() const { return made_; }
    double weight(int player, int hand) const { return weights_[player][hand]; }
    // The combination triples met, weighed, and the mean payoff over them
    // (0 where the hand never meets both others' ranges).
    double met(int player, int hand) const { return mass_[player][hand]; }
    double mean(int player, int hand) const;

private:
    std::array<Range, 3> weights_{}, mass_{}, pay_{};
    Payoffs payoffs_{};
    bool made_ = false;
};

class ThreeWayTableError : public Error {
public:
    using Error::Error;
};

// `samples` deals per triple, spread evenly over its combination triples,
// each with a board drawn from a generator seeded by the triple's index.
ThreeWayTable computeThreeWayTable(int samples, int threads, const ProgressFunction& progress = {});
void writeThreeWayTable(const ThreeWayTable& table, const QString& path);
// Throws ThreeWayTableError when the file is not such a table.
ThreeWayTable readThreeWayTable(const QString& path);

} // namespace rb::poker
