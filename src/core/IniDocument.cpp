/*
 * Finds sections and keys in a text by position and edits the text in place, without building a
 * separate model of it. Lookups and writes both start from lines(), which classifies each line
 * afresh from the current text, so they agree on what counts as a key. Positions index the units
 * held by text_ and hold only until the text is next replaced. Names and values are therefore
 * decoded from those units for comparison, and encoded again before they are inserted.
 */
#include "core/IniDocument.h"

#include <algorithm>

namespace rb {

// One line of the text, as positions in its units, and what it gives.
struct IniDocument::Line : PlayerText::Line {
    // Lines start as Ignored and change kind only once they prove to be a header or a key. Ranges
    // are half-open, and the value positions have meaning only for Key.
    enum class Kind { Ignored, Section, Key };
    Kind kind = Kind::Ignored;
    qsizetype nameFrom = 0, nameTo = 0;
    qsizetype valueFrom = 0, valueTo = 0;
    // Lies before any blanks that precede the value, unlike valueFrom. Writing 7 over "Size = 5 "
    // replaces everything after the '=', giving "Size =7".
    qsizetype afterEquals = 0; // where a written value goes
};

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

// [from, to) without the blanks at both ends.
std::pair<qsizetype, qsizetype> trimmed(const QString& text, qsizetype from, qsizetype to) {
    // In an all-blank range this loop runs to the end and the next one stops at once, leaving an
    // empty range.
    while (from < to && isBlank(text[from]))
        ++from;
    while (to > from && isBlank(text[to - 1]))
        --to;
    return {from, to};
}

// The first `c` in [from, to), or `to`.
qsizetype find(const QString& text, QChar c, qsizetype from, qsizetype to) {
    // Cutting the view at `to` hides matches further on, such as a ']' on a later line. The view
    // still starts at 0, so the result is a position in the whole text.
    const qsizetype at = QStringView(text).first(to).indexOf(c, from);
    return at < 0 ? to : at;
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::fromBytes(const QByteArray& bytes) {
    IniDocument document;
    document.text_ = PlayerText::fromBytes(bytes);
    return document;
}

QByteArray IniDocument::toBytes() const {
    return text_.toBytes();
}

QList<IniDocument::Line> IniDocument::lines() const {
    const QString& units = text_.units();
    QList<Line> result;
    for (const PlayerText::Line& plain : text_.lines()) {
        Line line;
        static_cast<PlayerText::Line&>(line) = plain;
        const auto [from, to] = trimmed(units, line.start, line.end);
        if (from < to && units[from] == u'[') {
            const qsizetype close = find(units, u']', from + 1, to);
            if (close < to) {
                line.kind = Line::Kind::Section;
                std::tie(line.nameFrom, line.nameTo) = trimmed(units, from + 1, close);
            }
        } else if (from < to && units[from] != u';' && units[from] != u'#') {
            // Without a '=' this is `to`, and the line stays Ignored, as does "=5" with its empty
            // name. In "a = b = c" the first '=' splits, so the value is "b = c".
            const qsizetype equals = find(units, u'=', from, to);
            std::tie(line.nameFrom, line.nameTo) = trimmed(units, from, equals);
            if (equals < to && line.nameFrom < line.nameTo) {
                line.kind = Line::Kind::Key;
                std::tie(line.valueFrom, line.valueTo) = trimmed(units, equals + 1, to);
                line.afterEquals = equals + 1;
            }
        }
        // Ignored lines are kept too, so an index in the list is also the number of the line in
        // the text.
        result.append(line);
    }
    return result;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key,
                                          bool strict) const {
    // A "[]" header has an empty name, which an empty section argument would otherwise match.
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
        // The search goes on after a match so that the last one wins. With `strict`, an
        // undecodable last value also clears a good one found earlier; it does not fall back to
        // it.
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

// Headers set the anchor only while there is none, but every key of the section moves it. For the
// lines "[A]", "x=1", "[B]", "[a]" the anchor for A stays on "x=1"; a "y=2" below "[a]" would take
// it over.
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

// Duplicates all receive the new value, so no line of the key keeps an old one. A line is added
// only when no line gave the key, which also means the positions in `place` are still those of the
// unchanged text.
void IniDocument::setValue(const QString& section, const QString& key, const QString& value) {
    const Place place = placeOf(section, key);
    const QString text = text_.encode(value);
    // From the last line up, so the positions of the lines above stay true.
    for (auto it = place.keyLines.rbegin(); it != place.keyLines.rend(); ++it) {
        const Line& line = place.lines[*it];
        text_.replace(line.afterEquals, line.end - line.afterEquals, text);
    }
    if (!place.keyLines.isEmpty())
        return;
    const QString eol = text_.lineEnd();
    const QString keyLine = text_.encode(key) + u'=' + text;
    if (place.anchor < 0) {
        appendSection(section, keyLine, eol);
        return;
    }
    const Line& anchor = place.lines[place.anchor];
    // The units between end and next are the line end itself. Where there are some, the new line
    // goes in after them and brings its own; otherwise a line end has to come first, or the key
    // would run on from the anchor's text.
    if (anchor.next > anchor.end)
        text_.replace(anchor.next, 0, keyLine + eol);
    else // the text's last line, without a line end
        text_.replace(anchor.end, 0, eol + keyLine);
}

void IniDocument::appendSection(const QString& section, const QString& keyLine,
                                const QString& eol) {
    // A blank line between the sections, as a player would write it.
    QString added;
    // The first line end closes an unfinished last line and the second makes the blank one. Adding
    // k=v in section B to "[A]" without a line end gives "[A]", an empty line, "[B]" and "k=v"; an
    // empty text gets neither.
    const QString& units = text_.units();
    if (!units.isEmpty() && !isLineEnd(units.back()))
        added += eol;
    if (!units.isEmpty())
        added += eol;
    added += u'[' + text_.encode(section) + u']' + eol + keyLine + eol;
    text_.replace(units.size(), 0, added);
}

// Later duplicates overwrite earlier ones, in line with value(). Keys above the first header are
// included here under an empty section name, although value() cannot reach them, so a comparison
// of two texts covers them as well.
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
