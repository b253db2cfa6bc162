#pragma once
// The program's fixed knowledge: the situations that have a chart, the
// situation tree, the stack-depth bands and the seat shortcuts. Everything
// that shows a tree, a chart or a shortcut reads these tables; nothing else
// holds a copy of them.

#include <array>
#include <optional>
#include <span>

namespace rb {

struct SituationRow {
    int id;              // node id, 1..70
    const char* text;    // the label the tree node must show, compared exactly
    const char* chart;   // picture name
    const char* noteKey; // "C001".."C070" in the notes file
};

struct TreeNodeRow {
    int index;  // place in depth-first order, from 0
    int level;  // 0 for the seven groups
    int parent; // index of the parent node, -1 for a group
    const char* text;
    int id; // node id: 1..70 for a situation with a chart, 0 otherwise
};

struct DepthBand {
    int low;  // exclusive lower bound in big blinds
    int high; // inclusive upper bound; INT_MAX for the open-ended band
    const char* pushChart;
    const char* pushNoteKey;
    const char* callChart;
    const char* callNoteKey;
};

std::span<const SituationRow> situationRows();
std::span<const TreeNodeRow> treeNodes();
std::span<const DepthBand> depthBands();

// The row for a node id, or nullptr when the id names no situation.
const SituationRow* situationById(int id);

// The band holding a stack depth of n big blinds, or nullptr for n <= 0.
const DepthBand* depthBandFor(int n);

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
