#pragma once
// Shared by the window tests: the real main window over a notes file in a
// temporary program folder, message boxes recorded instead of shown, and
// the player's ways of reaching a node of the situation tree.

#include "TestSupport.h"
#include "app/AcceleratorLetters.h"
#include "app/Application.h"
#include "app/ChartImage.h"
#include "app/ErrorDisplay.h"
#include "app/RadioGroup.h"
#include "app/SituationTree.h"
#include "app/uMain.h"
#include "core/PictureLanguage.h"
#include "core/Tables.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <vector>

// Each window test program runs under the program's own application object,
// so errors take the road they take in the program.
#define RB_WINDOW_TEST_MAIN(TestObject)                                                            \
    int main(int argc, char* argv[]) {                                                             \
        rbapp::TApplication app(argc, argv);                                                       \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                   \
        TestObject test;                                                                           \
        QTEST_SET_MAIN_SOURCE_PATH                                                                 \
        return QTest::qExec(&test, argc, argv);                                                    \
    }

namespace rbtest {

struct RecordedBox {
    QWidget* owner;
    rbapp::MessageBoxRequest request;
};

// While alive, message boxes are recorded instead of shown.
class BoxRecorder {
public:
    BoxRecorder() {
        rbapp::setBoxPresenter([this](QWidget* owner, const rbapp::MessageBoxRequest& request) {
            boxes.push_back({owner, request});
        });
    }
    ~BoxRecorder() { rbapp::setBoxPresenter({}); }
    BoxRecorder(const BoxRecorder&) = delete;
    BoxRecorder& operator=(const BoxRecorder&) = delete;

    std::vector<RecordedBox> boxes;
};

// The main window over a notes file of its own.
class WindowFixture {
public:
    explicit WindowFixture(const QString& currentLang = kEnglish) {
        writeFile(notesPath(), notesFileText(currentLang));
        window = std::make_unique<TFormMain>(folder.path());
    }

    QString notesPath() const { return folder.filePath(QStringLiteral("Rangebok.ini")); }

    // Shows the window as the player meets it: active, focus on the tree.
    [[nodiscard]] bool show() {
        window->show();
        window->activateWindow();
        return QTest::qWaitForWindowActive(window.get());
    }

    TFormMain& w() { return *window; }

    QTemporaryDir folder;
    BoxRecorder boxes;
    std::unique_ptr<TFormMain> window;
};

// A control of the window by its design name, which is its object name; the
// window itself by its own.
inline QWidget* controlNamed(TFormMain& w, const QString& name) {
    return name == w.objectName() ? &w : w.findChild<QWidget*>(name);
}

inline QString nodePath(const QTreeWidgetItem* node) {
    QString path = node->text(0);
    for (const QTreeWidgetItem* up = node->parent(); up; up = up->parent())
        path = up->text(0) + QStringLiteral(" > ") + path;
    return path;
}

inline QTreeWidgetItem* nodeByPath(const TSituationTree& tree, const QString& path) {
    for (int i = 0; i < tree.nodeCount(); ++i) {
        if (nodePath(tree.nodeAt(i)) == path)
            return tree.nodeAt(i);
    }
    return nullptr;
}

// The node's row on screen, after opening its groups and scrolling to it.
inline QPoint revealNode(TSituationTree& tree, QTreeWidgetItem* node) {
    for (QTreeWidgetItem* group = node->parent(); group; group = group->parent())
        group->setExpanded(true);
    tree.scrollToItem(node);
    return tree.visualItemRect(node).center();
}

inline void clickNode(TSituationTree& tree, QTreeWidgetItem* node,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QPoint row = revealNode(tree, node);
    QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, row);
}

// The random number shown: a mark put in place before an action stays when
// the action draws no number.
inline void markNumber(TFormMain& window) {
    window.LabelRnd->setText(QStringLiteral("-"));
}

inline bool numberDrawn(const TFormMain& window) {
    bool ok = false;
    const int number = window.LabelRnd->text().toInt(&ok);
    return ok && number >= 1 && number <= 100;
}

// Pictures are compared by their pixels, whatever format the decoder gave.
inline QImage pixelsOf(const QImage& picture) {
    return picture.convertToFormat(QImage::Format_ARGB32);
}

// The pictures a window shows with the notes of a language: English with
// the English notes, Russian with the others.
inline rb::PictureLanguage picturesWith(const QString& notesLanguage) {
    return notesLanguage == kEnglish ? rb::PictureLanguage::English : rb::PictureLanguage::Russian;
}

// A compiled-in picture, as the window over notes of a language shows it.
inline QImage chartPicture(const QString& name, const QString& notesLanguage = kEnglish) {
    QImage picture;
    picture.load(rb::chartResourcePath(picturesWith(notesLanguage), name), "PNG");
    return pixelsOf(picture);
}

// What the picture area holds.
inline QImage shownPicture(const TFormMain& window) {
    return pixelsOf(window.cxImageChart->picture());
}

// What a situation shows, by its node id.
inline QString expectedNote(int nodeId, const QString& language = kEnglish) {
    return noteText(language, QString::fromLatin1(rb::situationById(nodeId)->noteKey));
}

inline QImage expectedPicture(int nodeId, const QString& notesLanguage = kEnglish) {
    return chartPicture(QString::fromLatin1(rb::situationById(nodeId)->chart), notesLanguage);
}

// Shows a chart first, so that what a later action leaves alone can be seen.
inline void showRfiEp(TFormMain& window) {
    clickNode(*window.TreeViewAction,
              nodeByPath(*window.TreeViewAction, QStringLiteral("RFI > EP")));
}

inline void typeStackDepth(TFormMain& window, const QString& text) {
    window.EditPush->clear();
    QTest::keyClicks(window.EditPush, text);
}

} // namespace rbtest
