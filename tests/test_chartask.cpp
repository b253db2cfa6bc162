// Asking the shown chart about a hand in the real window: the typed hand
// and its ring on the picture, the tooltip over a cell whatever the fit rule
// and window size, the answer following the random number and the typed
// stack depth, and the list of every situation choosing a node of the tree.

#include "WindowTestSupport.h"
#include "app/AnchoredArea.h"
#include "app/ChartAsk.h"
#include "app/DrillMode.h"
#include "app/ExactPushFoldMode.h"
#include "app/HandEverywhere.h"
#include "app/HandField.h"
#include "app/HandMark.h"
#include "app/PlayerCharts.h"
#include "app/ShownChart.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/ChartCells.h"
#include "charts/DecisionRenderer.h"
#include "charts/HandGridRenderer.h"
#include "charts/HandQuery.h"
#include "charts/PlayerRanges.h"
#include "core/StackDepth.h"
#include "core/Tables.h"
#include "poker/ExactPushFold.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QToolTip>
#include <QTreeWidget>

using namespace rbtest;

namespace {

int hand(const QString& name) {
    return rb::handIndexByName(name);
}

// Shows the chart of a tree node as a click does.
void showNode(TFormMain& w, const QString& path) {
    QTreeWidgetItem* node = nodeByPath(*w.TreeViewAction, path);
    QVERIFY2(node, qPrintable(path));
    clickNode(*w.TreeViewAction, node);
}

rb::ChartCells cellsOf(const QString& chart) {
    const rb::ChartAnswers answers(rb::builtInRanges(), rb::ChartBook::builtIn().pushFold());
    return rb::ChartCells::forChart(answers, chart);
}

// Where a hand's cell shows in the picture area now, from the renderer's
// geometry.
QRectF cellInArea(TFormMain& w, const QString& chart, int hand) {
    return rb::areaRectOf(cellsOf(chart).cell(hand), w.cxImageChart->drawnRect(),
                          w.cxImageChart->picture().size());
}

void typeHand(TFormMain& w, const QString& text) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F, Qt::ControlModifier);
    THandField* field = w.chartAsk()->handField();
    QTRY_VERIFY(field->isVisible());
    QCOMPARE(QApplication::focusWidget(), field->edit());
    field->edit()->clear();
    QTest::keyClicks(field->edit(), text);
    QTest::keyClick(field->edit(), Qt::Key_Return);
}

QHash<QString, QRect> controlPlaces(TFormMain& w) {
    // The window's own controls are the named children of the client area.
    QHash<QString, QRect> places;
    for (const QWidget* control :
         w.ClientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!control->objectName().isEmpty())
            places.insert(control->objectName(), control->geometry());
    }
    return places;
}

// Hovers a point of the picture area as the pointer resting there does.
void hover(TFormMain& w, const QPoint& point) {
    QHelpEvent help(QEvent::ToolTip, point, w.cxImageChart->mapToGlobal(point));
    QApplication::sendEvent(w.cxImageChart, &help);
}

// The window at the design size, or at another size.
void sizeWindow(TFormMain& w, QSize size) {
    if (size.isEmpty())
        size = TFormMain::kDesignClientSize + QSize(0, w.MainMenu1->height());
    w.resize(size);
}

// A hand the chart plays only part of the time, with its frequency.
std::pair<int, double> mixedHand(const QString& chart) {
    const rb::RangeWeights& range = *rb::ChartBook::builtIn().range(chart);
    for (int h = 0; h < rb::kHandClassCount; ++h) {
        if (range[size_t(h)] > 0.0 && range[size_t(h)] < 1.0)
            return {h, range[size_t(h)]};
    }
    return {-1, 0.0};
}

// The exact chart's frequencies, solved here apart from the window.
rb::RangeWeights exactWeights(const QString& typed, rb::poker::Ante ante, bool push) {
    const rb::poker::StackSolution solution = rb::poker::solveStack(
        rb::poker::compiledEquityTable(), rb::poker::parseStackDepth(typed), ante);
    return rb::poker::exactChart(solution, push ? rb::poker::PushFoldSide::SmallBlindShove
                                                : rb::poker::PushFoldSide::BigBlindCall)
        .weights;
}

// The answer a hand grid gives for a hand at a frequency, as the player
// reads it.
QStringList gridAnswer(const QString& hand, const QString& action, double frequency, int number) {
    // The action takes the numbers 1..frequency x 100, the fold the rest.
    const int last = int(std::floor(frequency * 100.0 + 1e-9));
    const QString band = last == 1 ? QStringLiteral("1") : QStringLiteral("1-%1").arg(last);
    const QString rest =
        last == 99 ? QStringLiteral("100") : QStringLiteral("%1-100").arg(last + 1);
    QString first;
    if (last >= 100)
        first = action + QStringLiteral(" 100%");
    else if (last <= 0)
        first = QStringLiteral("Fold 100%");
    else
        first = QStringLiteral("%1 %2 (%3), Fold %4 (%5)")
                    .arg(action, rb::frequencyText(frequency), band,
                         rb::frequencyText(1.0 - frequency), rest);
    const bool played = number <= last;
    return {
        hand + QStringLiteral(": ") + first,
        QStringLiteral("Number %1: %2").arg(number).arg(played ? action : QStringLiteral("Fold"))};
}

} // namespace

