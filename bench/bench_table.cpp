// Speed of the table push/fold solver, from the committed equity tables
// (read once, outside the timing), on two threads as the window would run
// it:
//   bench_table --benchmark_filter=Table
// On a machine shared with other work the wall time says more about the
// others than about the solver: the counter cpu_s is the CPU time of every
// thread of the solve, per solve.

#include "poker/TablePushFold.h"

#include <benchmark/benchmark.h>

#include <algorithm>

#include <ctime>

using namespace rb::poker;

namespace {

const EquityTable& committedTable() {
    static const EquityTable table =
        readEquityTable(QStringLiteral(RB_CHARTS_DIR "/equity169.csv"));
    return table;
}

double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + 1e-9 * double(now.tv_nsec);
}

const ThreeWayTable& committedThreeWay() {
    static const ThreeWayTable table =
        readThreeWayTable(QStringLiteral(RB_CHARTS_DIR "/equity3.bin"));
    return table;
}

void solve(benchmark::State& state, const TableSpot& spot) {
    TableSolveOptions options;
    options.threads = 2;
    committedTable();
    committedThreeWay();
    TableSolution solution;
    const double cpuBefore = processCpuSeconds();
    for (auto _ : state) {
        solution = solveTable(spot, committedTable(), committedThreeWay(), options);
        benchmark::DoNotOptimize(solution);
    }
    state.counters["cpu_s"] = (processCpuSeconds() - cpuBefore) /
                              double(std::max<benchmark::IterationCount>(1, state.iterations()));
    state.counters["accuracy"] = solution.accuracy;
    state.counters["iterations"] = solution.iterations;
}

TableSpot spotOf(std::vector<double> stacks, Ante ante = Ante::None,
                 std::vector<double> payouts = {}) {
    TableSpot spot;
    spot.stacks = std::move(stacks);
    spot.ante = tableAnte(ante);
    spot.payouts = std::move(payouts);
    return spot;
}

void BM_TableHeadsUp(benchmark::State& state) {
    solve(state, spotOf({10, 10}));
}
BENCHMARK(BM_TableHeadsUp)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableThreeHanded(benchmark::State& state) {
    solve(state, spotOf({10, 10, 10}));
}
BENCHMARK(BM_TableThreeHanded)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableThreeHandedAntes(benchmark::State& state) {
    solve(state, spotOf({10, 10, 10}, Ante::TwelveAndHalfPercent));
}
BENCHMARK(BM_TableThreeHandedAntes)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableThreeHandedIcm(benchmark::State& state) {
    solve(state, spotOf({10, 10, 10}, Ante::None, {50, 30, 20}));
}
BENCHMARK(BM_TableThreeHandedIcm)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableSixHandedChips(benchmark::State& state) {
    solve(state, spotOf({10, 10, 10, 10, 10, 10}));
}
BENCHMARK(BM_TableSixHandedChips)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TableSixHandedIcmUnequal(benchmark::State& state) {
    solve(state, spotOf({8, 12, 15, 10, 20, 6}, Ante::TwelveAndHalfPercent, {50, 30, 20}));
}
BENCHMARK(BM_TableSixHandedIcmUnequal)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
