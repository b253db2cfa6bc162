#include "core/IniFile.h"

#include "core/AtomicFile.h"
#include "core/Errors.h"
#include "core/SimpleIniConfig.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

namespace rb {
namespace {

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// The file's bytes; an empty array for a missing file; nullopt when the file
// exists but cannot be read.
std::optional<QByteArray> readBytes(const QString& path) {
    QFile file(path);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

void parse(CSimpleIniA& ini, const QByteArray& bytes) {
    prepareIni(ini);
    ini.LoadData(bytes.constData(), static_cast<size_t>(bytes.size()));
}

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

// Writing edits the text line by line, as the reader sees it, so that
// everything but the written value stays byte for byte: a player's blank
// lines, comments and spacing survive a language change.
bool isSectionLine(const QByteArray& trimmed) {
    return trimmed.startsWith('[');
}

QByteArray sectionName(const QByteArray& trimmed) {
    const qsizetype close = trimmed.indexOf(']');
    return trimmed.mid(1, close < 0 ? -1 : close - 1).trimmed();
}

bool isCommentLine(const QByteArray& trimmed) {
    return trimmed.startsWith(';') || trimmed.startsWith('#');
}

bool sameName(const QByteArray& a, const QByteArray& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QByteArray keyName(const QByteArray& trimmed) {
    const qsizetype eq = trimmed.indexOf('=');
    return eq < 0 ? QByteArray() : trimmed.left(eq).trimmed();
}

QByteArray withValue(const QByteArray& text, const QByteArray& section, const QByteArray& key,
                     const QByteArray& value) {
    const QByteArray eol = text.contains("\r\n") ? "\r\n" : "\n";
    QList<QByteArray> lines = text.split('\n');
    const bool endsWithNewline = text.isEmpty() || text.endsWith('\n');
    if (endsWithNewline)
        lines.removeLast();
    qsizetype insertAt = -1; // after the last content line of the section
    bool inSection = false;
    bool replaced = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray trimmed = lines[i].trimmed();
        if (i == 0 && trimmed.startsWith(kUtf8Bom))
            trimmed = trimmed.mid(3).trimmed();
        if (isSectionLine(trimmed)) {
            inSection = sameName(sectionName(trimmed), section);
            if (inSection && insertAt < 0)
                insertAt = i + 1;
            continue;
        }
        if (!inSection || trimmed.isEmpty() || isCommentLine(trimmed))
            continue;
        if (sameName(keyName(trimmed), key)) {
            const bool cr = lines[i].endsWith('\r');
            lines[i] = lines[i].left(lines[i].indexOf('=') + 1) + value + (cr ? "\r" : "");
            replaced = true;
        }
        if (!replaced)
            insertAt = i + 1;
    }
    QByteArray out;
    const QByteArray newKeyLine = key + '=' + value;
    if (!replaced && insertAt >= 0)
        lines.insert(insertAt, newKeyLine + (eol.size() == 2 ? "\r" : ""));
    for (const QByteArray& line : lines)
        out += line + '\n';
    if (!endsWithNewline)
        out.chop(1);
    if (!replaced && insertAt < 0) {
        if (!out.isEmpty() && !out.endsWith('\n'))
            out += eol;
        if (!out.isEmpty())
            out += eol;
        out += '[' + section + ']' + eol + newKeyLine + eol;
    }
    return out;
}

} // namespace

QString TIniFile::ReadString(const QString& Section, const QString& Ident,
                             const QString& Default) const {
    // An empty name would reach the keys above the first section header.
    if (Section.isEmpty() || Ident.isEmpty())
        return Default;
    const std::optional<QByteArray> bytes = readBytes(fileName_);
    if (!bytes || bytes->isEmpty())
        return Default;
    CSimpleIniA ini;
    parse(ini, *bytes);
    const char* value =
        ini.GetValue(Section.toUtf8().constData(), Ident.toUtf8().constData(), nullptr);
    return value ? cutToLimit(QString::fromUtf8(value)) : Default;
}

void TIniFile::WriteString(const QString& Section, const QString& Ident, const QString& Value) {
    if (isMarkedReadOnly(fileName_))
        unableToWrite(fileName_);
    const std::optional<QByteArray> bytes = readBytes(fileName_);
    if (!bytes)
        unableToWrite(fileName_);
    const QByteArray updated = withValue(*bytes, Section.toUtf8(), Ident.toUtf8(), Value.toUtf8());
    if (!writeFileAtomically(fileName_, updated))
        unableToWrite(fileName_);
}

} // namespace rb
