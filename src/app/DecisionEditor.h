#pragma once
// The editor of a whole decision: the charts that form one spot (the 3-bet
// and the cold-call chart of the same seats, say) edited together. The grid
// draws every hand split by its actions' shares in the actions' colours;
// a click or drag paints the chosen action (or fold) at the chosen share,
// taking from the other action first and from fold last, so that a hand's
// actions never add up to more than 100 %. Each action has its solver text,
// editable both ways, and its count of combinations and share of all hands.
// Undo and redo go across all of it; Save writes every entry of the
// decision (core/AtomicFile, every other line byte for byte); Back to
// built-in removes the decision's entries from the player's files; Copy
// gives one text per action. Like the chart editor it asks before writing over another
// program's change to any file the decision's entries are in, asks before
// closing with unsaved changes, and keeps each action's unsaved text in its
// chart's recovery file when the program must end at once
// (app/RangeFileEditor).
//
// Keys: 1, 2, 3 choose the action to paint (in the order shown, fold last),
// Space paints the hand under the cursor, Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z)
// undo and redo, Ctrl+S saves, Ctrl+Shift+C copies the texts.

#include "app/HandGridEdit.h"
#include "app/RangeFileEditor.h"
#include "charts/DecisionRanges.h"

#include <array>
#include <optional>
#include <vector>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QUndoStack;

namespace rb {
class PlayerRanges;
}

class TDecisionEditor : public TRangeFileEditor {
    Q_OBJECT
public:
    // nodeId: a situation whose chart is part of the decision.
    TDecisionEditor(rb::PlayerRanges& ranges, int nodeId, QWidget* parent = nullptr);
    ~TDecisionEditor() override;

    const rb::DecisionRanges& ranges() const { return edited_; }
    QUndoStack* undoStack() const { return undoStack_; }
    bool hasUnsavedChanges() const override;

    // What a click paints: an action (DecisionAction) at a percentage.
    void choosePaint(rb::DecisionAction action, int percent);
    // Refused while a text has an error, and asks first when a file it
    // writes was changed by another program.
    bool save() override;
    // Removes the decision's entries from the player's files, asking first
    // when one differs from the built-in chart; the built-in ranges are
    // shown then, and Undo and Save bring the player's back.
    bool backToBuiltIn();
    // One text per action: "3-bet: AA, KK\nCall: 99-22".
    QString copiedText() const;

    THandGridEdit* Grid;
    std::array<QPlainTextEdit*, 2> TextRanges{}; // aggressive, passive (null without one)
    std::array<QLabel*, 3> LabelCombos{};        // aggressive, passive, rest
    QLabel* LabelStatus;
    QPushButton* ButtonBuiltIn;

signals:
    void decisionSaved();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    std::vector<ChartText> unsavedTexts() const override;
    bool restoreTexts(const std::vector<ChartText>& texts) override;
    void showRangesOfFiles() override;
    void showStatus(const QString& text, bool error) override;

private:
    friend class TDecisionChange;

    void buildControls();
    void paintCell(QPainter& painter, int hand, const QRect& cell) const;
    rb::DecisionRanges rangesOfFiles() const;
    // The decision's charts that the player's files give.
    QStringList ownCharts() const;
    bool agreeToRemove(const QStringList& charts);
    void updateBuiltInButton();
    QString chartOf(rb::DecisionAction action) const;
    QString nameOf(rb::DecisionAction action) const;
    void apply(const rb::DecisionRanges& ranges, int typedAction);
    void change(const rb::DecisionRanges& ranges, int typedAction);
    void paintHand(int hand);
    void endStroke();
    void textEdited(int action);
    void updateModified();
    double paintShare() const;
    rb::DecisionAction paintAction() const;

    rb::PlayerRanges& players_;
    rb::DecisionRanges edited_;
    rb::DecisionRanges saved_;                 // as the files were read or written last
    std::array<rb::RangeWeights, 3> shares_{}; // the grid's classes: aggressive, passive, rest
    std::optional<rb::DecisionRanges> strokeStart_;
    // The ranges before the text of typingAction_ was first changed.
    std::optional<rb::DecisionRanges> typingBase_;
    int typingAction_ = -1;
    // A text's error while it is not a range; the ranges keep its last reading.
    std::array<std::optional<QString>, 2> textErrors_;
    QUndoStack* undoStack_;
    QButtonGroup* actionGroup_;
    QButtonGroup* frequencyGroup_;
    QSpinBox* otherFrequency_;
    bool settingText_ = false;
};
