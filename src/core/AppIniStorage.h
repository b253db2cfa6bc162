#pragma once
// The window's persisted state file "storage.cfg", held in memory: read once
// when the window is created, written to disk once when the program ends.
// Whatever the program does not know (other keys and sections, comments,
// bytes that are not UTF-8, damaged lines) is written back byte for byte;
// only the program's own values change.

#include "core/IniDocument.h"

#include <QString>

#include <optional>

namespace rb {

// An INI file held in memory. Section and key names match in any letter case.
class TAppIniStorage {
public:
    static inline const QString kFileName = QStringLiteral("storage.cfg");
    // Larger files are not read, and so never written over.
    static constexpr qint64 kMaxFileSize = qint64(64) << 20;

    // Reads the file now. A missing file gives an empty storage; so does a
    // file that exists but cannot be read, which is then left as it is.
    explicit TAppIniStorage(QString path);

    TAppIniStorage(const TAppIniStorage&) = delete;
    TAppIniStorage& operator=(const TAppIniStorage&) = delete;

    const QString& FileName() const { return path_; }
    // Nothing for a missing key, and for a value that is not valid text.
    std::optional<QString> ReadString(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    void WriteString(const QString& section, const QString& key, const QString& value);

    // Replaces the file with the whole in-memory copy, atomically. A file
    // marked read-only, or one that could not be read, is never written; any
    // failure leaves the old file and is reported only by the result.
    bool Flush() const;

private:
    QString path_;
    IniDocument document_;
    bool unreadable_ = false;
};

} // namespace rb
