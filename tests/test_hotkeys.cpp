// The seat and shortcut keys: every spot the shortcuts reach in three keys,
// none of them taken from a text field; the spot on screen in words for
// every road to a chart; the shortcut buttons following the chart on
// screen; an exact chart drawn again when the ante changes; accelerator
// letters on every menu entry and dialog button.

#include "WindowTestSupport.h"
#include "app/ChartAsk.h"
#include "app/ExactPushFoldMode.h"
#include "app/HandEverywhere.h"
#include "app/HandField.h"
#include "app/Hotkeys.h"
#include "app/ShownChart.h"
#include "app/SpotOnScreen.h"
#include "app/TableDialog.h"
#include "charts/HandQuery.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace rbtest;

namespace {

// Keys go where the player's keys go: to the widget with the focus.
void press(QKeyCombination key) {
    QWidget* focus = QApplication::focusWidget();
    QVERIFY(focus);
    QTest::keyClick(focus, key.key(), key.keyboardModifiers());
}

QKeyCombination heroKey(int seat) {
    return THotkeys::heroKey(seat)[0];
}

QKeyCombination villainKey(int seat) {
    return THotkeys::villainKey(seat)[0];
}

QKeyCombination shortcutKey(rb::Shortcut shortcut) {
    return THotkeys::shortcutKey(shortcut)[0];
}

// The character a key stands for on the number row or a letter key.
QString typedText(QKeyCombination key) {
    return QString(QChar(key.key())).toLower();
}

QString spotWords(TFormMain& w) {
    return w.spotOnScreen()->line()->words();
}

int selectedNodeId(TFormMain& w) {
    const QTreeWidgetItem* node = w.TreeViewAction->selectedNode();
    return node ? TSituationTree::nodeId(node) : -1;
}

QList<QPushButton*> checkedShortcutButtons(TFormMain& w) {
    QList<QPushButton*> checked;
    for (const TShortcutKey& row : kShortcutKeys) {
        if (shortcutButton(w, row.shortcut)->isChecked())
            checked << shortcutButton(w, row.shortcut);
    }
    return checked;
}

QAction* anteAction(TFormMain& w, rb::poker::Ante ante) {
    for (QAction* action : w.exactPushFold()->menu()->actions()) {
        if (shownCaption(action->text()) == TTableDialog::anteText(ante))
            return action;
    }
    return nullptr;
}

void collectMenus(QMenu& menu, QList<QMenu*>& menus) {
    menus << &menu;
    for (QAction* action : menu.actions()) {
        if (action->menu())
            collectMenus(*action->menu(), menus);
    }
}

} // namespace

class TestHotkeys : public QObject {
    Q_OBJECT
private slots:
    void threeKeysToEverySpot_data();
    void threeKeysToEverySpot();
    void theSpotAtTheTableInThreeKeys();
    void textFieldsKeepTheirKeys_data();
    void textFieldsKeepTheirKeys();
    void keysAreListedInTheSpotMenu();
    void spotInWordsForEveryRoad();
    void shortcutButtonsFollowTheShownNode();
    void anExactChartFollowsTheAnte();
    void acceleratorLetters_data();
    void acceleratorLetters();
    void everyMenuEntryHasItsOwnLetter();
    void dialogButtonsGetLetters();
};

// Every pair of seats with every shortcut that leads somewhere: hero's key,
// villain's key (none for an RFI without villain), action key.
void TestHotkeys::threeKeysToEverySpot_data() {
    QTest::addColumn<int>("hero");
    QTest::addColumn<int>("villain");
    QTest::addColumn<int>("shortcut");
    QTest::addColumn<int>("node");
    for (int hero = 0; hero < rb::kSeatCount; ++hero) {
        for (int villain = -1; villain < rb::kSeatCount; ++villain) {
            for (const TShortcutKey& row : kShortcutKeys) {
                const int node = rb::shortcutTarget(row.shortcut, hero, villain);
                if (node == rb::kNoTarget)
                    continue;
                const QString keys =
                    THotkeys::heroKey(hero).toString() +
                    (villain < 0 ? QString() : u' ' + THotkeys::villainKey(villain).toString()) +
                    u' ' + THotkeys::shortcutKey(row.shortcut).toString();
                QTest::addRow("%s -> %s", qPrintable(keys), qPrintable(rb::situationPath(node)))
                    << hero << villain << int(row.shortcut) << node;
            }
        }
    }
}

