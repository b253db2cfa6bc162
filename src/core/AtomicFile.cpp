#include "core/AtomicFile.h"

#include <QFileInfo>
#include <QSaveFile>

namespace rb {

bool writeFileAtomically(const QString& path, const QByteArray& contents) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(contents) != contents.size()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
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
