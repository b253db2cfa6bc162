#include "AtomicFile.h"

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

} // namespace rb

#include <QFileInfo>

namespace rb {

bool isMarkedReadOnly(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return false;
    constexpr auto anyWrite =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;
    return !(info.permissions() & anyWrite) || !info.isWritable();
}

} // namespace rb
