// The editor of a whole decision: painting any action at any share never
// lets a hand's actions add up to more than 100 % (the other action gives
// first, fold last), each action's text follows the grid and the grid each
// text, undo and redo go across the actions, Save writes both charts'
// entries keeping every other line, Back to built-in removes them (asking
// first), and Copy gives one text per action.
// It keeps the chart editor's word too: no save over another program's
// change to any file its entries are in, a question before closing with
// unsaved changes, and each changed action's text kept for the next
// opening when a signal ends the program.

#include "EditorTestSupport.h"
#include "WindowTestSupport.h"
#include "app/DecisionEditor.h"
#include "app/RangeEditor.h"
#include "app/TerminationSignals.h"
#include "charts/ChartBook.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QUndoStack>

#include <csignal>
#include <functional>
#include <memory>
#include <tuple>

using namespace rbtest;
using rb::DecisionAction;

namespace {

// The decision under test: one number stands for two charts, the 3-bet's and the call's, and the
// tests expect the editor to find both charts' entries from it.
constexpr int kColdCallBuVsCo = 17; // 3-bet CH1_3BET_BUVSCO, call CH1_CC_BUVSCO
const QString kThreeBetChart = QStringLiteral("CH1_3BET_BUVSCO");
const QString kCallChart = QStringLiteral("CH1_CC_BUVSCO");
// The two entries differ on purpose. The 3-bet's file has LF line ends and comments before, on and
// after its entry; the call's has CRLF ends and a neighbouring chart's entry. A save or removal
// that disturbs any of this shows up as a byte difference in the file comparisons.
const QByteArray kThreeBet = "# mine\nCH1_3BET_BUVSCO = QQ+, AKs  # value\n# after\n";
const QByteArray kCall = "CH1_CC_BUVSCO = JJ-22, QJs\r\nCH1_CC_COVSMP = TT  # kept\r\n";

int hand(const char* name) {
    return rb::handIndexByName(QString::fromLatin1(name));
}

// Gives a share as a fraction of 1, read from the editor's ranges and not from its texts, while
// choosePaint takes percent: painting 50 reads back here as 0.5.
double shareOf(const TDecisionEditor& editor, DecisionAction action, const char* name) {
    return editor.ranges().classes(action)[size_t(hand(name))];
}

// A range folder with the decision's files, the player's ranges read from
// it, and the decision's editor (a window of its own, or one of parent's).
class Fixture {
public:
    // The order matters: the folder and both files have to exist before PlayerRanges reads them,
    // and the ranges before the editor that is built on them. Activating the window lets the key
    // events of later steps reach its fields.
    explicit Fixture(QWidget* parent = nullptr) {
        QDir(folder.path()).mkdir(QStringLiteral("ranges"));
        writeFile(path("3BET.txt"), kThreeBet);
        writeFile(path("CC.txt"), kCall);
        ranges = std::make_unique<rb::PlayerRanges>(folder.filePath(QStringLiteral("ranges")));
        editor = std::make_unique<TDecisionEditor>(*ranges, kColdCallBuVsCo, parent);
        editor->show();
        editor->activateWindow();
    }
    // Marks the history clean so that destroying an editor with unsaved edits leaves no change to
    // ask about or to keep. This covers tests that stop early at a failed check too.
    ~Fixture() { editor->undoStack()->setClean(); }
    QString path(const QString& name) const {
        return folder.filePath(QStringLiteral("ranges/") + name);
    }
    // Sends a real mouse click to the middle of the hand's cell, so the grid's own event handling
    // is tested. What it paints is the action and share last chosen with choosePaint or a key.
    void click(const char* name) {
        QTest::mouseClick(editor->Grid, Qt::LeftButton, {},
                          editor->Grid->cellRect(hand(name)).center());
    }
    // Replaces the whole text: the first key overwrites the selection and the others follow one by
    // one. The editor therefore sees each half-typed text on the way, as it does with a player at
    // the keyboard.
    void type(DecisionAction action, const QString& text) {
        QPlainTextEdit* field = editor->TextRanges[size_t(action)];
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    // Members are destroyed in reverse order, so the editor goes first, then the ranges it was
    // given, and the folder with the files last. Keep this order when adding members.
    QTemporaryDir folder;
    std::unique_ptr<rb::PlayerRanges> ranges;
    std::unique_ptr<TDecisionEditor> editor;
};

} // namespace

// Qt Test runs the private slots as tests, and a slot with a partner ending in _data once for each
// row of it. Every run makes its own temporary folder, so no test depends on the files another one
// wrote.
class TestDecisionEditor : public QObject {
    Q_OBJECT
private slots:
    void paintingNeverGoesAboveAHundred();
    void textsFollowTheGridAndTheGridTheTexts();
    void undoAndRedoAcrossTheActions();
    void saveWritesBothEntries();
    void copyGivesOneTextPerAction();
    void backToBuiltInRemovesBothEntries_data();
    void backToBuiltInRemovesBothEntries();
    void noSaveOverAnotherProgramsChange_data();
    void noSaveOverAnotherProgramsChange();
    void reloadKeepsTheEditsInTheHistory();
    void closingAsksWhileChangesAreUnsaved_data();
    void closingAsksWhileChangesAreUnsaved();
    void signalKeepsEachChangedActionsText_data();
    void signalKeepsEachChangedActionsText();
    void recoveryIsOfferedAtTheNextOpening_data();
    void recoveryIsOfferedAtTheNextOpening();
};

void TestDecisionEditor::paintingNeverGoesAboveAHundred() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 1.0);
    // QJs starts as 100 % call with nothing folded, so a 3-bet of 50 % can only come out of the
    // call, which leaves 50 and 50.
    e.choosePaint(DecisionAction::Aggressive, 50);
    f.click("QJs"); // takes from the call
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.5);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.5);
    // Raising the call from 50 to 75 % needs 25 % more. Fold has nothing to give, so the 3-bet
    // drops from 50 to 25 %.
    e.choosePaint(DecisionAction::Passive, 75);
    f.click("QJs"); // takes from the 3-bet
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.25);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.75);
    // Fold rises from 0 to 50 % with both other actions in play. The call alone pays, going from
    // 75 to 25 %, and the 3-bet keeps its 25 %.
    e.choosePaint(DecisionAction::Rest, 50);
    f.click("QJs"); // the call gives first
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.25);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.25);
    QCOMPARE(shareOf(e, DecisionAction::Rest, "QJs"), 0.5);
    // Keys choose the action: 2 is the call.
    e.choosePaint(DecisionAction::Aggressive, 100);
    e.Grid->setFocus();
    // The key changes the action only: the share stays at the 100 % chosen just before, which is
    // why the click on AKs moves the whole hand from the 3-bet to the call. The button names count
    // from 0, so key 2 checks Action1.
    QTest::keyClick(e.Grid, Qt::Key_2);
    QVERIFY(e.findChild<QRadioButton*>(QStringLiteral("Action1"))->isChecked());
    f.click("AKs");
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "AKs"), 0.0);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "AKs"), 1.0);
    // The limit holds for every hand class, not just the ones clicked. The small tolerance allows
    // for rounding in the sum of two doubles.
    for (int h = 0; h < rb::kHandClassCount; ++h)
        QVERIFY(e.ranges().classes(DecisionAction::Aggressive)[size_t(h)] +
                    e.ranges().classes(DecisionAction::Passive)[size_t(h)] <=
                1.0 + 1e-12);
    // QQ+ is 3 pairs of 6 combinations, 18 in all, and QJs at 25 % adds a quarter of 4, so 19 of
    // 1326, or 1.4 %. AKs adds nothing since it went to the call.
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
    // On the way to "JJ:0.5" the text reads "JJ", a full share that would leave the call none of
    // it. The call has to end at half all the same, so what a half-typed text takes may not be
    // lost for good.
    f.type(DecisionAction::Aggressive, QStringLiteral("QQ+, AKs, JJ:0.5, AhQx"));
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "JJ"), 0.5);
    // The call gives way where both do not fit; its text follows.
    QCOMPARE(shareOf(e, DecisionAction::Passive, "JJ"), 0.5);
    // JJ now has another share than the pairs below it, so the span JJ-22 splits into JJ:0.5 and
    // TT-22. The text being typed in is left as it was typed.
    QCOMPARE(call->toPlainText(), QStringLiteral("JJ:0.5, TT-22, QJs"));
    QCOMPARE(raise->toPlainText(), QStringLiteral("QQ+, AKs, JJ:0.5, AhQx"));
    QCOMPARE(e.undoStack()->count(), 1); // the keystrokes are one step
    // A text that can't be read is answered in the status line, which quotes the part at fault.
    f.type(DecisionAction::Passive, QStringLiteral("AKx"));
    QVERIFY(e.LabelStatus->text().contains(QStringLiteral("\"AKx\" is not a hand")));
}

