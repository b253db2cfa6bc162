#include "app/PlayerCharts.h"

#include "app/ChartImage.h"
#include "app/ErrorDisplay.h"
#include "app/RangeEditor.h"
#include "app/ShownChart.h"
#include "app/uMain.h"
#include "charts/ChartPainting.h"
#include "charts/RangeNotation.h"

#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QShortcut>
#include <QTimer>
#include <QUrl>

TPlayerCharts::TPlayerCharts(TFormMain& window)
    : QObject(&window), window_(window),
      ranges_(rb::PlayerRanges::folderIn(window.ProgramFolder())) {
    setObjectName(QStringLiteral("PlayerCharts"));
    createMenu();
    connect(&ranges_, &rb::PlayerRanges::problemsFound, this, &TPlayerCharts::showProblems);
    connect(&ranges_, &rb::PlayerRanges::reloaded, this, &TPlayerCharts::updateCommands);
    connect(window.shownChart(), &TShownChart::shown, this, &TPlayerCharts::updateCommands);
    updateCommands();
    // Problems found at start are told once the window is on the screen
    // and placed, so that the notice opens over it.
    noticeAtStart_ = !ranges_.problems().empty();
    window.installEventFilter(this);
}

bool TPlayerCharts::eventFilter(QObject* watched, QEvent* event) {
    if (noticeAtStart_ && watched == &window_ && event->type() == QEvent::WindowActivate) {
        noticeAtStart_ = false;
        QTimer::singleShot(0, this, [this] { mRangeProblemsClick(); });
    }
    return QObject::eventFilter(watched, event);
}

TPlayerCharts::~TPlayerCharts() = default;

void TPlayerCharts::onCommand(QAction* action, void (TPlayerCharts::*handler)()) {
    connect(action, &QAction::triggered, this,
            [this, handler] { rbapp::runGuarded([&] { (this->*handler)(); }); });
}

void TPlayerCharts::createMenu() {
    mChart = window_.mChart;
    mEditChart = mChart->addAction(QStringLiteral("Edit chart..."));
    mEditChart->setShortcut(QKeySequence(Qt::Key_F4));
    mCopyRange = mChart->addAction(QStringLiteral("Copy range"));
    mPasteRange = mChart->addAction(QStringLiteral("Paste range..."));
    mChart->addSeparator();
    mExportRanges = mChart->addAction(QStringLiteral("Export built-in ranges"));
    mOpenRangeFolder = mChart->addAction(QStringLiteral("Open range folder"));
    mRangeProblems = mChart->addAction(QStringLiteral("Range file problems..."));
    const std::pair<QObject*, const char*> names[] = {
        {mEditChart, "mEditChart"},
        {mCopyRange, "mCopyRange"},
        {mPasteRange, "mPasteRange"},
        {mExportRanges, "mExportRanges"},
        {mOpenRangeFolder, "mOpenRangeFolder"},
        {mRangeProblems, "mRangeProblems"},
    };
    for (const auto& [component, name] : names)
        component->setObjectName(QString::fromLatin1(name));
    onCommand(mEditChart, &TPlayerCharts::mEditChartClick);
    onCommand(mCopyRange, &TPlayerCharts::mCopyRangeClick);
    onCommand(mPasteRange, &TPlayerCharts::mPasteRangeClick);
    onCommand(mExportRanges, &TPlayerCharts::mExportRangesClick);
    onCommand(mOpenRangeFolder, &TPlayerCharts::mOpenRangeFolderClick);
    onCommand(mRangeProblems, &TPlayerCharts::mRangeProblemsClick);
    // On the picture area only: elsewhere Ctrl+C and Ctrl+V copy and paste text.
    for (const auto& [keys, action] :
         {std::pair{QKeySequence::Copy, mCopyRange}, std::pair{QKeySequence::Paste, mPasteRange}}) {
        auto* shortcut = new QShortcut(keys, window_.cxImageChart);
        shortcut->setContext(Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, action, &QAction::trigger);
    }
    connect(mChart, &QMenu::aboutToShow, this, &TPlayerCharts::updateCommands);
}

