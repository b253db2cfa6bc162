// The push controls: a stack depth typed into the field picks the band's
// push or call chart; a depth of zero draws only a number; a text that is
// no integer shows the error box and leaves the screen as it was.

#include "WindowTestSupport.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace rbtest;

// Each data row builds its own WindowFixture, so no depth, note or recorded box carries over to
// the next row. A row puts a depth in the field, clicks both push buttons in turn and compares
// picture, note and number label with what the tree would show for a given id. The label is marked
// before each checked click, because the mark is what tells a new number from an old one.
class TestWindowPush : public QObject {
    Q_OBJECT
private slots:
    void pushAndCallChooseTheBand_data();
    void pushAndCallChooseTheBand();
    void depthOfZeroOnlyDrawsANumber_data();
    void depthOfZeroOnlyDrawsANumber();
    void notAnIntegerShowsTheErrorAndLeavesTheScreen_data();
    void notAnIntegerShowsTheErrorAndLeavesTheScreen();
    void stackDepthTypingTakesDigitsOnly();
};

// The rows stand on both sides of each band edge: 5 and 6, 10 and 11, 15 and 16, 20 and 21, 25 and
// 26. The top band has no upper edge short of the largest 32-bit integer, and "007" counts as 7,
// in the band from 6 to 10.
void TestWindowPush::pushAndCallChooseTheBand_data() {
    QTest::addColumn<QString>("depth");
    QTest::addColumn<int>("pushId"); // the tree node showing the same chart and note
    QTest::addColumn<int>("callId");
    QTest::newRow("at start") << "20" << 55 << 56;
    QTest::newRow("26") << "26" << 51 << 52;
    QTest::newRow("largest integer") << "2147483647" << 51 << 52;
    QTest::newRow("25") << "25" << 53 << 54;
    QTest::newRow("21") << "21" << 53 << 54;
    QTest::newRow("16") << "16" << 55 << 56;
    QTest::newRow("15") << "15" << 57 << 58;
    QTest::newRow("11") << "11" << 57 << 58;
    QTest::newRow("10") << "10" << 59 << 60;
    QTest::newRow("6") << "6" << 59 << 60;
    QTest::newRow("5") << "5" << 61 << 62;
    QTest::newRow("1") << "1" << 61 << 62;
    QTest::newRow("leading zeros") << "007" << 59 << 60;
}

void TestWindowPush::pushAndCallChooseTheBand() {
    QFETCH(QString, depth);
    QFETCH(int, pushId);
    QFETCH(int, callId);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    // The first row expects the 20 the field already holds, so typing is skipped and the row tests
    // the untouched start text.
    if (depth != w.EditPush->text())
        typeStackDepth(w, depth);
    // The ids name tree nodes, but a push button shows their chart without selecting them, so the
    // selection must come out unchanged.
    QTreeWidgetItem* selected = w.TreeViewAction->selectedNode();
    for (const auto& [button, id] :
         {std::pair{w.ButtonPush, pushId}, {w.ButtonCallOnPush, callId}}) {
        // Marked again for each button, or the number drawn by the first press would pass for the
        // second one's.
        markNumber(w);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(numberDrawn(w));
        QCOMPARE(shownPicture(w), expectedPicture(id));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(id));
    }
    QCOMPARE(w.TreeViewAction->selectedNode(), selected);
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestWindowPush::depthOfZeroOnlyDrawsANumber_data() {
    QTest::addColumn<QString>("depth");
    QTest::newRow("0") << "0";
    QTest::newRow("000") << "000";
}

void TestWindowPush::depthOfZeroOnlyDrawsANumber() {
    QFETCH(QString, depth);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    // A known chart and note go up first, so that a press which wrongly changed either would be
    // seen.
    showRfiEp(w);
    typeStackDepth(w, depth);
    for (QPushButton* button : {w.ButtonPush, w.ButtonCallOnPush}) {
        markNumber(w);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(numberDrawn(w));
        QCOMPARE(shownPicture(w), expectedPicture(7));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7));
    }
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestWindowPush::notAnIntegerShowsTheErrorAndLeavesTheScreen_data() {
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "'' is not a valid integer value.";
    QTest::newRow("one past the largest integer") << "2147483648"
                                                  << "'2147483648' is not a valid integer value.";
}

void TestWindowPush::notAnIntegerShowsTheErrorAndLeavesTheScreen() {
    QFETCH(QString, depth);
    QFETCH(QString, message);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showRfiEp(w);
    typeStackDepth(w, depth);
    // Makes sure the field really took the text; the second row is all digits and fails only by
    // its size.
    QCOMPARE(w.EditPush->text(), depth);
    for (QPushButton* button : {w.ButtonPush, w.ButtonCallOnPush}) {
        // Emptied for each button, so that a count of one means this press alone raised one box.
        fixture.boxes.boxes.clear();
        markNumber(w);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
        const rbapp::MessageBoxRequest& box = fixture.boxes.boxes.front().request;
        QCOMPARE(box.icon, rbapp::BoxIcon::Critical);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, rbapp::applicationTitle());
        QCOMPARE(box.title, QStringLiteral("test_windowpush"));
        // The dash is the mark itself, still there because the failed press drew no number.
        QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
        QCOMPARE(shownPicture(w), expectedPicture(7));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7));
        QVERIFY(PockerObject->pFileName().isEmpty());
    }
    // The program goes on.
    typeStackDepth(w, "12");
    // 12 lies in the band from 11 to 15, hence the chart of node 57.
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(shownPicture(w), expectedPicture(57));
}

void TestWindowPush::stackDepthTypingTakesDigitsOnly() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.EditPush->clear();
    QTest::keyClicks(w.EditPush, "a1-2 b3+$x0");
    // Letters, signs and blanks are dropped one by one while the digits around them stay, so a
    // minus sign cannot be typed.
    QCOMPARE(w.EditPush->text(), QStringLiteral("1230"));
    // Text put in by the program, as a restored field, is taken as it is.
    w.EditPush->setText(QStringLiteral(" 35"));
    QCOMPARE(w.EditPush->text(), QStringLiteral(" 35"));
}

RB_WINDOW_TEST_MAIN(TestWindowPush)
#include "test_windowpush.moc"
