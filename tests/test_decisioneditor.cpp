// The editor of a whole decision: painting any action at any share never
// lets a hand's actions add up to more than 100 % (the other action gives
// first, fold last), each action's text follows the grid and the grid each
// text, undo and redo go across the actions, Save writes both charts'
// entries keeping every other line, and Copy gives one text per action.

#include "WindowTestSupport.h"
#include "app/DecisionEditor.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QUndoStack>

#include <memory>

using namespace rbtest;
using rb::DecisionAction;

namespace {

constexpr int kColdCallBuVsCo = 17; // 3-bet CH1_3BET_BUVSCO, call CH1_CC_BUVSCO

// Looks the class up by name and gives its index, which serves both the per-class arrays and the
// grid's cells.
int hand(const char* name) {
    return rb::handIndexByName(QString::fromLatin1(name));
}

// Reads the share from the editor's ranges rather than from its texts or labels, so a check on it
// can't be fooled by a display that lags behind.
double shareOf(const TDecisionEditor& editor, DecisionAction action, const char* name) {
    return editor.ranges().classes(action)[size_t(hand(name))];
}

// A shown editor over two range files in a temporary folder. Member order matters: destruction
// runs backwards, so the editor goes before the ranges it was built on, and the folder is removed
// last.
class Fixture {
public:
    // Both files must be on disk before PlayerRanges is made, and PlayerRanges before the editor.
    // The byte arrays are members with initialisers, so they are already filled when this body
    // runs.
    Fixture() {
        QDir(folder.path()).mkdir(QStringLiteral("ranges"));
        writeFile(path("3BET.txt"), threeBet);
        writeFile(path("CC.txt"), call);
        ranges = std::make_unique<rb::PlayerRanges>(folder.filePath(QStringLiteral("ranges")));
        editor = std::make_unique<TDecisionEditor>(*ranges, kColdCallBuVsCo);
        editor->show();
        editor->activateWindow();
    }
    // A test may end with unsaved edits. Marking the history clean first means the window is torn
    // down with no step counted as unsaved.
    ~Fixture() { editor->undoStack()->setClean(); }
    QString path(const QString& name) const {
        return folder.filePath(QStringLiteral("ranges/") + name);
    }
    void click(const char* name) {
        QTest::mouseClick(editor->Grid, Qt::LeftButton, {},
                          editor->Grid->cellRect(hand(name)).center());
    }
    // Selecting everything makes the first keystroke replace the old text. The keys arrive one by
    // one, so the editor also sees each half-typed state on the way to the final text.
    void type(DecisionAction action, const QString& text) {
        QPlainTextEdit* field = editor->TextRanges[size_t(action)];
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // The two files differ on purpose: this one has LF line ends and comments before, beside and
    // after the entry, the other has CRLF and a second entry. A save that normalises either one
    // shows up in the byte comparison.
    const QByteArray threeBet = "# mine\nCH1_3BET_BUVSCO = QQ+, AKs  # value\n# after\n";
    const QByteArray call = "CH1_CC_BUVSCO = JJ-22, QJs\r\nCH1_CC_COVSMP = TT  # kept\r\n";
    QTemporaryDir folder;
    std::unique_ptr<rb::PlayerRanges> ranges;
    std::unique_ptr<TDecisionEditor> editor;
};

} // namespace

class TestDecisionEditor : public QObject {
    Q_OBJECT
private slots:
    void paintingNeverGoesAboveAHundred();
    void textsFollowTheGridAndTheGridTheTexts();
    void undoAndRedoAcrossTheActions();
    void saveWritesBothEntries();
    void copyGivesOneTextPerAction();
};

void TestDecisionEditor::paintingNeverGoesAboveAHundred() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 1.0);
    e.choosePaint(DecisionAction::Aggressive, 50);
    f.click("QJs"); // takes from the call
    // QJs began as 100% call with no fold, so the 50% for the 3-bet can only come out of the call.
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.5);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.5);
    e.choosePaint(DecisionAction::Passive, 75);
    f.click("QJs"); // takes from the 3-bet
    // A call of 0.75 beside a 3-bet of 0.5 would make 1.25, so the 3-bet drops by the excess of
    // 0.25.
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.25);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.75);
    e.choosePaint(DecisionAction::Rest, 50);
    f.click("QJs"); // the call gives first
    // Fold goes from 0 to 0.5. The call can give all of it, 0.75 to 0.25, so the 3-bet isn't
    // touched.
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.25);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.25);
    QCOMPARE(shareOf(e, DecisionAction::Rest, "QJs"), 0.5);
    // Keys choose the action: 2 is the call.
    e.choosePaint(DecisionAction::Aggressive, 100);
    // The grid needs the focus for the key to reach it. The paint was just set to the 3-bet, so a
    // checked call button can only be the key's doing, and the 100% share stays in force for the
    // click on AKs.
    e.Grid->setFocus();
    QTest::keyClick(e.Grid, Qt::Key_2);
    QVERIFY(e.findChild<QRadioButton*>(QStringLiteral("Action1"))->isChecked());
    f.click("AKs");
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "AKs"), 0.0);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "AKs"), 1.0);
    for (int h = 0; h < rb::kHandClassCount; ++h)
        QVERIFY(e.ranges().classes(DecisionAction::Aggressive)[size_t(h)] +
                    e.ranges().classes(DecisionAction::Passive)[size_t(h)] <=
                1.0 + 1e-12);
    // QQ+ is 3 pairs of 6 combinations, 18 in all; QJs at 0.25 of 4 adds 1, and AKs has gone to
    // the call. That makes 19 of 1326, or 1.4%.
    QCOMPARE(e.LabelCombos[size_t(DecisionAction::Aggressive)]->text(),
             QStringLiteral("3-bet: 19.0 of 1326 combinations (1.4%)"));
}

