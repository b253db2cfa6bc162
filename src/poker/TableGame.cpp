/*
 * Models a table where each seat in turn may shove, call or fold, and works out what every seat
 * ends up with. The constructor checks the spot, splits each stack into a dead ante, a blind and
 * the chips that can be played, and then builds the tree: nodes are the decisions, terminals the
 * ways a hand can end. Each terminal records which node every deciding seat passed through. For a
 * terminal and the strengths of the hands in its pot, payoffs gets the chips from finalStacks and
 * turns them into prize equity or chip changes.
 */
#include "poker/TableGame.h"

#include "poker/Icm.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>

namespace rb::poker {
namespace {

constexpr double kSmallBlind = 0.5;
constexpr double kBigBlind = 1.0;
constexpr double kPayoutTotal = 100.0;
// Lets rounded shares pass: three payouts of 33.3333333 miss 100 by only 1e-7, while three of
// 33.33 miss it by 0.01 and are refused.
constexpr double kPayoutTolerance = 1e-6;
// One more than the largest key nodeKey can give; with nine players that is 90 * 512 = 46080
// entries.
constexpr int kNodeKeys = kMaxTablePlayers * (kMaxTablePlayers + 1) << kMaxTablePlayers;

QString number(double value) {
    return QString::number(value, 'g', 10);
}

// The callers fill the low bits and seat and shover the rest, so no two nodes share a key. The
// shift by one turns shover -1, an unopened pot, into 0. With nine players, seat 3 facing shover 1
// and caller 2 gives 32 * 512 + 4 = 16388.
int nodeKey(int seat, int shover, unsigned callers) {
    return ((seat * (kMaxTablePlayers + 1) + shover + 1) << kMaxTablePlayers) |
           static_cast<int>(callers);
}

} // namespace

TableAnte tableAnte(Ante ante) {
    const AnteRule& rule = anteRule(ante);
    return {rule.each, rule.bigBlindOnly};
}

void checkTableSpot(const TableSpot& spot) {
    const int players = spot.players();
    if (players < kMinTablePlayers || players > kMaxTablePlayers)
        throw TableSpotError(QStringLiteral("a table has %1 to %2 players, not %3")
                                 .arg(kMinTablePlayers)
                                 .arg(kMaxTablePlayers)
                                 .arg(players));
    for (double stack : spot.stacks) {
        if (!std::isfinite(stack) || stack < 0)
            throw TableSpotError(
                QStringLiteral("a stack cannot be negative: %1").arg(number(stack)));
        if (stack == 0)
            throw TableSpotError(QStringLiteral("a stack cannot be empty: 0"));
    }
    // Written as a negated comparison so that a value that is not a number is refused too.
    if (!(spot.ante.each >= 0) || !(spot.ante.bigBlind >= 0))
        throw TableSpotError(QStringLiteral("an ante cannot be negative"));
    // A spot without payouts is valid, and the remaining checks concern prizes only.
    if (spot.payouts.empty())
        return;
    for (double payout : spot.payouts) {
        if (!std::isfinite(payout) || payout < 0)
            throw TableSpotError(
                QStringLiteral("a payout cannot be negative: %1").arg(number(payout)));
    }
    const double total = std::accumulate(spot.payouts.begin(), spot.payouts.end(), 0.0);
    if (std::abs(total - kPayoutTotal) > kPayoutTolerance)
        throw TableSpotError(
            QStringLiteral("the payouts add up to %1, not 100").arg(number(total)));
    if (static_cast<int>(spot.payouts.size()) > players)
        throw TableSpotError(QStringLiteral("%1 places paid but only %2 players")
                                 .arg(spot.payouts.size())
                                 .arg(players));
}

// Counts from the end of the list, so the last seat is BB at any table size and missing players
// shorten the early positions. With four players seat 0 is entry 6 - 4 + 0 = 2, "CO".
QString seatName(int seat, int players) {
    static const std::array<const char*, kMaxTablePlayers> names = {
        "EP1", "EP2", "EP3", "EP4", "MP", "CO", "BU", "SB", "BB"};
    static const std::array<const char*, 6> sixHanded = {"EP", "MP", "CO", "BU", "SB", "BB"};
    if (players <= 6)
        return QString::fromLatin1(sixHanded[6 - players + seat]);
    return QString::fromLatin1(names[kMaxTablePlayers - players + seat]);
}

QString nodeName(const TableNode& node, int players) {
    const QString seat = seatName(node.seat, players);
    if (node.opens())
        return seat + QStringLiteral(" shove");
    QString facing = seatName(node.shover, players);
    // Only seats between the shover and this one can have called already. Three-handed, the big
    // blind facing a shove and a call reads "BB call BU+SB".
    for (int s = node.shover + 1; s < node.seat; ++s) {
        if (node.callers >> s & 1u)
            facing += u'+' + seatName(s, players);
    }
    return seat + QStringLiteral(" call ") + facing;
}

TableGame::TableGame(TableSpot spot) : spot_(std::move(spot)) {
    checkTableSpot(spot_);
    const int n = players();
    live_.resize(n);
    livePost_.resize(n);
    antePost_.resize(n);
    for (int seat = 0; seat < n; ++seat) {
        const double stack = spot_.stacks[seat];
        // The last two seats post the blinds, so heads-up seat 0 is the small blind.
        const double blind = seat == n - 1 ? kBigBlind : seat == n - 2 ? kSmallBlind : 0.0;
        const double ante = spot_.ante.each + (seat == n - 1 ? spot_.ante.bigBlind : 0.0);
        // The blind is paid before the ante, and the ante takes only what is left. A big blind
        // with 1.5 and an ante of 1 posts 1 and 0.5; its live chips are then 1, the blind
        // included.
        livePost_[seat] = std::min(stack, blind);
        antePost_[seat] = std::min(ante, stack - livePost_[seat]);
        live_[seat] = stack - antePost_[seat];
    }
    buildTree();
}

int TableGame::nodeIndex(int seat, int shover, unsigned callers) const {
    const auto it = std::find_if(nodes_.begin(), nodes_.end(), [&](const TableNode& node) {
        return node.seat == seat && node.shover == shover && node.callers == callers;
    });
    // A linear search that gives -1 when there is no such decision, for instance for a seat that
    // does not act.
    return it == nodes_.end() ? -1 : static_cast<int>(it - nodes_.begin());
}

void TableGame::buildTree() {
    const int n = players();
    // Nodes are looked up for every seat of every terminal while the tree is
    // built; a flat table of every possible key is small enough.
    std::vector<int> table(kNodeKeys, -1);
    auto addNode = [&](int seat, int shover, unsigned callers) {
        table[nodeKey(seat, shover, callers)] = static_cast<int>(nodes_.size());
        nodes_.push_back({seat, shover, callers});
    };
    // The big blind never opens: folded to, it has won.
    for (int seat = 0; seat < n - 1; ++seat) {
        if (acts(seat))
            addNode(seat, -1, 0);
    }
    for (int shover = 0; shover < n - 1; ++shover) {
        if (!acts(shover))
            continue;
        for (int seat = shover + 1; seat < n; ++seat) {
            if (!acts(seat))
                continue;
            // Every set of callers among the acting seats between them.
            unsigned between = 0;
            // A seat that does not act makes no decision, so it never counts as a caller.
            for (int s = shover + 1; s < seat; ++s)
                between |= acts(s) ? 1u << s : 0u;
            // Steps down through the subsets of the mask: 101, 100, 001, 000. The empty set must
            // be handled before leaving, and the loop must stop there, because the next step would
            // wrap round to the full mask.
            for (unsigned c = between;; c = (c - 1) & between) {
                addNode(seat, shover, c);
                if (c == 0)
                    break;
            }
        }
    }
    // Everyone folds to the big blind.
    addTerminal(-1, 0);
    for (int shover = 0; shover < n - 1; ++shover) {
        if (!acts(shover))
            continue;
        unsigned after = 0;
        for (int s = shover + 1; s < n; ++s)
            after |= acts(s) ? 1u << s : 0u;
        for (unsigned c = after;; c = (c - 1) & after) {
            addTerminal(shover, c);
            if (c == 0)
                break;
        }
    }
    for (TableTerminal& t : terminals_) {
        for (int seat = 0; seat < n; ++seat) {
            // These seats keep -1: they had no choice to make in this ending.
            if (!acts(seat) || (t.shover < 0 && seat == n - 1))
                continue;
            // Seats up to and including the shover decided while the pot was unopened, so their
            // node has no shover and no callers.
            const bool before = t.shover < 0 || seat <= t.shover;
            // A seat knows only the calls made before its turn. With callers 1 and 3 (1010), seat
            // 2 masks with 0011 and sees just seat 1.
            const unsigned callersBefore = before ? 0u : t.callers & ((1u << seat) - 1);
            t.nodeOf[seat] = table[nodeKey(seat, before ? -1 : t.shover, callersBefore)];
        }
    }
}

void TableGame::addTerminal(int shover, unsigned callers) {
    const int n = players();
    TableTerminal t;
    t.shover = shover;
    t.callers = callers;
    t.nodeOf.assign(n, -1);
    for (int seat = 0; seat < n; ++seat) {
        const bool walkWinner = shover < 0 && seat == n - 1;
        // A seat that does not act cannot fold either, so it stays in the pot whatever the others
        // do. inPot comes out in seat order, and the strengths passed in later must follow it.
        const bool plays = seat == shover || (callers >> seat & 1u) || walkWinner || !acts(seat);
        (plays ? t.inPot : t.folded).push_back(seat);
    }
    terminals_.push_back(std::move(t));
}

std::vector<double> TableGame::finalStacks(const TableTerminal& terminal,
                                           const std::vector<int>& strengths) const {
    const int n = players();
    std::vector<double> stacks = spot_.stacks;
    // Chips that belong to no side pot: all antes, and the blinds of those who folded.
    double dead = 0;
    for (int seat = 0; seat < n; ++seat) {
        dead += antePost_[seat];
        stacks[seat] -= antePost_[seat];
    }
    for (int seat : terminal.folded) {
        dead += livePost_[seat];
        stacks[seat] -= livePost_[seat];
    }
    const int k = static_cast<int>(terminal.inPot.size());
    std::vector<double> put(k);
    for (int i = 0; i < k; ++i) {
        const int seat = terminal.inPot[i];
        // Folded to, the big blind has put in its blind alone.
        put[i] = terminal.shover < 0 && seat == n - 1 ? livePost_[seat] : live_[seat];
        stacks[seat] -= put[i];
    }
    // Splits `amount` among the best hands of those who put in at least `level`.
    auto award = [&](double amount, double level) {
        // Starting at -1 requires strengths of 0 or more; otherwise no winner would be found. A
        // better hand resets the count, and equal hands share the amount evenly.
        int best = -1, winners = 0;
        for (int i = 0; i < k; ++i) {
            if (put[i] < level)
                continue;
            if (strengths[i] > best) {
                best = strengths[i];
                winners = 0;
            }
            winners += strengths[i] == best;
        }
        for (int i = 0; i < k; ++i) {
            if (put[i] >= level && strengths[i] == best)
                stacks[terminal.inPot[i]] += amount / winners;
        }
    };
    // At level 0 each hand in the pot competes for the dead money, however little it put in.
    award(dead, 0.0);
    // The distinct amounts put in are the side pot limits. With 5, 10 and 20, the first pot is 15
    // for three hands, the second 10 for two, and the last 10 goes back to the deepest stack, the
    // only one to reach that level.
    std::vector<double> levels = put;
    std::sort(levels.begin(), levels.end());
    levels.erase(std::unique(levels.begin(), levels.end()), levels.end());
    double previous = 0;
    for (double level : levels) {
        double amount = 0;
        for (double p : put)
            amount += std::min(p, level) - std::min(p, previous);
        if (amount > 0)
            award(amount, level);
        previous = level;
    }
    return stacks;
}

SeatPayoffs TableGame::payoffs(const TableTerminal& terminal,
                               const std::vector<int>& strengths) const {
    std::vector<double> stacks = finalStacks(terminal, strengths);
    if (icm()) {
        for (double& s : stacks)
            s = std::max(0.0, s); // rounding must not make a busted player a survivor
        // Rounding can also leave a tiny positive rest, which would count as a surviving stack.
        for (double& s : stacks)
            s = s < 1e-9 ? 0.0 : s;
        return icmEquities(stacks, spot_.stacks, spot_.payouts);
    }
    // Without payouts a seat's result is its chips won or lost against the stack it started with,
    // posts included.
    for (int seat = 0; seat < players(); ++seat)
        stacks[seat] -= spot_.stacks[seat];
    return stacks;
}

} // namespace rb::poker
