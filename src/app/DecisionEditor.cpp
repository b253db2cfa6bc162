/*
 * Shows one decision's ranges as a painted hand grid, as range texts and as combination counts,
 * and keeps the three in step through a single state, edited_. Typing, undo, redo and a return to
 * the files' ranges reach apply() through a TDecisionChange on the undo stack, while painting
 * calls apply() cell by cell and pushes one step when the stroke ends. The window counts as
 * modified while the stack is off its clean point or a text does not read. Only the aggressive and
 * passive actions have charts, so the third is neither typed nor saved.
 */
#include "app/DecisionEditor.h"

#include "app/ErrorDisplay.h"
#include "charts/ChartBook.h"
#include "charts/DecisionRenderer.h"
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

// The order is the order on screen: strips in a cell, radio buttons, labels and the keys 1, 2, 3
// all follow it.
constexpr std::array<DecisionAction, 3> kActions{DecisionAction::Aggressive,
                                                 DecisionAction::Passive, DecisionAction::Rest};

// The enum's value serves as array index, button id and grid row at once: aggressive 0, passive 1,
// rest 2. Changing the enum's order would break the names array, the digit keys and the text
// fields together.
size_t slot(DecisionAction action) {
    return size_t(action);
}

// The action's combinations as the player's files give them, else as the
// chart's picture shows them.
rb::ComboWeights combosOf(const rb::PlayerRanges& ranges, const QString& chart) {
    // A decision without a passive action has no chart name there; it gets an empty range instead
    // of a lookup.
    if (chart.isEmpty())
        return {};
    if (const rb::ComboWeights* combos = ranges.playerCombos(chart))
        return *combos;
    // Only whole hand classes are known here, so each class weight is spread over its
    // combinations. A chart found nowhere gives an empty range.
    const rb::RangeWeights* shown = ranges.effectiveRange(chart);
    return shown ? rb::comboWeightsOf(*shown) : rb::ComboWeights{};
}

QStringList chartsOf(const rb::Decision& decision) {
    QStringList charts{decision.aggressiveChart};
    if (decision.hasPassive())
        charts << decision.passiveChart;
    return charts;
}

// Takes a share from 0 to 1 and keeps one decimal: 0.1234 becomes "12.3%".
QString percentText(double share) {
    return QString::number(share * 100.0, 'f', 1) + u'%';
}

} // namespace

// ---- One step of the history ----

class TDecisionChange : public QUndoCommand {
public:
    // Both states are kept whole as copies, so undo and redo need no knowledge of what the edit
    // was. typedAction is the slot of the text field typed in, or -1 for any other change, which
    // never merges.
    TDecisionChange(TDecisionEditor& editor, const rb::DecisionRanges& before,
                    const rb::DecisionRanges& after, int typedAction)
        : editor_(editor), before_(before), after_(after), typedAction_(typedAction) {}

    // The -1 makes apply() rewrite both text fields, also the one that was typed in, and end the
    // current typing.
    void undo() override { editor_.apply(before_, -1); }
    // The keystrokes in one text field make one step.
    int id() const override { return typedAction_ < 0 ? -1 : kTypingId + typedAction_; }
    // The stack calls this only for two commands with the same id, here 1000 for the aggressive
    // text and 1001 for the passive one. Keeping the old before_ and taking the new after_ lets
    // one undo go back to the state before the first keystroke. Qt does not merge across the clean
    // point, so typing after a save starts a new step.
    bool mergeWith(const QUndoCommand* other) override {
        after_ = static_cast<const TDecisionChange*>(other)->after_;
        return true;
    }
    // The first redo is the change itself, shown already; a typed text
    // stays as the player typed it.
    void redo() override {
        // QUndoStack::push() calls redo() at once, so this branch runs during the push, and a
        // later redo takes the other one.
        if (firstRedo_) {
            firstRedo_ = false;
            editor_.apply(after_, typedAction_);
            return;
        }
        editor_.apply(after_, -1);
    }

private:
    static constexpr int kTypingId = 1000;

    TDecisionEditor& editor_;
    rb::DecisionRanges before_;
    rb::DecisionRanges after_;
    int typedAction_;
    bool firstRedo_ = true;
};

// ---- The editor ----

