#pragma once
// The spots a drill asks about: every decision of the book whose charts are
// hand grids, with the seats, the words a player reads at the table and the
// keys that answer it. An answer is judged by the number rule of the
// decisions: right when it is the action the number picks, "right action,
// wrong number" when the hand takes that action at other numbers, else wrong.

#include "charts/Decision.h"
#include "charts/HandQuery.h"
#include "drill/DrillExact.h"

#include <QChar>
#include <QString>

#include <optional>
#include <vector>

namespace rb::drill {

// The groups of the book's spots a player may drill alone, named after the
// tree's groups that hold their first chart, and the exact push/fold spots,
// solved for a stack dealt from a range (DrillExact.h).
enum class Group { All, RFI, FacingOpen, FacingThreeBet, Limpers, PushFold, ExactPushFold };
inline constexpr Group kGroups[] = {Group::All,        Group::RFI,
                                    Group::FacingOpen, Group::FacingThreeBet,
                                    Group::Limpers,    Group::PushFold};
// In the order the drill lists them.
inline constexpr Group kDrillGroups[] = {
    Group::All,     Group::RFI,      Group::FacingOpen,   Group::FacingThreeBet,
    Group::Limpers, Group::PushFold, Group::ExactPushFold};
QString groupName(Group group); // "All spots", "Raise first in", ...

// What an exact spot was solved for, and its chart.
struct ExactSpot {
    ExactTable table;
    ExactDecision decision;
    int stack = 0;          // tenths of a big blind
    RangeWeights weights{}; // the chart's frequencies, as drawn
    QString caption;        // what the note box says of the chart
};

struct Spot {
    int row = 0;            // index into decisionRows()
    int aggressiveNode = 0; // node ids of the decision's charts; passiveNode 0 for none
    int passiveNode = 0;
    Group group = Group::All;
    int hero = -1;             // seat index (EP = 0 .. BB = 5); -1 when the spot names none
    std::vector<int> villains; // the seats the hero faces ("vs SB-BB": both blinds)
    Decision decision;
    // "3 Bet › BU › BU 3bet vs CO + BU vs CO": the tree's path of the first
    // chart, and the second chart's node; the score file names spots so.
    QString name;
    // What the player is told: "CO opens. You are on the BU."
    QString words;
    // An exact push/fold spot; the book's spots have none.
    std::optional<ExactSpot> exact;
};

// Every spot of the book a drill can deal, in the program's table order.
// A decision drawn as a stack table (the general push and call tables) has
// no hand grid to ring and is left out.
const std::vector<Spot>& allSpots();
std::vector<const Spot*> spotsOf(Group group);
const Spot* spotByName(const QString& name);
// The spot of one decision of a solved table: its decision reads its chart
// by the spot's name (exactRanges).
Spot exactSpot(const ExactCharts& charts, const ExactChart& chart);
// Where an exact spot's decision reads its chart.
RangeSource exactRanges(const Spot& spot);

// The answers a spot allows, in button order: the aggressive action, the
// passive one, the rest.
struct Answer {
    Pick pick;
    QString action; // "Raise", "3-bet", "Call", "Fold", "Check", ...
    QChar key;      // the key that gives it: 'R', '3', '4', 'C', 'L', 'A', 'F', 'K'
};
std::vector<Answer> answersOf(const Spot& spot);
// The key of an action name; a null QChar for a name no key stands for.
QChar keyOfAction(const QString& action);

enum class Verdict { Right, RightActionWrongNumber, Wrong };
// "right", "right action, wrong number", "wrong": the words of the verdict,
// as the drill says them and the score file keeps them.
QString verdictText(Verdict verdict);
std::optional<Verdict> verdictByText(const QString& text);

Verdict judge(const HandShares& shares, int randomNumber, Pick answer);

} // namespace rb::drill
