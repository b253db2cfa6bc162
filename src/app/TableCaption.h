#pragma once
// What the note box says for the table's exact push/fold, in the notes'
// language: the caption of a chart (the spot, the share of hands, the
// accuracy reached), a solve's progress, and why the chosen seats make no
// spot.

#include "app/NoteLanguage.h"
#include "poker/TablePushFold.h"

#include <QString>

namespace rbapp {

// Why the seats make no spot to show.
enum class SeatProblem {
    HeroNotSeated,    // HERO is an empty seat
    VillainNotSeated, // Call: Villian is an empty seat
    VillainNotBefore, // Call: Villian does not act before HERO
    BigBlindOpens,    // Push: HERO is the big blind
    NothingToDecide,  // HERO is all in by posting
};

QString tableCaption(const rb::poker::TableSolution& solution, int node, rb::poker::Ante ante,
                     NoteLanguage language);
QString tableProgress(int players, double done, NoteLanguage language);
// `hero` and `villain` are window seats (0 EP .. 5 BB).
QString seatProblemText(SeatProblem problem, int hero, int villain, int players,
                        NoteLanguage language);
// The tooltip's words for a hand at a table chart: its frequency and what
// acting gains over folding, in bb or in percent of the prize pool.
QString tableMarginText(const QString& hand, bool opens, double frequency, double margin, bool icm);

} // namespace rbapp