void TestHotkeys::threeKeysToEverySpot() {
    QFETCH(int, hero);
    QFETCH(int, villain);
    QFETCH(int, shortcut);
    QFETCH(int, node);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(QApplication::focusWidget(), w.TreeViewAction);
    press(heroKey(hero));
    if (villain >= 0)
        press(villainKey(villain));
    markNumber(w);
    press(shortcutKey(rb::Shortcut(shortcut)));

    QCOMPARE(w.RadioGroupHero->ItemIndex(), hero);
    QCOMPARE(w.RadioGroupVill->ItemIndex(), villain);
    QCOMPARE(selectedNodeId(w), node);
    QCOMPARE(shownPicture(w), expectedPicture(node));
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(node));
    QVERIFY(numberDrawn(w));
    QCOMPARE(spotWords(w), rb::situationPath(node));
    QCOMPARE(checkedShortcutButtons(w),
             QList<QPushButton*>{shortcutButton(w, rb::Shortcut(shortcut))});
}

// The player's case: BU against a CO open, from a fresh start.
void TestHotkeys::theSpotAtTheTableInThreeKeys() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    for (const QKeyCombination key :
         {QKeyCombination(Qt::Key_4), QKeyCombination(Qt::SHIFT, Qt::Key_3),
          QKeyCombination(Qt::Key_T)})
        press(key);
    QCOMPARE(nodePath(w.TreeViewAction->selectedNode()),
             QStringLiteral("3 Bet > BU > BU 3bet vs CO"));
    QCOMPARE(shownPicture(w), chartPicture(QStringLiteral("CH1_3BET_BUVSCO")));
    QCOMPARE(spotWords(w), QString::fromUtf8("3 Bet › BU › BU 3bet vs CO"));
    // Whole, in the menu bar, right of its menus.
    const TSpotLine& line = *w.spotOnScreen()->line();
    QVERIFY(line.isVisible());
    QCOMPARE(line.text(), line.words());
    QVERIFY(line.contentsRect().width() >= line.fontMetrics().horizontalAdvance(line.words()));
    QVERIFY(w.MainMenu1->rect().contains(line.geometry()));
    const QRect lastMenu = w.MainMenu1->actionGeometry(w.MainMenu1->actions().last());
    QVERIFY(line.geometry().left() >= lastMenu.right());
    QVERIFY(w.Button3bet->isChecked());
}

void TestHotkeys::textFieldsKeepTheirKeys_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QKeyCombination>("key");
    QTest::addColumn<QString>("typed"); // what the field then holds at its end
    const std::pair<const char*, QKeyCombination> keys[] = {
        {"1", QKeyCombination(Qt::Key_1)},
        {"Shift+2", QKeyCombination(Qt::SHIFT, Qt::Key_2)},
        {"T", QKeyCombination(Qt::Key_T)},
        {"Shift+C", QKeyCombination(Qt::SHIFT, Qt::Key_C)},
    };
    for (const char* field : {"stack", "note", "tree label", "hand"}) {
        for (const auto& [name, key] : keys) {
            // The stack field takes digits only; the others take every key.
            QString typed = QString::fromLatin1(name).right(1);
            if (QString::fromLatin1(name).startsWith(QStringLiteral("Shift")))
                typed = typed.toUpper();
            else
                typed = typed.toLower();
            if (QString::fromLatin1(field) == QStringLiteral("stack") && !typed.front().isDigit())
                typed.clear();
            QTest::addRow("%s, %s", field, name) << QString::fromLatin1(field) << key << typed;
        }
    }
}

