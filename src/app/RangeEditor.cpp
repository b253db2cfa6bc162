#include "app/RangeEditor.h"

#include "charts/ChartBook.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "charts/RangeNotation.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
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

// ---- The grid ----

TRangeGrid::TRangeGrid(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    setToolTip(QStringLiteral("Click or drag to paint; arrows and Space from the keyboard"));
}

QSize TRangeGrid::sizeHint() const {
    return QSize(rb::kGridSide + 2 * kMargin, rb::kGridSide + 2 * kMargin);
}

QRect TRangeGrid::cellRect(int hand) const {
    return QRect(kMargin + rb::handCol(hand) * rb::kCellPitch,
                 kMargin + rb::handRow(hand) * rb::kCellPitch, rb::kCellSize, rb::kCellSize);
}

int TRangeGrid::handAt(QPoint point) const {
    const int col = (point.x() - kMargin) / rb::kCellPitch;
    const int row = (point.y() - kMargin) / rb::kCellPitch;
    if (point.x() < kMargin || point.y() < kMargin || col >= rb::kRankCount ||
        row >= rb::kRankCount)
        return -1;
    const int hand = rb::handIndex(row, col);
    return cellRect(hand).contains(point) ? hand : -1;
}

void TRangeGrid::setRange(const rb::RangeWeights& range) {
    range_ = range;
    update();
}

void TRangeGrid::paintCell(QPainter& painter, int hand) const {
    const QRect cell = cellRect(hand);
    const double weight = range_[size_t(hand)];
    const rb::HandKind kind = rb::handKind(hand);
    const QColor base = rb::handCellColour(kind, weight > 0.0);
    QPainterPath body;
    body.addRoundedRect(QRectF(cell).adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(body, base);
    painter.setPen(QPen(base.darker(140), 1));
    painter.drawPath(body);
    painter.setPen(rb::handLabelColour(kind, weight > 0.0));
    painter.drawText(QRect(cell.left(), cell.top(), cell.width(), 23), Qt::AlignCenter,
                     rb::handName(hand));
    if (weight > 0.0 && weight < 1.0) {
        const QRect bar(cell.left() + 2, cell.top() + 23, cell.width() - 4, 4);
        painter.fillRect(bar, base.darker(125));
        painter.fillRect(QRect(bar.topLeft(), QSize(int(std::lround(weight * bar.width())), 4)),
                         rb::mixedBarColour(0));
    }
}

void TRangeGrid::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.setFont(rb::chartFont(10, true));
    for (int hand = 0; hand < rb::kHandClassCount; ++hand)
        paintCell(painter, hand);
    if (hasFocus()) {
        painter.setPen(QPen(palette().highlight(), 2));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(cellRect(cursor_).adjusted(-1, -1, 1, 1));
    }
}

void TRangeGrid::mousePressEvent(QMouseEvent* event) {
    const int hand = handAt(event->position().toPoint());
    if (event->button() != Qt::LeftButton || hand < 0)
        return;
    stroke_ = true;
    cursor_ = hand;
    emit strokeStarted();
    emit handPainted(hand);
}

void TRangeGrid::mouseMoveEvent(QMouseEvent* event) {
    const int hand = handAt(event->position().toPoint());
    if (!stroke_ || hand < 0 || hand == cursor_)
        return;
    cursor_ = hand;
    emit handPainted(hand);
}

void TRangeGrid::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !stroke_)
        return;
    stroke_ = false;
    emit strokeEnded();
}

