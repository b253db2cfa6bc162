// The seat groups and the six shortcut buttons of the main window: every
// pair of seats with every button, the player's reference cases, and what a
// press leaves alone.

#include "WindowTestSupport.h"
#include "app/ChartImage.h"
#include "app/RadioGroup.h"
#include "core/Tables.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

using namespace rbtest;

namespace {

// Seats are chosen and shortcuts pressed with real mouse clicks, and the outcome is read back from
// the tree, picture, note and number label. Choosing seats moves the global targets at once, while
// the screen follows only at a press, so the tests choose first and press afterwards. One test
// compares every seat pair with the tables; another uses written-out node paths, which do not
// depend on rb::shortcutTarget. A button is known by its index throughout, so this array,
// shortcutButton, target and the cast to rb::Shortcut must keep the same order.
const char* const kButtonNames[rb::kShortcutCount] = {"RFI",   "Isolate",   "Call",
                                                      "3 bet", "Call 3bet", "4 bet"};

// The index is not checked; callers pass 0 up to rb::kShortcutCount - 1.
QPushButton* shortcutButton(TFormMain& w, int button) {
    QPushButton* buttons[rb::kShortcutCount] = {w.ButtonRFI,  w.ButtonIsolate,  w.ButtonCall,
                                                w.Button3bet, w.ButtonCall3bet, w.Button4bet};
    return buttons[button];
}

int target(int button) {
    // Filled anew on each call, because the globals change with the chosen seats; a static array
    // would keep the values of the first call.
    const int targets[rb::kShortcutCount] = {TargetRFI,  TargetIsolate,  TargetCall,
                                             Target3bet, TargetCall3bet, Target4bet};
    return targets[button];
}

// Any negative seat means that none is chosen, which must be caught before it is used as an index
// into the seat names.
QString seatName(int seat) {
    return seat < 0 ? QStringLiteral("none") : QString::fromLatin1(rb::kSeatNames[seat]);
}

// A negative seat means no click, not a cleared group: an earlier choice stays. That lets a test
// change the villain alone with chooseSeats(w, -1, rb::MP).
void chooseSeats(TFormMain& w, int hero, int villain) {
    if (hero >= 0)
        QTest::mouseClick(w.RadioGroupHero->item(hero), Qt::LeftButton);
    if (villain >= 0)
        QTest::mouseClick(w.RadioGroupVill->item(villain), Qt::LeftButton);
}

// Only the ancestors count, not whether the node itself is expanded; a node at the top level has
// none and gives true.
bool groupsOpen(const QTreeWidgetItem* node) {
    for (const QTreeWidgetItem* group = node->parent(); group; group = group->parent()) {
        if (!group->isExpanded())
            return false;
    }
    return true;
}

// Adds up the differences of the three channels and ignores alpha. Grey 100 against grey 104 gives
// 4 + 4 + 4 = 12 and still passes; one step more in any channel does not.
bool closeColours(const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
               std::abs(a.blue() - b.blue()) <=
           12;
}

// The whole row must lie inside the viewport, so a row cut off at an edge counts as out of view.
bool inView(TSituationTree& tree, QTreeWidgetItem* node) {
    return tree.viewport()->rect().contains(tree.visualItemRect(node));
}

} // namespace

class TestWindowShortcuts : public QObject {
    Q_OBJECT
private slots:
    void everyPairAndButton_data();
    void everyPairAndButton();
    void referenceCases_data();
    void referenceCases();
    void pressingTwiceDrawsNoSecondNumber();
    void choosingSeatsChangesNothingOnScreen();
    void selectedNodeStaysInSightWithoutTheFocus();
};

// Both loops start at -1, the value for no seat, so hero alone, villain alone and neither are
// covered too, as are pairs with the same seat twice.
void TestWindowShortcuts::everyPairAndButton_data() {
    QTest::addColumn<int>("hero");
    QTest::addColumn<int>("villain");
    for (int hero = -1; hero < rb::kSeatCount; ++hero)
        for (int villain = -1; villain < rb::kSeatCount; ++villain)
            QTest::addRow("hero %s villain %s", qPrintable(seatName(hero)),
                          qPrintable(seatName(villain)))
                << hero << villain;
}

