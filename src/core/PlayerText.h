#pragma once
// The one reading of a text file the player edits (the notes file,
// "storage.cfg", the range files): its encoding and its lines, kept as code
// units so that a write changes only the units it replaces and every other
// byte of the file survives as it was, whatever its encoding, line ends or
// damage.
//
// - A UTF-16 text is recognised by its byte-order mark (little or big
//   endian); anything else is 8-bit text, read as UTF-8, whose bytes are
//   kept as they are even where they are not UTF-8. A leading UTF-8 mark is
//   kept and not part of the first line.
// - Lines end at CR LF, at LF and at a lone CR.

#include <QByteArray>
#include <QList>
#include <QString>

namespace rb {

class PlayerText {
public:
    enum class Encoding { Utf8, Utf16LE, Utf16BE };

    // One line, as positions in the units.
    struct Line {
        qsizetype start = 0;
        qsizetype end = 0;  // where the content ends and the line end starts
        qsizetype next = 0; // where the next line starts
    };

    // An empty UTF-8 text.
    PlayerText() = default;
    static PlayerText fromBytes(const QByteArray& bytes);
    // The text in its own encoding: the bytes it was read from, with the
    // units replaced since.
    QByteArray toBytes() const;

    Encoding encoding() const { return encoding_; }
    // One unit per byte for 8-bit text (so every byte is kept), UTF-16 units
    // for UTF-16 text. The byte-order mark of a UTF-16 text is not part of
    // it, nor a last odd byte, which is kept aside.
    const QString& units() const { return units_; }
    // The bytes a unit stands for in the file.
    int bytesPerUnit() const { return encoding_ == Encoding::Utf8 ? 1 : 2; }

    // Every line, in order.
    QList<Line> lines() const;
    // The text of units [from, to); `valid` tells whether it was valid text.
    QString decode(qsizetype from, qsizetype to, bool* valid = nullptr) const;
    // A text as units of this encoding.
    QString encode(const QString& text) const;
    // The text's first line end, or LF for a text of one line.
    QString lineEnd() const;

    // Replaces `length` units at `from` by units (see encode()).
    void replace(qsizetype from, qsizetype length, const QString& units);

private:
    QString units_;
    Encoding encoding_ = Encoding::Utf8;
    QByteArray oddByte_;
};

} // namespace rb
