// The player's own charts in the window: a range file replaces a chart's
// picture and its removal brings the built-in one back without a restart;
// bad files are told once per change, without a box on every click; the
// editor paints, types, undoes and saves, and the window follows at once;
// ranges are copied and pasted as solver text; the Chart menu.

#include "WindowTestSupport.h"
#include "app/ChartAsk.h"
#include "app/HandMark.h"
#include "app/PlayerCharts.h"
#include "app/RangeEditor.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "hands/RangeNotation.h"

#include <QClipboard>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QUndoStack>

using namespace rbtest;

namespace {

// The tree path in kNode shows the chart in kChart, so the two must change together. kOtherNode
// leads to C1_RFI_MP and gives the tests somewhere to go when they need a fresh selection of
// kNode.
const QString kChart = QStringLiteral("C1_RFI_CO");
const QString kNode = QStringLiteral("RFI > CO");
const QString kOtherNode = QStringLiteral("RFI > MP");

// The result is dereferenced without a check, so the name must be one the book has a range for.
const rb::RangeWeights& builtIn(const QString& chart) {
    return *rb::ChartBook::builtIn().range(chart);
}

// A player's range as the window over notes of the language draws it.
QImage drawn(const QString& range, const QString& chart = kChart,
             const QString& notesLanguage = kEnglish) {
    // The expected picture goes through the renderer at the size of the chart it replaces, so
    // tests can compare pixels exactly instead of looking for features in the image.
    return pixelsOf(rb::renderHandGrid(rb::parseRangeText(range), picturesWith(notesLanguage),
                                       rb::chartPictureSize(chart)));
}

// The window over a program folder whose range files are written first.
class RangesFixture {
public:
    // File names are relative to the ranges folder. With no files the folder still exists but is
    // empty, so every chart starts as the built-in one.
    explicit RangesFixture(std::initializer_list<std::pair<QString, QByteArray>> files = {},
                           const QString& notesLanguage = kEnglish) {
        // The notes language has to be on disk before the window is made over this folder, and so
        // do the range files below; anything written later reaches the window as a change, not as
        // part of its first reading.
        writeFile(folder.filePath(QStringLiteral("Rangebok.ini")), notesFileText(notesLanguage));
        QDir(folder.path()).mkdir(QStringLiteral("ranges"));
        for (const auto& [name, content] : files)
            writeFile(rangePath(name), content);
        window = std::make_unique<TFormMain>(folder.path());
        // The folder is read off the window's thread; these tests start
        // from its first reading.
        if (!QTest::qWaitFor([this] { return !charts().ranges().isReading(); }, 10000))
            qWarning("the range folder was not read within 10 s");
    }

    QString rangePath(const QString& name) const {
        return folder.filePath(QStringLiteral("ranges/") + name);
    }
    TFormMain& w() { return *window; }
    TPlayerCharts& charts() { return *window->playerCharts(); }
    void choose(const QString& path) {
        clickNode(*window->TreeViewAction, nodeByPath(*window->TreeViewAction, path));
    }
    // Waits until the window is active, because focus and keyboard shortcuts depend on it. The
    // result must be checked: a test that went on without an active window would fail later, at a
    // key press, with a misleading message.
    [[nodiscard]] bool show() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }
    // Opens the editor as a player would, with F4 from the tree. Returns null when the shown chart
    // cannot be edited, which commandsFollowTheShownChart relies on.
    TRangeEditor* openEditor() {
        QTest::keyClick(window->TreeViewAction, Qt::Key_F4);
        return charts().editor();
    }

    // The order of these members matters. They are destroyed from the last to the first, so the
    // window goes while its folder still exists, and the box recorder is in place before the
    // window is made and until it is gone.
    QTemporaryDir folder;
    BoxRecorder boxes;
    std::unique_ptr<TFormMain> window;
};

// The point is in the grid's own coordinates, which is what QTest's mouse functions expect when
// they are given the grid as the widget.
QPoint cellCentre(const TRangeEditor& editor, const QString& hand) {
    return editor.Grid->cellRect(rb::handIndexByName(hand)).center();
}

// Press and release fall on the same cell, so this is a stroke of one hand; a drag has to be sent
// as separate press, move and release events.
void clickCell(TRangeEditor& editor, const QString& hand) {
    QTest::mouseClick(editor.Grid, Qt::LeftButton, {}, cellCentre(editor, hand));
}

// The weight is a fraction: 0 is a hand always folded, 0.5 one played half the time, 1 one always
// played.
double weightOf(const TRangeEditor& editor, const QString& hand) {
    return editor.range()[size_t(rb::handIndexByName(hand))];
}