void TestDecisionEditor::undoAndRedoAcrossTheActions() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    // Copies of the ranges at three points: as read, after the click and after the typing. Undo
    // and redo are checked against these whole states, so a step that restores only one action
    // fails.
    const rb::DecisionRanges start = e.ranges();
    e.choosePaint(DecisionAction::Aggressive, 100);
    // At 100 % the 3-bet takes all of QJs from the call, which is why the call's text is "JJ-22"
    // once the typing is undone.
    f.click("QJs");
    const rb::DecisionRanges painted = e.ranges();
    f.type(DecisionAction::Passive, QStringLiteral("22+"));
    const rb::DecisionRanges typed = e.ranges();
    QVERIFY(!(typed == painted) && !(painted == start));
    QVERIFY(e.isWindowModified());
    QUndoStack& history = *e.undoStack();
    // Doesn't assume how many steps the typing made. Checking canUndo as well ends the loop if the
    // painted state never comes back, and the check after it then fails instead of the test
    // hanging.
    while (history.canUndo() && !(e.ranges() == painted))
        history.undo();
    QVERIFY(e.ranges() == painted);
    QCOMPARE(e.TextRanges[size_t(DecisionAction::Passive)]->toPlainText(), QStringLiteral("JJ-22"));
    // The click is a single step, so one more undo reaches the ranges as read. That is the clean
    // state of the history, and the window stops counting as modified.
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
    // The click has already halved QJs in both actions. The typed text keeps that and adds three
    // single AKo combinations in an order of its own, which the file then lists as AsKc, AsKd,
    // AsKh.
    f.type(DecisionAction::Aggressive, QStringLiteral("QQ+, AKs, QJs:0.5, AsKh, AsKd, AsKc"));
    QVERIFY(e.save());
    QCOMPARE(e.LabelStatus->text(), QStringLiteral("Saved."));
    QVERIFY(!e.isWindowModified());
    // Only the range between the equals sign and the trailing comment is replaced. The comment,
    // the spaces before it and the lines around the entry stay byte for byte.
    QCOMPARE(readFile(f.path("3BET.txt")),
             QByteArray("# mine\nCH1_3BET_BUVSCO = QQ+, AKs, QJs:0.5, AsKc, AsKd, AsKh  # value\n"
                        "# after\n"));
    // The call's entry changes though its text was never typed in, because the 3-bet took half of
    // QJs. The CRLF ends and the neighbouring entry are kept.
    QCOMPARE(readFile(f.path("CC.txt")),
             QByteArray("CH1_CC_BUVSCO = JJ-22, QJs:0.5\r\nCH1_CC_COVSMP = TT  # kept\r\n"));
    // Reads the folder afresh and compares single combinations, not class shares: three of the
    // twelve AKo combinations would look the same as a share of 25 % on all of them.
    const rb::PlayerRanges reread(f.folder.filePath(QStringLiteral("ranges")));
    QVERIFY(*reread.playerCombos(QStringLiteral("CH1_3BET_BUVSCO")) ==
            e.ranges().combos(DecisionAction::Aggressive));
}

