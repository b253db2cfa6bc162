#pragma once
// The range data files of the charts. Format, line by line:
//   # a comment (also after a range, from '#' to the end of the line)
//   CHART_NAME = 22+, A2s+, KTo+,
//       AQo-AJo, 76s:0.5          <- indented lines continue the entry
// Blank lines are ignored. Every chart name appears once.

#include "core/Errors.h"

#include <QString>

#include <vector>

namespace rb {

struct ChartRangeEntry {
    QString name;
    QString range;    // the notation, continuation lines joined, comments removed
    int line = 0;     // line of the name, from 1
    int lastLine = 0; // line of its last continuation (or of the name)

    // The line a character of `range` was read from.
    int lineAt(qsizetype offset) const;

    struct Piece {
        qsizetype offset; // where a line's text starts in `range`
        int line;
    };
    std::vector<Piece> pieces; // in order, the first at offset 0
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

// Throws RangeFileError naming the line of a malformed or repeated entry.
std::vector<ChartRangeEntry> parseRangeFile(const QString& content);

} // namespace rb
