/*
 * Edits one chart's range as a grid of hands and as text, with one undo history for both.
 * Painting, typing, pasting and reloading all end in applyRange, which sets range_ and refreshes
 * the controls; the recorded changes reach it through commands on the undo stack. Short text is
 * read at once and long text in the thread pool, where a newer request makes the older result
 * void. The stack's clean mark, the text error and a pending reading together decide whether there
 * is unsaved work. Saving first finishes any reading, so the file gets what the text says.
 */
#include "app/RangeEditor.h"

#include "app/ErrorDisplay.h"
#include "app/FocusReturn.h"
#include "charts/ChartBook.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "hands/RangeNotation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QPromise>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSpinBox>
#include <QThreadPool>
#include <QUndoStack>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

// ---- The text field ----

TRangeTextField::TRangeTextField(QWidget* parent) : QPlainTextEdit(parent) {}

// Breaks only where the notation allows it, once a line has reached the limit: a space or tab
// turns into the break, and a comma gets one after it. With a limit of 5, "AA,KK,QQ" becomes
// "AA,KK," and "QQ". A longer stretch without either stays whole.
QString TRangeTextField::withLinesBroken(const QString& text) {
    QString out;
    out.reserve(text.size() + text.size() / kLineLength + 1);
    qsizetype lineLength = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool longLine = lineLength >= kLineLength;
        if (c == u'\n') {
            out += c;
            lineLength = 0;
        } else if (longLine && (c == u' ' || c == u'\t')) {
            out += u'\n';
            // A comma with a space after it does not break here; the space that follows does, so
            // the new line does not begin with a blank.
            lineLength = 0;
        } else if (longLine && c == u',' && i + 1 < text.size() && !text[i + 1].isSpace()) {
            out += c;
            out += u'\n';
            lineLength = 0;
        } else {
            out += c;
            ++lineLength;
        }
    }
    return out;
}

// Two limits: the whole length, and the longest run without a comma or space, since
// withLinesBroken cannot break inside such a run. A run of exactly kLongestRun still fits.
bool TRangeTextField::fitsTheField(const QString& text) {
    if (text.size() > kLongestPaste)
        return false;
    qsizetype run = 0;
    for (const QChar c : text) {
        run = c == u',' || c.isSpace() ? 0 : run + 1;
        if (run > kLongestRun)
            return false;
    }
    return true;
}

void TRangeTextField::insertFromMimeData(const QMimeData* source) {
    if (!source->hasText())
        return;
    const QString text = source->text();
    if (!fitsTheField(text)) {
        // Nothing goes into the field. The editor takes the text from the signal and reads it in
        // the background, and the field later gets the range written out afresh.
        emit pastedForTheGrid(text);
        return;
    }
    // Carries plain text alone, with its lines broken. It may live on the stack because the base
    // class reads it during the call.
    QMimeData broken;
    broken.setText(withLinesBroken(text));
    QPlainTextEdit::insertFromMimeData(&broken);
}

// ---- One step of the editor's history ----

class TRangeChange : public QUndoCommand {
public:
    using EditedRange = TRangeEditor::EditedRange;

    // Holds the whole range before and after, not the difference, so undo and redo simply put one
    // of them back.
    TRangeChange(TRangeEditor& editor, const EditedRange& before, const EditedRange& after,
                 bool fromText, const QString& step)
        : editor_(editor), before_(before), after_(after), fromText_(fromText) {
        setText(!step.isEmpty() ? step
                : fromText      ? QStringLiteral("typing")
                                : QStringLiteral("painting"));
    }

    // Typing is one step until something else changes the range. Nothing
    // else merges, and the history has no limit: undo goes back to the
    // range the editor opened with.
    int id() const override { return fromText_ ? 1 : -1; }
    // The stack merges only commands of equal id, so the cast holds. Typing that went from A to B
    // and then from B to C becomes one step from A to C, as before_ is left alone.
    bool mergeWith(const QUndoCommand* other) override {
        after_ = static_cast<const TRangeChange*>(other)->after_;
        return true;
    }
    void redo() override {
        // Pushing a command runs redo at once. For typed text that first run must not rewrite the
        // field, or the player's wording and cursor would be lost; a later redo does write the
        // range's text into it.
        editor_.applyRange(after_, fromText_ && firstRedo_);
        firstRedo_ = false;
    }
    void undo() override { editor_.applyRange(before_, false); }

private:
    TRangeEditor& editor_;
    EditedRange before_;
    EditedRange after_;
    bool fromText_;
    bool firstRedo_ = true;
};

