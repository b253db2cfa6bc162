/*
 * Reads the player's range files from one folder, puts their usable entries in place of the
 * built-in charts, and saves, removes and exports entries. A FileReader turns each file into a
 * Reading::File, settle() derives the maps by chart from those files, and land() puts the finished
 * Reading in force, renews the watches and tells of new problems. Changes on disk start a short
 * timer and then a reading on a pool of one thread, while saves and reload() read on the calling
 * thread. newest_ numbers the readings, so that an overtaken background reading stops or is
 * dropped. A Reading in force is not altered but replaced, since lookups handed out earlier may
 * still share it.
 */
#include "charts/PlayerRanges.h"

#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/Decision.h"
#include "charts/HandGridRenderer.h"
#include "core/AtomicFile.h"
#include "core/PlayerText.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <set>

namespace rb {

// The files map is the source; the members after it are derived by settle() and can be rebuilt
// from it. rereadFiles relies on this when it swaps single files and settles again.
struct PlayerRanges::Reading {
    // An entry that cannot be used is still kept, so that the chart counts as given: its text can
    // be shown, and a save goes back to the same file.
    struct Entry {
        QString file; // file name in the folder
        int line = 0;
        std::optional<RangeWeights> range; // empty when the entry cannot be used
        QString text;                      // the notation as written
        // The weights of its combinations where the classes do not tell
        // them (a class whose combinations differ); null otherwise.
        std::shared_ptr<const ComboWeights> combos;
    };
    struct File {
        // Stays empty for a file that was gone when it was read, and such a File is not stored.
        QString fingerprint; // tells one state of the file from another
        // Set for a regular file that was read or was too large; both can become usable by an edit
        // of the file itself.
        bool watchable = false;
        std::vector<std::pair<QString, Entry>> entries; // by chart, in order
        std::vector<RangeProblem> problems;             // in the order of the lines
        // Problems beyond the limit per file, counted but not kept.
        int unlisted = 0;
    };
    std::map<QString, File> files; // by file name

    // Settled from the files:
    std::map<QString, std::vector<Entry>> entries; // by chart, every entry naming it
    std::map<QString, RangeWeights> ranges;        // the usable ones
    std::map<QString, std::shared_ptr<const ComboWeights>> combos; // the suit-aware ones
    std::vector<RangeProblem> problems;
    int unlisted = 0;
    int filesWithProblems = 0;

    void settle();
    void addOverfullDecisions();
};

namespace {

using Reading = PlayerRanges::Reading;

// Long enough for an editor's save (write, rename, touch) to end, short
// enough to be over before the player's next click.
constexpr int kSettleMs = 150;
constexpr int kEntryWidth = 80;
// Quoted text and whole messages are cut to these lengths, so one bad
// line of a megabyte does not make a notice of a megabyte.
constexpr int kQuotedLength = 80;
constexpr int kMessageLength = 300;
const QString kContinuation = QStringLiteral("    ");
// Hands named in one notice of an overfull decision; the rest are counted.
constexpr size_t kListedOverfullHands = 6;

// Chart name -> the built-in range file that holds it.
const std::map<QString, QString>& builtInFiles() {
    // This map decides what a player may replace: a chart is editable when a built-in range file
    // names it. The first file to name a chart keeps it, since emplace does not overwrite. It is
    // built once, whether the window's thread or the reading thread asks first.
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

// Taken from the content rather than the time of change, so a file saved again without a
// difference keeps its fingerprint and its problems are not announced twice.
QString fingerprintOf(const QByteArray& content) {
    return QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha1).toHex());
}

QString elided(const QString& text, int length) {
    if (text.size() <= length)
        return text;
    // Keeps the start and a quarter of the length from the end. For a length of 80 that is 57
    // characters, three dots and 20 characters, again 80.
    const int tail = length / 4;
    return text.left(length - tail - 3) + QStringLiteral("...") + text.right(tail);
}

QString megabytes(qint64 bytes) {
    return QString::number(double(bytes) / (1 << 20), 'f', 1) + QStringLiteral(" MB");
}

// "C1_RFI_CO = 22+, A2s+, ...," wrapped into continuation lines.
QStringList entryLines(const QString& chart, const ComboWeights& range) {
    // One token per line of the formatted text. A range without hands gives no tokens, and the
    // entry is then just the name and the equals sign.
    const QStringList tokens = formatRangeText(range, u"\n").split(u'\n', Qt::SkipEmptyParts);
    QStringList lines;
    QString line = chart + QStringLiteral(" =");
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString token = tokens[i] + (i + 1 < tokens.size() ? QStringLiteral(",") : QString());
        // The space before the token counts too. The second test keeps the first token on the line
        // of the name however long it is, so that no line holds the name alone.
        if (line.size() + 1 + token.size() > kEntryWidth && line != chart + QStringLiteral(" =")) {
            lines << line;
            line = kContinuation + token;
        } else {
            line += u' ' + token;
        }
    }
    lines << line;
    return lines;
}