// Answers the next modal box by the button given.
void answerNextBox(QMessageBox::StandardButton button) {
    // Call this before the action that opens the box. A modal box runs its own event loop and the
    // action does not return until it is closed, so only a timer already set can press the button
    // from inside that loop.
    QTimer::singleShot(10, [button] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            // No box yet, so look again in 10 ms. There is no limit to the tries: call this only
            // where a box is certain to come, or the waiting answer would go to some later box.
            answerNextBox(button);
            return;
        }
        QTest::mouseClick(box->button(button), Qt::LeftButton);
    });
}

} // namespace

// Each test makes its own folder and window, so files and edits do not carry over from one to the
// next; the clipboard is shared with the whole process, and tests set it before they read it. A
// slot ending in _data only supplies the rows for the test of the same name. Since the class with
// Q_OBJECT is declared in a .cpp, the .moc include at the end is required.
class TestPlayerCharts : public QObject {
    Q_OBJECT
private slots:
    void rangeFileReplacesTheChartUntilItIsDeleted();
    void playersPictureSpeaksTheNotesLanguage_data();
    void playersPictureSpeaksTheNotesLanguage();
    void badFileIsToldOncePerChange();
    void chartMenuFollowsTheWindowsMenu();
    void commandsFollowTheShownChart();
    void editorPaintsUndoesAndSaves();
    void editorFollowsTypedText();
    void editorBackToBuiltIn();
    void editorAsksBeforeDroppingChanges();
    void copyAndPasteOnTheChart();
    void exportBuiltInRanges();
    void askedHandIsAnsweredFromThePlayersRange();
    void noticeIsCappedToTheScreen_data();
    void noticeIsCappedToTheScreen();
    void noticeFollowsTheFiles();
    void chartShownBeforeTheFirstReadingFollowsIt();
    void openRangeFolderSaysWhyItCannot();
};

// Takes one chart through three states: the file's first range, its edited range, and the built-in
// picture after the file is deleted. The player's range changes the picture only; the note beside
// it is still the chart's own.
void TestPlayerCharts::rangeFileReplacesTheChartUntilItIsDeleted() {
    RangesFixture fixture({{"mine.txt", "C1_RFI_CO = AA\n"}});
    fixture.choose(kNode);
    QCOMPARE(shownPicture(fixture.w()), drawn("AA"));
    QVERIFY(shownPicture(fixture.w()) != chartPicture(kChart));
    QCOMPARE(fixture.w().MemoNote->toPlainText(), noteText("EnglishLng", "C010"));

    // An edit shows at the next selection, like an edited note.
    writeFile(fixture.rangePath("mine.txt"), "C1_RFI_CO = KK\n");
    // The change is picked up in the background, so the test polls until the new range has been
    // read. Only then does the next line prove anything: the picture is still AA although KK is
    // already known.
    QTRY_VERIFY(*fixture.charts().ranges().playerRange(kChart) == rb::parseRangeText(u"KK"));
    QCOMPARE(shownPicture(fixture.w()), drawn("AA"));
    fixture.choose(kOtherNode);
    fixture.choose(kNode);
    QCOMPARE(shownPicture(fixture.w()), drawn("KK"));

    QVERIFY(QFile::remove(fixture.rangePath("mine.txt")));
    // Moving away first makes the later choice of kNode a new selection. It must come after the
    // removal has been noticed, or the old AA picture would be drawn again.
    fixture.choose(kOtherNode);
    QTRY_VERIFY(!fixture.charts().ranges().playerRange(kChart));
    fixture.choose(kNode);
    QCOMPARE(shownPicture(fixture.w()), chartPicture(kChart));
    QVERIFY(fixture.boxes.boxes.empty());
}

// The player's picture beside the compiled-in ones, in their language: the
// Russian words with the Russian notes, the English ones with the English.
void TestPlayerCharts::playersPictureSpeaksTheNotesLanguage_data() {
    QTest::addColumn<QString>("notesLanguage");
    QTest::newRow("English notes") << kEnglish;
    QTest::newRow("Russian notes") << kRussian;
}