void TestDecisionEditor::backToBuiltInRemovesBothEntries_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    QTest::newRow("removed") << int(QMessageBox::Ok) << true;
    QTest::newRow("kept") << int(QMessageBox::Cancel) << false;
}

void TestDecisionEditor::backToBuiltInRemovesBothEntries() {
    QFETCH(int, answer);
    QFETCH(bool, removed);
    Fixture f;
    TDecisionEditor& e = *f.editor;
    QVERIFY(e.ButtonBuiltIn->isEnabled());
    const rb::DecisionRanges own = e.ranges();
    // Has to be in place before backToBuiltIn is called, as that call doesn't return until its
    // question is answered.
    BoxAnswer box{QMessageBox::StandardButton(answer)};
    QCOMPARE(e.backToBuiltIn(), removed);
    QCOMPARE(box.text, QStringLiteral("Remove your range for CH1_3BET_BUVSCO from "
                                      "ranges/3BET.txt, line 2; CH1_CC_BUVSCO from "
                                      "ranges/CC.txt, line 1?"));
    // Removing an entry takes its whole line with the comment on it, while the lines before and
    // after it stay. A cancelled question leaves both files untouched.
    QCOMPARE(readFile(f.path("3BET.txt")), removed ? QByteArray("# mine\n# after\n") : kThreeBet);
    QCOMPARE(readFile(f.path("CC.txt")),
             removed ? QByteArray("CH1_CC_COVSMP = TT  # kept\r\n") : kCall);
    // The button is enabled only while the player has ranges of their own to remove. The window is
    // unmodified with either answer, since the editor shows what is then in force.
    QCOMPARE(e.ButtonBuiltIn->isEnabled(), !removed);
    QVERIFY(!e.isWindowModified());
    if (!removed) {
        QVERIFY(e.ranges() == own);
        return;
    }
    const rb::ChartBook& book = rb::ChartBook::builtIn();
    const rb::RangeWeights* threeBet = book.range(kThreeBetChart);
    const rb::RangeWeights* call = book.range(kCallChart);
    QVERIFY(threeBet && call);
    QVERIFY(e.ranges().combos(DecisionAction::Aggressive) == rb::comboWeightsOf(*threeBet));
    QVERIFY(e.ranges().combos(DecisionAction::Passive) == rb::comboWeightsOf(*call));
    // Undo brings the player's ranges back, to be saved again.
    e.undoStack()->undo();
    // The files no longer have the entries, so the ranges brought back count as unsaved even
    // though they equal the ones first read.
    QVERIFY(e.ranges() == own);
    QVERIFY(e.isWindowModified());
    QVERIFY(e.save());
    // With its old line gone, the entry is added at the end of the file after an empty line, with
    // the file's CRLF ends, and not put back in its former place.
    QCOMPARE(readFile(f.path("CC.txt")),
             QByteArray("CH1_CC_COVSMP = TT  # kept\r\n\r\nCH1_CC_BUVSCO = JJ-22, QJs\r\n"));
    QVERIFY(e.ButtonBuiltIn->isEnabled());
}