void TPlayerCharts::loadChart(rb::IPictureTarget& img, const QString& chart) {
    if (chart.isEmpty())
        return;
    ranges_.reloadIfChanged();
    QImage own;
    try {
        own = ranges_.picture(chart);
    } catch (const rb::ChartRenderError& e) {
        // The built-in picture still shows; the player learns why once.
        if (!undrawable_.contains(chart))
            showProblems({QStringLiteral("%1 cannot be drawn: %2").arg(chart, e.message())});
        undrawable_.insert(chart);
    }
    if (own.isNull())
        PockerObject->LoadPngFromRes(img, chart);
    else
        img.setPicture(own);
    shownChart_ = chart;
    updateCommands();
}

void TPlayerCharts::updateCommands() {
    // Before the first chart nothing asks for the chart book, which keeps
    // reading it out of the start-up.
    // Copy takes the range of the picture on the screen, whatever drew it;
    // an exact push/fold chart is solved, not edited.
    const TShownChart& onScreen = *window_.shownChart();
    const bool shown = !shownChart_.isEmpty();
    const bool editable = shown && onScreen.source() != TShownChart::Source::Exact &&
                          rb::PlayerRanges::isEditable(shownChart_);
    mEditChart->setEnabled(editable);
    mPasteRange->setEnabled(editable);
    mCopyRange->setEnabled(onScreen.range() != nullptr);
    mRangeProblems->setEnabled(!ranges_.problems().empty());
}

TRangeEditor* TPlayerCharts::openEditor() {
    if (!rb::PlayerRanges::isEditable(shownChart_))
        return nullptr;
    if (editor_ && editor_->chart() != shownChart_)
        editor_->close();
    if (!editor_) {
        editor_ = new TRangeEditor(ranges_, shownChart_, &window_);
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

void TPlayerCharts::mPasteRangeClick() {
    if (TRangeEditor* editor = openEditor())
        editor->pasteText(QGuiApplication::clipboard()->text());
}

void TPlayerCharts::mCopyRangeClick() {
    if (const rb::RangeWeights* range = window_.shownChart()->range())
        QGuiApplication::clipboard()->setText(rb::formatRangeText(*range));
}

void TPlayerCharts::chartSaved(const QString& chart) {
    if (chart == shownChart_)
        loadChart(*window_.cxImageChart, chart);
}

void TPlayerCharts::mExportRangesClick() {
    const rb::PlayerRanges::ExportResult result = ranges_.exportBuiltIn();
    QString text = result.written.isEmpty()
                       ? QStringLiteral("Every built-in range file is in %1 already.")
                             .arg(QDir::toNativeSeparators(ranges_.folder()))
                       : QStringLiteral("Written into %1: %2.")
                             .arg(QDir::toNativeSeparators(ranges_.folder()),
                                  result.written.join(QStringLiteral(", ")));
    if (!result.written.isEmpty() && !result.kept.isEmpty())
        text +=
            QStringLiteral("\nLeft as they were: %1.").arg(result.kept.join(QStringLiteral(", ")));
    if (!result.leftOut.isEmpty())
        text += QStringLiteral("\nWritten as comments, as your files give them already: %1.")
                    .arg(result.leftOut.join(QStringLiteral(", ")));
    rbapp::showMessageBox(&window_, {rbapp::BoxIcon::Information,
                                     QStringLiteral("Export built-in ranges"), text, false});
}

void TPlayerCharts::mOpenRangeFolderClick() {
    QDir().mkpath(ranges_.folder());
    QDesktopServices::openUrl(QUrl::fromLocalFile(ranges_.folder()));
}

void TPlayerCharts::mRangeProblemsClick() {
    QStringList messages;
    for (const rb::RangeProblem& problem : ranges_.problems())
        messages << problem.message;
    if (!messages.isEmpty())
        showProblems(messages);
}

// One notice, not modal, kept up to date: the player reads it when it suits
// and goes on choosing charts meanwhile.
void TPlayerCharts::showProblems(const QStringList& messages) {
    if (!problemsBox_) {
        problemsBox_ = new QMessageBox(QMessageBox::Warning, QStringLiteral("Range files"),
                                       QString(), QMessageBox::Ok, &window_);
        problemsBox_->setObjectName(QStringLiteral("RangeProblemsBox"));
        problemsBox_->setAttribute(Qt::WA_DeleteOnClose);
        problemsBox_->setWindowModality(Qt::NonModal);
        problemsBox_->setText(QStringLiteral("Some entries of the range files cannot be used; "
                                             "their charts show the built-in ranges."));
    }
    problemsBox_->setInformativeText(messages.join(u'\n'));
    if (!window_.isVisible())
        return;
    problemsBox_->show();
    problemsBox_->raise();
}
