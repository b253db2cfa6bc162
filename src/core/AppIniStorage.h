#pragma once
// The window's persisted state file "storage.cfg", held in memory: read once
// when the window is created, written to disk once when the program ends.
// Keys the program does not know are kept and written back unchanged.

#include <QString>

#include <memory>
#include <optional>

namespace rb {

// An INI file held in memory. Section and key names match in any letter case.
class TAppIniStorage {
public:
    static inline const QString kFileName = QStringLiteral("storage.cfg");
    // Larger files are not ours to read: they are treated as missing.
    static constexpr qint64 kMaxFileSize = 1 << 20;

    // Reads the file now; a missing, oversized or unreadable file (not text:
    // NUL bytes or invalid UTF-8) gives an empty storage.
    explicit TAppIniStorage(QString path);
    ~TAppIniStorage();

    TAppIniStorage(const TAppIniStorage&) = delete;
    TAppIniStorage& operator=(const TAppIniStorage&) = delete;

    const QString& FileName() const { return path_; }
    std::optional<QString> ReadString(const QString& section, const QString& key) const;
    bool SectionExists(const QString& section) const;
    void WriteString(const QString& section, const QString& key, const QString& value);

    // Replaces the file with the whole in-memory copy, atomically. A file
    // marked read-only is never written; any failure leaves the old file
    // and is reported only by the result.
    bool Flush() const;

private:
    struct Impl;
    QString path_;
    std::unique_ptr<Impl> impl_;
};

} // namespace rb