void TestDecisionEditor::copyGivesOneTextPerAction() {
    Fixture f;
    // There is no line for fold, which is whatever the other two actions leave.
    QCOMPARE(f.editor->copiedText(), QStringLiteral("3-bet: QQ+, AKs\nCall: JJ-22, QJs"));
    // The key shortcut works only in an active window, so the test waits for that before it sends
    // the keys.
    QVERIFY(QTest::qWaitForWindowActive(f.editor.get()));
    f.editor->Grid->setFocus();
    QTest::keyClick(f.editor->Grid, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), f.editor->copiedText());
}

// ---- Another program's change ----

// Either chart's file is checked, and the one an entry moved into.
void TestDecisionEditor::noSaveOverAnotherProgramsChange_data() {
    QTest::addColumn<QString>("other"); // what another program changes meanwhile
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("question"); // empty: none asked
    QTest::addColumn<bool>("written");
    const QString one = QStringLiteral(" was changed by another program since the editor read it.");
    QTest::newRow("3-bet's file, cancelled")
        << "3bet" << int(QMessageBox::Cancel) << "ranges/3BET.txt" + one << false;
    QTest::newRow("call's file, cancelled")
        << "call" << int(QMessageBox::Cancel) << "ranges/CC.txt" + one << false;
    QTest::newRow("both files, cancelled")
        << "both" << int(QMessageBox::Cancel)
        << "ranges/3BET.txt and ranges/CC.txt were changed by another program since the "
           "editor read them."
        << false;
    // The call's old file is changed in this row too, yet the question names only the file where
    // the entry is now.
    QTest::newRow("call's entry moved into a new file, cancelled")
        << "moved" << int(QMessageBox::Cancel) << "ranges/coach.txt" + one << false;
    QTest::newRow("call's file, overwritten")
        << "call" << int(QMessageBox::Save) << "ranges/CC.txt" + one << true;
    // The answer is Cancel, so a question asked here by mistake would stop the save and fail the
    // row.
    QTest::newRow("nothing changed") << "nobody" << int(QMessageBox::Cancel) << QString() << true;
}