Q_DECLARE_METATYPE(rb::poker::Ante)

class TestChartAsk : public QObject {
    Q_OBJECT
private slots:
    void chartMenuFollowsTheRangebookMenu();
    void typedHandRingsItsCell_data();
    void typedHandRingsItsCell();
    void refusedHandKeepsTheFieldOpen();
    void escapeClosesTheFieldAndGivesTheFocusBack();
    void markGoesAtTheNextSelection();
    void answerFollowsTheRandomNumber();
    void stackTableAnswerFollowsTheTypedDepth();
    void hoverShowsTheAnswer_data();
    void hoverShowsTheAnswer();
    void clickOnACellAsksIt();
    void exactChartsAnswer_data();
    void exactChartsAnswer();
    void everywhereListChoosesTheNode();
    void everywhereListFollowsItsHandField();
    void everywhereListKeepsItsWidth();
    void playersRangesAnswerInstead();
    void allActionsDrawsTheDecisionAndAnswersOnIt_data();
    void allActionsDrawsTheDecisionAndAnswersOnIt();
    void playersCombinationsAnswer();
    void everywhereListAnswersByCombination();
    void everywhereListFollowsTheRangeFiles();
};

void TestChartAsk::chartMenuFollowsTheRangebookMenu() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    TChartAsk& ask = *w.chartAsk();
    QCOMPARE(w.MainMenu1->actions().mid(0, 2),
             (QList<QAction*>{w.mRangebook->menuAction(), ask.mChart->menuAction()}));
    QCOMPARE(shownCaption(ask.mChart->title()), QStringLiteral("Chart"));
    // After the player's range commands and a separator.
    const QList<QAction*> all = ask.mChart->actions();
    // The drill's command follows them.
    const QList<QAction*> items = all.mid(all.indexOf(ask.mAskHand), 5);
    QCOMPARE(all.mid(all.indexOf(ask.mAskHand) + 5), QList<QAction*>{w.drillMode()->command()});
    QVERIFY(all.at(all.indexOf(ask.mAskHand) - 1)->isSeparator());
    QCOMPARE(items[0], ask.mAskHand);
    QCOMPARE(items[1], ask.mHandEverywhere);
    QVERIFY(items[2]->isSeparator());
    QCOMPARE(items[3], ask.mClearMark);
    QCOMPARE(items[4], ask.mAllActions);
    QCOMPARE(ask.mAllActions->text().remove(u'&'), QStringLiteral("All actions"));
    QVERIFY(ask.mAllActions->isCheckable());
    QCOMPARE(ask.mAskHand->shortcut(), QKeySequence(QStringLiteral("Ctrl+F")));
    QCOMPARE(ask.mHandEverywhere->shortcut(), QKeySequence(QStringLiteral("Ctrl+Shift+F")));
    // The Rangebook menu keeps exactly its entries.
    QCOMPARE(w.mRangebook->actions(),
             (QList<QAction*>{w.mRussianLang, w.mEnglishLang, w.N1, w.mExit}));
}

void TestChartAsk::typedHandRingsItsCell_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("classes");
    const QSize design, large(1100, 900), wide(1200, 480);
    QTest::newRow("offsuit, design size")
        << "RFI > CO" << false << design << "AJo" << QStringList{"AJo"};
    QTest::newRow("small letters, large, Resize on")
        << "RFI > CO" << true << large << "ajo" << QStringList{"AJo"};
    QTest::newRow("suited, large, Resize off")
        << "3 Bet > BU > BU 3bet vs CO" << false << large << "AJs" << QStringList{"AJs"};
    QTest::newRow("pair, wide, Resize on")
        << "RFI > EP" << true << wide << "TT" << QStringList{"TT"};
    QTest::newRow("cards") << "RFI > EP" << false << design << "AhJd" << QStringList{"AJo"};
    QTest::newRow("two ranks: both cells")
        << "RFI > BU" << true << large << "JA" << QStringList{"AJs", "AJo"};
    QTest::newRow("stack table, design size")
        << "Push > General > Push" << false << design << "72o" << QStringList{"72o"};
    QTest::newRow("caller table, large, Resize on")
        << "Push > General > Call" << true << large << "KQs" << QStringList{"KQs"};
    QTest::newRow("depth grid") << "Push > 10bb > Push" << false << design << "K9o"
                                << QStringList{"K9o"};
}

