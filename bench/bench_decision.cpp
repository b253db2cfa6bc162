// The All actions view against the chart's own picture.
//
// Drawing a decision's whole picture (Cold Call BU vs CO with BU 3bet vs
// CO) and painting it in the picture area, beside loading the compiled-in
// picture of the same chart and painting it: at the window's design size
// (324 x 276) and at 800 x 600, Resize off and on.
//
// A click on a tree node to the painted picture, Cold Call BU vs CO and BU
// 3bet vs CO clicked in turn, with All actions on, beside the same clicks
// with it off (the compiled-in pictures). Goal: under one frame, 16 ms.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_decision

#include "WindowBench.h"
#include "app/ChartImage.h"
#include "app/ShownChart.h"
#include "app/SituationTree.h"
#include "app/uMain.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/DecisionRenderer.h"
#include "engine/uRangebookObject.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

const QString kChart = QStringLiteral("CH1_CC_BUVSCO");
constexpr int kColdCallBuVsCo = 17;
constexpr int kThreeBetBuVsCo = 32;

std::string areaLabel(const benchmark::State& state) {
    return QStringLiteral("%1 %2x%3 %4")
        .arg(kChart)
        .arg(state.range(0))
        .arg(state.range(1))
        .arg(state.range(2) ? "resize on" : "resize off")
        .toStdString();
}

// The picture area at a size, and a screen to paint it on.
struct Area {
    explicit Area(const benchmark::State& state)
        : screen(QSize(int(state.range(0)), int(state.range(1))),
                 QImage::Format_ARGB32_Premultiplied) {
        area.resize(screen.size());
        area.setStretch(state.range(2) != 0);
    }
    void paint() {
        area.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    TChartImage area;
    QImage screen;
};

void compiledInLoadAndPaint(benchmark::State& state) {
    QTemporaryDir programDir;
    const rb::TPockerObject engine(programDir.path());
    Area area(state);
    for (auto _ : state) {
        engine.LoadPngFromRes(area.area, kChart);
        area.paint();
    }
    state.SetLabel(areaLabel(state));
}

void allActionsDrawnAndPaint(benchmark::State& state) {
    const rb::Decision decision = rb::decisionForChart(kChart);
    const rb::RangeSource ranges = rb::builtInRanges();
    const QSize pictureSize = rb::chartPictureSize(kChart);
    // The fonts load at the first picture.
    rb::renderDecision(decision, ranges, 37, pictureSize, rb::PictureLanguage::Russian);
    Area area(state);
    int number = 0;
    for (auto _ : state) {
        number = number % 100 + 1; // a new number frames other bands
        area.area.setPicture(rb::renderDecision(decision, ranges, number, pictureSize,
                                                rb::PictureLanguage::Russian));
        area.paint();
    }
    state.SetLabel(areaLabel(state));
}

QTreeWidgetItem* nodeById(TSituationTree& tree, int id) {
    for (int i = 0; i < tree.nodeCount(); ++i) {
        if (TSituationTree::nodeId(tree.nodeAt(i)) == id)
            return tree.nodeAt(i);
    }
    return nullptr;
}

void treeClickToPaintedPicture(benchmark::State& state, bool allActions) {
    const rbbench::SkipOnMessageBox boxes(state);
    QTemporaryDir programDir;
    TFormMain window(programDir.path());
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    window.shownChart()->setAllActions(allActions);
    TSituationTree& tree = *window.TreeViewAction;
    QTreeWidgetItem* nodes[] = {nodeById(tree, kColdCallBuVsCo), nodeById(tree, kThreeBetBuVsCo)};
    for (QTreeWidgetItem* node : nodes) {
        for (QTreeWidgetItem* up = node->parent(); up; up = up->parent())
            up->setExpanded(true);
    }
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
        state.SkipWithError("the picture was not painted after every click");
    if (window.shownChart()->showsDecision() != allActions)
        state.SkipWithError("the view was not the one asked for");
}

} // namespace

// Process CPU time: Qt scales large pictures on worker threads, and the
// machine the benchmark runs on may be busy, which inflates wall time.
BENCHMARK(compiledInLoadAndPaint)
    ->ArgsProduct({{324}, {276}, {0, 1}})
    ->ArgsProduct({{800}, {600}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(allActionsDrawnAndPaint)
    ->ArgsProduct({{324}, {276}, {0, 1}})
    ->ArgsProduct({{800}, {600}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(treeClickToPaintedPicture, compiled_in, false)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(treeClickToPaintedPicture, all_actions, true)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::OffscreenUnlessGiven);
}