void TestDecisionEditor::textsFollowTheGridAndTheGridTheTexts() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    QPlainTextEdit* raise = e.TextRanges[size_t(DecisionAction::Aggressive)];
    QPlainTextEdit* call = e.TextRanges[size_t(DecisionAction::Passive)];
    QCOMPARE(raise->toPlainText(), QStringLiteral("QQ+, AKs"));
    QCOMPARE(call->toPlainText(), QStringLiteral("JJ-22, QJs"));
    // JJ is the only typed hand that the call also plays, so only JJ has to give way there: JJ-22
    // splits into JJ:0.5 and TT-22. The field being typed in must keep its own wording.
    f.type(DecisionAction::Aggressive, QStringLiteral("QQ+, AKs, JJ:0.5, AhQx"));
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "JJ"), 0.5);
    // The call gives way where both do not fit; its text follows.
    QCOMPARE(shareOf(e, DecisionAction::Passive, "JJ"), 0.5);
    QCOMPARE(call->toPlainText(), QStringLiteral("JJ:0.5, TT-22, QJs"));
    QCOMPARE(raise->toPlainText(), QStringLiteral("QQ+, AKs, JJ:0.5, AhQx"));
    QCOMPARE(e.undoStack()->count(), 1); // the keystrokes are one step
    f.type(DecisionAction::Passive, QStringLiteral("AKx"));
    QVERIFY(e.LabelStatus->text().contains(QStringLiteral("\"AKx\" is not a hand")));
}

void TestDecisionEditor::undoAndRedoAcrossTheActions() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    const rb::DecisionRanges start = e.ranges();
    e.choosePaint(DecisionAction::Aggressive, 100);
    f.click("QJs");
    const rb::DecisionRanges painted = e.ranges();
    f.type(DecisionAction::Passive, QStringLiteral("22+"));
    const rb::DecisionRanges typed = e.ranges();
    QVERIFY(!(typed == painted) && !(painted == start));
    QVERIFY(e.isWindowModified());
    QUndoStack& history = *e.undoStack();
    // Doesn't assume how many steps the typing took. If the painted state is never reached, the
    // loop stops when the history runs out and the check below fails instead of hanging.
    while (history.canUndo() && !(e.ranges() == painted))
        history.undo();
    QVERIFY(e.ranges() == painted);
    QCOMPARE(e.TextRanges[size_t(DecisionAction::Passive)]->toPlainText(), QStringLiteral("JJ-22"));
    // One click is one step, so a single undo must give QJs back to the call and bring the history
    // to its clean starting point.
    history.undo();
    QVERIFY(e.ranges() == start);
    QCOMPARE(e.TextRanges[size_t(DecisionAction::Aggressive)]->toPlainText(),
             QStringLiteral("QQ+, AKs"));
    QVERIFY(!e.isWindowModified());
    while (history.canRedo())
        history.redo();
    QVERIFY(e.ranges() == typed);
    QCOMPARE(e.TextRanges[size_t(DecisionAction::Passive)]->toPlainText(), QStringLiteral("22+"));
}

void TestDecisionEditor::saveWritesBothEntries() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    e.choosePaint(DecisionAction::Aggressive, 50);
    f.click("QJs");
    // Retypes the whole 3-bet, with QJs:0.5 repeating what was painted. The three AKo combinations
    // are typed in another order than the file will hold, as the save writes its own order.
    f.type(DecisionAction::Aggressive, QStringLiteral("QQ+, AKs, QJs:0.5, AsKh, AsKd, AsKc"));
    QVERIFY(e.save());
    QCOMPARE(e.LabelStatus->text(), QStringLiteral("Saved."));
    QVERIFY(!e.isWindowModified());
    QCOMPARE(readFile(f.path("3BET.txt")),
             QByteArray("# mine\nCH1_3BET_BUVSCO = QQ+, AKs, QJs:0.5, AsKc, AsKd, AsKh  # value\n"
                        "# after\n"));
    QCOMPARE(readFile(f.path("CC.txt")),
             QByteArray("CH1_CC_BUVSCO = JJ-22, QJs:0.5\r\nCH1_CC_COVSMP = TT  # kept\r\n"));
    // A second PlayerRanges reads the folder afresh, so this tests what reached the disk and not
    // what the saving object remembers.
    const rb::PlayerRanges reread(f.folder.filePath(QStringLiteral("ranges")));
    QVERIFY(*reread.playerCombos(QStringLiteral("CH1_3BET_BUVSCO")) ==
            e.ranges().combos(DecisionAction::Aggressive));
}

void TestDecisionEditor::copyGivesOneTextPerAction() {
    Fixture f;
    QCOMPARE(f.editor->copiedText(), QStringLiteral("3-bet: QQ+, AKs\nCall: JJ-22, QJs"));
    // Keyboard focus needs an active window, so the shortcut is sent only after the window system
    // has activated it.
    QVERIFY(QTest::qWaitForWindowActive(f.editor.get()));
    f.editor->Grid->setFocus();
    QTest::keyClick(f.editor->Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), f.editor->copiedText());
}

RB_WINDOW_TEST_MAIN(TestDecisionEditor)
#include "test_decisioneditor.moc"
