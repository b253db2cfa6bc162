/*
 * Reads range files into chart entries and rewrites one chart's entry within a file. readRangeText
 * decodes the bytes into lines and keeps each line's span; readRangeLines sorts such lines into
 * entries and problems; rewriteRangeEntry uses the entries' line numbers to index the spans, so
 * both arguments must stem from the same text. Its edits work on the stored units, not on decoded
 * lines, which leaves the rest of the file as it was. parseRangeFile is the strict way in and
 * throws at the first problem.
 */
#include "hands/RangeFile.h"

#include <QRegularExpression>
#include <QSet>

namespace rb {
namespace {

const QString kNotAnEntry = QStringLiteral("expected 'CHART_NAME = range'");

QStringView withoutComment(QStringView line) {
    return line.first(commentStart(line));
}

// The text must not be empty; readRangeLines skips blank lines before asking.
bool isContinuation(QStringView text) {
    return text.front().isSpace();
}

} // namespace

qsizetype commentStart(QStringView line) {
    const qsizetype hash = line.indexOf(u'#');
    // Returning the length instead of -1 lets withoutComment pass the result straight to first().
    return hash < 0 ? line.size() : hash;
}

int ChartRangeEntry::lineAt(qsizetype offset) const {
    int found = line;
    for (const Piece& piece : pieces) {
        if (piece.offset > offset)
            break;
        found = piece.line;
    }
    return found;
}

RangeFileReading readRangeLines(const QStringList& lines) {
    static const QRegularExpression entryStart(QStringLiteral("^([A-Z0-9_]+)\\s*=(.*)$"));
    RangeFileReading reading;
    QSet<QString> seen;
    // The indented lines after a bad line or at the top belong to no entry;
    // they go with the line already named.
    bool inEntry = false, inBadLine = false;
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QStringView text = withoutComment(lines[i]);
        // Blank and comment lines leave inEntry alone, so an entry may continue after them.
        if (text.trimmed().isEmpty())
            continue;
        if (isContinuation(text)) {
            if (inEntry) {
                ChartRangeEntry& entry = reading.entries.back();
                // The space keeps hands apart when a line ends without a comma. It goes in before
                // the piece is recorded, so the offset points at the line's first character.
                entry.range += u' ';
                entry.pieces.push_back({entry.range.size(), lineNo});
                entry.range += text.trimmed();
                entry.lastLine = lineNo;
            } else if (!inBadLine) {
                reading.problems.push_back(
                    {lineNo, QStringLiteral("a continuation line before any chart name")});
                inBadLine = true;
            }
            continue;
        }
        const QRegularExpressionMatch m = entryStart.match(text.trimmed());
        // Both flags are set at every unindented line, so indented lines after a bad one are
        // skipped without a second problem.
        inEntry = m.hasMatch();
        inBadLine = !inEntry;
        if (!inEntry) {
            reading.problems.push_back({lineNo, kNotAnEntry});
            continue;
        }
        const QString name = m.captured(1);
        const bool repeated = seen.contains(name);
        if (repeated)
            reading.problems.push_back(
                {lineNo, QStringLiteral("chart %1 is given twice").arg(name)});
        seen.insert(name);
        // A repeated chart is kept as an entry, so its continuation lines have an owner and
        // rewriteRangeEntry finds it as well.
        reading.entries.push_back(
            {name, m.captured(2).trimmed(), lineNo, lineNo, repeated, {{0, lineNo}}});
    }
    return reading;
}

RangeText readRangeText(const QByteArray& bytes, qint64 maxLineBytes,
                        const std::function<bool()>& stop) {
    constexpr int kLinesBetweenChecks = 4096;
    RangeText out;
    out.text = PlayerText::fromBytes(bytes);
    out.spans = out.text.lines();
    out.lines.reserve(out.spans.size());
    for (const PlayerText::Line& line : out.spans) {
        const qint64 size = qint64(line.end - line.start) * out.text.bytesPerUnit();
        // Measured before decoding, so an overlong line is never decoded.
        if (size > maxLineBytes) {
            out.tooLong = int(out.lines.size()) + 1;
            out.tooLongBytes = size;
            return out;
        }
        // Asked before the first line and then after every 4096. A stopped reading leaves tooLong
        // at 0 and shows only in lines being shorter than spans.
        if (stop && out.lines.size() % kLinesBetweenChecks == 0 && stop())
            return out;
        out.lines << out.text.decode(line.start, line.end);
    }
    return out;
}

