// Push/fold at a whole table: tournament equity worked out by hand, the
// winner-takes-all identity, side pots and dead antes settled by hand, the
// three-way table against fresh deals, a pot of three followed class by
// class against one summed afresh and by hand, the heads-up solution against the
// exact one, symmetric spots, early seats as players are added, calls
// seldom reached against fresh deals, and the solve's progress and
// cancelling.

#include "hands/HandRange.h"
#include "poker/CompiledThreeWay.h"
#include "poker/Icm.h"
#include "poker/MultiwayEquity.h"
#include "poker/PushFold.h"
#include "poker/TablePushFold.h"

#include <QtTest>

#include <atomic>
#include <cmath>

Q_DECLARE_METATYPE(rb::poker::TableSpot)

using namespace rb::poker;
using rb::handCombos;
using rb::handIndexByName;
using rb::kHandClassCount;

namespace {

const EquityTable& committedTable() {
    static const EquityTable table =
        readEquityTable(QStringLiteral(RB_SOURCE_DIR "/charts/equity169.csv"));
    return table;
}

const ThreeWayTable& committedThreeWay() {
    static const ThreeWayTable table =
        readThreeWayTable(QStringLiteral(RB_SOURCE_DIR "/charts/equity3.bin"));
    return table;
}

TableSpot equalStacks(int players, double stack, Ante ante = Ante::None) {
    TableSpot spot;
    spot.stacks.assign(players, stack);
    spot.ante = tableAnte(ante);
    return spot;
}

const TableTerminal& terminalOf(const TableGame& game, int shover, unsigned callers) {
    for (const TableTerminal& t : game.terminals()) {
        if (t.shover == shover && t.callers == callers)
            return t;
    }
    qFatal("no such terminal");
}

double share(const Strategy& s) {
    double combos = 0;
    for (int h = 0; h < kHandClassCount; ++h)
        combos += s[h] * handCombos(h);
    return combos / rb::kTotalCombos;
}

struct Solved {
    TableSpot spot;
    TableSolution solution;
};

// Solves each spot once for the whole run.
const TableSolution& solved(const TableSpot& spot) {
    static std::vector<Solved> done;
    for (const Solved& s : done) {
        if (s.spot.stacks == spot.stacks && s.spot.payouts == spot.payouts &&
            s.spot.ante.each == spot.ante.each && s.spot.ante.bigBlind == spot.ante.bigBlind)
            return s.solution;
    }
    TableSolveOptions options;
    options.threads = 2;
    done.push_back({spot, solveTable(spot, committedTable(), committedThreeWay(), options)});
    return done.back().solution;
}

int nodeOf(const TableSolution& s, int seat, int shover, unsigned callers = 0) {
    for (std::size_t i = 0; i < s.nodes.size(); ++i) {
        const TableNode& n = s.nodes[i];
        if (n.seat == seat && n.shover == shover && n.callers == callers)
            return static_cast<int>(i);
    }
    return -1;
}

// The mean result of each class of `seat` played in `spot`'s strategies, in
// the showdown of `terminal`, from fresh deals (another seed than the
// solver's): the classes played get `deals` each, the others none.
ClassWeights showdownMeans(const TableGame& game, const TableSolution& s,
                           const TableTerminal& terminal, int seat, int deals) {
    ShowdownRequest request;
    request.seats = terminal.inPot;
    request.seed = 777;
    request.seatMeans = false;
    const Strategy& own = s.strategies[terminal.nodeOf[seat]];
    for (int in : terminal.inPot) {
        ClassWeights range;
        range.fill(1.0);
        if (terminal.nodeOf[in] >= 0)
            std::copy(s.strategies[terminal.nodeOf[in]].begin(),
                      s.strategies[terminal.nodeOf[in]].end(), range.begin());
        request.ranges.push_back(range);
        std::array<int, kHandClassCount> samples{};
        for (int h = 0; h < kHandClassCount && in == seat; ++h)
            samples[h] = own[h] > 0 ? deals : 0;
        request.samples.push_back(samples);
    }
    request.payoffs = [&game, &terminal](const std::vector<int>& strengths) {
        return game.payoffs(terminal, strengths);
    };
    const auto p = std::find(terminal.inPot.begin(), terminal.inPot.end(), seat);
    return sampleShowdowns(request).meanPayoff[std::size_t(p - terminal.inPot.begin())];
}
} // namespace

