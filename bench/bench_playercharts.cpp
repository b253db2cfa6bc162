// The player's own charts against the compiled-in ones.
//
// Drawing a hand-grid chart from its range at run time and painting it in
// the picture area, beside loading the compiled-in picture of the same
// chart and painting it: at the window's design size (324 x 276) and at
// 800 x 600, Resize off and on.
//
// A click on a tree node to the painted chart with range files replacing
// both charts clicked in turn: once their pictures are drawn (every later
// click), and with the pictures drawn anew at every click (the first click
// after a range file changed); beside the same clicks on compiled-in charts.
// Goal: under one frame, 16 ms.
//
// Reading a range folder of 1 MB and of 10 MB, of valid entries (solver
// exports: every line an entry's, 1,326 weighted combinations to an
// entry, 56 entries to a megabyte file) and of bad ones (lines naming no
// chart, "X000000 = AA"): the whole reading; and the time from a click on
// a tree node to the painted chart while such a reading runs off the
// window's thread. Goal: the reading in proportion to the size, the click
// under one frame throughout.
//
//   QT_QPA_PLATFORM=offscreen build-bench/bin/bench_playercharts

#include "WindowBench.h"
#include "app/ChartImage.h"
#include "app/PlayerCharts.h"
#include "app/SituationTree.h"
#include "app/uMain.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "engine/uRangebookObject.h"
#include "hands/RangeNotation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <benchmark/benchmark.h>

namespace {

const QString kChart = QStringLiteral("C1_RFI_BU");

QString areaLabel(const QSize& size, bool resize) {
    return QStringLiteral("%1 %2x%3 %4")
        .arg(kChart)
        .arg(size.width())
        .arg(size.height())
        .arg(resize ? "resize on" : "resize off");
}

// The picture area at a size, and a screen to paint it on.
struct Area {
    explicit Area(const benchmark::State& state)
        : size(int(state.range(0)), int(state.range(1))),
          screen(size, QImage::Format_ARGB32_Premultiplied) {
        area.resize(size);
        area.setStretch(state.range(2) != 0);
    }
    void paint() {
        area.render(&screen);
        benchmark::DoNotOptimize(screen.constBits());
    }
    QSize size;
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
    state.SetLabel(areaLabel(area.size, state.range(2) != 0).toStdString());
}

void drawnFromRangeAndPaint(benchmark::State& state) {
    const rb::RangeWeights range = *rb::ChartBook::builtIn().range(kChart);
    const QSize pictureSize = rb::chartPictureSize(kChart);
    // The fonts are loaded once, at the first picture.
    rb::renderHandGrid(range, rb::PictureLanguage::Russian, pictureSize);
    Area area(state);
    for (auto _ : state) {
        area.area.setPicture(rb::renderHandGrid(range, rb::PictureLanguage::Russian, pictureSize));
        area.paint();
    }
    state.SetLabel(areaLabel(area.size, state.range(2) != 0).toStdString());
}

enum class Charts { CompiledIn, PlayerDrawn, PlayerDrawnEveryClick };

// RFI > EP and RFI > MP clicked in turn, from a program folder whose range
// file replaces both (swapping their ranges) unless the compiled-in charts
// are asked for.
void treeClickToPaintedChart(benchmark::State& state, Charts charts) {
    const rbbench::SkipOnMessageBox boxes(state);
    QTemporaryDir programDir;
    if (charts != Charts::CompiledIn) {
        QDir(programDir.path()).mkdir(QStringLiteral("ranges"));
        QFile file(programDir.filePath(QStringLiteral("ranges/swap.txt")));
        if (!file.open(QIODevice::WriteOnly))
            return state.SkipWithError("cannot write the range file");
        const rb::ChartBook& book = rb::ChartBook::builtIn();
        file.write(("C1_RFI_EP = " + rb::formatRangeText(*book.range("C1_RFI_MP")) +
                    "\nC1_RFI_MP = " + rb::formatRangeText(*book.range("C1_RFI_EP")) + "\n")
                       .toUtf8());
    }
    TFormMain window(programDir.path());
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    TSituationTree& tree = *window.TreeViewAction;
    QTreeWidgetItem* nodes[] = {tree.nodeAt(11), tree.nodeAt(12)}; // RFI > EP, RFI > MP
    nodes[0]->parent()->setExpanded(true);
    QCoreApplication::processEvents();
    rbbench::PaintCounter paints;
    window.cxImageChart->installEventFilter(&paints);
    int turn = 0;
    for (auto _ : state) {
        if (charts == Charts::PlayerDrawnEveryClick) {
            state.PauseTiming();
            window.playerCharts()->ranges().reload(); // forgets the drawn pictures
            state.ResumeTiming();
        }
        const QPoint row = tree.visualItemRect(nodes[turn ^= 1]).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row);
        QCoreApplication::processEvents();
    }
    if (paints.count < state.iterations())
        state.SkipWithError("the chart was not painted after every click");
    if (charts != Charts::CompiledIn &&
        !window.playerCharts()->ranges().playerRange(QStringLiteral("C1_RFI_EP")))
        state.SkipWithError("the range file was not read");
}

// ---- reading the range folder ----

enum class Content { Valid, Bad };

