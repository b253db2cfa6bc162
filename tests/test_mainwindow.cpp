// The main window as the player uses it: its state at start, choosing
// situations in the tree with the mouse and the keys, the push controls,
// the language menu, the random-number timer and closing.

#include "WindowTestSupport.h"
#include "app/ChartImage.h"
#include "core/IniFile.h"
#include "core/Tables.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/RadioGroup.h"

using namespace rbtest;

namespace {

const QString kEnglish = QStringLiteral("EnglishLng");
const QString kRussian = QStringLiteral("RussianLang");

QString expectedNote(int nodeId, const QString& language = kEnglish) {
    return noteText(language, QString::fromLatin1(rb::situationById(nodeId)->noteKey));
}

QImage expectedPicture(int nodeId) {
    return chartPicture(QString::fromLatin1(rb::situationById(nodeId)->chart));
}

// Shows a chart first, so that what a later action leaves alone can be seen.
void showRfiEp(TFormMain& window) {
    clickNode(*window.TreeViewAction, nodeByPath(*window.TreeViewAction, "RFI > EP"));
}

void typeStackDepth(TFormMain& window, const QString& text) {
    window.EditPush->clear();
    QTest::keyClicks(window.EditPush, text);
}

} // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

    // One window for the long tables of nodes: every row changes the
    // selection, so what one row leaves behind does not hide a fault in the
    // next.
    WindowFixture& sharedWindow() {
        if (!shared_) {
            shared_ = std::make_unique<WindowFixture>();
            if (!shared_->show())
                qFatal("the window did not show");
        }
        return *shared_;
    }
    std::unique_ptr<WindowFixture> shared_;

private slots:
    // The program has one window and one engine at a time: the shared
    // window goes before any other test builds its own.
    void init() {
        const QByteArray test = QTest::currentTestFunction();
        if (!test.startsWith("chartedNode") && !test.startsWith("nodeWithoutChart"))
            shared_.reset();
    }
    void startsAsDesigned();
    void controlsCarryTheirTexts_data();
    void controlsCarryTheirTexts();
    void menuHoldsTheLanguageCommandsAndExit();
    void fontsHaveTheirPixelHeights_data();
    void fontsHaveTheirPixelHeights();
    void closingReleasesTheEngine_data();
    void closingReleasesTheEngine();
    void firstShowComesBeforeFormShow();
    void timerDrawsANumber();

    void chartedNodeShowsItsChartAndNote_data();
    void chartedNodeShowsItsChartAndNote();
    void nodeWithoutChartEmptiesTheNoteAndKeepsThePicture_data();
    void nodeWithoutChartEmptiesTheNoteAndKeepsThePicture();
    void choosingTheSelectedNodeAgainChangesNothing();
    void handlerRunsOncePerChange();
    void arrowKeysWalkTheRfiSeats();
    void editedLabelGivesNoChart();
    void expandAndColapse();
    void notesStayInTheLanguageReadAtStart();

    void pushAndCallChooseTheBand_data();
    void pushAndCallChooseTheBand();
    void depthOfZeroOnlyDrawsANumber_data();
    void depthOfZeroOnlyDrawsANumber();
    void notAnIntegerShowsTheErrorAndLeavesTheScreen_data();
    void notAnIntegerShowsTheErrorAndLeavesTheScreen();
    void stackDepthTypingTakesDigitsOnly();

    void languageCommandWritesAndAsksForRestart_data();
    void languageCommandWritesAndAsksForRestart();
    void languageCommandByMouseThroughTheMenu();
    void languageCommandInReadOnlyFolderShowsTheWriteError();
    void cleanupTestCase() { shared_.reset(); }
};