// Good for one read: read() moves the collected file out at its end. lines_ runs parallel to the
// problems and serves to sort them.
class FileReader {
public:
    FileReader(const QString& folder, const QString& name) : folder_(folder), name_(name) {}

    Reading::File read(const std::function<bool()>& superseded) {
        const RegularFileRead got =
            readRegularFile(QDir(folder_).filePath(name_), PlayerRanges::kMaxFileBytes);
        switch (got.status) {
        case RegularFileRead::Status::Read:
            file_.fingerprint = fingerprintOf(got.bytes);
            file_.watchable = true;
            readText(readRangeText(got.bytes, PlayerRanges::kMaxLineBytes, superseded), superseded);
            break;
        // The file vanished between the listing and the read. This is no problem to report; the
        // empty fingerprint makes the callers leave it out.
        case RegularFileRead::Status::Missing:
            break;
        case RegularFileRead::Status::NotRegular:
            file_.fingerprint = QStringLiteral("not regular: ") + got.kind;
            problem(QStringLiteral("%1 is %2, not a regular file; it is not read")
                        .arg(display(), got.kind));
            break;
        case RegularFileRead::Status::TooLarge:
            // The content is not there to hash, so the size stands in for it: when the file grows
            // or shrinks and is still too large, the player is told again.
            file_.fingerprint = QStringLiteral("too large: %1").arg(got.size);
            file_.watchable = true;
            problem(
                QStringLiteral("%1 is %2; a range file over %3 is not read")
                    .arg(display(), megabytes(got.size), megabytes(PlayerRanges::kMaxFileBytes)));
            break;
        case RegularFileRead::Status::Unreadable:
            file_.fingerprint = QStringLiteral("unreadable: ") + got.error;
            problem(QStringLiteral("%1 cannot be read: %2").arg(display(), got.error));
            break;
        }
        return std::move(file_);
    }

private:
    QString display() const { return PlayerRanges::displayName(name_); }
    QString at(int line) const { return QStringLiteral("%1, line %2: ").arg(display()).arg(line); }

    void problem(const QString& message, int line = 0) {
        // One broken file could give thousands of messages. Past the limit they are counted, and
        // settle() still marks the file as one with problems.
        if (file_.problems.size() >= size_t(PlayerRanges::kMaxListedPerFile)) {
            ++file_.unlisted;
            return;
        }
        file_.problems.push_back({elided(message, kMessageLength), {name_}});
        lines_.push_back(line);
    }

    void readText(const RangeText& decoded, const std::function<bool()>& superseded) {
        // tooLong is the number of the offending line, 0 when there is none. The whole file is
        // refused, so its entries do not take part.
        if (decoded.tooLong) {
            problem(
                QStringLiteral("%1, line %2 is %3 long; a file with a line over %4 is not read")
                    .arg(display())
                    .arg(decoded.tooLong)
                    .arg(megabytes(decoded.tooLongBytes), megabytes(PlayerRanges::kMaxLineBytes)));
            return;
        }
        const RangeFileReading reading = readRangeLines(decoded.lines);
        for (const RangeFileProblem& bad : reading.problems) {
            // Line numbers count from 1, the list of lines from 0.
            const QString quoted = elided(decoded.lines[bad.line - 1].trimmed(), kQuotedLength);
            problem(at(bad.line) + QStringLiteral("\"%1\": %2").arg(quoted, bad.problem), bad.line);
        }
        for (const ChartRangeEntry& entry : reading.entries) {
            // Leaves the file half read. That does no harm, because readFolder asks the same
            // question afterwards and throws the whole reading away.
            if (superseded())
                return;
            readEntry(entry);
        }
        // Problems of the line syntax were collected first and those of the entries after them, so
        // the two groups have to be merged into the order of the lines.
        sortProblemsByLine();
    }