TDecisionEditor::TDecisionEditor(rb::PlayerRanges& ranges, int nodeId, QWidget* parent)
    : TRangeFileEditor(ranges, chartsOf(rb::decisionForSituation(nodeId)), parent),
      players_(ranges), undoStack_(new QUndoStack(this)) {
    const rb::Decision decision = rb::decisionForSituation(nodeId);
    // Must be set before buildControls(), which reads the action names and the presence of a
    // passive action from it.
    edited_ = rb::DecisionRanges(decision, combosOf(ranges, decision.aggressiveChart),
                                 combosOf(ranges, decision.passiveChart));
    saved_ = edited_;
    setObjectName(QStringLiteral("DecisionEditor"));
    setWindowTitle(QStringLiteral("Edit decision %1[*]").arg(editedCharts().join(u" + ")));
    buildControls();
    // Called directly and not through change(), so that the opening state is no step that could be
    // undone. It needs the controls to exist.
    apply(edited_, -1);
    rememberFiles();
    updateBuiltInButton();
    // The stack runs a command, and with it apply(), before it moves its own index, so the clean
    // state read there can still be the old one. This signal comes after the move and corrects the
    // modified mark.
    connect(undoStack_, &QUndoStack::cleanChanged, this, [this] { updateModified(); });
    Grid->setFocus();
}

// The undo stack is a child and goes in QWidget's destructor, after this
// class's part of the object: its last cleanChanged must not reach an
// editor that is half gone.
TDecisionEditor::~TDecisionEditor() {
    undoStack_->disconnect(this);
}

// Gives an empty name for the rest action, and for a passive action the decision does not have;
// callers use that to skip it.
QString TDecisionEditor::chartOf(DecisionAction action) const {
    const rb::Decision& decision = edited_.decision();
    switch (action) {
    case DecisionAction::Aggressive:
        return decision.aggressiveChart;
    case DecisionAction::Passive:
        return decision.passiveChart;
    case DecisionAction::Rest:
        break;
    }
    return {};
}

QString TDecisionEditor::nameOf(DecisionAction action) const {
    return edited_.decision().actionName(action);
}

rb::DecisionRanges TDecisionEditor::rangesOfFiles() const {
    const rb::Decision& decision = edited_.decision();
    return rb::DecisionRanges(decision, combosOf(players_, decision.aggressiveChart),
                              combosOf(players_, decision.passiveChart));
}

// Left to right: the aggressive action, the passive one, fold; a mixed
// hand prints its shares under its name.
void TDecisionEditor::paintCell(QPainter& painter, int hand, const QRect& rect) const {
    // The half-pixel inset puts the one-pixel outline on pixel centres, which keeps it sharp.
    const QRectF cell = QRectF(rect).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath body;
    body.addRoundedRect(cell, 4, 4);
    painter.save();
    // The clip gives the square-edged strips the cell's rounded corners. It is lifted again before
    // the outline is drawn, which would otherwise lose its outer half.
    painter.setClipPath(body);
    double left = cell.left();
    QStringList mixed;
    for (const DecisionAction action : kActions) {
        // Read from the copy made by apply(), so a repaint does not work out the class shares anew
        // for each cell.
        const double share = shares_[slot(action)][size_t(hand)];
        const double width = share * cell.width();
        painter.fillRect(QRectF(left, cell.top(), width, cell.height()),
                         rb::decisionColour(action));
        left += width;
        // Shares of exactly 0 or 1 are not printed. A hand at 0.5, 0.25 and 0.25 gets "50/25/25"
        // under its name, a pure hand only its name, centred in the whole cell.
        if (share > 0.0 && share < 1.0)
            mixed << QString::number(std::lround(share * 100.0));
    }
    painter.restore();
    painter.setPen(QPen(QColor(120, 120, 120), 1));
    painter.drawPath(body);
    // White text is for cells mostly covered by the action colours; at a rest share of exactly 0.5
    // the text is black.
    const bool dark = shares_[slot(DecisionAction::Rest)][size_t(hand)] < 0.5;
    painter.setPen(dark ? Qt::white : Qt::black);
    painter.setFont(rb::chartFont(10, true));
    painter.drawText(
        QRectF(cell.left(), cell.top(), cell.width(), mixed.isEmpty() ? cell.height() : 20),
        Qt::AlignCenter, rb::handName(hand));
    if (!mixed.isEmpty()) {
        painter.setFont(rb::chartFont(7, false));
        painter.drawText(QRectF(cell.left(), cell.top() + 18, cell.width(), cell.height() - 18),
                         Qt::AlignCenter, mixed.join(u'/'));
    }
}

