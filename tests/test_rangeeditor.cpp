// The range editor keeps its word: no "Saved." for a text with an error, no
// save over another program's change, single combinations saved as they
// are, Back to built-in asks before it removes the
// player's own range; long texts are read off the keystroke path and a
// huge paste neither freezes nor widens the editor; undo goes back to the
// start; a signal ends the program at once, the unsaved text kept for the
// next opening of the chart.

#include "EditorTestSupport.h"
#include "WindowTestSupport.h"
#include "app/PlayerCharts.h"
#include "app/RangeEditor.h"
#include "app/TerminationSignals.h"
#include "charts/ChartBook.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QClipboard>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTextBlock>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>

#include <csignal>
#include <memory>

using namespace rbtest;

namespace {

// The chart that both fixtures open their editor on. The expected messages and file lines below
// spell its name out, so they change together with it.
const QString kChart = QStringLiteral("C1_RFI_CO");
// The path to the same chart in the window's tree, used by openEditor(); the tests that build the
// editor directly need only kChart.
const QString kNode = QStringLiteral("RFI > CO");

// The pointer is dereferenced unchecked, so kChart has to name a chart that the built-in book
// contains.
const rb::RangeWeights& builtIn() {
    return *rb::ChartBook::builtIn().range(kChart);
}

// Expected ranges are written as text and compared as weights, so a comparison does not depend on
// the order or spelling of the hands.
rb::RangeWeights rangeOf(const QString& text) {
    return rb::parseRangeText(text);
}

// A range folder with its files, the player's ranges read from it, and an
// editor of the chart on screen.
class EditorFixture {
public:
    // The folder comes first, since the files go into it, and the files come before PlayerRanges,
    // so that its first reading already finds them. A test that wants a change made behind the
    // editor's back writes the file after this.
    explicit EditorFixture(std::initializer_list<std::pair<QString, QByteArray>> files = {}) {
        QDir(folder.path()).mkdir(QStringLiteral("ranges"));
        for (const auto& [name, content] : files)
            writeFile(path(name), content);
        ranges = std::make_unique<rb::PlayerRanges>(folder.filePath(QStringLiteral("ranges")));
    }
    // Many tests end with unsaved edits. Marking the history clean first keeps the editor from
    // treating them as changes still to be saved while it is torn down; the editor is null when
    // open() was never called.
    ~EditorFixture() {
        if (editor)
            editor->undoStack()->setClean();
    }

    QString path(const QString& name) const {
        return folder.filePath(QStringLiteral("ranges/") + name);
    }
    // Null means that the window did not become active in time. Callers check this before anything
    // else, because focus and simulated keys depend on an active window.
    [[nodiscard]] TRangeEditor* open() {
        editor = std::make_unique<TRangeEditor>(*ranges, kChart);
        editor->show();
        editor->activateWindow();
        return QTest::qWaitForWindowActive(editor.get()) ? editor.get() : nullptr;
    }
    // The selection makes the first key replace the old text, and each character then arrives as a
    // keystroke of its own, unlike setPlainText(), which changes the text in one go. Needs an open
    // editor.
    void type(const QString& text) {
        editor->TextRange->setFocus();
        editor->TextRange->selectAll();
        QTest::keyClicks(editor->TextRange, text);
    }