void TestChartAsk::typedHandRingsItsCell() {
    QFETCH(QString, node);
    QFETCH(bool, resize);
    QFETCH(QSize, window);
    QFETCH(QString, text);
    QFETCH(QStringList, classes);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    sizeWindow(w, window);
    w.CheckBoxResize->setChecked(resize);
    showNode(w, node);
    const QString chart = PockerObject->pFileName();
    w.TreeViewAction->setFocus();
    const QHash<QString, QRect> places = controlPlaces(w);

    typeHand(w, text);

    THandMark& mark = *w.chartAsk()->mark();
    QVERIFY(!w.chartAsk()->handField()->isVisible());
    QCOMPARE(QApplication::focusWidget(), w.TreeViewAction);
    QVERIFY(mark.isVisible());
    QCOMPARE(mark.geometry(), w.cxImageChart->rect());
    const std::vector<QRectF> rings = mark.ringRects();
    QCOMPARE(int(rings.size()), int(classes.size()));
    for (int i = 0; i < int(rings.size()); ++i) {
        // Each ring goes round its hand's cell as drawn now, close to it.
        const QRectF cell = cellInArea(w, chart, hand(classes[i]));
        QVERIFY2(rings[size_t(i)].contains(cell), qPrintable(classes[i]));
        QVERIFY(rings[size_t(i)].width() < cell.width() + 12);
        QCOMPARE(w.chartAsk()->cellAt(rings[size_t(i)].center().toPoint()), hand(classes[i]));
    }
    // The answer: one block per class (for typed cards, their combination),
    // beside the ring, inside the area.
    const QStringList answer = mark.answer();
    const int combo = rb::parseHandQuery(text).combo;
    const QString asked = combo >= 0 ? rb::comboName(combo) : classes.first();
    QVERIFY2(answer.first().startsWith(asked + QStringLiteral(": ")), qPrintable(answer.first()));
    QVERIFY(answer.last().contains(QStringLiteral("Number ") + w.LabelRnd->text()) ||
            answer.last().contains(QStringLiteral("At 20 bb")));
    QVERIFY(w.cxImageChart->rect().contains(mark.answerRect()));
    // No control of the window has moved.
    QCOMPARE(controlPlaces(w), places);
    // What the picture area shows is the chart with the ring over it.
    const QImage shot = w.cxImageChart->grab().toImage();
    const QPoint onRing(int(rings.front().left()), int(rings.front().center().y()));
    QVERIFY(shot.pixelColor(onRing).red() > 150 && shot.pixelColor(onRing).blue() > 150);
}

void TestChartAsk::refusedHandKeepsTheFieldOpen() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "RFI > CO");
    typeHand(w, "AKs");
    const QStringList before = w.chartAsk()->mark()->answer();
    typeHand(w, "AX");
    THandField& field = *w.chartAsk()->handField();
    QVERIFY(field.isVisible());
    QVERIFY(field.message()->isVisible());
    QCOMPARE(field.message()->text(), QStringLiteral("'AX' is not a hand"));
    QCOMPARE(field.edit()->selectedText(), QStringLiteral("AX"));
    // The earlier mark stays; no error box.
    QCOMPARE(w.chartAsk()->mark()->answer(), before);
    QVERIFY(fixture.boxes.boxes.empty());
    // Typing again hides the message; a good hand closes the field.
    QTest::keyClicks(field.edit(), "QQ");
    QVERIFY(!field.message()->isVisible());
    QTest::keyClick(field.edit(), Qt::Key_Return);
    QVERIFY(!field.isVisible());
    QVERIFY(w.chartAsk()->mark()->answer().first().startsWith(QStringLiteral("QQ: ")));
}

void TestChartAsk::escapeClosesTheFieldAndGivesTheFocusBack() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.MemoNote->setFocus();
    QTest::keyClick(w.MemoNote, Qt::Key_F, Qt::ControlModifier);
    THandField& field = *w.chartAsk()->handField();
    QTRY_VERIFY(field.isVisible());
    QTest::keyClicks(field.edit(), "AK");
    QTest::keyClick(field.edit(), Qt::Key_Escape);
    QVERIFY(!field.isVisible());
    QCOMPARE(QApplication::focusWidget(), w.MemoNote);
    QVERIFY(!w.chartAsk()->mark()->isVisible());
}

void TestChartAsk::markGoesAtTheNextSelection() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "RFI > CO");
    typeHand(w, "AJo");
    QVERIFY(w.chartAsk()->mark()->isVisible());
    showNode(w, "RFI > BU");
    QVERIFY(!w.chartAsk()->mark()->isVisible());
    // A node without a chart keeps the picture, and still takes the mark.
    typeHand(w, "AJo");
    showNode(w, "RFI");
    QCOMPARE(w.chartAsk()->shownChart(), QStringLiteral("C1_RFI_BU"));
    QVERIFY(!w.chartAsk()->mark()->isVisible());
    // So do the Push and Call buttons, and the menu's Clear the Mark.
    typeHand(w, "AJo");
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(w.chartAsk()->shownChart(), QStringLiteral("CH1_PUSH_PUSH_VS_20BB"));
    QVERIFY(!w.chartAsk()->mark()->isVisible());
    typeHand(w, "AJo");
    w.chartAsk()->mClearMark->trigger();
    QVERIFY(!w.chartAsk()->mark()->isVisible());
}

// Each new number, by the minute's timer or by a selection, gives the pick
// that the mixing rule gives for it.
void TestChartAsk::answerFollowsTheRandomNumber() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "RFI > EP");
    const auto [mixed, frequency] = mixedHand("C1_RFI_EP");
    QVERIFY2(mixed >= 0, "the chart has no mixed hand");
    typeHand(w, rb::handName(mixed));
    const QString action = rb::chartAction("C1_RFI_EP");
    QSet<QString> picks;
    for (int tick = 0; tick < 40; ++tick) {
        w.TimerRndTimer();
        const int number = w.LabelRnd->text().toInt();
        const QString pick = rb::pickAt({frequency, 0.0}, number) == rb::Pick::Aggressive
                                 ? action
                                 : QStringLiteral("Fold");
        QCOMPARE(w.chartAsk()->mark()->answer().last(),
                 QStringLiteral("Number %1: %2").arg(number).arg(pick));
        picks.insert(pick);
    }
    QCOMPARE(picks.size(), 2);
}