void TestDecisionEditor::noSaveOverAnotherProgramsChange() {
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(QString, question);
    QFETCH(bool, written);
    Fixture f;
    TDecisionEditor& e = *f.editor;
    // Painting QJs at 50 % changes both actions, so the save has something to write to each
    // chart's file and a change to either one matters.
    e.choosePaint(DecisionAction::Aggressive, 50);
    f.click("QJs");
    if (other == u"3bet" || other == u"both")
        writeFile(f.path("3BET.txt"), "CH1_3BET_BUVSCO = KK+  # from my coach\n");
    if (other == u"call" || other == u"both")
        writeFile(f.path("CC.txt"), "CH1_CC_BUVSCO = TT-22  # from my coach\n");
    if (other == u"moved") {
        writeFile(f.path("CC.txt"), "CH1_CC_COVSMP = TT\n");
        writeFile(f.path("coach.txt"), "CH1_CC_BUVSCO = 99-22\n");
        // The player's ranges are read again so that they know the entry's new file. The editor
        // still holds the edits made before the move.
        f.ranges->reload();
    }
    // Taken after the other program's changes and before the save. A refused save must leave
    // exactly these bytes, in the file nobody else changed as well.
    const QStringList files{"3BET.txt", "CC.txt", "coach.txt"};
    std::vector<QByteArray> onDisk;
    for (const QString& file : files)
        onDisk.push_back(readFile(f.path(file)));

    BoxAnswer box{QMessageBox::StandardButton(answer)};
    QCOMPARE(e.save(), written);
    QCOMPARE(box.asked(), !question.isEmpty());
    QCOMPARE(box.text, question);
    if (!written) {
        // The expected status is cut from the question: "ranges/CC.txt was changed by another
        // program since the editor read it." loses everything from " since" on and gets a full
        // stop.
        QCOMPARE(e.LabelStatus->text(),
                 "Nothing written: " + question.section(QStringLiteral(" since"), 0, 0) + u'.');
        for (qsizetype i = 0; i < files.size(); ++i)
            QCOMPARE(readFile(f.path(files[i])), onDisk[size_t(i)]);
        QVERIFY(e.isWindowModified());
        return;
    }
    const rb::PlayerRanges reread(f.ranges->folder());
    // Both charts hold the editor's half of QJs, also where the other program's TT-22 had no QJs
    // at all: the overwrite puts the editor's range in its place.
    QCOMPARE((*reread.playerRange(kThreeBetChart))[size_t(hand("QJs"))], 0.5);
    QCOMPARE((*reread.playerRange(kCallChart))[size_t(hand("QJs"))], 0.5);
    QVERIFY(!e.isWindowModified());
    // What the editor wrote is what it knows: the next save asks nothing.
    BoxAnswer none{QMessageBox::Cancel};
    // Paints AKo, which neither action had, so that the second save has a real change to write.
    f.click("AKo");
    QVERIFY(e.save());
    QVERIFY(!none.asked());
}

