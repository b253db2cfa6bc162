// Exact push/fold in the window: with the mode on (or Shift held) Push and
// Call show the heads-up equilibrium for the decimal stack typed and the
// chosen ante, drawn as a hand grid with its caption in the note box; a
// stack that does not read is refused with the error box; a chart shown
// meanwhile is never replaced by a late answer; mode and ante are kept.

#include "WindowTestSupport.h"
#include "app/ExactPushFoldMode.h"
#include "app/PlayerCharts.h"
#include "charts/ChartBook.h"
#include "charts/HandGridRenderer.h"
#include "core/StackDepth.h"
#include "hands/RangeNotation.h"
#include "poker/ExactPushFold.h"

#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>

using namespace rbtest;
using rb::poker::Ante;
using rb::poker::PushFoldSide;

// Lets the two enums serve as test table columns and be fetched again. The macro has to stand
// outside any namespace and before the first such use.
Q_DECLARE_METATYPE(rb::poker::Ante)
Q_DECLARE_METATYPE(rb::poker::PushFoldSide)

namespace {

// The stack is in tenths of a big blind, so 7.5 bb is 75. The answer is solved here directly,
// without the window, so a test compares what the window shows with a separate call of the same
// solver. It does not check the equilibrium itself.
rb::RangeWeights expectedWeights(int stack, Ante ante, PushFoldSide side) {
    const rb::poker::StackSolution solution =
        rb::poker::solveStack(rb::poker::compiledEquityTable(), stack, ante);
    return rb::poker::exactChart(solution, side).weights;
}

// The exact chart as a window over notes of the language draws it.
QImage expectedChart(int stack, Ante ante, PushFoldSide side,
                     const QString& notesLanguage = kEnglish) {
    return pixelsOf(
        rb::renderHandGrid(expectedWeights(stack, ante, side), picturesWith(notesLanguage)));
}

// Ctrl+C on the picture, as the player copies the range shown.
QString copiedRange(TFormMain& w) {
    // A marker: if the key copies nothing, this text comes back and the comparison fails, instead
    // of passing on what an earlier copy left behind.
    QGuiApplication::clipboard()->setText(QStringLiteral("before the copy"));
    w.cxImageChart->setFocus();
    QTest::keyClick(w.cxImageChart, Qt::Key_C, Qt::ControlModifier);
    return QGuiApplication::clipboard()->text();
}

// Finds the menu entry by the ante stored in its data, not by its text. Returns null when no entry
// carries that ante. menuFollowsTheDesignMenu checks that each ante rule has one, and the other
// tests use the result unchecked.
QAction* anteAction(TFormMain& w, Ante ante) {
    for (QAction* action : w.exactPushFold()->menu()->actions()) {
        // The entry that switches the mode is checkable too and has to be left out: data that is
        // not a number reads as 0 through toInt and could pass for an ante.
        if (action->isCheckable() && action != w.exactPushFold()->exactAction() &&
            Ante(action->data().toInt()) == ante)
            return action;
    }
    return nullptr;
}

} // namespace

// Each test builds its own WindowFixture, so mode, ante, picture and recorded boxes start afresh.
// The usual path is to switch the mode on, fill EditPush, press a button and then wait, since the
// chart arrives only after the solver has answered.
class TestExactMode : public QObject {
    Q_OBJECT
private slots:
    void menuFollowsTheDesignMenu();
    void typingTakesADecimalInExactModeOnly();
    void pushAndCallShowTheExactChart_data();
    void pushAndCallShowTheExactChart();
    void shiftAsksForTheExactChartOnce();
    void refusedStacks_data();
    void refusedStacks();
    void aChartShownMeanwhileStays();
    void copyTakesTheShownRange_data();
    void copyTakesTheShownRange();
    void modeAndAnteAreKept();
};