void TestChartAsk::stackTableAnswerFollowsTheTypedDepth() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "Push > General > Push");
    typeHand(w, "AA");
    QCOMPARE(w.chartAsk()->mark()->answer(),
             (QStringList{"AA: Push at every stack to 20 bb", "At 20 bb: Push"}));
    // The table ends at 20 bb: deeper, where the exact chart folds A2o, it
    // answers nothing.
    const rb::RangeWeights exactThirty = exactWeights("30", rb::poker::Ante::None, true);
    for (const char* name : {"A2o", "K4s"}) {
        QCOMPARE(rb::ChartBook::builtIn().pushFold()->at(size_t(hand(name))).shove, "20+");
        QCOMPARE(exactThirty[size_t(hand(name))], 0.0);
    }
    w.EditPush->setText(QStringLiteral("30"));
    typeHand(w, "A2o");
    QCOMPARE(w.chartAsk()->mark()->answer(),
             (QStringList{"A2o: Push at every stack to 20 bb",
                          "At 30 bb: no answer, the table stops at 20 bb",
                          "For 30 bb see the exact chart (Push/Fold menu)"}));
    // A decimal stack kept from the exact mode is read as typed.
    w.EditPush->setText(QStringLiteral("19.5"));
    QCOMPARE(w.chartAsk()->mark()->answer().last(), QStringLiteral("At 19.5 bb: Push"));
    // A hand pushed up to a depth: pushed at 1 bb, folded above its depth.
    const rb::PushFoldTable& table = *rb::ChartBook::builtIn().pushFold();
    int shortPush = -1;
    for (int h = 0; h < rb::kHandClassCount && shortPush < 0; ++h) {
        const double depth = table[size_t(h)].shove.toDouble();
        if (depth >= 1.0 && depth < 19.0 && !table[size_t(h)].shoveStacks.contains(u';'))
            shortPush = h;
    }
    QVERIFY(shortPush >= 0);
    const QString depth = table[size_t(shortPush)].shove;
    w.EditPush->setText(QStringLiteral("1"));
    typeHand(w, rb::handName(shortPush));
    QCOMPARE(
        w.chartAsk()->mark()->answer(),
        (QStringList{rb::handName(shortPush) + ": Push up to " + depth + " bb", "At 1 bb: Push"}));
    const int above = int(depth.toDouble()) + 1;
    w.EditPush->setText(QString::number(above));
    QCOMPARE(w.chartAsk()->mark()->answer().last(), QStringLiteral("At %1 bb: Fold").arg(above));
    w.EditPush->clear();
    QCOMPARE(w.chartAsk()->mark()->answer().last(),
             QStringLiteral("Type a stack depth in the bb field"));
}

void TestChartAsk::hoverShowsTheAnswer_data() {
    QTest::addColumn<QString>("node");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QString>("hand");
    const QSize design, large(1100, 900), tall(700, 1000);
    for (const bool resize : {false, true}) {
        const QString fit = resize ? QStringLiteral("Resize on") : QStringLiteral("Resize off");
        QTest::addRow("grid, design size, %s", qPrintable(fit))
            << "RFI > CO" << resize << design << "AKs";
        QTest::addRow("grid, large, %s", qPrintable(fit)) << "RFI > CO" << resize << large << "22";
        QTest::addRow("grid, tall, %s", qPrintable(fit)) << "RFI > CO" << resize << tall << "AA";
        QTest::addRow("pusher, design size, %s", qPrintable(fit))
            << "Push > General > Push" << resize << design << "T9s";
        QTest::addRow("caller, large, %s", qPrintable(fit))
            << "Push > General > Call" << resize << large << "A2o";
    }
}

void TestChartAsk::hoverShowsTheAnswer() {
    QFETCH(QString, node);
    QFETCH(bool, resize);
    QFETCH(QSize, window);
    QFETCH(QString, hand);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    sizeWindow(w, window);
    w.CheckBoxResize->setChecked(resize);
    showNode(w, node);
    const QString chart = PockerObject->pFileName();
    const QRectF cell = cellInArea(w, chart, ::hand(hand));
    hover(w, cell.center().toPoint());
    QTRY_VERIFY(QToolTip::isVisible());
    const QString tip = QToolTip::text();
    QVERIFY2(tip.startsWith(hand + QStringLiteral(": ")), qPrintable(tip));
    QCOMPARE(tip, w.chartAsk()->answerAt(cell.center().toPoint()));
    // Its corners belong to it too; beside the picture there is no tooltip.
    QCOMPARE(w.chartAsk()->cellAt(cell.topLeft().toPoint() + QPoint(1, 1)), ::hand(hand));
    QCOMPARE(w.chartAsk()->cellAt(QPoint(int(cell.right()) - 1, int(cell.bottom()) - 1)),
             ::hand(hand));
    const QPoint beside = w.cxImageChart->drawnRect().topLeft();
    QCOMPARE(w.chartAsk()->answerAt(beside), QString());
    hover(w, beside);
    QTRY_VERIFY(!QToolTip::isVisible());
}

