/*
 * Lets the player edit one decision's ranges in a dialog, by painting hand cells or typing range
 * text. The grid holds only shares, a cursor and a stroke flag; it reports strokes by signals, and
 * the editor does the changing. Both ways of editing end in apply(), which sets the current ranges
 * and refreshes grid, labels and texts. A mouse stroke is applied cell by cell and pushed to the
 * undo stack once at its end, while a keystroke is pushed at once and reaches apply() through the
 * command's first redo. Saving writes the decision's charts together and marks the stack clean.
 */
#include "app/DecisionEditor.h"

#include "app/ErrorDisplay.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>

using rb::DecisionAction;

namespace {

// The order matters: it is the left-to-right order of the colours in a cell, and the slots must
// match the names arrays, which list aggressive, passive, rest.
constexpr std::array<DecisionAction, 3> kActions{DecisionAction::Aggressive,
                                                 DecisionAction::Passive, DecisionAction::Rest};

// One number serves as array index, button id and undo id offset for an action, so the enumerator
// values must stay 0, 1 and 2.
size_t slot(DecisionAction action) {
    return size_t(action);
}

// The action's combinations as the player's files give them, else as the
// chart's picture shows them.
rb::ComboWeights combosOf(const rb::PlayerRanges& ranges, const QString& chart) {
    // An unnamed chart, as a decision without a passive action may pass, yields empty weights
    // without a lookup.
    if (chart.isEmpty())
        return {};
    if (const rb::ComboWeights* combos = ranges.playerCombos(chart))
        return *combos;
    // The picture knows only whole hand classes, so their weights are spread over single
    // combinations; a chart with no range at all starts the editor empty.
    const rb::RangeWeights* shown = ranges.effectiveRange(chart);
    return shown ? rb::comboWeightsOf(*shown) : rb::ComboWeights{};
}

// Takes a fraction, not a percentage: 0.125 becomes "12.5%".
QString percentText(double share) {
    return QString::number(share * 100.0, 'f', 1) + u'%';
}

} // namespace

// ---- The grid ----

TDecisionGrid::TDecisionGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    // The size is fixed because cellRect() and handAt() work with constant margins and pitch and
    // do no scaling.
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Click or drag to paint; arrows and Space from the keyboard, "
                              "1, 2, 3 choose the action"));
}

QSize TDecisionGrid::sizeHint() const {
    return QSize(rb::kGridSide + 2 * kMargin, rb::kGridSide + 2 * kMargin);
}

QRect TDecisionGrid::cellRect(int hand) const {
    return QRect(kMargin + rb::handCol(hand) * rb::kCellPitch,
                 kMargin + rb::handRow(hand) * rb::kCellPitch, rb::kCellSize, rb::kCellSize);
}

// Inverse of cellRect(): the class under a point, or -1 in the margins, past the last cell or in a
// gap between two cells.
int TDecisionGrid::handAt(QPoint point) const {
    const int col = (point.x() - kMargin) / rb::kCellPitch;
    const int row = (point.y() - kMargin) / rb::kCellPitch;
    // The margin has to be tested on the point itself: integer division rounds towards zero, so a
    // point one pixel left of the margin would give -1 / pitch = 0 and count as the first column.
    if (point.x() < kMargin || point.y() < kMargin || col >= rb::kRankCount ||
        row >= rb::kRankCount)
        return -1;
    const int hand = rb::handIndex(row, col);
    // The pitch covers a cell and any gap after it, so the division alone would accept a point in
    // the gap.
    return cellRect(hand).contains(point) ? hand : -1;
}

QColor TDecisionGrid::actionColour(DecisionAction action) {
    switch (action) {
    case DecisionAction::Aggressive:
        return QColor(214, 66, 52);
    case DecisionAction::Passive:
        return QColor(58, 150, 86);
    case DecisionAction::Rest:
        break;
    }
    return QColor(222, 226, 230);
}

// Copies the shares per hand class for painting; the grid never changes them itself, so a painted
// cell shows only after the editor has called this again.
void TDecisionGrid::setRanges(const rb::DecisionRanges& ranges) {
    for (const DecisionAction action : kActions)
        shares_[slot(action)] = ranges.classes(action);
    update();
}