    // The order of these three members matters: they are destroyed from the last to the first, so
    // the editor goes before the ranges it was given by reference, and the folder on disk goes
    // last.
    QTemporaryDir folder;
    std::unique_ptr<rb::PlayerRanges> ranges;
    std::unique_ptr<TRangeEditor> editor;
};

// Goes from the hand's name to its index and from there to the cell's rectangle, so the tests need
// not know where the grid draws a hand. The click falls in the centre, away from the borders with
// other cells.
void clickCell(TRangeEditor& editor, const QString& hand) {
    QTest::mouseClick(editor.Grid, Qt::LeftButton, {},
                      editor.Grid->cellRect(rb::handIndexByName(hand)).center());
}

// The longest line of the text field, as the field lays it out.
int longestBlock(const QPlainTextEdit& field) {
    // QTextBlock::length() counts the block's separator too, so a line reading "AA, KK" gives 7
    // and not 6. The limits in the paste test include that one character.
    int longest = 0;
    for (QTextBlock block = field.document()->begin(); block.isValid(); block = block.next())
        longest = std::max(longest, block.length());
    return longest;
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and a slot ending in _data
// supplies the rows for the slot of the same name without it. Each row builds a fixture of its
// own, so no row sees files or edits left by another.
class TestRangeEditor : public QObject {
    Q_OBJECT
private slots:
    void altKeysOfPaintingKeepTheGridsFocus_data();
    void altKeysOfPaintingKeepTheGridsFocus();
    void saveIsRefusedWhileTheTextHasAnError_data();
    void saveIsRefusedWhileTheTextHasAnError();
    void closingWithAnErrorInTheTextAsks();
    void backToBuiltInAsksBeforeRemovingTheRange_data();
    void backToBuiltInAsksBeforeRemovingTheRange();
    void singleCombinationsAreKeptThroughASave_data();
    void singleCombinationsAreKeptThroughASave();
    void noSaveOverAnotherProgramsChange_data();
    void noSaveOverAnotherProgramsChange();
    void reloadKeepsTheEditsInTheHistory();
    void signalEndsTheProgramAtOnce_data();
    void signalEndsTheProgramAtOnce();
    void recoveryIsOfferedAtTheNextOpening_data();
    void recoveryIsOfferedAtTheNextOpening();
    void longTextIsReadOffTheKeystrokePath();
    void newerChangeDropsAnOlderReading();
    void hugePasteKeepsTheEditorResponsiveAndItsSize_data();
    void hugePasteKeepsTheEditorResponsiveAndItsSize();
    void pastedLinesAreBrokenAtSeparators_data();
    void pastedLinesAreBrokenAtSeparators();
    void undoGoesBackToTheStart();
};

// ---- Save and Back to built-in say only what they did ----

// Painting from the keyboard: Alt and a painting choice's letter chooses it
// and leaves the focus on the grid; "Other:" takes it, its percentage being
// typed next.
void TestRangeEditor::altKeysOfPaintingKeepTheGridsFocus_data() {
    // The choice is the button's text with its ampersand, because the test finds the button by
    // comparing the whole text.
    QTest::addColumn<Qt::Key>("letter");
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("gridKeepsFocus");
    QTest::newRow("Alt+F: Fold") << Qt::Key_F << "&Fold" << true;
    QTest::newRow("Alt+7: 75 %") << Qt::Key_7 << "&75 %" << true;
    QTest::newRow("Alt+5: 50 %") << Qt::Key_5 << "&50 %" << true;
    QTest::newRow("Alt+O: Other") << Qt::Key_O << "&Other:" << false;
}

// The key is sent to the grid and not to the button, so the row passes only if the shortcut works
// from where the player paints.
void TestRangeEditor::altKeysOfPaintingKeepTheGridsFocus() {
    QFETCH(Qt::Key, letter);
    QFETCH(QString, choice);
    QFETCH(bool, gridKeepsFocus);
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    // The grid must already have the focus after opening; otherwise "keeps the focus" below would
    // prove nothing.
    QTRY_COMPARE(QApplication::focusWidget(), editor->Grid);
    QRadioButton* button = nullptr;
    for (QRadioButton* radio : editor->findChildren<QRadioButton*>()) {
        if (radio->text() == choice)
            button = radio;
    }
    // Stays null when no radio button carries the text, for example after a caption was reworded
    // in the editor but not in the rows.
    QVERIFY(button);
    // A button that was already chosen would let the test pass without the shortcut having done
    // anything.
    QVERIFY(!button->isChecked());
    QTest::keyClick(editor->Grid, letter, Qt::AltModifier);
    QTRY_VERIFY(button->isChecked());
    if (gridKeepsFocus)
        QTRY_COMPARE(QApplication::focusWidget(), editor->Grid);
    else
        QTRY_COMPARE(QApplication::focusWidget(), button);
}

void TestRangeEditor::saveIsRefusedWhileTheTextHasAnError_data() {
    QTest::addColumn<QString>("text");
    // Characters and hands are both counted from 1. "AKs:0.5, " takes nine characters, so AQs:50
    // is reported at character 10 as hand 2. In the last row "KK," takes three and the blanks
    // kReadAtOnce, so AKx starts at kReadAtOnce + 4.
    QTest::addColumn<QString>("error");
    QTest::newRow("not a hand") << "A10s, KK"
                                << "character 1 (hand 1): \"A10s\" is not a hand";
    QTest::newRow("two scales")
        << "AKs:0.5, AQs:50"
        << "character 10 (hand 2): \"AQs:50\" is a percentage but \"AKs:0.5\" before it is a "
           "fraction: write the weights of one range all as fractions up to 1 or all as "
           "percentages";
    QTest::newRow("group never closed")
        << "KK [50]AKs"
        << "character 4 (hand 2): \"[50]AKs\" opens a weight group that is never closed";
    // Longer than is read at each keystroke: Save reads it at once.
    QTest::newRow("long text not read yet")
        << "KK," + QString(TRangeEditor::kReadAtOnce, u' ') + "AKx"
        << QStringLiteral("character %1 (hand 2): \"AKx\" is not a hand")
               .arg(TRangeEditor::kReadAtOnce + 4);
}

// Sets a good range first, then replaces it with faulty text and presses Ctrl+S. The refusal has
// to leave three things as they were: the file, the modified mark and the range on the grid.
void TestRangeEditor::saveIsRefusedWhileTheTextHasAnError() {
    QFETCH(QString, text);
    QFETCH(QString, error);
    EditorFixture fixture({{"RFI.txt", "C1_RFI_MP = 22+\n"}});
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    // T9s is a range that can be told from the built-in one, so the later check shows that the
    // grid kept the last good reading and did not fall back to the built-in range.
    fixture.editor->TextRange->setPlainText(QStringLiteral("T9s"));
    QVERIFY(editor->range() == rangeOf("T9s"));
    editor->TextRange->setFocus();
    editor->TextRange->selectAll();
    // Replaces the selection in a single change. The save follows with no wait in between, so in
    // the long row the text has not been read when Ctrl+S arrives.
    editor->TextRange->insertPlainText(text);
    QTest::keyClick(editor->TextRange, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(editor->LabelStatus->text(), "Not saved: the text has an error, " + error);
    // The file is compared byte for byte: a refused save may not even rewrite the lines of other
    // charts.
    QCOMPARE(readFile(fixture.path("RFI.txt")), QByteArray("C1_RFI_MP = 22+\n"));
    QVERIFY(editor->isWindowModified());
    QVERIFY(editor->range() == rangeOf("T9s")); // the last range read stays on the grid

    // Mended, the text is saved as it reads.
    editor->TextRange->setPlainText(QStringLiteral("AA, KK:0.5"));
    QVERIFY(editor->save());
    QCOMPARE(editor->LabelStatus->text(), QStringLiteral("Saved."));
    // The file had no entry for this chart, so the save adds one at the end after an empty line
    // and leaves the other chart's line as it was.
    QCOMPARE(readFile(fixture.path("RFI.txt")),
             QByteArray("C1_RFI_MP = 22+\n\nC1_RFI_CO = AA, KK:0.5\n"));
    QVERIFY(!editor->isWindowModified());
}

// A text with an error is a change the player has not saved: closing asks,
// and Save in the question is refused like any other.
void TestRangeEditor::closingWithAnErrorInTheTextAsks() {
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    fixture.type("A10s, KK");
    QVERIFY(editor->isWindowModified());
    {
        // The answer has to be in place before close(), because the question runs its own event
        // loop and close() does not return until it is answered.
        BoxAnswer answer(QMessageBox::Save);
        editor->close();
        QCOMPARE(answer.text, QStringLiteral("Save the changes to C1_RFI_CO?"));
    }
    // A save that is refused also stops the closing, so the player still has the window with the
    // text to mend.
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->LabelStatus->text(),
             QStringLiteral("Not saved: the text has an error, character 1 (hand 1): \"A10s\" is "
                            "not a hand"));
    // Not even an empty range file may be left behind by the refused save.
    QVERIFY(!QFile::exists(fixture.path("RFI.txt")));
    // Discard is the way out that does not need valid text: the same faulty text is still in the
    // field, and the window closes.
    BoxAnswer answer(QMessageBox::Discard);
    editor->close();
    QVERIFY(!editor->isVisible());
}

void TestRangeEditor::backToBuiltInAsksBeforeRemovingTheRange_data() {
    QTest::addColumn<QByteArray>("entry");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("removed");
    // The built-in range in the notation a file would hold. An entry equal to it loses nothing
    // when removed, so no question is expected; the row's answer is Cancel, so a question asked
    // all the same would keep the entry and fail the row.
    const QByteArray same = rb::formatRangeText(builtIn()).toUtf8();
    QTest::newRow("own range, removed") << QByteArray("AA") << true << int(QMessageBox::Ok) << true;
    QTest::newRow("own range, kept")
        << QByteArray("AA") << true << int(QMessageBox::Cancel) << false;
    QTest::newRow("the built-in range written out")
        << same << false << int(QMessageBox::Cancel) << true;
}

// The same call is checked from four sides: its return value, whether it asked and in which words,
// the file, and the range on the grid.
void TestRangeEditor::backToBuiltInAsksBeforeRemovingTheRange() {
    QFETCH(QByteArray, entry);
    QFETCH(bool, asked);
    QFETCH(int, answer);
    QFETCH(bool, removed);
    const QByteArray file = "# keep me\nC1_RFI_CO = " + entry + "\nC1_RFI_MP = KK\n";
    EditorFixture fixture({{"mine.txt", file}});
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    BoxAnswer box{QMessageBox::StandardButton(answer)};
    QCOMPARE(editor->backToBuiltIn(), removed);
    QCOMPARE(box.asked(), asked);
    if (asked) {
        QCOMPARE(box.text, QStringLiteral("Remove your range for C1_RFI_CO from ranges/mine.txt, "
                                          "line 2?"));
        QCOMPARE(box.informativeText,
                 QStringLiteral("It differs from the built-in range. After removing it, Undo and "
                                "Save bring it back."));
    }
    QCOMPARE(readFile(fixture.path("mine.txt")),
             removed ? QByteArray("# keep me\nC1_RFI_MP = KK\n") : file);
    // The right side is false only when "AA" was kept. The row with the built-in range written out
    // shows the built-in range before and after the removal.
    QCOMPARE(editor->range() == builtIn(), removed || entry != "AA");
    // A removal is written to the file at once and a cancelled one changes nothing, so neither
    // leaves anything to save.
    QVERIFY(!editor->isWindowModified());
}

// ---- Single combinations ----

// What the text or the file says of single combinations is saved as it
// is, without a question, and reads back to the same 1326 weights; a
// painted cell gives its whole class one weight.
void TestRangeEditor::singleCombinationsAreKeptThroughASave_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("how"); // "type", "paste", "open", "paint over"
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("saved"); // the file after Save
    // Six of the twelve combinations of AKo, those with the ace of hearts or of spades. No single
    // weight for the class could stand for them, so they have to be saved one by one.
    const QString halfOfAKo = "AA AhKs AhKd AhKc AsKh AsKd AsKc";
    // The saved order is the program's own and not the typed one: under each ace the kings go
    // clubs, diamonds, hearts, spades, and the blanks between hands become commas.
    const QByteArray halfOfAKoSaved = "C1_RFI_CO = AA, AhKc, AhKd, AhKs, AsKc, AsKd, AsKh\n";
    QTest::newRow("typed") << QByteArray() << "type" << halfOfAKo << halfOfAKoSaved;
    QTest::newRow("pasted") << QByteArray() << "paste" << halfOfAKo << halfOfAKoSaved;
    // The x stands for each suit of the king, so the pattern gives four combinations: AhKh, which
    // belongs to AKs, and three of AKo. Neither class is complete, so all four are written out.
    QTest::newRow("a suit pattern")
        << QByteArray() << "type"
        << "AhKx:0.5" << QByteArray("C1_RFI_CO = AhKh:0.5, AhKc:0.5, AhKd:0.5, AhKs:0.5\n");
    // Saving without an edit has to leave the line as it was, with the player's comment at its
    // end.
    QTest::newRow("read from the file, saved unchanged")
        << QByteArray("C1_RFI_CO = AA, KhQh, 7c6d:0.5  # mine\n") << "open" << QString()
        << QByteArray("C1_RFI_CO = AA, KhQh, 7c6d:0.5  # mine\n");
    // The click gives all twelve combinations full weight, so the six typed ones disappear into a
    // plain AKo.
    QTest::newRow("painted over the class")
        << QByteArray() << "paint over" << halfOfAKo << QByteArray("C1_RFI_CO = AA, AKo\n");
    // The reverse case: AKs has just four combinations, and with all of them at 0.5 the class says
    // the same in fewer words.
    QTest::newRow("every combination at one weight")
        << QByteArray() << "type"
        << "AhKh:0.5 AsKs:0.5 AdKd:0.5 AcKc:0.5" << QByteArray("C1_RFI_CO = AKs:0.5\n");
}

// Brings the combinations in by one of four ways, saves, and then compares the file, the status
// and a fresh reading of the folder with what the editor held.
void TestRangeEditor::singleCombinationsAreKeptThroughASave() {
    QFETCH(QByteArray, file);
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(QByteArray, saved);
    EditorFixture fixture({{"RFI.txt", file}});
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    // For this row the check is that opening alone shows the file's hands in the field, without
    // the comment; no edit follows.
    if (how == u"open")
        QCOMPARE(editor->TextRange->toPlainText(), QStringLiteral("AA, KhQh, 7c6d:0.5"));
    if (how == u"paste")
        QVERIFY(editor->pasteText(text));
    if (how == u"type" || how == u"paint over")
        fixture.type(text);
    if (how == u"paint over") {
        // The 100 is the weight in percent, so the clicked class is written without a weight. The
        // half of AKo was typed just before, which gives the click something to replace.
        editor->choosePaint(false, 100);
        clickCell(*editor, "AKo");
    }
    // Taken before the save, so the reading at the end is compared with what the player saw and
    // not with something the save may have altered.
    const rb::ComboWeights edited = editor->combos();
    // With Cancel as the answer, an unexpected question would also stop the save, and the message
    // of the failed check shows its text.
    BoxAnswer box{QMessageBox::Cancel};
    QVERIFY(editor->save());
    QVERIFY2(!box.asked(), qPrintable(box.text));
    QCOMPARE(readFile(fixture.path("RFI.txt")), saved);
    QCOMPARE(editor->LabelStatus->text(), QStringLiteral("Saved."));
    QVERIFY(!editor->isWindowModified());
    // A second reader of the same folder has only the file to go by, so weights that live just in
    // the editor's memory cannot pass.
    const rb::PlayerRanges reread(fixture.folder.filePath(QStringLiteral("ranges")));
    const rb::ComboWeights* combos = reread.playerCombos(kChart);
    // playerCombos() can give null for an entry. The class weights are then spread over their
    // combinations, so that both cases compare the same kind of value.
    QVERIFY(combos ? *combos == edited : rb::comboWeightsOf(*reread.playerRange(kChart)) == edited);
    QVERIFY(*reread.playerRange(kChart) == editor->range());
}

// ---- Another program's change ----

void TestRangeEditor::noSaveOverAnotherProgramsChange_data() {
    QTest::addColumn<QString>("command"); // "save" or "back"
    QTest::addColumn<QString>("other");   // who changes the file meanwhile
    // The reply to the first question: Save writes over the other change and Cancel writes
    // nothing. The row where nobody changed the file carries Cancel, so it passes only if no
    // question comes up.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("written");
    QTest::newRow("save, cancelled") << "save"
                                     << "editor" << int(QMessageBox::Cancel) << false;
    QTest::newRow("save, overwritten") << "save"
                                       << "editor" << int(QMessageBox::Save) << true;
    QTest::newRow("save over a second instance, cancelled")
        << "save"
        << "instance" << int(QMessageBox::Cancel) << false;
    QTest::newRow("save over a new file, cancelled")
        << "save"
        << "new file" << int(QMessageBox::Cancel) << false;
    QTest::newRow("back to built-in, cancelled") << "back"
                                                 << "editor" << int(QMessageBox::Cancel) << false;
    // Then asked whether to remove a range unlike the built-in one.
    QTest::newRow("back to built-in, removed anyway") << "back"
                                                      << "editor" << int(QMessageBox::Save) << true;
    QTest::newRow("nothing changed") << "save"
                                     << "nobody" << int(QMessageBox::Cancel) << true;
}

// The player's edit is pending when the file changes on disk; then the command runs. Cancelled
// rows end with nothing written, the others go on to check that the editor knows the file again
// afterwards.
void TestRangeEditor::noSaveOverAnotherProgramsChange() {
    QFETCH(QString, command);
    QFETCH(QString, other);
    QFETCH(int, answer);
    QFETCH(bool, written);
    const QByteArray before = "C1_RFI_CO = AA\nC1_RFI_MP = 22+\n";
    EditorFixture fixture({{"RFI.txt", before}});
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    // Typed before the outside change, so there is an edit that a cancelled command has to keep.
    fixture.type("AA, KK");

    const QByteArray outside = "C1_RFI_CO = QQ+  # from my coach\nC1_RFI_MP = 22+\n";
    QString changed = QStringLiteral("ranges/RFI.txt");
    if (other == u"editor") {
        writeFile(fixture.path("RFI.txt"), outside);
    } else if (other == u"instance") {
        // A second program over the same folder saves the chart.
        rb::PlayerRanges second(fixture.ranges->folder());
        // Goes through the program's own saving code in a second object, so the first one learns
        // of the change only from the disk.
        second.saveRange(kChart, rangeOf("JJ"));
    } else if (other == u"new file") {
        // The entry moves into a new file: the save would write there.
        writeFile(fixture.path("RFI.txt"), "C1_RFI_MP = 22+\n");
        writeFile(fixture.path("coach.txt"), "C1_RFI_CO = QQ+\n");
        // The first PlayerRanges now knows that the entry lives in coach.txt, but the editor was
        // opened when it stood in RFI.txt. The question must therefore name the new file.
        fixture.ranges->reload();
        changed = QStringLiteral("ranges/coach.txt");
    }
    // Read after the outside change and before the command: a cancelled command must leave exactly
    // these bytes, not those the test started with.
    const QByteArray onDisk = readFile(fixture.path("RFI.txt"));
    // The second answer is for the question about removing the range, which follows only when the
    // player goes on with Back to built-in.
    BoxAnswer box{QMessageBox::StandardButton(answer), QMessageBox::Ok};
    const bool done = command == u"save" ? editor->save() : editor->backToBuiltIn();
    QCOMPARE(done, written);
    QCOMPARE(box.asked(), other != u"nobody");
    if (box.asked()) {
        QCOMPARE(box.text, changed + " was changed by another program since the editor read it.");
        if (!written)
            QCOMPARE(editor->LabelStatus->text(),
                     "Nothing written: " + changed + " was changed by another program.");
    }
    if (!written) {
        QCOMPARE(readFile(fixture.path("RFI.txt")), onDisk);
        QVERIFY(editor->isWindowModified());
        // What follows holds only for rows that wrote the file.
        return;
    }
    if (command == u"save")
        QVERIFY(*fixture.ranges->playerRange(kChart) == rangeOf("AA, KK"));
    else
        QVERIFY(!fixture.ranges->playerRange(kChart));
    QVERIFY(!editor->isWindowModified());
    // What the editor wrote is what it knows: the next save asks nothing.
    BoxAnswer none{QMessageBox::Cancel};
    // The next save needs a new change to write, so one cell is painted first. Had the editor not
    // taken note of its own writing, this save would ask about it.
    editor->choosePaint(false, 50);
    clickCell(*editor, "AKs");
    QVERIFY(editor->save());
    QVERIFY(!none.asked());
}

// Reload shows the file as the other program left it; the player's edits
// are one Undo away, and the editor knows the file again.
void TestRangeEditor::reloadKeepsTheEditsInTheHistory() {
    EditorFixture fixture({{"RFI.txt", "C1_RFI_CO = AA\n"}});
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    fixture.type("AA, KK");
    // Differs from the typed range and holds a single combination and a comment, so the reload is
    // tested on more than whole classes.
    const QByteArray outside = "C1_RFI_CO = QQ+, AhKh  # from my coach\n";
    writeFile(fixture.path("RFI.txt"), outside);
    {
        // Reset is the reply that takes the file's version in place of the player's.
        BoxAnswer box(QMessageBox::Reset);
        // False although the question was answered: the player asked to save and nothing was
        // written.
        QVERIFY(!editor->save());
        QVERIFY(box.asked());
    }
    QCOMPARE(readFile(fixture.path("RFI.txt")), outside);
    QVERIFY(editor->range() == rangeOf("QQ+, AhKh"));
    QVERIFY(!editor->isWindowModified());
    QCOMPARE(editor->LabelStatus->text(),
             QStringLiteral("ranges/RFI.txt was changed by another program; the editor shows its "
                            "range now. Undo brings your edits back."));
    // The reload is a step of the history like any edit, so one undo is enough to return to the
    // typed range.
    editor->undoStack()->undo();
    QVERIFY(editor->range() == rangeOf("AA, KK"));
    QVERIFY(editor->isWindowModified());
    BoxAnswer none(QMessageBox::Cancel);
    // No question this time, since the reload made the file's present content the one the editor
    // knows. AA and KK together are written in the short form KK+.
    QVERIFY(editor->save());
    QVERIFY(!none.asked());
    // The other program's comment on the entry's line stays with it.
    QCOMPARE(readFile(fixture.path("RFI.txt")), QByteArray("C1_RFI_CO = KK+  # from my coach\n"));
}

// ---- Ending at once ----

namespace {

// The window over a program folder with a notes file and a range folder.
class WindowWithRanges {
public:
    // The notes file and the range folder are laid out before the window is built, so that it
    // starts on a complete program folder.
    WindowWithRanges() {
        writeFile(folder.filePath(QStringLiteral("Rangebok.ini")),
                  notesFileText(QStringLiteral("EnglishLng")));
        QDir(folder.path()).mkdir(QStringLiteral("ranges"));
        window = std::make_unique<TFormMain>(folder.path());
    }
    QString path(const QString& name) const { return folder.filePath(name); }
    // Takes the player's own way: choose the chart in the tree, then trigger the edit action,
    // which works on the chart chosen. Null if a window does not become active in time or no
    // editor appears.
    [[nodiscard]] TRangeEditor* openEditor() {
        window->show();
        window->activateWindow();
        if (!QTest::qWaitForWindowActive(window.get()))
            return nullptr;
        clickNode(*window->TreeViewAction, nodeByPath(*window->TreeViewAction, kNode));
        window->playerCharts()->mEditChart->trigger();
        TRangeEditor* editor = window->playerCharts()->editor();
        return editor && QTest::qWaitForWindowActive(editor) ? editor : nullptr;
    }

