// The drill in the main window: F6 lays it over the window and Esc takes it
// away; hands are answered by key, judged and shown on the spot's chart with
// the hand ringed; the answers go to the score file beside "storage.cfg";
// a damaged score file is kept aside and the drill goes on; the window grows
// to the drill's size kept in "storage.cfg"; the player's own ranges are
// drilled where they replace a chart, and nothing of the player's changes;
// the exact push/fold spots are dealt at stacks of the range typed, asked
// once solved, judged by the solved chart and follow the Push/Fold menu.

#include "WindowTestSupport.h"
#include "app/AnchoredArea.h"
#include "app/DrillMode.h"
#include "app/DrillView.h"
#include "app/ExactPushFoldMode.h"
#include "app/HandMark.h"
#include "app/PlayerCharts.h"
#include "app/ShownChart.h"
#include "app/uFormStorage.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "drill/DrillScores.h"
#include "hands/PushFoldData.h"
#include "poker/ExactPushFold.h"
#include "poker/TablePushFoldService.h"

#include <QAction>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QTimer>

#include <algorithm>
#include <set>

using namespace rbtest;
using rb::drill::Group;

Q_DECLARE_METATYPE(NoteLanguage)

namespace {

QString scorePath(const WindowFixture& f) {
    return QDir(f.folder.path()).filePath(rb::drill::kScoreFileName);
}

// Answers the hand on the screen with its rest action (fold, or check in
// the big blind), which every spot has.
void answerWithTheRest(TDrillView& view) {
    const std::vector<rb::drill::Answer> answers = rb::drill::answersOf(*view.question().spot);
    QTest::keyClick(&view, answers.back().key.toLatin1());
}

// Earlier runs in the score file, each row dated on the same day.
void writeScores(const WindowFixture& f, const QStringList& rows) {
    QByteArray scores = rb::drill::kScoreHeader + '\n';
    for (const QString& row : rows)
        scores += "2026-12-01T10:00:00Z," + row.toUtf8() + '\n';
    writeFile(scorePath(f), scores);
}

int scoreRows(const QString& path) {
    rb::drill::ScoreFile file(path);
    return file.open().isEmpty() ? int(file.rows().size()) : -1;
}

std::vector<rb::drill::ScoreRow> scoreRowsOf(const QString& path) {
    rb::drill::ScoreFile file(path);
    file.open();
    return file.rows();
}

// A table's solve shares the machine's cores with the other tests.
constexpr int kSolveTimeoutMs = 120000;

// Opens the weak spots (W), waits until its list has the focus, lists its
// lines and drills the ticked ones by Enter.
QStringList drillTheTickedWeakSpots(TDrillView& view) {
    QStringList listed;
    // The list is a modal box: looked for until it shows, then answered.
    QTimer look;
    QDeadlineTimer deadline(10000);
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto* box = view.findChild<QDialog*>();
        auto* shownList = box ? box->findChild<QListWidget*>() : nullptr;
        // Enter is the player's key once the box has the focus in its list.
        const bool ready = box && box->isVisible() && shownList && shownList->hasFocus();
        if (!ready && !deadline.hasExpired())
            return;
        look.stop();
        if (!box)
            return;
        auto* list = box->findChild<QListWidget*>();
        for (int i = 0; list && i < list->count(); ++i)
            listed << list->item(i)->text();
        // Enter in the list, where the focus is: drills the ticked.
        QTest::keyClick(list ? static_cast<QWidget*>(list) : box, Qt::Key_Return);
        if (box->isVisible())
            box->reject(); // never left open, whatever the key did
    });
    look.start(10);
    QTest::keyClick(&view, 'W');
    return listed;
}

// The verdict the number rule gives an answer of the aggressive action.
QString verdictStart(double aggressive, int number) {
    const rb::drill::Verdict verdict =
        rb::drill::judge(rb::HandShares{aggressive, 0.0}, number, rb::Pick::Aggressive);
    switch (verdict) {
    case rb::drill::Verdict::Right:
        return QStringLiteral("Right:");
    case rb::drill::Verdict::RightActionWrongNumber:
        return QStringLiteral("Right action, wrong number");
    case rb::drill::Verdict::Wrong:
        break;
    }
    return QStringLiteral("Wrong");
}

} // namespace