// Left to right: the aggressive action, the passive one, fold; a mixed
// hand prints its shares under its name.
void TDecisionGrid::paintCell(QPainter& painter, int hand) const {
    // Moving the edges in by half a pixel centres the one-pixel outline on whole pixels, which
    // keeps it sharp.
    const QRectF cell = QRectF(cellRect(hand)).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(cell, 4, 4);
    // The rounded clip is confined to the colour bars; without the restore it would also cut the
    // outline and carry over to the cells painted next.
    painter.save();
    painter.setClipPath(body);
    double left = cell.left();
    QStringList mixed;
    for (const DecisionAction action : kActions) {
        const double share = shares_[slot(action)][size_t(hand)];
        const double width = share * cell.width();
        painter.fillRect(QRectF(left, cell.top(), width, cell.height()), actionColour(action));
        left += width;
        // Only shares strictly between 0 and 1 are printed: 0.75 aggressive, 0 passive and 0.25
        // rest print "75/25". Each is rounded by itself, so three equal thirds print "33/33/33".
        if (share > 0.0 && share < 1.0)
            mixed << QString::number(std::lround(share * 100.0));
    }
    painter.restore();
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.drawPath(body);
    // White text is used while the light rest colour covers less than half the cell; at exactly
    // half the text is black.
    const bool dark = shares_[slot(DecisionAction::Rest)][size_t(hand)] < 0.5;
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.setFont(rb::chartFont(10, true));
    // A pure hand centres its name in the whole cell; a mixed one keeps it in the top 20 pixels to
    // leave room for the shares below.
    painter.drawText(
        QRectF(cell.left(), cell.top(), cell.width(), mixed.isEmpty() ? cell.height() : 20),
        Qt::AlignCenter, rb::handName(hand));
    if (!mixed.isEmpty()) {
        painter.setFont(rb::chartFont(7, false));
        painter.drawText(QRectF(cell.left(), cell.top() + 18, cell.width(), cell.height() - 18),
                         Qt::AlignCenter, mixed.join(u'/'));
    }
}

void TDecisionGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    for (int hand = 0; hand < rb::kHandClassCount; ++hand)
        paintCell(painter, hand);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(cursor_).adjusted(-1, -1, 1, 1));
    }
}

// strokeStarted must come before the first handPainted, since the editor copies its ranges on that
// signal and needs them as they were before the stroke.
void TDecisionGrid::mousePressEvent(QMouseEvent* event) {
    const int hand = handAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || hand < 0)
        return;
    stroke_ = true;
    cursor_ = hand;
    emit strokeStarted();
    emit handPainted(hand);
}

void TDecisionGrid::mouseMoveEvent(QMouseEvent* event) {
    const int hand = handAt(event->position().toPoint());
    // The cursor doubles as the last painted cell, so small movements inside one cell do not paint
    // it again. Crossing a gap or leaving the grid keeps the stroke open.
    if (!stroke_ || hand < 0 || hand == cursor_)
        return;
    cursor_ = hand;
    emit handPainted(hand);
}

// The release ends the stroke wherever the pointer is, even outside the cells; otherwise the
// painted cells would never become an undo step.
void TDecisionGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !stroke_)
        return;
    stroke_ = false;
    emit strokeEnded();
}