    void readEntry(const ChartRangeEntry& parsed) {
        if (!PlayerRanges::isEditable(parsed.name)) {
            // A name the book knows but no range file holds is a chart computed from the solution;
            // any other name is unknown. The two get different messages.
            const bool computed = ChartBook::builtIn().contains(parsed.name);
            problem(at(parsed.line) +
                        (computed ? QStringLiteral("%1 is computed from the push/fold solution "
                                                   "and cannot be replaced")
                                  : QStringLiteral("\"%1\" is not the name of a chart"))
                            .arg(elided(parsed.name, kQuotedLength)),
                    parsed.line);
            return;
        }
        Reading::Entry entry{name_, parsed.line, std::nullopt, parsed.range, nullptr};
        if (!parsed.repeated) { // a repeated chart is named already, with its line
            try {
                const RangeReading reading = readRangeText(parsed.range);
                entry.range = reading.weights;
                // Weights per combination are kept just for ranges that need them. For the others
                // the entry's class weights tell everything, and the null pointer says so.
                if (!reading.suitAware.empty())
                    entry.combos = std::make_shared<const ComboWeights>(reading.combos);
            } catch (const RangeTextError& e) {
                // An entry can run over several lines, so the offset of the error in the notation
                // is turned back into the line it stands on.
                const int line = parsed.lineAt(e.offset());
                problem(at(line) + e.message(), line);
            }
        }
        // Stored even without a range: settle() must see every mention of a chart to notice that
        // it is given twice.
        file_.entries.emplace_back(parsed.name, entry);
    }

    void sortProblemsByLine() {
        // Sorts indexes instead of the problems, since the line numbers are in a separate list.
        // The stable sort leaves problems of one line in the order found. lines_ is not reordered,
        // so this has to be the last step.
        std::vector<size_t> order(file_.problems.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return lines_[a] < lines_[b]; });
        std::vector<RangeProblem> sorted;
        sorted.reserve(order.size());
        for (size_t i : order)
            sorted.push_back(std::move(file_.problems[i]));
        file_.problems = std::move(sorted);
    }

    QString folder_, name_;
    Reading::File file_;
    std::vector<int> lines_; // the line of each problem
};