class TestDrillWindow : public QObject {
    Q_OBJECT
private slots:
    void f6DrillsAndEscLeaves();
    void answersAreJudgedShownAndKept();
    void onlyTheSpotsActionsAnswer();
    void damagedScoreFileIsKeptAsideAndTheDrillGoesOn();
    void failedWriteIsToldAndLeavesTheFile();
    void weakSpotsStartADrillOnTheTicked();
    void windowGrowsToTheKeptDrillSize();
    void stackRangeIsKept_data();
    void stackRangeIsKept();
    void playersRangesAreDrilledAndKept();
    void exactSpotsAreTheSolvedChartsAtTheStacksTyped_data();
    void exactSpotsAreTheSolvedChartsAtTheStacksTyped();
    void stackFieldRefusesAndEscKeepsTheRange();
    void exactTableFollowsThePushFoldMenu();
    void weakExactSpotIsDealtAgain();
};

void TestDrillWindow::f6DrillsAndEscLeaves() {
    WindowFixture f;
    QVERIFY(f.show());
    TDrillMode& mode = *f.w().drillMode();
    QCOMPARE(mode.command()->shortcut(), QKeySequence(Qt::Key_F6));
    QVERIFY(!mode.isOn());
    QTest::keyClick(f.w().TreeViewAction, Qt::Key_F6);
    QVERIFY(mode.isOn());
    TDrillView& view = *mode.view();
    // Over the whole client area, with the keys going to it.
    QCOMPARE(view.geometry(), f.w().ClientArea()->rect());
    QTRY_VERIFY_WITH_TIMEOUT(view.isAncestorOf(QApplication::focusWidget()) ||
                                 QApplication::focusWidget() == &view,
                             5000);
    QVERIFY(view.question().spot);
    QVERIFY(!view.spotLabel()->text().isEmpty());
    QCOMPARE(view.numberLabel()->text(), QString::number(view.question().number));
    QVERIFY(view.handLabel()->toolTip().size() == 4);
    QCOMPARE(int(view.answerButtons().size()),
             int(rb::drill::answersOf(*view.question().spot).size()));
    QTest::keyClick(&view, Qt::Key_Escape);
    QVERIFY(!mode.isOn());
    QVERIFY(!mode.command()->isChecked());
    QVERIFY(f.w().TreeViewAction->isVisible());
    // F6 again: back in the drill.
    QTest::keyClick(f.w().TreeViewAction, Qt::Key_F6);
    QVERIFY(mode.isOn());
}

void TestDrillWindow::answersAreJudgedShownAndKept() {
    WindowFixture f;
    QVERIFY(f.show());
    const QString shownBefore = f.w().shownChart()->bookChart();
    const QByteArray notesBefore = readFile(f.notesPath());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    for (int i = 0; i < 3; ++i) {
        const rb::drill::Question q = view.question();
        answerWithTheRest(view);
        QVERIFY(view.isAnswered());
        // The verdict follows the number rule; the chart shows with the hand ringed.
        const rb::Pick pick = rb::pickAt(q.shares, q.number);
        const rb::drill::Verdict verdict = rb::drill::judge(q.shares, q.number, rb::Pick::Rest);
        const QString said = view.verdictLabel()->text();
        switch (verdict) {
        case rb::drill::Verdict::Right:
            QVERIFY2(said.startsWith(QStringLiteral("Right:")), qPrintable(said));
            break;
        case rb::drill::Verdict::RightActionWrongNumber:
            QVERIFY2(said.startsWith(QStringLiteral("Right action, wrong number")),
                     qPrintable(said));
            break;
        case rb::drill::Verdict::Wrong:
            QVERIFY2(said.startsWith(QStringLiteral("Wrong")), qPrintable(said));
            break;
        }
        QVERIFY2(said.contains(q.spot->decision.actionName(pick)), qPrintable(said));
        QVERIFY(!view.chartImage()->picture().isNull());
        QVERIFY(view.handMark()->isMarked());
        QCOMPARE(int(view.handMark()->ringRects().size()), 1);
        // The ring lies on the picture where it is drawn.
        QVERIFY(
            view.chartImage()->drawnRect().intersects(view.handMark()->ringRects()[0].toRect()));
        QCOMPARE(view.handMark()->geometry(), view.chartImage()->rect());
        QVERIFY(view.handMark()->answer().join(u' ').contains(QString::number(q.number)));
        // Keys answer once; Space deals the next hand.
        QTest::keyClick(&view, 'F');
        QTest::keyClick(&view, 'K');
        QCOMPARE(view.runScore().answers, i + 1);
        QTest::keyClick(&view, Qt::Key_Space);
        QVERIFY(!view.isAnswered());
    }
    const TDrillView::RunScore& score = view.runScore();
    QCOMPARE(score.right + score.rightActionWrongNumber + score.wrong, 3);
    QVERIFY2(view.scoreLabel()->text().startsWith(QStringLiteral("3 answers: ")),
             qPrintable(view.scoreLabel()->text()));
    // Kept beside storage.cfg, one line per answer.
    QCOMPARE(QFileInfo(scorePath(f)).absolutePath(),
             QFileInfo(f.w().JvFormStorageMain->FileName()).absolutePath());
    view.waitForScoreFile();
    QCOMPARE(scoreRows(scorePath(f)), 3);
    // Nothing else of the player's changed.
    QCOMPARE(f.w().shownChart()->bookChart(), shownBefore);
    QCOMPARE(readFile(f.notesPath()), notesBefore);
}

