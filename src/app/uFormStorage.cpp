#include "app/uFormStorage.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <utility>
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

TFormStorage::TFormStorage(QWidget& window, const QString& programFolder)
    : window_(window), storage_(storagePath(programFolder)) {}

TFormStorage::~TFormStorage() {
    if (!saved_)
        Save();
    // A read-only file or an unwritable folder simply keeps the old state.
    storage_.Flush();
}

void TFormStorage::addPart(TStoredPart part) {
    parts_.push_back(std::move(part));
}

void TFormStorage::Restore() {
    const rb::RestoredFormState stored = rb::readFormState(storage_);
    if (stored.placement)
        restorePlacement(*stored.placement);
    for (const TStoredPart& part : parts_)
        part.restore(stored);
}

void TFormStorage::restorePlacement(const rb::WindowPlacement& placement) {
    if (!rb::placementFitsScreens(placement, pixelsPerInch(window_), screenRects()))
        return;
    window_.resize(placement.normal.size());
    // The stored corner is the frame's, and a place equal to the one the
    // window has before it is first shown is still a chosen place: told to
    // the window itself, neither is left to the window manager.
    window_.move(placement.normal.topLeft());
    if (QWindow* window = window_.windowHandle())
        window->setFramePosition(placement.normal.topLeft());
    if (placement.show == rb::WindowPlacement::Show::Minimized)
        window_.setWindowState(window_.windowState() | Qt::WindowMinimized);
    else if (placement.show == rb::WindowPlacement::Show::Maximized)
        window_.setWindowState(window_.windowState() | Qt::WindowMaximized);
}

rb::WindowPlacement TFormStorage::currentPlacement() const {
    rb::WindowPlacement placement;
    if (window_.isMinimized())
        placement.show = rb::WindowPlacement::Show::Minimized;
    else if (window_.isMaximized())
        placement.show = rb::WindowPlacement::Show::Maximized;
    const QRect normal =
        window_.normalGeometry().isValid() ? window_.normalGeometry() : window_.geometry();
    // pos() is the frame's corner; the frame's edges are the same in every state.
    const QPoint frame = window_.geometry().topLeft() - window_.pos();
    placement.normal = QRect(normal.topLeft() - frame, normal.size());
    placement.pixelsPerInch = pixelsPerInch(window_);
    return placement;
}

void TFormStorage::Save() {
    rb::FormState state;
    state.placement = currentPlacement();
    for (const TStoredPart& part : parts_)
        part.save(state);
    rb::writeFormState(storage_, state);
    saved_ = true;
}
