#include "charts/PlayerRanges.h"

#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/RangeFile.h"
#include "charts/RangeNotation.h"
#include "core/AtomicFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace rb {
namespace {

// Long enough for an editor's save (write, rename, touch) to end, short
// enough to be over before the player's next click.
constexpr int kSettleMs = 150;
constexpr int kEntryWidth = 80;
const QString kContinuation = QStringLiteral("    ");
// Stands for the content of a file that cannot be read.
const QString kUnreadable = QStringLiteral("unreadable: ");

// Chart name -> the built-in range file that holds it.
const std::map<QString, QString>& builtInFiles() {
    static const std::map<QString, QString> files = [] {
        std::map<QString, QString> out;
        for (const QString& path : ChartBook::builtInRangeFiles()) {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                continue;
            for (const ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(file.readAll())))
                out.emplace(entry.name, QFileInfo(path).fileName());
        }
        return out;
    }();
    return files;
}

QString fingerprintOf(const QByteArray& content) {
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

// The file's text; a byte order mark, as some editors write, is no part of it.
QString textOf(const QByteArray& content) {
    return QString::fromUtf8(content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content);
}

QString lineText(const QString& content, int line) {
    return content.section(u'\n', line - 1, line - 1).trimmed();
}

// "C1_RFI_CO = 22+, A2s+, ...," wrapped into continuation lines.
QList<QByteArray> entryLines(const QString& chart, const RangeWeights& range) {
    const QStringList tokens = formatRangeText(range, u"\n").split(u'\n', Qt::SkipEmptyParts);
    QList<QByteArray> lines;
    QString line = chart + QStringLiteral(" =");
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString token = tokens[i] + (i + 1 < tokens.size() ? QStringLiteral(",") : QString());
        if (line.size() + 1 + token.size() > kEntryWidth && line != chart + QStringLiteral(" =")) {
            lines << line.toUtf8();
            line = kContinuation + token;
        } else {
            line += u' ' + token;
        }
    }
    lines << line.toUtf8();
    return lines;
}

} // namespace

QString PlayerRanges::folderIn(const QString& programFolder) {
    return QDir(programFolder).filePath(kFolderName);
}

QString PlayerRanges::displayName(const QString& fileName) {
    return kFolderName + u'/' + fileName;
}