void TestDrillWindow::onlyTheSpotsActionsAnswer() {
    WindowFixture f;
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    view.drillGroup(Group::RFI);
    QCOMPARE(view.question().spot->group, Group::RFI);
    // A raise first in has no call and no 3-bet, and Space deals nothing
    // before an answer.
    const rb::drill::Question q = view.question();
    QTest::keyClick(&view, 'C');
    QTest::keyClick(&view, '3');
    QTest::keyClick(&view, Qt::Key_Space);
    QVERIFY(!view.isAnswered());
    QCOMPARE(view.question().hand, q.hand);
    QCOMPARE(view.question().number, q.number);
    // The button answers as its key does.
    view.answerButtons().front()->click();
    QVERIFY(view.isAnswered());
    QCOMPARE(view.runScore().answers, 1);
}

void TestDrillWindow::damagedScoreFileIsKeptAsideAndTheDrillGoesOn() {
    WindowFixture f;
    const QByteArray junk("date;spot\n\x01\x02 torn");
    writeFile(scorePath(f), junk);
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    QVERIFY(view.noticeLabel()->isVisible());
    const QString told = view.noticeLabel()->text();
    QVERIFY2(told.contains(QStringLiteral("is damaged")), qPrintable(told));
    const QString aside = view.scoreFile()->keptAside();
    QVERIFY2(told.contains(QFileInfo(aside).fileName()), qPrintable(told));
    QCOMPARE(readFile(aside), junk);
    answerWithTheRest(view);
    QVERIFY(view.isAnswered());
    view.waitForScoreFile();
    QCOMPARE(scoreRows(scorePath(f)), 1);
    QCOMPARE(readFile(aside), junk);
}

void TestDrillWindow::failedWriteIsToldAndLeavesTheFile() {
    if (!FileSizeLimit::kSupported)
        QSKIP("no file size limit on this system");
    WindowFixture f;
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    answerWithTheRest(view);
    view.waitForScoreFile();
    const QByteArray before = readFile(scorePath(f));
    QTest::keyClick(&view, Qt::Key_Space);
    {
        // The file is written off the window's thread; the limit holds for
        // the whole process.
        FileSizeLimit limit(before.size() + 10);
        answerWithTheRest(view);
        view.waitForScoreFile();
    }
    QTRY_VERIFY_WITH_TIMEOUT(view.noticeLabel()->isVisible(), 5000);
    QVERIFY2(view.noticeLabel()->text().contains(QStringLiteral("could not be written")),
             qPrintable(view.noticeLabel()->text()));
    QCOMPARE(readFile(scorePath(f)), before);
    QCOMPARE(view.runScore().answers, 2);
}

