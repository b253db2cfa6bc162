/*
 * Connects the player's range files with the picture area and the chart menu. loadChart is the way
 * in for a picture: it draws the player's version or falls back on the built-in one, remembers the
 * chart's name and refreshes the commands, which act on that name. Edits come back through
 * chartSaved, which loads the chart again if it is the one shown. Finished readings of the folder
 * arrive in readingDone, which forgets old drawing failures and refreshes the commands and the
 * notice. Problems from the files and from drawing share one notice, which is held back until the
 * window is visible.
 */
#include "app/PlayerCharts.h"

#include "app/ChartImage.h"
#include "app/ChartWindow.h"
#include "app/ErrorDisplay.h"
#include "app/RangeEditor.h"
#include "app/ShownChart.h"
#include "charts/ChartPainting.h"
#include "core/Tables.h"
#include "engine/uRangebookObject.h"
#include "hands/RangeNotation.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

// The menu has to exist before updateCommands runs, directly or through a signal: the action
// pointers have no value until createMenu sets them.
TPlayerCharts::TPlayerCharts(TChartWindow& window)
    : QObject(&window), window_(window), ranges_(rb::PlayerRanges::folderIn(window.programFolder()),
                                                 rb::PlayerRanges::FirstReading::InBackground) {
    setObjectName(QStringLiteral("PlayerCharts"));
    createMenu();
    connect(&ranges_, &rb::PlayerRanges::problemsFound, this, &TPlayerCharts::tellProblems);
    connect(&ranges_, &rb::PlayerRanges::reloaded, this, &TPlayerCharts::readingDone);
    connect(&window.shownChart(), &TShownChart::shown, this, &TPlayerCharts::updateCommands);
    updateCommands();
    window.window().installEventFilter(this);
}

// Problems found before the window is on the screen are told once it is
// there and placed, so that the notice opens over it.
bool TPlayerCharts::eventFilter(QObject* watched, QEvent* event) {
    // The flag is cleared before the call is queued, so a second activation does not queue
    // another. The zero timer lets the activation finish first, and the event itself is passed on.
    if (noticeWaiting_ && watched == &window_.window() && event->type() == QEvent::WindowActivate) {
        noticeWaiting_ = false;
        QTimer::singleShot(0, this, [this] { tellProblems(); });
    }
    return QObject::eventFilter(watched, event);
}

// A new reading may have mended a chart that failed to draw, so the failures are forgotten; a
// chart that fails again is reported again.
void TPlayerCharts::readingDone() {
    undrawable_.clear();
    drawProblems_.clear();
    updateCommands();
    // A chart shown before the first reading was complete shows the
    // built-in range; it follows the player's at once.
    if (!readOnce_ && !shownChart_.isEmpty() &&
        window_.picture().picture().cacheKey() == loadedPicture_)
        loadChart(window_.picture(), shownChart_);
    readOnce_ = true;
    updateNotice();
}

TPlayerCharts::~TPlayerCharts() = default;

// The handlers may throw, as mOpenRangeFolderClick does, so each runs inside runGuarded rather
// than straight from Qt's signal delivery.
void TPlayerCharts::onCommand(QAction* action, void (TPlayerCharts::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { rbapp::runGuarded([&] { (this->*handler)(); }); });
}

