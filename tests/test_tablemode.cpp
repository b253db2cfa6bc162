// Exact push/fold at a whole table in the window: Push/Fold > players and
// Table... (each seat's stack, the ante, the payouts, refused with the
// reason), kept in storage.cfg; two players at the typed stack stay the
// heads-up chart; HERO's open shove differs by seat; seats that make no
// spot are said in the note box; a newer request supersedes an older one.

#include "WindowTestSupport.h"
#include "app/ChartAsk.h"
#include "app/ExactPushFoldMode.h"
#include "app/HandMark.h"
#include "app/TableCaption.h"
#include "app/TableDialog.h"
#include "charts/HandGridRenderer.h"
#include "poker/ExactPushFold.h"
#include "poker/TablePushFoldService.h"

#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QSignalSpy>

using namespace rbtest;
using rb::poker::Ante;
using rb::poker::PushFoldSide;
using rb::poker::TableSetup;

Q_DECLARE_METATYPE(rb::poker::TableSpot)

namespace {

// A table solve shares two cores with the rest of the machine: minutes at worst.
constexpr int kSolveTimeoutMs = 600000;

QImage headsUpChart(int stack, PushFoldSide side) {
    const rb::poker::StackSolution solution =
        rb::poker::solveStack(rb::poker::compiledEquityTable(), stack, Ante::None);
    return pixelsOf(rb::renderHandGrid(rb::poker::exactChart(solution, side).weights,
                                       rb::PictureLanguage::English));
}

// Lighter than the window's own: the tests compare charts, they do not
// publish them.
void lightenSolves(TFormMain& w) {
    rb::poker::TableSolveOptions options;
    options.samplesPerClass = 1024;
    options.target = 0.02;
    options.threads = 2;
    w.exactPushFold()->tableService().setSolveOptions(options);
}

void chooseSeat(TRadioGroup* group, int seat) {
    group->setItemIndex(seat);
}

constexpr int EP = 0, MP = 1, CO = 2, BU = 3, SB = 4, BB = 5;

} // namespace

class TestTableMode : public QObject {
    Q_OBJECT
private slots:
    void dialogRefuses_data();
    void dialogRefuses();
    void tableIsKeptInStorage();
    void twoPlayersShowTheHeadsUpChart_data();
    void twoPlayersShowTheHeadsUpChart();
    void seatsThatMakeNoSpot_data();
    void seatsThatMakeNoSpot();
    void openShovesDifferBySeat();
    void aNewerRequestSupersedesAnOlder();
    void marginsAgreeWithTheSolution_data();
    void marginsAgreeWithTheSolution();
    void captionBoundsTheGain_data();
    void captionBoundsTheGain();
};

void TestTableMode::dialogRefuses_data() {
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("seat");
    QTest::addColumn<QString>("stack");
    QTest::addColumn<QString>("payouts");
    QTest::addColumn<QString>("message");
    QTest::newRow("negative stack") << 6 << CO << "-3"
                                    << ""
                                    << "The stack of CO cannot be negative: -3 bb.";
    QTest::newRow("zero stack") << 3 << BB << "0"
                                << ""
                                << "The stack of BB cannot be 0 bb.";
    QTest::newRow("no number") << 3 << BU << "ten"
                               << ""
                               << "The stack of BU is not a number of big blinds: \"ten\".";
    QTest::newRow("too deep") << 4 << SB << "150"
                              << ""
                              << "The stack of SB is deeper than 100 bb: 150 bb.";
    QTest::newRow("payouts short of 100") << 6 << CO << "10"
                                          << "50,30"
                                          << "The payouts add up to 80%, not 100%.";
    QTest::newRow("payouts over 100") << 6 << CO << ""
                                      << "60/30/20"
                                      << "The payouts add up to 110%, not 100%.";
    QTest::newRow("more places than players")
        << 3 << BU << ""
        << "40,30,20,10"
        << "4 places are paid, but only 3 players sit at the table.";
    QTest::newRow("negative payout") << 3 << BU << ""
                                     << "110,-10"
                                     << "A payout cannot be negative: -10%.";
    QTest::newRow("payouts no numbers")
        << 3 << BU << ""
        << "half, rest"
        << "The payouts are not percents of the prize pool: \"half, rest\".";
    // An empty seat's stack is not played, so it is not refused.
    QTest::newRow("empty seat's stack is kept, not checked") << 3 << EP << "-5"
                                                             << "50,30,20"
                                                             << "";
}

