// Every node of the situation tree clicked in one window: a node with a
// chart shows its chart and note, a node without one empties the note and
// keeps the picture. The window is shared for speed, so each row starts
// from what it needs itself and with no recorded message box.

#include "WindowTestSupport.h"
#include "core/Tables.h"

#include <QPlainTextEdit>

using namespace rbtest;

class TestWindowNodes : public QObject {
    Q_OBJECT
    std::unique_ptr<WindowFixture> window_;

private slots:
    void initTestCase() {
        window_ = std::make_unique<WindowFixture>();
        QVERIFY(window_->show());
    }
    void init() { window_->boxes.boxes.clear(); }
    void cleanupTestCase() { window_.reset(); }

    void chartedNodeShowsItsChartAndNote_data();
    void chartedNodeShowsItsChartAndNote();
    void nodeWithoutChartEmptiesTheNoteAndKeepsThePicture_data();
    void nodeWithoutChartEmptiesTheNoteAndKeepsThePicture();
};

void TestWindowNodes::chartedNodeShowsItsChartAndNote_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("id");
    int charted = 0;
    for (const rb::TreeNodeRow& row : rb::treeNodes()) {
        if (row.id == 0)
            continue;
        ++charted;
        QTest::addRow("%d %s", row.id, row.text) << row.index << row.id;
    }
    QCOMPARE(charted, 70);
}

void TestWindowNodes::chartedNodeShowsItsChartAndNote() {
    QFETCH(int, index);
    QFETCH(int, id);
    TFormMain& w = window_->w();
    markNumber(w);
    QTreeWidgetItem* node = w.TreeViewAction->nodeAt(index);
    clickNode(*w.TreeViewAction, node);
    QCOMPARE(w.TreeViewAction->selectedNode(), node);
    QVERIFY(numberDrawn(w));
    const QImage expected = expectedPicture(id);
    QVERIFY(!expected.isNull());
    QCOMPARE(shownPicture(w), expected);
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(id));
    QVERIFY(window_->boxes.boxes.empty());
}

void TestWindowNodes::nodeWithoutChartEmptiesTheNoteAndKeepsThePicture_data() {
    QTest::addColumn<int>("index");
    for (const rb::TreeNodeRow& row : rb::treeNodes()) {
        if (row.id == 0)
            QTest::addRow("%d %s", row.index, row.text) << row.index;
    }
}

void TestWindowNodes::nodeWithoutChartEmptiesTheNoteAndKeepsThePicture() {
    QFETCH(int, index);
    TFormMain& w = window_->w();
    showRfiEp(w);
    const QImage shown = shownPicture(w);
    QCOMPARE(shown, expectedPicture(7));
    markNumber(w);
    clickNode(*w.TreeViewAction, w.TreeViewAction->nodeAt(index));
    QCOMPARE(w.TreeViewAction->selectedNode(), w.TreeViewAction->nodeAt(index));
    QVERIFY(numberDrawn(w));
    QCOMPARE(shownPicture(w), shown);
    QCOMPARE(w.MemoNote->toPlainText(), QString());
}

RB_WINDOW_TEST_MAIN(TestWindowNodes)
#include "test_windownodes.moc"