// Arrows move the cursor and stop at the grid's edges. Keys the grid does not use go to the base
// class, so that the dialog still gets them.
void TDecisionGrid::keyPressEvent(QKeyEvent* event) {
    int row = rb::handRow(cursor_), col = rb::handCol(cursor_);
    switch (event->key()) {
    case Qt::Key_Left:
        col = std::max(col - 1, 0);
        break;
    case Qt::Key_Right:
        col = std::min(col + 1, rb::kRankCount - 1);
        break;
    case Qt::Key_Up:
        row = std::max(row - 1, 0);
        break;
    case Qt::Key_Down:
        row = std::min(row + 1, rb::kRankCount - 1);
        break;
    case Qt::Key_1:
    case Qt::Key_2:
    case Qt::Key_3:
        // Sends a zero-based index that matches the action button ids: key 1 sends 0, key 3 sends
        // 2.
        emit actionKey(event->key() - Qt::Key_1);
        return;
    case Qt::Key_Space:
        // Space is a whole stroke of one cell, so it makes its own undo step just as a click does.
        emit strokeStarted();
        emit handPainted(cursor_);
        emit strokeEnded();
        return;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    cursor_ = rb::handIndex(row, col);
    update();
}

// ---- One step of the history ----

class TDecisionChange : public QUndoCommand {
public:
    // Holds full copies of the ranges on both sides of the step, so undo and redo need no
    // recalculation. typedAction is the slot of the text field typed in, or -1 for painting.
    TDecisionChange(TDecisionEditor& editor, const rb::DecisionRanges& before,
                    const rb::DecisionRanges& after, int typedAction)
        : editor_(editor), before_(before), after_(after), typedAction_(typedAction) {}

    // Passing -1 rewrites every text field from the ranges and ends the current typing, so the
    // next keystroke is read against the restored ranges.
    void undo() override { editor_.apply(before_, -1); }
    // The keystrokes in one text field make one step.
    int id() const override { return typedAction_ < 0 ? -1 : kTypingId + typedAction_; }
    // The stack calls this only for commands with equal ids, so the cast holds. Keeping before_
    // and taking the newer after_ lets one undo go back to where the typing began.
    bool mergeWith(const QUndoCommand* other) override {
        after_ = static_cast<const TDecisionChange*>(other)->after_;
        return true;
    }
    // The first redo is the change itself, shown already; a typed text
    // stays as the player typed it.
    void redo() override {
        // QUndoStack::push() calls redo() at once, and this is how a typed change reaches the
        // editor. Later calls come from a real redo and pass -1, so that the typed field is
        // rewritten too.
        if (firstRedo_) {
            firstRedo_ = false;
            editor_.apply(after_, typedAction_);
            return;
        }
        editor_.apply(after_, -1);
    }

private:
    // Typing in slot 0 gets id 1000 and in slot 1 id 1001, so steps of different fields do not
    // merge; an id of -1 tells Qt not to merge at all.
    static constexpr int kTypingId = 1000;

    TDecisionEditor& editor_;
    rb::DecisionRanges before_;
    rb::DecisionRanges after_;
    int typedAction_;
    bool firstRedo_ = true;
};

// ---- The editor ----

TDecisionEditor::TDecisionEditor(rb::PlayerRanges& ranges, int nodeId, QWidget* parent)
    : QDialog(parent), players_(ranges), undoStack_(new QUndoStack(this)) {
    // The ranges must be set before buildControls(), which reads the decision from them to choose
    // the controls.
    const rb::Decision decision = rb::decisionForSituation(nodeId);
    edited_ = rb::DecisionRanges(decision, combosOf(ranges, decision.aggressiveChart),
                                 combosOf(ranges, decision.passiveChart));
    setObjectName(QStringLiteral("DecisionEditor"));
    // Qt shows an asterisk in place of [*] while the window is marked as modified.
    setWindowTitle(QStringLiteral("Edit decision %1%2[*]")
                       .arg(decision.aggressiveChart,
                            decision.hasPassive() ? QStringLiteral(" + ") + decision.passiveChart
                                                  : QString()));
    buildControls();
    // Applied directly and not through change(), so the history starts empty and clean, with
    // nothing to undo.
    apply(edited_, -1);
    connect(undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });
    Grid->setFocus();
}

TDecisionEditor::~TDecisionEditor() {
    // The stack is a child and is deleted by the base class, after this destructor. Deleting a
    // stack with unsaved steps can emit cleanChanged, and the connected lambda would then run on a
    // dialog already partly destroyed.
    undoStack_->disconnect(this);
}

