// Choosing situations in the tree as the player does: once per change of
// selection, with the arrow keys, after renaming a node, opening and closing
// the groups, and the notes' language read at start.

#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace rbtest;

// Each test builds its own WindowFixture, so no selection, note or language carries over from one
// test to the next. Input goes in as mouse and key events on the tree and buttons, and the result
// is read back from the selected node, the picture, the note and the number label. Calling
// markNumber just before an action shows whether the selection handler ran: the label still reads
// "-" if it did not, and numberDrawn checks the opposite case.
class TestWindowTree : public QObject {
    Q_OBJECT
private slots:
    void choosingTheSelectedNodeAgainChangesNothing();
    void handlerRunsOncePerChange();
    void arrowKeysWalkTheRfiSeats();
    void editedLabelGivesNoChart();
    void expandAndColapse();
    void notesStayInTheLanguageReadAtStart();
};

void TestWindowTree::choosingTheSelectedNodeAgainChangesNothing() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    QTreeWidgetItem* ep = nodeByPath(tree, "RFI > EP");
    clickNode(tree, ep);
    const QImage shown = shownPicture(w);
    // The player typed into the note; choosing the node again keeps it.
    w.MemoNote->setPlainText(QStringLiteral("my own words"));
    markNumber(w);
    clickNode(tree, ep);
    // In Qt's item views Ctrl with a click or with Space can switch a selected item off, so these
    // inputs could leave the tree with nothing selected. That is why the item itself is also asked
    // with isSelected below.
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, Qt::ControlModifier,
                      tree.visualItemRect(ep).center());
    QTest::keyClick(&tree, Qt::Key_Space);
    QTest::keyClick(&tree, Qt::Key_Space, Qt::ControlModifier);
    QCOMPARE(tree.selectedNode(), ep);
    QVERIFY(ep->isSelected());
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
    QCOMPARE(w.MemoNote->toPlainText(), QStringLiteral("my own words"));
    QCOMPARE(shownPicture(w), shown);
}

void TestWindowTree::handlerRunsOncePerChange() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    // The spy is attached after the window is shown, so a selection made while it opens is not
    // counted. The counts add up over the whole test: 1 after the click, 2 after Down, still 2
    // after opening the groups, 3 after closing them.
    QSignalSpy changes(&tree, &TSituationTree::selectionMoved);
    clickNode(tree, nodeByPath(tree, "RFI > CO"));
    QCOMPARE(changes.count(), 1);
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last().at(0).value<QTreeWidgetItem*>(), nodeByPath(tree, "RFI > BU"));
    // Opening groups moves no selection; closing the one that holds it moves
    // it once, to that group.
    QTest::mouseClick(w.ButtonExpand, Qt::LeftButton);
    QCOMPARE(changes.count(), 2);
    QTest::mouseClick(w.ButtonColapse, Qt::LeftButton);
    QCOMPARE(changes.count(), 3);
    QCOMPARE(changes.last().at(0).value<QTreeWidgetItem*>(), nodeByPath(tree, "RFI"));
}

void TestWindowTree::arrowKeysWalkTheRfiSeats() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    showRfiEp(w);
    QCOMPARE(shownPicture(w), expectedPicture(7));
    // The walk starts at EP with chart 7, and each Down must move exactly one seat, so four
    // presses give 8, 9, 10 and 11. The mark is set again each time, since the previous step
    // replaced it.
    for (const int id : {8, 9, 10, 11}) {
        markNumber(w);
        QTest::keyClick(&tree, Qt::Key_Down);
        QCOMPARE(TSituationTree::nodeId(tree.selectedNode()), id);
        QVERIFY(numberDrawn(w));
        QCOMPARE(shownPicture(w), expectedPicture(id));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(id));
    }
}

void TestWindowTree::editedLabelGivesNoChart() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    QTreeWidgetItem* ep = nodeByPath(tree, "RFI > EP");
    clickNode(tree, ep);
    QTest::keyClick(&tree, Qt::Key_F2);
    // The editor opened by F2 is reached through the keyboard focus, so the test needs the window
    // to be active.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Early");
    QTest::keyClick(editor, Qt::Key_Return);
    // Qt's item delegate commits a line edit's text on Return through a queued call, so the new
    // label appears only once events have run; an immediate comparison could still see the old
    // text.
    QTRY_COMPARE(ep->text(0), QStringLiteral("Early"));

    // Another node has to be chosen first, because clicking EP while it is still selected would be
    // no change. It also puts chart 8 on display, so the picture kept below can be told from EP's
    // own chart 7.
    clickNode(tree, nodeByPath(tree, "RFI > MP"));
    const QImage mpChart = shownPicture(w);
    QCOMPARE(mpChart, expectedPicture(8));
    markNumber(w);
    clickNode(tree, ep);
    QCOMPARE(tree.selectedNode(), ep);
    QVERIFY(numberDrawn(w));
    QCOMPARE(shownPicture(w), mpChart);
    QCOMPARE(w.MemoNote->toPlainText(), QString());
}

void TestWindowTree::expandAndColapse() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    showRfiEp(w);
    QTreeWidgetItem* selected = tree.selectedNode();
    markNumber(w);
    QTest::mouseClick(w.ButtonExpand, Qt::LeftButton);
    QCOMPARE(tree.visibleNodeCount(), 114);
    QCOMPARE(tree.selectedNode(), selected);
    // The mark set before opening the groups must survive it, and the same mark then shows that
    // closing them does run the handler.
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
    // The selection leaves the node that closing hides for its visible group.
    QTest::mouseClick(w.ButtonColapse, Qt::LeftButton);
    QCOMPARE(tree.visibleNodeCount(), 7);
    QCOMPARE(tree.selectedNode(), selected->parent());
    QVERIFY(numberDrawn(w));
}

void TestWindowTree::notesStayInTheLanguageReadAtStart() {
    // The language is given when the fixture is built because it is read at start.
    WindowFixture fixture(kRussian);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showRfiEp(w);
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7, kRussian));
    QCOMPARE(shownPicture(w), expectedPicture(7, kRussian));
    // The file changes under the running program; only a note's text is
    // read anew, the language stays, and so do the pictures' words.
    writeFile(fixture.notesPath(), notesFileText(kEnglish).replace("note C009", "new words"));
    clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, "RFI > MP"));
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(8, kRussian));
    QCOMPARE(shownPicture(w), expectedPicture(8, kRussian));
    // The two languages must give different pictures for this chart, or the comparison above would
    // pass whichever one was shown.
    QVERIFY(shownPicture(w) != expectedPicture(8, kEnglish));
}

RB_WINDOW_TEST_MAIN(TestWindowTree)
#include "test_windowtree.moc"