class TestTablePushFold : public QObject {
    Q_OBJECT

private slots:
    void icmByHand_data();
    void icmByHand();
    void winnerTakesAllIsChips();
    void spotErrors_data();
    void spotErrors();
    void sidePotsByHand_data();
    void sidePotsByHand();
    void allInByPosting();
    void threeWayTableAgainstDeals();
    void threeWaySumsFollowRanges();
    void compiledThreeWayTableIsTheFile();
    void headsUpEqualsExact_data();
    void headsUpEqualsExact();
    void symmetricSpots();
    void morePlayersNeverWidenTheFirstSeat();
    void accuracyReached_data();
    void accuracyReached();
    void seldomDecisionsPlayNoClearLoss();
    void fewDealsOfOneOutcomeKeepASpread();
    void progressAndCancel();
};

// Malmuth-Harville worked out on paper: with stacks 50/30/20 the first
// place goes 0.5/0.3/0.2, the second e.g. to A after B (0.3 * 50/70) or
// after C (0.2 * 50/80).
void TestTablePushFold::icmByHand_data() {
    QTest::addColumn<std::vector<double>>("stacks");
    QTest::addColumn<std::vector<double>>("start");
    QTest::addColumn<std::vector<double>>("payouts");
    QTest::addColumn<std::vector<double>>("expected");
    QTest::newRow("three survivors")
        << std::vector<double>{50, 30, 20} << std::vector<double>{50, 30, 20}
        << std::vector<double>{50, 30, 20} << std::vector<double>{0.3839286, 0.3275, 0.2885714};
    QTest::newRow("one busted") << std::vector<double>{60, 0, 40} << std::vector<double>{30, 20, 50}
                                << std::vector<double>{50, 30, 20}
                                << std::vector<double>{0.42, 0.2, 0.38};
    QTest::newRow("two busted, larger start first")
        << std::vector<double>{100, 0, 0} << std::vector<double>{40, 35, 25}
        << std::vector<double>{50, 30, 20} << std::vector<double>{0.5, 0.3, 0.2};
    QTest::newRow("two busted from equal stacks share")
        << std::vector<double>{100, 0, 0} << std::vector<double>{40, 30, 30}
        << std::vector<double>{50, 30, 20} << std::vector<double>{0.5, 0.25, 0.25};
    QTest::newRow("two places of four")
        << std::vector<double>{25, 25, 25, 25} << std::vector<double>{25, 25, 25, 25}
        << std::vector<double>{70, 30} << std::vector<double>{0.25, 0.25, 0.25, 0.25};
}

void TestTablePushFold::icmByHand() {
    QFETCH(std::vector<double>, stacks);
    QFETCH(std::vector<double>, start);
    QFETCH(std::vector<double>, payouts);
    QFETCH(std::vector<double>, expected);
    const std::vector<double> equity = icmEquities(stacks, start, payouts);
    for (std::size_t i = 0; i < expected.size(); ++i)
        QVERIFY2(std::abs(equity[i] - expected[i]) < 1e-6, qPrintable(QString::number(i)));
}

// With one prize the pool goes to whoever ends with all the chips, which a
// player does with the chance of its share of them: prize money is chips.
// Checked on every result of a table with side pots and antes, and on the
// solved strategies.
void TestTablePushFold::winnerTakesAllIsChips() {
    TableSpot chips;
    chips.stacks = {7, 12, 25, 9};
    chips.ante = tableAnte(Ante::TwelveAndHalfPercent);
    TableSpot prize = chips;
    prize.payouts = {100};
    const TableGame chipGame(chips), prizeGame(prize);
    const double total = 7 + 12 + 25 + 9;
    for (const TableTerminal& t : chipGame.terminals()) {
        std::vector<int> strengths(t.inPot.size());
        for (int order = 0; order < 6; ++order) {
            for (std::size_t i = 0; i < strengths.size(); ++i)
                strengths[i] = static_cast<int>((i * 7 + order) % 3);
            const SeatPayoffs inChips = chipGame.payoffs(t, strengths);
            const SeatPayoffs inPrize = prizeGame.payoffs(t, strengths);
            for (int seat = 0; seat < chipGame.players(); ++seat) {
                QVERIFY(std::abs(inPrize[seat] - (chips.stacks[seat] + inChips[seat]) / total) <
                        1e-12);
            }
        }
    }
    // Any strategies gain the same by deviating, in chips over all chips:
    // the solved ones with the button shoving every hand, far from an
    // equilibrium.
    TableSpot three = equalStacks(3, 8);
    TableSpot threePrize = three;
    threePrize.payouts = {100};
    std::vector<Strategy> strategies = solved(three).strategies;
    strategies[TableGame(three).nodeIndex(0, -1, 0)].fill(1.0);
    const std::vector<double> inChips =
        tableSeatGains(three, committedTable(), committedThreeWay(), strategies);
    const std::vector<double> inPrize =
        tableSeatGains(threePrize, committedTable(), committedThreeWay(), strategies);
    QVERIFY(inChips[0] > 0.1);
    for (int seat = 0; seat < 3; ++seat)
        QVERIFY(std::abs(inPrize[seat] * 24 - inChips[seat]) < 1e-9);
}

