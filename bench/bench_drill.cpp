// The drill: from a key to the painted spot, in the real window at its
// design size (the arguments 0/0) and at 800 x 600.
//
// next_hand: Space after an answer deals the next spot, hand and number and
// paints them (the spot in words, the seats, the cards, the answer buttons).
// answer: a key answers; the verdict, the chart of the spot (compiled in)
// with the hand ringed, the explanation and the score are painted, and the
// answer is written to the score file (temporary file, synced, renamed).
// next_exact_hand: as next_hand, in the exact push/fold group (heads-up,
// stacks 5-15 bb): the stack drawn was solved off the window's thread while
// the answer was on the screen, as when a player reads it; the counter
// "waited" counts the hands that still had to wait for their solve (0 when
// every timed hand was painted at once).
// exact_answer: as answer, in the exact group: the picture is drawn from the
// solved chart's frequencies at the answer.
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

enum class Step { NextHand, Answer, NextExactHand, ExactAnswer };

// Answers with the rest action every spot has (fold, or check in the big blind).
void answer(TDrillView& view) {
    QTest::keyClick(&view, rb::drill::answersOf(*view.question().spot).back().key.toLatin1());
}

void waitForPaint(const rbbench::PaintCounter& paints, int before) {
    while (paints.count == before)
        QCoreApplication::processEvents();
}

template <typename Condition> void waitUntil(Condition done) {
    while (!done())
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
    const bool exact = step == Step::NextExactHand || step == Step::ExactAnswer;
    const bool answering = step == Step::Answer || step == Step::ExactAnswer;
    if (exact)
        view.setStackRange({50, 150});
    QCoreApplication::processEvents();
    rbbench::PaintCounter paints;
    view.installEventFilter(&paints);
    int waited = 0;
    for (auto _ : state) {
        state.PauseTiming();
        waitUntil([&] { return !view.isWaiting(); });
        if (!answering && !view.isAnswered())
            answer(view);
        if (answering && view.isAnswered())
            QTest::keyClick(&view, Qt::Key_Space);
        waitUntil([&] { return !view.isWaiting(); });
        if (exact)
            waitUntil([&] { return view.exactChartsIdle(); });
        QCoreApplication::processEvents();
        const int painted = paints.count;
        state.ResumeTiming();
        if (answering)
            answer(view);
        else
            QTest::keyClick(&view, Qt::Key_Space);
        waitForPaint(paints, painted);
        waited += view.isWaiting() ? 1 : 0;
    }
    state.counters["answers"] = view.runScore().answers;
    state.counters["waited"] = waited;
}

} // namespace

BENCHMARK_CAPTURE(drillStep, next_hand, Step::NextHand)
    ->Args({0, 0})
    ->Args({800, 600})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drillStep, next_exact_hand, Step::NextExactHand)
    ->Args({0, 0})
    ->Args({800, 600})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drillStep, answer, Step::Answer)
    ->Args({0, 0})
    ->Args({800, 600})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(drillStep, exact_answer, Step::ExactAnswer)
    ->Args({0, 0})
    ->Args({800, 600})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::OffscreenUnlessGiven);
}
