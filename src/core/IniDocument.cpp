#include "core/IniDocument.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace rb {

// One line of the text, as positions in its units.
struct IniDocument::Line {
    enum class Kind { Ignored, Section, Key };
    Kind kind = Kind::Ignored;
    qsizetype end = 0;  // where the content ends and the line end starts
    qsizetype next = 0; // where the next line starts
    qsizetype nameFrom = 0, nameTo = 0;
    qsizetype valueFrom = 0, valueTo = 0;
    qsizetype afterEquals = 0; // where a written value goes
};

namespace {

const QString kUtf8Mark = QStringLiteral("\u00EF\u00BB\u00BF"); // its three bytes, one unit each
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

// [from, to) without the blanks at both ends.
std::pair<qsizetype, qsizetype> trimmed(const QString& text, qsizetype from, qsizetype to) {
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return {from, to};
}

// The first `c` in [from, to), or `to`.
qsizetype find(const QString& text, QChar c, qsizetype from, qsizetype to) {
    const qsizetype at = QStringView(text).first(to).indexOf(c, from);
    return at < 0 ? to : at;
}

qsizetype lineEndLength(const QString& text, qsizetype at) {
    if (at == text.size())
        return 0;
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    IniDocument document;
    const bool le = bytes.startsWith(kUtf16LEMark), be = bytes.startsWith(kUtf16BEMark);
    if (!le && !be) {
        document.units_ = QString::fromLatin1(bytes);
        return document;
    }
    document.encoding_ = le ? Encoding::Utf16LE : Encoding::Utf16BE;
    const QByteArrayView body = QByteArrayView(bytes).sliced(2);
    const qsizetype count = body.size() / 2;
    document.units_.resize(count);
    if (le)
        qFromLittleEndian<char16_t>(body.data(), count, document.units_.data());
    else
        qFromBigEndian<char16_t>(body.data(), count, document.units_.data());
    document.oddByte_ = body.sliced(count * 2).toByteArray();
    return document;
}

QByteArray IniDocument::toBytes() const {
    if (encoding_ == Encoding::Utf8)
        return units_.toLatin1();
    const bool le = encoding_ == Encoding::Utf16LE;
    QByteArray bytes(le ? kUtf16LEMark : kUtf16BEMark, 2);
    bytes.resize(2 + units_.size() * 2);
    if (le)
        qToLittleEndian<char16_t>(units_.constData(), units_.size(), bytes.data() + 2);
    else
        qToBigEndian<char16_t>(units_.constData(), units_.size(), bytes.data() + 2);
    return bytes + oddByte_;
}

QList<IniDocument::Line> IniDocument::lines() const {
    QList<Line> result;
    qsizetype start = encoding_ == Encoding::Utf8 && units_.startsWith(kUtf8Mark) ? 3 : 0;
    while (start < units_.size()) {
        Line line;
        line.end = std::find_if(units_.begin() + start, units_.end(), isLineEnd) - units_.begin();
        line.next = line.end + lineEndLength(units_, line.end);
        const auto [from, to] = trimmed(units_, start, line.end);
        if (from < to && units_[from] == u'[') {
            const qsizetype close = find(units_, u']', from + 1, to);
            if (close < to) {
                line.kind = Line::Kind::Section;
                std::tie(line.nameFrom, line.nameTo) = trimmed(units_, from + 1, close);
            }
        } else if (from < to && units_[from] != u';' && units_[from] != u'#') {
            const qsizetype equals = find(units_, u'=', from, to);
            std::tie(line.nameFrom, line.nameTo) = trimmed(units_, from, equals);
            if (equals < to && line.nameFrom < line.nameTo) {
                line.kind = Line::Kind::Key;
                std::tie(line.valueFrom, line.valueTo) = trimmed(units_, equals + 1, to);
                line.afterEquals = equals + 1;
            }
        }
        result.append(line);
        start = line.next;
    }
    return result;
}

QString IniDocument::decode(qsizetype from, qsizetype to, bool* valid) const {
    const QStringView units = QStringView(units_).sliced(from, to - from);
    if (encoding_ != Encoding::Utf8) {
        if (valid)
            *valid = units.isValidUtf16();
        return units.toString();
    }
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(units.toLatin1());
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

QString IniDocument::encode(const QString& text) const {
    return encoding_ == Encoding::Utf8 ? QString::fromLatin1(text.toUtf8()) : text;
}

QString IniDocument::lineEnd() const {
    const qsizetype at = std::find_if(units_.begin(), units_.end(), isLineEnd) - units_.begin();
    switch (lineEndLength(units_, at)) {
    case 2:
        return QStringLiteral("\r\n");
    case 1:
        return units_[at];
    default:
        return QStringLiteral("\n");
    }
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key,
                                          bool strict) const {
    if (section.isEmpty() || key.isEmpty())
        return std::nullopt;
    std::optional<QString> found;
    bool inSection = false;
    for (const Line& line : lines()) {
        if (line.kind == Line::Kind::Section)
            inSection = sameName(decode(line.nameFrom, line.nameTo), section);
        if (!inSection || line.kind != Line::Kind::Key ||
            !sameName(decode(line.nameFrom, line.nameTo), key))
            continue;
        bool valid = true;
        found = decode(line.valueFrom, line.valueTo, &valid);
        if (strict && !valid)
            found.reset();
    }
    return found;
}

bool IniDocument::hasSection(const QString& section) const {
    const QList<Line> all = lines();
    return !section.isEmpty() && std::any_of(all.begin(), all.end(), [&](const Line& line) {
        return line.kind == Line::Kind::Section &&
               sameName(decode(line.nameFrom, line.nameTo), section);
    });
}

// Where a write goes: the lines that give the key in the section, and the
// line after which a missing key is added (the section's last key, or its
// first header; none when the section is missing).
struct IniDocument::Place {
    QList<Line> lines;
    QList<qsizetype> keyLines;
    qsizetype anchor = -1;
};

IniDocument::Place IniDocument::placeOf(const QString& section, const QString& key) const {
    Place place{lines(), {}, -1};
    bool inSection = false;
    for (qsizetype i = 0; i < place.lines.size(); ++i) {
        const Line& line = place.lines[i];
        if (line.kind == Line::Kind::Section) {
            inSection = sameName(decode(line.nameFrom, line.nameTo), section);
            if (inSection && place.anchor < 0)
                place.anchor = i;
        } else if (inSection && line.kind == Line::Kind::Key) {
            place.anchor = i;
            if (sameName(decode(line.nameFrom, line.nameTo), key))
                place.keyLines.append(i);
        }
    }
    return place;
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const Place place = placeOf(section, key);
    const QString text = encode(value);
    // From the last line up, so the positions of the lines above stay true.
    for (auto it = place.keyLines.rbegin(); it != place.keyLines.rend(); ++it) {
        const Line& line = place.lines[*it];
        units_.replace(line.afterEquals, line.end - line.afterEquals, text);
    }
    if (!place.keyLines.isEmpty())
        return;
    const QString eol = lineEnd();
    const QString keyLine = encode(key) + u'=' + text;
    if (place.anchor < 0) {
        appendSection(section, keyLine, eol);
        return;
    }
    const Line& anchor = place.lines[place.anchor];
    if (anchor.next > anchor.end)
        units_.insert(anchor.next, keyLine + eol);
    else // the text's last line, without a line end
        units_.insert(anchor.end, eol + keyLine);
}

void IniDocument::appendSection(const QString& section, const QString& keyLine,
                                const QString& eol) {
    // A blank line between the sections, as a player would write it.
    if (!units_.isEmpty() && !isLineEnd(units_.back()))
        units_ += eol;
    if (!units_.isEmpty())
        units_ += eol;
    units_ += u'[' + encode(section) + u']' + eol + keyLine + eol;
}

IniDocument::Entries IniDocument::entries() const {
    Entries result;
    QString section;
    for (const Line& line : lines()) {
        if (line.kind == Line::Kind::Section)
            section = decode(line.nameFrom, line.nameTo).toCaseFolded();
        else if (line.kind == Line::Kind::Key)
            result[{section, decode(line.nameFrom, line.nameTo).toCaseFolded()}] =
                decode(line.valueFrom, line.valueTo);
    }
    return result;
}

} // namespace rb