// Reload shows both files as the other program left them; the edits are
// one Undo away.
void TestDecisionEditor::reloadKeepsTheEditsInTheHistory() {
    Fixture f;
    TDecisionEditor& e = *f.editor;
    e.choosePaint(DecisionAction::Aggressive, 50);
    f.click("QJs");
    const rb::DecisionRanges painted = e.ranges();
    const QByteArray outside = "CH1_CC_BUVSCO = 22+  # from my coach\n";
    writeFile(f.path("CC.txt"), outside);
    {
        // Reset is the reload answer. The save then returns false, as nothing was written, and the
        // block ends this helper before the next one is made.
        BoxAnswer box(QMessageBox::Reset);
        QVERIFY(!e.save());
        QVERIFY(box.asked());
    }
    QCOMPARE(readFile(f.path("CC.txt")), outside);
    // The call is now the outside 22+: TT in full and no QJs. The painted half of QJs is gone from
    // the 3-bet too, so both charts are read again, not only the changed one.
    QCOMPARE(shareOf(e, DecisionAction::Passive, "TT"), 1.0);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), 0.0);
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), 0.0);
    // 22+ contains KK, which QQ+ already 3-bets in full. Taking both as written would give 200 %,
    // so the call gets none of it.
    QCOMPARE(shareOf(e, DecisionAction::Passive, "KK"), 0.0); // the 3-bet keeps its hands
    QVERIFY(!e.isWindowModified());
    QCOMPARE(e.LabelStatus->text(),
             QStringLiteral("ranges/CC.txt was changed by another program; the editor shows its "
                            "range now. Undo brings your edits back."));
    // The reload is one step of the history, so a single undo brings back the edits. They differ
    // from the files and count as unsaved.
    e.undoStack()->undo();
    QVERIFY(e.ranges() == painted);
    QVERIFY(e.isWindowModified());
    BoxAnswer none(QMessageBox::Cancel);
    // No question this time: the reload made the other program's version the one the editor knows,
    // and saving over it is no surprise.
    QVERIFY(e.save());
    QVERIFY(!none.asked());
    // The entry gets the editor's range but keeps the comment the other program put on its line.
    QCOMPARE(readFile(f.path("CC.txt")),
             QByteArray("CH1_CC_BUVSCO = JJ-22, QJs:0.5  # from my coach\n"));
}

// ---- Closing and ending at once ----

void TestDecisionEditor::closingAsksWhileChangesAreUnsaved_data() {
    QTest::addColumn<QString>("edit"); // "paint", "error" (in the call's text) or "none"
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("painted, discarded") << "paint" << int(QMessageBox::Discard) << true << false;
    QTest::newRow("painted, cancelled") << "paint" << int(QMessageBox::Cancel) << false << false;
    QTest::newRow("painted, saved") << "paint" << int(QMessageBox::Save) << true << true;
    QTest::newRow("text with an error, save refused")
        << "error" << int(QMessageBox::Save) << false << false;
    QTest::newRow("nothing changed") << "none" << int(QMessageBox::Cancel) << true << false;
}

void TestDecisionEditor::closingAsksWhileChangesAreUnsaved() {
    QFETCH(QString, edit);
    QFETCH(int, answer);
    QFETCH(bool, closed);
    QFETCH(bool, saved);
    Fixture f;
    TDecisionEditor& e = *f.editor;
    if (edit == u"paint") {
        e.choosePaint(DecisionAction::Aggressive, 100);
        // AKo is in neither range, so only the 3-bet changes. The call's file has to stay as it
        // was even in the row that saves.
        f.click("AKo");
    } else if (edit == u"error") {
        // The text can't be read as a range, yet the window must count as modified, or closing
        // would drop the typing without a word.
        f.type(DecisionAction::Passive, QStringLiteral("JJ-22, QJx"));
    }
    QCOMPARE(e.isWindowModified(), edit != u"none");
    BoxAnswer box{QMessageBox::StandardButton(answer)};
    e.close();
    QCOMPARE(box.asked(), edit != u"none");
    // The question names both charts of the decision, also when only one action was edited.
    if (box.asked())
        QCOMPARE(box.text, QStringLiteral("Save the changes to CH1_3BET_BUVSCO and "
                                          "CH1_CC_BUVSCO?"));
    QCOMPARE(!e.isVisible(), closed);
    QCOMPARE(readFile(f.path("3BET.txt")) != kThreeBet, saved);
    QCOMPARE(readFile(f.path("CC.txt")), kCall);
    // The refused save leaves the window open and says where to look. In "JJ-22, QJx" the first
    // hand, comma and space take 7 characters, so the fault starts at character 8, in the second
    // hand.
    if (edit == u"error")
        QCOMPARE(e.LabelStatus->text(),
                 QStringLiteral("Not saved: the Call text has an error, character 8 (hand 2): "
                                "\"QJx\" is not a hand"));
}

