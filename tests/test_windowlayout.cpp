// The main window's layout and its use without a mouse: every control at
// its place, what moves when the window is resized, the smallest size, the
// tab order, keyboard-only use, and the On Top and Resize options.

#include "WindowTestSupport.h"
#include "app/AnchoredArea.h"
#include "app/ChartImage.h"
#include "app/RadioGroup.h"
#include "core/ChartFit.h"
#include "core/WindowLayout.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

#include <utility>

using namespace rbtest;

namespace {

// How much the window grows in the resize cases.
constexpr QSize kGrowth(200, 150);

// Resizes the window so that its client area has the given size.
void resizeClientArea(TFormMain& w, QSize size) {
    // Adds the missing difference to the whole window, so the menu bar's height need not be known.
    // From 634 x 361 to 834 x 511 the window grows by 200 x 150.
    w.resize(w.size() + size - w.ClientArea()->size());
    // The layout may follow the resize later, so this waits until the client area has its size.
    QTRY_COMPARE(w.ClientArea()->size(), size);
}

// Sends the key to whichever widget has the focus, and none if the target has it already. The
// limit of 40 is more than two rounds of the 18 stops, so an unreachable target ends the loop. The
// caller compares the returned widget with its target.
QWidget* pressTabUntil(QWidget* target, Qt::Key key = Qt::Key_Tab) {
    for (int i = 0; i < 40 && QApplication::focusWidget() != target; ++i)
        QTest::keyClick(QApplication::focusWidget(), key);
    return QApplication::focusWidget();
}

} // namespace

class TestWindowLayout : public QObject {
    Q_OBJECT
private slots:
    void controlsSitAtTheirPlaces_data();
    void controlsSitAtTheirPlaces();
    void anchorsFollowTheCorners();
    void noTwoControlsOverlap();
    void clientAreaHasTheDesignSizeAndNoLess();
    void tabOrderFollowsTheDesign();
    void wholeWindowWorksFromTheKeyboard();
    void treeDrawsConnectingLines();
    void onTopSwitchKeepsTheWindowWhereItIs();
    void resizeSwitchRedrawsTheSamePicture();
};

// Where a control anchored as given sits once the area has grown by
// kGrowth: an edge it is anchored to keeps its distance, a control anchored
// to both opposite edges grows, one anchored to neither keeps its relative
// place.
static QRect grownPlace(QRect design, Anchors anchors) {
    const auto span = [](int start, int length, int delta, bool nearEdge, bool farEdge) {
        if (nearEdge && farEdge)
            return std::pair{start, length + delta};
        if (farEdge)
            return std::pair{start + delta, length};
        return std::pair{nearEdge ? start : start + delta / 2, length};
    };
    const auto [x, w] = span(design.x(), design.width(), kGrowth.width(),
                             anchors.testFlag(Anchor::Left), anchors.testFlag(Anchor::Right));
    const auto [y, h] = span(design.y(), design.height(), kGrowth.height(),
                             anchors.testFlag(Anchor::Top), anchors.testFlag(Anchor::Bottom));
    return {x, y, w, h};
}

void TestWindowLayout::controlsSitAtTheirPlaces_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("design");
    QTest::addColumn<QRect>("grown"); // with the client area 200 wider and 150 higher
    for (const rb::ControlPlace& place : rb::controlPlaces()) {
        QTest::newRow(place.name) << QString::fromLatin1(place.name) << place.rect
                                  << grownPlace(place.rect, place.anchors);
    }
}

// The table's anchors as players know them: the random number keeps to the
// bottom right corner, the note to the bottom edge growing in width, the
// picture grows both ways, everything else stays at the top left.
void TestWindowLayout::anchorsFollowTheCorners() {
    QCOMPARE(grownPlace(rb::controlPlace("LabelRnd").rect, rb::controlPlace("LabelRnd").anchors),
             QRect(773, 452, 42, 26));
    QCOMPARE(grownPlace(rb::controlPlace("MemoNote").rect, rb::controlPlace("MemoNote").anchors),
             QRect(312, 440, 455, 50));
    QCOMPARE(
        grownPlace(rb::controlPlace("cxImageChart").rect, rb::controlPlace("cxImageChart").anchors),
        QRect(302, 8, 524, 426));
    int stayAtTopLeft = 0;
    for (const rb::ControlPlace& place : rb::controlPlaces())
        stayAtTopLeft += place.anchors == kAnchorLeftTop;
    QCOMPARE(stayAtTopLeft, int(rb::controlPlaces().size()) - 3);
    QCOMPARE(rb::kDesignClientSize, QSize(634, 361));
}

