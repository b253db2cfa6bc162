/*
 * Guards a dialog's edits to range files against two losses: overwriting what another program
 * wrote, and closing or ending with work unsaved. A remembered fingerprint of each chart's file is
 * compared with the disk before a write, and a difference puts the choice to the player. When the
 * program must end at once, the unsaved texts go into recovery files beside the ranges, which are
 * offered when the dialog is next shown. The ending flag ties these together: once set, open
 * questions count as unanswered and closing asks nothing. Subclasses supply the texts, the display
 * and the save itself.
 */
#include "app/RangeFileEditor.h"

#include "app/ErrorDisplay.h"
#include "charts/PlayerRanges.h"
#include "core/AtomicFile.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>

namespace {

// "A", "A and B", "A, B and C".
QString listed(const QStringList& names) {
    // An empty list gives an empty string here, because value(0) returns a default when the index
    // is out of range; a single name comes back unchanged.
    if (names.size() < 2)
        return names.value(0);
    return names.mid(0, names.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") +
           names.last();
}

// "ranges/RFI.txt was changed", "ranges/3BET.txt and ranges/CC.txt were changed".
QString changedText(const QStringList& files) {
    return listed(files) +
           (files.size() == 1 ? QStringLiteral(" was changed") : QStringLiteral(" were changed"));
}

} // namespace

TRangeFileEditor::TRangeFileEditor(rb::PlayerRanges& ranges, const QStringList& charts,
                                   QWidget* parent)
    : QDialog(parent), files_(ranges), charts_(charts) {}

TRangeFileEditor::~TRangeFileEditor() = default;

// ---- Another program's change ----

std::vector<TRangeFileEditor::FileSeen> TRangeFileEditor::filesNow() const {
    // Entries follow the order of charts_, so two results can be compared index by index. Charts
    // kept in the same file each get an entry of their own.
    std::vector<FileSeen> now;
    for (const QString& chart : charts_) {
        const QString name = files_.fileFor(chart);
        const QString path = QDir(files_.folder()).filePath(name);
        if (!QFileInfo::exists(path)) {
            // A missing file is recorded as no fingerprint, which lets a file that is created or
            // deleted later show up as a change.
            now.push_back({name, std::nullopt});
            continue;
        }
        const std::optional<QByteArray> bytes = rb::readWholeFile(path);
        // The marker for a failed read is shorter than the 32 bytes of a SHA-256 digest, so it
        // can't match the fingerprint of real content.
        now.push_back({name, bytes ? QCryptographicHash::hash(*bytes, QCryptographicHash::Sha256)
                                   : QByteArray("unreadable")});
    }
    return now;
}

// Sets the baseline for changedFiles(). It has to run when the shown ranges match the disk;
// otherwise the next check compares against the wrong state.
void TRangeFileEditor::rememberFiles() {
    seen_ = filesNow();
}

QStringList TRangeFileEditor::changedFiles() const {
    const std::vector<FileSeen> now = filesNow();
    QStringList changed;
    for (size_t i = 0; i < now.size(); ++i) {
        const QString file = rb::PlayerRanges::displayName(now[i].name);
        // An index without a remembered entry counts as changed, so with no baseline every file is
        // reported. The contains() test names a file once even when several charts share it: two
        // charts in one changed file give one name, and the message then says "was changed".
        if ((i >= seen_.size() || !(now[i] == seen_[i])) && !changed.contains(file))
            changed << file;
    }
    return changed;
}

// Runs the question with this window's title, less Qt's "[*]" placeholder for the modified mark.
// exec() runs its own event loop, so keepForRecovery() can be called while the box is open; the
// answer is then NoButton, and callers must treat that as no decision.
QMessageBox::StandardButton TRangeFileEditor::ask(QMessageBox& box) {
    box.setWindowTitle(windowTitle().remove(QStringLiteral("[*]")));
    box.exec();
    if (ending_)
        return QMessageBox::NoButton;
    return box.standardButton(box.clickedButton());
}

bool TRangeFileEditor::agreeToRemoveOwnRanges(const QString& what) {
    QMessageBox box(QMessageBox::Question, QString(),
                    QStringLiteral("Remove your range for %1?").arg(what),
                    QMessageBox::Ok | QMessageBox::Cancel, this);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("&Remove"));
    box.setDefaultButton(QMessageBox::Cancel);
    box.setInformativeText(QStringLiteral("It differs from the built-in range. After removing "
                                          "it, Undo and Save bring it back."));
    return ask(box) == QMessageBox::Ok;
}

// Returns true only when the caller may write: nothing changed outside, or the player chose to
// overwrite. Reload also returns false, since the editor then shows the file's range and the
// caller's write must not go ahead.
bool TRangeFileEditor::goOnOverOutsideChange(const QString& action) {
    const QStringList changed = changedFiles();
    if (changed.isEmpty())
        return true;
    const bool one = changed.size() == 1;
    QMessageBox box(
        QMessageBox::Warning, QString(),
        QStringLiteral("%1 by another program since the editor read %2.")
            .arg(changedText(changed), one ? QStringLiteral("it") : QStringLiteral("them")),
        QMessageBox::Reset | QMessageBox::Save | QMessageBox::Cancel, this);
    box.button(QMessageBox::Reset)->setText(QStringLiteral("&Reload"));
    box.button(QMessageBox::Save)->setText(action);
    box.setDefaultButton(QMessageBox::Cancel);
    box.setInformativeText(
        QStringLiteral("Reload shows the %1 now; Undo brings your edits back. %2 writes yours "
                       "over the %3.")
            .arg(one ? QStringLiteral("range the file gives")
                     : QStringLiteral("ranges the files give"),
                 QString(action).remove(u'&'),
                 one ? QStringLiteral("change") : QStringLiteral("changes")));
    const QMessageBox::StandardButton answer = ask(box);
    if (answer == QMessageBox::Save)
        return true;
    if (answer == QMessageBox::Reset)
        reloadFiles(changed);
    else
        showStatus(
            QStringLiteral("Nothing written: %1 by another program.").arg(changedText(changed)),
            true);
    return false;
}