// With hero BU and villain CO chosen and RFI > EP on screen, a key typed in
// a text field changes neither the seats nor the chart: the field has it.
void TestHotkeys::textFieldsKeepTheirKeys() {
    QFETCH(QString, field);
    QFETCH(QKeyCombination, key);
    QFETCH(QString, typed);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    press(heroKey(rb::BU));
    press(villainKey(rb::CO));
    showRfiEp(w);
    QLineEdit* line = nullptr;
    QPlainTextEdit* text = nullptr;
    if (field == QStringLiteral("stack")) {
        line = w.EditPush;
        line->setText(QStringLiteral("2"));
    } else if (field == QStringLiteral("note")) {
        text = w.MemoNote;
    } else if (field == QStringLiteral("tree label")) {
        w.TreeViewAction->editItem(w.TreeViewAction->selectedNode());
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    } else {
        w.chartAsk()->openHandField();
        line = w.chartAsk()->handField()->edit();
    }
    QWidget* typing = line ? static_cast<QWidget*>(line) : text;
    typing->setFocus();
    QTRY_COMPARE(QApplication::focusWidget(), typing);
    if (line)
        line->end(false);
    else
        text->moveCursor(QTextCursor::End);
    const QString before = line ? line->text() : text->toPlainText();
    const QImage picture = shownPicture(w);

    // With the text the key types, as a keyboard sends it ("C" for Shift+C).
    QTest::sendKeyEvent(QTest::Click, typing, key.key(),
                        key.keyboardModifiers() & Qt::ShiftModifier ? typedText(key).toUpper()
                                                                    : typedText(key),
                        key.keyboardModifiers());

    QCOMPARE(w.RadioGroupHero->ItemIndex(), int(rb::BU));
    QCOMPARE(w.RadioGroupVill->ItemIndex(), int(rb::CO));
    QCOMPARE(nodePath(w.TreeViewAction->selectedNode()), QStringLiteral("RFI > EP"));
    QCOMPARE(shownPicture(w), picture);
    const QString after = line ? line->text() : text->toPlainText();
    QCOMPARE(after, before + typed);
}

void TestHotkeys::keysAreListedInTheSpotMenu() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    THotkeys& keys = *w.hotkeys();
    QCOMPARE(w.MainMenu1->actions().last(), keys.menu()->menuAction());
    for (int seat = 0; seat < rb::kSeatCount; ++seat) {
        QCOMPARE(shownCaption(keys.heroAction(seat)->text()),
                 QString::fromLatin1(rb::kSeatNames[seat]));
        QCOMPARE(keys.heroAction(seat)->shortcut(), THotkeys::heroKey(seat));
        QCOMPARE(keys.villainAction(seat)->shortcut(), THotkeys::villainKey(seat));
    }
    for (const TShortcutKey& row : kShortcutKeys) {
        QCOMPARE(shownCaption(keys.shortcutAction(row.shortcut)->text()),
                 shortcutButton(w, row.shortcut)->text());
        QCOMPARE(keys.shortcutAction(row.shortcut)->shortcut(), QKeySequence(row.key));
    }
    // No two commands of the window share a key, and no hotkey takes a key
    // the window had before.
    QList<QKeySequence> taken;
    for (QAction* action : w.findChildren<QAction*>()) {
        if (action->shortcut().isEmpty())
            continue;
        QVERIFY2(!taken.contains(action->shortcut()), qPrintable(action->shortcut().toString()));
        taken << action->shortcut();
    }
    const QList<QKeySequence> before{QKeySequence(Qt::Key_F2),
                                     QKeySequence(Qt::Key_F4),
                                     QKeySequence(Qt::Key_F10),
                                     QKeySequence(Qt::CTRL | Qt::Key_F),
                                     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F),
                                     QKeySequence(QKeySequence::Copy),
                                     QKeySequence(QKeySequence::Paste)};
    for (QAction* action : keys.menu()->findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty())
            QVERIFY2(!before.contains(action->shortcut()),
                     qPrintable(action->shortcut().toString()));
    }
    // Seats chosen by click show in the menu.
    QTest::mouseClick(w.RadioGroupHero->item(rb::SB), Qt::LeftButton);
    QVERIFY(keys.heroAction(rb::SB)->isChecked());
}