void TestDecisionEditor::signalKeepsEachChangedActionsText_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("questionUp"); // "Save the changes?" on screen
    QTest::addColumn<bool>("raiseKept");
    QTest::addColumn<bool>("callKept");
    // AKo is neither 3-bet nor called: painting it changes the 3-bet alone.
    QTest::newRow("3-bet painted, SIGTERM") << SIGTERM << "AKo" << false << true << false;
    // QJs is called: a 3-bet at 50 % takes half of the call.
    QTest::newRow("painted over the call, question up, SIGHUP")
        << SIGHUP << "QJs" << true << true << true;
    QTest::newRow("call's text with an error, SIGINT")
        << SIGINT << "error" << false << false << true;
    QTest::newRow("nothing changed, SIGTERM") << SIGTERM << "none" << false << false << false;
}

void TestDecisionEditor::signalKeepsEachChangedActionsText() {
    QFETCH(int, signalNumber);
    QFETCH(QString, edit);
    QFETCH(bool, questionUp);
    QFETCH(bool, raiseKept);
    QFETCH(bool, callKept);
    QWidget window;
    window.show();
    // Declared after its parent window and so destroyed before it. The other way round the parent
    // would delete the editor and the fixture would delete it again.
    Fixture f(&window);
    TDecisionEditor& e = *f.editor;
    QVERIFY(QTest::qWaitForWindowActive(&e));
    if (edit == u"error") {
        f.type(DecisionAction::Passive, QStringLiteral("JJ-22, QJx"));
    } else if (edit != u"none") {
        e.choosePaint(DecisionAction::Aggressive, 50);
        f.click(edit.toLatin1().constData());
    }
    // Texts and paths are noted before the signal, while the editor is still open, to be compared
    // with what is found on disk afterwards.
    const QString raiseText = e.TextRanges[size_t(DecisionAction::Aggressive)]->toPlainText();
    const QString callText = e.TextRanges[size_t(DecisionAction::Passive)]->toPlainText();
    const QString raiseFile = e.recoveryPath(kThreeBetChart);
    const QString callFile = e.recoveryPath(kCallChart);

    TTerminationSignals terminationSignals;
    // Ends the program through the main window, as the editor is a child of it. The signal is
    // raised only once this is connected.
    connect(&terminationSignals, &TTerminationSignals::received, &window,
            [&window] { endProgramAtOnce(window); });
    const SignalOutcome outcome = raiseWhileEditing(signalNumber, questionUp, e);
    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.questionSeen, questionUp);
    // Neither the editor nor its question may stay on screen, since an open modal box would keep
    // the program from ending.
    QVERIFY(!e.isVisible());
    QVERIFY(!QApplication::activeModalWidget());
    QCOMPARE(QFile::exists(raiseFile), raiseKept);
    QCOMPARE(QFile::exists(callFile), callKept);
    // The text is kept as typed, not as ranges, so "JJ-22, QJx" survives with its error. The range
    // files themselves are not written.
    if (raiseKept)
        QCOMPARE(QString::fromUtf8(readFile(raiseFile)), raiseText);
    if (callKept)
        QCOMPARE(QString::fromUtf8(readFile(callFile)), callText);
    QCOMPARE(readFile(f.path("3BET.txt")), kThreeBet);
    QCOMPARE(readFile(f.path("CC.txt")), kCall);

    // The chart editor of either chart offers what the decision's editor kept.
    for (const auto& [chart, kept, text] : {std::tuple{kThreeBetChart, raiseKept, raiseText},
                                            std::tuple{kCallChart, callKept, callText}}) {
        if (!kept)
            continue;
        rb::PlayerRanges next(f.ranges->folder());
        TRangeEditor again(next, chart);
        BoxAnswer restore(QMessageBox::Open);
        again.show();
        // The offer comes from the event loop after the window is shown, so the test waits for it,
        // and then for the restored text.
        QTRY_VERIFY(restore.asked());
        QTRY_COMPARE(again.TextRange->toPlainText(), text);
        QVERIFY(again.isWindowModified());
        // The restored text is unsaved again. Marking it clean lets this editor go without a
        // question or a new recovery file.
        again.undoStack()->setClean();
    }
    // Files offered and restored are used up. The ones never written are absent in any case.
    QVERIFY(!QFile::exists(raiseFile) && !QFile::exists(callFile));
}