void TestChartAsk::clickOnACellAsksIt() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "RFI > SB");
    const QPoint onCell = cellInArea(w, "C1_RFI_SB", hand("K7s")).center().toPoint();
    QTest::mouseClick(w.cxImageChart, Qt::LeftButton, {}, onCell);
    QVERIFY(w.chartAsk()->mark()->isVisible());
    QVERIFY(w.chartAsk()->mark()->answer().first().startsWith(QStringLiteral("K7s: ")));
    // A click beside the cells takes the mark away.
    QTest::mouseClick(w.cxImageChart, Qt::LeftButton, {}, w.cxImageChart->drawnRect().topLeft());
    QVERIFY(!w.chartAsk()->mark()->isVisible());
}

// An exact push/fold chart answers like any hand grid: by the keyboard, the
// pointer and a click, with the frequencies its picture shows and the pick
// of the random number.
void TestChartAsk::exactChartsAnswer_data() {
    QTest::addColumn<QString>("typed");
    QTest::addColumn<rb::poker::Ante>("ante");
    QTest::addColumn<bool>("push");
    QTest::addColumn<bool>("resize");
    QTest::addColumn<QString>("asked");   // by Ctrl+F
    QTest::addColumn<QString>("pointed"); // hovered and clicked
    using rb::poker::Ante;
    QTest::newRow("Call 7.5, J7o") << "7.5" << Ante::None << false << false << "J7o"
                                   << "K9o";
    QTest::newRow("Push 7.5, Resize on") << "7.5" << Ante::None << true << true << "J7o"
                                         << "Q5o";
    QTest::newRow("Call 12.3 with an ante, two classes")
        << "12.3" << Ante::TenPercent << false << false << "A8"
        << "T8s";
    QTest::newRow("Push 20 with the big-blind ante, cards")
        << "20" << Ante::BigBlindAnte << true << true << "9h8h"
        << "22";
}

void TestChartAsk::exactChartsAnswer() {
    QFETCH(QString, typed);
    QFETCH(rb::poker::Ante, ante);
    QFETCH(bool, push);
    QFETCH(bool, resize);
    QFETCH(QString, asked);
    QFETCH(QString, pointed);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    sizeWindow(w, QSize(900, 700));
    w.CheckBoxResize->setChecked(resize);
    // The band's chart first: the exact chart must take its place.
    showNode(w, "Push > 10bb > Call");
    w.exactPushFold()->setOn(true);
    w.exactPushFold()->setAnte(ante);
    w.EditPush->setText(typed);
    QTest::mouseClick(push ? w.ButtonPush : w.ButtonCallOnPush, Qt::LeftButton);
    const rb::RangeWeights weights = exactWeights(typed, ante, push);
    QTRY_COMPARE(shownPicture(w),
                 pixelsOf(rb::renderHandGrid(weights, rb::PictureLanguage::English)));
    const QString action = push ? QStringLiteral("Push") : QStringLiteral("Call");
    const rb::ChartCells grid = rb::ChartCells::handGrid();
    const auto inArea = [&](int h) {
        return rb::areaRectOf(grid.cell(h), w.cxImageChart->drawnRect(),
                              w.cxImageChart->picture().size());
    };
    const int number = w.LabelRnd->text().toInt();

    // Ctrl+F: each class ringed, each answered.
    typeHand(w, asked);
    THandMark& mark = *w.chartAsk()->mark();
    QVERIFY(mark.isVisible());
    const std::vector<int> classes = rb::parseHandText(asked);
    const int combo = rb::parseHandQuery(asked).combo;
    QStringList expected;
    for (const int h : classes)
        expected << gridAnswer(combo >= 0 ? rb::comboName(combo) : rb::handName(h), action,
                               weights[size_t(h)], number);
    QCOMPARE(mark.answer(), expected);
    QCOMPARE(int(mark.ringRects().size()), int(classes.size()));
    for (size_t i = 0; i < classes.size(); ++i) {
        QVERIFY(mark.ringRects()[i].contains(inArea(classes[i])));
        QCOMPARE(w.chartAsk()->cellAt(mark.ringRects()[i].center().toPoint()), classes[i]);
    }

    // The pointer resting on a cell: its answer in a tooltip.
    const int pointedHand = hand(pointed);
    const QPoint onCell = inArea(pointedHand).center().toPoint();
    hover(w, onCell);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(),
             gridAnswer(pointed, action, weights[size_t(pointedHand)], number).join(u'\n'));
    // A click rings it.
    QTest::mouseClick(w.cxImageChart, Qt::LeftButton, {}, onCell);
    QVERIFY(mark.isVisible());
    QCOMPARE(mark.answer(), gridAnswer(pointed, action, weights[size_t(pointedHand)], number));
    QCOMPARE(w.chartAsk()->cellAt(mark.ringRects().front().center().toPoint()), pointedHand);
    // A new number: the pick follows it.
    w.TimerRndTimer();
    QCOMPARE(mark.answer(),
             gridAnswer(pointed, action, weights[size_t(pointedHand)], w.LabelRnd->text().toInt()));
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestChartAsk::everywhereListChoosesTheNode() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "RFI > EP");
    typeHand(w, "AJo");
    QTest::keyClick(w.TreeViewAction, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    THandEverywhere* list = w.chartAsk()->everywhere();
    QVERIFY(list);
    QTRY_VERIFY(list->isVisible());
    QTreeWidget& rows = *list->list();
    QCOMPARE(rows.topLevelItemCount(), int(rb::situationRows().size()));
    QCOMPARE(rows.headerItem()->text(1), QStringLiteral("AJo"));
    // It opens at the shown situation, with the keyboard in the hand field,
    // the asked hand selected so that a new one replaces it; Down goes on
    // into the list.
    QCOMPARE(rows.currentItem()->text(0), QString::fromUtf8("RFI › EP"));
    QTRY_COMPARE(QApplication::focusWidget(), list->handEdit());
    QCOMPARE(list->handEdit()->selectedText(), QStringLiteral("AJo"));
    QTest::keyClick(list->handEdit(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), &rows);
    // The rows say what each chart does with the hand.
    const rb::ChartAnswers answers(rb::builtInRanges(), rb::ChartBook::builtIn().pushFold());
    for (int row = 0; row < rows.topLevelItemCount(); ++row) {
        const QString chart = QLatin1StringView(rb::situationById(list->rowNode(row))->chart);
        QCOMPARE(rows.topLevelItem(row)->text(1),
                 rb::shortActionText(answers.answer(chart, hand("AJo"))));
    }
    // Down to "RFI > BU", Enter: the tree selects it and shows its chart,
    // with the hand ringed on it.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(&rows, Qt::Key_Down);
    QCOMPARE(list->rowNode(rows.indexOfTopLevelItem(rows.currentItem())), 10);
    markNumber(w);
    QTest::keyClick(&rows, Qt::Key_Return);
    QCOMPARE(TSituationTree::nodeId(w.TreeViewAction->selectedNode()), 10);
    QCOMPARE(shownPicture(w), chartPicture("C1_RFI_BU"));
    QVERIFY(numberDrawn(w));
    QVERIFY(w.chartAsk()->mark()->isVisible());
    QCOMPARE(w.chartAsk()->cellAt(w.chartAsk()->mark()->ringRects().front().center().toPoint()),
             hand("AJo"));
    QVERIFY(list->isVisible());
    // Escape closes the list.
    QTest::keyClick(&rows, Qt::Key_Escape);
    QVERIFY(!list->isVisible());
}

