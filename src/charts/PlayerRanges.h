#pragma once
// The player's own ranges: range files (any name ending in ".txt", in the
// format of the built-in range files, see RangeFile.h, with the range
// notation of RangeNotation.h) in a folder beside the program. An entry
// named after a chart of the built-in range files replaces that chart's
// range, and its picture is drawn at run time exactly as the build draws the
// built-in one. The folder is read at start and watched while the program
// runs; every reading runs off the window's thread (or, for a program
// without a window, at once), and the charts of the last reading stay in
// force until a new one is complete, which then takes their place in one
// step. A newer change of the folder supersedes a reading under way.
//
// A bad file never costs the player a chart: an entry that cannot be used
// (a file that cannot be read, is no regular file or is too large, a line
// that is no entry, an unknown chart, a bad hand or weight, a hand named
// twice, a chart given twice) leaves its chart at the built-in range, the
// file's other entries are used, and the problem is reported once per
// change of the files it is about.
//
// The files are read as every file the player edits (core/PlayerText.h):
// UTF-8 or UTF-16 by byte-order mark, lines ending at CR LF, LF or a lone
// CR; a write keeps the file's encoding and line ends.

#include "core/Errors.h"
#include "core/PictureLanguage.h"
#include "hands/Combos.h"
#include "hands/HandRange.h"

#include <QFileSystemWatcher>
#include <QImage>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rb {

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
    // No player writes files this large or lines this long by hand or by a
    // solver's export; a file over either limit is refused as a whole.
    static constexpr qint64 kMaxFileBytes = qint64(16) << 20;
    static constexpr qint64 kMaxLineBytes = qint64(1) << 20;
    // Problems listed for one file; more are counted, not listed.
    static constexpr int kMaxListedPerFile = 10000;

    // The range folder inside the folder where the program keeps its files.
    static QString folderIn(const QString& programFolder);

    enum class FirstReading { Now, InBackground };
    // Reads the folder (it need not exist yet) and starts watching it.
    explicit PlayerRanges(const QString& folder, FirstReading first = FirstReading::Now,
                          QObject* parent = nullptr);
    ~PlayerRanges() override;

    const QString& folder() const { return folder_; }
    // "ranges/NAME.txt": how messages name a file of the folder.
    static QString displayName(const QString& fileName);

    // Reads every file of the folder now and reports what is new among the
    // problems (problemsFound).
    void reload();
    // Reads again, off the window's thread, when the folder or a file
    // changed since the last reading.
    void reloadIfChanged();
    // Reads again off the window's thread; supersedes a reading under way.
    void reloadInBackground();
    // A reading runs whose charts are not in force yet.
    bool isReading() const { return pending_ > 0; }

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
    // The weights of the combinations of the player's range for a chart when
    // its classes do not tell them (the file names combinations of a class
    // at different weights); nullptr when they do, and for a built-in range.
    const ComboWeights* playerCombos(const QString& chart) const;
    // The same, for the reading in force when asked (as effectiveRangeLookup).
    std::function<const ComboWeights*(const QString&)> comboLookup() const;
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
    // one, drawn at the chart's picture size in the pictures' language; a
    // null image when the compiled-in picture shows the same. Drawn once
    // per reading.
    QImage picture(const QString& chart);
    // The language the pictures are drawn in (Russian until told): that of
    // the compiled-in pictures the program shows beside them.
    void setPictureLanguage(PictureLanguage language);

    // The problems of the last reading, in the order of the files.
    const std::vector<RangeProblem>& problems() const;
    // Problems found beyond those listed (kMaxListedPerFile), and the number
    // of files with any problem.
    int unlistedProblems() const;
    int filesWithProblems() const;

    // Writes the chart's entry into the file that holds it (or into the file
    // named after its built-in range file), replacing the file atomically
    // and keeping every other line byte for byte, and the comment lines
    // inside the entry. Throws PlayerRangesError.
    void saveRange(const QString& chart, const RangeWeights& range);
    // The same with a weight per combination, kept in the notation: a class
    // whose combinations agree as the class, the others combination by
    // combination.
    void saveRange(const QString& chart, const ComboWeights& range);
    // Several charts' entries at once (the charts of one decision): every
    // file's new bytes are made first, so that an entry that cannot be
    // saved (a chart given twice, a damaged file) leaves every file as it
    // was; then each file is replaced atomically, entries sharing a file in
    // one write. Throws PlayerRangesError.
    void saveRanges(const std::vector<std::pair<QString, ComboWeights>>& entries);
    // Removes the chart's entries from every file that gives one, so that
    // the built-in range applies again; comment lines inside them stay.
    // Throws PlayerRangesError.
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

    struct Reading;

signals:
    // After every reading of the folder has taken effect.
    void reloaded();
    // The problems not reported before: in new files or in files changed since.
    void problemsFound(const QStringList& messages);

private:
    void land(std::shared_ptr<const Reading> reading);
    void reportNewProblems();
    void watch();
    std::shared_ptr<Reading> rereadFiles(const QStringList& fileNames) const;
    void rewriteEntry(const QString& fileName, const QString& chart,
                      const std::optional<ComboWeights>& range);
    QByteArray rewrittenBytes(const QByteArray& content, const QString& fileName,
                              const QString& chart, const std::optional<ComboWeights>& range) const;
    void writeFile(const QString& fileName, const QByteArray& bytes) const;
    // The file a save of the chart writes into; throws for a chart that
    // cannot be saved.
    QString fileToSave(const QString& chart) const;
    QByteArray readForRewrite(const QString& path, const QString& fileName) const;
    QByteArray commentOutGiven(const QByteArray& content, QStringList& leftOut) const;

    QString folder_;
    QFileSystemWatcher watcher_;
    QTimer settleTimer_; // lets a burst of changes by an editor end before reading
    bool changed_ = false;

    std::shared_ptr<const Reading> reading_;
    std::map<QString, QImage> pictures_;
    PictureLanguage pictureLanguage_ = PictureLanguage::Russian;
    QSet<QString> reportedKeys_;

    // One reading at a time off the window's thread; each has a number, and
    // a reading whose number is no longer the newest stops and is dropped.
    QThreadPool pool_;
    std::shared_ptr<std::atomic<int>> newest_ = std::make_shared<std::atomic<int>>(0);
    int pending_ = 0;
};

} // namespace rb
