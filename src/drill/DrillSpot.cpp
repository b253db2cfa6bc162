/*
 * Builds the book spots once from the decision rows and the chart tree, each with its name, group,
 * seats and words, and makes exact spots on demand from solved charts. Both kinds end up as the
 * same Spot, so the answers on offer, their keys and the verdict work alike for them. A spot's
 * words are put together last, since they read its group, seats, decision and exact data. Book
 * spots live in one static list that spotsOf and spotByName point into; exact spots belong to the
 * caller and are not in that list.
 */
#include "drill/DrillSpot.h"

#include "core/Tables.h"

#include <algorithm>
#include <array>
#include <climits>

#include <QStringList>

namespace rb::drill {
namespace {

// The drill's groups by the tree's groups: facing an open holds both the
// 3-bet and the call chart, facing a 3-bet the 4-bet and its call.
struct TreeGroup {
    // Compared with the text of a top-level tree node, so it has to match that text to the letter.
    const char* text;
    Group group;
};
// A top-level node without an entry here falls to Group::All in groupOf: its spots are dealt among
// all spots but belong to no single group.
constexpr TreeGroup kTreeGroups[] = {
    {"Limper(s)", Group::Limpers},
    {"RFI", Group::RFI},
    {"Cold Call", Group::FacingOpen},
    {"3 Bet", Group::FacingOpen},
    {"Cold Call 3 bet", Group::FacingThreeBet},
    {"4 Bet", Group::FacingThreeBet},
    {"Push", Group::PushFold},
};

struct AnswerKey {
    const char* action;
    char key;
};
// All in is 'A', as the button says; a limp or a completion 'L'; a check 'K'.
constexpr AnswerKey kAnswerKeys[] = {
    {"Raise", 'R'}, {"3-bet", '3'}, {"4-bet", '4'}, {"Call", 'C'},          {"Limp", 'L'},
    {"Push", 'A'},  {"Fold", 'F'},  {"Check", 'K'}, {"Fold/overlimp", 'F'},
};

// Looks a node up by its id, unlike the parent links, which are positions in treeNodes(). Ids of 0
// or less mean no node, which is how a decision without a passive chart comes back as null.
const TreeNodeRow* treeNodeOf(int nodeId) {
    if (nodeId <= 0)
        return nullptr;
    for (const TreeNodeRow& node : treeNodes()) {
        if (node.id == nodeId)
            return &node;
    }
    return nullptr;
}

QString pathOf(const TreeNodeRow& node) {
    const std::span<const TreeNodeRow> tree = treeNodes();
    QString path = QLatin1StringView(node.text);
    // Climbs by index until a negative parent marks the top, putting each text in front: "CO"
    // below "RFI" gives "RFI › CO". Score files store this name, so another separator or order
    // would part old answers from their spots.
    for (int up = node.parent; up >= 0; up = tree[size_t(up)].parent)
        path = QLatin1StringView(tree[size_t(up)].text) + QStringLiteral(" › ") + path;
    return path;
}

Group groupOf(const TreeNodeRow& node) {
    const std::span<const TreeNodeRow> tree = treeNodes();
    const TreeNodeRow* top = &node;
    while (top->parent >= 0)
        top = &tree[size_t(top->parent)];
    for (const TreeGroup& group : kTreeGroups) {
        if (QLatin1StringView(group.text) == QLatin1StringView(top->text))
            return group.group;
    }
    return Group::All;
}

int seatByName(QStringView name) {
    // The match is exact, so an empty word or one with other letters beside the seat gives -1.
    for (int seat = 0; seat < kSeatCount; ++seat) {
        if (name == QLatin1StringView(kSeatNames[size_t(seat)]))
            return seat;
    }
    return -1;
}

// The seats a situation's label names: the hero first ("BU 3bet vs CO",
// "BB vs SB limper", "EP"), the villains after "vs", both blinds as "SB-BB".
void readSeats(int nodeId, Spot& spot) {
    const SituationRow* row = situationById(nodeId);
    const QString text = row ? QString::fromLatin1(row->text) : QString();
    spot.hero = seatByName(text.section(u' ', 0, 0));
    // Cleared because spotOf may call this a second time with the passive chart, whose seats
    // replace the first ones.
    spot.villains.clear();
    const qsizetype vs = text.indexOf(QStringLiteral(" vs "));
    if (vs < 0)
        return;
    // Skips the four characters of " vs " and takes the next word: "CO 4bet vs SB-BB" gives
    // "SB-BB", so both blinds, and "BB vs SB limper" gives "SB" alone.
    const QString villains = text.mid(vs + 4).section(u' ', 0, 0);
    for (const QString& name : villains.split(u'-')) {
        // A word that is no seat is left out, so the list can end up empty even where the label
        // has a "vs".
        if (const int seat = seatByName(name); seat >= 0)
            spot.villains.push_back(seat);
    }
}

QString stackText(int nodeId) {
    for (const DepthBand& band : depthBands()) {
        // The push chart and the call chart of one band share its stacks, so either id finds it.
        if (band.pushId != nodeId && band.callId != nodeId)
            continue;
        // INT_MAX marks the band without an upper end. In the others low is exclusive and high
        // inclusive: low 5 and high 8 would read "6 to 8 bb".
        if (band.high == INT_MAX)
            return QStringLiteral("more than %1 bb").arg(band.low); // the low bound is exclusive
        return QStringLiteral("%1 to %2 bb").arg(band.low + 1).arg(band.high);
    }
    return {};
}

// A negative seat, as readSeats leaves it for an unnamed hero, shows as "?"; any other must be
// below kSeatCount.
QString seatName(int seat) {
    return seat >= 0 ? QLatin1StringView(kSeatNames[size_t(seat)]) : QStringLiteral("?");
}

QString villainsText(const std::vector<int>& villains) {
    QStringList names;
    for (int seat : villains)
        names << seatName(seat);
    return names.isEmpty() ? QStringLiteral("?") : names.join(QStringLiteral(" or "));
}

// Reads nearly all of the spot, so call it after the group, seats, decision, nodes and, for an
// exact spot, the exact data are set.
QString wordsOf(const Spot& spot) {
    const QString hero = seatName(spot.hero);
    const QString villain = villainsText(spot.villains);
    switch (spot.group) {
    case Group::RFI:
        return QStringLiteral("Folded to you on the %1.").arg(hero);
    case Group::FacingOpen:
        return QStringLiteral("%1 opens. You are on the %2.").arg(villain, hero);
    case Group::FacingThreeBet:
        return QStringLiteral("You open on the %1 and %2 3-bets.").arg(hero, villain);
    case Group::Limpers:
        // Some limper charts name no villain; without this test the sentence would begin with "?".
        if (!spot.villains.empty())
            return QStringLiteral("%1 limps. You are on the %2.").arg(villain, hero);
        return QStringLiteral("Limpers before you. You are on the %1.").arg(hero);
    case Group::PushFold:
        // Opening with a shove and calling one share a group, so the aggressive action tells them
        // apart; for a call, aggressiveNode is the band's call chart.
        if (spot.decision.aggressiveAction == QLatin1StringView("Push"))
            return QStringLiteral("Folded to you with %1: push or fold?")
                .arg(stackText(spot.aggressiveNode));
        return QStringLiteral("A player pushes; you have %1: call or fold?")
            .arg(stackText(spot.aggressiveNode));
    case Group::ExactPushFold:
        // An exact spot without its data gets empty words instead of reading an empty optional.
        if (spot.exact)
            return exactWords(spot.exact->table, spot.exact->decision, spot.exact->stack);
        break;
    case Group::All:
        break;
    }
    return {};
}

std::optional<Spot> spotOf(int row, const DecisionRow& decisionRow) {
    Spot spot;
    spot.row = row;
    spot.aggressiveNode = decisionRow.aggressiveId;
    spot.passiveNode = decisionRow.passiveId;
    spot.decision = decisionFrom(decisionRow);
    const RangeSource builtIn = builtInRanges();
    const TreeNodeRow* node = treeNodeOf(spot.aggressiveNode);
    // A row is dropped when its aggressive chart has no tree node or no built-in range, as there
    // would be nothing to name it by or to judge against.
    if (!node || !builtIn(spot.decision.aggressiveChart))
        return std::nullopt;
    spot.group = groupOf(*node);
    spot.name = pathOf(*node);
    readSeats(spot.aggressiveNode, spot);
    // The passive chart is optional. With one, the name gains its text after " + ", so two rows
    // that share an aggressive chart but have differently named passive charts stay apart.
    if (const TreeNodeRow* passive = treeNodeOf(spot.passiveNode)) {
        spot.name += QStringLiteral(" + ") + QLatin1StringView(passive->text);
        // The call chart names the one villain where the 4-bet chart stands
        // for two ("CO 4bet vs SB-BB": the call vs the SB, the call vs the
        // BB); a borrowed one is another villain's.
        if (!decisionRow.passiveBorrowed && spot.group != Group::Limpers)
            readSeats(spot.passiveNode, spot);
    }
    spot.words = wordsOf(spot);
    return spot;
}

} // namespace

QString groupName(Group group) {
    switch (group) {
    case Group::All:
        return QStringLiteral("All spots");
    case Group::RFI:
        return QStringLiteral("Raise first in");
    case Group::FacingOpen:
        return QStringLiteral("Facing an open");
    case Group::FacingThreeBet:
        return QStringLiteral("Facing a 3-bet");
    case Group::Limpers:
        return QStringLiteral("Limpers");
    case Group::PushFold:
        return QStringLiteral("Push/fold bands, 1 to 25 bb");
    case Group::ExactPushFold:
        return QStringLiteral("Push/fold exact, stacks you choose");
    }
    return {};
}

const std::vector<Spot>& allSpots() {
    // Built on the first call and unchanged afterwards, which keeps the pointers from spotsOf and
    // spotByName valid for the rest of the program.
    static const std::vector<Spot> spots = [] {
        std::vector<Spot> out;
        const std::span<const DecisionRow> rows = decisionRows();
        for (size_t i = 0; i < rows.size(); ++i) {
            if (std::optional<Spot> spot = spotOf(int(i), rows[i]))
                out.push_back(std::move(*spot));
        }
        return out;
    }();
    return spots;
}

std::vector<const Spot*> spotsOf(Group group) {
    std::vector<const Spot*> out;
    for (const Spot& spot : allSpots()) {
        // Group::ExactPushFold yields an empty list, since groupOf does not assign it to a book
        // spot.
        if (group == Group::All || spot.group == group)
            out.push_back(&spot);
    }
    return out;
}

const Spot* spotByName(const QString& name) {
    for (const Spot& spot : allSpots()) {
        if (spot.name == name)
            return &spot;
    }
    return nullptr;
}

Spot exactSpot(const ExactCharts& charts, const ExactChart& chart) {
    Spot spot;
    // No decision row stands behind an exact spot, so row must not be used as an index without
    // checking for -1.
    spot.row = -1;
    spot.group = Group::ExactPushFold;
    spot.name = exactSpotName(charts.table, chart.decision, charts.stack);
    // The decision counts seats as the solved table does; hero and villains hold the window's
    // seats, so both are converted.
    spot.hero = exactWindowSeat(charts.table, chart.decision.seat);
    if (!chart.decision.opens())
        spot.villains = {exactWindowSeat(charts.table, chart.decision.shover)};
    spot.decision = singleActionDecision(chart.decision.opens() ? QStringLiteral("Push")
                                                                : QStringLiteral("Call"));
    // The spot's own name serves as its chart's name, and exactRanges answers to just that name.
    // Change one without the other and the lookup finds no weights.
    spot.decision.aggressiveChart = spot.name;
    spot.exact =
        ExactSpot{charts.table, chart.decision, charts.stack, chart.weights, chart.caption};
    spot.words = wordsOf(spot);
    return spot;
}

RangeSource exactRanges(const Spot& spot) {
    // The lambda holds a reference and hands out a pointer into the spot, so the spot must outlive
    // both the source and the weights taken from it. Do not pass a temporary.
    return [&spot](const QString& chart) -> const RangeWeights* {
        return spot.exact && chart == spot.name ? &spot.exact->weights : nullptr;
    };
}

QChar keyOfAction(const QString& action) {
    // An action without an entry gives a null QChar, so a new action name needs a line in
    // kAnswerKeys to be answered by key.
    for (const AnswerKey& entry : kAnswerKeys) {
        if (action == QLatin1StringView(entry.action))
            return QLatin1Char(entry.key);
    }
    return {};
}

std::vector<Answer> answersOf(const Spot& spot) {
    std::vector<Answer> answers;
    const Decision& d = spot.decision;
    // The order is fixed as aggressive, passive, rest. The passive answer is left out when the
    // decision has none, so a position in this list does not identify a Pick; use the Pick stored
    // in the answer.
    answers.push_back({Pick::Aggressive, d.aggressiveAction, keyOfAction(d.aggressiveAction)});
    if (d.hasPassive())
        answers.push_back({Pick::Passive, d.passiveAction, keyOfAction(d.passiveAction)});
    answers.push_back({Pick::Rest, d.restAction, keyOfAction(d.restAction)});
    return answers;
}

namespace {
// Indexed by Verdict's values in both directions, so the order must follow the enum. These words
// are also stored in the score file: after a change to one, rowFault would refuse files holding
// the old text.
constexpr std::array<const char*, 3> kVerdictTexts{"right", "right action, wrong number", "wrong"};
}

QString verdictText(Verdict verdict) {
    return QLatin1StringView(kVerdictTexts[size_t(verdict)]);
}

std::optional<Verdict> verdictByText(const QString& text) {
    for (size_t i = 0; i < kVerdictTexts.size(); ++i) {
        if (text == QLatin1StringView(kVerdictTexts[i]))
            return Verdict(i);
    }
    return std::nullopt;
}

// Judges against the number first and the hand's mix second. If a hand raises part of the time and
// the number picks its fold, answering Raise is the right action with the wrong number; for a hand
// that does not raise at all it is wrong.
Verdict judge(const HandShares& shares, int randomNumber, Pick answer) {
    if (pickAt(shares, randomNumber) == answer)
        return Verdict::Right;
    const double share = answer == Pick::Aggressive ? shares.aggressive
                         : answer == Pick::Passive  ? shares.passive
                                                    : shares.rest();
    // The small threshold keeps a leftover of floating-point rounding from passing as a share the
    // chart really plays.
    return share > 1e-6 ? Verdict::RightActionWrongNumber : Verdict::Wrong;
}

} // namespace rb::drill