    // The window is declared last and so destroyed first: it writes its state into the folder when
    // it goes, and the folder must still be there.
    QTemporaryDir folder;
    BoxRecorder boxes;
    std::unique_ptr<TFormMain> window;
};

} // namespace

// The rows with the question up matter most, because a modal question holds the program in a
// nested event loop that the signal has to end as well.
void TestRangeEditor::signalEndsTheProgramAtOnce_data() {
    QTest::addColumn<int>("signalNumber");
    QTest::addColumn<bool>("questionUp"); // "Save the changes?" on screen
    QTest::addColumn<bool>("textError");
    QTest::newRow("SIGTERM") << SIGTERM << false << false;
    QTest::newRow("SIGTERM, question up") << SIGTERM << true << false;
    QTest::newRow("SIGHUP, question up") << SIGHUP << true << false;
    QTest::newRow("SIGINT, question up") << SIGINT << true << false;
    QTest::newRow("SIGHUP, text with an error") << SIGHUP << false << true;
}

// Plays both lives of the program: the first is ended by a signal with text unsaved, the second
// opens the same chart over the same folder and gets the text back.
void TestRangeEditor::signalEndsTheProgramAtOnce() {
    QFETCH(int, signalNumber);
    QFETCH(bool, questionUp);
    QFETCH(bool, textError);
    WindowWithRanges fixture;
    TRangeEditor* editor = fixture.openEditor();
    QVERIFY(editor);
    // AKx is not a hand, so that row shows that the text is kept as typed, whether or not it can
    // be read as a range.
    const QString kept = textError ? QStringLiteral("QQ+, AKx") : QStringLiteral("QQ+, AKs:0.5");
    editor->TextRange->setFocus();
    editor->TextRange->selectAll();
    QTest::keyClicks(editor->TextRange, kept);
    // Asked for now, while the editor is certain to exist; the path is still needed after the
    // window is gone.
    const QString recovery = editor->recoveryPath();

    // Has to exist before the signal is raised: by default each of these signals would end the
    // test program itself.
    TTerminationSignals terminationSignals;
    // With the window as context object, the connection ends when the window is destroyed, so the
    // lambda cannot run on a window that is gone.
    connect(&terminationSignals, &TTerminationSignals::received, fixture.window.get(),
            [&fixture] { endProgramAtOnce(*fixture.window); });
    const SignalOutcome outcome = raiseWhileEditing(signalNumber, questionUp, *editor);

    QCOMPARE(outcome.status, 0);
    QCOMPARE(outcome.questionSeen, questionUp);
    QVERIFY(!fixture.window->isVisible());
    // A question that was on screen must be gone too, not left waiting for an answer.
    QVERIFY(!QApplication::activeModalWidget());
    // The window writes its state as the program's last step.
    fixture.window.reset();
    // Proof that the program ended in good order, with its last step done, and was not just cut
    // off.
    QVERIFY(readFile(fixture.path("storage.cfg")).contains("WindowState="));
    QCOMPARE(QString::fromUtf8(readFile(recovery)), kept);
    // The unsaved text goes to the recovery file alone; a signal must not turn it into a saved
    // range.
    QVERIFY(!QFile::exists(fixture.path("ranges/RFI.txt")));

    // The next program offers the text at the chart's next opening.
    rb::PlayerRanges next(fixture.path("ranges"));
    // The recovery file lies in the range folder, and the reader must neither complain about it
    // nor take it for the player's range.
    QVERIFY(next.problems().empty());
    QVERIFY(!next.playerRange(kChart));
    TRangeEditor again(next, kChart);
    // Set up before show(), because the question comes by itself once the editor is on screen.
    BoxAnswer restore(QMessageBox::Open);
    again.show();
    QTRY_VERIFY(restore.asked());
    QTRY_COMPARE(again.TextRange->toPlainText(), kept);
    // Restored text is still unsaved, so the player has to be able to save it or be asked about
    // it.
    QVERIFY(again.isWindowModified());
    // Once the text is back in the editor the file has done its work; left there, it would be
    // offered again at the next opening.
    QVERIFY(!QFile::exists(recovery));
    // This editor is not part of a fixture, so its restored edit is marked clean here before it is
    // destroyed.
    again.undoStack()->setClean();
}

void TestRangeEditor::recoveryIsOfferedAtTheNextOpening_data() {
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("restored");
    // Only putting the question off keeps the file, so that the next opening can ask again;
    // restoring and discarding both settle the matter.
    QTest::addColumn<bool>("fileKept");
    QTest::newRow("restore") << int(QMessageBox::Open) << true << false;
    QTest::newRow("discard") << int(QMessageBox::Discard) << false << false;
    QTest::newRow("later") << int(QMessageBox::Cancel) << false << true;
}

// Starts from a recovery file written by hand, so the offer is tested without a signal and for all
// three replies.
void TestRangeEditor::recoveryIsOfferedAtTheNextOpening() {
    QFETCH(int, answer);
    QFETCH(bool, restored);
    QFETCH(bool, fileKept);
    EditorFixture fixture({{"C1_RFI_CO.unsaved", "AA, KK:0.5"}});
    // Never read as a range file.
    QVERIFY(fixture.ranges->problems().empty());
    QVERIFY(!fixture.ranges->playerRange(kChart));
    BoxAnswer box{QMessageBox::StandardButton(answer)};
    // Built here and not through open(), so that the answer is ready first and nothing waits for
    // the editor to become active while the question is in front of it.
    fixture.editor = std::make_unique<TRangeEditor>(*fixture.ranges, kChart);
    TRangeEditor* editor = fixture.editor.get();
    editor->show();
    QTRY_VERIFY(box.asked());
    QCOMPARE(box.text, QStringLiteral("Range Book ended before your changes to C1_RFI_CO were "
                                      "saved. Restore them?"));
    // Waited for and not checked once, because the file is dealt with only after the answer has
    // been taken in.
    QTRY_COMPARE(QFile::exists(fixture.path("C1_RFI_CO.unsaved")), fileKept);
    // Putting the question off counts as not restored: the editor shows the built-in range with
    // nothing to save, though the file stays.
    QCOMPARE(editor->range() == rangeOf("AA, KK:0.5"), restored);
    QCOMPARE(editor->range() == builtIn(), !restored);
    QCOMPARE(editor->isWindowModified(), restored);
    if (restored)
        QCOMPARE(editor->LabelStatus->text(),
                 QStringLiteral("Your unsaved changes are back; Save writes them."));
}

// ---- Long texts ----

void TestRangeEditor::longTextIsReadOffTheKeystrokePath() {
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    // A megabyte: every hand's line padded as a wide export pads its columns.
    QString text;
    // Each hand adds at least 2 + 5 + 6000 + 1 = 6008 characters, and 169 hands make 1,015,352 or
    // more, which is past the million checked below.
    for (int hand = 0; hand < rb::kHandClassCount; ++hand)
        text += rb::handName(hand) + QStringLiteral(":0.5,") + QString(6000, u' ') + u'\n';
    QVERIFY(text.size() > 1000000);
    editor->TextRange->setPlainText(text);
    // Nothing is read at the keystroke: the grid keeps its range meanwhile.
    QVERIFY(editor->isReadingText());
    QVERIFY(editor->range() == builtIn());
    QVERIFY(editor->isWindowModified());
    // The spy can be attached after the text was set, because the result cannot be delivered
    // before the event loop runs again.
    QSignalSpy read(editor, &TRangeEditor::textRead);
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isReadingText(), 10000);
    // One text gives one reading, and not one for each of its lines.
    QCOMPARE(read.size(), 1);
    rb::RangeWeights half;
    half.fill(0.5);
    QVERIFY(editor->range() == half);
    QCOMPARE(editor->LabelStatus->text(), QString());

