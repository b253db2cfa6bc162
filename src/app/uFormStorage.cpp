#include "app/uFormStorage.h"

#include "app/ChartImage.h"
#include "app/DrillMode.h"
#include "app/ExactPushFoldMode.h"
#include "app/uMain.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QWindow>

#include <vector>

namespace {

QString storagePath(const QString& programFolder) {
    const QString folder =
        programFolder.isEmpty() ? QCoreApplication::applicationDirPath() : programFolder;
    return QDir(folder).filePath(rb::TAppIniStorage::kFileName);
}

std::vector<QRect> screenRects() {
    std::vector<QRect> rects;
    for (const QScreen* screen : QGuiApplication::screens())
        rects.push_back(screen->geometry());
    return rects;
}

int pixelsPerInch(const QWidget& window) {
    const QScreen* screen = window.screen();
    return screen ? qRound(screen->logicalDotsPerInch()) : 0;
}

} // namespace

TFormStorage::TFormStorage(TFormMain& form, const QString& programFolder)
    : form_(form), storage_(storagePath(programFolder)) {}

TFormStorage::~TFormStorage() {
    if (!saved_)
        Save();
    // A read-only file or an unwritable folder simply keeps the old state.
    storage_.Flush();
}

void TFormStorage::Restore() {
    const rb::RestoredFormState stored = rb::readFormState(storage_);
    if (stored.placement)
        restorePlacement(*stored.placement);
    // A check box set to a new state runs its click handler, so the stored
    // choice takes effect as if the player had clicked.
    if (stored.onTop)
        form_.CheckBoxOnTop->setChecked(*stored.onTop);
    if (stored.pushText)
        form_.EditPush->setText(*stored.pushText);
    rb::FitSettings settings = form_.cxImageChart->Properties();
    settings.Center = stored.center.value_or(settings.Center);
    settings.Proportional = stored.proportional.value_or(settings.Proportional);
    settings.Stretch = stored.stretch.value_or(settings.Stretch);
    form_.cxImageChart->setProperties(settings);
    if (stored.resize)
        form_.CheckBoxResize->setChecked(*stored.resize);
    if (stored.exactPushFold)
        form_.exactPushFold()->setOn(*stored.exactPushFold);
    if (stored.allActions)
        form_.shownChart()->setAllActions(*stored.allActions);
    if (stored.drillSize)
        form_.drillMode()->setDrillSize(*stored.drillSize);
    const auto ante =
        stored.pushFoldAnte ? rb::poker::anteByName(*stored.pushFoldAnte) : std::nullopt;
    if (ante)
        form_.exactPushFold()->setAnte(*ante);
    restoreTable(stored);
}

// Each part that reads replaces the default; a table that cannot be played
// (a file edited by hand) is left at the heads-up game.
void TFormStorage::restoreTable(const rb::RestoredFormState& stored) {
    rb::poker::TableSetup setup;
    setup.players = stored.pushFoldPlayers.value_or(setup.players);
    if (stored.pushFoldStacks) {
        if (const auto stacks = rb::poker::parseStoredStacks(*stored.pushFoldStacks))
            setup.stacks = *stacks;
    }
    setup.payouts = stored.pushFoldPayouts.value_or(setup.payouts).trimmed();
    try {
        form_.exactPushFold()->setTableSetup(setup);
    } catch (const rb::poker::TableSpotError&) {
    }
}

void TFormStorage::restorePlacement(const rb::WindowPlacement& placement) {
    if (!rb::placementFitsScreens(placement, pixelsPerInch(form_), screenRects()))
        return;
    form_.resize(placement.normal.size());
    // The stored corner is the frame's, and a place equal to the one the
    // window has before it is first shown is still a chosen place: told to
    // the window itself, neither is left to the window manager.
    form_.move(placement.normal.topLeft());
    if (QWindow* window = form_.windowHandle())
        window->setFramePosition(placement.normal.topLeft());
    if (placement.show == rb::WindowPlacement::Show::Minimized)
        form_.setWindowState(form_.windowState() | Qt::WindowMinimized);
    else if (placement.show == rb::WindowPlacement::Show::Maximized)
        form_.setWindowState(form_.windowState() | Qt::WindowMaximized);
}

rb::WindowPlacement TFormStorage::currentPlacement() const {
    rb::WindowPlacement placement;
    if (form_.isMinimized())
        placement.show = rb::WindowPlacement::Show::Minimized;
    else if (form_.isMaximized())
        placement.show = rb::WindowPlacement::Show::Maximized;
    const QRect normal =
        form_.normalGeometry().isValid() ? form_.normalGeometry() : form_.geometry();
    // pos() is the frame's corner; the frame's edges are the same in every state.
    const QPoint frame = form_.geometry().topLeft() - form_.pos();
    placement.normal = QRect(normal.topLeft() - frame, normal.size());
    placement.pixelsPerInch = pixelsPerInch(form_);
    return placement;
}

void TFormStorage::Save() {
    rb::FormState state;
    state.placement = currentPlacement();
    state.onTop = form_.CheckBoxOnTop->isChecked();
    state.pushText = form_.EditPush->text();
    state.chartSettings = form_.cxImageChart->Properties();
    state.resize = form_.CheckBoxResize->isChecked();
    state.exactPushFold = form_.exactPushFold()->isOn();
    state.allActions = form_.shownChart()->allActions();
    state.drillSize = form_.drillMode()->drillSize();
    state.pushFoldAnte = rb::poker::anteName(form_.exactPushFold()->ante());
    const rb::poker::TableSetup& table = form_.exactPushFold()->tableSetup();
    state.pushFoldPlayers = table.players;
    state.pushFoldStacks = rb::poker::storedStacks(table.stacks);
    state.pushFoldPayouts = table.payouts;
    rb::writeFormState(storage_, state);
    saved_ = true;
}
