/*
 * Asks for the exact chart on show again when the settings change, using that chart's own stack
 * and side with the window's present seats. A change that switches the mode itself only updates
 * the remembered state, which the handler shares through a pointer because it outlives this
 * function.
 */
#include "app/FreshExactChart.h"

#include "app/ChartWindow.h"
#include "app/ErrorDisplay.h"
#include "app/ExactPushFoldMode.h"
#include "app/ShownChart.h"

#include <QAction>

namespace {

// The stack as Push reads it: "7.5", "20".
QString stackText(int tenths) {
    // Divides by 10.0, not 10, to keep the tenth: 75 gives "7.5", 200 gives "20".
    return QString::number(tenths / 10.0);
}

} // namespace

void keepExactChartFresh(TChartWindow& window, TExactPushFoldMode& mode) {
    // Switching the mode itself changes no spot: the chart on show stays.
    auto modeWasOn = std::make_shared<bool>(mode.isOn());
    QObject::connect(&mode, &TExactPushFoldMode::settingsChanged, &window,
                     [&window, &mode, modeWasOn] {
                         const bool switched = mode.isOn() != *modeWasOn;
                         *modeWasOn = mode.isOn();
                         const TExactChartShown* shown = window.shownChart().exactChart();
                         if (switched || !shown)
                             return;
                         // A copy, so that nothing ask() sets off can change the values it is
                         // given.
                         const TExactChartShown chart = *shown;
                         rbapp::runGuarded([&] {
                             mode.ask(stackText(chart.stack), chart.side, window.heroSeat(),
                                      window.villainSeat());
                             window.drawRandomNumber();
                         });
                     });
}