void TestMainWindow::startsAsDesigned() {
    WindowFixture fixture;
    TFormMain& window = fixture.w();
    QCOMPARE(FormMain, &window);
    QVERIFY(PockerObject);
    QCOMPARE(PockerObject->AppPath(), QDir(fixture.folder.path()).absolutePath() + "/");
    QCOMPARE(window.ProgramFolder(), PockerObject->AppPath());
    for (const int target :
         {TargetRFI, TargetIsolate, TargetCall, Target3bet, TargetCall3bet, Target4bet})
        QCOMPARE(target, -1);
    QVERIFY(fixture.show());

    QCOMPARE(window.windowTitle(), QStringLiteral("Range Book"));
    QVERIFY(!window.windowIcon().isNull());
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
    QVERIFY(flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    QCOMPARE(window.LabelRnd->text(), QStringLiteral("99"));
    QCOMPARE(window.EditPush->text(), QStringLiteral("20"));
    QCOMPARE(window.EditPush->alignment(), Qt::AlignCenter);
    QVERIFY(window.CheckBoxOnTop->isChecked());
    QVERIFY(!window.CheckBoxResize->isChecked());
    QCOMPARE(window.RadioGroupHero->ItemIndex(), -1);
    QCOMPARE(window.RadioGroupVill->ItemIndex(), -1);
    QVERIFY(window.MemoNote->toPlainText().isEmpty());
    QVERIFY(!window.MemoNote->isReadOnly());
    QCOMPARE(window.MemoNote->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(window.MemoNote->lineWrapMode(), QPlainTextEdit::WidgetWidth);
    QVERIFY(shownPicture(window).isNull());
    QVERIFY(window.cxImageChart->Properties().Center);
    QVERIFY(window.cxImageChart->Properties().Proportional);
    QVERIFY(!window.cxImageChart->Properties().Stretch);
    QCOMPARE(window.TimerRnd->interval(), 60000);
    QVERIFY(window.TimerRnd->isActive());

    TSituationTree& tree = *window.TreeViewAction;
    QCOMPARE(tree.nodeCount(), 114);
    QCOMPARE(tree.visibleNodeCount(), 7);
    QCOMPARE(tree.indentation(), 19);
    QVERIFY(tree.rootIsDecorated());
    QCOMPARE(tree.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!tree.selectedNode());
    QCOMPARE(QApplication::focusWidget(), &tree);
    // The tree's rows are the table's, in its order, with its ids.
    const auto rows = rb::treeNodes();
    for (int i = 0; i < tree.nodeCount(); ++i) {
        QCOMPARE(tree.nodeAt(i)->text(0), QString::fromLatin1(rows[i].text));
        QCOMPARE(TSituationTree::nodeId(tree.nodeAt(i)), rows[i].id);
        const QTreeWidgetItem* parent = tree.nodeAt(i)->parent();
        QCOMPARE(parent ? parent : nullptr,
                 rows[i].parent < 0 ? nullptr : tree.nodeAt(rows[i].parent));
        QVERIFY(tree.nodeAt(i)->flags().testFlag(Qt::ItemIsEditable));
    }
}

void TestMainWindow::controlsCarryTheirTexts_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("text");
    const char* rows[][2] = {
        {"ButtonExpand", "Expand"},
        {"ButtonColapse", "Colapse"},
        {"ButtonCall", "Call"},
        {"Button3bet", "3 bet"},
        {"ButtonRFI", "RFI"},
        {"RadioGroupHero", "HERO"},
        {"RadioGroupVill", "Villian"},
        {"ButtonIsolate", "Isolate"},
        {"ButtonCall3bet", "Call 3bet"},
        {"Button4bet", "4 bet"},
        {"CheckBoxOnTop", "On Top"},
        {"ButtonPush", "Push"},
        {"ButtonCallOnPush", "Call"},
        {"CheckBoxResize", "Resize"},
        {"Label1", "bb"},
    };
    for (const auto& row : rows)
        QTest::newRow(row[0]) << row[0] << row[1];
}

void TestMainWindow::controlsCarryTheirTexts() {
    QFETCH(QString, name);
    QFETCH(QString, text);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    const QHash<QString, QWidget*> controls = controlsByName(w);
    QWidget* control = controls.value(name);
    QVERIFY(control);
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        QCOMPARE(group->title(), text);
    else
        QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);

    if (auto* group = qobject_cast<TRadioGroup*>(control)) {
        QCOMPARE(group->itemCount(), 6);
        for (int i = 0; i < 6; ++i) {
            QCOMPARE(group->item(i)->text(), QString::fromLatin1(rb::kSeatNames[i]));
            QVERIFY(!group->item(i)->isChecked());
        }
    }
}