    // Typing at its end: read again after the pause, one step of the history.
    editor->TextRange->setFocus();
    editor->TextRange->moveCursor(QTextCursor::End);
    QTest::keyClicks(editor->TextRange, "AhKh");
    QVERIFY(editor->isReadingText());
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isReadingText(), 10000);
    // The typed hand starts right behind the old text, hence size + 1, and follows 169 hands,
    // hence hand 170. AKs is already in the text as a class, so naming one of its combinations is
    // a repeat.
    QCOMPARE(
        editor->LabelStatus->text(),
        QString("character %1 (hand 170): \"AhKh\" names AKs a second time").arg(text.size() + 1));
    QCOMPARE(editor->undoStack()->count(), 1);
}

// Painting while a long text is being read: the paint wins, the reading's
// late result is never shown.
void TestRangeEditor::newerChangeDropsAnOlderReading() {
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    QSignalSpy read(editor, &TRangeEditor::textRead);
    // The two hands are far enough apart to make the text long without making the result
    // complicated: if it ever arrived, the range would be JJ and TT alone.
    QVERIFY(editor->pasteText("JJ," + QString(500000, u' ') + "TT")); // read off the thread
    QVERIFY(editor->isReadingText());
    editor->choosePaint(true, 100);
    clickCell(*editor, "AA");
    // The click itself ends the waiting; the editor does not first let the old reading finish.
    QVERIFY(!editor->isReadingText());
    const rb::RangeWeights painted = editor->range();
    // Lets the late result really arrive: the worker finishes, then whatever it posted to this
    // thread is delivered. Without these three calls the checks below could pass only because the
    // result was still on its way.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QVERIFY(editor->range() == painted);
    // The dropped reading is not announced either, so nobody listening takes it for the current
    // text.
    QCOMPARE(read.size(), 0);
    // The one step is the painting; the paste that was overtaken leaves none.
    QCOMPARE(editor->undoStack()->count(), 1);
}