void TestTablePushFold::spotErrors_data() {
    QTest::addColumn<std::vector<double>>("stacks");
    QTest::addColumn<std::vector<double>>("payouts");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative stack") << std::vector<double>{10, -5, 10} << std::vector<double>{}
                                    << "a stack cannot be negative: -5";
    QTest::newRow("payouts short") << std::vector<double>{10, 10, 10} << std::vector<double>{50, 30}
                                   << "the payouts add up to 80, not 100";
    QTest::newRow("more places than players")
        << std::vector<double>{10, 10} << std::vector<double>{50, 30, 20}
        << "3 places paid but only 2 players";
    QTest::newRow("one player") << std::vector<double>{10} << std::vector<double>{}
                                << "a table has 2 to 9 players, not 1";
}

void TestTablePushFold::spotErrors() {
    QFETCH(std::vector<double>, stacks);
    QFETCH(std::vector<double>, payouts);
    QFETCH(QString, message);
    TableSpot spot;
    spot.stacks = stacks;
    spot.payouts = payouts;
    try {
        checkTableSpot(spot);
        QFAIL("accepted");
    } catch (const TableSpotError& e) {
        QCOMPARE(e.message(), message);
    }
}

// Final stacks settled on paper. Seats BU, SB, BB unless named.
void TestTablePushFold::sidePotsByHand_data() {
    QTest::addColumn<std::vector<double>>("stacks");
    QTest::addColumn<int>("ante");
    QTest::addColumn<int>("shover");
    QTest::addColumn<unsigned>("callers");
    QTest::addColumn<std::vector<int>>("strengths");
    QTest::addColumn<std::vector<double>>("expected");
    // Main pot 3 x 5 to BU, side pot 2 x 5 to SB, BB's last 10 returned.
    QTest::newRow("short stack best")
        << std::vector<double>{5, 10, 20} << 0 << 0 << 6u << std::vector<int>{2, 1, 0}
        << std::vector<double>{15, 10, 10};
    QTest::newRow("big stack best") << std::vector<double>{5, 10, 20} << 0 << 0 << 6u
                                    << std::vector<int>{1, 0, 2} << std::vector<double>{0, 0, 35};
    // BU and SB split the main pot; SB takes the side pot.
    QTest::newRow("main pot split")
        << std::vector<double>{5, 10, 20} << 0 << 0 << 6u << std::vector<int>{2, 2, 0}
        << std::vector<double>{7.5, 17.5, 10};
    // 12.5% antes: 0.375 dead in the main pot; the folded small blind's
    // 0.5 too. BU 4.875 live against BB's 9.875: main 2 x 4.875 + 0.875.
    QTest::newRow("antes and a folded blind")
        << std::vector<double>{5, 10, 10} << 2 << 0 << 4u << std::vector<int>{1, 0}
        << std::vector<double>{10.625, 9.375, 5};
    // Heads-up big-blind ante at 10 bb: the big blind has 9 live, the
    // shove is matched up to 9, the pot is 2 x 9 + 1 and 1 returns.
    QTest::newRow("big-blind ante, small blind wins")
        << std::vector<double>{10, 10} << 3 << 0 << 2u << std::vector<int>{1, 0}
        << std::vector<double>{20, 0};
    QTest::newRow("big-blind ante, big blind wins")
        << std::vector<double>{10, 10} << 3 << 0 << 2u << std::vector<int>{0, 1}
        << std::vector<double>{1, 19};
    // Everyone folds to the big blind: it takes the blinds and antes.
    QTest::newRow("walk") << std::vector<double>{10, 10, 10} << 2 << -1 << 0u << std::vector<int>{0}
                          << std::vector<double>{9.875, 9.375, 10.75};
}

