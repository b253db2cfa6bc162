#pragma once
// The editor of one hand-grid chart: the 13 x 13 grid in the chart's
// colours, painted by click, drag or the keyboard with the chart's action
// or Fold at a chosen frequency; the same range as solver text, editable
// both ways; the combination count and share; undo and redo; Save into the
// player's range files, and Back to built-in.
//
// The editor never says "Saved." for what it did not save: Save is refused
// while the text has an error, and asks before it writes over a change
// another program made to the file since the editor read it. Single
// combinations the text names are kept and saved as they are. Long texts
// are read off the window's thread, so that typing and painting stay
// within a frame.

#include "app/HandGridEdit.h"
#include "app/RangeFileEditor.h"
#include "hands/Combos.h"
#include "hands/HandRange.h"

#include <QFutureWatcher>
#include <QPlainTextEdit>
#include <QTimer>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QMimeData;
class QPushButton;
class QSpinBox;
class QUndoStack;

namespace rb {
class PlayerRanges;
}

// The solver text field. A text field lays a line out again at every
// keystroke, so a pasted line is broken at its separators into lines of a
// readable length; a paste longer than any range is written (or one holding
// a run too long for any hand) is handed to the editor to read into the grid
// instead of into the field.
class TRangeTextField : public QPlainTextEdit {
    Q_OBJECT
public:
    static constexpr qsizetype kLongestPaste = 64 * 1024; // characters
    static constexpr qsizetype kLineLength = 100;         // a line is broken after this
    static constexpr qsizetype kLongestRun = 1000;        // no hand or weight is this long

    explicit TRangeTextField(QWidget* parent = nullptr);

    // The text with a line break at the first separator after every
    // kLineLength characters of a line: a blank becomes the break, a comma is
    // followed by it. Reads as the same range.
    static QString withLinesBroken(const QString& text);
    static bool fitsTheField(const QString& text);

signals:
    void pastedForTheGrid(const QString& text);

protected:
    void insertFromMimeData(const QMimeData* source) override;
};

class TRangeEditor : public TRangeFileEditor {
    Q_OBJECT
public:
    static constexpr int kPresetFrequencies[] = {100, 75, 50, 25};
    // Texts up to this many characters are read at each keystroke (well
    // under a millisecond); longer ones after a pause in the typing, off the
    // window's thread.
    static constexpr qsizetype kReadAtOnce = 8 * 1024;
    static constexpr int kTypingPauseMs = 250;

    TRangeEditor(rb::PlayerRanges& ranges, const QString& chart, QWidget* parent = nullptr);
    ~TRangeEditor() override;

    const QString& chart() const { return chart_; }
    const rb::RangeWeights& range() const { return range_.weights; }
    const rb::ComboWeights& combos() const { return range_.combos; }
    QUndoStack* undoStack() const { return undoStack_; }
    bool hasUnsavedChanges() const override;
    // True while a text is waiting to be read or being read.
    bool isReadingText() const;

    // What a click paints: the action at a percentage, or Fold.
    void choosePaint(bool fold, int percent);
    double paintWeight() const;
    // Reads solver text into the grid as one step; false (and the error
    // shown) when the text is not a range. A text longer than the field takes
    // is read off the window's thread; true then, and the range (or the
    // error) is shown when the reading ends.
    bool pasteText(const QString& text);
    // The range as the clipboard gets it.
    QString rangeText() const;
    // Writes the range into the range files; false (and the reason shown)
    // when the text has an error, the player cancels a question, or it could
    // not be written.
    bool save() override;
    bool backToBuiltIn();

    // Where the editor's unsaved text is kept when the program must end at
    // once (offered at the next opening of the chart).
    QString recoveryPath() const { return TRangeFileEditor::recoveryPath(chart_); }

    THandGridEdit* Grid;
    TRangeTextField* TextRange;
    QLabel* LabelCombos;
    QLabel* LabelStatus;
    QLabel* LabelSource;
    QPushButton* ButtonSave;
    QPushButton* ButtonBuiltIn;

signals:
    // After Save and Back to built-in: the chart's range files changed.
    void chartSaved(const QString& chart);
    // A text read off the window's thread has been shown.
    void textRead();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::vector<ChartText> unsavedTexts() const override;
    bool restoreTexts(const std::vector<ChartText>& texts) override;
    void showRangesOfFiles() override;
    void showStatus(const QString& text, bool error) override;
    void finishEditing() override { finishReading(); }

private:
    friend class TRangeChange;

    // The range: its class weights, as the grid draws them, and the
    // weights of its combinations, as the file keeps them.
    struct EditedRange {
        rb::RangeWeights weights{};
        rb::ComboWeights combos{};
        bool operator==(const EditedRange&) const = default;
    };
    // A reading of the text: the range, or the error with its place.
    struct TextReading {
        std::optional<EditedRange> range;
        QString error;
    };
    static TextReading readText(const QString& text);

    void buildControls();
    void paintCell(QPainter& painter, int hand, const QRect& cell) const;
    QWidget* buildPaintBox();
    QWidget* buildButtons();
    void connectControls();
    EditedRange rangeFromRanges() const;
    void loadFromRanges();
    // Shows a range everywhere; the text field is left alone while the
    // player is typing the text that gave it.
    void applyRange(const EditedRange& range, bool fromText);
    void changeRange(const EditedRange& range, bool fromText, const QString& step = {});
    void paintHand(int hand);
    void endStroke();

    void textEdited();
    void readTypedTextNow();
    void startReading(const QString& text, bool pasted);
    void readingDone();
    void showReading(const TextReading& reading, bool pasted);
    // Ends a pending reading of the typed text at once (before a save).
    void finishReading();
    void dropReading();

    void showSource();
    void updateModified();
    void copyText();

    bool agreeToRemove();

    rb::PlayerRanges& ranges_;
    QString chart_;
    EditedRange range_;
    std::optional<EditedRange> strokeStart_;
    bool settingText_ = false;
    QUndoStack* undoStack_;
    QButtonGroup* actionGroup_;
    QButtonGroup* frequencyGroup_;
    QSpinBox* otherFrequency_;

    // The typed text: its error while it is not a range; a reading waiting
    // for a pause in the typing, or running off the window's thread.
    std::optional<QString> textError_;
    QTimer typingPause_;
    QFutureWatcher<TextReading> reading_;
    bool readingPasted_ = false;
    bool readingWanted_ = false; // the running reading is still the newest request
};
