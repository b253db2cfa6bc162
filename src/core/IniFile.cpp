#include "core/IniFile.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/IniDocument.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace rb {
namespace {

QString cutToLimit(QString value) {
    if (value.size() <= TIniFile::kMaxValueLength)
        return value;
    value.truncate(TIniFile::kMaxValueLength);
    if (value.back().isHighSurrogate())
        value.chop(1);
    return value;
}

[[noreturn]] void unableToWrite(const QString& path) {
    const QString fullPath = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    throw EIniFileException(QStringLiteral("Unable to write to %1").arg(fullPath));
}

// What a lookup of the written key must give, and every other key must keep.
bool readsBackAsWritten(const QByteArray& before, const QByteArray& after, const QString& section,
                        const QString& key, const QString& value) {
    IniDocument::Entries expected = IniDocument::fromBytes(before).entries();
    expected[{section.toCaseFolded(), key.toCaseFolded()}] = value;
    const IniDocument written = IniDocument::fromBytes(after);
    const std::optional<QString> readBack = written.value(section, key);
    return readBack && cutToLimit(*readBack) == value && written.entries() == expected;
}

} // namespace

QString TIniFile::ReadString(const QString& Section, const QString& Ident,
                             const QString& Default) const {
    const std::optional<QByteArray> bytes = readWholeFile(fileName_);
    if (!bytes)
        return Default;
    const std::optional<QString> value = IniDocument::fromBytes(*bytes).value(Section, Ident);
    return value ? cutToLimit(*value) : Default;
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    if (isMarkedReadOnly(fileName_))
        unableToWrite(fileName_);
    const std::optional<QByteArray> bytes = readWholeFile(fileName_);
    if (!bytes)
        unableToWrite(fileName_);
    IniDocument document = IniDocument::fromBytes(*bytes);
    document.setValue(Section, Ident, Value);
    const QByteArray updated = document.toBytes();
    // A value the next lookup would not give back (a line break, blanks at
    // its ends, a name the file cannot hold) must not be reported written.
    if (!readsBackAsWritten(*bytes, updated, Section, Ident, Value))
        unableToWrite(fileName_);
    if (!writeFileAtomically(fileName_, updated))
        unableToWrite(fileName_);
}

} // namespace rb