void TestMainWindow::menuHoldsTheLanguageCommandsAndExit() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QCOMPARE(w.menuBar(), w.MainMenu1);
    // "Rangebook" first; the player's chart commands follow in a menu of their own.
    const auto* chartMenu = w.findChild<QMenu*>(QStringLiteral("mChart"));
    QVERIFY(chartMenu);
    QCOMPARE(w.MainMenu1->actions(),
             (QList<QAction*>{w.mRangebook->menuAction(), chartMenu->menuAction()}));
    QCOMPARE(w.mRangebook->title(), QStringLiteral("Rangebook"));
    QCOMPARE(w.mRangebook->actions(),
             (QList<QAction*>{w.mRussianLang, w.mEnglishLang, w.N1, w.mExit}));
    QCOMPARE(w.mRussianLang->text(), QString(QChar(0x0421)) + "omments in Russian");
    QCOMPARE(w.mEnglishLang->text(), QString(QChar(0x0421)) + "omments in English");
    QVERIFY(w.N1->isSeparator());
    QCOMPARE(w.mExit->text(), QStringLiteral("Exit"));
    for (QAction* item : w.mRangebook->actions()) {
        QVERIFY(item->shortcut().isEmpty());
        QVERIFY(!item->isCheckable());
        QVERIFY(item->icon().isNull());
    }
}

void TestMainWindow::fontsHaveTheirPixelHeights_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("bold");
    QTest::newRow("window") << "FormMain" << 11 << false;
    QTest::newRow("LabelRnd") << "LabelRnd" << 21 << true;
    QTest::newRow("Label1") << "Label1" << 11 << true;
    QTest::newRow("MemoNote") << "MemoNote" << 9 << false;
    QTest::newRow("EditPush") << "EditPush" << 13 << true;
    QTest::newRow("TreeViewAction") << "TreeViewAction" << 11 << false;
    QTest::newRow("ButtonRFI") << "ButtonRFI" << 11 << false;
}

void TestMainWindow::fontsHaveTheirPixelHeights() {
    QFETCH(QString, name);
    QFETCH(int, pixels);
    QFETCH(bool, bold);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    const QHash<QString, QWidget*> controls{
        {"FormMain", &w},           {"LabelRnd", w.LabelRnd}, {"Label1", w.Label1},
        {"MemoNote", w.MemoNote},   {"EditPush", w.EditPush}, {"TreeViewAction", w.TreeViewAction},
        {"ButtonRFI", w.ButtonRFI},
    };
    const QFontInfo font(controls.value(name)->font());
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic());
}

void TestMainWindow::closingReleasesTheEngine_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Exit in the menu") << true;
    QTest::newRow("closed like by its close button") << false;
}

void TestMainWindow::closingReleasesTheEngine() {
    QFETCH(bool, byMenu);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QSignalSpy closeQuery(&w, &TFormMain::closeQuery);
    // The engine is still there when the window is asked whether it may close.
    bool engineAtCloseQuery = false;
    connect(&w, &TFormMain::closeQuery, &w, [&] { engineAtCloseQuery = PockerObject != nullptr; });
    if (byMenu)
        w.mExit->trigger();
    else
        QVERIFY(w.close());
    QCOMPARE(closeQuery.count(), 1);
    QVERIFY(engineAtCloseQuery);
    QCOMPARE(PockerObject, nullptr);
    QVERIFY(!w.isVisible());
    QVERIFY(!w.TimerRnd->isActive());
    fixture.window.reset();
    QCOMPARE(FormMain, nullptr);
}