void TestTablePushFold::sidePotsByHand() {
    QFETCH(std::vector<double>, stacks);
    QFETCH(int, ante);
    QFETCH(int, shover);
    QFETCH(unsigned, callers);
    QFETCH(std::vector<int>, strengths);
    QFETCH(std::vector<double>, expected);
    TableSpot spot;
    spot.stacks = stacks;
    spot.ante = tableAnte(kAnteRules[ante].ante);
    const TableGame game(spot);
    const std::vector<double> after =
        game.finalStacks(terminalOf(game, shover, callers), strengths);
    double before = 0, total = 0;
    for (std::size_t i = 0; i < stacks.size(); ++i) {
        QVERIFY2(std::abs(after[i] - expected[i]) < 1e-9,
                 qPrintable(QStringLiteral("seat %1: %2").arg(i).arg(after[i])));
        before += stacks[i];
        total += after[i];
    }
    QVERIFY(std::abs(before - total) < 1e-9); // no chip made or lost
}

// A big blind whose blind is its stack has no decision and is in every
// showdown; a shove against it is settled against its blind alone.
void TestTablePushFold::allInByPosting() {
    TableSpot spot;
    spot.stacks = {10, 0.8};
    const TableGame game(spot);
    QVERIFY(!game.acts(1));
    QCOMPARE(int(game.nodes().size()), 1);
    const TableTerminal& shove = terminalOf(game, 0, 0);
    QCOMPARE(int(shove.inPot.size()), 2);
    const std::vector<double> lost = game.finalStacks(shove, {0, 1});
    QVERIFY(std::abs(lost[0] - 9.2) < 1e-9 && std::abs(lost[1] - 1.6) < 1e-9);
}

// The shipped table against fresh deals for a few triples, the classes
// given in every order: each order's chance within what 1024 deals and
// rounding to 255ths allow.
void TestTablePushFold::threeWayTableAgainstDeals() {
    const ThreeWayTable& table = committedThreeWay();
    const std::vector<std::array<const char*, 3>> triples = {
        {"AA", "KK", "QQ"}, {"AKs", "QQ", "76s"}, {"72o", "T9s", "A5o"}};
    for (const auto& names : triples) {
        std::array<int, 3> c = {handIndexByName(QString::fromLatin1(names[0])),
                                handIndexByName(QString::fromLatin1(names[1])),
                                handIndexByName(QString::fromLatin1(names[2]))};
        ShowdownRequest request;
        request.seats = {0, 1, 2};
        for (int p = 0; p < 3; ++p) {
            ClassWeights only{};
            only[c[p]] = 1;
            request.ranges.push_back(only);
            request.samples.push_back({});
        }
        request.samples[0][c[0]] = 200000;
        // The first seat's outright wins, ties split as the table splits them.
        request.payoffs = [](const std::vector<int>& s) {
            const int best = std::max({s[0], s[1], s[2]});
            const int sharing = (s[0] == best) + (s[1] == best) + (s[2] == best);
            return SeatPayoffs{s[0] == best ? 1.0 / sharing : 0.0, 0.0, 0.0};
        };
        const ShowdownValues dealt = sampleShowdowns(request);
        const ThreeWayCell cell = table.cell(c[0], c[1], c[2]);
        const double fromTable = cell.orders[0] + cell.orders[1];
        QVERIFY2(std::abs(dealt.meanPayoff[0][c[0]] - fromTable) < 0.05,
                 qPrintable(QStringLiteral("%1 %2 %3: %4 vs %5")
                                .arg(names[0], names[1], names[2])
                                .arg(dealt.meanPayoff[0][c[0]])
                                .arg(fromTable)));
        // The same triple asked in another order gives the same chances.
        const ThreeWayCell turned = table.cell(c[2], c[0], c[1]);
        QVERIFY(std::abs(turned.orders[2] + turned.orders[3] - fromTable) < 1e-12);
        QCOMPARE(turned.combos, cell.combos);
    }
}