void TDecisionEditor::buildControls() {
    const rb::Decision& decision = edited_.decision();
    const QString names[] = {decision.aggressiveAction, decision.passiveAction,
                             decision.restAction};
    Grid = new THandGridEdit(
        [this](QPainter& painter, int hand, const QRect& cell) { paintCell(painter, hand, cell); },
        this);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->setToolTip(QStringLiteral("Click or drag to paint; arrows and Space from the keyboard, "
                                    "1, 2, 3 choose the action"));
    // Lets eventFilter() take the digit keys before the grid sees them, and only there, so that
    // digits typed in a range text stay text.
    Grid->installEventFilter(this);

    auto* paintBox = new QVBoxLayout;
    actionGroup_ = new QButtonGroup(this);
    for (const DecisionAction action : kActions) {
        // The numbers are not closed up: without a passive action the buttons are 1 and 3, with
        // ids 0 and 2, so an id still converts straight to a DecisionAction.
        if (action == DecisionAction::Passive && !decision.hasPassive())
            continue;
        auto* button = new QRadioButton(
            QStringLiteral("&%1 %2").arg(int(slot(action)) + 1).arg(names[slot(action)]), this);
        button->setObjectName(QStringLiteral("Action%1").arg(int(slot(action))));
        // Fold's grey would read as a greyed button: it keeps the text colour.
        if (action != DecisionAction::Rest) {
            QPalette colours = button->palette();
            colours.setColor(QPalette::WindowText, rb::decisionColour(action).darker(130));
            button->setPalette(colours);
        }
        actionGroup_->addButton(button, int(slot(action)));
        paintBox->addWidget(button);
    }
    actionGroup_->button(0)->setChecked(true);
    // Radio buttons with one parent exclude each other unless they are grouped; two groups let the
    // action and the frequency each keep a choice. The ids here are the percentages themselves,
    // and 0 marks the button that stands for the spin box.
    frequencyGroup_ = new QButtonGroup(this);
    auto* frequencies = new QHBoxLayout;
    for (const int percent : {100, 75, 50, 25}) {
        auto* button = new QRadioButton(QStringLiteral("%1%").arg(percent), this);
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
        // Each action takes two rows, its label in row 2i and its text in row 2i + 1. The rest
        // action has only the label, and a missing passive action has neither, which is why other
        // methods test these pointers.
        LabelCombos[i] = new QLabel(this);
        LabelCombos[i]->setObjectName(QStringLiteral("LabelCombos%1").arg(int(i)));
        texts->addWidget(LabelCombos[i], int(i) * 2, 0);
        if (action == DecisionAction::Rest)
            continue;
        TextRanges[i] = new QPlainTextEdit(this);
        TextRanges[i]->setObjectName(QStringLiteral("TextRange%1").arg(int(i)));
        // Tab moves on to the next control instead of putting a tab character into the range.
        TextRanges[i]->setTabChangesFocus(true);
        TextRanges[i]->setMinimumHeight(60);
        texts->addWidget(TextRanges[i], int(i) * 2 + 1, 0);
        connect(TextRanges[i], &QPlainTextEdit::textChanged, this,
                [this, i] { rbapp::runGuarded([&] { textEdited(int(i)); }); });
    }
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);

    auto* buttons = new QHBoxLayout;
    const auto button = [&](const QString& text, auto slotFn) {
        auto* b = new QPushButton(text, this);
        // In a dialog an auto-default button is pressed by Enter; without this, Enter in the spin
        // box could set off a button.
        b->setAutoDefault(false);
        // Handlers here run through runGuarded() because an exception must not travel out of a
        // slot into Qt's event loop.
        connect(b, &QPushButton::clicked, this, [slotFn] { rbapp::runGuarded(slotFn); });
        buttons->addWidget(b);
        return b;
    };
    button(QStringLiteral("Undo"), [this] { undoStack_->undo(); });
    button(QStringLiteral("Redo"), [this] { undoStack_->redo(); });
    button(QStringLiteral("Copy"), [this] { QGuiApplication::clipboard()->setText(copiedText()); });
    buttons->addStretch();
    ButtonBuiltIn = button(QStringLiteral("&Back to built-in"), [this] { backToBuiltIn(); });
    ButtonBuiltIn->setObjectName(QStringLiteral("ButtonBuiltIn"));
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

    // One stroke is one step of the history: the state is copied at its start, each painted hand
    // is shown at once, and endStroke() pushes the difference. Dragging over ten cells is
    // therefore undone in one go.
    connect(Grid, &THandGridEdit::strokeStarted, this, [this] { strokeStart_ = edited_; });
    connect(Grid, &THandGridEdit::handPainted, this,
            [this](int hand) { rbapp::runGuarded([&] { paintHand(hand); }); });
    connect(Grid, &THandGridEdit::strokeEnded, this, [this] { endStroke(); });
    const auto onKeys = [this](QKeySequence keys, auto slotFn) {
        auto* shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [slotFn] { rbapp::runGuarded(slotFn); });
    };
    onKeys(QKeySequence::Undo, [this] { undoStack_->undo(); });
    onKeys(QKeySequence::Redo, [this] { undoStack_->redo(); });
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    // Where Ctrl+Y already belongs to the platform's redo keys, a second shortcut on it would be
    // ambiguous, and Qt then emits activated() for neither.
    if (!QKeySequence::keyBindings(QKeySequence::Redo).contains(ctrlY))
        onKeys(ctrlY, [this] { undoStack_->redo(); });
    onKeys(QKeySequence::Save, [this] { save(); });
    onKeys(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C),
           [this] { QGuiApplication::clipboard()->setText(copiedText()); });
}

