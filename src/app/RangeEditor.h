#pragma once
// The editor of one hand-grid chart: the 13 x 13 grid in the chart's
// colours, painted by click, drag or the keyboard with the chart's action
// or Fold at a chosen frequency; the same range as solver text, editable
// both ways; the combination count and share; undo and redo; Save into the
// player's range files, and Back to built-in.

#include "charts/HandRange.h"

#include <QDialog>
#include <QWidget>

#include <optional>

class QAbstractButton;
class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QUndoStack;

namespace rb {
class PlayerRanges;
}

// The grid: paints cells while the left button is held, or the cell under
// the cursor with Space; the arrow keys move the cursor.
class TRangeGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 2;

    explicit TRangeGrid(QWidget* parent = nullptr);

    void setRange(const rb::RangeWeights& range);
    const rb::RangeWeights& range() const { return range_; }
    int cursorHand() const { return cursor_; }
    // The hand under a point of the widget; -1 between or outside the cells.
    int handAt(QPoint point) const;
    QRect cellRect(int hand) const;

    QSize sizeHint() const override;

signals:
    void strokeStarted();
    void handPainted(int hand);
    void strokeEnded();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintCell(QPainter& painter, int hand) const;

    rb::RangeWeights range_{};
    int cursor_ = 0;
    bool stroke_ = false;
};

class TRangeEditor : public QDialog {
    Q_OBJECT
public:
    static constexpr int kPresetFrequencies[] = {100, 75, 50, 25};

    TRangeEditor(rb::PlayerRanges& ranges, const QString& chart, QWidget* parent = nullptr);
    ~TRangeEditor() override;

    const QString& chart() const { return chart_; }
    const rb::RangeWeights& range() const { return range_; }
    QUndoStack* undoStack() const { return undoStack_; }

    // What a click paints: the action at a percentage, or Fold.
    void choosePaint(bool fold, int percent);
    double paintWeight() const;
    // Reads solver text into the grid as one step; false (and the error
    // shown) when the text is not a range.
    bool pasteText(const QString& text);
    // The range as the clipboard gets it.
    QString rangeText() const;
    // Writes the range into the range files; false (and the error shown)
    // when it could not be written.
    bool save();
    bool backToBuiltIn();

    TRangeGrid* Grid;
    QPlainTextEdit* TextRange;
    QLabel* LabelCombos;
    QLabel* LabelStatus;
    QLabel* LabelSource;
    QPushButton* ButtonSave;
    QPushButton* ButtonBuiltIn;

signals:
    // After Save and Back to built-in: the chart's range files changed.
    void chartSaved(const QString& chart);

public:
    // Closing (Close, Esc, the title bar) asks first when changes are unsaved.
    void reject() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TRangeChange;
    void buildControls();
    QWidget* buildPaintBox();
    QWidget* buildButtons();
    void connectControls();
    // Shows a range everywhere; the text field is left alone while the
    // player is typing the text that gave it.
    void applyRange(const rb::RangeWeights& range, bool fromText);
    void changeRange(const rb::RangeWeights& range, bool fromText);
    void textEdited();
    void endStroke();
    void showStatus(const QString& text, bool error);
    void showSource();
    void copyText();
    bool askToSaveBeforeClosing();

    rb::PlayerRanges& ranges_;
    QString chart_;
    rb::RangeWeights range_{};
    std::optional<rb::RangeWeights> strokeStart_;
    bool settingText_ = false;
    QUndoStack* undoStack_;
    QButtonGroup* actionGroup_;
    QButtonGroup* frequencyGroup_;
    QSpinBox* otherFrequency_;
};
