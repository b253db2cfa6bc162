#pragma once
// The one reading of an INI text, shared by the notes file and
// "storage.cfg", for lookups and for writes alike: a write sees exactly the
// sections and keys a lookup sees, and it changes nothing but the value it
// writes, so every other byte of a player's file survives, whatever its
// encoding, line ends or damage.
//
// How a text is read:
// - Its encoding and its lines are those of every file the player edits
//   (core/PlayerText.h): UTF-8 or UTF-16 by byte-order mark; lines end at
//   CR LF, LF or a lone CR.
// - Blanks (spaces and tabs) at the start and end of a line, a name or a
//   value do not count.
// - A line starting with ';' or '#' is a comment.
// - A line starting with '[' and holding a ']' starts a section named by the
//   text between them; anything after the ']' is ignored. A '[' line without
//   ']' is ignored, and the lines below it stay in the section above.
// - Any other line holding '=' after a name gives a key of the current
//   section: the name before the first '=', the value after it. Lines of no
//   kind above are ignored, as are keys above the first section header.
// - Names match in any letter case. A section may come in several parts;
//   a key given more than once reads as its last value.

#include "core/PlayerText.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

namespace rb {

class IniDocument {
public:
    using Encoding = PlayerText::Encoding;

    // An empty UTF-8 text.
    IniDocument() = default;
    static IniDocument fromBytes(const QByteArray& bytes);
    // The text in its own encoding: the bytes it was read from, with the
    // values written since.
    QByteArray toBytes() const;

    Encoding encoding() const { return text_.encoding(); }

    // The value as read, or nothing when the section or the key is missing.
    // An empty name names nothing. `strict`: nothing as well for a value
    // that is not valid text in the file's encoding.
    std::optional<QString> value(const QString& section, const QString& key,
                                 bool strict = false) const;
    bool hasSection(const QString& section) const;

    // Puts the value on every line that gives the key in the section; where
    // there is none, adds a line after the section's last key (or its
    // header), or the section at the end of the text. Line ends of new lines
    // follow the text's first line end.
    void setValue(const QString& section, const QString& key, const QString& value);

    // Every key as read, by case-folded section and key name: what a write
    // must leave as it was.
    using Entries = QMap<std::pair<QString, QString>, QString>;
    Entries entries() const;

private:
    struct Line;
    struct Place;
    QList<Line> lines() const;
    Place placeOf(const QString& section, const QString& key) const;
    void appendSection(const QString& section, const QString& keyLine, const QString& eol);
    QString decode(qsizetype from, qsizetype to, bool* valid = nullptr) const {
        return text_.decode(from, to, valid);
    }

    PlayerText text_;
};

} // namespace rb