void TestMainWindow::firstShowComesBeforeFormShow() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QSignalSpy firstShow(&w, &TFormMain::firstShow);
    bool hiddenAtFirstShow = false;
    // Whatever the restoring does to the tree, FormShow collapses it after.
    connect(&w, &TFormMain::firstShow, &w, [&] {
        hiddenAtFirstShow = !w.windowHandle() || !w.windowHandle()->isVisible();
        w.TreeViewAction->expandAll();
    });
    QVERIFY(fixture.show());
    QCOMPARE(firstShow.count(), 1);
    QVERIFY(hiddenAtFirstShow);
    QCOMPARE(w.TreeViewAction->visibleNodeCount(), 7);
    w.hide();
    w.show();
    QCOMPARE(firstShow.count(), 1);
}

void TestMainWindow::timerDrawsANumber() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("99"));
    markNumber(w);
    w.TimerRnd->setInterval(5);
    QTRY_VERIFY(numberDrawn(w));
    markNumber(w);
    QTRY_VERIFY(numberDrawn(w));
}

// ---- The situation tree ----

void TestMainWindow::chartedNodeShowsItsChartAndNote_data() {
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

void TestMainWindow::chartedNodeShowsItsChartAndNote() {
    QFETCH(int, index);
    QFETCH(int, id);
    WindowFixture& fixture = sharedWindow();
    TFormMain& w = fixture.w();
    markNumber(w);
    QTreeWidgetItem* node = w.TreeViewAction->nodeAt(index);
    clickNode(*w.TreeViewAction, node);
    QCOMPARE(w.TreeViewAction->selectedNode(), node);
    QVERIFY(numberDrawn(w));
    const QImage expected = expectedPicture(id);
    QVERIFY(!expected.isNull());
    QCOMPARE(shownPicture(w), expected);
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(id));
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestMainWindow::nodeWithoutChartEmptiesTheNoteAndKeepsThePicture_data() {
    QTest::addColumn<int>("index");
    for (const rb::TreeNodeRow& row : rb::treeNodes()) {
        if (row.id == 0)
            QTest::addRow("%d %s", row.index, row.text) << row.index;
    }
}

void TestMainWindow::nodeWithoutChartEmptiesTheNoteAndKeepsThePicture() {
    QFETCH(int, index);
    TFormMain& w = sharedWindow().w();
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

void TestMainWindow::choosingTheSelectedNodeAgainChangesNothing() {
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

void TestMainWindow::handlerRunsOncePerChange() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    QSignalSpy changes(&tree, &TSituationTree::selectionMoved);
    clickNode(tree, nodeByPath(tree, "RFI > CO"));
    QCOMPARE(changes.count(), 1);
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(changes.count(), 2);
    QCOMPARE(changes.last().at(0).value<QTreeWidgetItem*>(), nodeByPath(tree, "RFI > BU"));
    // Opening and closing groups moves no selection.
    QTest::mouseClick(w.ButtonExpand, Qt::LeftButton);
    QTest::mouseClick(w.ButtonColapse, Qt::LeftButton);
    QCOMPARE(changes.count(), 2);
}

void TestMainWindow::arrowKeysWalkTheRfiSeats() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    showRfiEp(w);
    QCOMPARE(shownPicture(w), expectedPicture(7));
    for (const int id : {8, 9, 10, 11}) {
        markNumber(w);
        QTest::keyClick(&tree, Qt::Key_Down);
        QCOMPARE(TSituationTree::nodeId(tree.selectedNode()), id);
        QVERIFY(numberDrawn(w));
        QCOMPARE(shownPicture(w), expectedPicture(id));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(id));
    }
}