namespace {

// Presses one shortcut button with every group closed; an empty text when
// the window did what the tables say, else what went wrong.
QString pressAndCheck(TFormMain& w, int button, int hero, int villain) {
    TSituationTree& tree = *w.TreeViewAction;
    // Worked out from the tables for the same seats and compared before the press, so a target not
    // updated by the seat groups is reported as such and not as a wrong node.
    const int expected = rb::shortcutTarget(static_cast<rb::Shortcut>(button), hero, villain);
    if (target(button) != expected)
        return QStringLiteral("target %1, expected %2").arg(target(button)).arg(expected);
    QTest::mouseClick(w.ButtonColapse, Qt::LeftButton);
    // Selection and picture are noted after the collapse click, so that any difference found later
    // comes from the shortcut press.
    QTreeWidgetItem* before = tree.selectedNode();
    const QImage pictureBefore = shownPicture(w);
    markNumber(w);
    QPushButton* pressed = shortcutButton(w, button);
    QTest::mouseClick(pressed, Qt::LeftButton);
    // The button must keep the focus although the press selects a node in the tree.
    if (QApplication::focusWidget() != pressed)
        return QStringLiteral("the focus left the button");
    if (expected == rb::kNoTarget) {
        // Seven visible nodes are the tree with its groups closed, so a press without a target may
        // not even open a group.
        if (tree.selectedNode() != before || w.LabelRnd->text() != QLatin1String("-") ||
            tree.visibleNodeCount() != 7 || shownPicture(w) != pictureBefore)
            return QStringLiteral("a press without a target changed the screen");
        return {};
    }
    QTreeWidgetItem* node = tree.selectedNode();
    // A missing selection is tested first, and again in the message, since nodeId and nodePath
    // need a node.
    if (!node || TSituationTree::nodeId(node) != expected)
        return QStringLiteral("selected %1, expected id %2")
            .arg(node ? nodePath(node) : QStringLiteral("nothing"))
            .arg(expected);
    if (!groupsOpen(node) || !inView(tree, node))
        return QStringLiteral("the node's groups were not opened or it is out of view");
    if (!numberDrawn(w))
        return QStringLiteral("no new random number");
    const rb::SituationRow* row = rb::situationById(expected);
    // Picture and note are looked up through the situation's table row rather than through the
    // window, so the window is not compared with itself.
    if (shownPicture(w) != chartPicture(QString::fromLatin1(row->chart)))
        return QStringLiteral("another picture than %1").arg(row->chart);
    if (w.MemoNote->toPlainText() != noteText(kEnglish, QString::fromLatin1(row->noteKey)))
        return QStringLiteral("note '%1'").arg(w.MemoNote->toPlainText());
    return {};
}

} // namespace

void TestWindowShortcuts::everyPairAndButton() {
    QFETCH(int, hero);
    QFETCH(int, villain);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    chooseSeats(w, hero, villain);
    // Shows that the clicks reached the groups; a group left alone must report -1, the same value
    // the row uses for no seat.
    QCOMPARE(w.RadioGroupHero->ItemIndex(), hero);
    QCOMPARE(w.RadioGroupVill->ItemIndex(), villain);
    // Each press starts with every group closed, as the first press after
    // start does; the six targets of a pair are six different nodes.
    for (int button = 0; button < rb::kShortcutCount; ++button) {
        // All buttons share one window here. Different targets matter because a press on the node
        // already selected draws no number, which pressAndCheck would report as a fault.
        const QString fault = pressAndCheck(w, button, hero, villain);
        QVERIFY2(fault.isEmpty(), qPrintable(kButtonNames[button] + QStringLiteral(": ") + fault));
    }
}