void TestPlayerCharts::playersPictureSpeaksTheNotesLanguage() {
    QFETCH(QString, notesLanguage);
    // KK at 0.5 gives the picture a mixed hand beside a pure one. The file says nothing about
    // C1_RFI_MP, so kOtherNode must show the compiled-in picture in the same language.
    RangesFixture fixture({{"mine.txt", "C1_RFI_CO = AA, KK:0.5\n"}}, notesLanguage);
    fixture.choose(kOtherNode);
    QCOMPARE(shownPicture(fixture.w()), chartPicture(QStringLiteral("C1_RFI_MP"), notesLanguage));
    fixture.choose(kNode);
    QCOMPARE(shownPicture(fixture.w()), drawn("AA, KK:0.5", kChart, notesLanguage));
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestPlayerCharts::badFileIsToldOncePerChange() {
    RangesFixture fixture({{"my3bet.txt", "# mine\n\n\nCH1_3BET_COVSEP = QQ+,\n  AKx\n"}});
    QVERIFY(fixture.show());
    QTRY_VERIFY(fixture.charts().problemsBox() && fixture.charts().problemsBox()->isVisible());
    TRangeProblemsNotice* box = fixture.charts().problemsBox();
    QVERIFY(!box->isModal());
    QCOMPARE(box->shownText(), QStringLiteral("ranges/my3bet.txt, line 5: \"AKx\" is not a hand"));
    box->close();
    QTRY_VERIFY(!fixture.charts().problemsBox());

    // An entry with a fault replaces nothing, not even with its good part QQ+, so the chart keeps
    // its built-in picture.
    fixture.choose(QStringLiteral("3 Bet > CO > CO 3bet vs EP"));
    QCOMPARE(shownPicture(fixture.w()), chartPicture(QStringLiteral("CH1_3BET_COVSEP")));
    fixture.choose(kNode);
    fixture.choose(QStringLiteral("3 Bet > CO > CO 3bet vs EP"));
    // A fixed wait is needed to show that nothing happens. A polling check for "no notice" would
    // pass at once, before a wrongly repeated one had time to appear.
    QTest::qWait(300);
    QVERIFY(!fixture.charts().problemsBox());
    QVERIFY(fixture.boxes.boxes.empty());

    // The file now has a different fault, so it is told again although the first notice was
    // closed. 2000 is out of range even when read as a percentage.
    writeFile(fixture.rangePath("my3bet.txt"), "CH1_3BET_COVSEP = QQ+, AKs:2000\n");
    QTRY_VERIFY(fixture.charts().problemsBox() && fixture.charts().problemsBox()->isVisible());
    QCOMPARE(fixture.charts().problemsBox()->shownText(),
             QStringLiteral("ranges/my3bet.txt, line 1: \"AKs:2000\": the frequency must lie in "
                            "0..1 (or 0..100 %)"));
    fixture.charts().problemsBox()->close();
    QVERIFY(fixture.charts().mRangeProblems->isEnabled());
    // The command brings back a notice the player has closed, with no change to the files.
    fixture.charts().mRangeProblems->trigger();
    QTRY_VERIFY(fixture.charts().problemsBox() && fixture.charts().problemsBox()->isVisible());
}

void TestPlayerCharts::chartMenuFollowsTheWindowsMenu() {
    RangesFixture fixture;
    TPlayerCharts& charts = fixture.charts();
    // Index 1 is the second place in the menu bar, straight after the window's own menu.
    QCOMPARE(fixture.w().MainMenu1->actions().at(1), charts.mChart->menuAction());
    QCOMPARE(shownCaption(charts.mChart->title()), QStringLiteral("Chart"));
    QStringList captions;
    // Only the first eight entries are compared, with a separator written as a dash; entries after
    // them would not fail this test.
    for (QAction* action : charts.mChart->actions().mid(0, 8))
        captions << (action->isSeparator() ? QStringLiteral("-") : shownCaption(action->text()));
    QCOMPARE(captions, (QStringList{"Edit chart...", "Edit decision...", "Copy range",
                                    "Paste range...", "-", "Export built-in ranges",
                                    "Open range folder", "Range file problems..."}));
    QCOMPARE(charts.mEditChart->shortcut(), QKeySequence(Qt::Key_F4));
    // The window's own menu is as it was.
    QCOMPARE(fixture.w().mRangebook->actions(),
             (QList<QAction*>{fixture.w().mRussianLang, fixture.w().mEnglishLang, fixture.w().N1,
                              fixture.w().mExit}));
}

// Goes from no chart to an ordinary one, then to a computed one and to a table, checking after
// each step which commands are enabled. Copying needs a range; editing needs more than that.
void TestPlayerCharts::commandsFollowTheShownChart() {
    RangesFixture fixture;
    TPlayerCharts& charts = fixture.charts();
    QVERIFY(!charts.mEditChart->isEnabled()); // nothing shown yet
    QVERIFY(!charts.mCopyRange->isEnabled());
    QVERIFY(!charts.mRangeProblems->isEnabled());
    fixture.choose(kNode);
    QVERIFY(charts.mEditChart->isEnabled());
    QVERIFY(charts.mCopyRange->isEnabled());
    // A chart computed from the push/fold solution: its range can be copied, not edited.
    fixture.w().EditPush->setText(QStringLiteral("4"));
    fixture.w().ButtonPush->click();
    // The book does have a range for the computed chart, so the disabled edit command is not
    // explained by a missing range.
    QVERIFY(rb::ChartBook::builtIn().range(charts.shownChart()));
    QVERIFY(!charts.mEditChart->isEnabled());
    QVERIFY(charts.mCopyRange->isEnabled());
    QVERIFY(!fixture.openEditor());
    // A stack table has no range at all.
    fixture.w().EditPush->setText(QStringLiteral("30"));
    fixture.w().ButtonPush->click();
    QCOMPARE(charts.shownChart(), QStringLiteral("CH1_PUSH_PUSH_GEN"));
    QVERIFY(!charts.mCopyRange->isEnabled());
}

void TestPlayerCharts::editorPaintsUndoesAndSaves() {
    // The file gives a range for MP only. The editor for CO must therefore open on the built-in
    // range, and the save further down must add an entry without disturbing this one.
    RangesFixture fixture({{"RFI.txt", "# my opens\nC1_RFI_MP = 22+\n"}});
    QVERIFY(fixture.show());
    fixture.choose(kNode);
    TRangeEditor* editor = fixture.openEditor();
    QVERIFY(editor);
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    QCOMPARE(editor->chart(), kChart);
    QVERIFY(editor->range() == builtIn(kChart));
    QCOMPARE(editor->TextRange->toPlainText(), rb::formatRangeText(builtIn(kChart), u", "));

    // A click folds AA; undo and redo.
    editor->choosePaint(true, 100);
    clickCell(*editor, "AA");
    QCOMPARE(weightOf(*editor, "AA"), 0.0);
    // The text is rewritten from the grid: 22+ covers all pairs, and without AA the rest is
    // written as KK-22. After the undo it must start with 22+ again.
    QVERIFY(editor->TextRange->toPlainText().startsWith("KK-22"));
    QVERIFY(editor->isWindowModified());
    editor->undoStack()->undo();
    QCOMPARE(weightOf(*editor, "AA"), 1.0);
    QVERIFY(editor->TextRange->toPlainText().startsWith("22+"));
    editor->undoStack()->redo();
    QCOMPARE(weightOf(*editor, "AA"), 0.0);

    // A drag over three offsuit hands at 50 % is one step.
    editor->choosePaint(false, 50);
    // The moves visit the centre of each cell in turn, so the stroke does not depend on how the
    // editor fills gaps between distant mouse positions.
    QTest::mousePress(editor->Grid, Qt::LeftButton, {}, cellCentre(*editor, "T2o"));
    for (const char* hand : {"T2o", "92o", "82o"})
        QTest::mouseMove(editor->Grid, cellCentre(*editor, hand));
    QTest::mouseRelease(editor->Grid, Qt::LeftButton, {}, cellCentre(*editor, "82o"));
    for (const char* hand : {"T2o", "92o", "82o"})
        QCOMPARE(weightOf(*editor, hand), 0.5);
    // Each offsuit hand has 12 combinations, so three of them at 0.5 add 18 to the count. Only the
    // start of the label is compared, as more text may follow the number.
    const double combos = rb::comboCount(editor->range());
    QVERIFY2(editor->LabelCombos->text().startsWith(QString::number(combos, 'f', 2)),
             qPrintable(editor->LabelCombos->text()));
    // One step for folding AA and one for the whole drag. A step for each painted cell would make
    // four.
    QCOMPARE(editor->undoStack()->count(), 2);
    editor->undoStack()->undo();
    for (const char* hand : {"T2o", "92o", "82o"})
        QCOMPARE(weightOf(*editor, hand), 0.0);
    // The drag is put back so that the saved range holds a mix of weights, not only 0 and 1.
    editor->undoStack()->redo();

    // A typed frequency; Space paints from the keyboard.
    editor->choosePaint(false, 60);
    QCOMPARE(editor->paintWeight(), 0.6);
    editor->Grid->setFocus();
    QTest::keyClick(editor->Grid, Qt::Key_Right); // from 82o, where the drag ended, to 72o
    QTest::keyClick(editor->Grid, Qt::Key_Space);
    // The hand is taken from the grid's cursor, so this checks that Space paints the cell the
    // cursor is on. 60 % is stored as 0.6.
    QCOMPARE(editor->range()[size_t(editor->Grid->cursorHand())], 0.6);

    // Saving writes the entry beside the player's other one and shows it at once.
    const rb::RangeWeights saved = editor->range();
    // Ctrl+S is a shortcut, and Qt delivers shortcuts only in the active window; being exposed is
    // not enough.
    QVERIFY(QTest::qWaitForWindowActive(editor));
    QTest::keyClick(editor->Grid, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!editor->isWindowModified());
    const QByteArray file = readFile(fixture.rangePath("RFI.txt"));
    QVERIFY2(file.startsWith("# my opens\nC1_RFI_MP = 22+\n\nC1_RFI_CO = "), file.constData());
    // Checked without waiting: the saved range is in force as soon as the key press returns, not
    // after a later reading of the folder.
    QVERIFY(*fixture.charts().ranges().playerRange(kChart) == saved);
    QCOMPARE(shownPicture(fixture.w()),
             pixelsOf(rb::renderHandGrid(saved, rb::PictureLanguage::English,
                                         rb::chartPictureSize(kChart))));
    QVERIFY(editor->LabelSource->text().contains("ranges/RFI.txt, line 4"));
    editor->close();
    QTRY_VERIFY(!fixture.charts().editor());
}

void TestPlayerCharts::editorFollowsTypedText() {
    RangesFixture fixture;
    QVERIFY(fixture.show());
    fixture.choose(kNode);
    TRangeEditor* editor = fixture.openEditor();
    QVERIFY(editor);
    editor->TextRange->setFocus();
    editor->TextRange->selectAll();
    // The keys arrive one by one and replace the selected text, so the editor passes through
    // unfinished text such as "q" on the way. Lower case and a space between hands are accepted.
    QTest::keyClicks(editor->TextRange, "qq+ AhKh");
    QVERIFY(editor->range() == rb::parseRangeText(u"QQ+, AhKh"));
    QCOMPARE(editor->LabelStatus->text(), QString());
    QTest::keyClicks(editor->TextRange, ", AKx");
    // Characters are counted from 1: "qq+" takes 1 to 3, "AhKh" 5 to 8, the comma is 9 and the
    // space 10, so AKx starts at 11 and is the third hand.
    QCOMPARE(editor->LabelStatus->text(),
             QStringLiteral("character 11 (hand 3): \"AKx\" is not a hand"));
    QVERIFY(editor->range() == rb::parseRangeText(u"QQ+, AhKh")); // the grid keeps the last range
    QCOMPARE(editor->TextRange->toPlainText(), QStringLiteral("qq+ AhKh, AKx")); // left to fix
    // Typing is one step of the editor's history, which Ctrl+Z undoes in the text too.
    QCOMPARE(editor->undoStack()->count(), 1);
    // The key goes to the text box, yet it must undo the editor's step, bringing back grid and
    // text together rather than the last letters typed.
    QTest::keyClick(editor->TextRange, Qt::Key_Z, Qt::ControlModifier);
    QVERIFY(editor->range() == builtIn(kChart));
    QCOMPARE(editor->TextRange->toPlainText(), rb::formatRangeText(builtIn(kChart), u", "));
    // A solver's range mixes at many frequencies; the picture shows them all.
    editor->TextRange->setPlainText(QStringLiteral("AA:0.2, KK:0.4, QQ:0.6"));
    QVERIFY(editor->ButtonSave->isEnabled());
    QCOMPARE(editor->LabelStatus->text(), QString());
    // Marks the history as saved, so close() finds no changes to ask about.
    editor->undoStack()->setClean();
    editor->close();
}

void TestPlayerCharts::editorBackToBuiltIn() {
    // The player's entry stands between a comment and another entry, so removing it shows whether
    // its neighbours survive.
    RangesFixture fixture({{"mine.txt", "# keep me\nC1_RFI_CO = AA\nC1_RFI_MP = KK\n"}});
    QVERIFY(fixture.show());
    fixture.choose(kNode);
    TRangeEditor* editor = fixture.openEditor();
    QVERIFY(editor);
    QVERIFY(editor->range() == rb::parseRangeText(u"AA"));
    QVERIFY(editor->ButtonBuiltIn->isEnabled());
    QVERIFY(editor->LabelSource->text().contains("ranges/mine.txt, line 2"));
    answerNextBox(QMessageBox::Ok); // "Remove your range ...?": it differs from the built-in one
    editor->ButtonBuiltIn->click();
    // Only the line of this chart is gone; the comment and the MP entry are kept byte for byte.
    QCOMPARE(readFile(fixture.rangePath("mine.txt")), QByteArray("# keep me\nC1_RFI_MP = KK\n"));
    QVERIFY(editor->range() == builtIn(kChart));
    // The window changes at once, without a new selection, unlike after an edit of the file from
    // outside. The button is then disabled, as there is no player's range left to remove.
    QCOMPARE(shownPicture(fixture.w()), chartPicture(kChart));
    QVERIFY(!editor->ButtonBuiltIn->isEnabled());
    QVERIFY(!editor->isWindowModified());
    editor->close();
}

void TestPlayerCharts::editorAsksBeforeDroppingChanges() {
    RangesFixture fixture;
    QVERIFY(fixture.show());
    fixture.choose(kNode);
    TRangeEditor* editor = fixture.openEditor();
    QVERIFY(editor);
    editor->choosePaint(true, 100);
    clickCell(*editor, "AA");
    // The answer is arranged before each close(), which does not return while the question is
    // open. Cancel must leave the editor on screen with its changes, so that the second close()
    // asks again.
    answerNextBox(QMessageBox::Cancel);
    editor->close();
    QVERIFY(editor->isVisible());
    answerNextBox(QMessageBox::Discard);
    editor->close();
    QTRY_VERIFY(!fixture.charts().editor());
    // RFI.txt is the file a save of this chart would have made; after Discard it must not exist.
    QVERIFY(!QFile::exists(fixture.rangePath("RFI.txt")));
}

void TestPlayerCharts::copyAndPasteOnTheChart() {
    RangesFixture fixture({{"mine.txt", "C1_RFI_CO = 22+, AKs:0.5\n"}});
    QVERIFY(fixture.show());
    fixture.choose(kNode);
    fixture.w().cxImageChart->setFocus();
    QTest::keyClick(fixture.w().cxImageChart, Qt::Key_C, Qt::ControlModifier);
    // Copied text has commas without spaces, while the editor's own text box puts a space after
    // each comma.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("22+,AKs:0.5"));
    // Ctrl+C elsewhere copies text, not the range.
    fixture.w().MemoNote->setFocus();
    fixture.w().MemoNote->selectAll();
    QTest::keyClick(fixture.w().MemoNote, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), noteText("EnglishLng", "C010"));

    // Two of the four suited combinations of AK make AKs 0.5, and 75 is read as a percentage, so
    // QQ+ becomes 0.75. The hands may be parted by a space or a comma.
    QGuiApplication::clipboard()->setText(QStringLiteral("AhKh AsKs, QQ+:75"));
    fixture.w().cxImageChart->setFocus();
    QTest::keyClick(fixture.w().cxImageChart, Qt::Key_V, Qt::ControlModifier);
    TRangeEditor* editor = fixture.charts().editor();
    QVERIFY(editor);
    QVERIFY(editor->range() == rb::parseRangeText(u"AKs:0.5, QQ+:0.75"));
    // Pasting on the chart opens the editor with the range as an unsaved change; nothing is saved
    // until the player does so.
    QVERIFY(editor->isWindowModified());
    QVERIFY(QTest::qWaitForWindowExposed(editor));
    // A bad paste is named with its place and changes nothing.
    QGuiApplication::clipboard()->setText(QStringLiteral("AA, KK, A1s"));
    editor->Grid->setFocus();
    QTest::keyClick(editor->Grid, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(editor->LabelStatus->text(),
             QStringLiteral("Pasted text, character 9 (hand 3): \"A1s\" is not a hand"));
    QVERIFY(editor->range() == rb::parseRangeText(u"AKs:0.5, QQ+:0.75"));
    QTest::keyClick(editor->Grid, Qt::Key_C, Qt::ControlModifier);
    // The combinations pasted are copied as they are.
    QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("QQ+:0.75,AhKh,AsKs"));
    editor->undoStack()->setClean();
    editor->close();
}

