#pragma once
// The data behind the push/fold charts: the push/fold table (stack depths
// per hand class) and the push/call frequencies by stack depth, read from
// their CSV files, and the chart models made from them.

#include "core/Errors.h"
#include "core/StackDepth.h"
#include "hands/HandRange.h"

#include <QMap>
#include <QString>

#include <array>
#include <vector>

namespace rb {

class ChartDataError : public Error {
public:
    using Error::Error;
};

// One row of the push/fold table, as written in the file.
struct PushFoldRow {
    QString shove;       // "20+", "7.4", "0.0" or a footnote mark "*", "**", "***"
    QString call;        // "20+", "7.4" or "0.0"
    QString shoveStacks; // stack intervals where the hand is shoved: "1.0-2.3;5.1-7.1"
    QString callStacks;
};
using PushFoldTable = std::array<PushFoldRow, kHandClassCount>; // in grid order

// The stack tables' last stack, 20.0 bb, in tenths of a big blind. A hand
// played at every stack of a table up to it shows "20+" there; the tables
// say nothing of deeper stacks.
inline constexpr int kStackTableTopTenths = poker::kStackTableTop;
// "20+", a table's text for a hand played at every stack up to its top.
QString stackTableTopText();

// The first line of pushfold.csv, "hand,shove,call,shove_stacks,call_stacks".
QString pushFoldCsvHeader();
// The header, then 169 rows in grid order (the format is described beside
// its writer, poker::pushFoldCsv). Throws ChartDataError naming the line of
// anything malformed, and of a depth that is not the top of the hand's run
// of stacks from 1.0: a cell never shows a stack at which the hand folds.
PushFoldTable parsePushFoldCsv(const QString& content);

struct StackFootnote {
    QString mark; // "*", "**" or "***"
    QString text; // the hand and its stack intervals
};

// What a stack table shows: a title, one text per hand class in grid order,
// and under the table an optional legend and footnotes.
struct StackTable {
    QString title;
    std::array<QString, kHandClassCount> cells;
    bool legend = false;
    std::vector<StackFootnote> footnotes;
};

// The Pusher table footnotes this many hands, marked "*", "**" and "***";
// the push/fold data marks no more.
inline constexpr int kDrawnFootnoteMarks = 3;

StackTable pusherTable(const PushFoldTable& table);
StackTable callerTable(const PushFoldTable& table);

// The first line of pushfold_depths.csv: "hand", then a push and a call
// column for each stack-depth band with an upper bound, smallest first:
// "hand,push_5,call_5,...,push_25,call_25".
QString depthCsvHeader();
// The header, then 169 rows in grid order of frequencies 0..1. Returns the
// columns by header name.
QMap<QString, RangeWeights> parseDepthCsv(const QString& content);

// A solved frequency as a hand grid draws it: rounded to a whole percent,
// so 15.6 % is drawn 16 %, 99.6 % in the range and 0.4 % out of it.
double depthGridFrequency(double frequency);
RangeWeights depthGridWeights(const RangeWeights& solved);

struct DepthGridChart {
    QString name;   // "CH1_PUSH_PUSH_VS_25BB"
    QString column; // "push_25"
};
// The ten push and call charts of the stack-depth bands with an upper bound.
std::vector<DepthGridChart> depthGridCharts();
QString pusherChartName();
QString callerChartName();

} // namespace rb