void TestExactMode::menuFollowsTheDesignMenu() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    const QList<QAction*> menus = w.MainMenu1->actions();
    QCOMPARE(menus.first(), w.mRangebook->menuAction());
    // Third, after Rangebook and Chart (test_hotkeys: the Spot menu follows).
    QCOMPARE(menus.at(2), w.exactPushFold()->menu()->menuAction());
    // Other tests lean on these defaults: they expect charts for Ante::None without choosing an
    // ante.
    QVERIFY(!w.exactPushFold()->isOn());
    QCOMPARE(w.exactPushFold()->ante(), Ante::None);
    for (const rb::poker::AnteRule& rule : rb::poker::kAnteRules)
        QVERIFY2(anteAction(w, rule.ante), rule.name);
}

void TestExactMode::typingTakesADecimalInExactModeOnly() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.EditPush->clear();
    // Key presses, unlike setText, pass through the filter of the field. With the mode off both
    // separators are dropped, so "7.5," leaves "75".
    QTest::keyClicks(w.EditPush, "7.5,");
    QCOMPARE(w.EditPush->text(), QStringLiteral("75"));
    w.exactPushFold()->exactAction()->trigger();
    w.EditPush->clear();
    // With the mode on the point stays and the letter is still dropped.
    QTest::keyClicks(w.EditPush, "7.5x");
    QCOMPARE(w.EditPush->text(), QStringLiteral("7.5"));
    w.EditPush->clear();
    // A comma is also taken as the separator, and it stays as typed instead of becoming a point.
    QTest::keyClicks(w.EditPush, "7,5");
    QCOMPARE(w.EditPush->text(), QStringLiteral("7,5"));
}

void TestExactMode::pushAndCallShowTheExactChart_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stack");
    QTest::addColumn<Ante>("ante");
    QTest::addColumn<PushFoldSide>("side");
    QTest::addColumn<QString>("notesLanguage");
    QTest::addColumn<QString>("caption");
    QTest::newRow("push 7.5") << "7.5" << 75 << Ante::None << PushFoldSide::SmallBlindShove
                              << kEnglish << "at 7.5 bb, no ante: the small blind shoves";
    QTest::newRow("call 7,5 with an ante")
        << "7,5" << 75 << Ante::TenPercent << PushFoldSide::BigBlindCall << kEnglish
        << "at 7.5 bb, ante 10% of the big blind from each player: the big blind calls";
    QTest::newRow("push 20 with the big-blind ante")
        << " 20 " << 200 << Ante::BigBlindAnte << PushFoldSide::SmallBlindShove << kEnglish
        << "at 20.0 bb, big-blind ante of 1 bb";
    QTest::newRow("deeper than the book")
        << "35" << 350 << Ante::TwelveAndHalfPercent << PushFoldSide::SmallBlindShove << kEnglish
        << "rarely the right way to play";
    // The caption takes the note's place, so it speaks the notes' language.
    QTest::newRow("Russian notes")
        << "7.5" << 75 << Ante::TenPercent << PushFoldSide::BigBlindCall << kRussian
        << QString::fromUtf8(
               "при 7.5 bb, анте 10% большого блайнда с каждого игрока: большой блайнд коллирует");
    QTest::newRow("Russian notes, deeper than the book")
        << "35" << 350 << Ante::None << PushFoldSide::SmallBlindShove << kRussian
        << QString::fromUtf8("рук (chip EV, без ICM). На такой глубине играть только пуш или фолд "
                             "редко бывает правильно.");
    // A section the notes file does not have: the pictures are the Russian
    // ones, and the caption speaks with them.
    QTest::newRow("notes of an unknown section")
        << "7.5" << 75 << Ante::None << PushFoldSide::SmallBlindShove << "KlingonLang"
        << QString::fromUtf8("Точный хедз-ап пуш/фолд при 7.5 bb, без анте: малый блайнд пушит");
}