void TestWindowShortcuts::referenceCases_data() {
    QTest::addColumn<int>("hero");
    QTest::addColumn<int>("villain");
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("path"); // empty: the press does nothing
    using rb::Seat;
    // These repeat the indices of shortcutButton and must change together with its order.
    const int rfi = 0, isolate = 1, call = 2, threeBet = 3, call3bet = 4, fourBet = 5;
    QTest::newRow("hero alone: RFI") << int(rb::BU) << -1 << rfi << "RFI > BU";
    QTest::newRow("hero BB: no RFI") << int(rb::BB) << -1 << rfi << "";
    // RFI looks at the hero only, so a villain in the same seat does no harm, while the call in
    // the next row finds no target.
    QTest::newRow("same seat: RFI") << int(rb::CO) << int(rb::CO) << rfi << "RFI > CO";
    QTest::newRow("same seat: no call") << int(rb::CO) << int(rb::CO) << call << "";
    // The node need not name the chosen villain: EP against MP lands on the chart against BU. Such
    // rows pin down the shared charts, which cannot be guessed from the seats.
    QTest::newRow("EP vs MP: call 3bet")
        << int(rb::EP) << int(rb::MP) << call3bet << "Cold Call 3 bet > EP > EP vs BU";
    QTest::newRow("EP vs MP: 4bet")
        << int(rb::EP) << int(rb::MP) << fourBet << "4 Bet > EP > EP 4bet vs BU";
    QTest::newRow("MP vs BB: call 3bet")
        << int(rb::MP) << int(rb::BB) << call3bet << "Cold Call 3 bet > MP > MP vs CO";
    // One node serves both blinds here, whereas the CO and BU rows below have a separate node for
    // SB and BB when calling a 3 bet.
    QTest::newRow("MP vs BB: 4bet")
        << int(rb::MP) << int(rb::BB) << fourBet << "4 Bet > MP > MP 4bet vs SB-BB";
    QTest::newRow("CO vs SB: call 3bet")
        << int(rb::CO) << int(rb::SB) << call3bet << "Cold Call 3 bet > CO > CO vs SB";
    QTest::newRow("CO vs BB: call 3bet")
        << int(rb::CO) << int(rb::BB) << call3bet << "Cold Call 3 bet > CO > CO vs BB";
    QTest::newRow("BU vs SB: call 3bet")
        << int(rb::BU) << int(rb::SB) << call3bet << "Cold Call 3 bet > BU > BU vs SB";
    QTest::newRow("BU vs BB: call 3bet")
        << int(rb::BU) << int(rb::BB) << call3bet << "Cold Call 3 bet > BU > BU vs BB";
    QTest::newRow("BB vs SB: isolate") << int(rb::BB) << int(rb::SB) << isolate
                                       << "Limper(s) > Isolate > My Position > BB vs SB limper";
    QTest::newRow("BB vs SB: call")
        << int(rb::BB) << int(rb::SB) << call << "Cold Call > BB > BB vs SB";
    QTest::newRow("BB vs SB: 3bet")
        << int(rb::BB) << int(rb::SB) << threeBet << "3 Bet > BB > BB 3bet vs SB";
    QTest::newRow("BB vs SB: no call 3bet") << int(rb::BB) << int(rb::SB) << call3bet << "";
    QTest::newRow("BB vs SB: no 4bet") << int(rb::BB) << int(rb::SB) << fourBet << "";
    // The SB has one isolate node without a villain in its name, unlike the BB against SB row
    // above.
    QTest::newRow("SB vs EP: isolate")
        << int(rb::SB) << int(rb::EP) << isolate << "Limper(s) > Isolate > My Position > SB";
}

void TestWindowShortcuts::referenceCases() {
    QFETCH(int, hero);
    QFETCH(int, villain);
    QFETCH(int, button);
    QFETCH(QString, path);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    chooseSeats(w, hero, villain);
    QTest::mouseClick(shortcutButton(w, button), Qt::LeftButton);
    const QTreeWidgetItem* node = w.TreeViewAction->selectedNode();
    // The window is new, so nothing is selected until a press finds a target; no node becomes an
    // empty path, which matches the rows that expect nothing.
    QCOMPARE(node ? nodePath(node) : QString(), path);
}

void TestWindowShortcuts::pressingTwiceDrawsNoSecondNumber() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    chooseSeats(w, rb::BU, rb::CO);
    QTest::mouseClick(w.Button3bet, Qt::LeftButton);
    QTreeWidgetItem* node = w.TreeViewAction->selectedNode();
    QCOMPARE(nodePath(node), QStringLiteral("3 Bet > BU > BU 3bet vs CO"));
    // The player scrolled away and typed into the note meanwhile.
    w.TreeViewAction->verticalScrollBar()->setValue(0);
    // Read back instead of assumed, since a scroll bar limits the value it is given to its own
    // range.
    const int scrolled = w.TreeViewAction->verticalScrollBar()->value();
    w.MemoNote->setPlainText(QStringLiteral("typed"));
    // From here the second press must do nothing at all: no number, no reloaded note over the
    // typed text, no scrolling back to the node.
    markNumber(w);
    QTest::mouseClick(w.Button3bet, Qt::LeftButton);
    QCOMPARE(w.TreeViewAction->selectedNode(), node);
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
    QCOMPARE(w.MemoNote->toPlainText(), QStringLiteral("typed"));
    QCOMPARE(w.TreeViewAction->verticalScrollBar()->value(), scrolled);
}

