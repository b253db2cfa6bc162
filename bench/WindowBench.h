#pragma once
// What the window benchmarks share: a message box ends the benchmark with
// its text (a box would otherwise wait for a click that never comes), the
// window is on screen before the timing starts, and paints are counted to
// show that every step reached the screen.

#include "app/Application.h"
#include "app/ErrorDisplay.h"

#include <QByteArray>
#include <QEvent>
#include <QObject>
#include <QTest>
#include <QWidget>

#include <benchmark/benchmark.h>

namespace rbbench {

// Counts the paint events of one widget.
class PaintCounter : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override {
        count += event->type() == QEvent::Paint;
        return false;
    }
    int count = 0;
};

// While it lives, a message box skips the running benchmark with the box's
// text; it lets go of the benchmark's state when it goes, on every return.
class SkipOnMessageBox {
public:
    explicit SkipOnMessageBox(benchmark::State& state) {
        rbapp::setBoxPresenter([&state](QWidget*, const rbapp::MessageBoxRequest& box) {
            state.SkipWithError(box.text.toStdString().c_str());
        });
    }
    ~SkipOnMessageBox() { rbapp::setBoxPresenter({}); }
    SkipOnMessageBox(const SkipOnMessageBox&) = delete;
    SkipOnMessageBox& operator=(const SkipOnMessageBox&) = delete;
};

inline bool showAndWait(QWidget& widget) {
    widget.show();
    return QTest::qWaitForWindowExposed(&widget);
}

enum class Platform { AsGiven, OffscreenUnlessGiven };

inline int runWindowBenchmarks(int argc, char* argv[], Platform platform) {
    if (platform == Platform::OffscreenUnlessGiven &&
        qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    rbapp::TApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace rbbench
