/*
 * Stores two weights per combination, aggressive and passive, and works out the rest as what they
 * leave. The constructor, painting and setCombos each lower one stored weight when the other needs
 * its room, which keeps their sum within 1. Class weights and combination counts are both built
 * from combos(), so they agree with it.
 */
#include "charts/DecisionRanges.h"

#include <algorithm>

namespace rb {
namespace {

constexpr size_t kAggressive = 0;
constexpr size_t kPassive = 1;

// Rest has no slot of its own and would map to the passive one, so callers deal with it before
// asking.
size_t indexOf(DecisionAction action) {
    return action == DecisionAction::Aggressive ? kAggressive : kPassive;
}

} // namespace

DecisionRanges::DecisionRanges(const Decision& decision, const ComboWeights& aggressive,
                               const ComboWeights& passive)
    : decision_(decision), played_{aggressive, decision.hasPassive() ? passive : ComboWeights{}} {
    for (int combo = 0; combo < kTotalCombos; ++combo) {
        // With 0.7 aggressive and 0.5 passive given, the passive weight drops to 0.3 and nothing
        // is left for the rest.
        double& called = played_[kPassive][size_t(combo)];
        called = std::min(called, 1.0 - played_[kAggressive][size_t(combo)]);
    }
}

ComboWeights DecisionRanges::combos(DecisionAction action) const {
    if (action != DecisionAction::Rest)
        return played_[indexOf(action)];
    ComboWeights rest{};
    for (size_t combo = 0; combo < rest.size(); ++combo)
        rest[combo] = std::max(0.0, 1.0 - played_[kAggressive][combo] - played_[kPassive][combo]);
    return rest;
}

RangeWeights DecisionRanges::classes(DecisionAction action) const {
    return classWeightsOf(combos(action));
}

double DecisionRanges::comboCount(DecisionAction action) const {
    const ComboWeights weights = combos(action);
    double sum = 0.0;
    for (const double weight : weights)
        sum += weight;
    return sum;
}

void DecisionRanges::paintCombo(int combo, DecisionAction action, double share) {
    double& raised = played_[kAggressive][size_t(combo)];
    double& called = played_[kPassive][size_t(combo)];
    share = std::clamp(share, 0.0, 1.0);
    switch (action) {
    case DecisionAction::Aggressive: {
        // Only growth takes from the call: raised 0.2 and called 0.6, painted to 0.5, needs 0.3
        // and leaves called at 0.3 while fold keeps its 0.2. A lower share leaves the call alone,
        // and fold gains.
        const double needed = share - raised;
        raised = share;
        if (needed > 0.0)
            called = std::max(0.0, called - needed);
        called = std::min(called, 1.0 - raised); // fold gives the rest
        break;
    }
    case DecisionAction::Passive: {
        if (!hasPassive())
            return;
        const double needed = share - called;
        called = share;
        if (needed > 0.0)
            raised = std::max(0.0, raised - needed);
        raised = std::min(raised, 1.0 - called);
        break;
    }
    case DecisionAction::Rest: {
        // Both weights can only fall here, so a fold share below the present one changes nothing.
        // At raised 0.5, called 0.5 and share 0.3, called falls to 0.2 and raised stays.
        const double left = 1.0 - share;
        called = std::min(called, std::max(0.0, left - raised));
        raised = std::min(raised, left);
        break;
    }
    }
}

void DecisionRanges::paint(int hand, DecisionAction action, double share) {
    for (const int combo : classCombos(hand))
        paintCombo(combo, action, share);
}

void DecisionRanges::setCombos(DecisionAction action, const ComboWeights& combos) {
    if (action == DecisionAction::Rest || (action == DecisionAction::Passive && !hasPassive()))
        return;
    const size_t own = indexOf(action), other = own == kAggressive ? kPassive : kAggressive;
    played_[own] = combos;
    for (size_t combo = 0; combo < combos.size(); ++combo)
        played_[other][combo] = std::min(played_[other][combo], 1.0 - combos[combo]);
}

} // namespace rb
