#include "core/AtomicFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

#ifdef Q_OS_WIN
#include <io.h>
#else
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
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

void removeStaleTemporaryFiles(const QString& folder, const QStringList& nameFilters) {
    // QSaveFile names its temporary file after the file, with a dot and six
    // letters or digits.
    constexpr int kStaleAfterSeconds = 60;
    const QDir dir(folder);
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-kStaleAfterSeconds);
    QStringList filters;
    for (const QString& filter : nameFilters)
        filters << filter + QStringLiteral(".??????");
    for (const QFileInfo& info : dir.entryInfoList(filters, QDir::Files | QDir::Hidden)) {
        static const QRegularExpression suffix(QStringLiteral("\\.[A-Za-z0-9]{6}$"));
        if (!info.isSymLink() && info.fileName().contains(suffix) &&
            info.lastModified().toUTC() < stale)
            QFile::remove(info.filePath());
    }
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

namespace {

using Status = RegularFileRead::Status;

RegularFileRead notRegular(const QString& kind) {
    return {Status::NotRegular, {}, kind, 0, {}};
}

RegularFileRead tooLarge(qint64 size) {
    return {Status::TooLarge, {}, {}, size, {}};
}

#ifndef Q_OS_WIN
RegularFileRead unreadable(int error) {
    return {Status::Unreadable, {}, {}, 0, QString::fromLocal8Bit(std::strerror(error))};
}

QString kindOf(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("a folder");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("a device");
    if (S_ISFIFO(mode))
        return QStringLiteral("a FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a regular file");
}

// Reads to the end or one byte past the limit, whichever comes first: a
// file that grows while it is read is still refused.
RegularFileRead readOpened(int descriptor, qint64 maxSize) {
    RegularFileRead result{Status::Read, {}, {}, 0, {}};
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return unreadable(errno);
        if (got == 0)
            return result;
        result.bytes.append(buffer, got);
        if (result.bytes.size() > maxSize)
            return tooLarge(result.bytes.size());
    }
}
#endif

} // namespace

RegularFileRead readRegularFile(const QString& path, qint64 maxSize) {
#ifdef Q_OS_WIN
    const QFileInfo info(path);
    if (!info.exists())
        return info.isSymLink() ? notRegular(QStringLiteral("a broken link")) : RegularFileRead{};
    if (!info.isFile())
        return notRegular(info.isDir() ? QStringLiteral("a folder")
                                       : QStringLiteral("not a regular file"));
    if (info.size() > maxSize)
        return tooLarge(info.size());
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {Status::Unreadable, {}, {}, 0, file.errorString()};
    RegularFileRead result{Status::Read, file.read(maxSize + 1), {}, 0, {}};
    if (result.bytes.size() > maxSize)
        return tooLarge(result.bytes.size());
    return result;
#else
    const QByteArray native = QFile::encodeName(path);
    struct stat before {};
    if (::stat(native.constData(), &before) != 0) {
        struct stat link {};
        if (errno == ENOENT && ::lstat(native.constData(), &link) == 0)
            return notRegular(QStringLiteral("a broken link"));
        return errno == ENOENT ? RegularFileRead{} : unreadable(errno);
    }
    if (!S_ISREG(before.st_mode))
        return notRegular(kindOf(before.st_mode));
    if (before.st_size > maxSize)
        return tooLarge(before.st_size);
    // Non-blocking, and checked again once open: the name may have been
    // given to a FIFO or a device in between.
    const int descriptor = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        return unreadable(errno);
    struct stat opened {};
    RegularFileRead result;
    if (::fstat(descriptor, &opened) != 0)
        result = unreadable(errno);
    else if (!S_ISREG(opened.st_mode))
        result = notRegular(kindOf(opened.st_mode));
    else if (opened.st_size > maxSize)
        result = tooLarge(opened.st_size);
    else
        result = readOpened(descriptor, maxSize);
    ::close(descriptor);
    return result;
#endif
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
