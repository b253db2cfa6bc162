// The drill: from a key to the painted spot, in the real window at its
// design size (the arguments 0/0) and at 800 x 600.
//
// next_hand: Space after an answer deals the next spot, hand and number and
// paints them (the spot in words, the seats, the cards, the answer buttons).
// answer: a key answers; the verdict, the chart of the spot (compiled in)
// with the hand ringed, the explanation and the score are painted, and the
// answer is written to the score file (temporary file, synced, renamed).
// Goal: under one frame, 16 ms.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_drill

#include "WindowBench.h"
#include "app/DrillMode.h"
#include "app/DrillView.h"
#include "app/uMain.h"
#include "drill/DrillSpot.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

enum class Step { NextHand, Answer };

// Answers with the rest action every spot has (fold, or check in the big blind).
void answer(TDrillView& view) {
    QTest::keyClick(&view, rb::drill::answersOf(*view.question().spot).back().key.toLatin1());
}

void waitForPaint(const rbbench::PaintCounter& paints, int before) {
    while (paints.count == before)
        QCoreApplication::processEvents();
}

void drillStep(benchmark::State& state, Step step) {
    const rbbench::SkipOnMessageBox boxes(state);
    QTemporaryDir program;
    TFormMain window(program.path());
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    if (state.range(0) > 0) // 0: the design size the window starts at
        window.resize(int(state.range(0)), int(state.range(1)));
    window.drillMode()->setOn(true);
    TDrillView& view = *window.drillMode()->view();
    QCoreApplication::processEvents();
    rbbench::PaintCounter paints;
    view.installEventFilter(&paints);
    for (auto _ : state) {
        state.PauseTiming();
        if (step == Step::NextHand && !view.isAnswered())
            answer(view);
        if (step == Step::Answer && view.isAnswered())
            QTest::keyClick(&view, Qt::Key_Space);
        QCoreApplication::processEvents();
        const int painted = paints.count;
        state.ResumeTiming();
        if (step == Step::NextHand)
            QTest::keyClick(&view, Qt::Key_Space);
        else
            answer(view);
        waitForPaint(paints, painted);
    }
    state.counters["answers"] = view.runScore().answers;
}

} // namespace

BENCHMARK_CAPTURE(drillStep, next_hand, Step::NextHand)
    ->Args({0, 0})
    ->Args({800, 600})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drillStep, answer, Step::Answer)
    ->Args({0, 0})
    ->Args({800, 600})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::OffscreenUnlessGiven);
}
