#pragma once
// The antes of a heads-up push/fold game: none, an ante from each player
// (10% or 12.5% of the big blind), or a big-blind ante of 1 bb that the big
// blind pays alone.
//
// Every ante is posted before the action, with the blinds, and is dead: it
// goes into the pot but never counts towards matching a bet. A player's live
// chips are its stack less its ante, its blind among them. A shove is
// matched up to the smaller of the two live stacks and the rest is given
// back, so a called pot holds twice the matched chips plus both antes. The
// small blind loses its blind and ante by folding; when the big blind folds
// it wins the big blind's blind and ante. With an ante from each player the
// two live stacks are equal and a called shove still puts both whole stacks
// in the pot; with the big-blind ante of 1 bb at stack S the big blind has
// S - 1 live, the small blind risks S - 1 of its S and the pot of a called
// shove is 2(S - 1) + 1.
//
// A player whose stack is short of its blind plus ante is all in by posting.
// Rooms differ on which of the two is then short; here every chip it posted
// plays as live and is matched chip for chip, so that the charts of these
// few stacks (to 1.9 bb with the big-blind ante) stay as they were (see
// calledShove()).

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace rb::poker {

enum class Ante { None, TenPercent, TwelveAndHalfPercent, BigBlindAnte };

struct AnteRule {
    Ante ante;
    const char* name;    // "none", "10%", "12.5%", "bb": the command line's and the stored name
    double each;         // bb posted by each player
    double bigBlindOnly; // bb posted by the big blind alone
};

// In the order of the dead money they put in the pot.
inline constexpr std::array<AnteRule, 4> kAnteRules = {{
    {Ante::None, "none", 0.0, 0.0},
    {Ante::TenPercent, "10%", 0.1, 0.0},
    {Ante::TwelveAndHalfPercent, "12.5%", 0.125, 0.0},
    {Ante::BigBlindAnte, "bb", 0.0, 1.0},
}};

const AnteRule& anteRule(Ante ante);
QString anteName(Ante ante);
// The ante of a name of kAnteRules; "10" and "12.5" without the percent
// sign name the same antes. Empty for any other text.
std::optional<Ante> anteByName(QStringView name);
// "none, 10%, 12.5%, bb": the names for a usage text or an error message.
QString anteNames();

// What each player has in the pot before acting, in bb, given the stack
// both hold before posting: the blind (0.5 or 1 bb) and the antes, as far
// as the stack reaches. When it does not reach, the player is all in
// before acting.
double smallBlindPosts(Ante ante, int stack);
double bigBlindPosts(Ante ante, int stack);

// A called shove at the stack both hold before posting, in bb.
struct CalledShove {
    double risked; // the small blind's chips in the pot: its ante and its matched live chips
    double pot;    // both players' matched live chips and both antes
};
// From 1.0 bb only the big blind's stack can be short of its posts; a big
// blind all in by posting has every chip it posted matched: the small blind
// risks its whole stack and the pot is twice that.
CalledShove calledShove(Ante ante, int stack);

} // namespace rb::poker