void TestRangeEditor::hugePasteKeepsTheEditorResponsiveAndItsSize_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("button"); // Paste text, else Ctrl+V in the text field
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("range"); // after the paste; empty: unchanged
    const QString aces = QString(1000000, u'A');
    // The message quotes at most 32 characters of the faulty hand and then dots, so a megabyte
    // without separators does not end up in the status line.
    const QString notAHand =
        "Pasted text, character 1 (hand 1): \"" + aces.left(32) + "...\" is not a hand";
    QTest::newRow("a megabyte without separators, in the field")
        << aces << false << notAHand << QString();
    QTest::newRow("a megabyte without separators, Paste text")
        << aces << true << notAHand << QString();
    // Two short hands a million line breaks apart. The field must end up showing them as "AA,
    // KK:0.5" and not as a million empty lines.
    const QString padded = "AA," + QString(1000000, u'\n') + "KK:0.5";
    QTest::newRow("a megabyte range, in the field") << padded << false << QString() << "AA, KK:0.5";
    QTest::newRow("a megabyte range, Paste text") << padded << true << QString() << "AA, KK:0.5";
    // "KK, " takes four characters, so the run of sevens starts at character 5 as hand 2.
    // Positions count within the pasted text, not within the field.
    QTest::newRow("a run too long for a hand, in the field")
        << "KK, " + QString(2000, u'7') << false
        << "Pasted text, character 5 (hand 2): \"" + QString(32, u'7') + "...\" is not a hand"
        << QString();
}