void TDecisionEditor::choosePaint(DecisionAction action, int percent) {
    if (QAbstractButton* b = actionGroup_->button(int(slot(action))))
        b->setChecked(true);
    // A percentage with a button of its own selects it, for instance 75; one without, such as 40,
    // goes into the spin box and selects the button beside it.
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

double TDecisionEditor::paintShare() const {
    const int percent = frequencyGroup_->checkedId();
    // An id above 0 is the percentage, so 75 gives 0.75; id 0 reads the spin box, whose first
    // value 60 gives 0.6.
    return (percent > 0 ? percent : otherFrequency_->value()) / 100.0;
}

// Shows the ranges everywhere; the text an action was typed in stays as typed.
void TDecisionEditor::apply(const rb::DecisionRanges& ranges, int typedAction) {
    // Any change from outside the field being typed in ends the typing, so the next keystroke
    // takes the state of that moment as its new base.
    if (typedAction < 0 || typedAction != typingAction_)
        typingBase_.reset();
    edited_ = ranges;
    for (const DecisionAction action : kActions)
        shares_[slot(action)] = ranges.classes(action);
    Grid->update();
    for (const DecisionAction action : kActions) {
        const size_t i = slot(action);
        if (!LabelCombos[i])
            continue;
        LabelCombos[i]->setText(QStringLiteral("%1: %2 of 1326 combinations (%3)")
                                    .arg(nameOf(action))
                                    .arg(QString::number(ranges.comboCount(action), 'f', 1))
                                    .arg(percentText(ranges.share(action))));
        // The field being typed in is left alone, since rewriting it would replace a half-typed
        // text and move the cursor. The other field is rewritten, because typing in one action can
        // take combinations from the other.
        if (action == DecisionAction::Rest || !TextRanges[i] || int(i) == typedAction)
            continue;
        // The field gets the range; a text typed there before is done with.
        textErrors_[i].reset();
        const QString text = rb::formatRangeText(ranges.combos(action), u", ");
        // Setting even the same text would reset the cursor and the field's own undo history.
        if (TextRanges[i]->toPlainText() != text) {
            // setPlainText() emits textChanged before it returns; the flag keeps textEdited() from
            // taking the program's text for the player's.
            settingText_ = true;
            TextRanges[i]->setPlainText(text);
            settingText_ = false;
        }
    }
    // This clears the status line, so a message about an operation that ends in apply() has to be
    // shown after it.
    showStatus(QString(), false);
    updateModified();
}

void TDecisionEditor::change(const rb::DecisionRanges& ranges, int typedAction) {
    // Without this test, typing a space or another spelling of the same range would leave an undo
    // step that changes nothing.
    if (ranges == edited_)
        return;
    // The push shows the ranges too, through the command's first redo(), and the stack owns the
    // command from here on.
    undoStack_->push(new TDecisionChange(*this, edited_, ranges, typedAction));
}

void TDecisionEditor::paintHand(int hand) {
    rb::DecisionRanges painted = edited_;
    painted.paint(hand, paintAction(), paintShare());
    // Applied without a history step, so the modified mark, which reads the undo stack, follows
    // only when the stroke ends.
    apply(painted, -1);
}

void TDecisionEditor::endStroke() {
    // A stroke that leaves the ranges as they were adds no step, nor does an end without a
    // recorded start.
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
        // The base stays the same for all keystrokes in this field until apply() drops it or the
        // other field is typed in.
        typingBase_ = edited_;
        typingAction_ = action;
    }
    std::optional<QString>& error = textErrors_[size_t(action)];
    try {
        // An unreadable text throws here, before anything is changed, so the grid and edited_ stay
        // at the last text that could be read.
        const rb::RangeReading reading =
            rb::readRangeText(TextRanges[size_t(action)]->toPlainText());
        // Cleared before change(), because apply() updates the modified mark, which looks at the
        // errors.
        error.reset();
        rb::DecisionRanges typed = *typingBase_;
        typed.setCombos(DecisionAction(action), reading.combos);
        change(typed, action);
    } catch (const rb::RangeTextError& e) {
        // Kept beyond the status line, which later actions overwrite: save() refuses while it is
        // set and quotes it.
        error = e.withPlace();
        showStatus(*error, true);
    }
    updateModified();
}

