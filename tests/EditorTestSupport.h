#pragma once
// What the editors' tests share: answering the questions an editor asks.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <initializer_list>

namespace rbtest {

// Answers the next questions of the editor with the buttons given, one
// each, and tells what the first question said.
class BoxAnswer {
public:
    explicit BoxAnswer(std::initializer_list<QMessageBox::StandardButton> buttons)
        : buttons_(buttons) {
        poll();
    }
    explicit BoxAnswer(QMessageBox::StandardButton button) : BoxAnswer({button}) {}

    bool asked() const { return !texts.isEmpty(); }
    QStringList texts;
    QString text;
    QString informativeText;

private:
    void poll() {
        QTimer::singleShot(5, &guard_, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible()) {
                poll();
                return;
            }
            if (texts.isEmpty()) {
                text = box->text();
                informativeText = box->informativeText();
            }
            texts << box->text();
            const QMessageBox::StandardButton button = buttons_.at(texts.size() - 1);
            if (texts.size() < buttons_.size())
                poll();
            if (QAbstractButton* answer = box->button(button))
                answer->click();
            else
                box->reject();
        });
    }

    QList<QMessageBox::StandardButton> buttons_;
    QObject guard_; // no answer after the check is over
};

} // namespace rbtest