// Both ways of pasting must give the same result: a text that cannot be read leaves field and
// range alone, and a readable one becomes a single step of the history.
void TestRangeEditor::hugePasteKeepsTheEditorResponsiveAndItsSize() {
    QFETCH(QString, text);
    QFETCH(bool, button);
    QFETCH(QString, status);
    QFETCH(QString, range);
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    const QSize size = editor->size();
    const QString fieldBefore = editor->TextRange->toPlainText();
    QGuiApplication::clipboard()->setText(text);
    QSignalSpy read(editor, &TRangeEditor::textRead);
    if (button) {
        editor->findChild<QPushButton*>(QStringLiteral("ButtonPaste"))->click();
    } else {
        editor->TextRange->setFocus();
        // With the cursor at the end, an ordinary insertion would add to the built-in text already
        // there. The rows that succeed expect the pasted range alone, so it has to replace the
        // whole text.
        editor->TextRange->moveCursor(QTextCursor::End);
        QTest::keyClick(editor->TextRange, Qt::Key_V, Qt::ControlModifier);
    }
    QTRY_VERIFY_WITH_TIMEOUT(!editor->isReadingText(), 10000);
    QCOMPARE(editor->LabelStatus->text(), status);
    if (range.isEmpty()) {
        QVERIFY(editor->range() == builtIn());
        // The refused text must not stay in the field: the player keeps what was there before and
        // learns the reason from the status line.
        QCOMPARE(editor->TextRange->toPlainText(), fieldBefore);
    } else {
        QVERIFY(editor->range() == rangeOf(range));
        QCOMPARE(editor->TextRange->toPlainText(), range);
        QCOMPARE(editor->undoStack()->count(), 1);
    }
    // Lets pending layout work take effect, since a window widened by a long text or message would
    // change its size only now.
    QCoreApplication::processEvents();
    QCOMPARE(editor->size(), size);
    QVERIFY(editor->LabelStatus->width() < size.width());
}