void TestWindowLayout::controlsSitAtTheirPlaces() {
    QFETCH(QString, name);
    QFETCH(QRect, design);
    QFETCH(QRect, grown);
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QWidget* control = controlNamed(w, name);
    QVERIFY(control);
    // geometry() is relative to the parent, so the rectangles mean something only if the parent is
    // the client area.
    QCOMPARE(control->parentWidget(), w.ClientArea());
    QVERIFY(control->isVisible());
    QCOMPARE(control->geometry(), design);
    resizeClientArea(w, TFormMain::kDesignClientSize + kGrowth);
    QCOMPARE(control->geometry(), grown);
    // Going back must give the design rectangle exactly, so that repeated resizing cannot make
    // controls drift.
    resizeClientArea(w, TFormMain::kDesignClientSize);
    QCOMPARE(control->geometry(), design);
}

void TestWindowLayout::noTwoControlsOverlap() {
    WindowFixture fixture;
    // The controls are the named widgets of the client area.
    QList<QWidget*> controls;
    // Direct children only: the seats lie inside their group's rectangle and would count as
    // overlapping it.
    for (QWidget* child :
         fixture.w().ClientArea()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (!child->objectName().isEmpty())
            controls << child;
    }
    // The same 20 controls as in the rows above. Without a fixed count, an empty list would pass
    // the loops below.
    QCOMPARE(controls.size(), 20);
    // Starting at i + 1 compares each pair once, 190 pairs in all, and never a control with
    // itself.
    for (qsizetype i = 0; i < controls.size(); ++i)
        for (qsizetype j = i + 1; j < controls.size(); ++j)
            QVERIFY2(!controls[i]->geometry().intersects(controls[j]->geometry()),
                     qPrintable(controls[i]->objectName() + QStringLiteral(" / ") +
                                controls[j]->objectName()));
}

void TestWindowLayout::clientAreaHasTheDesignSizeAndNoLess() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(w.centralWidget(), w.ClientArea());
    QCOMPARE(w.ClientArea()->size(), TFormMain::kDesignClientSize);
    // The client area lies below the menu bar.
    QCOMPARE(w.ClientArea()->y(), w.MainMenu1->geometry().bottom() + 1);
    QCOMPARE(w.size(), QSize(634, 361 + w.MainMenu1->height()));
    // Far below the minimum on purpose: the window has to refuse it and stay at least 634 wide.
    w.resize(100, 100);
    QCoreApplication::processEvents();
    QVERIFY(w.width() >= 634);
    QVERIFY(w.ClientArea()->width() >= 634);
    QVERIFY(w.ClientArea()->height() >= 361);
    QVERIFY(!w.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
}

void TestWindowLayout::tabOrderFollowsTheDesign() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QCOMPARE(QApplication::focusWidget(), w.TreeViewAction);
    // A seat group is one stop, at its first seat while none is chosen; the
    // arrows move within it.
    QList<QWidget*> expected{
        w.MemoNote,   w.ButtonExpand, w.ButtonColapse,           w.ButtonCall,
        w.Button3bet, w.ButtonRFI,    w.RadioGroupHero->item(0), w.RadioGroupVill->item(0)};
    // The list ends with the tree, where the focus began, so the loop also proves that the order
    // closes into a ring.
    expected.append({w.ButtonIsolate, w.ButtonCall3bet, w.Button4bet, w.CheckBoxOnTop, w.EditPush,
                     w.ButtonPush, w.ButtonCallOnPush, w.cxImageChart, w.CheckBoxResize,
                     w.TreeViewAction});
    for (QWidget* next : expected) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QVERIFY2(QApplication::focusWidget() == next,
                 qPrintable(QApplication::focusWidget()->objectName() + " instead of " +
                            next->objectName()));
    }
    // Once a seat is chosen, the group is one stop, at its chosen seat.
    w.RadioGroupHero->item(2)->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.RadioGroupHero->item(2), Qt::Key_Space);
    QCOMPARE(w.RadioGroupHero->ItemIndex(), 2);
    // The RFI button is the stop just before the hero's group, so the next Tab enters the group
    // from outside.
    w.ButtonRFI->setFocus(Qt::TabFocusReason);
    QTest::keyClick(w.ButtonRFI, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.RadioGroupHero->item(2));
    // One Tab leaves the group without visiting its other seats. The second group has no choice
    // yet, so it is entered at its first seat.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.RadioGroupVill->item(0));
}

