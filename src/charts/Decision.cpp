/*
 * Works out which action a hand takes for a random number from 1 to 100. A Decision, built from
 * the decision table or from a single action, names the charts and actions; sharesOf reads the
 * hand's shares from those charts through a RangeSource. The band functions then divide the
 * numbers, aggressive from the bottom, passive from the top and the rest between. overfullHands
 * finds the hands whose two shares add up to more than one.
 */
#include "charts/Decision.h"

#include "charts/ChartBook.h"
#include "charts/HandGridRenderer.h"
#include "core/Errors.h"

#include <algorithm>
#include <cmath>

namespace rb {
namespace {

// Shares are read as whole numbers of the hundred, as the charts print them;
// a share such as 0.333 takes 33 numbers.
constexpr double kRounding = 1e-9;

int numbersOf(double share) {
    // The small addition stops floor from losing a number when the product falls just short: 0.29
    // * 100 comes out slightly under 29 and would give 28.
    return std::clamp(int(std::floor(share * 100.0 + kRounding)), 0, 100);
}

QString chartOf(int nodeId) {
    const SituationRow* row = situationById(nodeId);
    return row ? QLatin1StringView(row->chart) : QString();
}

double shareIn(const QString& chart, int hand, const RangeSource& ranges) {
    if (chart.isEmpty() || !ranges)
        return 0.0;
    const RangeWeights* range = ranges(chart);
    // A chart without a range counts as a share of zero, the same as a decision without that
    // chart.
    return range ? (*range)[size_t(hand)] : 0.0;
}

} // namespace

double HandShares::rest() const {
    return std::max(0.0, 1.0 - aggressive - passive);
}

bool HandShares::overfull() const {
    // The margin lets through sums that pass one only by floating-point error.
    return aggressive + passive > 1.0 + 1e-6;
}

NumberBand aggressiveBand(const HandShares& shares) {
    // A share of zero gives 1 to 0, an empty band that no number falls into.
    return {1, numbersOf(shares.aggressive)};
}

NumberBand passiveBand(const HandShares& shares) {
    // Counted down from 100: a share of 0.25 starts at 101 - 25 = 76. Where the shares overlap,
    // the aggressive band keeps its numbers: 0.8 and 0.5 give max(51, 81) = 81. A zero share
    // starts at 101, which leaves the band empty.
    const int first = std::max(101 - numbersOf(shares.passive), aggressiveBand(shares).last + 1);
    return {first, 100};
}

Pick pickAt(const HandShares& shares, int randomNumber) {
    if (randomNumber <= aggressiveBand(shares).last)
        return Pick::Aggressive;
    if (randomNumber >= passiveBand(shares).first)
        return Pick::Passive;
    return Pick::Rest;
}

NumberBand restBand(const HandShares& shares) {
    // Empty when the other two bands meet: shares of 0.6 and 0.4 give 61 to 60.
    return {aggressiveBand(shares).last + 1, passiveBand(shares).first - 1};
}

QString Decision::actionName(Pick pick) const {
    switch (pick) {
    case Pick::Aggressive:
        return aggressiveAction;
    case Pick::Passive:
        return passiveAction;
    case Pick::Rest:
        break;
    }
    return restAction;
}

Decision decisionFrom(const DecisionRow& row) {
    Decision d;
    d.aggressiveChart = chartOf(row.aggressiveId);
    d.aggressiveAction = chartAction(d.aggressiveChart);
    // An id of 0 marks a decision without a passive action.
    if (row.passiveId != 0) {
        d.passiveChart = chartOf(row.passiveId);
        d.passiveAction = chartAction(d.passiveChart);
    }
    d.restAction = QLatin1StringView(row.rest);
    d.passiveBorrowed = row.passiveBorrowed;
    return d;
}

Decision decisionForSituation(int nodeId) {
    const DecisionRow* row = decisionForNode(nodeId);
    if (!row)
        throw Error(QStringLiteral("No situation has the id %1").arg(nodeId));
    return decisionFrom(*row);
}

Decision decisionForChart(const QString& chart) {
    for (const SituationRow& row : situationRows()) {
        // A chart shown by several situations gets the decision of the first one in the table.
        if (chart == QLatin1StringView(row.chart))
            return decisionForSituation(row.id);
    }
    return singleActionDecision(chartAction(chart));
}

Decision singleActionDecision(const QString& action) {
    Decision d;
    d.aggressiveAction = action;
    d.restAction = QStringLiteral("Fold");
    return d;
}

std::vector<Decision> allDecisions() {
    std::vector<Decision> decisions;
    for (const DecisionRow& row : decisionRows())
        decisions.push_back(decisionFrom(row));
    return decisions;
}

HandShares sharesOf(const Decision& decision, int hand, const RangeSource& ranges) {
    const double aggressive = shareIn(decision.aggressiveChart, hand, ranges);
    double passive = shareIn(decision.passiveChart, hand, ranges);
    // A borrowed passive share is cut to what the aggressive one leaves: 0.7 and 0.5 become 0.7
    // and 0.3. With an aggressive share of at most one, such a hand is therefore not reported as
    // overfull.
    if (decision.passiveBorrowed)
        passive = std::min(passive, std::max(0.0, 1.0 - aggressive));
    return {aggressive, passive};
}

std::vector<int> overfullHands(const Decision& decision, const RangeSource& ranges) {
    std::vector<int> hands;
    if (!decision.hasPassive())
        return hands;
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        if (sharesOf(decision, hand, ranges).overfull())
            hands.push_back(hand);
    }
    return hands;
}

QString overfullHandText(const Decision& decision, int hand, const RangeSource& ranges) {
    const HandShares shares = sharesOf(decision, hand, ranges);
    return QStringLiteral("%1 (%2 %3 + %4 %5)")
        .arg(handName(hand), decision.aggressiveAction, frequencyText(shares.aggressive),
             decision.passiveAction, frequencyText(shares.passive));
}

} // namespace rb
