#pragma once
// An exact push/fold chart on show answers for the settings it was solved
// with. When the player changes the ante, the number of players or the
// table, the chart is asked again for the new ones, so the picture never
// shows a spot the menu no longer says.

class TChartWindow;
class TExactPushFoldMode;

void keepExactChartFresh(TChartWindow& window, TExactPushFoldMode& mode);