void TPlayerCharts::createMenu() {
    mChart = &window_.chartMenu();
    mEditChart = mChart->addAction(QStringLiteral("Edit chart..."));
    mEditChart->setShortcut(QKeySequence(Qt::Key_F4));
    mEditDecision = mChart->addAction(QStringLiteral("Edit decision..."));
    mEditDecision->setShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F4));
    mCopyRange = mChart->addAction(QStringLiteral("Copy range"));
    mPasteRange = mChart->addAction(QStringLiteral("Paste range..."));
    mChart->addSeparator();
    mExportRanges = mChart->addAction(QStringLiteral("Export built-in ranges"));
    mOpenRangeFolder = mChart->addAction(QStringLiteral("Open range folder"));
    mRangeProblems = mChart->addAction(QStringLiteral("Range file problems..."));
    const std::pair<QObject*, const char*> names[] = {
        {mEditChart, "mEditChart"},         {mEditDecision, "mEditDecision"},
        {mCopyRange, "mCopyRange"},         {mPasteRange, "mPasteRange"},
        {mExportRanges, "mExportRanges"},   {mOpenRangeFolder, "mOpenRangeFolder"},
        {mRangeProblems, "mRangeProblems"},
    };
    for (const auto& [component, name] : names)
        component->setObjectName(QString::fromLatin1(name));
    onCommand(mEditChart, &TPlayerCharts::mEditChartClick);
    onCommand(mEditDecision, &TPlayerCharts::mEditDecisionClick);
    onCommand(mCopyRange, &TPlayerCharts::mCopyRangeClick);
    onCommand(mPasteRange, &TPlayerCharts::mPasteRangeClick);
    onCommand(mExportRanges, &TPlayerCharts::mExportRangesClick);
    onCommand(mOpenRangeFolder, &TPlayerCharts::mOpenRangeFolderClick);
    onCommand(mRangeProblems, &TPlayerCharts::mRangeProblemsClick);
    // On the picture area only: elsewhere Ctrl+C and Ctrl+V copy and paste text.
    for (const auto& [keys, action] :
         {std::pair{QKeySequence::Copy, mCopyRange}, std::pair{QKeySequence::Paste, mPasteRange}}) {
        // The shortcut triggers the menu's action instead of calling the handler, so the key does
        // nothing while the command is disabled and gets the same guard as a click.
        auto* shortcut = new QShortcut(keys, &window_.picture());
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
    }
    connect(mChart, &QMenu::aboutToShow, this, &TPlayerCharts::updateCommands);
}

// The name is recorded after the picture is in place: if the built-in picture cannot be loaded and
// an error is thrown, shownChart_ and the commands keep to the former chart.
void TPlayerCharts::loadChart(rb::IPictureTarget& img, const QString& chart) {
    if (chart.isEmpty())
        return;
    // Asked before drawing, so that files changed since the last look are noticed whenever a chart
    // is put up.
    ranges_.reloadIfChanged();
    QImage own;
    try {
        own = ranges_.picture(chart);
    } catch (const rb::ChartRenderError& e) {
        // The built-in picture still shows; the player learns why once.
        if (!undrawable_.contains(chart)) {
            drawProblems_ << QStringLiteral("%1 cannot be drawn: %2").arg(chart, e.message());
            QTimer::singleShot(0, this, &TPlayerCharts::tellProblems);
        }
        undrawable_.insert(chart);
    }
    // The image is null both when picture() gives none and when drawing threw, so both cases end
    // with the built-in picture.
    if (own.isNull())
        window_.engine()->LoadPngFromRes(img, chart);
    else
        img.setPicture(own);
    shownChart_ = chart;
    // Another target may be given as well; its picture says nothing about the window's area, so
    // the key is left as it was.
    if (&img == &window_.picture())
        loadedPicture_ = window_.picture().picture().cacheKey();
    updateCommands();
}

void TPlayerCharts::updateCommands() {
    // Before the first chart nothing asks for the chart book, which keeps
    // reading it out of the start-up.
    // Copy takes the range of the picture on the screen, whatever drew it;
    // an exact push/fold chart is solved, not edited.
    const TShownChart& onScreen = window_.shownChart();
    const bool shown = !shownChart_.isEmpty();
    // The order of the conditions matters: with no chart shown the test stops before isEditable is
    // called.
    const bool editable = shown && onScreen.source() != TShownChart::Source::Exact &&
                          rb::PlayerRanges::isEditable(shownChart_);
    mEditChart->setEnabled(editable);
    // A decision needs a situation whose row names this chart; shownSituation gives 0 when there
    // is none, and the chart can then be edited only by itself.
    mEditDecision->setEnabled(editable && shownSituation() > 0);
    mPasteRange->setEnabled(editable);
    mCopyRange->setEnabled(onScreen.range() != nullptr);
    mRangeProblems->setEnabled(hasProblems());
}

// Returns null when the shown chart cannot be edited, so callers have to test the result. An
// editor already open on the same chart is brought to the front with its unsaved work, not
// replaced.
TRangeEditor* TPlayerCharts::openEditor() {
    if (!rb::PlayerRanges::isEditable(shownChart_))
        return nullptr;
    if (editor_ && editor_->chart() != shownChart_)
        editor_->close();
    if (!editor_) {
        editor_ = new TRangeEditor(ranges_, shownChart_, &window_.window());
        editor_->setAttribute(Qt::WA_DeleteOnClose);
        editor_->setWindowModality(Qt::WindowModal);
        connect(editor_, &TRangeEditor::chartSaved, this, &TPlayerCharts::chartSaved);
    }
    editor_->show();
    editor_->raise();
    editor_->activateWindow();
    return editor_;
}