// ---- The editor ----

TRangeEditor::TRangeEditor(rb::PlayerRanges& ranges, const QString& chart, QWidget* parent)
    : TRangeFileEditor(ranges, {chart}, parent), ranges_(ranges), chart_(chart),
      undoStack_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("RangeEditor"));
    setWindowTitle(QStringLiteral("Edit chart %1[*]").arg(chart));
    buildControls();
    connectControls();
    // Runs after the signals are connected, yet leaves no step in the history, because
    // loadFromRanges applies the range directly. The stack starts empty and clean.
    loadFromRanges();
    rememberFiles();
    Grid->setFocus();
    // "Other:" takes the focus as ever: Tab goes on to its percentage.
    QList<QAbstractButton*> painting = actionGroup_->buttons() + frequencyGroup_->buttons();
    painting.removeOne(frequencyGroup_->button(0));
    keepFocusOnAccelerator(painting);
}

// The undo stack is a child and goes in QWidget's destructor, after this
// class's part of the object: its last cleanChanged must not reach an
// editor that is half gone.
TRangeEditor::~TRangeEditor() {
    undoStack_->disconnect(this);
}

// A cell in the chart's own colours; a mixed hand has a bar of its
// frequency under its name.
void TRangeEditor::paintCell(QPainter& painter, int hand, const QRect& cell) const {
    const double weight = range_.weights[size_t(hand)];
    const rb::HandKind kind = rb::handKind(hand);
    const QColor base = rb::handCellColour(kind, weight > 0.0);
    QPainterPath body;
    // Half a pixel inwards puts the one-pixel outline on whole pixels and inside the cell.
    body.addRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(body, base);
    painter.setPen(QPen(base.darker(140), 1));
    painter.drawPath(body);
    painter.setFont(rb::chartFont(10, true));
    painter.setPen(rb::handLabelColour(kind, weight > 0.0));
    painter.drawText(QRect(cell.left(), cell.top(), cell.width(), 23), Qt::AlignCenter,
                     rb::handName(hand));
    // Weights of exactly 0 and 1 are told by the cell's colour and get no bar. At a weight of 0.25
    // in a cell 40 wide, the bar is 36 wide and 9 of it is filled.
    if (weight > 0.0 && weight < 1.0) {
        const QRect bar(cell.left() + 2, cell.top() + 23, cell.width() - 4, 4);
        painter.fillRect(bar, base.darker(125));
        painter.fillRect(QRect(bar.topLeft(), QSize(int(std::lround(weight * bar.width())), 4)),
                         rb::mixedBarColour(0));
    }
}

