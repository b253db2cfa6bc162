/*
 * Lays the drill's view over the main window's client area and takes it away again, looking after
 * the window's size on both ways. The view is made the first time the drill is entered and kept
 * from then on, merely hidden between visits. It gets all it needs from the window through the
 * callbacks of TDrillSources, so the charts, notes, language and table are looked up when the
 * drill wants them. Window size and stack range pass through the window's stored state; a range
 * restored before the view exists waits in keptStackRange_.
 */
#include "app/DrillMode.h"

#include "app/AnchoredArea.h"
#include "app/ChartWindow.h"
#include "app/DrillView.h"
#include "app/ErrorDisplay.h"
#include "app/ExactPushFoldMode.h"
#include "charts/ChartPainting.h"
#include "charts/PlayerRanges.h"
#include "core/Tables.h"
#include "core/WindowLayout.h"
#include "engine/uRangebookObject.h"

#include <QAction>
#include <QMenu>

namespace {

// The note of a chart in the notes' language, as the window shows it.
QString noteOfNode(const rb::TPockerObject* engine, int nodeId) {
    const rb::SituationRow* row = rb::situationById(nodeId);
    // An unknown situation or a window without an engine gives an empty note, which the drill
    // leaves out of its explanation.
    if (!row || !engine)
        return {};
    return engine->LoadFromIniFile(engine->Language(), QLatin1StringView(row->noteKey), QString());
}

} // namespace

TDrillMode::TDrillMode(TChartWindow& window, rb::PlayerRanges& ranges,
                       const TExactPushFoldMode& exactPushFold)
    : QObject(&window), window_(window), ranges_(ranges), exactPushFold_(exactPushFold) {
    command_ = window.chartMenu().addAction(QStringLiteral("Drill"));
    command_->setObjectName(QStringLiteral("mDrill"));
    command_->setShortcut(QKeySequence(Qt::Key_F6));
    command_->setCheckable(true);
    // triggered comes from the player's click or key and not from setChecked(), so setOn() can set
    // the tick without being called again.
    connect(command_, &QAction::triggered, this,
            [this](bool on) { rbapp::runGuarded([&] { setOn(on); }); });
    window.keepInStorage({[this](const rb::RestoredFormState& stored) {
                              if (stored.drillSize)
                                  setDrillSize(*stored.drillSize);
                              if (stored.drillStacks)
                                  keptStackRange_ = rb::drill::readStackRange(*stored.drillStacks);
                          },
                          [this](rb::FormState& state) {
                              state.drillSize = drillSize();
                              if (const auto range = stackRange())
                                  state.drillStacks = rb::drill::stackRangeText(*range);
                          }});
}

// Once the view exists its range is the current one, and keptStackRange_ is no longer looked at.
std::optional<rb::drill::StackRange> TDrillMode::stackRange() const {
    if (view_)
        return view_->stackRange();
    return keptStackRange_;
}

bool TDrillMode::isOn() const {
    return view_ && view_->isVisible();
}

void TDrillMode::setOn(bool on) {
    // The tick is set before the early return because the drill is also left from inside the view,
    // and the menu must follow then too. A click has already switched it, which makes this
    // harmless.
    command_->setChecked(on);
    if (on == isOn())
        return;
    if (on)
        enter();
    else
        leave();
}

TDrillView* TDrillMode::createView() {
    rb::PlayerRanges& ranges = ranges_;
    TChartWindow& window = window_;
    TDrillSources sources;
    sources.ranges = ranges.effectiveRangeLookup();
    // The player's picture where a range file replaces the chart, else the
    // compiled-in one; the window's picture area is left as it is.
    sources.loadPicture = [&ranges, &window](rb::IPictureTarget& target, const QString& chart) {
        QImage own;
        try {
            // A failed drawing leaves the image null, which falls through to the compiled-in
            // picture below.
            own = ranges.picture(chart);
        } catch (const rb::ChartRenderError&) {
            // The window tells the player why when it shows the chart.
        }
        if (own.isNull())
            window.engine()->LoadPngFromRes(target, chart);
        else
            target.setPicture(own);
    };
    sources.noteOf = [&window](int nodeId) { return noteOfNode(window.engine(), nodeId); };
    // The exact spots are solved at the table the Push/Fold menu sets, read
    // at each hand so that a change there counts from the next one.
    const TExactPushFoldMode* exact = &exactPushFold_;
    sources.exactTable = [exact] {
        return rb::drill::ExactTable{exact->tableSetup(), exact->ante()};
    };
    sources.noteLanguage = [&window] {
        const rb::TPockerObject* engine = window.engine();
        return engine ? engine->pictureLanguage() : NoteLanguage::Russian;
    };
    sources.scoreFile = window.storageFolder() + QStringLiteral("/") + rb::drill::kScoreFileName;
    auto* view = new TDrillView(std::move(sources), &window.clientArea());
    window.clientArea().place(view, QRect(QPoint(0, 0), rb::kDesignClientSize),
                              Anchors(Anchor::Left) | Anchor::Top | Anchor::Right | Anchor::Bottom);
    connect(view, &TDrillView::leaveRequested, this, [this] { setOn(false); });
    // The view holds a lookup of its own, so each reload has to hand it a new one.
    connect(&ranges, &rb::PlayerRanges::reloaded, view,
            [view, &ranges] { view->setRanges(ranges.effectiveRangeLookup()); });
    // showStackRange() sets the field without dealing; setStackRange() would switch to the exact
    // group and deal a hand before enter() has started the view.
    if (keptStackRange_)
        view->showStackRange(*keptStackRange_);
    return view;
}

void TDrillMode::enter() {
    if (!view_)
        view_ = createView();
    QWidget& window = window_.window();
    // Must be read before the resize below, as leave() goes back to this size.
    sizeBefore_ = window.size();
    // Each dimension grows separately and none shrinks: a window of 900 by 600 with a drill size
    // of 800 by 700 becomes 900 by 700. A maximized or full-screen window is left alone.
    if (drillSize_.isValid() && !window.isMaximized() && !window.isFullScreen())
        window.resize(window.size().expandedTo(drillSize_));
    view_->setGeometry(window_.clientArea().rect());
    view_->raise();
    view_->show();
    // Each entry starts the view again, which reads the score file and deals a new hand.
    view_->start();
}

void TDrillMode::leave() {
    QWidget& window = window_.window();
    if (!window.isMaximized() && !window.isFullScreen()) {
        // A size the player gave the drill is the drill's next time.
        if (window.size() != sizeBefore_)
            drillSize_ = window.size();
        window.resize(sizeBefore_);
    }
    view_->hide();
}