namespace {

bool startsWithUtf8Mark(const PlayerText& text) {
    // In UTF-8 text the mark's bytes EF BB BF appear as three units, one for each byte.
    return text.encoding() == PlayerText::Encoding::Utf8 &&
           text.units().startsWith(QStringLiteral("\u00EF\u00BB\u00BF"));
}

bool isCommentLine(const QString& line) {
    return line.trimmed().startsWith(u'#');
}

// The replacement of one entry's lines [first, last] (from 0).
QStringList replacementOf(const RangeText& text, int first, int last, const QStringList& entry) {
    QStringList lines = entry;
    for (int i = first; i <= last; ++i) {
        const QString& line = text.lines[i];
        const PlayerText::Line& span = text.spans[i];
        // As units, so a comment keeps its bytes even where they are not
        // UTF-8; '#' is one unit in every encoding.
        const QStringView units =
            QStringView(text.text.units()).sliced(span.start, span.end - span.start);
        if (isCommentLine(line)) {
            lines << units.toString();
            continue;
        }
        const qsizetype hash = commentStart(units);
        if (entry.isEmpty() || hash == units.size())
            continue;
        const QString comment = units.sliced(hash).toString();
        if (i == first)
            lines.front() += QStringLiteral("  ") + comment;
        else
            lines << QStringLiteral("    ") + comment;
    }
    return lines;
}

} // namespace

std::optional<QByteArray> rewriteRangeEntry(const RangeText& text, const RangeFileReading& reading,
                                            const QString& chart, const QStringList& entry) {
    PlayerText out = text.text;
    // Taken before any edit, since removing the first line could change which line end comes
    // first.
    const QString eol = out.lineEnd();
    QStringList encoded;
    // The edits insert units, so the new lines must be in the file's encoding first.
    for (const QString& line : entry)
        encoded << out.encode(line);
    bool found = false;
    // From the last entry up, so the positions of the lines above stay true.
    for (auto it = reading.entries.rbegin(); it != reading.entries.rend(); ++it) {
        if (it->name != chart)
            continue;
        found = true;
        const PlayerText::Line& first = text.spans[it->line - 1];
        const PlayerText::Line& last = text.spans[it->lastLine - 1];
        const QStringList lines = replacementOf(text, it->line - 1, it->lastLine - 1, encoded);
        // Empty when the entry ends the file without a line end, so the file keeps ending that
        // way. If no line remains, the line end goes too and leaves no blank line behind.
        const QString lastEnd = out.units().sliced(last.end, last.next - last.end);
        out.replace(first.start, last.next - first.start,
                    lines.isEmpty() ? QString() : lines.join(eol) + lastEnd);
    }
    if (!found && !encoded.isEmpty()) {
        const QString& units = out.units();
        const bool lastLineEnded =
            text.spans.isEmpty() || text.spans.back().next > text.spans.back().end;
        QString added;
        // After an unfinished last line two line ends are added: one closes it, the other makes
        // the blank line.
        if (!text.spans.isEmpty())
            added += (lastLineEnded ? QString() : eol) + eol; // a blank line between
        added += encoded.join(eol) + eol;
        out.replace(units.size(), 0, added);
    }
    const QByteArray bytes = out.toBytes();
    // Reads the result back as a later run would, and gives up if the encoding differs or a mark
    // at the front has appeared or gone.
    const PlayerText reread = PlayerText::fromBytes(bytes);
    if (reread.encoding() != text.text.encoding() ||
        startsWithUtf8Mark(reread) != startsWithUtf8Mark(text.text))
        return std::nullopt;
    return bytes;
}

std::vector<ChartRangeEntry> parseRangeFile(const QString& content) {
    // CR LF must come before the lone CR, or each such line end would split twice and put the line
    // numbers out.
    static const QRegularExpression lineEnd(QStringLiteral("\r\n|\n|\r"));
    RangeFileReading reading = readRangeLines(content.split(lineEnd));
    // Problems are added in reading order, so the front one has the lowest line. A repeated chart
    // counts as a problem and throws too.
    if (!reading.problems.empty())
        throw RangeFileError(reading.problems.front().line, reading.problems.front().problem);
    // A member is not moved implicitly on return, so without std::move the entries would be
    // copied.
    return std::move(reading.entries);
}

} // namespace rb