void TestChartAsk::everywhereListFollowsItsHandField() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.chartAsk()->mHandEverywhere->trigger();
    THandEverywhere& list = *w.chartAsk()->everywhere();
    QTRY_VERIFY(list.isVisible());
    // Nothing asked yet: the keyboard is in the hand field.
    QTRY_COMPARE(QApplication::focusWidget(), list.handEdit());
    QTest::keyClicks(list.handEdit(), "kq");
    QCOMPARE(list.list()->columnCount(), 3);
    QCOMPARE(list.list()->headerItem()->text(1), QStringLiteral("KQs"));
    QCOMPARE(list.list()->headerItem()->text(2), QStringLiteral("KQo"));
    // The stack tables answer with depths.
    for (int row = 0; row < list.list()->topLevelItemCount(); ++row) {
        if (list.rowNode(row) == 51)
            QVERIFY(list.list()->topLevelItem(row)->text(1).startsWith(QStringLiteral("Push ")));
    }
    QTest::keyClick(list.handEdit(), Qt::Key_Backspace);
    QCOMPARE(list.message()->text(), QStringLiteral("'k' is not a hand"));
    QTest::keyClick(list.handEdit(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), list.list());
}

// A pasted paragraph is refused without widening the list: the message is
// shortened in its middle, whole in its tooltip, and the list keeps its
// size when a hand is typed again.
void TestChartAsk::everywhereListKeepsItsWidth() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.chartAsk()->mHandEverywhere->trigger();
    THandEverywhere& list = *w.chartAsk()->everywhere();
    QTRY_VERIFY(list.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), list.handEdit());
    const QSize size = list.size();
    QString paragraph;
    for (int i = 0; i < 500; ++i)
        paragraph += QStringLiteral("AK");
    QGuiApplication::clipboard()->setText(paragraph);
    QTest::keyClick(list.handEdit(), Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(list.handEdit()->text(), paragraph);
    const QString refused = QStringLiteral("'%1' is not a hand").arg(paragraph);
    QCoreApplication::processEvents();
    QCOMPARE(list.size(), size);
    QCOMPARE(list.message()->toolTip(), refused);
    const QString shown = list.message()->text();
    QVERIFY2(shown.startsWith(QStringLiteral("'AKAK")) &&
                 shown.endsWith(QStringLiteral("' is not a hand")),
             qPrintable(shown));
    QVERIFY(list.message()->fontMetrics().horizontalAdvance(shown) <= list.message()->width());
    // A hand again: the whole message, the same size.
    list.handEdit()->selectAll();
    QTest::keyClicks(list.handEdit(), "kq");
    QCoreApplication::processEvents();
    QCOMPARE(list.size(), size);
    QCOMPARE(list.message()->text(),
             QStringLiteral("What the charts do with it, situation by situation"));
    QCOMPARE(list.message()->toolTip(), QString());
}

