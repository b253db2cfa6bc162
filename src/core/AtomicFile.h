#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>

namespace rb {

// Replaces the file at `path` with `contents`: the bytes go to a temporary
// file in the same folder, which is checked to hold every byte, synced to
// the disk and only then renamed over the old file, so the file on disk is
// always either the old or the new one, never a torn or short mix. Returns
// false (and leaves the old file untouched) on any failure: a full disk, a
// size limit, a folder without write access.
bool writeFileAtomically(const QString& path, const QByteArray& contents);

// Removes what an interrupted writeFileAtomically leaves behind: the
// temporary file beside a file of `folder` matching one of `nameFilters`
// ("storage.cfg.AbC123"), when it is older than a write takes, so that a
// write of another running program is never cut short. A process killed
// between the write and the rename leaves one; nothing else would remove it.
void removeStaleTemporaryFiles(const QString& folder, const QStringList& nameFilters);

// The whole file: an empty array when there is no file; nothing when it
// exists but cannot be read to its end, or is larger than `maxSize` bytes.
std::optional<QByteArray> readWholeFile(const QString& path,
                                        qint64 maxSize = std::numeric_limits<qint64>::max());

// A file of a folder the program reads unasked (the range folder): only a
// regular file (a link followed only to one) and only up to a size, both
// checked before a byte is read, so a device, a FIFO or a huge file never
// blocks or fills the memory.
struct RegularFileRead {
    enum class Status { Read, Missing, NotRegular, TooLarge, Unreadable };
    Status status = Status::Missing;
    QByteArray bytes;
    QString kind;    // NotRegular: "a folder", "a device", "a FIFO", "a socket", "a broken link"
    qint64 size = 0; // TooLarge: the size found
    QString error;   // Unreadable: why
};
RegularFileRead readRegularFile(const QString& path, qint64 maxSize);

// True when the file exists and has no write permission bit at all: the
// user's way of saying "keep this as it is", even to a program running with
// full rights.
bool isMarkedReadOnly(const QString& path);

} // namespace rb
