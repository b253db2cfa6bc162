/*
 * A frame laid over its parent holds a line edit and a warning label that stays hidden until a
 * hand is refused. Enter sends the text out through asked() and leaves the frame open, so the
 * listener ends the exchange with close() or refuse(). close() can hand the focus back to the
 * widget that open() remembered, while leaving by mouse or Tab only hides the frame, since the
 * focus has already moved on.
 */
#include "app/HandField.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

constexpr QPoint kPlace{4, 4};
constexpr int kWidth = 190;

} // namespace

THandField::THandField(QWidget& pictureArea)
    : QFrame(&pictureArea), edit_(new QLineEdit(this)), message_(new QLabel(this)) {
    setObjectName(QStringLiteral("handField"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(2);
    edit_->setObjectName(QStringLiteral("handFieldEdit"));
    edit_->setPlaceholderText(QStringLiteral("Hand: AJo, AJs, TT, AJ, AhJd"));
    edit_->setClearButtonEnabled(false);
    edit_->installEventFilter(this);
    message_->setObjectName(QStringLiteral("handFieldMessage"));
    message_->setWordWrap(true);
    QPalette warning = message_->palette();
    warning.setColor(QPalette::WindowText, QColor(0xb0, 0x10, 0x10));
    message_->setPalette(warning);
    message_->hide();
    layout->addWidget(edit_);
    layout->addWidget(message_);
    connect(edit_, &QLineEdit::returnPressed, this, [this] { emit asked(edit_->text()); });
    // textEdited reports the user's typing and not setText(), so the refusal goes away with the
    // first correction.
    connect(edit_, &QLineEdit::textEdited, message_, &QLabel::hide);
    hide();
}

void THandField::open() {
    // Only a hidden field records the focus; a second open() would otherwise remember the field's
    // own line edit.
    if (!isVisible())
        focusBefore_ = QApplication::focusWidget();
    message_->hide();
    setFixedWidth(kWidth);
    adjustSize();
    move(kPlace);
    show();
    raise();
    edit_->setFocus(Qt::ShortcutFocusReason);
    edit_->selectAll();
}

void THandField::close() {
    if (!isVisible())
        return;
    // Read before hide(), because hiding the focused widget makes Qt move the focus and this test
    // would then fail.
    const bool hadFocus = isAncestorOf(QApplication::focusWidget());
    hide();
    if (hadFocus && focusBefore_)
        focusBefore_->setFocus(Qt::OtherFocusReason);
}

void THandField::refuse(const QString& message) {
    message_->setText(message);
    message_->show();
    adjustSize();
    edit_->selectAll();
}

bool THandField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
        close();
        return true;
    }
    if (watched == edit_ && event->type() == QEvent::FocusOut) {
        // Clicked or tabbed elsewhere; a menu or another window opening
        // leaves the field where it is.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
            reason == Qt::BacktabFocusReason)
            hide();
    }
    return QFrame::eventFilter(watched, event);
}