void TRangeGrid::keyPressEvent(QKeyEvent* event) {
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
    case Qt::Key_Space:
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

// ---- One step of the editor's history ----

class TRangeChange : public QUndoCommand {
public:
    TRangeChange(TRangeEditor& editor, const rb::RangeWeights& before,
                 const rb::RangeWeights& after, bool fromText)
        : editor_(editor), before_(before), after_(after), fromText_(fromText) {
        setText(fromText ? QStringLiteral("typing") : QStringLiteral("painting"));
    }

    // Typing is one step until something else changes the range.
    int id() const override { return fromText_ ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        after_ = static_cast<const TRangeChange*>(other)->after_;
        return true;
    }
    void redo() override {
        editor_.applyRange(after_, fromText_ && firstRedo_);
        firstRedo_ = false;
    }
    void undo() override { editor_.applyRange(before_, false); }

private:
    TRangeEditor& editor_;
    rb::RangeWeights before_;
    rb::RangeWeights after_;
    bool fromText_;
    bool firstRedo_ = true;
};

// ---- The editor ----

TRangeEditor::TRangeEditor(rb::PlayerRanges& ranges, const QString& chart, QWidget* parent)
    : QDialog(parent), ranges_(ranges), chart_(chart), undoStack_(new QUndoStack(this)) {
    setObjectName(QStringLiteral("RangeEditor"));
    setWindowTitle(QStringLiteral("Edit chart %1[*]").arg(chart));
    buildControls();
    connectControls();
    if (const rb::RangeWeights* range = ranges_.effectiveRange(chart))
        range_ = *range;
    applyRange(range_, false);
    showSource();
    Grid->setFocus();
}

TRangeEditor::~TRangeEditor() = default;

void TRangeEditor::buildControls() {
    Grid = new TRangeGrid(this);
    Grid->setObjectName(QStringLiteral("Grid"));
    LabelSource = new QLabel(this);
    LabelSource->setWordWrap(true);
    LabelCombos = new QLabel(this);
    TextRange = new QPlainTextEdit(this);
    TextRange->setObjectName(QStringLiteral("TextRange"));
    TextRange->setTabChangesFocus(true);
    // The editor's own history holds every change, typed ones included;
    // the text field's undo keys go to it (eventFilter).
    TextRange->setUndoRedoEnabled(false);
    TextRange->installEventFilter(this);
    auto* textLabel = new QLabel(QStringLiteral("Solver &text:"), this);
    textLabel->setBuddy(TextRange);
    LabelStatus = new QLabel(this);
    LabelStatus->setWordWrap(true);
    LabelStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);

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
    actionGroup_ = new QButtonGroup(this);
    QString action = rb::chartAction(chart_);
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
        frequencyGroup_->addButton(button, percent);
        frequencies->addWidget(button);
    }
    frequencyGroup_->button(100)->setChecked(true);
    auto* other = new QRadioButton(QStringLiteral("&Other:"), box);
    frequencyGroup_->addButton(other, 0);
    otherFrequency_ = new QSpinBox(box);
    otherFrequency_->setRange(1, 100);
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
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, slot);
        layout->addWidget(button);
        return button;
    };
    QPushButton* undo = add(QStringLiteral("&Undo"), "ButtonUndo", [this] { undoStack_->undo(); });
    QPushButton* redo = add(QStringLiteral("Re&do"), "ButtonRedo", [this] { undoStack_->redo(); });
    connect(undoStack_, &QUndoStack::canUndoChanged, undo, &QWidget::setEnabled);
    connect(undoStack_, &QUndoStack::canRedoChanged, redo, &QWidget::setEnabled);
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
    connect(Grid, &TRangeGrid::strokeStarted, this, [this] { strokeStart_ = range_; });
    connect(Grid, &TRangeGrid::handPainted, this, [this](int hand) {
        rb::RangeWeights painted = range_;
        painted[size_t(hand)] = paintWeight();
        applyRange(painted, false);
    });
    connect(Grid, &TRangeGrid::strokeEnded, this, [this] { endStroke(); });
    connect(TextRange, &QPlainTextEdit::textChanged, this, [this] { textEdited(); });
    connect(otherFrequency_, &QSpinBox::valueChanged, this,
            [this] { frequencyGroup_->button(0)->setChecked(true); });
    connect(undoStack_, &QUndoStack::cleanChanged, this,
            [this](bool clean) { setWindowModified(!clean); });
    const auto onKeys = [this](QKeySequence keys, QWidget* where, auto slot) {
        auto* shortcut = new QShortcut(keys, where);
        shortcut->setContext(where == this ? Qt::WindowShortcut : Qt::WidgetShortcut);
        connect(shortcut, &QShortcut::activated, this, slot);
    };
    onKeys(QKeySequence::Undo, this, [this] { undoStack_->undo(); });
    onKeys(QKeySequence::Redo, this, [this] { undoStack_->redo(); });
    onKeys(QKeySequence(Qt::CTRL | Qt::Key_Y), this, [this] { undoStack_->redo(); });
    onKeys(QKeySequence::Save, this, [this] { save(); });
    onKeys(QKeySequence::Copy, Grid, [this] { copyText(); });
    onKeys(QKeySequence::Paste, Grid, [this] { pasteText(QGuiApplication::clipboard()->text()); });
}