// A pot of three's sums made for three ranges, then followed class by class
// as the ranges move, equal the sums made afresh for the ranges reached, and
// both equal the table's cells weighed by hand.
void TestTablePushFold::threeWaySumsFollowRanges() {
    const ThreeWayTable& table = committedThreeWay();
    // Payoffs that differ by player and by order, so that a triple read in
    // the wrong order or paid to the wrong player shows.
    ThreeWayPotSums::Payoffs payoffs;
    for (int p = 0; p < 3; ++p) {
        for (int m = 0; m < kThreeWayOrders; ++m)
            payoffs[p][m] = (kOrders[m][p] + 1) * (p + 1) + 0.1 * m;
    }
    std::array<ThreeWayPotSums::Range, 3> ranges{};
    std::uint64_t state = 12345;
    for (auto& range : ranges) {
        for (double& w : range) {
            state = state * 6364136223846793005ull + 1442695040888963407ull;
            const int pick = int(state >> 59); // 0..31
            w = pick < 6 ? 1.0 : pick < 9 ? 0.25 * pick - 1.5 : 0.0;
        }
    }
    const int aa = handIndexByName(QStringLiteral("AA"));
    const int sevenTwo = handIndexByName(QStringLiteral("72o"));
    const int suited = handIndexByName(QStringLiteral("T9s"));
    ranges[1][aa] = ranges[2][aa] = 1.0; // a class two players hold at once
    ThreeWayPotSums followed(table, ranges, payoffs);
    struct Move {
        int player, hand;
        double weight;
    };
    // Out of a range, into one, up and down, and a class another player holds.
    const std::vector<Move> moves = {{0, aa, 1.0},       {1, aa, 0.0},    {2, sevenTwo, 0.6},
                                     {0, suited, 0.3},   {2, aa, 0.45},   {1, suited, 1.0},
                                     {0, sevenTwo, 0.0}, {0, suited, 0.0}};
    for (const Move& m : moves) {
        followed.move(table, m.player, m.hand, m.weight);
        ranges[m.player][m.hand] = m.weight;
    }
    const ThreeWayPotSums fresh(table, ranges, payoffs);
    for (int p = 0; p < 3; ++p) {
        for (int h = 0; h < kHandClassCount; ++h) {
            QCOMPARE(followed.weight(p, h), ranges[p][h]);
            QVERIFY2(std::abs(followed.met(p, h) - fresh.met(p, h)) < 1e-9 * (1 + fresh.met(p, h)),
                     qPrintable(QStringLiteral("player %1, %2").arg(p).arg(rb::handName(h))));
            QVERIFY(std::abs(followed.mean(p, h) - fresh.mean(p, h)) < 1e-9);
        }
    }
    // By hand: every pair of the others' classes, cell by cell, for every
    // class of the second player and a few of the others.
    std::vector<std::pair<int, int>> asked = {{0, aa}, {0, sevenTwo}, {2, suited}, {2, aa}};
    for (int h = 0; h < kHandClassCount; ++h)
        asked.emplace_back(1, h);
    for (const auto& [p, h] : asked) {
        const int q = p == 0 ? 1 : 0, r = p == 2 ? 1 : 2;
        double met = 0, paid = 0;
        for (int b = 0; b < kHandClassCount; ++b) {
            for (int c = 0; c < kHandClassCount; ++c) {
                std::array<int, 3> held{};
                held[p] = h;
                held[q] = b;
                held[r] = c;
                const ThreeWayCell cell = table.cell(held[0], held[1], held[2]);
                const double weight = cell.combos * ranges[q][b] * ranges[r][c];
                met += weight;
                for (int m = 0; m < kThreeWayOrders; ++m)
                    paid += weight * cell.orders[m] * payoffs[p][m];
            }
        }
        QVERIFY(std::abs(fresh.met(p, h) - met) <= 1e-9 * met);
        if (met == 0)
            continue;
        QVERIFY2(std::abs(fresh.mean(p, h) - paid / met) < 1e-9,
                 qPrintable(QStringLiteral("%1 vs %2").arg(fresh.mean(p, h)).arg(paid / met)));
    }
}