PlayerRanges::PlayerRanges(const QString& folder, QObject* parent)
    : QObject(parent), folder_(QDir::cleanPath(folder)) {
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(kSettleMs);
    connect(&settleTimer_, &QTimer::timeout, this, &PlayerRanges::reloadIfChanged);
    const auto changed = [this] {
        changed_ = true;
        settleTimer_.start();
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    reload();
}

bool PlayerRanges::isEditable(const QString& chart) {
    return builtInFiles().count(chart) > 0;
}

QString PlayerRanges::builtInFileOf(const QString& chart) {
    const auto it = builtInFiles().find(chart);
    return it == builtInFiles().end() ? QString() : it->second;
}

void PlayerRanges::reloadIfChanged() {
    if (changed_)
        reload();
}

void PlayerRanges::reload() {
    changed_ = false;
    entries_.clear();
    ranges_.clear();
    pictures_.clear();
    problems_.clear();
    fingerprints_.clear();
    const QDir dir(folder_);
    for (const QString& fileName :
         dir.entryList({QStringLiteral("*.txt")}, QDir::Files, QDir::Name))
        readFile(fileName);
    settleCharts();
    watch();
    reportNewProblems();
    emit reloaded();
}

void PlayerRanges::readFile(const QString& fileName) {
    QFile file(QDir(folder_).filePath(fileName));
    if (!file.open(QIODevice::ReadOnly)) {
        fingerprints_[fileName] = kUnreadable + file.errorString();
        addProblem(
            QStringLiteral("%1 cannot be read: %2").arg(displayName(fileName), file.errorString()),
            {fileName});
        return;
    }
    const QByteArray content = file.readAll();
    fingerprints_[fileName] = fingerprintOf(content);
    readEntries(fileName, textOf(content));
}

void PlayerRanges::readEntries(const QString& fileName, const QString& content) {
    std::vector<ChartRangeEntry> parsed;
    try {
        parsed = parseRangeFile(content);
    } catch (const RangeFileError& e) {
        addProblem(QStringLiteral("%1, line %2: \"%3\": %4")
                       .arg(displayName(fileName))
                       .arg(e.line())
                       .arg(lineText(content, e.line()), e.problem()),
                   {fileName});
        return;
    }
    for (const ChartRangeEntry& parsedEntry : parsed)
        readEntry(fileName, parsedEntry);
}

void PlayerRanges::readEntry(const QString& fileName, const ChartRangeEntry& parsed) {
    const QString at = QStringLiteral("%1, line %2: ").arg(displayName(fileName));
    if (!isEditable(parsed.name)) {
        const bool computed = ChartBook::builtIn().contains(parsed.name);
        addProblem(at.arg(parsed.line) +
                       (computed ? QStringLiteral("%1 is computed from the push/fold solution "
                                                  "and cannot be replaced")
                                 : QStringLiteral("\"%1\" is not the name of a chart"))
                           .arg(parsed.name),
                   {fileName});
        return;
    }
    Entry entry{fileName, parsed.line, std::nullopt, parsed.range};
    try {
        entry.range = parseRangeText(parsed.range);
    } catch (const RangeTextError& e) {
        addProblem(at.arg(parsed.lineAt(e.offset())) + e.message(), {fileName});
    }
    entries_[parsed.name].push_back(entry);
}

void PlayerRanges::addProblem(const QString& message, const QStringList& files) {
    problems_.push_back({message, files});
}

// A chart given in one file with a usable range takes it; a chart given in
// more than one file keeps its built-in range until the player decides.
void PlayerRanges::settleCharts() {
    for (const auto& [chart, entries] : entries_) {
        if (entries.size() == 1) {
            if (entries.front().range)
                ranges_.emplace(chart, *entries.front().range);
            continue;
        }
        QStringList places, files;
        for (const Entry& entry : entries) {
            places << QStringLiteral("%1, line %2").arg(displayName(entry.file)).arg(entry.line);
            files << entry.file;
        }
        addProblem(QStringLiteral("%1: each gives %2; the built-in chart is shown")
                       .arg(places.join(QStringLiteral(" and ")), chart),
                   files);
    }
}

void PlayerRanges::reportNewProblems() {
    QStringList keys, fresh;
    for (const RangeProblem& problem : problems_) {
        QString key = problem.message;
        for (const QString& file : problem.files)
            key += u'\n' + fingerprints_[file];
        if (!reportedKeys_.contains(key))
            fresh << problem.message;
        keys << key;
    }
    reportedKeys_ = keys;
    if (!fresh.isEmpty())
        emit problemsFound(fresh);
}

void PlayerRanges::watch() {
    // The folder's parent too: the folder may be made, removed or replaced.
    QStringList wanted{QFileInfo(folder_).absolutePath()};
    const QDir dir(folder_);
    if (dir.exists()) {
        wanted << folder_;
        // A file that cannot be read cannot be watched either; the folder's
        // own watch sees it replaced.
        for (const auto& [name, fingerprint] : fingerprints_) {
            if (!fingerprint.startsWith(kUnreadable))
                wanted << dir.filePath(name);
        }
    }
    QStringList stale = watcher_.files() + watcher_.directories();
    for (const QString& path : wanted)
        stale.removeAll(path);
    if (!stale.isEmpty())
        watcher_.removePaths(stale);
    QStringList missing;
    for (const QString& path : wanted) {
        if (!watcher_.files().contains(path) && !watcher_.directories().contains(path))
            missing << path;
    }
    if (!missing.isEmpty())
        watcher_.addPaths(missing);
}

const RangeWeights* PlayerRanges::playerRange(const QString& chart) const {
    const auto it = ranges_.find(chart);
    return it == ranges_.end() ? nullptr : &it->second;
}

const RangeWeights* PlayerRanges::effectiveRange(const QString& chart) const {
    const RangeWeights* own = playerRange(chart);
    return own ? own : ChartBook::builtIn().range(chart);
}

std::function<const RangeWeights*(const QString&)> PlayerRanges::effectiveRangeLookup() const {
    return [this](const QString& chart) { return effectiveRange(chart); };
}

QString PlayerRanges::sourceOf(const QString& chart) const {
    const auto it = entries_.find(chart);
    if (!playerRange(chart) || it == entries_.end())
        return {};
    const Entry& entry = it->second.front();
    return QStringLiteral("%1, line %2").arg(displayName(entry.file)).arg(entry.line);
}

QString PlayerRanges::fileFor(const QString& chart) const {
    const auto it = entries_.find(chart);
    return it == entries_.end() ? builtInFileOf(chart) : it->second.front().file;
}

QString PlayerRanges::entryText(const QString& chart) const {
    const auto it = entries_.find(chart);
    return it == entries_.end() ? QString() : it->second.front().text;
}

QImage PlayerRanges::picture(const QString& chart) {
    const RangeWeights* own = playerRange(chart);
    const RangeWeights* builtIn = ChartBook::builtIn().range(chart);
    if (!own || (builtIn && *builtIn == *own))
        return {};
    QImage& drawn = pictures_[chart];
    if (drawn.isNull())
        drawn = renderHandGrid(*own, chartPictureSize(chart));
    return drawn;
}

// ---- writing ----

void PlayerRanges::saveRange(const QString& chart, const RangeWeights& range) {
    if (!isEditable(chart))
        throw PlayerRangesError(QStringLiteral("%1 cannot be replaced by a range").arg(chart));
    reload();
    const auto found = entries_.find(chart);
    const std::vector<Entry> given = found == entries_.end() ? std::vector<Entry>() : found->second;
    if (given.size() > 1)
        throw PlayerRangesError(
            QStringLiteral("%1 is given in %2 and in %3; remove one of them first")
                .arg(chart, displayName(given[0].file), displayName(given[1].file)));
    rewriteEntry(given.empty() ? builtInFileOf(chart) : given.front().file, chart, range);
    reload();
}

void PlayerRanges::removeRange(const QString& chart) {
    reload();
    const auto found = entries_.find(chart);
    if (found == entries_.end())
        return;
    const std::vector<Entry> given = found->second;
    for (const Entry& entry : given)
        rewriteEntry(entry.file, chart, std::nullopt);
    reload();
}

QByteArray PlayerRanges::readForRewrite(const QString& path, const QString& fileName) const {
    if (!QFileInfo::exists(path))
        return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw PlayerRangesError(
            QStringLiteral("%1 cannot be read: %2").arg(displayName(fileName), file.errorString()));
    return file.readAll();
}

// The lines of the file are kept as bytes: only the lines of the chart's
// entry change, or new lines are added at the end.
void PlayerRanges::rewriteEntry(const QString& fileName, const QString& chart,
                                const std::optional<RangeWeights>& range) {
    const QString path = QDir(folder_).filePath(fileName);
    const QByteArray old = readForRewrite(path, fileName);
    std::vector<ChartRangeEntry> parsed;
    try {
        parsed = parseRangeFile(textOf(old));
    } catch (const RangeFileError& e) {
        throw PlayerRangesError(QStringLiteral("%1, %2; correct the file first")
                                    .arg(displayName(fileName), e.message()));
    }
    QList<QByteArray> lines = old.split('\n');
    const bool crlf = !lines.isEmpty() && lines.front().endsWith('\r');
    QList<QByteArray> added = range ? entryLines(chart, *range) : QList<QByteArray>();
    if (crlf) {
        for (QByteArray& line : added)
            line += '\r';
    }
    const auto entry = std::find_if(parsed.begin(), parsed.end(),
                                    [&](const ChartRangeEntry& e) { return e.name == chart; });
    if (entry != parsed.end()) {
        lines.erase(lines.begin() + entry->line - 1, lines.begin() + entry->lastLine);
        for (qsizetype i = 0; i < added.size(); ++i)
            lines.insert(entry->line - 1 + i, added[i]);
    } else if (range) {
        if (lines.back().isEmpty())
            lines.removeLast();
        if (!lines.isEmpty())
            lines << (crlf ? QByteArray("\r") : QByteArray());
        lines << added << QByteArray();
    } else {
        return;
    }
    if (!QDir().mkpath(folder_) || !writeFileAtomically(path, lines.join('\n')))
        throw PlayerRangesError(
            QStringLiteral("%1 could not be written").arg(displayName(fileName)));
}

// A built-in file with the entries of the charts the folder gives already
// turned into comments, so that exporting it does not give them twice.
QByteArray PlayerRanges::commentOutGiven(const QByteArray& content, QStringList& leftOut) const {
    QList<QByteArray> lines = content.split('\n');
    for (const ChartRangeEntry& entry : parseRangeFile(textOf(content))) {
        if (!entries_.count(entry.name))
            continue;
        for (int line = entry.line; line <= entry.lastLine; ++line)
            lines[line - 1].prepend("# ");
        leftOut << entry.name;
    }
    return lines.join('\n');
}

PlayerRanges::ExportResult PlayerRanges::exportBuiltIn() {
    ExportResult result;
    if (!QDir().mkpath(folder_))
        throw PlayerRangesError(QStringLiteral("the folder %1 could not be made").arg(folder_));
    reload();
    for (const QString& resource : ChartBook::builtInRangeFiles()) {
        const QString name = QFileInfo(resource).fileName();
        const QString path = QDir(folder_).filePath(name);
        if (QFileInfo::exists(path)) {
            result.kept << name;
            continue;
        }
        QFile source(resource);
        if (!source.open(QIODevice::ReadOnly) ||
            !writeFileAtomically(path, commentOutGiven(source.readAll(), result.leftOut)))
            throw PlayerRangesError(
                QStringLiteral("%1 could not be written").arg(displayName(name)));
        result.written << name;
    }
    reload();
    return result;
}

} // namespace rb
