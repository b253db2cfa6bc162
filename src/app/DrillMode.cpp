#include "app/DrillMode.h"

#include "app/AnchoredArea.h"
#include "app/DrillView.h"
#include "app/ErrorDisplay.h"
#include "app/ExactPushFoldMode.h"
#include "app/PlayerCharts.h"
#include "app/uFormStorage.h"
#include "app/uMain.h"
#include "charts/ChartPainting.h"
#include "charts/PlayerRanges.h"
#include "core/Tables.h"

#include <QAction>
#include <QFileInfo>
#include <QMenu>

namespace {

// The note of a chart in the notes' language, as the window shows it.
QString noteOfNode(int nodeId) {
    const rb::SituationRow* row = rb::situationById(nodeId);
    if (!row || !PockerObject)
        return {};
    return PockerObject->LoadFromIniFile(PockerObject->Language(), QLatin1StringView(row->noteKey),
                                         QString());
}

} // namespace

TDrillMode::TDrillMode(TFormMain& window) : QObject(&window), window_(window) {
    command_ = window.mChart->addAction(QStringLiteral("Drill"));
    command_->setObjectName(QStringLiteral("mDrill"));
    command_->setShortcut(QKeySequence(Qt::Key_F6));
    command_->setCheckable(true);
    connect(command_, &QAction::triggered, this,
            [this](bool on) { rbapp::runGuarded([&] { setOn(on); }); });
}

bool TDrillMode::isOn() const {
    return view_ && view_->isVisible();
}

void TDrillMode::setOn(bool on) {
    command_->setChecked(on);
    if (on == isOn())
        return;
    if (on)
        enter();
    else
        leave();
}

TDrillView* TDrillMode::createView() {
    rb::PlayerRanges& ranges = window_.playerCharts()->ranges();
    TDrillSources sources;
    sources.ranges = ranges.effectiveRangeLookup();
    // The player's picture where a range file replaces the chart, else the
    // compiled-in one; the window's picture area is left as it is.
    sources.loadPicture = [&ranges](rb::IPictureTarget& target, const QString& chart) {
        QImage own;
        try {
            own = ranges.picture(chart);
        } catch (const rb::ChartRenderError&) {
            // The window tells the player why when it shows the chart.
        }
        if (own.isNull())
            PockerObject->LoadPngFromRes(target, chart);
        else
            target.setPicture(own);
    };
    sources.noteOf = noteOfNode;
    // The exact spots are solved at the table the Push/Fold menu sets, read
    // at each hand so that a change there counts from the next one.
    const TExactPushFoldMode* exact = window_.exactPushFold();
    sources.exactTable = [exact] {
        return rb::drill::ExactTable{exact->tableSetup(), exact->ante()};
    };
    sources.noteLanguage = [] {
        return PockerObject && PockerObject->notesInRussian() ? NoteLanguage::Russian
                                                              : NoteLanguage::English;
    };
    const QString storage = window_.JvFormStorageMain->FileName();
    sources.scoreFile =
        QFileInfo(storage).absolutePath() + QStringLiteral("/") + rb::drill::kScoreFileName;
    auto* view = new TDrillView(std::move(sources), window_.ClientArea());
    window_.ClientArea()->place(view, QRect(QPoint(0, 0), TFormMain::kDesignClientSize),
                                Anchors(Anchor::Left) | Anchor::Top | Anchor::Right |
                                    Anchor::Bottom);
    connect(view, &TDrillView::leaveRequested, this, [this] { setOn(false); });
    connect(&ranges, &rb::PlayerRanges::reloaded, view,
            [view, &ranges] { view->setRanges(ranges.effectiveRangeLookup()); });
    return view;
}

void TDrillMode::enter() {
    if (!view_)
        view_ = createView();
    sizeBefore_ = window_.size();
    if (drillSize_.isValid() && !window_.isMaximized() && !window_.isFullScreen())
        window_.resize(window_.size().expandedTo(drillSize_));
    view_->setGeometry(window_.ClientArea()->rect());
    view_->raise();
    view_->show();
    view_->start();
}

void TDrillMode::leave() {
    if (!window_.isMaximized() && !window_.isFullScreen()) {
        // A size the player gave the drill is the drill's next time.
        if (window_.size() != sizeBefore_)
            drillSize_ = window_.size();
        window_.resize(sizeBefore_);
    }
    view_->hide();
}