void TestDrillWindow::weakSpotsStartADrillOnTheTicked() {
    WindowFixture f;
    // Earlier runs: the CO's raise first in went wrong lately, the BU's not.
    writeScores(f, {QStringLiteral("RFI › BU,AhKd,5,Raise,Raise,1.0,right"),
                    QStringLiteral("RFI › CO,7h2c,5,Raise,Fold,1.0,wrong"),
                    QStringLiteral("RFI › CO,K9o,80,Fold,Raise,1.0,wrong")});
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    const QStringList listed = drillTheTickedWeakSpots(view);
    QCOMPARE(listed.size(), 2);
    QVERIFY2(listed[0].startsWith(QStringLiteral("RFI › CO — wrong 2 of the last 2")),
             qPrintable(listed[0]));
    for (int i = 0; i < 20; ++i) {
        QCOMPARE(view.question().spot->name, QStringLiteral("RFI › CO"));
        view.deal();
    }
    // The chosen spots are not a group of the list.
    QCOMPARE(view.findChild<QComboBox*>(QStringLiteral("DrillGroup"))->currentText(),
             QStringLiteral("Weak spots chosen"));
}

void TestDrillWindow::windowGrowsToTheKeptDrillSize() {
    WindowFixture f;
    // The fixture's first window closes as a player's would, before the
    // files it would read are laid out.
    f.window->close();
    f.window.reset();
    writeFile(f.folder.filePath(QStringLiteral("storage.cfg")),
              "[FormMain]\nDrillSize=900x700\nMyOwnKey=kept as it is\n");
    f.window = std::make_unique<TFormMain>(f.folder.path());
    QVERIFY(f.show());
    TFormMain& w = f.w();
    const QSize before = w.size();
    QVERIFY(before.width() < 900);
    w.drillMode()->setOn(true);
    QCOMPARE(w.size(), QSize(900, 700).expandedTo(before));
    QCOMPARE(w.drillMode()->view()->geometry(), w.ClientArea()->rect());
    // The player makes the drill larger; it is the drill's size from now.
    w.resize(1000, 760);
    QTRY_COMPARE_WITH_TIMEOUT(w.drillMode()->view()->size(), w.ClientArea()->size(), 5000);
    w.drillMode()->setOn(false);
    QCOMPARE(w.size(), before);
    QCOMPARE(w.drillMode()->drillSize(), QSize(1000, 760));
    w.close();
    f.window.reset();
    const QByteArray stored = readFile(f.folder.filePath(QStringLiteral("storage.cfg")));
    QVERIFY2(stored.contains("DrillSize=1000x760"), stored.constData());
    QVERIFY2(stored.contains("MyOwnKey=kept as it is"), stored.constData());
}

void TestDrillWindow::stackRangeIsKept_data() {
    QTest::addColumn<QByteArray>("stored"); // the DrillStacks line, or none
    QTest::addColumn<QString>("shown");     // in the field when the drill opens
    QTest::newRow("kept from the last run") << QByteArray("DrillStacks=7.5-9.0\n") << "7.5-9.0";
    QTest::newRow("none kept") << QByteArray() << "5.0-15.0";
    QTest::newRow("damaged") << QByteArray("DrillStacks=9-7\n") << "5.0-15.0";
}

void TestDrillWindow::stackRangeIsKept() {
    QFETCH(QByteArray, stored);
    QFETCH(QString, shown);
    WindowFixture f;
    f.window->close();
    f.window.reset();
    writeFile(f.folder.filePath(QStringLiteral("storage.cfg")), "[FormMain]\n" + stored);
    f.window = std::make_unique<TFormMain>(f.folder.path());
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    QCOMPARE(view.stacksField()->text(), shown);
    // Opening the drill deals from the group chosen, not from the kept stacks.
    QCOMPARE(view.findChild<QComboBox*>(QStringLiteral("DrillGroup"))->currentIndex(), 0);
    QTest::keyClick(&view, 'S');
    QVERIFY(view.stacksField()->hasFocus());
    view.stacksField()->setText(QStringLiteral("12-14"));
    QTest::keyClick(view.stacksField(), Qt::Key_Return);
    QCOMPARE(view.stackRange(), (rb::drill::StackRange{120, 140}));
    f.w().close();
    f.window.reset();
    const QByteArray written = readFile(f.folder.filePath(QStringLiteral("storage.cfg")));
    QVERIFY2(written.contains("DrillStacks=12.0-14.0\n"), written.constData());
}

