/*
 * Turns solved push/fold spots into the charts the drill deals from and keeps them in memory.
 * ask() records the wanted table and stack in asked_ and hands the work to one of two services,
 * heads-up or table. Their signals are matched against asked_, so a late answer to a superseded
 * ask is dropped. A match clears asked_, has charts() build and store the result, and then emits
 * ready(); a failure ends in failed(). Stacks are whole tenths of a big blind throughout, and
 * solved_ records which of them each table has charts for.
 */
#include "app/DrillExactCharts.h"

#include "app/TableCaption.h"
#include "core/Errors.h"
#include "hands/PushFoldData.h"
#include "poker/TableSetup.h"

#include <QMetaObject>

using rb::drill::ExactChart;
using rb::drill::ExactCharts;
using rb::drill::ExactTable;
using rb::poker::PushFoldSide;

namespace {

// Two spots are the same when stacks, both parts of the ante and payouts agree. The table
// service's answer carries just its spot, so this comparison ties it to the ask.
bool sameSpot(const rb::poker::TableSpot& a, const rb::poker::TableSpot& b) {
    return a.stacks == b.stacks && a.ante.each == b.ante.each &&
           a.ante.bigBlind == b.ante.bigBlind && a.payouts == b.payouts;
}

// A stack of 75 becomes 7.5 big blinds. Dividing by 10.0 rather than 10 keeps the half.
rb::poker::TableSpot spotOf(const ExactTable& table, int stack) {
    return rb::poker::tableSpot(table.setup, stack / 10.0, table.ante);
}

ExactChart headsUpChart(const rb::poker::StackSolution& solution, PushFoldSide side,
                        NoteLanguage language) {
    const rb::poker::ExactChart chart = rb::poker::exactChart(solution, side);
    // The pair is the acting seat and the seat that shoved before it, -1 for nobody: the shove is
    // {0, -1}, the call {1, 0}. solvedCharts() builds the table's pairs the same way from a node's
    // seat and shover.
    const rb::drill::ExactDecision decision = side == PushFoldSide::SmallBlindShove
                                                  ? rb::drill::ExactDecision{0, -1}
                                                  : rb::drill::ExactDecision{1, 0};
    return {decision, chart.weights,
            TExactPushFoldMode::caption(solution, side, chart.share, language)};
}

} // namespace

TDrillExactCharts::TDrillExactCharts(QObject* parent) : QObject(parent) {
    connect(&headsUp_, &rb::poker::ExactPushFold::solved, this,
            [this](const rb::poker::StackSolution& solution) {
                if (asked_ && asked_->table.headsUp() && asked_->stack == solution.stack &&
                    asked_->table.ante == solution.ante)
                    answered(asked_->table, asked_->stack);
            });
    connect(&headsUp_, &rb::poker::ExactPushFold::failed, this, [this](const QString& message) {
        if (asked_ && asked_->table.headsUp())
            refuse(message);
    });
    connect(&table_, &rb::poker::TablePushFoldService::solved, this,
            [this](const rb::poker::TableAnswer& answer) {
                if (asked_ && !asked_->table.headsUp() &&
                    sameSpot(spotOf(asked_->table, asked_->stack), answer.solution.spot))
                    answered(asked_->table, asked_->stack);
            });
    connect(&table_, &rb::poker::TablePushFoldService::failed, this,
            [this](const QString& message) {
                if (asked_ && !asked_->table.headsUp())
                    refuse(message);
            });
    connect(&table_, &rb::poker::TablePushFoldService::progress, this, [this](double done) {
        if (asked_ && !asked_->table.headsUp())
            emit progress(rbapp::tableProgress(asked_->table.setup.players, done, language_));
    });
}

QString TDrillExactCharts::tableKey(const ExactTable& table) {
    return rb::drill::exactTableName(table) + u'|' + rb::poker::anteName(table.ante);
}

