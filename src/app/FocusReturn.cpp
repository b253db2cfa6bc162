#include "app/FocusReturn.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPointer>

namespace {

class TFocusReturn : public QObject {
public:
    using QObject::QObject;

protected:
    // An accelerator reaches the button as a Shortcut event, which clicks
    // it and moves the focus to it (a radio button of a group takes it as
    // it is checked); the focus goes back once that is done.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Shortcut) {
            QPointer<QWidget> before = QApplication::focusWidget();
            if (before && before != watched)
                QMetaObject::invokeMethod(
                    this,
                    [before] {
                        if (before)
                            before->setFocus(Qt::OtherFocusReason);
                    },
                    Qt::QueuedConnection);
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

void keepFocusOnAccelerator(const QList<QAbstractButton*>& buttons) {
    for (QAbstractButton* button : buttons)
        button->installEventFilter(new TFocusReturn(button));
}