void TestPlayerCharts::exportBuiltInRanges() {
    // Two kinds of conflict: RFI.txt has the name of a file to be exported, and mine.txt already
    // gives a range that an exported file contains. The first must be left alone, the second
    // exported as a comment so that the player's entry stays the one in force.
    RangesFixture fixture({{"RFI.txt", "C1_RFI_CO = AA\n"}, {"mine.txt", "CH1_CC_BBVSSB = AA\n"}});
    fixture.charts().mExportRanges->trigger();
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    const rb::PlayerRanges& ranges = fixture.charts().ranges();
    QStringList written;
    // The expected names are gathered in the book's own order, because the message must list them
    // in that order.
    for (const QString& path : rb::ChartBook::builtInRangeFiles()) {
        const QString name = QFileInfo(path).fileName();
        QVERIFY(QFile::exists(fixture.rangePath(name)));
        if (name != u"RFI.txt")
            written << name;
    }
    QCOMPARE(fixture.boxes.boxes.front().request.text,
             QStringLiteral("Written into %1: %2.\nLeft as they were: RFI.txt.\nWritten as "
                            "comments, as your files give them already: CH1_CC_BBVSSB.")
                 .arg(QDir::toNativeSeparators(ranges.folder()), written.join(", ")));
    QCOMPARE(readFile(fixture.rangePath("RFI.txt")), QByteArray("C1_RFI_CO = AA\n"));
}

