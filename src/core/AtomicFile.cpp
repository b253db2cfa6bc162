#include "core/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <unistd.h>
#endif

namespace rb {
namespace {

// Unbuffered, each write reaches the system at once and its count is the
// truth: a buffered write reports success for bytes that may never arrive,
// and QSaveFile (Qt 6.4) commits even when its final flush fails.
bool writeEveryByte(QSaveFile& file, const QByteArray& contents) {
    qsizetype done = 0;
    while (done < contents.size()) {
        const qint64 written = file.write(contents.constData() + done, contents.size() - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return file.flush() && file.error() == QFileDevice::NoError;
}

// The data must be on the disk before the rename makes it the file: a
// crash in between must not leave an empty file under the old name.
bool syncToDisk(const QSaveFile& file) {
#ifdef Q_OS_WIN
    // Qt keeps a native handle there and gives no C descriptor for it.
    const int descriptor = file.handle();
    return descriptor < 0 || _commit(descriptor) == 0;
#else
    return ::fsync(file.handle()) == 0;
#endif
}

} // namespace

bool writeFileAtomically(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    if (!writeEveryByte(file, contents) || !syncToDisk(file)) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

std::optional<QByteArray> readWholeFile(const QString& path, qint64 maxSize) {
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly) || file.size() > maxSize)
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError || bytes.size() > maxSize)
        return std::nullopt;
    return bytes;
}

bool isMarkedReadOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    // The mode bits, not our own rights: a superuser may write anything.
    constexpr auto anyWrite = QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & anyWrite);
}

} // namespace rb