void TestMainWindow::editedLabelGivesNoChart() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    QTreeWidgetItem* ep = nodeByPath(tree, "RFI > EP");
    clickNode(tree, ep);
    QTest::keyClick(&tree, Qt::Key_F2);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, "Early");
    QTest::keyClick(editor, Qt::Key_Return);
    QTRY_COMPARE(ep->text(0), QStringLiteral("Early"));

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

void TestMainWindow::expandAndColapse() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    showRfiEp(w);
    QTreeWidgetItem* selected = tree.selectedNode();
    markNumber(w);
    QTest::mouseClick(w.ButtonExpand, Qt::LeftButton);
    QCOMPARE(tree.visibleNodeCount(), 114);
    QTest::mouseClick(w.ButtonColapse, Qt::LeftButton);
    QCOMPARE(tree.visibleNodeCount(), 7);
    QCOMPARE(tree.selectedNode(), selected);
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
}

void TestMainWindow::notesStayInTheLanguageReadAtStart() {
    WindowFixture fixture(kRussian);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showRfiEp(w);
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7, kRussian));
    // The file changes under the running program; only a note's text is
    // read anew, the language stays.
    writeFile(fixture.notesPath(), notesFileText(kEnglish).replace("note C009", "new words"));
    clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, "RFI > MP"));
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(8, kRussian));
}

// ---- The push controls ----

void TestMainWindow::pushAndCallChooseTheBand_data() {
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

void TestMainWindow::pushAndCallChooseTheBand() {
    QFETCH(QString, depth);
    QFETCH(int, pushId);
    QFETCH(int, callId);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    if (depth != w.EditPush->text())
        typeStackDepth(w, depth);
    QTreeWidgetItem* selected = w.TreeViewAction->selectedNode();
    for (const auto& [button, id] :
         {std::pair{w.ButtonPush, pushId}, {w.ButtonCallOnPush, callId}}) {
        markNumber(w);
        QTest::mouseClick(button, Qt::LeftButton);
        QVERIFY(numberDrawn(w));
        QCOMPARE(shownPicture(w), expectedPicture(id));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(id));
    }
    QCOMPARE(w.TreeViewAction->selectedNode(), selected);
    QVERIFY(fixture.boxes.boxes.empty());
}

void TestMainWindow::depthOfZeroOnlyDrawsANumber_data() {
    QTest::addColumn<QString>("depth");
    QTest::newRow("0") << "0";
    QTest::newRow("000") << "000";
}

void TestMainWindow::depthOfZeroOnlyDrawsANumber() {
    QFETCH(QString, depth);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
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

void TestMainWindow::notAnIntegerShowsTheErrorAndLeavesTheScreen_data() {
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("message");
    QTest::newRow("empty") << ""
                           << "'' is not a valid integer value.";
    QTest::newRow("one past the largest integer") << "2147483648"
                                                  << "'2147483648' is not a valid integer value.";
}

void TestMainWindow::notAnIntegerShowsTheErrorAndLeavesTheScreen() {
    QFETCH(QString, depth);
    QFETCH(QString, message);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    showRfiEp(w);
    typeStackDepth(w, depth);
    QCOMPARE(w.EditPush->text(), depth);
    for (QPushButton* button : {w.ButtonPush, w.ButtonCallOnPush}) {
        fixture.boxes.boxes.clear();
        markNumber(w);
        QTest::mouseClick(button, Qt::LeftButton);
        QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
        const rbapp::MessageBoxRequest& box = fixture.boxes.boxes.front().request;
        QCOMPARE(box.icon, rbapp::BoxIcon::Critical);
        QCOMPARE(box.text, message);
        QCOMPARE(box.title, rbapp::applicationTitle());
        QCOMPARE(box.title, QStringLiteral("test_mainwindow"));
        QCOMPARE(w.LabelRnd->text(), QStringLiteral("-"));
        QCOMPARE(shownPicture(w), expectedPicture(7));
        QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7));
        QVERIFY(PockerObject->pFileName().isEmpty());
    }
    // The program goes on.
    typeStackDepth(w, "12");
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(shownPicture(w), expectedPicture(57));
}