// Asking the chart about a hand reads the range the picture shows: the
// player's where a range file replaces the chart, and again the built-in
// one once the file is gone.
void TestPlayerCharts::askedHandIsAnsweredFromThePlayersRange() {
    RangesFixture fixture({{"mine.txt", "C1_RFI_CO = AA, KK:0.5\n"}});
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    fixture.choose(kNode);
    // QQ is not in the player's range, so the answer is a plain fold; the built-in range raises it
    // every time. That difference shows which range was read, before and after the file is
    // removed.
    w.chartAsk()->ask(QStringLiteral("QQ"));
    QVERIFY2(w.chartAsk()->mark()->answer().join(u' ').contains(QStringLiteral("Fold 100%")),
             qPrintable(w.chartAsk()->mark()->answer().join(u' ')));
    w.chartAsk()->ask(QStringLiteral("KK"));
    QVERIFY2(w.chartAsk()->mark()->answer().join(u' ').contains(QStringLiteral("Raise 50%")),
             qPrintable(w.chartAsk()->mark()->answer().join(u' ')));

    QVERIFY(QFile::remove(fixture.rangePath("mine.txt")));
    // Another chart is selected while the removal is being noticed, so that choosing kNode again
    // draws the built-in picture and the answer can be compared with it.
    fixture.choose(QStringLiteral("RFI > EP"));
    QTRY_VERIFY(!fixture.charts().ranges().playerRange(QStringLiteral("C1_RFI_CO")));
    fixture.choose(kNode);
    w.chartAsk()->ask(QStringLiteral("QQ"));
    QVERIFY2(w.chartAsk()->mark()->answer().join(u' ').contains(QStringLiteral("Raise 100%")),
             qPrintable(w.chartAsk()->mark()->answer().join(u' ')));
}