void TDecisionEditor::buildControls() {
    const rb::Decision& decision = edited_.decision();
    const QString names[] = {decision.aggressiveAction, decision.passiveAction,
                             decision.restAction};
    Grid = new TDecisionGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));

    auto* paintBox = new QVBoxLayout;
    actionGroup_ = new QButtonGroup(this);
    for (const DecisionAction action : kActions) {
        // Without a passive action slot 1 gets no button, label or text field, so code that looks
        // one up must expect null.
        if (action == DecisionAction::Passive && !decision.hasPassive())
            continue;
        auto* button = new QRadioButton(
            QStringLiteral("&%1 %2").arg(int(slot(action)) + 1).arg(names[slot(action)]), this);
        button->setObjectName(QStringLiteral("Action%1").arg(int(slot(action))));
        // Fold's grey would read as a greyed button: it keeps the text colour.
        if (action != DecisionAction::Rest) {
            QPalette colours = button->palette();
            colours.setColor(QPalette::WindowText, TDecisionGrid::actionColour(action).darker(130));
            button->setPalette(colours);
        }
        // The id is the slot, which lets paintAction() cast the checked id straight back to an
        // action.
        actionGroup_->addButton(button, int(slot(action)));
        paintBox->addWidget(button);
    }
    actionGroup_->button(0)->setChecked(true);
    // Radio buttons under one parent exclude each other, so actions and frequencies need separate
    // groups to be chosen independently.
    frequencyGroup_ = new QButtonGroup(this);
    auto* frequencies = new QHBoxLayout;
    for (const int percent : {100, 75, 50, 25}) {
        auto* button = new QRadioButton(QStringLiteral("%1%").arg(percent), this);
        // A preset's id is its percentage; id 0 is kept for the button beside the spin box, where
        // paintShare() reads the spin box instead.
        frequencyGroup_->addButton(button, percent);
        frequencies->addWidget(button);
    }
    auto* other = new QRadioButton(this);
    frequencyGroup_->addButton(other, 0);
    otherFrequency_ = new QSpinBox(this);
    otherFrequency_->setRange(0, 100);
    otherFrequency_->setSuffix(QStringLiteral("%"));
    otherFrequency_->setValue(60);
    frequencies->addWidget(other);
    frequencies->addWidget(otherFrequency_);
    frequencies->addStretch();
    frequencyGroup_->button(100)->setChecked(true);
    paintBox->addLayout(frequencies);

    auto* texts = new QGridLayout;
    for (const DecisionAction action : kActions) {
        const size_t i = slot(action);
        if (action == DecisionAction::Passive && !decision.hasPassive())
            continue;
        LabelCombos[i] = new QLabel(this);
        LabelCombos[i]->setObjectName(QStringLiteral("LabelCombos%1").arg(int(i)));
        texts->addWidget(LabelCombos[i], int(i) * 2, 0);
        // The rest action has a label but no text field: it is shown, not typed.
        if (action == DecisionAction::Rest)
            continue;
        TextRanges[i] = new QPlainTextEdit(this);
        TextRanges[i]->setObjectName(QStringLiteral("TextRange%1").arg(int(i)));
        TextRanges[i]->setTabChangesFocus(true);
        TextRanges[i]->setMinimumHeight(60);
        texts->addWidget(TextRanges[i], int(i) * 2 + 1, 0);
        // The slot is captured by value because the signal fires long after the loop has ended.
        connect(TextRanges[i], &QPlainTextEdit::textChanged, this,
                [this, i] { rbapp::runGuarded([&] { textEdited(int(i)); }); });
    }
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slotFn) {
        auto* b = new QPushButton(text, this);
        // Push buttons in a QDialog are auto-default, so Enter in another control could otherwise
        // press one, Undo for instance.
        b->setAutoDefault(false);
        // The handler is copied into the connection, since the parameter is gone once this helper
        // returns.
        connect(b, &QPushButton::clicked, this, [slotFn] { rbapp::runGuarded(slotFn); });
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("Undo"), [this] { undoStack_->undo(); });
    button(QStringLiteral("Redo"), [this] { undoStack_->redo(); });
    button(QStringLiteral("Copy"), [this] { QGuiApplication::clipboard()->setText(copiedText()); });
    buttons->addStretch();
    button(QStringLiteral("&Save"), [this] {
        save();
    })->setObjectName(QStringLiteral("ButtonSave"));
    button(QStringLiteral("Close"), [this] { reject(); });

    auto* right = new QVBoxLayout;
    right->addLayout(paintBox);
    right->addLayout(texts, 1);
    auto* top = new QHBoxLayout;
    top->addWidget(Grid, 0, Qt::AlignTop);
    top->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(LabelStatus);
    layout->addLayout(buttons);

    // The snapshot serves as the "before" side of the stroke's single undo step; see endStroke().
    connect(Grid, &TDecisionGrid::strokeStarted, this, [this] { strokeStart_ = edited_; });
    connect(Grid, &TDecisionGrid::handPainted, this,
            [this](int hand) { rbapp::runGuarded([&] { paintHand(hand); }); });
    connect(Grid, &TDecisionGrid::strokeEnded, this, [this] { endStroke(); });
    connect(Grid, &TDecisionGrid::actionKey, this, [this](int index) {
        // Key 2 does nothing where the decision has no passive action, as there is no button with
        // that id.
        if (QAbstractButton* b = actionGroup_->button(index))
            b->setChecked(true);
    });
    const auto onKeys = [this](QKeySequence keys, auto slotFn) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [slotFn] { rbapp::runGuarded(slotFn); });
    };
    onKeys(QKeySequence::Undo, [this] { undoStack_->undo(); });
    onKeys(QKeySequence::Redo, [this] { undoStack_->redo(); });
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Two shortcuts on the same key are ambiguous to Qt and neither would be activated, so Ctrl+Y
    // is added only where the platform does not already bind it to redo.
    if (!QKeySequence::keyBindings(QKeySequence::Redo).contains(ctrlY))
        onKeys(ctrlY, [this] { undoStack_->redo(); });
    onKeys(QKeySequence::Save, [this] { save(); });
    onKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
           [this] { QGuiApplication::clipboard()->setText(copiedText()); });
}

