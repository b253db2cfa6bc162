// The main window at start and at the end: its state, texts, menu and
// fonts players know, the random-number timer, and closing.

#include "WindowTestSupport.h"
#include "core/Tables.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace rbtest;

// Exercises the main window as a user meets it, from its start state to the release of its engine
// on closing. Each test that needs a window builds its own WindowFixture, so no test depends on
// what another did to the window or to the globals FormMain and PockerObject. A slot with a _data
// partner runs once for each row of that partner. Texts, menu and fonts are read from a window
// that has not been shown, while focus, closing, the first show and the timer need fixture.show()
// first.
class TestMainWindow : public QObject {
    Q_OBJECT
private slots:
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
};

// The globals and targets are compared before the window is shown, the controls and the tree after
// it, since keyboard focus needs a window on the screen.
void TestMainWindow::startsAsDesigned() {
    WindowFixture fixture;
    TFormMain& window = fixture.w();
    QCOMPARE(FormMain, &window);
    QVERIFY(PockerObject);
    // The expected path ends in a slash, so a file name can be put straight behind AppPath().
    QCOMPARE(PockerObject->AppPath(), QDir(fixture.folder.path()).absolutePath() + "/");
    QCOMPARE(window.ProgramFolder(), PockerObject->AppPath());
    // Nothing has been selected yet, so each of the six targets must still hold -1.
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
    // The native window is asked as well, because the widget's own flags do not show what the
    // window on the screen was given.
    QVERIFY(window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint));

    // The first tick is 60000 ms away, so the label still holds its start text here.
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
    // With the tree collapsed only the top-level rows count as visible, 7 of the 114.
    QCOMPARE(tree.visibleNodeCount(), 7);
    QCOMPARE(tree.indentation(), 19);
    QVERIFY(tree.rootIsDecorated());
    QCOMPARE(tree.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(!tree.selectedNode());
    QCOMPARE(QApplication::focusWidget(), &tree);
    // The tree's rows are the table's, in its order, with its ids.
    const auto rows = rb::treeNodes();
    // The node and the table row share one index, so a node put in at the wrong place fails here
    // even if every text and id is present somewhere.
    for (int i = 0; i < tree.nodeCount(); ++i) {
        QCOMPARE(tree.nodeAt(i)->text(0), QString::fromLatin1(rows[i].text));
        QCOMPARE(TSituationTree::nodeId(tree.nodeAt(i)), rows[i].id);
        const QTreeWidgetItem* parent = tree.nodeAt(i)->parent();
        // A negative parent in the table marks a top-level row, for which Qt's parent() is null.
        // Any other value is the index of the parent's row and is looked up with nodeAt().
        QCOMPARE(parent ? parent : nullptr,
                 rows[i].parent < 0 ? nullptr : tree.nodeAt(rows[i].parent));
        QVERIFY(tree.nodeAt(i)->flags().testFlag(Qt::ItemIsEditable));
    }
}

// The texts are compared letter for letter, so a spelling in this table and the one in the window
// must change together.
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
    QWidget* control = controlNamed(w, name);
    QVERIFY(control);
    // The caption is read by kind of control: buttons and check boxes as QAbstractButton, radio
    // groups by their group box title, and the rest as labels. A new row whose control is none of
    // these needs its own branch, since the last cast would give null.
    if (auto* button = qobject_cast<QAbstractButton*>(control))
        QCOMPARE(button->text(), text);
    else if (auto* group = qobject_cast<QGroupBox*>(control))
        QCOMPARE(group->title(), text);
    else
        QCOMPARE(qobject_cast<QLabel*>(control)->text(), text);

    // Both seat groups list the seats in the order of rb::kSeatNames, so an item's index is also
    // its seat's index. No item is checked, which agrees with the ItemIndex() of -1 at the start.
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
    // The Rangebook menu comes first; the added menus follow it
    // (test_chartask, test_exactmode).
    QCOMPARE(w.MainMenu1->actions().first(), w.mRangebook->menuAction());
    QCOMPARE(shownCaption(w.mRangebook->title()), QStringLiteral("Rangebook"));
    QCOMPARE(w.mRangebook->actions(),
             (QList<QAction*>{w.mRussianLang, w.mEnglishLang, w.N1, w.mExit}));
    // The first letter is U+0421, the Cyrillic capital that looks like a Latin C. It is written by
    // its code because the two cannot be told apart by eye, and a Latin C would not compare equal.
    QCOMPARE(shownCaption(w.mRussianLang->text()), QString(QChar(0x0421)) + "omments in Russian");
    QCOMPARE(shownCaption(w.mEnglishLang->text()), QString(QChar(0x0421)) + "omments in English");
    QVERIFY(w.N1->isSeparator());
    QCOMPARE(shownCaption(w.mExit->text()), QStringLiteral("Exit"));
    for (QAction* item : w.mRangebook->actions()) {
        QVERIFY(item->shortcut().isEmpty());
        QVERIFY(!item->isCheckable());
        QVERIFY(item->icon().isNull());
    }
}

// The first row names the window itself, so controlNamed() must find FormMain as well as the
// controls inside it.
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
    QWidget* control = controlNamed(w, name);
    QVERIFY(control);
    // QFontInfo tells which font is really used after matching. QFont::pixelSize() would give the
    // size asked for, or -1 for a font set in points.
    const QFontInfo font(control->font());
    QCOMPARE(font.pixelSize(), pixels);
    QCOMPARE(font.bold(), bold);
    QVERIFY(!font.italic());
}

void TestMainWindow::closingReleasesTheEngine_data() {
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("Exit in the menu") << true;
    QTest::newRow("closed like by its close button") << false;
}

// Both ways of closing must run the same course: closeQuery comes once while the engine exists,
// then the engine is released, the window hidden and the timer stopped.
void TestMainWindow::closingReleasesTheEngine() {
    QFETCH(bool, byMenu);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QSignalSpy closeQuery(&w, &TFormMain::closeQuery);
    // The engine is still there when the window is asked whether it may close.
    bool engineAtCloseQuery = false;
    // The pointer has to be looked at inside the signal, because it is already null when trigger()
    // or close() returns.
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
    // Closing has left the window object alive; destroying it is what clears FormMain. The
    // reference w must not be used after this line.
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
        // The native window may not have been created yet at this moment. A missing handle counts
        // as hidden and is tested first, so that a null handle is not followed.
        hiddenAtFirstShow = !w.windowHandle() || !w.windowHandle()->isVisible();
        w.TreeViewAction->expandAll();
    });
    QVERIFY(fixture.show());
    QCOMPARE(firstShow.count(), 1);
    QVERIFY(hiddenAtFirstShow);
    // The handler above opened the whole tree, so 7 visible rows prove that the collapse came
    // after firstShow.
    QCOMPARE(w.TreeViewAction->visibleNodeCount(), 7);
    // A second show must not emit firstShow again, or whatever is restored there would be restored
    // over later changes.
    w.hide();
    w.show();
    QCOMPARE(firstShow.count(), 1);
}

void TestMainWindow::timerDrawsANumber() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(w.LabelRnd->text(), QStringLiteral("99"));
    // A drawn number cannot be foretold, so the test marks the label and waits for numberDrawn().
    // Doing so twice shows that the timer repeats and does not fire just once.
    markNumber(w);
    // Setting the interval of a running QTimer restarts it with the new value, so the test waits 5
    // ms and not a minute, and no start() is needed.
    w.TimerRnd->setInterval(5);
    QTRY_VERIFY(numberDrawn(w));
    markNumber(w);
    QTRY_VERIFY(numberDrawn(w));
}

RB_WINDOW_TEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