void TPlayerCharts::mEditChartClick() {
    openEditor();
}

// The first row naming the chart decides. 0 serves as "none", so callers treat only positive
// numbers as situations.
int TPlayerCharts::shownSituation() const {
    for (const rb::SituationRow& row : rb::situationRows()) {
        if (shownChart_ == QLatin1StringView(row.chart))
            return row.id;
    }
    return 0;
}

void TPlayerCharts::mEditDecisionClick() {
    const int situation = shownSituation();
    // Tested here too, since the method is public and can be called without going through the
    // menu's disabled command.
    if (situation <= 0 || !rb::PlayerRanges::isEditable(shownChart_))
        return;
    if (decisionEditor_)
        decisionEditor_->close();
    decisionEditor_ = new TDecisionEditor(ranges_, situation, &window_.window());
    decisionEditor_->setAttribute(Qt::WA_DeleteOnClose);
    decisionEditor_->setWindowModality(Qt::WindowModal);
    // The chart's name is read when the signal comes, not when the editor opens, so chartSaved
    // finds it equal to the shown one and redraws the picture.
    connect(decisionEditor_, &TDecisionEditor::decisionSaved, this,
            [this] { chartSaved(shownChart_); });
    decisionEditor_->show();
    decisionEditor_->raise();
    decisionEditor_->activateWindow();
}

// The text becomes an unsaved step in the editor; no file is written until the player saves there.
void TPlayerCharts::mPasteRangeClick() {
    if (TRangeEditor* editor = openEditor())
        editor->pasteText(QGuiApplication::clipboard()->text());
}

void TPlayerCharts::mCopyRangeClick() {
    // With no range on the screen the clipboard keeps what it holds.
    if (const rb::RangeWeights* range = window_.shownChart().range())
        QGuiApplication::clipboard()->setText(rb::formatRangeText(*range));
}

// A chart that is not the shown one needs no redrawing: loadChart will draw it from the files when
// it is next asked for.
void TPlayerCharts::chartSaved(const QString& chart) {
    if (chart == shownChart_)
        loadChart(window_.picture(), chart);
}

void TPlayerCharts::mExportRangesClick() {
    const rb::PlayerRanges::ExportResult result = ranges_.exportBuiltIn();
    QString text = result.written.isEmpty()
                       ? QStringLiteral("Every built-in range file is in %1 already.")
                             .arg(QDir::toNativeSeparators(ranges_.folder()))
                       : QStringLiteral("Written into %1: %2.")
                             .arg(QDir::toNativeSeparators(ranges_.folder()),
                                  result.written.join(QStringLiteral(", ")));
    // The kept files are listed only beside written ones. When nothing was written, the first
    // sentence has already said that every file is there.
    if (!result.written.isEmpty() && !result.kept.isEmpty())
        text +=
            QStringLiteral("\nLeft as they were: %1.").arg(result.kept.join(QStringLiteral(", ")));
    if (!result.leftOut.isEmpty())
        text += QStringLiteral("\nWritten as comments, as your files give them already: %1.")
                    .arg(result.leftOut.join(QStringLiteral(", ")));
    rbapp::showMessageBox(
        &window_.window(),
        {rbapp::BoxIcon::Information, QStringLiteral("Export built-in ranges"), text, false});
}

// Why a folder cannot be made: what stands in the way, or the folder
// above that cannot be written.
static QString whyNotMade(const QString& folder) {
    const QFileInfo info(folder);
    // A link whose target is gone does not "exist" for QFileInfo, yet it occupies the name, so it
    // is asked about separately.
    if (info.exists() || info.isSymLink())
        return QStringLiteral("%1 is there, and it is not a folder")
            .arg(QDir::toNativeSeparators(folder));
    QString above = info.absolutePath();
    // Climbs to the nearest folder that exists. For /a/b/c with only /a present it starts at /a/b
    // and stops at /a. The root is its own parent, which ends the loop even if it is missing, as
    // an absent drive is.
    while (!QFileInfo(above).exists() && QFileInfo(above).absolutePath() != above)
        above = QFileInfo(above).absolutePath();
    if (!QFileInfo(above).isDir())
        return QStringLiteral("%1 is not a folder").arg(QDir::toNativeSeparators(above));
    return QStringLiteral("%1 cannot be written").arg(QDir::toNativeSeparators(above));
}