// The order matters: the ranges are read again, then shown, and only then is the new state
// remembered as the baseline. The names come in from the caller because changedFiles() would no
// longer report them after that.
void TRangeFileEditor::reloadFiles(const QStringList& changed) {
    files_.reload();
    showRangesOfFiles();
    rememberFiles();
    showStatus(QStringLiteral("%1 by another program; the editor shows %2 now. Undo brings your "
                              "edits back.")
                   .arg(changedText(changed), changed.size() == 1 ? QStringLiteral("its range")
                                                                  : QStringLiteral("their ranges")),
               false);
}

// ---- Closing, and ending at once ----

QString TRangeFileEditor::recoveryPathOf(const QString& rangeFolder, const QString& chart) {
    return QDir(rangeFolder).filePath(chart + QStringLiteral(".unsaved"));
}

QString TRangeFileEditor::recoveryPath(const QString& chart) const {
    return recoveryPathOf(files_.folder(), chart);
}

// Keeps the unsaved texts without asking anything. The flag is set before any work, so a second
// call does nothing and a question still open can't lead to a save or a removal.
void TRangeFileEditor::keepForRecovery() {
    if (ending_)
        return;
    ending_ = true;
    if (!hasUnsavedChanges())
        return;
    const bool folder = QDir().mkpath(files_.folder());
    for (const ChartText& kept : unsavedTexts()) {
        const QByteArray text = kept.text.toUtf8();
        const QString path = recoveryPath(kept.chart);
        // If the folder could not be made, the write is skipped and the text goes to stderr; one
        // chart's failure does not stop the others from being kept.
        if (folder && rb::writeFileAtomically(path, text))
            continue;
        // The last place left that the player's session keeps.
        std::fprintf(
            stderr, "Rangebook: the unsaved range of %s could not be kept in %s; it was:\n%s\n",
            qPrintable(kept.chart), qPrintable(QDir::toNativeSeparators(path)), text.constData());
    }
}

void TRangeFileEditor::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (recoveryOffered_)
        return;
    // A dialog can be shown more than once, so the flag limits the check to the first time.
    recoveryOffered_ = true;
    for (const QString& chart : charts_) {
        if (QFileInfo::exists(recoveryPath(chart))) {
            // The zero timer puts the question off until control is back in the event loop, rather
            // than blocking inside the show event. One kept file is enough to start it, as
            // offerRecovery() gathers them all.
            QTimer::singleShot(0, this, [this] { rbapp::runGuarded([this] { offerRecovery(); }); });
            return;
        }
    }
}

void TRangeFileEditor::offerRecovery() {
    std::vector<ChartText> kept;
    QStringList charts, paths;
    for (const QString& chart : charts_) {
        if (!QFileInfo::exists(recoveryPath(chart)))
            continue;
        const std::optional<QByteArray> bytes = rb::readWholeFile(recoveryPath(chart));
        // A file that can't be read is left out of the offer and stays on disk.
        if (!bytes)
            continue;
        kept.push_back({chart, QString::fromUtf8(*bytes)});
        charts << chart;
        paths << QDir::toNativeSeparators(recoveryPath(chart));
    }
    // The program may have begun to end between the timer's start and this call.
    if (kept.empty() || ending_)
        return;
    QMessageBox box(QMessageBox::Question, QString(),
                    QStringLiteral("Range Book ended before your changes to %1 were saved. "
                                   "Restore them?")
                        .arg(listed(charts)),
                    QMessageBox::Open | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.button(QMessageBox::Open)->setText(QStringLiteral("&Restore"));
    box.button(QMessageBox::Cancel)->setText(QStringLiteral("&Later"));
    box.setDefaultButton(QMessageBox::Open);
    box.setInformativeText(
        QStringLiteral("They were kept in %1. Later asks again at the next opening of %2.")
            .arg(listed(paths), charts.size() == 1 ? QStringLiteral("the chart")
                                                   : QStringLiteral("these charts")));
    const QMessageBox::StandardButton answer = ask(box);
    if (answer == QMessageBox::Open && restoreTexts(kept))
        showStatus(QStringLiteral("Your unsaved changes are back; Save writes them."), false);
    if (answer == QMessageBox::Open || answer == QMessageBox::Discard) {
        for (const ChartText& text : kept)
            QFile::remove(recoveryPath(text.chart));
    }
}

bool TRangeFileEditor::askToSaveBeforeClosing() {
    // A text still waiting to be read could change the range, so it is settled before asking
    // whether anything is unsaved.
    finishEditing();
    if (!hasUnsavedChanges())
        return true;
    QMessageBox box(QMessageBox::Question, QString(),
                    QStringLiteral("Save the changes to %1?").arg(listed(charts_)),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, this);
    box.setDefaultButton(QMessageBox::Save);
    const QMessageBox::StandardButton answer = ask(box);
    // True here lets the window close without a save, as keepForRecovery() has already dealt with
    // the texts.
    if (ending_)
        return true;
    // A refused or failed save returns false, which keeps the window open with the edits in it.
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

// QDialog sends both Escape and the window's close button through reject(), so this one check
// covers them.
void TRangeFileEditor::reject() {
    if (ending_ || askToSaveBeforeClosing())
        QDialog::reject();
}
