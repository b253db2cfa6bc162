#pragma once
// The editor of a whole decision: the charts that form one spot (the 3-bet
// and the cold-call chart of the same seats, say) edited together. The grid
// draws every hand split by its actions' shares in the actions' colours;
// a click or drag paints the chosen action (or fold) at the chosen share,
// taking from the other action first and from fold last, so that a hand's
// actions never add up to more than 100 %. Each action has its solver text,
// editable both ways, and its count of combinations and share of all hands.
// Undo and redo go across all of it; Save writes every entry of the
// decision (core/AtomicFile, every other line byte for byte); Copy gives one
// text per action.
//
// Keys: 1, 2, 3 choose the action to paint (in the order shown, fold last),
// Space paints the hand under the cursor, Ctrl+Z / Ctrl+Y (Ctrl+Shift+Z)
// undo and redo, Ctrl+S saves, Ctrl+Shift+C copies the texts.

#include "charts/DecisionRanges.h"

#include <QDialog>
#include <QWidget>

#include <array>
#include <optional>

class QButtonGroup;
class QLabel;
class QPlainTextEdit;
class QSpinBox;
class QUndoStack;

namespace rb {
class PlayerRanges;
}

// The grid of a decision: each cell split by its actions' shares.
class TDecisionGrid : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMargin = 2;

    explicit TDecisionGrid(QWidget* parent = nullptr);
    void setRanges(const rb::DecisionRanges& ranges);
    QRect cellRect(int hand) const;
    int handAt(QPoint point) const;
    int cursorHand() const { return cursor_; }
    QSize sizeHint() const override;

    // The colour an action is drawn in.
    static QColor actionColour(rb::DecisionAction action);

signals:
    void strokeStarted();
    void handPainted(int hand);
    void strokeEnded();
    void actionKey(int index); // 0, 1, 2 for the keys 1, 2, 3

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void paintCell(QPainter& painter, int hand) const;

    std::array<rb::RangeWeights, 3> shares_{}; // aggressive, passive, rest
    int cursor_ = 0;
    bool stroke_ = false;
};

class TDecisionEditor : public QDialog {
    Q_OBJECT
public:
    // nodeId: a situation whose chart is part of the decision.
    TDecisionEditor(rb::PlayerRanges& ranges, int nodeId, QWidget* parent = nullptr);
    ~TDecisionEditor() override;

    const rb::DecisionRanges& ranges() const { return edited_; }
    QUndoStack* undoStack() const { return undoStack_; }

    // What a click paints: an action (DecisionAction) at a percentage.
    void choosePaint(rb::DecisionAction action, int percent);
    bool save();
    // One text per action: "3-bet: AA, KK\nCall: 99-22".
    QString copiedText() const;

    TDecisionGrid* Grid;
    std::array<QPlainTextEdit*, 2> TextRanges{}; // aggressive, passive (null without one)
    std::array<QLabel*, 3> LabelCombos{};        // aggressive, passive, rest
    QLabel* LabelStatus;

signals:
    void decisionSaved();

private:
    friend class TDecisionChange;

    void buildControls();
    void apply(const rb::DecisionRanges& ranges, int typedAction);
    void change(const rb::DecisionRanges& ranges, int typedAction);
    void paintHand(int hand);
    void endStroke();
    void textEdited(int action);
    double paintShare() const;
    rb::DecisionAction paintAction() const;

    rb::PlayerRanges& players_;
    rb::DecisionRanges edited_;
    std::optional<rb::DecisionRanges> strokeStart_;
    // The ranges before the text of typingAction_ was first changed.
    std::optional<rb::DecisionRanges> typingBase_;
    int typingAction_ = -1;
    QUndoStack* undoStack_;
    QButtonGroup* actionGroup_;
    QButtonGroup* frequencyGroup_;
    QSpinBox* otherFrequency_;
    bool settingText_ = false;
};
