#include "core/Tables.h"

#include <algorithm>
#include <climits>

namespace rb {
namespace {

// Node id, the node's text, the chart shown and its note, and the size the
// chart's picture is drawn at (the hand grids differ by a few pixels from one
// chart to the next, as the pictures players know do). Two charts serve two
// situations each.
constexpr SituationRow kSituations[] = {
    {1, "MP", "CH1_IL_MP_4BB_1BBN", "C002", {460, 477}},
    {2, "CO", "CH1_IL_CO_4BB_1BBN", "C003", {458, 476}},
    {3, "BU", "CH1_IL_BU_4BB_1BBN", "C004", {459, 476}},
    {4, "SB", "CH1_IL_SB_5BB_1BBN", "C005", {461, 476}},
    {5, "BB", "CH1_IL_BB_ISO_OOP_5BB_1BBN", "C006", {462, 479}},
    {6, "BB vs SB limper", "CH1_IL_BBVSSB_5BB", "C007", {459, 479}},
    {7, "EP", "C1_RFI_EP", "C008", {460, 478}},
    {8, "MP", "C1_RFI_MP", "C009", {457, 477}},
    {9, "CO", "C1_RFI_CO", "C010", {462, 477}},
    {10, "BU", "C1_RFI_BU", "C011", {461, 477}},
    {11, "SB", "C1_RFI_SB", "C012", {459, 475}},
    {12, "MP vs EP", "CH1_CC_MPVSEP", "C013", {459, 474}},
    {13, "CO vs EP", "CH1_CC_COVSEP", "C014", {459, 475}},
    {14, "CO vs MP", "CH1_CC_COVSMP", "C015", {456, 475}},
    {15, "BU vs EP", "CH1_CC_BUVSEP", "C016", {459, 477}},
    {16, "BU vs MP", "CH1_CC_BUVSMP", "C017", {458, 474}},
    {17, "BU vs CO", "CH1_CC_BUVSCO", "C018", {459, 477}},
    {18, "SB vs EP", "CH1_CC_SBVSEP", "C019", {459, 477}},
    {19, "SB vs MP", "CH1_CC_SBVSMP", "C020", {459, 474}},
    {20, "SB vs CO", "CH1_CC_SBVSCO", "C021", {457, 475}},
    {21, "SB vs BU", "CH1_CC_SBVSBU", "C022", {459, 478}},
    {22, "BB vs EP", "CH1_CC_BBVSEP", "C023", {456, 476}},
    {23, "BB vs MP", "CH1_CC_BBVSMP", "C024", {462, 474}},
    {24, "BB vs CO", "CH1_CC_BBVSCO", "C025", {460, 476}},
    {25, "BB vs BU", "CH1_CC_BBVSBU", "C026", {458, 477}},
    {26, "BB vs SB", "CH1_CC_BBVSSB", "C027", {459, 475}},
    {27, "MP 3bet vs EP", "CH1_3BET_MPVSEP", "C028", {461, 477}},
    {28, "CO 3bet vs EP", "CH1_3BET_COVSEP", "C029", {460, 479}},
    {29, "CO 3bet vs MP", "CH1_3BET_COVSMP", "C030", {458, 475}},
    {30, "BU 3bet vs EP", "CH1_3BET_BUVSEP", "C031", {458, 475}},
    {31, "BU 3bet vs MP", "CH1_3BET_BUVSMP", "C032", {460, 475}},
    {32, "BU 3bet vs CO", "CH1_3BET_BUVSCO", "C033", {457, 476}},
    {33, "SB 3bet vs EP", "CH1_3BET_SBVSEP", "C034", {458, 477}},
    {34, "SB 3bet vs MP", "CH1_3BET_SBVSMP", "C035", {457, 475}},
    {35, "SB 3bet vs CO", "CH1_3BET_SBVSCO", "C036", {458, 476}},
    {36, "SB 3bet vs BU", "CH1_3BET_SBVSBU", "C037", {459, 478}},
    {37, "BB 3bet vs EP", "CH1_3BET_BBVSEP", "C038", {461, 475}},
    {38, "BB 3bet vs MP", "CH1_3BET_BBVSMP", "C039", {457, 478}},
    {39, "BB 3bet vs CO", "CH1_3BET_BBVSCO", "C040", {458, 476}},
    {40, "BB 3bet vs BU", "CH1_3BET_BBVSBU", "C041", {457, 475}},
    {41, "BB 3bet vs SB", "CH1_3BET_BBVSSB", "C042", {459, 476}},
    {42, "SB Complite", "CH1_LL_SB_LIMP_VS_LIMPERS", "C001", {459, 476}},
    {43, "EP vs BU", "CH1_C3BET_EPVSBU3BET", "C043", {458, 477}},
    {44, "MP vs CO", "CH1_C3BET_MPVSCO3BET", "C044", {459, 475}},
    {45, "CO vs BU", "CH1_C3BET_COVSBU3BET", "C045", {460, 477}},
    {46, "CO vs SB", "CH1_C3BET_COVSSBBB3BET", "C046", {459, 476}},
    {47, "CO vs BB", "CH1_C3BET_COVSSBBB3BET", "C047", {459, 476}},
    {48, "BU vs SB", "CH1_C3BET_BUVS3BET", "C048", {457, 475}},
    {49, "BU vs BB", "CH1_C3BET_BUVS3BET", "C049", {457, 475}},
    {50, "SB vs BB", "CH1_C3BET_SBVSBB", "C050", {459, 475}},
    {51, "Push", "CH1_PUSH_PUSH_GEN", "C051", {399, 322}},
    {52, "Call", "CH1_CP_CALL_GEN", "C052", {396, 248}},
    {53, "Push", "CH1_PUSH_PUSH_VS_25BB", "C053", {459, 478}},
    {54, "Call", "CH1_CP_CALL_VS_25BB", "C054", {460, 476}},
    {55, "Push", "CH1_PUSH_PUSH_VS_20BB", "C055", {458, 476}},
    {56, "Call", "CH1_CP_CALL_VS_20BB", "C056", {457, 476}},
    {57, "Push", "CH1_PUSH_PUSH_VS_15BB", "C057", {459, 476}},
    {58, "Call", "CH1_CP_CALL_VS_15BB", "C058", {457, 475}},
    {59, "Push", "CH1_PUSH_PUSH_VS_10BB", "C059", {457, 475}},
    {60, "Call", "CH1_CP_CALL_VS_10BB", "C060", {459, 475}},
    {61, "Push", "CH1_PUSH_PUSH_VS_5BB", "C061", {459, 475}},
    {62, "Call", "CH1_CP_CALL_VS_5BB", "C062", {458, 476}},
    {63, "EP 4bet vs BU", "CH1_4BET_EP4BETVSBU3BET", "C063", {458, 476}},
    {64, "MP 4bet vs CO", "CH1_4BET_MP4BETVSCO3BET", "C064", {458, 476}},
    {65, "MP 4bet vs BU", "CH1_4BET_MPVSBU3BET", "C065", {458, 476}},
    {66, "MP 4bet vs SB-BB", "CH1_4BET_MPVSSBBB", "C066", {458, 473}},
    {67, "CO 4bet vs BU", "CH1_4BET_CO4BETVSBU3BET", "C067", {458, 477}},
    {68, "CO 4bet vs SB-BB", "CH1_4BET_CO4BETVSSBBB3BET", "C068", {458, 476}},
    {69, "BU 4bet vs SB-BB", "CH1_4BET_BU4BET", "C069", {458, 476}},
    {70, "SB 4bet vs BB", "CH1_4BET_SBVSBB3BET", "C070", {456, 476}},
};

// Which charts are the actions of one decision. Listed by the aggressive
// chart; the passive chart of a 4-bet against a blind's 3-bet is the cold
// call of the 3-bet for the same seat, and MP against the BU and the blinds
// calls as against the CO, as those notes tell the player.
constexpr DecisionRow kDecisions[] = {
    // Isolation: the seats before the small blind raise, or fold or
    // overlimp (the notes overlimp some hands, but no chart says which); the
    // small blind raises or completes; the big blind raises or checks.
    {1, 0, "Fold/overlimp"},
    {2, 0, "Fold/overlimp"},
    {3, 0, "Fold/overlimp"},
    {4, 42, "Fold"},
    {5, 0, "Check"},
    {6, 0, "Check"},
    // Raise first in.
    {7, 0, "Fold"},
    {8, 0, "Fold"},
    {9, 0, "Fold"},
    {10, 0, "Fold"},
    {11, 0, "Fold"},
    // Facing an open: 3-bet, call or fold.
    {27, 12, "Fold"},
    {28, 13, "Fold"},
    {29, 14, "Fold"},
    {30, 15, "Fold"},
    {31, 16, "Fold"},
    {32, 17, "Fold"},
    {33, 18, "Fold"},
    {34, 19, "Fold"},
    {35, 20, "Fold"},
    {36, 21, "Fold"},
    {37, 22, "Fold"},
    {38, 23, "Fold"},
    {39, 24, "Fold"},
    {40, 25, "Fold"},
    {41, 26, "Fold"},
    // Facing a 3-bet: 4-bet, call or fold.
    {63, 43, "Fold"},
    {64, 44, "Fold"},
    {65, 44, "Fold", true},
    {66, 44, "Fold", true},
    {67, 45, "Fold"},
    {68, 46, "Fold"},
    {68, 47, "Fold"},
    {69, 48, "Fold"},
    {69, 49, "Fold"},
    {70, 50, "Fold"},
    // Push or fold by stack depth, and the call of a push.
    {51, 0, "Fold"},
    {52, 0, "Fold"},
    {53, 0, "Fold"},
    {54, 0, "Fold"},
    {55, 0, "Fold"},
    {56, 0, "Fold"},
    {57, 0, "Fold"},
    {58, 0, "Fold"},
    {59, 0, "Fold"},
    {60, 0, "Fold"},
    {61, 0, "Fold"},
    {62, 0, "Fold"},
};

constexpr TreeNodeRow kTree[] = {
    {0, 0, -1, "Limper(s)", 0, "Raise"},
    {1, 1, 0, "Isolate", 0},
    {2, 2, 1, "My Position", 0},
    {3, 3, 2, "MP", 1},
    {4, 3, 2, "CO", 2},
    {5, 3, 2, "BU", 3},
    {6, 3, 2, "SB", 4},
    {7, 3, 2, "SB Complite", 42, "Limp"},
    {8, 3, 2, "BB", 5},
    {9, 3, 2, "BB vs SB limper", 6},
    {10, 0, -1, "RFI", 0, "Raise"},
    {11, 1, 10, "EP", 7},
    {12, 1, 10, "MP", 8},
    {13, 1, 10, "CO", 9},
    {14, 1, 10, "BU", 10},
    {15, 1, 10, "SB", 11},
    {16, 0, -1, "Cold Call", 0, "Call"},
    {17, 1, 16, "MP", 0},
    {18, 2, 17, "MP vs EP", 12},
    {19, 1, 16, "CO", 0},
    {20, 2, 19, "CO vs EP", 13},
    {21, 2, 19, "CO vs MP", 14},
    {22, 1, 16, "BU", 0},
    {23, 2, 22, "BU vs EP", 15},
    {24, 2, 22, "BU vs MP", 16},
    {25, 2, 22, "BU vs CO", 17},
    {26, 1, 16, "SB", 0},
    {27, 2, 26, "SB vs EP", 18},
    {28, 2, 26, "SB vs MP", 19},
    {29, 2, 26, "SB vs CO", 20},
    {30, 2, 26, "SB vs BU", 21},
    {31, 1, 16, "BB", 0},
    {32, 2, 31, "BB vs EP", 22},
    {33, 2, 31, "BB vs MP", 23},
    {34, 2, 31, "BB vs CO", 24},
    {35, 2, 31, "BB vs BU", 25},
    {36, 2, 31, "BB vs SB", 26},
    {37, 0, -1, "3 Bet", 0, "3-bet"},
    {38, 1, 37, "MP", 0},
    {39, 2, 38, "MP 3bet vs EP", 27},
    {40, 1, 37, "CO", 0},
    {41, 2, 40, "CO 3bet vs EP", 28},
    {42, 2, 40, "CO 3bet vs MP", 29},
    {43, 1, 37, "BU", 0},
    {44, 2, 43, "BU 3bet vs EP", 30},
    {45, 2, 43, "BU 3bet vs MP", 31},
    {46, 2, 43, "BU 3bet vs CO", 32},
    {47, 1, 37, "SB", 0},
    {48, 2, 47, "SB 3bet vs EP", 33},
    {49, 2, 47, "SB 3bet vs MP", 34},
    {50, 2, 47, "SB 3bet vs CO", 35},
    {51, 2, 47, "SB 3bet vs BU", 36},
    {52, 1, 37, "BB", 0},
    {53, 2, 52, "BB 3bet vs EP", 37},
    {54, 2, 52, "BB 3bet vs MP", 38},
    {55, 2, 52, "BB 3bet vs CO", 39},
    {56, 2, 52, "BB 3bet vs BU", 40},
    {57, 2, 52, "BB 3bet vs SB", 41},
    {58, 0, -1, "Cold Call 3 bet", 0, "Call"},
    {59, 1, 58, "EP", 0},
    {60, 2, 59, "EP vs MP", 0},
    {61, 2, 59, "EP vs CO", 0},
    {62, 2, 59, "EP vs BU", 43},
    {63, 2, 59, "EP vs SB", 0},
    {64, 2, 59, "EP vs BB", 0},
    {65, 1, 58, "MP", 0},
    {66, 2, 65, "MP vs CO", 44},
    {67, 2, 65, "MP vs BU", 0},
    {68, 2, 65, "MP vs SB", 0},
    {69, 2, 65, "MP vs BB", 0},
    {70, 1, 58, "CO", 0},
    {71, 2, 70, "CO vs BU", 45},
    {72, 2, 70, "CO vs SB", 46},
    {73, 2, 70, "CO vs BB", 47},
    {74, 1, 58, "BU", 0},
    {75, 2, 74, "BU vs SB", 48},
    {76, 2, 74, "BU vs BB", 49},
    {77, 1, 58, "SB", 0},
    {78, 2, 77, "SB vs BB", 50},
    {79, 1, 58, "BB", 0},
    {80, 0, -1, "4 Bet", 0, "4-bet"},
    {81, 1, 80, "EP", 0},
    {82, 2, 81, "EP 4bet vs BU", 63},
    {83, 1, 80, "MP", 0},
    {84, 2, 83, "MP 4bet vs CO", 64},
    {85, 2, 83, "MP 4bet vs BU", 65},
    {86, 2, 83, "MP 4bet vs SB-BB", 66},
    {87, 1, 80, "CO", 0},
    {88, 2, 87, "CO 4bet vs BU", 67},
    {89, 2, 87, "CO 4bet vs SB-BB", 68},
    {90, 1, 80, "BU", 0},
    {91, 2, 90, "BU 4bet vs SB-BB", 69},
    {92, 1, 80, "SB", 0},
    {93, 2, 92, "SB 4bet vs BB", 70},
    {94, 1, 80, "BB", 0},
    {95, 0, -1, "Push", 0},
    {96, 1, 95, "General", 0},
    {97, 2, 96, "Push", 51, "Push"},
    {98, 2, 96, "Call", 52, "Call"},
    {99, 1, 95, "25bb", 0},
    {100, 2, 99, "Push", 53, "Push"},
    {101, 2, 99, "Call", 54, "Call"},
    {102, 1, 95, "20bb", 0},
    {103, 2, 102, "Push", 55, "Push"},
    {104, 2, 102, "Call", 56, "Call"},
    {105, 1, 95, "15bb", 0},
    {106, 2, 105, "Push", 57, "Push"},
    {107, 2, 105, "Call", 58, "Call"},
    {108, 1, 95, "10bb", 0},
    {109, 2, 108, "Push", 59, "Push"},
    {110, 2, 108, "Call", 60, "Call"},
    {111, 1, 95, "5bb", 0},
    {112, 2, 111, "Push", 61, "Push"},
    {113, 2, 111, "Call", 62, "Call"},
};

// Each band shows the charts and notes of its "Push" and "Call" nodes under
// the tree's "Push" group.
constexpr DepthBand kBands[] = {
    {25, INT_MAX, 51, 52}, {20, 25, 53, 54}, {15, 20, 55, 56},
    {10, 15, 57, 58},      {5, 10, 59, 60},  {0, 5, 61, 62},
};

// Where each shortcut leads, one table per button in the order of Shortcut:
// rows the hero's seat, columns the villain's, each first for no seat chosen
// and then EP, MP, CO, BU, SB, BB; a cell holds a node id or -1 (kNoTarget).
using ShortcutTable = int[kSeatCount + 1][kSeatCount + 1];
static_assert(kNoTarget == -1);

constexpr ShortcutTable kShortcutTargets[kShortcutCount] = {
    // RFI: the hero's seat under "RFI", whatever the villain.
    {
        {-1, -1, -1, -1, -1, -1, -1},
        {7, 7, 7, 7, 7, 7, 7},
        {8, 8, 8, 8, 8, 8, 8},
        {9, 9, 9, 9, 9, 9, 9},
        {10, 10, 10, 10, 10, 10, 10},
        {11, 11, 11, 11, 11, 11, 11},
        {-1, -1, -1, -1, -1, -1, -1},
    },
    // Isolate: the hero's seat under "My Position", against any earlier seat.
    {
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, 1, -1, -1, -1, -1, -1},
        {-1, 2, 2, -1, -1, -1, -1},
        {-1, 3, 3, 3, -1, -1, -1},
        {-1, 4, 4, 4, 4, -1, -1},
        {-1, 5, 5, 5, 5, 6, -1},
    },
    // Call: "hero vs villain" under "Cold Call", the villain earlier.
    {
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, 12, -1, -1, -1, -1, -1},
        {-1, 13, 14, -1, -1, -1, -1},
        {-1, 15, 16, 17, -1, -1, -1},
        {-1, 18, 19, 20, 21, -1, -1},
        {-1, 22, 23, 24, 25, 26, -1},
    },
    // 3 bet: "hero 3bet vs villain" under "3 Bet", the villain earlier.
    {
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, 27, -1, -1, -1, -1, -1},
        {-1, 28, 29, -1, -1, -1, -1},
        {-1, 30, 31, 32, -1, -1, -1},
        {-1, 33, 34, 35, 36, -1, -1},
        {-1, 37, 38, 39, 40, 41, -1},
    },
    // Call 3bet: under "Cold Call 3 bet", the villain later; EP and MP have
    // one chart each, whoever 3-bet.
    {
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, 43, 43, 43, 43, 43},
        {-1, -1, -1, 44, 44, 44, 44},
        {-1, -1, -1, -1, 45, 46, 47},
        {-1, -1, -1, -1, -1, 48, 49},
        {-1, -1, -1, -1, -1, -1, 50},
        {-1, -1, -1, -1, -1, -1, -1},
    },
    // 4 bet: under "4 Bet", the villain later; "SB-BB" serves both blinds.
    {
        {-1, -1, -1, -1, -1, -1, -1},
        {-1, -1, 63, 63, 63, 63, 63},
        {-1, -1, -1, 64, 65, 66, 66},
        {-1, -1, -1, -1, 67, 68, 68},
        {-1, -1, -1, -1, -1, 69, 69},
        {-1, -1, -1, -1, -1, -1, 70},
        {-1, -1, -1, -1, -1, -1, -1},
    },
};

