#pragma once
// The antes of a heads-up push/fold game: none, an ante from each player
// (10% or 12.5% of the big blind), or a big-blind ante of 1 bb that the big
// blind pays alone. Antes are dead money: they grow the pot that a shove
// steals and that a fold gives up, but they do not count towards a call.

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
// before acting; which of blind and ante is then short does not matter
// heads-up, where both stacks are the same and every chip posted is in play.
double smallBlindPosts(Ante ante, int stack);
double bigBlindPosts(Ante ante, int stack);

} // namespace rb::poker
