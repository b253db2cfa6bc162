// The exact push/fold service: the equity table compiled into it is the
// committed one, it answers with the equilibrium asked for, only ever for
// the last request, from its cache when it can, and the charts it gives
// suit the hand-grid renderer.

#include "charts/HandGridRenderer.h"
#include "core/StackDepth.h"
#include "poker/ExactPushFold.h"

#include <QDeadlineTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>
#include <vector>

using namespace rb::poker;
using rb::handCombos;
using rb::handIndexByName;
using rb::kHandClassCount;
using rb::RangeWeights;

namespace {

// Generous for sanitizer builds on a busy machine; a solve takes a few ms.
constexpr int kAnswerWait = 60000;

const EquityTable& committedTable() {
    static const EquityTable table =
        readEquityTable(QStringLiteral(RB_SOURCE_DIR "/charts/equity169.csv"));
    return table;
}

// Waits for the worker to take up the last request without running the
// event loop, so that no answer can arrive meanwhile.
bool takenUp(const ExactPushFold& service) {
    const QDeadlineTimer deadline(kAnswerWait);
    while (service.requestWaiting()) {
        if (deadline.hasExpired())
            return false;
        QThread::yieldCurrentThread();
    }
    return true;
}

int hand(const char* name) {
    return handIndexByName(QString::fromLatin1(name));
}

// The service with every answer checked against the last request as the
// answer arrives.
class Asker {
public:
    Asker() {
        QObject::connect(&service, &ExactPushFold::solved, [this](const StackSolution& s) {
            answers.push_back({s.stack, s.ante});
            if (answers.back() != last)
                wrongAnswers.push_back(answers.back());
        });
        QObject::connect(&service, &ExactPushFold::failed,
                         [this](const QString& message) { failures << message; });
    }
    void ask(int stack, Ante ante) {
        last = {stack, ante};
        service.request(stack, ante);
    }

    ExactPushFold service;
    std::pair<int, Ante> last;
    std::vector<std::pair<int, Ante>> answers;
    std::vector<std::pair<int, Ante>> wrongAnswers;
    QStringList failures;
};

StackSolution madeUp(std::initializer_list<std::pair<const char*, double>> shoves) {
    StackSolution s;
    s.stack = 100;
    s.shove.fill(0.0);
    s.call.fill(1.0);
    for (const auto& [name, frequency] : shoves)
        s.shove[hand(name)] = frequency;
    return s;
}

std::vector<double> mixedLevels(const RangeWeights& weights) {
    std::vector<double> levels;
    for (double f : weights) {
        if (f > 0 && f < 1 && std::find(levels.begin(), levels.end(), f) == levels.end())
            levels.push_back(f);
    }
    std::sort(levels.begin(), levels.end());
    return levels;
}

} // namespace

class TestExactPushFold : public QObject {
    Q_OBJECT
private slots:
    void compiledTableIsTheCommittedOne();
    void answersTheRequest_data();
    void answersTheRequest();
    void newestRequestOnly();
    void sameRequestAnsweredOnce();
    void cachedAnswerSupersededToo();
    void answersFromTheCache();
    void stackOutOfRange();
    void destroyedWhileSolving();
    void chartForTheRenderer_data();
    void chartForTheRenderer();
    void chartOfThreeMixes();
};

void TestExactPushFold::compiledTableIsTheCommittedOne() {
    const EquityTable& compiled = compiledEquityTable();
    QCOMPARE(&compiledEquityTable(), &compiled); // read once
    for (int a = 0; a < kHandClassCount; ++a) {
        for (int b = 0; b < kHandClassCount; ++b) {
            QCOMPARE(compiled.at(a, b).pairs, committedTable().at(a, b).pairs);
            QVERIFY(compiled.at(a, b).outcome == committedTable().at(a, b).outcome);
        }
    }
}

void TestExactPushFold::answersTheRequest_data() {
    QTest::addColumn<int>("stack");
    QTest::addColumn<Ante>("ante");
    QTest::newRow("7.5, no ante") << 75 << Ante::None;
    QTest::newRow("7.5, 10%") << 75 << Ante::TenPercent;
    QTest::newRow("1.0, bb ante") << 10 << Ante::BigBlindAnte;
    QTest::newRow("100.0, 12.5%") << 1000 << Ante::TwelveAndHalfPercent;
}

