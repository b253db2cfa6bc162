#pragma once
// The exact equity of every starting-hand class against every other, with
// the number of combination pairs behind each cell, and its CSV file:
//
//   hand,vs,pairs,win,tie,loss,equity
//   AA,AA,6,2532816,5208192,2532816,50.0000
//
// one row per ordered pair of classes, `hand` major, both in the grid order
// of HandRange.h; win/tie/loss count boards over all `pairs` combination
// pairs that share no card (pairs x 1,712,304 boards in all); equity is
// (win + tie/2) / boards in percent, four decimals, for reading only.

#include "hands/HandRange.h"
#include "poker/Equity.h"

#include <QString>

#include <cstddef>
#include <functional>
#include <vector>

namespace rb::poker {

struct EquityCell {
    std::uint32_t pairs = 0;
    Outcome outcome;
    double equity() const { return outcome.equity(); }
};

class EquityTable {
public:
    EquityTable() : cells_(kHandClassCount * kHandClassCount) {}
    EquityCell& at(int hero, int villain) { return cells_[hero * kHandClassCount + villain]; }
    const EquityCell& at(int hero, int villain) const {
        return cells_[hero * kHandClassCount + villain];
    }

private:
    std::vector<EquityCell> cells_;
};

// Called now and then with the number of matchups done and the total.
using ProgressFunction = std::function<void(std::size_t done, std::size_t total)>;

// Every matchup up to suit symmetry is counted once, on `threads` threads.
EquityTable computeEquityTable(int threads, const ProgressFunction& progress = {});
// One cell computed on its own, as the table holds it.
EquityCell computeEquityCell(int hero, int villain);

class EquityTableError : public Error {
public:
    using Error::Error;
};

QByteArray equityTableCsv(const EquityTable& table);
void writeEquityTable(const EquityTable& table, const QString& path);
// Checks every row (names, order, counts adding up); throws EquityTableError.
EquityTable readEquityTable(const QString& path);

} // namespace rb::poker
