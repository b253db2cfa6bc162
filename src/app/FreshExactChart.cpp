/*
 * Repeats the question behind the exact chart on show when a setting changes, with that chart's
 * stack and side but the seats now chosen in the window.
 */
#include "app/FreshExactChart.h"

#include "app/ErrorDisplay.h"
#include "app/ExactPushFoldMode.h"
#include "app/RadioGroup.h"
#include "app/ShownChart.h"
#include "app/uMain.h"

#include <QAction>

namespace {

// The stack as Push reads it: "7.5", "20".
QString stackText(int tenths) {
    return QString::number(tenths / 10.0);
}

} // namespace

void keepExactChartFresh(TFormMain& form) {
    TExactPushFoldMode* mode = form.exactPushFold();
    // Switching the mode itself changes no spot: the chart on show stays.
    auto modeWasOn = std::make_shared<bool>(mode->isOn());
    // The flag is shared because the lambda outlives this function. The form is the connection's
    // context, so the connection ends with it.
    QObject::connect(mode, &TExactPushFoldMode::settingsChanged, &form, [&form, mode, modeWasOn] {
        const bool switched = mode->isOn() != *modeWasOn;
        *modeWasOn = mode->isOn();
        const TExactChartShown* shown = form.shownChart()->exactChart();
        if (switched || !shown)
            return;
        // Copied, so the stack and side do not depend on what the form does with its chart
        // meanwhile.
        const TExactChartShown chart = *shown;
        rbapp::runGuarded([&] {
            mode->ask(stackText(chart.stack), chart.side, form.RadioGroupHero->ItemIndex(),
                      form.RadioGroupVill->ItemIndex());
            form.ShowRandomNumber();
        });
    });
}