void TestExactPushFold::answersTheRequest() {
    QFETCH(int, stack);
    QFETCH(Ante, ante);
    Asker asker;
    QSignalSpy spy(&asker.service, &ExactPushFold::solved);
    asker.ask(stack, ante);
    QVERIFY(spy.wait(kAnswerWait));
    const auto answer = spy.takeFirst().at(0).value<StackSolution>();
    const StackSolution expected = solveStack(committedTable(), stack, ante);
    QCOMPARE(answer.stack, stack);
    QCOMPARE(answer.ante, ante);
    QVERIFY(answer.shove == expected.shove);
    QVERIFY(answer.call == expected.call);
    QVERIFY(std::max(answer.shoverGain, answer.callerGain) <= kExploitabilityBound);
    QVERIFY(asker.failures.isEmpty());
}

// A player typing "5", "5.", "5.1", ... : a burst of requests while the
// first is being solved gets one answer, for the last. The first's answer
// does arrive, once the service is idle, and is kept but not emitted; the
// requests in between are never solved.
void TestExactPushFold::newestRequestOnly() {
    Asker asker;
    asker.ask(50, Ante::TenPercent);
    QVERIFY(takenUp(asker.service));
    for (int stack = 51; stack <= 80; ++stack)
        asker.ask(stack, Ante::TenPercent);
    QTRY_VERIFY_WITH_TIMEOUT(asker.service.idle(), kAnswerWait);
    QCOMPARE(asker.answers.size(), size_t(1));
    QVERIFY(asker.wrongAnswers.empty());
    QCOMPARE(asker.answers.front().first, 80);
    QVERIFY(asker.service.cached(50, Ante::TenPercent));
    for (int stack = 51; stack < 80; ++stack)
        QVERIFY(!asker.service.cached(stack, Ante::TenPercent));
}

// Asked again while it is being solved: solved twice, answered once, both
// answers arrived once the service is idle.
void TestExactPushFold::sameRequestAnsweredOnce() {
    Asker asker;
    asker.ask(60, Ante::TwelveAndHalfPercent);
    QVERIFY(takenUp(asker.service));
    asker.ask(60, Ante::TwelveAndHalfPercent);
    QTRY_VERIFY_WITH_TIMEOUT(asker.service.idle(), kAnswerWait);
    QCOMPARE(asker.answers.size(), size_t(1));
    QVERIFY(asker.wrongAnswers.empty());
}

// A cached answer is on its way through the event loop when the next
// request comes: it must not arrive.
void TestExactPushFold::cachedAnswerSupersededToo() {
    Asker asker;
    asker.ask(75, Ante::None);
    QTRY_COMPARE_WITH_TIMEOUT(asker.answers.size(), size_t(1), kAnswerWait);
    asker.ask(75, Ante::None);
    asker.ask(200, Ante::None);
    QTRY_VERIFY_WITH_TIMEOUT(asker.service.idle(), kAnswerWait);
    QCOMPARE(asker.answers.size(), size_t(2));
    QVERIFY(asker.wrongAnswers.empty());
    QCOMPARE(asker.answers.back().first, 200);
}

void TestExactPushFold::answersFromTheCache() {
    Asker asker;
    QVERIFY(!asker.service.cached(123, Ante::BigBlindAnte));
    asker.ask(123, Ante::BigBlindAnte);
    QTRY_COMPARE_WITH_TIMEOUT(asker.answers.size(), size_t(1), kAnswerWait);
    const std::optional<StackSolution> kept = asker.service.cached(123, Ante::BigBlindAnte);
    QVERIFY(kept);
    QVERIFY(!asker.service.cached(123, Ante::None));
    QSignalSpy spy(&asker.service, &ExactPushFold::solved);
    asker.ask(123, Ante::BigBlindAnte);
    QCOMPARE(spy.size(), 0); // through the event loop, never from inside request()
    QVERIFY(spy.wait(kAnswerWait));
    QVERIFY(spy.at(0).at(0).value<StackSolution>().shove == kept->shove);
}