// Tree, a node without a chart (the words stay with the picture), Push and
// Call by the stack's band, an exact chart, the list of a hand everywhere.
void TestHotkeys::spotInWordsForEveryRoad() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(spotWords(w), QString());
    showRfiEp(w);
    QCOMPARE(spotWords(w), QString::fromUtf8("RFI › EP"));
    clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, QStringLiteral("Cold Call > MP")));
    QCOMPARE(spotWords(w), QString::fromUtf8("RFI › EP"));
    clickNode(*w.TreeViewAction,
              nodeByPath(*w.TreeViewAction, QStringLiteral("Cold Call 3 bet > CO > CO vs BB")));
    QCOMPARE(spotWords(w), QString::fromUtf8("Cold Call 3 bet › CO › CO vs BB"));

    typeStackDepth(w, QStringLiteral("15"));
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(spotWords(w), rb::chartPath(w.shownChart()->bookChart()));
    QVERIFY2(spotWords(w).startsWith(QString::fromUtf8("Push › ")), qPrintable(spotWords(w)));
    QTest::mouseClick(w.ButtonCallOnPush, Qt::LeftButton);
    QVERIFY2(spotWords(w).endsWith(QString::fromUtf8(" › Call")), qPrintable(spotWords(w)));

    w.exactPushFold()->exactAction()->trigger(); // decimals are typed in the exact mode
    typeStackDepth(w, QStringLiteral("7.5"));
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.shownChart()->exactChart(), 60000);
    QCOMPARE(spotWords(w), QString::fromUtf8("Push/Fold › Heads-up › 7.5 bb › Push"));

    w.chartAsk()->mHandEverywhere->trigger();
    THandEverywhere* list = w.chartAsk()->everywhere();
    QTRY_VERIFY(list && list->isVisible());
    QTest::keyClicks(list->handEdit(), QStringLiteral("AKo"));
    list->setCurrentNode(17);
    emit list->chosen(17);
    QCOMPARE(spotWords(w), QString::fromUtf8("Cold Call › BU › BU vs CO"));
    list->close();
}

void TestHotkeys::shortcutButtonsFollowTheShownNode() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QTest::mouseClick(w.RadioGroupHero->item(rb::BU), Qt::LeftButton);
    QTest::mouseClick(w.RadioGroupVill->item(rb::CO), Qt::LeftButton);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{});
    clickNode(*w.TreeViewAction,
              nodeByPath(*w.TreeViewAction, QStringLiteral("3 Bet > BU > BU 3bet vs CO")));
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{w.Button3bet});
    clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, QStringLiteral("RFI > BU")));
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{w.ButtonRFI});
    // Another hero: the button leads elsewhere now.
    QTest::mouseClick(w.RadioGroupHero->item(rb::SB), Qt::LeftButton);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{});
    QTest::mouseClick(w.RadioGroupHero->item(rb::BU), Qt::LeftButton);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{w.ButtonRFI});
    // A press that leads nowhere (Call 3bet against an earlier seat) leaves
    // the buttons as they were.
    QTest::mouseClick(w.ButtonCall3bet, Qt::LeftButton);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{w.ButtonRFI});
    QTest::mouseClick(w.ButtonCall, Qt::LeftButton);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{w.ButtonCall});
    // A chart not of the tree: none.
    typeStackDepth(w, QStringLiteral("15"));
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{});
    // Chosen in the list of a hand everywhere.
    w.chartAsk()->mHandEverywhere->trigger();
    THandEverywhere* list = w.chartAsk()->everywhere();
    QTRY_VERIFY(list && list->isVisible());
    QTest::keyClicks(list->handEdit(), QStringLiteral("AKo"));
    emit list->chosen(16);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{});
    emit list->chosen(17);
    QCOMPARE(checkedShortcutButtons(w), QList<QPushButton*>{w.ButtonCall});
    list->close();
}

// An exact chart on screen, the ante changed in the menu: the chart is
// solved again and drawn for the new ante, without Push being pressed.
void TestHotkeys::anExactChartFollowsTheAnte() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    w.exactPushFold()->exactAction()->trigger();
    typeStackDepth(w, QStringLiteral("7.5"));
    QTest::mouseClick(w.ButtonPush, Qt::LeftButton);
    QTRY_VERIFY_WITH_TIMEOUT(w.shownChart()->exactChart(), 60000);
    QCOMPARE(w.shownChart()->exactChart()->ante, rb::poker::Ante::None);
    const QImage noAnte = shownPicture(w);
    // The field changed since, unread: the chart on screen is redrawn, not
    // the typed stack's.
    typeStackDepth(w, QStringLiteral("12"));
    QAction* ante = anteAction(w, rb::poker::Ante::TwelveAndHalfPercent);
    QVERIFY(ante);
    ante->trigger();
    QTRY_VERIFY_WITH_TIMEOUT(
        w.shownChart()->exactChart()->ante == rb::poker::Ante::TwelveAndHalfPercent, 60000);
    QCOMPARE(w.shownChart()->exactChart()->stack, 75);
    QVERIFY(shownPicture(w) != noAnte);
    QVERIFY2(spotWords(w).contains(QStringLiteral("ante 12.5%")), qPrintable(spotWords(w)));
    // Switching the mode off leaves the chart; a tree chart then is not
    // touched by an ante.
    w.exactPushFold()->exactAction()->trigger();
    QCOMPARE(w.shownChart()->exactChart()->ante, rb::poker::Ante::TwelveAndHalfPercent);
    showRfiEp(w);
    anteAction(w, rb::poker::Ante::None)->trigger();
    QCoreApplication::processEvents();
    QCOMPARE(w.shownChart()->source(), TShownChart::Source::Book);
    QCOMPARE(shownPicture(w), chartPicture(QStringLiteral("C1_RFI_EP")));
}