// Every name the folder lists as a range file: regular files and anything
// else, which is named as a problem. Names starting with '.' (an editor's
// swap and backup files) are not.
QStringList rangeFileNames(const QString& folder) {
    // Dirs and System bring in folders, broken links and special files with a matching name, so
    // that they can be named as problems instead of being passed over in silence.
    return QDir(folder).entryList({QStringLiteral("*.txt")},
                                  QDir::Files | QDir::Dirs | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// Null when a newer reading was asked for meanwhile.
std::shared_ptr<Reading> readFolder(const QString& folder,
                                    const std::function<bool()>& superseded) {
    auto reading = std::make_shared<Reading>();
    for (const QString& name : rangeFileNames(folder)) {
        if (superseded())
            return nullptr;
        Reading::File file = FileReader(folder, name).read(superseded);
        if (!file.fingerprint.isEmpty())
            reading->files.emplace(name, std::move(file));
    }
    // Catches a newer request that came during the last file, which may then be incomplete.
    if (superseded())
        return nullptr;
    reading->settle();
    return reading;
}

// For readings on the calling thread, whose result is wanted whatever else was asked for.
const std::function<bool()> kNeverSuperseded = [] { return false; };

} // namespace

// A chart given in one file with a usable range takes it; a chart given
// twice keeps its built-in range until the player decides.
void PlayerRanges::Reading::settle() {
    // Emptied first because rereadFiles settles a copy of a reading that was settled before;
    // without this its entries would be doubled.
    entries.clear();
    ranges.clear();
    combos.clear();
    problems.clear();
    unlisted = 0;
    for (const auto& [name, file] : files) {
        // The files come in the order of their names, so the entries of a chart do too, and those
        // from one file stand next to each other.
        for (const auto& [chart, entry] : file.entries)
            entries[chart].push_back(entry);
        problems.insert(problems.end(), file.problems.begin(), file.problems.end());
        unlisted += file.unlisted;
    }
    for (const auto& [chart, given] : entries) {
        if (given.size() == 1) {
            // A single entry without a usable range adds nothing here, and lookups fall back to
            // the built-in chart. Its problem was recorded when the file was read.
            if (given.front().range)
                ranges.emplace(chart, *given.front().range);
            if (given.front().range && given.front().combos)
                combos.emplace(chart, given.front().combos);
            continue;
        }
        // places has one item for each entry, named has each file once. Two entries with one file
        // name therefore mean a repeat within that file.
        QStringList places, named;
        for (const Entry& entry : given) {
            places << QStringLiteral("%1, line %2").arg(displayName(entry.file)).arg(entry.line);
            if (!named.contains(entry.file))
                named << entry.file;
        }
        if (named.size() == 1) // twice in one file: named with the second line already
            continue;
        problems.push_back({QStringLiteral("%1: each gives %2; the built-in chart is shown")
                                .arg(places.join(QStringLiteral(" and ")), chart),
                            named});
    }
    // Needs the finished ranges, and must run before the files with problems are counted, because
    // it adds problems of its own.
    addOverfullDecisions();
    QSet<QString> withProblems;
    for (const RangeProblem& problem : problems) {
        for (const QString& file : problem.files)
            withProblems.insert(file);
    }
    for (const auto& [name, file] : files) {
        // A file with more problems than the limit is counted here as well, independent of the
        // messages listed.
        if (file.unlisted)
            withProblems.insert(name);
    }
    filesWithProblems = int(withProblems.size());
}

// A player's range that gives a hand more of a decision than the whole
// (called 60% where the 3-bet chart 3-bets it 50%) leaves the number rule
// nothing to give the fold and takes numbers from an action: the player is
// told which two entries and which hands.
void PlayerRanges::Reading::addOverfullDecisions() {
    // Looks in the ranges being settled, not in those in force, so the check sees the decision as
    // it will be once this reading lands.
    const RangeSource lookup = [this](const QString& chart) -> const RangeWeights* {
        const auto own = ranges.find(chart);
        return own != ranges.end() ? &own->second : ChartBook::builtIn().range(chart);
    };
    // Words where a chart comes from, and as a side effect adds the player's file to the list. A
    // chart in ranges has exactly one entry, so front() is the one in use.
    const auto place = [this](const QString& chart, QStringList& files) {
        if (!ranges.count(chart))
            return QStringLiteral("the built-in %1").arg(chart);
        const Entry& entry = entries.at(chart).front();
        if (!files.contains(entry.file))
            files << entry.file;
        return QStringLiteral("%1, line %2 (%3)")
            .arg(displayName(entry.file))
            .arg(entry.line)
            .arg(chart);
    };
    // The blinds' 3-bets share one 4-bet and one call chart: told once.
    std::set<std::pair<QString, QString>> told;
    for (const Decision& decision : allDecisions()) {
        // A decision made of two built-in charts is not checked: no entry of the player's takes
        // part in it.
        if (!ranges.count(decision.aggressiveChart) && !ranges.count(decision.passiveChart))
            continue;
        const std::vector<int> hands = overfullHands(decision, lookup);
        // The pair is recorded only when it has overfull hands, and insert() reports false for a
        // pair that was told before.
        if (hands.empty() || !told.insert({decision.aggressiveChart, decision.passiveChart}).second)
            continue;
        QStringList files, named;
        for (size_t i = 0; i < hands.size() && i < kListedOverfullHands; ++i)
            named << overfullHandText(decision, hands[i], lookup);
        // Nine overfull hands give six names and "3 more".
        if (hands.size() > kListedOverfullHands)
            named << QStringLiteral("%1 more").arg(hands.size() - kListedOverfullHands);
        // Both calls fill the list of files, so they have to come before the problem is put
        // together.
        const QString first = place(decision.aggressiveChart, files);
        const QString second = place(decision.passiveChart, files);
        problems.push_back({QStringLiteral("%1 and %2 give more than 100% of the decision to %3")
                                .arg(first, second, named.join(QStringLiteral(", "))),
                            files});
    }
}

QString PlayerRanges::folderIn(const QString& programFolder) {
    return QDir(programFolder).filePath(kFolderName);
}

QString PlayerRanges::displayName(const QString& fileName) {
    return kFolderName + u'/' + fileName;
}

PlayerRanges::PlayerRanges(const QString& folder, FirstReading first, QObject* parent)
    : QObject(parent), folder_(QDir::cleanPath(folder)), reading_(std::make_shared<Reading>()) {
    // Clears leftovers of interrupted writes before the first reading lists the folder.
    removeStaleTemporaryFiles(folder_, {QStringLiteral("*.txt")});
    // With one thread the background readings run one after the other; an overtaken one ends early
    // and makes room for the next.
    pool_.setMaxThreadCount(1);
    settleTimer_.setSingleShot(true);
    settleTimer_.setInterval(kSettleMs);
    connect(&settleTimer_, &QTimer::timeout, this, &PlayerRanges::reloadIfChanged);
    const auto changed = [this] {
        // Set at once, not when the timer ends, so that a save during the wait reads the folder
        // again first. Each further event restarts the timer, and a burst of events leads to one
        // reading after the last.
        changed_ = true;
        settleTimer_.start();
    };
    connect(&watcher_, &QFileSystemWatcher::directoryChanged, this, changed);
    connect(&watcher_, &QFileSystemWatcher::fileChanged, this, changed);
    // Reading now fills the object before the constructor returns. The signals sent on the way
    // come before a caller can connect to them; problems() gives the list afterwards.
    if (first == FirstReading::Now)
        reload();
    else
        reloadInBackground();
}

PlayerRanges::~PlayerRanges() {
    ++*newest_; // a reading under way stops at its next look
    // The task uses this object to post its result, so it has to end before the members are
    // destroyed. Qt discards calls still queued for a destroyed object.
    pool_.waitForDone();
}

bool PlayerRanges::isEditable(const QString& chart) {
    return builtInFiles().count(chart) > 0;
}

QString PlayerRanges::builtInFileOf(const QString& chart) {
    const auto it = builtInFiles().find(chart);
    return it == builtInFiles().end() ? QString() : it->second;
}

void PlayerRanges::reloadIfChanged() {
    // A save or a reload may have read the folder while the timer ran; it has then cleared the
    // flag and nothing is left to do.
    if (changed_)
        reloadInBackground();
}

void PlayerRanges::reload() {
    changed_ = false;
    // Makes a background reading under way outdated, so that its older result cannot replace the
    // one landed here.
    ++*newest_;
    land(readFolder(folder_, kNeverSuperseded));
}

void PlayerRanges::reloadInBackground() {
    changed_ = false;
    const int number = ++*newest_;
    // Counted up here and down in the queued call below, both on the object's own thread, so the
    // counter needs no lock.
    ++pending_;
    // The task gets its own copies of the folder and of the shared counter and does not read
    // members of this object while it works.
    pool_.start([this, number, newest = newest_, folder = folder_] {
        const auto superseded = [&] { return newest->load() != number; };
        std::shared_ptr<const Reading> reading = readFolder(folder, superseded);
        // Posted even when the reading was given up and is null, because pending_ has to go down
        // for each task started.
        QMetaObject::invokeMethod(
            this,
            [this, number, reading] {
                --pending_;
                // The number is compared once more: a save or reload may have landed after the
                // task finished and before this call was delivered.
                if (reading && number == newest_->load())
                    land(reading);
            },
            Qt::QueuedConnection);
    });
}

void PlayerRanges::land(std::shared_ptr<const Reading> reading) {
    // Comes first, since watch() and reportNewProblems() read the reading in force. Pictures drawn
    // from the old ranges go with it, and the signal is sent last so that its receivers find
    // everything renewed.
    reading_ = std::move(reading);
    pictures_.clear();
    watch();
    reportNewProblems();
    emit reloaded();
}

void PlayerRanges::reportNewProblems() {
    QSet<QString> keys;
    QStringList fresh;
    for (const RangeProblem& problem : reading_->problems) {
        // The key joins the message with the state of its files. An unchanged file is not
        // complained about again, but one that was edited and still has the problem is.
        QString key = problem.message;
        for (const QString& file : problem.files) {
            const auto it = reading_->files.find(file);
            key += u'\n' + (it == reading_->files.end() ? QString() : it->second.fingerprint);
        }
        if (!reportedKeys_.contains(key))
            fresh << problem.message;
        keys.insert(key);
    }
    // Replaced rather than added to: a problem that was corrected and later comes back is
    // announced again.
    reportedKeys_ = keys;
    if (!fresh.isEmpty())
        emit problemsFound(fresh);
}

void PlayerRanges::watch() {
    // The folder's parent too: the folder may be made, removed or replaced.
    QStringList wanted{QFileInfo(folder_).absolutePath()};
    const QDir dir(folder_);
    // While the folder does not exist, the watch on its parent is what notices that it is made.
    if (dir.exists()) {
        wanted << folder_;
        // Only regular files: the folder's own watch sees the others replaced.
        for (const auto& [name, file] : reading_->files) {
            if (file.watchable)
                wanted << dir.filePath(name);
        }
    }
    // Compared anew at each landing, because Qt stops watching a file once it is removed or
    // renamed, and an editor's save often replaces the file that way.
    const QStringList watched = watcher_.files() + watcher_.directories();
    const QSet<QString> wantedSet(wanted.begin(), wanted.end());
    const QSet<QString> watchedSet(watched.begin(), watched.end());
    QStringList stale, missing;
    for (const QString& path : watched) {
        if (!wantedSet.contains(path))
            stale << path;
    }
    for (const QString& path : wanted) {
        if (!watchedSet.contains(path))
            missing << path;
    }
    // Called with paths alone, since Qt prints a warning for an empty list.
    if (!stale.isEmpty())
        watcher_.removePaths(stale);
    if (!missing.isEmpty())
        watcher_.addPaths(missing);
}

const std::vector<RangeProblem>& PlayerRanges::problems() const {
    return reading_->problems;
}

int PlayerRanges::unlistedProblems() const {
    return reading_->unlisted;
}

int PlayerRanges::filesWithProblems() const {
    return reading_->filesWithProblems;
}

// The pointer leads into the reading in force and may dangle after the next landing; code that
// keeps a range longer should hold a lookup.
const RangeWeights* PlayerRanges::playerRange(const QString& chart) const {
    const auto it = reading_->ranges.find(chart);
    return it == reading_->ranges.end() ? nullptr : &it->second;
}

const RangeWeights* PlayerRanges::effectiveRange(const QString& chart) const {
    const RangeWeights* own = playerRange(chart);
    return own ? own : ChartBook::builtIn().range(chart);
}

std::function<const RangeWeights*(const QString&)> PlayerRanges::effectiveRangeLookup() const {
    // The reading in force when asked: a lookup kept across a new reading
    // still answers from the charts it was given.
    return [reading = reading_](const QString& chart) -> const RangeWeights* {
        const auto it = reading->ranges.find(chart);
        return it != reading->ranges.end() ? &it->second : ChartBook::builtIn().range(chart);
    };
}

const ComboWeights* PlayerRanges::playerCombos(const QString& chart) const {
    const auto it = reading_->combos.find(chart);
    return it == reading_->combos.end() ? nullptr : it->second.get();
}

std::function<const ComboWeights*(const QString&)> PlayerRanges::comboLookup() const {
    // Holds the reading in the same way as effectiveRangeLookup. Two lookups taken without a
    // landing between them answer from the same files.
    return [reading = reading_](const QString& chart) -> const ComboWeights* {
        const auto it = reading->combos.find(chart);
        return it == reading->combos.end() ? nullptr : it->second.get();
    };
}

QString PlayerRanges::sourceOf(const QString& chart) const {
    const auto it = reading_->entries.find(chart);
    // Empty for a chart that is given but not usable or given twice, as its built-in range is the
    // one shown. Otherwise the chart has a single entry, the one taken below.
    if (!playerRange(chart) || it == reading_->entries.end())
        return {};
    const Reading::Entry& entry = it->second.front();
    return QStringLiteral("%1, line %2").arg(displayName(entry.file)).arg(entry.line);
}

QString PlayerRanges::fileFor(const QString& chart) const {
    const auto it = reading_->entries.find(chart);
    // An entry counts here even if its range is unusable; without one the answer is the name of
    // the built-in file, which is also where a save would put the chart.
    return it == reading_->entries.end() ? builtInFileOf(chart) : it->second.front().file;
}

QString PlayerRanges::entryText(const QString& chart) const {
    const auto it = reading_->entries.find(chart);
    return it == reading_->entries.end() ? QString() : it->second.front().text;
}

QImage PlayerRanges::picture(const QString& chart) {
    const RangeWeights* own = playerRange(chart);
    const RangeWeights* builtIn = ChartBook::builtIn().range(chart);
    // Nothing is drawn for a range equal to the built-in one, and the caller gets a null image.
    if (!own || (builtIn && *builtIn == *own))
        return {};
    // A reference into the cache, so drawing fills the slot as well. The cache is emptied by a
    // landing and by a change of language.
    QImage& drawn = pictures_[chart];
    if (drawn.isNull())
        drawn = renderHandGrid(*own, pictureLanguage_, chartPictureSize(chart));
    return drawn;
}

void PlayerRanges::setPictureLanguage(PictureLanguage language) {
    if (language != pictureLanguage_)
        pictures_.clear();
    pictureLanguage_ = language;
}

// ---- writing ----

void PlayerRanges::saveRange(const QString& chart, const RangeWeights& range) {
    saveRange(chart, comboWeightsOf(range));
}

void PlayerRanges::saveRange(const QString& chart, const ComboWeights& range) {
    saveRanges({{chart, range}});
}

QString PlayerRanges::fileToSave(const QString& chart) const {
    if (!isEditable(chart))
        throw PlayerRangesError(QStringLiteral("%1 cannot be replaced by a range").arg(chart));
    const auto found = reading_->entries.find(chart);
    const std::vector<Reading::Entry> given =
        found == reading_->entries.end() ? std::vector<Reading::Entry>() : found->second;
    // A chart given twice has no single place to be saved to, so the player has to choose. The
    // first two entries are enough for the message, since those of one file are neighbours.
    if (given.size() > 1 && given[0].file == given[1].file)
        throw PlayerRangesError(
            QStringLiteral("%1 is given twice in %2, lines %3 and %4; remove one of them first")
                .arg(chart, displayName(given[0].file))
                .arg(given[0].line)
                .arg(given[1].line));
    if (given.size() > 1)
        throw PlayerRangesError(
            QStringLiteral("%1 is given in %2 and in %3; remove one of them first")
                .arg(chart, displayName(given[0].file), displayName(given[1].file)));
    // An entry that cannot be used names its file here too, so saving the chart replaces the
    // broken text where it stands.
    return given.empty() ? builtInFileOf(chart) : given.front().file;
}

void PlayerRanges::saveRanges(const std::vector<std::pair<QString, ComboWeights>>& entries) {
    // The files as they are now, should a change not be read yet.
    if (changed_ || isReading())
        reload();
    // Every file's new bytes are made before the first is written, so that
    // an entry that cannot be saved leaves every file as it was.
    std::map<QString, QByteArray> files;
    for (const auto& [chart, range] : entries) {
        const QString file = fileToSave(chart);
        // A file is read once, and each further chart is applied to the bytes already changed. Two
        // charts in one file therefore end up in a single write.
        if (!files.count(file))
            files[file] = readForRewrite(QDir(folder_).filePath(file), file);
        files[file] = rewrittenBytes(files[file], file, chart, range);
    }
    QStringList written;
    for (const auto& [file, bytes] : files) {
        writeFile(file, bytes);
        written << file;
    }
    // Puts the saved ranges in force before the call returns, without waiting for the watcher.
    land(rereadFiles(written));
}

void PlayerRanges::removeRange(const QString& chart) {
    if (changed_ || isReading())
        reload();
    // Looked up after the reload, which replaces the reading and with it every iterator into the
    // old one.
    const auto found = reading_->entries.find(chart);
    if (found == reading_->entries.end())
        return;
    QStringList files;
    for (const Reading::Entry& entry : found->second) {
        if (!files.contains(entry.file))
            files << entry.file;
    }
    // Removes the chart from every file that gives it. This is also the way out of a chart given
    // twice, which fileToSave refuses.
    for (const QString& file : files)
        rewriteEntry(file, chart, std::nullopt);
    land(rereadFiles(files));
}

// The last reading with the files named read again: what a write changed
// is in force at once, without reading the whole folder on the window's
// thread.
std::shared_ptr<PlayerRanges::Reading>
PlayerRanges::rereadFiles(const QStringList& fileNames) const {
    ++*newest_; // a reading under way read the files before the write
    // A full copy, because the reading in force may be shared with lookups and must stay as it is.
    auto reading = std::make_shared<Reading>(*reading_);
    for (const QString& name : fileNames) {
        Reading::File file = FileReader(folder_, name).read(kNeverSuperseded);
        // Erased in any case: emplace would not replace an old state, and a file that is gone has
        // to leave the reading.
        reading->files.erase(name);
        if (!file.fingerprint.isEmpty())
            reading->files.emplace(name, std::move(file));
    }
    reading->settle();
    return reading;
}

QByteArray PlayerRanges::readForRewrite(const QString& path, const QString& fileName) const {
    const RegularFileRead got = readRegularFile(path, kMaxFileBytes);
    const QString name = displayName(fileName);
    switch (got.status) {
    case RegularFileRead::Status::Read:
    // A missing file is no error here, because a save may be the one that creates it. The other
    // states throw, so that a file that could not be read is not overwritten.
    case RegularFileRead::Status::Missing:
        return got.bytes;
    case RegularFileRead::Status::NotRegular:
        throw PlayerRangesError(QStringLiteral("%1 is %2, not a regular file").arg(name, got.kind));
    case RegularFileRead::Status::TooLarge:
        throw PlayerRangesError(QStringLiteral("%1 is %2; a range file over %3 is not read")
                                    .arg(name, megabytes(got.size), megabytes(kMaxFileBytes)));
    case RegularFileRead::Status::Unreadable:
        break;
    }
    throw PlayerRangesError(QStringLiteral("%1 cannot be read: %2").arg(name, got.error));
}

void PlayerRanges::rewriteEntry(const QString& fileName, const QString& chart,
                                const std::optional<ComboWeights>& range) {
    // An empty range removes the entry; a given one replaces it or adds it.
    const QByteArray bytes = readForRewrite(QDir(folder_).filePath(fileName), fileName);
    writeFile(fileName, rewrittenBytes(bytes, fileName, chart, range));
}

void PlayerRanges::writeFile(const QString& fileName, const QByteArray& bytes) const {
    // mkpath also succeeds for a folder that exists, so the first save makes the folder and later
    // ones pass through.
    if (!QDir().mkpath(folder_) || !writeFileAtomically(QDir(folder_).filePath(fileName), bytes))
        throw PlayerRangesError(
            QStringLiteral("%1 could not be written").arg(displayName(fileName)));
}

// The file is read as the folder's reading reads it, and only the lines of
// the chart's entry change, or new lines are added at the end.
QByteArray PlayerRanges::rewrittenBytes(const QByteArray& content, const QString& fileName,
                                        const QString& chart,
                                        const std::optional<ComboWeights>& range) const {
    const RangeText text = readRangeText(content, kMaxLineBytes);
    // Refused for the same reason as in a reading: lines that were not taken in could not be
    // written back.
    if (text.tooLong)
        throw PlayerRangesError(
            QStringLiteral("%1, line %2 is %3 long; a file with a line over %4 is not read")
                .arg(displayName(fileName))
                .arg(text.tooLong)
                .arg(megabytes(text.tooLongBytes), megabytes(kMaxLineBytes)));
    const RangeFileReading reading = readRangeLines(text.lines);
    const bool given = std::any_of(reading.entries.begin(), reading.entries.end(),
                                   [&](const ChartRangeEntry& e) { return e.name == chart; });
    // Nothing to remove, so the content goes back byte for byte.
    if (!given && !range)
        return content;
    // An empty list of lines stands for removal. A range without hands is not mistaken for it, as
    // entryLines gives at least the line with the name.
    const std::optional<QByteArray> bytes =
        rewriteRangeEntry(text, reading, chart, range ? entryLines(chart, *range) : QStringList());
    if (!bytes)
        throw PlayerRangesError(QStringLiteral("%1 cannot be changed: its first bytes would then "
                                               "read as a byte order mark; correct the file first")
                                    .arg(displayName(fileName)));
    return *bytes;
}

// A built-in file with the entries of the charts the folder gives already
// turned into comments, so that exporting it does not give them twice.
QByteArray PlayerRanges::commentOutGiven(const QByteArray& content, QStringList& leftOut) const {
    // Split at the line feed alone, so a carriage return stays with its line and the endings
    // survive the join.
    QList<QByteArray> lines = content.split('\n');
    for (const ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(content))) {
        // Asks the entries, not the usable ranges: a chart whose entry is broken is given all the
        // same, and exporting it would make a second one.
        if (!reading_->entries.count(entry.name))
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
    // commentOutGiven relies on the entries in force, so the folder is read again before the first
    // file is made.
    reload();
    for (const QString& resource : ChartBook::builtInRangeFiles()) {
        const QString name = QFileInfo(resource).fileName();
        const QString path = QDir(folder_).filePath(name);
        // An existing file is never overwritten, whatever it holds; its name is returned among
        // those kept.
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
    // Brings the exported entries into force and under watch before the result is returned.
    reload();
    return result;
}

} // namespace rb