// One megabyte file of the content asked for.
QByteArray megabyteOf(Content content) {
    QByteArray out;
    if (content == Content::Bad) {
        for (int i = 0; out.size() < (1 << 20); ++i)
            out += "X" + QByteArray::number(1000000 + i) + " = AA\n";
        return out;
    }
    static const char ranks[] = "AKQJT98765432", suits[] = "shdc";
    QByteArray combos;
    int n = 0;
    for (int a = 0; a < 52; ++a) {
        for (int b = a + 1; b < 52; ++b) {
            combos += (n % 8 == 0 ? ",\n    " : ", ") + QByteArray(1, ranks[a / 4]) + suits[a % 4] +
                      ranks[b / 4] + suits[b % 4] + ":0." + QByteArray::number(1 + n % 9);
            ++n;
        }
    }
    const QStringList charts = rb::ChartBook::builtIn().chartNames();
    for (const QString& chart : charts) {
        if (rb::PlayerRanges::isEditable(chart))
            out += "# solver export\n" + chart.toUtf8() + " =" + combos.mid(1) + "\n";
    }
    return out;
}

// A program folder whose range folder holds `megabytes` files of a megabyte.
struct RangeFolder {
    RangeFolder(int megabytes, Content content) {
        QDir(program.path()).mkdir(QStringLiteral("ranges"));
        const QByteArray file = megabyteOf(content);
        for (int i = 0; i < megabytes; ++i) {
            QFile out(program.filePath(QStringLiteral("ranges/export%1.txt").arg(i)));
            ok = ok && out.open(QIODevice::WriteOnly) && out.write(file) == file.size();
        }
        bytes = qint64(file.size()) * megabytes;
    }
    QTemporaryDir program;
    qint64 bytes = 0;
    bool ok = true;
};

void readRangeFolder(benchmark::State& state, Content content) {
    const RangeFolder folder(int(state.range(0)), content);
    if (!folder.ok)
        return state.SkipWithError("cannot write the range files");
    rb::PlayerRanges ranges(rb::PlayerRanges::folderIn(folder.program.path()));
    for (auto _ : state)
        ranges.reload();
    state.SetBytesProcessed(state.iterations() * folder.bytes);
    state.counters["problems"] = double(ranges.problems().size() + ranges.unlistedProblems());
}

// The time from a click to the painted chart, the folder being read anew
// in the background at every click.
void clickDuringReading(benchmark::State& state, Content content) {
    const rbbench::SkipOnMessageBox boxes(state);
    const RangeFolder folder(int(state.range(0)), content);
    if (!folder.ok)
        return state.SkipWithError("cannot write the range files");
    TFormMain window(folder.program.path());
    if (!rbbench::showAndWait(window))
        return state.SkipWithError("the window was not shown");
    rb::PlayerRanges& ranges = window.playerCharts()->ranges();
    TSituationTree& tree = *window.TreeViewAction;
    QTreeWidgetItem* nodes[] = {tree.nodeAt(11), tree.nodeAt(12)}; // RFI > EP, RFI > MP
    nodes[0]->parent()->setExpanded(true);
    QCoreApplication::processEvents();
    rbbench::PaintCounter paints;
    window.cxImageChart->installEventFilter(&paints);
    int turn = 0, clicksDuringReading = 0;
    for (auto _ : state) {
        state.PauseTiming();
        while (ranges.isReading())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
        ranges.reloadInBackground();
        const int painted = paints.count;
        state.ResumeTiming();
        const QPoint row = tree.visualItemRect(nodes[turn ^= 1]).center();
        QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::NoModifier, row);
        while (paints.count == painted)
            QCoreApplication::processEvents();
        state.PauseTiming();
        clicksDuringReading += ranges.isReading();
        state.ResumeTiming();
    }
    state.counters["answered_while_reading"] =
        benchmark::Counter(clicksDuringReading, benchmark::Counter::kAvgIterations);
}

} // namespace

// Process CPU time: Qt scales large pictures on worker threads, and the
// machine the benchmark runs on may be busy, which inflates wall time.
BENCHMARK(compiledInLoadAndPaint)
    ->ArgsProduct({{324}, {276}, {0, 1}})
    ->ArgsProduct({{800}, {600}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(drawnFromRangeAndPaint)
    ->ArgsProduct({{324}, {276}, {0, 1}})
    ->ArgsProduct({{800}, {600}, {0, 1}})
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(treeClickToPaintedChart, compiled_in, Charts::CompiledIn)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(treeClickToPaintedChart, player_drawn, Charts::PlayerDrawn)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(treeClickToPaintedChart, player_drawn_every_click, Charts::PlayerDrawnEveryClick)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK_CAPTURE(readRangeFolder, valid, Content::Valid)
    ->Arg(1)
    ->Arg(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(readRangeFolder, bad, Content::Bad)
    ->Arg(1)
    ->Arg(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clickDuringReading, valid, Content::Valid)
    ->Arg(1)
    ->Arg(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(clickDuringReading, bad, Content::Bad)
    ->Arg(1)
    ->Arg(10)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char* argv[]) {
    return rbbench::runWindowBenchmarks(argc, argv, rbbench::Platform::OffscreenUnlessGiven);
}