void TestRangeEditor::pastedLinesAreBrokenAtSeparators_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("longestLine"); // at most, in characters, the line break included
    QString blanks, commas;
    // Each token is eight characters and a separator, so both texts are single lines of 18,000
    // characters.
    for (int i = 0; i < 2000; ++i) {
        blanks += QStringLiteral("AhKh:0.5 ");
        commas += QStringLiteral("AhKh:0.5,");
    }
    // A line ends at the first separator after kLineLength characters.
    QTest::newRow("blanks") << blanks << int(TRangeTextField::kLineLength + 9);
    // At worst a token begins right after kLineLength characters: its eight characters and the
    // line break make + 9. A comma stays on the line where a blank gives way to the break, which
    // makes + 10.
    QTest::newRow("commas") << commas << int(TRangeTextField::kLineLength + 10);
    // "AA, KK" is six characters and the line break the seventh, so nothing may be joined or
    // broken here.
    QTest::newRow("short lines kept") << QStringLiteral("AA, KK\nQQ") << 7;
}

void TestRangeEditor::pastedLinesAreBrokenAtSeparators() {
    QFETCH(QString, text);
    QFETCH(int, longestLine);
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    // Emptied first, so that the lines measured come from the paste and not from the built-in
    // range.
    editor->TextRange->clear();
    QGuiApplication::clipboard()->setText(text);
    editor->TextRange->setFocus();
    QTest::keyClick(editor->TextRange, Qt::Key_V, Qt::ControlModifier);
    const QString field = editor->TextRange->toPlainText();
    QVERIFY2(longestBlock(*editor->TextRange) <= longestLine,
             qPrintable(QString::number(longestBlock(*editor->TextRange))));
    // The other side of the limit: breaking after every token would also keep lines short. For the
    // short row this is 7 - 10 = -3, which any line exceeds.
    QVERIFY(longestBlock(*editor->TextRange) > std::min(longestLine, 100) - 10);
    // Only separators changed: the same tokens in the same order.
    QCOMPARE(field.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts),
             text.split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts));
}