void TestDecisionEditor::recoveryIsOfferedAtTheNextOpening_data() {
    QTest::addColumn<bool>("raiseKept"); // the call's text is kept in every row
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    QTest::addColumn<bool>("filesKept");
    QTest::newRow("both, restore") << true << int(QMessageBox::Open) << true << false;
    QTest::newRow("both, discard") << true << int(QMessageBox::Discard) << false << false;
    QTest::newRow("both, later") << true << int(QMessageBox::Cancel) << false << true;
    QTest::newRow("the call's alone, restore") << false << int(QMessageBox::Open) << true << false;
}

void TestDecisionEditor::recoveryIsOfferedAtTheNextOpening() {
    QFETCH(bool, raiseKept);
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(bool, filesKept);
    // The kept texts fit together, QJs being half 3-bet and half call, and KQs is new to the call.
    // Each check below can thus tell a restored range from the one in the files.
    const QString raiseKeptText = QStringLiteral("QQ+, AKs, QJs:0.5");
    const QString callKeptText = QStringLiteral("JJ-22, QJs:0.5, KQs");
    QTemporaryDir folder;
    QDir(folder.path()).mkdir(QStringLiteral("ranges"));
    const QString ranges = folder.filePath(QStringLiteral("ranges/"));
    writeFile(ranges + "3BET.txt", kThreeBet);
    writeFile(ranges + "CC.txt", kCall);
    // Puts the recovery files where an ended program would have left them, beside the range files
    // and named after the chart.
    if (raiseKept)
        writeFile(ranges + kThreeBetChart + ".unsaved", raiseKeptText.toUtf8());
    writeFile(ranges + kCallChart + ".unsaved", callKeptText.toUtf8());
    rb::PlayerRanges files(folder.filePath(QStringLiteral("ranges")));
    QVERIFY(files.problems().empty()); // never read as range files

    // Made before the editor is shown, because the question comes up on its own once the event
    // loop runs.
    BoxAnswer box{QMessageBox::StandardButton(answer)};
    TDecisionEditor e(files, kColdCallBuVsCo);
    e.show();
    QTRY_VERIFY(box.asked());
    QCOMPARE(box.text, raiseKept ? QStringLiteral("Range Book ended before your changes to "
                                                  "CH1_3BET_BUVSCO and CH1_CC_BUVSCO were saved. "
                                                  "Restore them?")
                                 : QStringLiteral("Range Book ended before your changes to "
                                                  "CH1_CC_BUVSCO were saved. Restore them?"));
    // The files go only after the answer has been handled, hence the wait. Restore and discard
    // both remove them; only Cancel keeps them for another opening.
    QTRY_COMPARE(QFile::exists(ranges + kCallChart + ".unsaved"), filesKept);
    QCOMPARE(QFile::exists(ranges + kThreeBetChart + ".unsaved"), raiseKept && filesKept);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "KQs"), restored ? 1.0 : 0.0);
    // With the call's text alone restored, the 3-bet stays as in its file and has no QJs. The call
    // then takes its kept 0.5, and the other half is fold.
    QCOMPARE(shareOf(e, DecisionAction::Aggressive, "QJs"), restored && raiseKept ? 0.5 : 0.0);
    QCOMPARE(shareOf(e, DecisionAction::Passive, "QJs"), restored ? 0.5 : 1.0);
    QCOMPARE(e.isWindowModified(), restored);
    if (restored)
        QCOMPARE(e.LabelStatus->text(),
                 QStringLiteral("Your unsaved changes are back; Save writes them."));
    // A restored editor still has unsaved changes. Marking it clean, as the fixture does, lets it
    // be destroyed without leaving any.
    e.undoStack()->setClean();
}

RB_WINDOW_TEST_MAIN(TestDecisionEditor)
#include "test_decisioneditor.moc"
