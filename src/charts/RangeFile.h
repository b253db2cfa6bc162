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
    QString range; // the notation, continuation lines joined, comments removed
    int line = 0;  // line of the name, from 1
};

class RangeFileError : public Error {
public:
    using Error::Error;
};

// Throws RangeFileError naming the line of a malformed or repeated entry.
std::vector<ChartRangeEntry> parseRangeFile(const QString& content);

} // namespace rb
