// The main window's two speed goals.
//
// Start-up: from starting the process to its first painted window, for the
// program (window_startup_probe) and for a bare Qt window program built the
// same way (window_startup_floor). Goal: within 1.3 times the floor.
//
// A click on a tree node to the painted chart: the mouse click, the
// selection handler (random number, engine, picture decode, note) and the
// painting pass that follows. Goal: under one frame, 16 ms.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_window
//   xvfb-run -a build-bench/bin/bench_window      (a real X server)

#include "WindowBench.h"
#include "app/ChartImage.h"
#include "app/SituationTree.h"
#include "app/uMain.h"

#include <QCoreApplication>
#include <QTest>

#include <benchmark/benchmark.h>

#include <chrono>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

std::string siblingProgram(const char* name) {
    return (QCoreApplication::applicationDirPath() + u'/' + QString::fromLatin1(name))
        .toStdString();
}

// Starts the program and waits for its "painted" line; the time to it, or a
// negative time when the program ended without painting.
double secondsToFirstPaint(const std::string& program) {
    int out[2];
    if (pipe(out) != 0)
        return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    char* argv[] = {const_cast<char*>(program.c_str()), nullptr};
    const auto start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(out[1]);
    std::string line;
    char c = 0;
    while (spawned == 0 && line != "painted" && read(out[0], &c, 1) == 1)
        line += c == '\n' ? std::string() : std::string(1, c);
    const auto painted = Clock::now();
    close(out[0]);
    int status = 0;
    if (spawned == 0)
        waitpid(child, &status, 0);
    if (line != "painted")
        return -1;
    return std::chrono::duration<double>(painted - start).count();
}

void startUp(benchmark::State& state, const char* program) {
    const std::string path = siblingProgram(program);
    for (auto _ : state) {
        const double seconds = secondsToFirstPaint(path);
        if (seconds < 0)
            return state.SkipWithError("the program did not paint its window");
        state.SetIterationTime(seconds);
    }
}

void treeClickToPaintedChart(benchmark::State& state) {
    const rbbench::SkipOnMessageBox boxes(state);
    TFormMain window;
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    TSituationTree& tree = *window.TreeViewAction;
    // Two charts in turn, so that every click is a change of selection.
    QTreeWidgetItem* nodes[] = {tree.nodeAt(11), tree.nodeAt(12)}; // RFI > EP, RFI > MP
    nodes[0]->parent()->setExpanded(true);
    QCoreApplication::processEvents();
    rbbench::PaintCounter paints;
    window.cxImageChart->installEventFilter(&paints);
    int turn = 0;
    for (auto _ : state) {
        const QPoint row = tree.visualItemRect(nodes[turn ^= 1]).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row);
        QCoreApplication::processEvents();
    }
    if (paints.count < state.iterations())
        state.SkipWithError("the chart was not painted after every click");
}

} // namespace

BENCHMARK_CAPTURE(startUp, floor_bare_qt_window, "window_startup_floor")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, bare_qt_window_with_one_label, "window_startup_text")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(startUp, rangebook, "window_startup_probe")
    ->UseManualTime()
    ->Iterations(20)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(treeClickToPaintedChart)->UseRealTime()->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::AsGiven);
}