void TestExactMode::pushAndCallShowTheExactChart() {
    QFETCH(QString, typed);
    QFETCH(int, stack);
    QFETCH(Ante, ante);
    QFETCH(PushFoldSide, side);
    QFETCH(QString, notesLanguage);
    QFETCH(QString, caption);
    WindowFixture fixture(notesLanguage);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.exactPushFold()->exactAction()->trigger();
    anteAction(w, ante)->trigger();
    w.EditPush->setText(typed);
    markNumber(w);
    QPushButton* button = side == PushFoldSide::SmallBlindShove ? w.ButtonPush : w.ButtonCallOnPush;
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(numberDrawn(w));
    // The picture's words follow the notes too.
    const QImage expected = expectedChart(stack, ante, side, notesLanguage);
    QTRY_COMPARE(shownPicture(w), expected);
    QVERIFY2(w.MemoNote->toPlainText().contains(caption), qPrintable(w.MemoNote->toPlainText()));
    QVERIFY(fixture.boxes.boxes.empty());
    // The tree's selection is the player's: an exact chart leaves it alone.
    QCOMPARE(w.TreeViewAction->selectedNode(), nullptr);
}

// Shift held during the click asks for one exact chart and must leave the mode itself off, which
// the second, plain click then proves.
void TestExactMode::shiftAsksForTheExactChartOnce() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.EditPush->setText(QStringLiteral("7.5"));
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton, Qt::ShiftModifier);
    QTRY_COMPARE(shownPicture(w), expectedChart(75, Ante::None, PushFoldSide::SmallBlindShove));
    QVERIFY(!w.exactPushFold()->isOn());
    // Without Shift the band's chart is asked for, and "7.5" is no whole number.
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    // The cast gives both sides the same type, as QCOMPARE requires. Nothing waits here: the box
    // must already be recorded when the click returns.
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    QCOMPARE(fixture.boxes.boxes.front().request.text,
             QStringLiteral("'7.5' is not a valid integer value."));
}

// There are two kinds of refusal. "0" and "100.1" read as numbers but lie outside the range, the
// latter by a single step of 0.1. "1e3" and the empty text do not count as decimals at all,
// although many number parsers would read the first as 1000.
void TestExactMode::refusedStacks_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("zero") << "0"
                          << "'0' is not a stack from 1.0 to 100.0 bb in steps of 0.1.";
    QTest::newRow("too deep") << "100.1"
                              << "'100.1' is not a stack from 1.0 to 100.0 bb in steps of 0.1.";
    QTest::newRow("exponent") << "1e3"
                              << "'1e3' is not a valid decimal number.";
    QTest::newRow("empty") << ""
                           << "'' is not a valid decimal number.";
}

void TestExactMode::refusedStacks() {
    QFETCH(QString, typed);
    QFETCH(QString, message);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.exactPushFold()->exactAction()->trigger();
    w.EditPush->setText(typed);
    markNumber(w);
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    QCOMPARE(fixture.boxes.boxes.front().request.text, message);
    // A refused stack must leave no trace: the number label still shows its dash, and the picture
    // of this fresh window stays empty.
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
    QVERIFY(w.cxImageChart->picture().isNull());
}

// The answer to a Push still on its way when the player picks a node in the
// tree is not wanted: the tree's chart stays.
void TestExactMode::aChartShownMeanwhileStays() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.exactPushFold()->exactAction()->trigger();
    w.EditPush->setText(QStringLiteral("12.3"));
    // Attached before the click, so that the answer cannot slip by unseen.
    QSignalSpy answers(&w.exactPushFold()->service(), &rb::poker::ExactPushFold::solved);
    // The node is selected right after this call, with no event processing by the test in between,
    // so the request is still open when the tree's chart appears.
    w.ButtonPushClick();
    w.TreeViewAction->selectNode(nodeByPath(*w.TreeViewAction, "RFI > BU"));
    const QImage treeChart = chartPicture(QStringLiteral("C1_RFI_BU"));
    QTRY_COMPARE(answers.size(), 1);
    // Runs whatever the answer may have queued. Without it the checks below could pass before a
    // late chart had its chance to replace the picture.
    QCoreApplication::processEvents();
    QCOMPARE(shownPicture(w), treeChart);
    QCOMPARE(w.MemoNote->toPlainText(), noteText("EnglishLng", "C011"));
}