// The table the program carries is the committed file, byte for byte.
void TestTablePushFold::compiledThreeWayTableIsTheFile() {
    const ThreeWayTable& compiled = compiledThreeWayTable();
    const ThreeWayTable& file = committedThreeWay();
    QCOMPARE(compiled.samples(), file.samples());
    for (int i = 0; i < threeWayTriples(); ++i) {
        QCOMPARE(compiled.combos(i), file.combos(i));
        QVERIFY(std::equal(compiled.chances(i), compiled.chances(i) + kThreeWayOrders,
                           file.chances(i)));
    }
}

void TestTablePushFold::headsUpEqualsExact_data() {
    QTest::addColumn<int>("stack"); // tenths of a big blind
    QTest::addColumn<bool>("exactPath");
    QTest::newRow("5 bb, regret matching") << 50 << false;
    QTest::newRow("10 bb, regret matching") << 100 << false;
    QTest::newRow("15 bb, regret matching") << 150 << false;
    QTest::newRow("10 bb, answered by the exact solver") << 100 << true;
}

// The heads-up table is the heads-up game: the exact solution gains
// nothing by deviating in it, the table's solution (by regret matching, or
// handed over from the exact solver) gains at most the target in the exact
// game, and the ranges agree but for hands near indifference.
void TestTablePushFold::headsUpEqualsExact() {
    QFETCH(int, stack);
    QFETCH(bool, exactPath);
    const StackSolution exact = solveStack(committedTable(), stack);
    TableSolveOptions options;
    options.exactHeadsUp = exactPath;
    const TableSolution table =
        solveTable(equalStacks(2, stack / 10.0), committedTable(), committedThreeWay(), options);
    QVERIFY(table.accuracy <= kTableChipTarget);
    if (exactPath) {
        QVERIFY(table.strategies[0] == exact.shove && table.strategies[1] == exact.call);
        QCOMPARE(table.reach[1], share(exact.shove));
    }
    QCOMPARE(int(table.nodes.size()), 2);
    const int shove = nodeOf(table, 0, -1), call = nodeOf(table, 1, 0);
    const std::vector<double> exactInTable =
        tableSeatGains(equalStacks(2, stack / 10.0), committedTable(), committedThreeWay(),
                       {exact.shove, exact.call});
    QVERIFY(exactInTable[0] < 1e-9 && exactInTable[1] < 1e-9);
    const PushFoldGame game(committedTable(), stack);
    const Strategy& tableShove = table.strategies[shove];
    const Strategy& tableCall = table.strategies[call];
    QVERIFY(game.shoverGain(tableShove, exact.call) <= kTableChipTarget);
    QVERIFY(game.callerGain(exact.shove, tableCall) <= kTableChipTarget);
    QVERIFY(std::abs(share(tableShove) - share(exact.shove)) < 0.01);
    QVERIFY(std::abs(share(tableCall) - share(exact.call)) < 0.01);
    const Strategy shoveMargins = game.shoveGains(exact.call);
    const Strategy callMargins = game.callGains(exact.shove);
    for (int h = 0; h < kHandClassCount; ++h) {
        if (std::abs(tableShove[h] - exact.shove[h]) > 0.5)
            QVERIFY2(std::abs(shoveMargins[h]) < 0.05, qPrintable(rb::handName(h)));
        if (std::abs(tableCall[h] - exact.call[h]) > 0.5)
            QVERIFY2(std::abs(callMargins[h]) < 0.05, qPrintable(rb::handName(h)));
    }
}

// In chips heads-up only the smaller stack is in play, whoever holds it;
// with equal stacks every seat's tournament equity before the hand is the
// same, and the folds that give it away mirror each other.
void TestTablePushFold::symmetricSpots() {
    TableSpot shortSmall, shortBig;
    shortSmall.stacks = {8, 20};
    shortBig.stacks = {20, 8};
    const TableSolution a = solved(shortSmall), b = solved(shortBig),
                        even = solved(equalStacks(2, 8));
    for (int node = 0; node < 2; ++node) {
        QVERIFY(std::abs(a.share(node) - even.share(node)) < 0.01);
        QVERIFY(std::abs(b.share(node) - even.share(node)) < 0.01);
    }
    TableSpot prize = equalStacks(4, 10);
    prize.payouts = {50, 30, 20};
    const std::vector<double> start = icmEquities(prize.stacks, prize.stacks, prize.payouts);
    for (double e : start)
        QVERIFY(std::abs(e - 0.25) < 1e-12);
}