// A seat's row or column in the shortcut tables; anything but a seat is "none".
int shortcutIndex(int seat) {
    return seat >= 0 && seat < kSeatCount ? seat + 1 : 0;
}

} // namespace

std::span<const SituationRow> situationRows() {
    return kSituations;
}
std::span<const TreeNodeRow> treeNodes() {
    return kTree;
}
std::span<const DepthBand> depthBands() {
    return kBands;
}

std::span<const DecisionRow> decisionRows() {
    return kDecisions;
}

const DecisionRow* decisionForNode(int id) {
    // A passive chart belongs to the decision of its own seats first: MP's
    // call of the CO 3-bet is listed with the 4-bet vs the CO before the
    // 4-bets vs the BU and the blinds that borrow it.
    if (id <= 0)
        return nullptr;
    for (const DecisionRow& row : kDecisions) {
        if (row.aggressiveId == id || row.passiveId == id)
            return &row;
    }
    return nullptr;
}

const SituationRow* situationById(int id) {
    const auto* row = std::find_if(std::begin(kSituations), std::end(kSituations),
                                   [id](const SituationRow& r) { return r.id == id; });
    return row == std::end(kSituations) ? nullptr : row;
}

const char* situationAction(int id) {
    if (!situationById(id))
        return nullptr;
    const auto* node = std::find_if(std::begin(kTree), std::end(kTree),
                                    [id](const TreeNodeRow& n) { return n.id == id; });
    if (node == std::end(kTree))
        return nullptr;
    while (!node->action && node->parent >= 0)
        node = &kTree[node->parent];
    return node->action;
}

const DepthBand* depthBandFor(int n) {
    for (const DepthBand& band : kBands) {
        if (n > band.low && n <= band.high)
            return &band;
    }
    return nullptr;
}

const SituationRow& pushSituation(const DepthBand& band) {
    return *situationById(band.pushId);
}

const SituationRow& callSituation(const DepthBand& band) {
    return *situationById(band.callId);
}

std::vector<int> boundedBandTops() {
    std::vector<int> tops;
    for (const DepthBand& band : kBands) {
        if (band.high != INT_MAX)
            tops.push_back(band.high);
    }
    std::sort(tops.begin(), tops.end());
    return tops;
}

int shortcutTarget(Shortcut button, int hero, int villain) {
    return kShortcutTargets[int(button)][shortcutIndex(hero)][shortcutIndex(villain)];
}

} // namespace rb