// The notice lists 20 problems, and its last line counts the rest and the files they are in. Three
// files of 10: the first two fill the list, leaving 10 in 1 file. Four files of 8: 8 + 8 + 4 are
// listed, leaving 12 in 2 files.
void TestPlayerCharts::noticeIsCappedToTheScreen_data() {
    QTest::addColumn<int>("files");
    QTest::addColumn<int>("perFile");
    QTest::addColumn<int>("lineLength");
    QTest::addColumn<QString>("more");
    QTest::newRow("three problems") << 1 << 3 << 0 << QString();
    QTest::newRow("twenty") << 1 << 20 << 0 << QString();
    QTest::newRow("twenty-five in one file") << 1 << 25 << 0 << "and 5 more in 1 file";
    QTest::newRow("thirty in three files") << 3 << 10 << 0 << "and 10 more in 1 file";
    QTest::newRow("thirty-two in four files") << 4 << 8 << 0 << "and 12 more in 2 files";
    // Problems beyond the number kept for a file are still counted: 10007 in all, less the 20
    // listed, leaves 9987.
    QTest::newRow("more than are kept")
        << 1 << rb::PlayerRanges::kMaxListedPerFile + 7 << 0 << "and 9987 more in 1 file";
    QTest::newRow("10,000 unknown names") << 1 << 10000 << 0 << "and 9980 more in 1 file";
    // The long names make each line far wider than a screen, which tests the notice's width as
    // well as its height.
    QTest::newRow("long bad lines") << 2 << 15 << 50000 << "and 10 more in 1 file";
}

