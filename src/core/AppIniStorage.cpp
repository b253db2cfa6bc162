/*
 * Loads an INI file into a document once, serves reads and changes from memory, and writes the
 * whole document back on Flush().
 */
#include "core/AppIniStorage.h"

#include "core/AtomicFile.h"

namespace rb {

TAppIniStorage::TAppIniStorage(QString path) : path_(std::move(path)) {
    const std::optional<QByteArray> bytes = readWholeFile(path_, kMaxFileSize);
    // A missing file comes back as empty bytes, so only a failed or oversized read sets this flag,
    // which blocks Flush() for good.
    unreadable_ = !bytes;
    if (bytes)
        document_ = IniDocument::fromBytes(*bytes);
}

std::optional<QString> TAppIniStorage::ReadString(const QString& section,
                                                  const QString& key) const {
    return document_.value(section, key, /*strict=*/true);
}

bool TAppIniStorage::SectionExists(const QString& section) const {
    return document_.hasSection(section);
}

void TAppIniStorage::WriteString(const QString& section, const QString& key, const QString& value) {
    // A value is one line in the file.
    QString line = value;
    // Each line break character becomes one space, so "a\r\nb" is stored with two.
    line.replace(u'\r', u' ').replace(u'\n', u' ');
    document_.setValue(section, key, line);
}

bool TAppIniStorage::Flush() const {
    if (unreadable_ || isMarkedReadOnly(path_))
        return false;
    return writeFileAtomically(path_, document_.toBytes());
}

} // namespace rb