void TRangeEditor::buildControls() {
    Grid = new THandGridEdit(
        [this](QPainter& painter, int hand, const QRect& cell) { paintCell(painter, hand, cell); },
        this);
    Grid->setObjectName(QStringLiteral("Grid"));
    LabelSource = new QLabel(this);
    LabelSource->setWordWrap(true);
    LabelCombos = new QLabel(this);
    TextRange = new TRangeTextField(this);
    TextRange->setObjectName(QStringLiteral("TextRange"));
    TextRange->setTabChangesFocus(true);
    // The editor's own history holds every change, typed ones included;
    // the text field's undo keys go to it (eventFilter).
    TextRange->setUndoRedoEnabled(false);
    TextRange->installEventFilter(this);
    auto* textLabel = new QLabel(QStringLiteral("Solver &text:"), this);
    textLabel->setBuddy(TextRange);
    LabelStatus = new QLabel(this);
    LabelStatus->setObjectName(QStringLiteral("LabelStatus"));
    LabelStatus->setWordWrap(true);
    LabelStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // A message never widens the editor: it wraps in the width there is.
    for (QLabel* label : {LabelSource, LabelStatus})
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    auto* side = new QVBoxLayout;
    side->addWidget(LabelSource);
    side->addWidget(buildPaintBox());
    side->addWidget(LabelCombos);
    side->addWidget(textLabel);
    side->addWidget(TextRange, 1);
    side->addWidget(LabelStatus);
    auto* top = new QHBoxLayout;
    top->addWidget(Grid, 0, Qt::AlignTop);
    top->addLayout(side, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addWidget(buildButtons());
    resize(800, 480);
}

QWidget* TRangeEditor::buildPaintBox() {
    auto* box = new QGroupBox(QStringLiteral("Paint"), this);
    auto* layout = new QVBoxLayout(box);
    auto* actions = new QHBoxLayout;
    // The ids carry meaning: 0 plays and 1 folds, and choosePaint and paintWeight rely on it.
    actionGroup_ = new QButtonGroup(this);
    QString action = rb::chartAction(chart_);
    // A chart without an action of its own still needs a caption for the button.
    if (action.isEmpty())
        action = QStringLiteral("Play");
    auto* play = new QRadioButton(u'&' + action, box);
    auto* fold = new QRadioButton(QStringLiteral("&Fold"), box);
    play->setChecked(true);
    actionGroup_->addButton(play, 0);
    actionGroup_->addButton(fold, 1);
    actions->addWidget(play);
    actions->addWidget(fold);
    actions->addStretch();
    layout->addLayout(actions);

    auto* frequencies = new QHBoxLayout;
    frequencyGroup_ = new QButtonGroup(this);
    for (const int percent : kPresetFrequencies) {
        auto* button = new QRadioButton(QStringLiteral("&%1 %").arg(percent), box);
        // The percentage itself is the button's id, so the checked id can be used as the weight.
        // The id 0 is kept for "Other:", whose percentage is in the spin box.
        frequencyGroup_->addButton(button, percent);
        frequencies->addWidget(button);
    }
    frequencyGroup_->button(100)->setChecked(true);
    auto* other = new QRadioButton(QStringLiteral("&Other:"), box);
    frequencyGroup_->addButton(other, 0);
    otherFrequency_ = new QSpinBox(box);
    otherFrequency_->setRange(1, 100);
    // Set before connectControls ties the spin box to "Other:", so this first value does not move
    // the choice away from 100 %.
    otherFrequency_->setValue(60);
    otherFrequency_->setSuffix(QStringLiteral(" %"));
    frequencies->addWidget(other);
    frequencies->addWidget(otherFrequency_);
    frequencies->addStretch();
    layout->addLayout(frequencies);
    return box;
}

QWidget* TRangeEditor::buildButtons() {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    const auto add = [&](const QString& text, const char* name, auto slot) {
        auto* button = new QPushButton(text, row);
        button->setObjectName(QLatin1StringView(name));
        // In a dialog, Enter would otherwise press an auto-default button, and a stray Enter could
        // undo or save something.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, [slot] { rbapp::runGuarded(slot); });
        layout->addWidget(button);
        return button;
    };
    QPushButton* undo = add(QStringLiteral("&Undo"), "ButtonUndo", [this] { undoStack_->undo(); });
    QPushButton* redo = add(QStringLiteral("Re&do"), "ButtonRedo", [this] { undoStack_->redo(); });
    connect(undoStack_, &QUndoStack::canUndoChanged, undo, &QWidget::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, redo, &QWidget::setEnabled);
    // The stack signals only changes, so the state of the still empty history is set by hand.
    undo->setEnabled(false);
    redo->setEnabled(false);
    add(QStringLiteral("Cop&y text"), "ButtonCopy", [this] { copyText(); });
    add(QStringLiteral("&Paste text"), "ButtonPaste",
        [this] { pasteText(QGuiApplication::clipboard()->text()); });
    layout->addStretch();
    ButtonBuiltIn =
        add(QStringLiteral("&Back to built-in"), "ButtonBuiltIn", [this] { backToBuiltIn(); });
    ButtonSave = add(QStringLiteral("&Save"), "ButtonSave", [this] { save(); });
    add(QStringLiteral("Close"), "ButtonClose", [this] { reject(); });
    return row;
}

void TRangeEditor::connectControls() {
    // The range as it was before the first cell is painted; endStroke turns the whole stroke into
    // one step from it.
    connect(Grid, &THandGridEdit::strokeStarted, this, [this] { strokeStart_ = range_; });
    connect(Grid, &THandGridEdit::handPainted, this, [this](int hand) { paintHand(hand); });
    connect(Grid, &THandGridEdit::strokeEnded, this, [this] { endStroke(); });
    connect(TextRange, &QPlainTextEdit::textChanged, this, [this] { textEdited(); });
    connect(TextRange, &TRangeTextField::pastedForTheGrid, this,
            [this](const QString& text) { pasteText(text); });
    // Single shot and started again at each edit, so the text is read once the player has paused
    // for the interval, not on every key.
    typingPause_.setSingleShot(true);
    typingPause_.setInterval(kTypingPauseMs);
    connect(&typingPause_, &QTimer::timeout, this,
            [this] { startReading(TextRange->toPlainText(), false); });
    connect(&reading_, &QFutureWatcher<TextReading>::finished, this, [this] { readingDone(); });
    // Changing the number is taken as wanting it, so the player need not click the button as well.
    connect(otherFrequency_, &QSpinBox::valueChanged, this,
            [this] { frequencyGroup_->button(0)->setChecked(true); });
    connect(undoStack_, &QUndoStack::cleanChanged, this, [this] { updateModified(); });
    const auto onKeys = [this](QKeySequence keys, QWidget* where, auto slot) {
        auto* shortcut = new QShortcut(keys, where);
        // Undo, redo and save work anywhere in the window. Copy and paste of the range belong to
        // the grid, so in the text field the same keys still handle the selected text.
        shortcut->setContext(where == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, [slot] { rbapp::runGuarded(slot); });
    };
    onKeys(QKeySequence::Undo, this, [this] { undoStack_->undo(); });
    onKeys(QKeySequence::Redo, this, [this] { undoStack_->redo(); });
    // Where the platform's redo keys hold Ctrl+Y already, a second shortcut
    // on it would make both ambiguous, and neither would work.
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (!QKeySequence::keyBindings(QKeySequence::Redo).contains(ctrlY))
        onKeys(ctrlY, this, [this] { undoStack_->redo(); });
    onKeys(QKeySequence::Save, this, [this] { save(); });
    onKeys(QKeySequence::Copy, Grid, [this] { copyText(); });
    onKeys(QKeySequence::Paste, Grid, [this] { pasteText(QGuiApplication::clipboard()->text()); });
}

// The range the chart shows now, with the weights of its combinations.
TRangeEditor::EditedRange TRangeEditor::rangeFromRanges() const {
    EditedRange range;
    if (const rb::RangeWeights* shown = ranges_.effectiveRange(chart_))
        range.weights = *shown;
    // The player's file may weigh single combinations differently within a class. Without such an
    // entry each combination takes its class's weight.
    const rb::ComboWeights* combos = ranges_.playerCombos(chart_);
    range.combos = combos ? *combos : rb::comboWeightsOf(range.weights);
    return range;
}

// The entry's own text goes into the field when a class of it is named by
// its combinations, so that the player sees what the file says.
void TRangeEditor::loadFromRanges() {
    const EditedRange range = rangeFromRanges();
    // Applied directly rather than through changeRange, so undo cannot go back to the empty range
    // before loading.
    applyRange(range, false);
    if (!rb::isClassRange(range.combos)) {
        // The flag keeps textEdited from taking the program's own text for typing and recording it
        // as a step.
        settingText_ = true;
        TextRange->setPlainText(
            TRangeTextField::withLinesBroken(ranges_.entryText(chart_).simplified()));
        settingText_ = false;
    }
    showSource();
}

// A percentage without a button of its own goes into the spin box, which holds it to 1..100. The
// value 0 finds the "Other:" button itself and leaves the spin box as it is.
void TRangeEditor::choosePaint(bool fold, int percent) {
    actionGroup_->button(fold ? 1 : 0)->setChecked(true);
    if (QAbstractButton* preset = frequencyGroup_->button(percent)) {
        preset->setChecked(true);
    } else {
        otherFrequency_->setValue(percent);
        // Checked explicitly, because the spin box gives no signal when it already holds this
        // value.
        frequencyGroup_->button(0)->setChecked(true);
    }
}

// Folding is 0 whatever the frequency. Otherwise a checked 50 gives 0.5, while the id 0 of
// "Other:" takes the spin box, where 60 gives 0.6.
double TRangeEditor::paintWeight() const {
    if (actionGroup_->checkedId() == 1)
        return 0.0;
    const int percent = frequencyGroup_->checkedId();
    return (percent > 0 ? percent : otherFrequency_->value()) / 100.0;
}

// Text that cannot be read, or has not been read yet, changes no range and leaves the history
// clean, so both are asked for separately; otherwise closing could lose it unnoticed.
bool TRangeEditor::hasUnsavedChanges() const {
    return !undoStack_->isClean() || textError_.has_value() || isReadingText();
}

// Covers both stages of a delayed reading, the pause after typing and the work in the pool. A
// dropped reading that is still running does not count.
bool TRangeEditor::isReadingText() const {
    return typingPause_.isActive() || readingWanted_;
}

void TRangeEditor::updateModified() {
    setWindowModified(hasUnsavedChanges());
}

// The meeting point of all changes. It records nothing itself: commands call it to carry out a
// step, and painting and loading call it directly. With fromText the field is left as the player
// wrote it.
void TRangeEditor::applyRange(const EditedRange& range, bool fromText) {
    range_ = range;
    Grid->update();
    if (!fromText) {
        // The text field gets the range; a text typed before is done with.
        dropReading();
        textError_.reset();
        settingText_ = true;
        TextRange->setPlainText(rb::formatRangeText(range.combos, u", "));
        settingText_ = false;
    }
    LabelCombos->setText(
        QStringLiteral("%1 of 1326 combinations (%2)")
            .arg(rb::comboCountText(range.weights), rb::rangePercentText(range.weights)));
    // Clears the last message, so callers show their own after the range has been applied.
    showStatus(QString(), false);
    updateModified();
}

void TRangeEditor::changeRange(const EditedRange& range, bool fromText, const QString& step) {
    // Text that is worded differently but means the same range, such as one in another order,
    // makes no step.
    if (range == range_)
        return;
    // The push applies the range as well, since the stack runs redo at once.
    undoStack_->push(new TRangeChange(*this, range_, range, fromText, step));
}

// A painted cell holds one weight for the whole class, whatever the text
// said of its combinations.
void TRangeEditor::paintHand(int hand) {
    EditedRange painted = range_;
    painted.weights[size_t(hand)] = paintWeight();
    for (const int combo : rb::classCombos(hand))
        painted.combos[size_t(combo)] = paintWeight();
    // Shown at once but not recorded, as a stroke may cross many cells.
    applyRange(painted, false);
}

void TRangeEditor::endStroke() {
    // A stroke that leaves the range as it was makes no step. The push applies range_ once more,
    // which is harmless as it is already shown.
    if (strokeStart_ && *strokeStart_ != range_)
        undoStack_->push(new TRangeChange(*this, *strokeStart_, range_, false, QString()));
    strokeStart_.reset();
}

// ---- Reading the text ----

TRangeEditor::TextReading TRangeEditor::readText(const QString& text) {
    // Runs on the pool's threads too, so it must not touch the editor or its widgets. Every
    // exception becomes a message here, since one that left a pool task would not reach the
    // window's thread.
    try {
        const rb::RangeReading reading = rb::readRangeText(text);
        return {EditedRange{reading.weights, reading.combos}, QString()};
    } catch (const rb::RangeTextError& e) {
        return {std::nullopt, e.withPlace()};
    } catch (...) {
        return {std::nullopt, QStringLiteral("the text could not be read")};
    }
}

void TRangeEditor::textEdited() {
    if (settingText_)
        return;
    // Whatever was being read is out of date with this edit, so its result must not arrive over
    // the newer text.
    dropReading();
    // The document counts its closing paragraph mark too, so the count is one above the length of
    // the text.
    if (TextRange->document()->characterCount() <= kReadAtOnce)
        readTypedTextNow();
    else
        typingPause_.start();
    updateModified();
}

void TRangeEditor::readTypedTextNow() {
    // Also stops the pause timer, which would otherwise read the same text a second time.
    dropReading();
    showReading(readText(TextRange->toPlainText()), false);
}

// The reading runs in the thread pool; the watcher hands its result back to
// the window's thread. A newer request (typing, a paste, painting, undo)
// drops the older one, whose result is then never shown.
void TRangeEditor::startReading(const QString& text, bool pasted) {
    // Shared with the task, so the promise outlives this call and even the editor if that closes
    // first.
    auto promise = std::make_shared<QPromise<TextReading>>();
    promise->start();
    // The watcher gets the future before the task starts and thereby lets go of the earlier one,
    // whose pending signals no longer come.
    reading_.setFuture(promise->future());
    QThreadPool::globalInstance()->start([promise, text] {
        promise->addResult(readText(text));
        promise->finish();
    });
    // Setting the flags after the start is early enough: the watcher reports through the event
    // loop, so readingDone cannot be reached before this method returns.
    readingWanted_ = true;
    readingPasted_ = pasted;
    showStatus(QStringLiteral("Reading the text..."), false);
    updateModified();
}

void TRangeEditor::readingDone() {
    // Returns for a reading that was dropped, one still at work, and a future that ended without a
    // result, for which result() must not be called.
    if (!readingWanted_ || !reading_.isFinished() || reading_.future().resultCount() == 0)
        return;
    // Cleared first, so when finishReading has called this directly, the watcher's own signal
    // finds nothing left to do and the text is not shown twice.
    readingWanted_ = false;
    showReading(reading_.result(), readingPasted_);
    emit textRead();
}

// A task already running is not stopped; it ends by itself, and readingDone passes over its
// result.
void TRangeEditor::dropReading() {
    typingPause_.stop();
    readingWanted_ = false;
}

// Leaves nothing pending. A large paste is in no field, so its result has to be waited for. Typed
// text is still in the field and is read again here, on this thread, instead of waiting for the
// pause or the pool.
void TRangeEditor::finishReading() {
    if (readingWanted_ && readingPasted_) {
        reading_.waitForFinished();
        readingDone();
    }
    if (isReadingText())
        readTypedTextNow();
}

void TRangeEditor::showReading(const TextReading& reading, bool pasted) {
    // A failed paste leaves both the range and the field alone, so it sets no text error and does
    // not stand in the way of saving.
    if (pasted) {
        // Takes away "Reading the text..." even when the pasted range equals the present one and
        // changeRange does nothing.
        showStatus(QString(), false);
        if (reading.range)
            changeRange(*reading.range, false, QStringLiteral("pasting"));
        else
            showStatus(QStringLiteral("Pasted text, %1").arg(reading.error), true);
        updateModified();
        return;
    }
    if (reading.range) {
        textError_.reset();
        showStatus(QString(), false);
        changeRange(*reading.range, true);
    } else {
        // The grid keeps the last range that could be read, while the error is remembered so that
        // save refuses to write that older range in place of the text.
        textError_ = reading.error;
        showStatus(reading.error, true);
    }
    updateModified();
}

// For a text too large for the field, true means that its reading has begun; whether it could be
// read is known when textRead comes. For the others the answer is the result itself.
bool TRangeEditor::pasteText(const QString& text) {
    dropReading();
    if (!TRangeTextField::fitsTheField(text)) {
        startReading(text, true);
        return true;
    }
    const TextReading reading = readText(text);
    showReading(reading, true);
    return reading.range.has_value();
}

QString TRangeEditor::rangeText() const {
    return rb::formatRangeText(range_.combos);
}

void TRangeEditor::copyText() {
    QGuiApplication::clipboard()->setText(rangeText());
    showStatus(QStringLiteral("The range is on the clipboard."), false);
}

// ---- Saving ----

void TRangeEditor::showRangesOfFiles() {
    // Reloading is a step like any other, so the player can still undo to the work from before it.
    // The clean mark then says that this range is the one in the files.
    changeRange(rangeFromRanges(), false, QStringLiteral("reloading"));
    undoStack_->setClean();
    showSource();
}

bool TRangeEditor::save() {
    // Comes first, because both the error tested next and the range written below may still change
    // with a text that is being read.
    finishReading();
    if (textError_) {
        showStatus(QStringLiteral("Not saved: the text has an error, %1").arg(*textError_), true);
        return false;
    }
    if (!goOnOverOutsideChange(QStringLiteral("&Overwrite")))
        return false;
    try {
        // The combinations are written rather than the class weights, so differences within a
        // class survive.
        ranges_.saveRange(chart_, range_.combos);
    } catch (const rb::Error& e) {
        showStatus(e.message(), true);
        return false;
    }
    // Taken anew after the editor's own write, ahead of the next question about outside changes.
    rememberFiles();
    // Undoing past this point makes the editor unsaved again, because the stack then leaves its
    // clean mark.
    undoStack_->setClean();
    showSource();
    showStatus(QStringLiteral("Saved."), false);
    emit chartSaved(chart_);
    return true;
}

bool TRangeEditor::agreeToRemove() {
    const rb::RangeWeights* own = ranges_.playerRange(chart_);
    const rb::RangeWeights* builtIn = rb::ChartBook::builtIn().range(chart_);
    // Nothing is lost when the player has no range of their own or it equals the built-in one, so
    // no question is asked.
    if (!own || (builtIn && *own == *builtIn))
        return true;
    return agreeToRemoveOwnRanges(
        QStringLiteral("%1 from %2").arg(chart_, ranges_.sourceOf(chart_)));
}

bool TRangeEditor::backToBuiltIn() {
    // The outside change is settled first; if either question is declined, no file has been
    // touched.
    if (!goOnOverOutsideChange(QStringLiteral("&Remove")) || !agreeToRemove())
        return false;
    try {
        ranges_.removeRange(chart_);
    } catch (const rb::Error& e) {
        showStatus(e.message(), true);
        return false;
    }
    rememberFiles();
    if (const rb::RangeWeights* builtIn = rb::ChartBook::builtIn().range(chart_))
        changeRange({*builtIn, {}}, false);
    undoStack_->setClean();
    showSource();
    // Shown last, since applying a range empties the status line.
    showStatus(QStringLiteral("The built-in range is shown again."), false);
    emit chartSaved(chart_);
    return true;
}

void TRangeEditor::showStatus(const QString& text, bool error) {
    LabelStatus->setText(text);
    LabelStatus->setStyleSheet(error ? QStringLiteral("color: #b00020") : QString());
}

void TRangeEditor::showSource() {
    const QString source = ranges_.sourceOf(chart_);
    LabelSource->setText(QStringLiteral("<b>%1</b><br>%2")
                             .arg(chart_, source.isEmpty() ? QStringLiteral("Built-in range")
                                                           : QStringLiteral("From ") + source));
    // A chart that comes from no file is the built-in one already, so there is nothing to go back
    // from.
    ButtonBuiltIn->setEnabled(!source.isEmpty());
}

// ---- Ending at once ----

std::vector<TRangeFileEditor::ChartText> TRangeEditor::unsavedTexts() const {
    // The text exactly as it stands is kept, not the range, so that a half-typed text with an
    // error is kept too.
    return {{chart_, TextRange->toPlainText()}};
}

// The text is set as if it were typed: it passes through textEdited, becomes a step that can be
// undone and counts as unsaved. Finishing the reading makes the answer final, false when the text
// has an error.
bool TRangeEditor::restoreTexts(const std::vector<ChartText>& texts) {
    for (const ChartText& kept : texts) {
        if (kept.chart == chart_)
            TextRange->setPlainText(kept.text);
    }
    finishReading();
    return !textError_;
}

// A text field claims the undo keys before the window's shortcuts see them, even with its own
// history off, so they are caught here and sent to the common one. Ctrl+Y is named as well, for
// platforms whose redo key is another.
bool TRangeEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == TextRange && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool redo = key->matches(QKeySequence::Redo) ||
                          key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
        if (key->matches(QKeySequence::Undo) || redo) {
            redo ? undoStack_->redo() : undoStack_->undo();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
