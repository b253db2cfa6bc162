// Differential check of the notes file: arbitrary bytes as the file, every
// key read, one key written, every key read again. The written key must
// read back as written, or the write must fail and leave the file's bytes
// as they were; every other key must read as before; and the language
// command's own write (CurLang of CurrentLang) must never fail.
//
// Input: the file's bytes, then three bytes choosing the section, the key
// and the value to write.

#include "core/Errors.h"
#include "core/IniFile.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace {

const QString kMissing = QStringLiteral("\u2400missing");
const QString kLangSection = QStringLiteral("CurrentLang");
const QString kLangKey = QStringLiteral("CurLang");
constexpr qsizetype kMaxProbes = 6;

// The file's text without regard to the reader's rules beyond the
// byte-order mark, so a probe may also ask for what the reader ignores.
QString looseText(const QByteArray& bytes) {
    QStringDecoder decoder = bytes.startsWith("\xFF\xFE") ? QStringDecoder(QStringDecoder::Utf16LE)
                             : bytes.startsWith("\xFE\xFF")
                                 ? QStringDecoder(QStringDecoder::Utf16BE)
                                 : QStringDecoder(QStringDecoder::Utf8);
    return decoder(bytes);
}

// Names to look up: every bracketed name and every name before an '=',
// trimmed, and the language command's own.
struct Probes {
    QList<QString> sections{kLangSection};
    QList<QString> keys{kLangKey};
    QList<QString> lines;
};

void addName(QList<QString>& names, const QString& name) {
    if (!name.isEmpty() && names.size() < kMaxProbes && !names.contains(name))
        names.append(name);
}

Probes probesOf(const QByteArray& bytes) {
    Probes probes;
    static const QRegularExpression lineEnd(QStringLiteral("[\r\n]"));
    for (const QString& line : looseText(bytes).split(lineEnd)) {
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(u'['))
            addName(probes.sections, trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed());
        if (trimmed.contains(u'='))
            addName(probes.keys, trimmed.left(trimmed.indexOf(u'=')).trimmed());
        if (probes.lines.size() < kMaxProbes)
            probes.lines.append(line);
    }
    return probes;
}

QString pick(const QList<QString>& names, uint8_t choice, const QString& fresh) {
    const qsizetype index = choice & 0x3f;
    QString name = index < names.size() ? names[index] : fresh;
    return choice & 0x80 ? name.toUpper() : choice & 0x40 ? name.toLower() : name;
}

QString valueFor(const Probes& probes, uint8_t choice) {
    static const QList<QString> values{QStringLiteral("EnglishLng"),
                                       QStringLiteral("RussianLang"),
                                       QString(),
                                       QStringLiteral("two words"),
                                       QStringLiteral("Заметка = x; y"),
                                       QStringLiteral("a\nb"),
                                       QStringLiteral("a\rb"),
                                       QStringLiteral(" lead"),
                                       QStringLiteral("trail\t"),
                                       QStringLiteral("[x]"),
                                       QStringLiteral("a=b"),
                                       QString(rb::TIniFile::kMaxValueLength + 1, u'x'),
                                       QStringLiteral("\U0001F600"),
                                       QString(1, QChar(0xD800)),
                                       QStringLiteral("\uFEFFmark"),
                                       QString(rb::TIniFile::kMaxValueLength, u'y')};
    if (choice & 0x80 && !probes.lines.isEmpty())
        return probes.lines[(choice & 0x7f) % probes.lines.size()];
    return values[choice % values.size()];
}

bool sameKey(const QString& s1, const QString& k1, const QString& s2, const QString& k2) {
    return s1.compare(s2, Qt::CaseInsensitive) == 0 && k1.compare(k2, Qt::CaseInsensitive) == 0;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 3)
        return 0;
    // In memory where possible: every run replaces the file, and disk syncs would dominate.
    static QTemporaryDir dir(QFile::exists("/dev/shm") ? QStringLiteral("/dev/shm/rbfuzz-XXXXXX")
                                                       : QString());
    const QString path = dir.filePath(QStringLiteral("Rangebok.ini"));
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size - 3));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        file.write(bytes);
    }
    const Probes probes = probesOf(bytes);
    const QString section = pick(probes.sections, data[size - 3], QStringLiteral("NewSection"));
    const QString key = pick(probes.keys, data[size - 2], QStringLiteral("NewKey"));
    const QString value = valueFor(probes, data[size - 1]);

    rb::TIniFile ini(path);
    QList<QString> before;
    for (const QString& s : probes.sections) {
        for (const QString& k : probes.keys)
            before.append(ini.ReadString(s, k, kMissing));
    }
    try {
        ini.WriteString(section, key, value);
    } catch (const rb::EIniFileException&) {
        const bool languageCommand = sameKey(section, key, kLangSection, kLangKey) &&
                                     (value == u"EnglishLng" || value == u"RussianLang");
        if (languageCommand || fileBytes(path) != bytes)
            __builtin_trap();
        return 0;
    }
    if (ini.ReadString(section, key, kMissing) != value)
        __builtin_trap();
    qsizetype i = 0;
    for (const QString& s : probes.sections) {
        for (const QString& k : probes.keys) {
            const QString now = ini.ReadString(s, k, kMissing);
            if (!sameKey(s, k, section, key) && now != before[i])
                __builtin_trap();
            ++i;
        }
    }
    return 0;
}