void TestWindowShortcuts::choosingSeatsChangesNothingOnScreen() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    chooseSeats(w, rb::SB, rb::BU);
    QTest::mouseClick(w.ButtonCall, Qt::LeftButton);
    // The state after one real press is the baseline, so a change caused by merely choosing seats
    // would show against it.
    QTreeWidgetItem* node = w.TreeViewAction->selectedNode();
    const QImage picture = shownPicture(w);
    markNumber(w);
    // Another villain, the same one again, another hero: the targets follow,
    // the screen waits for the next press.
    chooseSeats(w, -1, rb::MP);
    // The hero is still SB, so this is the call of SB against MP. Choosing the same villain again
    // must not move it.
    QCOMPARE(TargetCall, 19);
    chooseSeats(w, -1, rb::MP);
    QCOMPARE(TargetCall, 19);
    chooseSeats(w, rb::BB, -1);
    // Only the hero changed; the villain is still MP, which the path after the final press
    // confirms.
    QCOMPARE(TargetCall, 23);
    QCOMPARE(w.TreeViewAction->selectedNode(), node);
    QCOMPARE(shownPicture(w), picture);
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
    QTest::mouseClick(w.ButtonCall, Qt::LeftButton);
    QCOMPARE(nodePath(w.TreeViewAction->selectedNode()),
             QStringLiteral("Cold Call > BB > BB vs MP"));
}

// Full highlight while the tree has the focus; a pale one, neither the
// background nor the full highlight, while a button has it.
void TestWindowShortcuts::selectedNodeStaysInSightWithoutTheFocus() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    chooseSeats(w, rb::EP, -1);
    // The click leaves the focus on the button, so the first colours are read while the tree is
    // without it.
    QTest::mouseClick(w.ButtonRFI, Qt::LeftButton);
    QTreeWidgetItem* node = tree.selectedNode();
    QVERIFY(node);
    // The rectangle is taken once and its point used for every later reading, which holds only
    // while the tree does not scroll.
    const QRect row = tree.visualItemRect(node);
    // A point of the row right of its label: background or highlight.
    const QPoint spot(row.right() - 4, row.center().y());
    const QColor base = tree.palette().color(QPalette::Active, QPalette::Base);
    // The row below is not selected. Reading plain background there shows that this column of
    // pixels is clear of text, so the colour at the selected row is its highlight.
    const QPoint otherRow(spot.x(), tree.visualItemRect(tree.itemBelow(node)).center().y());
    QCOMPARE(tree.viewport()->grab().toImage().pixelColor(otherRow), base);
    const QColor pale = tree.viewport()->grab().toImage().pixelColor(spot);
    QVERIFY2(!closeColours(pale, base), qPrintable(pale.name()));
    tree.setFocus(Qt::TabFocusReason);
    QVERIFY(tree.hasFocus());
    const QColor highlight = tree.palette().color(QPalette::Active, QPalette::Highlight);
    // With equal colours in the palette the comparisons below would prove nothing.
    QVERIFY(highlight != base);
    const QColor selected = tree.viewport()->grab().toImage().pixelColor(spot);
    // The style may shade the highlight a little.
    QVERIFY2(closeColours(selected, highlight), qPrintable(selected.name()));
    QVERIFY2(!closeColours(pale, highlight), qPrintable(pale.name()));
    w.ButtonRFI->setFocus(Qt::TabFocusReason);
    // Compared exactly, not loosely: giving the focus back must bring the same pale colour again.
    QCOMPARE(tree.viewport()->grab().toImage().pixelColor(spot), pale);
}

RB_WINDOW_TEST_MAIN(TestWindowShortcuts)
#include "test_windowshortcuts.moc"