bool TDecisionEditor::hasUnsavedChanges() const {
    // A text that does not read makes no undo step, so the stack alone would call the editor clean
    // and the typed text could be lost on closing.
    return !undoStack_->isClean() || textErrors_[0] || textErrors_[1];
}

void TDecisionEditor::updateModified() {
    setWindowModified(hasUnsavedChanges());
}

void TDecisionEditor::showStatus(const QString& text, bool error) {
    LabelStatus->setText(text);
    LabelStatus->setStyleSheet(error ? QStringLiteral("color: #b00020") : QString());
}

bool TDecisionEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Key 1 gives index 0, the id of the aggressive button. The keypad modifier is masked out
        // so that the digits of the number pad count too.
        const int index = key->key() - Qt::Key_1;
        if ((key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && index >= 0 &&
            index < int(kActions.size())) {
            // Without a passive action there is no button for key 2; the key is still consumed and
            // the choice stays as it is.
            if (QAbstractButton* button = actionGroup_->button(index))
                button->setChecked(true);
            return true;
        }
    }
    return TRangeFileEditor::eventFilter(watched, event);
}

// Takes the ranges and not the field texts, so while a text does not read, the last readable range
// is copied. Each action with a chart gives one line.
QString TDecisionEditor::copiedText() const {
    QStringList lines;
    for (const DecisionAction action : {DecisionAction::Aggressive, DecisionAction::Passive}) {
        if (!chartOf(action).isEmpty())
            lines << nameOf(action) + QStringLiteral(": ") +
                         rb::formatRangeText(edited_.combos(action), u", ");
    }
    return lines.join(u'\n');
}

// ---- Saving, and what is kept when the program ends at once ----

bool TDecisionEditor::save() {
    // Errors come first: edited_ does not contain an unreadable text, so writing now would save
    // something other than what the field shows.
    for (const DecisionAction action : {DecisionAction::Aggressive, DecisionAction::Passive}) {
        if (const std::optional<QString>& error = textErrors_[slot(action)]) {
            showStatus(QStringLiteral("Not saved: the %1 text has an error, %2")
                           .arg(nameOf(action), *error),
                       true);
            return false;
        }
    }
    if (!goOnOverOutsideChange(QStringLiteral("&Overwrite")))
        return false;
    std::vector<std::pair<QString, rb::ComboWeights>> entries;
    for (const DecisionAction action : {DecisionAction::Aggressive, DecisionAction::Passive}) {
        if (!chartOf(action).isEmpty())
            entries.emplace_back(chartOf(action), edited_.combos(action));
    }
    try {
        // Both charts go in one call, since painting or typing one action can change the other.
        players_.saveRanges(entries);
    } catch (const rb::Error& e) {
        showStatus(e.message(), true);
        return false;
    }
    // The next four lines run only after a successful write; a failed one leaves the editor
    // modified, so saving can be tried again. saved_ is what unsavedTexts() compares with, and the
    // clean point is what the modified mark compares with, so the two must move together.
    rememberFiles();
    saved_ = edited_;
    undoStack_->setClean();
    updateBuiltInButton();
    showStatus(QStringLiteral("Saved."), false);
    emit decisionSaved();
    return true;
}

