#pragma once
// What every chart of the book says about the 169 hand classes, as data:
// the range of each hand-grid chart (from the range files, and for the
// push and call charts of the stack bands from their solved frequencies)
// and the push/fold table behind the two stack tables. The pictures are
// drawn from the same data, so an answer read here is what the picture
// shows.

#include "core/Errors.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QString>
#include <QStringList>

#include <map>
#include <utility>
#include <vector>

namespace rb {

class ChartBookError : public Error {
public:
    using Error::Error;
};

enum class ChartKind { HandGrid, StackTable };

class ChartBook {
public:
    struct Sources {
        std::vector<std::pair<QString, QString>> rangeFiles; // file name, content
        QString pushFoldCsv;                                 // empty: no stack tables
        QString depthsCsv;                                   // empty: no depth grids
    };

    // Throws ChartBookError naming the file and line of anything malformed.
    explicit ChartBook(const Sources& sources);

    // The book compiled into the program, read from its resources at the
    // first call (the chart data, compiled in with this library).
    static const ChartBook& builtIn();
    // The resource paths of the compiled-in range files, ":/chartdata/ranges/NAME.txt".
    static QStringList builtInRangeFiles();

    bool contains(const QString& chart) const;
    ChartKind kind(const QString& chart) const;
    // The range a hand-grid chart shows; nullptr for a stack table or an
    // unknown chart.
    const RangeWeights* range(const QString& chart) const;
    // The push/fold table the two stack tables show; nullptr without one.
    const PushFoldTable* pushFold() const { return hasPushFold_ ? &pushFold_ : nullptr; }
    // Every chart of the book, hand grids then stack tables, sorted by name.
    QStringList chartNames() const;

private:
    void addRangeFile(const QString& file, const QString& content);
    void addDepthGrids(const QString& csv);
    void addRange(const QString& chart, const RangeWeights& range, const QString& file);

    struct Entry {
        RangeWeights range;
        QString file; // where the range was read
    };
    std::map<QString, Entry> ranges_;
    PushFoldTable pushFold_{};
    bool hasPushFold_ = false;
};

// What a chart's range stands for, as the player would say it: "Raise",
// "Limp", "Call", "3-bet", "4-bet", "Push"; the hands outside it fold.
// Empty for a name no situation shows.
QString chartAction(const QString& chart);

} // namespace rb