void TestChartAsk::playersRangesAnswerInstead() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "RFI > CO");
    typeHand(w, "72o");
    QCOMPARE(w.chartAsk()->mark()->answer().first(), QStringLiteral("72o: Fold 100%"));
    rb::RangeWeights own{};
    own[size_t(hand("72o"))] = 0.25;
    w.chartAsk()->setRangeSource([&own](const QString& chart) -> const rb::RangeWeights* {
        return chart == QLatin1String("C1_RFI_CO") ? &own : rb::ChartBook::builtIn().range(chart);
    });
    QCOMPARE(w.chartAsk()->mark()->answer().first(),
             QStringLiteral("72o: Raise 25% (1-25), Fold 75% (26-100)"));
}

// Chart > All actions draws the decision the chart is part of in the
// chart's place; its cells lie where the chart's do, so hovering answers
// for the decision there, and turning it off brings the chart's own
// picture back unchanged. Its words are those of the notes' language, as
// the compiled-in pictures' are.
void TestChartAsk::allActionsDrawsTheDecisionAndAnswersOnIt_data() {
    QTest::addColumn<QString>("notesLanguage");
    QTest::newRow("English notes") << kEnglish;
    QTest::newRow("Russian notes") << kRussian;
}

void TestChartAsk::allActionsDrawsTheDecisionAndAnswersOnIt() {
    QFETCH(QString, notesLanguage);
    const rb::PictureLanguage language = picturesWith(notesLanguage);
    WindowFixture fixture(notesLanguage);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showNode(w, "Cold Call > BU > BU vs CO");
    const QString chart = QStringLiteral("CH1_CC_BUVSCO");
    QCOMPARE(w.chartAsk()->shownChart(), chart);
    const QImage specified = w.cxImageChart->picture();
    QCOMPARE(pixelsOf(specified), chartPicture(chart, notesLanguage));
    w.chartAsk()->mAllActions->trigger();
    QVERIFY(w.shownChart()->showsDecision());
    const int number = w.LabelRnd->text().toInt();
    const QImage decision = rb::renderDecision(rb::decisionForChart(chart), rb::builtInRanges(),
                                               number, rb::chartPictureSize(chart), language);
    QCOMPARE(w.cxImageChart->picture(), decision);
    const QRectF cell = cellInArea(w, chart, hand("QJs"));
    hover(w, cell.center().toPoint());
    QTRY_VERIFY(QToolTip::isVisible());
    const QString pick = number <= 50 ? QStringLiteral("3-bet") : QStringLiteral("Call");
    QCOMPARE(QToolTip::text(), QStringLiteral("QJs: 3-bet 50% (1-50), Call 50% (51-100)\n"
                                              "Number %1: %2")
                                   .arg(number)
                                   .arg(pick));
    // A new number frames its own bands.
    w.TimerRndTimer();
    const int next = w.LabelRnd->text().toInt();
    QCOMPARE(w.cxImageChart->picture(),
             rb::renderDecision(rb::decisionForChart(chart), rb::builtInRanges(), next,
                                rb::chartPictureSize(chart), language));
    typeHand(w, "QJs");
    QCOMPARE(w.chartAsk()->mark()->answer().last(),
             QStringLiteral("Number %1: %2").arg(next).arg(next <= 50 ? "3-bet" : "Call"));
    w.chartAsk()->mAllActions->trigger();
    QVERIFY(!w.shownChart()->showsDecision());
    QCOMPARE(w.cxImageChart->picture(), specified);
}

// Cards typed into the list answer for their combination in every
// situation, where the player's files name combinations of its class at
// other weights: the column is headed by the combination, and choosing a
// row asks its chart about the combination. A class typed answers as ever.
void TestChartAsk::everywhereListAnswersByCombination() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(QDir(fixture.folder.path()).mkpath(QStringLiteral("ranges")));
    writeFile(fixture.folder.filePath(QStringLiteral("ranges/RFI.txt")),
              "C1_RFI_CO = AA, AsKh, AsKd, AsKc, AhKs, AhKd, AhKc\n");
    writeFile(fixture.folder.filePath(QStringLiteral("ranges/CC.txt")),
              "CH1_CC_BUVSCO = 99:0.5, 88-22, QhJh:0.5\n");
    w.playerCharts()->ranges().reload();
    QVERIFY(fixture.show());
    w.chartAsk()->mHandEverywhere->trigger();
    THandEverywhere& list = *w.chartAsk()->everywhere();
    QTRY_VERIFY(list.isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), list.handEdit());
    const auto answerOn = [&list](const char* chart) {
        for (int row = 0; row < list.list()->topLevelItemCount(); ++row) {
            if (QLatin1StringView(rb::situationById(list.rowNode(row))->chart) ==
                QLatin1StringView(chart))
                return list.list()->topLevelItem(row)->text(1);
        }
        return QStringLiteral("no such row");
    };
    const auto type = [&list](const char* text) {
        list.handEdit()->selectAll();
        QTest::keyClicks(list.handEdit(), QString::fromLatin1(text));
    };
    struct Case {
        const char* typed;
        const char* header;
        const char* chart;
        const char* answer;
    };
    for (const Case& c :
         {Case{"AhKc", "AhKc", "C1_RFI_CO", "Raise"}, Case{"kc ad", "AdKc", "C1_RFI_CO", "Fold"},
          Case{"AKo", "AKo", "C1_RFI_CO", "Raise 50%"},
          Case{"QhJh", "QhJh", "CH1_CC_BUVSCO", "3-bet 50%, Call 50%"},
          Case{"QhJh", "QhJh", "CH1_3BET_BUVSCO", "3-bet 50%, Call 50%"},
          Case{"QsJs", "QsJs", "CH1_CC_BUVSCO", "3-bet 50%"},
          Case{"QJs", "QJs", "CH1_CC_BUVSCO", "3-bet 50%, Call 12.5%"}}) {
        type(c.typed);
        QCOMPARE(list.list()->headerItem()->text(1), QLatin1StringView(c.header));
        QCOMPARE(answerOn(c.chart), QLatin1StringView(c.answer));
    }
    // Choosing RFI > CO asks its chart about the typed combination.
    type("AhKc");
    for (const rb::SituationRow& situation : rb::situationRows()) {
        if (QLatin1StringView(situation.chart) == QLatin1StringView("C1_RFI_CO"))
            list.setCurrentNode(situation.id);
    }
    list.list()->setFocus();
    QTest::keyClick(list.list(), Qt::Key_Return);
    QCOMPARE(w.chartAsk()->shownChart(), QStringLiteral("C1_RFI_CO"));
    QCOMPARE(w.chartAsk()->mark()->answer().first(), QStringLiteral("AhKc: Raise 100%"));
}