void TestWindowLayout::wholeWindowWorksFromTheKeyboard() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;

    // The tree: down to "RFI", open it, down to "EP".
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(nodePath(tree.selectedNode()), QStringLiteral("RFI"));
    // Right opens the group without leaving it; the Down after it steps to its first child.
    QTest::keyClick(&tree, Qt::Key_Right);
    QTest::keyClick(&tree, Qt::Key_Down);
    QCOMPARE(nodePath(tree.selectedNode()), QStringLiteral("RFI > EP"));
    QCOMPARE(shownPicture(w), chartPicture("C1_RFI_EP"));

    // The hero's seat: into the group, down to BU, Space chooses it.
    QCOMPARE(pressTabUntil(w.RadioGroupHero->item(0)), w.RadioGroupHero->item(0));
    // Three steps from seat 0 to seat 3. No seat is chosen yet, so the arrows move only the focus
    // and Space is needed to choose.
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(QApplication::focusWidget(), w.RadioGroupHero->item(3));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space);
    QCOMPARE(w.RadioGroupHero->ItemIndex(), 3);
    // With a seat chosen, the arrows move the choice.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QCOMPARE(w.RadioGroupHero->ItemIndex(), 2);
    // The target follows the chosen seat: 9 is the id of RFI > CO, the node that the button
    // selects below.
    QCOMPARE(TargetRFI, 9);

    // Back to the RFI button; Space presses it, Enter too.
    QCOMPARE(pressTabUntil(w.ButtonRFI, Qt::Key_Backtab), w.ButtonRFI);
    QTest::keyClick(w.ButtonRFI, Qt::Key_Space);
    QCOMPARE(nodePath(tree.selectedNode()), QStringLiteral("RFI > CO"));
    QCOMPARE(QApplication::focusWidget(), w.ButtonRFI);
    // Moves the selection away, so that the check after Return cannot pass on what Space did
    // before.
    clickNode(tree, tree.nodeAt(0));
    QCOMPARE(pressTabUntil(w.ButtonRFI), w.ButtonRFI);
    QTest::keyClick(w.ButtonRFI, Qt::Key_Return);
    QCOMPARE(nodePath(tree.selectedNode()), QStringLiteral("RFI > CO"));

    // The stack depth, then Enter on Push.
    QCOMPARE(pressTabUntil(w.EditPush), w.EditPush);
    // Selects the old text, so that the typed 12 replaces it instead of being added to it.
    QTest::keyClick(w.EditPush, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(w.EditPush, "12");
    QCOMPARE(pressTabUntil(w.ButtonPush), w.ButtonPush);
    QTest::keyClick(w.ButtonPush, Qt::Key_Return);
    // A depth of 12 is answered with the picture for 15BB.
    QCOMPARE(shownPicture(w), chartPicture("CH1_PUSH_PUSH_VS_15BB"));

    // The options.
    QCOMPARE(pressTabUntil(w.CheckBoxResize), w.CheckBoxResize);
    QTest::keyClick(w.CheckBoxResize, Qt::Key_Space);
    QVERIFY(w.cxImageChart->Properties().Stretch);

    // The menu: F10 opens it, the arrows choose, Enter runs the command.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F10);
    QTRY_VERIFY(w.mRangebook->isVisible());
    // Stops as soon as the entry is active. The limit of five keeps a missing entry from looping
    // forever, and the comparison after it reports that case.
    for (int i = 0; i < 5 && w.mRangebook->activeAction() != w.mEnglishLang; ++i)
        QTest::keyClick(w.mRangebook, Qt::Key_Down);
    QCOMPARE(w.mRangebook->activeAction(), w.mEnglishLang);
    QTest::keyClick(w.mRangebook, Qt::Key_Return);
    QTRY_COMPARE(fixture.boxes.boxes.size(), size_t(1));
    QCOMPARE(fixture.boxes.boxes.front().request.text, QStringLiteral("Restart Range Book."));
}

