/*
 * Collects the range of each hand-grid chart in one map keyed by chart name and holds the
 * push/fold table beside it. The constructor sends the range files through addRangeFile and the
 * depth table through addDepthGrids; both end in addRange, which accepts a chart name once. Parse
 * errors come out as ChartBookError with the file name in front. After construction the member
 * functions only look things up, and builtIn shares one book built from the compiled-in resources.
 */
#include "charts/ChartBook.h"

#include "core/Tables.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace rb {
namespace {

const QString kResourceFolder = QStringLiteral(":/chartdata/");

// A file that cannot be opened gives a null string, which the constructor's isEmpty checks treat
// like an empty source.
QString resourceText(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

[[noreturn]] void failIn(const QString& file, const QString& what) {
    throw ChartBookError(QStringLiteral("%1, %2").arg(file, what));
}

} // namespace

ChartBook::ChartBook(const Sources& sources) {
    for (const auto& [file, content] : sources.rangeFiles)
        addRangeFile(file, content);
    if (!sources.depthsCsv.isEmpty())
        addDepthGrids(sources.depthsCsv);
    if (!sources.pushFoldCsv.isEmpty()) {
        try {
            pushFold_ = parsePushFoldCsv(sources.pushFoldCsv);
        } catch (const Error& e) {
            failIn(QStringLiteral("pushfold.csv"), e.message());
        }
        hasPushFold_ = true;
    }
}

void ChartBook::addRangeFile(const QString& file, const QString& content) {
    std::vector<ChartRangeEntry> entries;
    try {
        entries = parseRangeFile(content);
    } catch (const Error& e) {
        failIn(file, e.message());
    }
    for (const ChartRangeEntry& entry : entries) {
        try {
            addRange(entry.name, parseRange(entry.range), file);
        } catch (const ChartBookError&) {
            // An error from addRange already names the chart and both files, so it passes
            // unchanged. ChartBookError derives from Error, so this handler must come before the
            // next one, which would add a second prefix.
            throw;
        } catch (const Error& e) {
            failIn(file, QStringLiteral("line %1: %2").arg(entry.line).arg(e.message()));
        }
    }
}

void ChartBook::addDepthGrids(const QString& csv) {
    try {
        const QMap<QString, RangeWeights> columns = parseDepthCsv(csv);
        for (const DepthGridChart& chart : depthGridCharts())
            addRange(chart.name, depthGridWeights(columns.value(chart.column)),
                     QStringLiteral("pushfold_depths.csv"));
    } catch (const ChartBookError&) {
        throw;
    } catch (const Error& e) {
        failIn(QStringLiteral("pushfold_depths.csv"), e.message());
    }
}

void ChartBook::addRange(const QString& chart, const RangeWeights& range, const QString& file) {
    // emplace leaves an existing entry untouched, so on a duplicate name the iterator points at
    // the first entry and the message can name its file beside the new one.
    const auto [it, added] = ranges_.emplace(chart, Entry{range, file});
    if (!added)
        throw ChartBookError(
            QStringLiteral("chart %1 is given in %2 and in %3").arg(chart, it->second.file, file));
}

const ChartBook& ChartBook::builtIn() {
    // A local static is built once, even when several threads make the first call. If the
    // constructor throws, the next call tries again.
    static const ChartBook book = [] {
        Sources sources;
        for (const QString& path : builtInRangeFiles())
            sources.rangeFiles.emplace_back(QFileInfo(path).fileName(), resourceText(path));
        sources.pushFoldCsv = resourceText(kResourceFolder + QStringLiteral("pushfold.csv"));
        sources.depthsCsv = resourceText(kResourceFolder + QStringLiteral("pushfold_depths.csv"));
        return ChartBook(sources);
    }();
    return book;
}

QStringList ChartBook::builtInRangeFiles() {
    const QDir folder(kResourceFolder + QStringLiteral("ranges"));
    QStringList paths;
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        paths << folder.filePath(name);
    return paths;
}

bool ChartBook::contains(const QString& chart) const {
    return ranges_.count(chart) ||
           (hasPushFold_ && (chart == pusherChartName() || chart == callerChartName()));
}

ChartKind ChartBook::kind(const QString& chart) const {
    // Any name without a range counts as a stack table, unknown names included, so check contains
    // first where the name may be unknown.
    return ranges_.count(chart) ? ChartKind::HandGrid : ChartKind::StackTable;
}

const RangeWeights* ChartBook::range(const QString& chart) const {
    const auto it = ranges_.find(chart);
    // The pointer leads into the map's own entry and is good only as long as this book lives.
    return it == ranges_.end() ? nullptr : &it->second.range;
}

QStringList ChartBook::chartNames() const {
    QStringList names;
    for (const auto& entry : ranges_)
        names << entry.first;
    // The map already runs in name order. The two table names are kept outside it, so min and max
    // sort them here.
    if (hasPushFold_)
        names << std::min(pusherChartName(), callerChartName())
              << std::max(pusherChartName(), callerChartName());
    return names;
}

QString chartAction(const QString& chart) {
    // Where several rows show the same chart, the first one decides the action.
    for (const SituationRow& row : situationRows()) {
        if (chart == QLatin1StringView(row.chart))
            return QLatin1StringView(situationAction(row.id));
    }
    return {};
}

} // namespace rb
