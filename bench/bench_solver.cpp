// Speed of the hand evaluator, the exact equity and the push/fold solver.
//   bench_solver --benchmark_filter=Evaluate   the evaluator alone
//   bench_solver --benchmark_filter=PushFold   the push/fold solver alone

#include "core/StackDepth.h"
#include "poker/Equity.h"
#include "poker/EquityTable.h"
#include "poker/ExactPushFold.h"
#include "poker/HandEvaluator.h"
#include "poker/PushFold.h"

#include <benchmark/benchmark.h>

#include <array>
#include <numeric>
#include <random>
#include <vector>

using namespace rb::poker;

namespace {

// 1,048,576 hands, so the deal below holds 7,340,032 cards.
constexpr int kRandomHands = 1 << 20;

// Hands lie end to end: hand i is the seven cards from index i * 7 on. The fixed seed gives every
// run the same deal, so its times can be compared.
std::vector<Card> randomSevenCardHands() {
    std::mt19937 rng(42);
    std::array<Card, kDeckSize> deck{};
    std::iota(deck.begin(), deck.end(), Card(0));
    std::vector<Card> cards;
    cards.reserve(kRandomHands * 7);
    for (int i = 0; i < kRandomHands; ++i) {
        // A shuffle of the first seven places only: place k takes a card from k to the deck's end,
        // so a card already dealt cannot come again. The deck is not put back in order between
        // hands; it stays a permutation, which is all the next deal needs.
        for (int k = 0; k < 7; ++k) {
            std::uniform_int_distribution<int> pick(k, kDeckSize - 1);
            std::swap(deck[k], deck[pick(rng)]);
            cards.push_back(deck[k]);
        }
    }
    return cards;
}

void BM_EvaluateRandomArrays(benchmark::State& state) {
    const HandEvaluator& eval = HandEvaluator::instance();
    // Dealt before the timed loop, so the random numbers cost nothing in the result.
    const std::vector<Card> cards = randomSevenCardHands();
    for (auto _ : state) {
        unsigned sum = 0;
        for (int i = 0; i < kRandomHands; ++i)
            sum += eval.evaluate7(&cards[i * 7]);
        // Using the sum keeps the compiler from dropping the evaluations; it may wrap, as its
        // value is not read.
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kRandomHands);
}
BENCHMARK(BM_EvaluateRandomArrays)->Unit(benchmark::kMillisecond);

// All 133,784,560 seven-card hands, one card added per level.
void BM_EvaluateEnumeration(benchmark::State& state) {
    const HandEvaluator& eval = HandEvaluator::instance();
    std::int64_t hands = 0;
    for (auto _ : state) {
        unsigned sum = 0;
        // Each loop starts one past the card above it, so a set of seven cards comes up once, in
        // rising order. The partial hands are kept per level, and the innermost loop pays for one
        // addition and one evaluation.
        for (int a = 0; a < kDeckSize; ++a) {
            const Hand h1 = Hand() + Card(a);
            for (int b = a + 1; b < kDeckSize; ++b) {
                const Hand h2 = h1 + Card(b);
                for (int c = b + 1; c < kDeckSize; ++c) {
                    const Hand h3 = h2 + Card(c);
                    for (int d = c + 1; d < kDeckSize; ++d) {
                        const Hand h4 = h3 + Card(d);
                        for (int e = d + 1; e < kDeckSize; ++e) {
                            const Hand h5 = h4 + Card(e);
                            for (int f = e + 1; f < kDeckSize; ++f) {
                                const Hand h6 = h5 + Card(f);
                                for (int g = f + 1; g < kDeckSize; ++g)
                                    sum += eval.evaluate(h6 + Card(g));
                            }
                        }
                    }
                }
            }
        }
        benchmark::DoNotOptimize(sum);
        // 52 choose 7, counted per pass rather than in the inner loop. The total needs 64 bits: 17
        // passes already make 2,274,337,520, past the range of a 32-bit int.
        hands += 133784560;
    }
    state.SetItemsProcessed(hands);
}
BENCHMARK(BM_EvaluateEnumeration)->Unit(benchmark::kMillisecond);

// One class against another, every combination pair exactly.
void BM_ClassMatchup(benchmark::State& state) {
    // 12 offsuit combinations against 4 suited ones with no rank in common: 48 pairs, none ruled
    // out by a shared card.
    const HandSpec hero = parseHandSpec("AKo");
    const HandSpec villain = parseHandSpec("QJs");
    for (auto _ : state)
        benchmark::DoNotOptimize(handOutcome(hero, villain));
}
BENCHMARK(BM_ClassMatchup)->Unit(benchmark::kMillisecond);

void BM_SpecificMatchup(benchmark::State& state) {
    // The text names both cards, so the first combination is the one meant.
    const HoleCards hero = parseHandSpec("AhKh").combos.front();
    const HoleCards villain = parseHandSpec("QsQd").combos.front();
    for (auto _ : state)
        benchmark::DoNotOptimize(exactOutcome(hero, villain));
}
BENCHMARK(BM_SpecificMatchup)->Unit(benchmark::kMicrosecond);

void BM_EquityTable(benchmark::State& state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(computeEquityTable(static_cast<int>(state.range(0))));
}
// A single pass by the wall clock; the 2 arrives in the function as state.range(0).
BENCHMARK(BM_EquityTable)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

const EquityTable& committedTable() {
    // Read at the first call and kept to the end of the process; later calls do not touch the
    // file. RB_CHARTS_DIR has to be a string literal, since it is joined to the file name at
    // compile time.
    static const EquityTable table =
        readEquityTable(QStringLiteral(RB_CHARTS_DIR "/equity169.csv"));
    return table;
}

// Both ends are included: 10 to 200 gives 191 stacks. A first stack above the last gives none.
std::vector<int> stacksFromTo(int first, int last) {
    std::vector<int> stacks;
    for (int stack = first; stack <= last; ++stack)
        stacks.push_back(stack);
    return stacks;
}

// The index is the place of the ante among the benchmark's arguments, 1 where the stack comes
// first and 0 where the ante stands alone. The argument's value then picks the rule, unchecked, so
// it must lie within kAnteRules.
Ante anteArgument(const benchmark::State& state, int index) {
    return kAnteRules[static_cast<std::size_t>(state.range(index))].ante;
}

void anteLabel(benchmark::State& state, int index) {
    state.SetLabel(std::string("ante ") + kAnteRules[std::size_t(state.range(index))].name);
}

// Every stack from 1.0 to 20.0 bb, from the committed equity table.
void BM_PushFoldSolve(benchmark::State& state) {
    const std::vector<int> grid = stacksFromTo(kFirstStack, kLastStack);
    for (auto _ : state)
        benchmark::DoNotOptimize(solveStacks(committedTable(), grid));
}
BENCHMARK(BM_PushFoldSolve)->Unit(benchmark::kMillisecond);

// One stack as the window asks for it: arguments stack (tenths of a big
// blind) and ante (0 none, 1 10%, 2 12.5%, 3 bb); one thread.
void BM_PushFoldOneStack(benchmark::State& state) {
    const int stack = static_cast<int>(state.range(0));
    const Ante ante = anteArgument(state, 1);
    for (auto _ : state)
        benchmark::DoNotOptimize(solveStack(committedTable(), stack, ante));
    anteLabel(state, 1);
}
// Every stack with every ante, 16 runs; {75, 2} is 7.5 bb with the 12.5% ante.
BENCHMARK(BM_PushFoldOneStack)
    ->ArgsProduct({{75, 200, 500, 1000}, {0, 1, 2, 3}})
    ->Unit(benchmark::kMillisecond);

// The whole range of the exact charts, 1.0 to 100.0 bb, for one ante, on
// two threads.
void BM_PushFoldAllStacks(benchmark::State& state) {
    const std::vector<int> stacks = stacksFromTo(kSmallestStack, kLargestStack);
    const Ante ante = anteArgument(state, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(solveStacks(committedTable(), stacks, ante, 2));
    anteLabel(state, 0);
}
// One run for each ante, 0 to 3 inclusive. Wall time is used because the work is spread over
// threads.
BENCHMARK(BM_PushFoldAllStacks)
    ->DenseRange(0, 3)
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

// What the first exact chart costs on top of its solve: the compiled-in
// equity table decompressed and read.
void BM_PushFoldCompiledTable(benchmark::State& state) {
    // Read afresh in each pass, not through committedTable(), which would do the work only once.
    for (auto _ : state)
        benchmark::DoNotOptimize(readEquityTable(QStringLiteral(":/poker/equity169.csv")));
}
BENCHMARK(BM_PushFoldCompiledTable)->Unit(benchmark::kMillisecond);

} // namespace

// Defines main, so it has to stand outside the unnamed namespace.
BENCHMARK_MAIN();
