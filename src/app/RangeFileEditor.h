#pragma once
// What every editor of the player's range files keeps to, whether it edits
// one chart or the charts of a whole decision:
//
// - It never writes over another program's change: when it opens it keeps,
//   for each chart it saves, the name of the file a save writes into and a
//   SHA-256 of that file's bytes; before a write, when any of them changed
//   (another editor, a second Range Book, the entry moved into another
//   file), it offers Reload (the files' ranges as one step of the history,
//   so that Undo brings the edits back), Overwrite (or the command's own
//   word) and Cancel.
// - Closing with unsaved changes asks Save / Discard / Cancel.
// - When the program must end at once (a termination signal), each chart's
//   unsaved text goes to ranges/CHART.unsaved, never read as a range file;
//   the next editor opened on that chart, whichever kind, offers Restore /
//   Discard / Later. When that file cannot be written the text goes to the
//   standard error, which the player's session keeps.

#include <QByteArray>
#include <QDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace rb {
class PlayerRanges;
}

class TRangeFileEditor : public QDialog {
    Q_OBJECT
public:
    ~TRangeFileEditor() override;

    // The charts whose entries a save writes.
    const QStringList& editedCharts() const { return charts_; }
    // Changes not in the range files: painted, typed, a text with an error
    // or one not read yet.
    virtual bool hasUnsavedChanges() const = 0;
    // Writes the edited entries; false (and the reason shown) when nothing
    // was written.
    virtual bool save() = 0;

    static QString recoveryPathOf(const QString& rangeFolder, const QString& chart);
    QString recoveryPath(const QString& chart) const;
    // The program ends now: the unsaved texts go to their recovery files
    // and no question is asked from here on.
    void keepForRecovery();

    // Closing (Close, Esc, the title bar) asks first when changes are unsaved.
    void reject() override;

protected:
    TRangeFileEditor(rb::PlayerRanges& ranges, const QStringList& charts, QWidget* parent);

    struct ChartText {
        QString chart;
        QString text; // the range as the player sees it, an error and all
    };
    // One text for each chart whose range has unsaved changes.
    virtual std::vector<ChartText> unsavedTexts() const = 0;
    // Takes recovered texts in as if typed; false when one of them has an error.
    virtual bool restoreTexts(const std::vector<ChartText>& texts) = 0;
    // After the files were read again: shows their ranges as one step of the
    // history and makes that the saved state.
    virtual void showRangesOfFiles() = 0;
    virtual void showStatus(const QString& text, bool error) = 0;
    // Called before a question about the edits: what is pending (a text not
    // read yet) is done with.
    virtual void finishEditing() {}

    // Remembers the files a save would write, as they are now: at opening,
    // and after every write.
    void rememberFiles();
    // Asks when a file a save would write changed since it was remembered;
    // false when the player does not want to go on (the editor may then show
    // the files' ranges). action: the button that goes on, "&Overwrite".
    bool goOnOverOutsideChange(const QString& action);
    // A question's answer; NoButton when the program is ending meanwhile.
    QMessageBox::StandardButton ask(QMessageBox& box);
    bool isEnding() const { return ending_; }
    // Asks before the player's own ranges named in `what` ("C1_RFI_CO from
    // ranges/mine.txt, line 2") are removed from the files.
    bool agreeToRemoveOwnRanges(const QString& what);

    void showEvent(QShowEvent* event) override;

private:
    struct FileSeen {
        QString name;                   // in the range folder
        std::optional<QByteArray> hash; // of its bytes; nothing when there was no file
        bool operator==(const FileSeen&) const = default;
    };
    std::vector<FileSeen> filesNow() const; // one per edited chart
    QStringList changedFiles() const;       // their display names, each once
    void reloadFiles(const QStringList& changed);
    void offerRecovery();
    bool askToSaveBeforeClosing();

    rb::PlayerRanges& files_;
    QStringList charts_;
    std::vector<FileSeen> seen_;
    bool recoveryOffered_ = false;
    bool ending_ = false;
};