void TestDrillWindow::playersRangesAreDrilledAndKept() {
    WindowFixture f;
    f.window->close();
    f.window.reset();
    QDir(f.folder.path()).mkdir(QStringLiteral("ranges"));
    const QString rangeFile = f.folder.filePath(QStringLiteral("ranges/mine.txt"));
    const QByteArray mine("C1_RFI_CO = 72o, AKs:0.5\n");
    writeFile(rangeFile, mine);
    f.window = std::make_unique<TFormMain>(f.folder.path());
    QVERIFY(QTest::qWaitFor([&] { return !f.w().playerCharts()->ranges().isReading(); }, 10000));
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    const rb::drill::Spot* co = rb::drill::spotByName(QStringLiteral("RFI › CO"));
    QVERIFY(co);
    view.drillSpots({co});
    const int sevenDeuce = rb::handIndexByName(u"72o");
    const int aceKing = rb::handIndexByName(u"AKs");
    for (int i = 0; i < 60; ++i) {
        const rb::drill::Question& q = view.question();
        QCOMPARE(q.spot, co);
        const double expected = q.hand == sevenDeuce ? 1.0 : q.hand == aceKing ? 0.5 : 0.0;
        QCOMPARE(q.shares.aggressive, expected);
        view.deal();
    }
    // The answer's picture is the player's chart, not the compiled-in one.
    answerWithTheRest(view);
    QCOMPARE(view.chartImage()->picture(),
             f.w().playerCharts()->ranges().picture(QStringLiteral("C1_RFI_CO")));
    QCOMPARE(readFile(rangeFile), mine);
}

void TestDrillWindow::exactSpotsAreTheSolvedChartsAtTheStacksTyped_data() {
    QTest::addColumn<QString>("notes");
    QTest::addColumn<NoteLanguage>("captions");
    QTest::newRow("English notes") << kEnglish << NoteLanguage::English;
    QTest::newRow("Russian notes") << kRussian << NoteLanguage::Russian;
}

void TestDrillWindow::exactSpotsAreTheSolvedChartsAtTheStacksTyped() {
    QFETCH(QString, notes);
    QFETCH(NoteLanguage, captions);
    WindowFixture f(notes);
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    // S, the range, Enter: the digits 3 and 4 go into the field, they
    // answer nothing.
    QTest::keyClick(&view, 'S');
    QVERIFY(view.stacksField()->hasFocus());
    view.stacksField()->clear();
    QTest::keyClicks(view.stacksField(), QStringLiteral("3-4.5"));
    QCOMPARE(view.runScore().answers, 0);
    QTest::keyClick(view.stacksField(), Qt::Key_Return);
    QCOMPARE(view.stackRange(), (rb::drill::StackRange{30, 45}));
    QCOMPARE(view.stacksField()->text(), QStringLiteral("3.0-4.5"));
    // Nothing is solved yet: the drill waits, and no key answers.
    QVERIFY(view.isWaiting());
    QVERIFY2(view.spotLabel()->text().startsWith(QStringLiteral("Solving the exact charts")),
             qPrintable(view.spotLabel()->text()));
    QTest::keyClick(&view, 'A');
    QTest::keyClick(&view, 'F');
    QCOMPARE(view.runScore().answers, 0);
    for (int i = 0; i < 4; ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(!view.isWaiting() && view.question().spot, kSolveTimeoutMs);
        const rb::drill::Question q = view.question();
        QVERIFY(q.spot->exact);
        const rb::drill::ExactSpot& exact = *q.spot->exact;
        QVERIFY2(view.stackRange().contains(exact.stack), qPrintable(q.spot->name));
        QVERIFY(exact.table.headsUp());
        // The shares are those of the exact chart of that stack, solved here
        // again; so are the picture after the answer and the caption.
        const rb::poker::StackSolution solution =
            rb::poker::solveStack(rb::poker::compiledEquityTable(), exact.stack, exact.table.ante);
        const rb::poker::PushFoldSide side = exact.decision.opens()
                                                 ? rb::poker::PushFoldSide::SmallBlindShove
                                                 : rb::poker::PushFoldSide::BigBlindCall;
        const rb::poker::ExactChart chart = rb::poker::exactChart(solution, side);
        QCOMPARE(q.shares.aggressive, chart.weights[size_t(q.hand)]);
        QCOMPARE(exact.caption, TExactPushFoldMode::caption(solution, side, chart.share, captions));
        const char key = exact.decision.opens() ? 'A' : 'C';
        QTest::keyClick(&view, key);
        QVERIFY(view.isAnswered());
        const QString said = view.verdictLabel()->text();
        QVERIFY2(said.startsWith(verdictStart(chart.weights[size_t(q.hand)], q.number)),
                 qPrintable(said));
        QCOMPARE(pixelsOf(view.chartImage()->picture()),
                 pixelsOf(rb::renderHandGrid(chart.weights, picturesWith(notes))));
        QVERIFY(view.handMark()->isMarked());
        QTest::keyClick(&view, Qt::Key_Space);
    }
    // Kept under names that give the spot back, at stacks of the range.
    view.waitForScoreFile();
    const std::vector<rb::drill::ScoreRow> rows = scoreRowsOf(scorePath(f));
    QCOMPARE(int(rows.size()), 4);
    for (const rb::drill::ScoreRow& row : rows) {
        const std::optional<rb::drill::ExactTarget> target = rb::drill::exactTargetByName(row.spot);
        QVERIFY2(target, qPrintable(row.spot));
        QVERIFY2(view.stackRange().contains(target->stacks.low), qPrintable(row.spot));
        QVERIFY(row.answer == QLatin1StringView("Push") || row.answer == QLatin1StringView("Call"));
    }
}

