#pragma once
// What the editors' tests share: answering the questions an editor asks,
// and a termination signal that comes while an editor is open.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <functional>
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

// Raises the signal while the editor is open: with questionUp, once the
// editor, asked to close, shows its question whether to save; else at once.
// Runs the event loop until the program ends (99 when it never does).
struct SignalOutcome {
    int status = 0;
    bool questionSeen = false; // a question was on the screen at the signal
};
inline SignalOutcome raiseWhileEditing(int signalNumber, bool questionUp, QWidget& editor) {
    SignalOutcome outcome;
    QObject guard;
    std::function<void()> signalWhenReady = [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (questionUp && !(box && box->isVisible())) {
            QTimer::singleShot(5, &guard, signalWhenReady);
            return;
        }
        outcome.questionSeen = box != nullptr;
        std::raise(signalNumber);
    };
    QTimer::singleShot(0, &guard, [&] {
        if (questionUp)
            QTimer::singleShot(0, &editor, [&editor] { editor.close(); });
        signalWhenReady();
    });
    // The deadline of a program that never ends.
    QTimer::singleShot(30000, &guard, [] { QCoreApplication::exit(99); });
    outcome.status = QApplication::exec();
    return outcome;
}

} // namespace rbtest
