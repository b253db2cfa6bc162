#pragma once
// The range data files of the charts. Format, line by line:
//   # a comment (also after a range, from '#' to the end of the line)
//   CHART_NAME = 22+, A2s+, KTo+,
//       AQo-AJo, 76s:0.5          <- indented lines continue the entry
// Blank lines are ignored. Every chart name appears once.
//
// A line that is no part of an entry (with the indented lines after it)
// costs only itself: the other entries are read, and the line is named.

#include "core/Errors.h"
#include "core/PlayerText.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace rb {

struct ChartRangeEntry {
    QString name;
    QString range;         // the notation, continuation lines joined, comments removed
    int line = 0;          // line of the name, from 1
    int lastLine = 0;      // line of its last continuation (or of the name)
    bool repeated = false; // the file names the chart above already

    // The line a character of `range` was read from.
    int lineAt(qsizetype offset) const;

    struct Piece {
        qsizetype offset; // where a line's text starts in `range`
        int line;
    };
    std::vector<Piece> pieces; // in order, the first at offset 0
};

struct RangeFileProblem {
    int line = 0;
    QString problem; // "expected 'CHART_NAME = range'"
};

struct RangeFileReading {
    std::vector<ChartRangeEntry> entries; // the repeated ones too
    std::vector<RangeFileProblem> problems;
};

class RangeFileError : public Error {
public:
    RangeFileError(int line, const QString& what)
        : Error(QStringLiteral("line %1: %2").arg(line).arg(what)), line_(line), problem_(what) {}
    int line() const { return line_; }
    const QString& problem() const { return problem_; } // the message without the line

private:
    int line_;
    QString problem_;
};

// Reads the lines of a file (without their line ends), every entry and
// every bad line.
RangeFileReading readRangeLines(const QStringList& lines);

// Where a line's comment starts ('#'), or its length when it has none.
qsizetype commentStart(QStringView line);

// A range file as the program reads it, for reading and writing alike:
// the text (core/PlayerText.h) and its lines decoded. A line over
// `maxLineBytes` stops the reading: the file is not read.
struct RangeText {
    PlayerText text;
    QList<PlayerText::Line> spans;
    QStringList lines; // decoded, without their line ends
    int tooLong = 0;   // the line over the limit, from 1; 0 when none
    qint64 tooLongBytes = 0;
};
// `stop` is asked now and then; when it says so, the lines read so far are
// returned.
RangeText readRangeText(const QByteArray& bytes, qint64 maxLineBytes,
                        const std::function<bool()>& stop = {});

// The file's bytes with the chart's entries (as `reading` of `text` found
// them) replaced by the lines `entry`, or removed when it has none; with
// no entry for the chart, `entry` is added at the end after a blank line.
// New lines take the file's encoding and its first line end. Comment lines
// inside a replaced or removed entry stay, after it; a replaced entry
// keeps the comments after its lines, each on a line of its own (the name
// line's on the name line). Every other byte stays.
//
// Nothing when the change would make the file read in another way: in a
// damaged file, removing its first lines can bare bytes that read as a
// byte order mark.
std::optional<QByteArray> rewriteRangeEntry(const RangeText& text, const RangeFileReading& reading,
                                            const QString& chart, const QStringList& entry);

// A whole text whose lines end at LF, CR LF or a lone CR (the built-in
// files). Throws RangeFileError naming the first bad line.
std::vector<ChartRangeEntry> parseRangeFile(const QString& content);

} // namespace rb