void TestTableMode::dialogRefuses() {
    QFETCH(int, players);
    QFETCH(int, seat);
    QFETCH(QString, stack);
    QFETCH(QString, payouts);
    QFETCH(QString, message);
    TableSetup setup;
    setup.players = players;
    TTableDialog dialog(setup, Ante::None, nullptr);
    dialog.stackField(seat)->setText(stack);
    dialog.payoutsField()->setText(payouts);
    dialog.accept();
    QCOMPARE(dialog.error(), message);
    QCOMPARE(dialog.result(), message.isEmpty() ? int(QDialog::Accepted) : int(QDialog::Rejected));
    QCOMPARE(dialog.stackField(seat)->isEnabled(), seat >= rb::poker::firstWindowSeat(players));
}

void TestTableMode::tableIsKeptInStorage() {
    WindowFixture fixture;
    fixture.window.reset(); // a window of its own, started over the file below
    // A key the program does not know, and its bytes, stay as they were.
    writeFile(fixture.folder.filePath("storage.cfg"),
              "[FormMain]\r\nSomeoneElses=K\xe4se\r\nPushFoldPlayers=4\r\n");
    fixture.window = std::make_unique<TFormMain>(fixture.folder.path());
    QVERIFY(fixture.show());
    QCOMPARE(fixture.w().exactPushFold()->players(), 4);
    QVERIFY(fixture.w().exactPushFold()->playersAction(4)->isChecked());
    TableSetup setup;
    setup.players = 6;
    setup.stacks = {"", "12", "7,5", "", "", "30"};
    setup.payouts = "50,30,20";
    fixture.w().exactPushFold()->setTableSetup(setup);
    fixture.w().exactPushFold()->setAnte(Ante::BigBlindAnte);
    fixture.w().close();
    fixture.window.reset();
    const QByteArray stored = readFile(fixture.folder.filePath("storage.cfg"));
    QVERIFY2(stored.contains("SomeoneElses=K\xe4se\r\n"), stored.constData());
    QVERIFY2(stored.contains("PushFoldPlayers=6"), stored.constData());
    QVERIFY2(stored.contains("PushFoldStacks=;12;7,5;;;30"), stored.constData());
    QVERIFY2(stored.contains("PushFoldPayouts=50,30,20"), stored.constData());
    fixture.window = std::make_unique<TFormMain>(fixture.folder.path());
    QVERIFY(fixture.show());
    QCOMPARE(fixture.w().exactPushFold()->tableSetup(), setup);
    QCOMPARE(fixture.w().exactPushFold()->ante(), Ante::BigBlindAnte);
    QVERIFY(fixture.w().exactPushFold()->playersAction(6)->isChecked());
}

void TestTableMode::twoPlayersShowTheHeadsUpChart_data() {
    QTest::addColumn<int>("hero");
    QTest::addColumn<bool>("push");
    QTest::newRow("push, HERO CO") << CO << true;
    QTest::newRow("call, HERO EP") << EP << false;
    QTest::newRow("push, HERO SB") << SB << true;
}

// Two players at the typed stack in chips are the heads-up game of today,
// whatever the seats: the player who never opens the new settings sees no change.
void TestTableMode::twoPlayersShowTheHeadsUpChart() {
    QFETCH(int, hero);
    QFETCH(bool, push);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(w.exactPushFold()->players(), 2);
    w.exactPushFold()->exactAction()->trigger();
    chooseSeat(w.RadioGroupHero, hero);
    w.EditPush->setText(QStringLiteral("8.5"));
    QTest::mouseClick(push ? w.ButtonPush : w.ButtonCallOnPush, Qt::LeftButton);
    QTRY_COMPARE(shownPicture(w), headsUpChart(85, push ? PushFoldSide::SmallBlindShove
                                                        : PushFoldSide::BigBlindCall));
    QVERIFY2(w.MemoNote->toPlainText().startsWith("Exact heads-up push/fold at 8.5 bb"),
             qPrintable(w.MemoNote->toPlainText()));
}

void TestTableMode::seatsThatMakeNoSpot_data() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<int>("players");
    QTest::addColumn<int>("hero");
    QTest::addColumn<int>("villain");
    QTest::addColumn<bool>("push");
    QTest::addColumn<QString>("note");
    QTest::newRow("hero not seated")
        << kEnglish << 3 << CO << BU << true
        << "HERO CO is an empty seat at a table of 3 players: choose HERO among BU, SB, BB.";
    QTest::newRow("villain not seated") << kEnglish << 4 << BB << MP << false
                                        << "Villian MP is an empty seat at a table of 4 players: "
                                           "choose Villian among CO, BU, SB, BB.";
    QTest::newRow("villain after hero")
        << kEnglish << 6 << CO << BU << false
        << "Call shows HERO's call of a shove from a Villian before it: BU does not act before CO.";
    QTest::newRow("villain is hero")
        << kEnglish << 6 << SB << SB << false
        << "Call shows HERO's call of a shove from a Villian before it: SB does not act before SB.";
    QTest::newRow("big blind pushes")
        << kEnglish << 3 << BB << BU << true
        << "The big blind never shoves first: folded to, it has won. Choose HERO among BU, SB for "
           "Push, or press Call.";
    QTest::newRow("Russian notes")
        << kRussian << 3 << CO << BU << true
        << QString::fromUtf8("HERO CO — пустое место за столом на 3 игроков: выберите HERO среди "
                             "BU, SB, BB.");
}