// ---- History ----

// Every step is kept: however many cells were painted, undo goes back to
// the range the editor opened with, and redo forward to the last.
void TestRangeEditor::undoGoesBackToTheStart() {
    EditorFixture fixture;
    TRangeEditor* editor = fixture.open();
    QVERIFY(editor);
    const rb::RangeWeights start = editor->range();
    int steps = 0;
    for (int i = 0; i < 300; ++i) {
        // The weight runs through 25, 50, 75 and 100 percent, and the first argument changes on a
        // different rhythm, so neighbouring steps differ.
        editor->choosePaint(i % 3 == 0, 25 * (1 + i % 4));
        const rb::RangeWeights before = editor->range();
        // 7 and 169 have no common factor, so the first 169 rounds visit each hand once and the
        // later ones come back to cells already painted.
        const int hand = (i * 7) % rb::kHandClassCount;
        // Odd rounds paint with the mouse and even ones from the keyboard, so both ways share one
        // history.
        if (i % 2) {
            clickCell(*editor, rb::handName(hand));
        } else {
            // From the keyboard: the cursor to the cell, then Space.
            editor->Grid->setFocus();
            // Walks to the right row first and then along it, one cell for each key. Each key
            // brings the cursor nearer, so the loop ends at the cell; it presses nothing if the
            // cursor is already there.
            while (editor->Grid->cursorHand() != hand) {
                const int row = rb::handRow(editor->Grid->cursorHand());
                const int col = rb::handCol(editor->Grid->cursorHand());
                const Qt::Key key = row < rb::handRow(hand)   ? Qt::Key_Down
                                    : row > rb::handRow(hand) ? Qt::Key_Up
                                    : col < rb::handCol(hand) ? Qt::Key_Right
                                                              : Qt::Key_Left;
                QTest::keyClick(editor->Grid, key);
            }
            QTest::keyClick(editor->Grid, Qt::Key_Space);
        }
        // Counts only the paints that changed something. Giving a cell the weight it already has
        // must not add an empty step, as the comparison with the history's count shows.
        steps += editor->range() != before;
    }
    // Guards the test itself: with few real changes it would say nothing about a long history.
    QVERIFY(steps > 200);
    const rb::RangeWeights end = editor->range();
    QCOMPARE(editor->undoStack()->count(), steps);
    // At most 300 steps exist, so at least 20 of these keys come when nothing is left to undo and
    // must do no harm. The redo loop below overshoots in the same way.
    for (int i = 0; i < 320; ++i)
        QTest::keyClick(editor->Grid, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor->range() == start);
    // Back at the start the text is also the one that was opened, so there is nothing to save.
    QVERIFY(!editor->isWindowModified());
    for (int i = 0; i < 320; ++i)
        QTest::keyClick(editor->Grid, Qt::Key_Y, Qt::ControlModifier);
    QVERIFY(editor->range() == end);
}

// The moc include that follows belongs here because the Q_OBJECT class is declared in a source
// file and not in a header; without it the program would not link.
RB_WINDOW_TEST_MAIN(TestRangeEditor)
#include "test_rangeeditor.moc"
