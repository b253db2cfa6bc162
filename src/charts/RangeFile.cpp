/*
 * Turns the text of a range file into entries in one pass over its lines, cutting comments off
 * first and then telling blank, indented and name lines apart. An indented line grows the last
 * entry and leaves a piece behind, from which lineAt() later finds the source line of a character.
 * The first bad line ends the pass with an exception, so no partial list comes back.
 */
#include "charts/RangeFile.h"

#include <QRegularExpression>
#include <QSet>
#include <QStringList>

namespace rb {
namespace {

[[noreturn]] void fail(int line, const QString& what) {
    throw RangeFileError(line, what);
}

QString withoutComment(const QString& line) {
    const qsizetype hash = line.indexOf(u'#');
    return hash < 0 ? line : line.left(hash);
}

} // namespace

int ChartRangeEntry::lineAt(qsizetype offset) const {
    int found = line;
    for (const Piece& piece : pieces) {
        if (piece.offset > offset)
            break;
        found = piece.line;
    }
    return found;
}

std::vector<ChartRangeEntry> parseRangeFile(const QString& content) {
    static const QRegularExpression entryStart(QStringLiteral("^([A-Z0-9_]+)\\s*=(.*)$"));
    std::vector<ChartRangeEntry> entries;
    QSet<QString> seen;
    const QStringList lines = content.split(u'\n');
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNo = i + 1;
        const QString text = withoutComment(lines[i]);
        if (text.trimmed().isEmpty())
            continue;
        // Tested on the untrimmed line, since indentation alone marks a continuation.
        if (text.front().isSpace()) {
            if (entries.empty())
                fail(lineNo, QStringLiteral("a continuation line before any chart name"));
            ChartRangeEntry& entry = entries.back();
            entry.range += u' ';
            entry.pieces.push_back({entry.range.size(), lineNo});
            entry.range += text.trimmed();
            entry.lastLine = lineNo;
            continue;
        }
        const QRegularExpressionMatch m = entryStart.match(text.trimmed());
        if (!m.hasMatch())
            fail(lineNo, QStringLiteral("expected 'CHART_NAME = range'"));
        if (seen.contains(m.captured(1)))
            fail(lineNo, QStringLiteral("chart %1 is given twice").arg(m.captured(1)));
        seen.insert(m.captured(1));
        entries.push_back({m.captured(1), m.captured(2).trimmed(), lineNo, lineNo, {{0, lineNo}}});
    }
    return entries;
}

} // namespace rb