void TPlayerCharts::mOpenRangeFolderClick() {
    const QString folder = ranges_.folder();
    // mkpath also succeeds when the folder is there already, so this makes it on first use and
    // otherwise changes nothing.
    if (!QDir().mkpath(folder))
        throw rb::PlayerRangesError(QStringLiteral("The range folder %1 could not be made: %2")
                                        .arg(QDir::toNativeSeparators(folder), whyNotMade(folder)));
    if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
        throw rb::PlayerRangesError(
            QStringLiteral("No program to open folders is set up; the range folder is %1")
                .arg(QDir::toNativeSeparators(folder)));
}

void TPlayerCharts::mRangeProblemsClick() {
    tellProblems();
}

bool TPlayerCharts::hasProblems() const {
    return !ranges_.problems().empty() || !drawProblems_.isEmpty();
}

// The notice, with the current problems; shown without taking the focus.
void TPlayerCharts::tellProblems() {
    if (!hasProblems())
        return;
    if (!window_.window().isVisible()) {
        // Nothing is lost by returning: eventFilter calls again at the window's next activation,
        // and the problems are read afresh then.
        noticeWaiting_ = true;
        return;
    }
    // Noted before a notice is made: one that is already open stays where the player has moved it,
    // and only a new one is placed.
    const bool placed = notice_;
    if (!notice_) {
        notice_ = new TRangeProblemsNotice(&window_.window());
        notice_->setAttribute(Qt::WA_DeleteOnClose);
    }
    // Filled before it is placed, because placeNotice measures the notice by its contents.
    updateNotice();
    if (!placed)
        placeNotice();
    notice_->show();
    notice_->raise();
}

// Beside the window where the screen has room, else in the screen's corner
// farthest from it: the player keeps the tree and the chart in view.
void TPlayerCharts::placeNotice() {
    notice_->adjustSize();
    // A notice not yet shown may have a frame smaller than it wants, so the larger of frame and
    // hint is taken in each direction.
    const QSize size = notice_->frameGeometry().size().expandedTo(notice_->sizeHint());
    const QRect frame = window_.window().frameGeometry();
    const QScreen* screen = window_.window().screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    constexpr int gap = 8;
    // Tried in order: right, left, below, above. With a window covering 100 to 899 across, a
    // notice 300 wide would start at 907 and end at 1206, and is taken if the screen holds that
    // and its height too.
    const QPoint candidates[] = {
        {frame.right() + gap, frame.top()},
        {frame.left() - gap - size.width(), frame.top()},
        {frame.left(), frame.bottom() + gap},
        {frame.left(), frame.top() - gap - size.height()},
    };
    for (const QPoint& at : candidates) {
        if (area.contains(QRect(at, size))) {
            notice_->move(at);
            return;
        }
    }
    const QPoint centre = frame.center();
    // Each direction is settled by itself: a window whose centre lies left of the screen's centre
    // sends the notice to the right edge, any other to the left, and likewise for top and bottom.
    const int x = centre.x() < area.center().x() ? area.right() - size.width() : area.left();
    const int y = centre.y() < area.center().y() ? area.bottom() - size.height() : area.top();
    // A notice larger than the free area would start outside it; the lower bound keeps its top
    // left corner in view.
    notice_->move(std::max(area.left(), x), std::max(area.top(), y));
}

// The notice follows the files: it shows what is wrong now, and goes when
// nothing is.
void TPlayerCharts::updateNotice() {
    if (!notice_)
        return;
    if (!hasProblems()) {
        notice_->close();
        return;
    }
    TRangeProblemsNotice::Problems problems;
    for (const rb::RangeProblem& problem : ranges_.problems()) {
        problems.messages << problem.message;
        problems.files << problem.files;
    }
    for (const QString& message : drawProblems_) {
        problems.messages << message;
        // A chart that could not be drawn has no file to name, so an empty list goes in with its
        // message.
        problems.files << QStringList();
    }
    problems.unlisted = ranges_.unlistedProblems();
    notice_->setProblems(problems);
}