void TRangeEditor::choosePaint(bool fold, int percent) {
    actionGroup_->button(fold ? 1 : 0)->setChecked(true);
    if (QAbstractButton* preset = frequencyGroup_->button(percent)) {
        preset->setChecked(true);
    } else {
        otherFrequency_->setValue(percent);
        frequencyGroup_->button(0)->setChecked(true);
    }
}

double TRangeEditor::paintWeight() const {
    if (actionGroup_->checkedId() == 1)
        return 0.0;
    const int percent = frequencyGroup_->checkedId();
    return (percent > 0 ? percent : otherFrequency_->value()) / 100.0;
}

void TRangeEditor::applyRange(const rb::RangeWeights& range, bool fromText) {
    range_ = range;
    Grid->setRange(range);
    if (!fromText) {
        settingText_ = true;
        TextRange->setPlainText(rb::formatRangeText(range, u", "));
        settingText_ = false;
    }
    LabelCombos->setText(
        QStringLiteral("%1 of 1326 combinations (%2)")
            .arg(rb::comboCaption(range).section(u' ', 0, 0), rb::rangePercentText(range)));
    showStatus(QString(), false);
}

void TRangeEditor::changeRange(const rb::RangeWeights& range, bool fromText) {
    if (range == range_)
        return;
    undoStack_->push(new TRangeChange(*this, range_, range, fromText));
}

void TRangeEditor::endStroke() {
    if (strokeStart_ && *strokeStart_ != range_)
        undoStack_->push(new TRangeChange(*this, *strokeStart_, range_, false));
    strokeStart_.reset();
}

void TRangeEditor::textEdited() {
    if (settingText_)
        return;
    try {
        const rb::RangeWeights range = rb::parseRangeText(TextRange->toPlainText());
        showStatus(QString(), false);
        changeRange(range, true);
    } catch (const rb::RangeTextError& e) {
        showStatus(e.withPlace(), true);
    }
}

bool TRangeEditor::pasteText(const QString& text) {
    try {
        changeRange(rb::parseRangeText(text), false);
        return true;
    } catch (const rb::RangeTextError& e) {
        showStatus(QStringLiteral("Pasted text, %1").arg(e.withPlace()), true);
        return false;
    }
}

QString TRangeEditor::rangeText() const {
    return rb::formatRangeText(range_);
}

void TRangeEditor::copyText() {
    QGuiApplication::clipboard()->setText(rangeText());
    showStatus(QStringLiteral("The range is on the clipboard."), false);
}

bool TRangeEditor::save() {
    try {
        ranges_.saveRange(chart_, range_);
    } catch (const rb::Error& e) {
        showStatus(e.message(), true);
        return false;
    }
    undoStack_->setClean();
    showSource();
    showStatus(QStringLiteral("Saved."), false);
    emit chartSaved(chart_);
    return true;
}

bool TRangeEditor::backToBuiltIn() {
    try {
        ranges_.removeRange(chart_);
    } catch (const rb::Error& e) {
        showStatus(e.message(), true);
        return false;
    }
    if (const rb::RangeWeights* builtIn = rb::ChartBook::builtIn().range(chart_))
        changeRange(*builtIn, false);
    undoStack_->setClean();
    showSource();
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
    ButtonBuiltIn->setEnabled(!source.isEmpty());
}

bool TRangeEditor::askToSaveBeforeClosing() {
    if (undoStack_->isClean())
        return true;
    const auto answer = QMessageBox::question(
        this, windowTitle().remove(QStringLiteral("[*]")),
        QStringLiteral("Save the changes to %1?").arg(chart_),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Save)
        return save();
    return answer == QMessageBox::Discard;
}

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

void TRangeEditor::reject() {
    if (askToSaveBeforeClosing())
        QDialog::reject();
}
