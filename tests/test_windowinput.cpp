// The window under the player's input beyond single clicks: typing and
// pasting into the stack-depth field, a long note read from its first line,
// closing the tree's groups while a node inside is selected, and the
// session's end (logout, Ctrl+C) closing the window as a click would.

#include "WindowTestSupport.h"
#include "app/TerminationSignals.h"
#include "core/Tables.h"

#include <QClipboard>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalSpy>

#include <csignal>

using namespace rbtest;

namespace {

QTreeWidgetItem* nodeById(TSituationTree& tree, int id) {
    for (int i = 0; i < tree.nodeCount(); ++i) {
        if (TSituationTree::nodeId(tree.nodeAt(i)) == id)
            return tree.nodeAt(i);
    }
    return nullptr;
}

bool hidden(const QTreeWidgetItem* node) {
    for (const QTreeWidgetItem* group = node->parent(); group; group = group->parent()) {
        if (!group->isExpanded())
            return true;
    }
    return false;
}

} // namespace

class TestWindowInput : public QObject {
    Q_OBJECT
private slots:
    void typingTakesDigitsOnly_data();
    void typingTakesDigitsOnly();
    void pastedTextGoesInAndPushJudgesIt();
    void longNoteOpensAtItsFirstLine();
    void closingGroupsKeepsTheSelectionInSight_data();
    void closingGroupsKeepsTheSelectionInSight();
    void terminationSignalClosesTheWindow_data();
    void terminationSignalClosesTheWindow();
};

// Whatever the field holds before, also text restored from the window
// state that no typing could have made, a typed non-digit never goes in.
void TestWindowInput::typingTakesDigitsOnly_data() {
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("after");
    QTest::newRow("empty field") << ""
                                 << "a1-2 b3+$x0"
                                 << "1230";
    QTest::newRow("restored with letters") << "35bb"
                                           << "x7 "
                                           << "35bb7";
    QTest::newRow("restored with a blank") << " 35"
                                           << "-9"
                                           << " 359";
    QTest::newRow("restored hexadecimal") << "$1F"
                                          << "F1"
                                          << "$1F1";
}

void TestWindowInput::typingTakesDigitsOnly() {
    QFETCH(QString, before);
    QFETCH(QString, typed);
    QFETCH(QString, after);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.EditPush->setText(before);
    w.EditPush->setFocus();
    w.EditPush->end(false);
    QTest::keyClicks(w.EditPush, typed);
    QCOMPARE(w.EditPush->text(), after);
}

void TestWindowInput::pastedTextGoesInAndPushJudgesIt() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QGuiApplication::clipboard()->setText(QStringLiteral("3x"));
    w.EditPush->setFocus();
    w.EditPush->selectAll();
    QTest::keySequence(w.EditPush, QKeySequence::Paste);
    QCOMPARE(w.EditPush->text(), QStringLiteral("3x"));
    markNumber(w);
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    QCOMPARE(fixture.boxes.boxes.front().request.text,
             QStringLiteral("'3x' is not a valid integer value."));
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
}

void TestWindowInput::longNoteOpensAtItsFirstLine() {
    WindowFixture fixture;
    QString note;
    for (int i = 1; i <= 40; ++i)
        note += QStringLiteral("word%1 ").arg(i);
    note = note.trimmed();
    writeFile(fixture.notesPath(),
              "[CurrentLang]\nCurLang=EnglishLng\n[EnglishLng]\nC010=" + note.toUtf8() + "\n");
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.TreeViewAction->selectNode(nodeById(*w.TreeViewAction, 9)); // RFI > CO, note C010
    QCOMPARE(w.MemoNote->toPlainText(), note);
    const QScrollBar* bar = w.MemoNote->verticalScrollBar();
    QVERIFY2(bar->maximum() > 0, "the note should need scrolling");
    QCOMPARE(bar->value(), 0);
    QVERIFY(w.MemoNote->cursorRect().top() < w.MemoNote->viewport()->height());
}

// A node hidden by closing its groups hands the selection to the group
// still in sight, which runs the handler as for any node without a chart;
// the node's shortcut then brings it back.
void TestWindowInput::closingGroupsKeepsTheSelectionInSight_data() {
    QTest::addColumn<bool>("byButton"); // else the player closes the node's own group
    QTest::addColumn<QString>("visibleGroup");
    QTest::newRow("Colapse") << true << "RFI";
    QTest::newRow("group closed by hand") << false << "RFI";
}

void TestWindowInput::closingGroupsKeepsTheSelectionInSight() {
    QFETCH(bool, byButton);
    QFETCH(QString, visibleGroup);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QTest::mouseClick(w.RadioGroupHero->item(rb::CO), Qt::LeftButton);
    QTest::mouseClick(w.ButtonRFI, Qt::LeftButton);
    QTreeWidgetItem* target = nodeById(*w.TreeViewAction, TargetRFI);
    QCOMPARE(w.TreeViewAction->selectedNode(), target);
    const QImage chart = shownPicture(w);
    markNumber(w);
    if (byButton)
        QTest::mouseClick(w.ButtonColapse, Qt::LeftButton);
    else
        target->parent()->setExpanded(false);
    QVERIFY(hidden(target));
    QCOMPARE(w.TreeViewAction->selectedNode()->text(0), visibleGroup);
    QVERIFY(numberDrawn(w));
    QCOMPARE(w.MemoNote->toPlainText(), QString());
    QCOMPARE(shownPicture(w), chart);

    QTest::mouseClick(w.ButtonRFI, Qt::LeftButton);
    QCOMPARE(w.TreeViewAction->selectedNode(), target);
    QVERIFY(!hidden(target));
    QCOMPARE(w.MemoNote->toPlainText(), noteText("EnglishLng", "C010"));
}

void TestWindowInput::terminationSignalClosesTheWindow_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::newRow("SIGTERM") << SIGTERM;
    QTest::newRow("SIGHUP") << SIGHUP;
    QTest::newRow("SIGINT") << SIGINT;
}

void TestWindowInput::terminationSignalClosesTheWindow() {
    QFETCH(int, signalNumber);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TTerminationSignals terminationSignals;
    QObject::connect(&terminationSignals, &TTerminationSignals::received, &w, &QWidget::close);
    QSignalSpy closeQueries(&w, &TFormMain::closeQuery);
    std::raise(signalNumber);
    QTRY_VERIFY(!w.isVisible());
    QCOMPARE(closeQueries.size(), 1);
    QVERIFY(PockerObject == nullptr);
}

RB_WINDOW_TEST_MAIN(TestWindowInput)
#include "test_windowinput.moc"
