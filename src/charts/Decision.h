#pragma once
// A decision: one spot for one seat with every action's share per hand, and
// which action the random number picks. The notes give every mixed spot as a
// split of the numbers 1..100: the aggressive action (raise, 3-bet, 4-bet,
// push) at the low numbers, the passive one (call, complete) at the high
// numbers, the rest (fold, or check in the big blind) between them. So a
// hand that 3-bets half the time and calls half the time 3-bets at 1-50 and
// calls at 51-100; one that calls a quarter of the time calls at 76-100.

#include "core/Tables.h"
#include "hands/HandRange.h"

#include <QString>

namespace rb {

// How often a hand takes each action of a decision, 0..1; the rest is the
// remainder. A hand whose shares add to more than 1 is an error in the data.
struct HandShares {
    double aggressive = 0.0;
    double passive = 0.0;
    double rest() const;
    bool overfull() const; // aggressive + passive > 1 beyond rounding
};

// An action of a decision, as the number picks it and as the editor paints
// it; the values index the actions' tables (aggressive, passive, rest).
enum class Pick { Aggressive = 0, Passive = 1, Rest = 2 };

// The numbers 1..100 an action takes: first..last, none when first > last.
struct NumberBand {
    int first = 1;
    int last = 0;
    bool empty() const { return first > last; }
};

// The aggressive action takes 1..a*100, the passive one (100-c*100+1)..100,
// the rest the numbers between. Shares are read to the whole number as the
// charts print them (0.5 → 50); an overfull hand gives the overlap to the
// aggressive action.
NumberBand aggressiveBand(const HandShares& shares);
NumberBand passiveBand(const HandShares& shares);
Pick pickAt(const HandShares& shares, int randomNumber);
// The numbers the rest (fold or check) takes: those between the two bands.
NumberBand restBand(const HandShares& shares);

// A decision as the player reads it: the actions' names and the charts
// their shares are read from.
struct Decision {
    QString aggressiveChart;
    QString aggressiveAction;     // "Raise", "3-bet", "4-bet", "Push", "Call" (a push)
    QString passiveChart;         // empty when the spot has no passive action
    QString passiveAction;        // "Call", "Limp"
    QString restAction;           // "Fold" or "Check"
    bool passiveBorrowed = false; // the passive chart gives only what the aggressive one leaves
    bool hasPassive() const { return !passiveChart.isEmpty(); }
    // The name of the picked action.
    QString actionName(Pick pick) const;
};

Decision decisionFrom(const DecisionRow& row);
// The decision a situation's chart is part of; throws Error for an id that
// names no situation.
Decision decisionForSituation(int nodeId);
// The decision a chart of the book is part of, found by the chart's name; a
// chart the book does not know (a player's) is its own action against a fold.
Decision decisionForChart(const QString& chart);
// A picture that is no chart of the book (an exact push/fold chart): the
// action against a fold.
Decision singleActionDecision(const QString& action);
// Every decision of the book, in the program's table order.
std::vector<Decision> allDecisions();

// A hand's shares in a decision, read from the ranges the charts show (the
// player's where they replace a chart). A chart without a range (a stack
// table) gives 0.
HandShares sharesOf(const Decision& decision, int hand, const RangeSource& ranges);
// The hands whose shares in the decision add up to more than the whole, in
// grid order: an error in the ranges that give them.
std::vector<int> overfullHands(const Decision& decision, const RangeSource& ranges);
// "QJs (3-bet 50% + Call 60%)": an overfull hand as a notice names it.
QString overfullHandText(const Decision& decision, int hand, const RangeSource& ranges);

} // namespace rb