// The first seat to act at equal stacks, no ante: each player added behind
// it is one more who may wake up with a hand, so its shove narrows. The
// button's shove, folded to, does not depend on the folds before it.
void TestTablePushFold::morePlayersNeverWidenTheFirstSeat() {
    double previous = 1.0;
    double button = -1;
    for (int players = 2; players <= 6; ++players) {
        const TableSolution& s = solved(equalStacks(players, 10));
        const double first = s.share(nodeOf(s, 0, -1));
        QVERIFY2(
            first <= previous + 0.003,
            qPrintable(
                QStringLiteral("%1 players: %2 after %3").arg(players).arg(first).arg(previous)));
        previous = first;
        if (players >= 3) {
            const double bu = s.share(nodeOf(s, players - 3, -1));
            if (button >= 0)
                QVERIFY(std::abs(bu - button) < 0.01);
            button = bu;
        }
    }
}

void TestTablePushFold::accuracyReached_data() {
    QTest::addColumn<TableSpot>("spot");
    TableSpot ante = equalStacks(3, 10, Ante::TwelveAndHalfPercent);
    TableSpot prize = equalStacks(3, 10);
    prize.payouts = {50, 30, 20};
    TableSpot bigBlindAnte = equalStacks(4, 12, Ante::BigBlindAnte);
    bigBlindAnte.stacks = {6, 15, 12, 30};
    QTest::newRow("3 players, 12.5% antes") << ante;
    QTest::newRow("3 players, ICM 50/30/20") << prize;
    QTest::newRow("4 players, unequal, big-blind ante") << bigBlindAnte;
}

// The solver's own report is checked again from scratch on what it
// returned.
void TestTablePushFold::accuracyReached() {
    QFETCH(TableSpot, spot);
    const TableSolution& s = solved(spot);
    QVERIFY(s.accuracy <= s.target);
    const std::vector<double> gains =
        tableSeatGains(spot, committedTable(), committedThreeWay(), s.strategies);
    for (double g : gains)
        QVERIFY(g <= s.target * 1.05);
}

// Calls of four shoves at six seats, reached about once in 100,000 deals:
// every class played there must not be a clear loss, checked on fresh
// deals. The big blind's call, with nobody behind, is the pot of five's
// mean against folding its blind; the small blind's call is bounded above
// by the pot of five's mean, plus, as often as the big blind can hold a
// hand of its call (card removal raises that chance by at most 1326/1225),
// the most it can win in the pot of six. A hand that loses more than a
// big blind even by that bound is a hand the deals left in doubt only by
// being too few.
void TestTablePushFold::seldomDecisionsPlayNoClearLoss() {
    const TableSpot spot = equalStacks(6, 10);
    const TableSolution& s = solved(spot);
    const TableGame game(spot);
    constexpr unsigned fourShoves = 0b1110; // EP shoves, MP, CO and BU call
    constexpr int sb = 4, bb = 5, deals = 16384;
    constexpr double clearLoss = 1.0; // bb per deal reaching the decision
    const int bbNode = nodeOf(s, bb, 0, fourShoves);
    const int sbNode = nodeOf(s, sb, 0, fourShoves);
    QVERIFY(bbNode >= 0 && sbNode >= 0);
    QVERIFY(s.reach[bbNode] < 0.01 && s.reach[sbNode] < 0.01);
    QVERIFY(share(s.strategies[bbNode]) > 0 && share(s.strategies[sbNode]) > 0);

    const ClassWeights bbCall =
        showdownMeans(game, s, terminalOf(game, 0, fourShoves | 1u << bb), bb, deals);
    const double bbFold = -game.posted(bb);
    const ClassWeights sbAlone =
        showdownMeans(game, s, terminalOf(game, 0, fourShoves | 1u << sb), sb, deals);
    const TableTerminal& six = terminalOf(game, 0, fourShoves | 1u << sb | 1u << bb);
    const std::vector<int> sbBest = {0, 0, 0, 0, 1, 0};
    const double sbMost = game.payoffs(six, sbBest)[sb];
    const double bbCalls =
        share(s.strategies[nodeOf(s, bb, 0, fourShoves | 1u << sb)]) * rb::kTotalCombos / 1225.0;
    const double sbFold = -game.posted(sb);
    for (int h = 0; h < kHandClassCount; ++h) {
        const QString name = rb::handName(h);
        if (s.strategies[bbNode][h] > 0)
            QVERIFY2(bbCall[h] - bbFold > -clearLoss,
                     qPrintable(QStringLiteral("BB calls %1 at %2, margin %3")
                                    .arg(name)
                                    .arg(s.strategies[bbNode][h])
                                    .arg(bbCall[h] - bbFold)));
        if (s.strategies[sbNode][h] > 0) {
            const double most = sbAlone[h] + bbCalls * (sbMost - sbAlone[h]);
            QVERIFY2(most - sbFold > -clearLoss,
                     qPrintable(QStringLiteral("SB calls %1 at %2, margin at most %3")
                                    .arg(name)
                                    .arg(s.strategies[sbNode][h])
                                    .arg(most - sbFold)));
        }
    }
}

