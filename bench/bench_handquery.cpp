// Asking a chart about a hand: the two speed goals.
//
// Hovering: the pointer coming to rest on a cell of the shown chart, from
// the help event to the tooltip shown and painted (the cell under the point,
// the hand's answer, the tooltip), one move per iteration, across all 169
// cells in turn. Goal: under 1 ms per move. The lookup alone (cell and
// answer text, no widget) is measured beside it.
//
// The hand in every situation: the answers for all situations of the tree
// for one hand, and the same with the list filled and painted. Goal: under
// 5 ms. Beside it, asking with the list open (ring, answer, list, and both
// windows painted).
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_handquery

#include "WindowBench.h"
#include "app/ChartAsk.h"
#include "app/ChartImage.h"
#include "app/HandEverywhere.h"
#include "app/uMain.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/ChartCells.h"
#include "charts/HandQuery.h"
#include "core/ChartFit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHelpEvent>
#include <QTest>
#include <QToolTip>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int kRfiCo = 9;        // node id of RFI > CO
constexpr int kPusherTable = 51; // node id of Push > General > Push

rb::ChartAnswers builtInAnswers() {
    return rb::ChartAnswers(rb::builtInRanges(), rb::ChartBook::builtIn().pushFold());
}

// The centre of every cell as the picture area shows it now.
std::vector<QPoint> cellCentres(TFormMain& window, const QString& chart) {
    const rb::ChartCells cells = rb::ChartCells::forChart(builtInAnswers(), chart);
    std::vector<QPoint> centres;
    for (int hand = 0; hand < rb::kHandClassCount; ++hand)
        centres.push_back(rb::areaRectOf(cells.cell(hand), window.cxImageChart->drawnRect(),
                                         window.cxImageChart->picture().size())
                              .center()
                              .toPoint());
    return centres;
}

// Args: node id, Resize (0/1), large window (0/1).
void hoverAcrossPicture(benchmark::State& state) {
    const rbbench::SkipOnMessageBox boxes(state);
    TFormMain window;
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    if (state.range(2))
        window.resize(1100, 900);
    window.CheckBoxResize->setChecked(state.range(1) != 0);
    window.SelectNodeById(int(state.range(0)));
    QCoreApplication::processEvents();
    const std::vector<QPoint> centres = cellCentres(window, PockerObject->pFileName());
    size_t next = 0;
    int shown = 0;
    for (auto _ : state) {
        const QPoint point = centres[next];
        next = (next + 1) % centres.size();
        QHelpEvent help(QEvent::ToolTip, point, window.cxImageChart->mapToGlobal(point));
        QCoreApplication::sendEvent(window.cxImageChart, &help);
        QCoreApplication::processEvents();
        shown += QToolTip::isVisible();
    }
    if (shown < state.iterations())
        state.SkipWithError("a move showed no tooltip");
}

// The cell under the point and the answer's text, without widgets.
void hoverLookup(benchmark::State& state) {
    const QString chart = QStringLiteral("C1_RFI_CO");
    const rb::ChartAnswers answers = builtInAnswers();
    const rb::ChartCells cells = rb::ChartCells::forChart(answers, chart);
    const QSize picture = rb::chartPictureSize(chart);
    const QRect drawn = rb::fitPicture({324, 276}, picture, {});
    std::vector<QPoint> centres;
    for (int hand = 0; hand < rb::kHandClassCount; ++hand)
        centres.push_back(rb::areaRectOf(cells.cell(hand), drawn, picture).center().toPoint());
    size_t next = 0;
    for (auto _ : state) {
        const int cell = rb::cellAtAreaPoint(cells, centres[next], drawn, picture);
        next = (next + 1) % centres.size();
        benchmark::DoNotOptimize(rb::answerLines({answers.answer(chart, cell)}, 37, 20));
    }
}

void everywhereAnswers(benchmark::State& state) {
    const rb::ChartAnswers answers = builtInAnswers();
    int hand = 0;
    for (auto _ : state) {
        const std::vector<int> hands{hand};
        hand = (hand + 1) % rb::kHandClassCount;
        benchmark::DoNotOptimize(answers.everywhere(hands));
    }
}

// The list for one hand: its answers in every situation, the list filled
// with them, and painted.
void everywhereListFilled(benchmark::State& state) {
    const rb::ChartAnswers answers = builtInAnswers();
    THandEverywhere list(nullptr);
    if (!rbbench::showAndWait(list))
        return state.SkipWithError("the list was not shown");
    int hand = 0;
    for (auto _ : state) {
        const std::vector<int> hands{hand};
        list.showRows(rb::handName(hand), {hands}, answers.everywhere(hands));
        hand = (hand + 1) % rb::kHandClassCount;
        QCoreApplication::processEvents();
    }
    if (list.list()->topLevelItemCount() != int(answers.everywhere(std::vector<int>{0}).size()))
        state.SkipWithError("the list does not hold every situation");
}

// Asking with the list open, from the typed text: the hand read, its ring
// and answer on the chart, the list filled anew, and the window and the
// list painted.
void askWithListOpen(benchmark::State& state) {
    TFormMain window;
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    window.SelectNodeById(kRfiCo);
    TChartAsk& ask = *window.chartAsk();
    ask.ask(QStringLiteral("AA"));
    ask.openEverywhere();
    QCoreApplication::processEvents();
    int hand = 0;
    for (auto _ : state) {
        ask.ask(rb::handName(hand));
        hand = (hand + 1) % rb::kHandClassCount;
        QCoreApplication::processEvents();
    }
    if (ask.everywhere()->list()->topLevelItemCount() == 0)
        state.SkipWithError("the list stayed empty");
}

} // namespace

BENCHMARK(hoverAcrossPicture)
    ->ArgNames({"node", "resize", "large"})
    ->Args({kRfiCo, 0, 0})
    ->Args({kRfiCo, 1, 1})
    ->Args({kPusherTable, 0, 0})
    ->Args({kPusherTable, 1, 1})
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(hoverLookup)->Unit(benchmark::kMicrosecond);
BENCHMARK(everywhereAnswers)->Unit(benchmark::kMicrosecond);
BENCHMARK(everywhereListFilled)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(askWithListOpen)->UseRealTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::OffscreenUnlessGiven);
}