void TestExactPushFold::stackOutOfRange() {
    Asker asker;
    QSignalSpy spy(&asker.service, &ExactPushFold::failed);
    asker.ask(kSmallestStack - 1, Ante::None);
    QVERIFY(spy.wait(kAnswerWait));
    asker.ask(kLargestStack + 1, Ante::None);
    QVERIFY(spy.wait(kAnswerWait));
    QCOMPARE(asker.failures, QStringList({stackDepthRangeMessage(QStringLiteral("0.9")),
                                          stackDepthRangeMessage(QStringLiteral("100.1"))}));
    QVERIFY(asker.answers.empty());
}

// The window may close while a solve runs: the service waits for it and
// nothing arrives afterwards. Once it is gone no thread of its own is left
// to post an answer, so the events already posted are all there is.
void TestExactPushFold::destroyedWhileSolving() {
    int answers = 0;
    {
        auto service = std::make_unique<ExactPushFold>();
        QObject::connect(service.get(), &ExactPushFold::solved, [&] { ++answers; });
        service->request(987, Ante::None);
        QVERIFY(takenUp(*service));
    }
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(answers, 0);
}

void TestExactPushFold::chartForTheRenderer_data() {
    QTest::addColumn<StackSolution>("solution");
    QTest::addColumn<RangeWeights>("weights");
    // Built from the solution by the rules: whole percents, near-pure
    // hands pure, every mixed level kept.
    RangeWeights pure{}, rounded{}, threeMixes{};
    pure[hand("AA")] = pure[hand("72o")] = 1.0;
    QTest::newRow("pure") << madeUp({{"AA", 1.0}, {"72o", 1.0}}) << pure;
    rounded[hand("AA")] = 1.0;
    rounded[hand("KQs")] = 0.37;
    QTest::newRow("whole percents, near-pure hands pure")
        << madeUp({{"AA", 0.9951}, {"KQs", 0.3749}, {"JTo", 0.0049}}) << rounded;
    threeMixes[hand("ATo")] = 0.03;
    threeMixes[hand("KTo")] = 0.74;
    threeMixes[hand("33")] = 0.72;
    QTest::newRow("three mixes") << madeUp({{"ATo", 0.0319}, {"KTo", 0.7377}, {"33", 0.7242}})
                                 << threeMixes;
}

void TestExactPushFold::chartForTheRenderer() {
    QFETCH(StackSolution, solution);
    QFETCH(RangeWeights, weights);
    const ExactChart chart = exactChart(solution, PushFoldSide::SmallBlindShove);
    for (int h = 0; h < kHandClassCount; ++h)
        QVERIFY2(std::abs(chart.weights[h] - weights[h]) < 1e-12, qPrintable(rb::handName(h)));
    QCOMPARE(chart.share, rb::comboCount(solution.shove) / rb::kTotalCombos);
    const ExactChart call = exactChart(solution, PushFoldSide::BigBlindCall);
    QCOMPARE(call.share, 1.0);
    QVERIFY(std::all_of(call.weights.begin(), call.weights.end(), [](double f) { return f == 1; }));
}

// 76.0 bb with a 12.5% ante: three hands mix on each side; the charts keep
// all three, stay within a combination of the equilibrium and draw.
void TestExactPushFold::chartOfThreeMixes() {
    const StackSolution s = solveStack(committedTable(), 760, Ante::TwelveAndHalfPercent);
    for (PushFoldSide side : {PushFoldSide::SmallBlindShove, PushFoldSide::BigBlindCall}) {
        const Strategy& strategy = side == PushFoldSide::SmallBlindShove ? s.shove : s.call;
        QCOMPARE(mixedLevels(strategy).size(), size_t(3));
        const ExactChart chart = exactChart(s, side);
        QCOMPARE(mixedLevels(chart.weights).size(), size_t(3));
        QVERIFY(std::abs(rb::comboCount(chart.weights) - chart.share * rb::kTotalCombos) < 1.0);
        for (rb::PictureLanguage language : rb::kPictureLanguages)
            QCOMPARE(rb::renderHandGrid(chart.weights, language).size(), rb::kHandGridSize);
    }
}

QTEST_MAIN(TestExactPushFold)
#include "test_exactpushfold.moc"
