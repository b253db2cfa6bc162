/*
 * Holds a text as a run of 16-bit units and converts it to and from the file's bytes. fromBytes()
 * picks the encoding from the first two bytes, and toBytes() reverses that conversion. The
 * positions lines() gives are what decode() and replace() take, and new text goes through encode()
 * first so that its units match the stored ones.
 */
#include "core/PlayerText.h"

#include <QStringDecoder>
#include <QtEndian>

#include <algorithm>

namespace rb {
namespace {

const QString kUtf8Mark = QStringLiteral("\u00EF\u00BB\u00BF"); // its three bytes, one unit each
constexpr char kUtf16LEMark[] = "\xFF\xFE";
constexpr char kUtf16BEMark[] = "\xFE\xFF";

bool isLineEnd(QChar c) {
    return c == u'\n' || c == u'\r';
}

qsizetype lineEndLength(const QString& text, qsizetype at) {
    if (at == text.size())
        return 0;
    return text[at] == u'\r' && at + 1 < text.size() && text[at + 1] == u'\n' ? 2 : 1;
}

} // namespace

PlayerText PlayerText::fromBytes(const QByteArray& bytes) {
    PlayerText text;
    const bool le = bytes.startsWith(kUtf16LEMark), be = bytes.startsWith(kUtf16BEMark);
    if (!le && !be) {
        // Latin-1 maps each byte to the unit of the same value, so toLatin1() gives back the same
        // bytes, valid UTF-8 or not.
        text.units_ = QString::fromLatin1(bytes);
        return text;
    }
    text.encoding_ = le ? Encoding::Utf16LE : Encoding::Utf16BE;
    const QByteArrayView body = QByteArrayView(bytes).sliced(2);
    const qsizetype count = body.size() / 2;
    text.units_.resize(count);
    if (le)
        qFromLittleEndian<char16_t>(body.data(), count, text.units_.data());
    else
        qFromBigEndian<char16_t>(body.data(), count, text.units_.data());
    // With a 5-byte body, count is 2 and the fifth byte is kept here; an even body leaves this
    // empty.
    text.oddByte_ = body.sliced(count * 2).toByteArray();
    return text;
}

QByteArray PlayerText::toBytes() const {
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

QList<PlayerText::Line> PlayerText::lines() const {
    QList<Line> result;
    qsizetype start = encoding_ == Encoding::Utf8 && units_.startsWith(kUtf8Mark) ? 3 : 0;
    while (start < units_.size()) {
        Line line;
        line.start = start;
        line.end = std::find_if(units_.begin() + start, units_.end(), isLineEnd) - units_.begin();
        // Stepping over the line end makes the loop advance even on blank lines; a text ending in
        // LF gets no empty last line.
        line.next = line.end + lineEndLength(units_, line.end);
        result.append(line);
        start = line.next;
    }
    return result;
}

QString PlayerText::decode(qsizetype from, qsizetype to, bool* valid) const {
    const QStringView units = QStringView(units_).sliced(from, to - from);
    if (encoding_ != Encoding::Utf8) {
        if (valid)
            *valid = units.isValidUtf16();
        return units.toString();
    }
    // Stateless makes a sequence cut off at the end an error instead of waiting for more bytes;
    // ConvertInitialBom keeps a leading mark in the result.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::Stateless |
                                                       QStringConverter::Flag::ConvertInitialBom);
    QString text = decoder(units.toLatin1());
    if (valid)
        *valid = !decoder.hasError();
    return text;
}

QString PlayerText::encode(const QString& text) const {
    return encoding_ == Encoding::Utf8 ? QString::fromLatin1(text.toUtf8()) : text;
}

QString PlayerText::lineEnd() const {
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

// Positions behind the replaced span shift by units.size() - length, so Line values taken earlier
// are stale there. Editing from the last line to the first keeps the remaining ones usable.
void PlayerText::replace(qsizetype from, qsizetype length, const QString& units) {
    units_.replace(from, length, units);
}

} // namespace rb
