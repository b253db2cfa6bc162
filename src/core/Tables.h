#pragma once
// The program's fixed knowledge: the situations that have a chart (and so
// every chart's name and picture size), the situation tree, the stack-depth
// bands, the seats and the seat shortcuts. Everything that shows a tree, a
// chart or a shortcut, draws a picture or writes chart data reads these
// tables; nothing else holds a copy of them.

#include <array>
#include <span>
#include <vector>

namespace rb {

struct PictureSize {
    int width;
    int height;
};

struct SituationRow {
    int id;              // node id, 1..70
    const char* text;    // the label the tree node must show, compared exactly
    const char* chart;   // picture name
    const char* noteKey; // "C001".."C070" in the notes file
    PictureSize picture; // the size the chart's picture is drawn at
};

struct TreeNodeRow {
    int index;  // place in depth-first order, from 0
    int level;  // 0 for the seven groups
    int parent; // index of the parent node, -1 for a group
    const char* text;
    int id; // node id: 1..70 for a situation with a chart, 0 otherwise
    // What a hand in the range of a chart under this node is played as
    // ("Raise", "Call", "Push", ...); the nearest node up that names one
    // speaks for the charts below it. Null: the node names none.
    const char* action = nullptr;
};

struct DepthBand {
    int low;    // exclusive lower bound in big blinds
    int high;   // inclusive upper bound; INT_MAX for the open-ended band
    int pushId; // node ids of the band's "Push" and "Call" situations, whose
    int callId; // charts and notes a push and a call at this depth show
};

std::span<const SituationRow> situationRows();
std::span<const TreeNodeRow> treeNodes();
std::span<const DepthBand> depthBands();

// The row for a node id, or nullptr when the id names no situation.
const SituationRow* situationById(int id);
// What a hand in the range of the situation's chart is played as: the
// action of its node or of the nearest node above it that names one;
// nullptr for an id that names no node.
const char* situationAction(int id);

// The band holding a stack depth of n big blinds, or nullptr for n <= 0.
const DepthBand* depthBandFor(int n);
const SituationRow& pushSituation(const DepthBand& band);
const SituationRow& callSituation(const DepthBand& band);
// The upper bounds of the bands that have one, smallest first.
std::vector<int> boundedBandTops();

// One decision: the charts whose ranges give, for every hand, the share of
// each action a player takes in one spot. Facing an open the "3 Bet" chart
// (aggressive) and the "Cold Call" chart (passive) of the same seats form one
// decision; facing a 3-bet the "4 Bet" and "Cold Call 3 bet" charts; facing
// limpers in the small blind isolation and "SB Complite". Every other chart
// is a decision alone: raise, push or call against the rest.
struct DecisionRow {
    int aggressiveId; // node id of the raise, 3-bet, 4-bet, push or call-a-push chart
    int passiveId;    // node id of the call or complete chart; 0 when the spot has none
    // What the hands outside both charts do: "Fold", "Check" in the big
    // blind, "Fold/overlimp" behind limpers where no chart tells the two apart.
    const char* rest;
    // The call chart is another spot's (MP calls a 3-bet from the BU or a
    // blind as it calls the CO's): it gives only what the 4-bet chart
    // leaves, so a hand 4-bet always never calls here.
    bool passiveBorrowed = false;
};

std::span<const DecisionRow> decisionRows();
// The decision a situation's chart is part of. A chart that is part of two
// (the 4-bet chart shared by both blinds' 3-bets) gives the first listed,
// whose shares are the same. nullptr for an id that names no situation.
const DecisionRow* decisionForNode(int id);

// Seats in table order; the index is the position index of the seat groups.
enum Seat { EP = 0, MP, CO, BU, SB, BB };
inline constexpr int kSeatCount = 6;
inline constexpr std::array<const char*, kSeatCount> kSeatNames{"EP", "MP", "CO", "BU", "SB", "BB"};

enum class Shortcut { RFI = 0, Isolate, Call, ThreeBet, Call3bet, FourBet };
inline constexpr int kShortcutCount = 6;
inline constexpr int kNoTarget = -1;

// The node id a shortcut leads to for the hero's and villain's position
// indexes (-1 = no seat chosen), or kNoTarget.
int shortcutTarget(Shortcut button, int hero, int villain);

} // namespace rb
