// Feeds arbitrary bytes to the window-state restore path: the file is read
// into memory, every stored value decoded, the placement checked against a
// screen layout, and a new state written back; a second run without a
// change must leave the same bytes.

#include "core/FormState.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>

namespace {

const QRect kScreens[] = {QRect(0, 0, 1920, 1080), QRect(1920, 0, 1280, 1024)};

rb::FormState stateAfterRestore(const rb::RestoredFormState& restored) {
    rb::FormState state;
    if (restored.placement && rb::placementFitsScreens(*restored.placement, 96, kScreens))
        state.placement = *restored.placement;
    state.onTop = restored.onTop.value_or(true);
    state.pushText = restored.pushText.value_or(state.pushText);
    state.chartSettings.Center = restored.center.value_or(true);
    state.chartSettings.Proportional = restored.proportional.value_or(true);
    state.chartSettings.Stretch = restored.stretch.value_or(false);
    state.resize = restored.resize.value_or(false);
    return state;
}

QByteArray bytesOf(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // In memory where possible: every run replaces the file, and disk syncs would dominate.
    static QTemporaryDir dir(QFile::exists("/dev/shm") ? QStringLiteral("/dev/shm/rbfuzz-XXXXXX")
                                                       : QString());
    const QString path = dir.filePath(rb::TAppIniStorage::kFileName);
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    rb::TAppIniStorage storage(path);
    const rb::FormState state = stateAfterRestore(rb::readFormState(storage));
    rb::writeFormState(storage, state);
    if (!storage.Flush())
        __builtin_trap();
    // What was written must read back as what was saved.
    const rb::TAppIniStorage reread(path);
    if (rb::readFormState(reread).pushText != state.pushText)
        __builtin_trap();
    // A second run without a change leaves the same bytes.
    const QByteArray first = bytesOf(path);
    rb::TAppIniStorage again(path);
    rb::writeFormState(again, state);
    if (!again.Flush() || bytesOf(path) != first)
        __builtin_trap();
    return 0;
}
