#pragma once
// Every word the chart pictures draw that changes with the language of the
// pictures. The Russian words are those of the pictures players know; the
// English ones say the same. The stack tables' words ("Pusher", "Suited",
// the footnotes' "bb") are English in both sets, as the Russian pictures
// have always had them, and so are "No limit" and the percentages.

#include "core/PictureLanguage.h"

#include <QString>

namespace rb {

struct ChartWords {
    QString startingHands; // the hand grid's title
    QString weight;        // before the weight box
    // Under the bar scale of a chart that writes its percents in the cells;
    // two lines.
    QString frequencyInCell;
    QString preflopRange; // after the count of combinations
    // The All actions picture: its title, the framed number after it
    // (%1: the number), and the line under the grid.
    QString allActions;
    QString numberFramed;
    QString allActionsFootnote;
};

const ChartWords& chartWords(PictureLanguage language);

// An action as a picture names it: "3-bet" is "3-бет" on a Russian picture.
// The program knows its actions by their English names ("Raise", "Fold",
// "Fold/overlimp", ...); an English picture writes them as they are.
QString actionWord(const QString& action, PictureLanguage language);

// The count of combinations as the hand grid writes it: whole ("482"), or
// with two decimals when a mixed hand counts in ("171.50").
QString comboCountText(double combos, bool fractional);
// The caption under the hand grid, with the noun agreeing with the count:
// "1 комбинация", "482 комбинации", "380 комбинаций", "25.50 комбинации в
// префлоп-спектре"; "1 combination", "2 combinations", "25.50 combinations
// in the preflop range".
QString comboCaption(double combos, bool fractional, PictureLanguage language);

} // namespace rb