void TestDrillWindow::stackFieldRefusesAndEscKeepsTheRange() {
    WindowFixture f;
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    const rb::drill::StackRange before = view.stackRange();
    QTest::keyClick(&view, 'S');
    view.stacksField()->clear();
    QTest::keyClicks(view.stacksField(), QStringLiteral("15-5"));
    QTest::keyClick(view.stacksField(), Qt::Key_Return);
    // Told, and left to mend.
    QVERIFY(view.noticeLabel()->isVisible());
    QVERIFY2(view.noticeLabel()->text().contains(QStringLiteral("ends below its start")),
             qPrintable(view.noticeLabel()->text()));
    QVERIFY(view.stacksField()->hasFocus());
    QCOMPARE(view.stackRange(), before);
    // Esc gives the old range back and stays in the drill.
    QTest::keyClick(view.stacksField(), Qt::Key_Escape);
    QVERIFY(f.w().drillMode()->isOn());
    QCOMPARE(view.stacksField()->text(), rb::drill::stackRangeText(before));
    QVERIFY(view.hasFocus());
    // The group was not the exact one: its stack field goes again.
    QVERIFY(!view.stacksField()->isVisible());
    QVERIFY(!view.question().spot->exact);
}

void TestDrillWindow::exactTableFollowsThePushFoldMenu() {
    WindowFixture f;
    QVERIFY(f.show());
    TExactPushFoldMode& menu = *f.w().exactPushFold();
    rb::poker::TableSetup setup;
    setup.players = 3;
    setup.payouts = QStringLiteral("50,30,20");
    menu.setTableSetup(setup);
    menu.setAnte(rb::poker::Ante::TenPercent);
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    view.setStackRange({100, 100});
    QVERIFY2(view.tableLabel()->text().startsWith(QStringLiteral("3 players, ICM 50/30/20%")),
             qPrintable(view.tableLabel()->text()));
    // The same table solved beside the drill, for its frequencies.
    rb::poker::TablePushFoldService service;
    const rb::poker::TableSpot spot =
        rb::poker::tableSpot(setup, 10.0, rb::poker::Ante::TenPercent);
    service.request(spot);
    QTRY_VERIFY_WITH_TIMEOUT(service.idle(), kSolveTimeoutMs);
    const std::optional<rb::poker::TableAnswer> answer = service.cached(spot);
    QVERIFY(answer);
    const rb::poker::TableGame game(spot);
    std::set<QString> asked;
    for (int i = 0; i < 12; ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(!view.isWaiting() && view.question().spot, kSolveTimeoutMs);
        const rb::drill::Question q = view.question();
        const rb::drill::ExactSpot& exact = *q.spot->exact;
        QVERIFY2(q.spot->name.startsWith(
                     QStringLiteral("Push/Fold exact › 3 players, ICM 50/30/20% › ")),
                 qPrintable(q.spot->name));
        QVERIFY2(q.spot->name.endsWith(QStringLiteral(" › 10.0 bb, ante 10%")),
                 qPrintable(q.spot->name));
        const int node = game.nodeIndex(exact.decision.seat, exact.decision.shover, 0);
        QVERIFY(node >= 0);
        const rb::RangeWeights weights =
            rb::depthGridWeights(answer->solution.strategies[size_t(node)]);
        QCOMPARE(q.shares.aggressive, weights[size_t(q.hand)]);
        asked.insert(rb::drill::exactDecisionName(exact.table, exact.decision));
        QTest::keyClick(&view, 'F');
        QVERIFY(view.isAnswered());
        QTest::keyClick(&view, Qt::Key_Space);
    }
    // Opens and calls alike.
    QVERIFY2(asked.count(QStringLiteral("BU shove")) || asked.count(QStringLiteral("SB shove")),
             qPrintable(QStringList(asked.begin(), asked.end()).join(u',')));
    QVERIFY2(std::any_of(asked.begin(), asked.end(),
                         [](const QString& d) { return d.contains(QStringLiteral(" call ")); }),
             qPrintable(QStringList(asked.begin(), asked.end()).join(u',')));
    // The menu changes: the next hand is of the new table.
    QTRY_VERIFY_WITH_TIMEOUT(!view.isWaiting() && view.question().spot, kSolveTimeoutMs);
    menu.setAnte(rb::poker::Ante::None);
    QTest::keyClick(&view, 'F');
    QTest::keyClick(&view, Qt::Key_Space);
    QTRY_VERIFY_WITH_TIMEOUT(!view.isWaiting() && view.question().spot, kSolveTimeoutMs);
    QVERIFY2(view.question().spot->name.endsWith(QStringLiteral(" › 10.0 bb")),
             qPrintable(view.question().spot->name));
    QVERIFY2(view.tableLabel()->text().endsWith(QStringLiteral(", no ante (Push/Fold menu)")),
             qPrintable(view.tableLabel()->text()));
}