// However many problems there are, the notice lists a screenful, one line
// each, says how many more, and shows them all in a scrollable list.
void TestPlayerCharts::noticeIsCappedToTheScreen() {
    QFETCH(int, files);
    QFETCH(int, perFile);
    QFETCH(int, lineLength);
    QFETCH(QString, more);
    RangesFixture fixture;
    for (int f = 0; f < files; ++f) {
        QByteArray content;
        // Each line names an unknown chart, such as "X0 = AA", so a file has exactly one problem
        // per line and the totals below can be worked out.
        for (int i = 0; i < perFile; ++i)
            content += "X" + QByteArray::number(i) + QByteArray(lineLength, 'Y') + " = AA\n";
        writeFile(fixture.rangePath(QStringLiteral("bad%1.txt").arg(f)), content);
    }
    // Asked for after the last file is written, so that this reading finds all of them.
    fixture.charts().ranges().reload();
    QVERIFY(fixture.show());
    QTRY_VERIFY(fixture.charts().problemsBox() && fixture.charts().problemsBox()->isVisible());
    TRangeProblemsNotice* notice = fixture.charts().problemsBox();
    const int total = files * perFile;
    const QStringList shown = notice->shownText().split(u'\n');
    const int listed = std::min(total, int(TRangeProblemsNotice::kListed));
    QCOMPARE(shown.size(), listed + (more.isEmpty() ? 0 : 1));
    QVERIFY2(shown.front().startsWith(QStringLiteral("ranges/bad0.txt, line 1: \"X0")),
             qPrintable(shown.front()));
    QCOMPARE(more.isEmpty() ? QString() : shown.back(), more);
    // The available area leaves out task bars and the like, and the frame includes the title bar,
    // so the whole notice must fit where the player can reach it.
    const QRect screen = notice->screen()->availableGeometry();
    QVERIFY2(notice->frameGeometry().height() <= screen.height(),
             qPrintable(QString::number(notice->frameGeometry().height())));
    QVERIFY2(notice->frameGeometry().width() <= screen.width(),
             qPrintable(QString::number(notice->frameGeometry().width())));
    QCOMPARE(notice->showAllButton()->isVisible(), !more.isEmpty());
    if (more.isEmpty())
        return;
    notice->showAllButton()->click();
    QTRY_VERIFY(notice->allProblems() && notice->allProblems()->isVisible());
    const QWidget* all = notice->allProblems()->window();
    QVERIFY(all->frameGeometry().height() <= screen.height());
    // The full list is limited too, by what is kept for each file. With 10007 problems in one file
    // it has 10000 lines and one more for the rest; with exactly 10000 there is no extra line.
    const int listedAll = std::min(total, files * rb::PlayerRanges::kMaxListedPerFile);
    QCOMPARE(notice->allProblems()->document()->blockCount(),
             listedAll + (total > listedAll ? 1 : 0)); // "(and N more problems ...)"
}

