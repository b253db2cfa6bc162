#pragma once
// The table the window's exact push/fold plays at when the player asks for
// more than the heads-up game: how many players sit in the window's six
// seats (EP, MP, CO, BU, SB, BB; with fewer players the earliest seats are
// empty), the stack of any seat that differs from the typed one, and the
// payouts that turn chips into prize money (ICM).

#include "poker/Ante.h"
#include "poker/TableGame.h"

#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace rb::poker {

// The window's seats, EP to BB.
inline constexpr int kWindowSeats = 6;
inline constexpr int kFewestWindowPlayers = 2;
// Stacks a seat may be given, in bb.
inline constexpr double kLargestTableStack = 100.0;

struct TableSetup {
    int players = 2;
    // By window seat, EP first, in bb ("12", "7.5" or "7,5"); empty: the
    // typed stack. The stacks of empty seats are kept but not played.
    std::array<QString, kWindowSeats> stacks;
    // Percent of the prize pool by place ("50,30,20"); empty: chip EV.
    QString payouts;

    bool operator==(const TableSetup&) const = default;
    // The game today's heads-up exact chart answers: two players, the typed
    // stack for both, chips.
    bool headsUpChips() const;
};

// The first window seat that is taken at a table of `players`.
constexpr int firstWindowSeat(int players) {
    return kWindowSeats - players;
}
// The table seat (TableGame.h) of a window seat; nothing when it is empty.
std::optional<int> tableSeat(int windowSeat, int players);

// The payouts as numbers; empty for an empty text. Throws TableSpotError
// for a text that is not numbers separated by commas, spaces or slashes.
std::vector<double> parsePayouts(const QString& text);
// "50/30/20%".
QString payoutsText(const std::vector<double>& payouts);

// Throws TableSpotError saying, with the seat's name, what is impossible:
// the number of players, a stack that is no number, negative, zero or
// deeper than kLargestTableStack, payouts that are no numbers, negative,
// do not add to 100 or pay more places than there are players.
void checkTableSetup(const TableSetup& setup);

// The game at the typed stack (bb) and the ante chosen in the menu.
TableSpot tableSpot(const TableSetup& setup, double typedStack, Ante ante);

// The stacks as "storage.cfg" keeps them: the six seats' texts separated by
// semicolons (a decimal comma may be in a text), and back.
QString storedStacks(const std::array<QString, kWindowSeats>& stacks);
std::optional<std::array<QString, kWindowSeats>> parseStoredStacks(const QString& text);

} // namespace rb::poker
