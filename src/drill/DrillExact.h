#pragma once
// The exact push/fold spots a drill deals: the table the Push/Fold menu has
// set (heads-up, or up to six players with their stacks, the ante and the
// payouts), a stack dealt from the range of stacks the player chose, and one
// seat's decision there (an open shove, or the call of a lone shove), judged
// against the chart solved for exactly that stack. The solving is the
// window's business; here are the spots, their names and the charts as the
// drill reads them.
//
// A spot's name says everything it was solved for, so that the score file
// tells the spots apart and the weak spots can deal one again:
//   Push/Fold exact › Heads-up › SB shove › 7.5 bb
//   Push/Fold exact › Heads-up › BB call SB › 12.0 bb, ante 12.5%
//   Push/Fold exact › 6 players, ICM 50/30/20%, BU 12 bb › CO shove › 8.0 bb, ante bb

#include "hands/HandRange.h"
#include "poker/Ante.h"
#include "poker/TableSetup.h"

#include <QString>

#include <optional>
#include <vector>

namespace rb::drill {

// The stacks a drill deals, in tenths of a big blind, both ends included.
struct StackRange {
    int low = 50;
    int high = 150;
    int size() const { return high - low + 1; }
    bool contains(int stack) const { return stack >= low && stack <= high; }
    bool operator==(const StackRange&) const = default;
};
inline constexpr StackRange kDefaultStackRange{50, 150};

// "5-15", "7.5 - 12,5", "5–15 bb", "5 to 15", or one stack "10": each end a
// stack as the exact charts read it (1.0 to 100.0 bb in steps of 0.1).
// Nothing, and `fault` says why, for anything else or a range that ends
// below its start.
std::optional<StackRange> readStackRange(const QString& text, QString* fault = nullptr);
// "5.0-15.0", as readStackRange reads it back; "10.0" for one stack.
QString stackRangeText(const StackRange& range);

// The table a spot is solved at.
struct ExactTable {
    poker::TableSetup setup;
    poker::Ante ante = poker::Ante::None;
    bool headsUp() const { return setup.headsUpChips(); }
    bool operator==(const ExactTable&) const = default;
};

// One seat's decision, in the table's seats (TableGame.h: 0 acts first, the
// big blind last): folded to it (shover -1), or facing the shove of an
// earlier seat with everyone between them folded.
struct ExactDecision {
    int seat = 0;
    int shover = -1;
    bool opens() const { return shover < 0; }
    bool operator==(const ExactDecision&) const = default;
};

// The decisions a drill asks at this table and stack: every seat's open
// shove (the big blind never opens) and every call of a lone shove, for the
// seats whose posts leave them a decision. Heads-up: the small blind's shove
// and the big blind's call.
std::vector<ExactDecision> exactDecisions(const ExactTable& table, int stack);

// "6 players, ICM 50/30/20%, BU 12 bb", "Heads-up": the table as a name says it.
QString exactTableName(const ExactTable& table);
// "SB shove", "BB call CO".
QString exactDecisionName(const ExactTable& table, const ExactDecision& decision);
QString exactSpotName(const ExactTable& table, const ExactDecision& decision, int stack);
// Every name starts with it.
QString exactNamePrefix();
// exactSpotName over a range of stacks: "... › SB shove › 7.0-7.9 bb".
QString exactRangeName(const ExactTable& table, const ExactDecision& decision,
                       const StackRange& stacks);
// The whole big blinds a stack is counted in among the weak spots: 7.0 to
// 7.9 bb (100.0 bb alone).
StackRange stackBand(int stack);
// An exact spot's name with its stack given as its band: the weak spots
// count the answers of a band together, since a drill over a range of
// stacks answers each stack once or twice, too few to rank. Any other name
// as it is, and a stack whose band has stacks where the decision is none.
QString exactBandName(const QString& spotName);

// What a drill of exact spots deals from: a table, its stacks, and all its
// decisions or one (a weak spot chosen).
struct ExactTarget {
    ExactTable table;
    StackRange stacks = kDefaultStackRange;
    std::optional<ExactDecision> decision;
};
// The target that deals the named spot again, at its stack or over its
// range of stacks; nothing for a name that is not an exact spot's (a book
// spot, another version's, a table this program cannot set).
std::optional<ExactTarget> exactTargetByName(const QString& name);

// One decision's chart, solved: each class's frequency as the chart draws
// it, and what the note box would say of it.
struct ExactChart {
    ExactDecision decision;
    RangeWeights weights{};
    QString caption;
};
// A table solved at one stack.
struct ExactCharts {
    ExactTable table;
    int stack = 0;
    std::vector<ExactChart> charts;
};

// The words a player reads: "Heads-up at 7.5 bb: you are the small blind.
// Push or fold?", "6 players at 8.0 bb (BU 12 bb), ante 12.5%: CO pushes,
// folded to you on the BB. Call or fold?".
QString exactWords(const ExactTable& table, const ExactDecision& decision, int stack);
// "no ante", "ante 10%", "ante 12.5%", "big-blind ante".
QString anteWords(poker::Ante ante);
// The window's seats (0 EP .. 5 BB) of a table's seat.
int exactWindowSeat(const ExactTable& table, int seat);

} // namespace rb::drill
