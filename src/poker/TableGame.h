#pragma once
// Push or fold at a whole table of 2 to 9 players, in chips or in prize
// money (ICM).
//
// Seats are numbered in the order they act before the flop: 0 acts first,
// the last two are the small blind (0.5 bb) and the big blind (1 bb);
// heads-up the small blind acts first. Every stack is counted in big blinds
// before posting. Each player posts its blind first and then its ante
// (a share of the big blind from every player, or 1 bb from the big blind
// alone) as far as the stack reaches; antes are dead: they are in the pot
// but match no bet. A player whose posts take its whole stack is all in
// before the action and only waits for the showdown.
//
// Folded to a seat, it shoves all in or folds; once a seat has shoved, each
// later seat calls all in or folds, whatever others did before it. Every
// player in the pot has put in all its live chips (the big blind alone, when
// everyone folds to it, has put in just its blind); the pots are layered by
// what each put in, the dead money (antes and folded blinds) going to the
// main pot, and each layer goes to the best hand among those who reached
// it, chips nobody else matched returning to their owner.

#include "core/Errors.h"
#include "poker/Ante.h"

#include <QString>

#include <cstdint>
#include <vector>

namespace rb::poker {

inline constexpr int kMinTablePlayers = 2;
inline constexpr int kMaxTablePlayers = 9;

struct TableAnte {
    double each = 0;     // bb from every player
    double bigBlind = 0; // bb from the big blind alone
};
TableAnte tableAnte(Ante ante);

struct TableSpot {
    std::vector<double> stacks; // bb before posting, seat 0 first
    TableAnte ante;
    std::vector<double> payouts; // percent of the prize pool by place; empty: chip EV

    int players() const { return static_cast<int>(stacks.size()); }
    bool icm() const { return !payouts.empty(); }
};

class TableSpotError : public Error {
public:
    using Error::Error;
};

// Throws TableSpotError saying what is impossible: the number of players,
// a negative or empty stack, a negative ante, a negative payout, payouts
// that do not add up to 100, more places paid than players.
void checkTableSpot(const TableSpot& spot);

// "EP", "MP", "CO", "BU", "SB", "BB" for six players, the earliest seats
// dropped for fewer; "EP1".."EP4" before MP for seven to nine.
QString seatName(int seat, int players);

// A decision: the seat, and the shove and calls it faces.
struct TableNode {
    int seat = 0;
    int shover = -1;      // -1: folded to the seat, which may open with a shove
    unsigned callers = 0; // seats that called the shove before this seat (bit per seat)
    bool opens() const { return shover < 0; }
};

// "CO shove", "BB call EP", "BB call EP+CO": the seat, its action and the
// seats that shoved and called before it.
QString nodeName(const TableNode& node, int players);

// Where a hand ends: who shoved first (-1: everyone folded to the big
// blind) and who called.
struct TableTerminal {
    int shover = -1;
    unsigned callers = 0;
    std::vector<int> inPot;  // seats in the showdown, ascending
    std::vector<int> folded; // seats that folded
    std::vector<int> nodeOf; // per seat: its decision on the way here, -1 when it had none
};

// Each seat's result: its chips won or lost in bb, or its share of the prize
// pool (0..1) when the spot has payouts.
using SeatPayoffs = std::vector<double>;

class TableGame {
public:
    explicit TableGame(TableSpot spot);

    const TableSpot& spot() const { return spot_; }
    int players() const { return spot_.players(); }
    bool icm() const { return spot_.icm(); }
    // Seats with a decision: their posts left chips behind.
    bool acts(int seat) const { return live_[seat] > livePost_[seat]; }
    double live(int seat) const { return live_[seat]; }
    // What the seat has posted, blind and ante.
    double posted(int seat) const { return livePost_[seat] + antePost_[seat]; }

    const std::vector<TableNode>& nodes() const { return nodes_; }
    const std::vector<TableTerminal>& terminals() const { return terminals_; }
    int nodeIndex(int seat, int shover, unsigned callers) const;

    // Every seat's result at `terminal` when the players in its pot hold
    // hands of the given strengths (higher is better; in the order of
    // inPot).
    SeatPayoffs payoffs(const TableTerminal& terminal, const std::vector<int>& strengths) const;
    // The stacks after the hand, in bb.
    std::vector<double> finalStacks(const TableTerminal& terminal,
                                    const std::vector<int>& strengths) const;

private:
    void buildTree();
    void addTerminal(int shover, unsigned callers);

    TableSpot spot_;
    std::vector<double> live_;     // live chips: the stack less the ante posted
    std::vector<double> livePost_; // the blind posted
    std::vector<double> antePost_; // the ante posted, dead
    std::vector<TableNode> nodes_;
    std::vector<TableTerminal> terminals_;
};

} // namespace rb::poker