QStringList TDecisionEditor::ownCharts() const {
    QStringList charts;
    for (const QString& chart : editedCharts()) {
        // An empty source means that no file of the player's gives this chart.
        if (!players_.sourceOf(chart).isEmpty())
            charts << chart;
    }
    return charts;
}

bool TDecisionEditor::agreeToRemove(const QStringList& charts) {
    QStringList differing;
    for (const QString& chart : charts) {
        const rb::RangeWeights* builtIn = rb::ChartBook::builtIn().range(chart);
        // Only ranges that would really be lost are asked about. A player's range equal to the
        // built-in one goes without a question, while a chart with no built-in range counts as
        // differing.
        if (!builtIn || combosOf(players_, chart) != rb::comboWeightsOf(*builtIn))
            differing << QStringLiteral("%1 from %2").arg(chart, players_.sourceOf(chart));
    }
    return differing.isEmpty() || agreeToRemoveOwnRanges(differing.join(QStringLiteral("; ")));
}

bool TDecisionEditor::backToBuiltIn() {
    const QStringList charts = ownCharts();
    // The order matters: the player is asked nothing when there is nothing to remove, and files
    // changed outside are dealt with before the ranges in them are compared.
    if (charts.isEmpty() || !goOnOverOutsideChange(QStringLiteral("&Remove")) ||
        !agreeToRemove(charts))
        return false;
    for (const QString& chart : charts) {
        try {
            players_.removeRange(chart);
        } catch (const rb::Error& e) {
            // What was removed before stays removed: the files say so.
            rememberFiles();
            showRangesOfFiles();
            showStatus(e.message(), true);
            return false;
        }
    }
    rememberFiles();
    showRangesOfFiles();
    // Comes after showRangesOfFiles(), whose apply() would wipe the message.
    showStatus(QStringLiteral("The built-in ranges are shown again."), false);
    emit decisionSaved();
    return true;
}

void TDecisionEditor::updateBuiltInButton() {
    ButtonBuiltIn->setEnabled(!ownCharts().isEmpty());
}

void TDecisionEditor::showRangesOfFiles() {
    const rb::DecisionRanges files = rangesOfFiles();
    // Goes through the history, so edits replaced by the files' ranges can be brought back with
    // Undo. The clean point is set after the push, so that it falls on the new step and undoing it
    // marks the window modified again.
    change(files, -1);
    undoStack_->setClean();
    saved_ = files;
    updateBuiltInButton();
}

// An action's text is kept where its range differs from the files' or its
// text does not read.
std::vector<TRangeFileEditor::ChartText> TDecisionEditor::unsavedTexts() const {
    std::vector<ChartText> texts;
    for (const DecisionAction action : {DecisionAction::Aggressive, DecisionAction::Passive}) {
        const size_t i = slot(action);
        if (!TextRanges[i])
            continue;
        // The text is kept as typed and not as a range, so an unreadable one survives too. An edit
        // to one action that also changed the other keeps both texts.
        if (textErrors_[i] || edited_.combos(action) != saved_.combos(action))
            texts.push_back({chartOf(action), TextRanges[i]->toPlainText()});
    }
    return texts;
}

bool TDecisionEditor::restoreTexts(const std::vector<ChartText>& texts) {
    bool read = true;
    for (const ChartText& kept : texts) {
        for (const DecisionAction action : {DecisionAction::Aggressive, DecisionAction::Passive}) {
            const size_t i = slot(action);
            if (!TextRanges[i] || chartOf(action) != kept.chart)
                continue;
            // settingText_ is left unset on purpose: the text runs through textEdited() as if
            // typed, which updates the ranges and sets or clears the error read on the next line.
            TextRanges[i]->setPlainText(kept.text);
            read = read && !textErrors_[i];
        }
    }
    // False once any restored text did not read. A kept chart that this decision does not have is
    // passed over and does not count as a failure.
    return read;
}