void TDecisionEditor::choosePaint(DecisionAction action, int percent) {
    if (QAbstractButton* b = actionGroup_->button(int(slot(action))))
        b->setChecked(true);
    // 75 finds its preset button; 60 has none, so it goes into the spin box and the button beside
    // it is checked.
    if (QAbstractButton* preset = frequencyGroup_->button(percent)) {
        preset->setChecked(true);
    } else {
        otherFrequency_->setValue(percent);
        frequencyGroup_->button(0)->setChecked(true);
    }
}

DecisionAction TDecisionEditor::paintAction() const {
    return DecisionAction(actionGroup_->checkedId());
}

// A fraction for DecisionRanges::paint(): preset 75 gives 0.75, while id 0 with the spin box at 60
// gives 0.6.
double TDecisionEditor::paintShare() const {
    const int percent = frequencyGroup_->checkedId();
    return (percent > 0 ? percent : otherFrequency_->value()) / 100.0;
}

// Shows the ranges everywhere; the text an action was typed in stays as typed.
void TDecisionEditor::apply(const rb::DecisionRanges& ranges, int typedAction) {
    // The typing base survives only a change typed in the same field. Painting, undo, redo or
    // typing elsewhere drops it, because later keystrokes must build on the new ranges.
    if (typedAction < 0 || typedAction != typingAction_)
        typingBase_.reset();
    edited_ = ranges;
    Grid->setRanges(ranges);
    const rb::Decision& decision = ranges.decision();
    const QString names[] = {decision.aggressiveAction, decision.passiveAction,
                             decision.restAction};
    for (const DecisionAction action : kActions) {
        const size_t i = slot(action);
        if (!LabelCombos[i])
            continue;
        LabelCombos[i]->setText(QStringLiteral("%1: %2 of 1326 combinations (%3)")
                                    .arg(names[i])
                                    .arg(QString::number(ranges.comboCount(action), 'f', 1))
                                    .arg(percentText(ranges.share(action))));
        // Rewriting the field being typed in would replace the player's half-finished text with
        // its normalised form and move the cursor.
        if (action == DecisionAction::Rest || !TextRanges[i] || int(i) == typedAction)
            continue;
        const QString text = rb::formatRangeText(ranges.combos(action), u", ");
        // An unchanged text is left alone, since setPlainText() resets the cursor and the field's
        // own undo history.
        if (TextRanges[i]->toPlainText() != text) {
            // setPlainText() emits textChanged before it returns; the flag keeps textEdited() from
            // taking the program's text for typing.
            settingText_ = true;
            TextRanges[i]->setPlainText(text);
            settingText_ = false;
        }
    }
    LabelStatus->clear();
}

