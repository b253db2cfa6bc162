// The small zero-sum games of frequencies that finish the push/fold
// solution: equilibria worked out by hand, and the equilibrium conditions
// on many seeded random games, started from every kind of guess.

#include "poker/BoxGame.h"

#include <QtTest>

#include <random>

using namespace rb::poker;

namespace {

constexpr double kTolerance = 1e-9;

// What row i gains by playing rather than not, given the column player's y.
double rowGain(const BoxGame& g, const BoxGameSolution& s, int i) {
    double gain = g.p[i];
    for (int j = 0; j < g.columns; ++j)
        gain += g.g[i * g.columns + j] * s.y[j];
    return gain;
}

// What the column player's choice j costs it when played.
double columnCost(const BoxGame& g, const BoxGameSolution& s, int j) {
    double cost = g.q[j];
    for (int i = 0; i < g.rows; ++i)
        cost += g.g[i * g.columns + j] * s.x[i];
    return cost;
}

// Neither player gains by moving any frequency: a frequency above 0 is not
// a loss, one below 1 leaves no gain.
QString deviation(const BoxGame& g, const BoxGameSolution& s) {
    for (int i = 0; i < g.rows; ++i) {
        const double gain = rowGain(g, s, i);
        if ((s.x[i] > kTolerance && gain < -kTolerance) ||
            (s.x[i] < 1 - kTolerance && gain > kTolerance))
            return QStringLiteral("row %1 at %2 gains %3").arg(i).arg(s.x[i]).arg(gain);
    }
    for (int j = 0; j < g.columns; ++j) {
        const double cost = columnCost(g, s, j);
        if ((s.y[j] > kTolerance && cost > kTolerance) ||
            (s.y[j] < 1 - kTolerance && cost < -kTolerance))
            return QStringLiteral("column %1 at %2 costs %3").arg(j).arg(s.y[j]).arg(cost);
    }
    return {};
}

BoxGame randomGame(std::mt19937& rng, int largest) {
    std::uniform_int_distribution<int> size(0, largest);
    std::uniform_real_distribution<double> value(-1000, 1000);
    BoxGame g;
    g.rows = size(rng);
    g.columns = size(rng);
    for (int i = 0; i < g.rows; ++i) {
        g.p.push_back(value(rng));
        g.x0.push_back(rng() % 2);
    }
    for (int j = 0; j < g.columns; ++j)
        g.q.push_back(value(rng));
    for (int k = 0; k < g.rows * g.columns; ++k)
        g.g.push_back(value(rng));
    return g;
}

} // namespace

class TestBoxGame : public QObject {
    Q_OBJECT
private slots:
    void byHand_data();
    void byHand();
    void randomGamesAreInEquilibrium_data();
    void randomGamesAreInEquilibrium();
};

void TestBoxGame::byHand_data() {
    QTest::addColumn<BoxGame>("game");
    QTest::addColumn<std::vector<double>>("x");
    QTest::addColumn<std::vector<double>>("y");
    // Each mixes so as to leave the other indifferent: 1 - 2y = 0, 1 - 2x = 0.
    QTest::newRow("one mix each, from 0") << BoxGame{1, 1, {1}, {1}, {-2}, {0}}
                                          << std::vector<double>{0.5} << std::vector<double>{0.5};
    QTest::newRow("one mix each, from 1") << BoxGame{1, 1, {1}, {1}, {-2}, {1}}
                                          << std::vector<double>{0.5} << std::vector<double>{0.5};
    // Playing pays whatever the column does; the column then never plays.
    QTest::newRow("pure") << BoxGame{1, 1, {1}, {1}, {0.5}, {0}} << std::vector<double>{1.0}
                          << std::vector<double>{0.0};
    // Row 1 never pays; row 0 and column 0 mix: 3 - 4y = 0, 2 - 4x = 0.
    QTest::newRow("a dominated row") << BoxGame{2, 1, {3, -1}, {2}, {-4, -1}, {1, 1}}
                                     << std::vector<double>{0.5, 0.0} << std::vector<double>{0.75};
    QTest::newRow("no rows") << BoxGame{0, 2, {}, {-1, 2}, {}, {}} << std::vector<double>{}
                             << std::vector<double>{1.0, 0.0};
    QTest::newRow("no columns") << BoxGame{2, 0, {-1, 2}, {}, {}, {1, 0}}
                                << std::vector<double>{0.0, 1.0} << std::vector<double>{};
}

void TestBoxGame::byHand() {
    QFETCH(BoxGame, game);
    QFETCH(std::vector<double>, x);
    QFETCH(std::vector<double>, y);
    const std::optional<BoxGameSolution> s = solveBoxGame(game);
    QVERIFY(s);
    QCOMPARE(s->x.size(), x.size());
    QCOMPARE(s->y.size(), y.size());
    for (size_t i = 0; i < x.size(); ++i)
        QVERIFY2(std::abs(s->x[i] - x[i]) < kTolerance, qPrintable(QString::number(s->x[i])));
    for (size_t j = 0; j < y.size(); ++j)
        QVERIFY2(std::abs(s->y[j] - y[j]) < kTolerance, qPrintable(QString::number(s->y[j])));
}

void TestBoxGame::randomGamesAreInEquilibrium_data() {
    QTest::addColumn<int>("games");
    QTest::addColumn<int>("largest");
    QTest::newRow("many small") << 2000 << 7;
    QTest::newRow("a few as large as push or fold") << 10 << 169;
}

void TestBoxGame::randomGamesAreInEquilibrium() {
    QFETCH(int, games);
    QFETCH(int, largest);
    std::mt19937 rng(2024);
    for (int n = 0; n < games; ++n) {
        const BoxGame game = randomGame(rng, largest);
        const std::optional<BoxGameSolution> s = solveBoxGame(game);
        QVERIFY2(s, qPrintable(QString::number(n)));
        const QString fault = deviation(game, *s);
        QVERIFY2(fault.isEmpty(), qPrintable(QStringLiteral("game %1: %2").arg(n).arg(fault)));
    }
}

QTEST_APPLESS_MAIN(TestBoxGame)
#include "test_boxgame.moc"