// Ctrl+C copies the range of the picture on the screen, whatever drew it:
// the exact chart's, not the chart of the band the stack falls in; and a
// chart of the tree once it has replaced the exact one. An exact chart is
// solved, not edited.
void TestExactMode::copyTakesTheShownRange_data() {
    // An empty `before` or `after` skips that step. The rows thus cover an exact chart over an
    // earlier one, one shown first, and one followed by a chart of the tree.
    QTest::addColumn<QString>("before"); // a node shown before the exact chart
    QTest::addColumn<QString>("typed");
    QTest::addColumn<PushFoldSide>("side");
    QTest::addColumn<QString>("after"); // a node shown after it
    QTest::newRow("Call 7.5 over the 10 bb band's Call")
        << "Push > 10bb > Call"
        << "7.5" << PushFoldSide::BigBlindCall << "";
    QTest::newRow("Push 12.3 over an opening chart")
        << "RFI > CO"
        << "12.3" << PushFoldSide::SmallBlindShove << "";
    QTest::newRow("Push 20 as the first chart") << ""
                                                << "20" << PushFoldSide::SmallBlindShove << "";
    QTest::newRow("an opening chart after the exact chart")
        << "Push > 10bb > Call"
        << "7.5" << PushFoldSide::BigBlindCall << "RFI > CO";
}

void TestExactMode::copyTakesTheShownRange() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(PushFoldSide, side);
    QFETCH(QString, after);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TPlayerCharts& charts = *w.playerCharts();
    if (!before.isEmpty()) {
        clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, before));
        QCOMPARE(copiedRange(w),
                 rb::formatRangeText(*rb::ChartBook::builtIn().range(PockerObject->pFileName())));
    }
    w.exactPushFold()->setOn(true);
    w.EditPush->setText(typed);
    QTest::mouseClick(side == PushFoldSide::SmallBlindShove ? w.ButtonPush : w.ButtonCallOnPush,
                      Qt::LeftButton);
    const rb::RangeWeights exact =
        expectedWeights(rb::poker::parseStackDepth(typed), Ante::None, side);
    QTRY_COMPARE(shownPicture(w),
                 pixelsOf(rb::renderHandGrid(exact, rb::PictureLanguage::English)));
    QVERIFY(charts.mCopyRange->isEnabled());
    QVERIFY(!charts.mEditChart->isEnabled());
    QVERIFY(!charts.mPasteRange->isEnabled());
    QCOMPARE(copiedRange(w), rb::formatRangeText(exact));
    if (!after.isEmpty()) {
        clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, after));
        const QString chart = PockerObject->pFileName();
        QCOMPARE(shownPicture(w), chartPicture(chart));
        QCOMPARE(copiedRange(w), rb::formatRangeText(*rb::ChartBook::builtIn().range(chart)));
        QVERIFY(charts.mEditChart->isEnabled());
    }
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestExactMode::modeAndAnteAreKept() {
    WindowFixture fixture;
    fixture.w().exactPushFold()->exactAction()->trigger();
    anteAction(fixture.w(), Ante::TwelveAndHalfPercent)->trigger();
    QVERIFY(fixture.show());
    fixture.w().close();
    // Destroys the window but not the fixture's folder. The settings are read from the file only
    // after that, so they come from what was stored and not from a live window.
    fixture.window.reset();
    const QByteArray stored = readFile(fixture.folder.filePath("storage.cfg"));
    QVERIFY2(stored.contains("ExactPushFold=TRUE"), stored.constData());
    QVERIFY2(stored.contains("PushFoldAnte=12.5%"), stored.constData());
    // A second window on the same folder must take up both settings from the stored file, with no
    // menu entry triggered.
    fixture.window = std::make_unique<TFormMain>(fixture.folder.path());
    QVERIFY(fixture.show());
    QVERIFY(fixture.w().exactPushFold()->isOn());
    QCOMPARE(fixture.w().exactPushFold()->ante(), Ante::TwelveAndHalfPercent);
}

RB_WINDOW_TEST_MAIN(TestExactMode)
#include "test_exactmode.moc"