void TestDrillWindow::weakExactSpotIsDealtAgain() {
    WindowFixture f;
    const QString weak = QStringLiteral("Push/Fold exact › Heads-up › BB call SB › 7.5 bb");
    writeScores(f, {QStringLiteral("RFI › BU,AhKd,5,Raise,Raise,1.0,right"),
                    weak + QStringLiteral(",Kd7c,60,Fold,Call,1.0,wrong"),
                    weak + QStringLiteral(",Jc4c,10,Call,Fold,1.0,wrong")});
    QVERIFY(f.show());
    f.w().drillMode()->setOn(true);
    TDrillView& view = *f.w().drillMode()->view();
    const QStringList listed = drillTheTickedWeakSpots(view);
    QCOMPARE(listed.size(), 2);
    // Listed by the band of its stack, and dealt again at the band's stacks.
    const QString band = QStringLiteral("Push/Fold exact › Heads-up › BB call SB › 7.0-7.9 bb");
    QVERIFY2(listed[0].startsWith(band + QStringLiteral(" — wrong 2 of the last 2")),
             qPrintable(listed[0]));
    for (int i = 0; i < 10; ++i) {
        QTRY_VERIFY_WITH_TIMEOUT(!view.isWaiting() && view.question().spot, kSolveTimeoutMs);
        const QString name = view.question().spot->name;
        const std::optional<rb::drill::ExactTarget> dealt = rb::drill::exactTargetByName(name);
        QVERIFY2(dealt && rb::drill::exactBandName(name) == band, qPrintable(name));
        QVERIFY2(name.startsWith(weak.chopped(QStringLiteral("7.5 bb").size())), qPrintable(name));
        view.deal();
    }
}

RB_WINDOW_TEST_MAIN(TestDrillWindow)
#include "test_drillwindow.moc"