void TestMainWindow::stackDepthTypingTakesDigitsOnly() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.EditPush->clear();
    QTest::keyClicks(w.EditPush, "a1-2 b3+$x0");
    QCOMPARE(w.EditPush->text(), QStringLiteral("1230"));
    // Text put in by the program, as a restored field, is taken as it is.
    w.EditPush->setText(QStringLiteral(" 35"));
    QCOMPARE(w.EditPush->text(), QStringLiteral(" 35"));
}

// ---- The language menu ----

void TestMainWindow::languageCommandWritesAndAsksForRestart_data() {
    QTest::addColumn<QString>("inForce");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const QString ruText = QStringLiteral("Перезапустите программу.");
    const QString ruCaption = QStringLiteral("Внимание");
    QTest::newRow("English") << kRussian << false << kEnglish << "Restart Range Book."
                             << "Attention";
    QTest::newRow("Russian") << kEnglish << true << kRussian << ruText << ruCaption;
    QTest::newRow("English again") << kEnglish << false << kEnglish << "Restart Range Book."
                                   << "Attention";
    QTest::newRow("Russian again") << kRussian << true << kRussian << ruText << ruCaption;
}

void TestMainWindow::languageCommandWritesAndAsksForRestart() {
    QFETCH(QString, inForce);
    QFETCH(bool, russian);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    WindowFixture fixture(inForce);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    (russian ? w.mRussianLang : w.mEnglishLang)->trigger();

    QCOMPARE(rb::TIniFile(fixture.notesPath()).ReadString("CurrentLang", "CurLang", ""), value);
    // The rest of the notes file is kept.
    QCOMPARE(rb::TIniFile(fixture.notesPath()).ReadString(kEnglish, "C008", ""),
             noteText(kEnglish, "C008"));
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    const RecordedBox& box = fixture.boxes.boxes.front();
    QCOMPARE(box.request.icon, rbapp::BoxIcon::Information);
    QCOMPARE(box.request.text, text);
    QCOMPARE(box.request.title, caption);
    QVERIFY(box.request.topmost);
    QCOMPARE(box.owner, &w);
    // The running program keeps the language it started with.
    showRfiEp(w);
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7, inForce));
}

void TestMainWindow::languageCommandByMouseThroughTheMenu() {
    WindowFixture fixture(kRussian);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QTest::mouseClick(w.MainMenu1, Qt::LeftButton, {},
                      w.MainMenu1->actionGeometry(w.mRangebook->menuAction()).center());
    QTRY_VERIFY(w.mRangebook->isVisible());
    QTest::mouseClick(w.mRangebook, Qt::LeftButton, {},
                      w.mRangebook->actionGeometry(w.mEnglishLang).center());
    QTRY_COMPARE(fixture.boxes.boxes.size(), size_t(1));
    QCOMPARE(fixture.boxes.boxes.front().request.text, QStringLiteral("Restart Range Book."));
    QCOMPARE(rb::TIniFile(fixture.notesPath()).ReadString("CurrentLang", "CurLang", ""), kEnglish);
}

void TestMainWindow::languageCommandInReadOnlyFolderShowsTheWriteError() {
    WindowFixture fixture(kRussian);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    const QByteArray before = readFile(fixture.notesPath());
    QFile::setPermissions(fixture.folder.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        AsUnprivilegedUser nobody;
        w.mEnglishLang->trigger();
    }
    QFile::setPermissions(fixture.folder.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    const rbapp::MessageBoxRequest& box = fixture.boxes.boxes.front().request;
    QCOMPARE(box.icon, rbapp::BoxIcon::Critical);
    QCOMPARE(box.text, "Unable to write to " + QDir::toNativeSeparators(fixture.notesPath()) + ".");
    QCOMPARE(box.title, rbapp::applicationTitle());
    QCOMPARE(readFile(fixture.notesPath()), before);
}

RB_WINDOW_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
