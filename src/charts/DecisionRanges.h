#pragma once
// The ranges of one decision as the editor changes them: a weight per
// combination for each action of the decision (the aggressive one and, where
// the spot has one, the passive one); fold (or check) is what is left. A
// hand's actions never add up to more than 1.
//
// Painting an action at a share sets it for every combination of the hand
// and takes what it needs from the other action first and from fold last:
// a hand called always and painted 3-bet at 50 % is then 3-bet at 1-50 and
// called at 51-100, as the notes write such hands. Painting fold at a share
// leaves the actions together 1 - share, the passive one giving way first.
// A range typed for one action wins over the other where both do not fit.

#include "charts/Decision.h"
#include "hands/Combos.h"

#include <QString>

#include <array>

namespace rb {

using DecisionAction = Pick;

class DecisionRanges {
public:
    DecisionRanges() = default;
    // Ranges that add up to more than 1 for a combination are cut down,
    // the passive action giving way.
    DecisionRanges(const Decision& decision, const ComboWeights& aggressive,
                   const ComboWeights& passive);

    const Decision& decision() const { return decision_; }
    bool hasPassive() const { return decision_.hasPassive(); }

    // The combinations' shares of an action; for Rest what the actions leave.
    ComboWeights combos(DecisionAction action) const;
    // The class weights of an action, as its picture draws them.
    RangeWeights classes(DecisionAction action) const;
    // Weighted combinations out of 1326, and their share of all hands.
    double comboCount(DecisionAction action) const;
    double share(DecisionAction action) const { return comboCount(action) / kTotalCombos; }

    void paint(int hand, DecisionAction action, double share);
    void setCombos(DecisionAction action, const ComboWeights& combos);

    // The same shares (of the same decision).
    bool operator==(const DecisionRanges& other) const { return played_ == other.played_; }

private:
    void paintCombo(int combo, DecisionAction action, double share);

    Decision decision_;
    std::array<ComboWeights, 2> played_{}; // aggressive, passive
};

} // namespace rb