std::optional<ExactCharts> TDrillExactCharts::solvedCharts(const ExactTable& table,
                                                           int stack) const {
    ExactCharts made{table, stack, {}};
    if (table.headsUp()) {
        const std::optional<rb::poker::StackSolution> solution = headsUp_.cached(stack, table.ante);
        if (!solution)
            return std::nullopt;
        made.charts = {headsUpChart(*solution, PushFoldSide::SmallBlindShove, language_),
                       headsUpChart(*solution, PushFoldSide::BigBlindCall, language_)};
        return made;
    }
    std::optional<rb::poker::TableAnswer> answer;
    try {
        answer = table_.cached(spotOf(table, stack));
    } catch (const rb::Error&) {
        return std::nullopt; // a table that cannot be played is refused when asked for
    }
    if (!answer)
        return std::nullopt;
    const rb::poker::TableSolution& solution = answer->solution;
    for (int node = 0; node < int(solution.nodes.size()); ++node) {
        const rb::poker::TableNode& n = solution.nodes[size_t(node)];
        // Nodes where someone has already called are left out, so the drill asks about opening
        // shoves and first calls.
        if (n.callers != 0)
            continue;
        made.charts.push_back({{n.seat, n.shover},
                               rb::depthGridWeights(solution.strategies[size_t(node)]),
                               rbapp::tableCaption(solution, node, table.ante, language_)});
    }
    return made;
}

const ExactCharts* TDrillExactCharts::charts(const ExactTable& table, int stack) {
    // The language is part of the key because the captions are stored with the charts. After a
    // change of language the charts are made again from the service's cached solution.
    const auto key = std::make_tuple(tableKey(table), stack, language_);
    if (const auto it = charts_.find(key); it != charts_.end())
        return &it->second;
    std::optional<ExactCharts> made = solvedCharts(table, stack);
    if (!made)
        return nullptr;
    // solved_ leaves the language out, as a stack is solved whatever the captions say.
    solved_[tableKey(table)].insert(stack);
    return &charts_.emplace(key, std::move(*made)).first->second;
}

std::vector<int> TDrillExactCharts::solvedStacks(const ExactTable& table,
                                                 const rb::drill::StackRange& range) const {
    std::vector<int> out;
    const auto it = solved_.find(tableKey(table));
    if (it == solved_.end())
        return out;
    // The set is sorted, so the walk starts at the first stack not below range.low and includes
    // range.high: of 50, 75 and 120, the range 60 to 120 gives 75 and 120.
    for (auto stack = it->second.lower_bound(range.low);
         stack != it->second.end() && *stack <= range.high; ++stack)
        out.push_back(*stack);
    return out;
}

void TDrillExactCharts::ask(const ExactTable& table, int stack) {
    // Repeating the ask under way does not restart its solve. Whether the charts are already there
    // is not looked at here; callers try charts() first.
    if (asked_ && asked_->table == table && asked_->stack == stack)
        return;
    asked_ = Asked{table, stack};
    if (table.headsUp())
        return headsUp_.request(stack, table.ante);
    try {
        table_.request(spotOf(table, stack));
    } catch (const rb::Error& e) {
        refuse(e.message());
    }
}

bool TDrillExactCharts::idle() const {
    return !asked_ && headsUp_.idle() && table_.idle();
}

// The table is taken by value because callers pass asked_->table, which the reset destroys.
void TDrillExactCharts::answered(ExactTable table, int stack) {
    asked_.reset();
    // Fills charts_ and solved_ before ready() goes out, so its receiver finds the charts at once.
    charts(table, stack);
    emit ready();
}

void TDrillExactCharts::refuse(const QString& message) {
    // Without the reset, asking for the same table and stack again would be taken for a repeat and
    // do nothing.
    asked_.reset();
    // Told from the event loop: the asker may be in the middle of a deal.
    QMetaObject::invokeMethod(
        this, [this, message] { emit failed(message); }, Qt::QueuedConnection);
}