// The notice shows what is wrong now: it goes when the fault goes and comes
// again when it comes back; it never takes the focus from the window.
void TestPlayerCharts::noticeFollowsTheFiles() {
    RangesFixture fixture;
    QVERIFY(fixture.show());
    TPlayerCharts& charts = fixture.charts();
    const QString bad = fixture.rangePath("dup.txt");
    writeFile(bad, "C1_RFI_CO = AKx\n");
    QTRY_VERIFY(charts.problemsBox() && charts.problemsBox()->isVisible());
    QCOMPARE(charts.problemsBox()->shownText(),
             QStringLiteral("ranges/dup.txt, line 1: \"AKx\" is not a hand"));
    // Shown without taking the focus: the real-display test sees the main
    // window keep it; Qt's offscreen platform activates every window shown.
    QVERIFY(charts.problemsBox()->testAttribute(Qt::WA_ShowWithoutActivating));
    QVERIFY(!charts.problemsBox()->isModal());
    QVERIFY(charts.mRangeProblems->isEnabled());

    // Another fault in another file: the notice follows, still without the focus.
    writeFile(fixture.rangePath("more.txt"), "junk\n");
    // One line break means two lines, one problem from each file. Removing the second file must
    // take its line away and leave the notice open with the first.
    QTRY_COMPARE(charts.problemsBox()->shownText().count(u'\n'), 1);
    QVERIFY(QFile::remove(fixture.rangePath("more.txt")));
    QTRY_COMPARE(charts.problemsBox()->shownText().count(u'\n'), 0);

    QVERIFY(QFile::remove(bad));
    // The notice goes by itself when the last fault is gone, and the command that would show it
    // again is disabled.
    QTRY_VERIFY(!charts.problemsBox());
    QVERIFY(!charts.mRangeProblems->isEnabled());

    // The text is the same as before, but the fault had gone in between, so it counts as new and
    // must be told again.
    writeFile(bad, "C1_RFI_CO = AKx\n"); // the same fault, back again
    QTRY_VERIFY(charts.problemsBox() && charts.problemsBox()->isVisible());
    charts.problemsBox()->close();
    QTRY_VERIFY(!charts.problemsBox());
    charts.mRangeProblems->trigger();
    QTRY_VERIFY(charts.problemsBox() && charts.problemsBox()->isVisible());
    QVERIFY(fixture.boxes.boxes.empty());
}

// The window appears before the folder is read; a chart clicked meanwhile
// shows the built-in picture, then the player's once the reading is done.
void TestPlayerCharts::chartShownBeforeTheFirstReadingFollowsIt() {
    QTemporaryDir folder;
    writeFile(folder.filePath(QStringLiteral("Rangebok.ini")),
              notesFileText(QStringLiteral("EnglishLng")));
    QDir(folder.path()).mkdir(QStringLiteral("ranges"));
    QByteArray content = "C1_RFI_CO = AA\n";
    for (int i = 0; i < 100000; ++i) // long enough to be read after the click
        content += "# " + QByteArray::number(i) + "\n";
    writeFile(folder.filePath(QStringLiteral("ranges/mine.txt")), content);
    TFormMain window(folder.path());
    // Checks the premise: if the reading were already over, the rest would pass without showing
    // that the picture follows it.
    QVERIFY(window.playerCharts()->ranges().isReading());
    clickNode(*window.TreeViewAction, nodeByPath(*window.TreeViewAction, kNode));
    // The node is not chosen again, so the picture must be redrawn by the end of the first reading
    // itself.
    QTRY_COMPARE(shownPicture(window), drawn("AA"));
    QVERIFY(!window.playerCharts()->ranges().isReading());
}

// A folder that cannot be made is not opened silently: the error box says why.
void TestPlayerCharts::openRangeFolderSaysWhyItCannot() {
    RangesFixture fixture;
    const QString folder = fixture.folder.filePath(QStringLiteral("ranges"));
    QVERIFY(QDir(folder).removeRecursively());
    // A plain file now has the folder's name, so the folder cannot be made and the command has to
    // fail.
    writeFile(folder, "a file where the folder should be");
    fixture.charts().mOpenRangeFolder->trigger();
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    // The path appears twice in the message; one arg() call fills every %1.
    QCOMPARE(fixture.boxes.boxes.front().request.text,
             QStringLiteral("The range folder %1 could not be made: %1 is there, and it is not a "
                            "folder.")
                 .arg(QDir::toNativeSeparators(folder)));
    // The player's file in the way must not be removed or overwritten to make room for the folder.
    QCOMPARE(readFile(folder), QByteArray("a file where the folder should be"));
}

RB_WINDOW_TEST_MAIN(TestPlayerCharts)
#include "test_playercharts.moc"