void TestTableMode::seatsThatMakeNoSpot() {
    QFETCH(QString, language);
    QFETCH(int, players);
    QFETCH(int, hero);
    QFETCH(int, villain);
    QFETCH(bool, push);
    QFETCH(QString, note);
    WindowFixture fixture(language);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.exactPushFold()->exactAction()->trigger();
    w.exactPushFold()->playersAction(players)->trigger();
    chooseSeat(w.RadioGroupHero, hero);
    chooseSeat(w.RadioGroupVill, villain);
    w.EditPush->setText(QStringLiteral("10"));
    QTest::mouseClick(push ? w.ButtonPush : w.ButtonCallOnPush, Qt::LeftButton);
    QCOMPARE(w.MemoNote->toPlainText(), note);
    QVERIFY(fixture.boxes.boxes.empty());
    QVERIFY(w.exactPushFold()->tableService().idle());
}

// Six players at 10 bb: the cut-off opens narrower than the button; the
// caption names the spot, the share and the accuracy; a hand's margin is
// asked by Ctrl+F.
void TestTableMode::openShovesDifferBySeat() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    lightenSolves(w);
    w.exactPushFold()->exactAction()->trigger();
    w.exactPushFold()->playersAction(6)->trigger();
    w.EditPush->setText(QStringLiteral("10"));
    chooseSeat(w.RadioGroupHero, CO);
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.MemoNote->toPlainText().contains("Folded to CO, it shoves"),
                             kSolveTimeoutMs);
    const QString caption = w.MemoNote->toPlainText();
    QVERIFY2(caption.startsWith("Table of 6 players, 10 bb each, no ante, chip EV. Folded to CO, "
                                "it shoves "),
             qPrintable(caption));
    QVERIFY2(caption.contains("Accuracy: no player gains over "), qPrintable(caption));
    const QImage coChart = shownPicture(w);
    w.chartAsk()->ask(QStringLiteral("AA"));
    QVERIFY2(w.chartAsk()->mark()->answer().join(u'\n').startsWith("AA: shove 100%, +"),
             qPrintable(w.chartAsk()->mark()->answer().join(u'\n')));
    w.chartAsk()->ask(QStringLiteral("72o"));
    QVERIFY2(w.chartAsk()->mark()->answer().join(u'\n').startsWith("72o: shove 0%, -"),
             qPrintable(w.chartAsk()->mark()->answer().join(u'\n')));

    chooseSeat(w.RadioGroupHero, BU);
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.MemoNote->toPlainText().contains("Folded to BU, it shoves"),
                             kSolveTimeoutMs);
    QVERIFY(shownPicture(w) != coChart);
}

void TestTableMode::aNewerRequestSupersedesAnOlder() {
    rb::poker::TablePushFoldService service;
    rb::poker::TableSolveOptions options;
    options.samplesPerClass = 512;
    options.target = 0.05;
    service.setSolveOptions(options);
    QSignalSpy solved(&service, &rb::poker::TablePushFoldService::solved);
    QSignalSpy failed(&service, &rb::poker::TablePushFoldService::failed);
    const rb::poker::TableSpot older{{10, 10, 10, 10, 10}, {}, {}};
    const rb::poker::TableSpot newer{{8, 9, 10}, {}, {50, 30, 20}};
    service.request(older);
    // The older solve is taken up before the newer request comes.
    QTRY_VERIFY_WITH_TIMEOUT(!service.requestWaiting(), kSolveTimeoutMs);
    service.request(newer);
    QTRY_VERIFY_WITH_TIMEOUT(service.idle(), kSolveTimeoutMs);
    QCOMPARE(failed.size(), 0);
    QCOMPARE(solved.size(), 1);
    const auto answer = solved.front().front().value<rb::poker::TableAnswer>();
    QCOMPARE(answer.solution.spot.stacks, newer.stacks);
    QVERIFY(answer.solution.spot.icm());
    // Cancelled, the older solve left nothing behind to show.
    QCOMPARE(service.cancelledSolves(), 1);
    QVERIFY(!service.cached(older));
    QVERIFY(service.cached(newer));
}