void TestWindowLayout::treeDrawsConnectingLines() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    TSituationTree& tree = *w.TreeViewAction;
    QTreeWidgetItem* leaf = nodeByPath(tree, "RFI > SB");
    // The leaf has to be in sight, or its row would not be in the grabbed picture.
    revealNode(tree, leaf);
    // The viewport is grabbed, not the whole tree, because visualItemRect() gives viewport
    // coordinates.
    const QImage shot = tree.viewport()->grab().toImage();
    const QColor base = tree.palette().color(QPalette::Base);
    // Left of a leaf's label lie its level's column (a line into the node)
    // and its group's column (the line on to the next group): styles that
    // draw expand arrows only leave both empty.
    const QRect row = tree.visualItemRect(leaf);
    const int indent = tree.indentation();
    // Looks through one indentation width over the row's full height; a single pixel that differs
    // from the background counts as drawn.
    const auto drawnIn = [&](int left) {
        for (int x = left; x < left + indent; ++x)
            for (int y = row.top(); y <= row.bottom(); ++y)
                if (shot.pixelColor(x, y) != base)
                    return true;
        return false;
    };
    // First the leaf's own column, then the one further left. With an indentation of 20 and a row
    // starting at 40, these are x 20 to 39 and x 0 to 19.
    QVERIFY(drawnIn(row.left() - indent));
    QVERIFY(drawnIn(row.left() - 2 * indent));
    // A group shows its box, open or closed.
    const QRect group = tree.visualItemRect(nodeByPath(tree, "Push"));
    bool box = false;
    // Scans only the row's middle line, across the column just left of the label.
    for (int x = group.left() - indent; x < group.left(); ++x)
        box = box || shot.pixelColor(x, group.center().y()) != base;
    QVERIFY(box);
}

void TestWindowLayout::onTopSwitchKeepsTheWindowWhereItIs() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QWindow* native = w.windowHandle();
    const WId id = w.winId();
    const QRect placed = w.geometry();
    // Changing a widget's window flags in Qt can hide it and show it again. The spy notices this
    // even if the window is visible again by the time of the checks.
    QSignalSpy visibility(native, &QWindow::visibleChanged);
    // The option is on at the start, so the first click clears it and the second sets it again.
    for (const bool on : {false, true}) {
        QTest::mouseClick(w.CheckBoxOnTop, Qt::LeftButton);
        QCOMPARE(w.CheckBoxOnTop->isChecked(), on);
        QCOMPARE(w.windowFlags().testFlag(Qt::WindowStaysOnTopHint), on);
        QCOMPARE(native->flags().testFlag(Qt::WindowStaysOnTopHint), on);
        QVERIFY(!native->flags().testFlag(Qt::WindowMaximizeButtonHint));
        // The same native window and id must survive both clicks; a window created anew would
        // differ here.
        QCOMPARE(w.windowHandle(), native);
        QCOMPARE(w.winId(), id);
        QCOMPARE(w.geometry(), placed);
        QVERIFY(w.isVisible());
        QVERIFY(w.isActiveWindow());
        QCOMPARE(visibility.count(), 0);
    }
}

void TestWindowLayout::resizeSwitchRedrawsTheSamePicture() {
    WindowFixture fixture;
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    clickNode(*w.TreeViewAction, nodeByPath(*w.TreeViewAction, "RFI > SB"));
    const QImage picture = shownPicture(w);
    QVERIFY(!picture.isNull());
    // An area larger than the picture both ways.
    resizeClientArea(w, TFormMain::kDesignClientSize + picture.size() + QSize(40, 40));
    TChartImage& area = *w.cxImageChart;
    // Without stretching the picture is drawn in its own size, although the area has room for
    // more.
    QCOMPARE(area.drawnRect().size(), picture.size());
    const QImage before = area.grab().toImage();

    QTest::mouseClick(w.CheckBoxResize, Qt::LeftButton);
    QVERIFY(area.Properties().Stretch);
    QVERIFY(area.Properties().Proportional);
    // Only the drawing is scaled; the picture that the control holds keeps its pixels.
    QCOMPARE(pixelsOf(area.picture()), picture);
    const QRect stretched = area.drawnRect();
    QCOMPARE(stretched,
             rb::fitPicture(area.contentsRect().size(), picture.size(), area.Properties()));
    // Keeping the proportions lets the picture grow only until one side reaches the area's edge,
    // so one match is enough.
    QVERIFY(stretched.width() == area.width() || stretched.height() == area.height());
    QVERIFY(area.grab().toImage() != before);

    QTest::mouseClick(w.CheckBoxResize, Qt::LeftButton);
    QVERIFY(!area.Properties().Stretch);
    // Switching back gives the same pixels as before, which shows that the scaled drawing left no
    // trace in the source.
    QCOMPARE(area.grab().toImage(), before);
}

RB_WINDOW_TEST_MAIN(TestWindowLayout)
#include "test_windowlayout.moc"
