#pragma once
// The player's own ranges: range files (any name ending in ".txt", in the
// format of the built-in range files, see RangeFile.h, with the range
// notation of RangeNotation.h) in a folder beside the program. An entry
// named after a chart of the built-in range files replaces that chart's
// range, and its picture is drawn at run time exactly as the build draws the
// built-in one. The folder is read at start and watched while the program
// runs.
//
// A bad file never costs the player a chart: an entry that cannot be used
// (a file that cannot be read or parsed, an unknown chart, a bad hand or
// weight, a hand named twice, a chart given in two files) leaves its chart
// at the built-in range, and the problem is reported once per change of
// the files it is about.

#include "charts/HandRange.h"
#include "core/Errors.h"

#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <functional>
#include <map>
#include <optional>
#include <vector>

namespace rb {

struct ChartRangeEntry;

class PlayerRangesError : public Error {
public:
    using Error::Error;
};

struct RangeProblem {
    QString message;   // "ranges/my3bet.txt, line 4: "AKx" is not a hand"
    QStringList files; // the file names it is about
};

class PlayerRanges : public QObject {
    Q_OBJECT
public:
    static inline const QString kFolderName = QStringLiteral("ranges");
    // The range folder inside the folder where the program keeps its files.
    static QString folderIn(const QString& programFolder);

    // Reads the folder (it need not exist yet) and starts watching it.
    explicit PlayerRanges(const QString& folder, QObject* parent = nullptr);

    const QString& folder() const { return folder_; }
    // "ranges/NAME.txt": how messages name a file of the folder.
    static QString displayName(const QString& fileName);

    // Reads every file of the folder now and reports what is new among the
    // problems (problemsFound).
    void reload();
    // Reads again when the folder or a file changed since the last reading.
    void reloadIfChanged();

    // A chart of the built-in range files: the player may replace its range.
    // The stack tables and the charts computed from the push/fold solution
    // are not.
    static bool isEditable(const QString& chart);
    // The built-in range file that holds an editable chart ("RFI.txt"); a
    // new entry for it goes into the file of that name in the folder.
    static QString builtInFileOf(const QString& chart);

    // The player's range for a chart, when a file gives one that can be used.
    const RangeWeights* playerRange(const QString& chart) const;
    // The range a chart shows: the player's when usable, else the built-in
    // one; nullptr for a stack table or an unknown name.
    const RangeWeights* effectiveRange(const QString& chart) const;
    std::function<const RangeWeights*(const QString&)> effectiveRangeLookup() const;
    // Where the player's entry for a chart is read from, "ranges/RFI.txt,
    // line 12"; empty when the chart shows its built-in range.
    QString sourceOf(const QString& chart) const;
    // The file a save of the chart writes into, by its name in the folder:
    // the file that gives the chart's entry, else the one named after its
    // built-in range file.
    QString fileFor(const QString& chart) const;
    // The notation of the chart's entry as its file writes it (continuation
    // lines joined, comments removed); empty when no file gives one.
    QString entryText(const QString& chart) const;

    // The picture of a chart whose player range differs from the built-in
    // one, drawn at the chart's picture size; a null image when the
    // compiled-in picture shows the same. Drawn once per reading.
    QImage picture(const QString& chart);

    const std::vector<RangeProblem>& problems() const { return problems_; }

    // Writes the chart's entry into the file that holds it (or into the file
    // named after its built-in range file), replacing the file atomically
    // and keeping every other line byte for byte. Throws PlayerRangesError.
    void saveRange(const QString& chart, const RangeWeights& range);
    // Removes the chart's entries from every file that gives one, so that
    // the built-in range applies again. Throws PlayerRangesError.
    void removeRange(const QString& chart);

    struct ExportResult {
        QStringList written; // file names
        QStringList kept;    // already in the folder, left as they are
        QStringList leftOut; // charts the folder gives already, commented out
    };
    // Writes the built-in range files into the folder, leaving alone every
    // file of the same name that is there. An entry for a chart that a file
    // of the folder gives already is written as a comment, so that the
    // player's range stays in force. Throws PlayerRangesError.
    ExportResult exportBuiltIn();

signals:
    // After every reading of the folder.
    void reloaded();
    // The problems not reported before: in new files or in files changed since.
    void problemsFound(const QStringList& messages);

private:
    struct Entry {
        QString file; // file name in the folder
        int line = 0;
        std::optional<RangeWeights> range; // empty when the entry cannot be used
        QString text;                      // the notation as written
    };
    void readFile(const QString& fileName);
    void readEntries(const QString& fileName, const QString& content);
    void readEntry(const QString& fileName, const ChartRangeEntry& parsed);
    void addProblem(const QString& message, const QStringList& files);
    void settleCharts();
    void reportNewProblems();
    void watch();
    void rewriteEntry(const QString& fileName, const QString& chart,
                      const std::optional<RangeWeights>& range);
    QByteArray readForRewrite(const QString& path, const QString& fileName) const;
    QByteArray commentOutGiven(const QByteArray& content, QStringList& leftOut) const;

    QString folder_;
    QFileSystemWatcher watcher_;
    QTimer settleTimer_; // lets a burst of changes by an editor end before reading
    bool changed_ = false;

    std::map<QString, std::vector<Entry>> entries_; // by chart, every entry naming it
    std::map<QString, RangeWeights> ranges_;        // the usable ones
    std::map<QString, QImage> pictures_;
    std::vector<RangeProblem> problems_;
    std::map<QString, QString> fingerprints_; // file name -> content fingerprint
    QStringList reportedKeys_;
};

} // namespace rb