void TestTableMode::marginsAgreeWithTheSolution_data() {
    // The sampling's own spread, bb or share of the pool.
    QTest::addColumn<rb::poker::TableSpot>("spot");
    QTest::addColumn<double>("spread");
    QTest::newRow("3 players, chips") << rb::poker::TableSpot{{10, 10, 10}, {}, {}} << 0.1;
    QTest::newRow("3 players, chips, 12.5% antes")
        << rb::poker::TableSpot{{10, 10, 10}, {0.125, 0}, {}} << 0.1;
    QTest::newRow("3 players, ICM 50/30/20")
        << rb::poker::TableSpot{{10, 10, 10}, {}, {50, 30, 20}} << 0.005;
    QTest::newRow("3 players, ICM, unequal")
        << rb::poker::TableSpot{{6, 12, 9}, {0.125, 0}, {50, 30, 20}} << 0.005;
}

// The margins are a second reckoning of what the solver balances: at an
// equilibrium a hand always played gains by acting and a hand never played
// loses by it.
void TestTableMode::marginsAgreeWithTheSolution() {
    QFETCH(rb::poker::TableSpot, spot);
    QFETCH(double, spread);
    rb::poker::TablePushFoldService service;
    // The accuracy is one number for the whole deal: at the default target a
    // seldom reached decision may still be far from its best answer, so
    // this compares at a tenth of it.
    rb::poker::TableSolveOptions options;
    options.target = (spot.icm() ? rb::poker::kTableIcmTarget : rb::poker::kTableChipTarget) / 10;
    service.setSolveOptions(options);
    QSignalSpy solved(&service, &rb::poker::TablePushFoldService::solved);
    service.request(spot);
    QTRY_VERIFY_WITH_TIMEOUT(solved.size() == 1, kSolveTimeoutMs);
    const auto answer = solved.front().front().value<rb::poker::TableAnswer>();
    QVERIFY(!answer.margins.empty());
    int pure = 0;
    double worst = 0;
    QString worstHand;
    for (const auto& [node, margins] : answer.margins) {
        const rb::poker::Strategy& strategy = answer.solution.strategies[node];
        for (int hand = 0; hand < rb::kHandClassCount; ++hand) {
            double wrongSide = 0;
            if (strategy[hand] == 1.0)
                wrongSide = -margins[hand];
            else if (strategy[hand] == 0.0)
                wrongSide = margins[hand];
            else
                continue;
            ++pure;
            if (wrongSide > worst) {
                worst = wrongSide;
                worstHand = rb::poker::nodeName(answer.solution.nodes[node], spot.players()) +
                            u' ' + rb::handName(hand) + u' ' + QString::number(margins[hand]);
            }
        }
    }
    QVERIFY2(worst < spread, qPrintable(worstHand));
    // Aces gain clearly by shoving first.
    const int firstShove = 0;
    QVERIFY(answer.margins.at(firstShove)[rb::handIndexByName(u"AA")] > 2 * spread);
    // Most hands are clear: the check is not vacuous.
    QVERIFY(pure > int(answer.margins.size()) * rb::kHandClassCount / 2);
}

// The caption's accuracy is a bound ("no player gains over"): rounded up
// to the digits shown, never down to a zero that would claim no gain.
void TestTableMode::captionBoundsTheGain_data() {
    QTest::addColumn<bool>("icm");
    QTest::addColumn<double>("gain");
    QTest::addColumn<QString>("shown");
    QTest::newRow("tiny, chips") << false << 2.9e-5 << "over 0.0001 bb by deviating";
    QTest::newRow("between digits") << false << 0.00334 << "over 0.0034 bb by deviating";
    QTest::newRow("on a digit") << false << 0.0033 << "over 0.0033 bb by deviating";
    QTest::newRow("none") << false << 0.0 << "over 0.0000 bb by deviating";
    QTest::newRow("tiny, pool") << true << 1.8e-9 << "over 0.001% of the pool by deviating";
    QTest::newRow("on a digit, pool") << true << 0.00012 << "over 0.012% of the pool by deviating";
}

void TestTableMode::captionBoundsTheGain() {
    QFETCH(bool, icm);
    QFETCH(double, gain);
    QFETCH(QString, shown);
    rb::poker::TableSpot spot;
    spot.stacks = {10, 10, 10};
    if (icm)
        spot.payouts = {50, 30, 20};
    const rb::poker::TableGame game(spot);
    rb::poker::TableSolution solution;
    solution.spot = spot;
    solution.nodes = game.nodes();
    solution.strategies.assign(solution.nodes.size(), rb::poker::Strategy{});
    solution.accuracy = gain;
    solution.target = icm ? rb::poker::kTableIcmTarget : rb::poker::kTableChipTarget;
    const QString caption =
        rbapp::tableCaption(solution, 0, rb::poker::Ante::None, NoteLanguage::English);
    QVERIFY2(caption.contains(shown), qPrintable(caption));
}

RB_WINDOW_TEST_MAIN(TestTableMode)
#include "test_tablemode.moc"
