#include "app/FocusReturn.h"

#include <QAbstractButton>
#include <QFocusEvent>
#include <QPointer>

namespace {

class TFocusReturn : public QObject {
public:
    TFocusReturn(QWidget* home, QObject* parent) : QObject(parent), home_(home) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::FocusIn && home_ &&
            static_cast<QFocusEvent*>(event)->reason() == Qt::ShortcutFocusReason)
            home_->setFocus(Qt::OtherFocusReason);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> home_;
};

} // namespace

void giveFocusBackAfterAccelerator(const QList<QAbstractButton*>& buttons, QWidget* home) {
    for (QAbstractButton* button : buttons)
        button->installEventFilter(new TFocusReturn(home, button));
}