// Sixteen deals that all end the same way say little about a hand: its
// mean's spread is kept at least what one more deal of its widest results
// would add, fresh or kept, and that part fades as deals are added. (Before,
// a class that lost all sixteen deals of a pot showed no spread there, and
// the six-handed solve folded 88 facing MP's shove and CO's call on them.)
void TestTablePushFold::fewDealsOfOneOutcomeKeepASpread() {
    // The first seat loses one on every deal; +1 and -1 are its best and
    // worst (the probes below, which no real deal's strengths match).
    const std::vector<int> best = {1, 0, 0}, worst = {0, 1, 1};
    ShowdownRequest request;
    request.seats = {0, 1, 2};
    request.seatMeans = false;
    request.seed = 5;
    request.payoffs = [&](const std::vector<int>& s) {
        return SeatPayoffs{s == best ? 1.0 : -1.0, 0.0, 0.0};
    };
    const int hand = handIndexByName(u"72o");
    for (int p = 0; p < 3; ++p) {
        ClassWeights range;
        range.fill(1.0);
        request.ranges.push_back(range);
        request.drawnFrom.push_back(range);
        request.samples.push_back({});
    }
    std::array<double, 2> fewest{};
    for (int deals : {16, 1024}) {
        request.samples[0][hand] = deals;
        // One deal of results 2 apart: a variance of 1 per deal, spread over
        // n deals and the one added.
        const double floor = 1.0 / (deals * (deals + 1.0));
        ShowdownRequest fresh = request;
        fresh.drawnFrom.clear();
        const ShowdownValues dealt = sampleShowdowns(fresh);
        KeptShowdowns kept(request);
        const ShowdownValues fromKept = kept.values(request);
        for (const ShowdownValues* v : {&dealt, &fromKept}) {
            const double variance = v->meanVariance[0][hand];
            QCOMPARE(v->meanPayoff[0][hand], -1.0);
            // Deals where a card of the others or the board takes some of
            // the class's combinations count for less than a whole deal.
            QVERIFY2(variance >= floor && variance < 1.5 * floor,
                     qPrintable(QStringLiteral("%1 deals: %2, at least %3")
                                    .arg(deals)
                                    .arg(variance)
                                    .arg(floor)));
            if (deals == 16)
                fewest[v == &dealt ? 0 : 1] = variance;
            else
                QVERIFY(variance < fewest[v == &dealt ? 0 : 1] / 1000);
        }
    }
}

void TestTablePushFold::progressAndCancel() {
    std::atomic<bool> cancel{false};
    std::vector<double> seen;
    TableSolveOptions options;
    options.cancel = &cancel;
    options.progress = [&](double done) {
        seen.push_back(done);
        cancel = true;
    };
    const TableSolution s =
        solveTable(equalStacks(4, 10), committedTable(), committedThreeWay(), options);
    QVERIFY(s.cancelled);
    QCOMPARE(int(seen.size()), 1);
    QVERIFY(seen[0] >= 0 && seen[0] < 1);
    QCOMPARE(s.strategies.size(), s.nodes.size());
}

QTEST_GUILESS_MAIN(TestTablePushFold)
#include "test_tablepushfold.moc"