void TDecisionEditor::change(const rb::DecisionRanges& ranges, int typedAction) {
    // An edit that leaves the ranges equal, such as an added space, makes no undo step.
    if (ranges == edited_)
        return;
    // There is no call to apply() here because push() runs the command's redo(), which makes it.
    // The stack owns the command from now on.
    undoStack_->push(new TDecisionChange(*this, edited_, ranges, typedAction));
}

// Shows the cell at once but records nothing; the whole stroke becomes one step in endStroke().
void TDecisionEditor::paintHand(int hand) {
    rb::DecisionRanges painted = edited_;
    painted.paint(hand, paintAction(), paintShare());
    apply(painted, -1);
}

void TDecisionEditor::endStroke() {
    // A stroke that changed nothing leaves no step. Otherwise the push applies the same ranges
    // once more, which is harmless.
    if (strokeStart_ && !(*strokeStart_ == edited_))
        undoStack_->push(new TDecisionChange(*this, *strokeStart_, edited_, -1));
    strokeStart_.reset();
}

void TDecisionEditor::textEdited(int action) {
    if (settingText_)
        return;
    // Each keystroke is read against the ranges from before the typing, so
    // that a half-typed text ("JJ" on the way to "JJ:0.5") takes nothing
    // for good from the other action.
    if (!typingBase_ || typingAction_ != action) {
        typingBase_ = edited_;
        typingAction_ = action;
    }
    try {
        const rb::RangeReading reading =
            rb::readRangeText(TextRanges[size_t(action)]->toPlainText());
        // Works on a copy, so the base stays as it was for the next keystroke.
        rb::DecisionRanges typed = *typingBase_;
        typed.setCombos(DecisionAction(action), reading.combos);
        change(typed, action);
    } catch (const rb::RangeTextError& e) {
        // A text that cannot be read leaves ranges and history untouched and stays in the field,
        // so the player can go on typing.
        LabelStatus->setText(e.withPlace());
    }
}

// One line for each action that has a chart, the name before its range; the rest action is left
// out, as it is in save().
QString TDecisionEditor::copiedText() const {
    const rb::Decision& decision = edited_.decision();
    QStringList lines{decision.aggressiveAction + QStringLiteral(": ") +
                      rb::formatRangeText(edited_.combos(DecisionAction::Aggressive), u", ")};
    if (decision.hasPassive())
        lines << decision.passiveAction + QStringLiteral(": ") +
                     rb::formatRangeText(edited_.combos(DecisionAction::Passive), u", ");
    return lines.join(u'\n');
}

bool TDecisionEditor::save() {
    const rb::Decision& decision = edited_.decision();
    std::vector<std::pair<QString, rb::ComboWeights>> entries{
        {decision.aggressiveChart, edited_.combos(DecisionAction::Aggressive)}};
    if (decision.hasPassive())
        entries.emplace_back(decision.passiveChart, edited_.combos(DecisionAction::Passive));
    try {
        // Both charts go in one call. If it fails, the stack is not marked clean, so the window
        // still shows unsaved changes.
        players_.saveRanges(entries);
    } catch (const rb::Error& e) {
        LabelStatus->setText(e.message());
        return false;
    }
    // Clears the modified mark through cleanChanged. Qt does not merge into a step at the clean
    // state, so typing after a save starts a new step and the saved state can be reached by undo.
    undoStack_->setClean();
    // Stays until the next apply(), which clears the status line.
    LabelStatus->setText(QStringLiteral("Saved."));
    emit decisionSaved();
    return true;
}
