// Differential check of a range file, read as the program reads it, one
// entry written or removed as the editor does, and read again: the entry
// reads back as written (or is gone), and every other entry, every bad
// line and every comment line reads as before, byte for byte.
//
// Every entry's range that reads, with its combinations and suit patterns,
// is written back in the notation as the editor writes it and must read to
// the same 1326 weights.
//
// Input: the file's bytes, then two bytes choosing the chart (one the file
// names, or a new one) and what is written (an entry of one or more lines,
// or nothing: Back to built-in).

#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QList>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

constexpr qint64 kMaxLineBytes = 1 << 20;

struct Read {
    rb::RangeText text;
    rb::RangeFileReading reading;
};

Read readBytes(const QByteArray& bytes) {
    Read read{rb::readRangeText(bytes, kMaxLineBytes), {}};
    read.reading = rb::readRangeLines(read.text.lines);
    return read;
}

QString unitsOf(const rb::RangeText& text, int from, int to) { // lines, from 1
    const auto& spans = text.spans;
    return text.text.units().sliced(spans[from - 1].start,
                                    spans[to - 1].end - spans[from - 1].start);
}

// Each entry of another chart: its name, its range and its lines' units.
QStringList otherEntries(const Read& read, const QString& chart) {
    QStringList out;
    for (const rb::ChartRangeEntry& entry : read.reading.entries) {
        if (entry.name != chart)
            out << entry.name + u'\n' + entry.range + u'\n' +
                       unitsOf(read.text, entry.line, entry.lastLine);
    }
    return out;
}

// Each bad line that is not about the chart, as units.
QStringList badLines(const Read& read, const QString& chart) {
    QStringList out;
    for (const rb::RangeFileProblem& problem : read.reading.problems) {
        if (!problem.problem.contains(chart))
            out << unitsOf(read.text, problem.line, problem.line) + u'\n' + problem.problem;
    }
    return out;
}

QStringList commentLines(const Read& read) {
    QStringList out;
    for (int i = 0; i < read.text.lines.size(); ++i) {
        if (read.text.lines[i].trimmed().startsWith(u'#'))
            out << unitsOf(read.text, i + 1, i + 1);
    }
    return out;
}

bool isSubsequence(const QStringList& part, const QStringList& whole) {
    qsizetype at = 0;
    for (const QString& item : whole) {
        if (at < part.size() && part[at] == item)
            ++at;
    }
    return at == part.size();
}

// What is written, and the range the reader must then find.
struct Written {
    QStringList lines;
    QString range;
};

Written writtenFor(const QString& chart, uint8_t choice) {
    switch (choice % 5) {
    case 0:
        return {{}, {}};
    case 1:
        return {{chart + " = AA, KK"}, "AA, KK"};
    case 2:
        return {{chart + " = 22+, A2s+,", "    KQo, T9s:0.5"}, "22+, A2s+, KQo, T9s:0.5"};
    case 3:
        return {{chart + " = QQ+, AhKx:0.5, KsQs,", "    7c6d:0.25"},
                "QQ+, AhKx:0.5, KsQs, 7c6d:0.25"};
    default:
        return {{chart + " = QQ+"}, "QQ+"};
    }
}

int count(const Read& read, const QString& chart) {
    int n = 0;
    for (const rb::ChartRangeEntry& entry : read.reading.entries)
        n += entry.name == chart;
    return n;
}

// A range that reads is written and read again to the same combinations.
void checkNotationRoundTrip(const Read& read) {
    for (const rb::ChartRangeEntry& entry : read.reading.entries) {
        rb::RangeReading reading;
        try {
            reading = rb::readRangeText(entry.range);
        } catch (const rb::RangeTextError&) {
            continue;
        }
        const rb::RangeReading again = rb::readRangeText(rb::formatRangeText(reading.combos));
        if (again.combos != reading.combos || again.weights != reading.weights)
            __builtin_trap();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size - 2));
    const Read before = readBytes(bytes);
    if (before.text.tooLong)
        return 0;
    checkNotationRoundTrip(before);
    const auto& entries = before.reading.entries;
    const size_t pick = data[size - 2];
    const QString chart =
        pick < entries.size() ? entries[pick].name : QStringLiteral("FRESH_CHART");
    const Written written = writtenFor(chart, data[size - 1]);
    if (!written.lines.isEmpty() && count(before, chart) > 1)
        return 0; // the program refuses to save a chart given twice

    const std::optional<QByteArray> out =
        rb::rewriteRangeEntry(before.text, before.reading, chart, written.lines);
    if (!out) // refused, as it would bare a byte order mark in a damaged file
        return 0;
    const Read after = readBytes(*out);
    if (after.text.text.encoding() != before.text.text.encoding() || after.text.tooLong)
        __builtin_trap();
    if (written.lines.isEmpty()) {
        if (count(after, chart) != 0 || commentLines(after) != commentLines(before))
            __builtin_trap();
    } else {
        if (count(after, chart) != 1 || !isSubsequence(commentLines(before), commentLines(after)))
            __builtin_trap();
        for (const rb::ChartRangeEntry& entry : after.reading.entries) {
            if (entry.name == chart && entry.range != written.range)
                __builtin_trap();
        }
    }
    if (otherEntries(after, chart) != otherEntries(before, chart) ||
        badLines(after, chart) != badLines(before, chart))
        __builtin_trap();
    return 0;
}