// A range file changed while the list is open: its rows follow, and the
// row the player is on stays the current one.
void TestChartAsk::everywhereListFollowsTheRangeFiles() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(QDir(fixture.folder.path()).mkpath(QStringLiteral("ranges")));
    const QString file = fixture.folder.filePath(QStringLiteral("ranges/RFI.txt"));
    writeFile(file, "C1_RFI_CO = AA\n");
    w.playerCharts()->ranges().reload();
    QVERIFY(fixture.show());
    w.chartAsk()->mHandEverywhere->trigger();
    THandEverywhere& list = *w.chartAsk()->everywhere();
    QTRY_VERIFY(list.isVisible());
    list.handEdit()->selectAll();
    QTest::keyClicks(list.handEdit(), QStringLiteral("KQs"));
    int coRow = -1;
    for (int row = 0; row < list.list()->topLevelItemCount(); ++row) {
        if (QLatin1StringView(rb::situationById(list.rowNode(row))->chart) ==
            QLatin1StringView("C1_RFI_CO"))
            coRow = row;
    }
    QVERIFY(coRow >= 0);
    QCOMPARE(list.list()->topLevelItem(coRow)->text(1), QStringLiteral("Fold"));
    const int otherNode = list.rowNode(coRow + 1);
    list.setCurrentNode(otherNode);
    writeFile(file, "C1_RFI_CO = AA, KQs\n");
    w.playerCharts()->ranges().reload();
    QTRY_COMPARE(list.list()->topLevelItem(coRow)->text(1), QStringLiteral("Raise"));
    QCOMPARE(list.rowNode(list.list()->currentIndex().row()), otherNode);
}

// A player's file that names combinations: the class's cell is drawn with
// its share and its answer names them, hovered or typed; typed cards answer
// for their combination.
void TestChartAsk::playersCombinationsAnswer() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(QDir(fixture.folder.path()).mkpath(QStringLiteral("ranges")));
    writeFile(fixture.folder.filePath(QStringLiteral("ranges/RFI.txt")),
              "C1_RFI_CO = AA, AsKh, AsKd, AsKc, AhKs, AhKd, AhKc\n");
    w.playerCharts()->ranges().reload();
    QVERIFY(fixture.show());
    showNode(w, "RFI > CO");
    const QString combos =
        QStringLiteral("AKo: 6 of 12 combinations raise:\nAhKc, AhKd, AhKs, AsKc,\nAsKd, AsKh");
    typeHand(w, "AKo");
    QCOMPARE(w.chartAsk()->mark()->answer().mid(0, 4),
             (QStringLiteral("AKo: Raise 50% (1-50), Fold 50% (51-100)\n") + combos).split(u'\n'));
    // Inside the picture area at the design size.
    QVERIFY(w.cxImageChart->rect().contains(w.chartAsk()->mark()->answerRect()));
    typeHand(w, "Kc Ah");
    QCOMPARE(w.chartAsk()->mark()->answer().first(), QStringLiteral("AhKc: Raise 100%"));
    QCOMPARE(w.chartAsk()->mark()->answer().last(),
             QStringLiteral("Number %1: Raise").arg(w.LabelRnd->text()));
    typeHand(w, "AdKc");
    QCOMPARE(w.chartAsk()->mark()->answer().first(), QStringLiteral("AdKc: Fold 100%"));
    const QRectF cell = cellInArea(w, PockerObject->pFileName(), hand("AKo"));
    hover(w, cell.center().toPoint());
    QTRY_VERIFY(QToolTip::isVisible());
    QVERIFY2(QToolTip::text().contains(combos), qPrintable(QToolTip::text()));
}

RB_WINDOW_TEST_MAIN(TestChartAsk)
#include "test_chartask.moc"