void TestHotkeys::acceleratorLetters_data() {
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("marked");
    QTest::newRow("first capital") << "Exit"
                                   << ""
                                   << "&Exit";
    QTest::newRow("taken capital, next letter") << "Exit"
                                                << "e"
                                                << "E&xit";
    QTest::newRow("capital word start first") << "Сomments in Russian"
                                              << ""
                                              << "Сomments in &Russian";
    QTest::newRow("then any word start") << "Copy range"
                                         << "c"
                                         << "Copy &range";
    QTest::newRow("Cyrillic letters are skipped") << "Сом"
                                                  << ""
                                                  << "Сом";
    QTest::newRow("a letter of its own is kept") << "Re&do"
                                                 << "d"
                                                 << "Re&do";
    QTest::newRow("an escaped ampersand is text") << "A && B"
                                                  << "a"
                                                  << "A && &B";
    QTest::newRow("digits count") << "12.5% ante"
                                  << "a"
                                  << "&12.5% ante";
    QTest::newRow("nothing free") << "ab"
                                  << "ab"
                                  << "ab";
}

void TestHotkeys::acceleratorLetters() {
    QFETCH(QString, caption);
    QFETCH(QString, taken);
    QFETCH(QString, marked);
    QSet<QChar> letters;
    for (const QChar c : taken)
        letters.insert(c);
    QCOMPARE(withAcceleratorLetter(caption, letters), marked);
    QCOMPARE(shownCaption(marked), shownCaption(caption));
    if (marked != caption && acceleratorLetter(caption).isNull())
        QVERIFY(letters.contains(acceleratorLetter(marked)));
}

// Each menu of the bar and each entry answers to a letter, no two alike in
// one menu; the window's own captions read as they always did.
void TestHotkeys::everyMenuEntryHasItsOwnLetter() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QSet<QChar> titles;
    QList<QMenu*> menus;
    for (QAction* action : w.MainMenu1->actions()) {
        const QChar letter = acceleratorLetter(action->text());
        QVERIFY2(!letter.isNull() && !titles.contains(letter), qPrintable(action->text()));
        titles.insert(letter);
        collectMenus(*action->menu(), menus);
    }
    for (QMenu* menu : menus) {
        emit menu->aboutToShow();
        QSet<QChar> letters;
        for (QAction* action : menu->actions()) {
            if (action->isSeparator() || action->text().isEmpty())
                continue;
            const QChar letter = acceleratorLetter(action->text());
            QVERIFY2(!letter.isNull() && !letters.contains(letter), qPrintable(action->text()));
            letters.insert(letter);
        }
    }
    QCOMPARE(w.mRangebook->title(), QStringLiteral("&Rangebook"));
    QCOMPARE(w.mExit->text(), QStringLiteral("E&xit"));
}

void TestHotkeys::dialogButtonsGetLetters() {
    WindowFixture fixture;
    QMessageBox box(QMessageBox::Information, QStringLiteral("Attention"),
                    QStringLiteral("Restart Range Book."), QMessageBox::Ok | QMessageBox::Cancel,
                    &fixture.w());
    box.show();
    QTRY_VERIFY(box.isVisible());
    QSet<QChar> letters;
    for (QAbstractButton* button : box.buttons()) {
        const QChar letter = acceleratorLetter(button->text());
        QVERIFY2(!letter.isNull() && !letters.contains(letter), qPrintable(button->text()));
        letters.insert(letter);
    }
    QCOMPARE(shownCaption(box.button(QMessageBox::Ok)->text()), QStringLiteral("OK"));
}

RB_WINDOW_TEST_MAIN(TestHotkeys)
#include "test_hotkeys.moc"
