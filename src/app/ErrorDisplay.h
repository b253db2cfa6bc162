#pragma once
// How the program speaks to the player in message boxes, and the one place
// that turns an error raised inside a handler into an error box. No error
// ever reaches Qt's event loop: every handler of the window runs guarded,
// and the application object (Application.h) catches whatever is left.

#include <QString>

#include <functional>

class QWidget;

namespace rbapp {

enum class BoxIcon { Critical, Information };

struct MessageBoxRequest {
    BoxIcon icon = BoxIcon::Information;
    QString title;
    QString text;
    bool topmost = false; // kept above every other window
};

// Shows a modal box with one OK button; the answer is not used.
using BoxPresenter = std::function<void(QWidget* owner, const MessageBoxRequest& request)>;

// Replaces the way boxes are shown (the tests record them instead); an empty
// presenter brings the real message boxes back.
void setBoxPresenter(BoxPresenter presenter);
void showMessageBox(QWidget* owner, const MessageBoxRequest& request);

// The title of the error boxes: the executable's file name without its
// folder, cut at its first dot, every letter after the first in lower case.
QString applicationTitleFor(const QString& executablePath);
QString applicationTitle();

// An error's text as the error box shows it: a full stop is added unless the
// text is empty or ends in a character whose code is not above the full
// stop's (".", "!", ")", a quotation mark, a blank).
QString errorBoxText(const QString& message);

// Shows the error box for the exception now being handled. Call it only
// from inside a catch block.
void showCurrentException() noexcept;
// Shows the error box for an error reported as a message, not raised.
void showErrorBox(const QString& message) noexcept;

// Runs one handler: an error raised inside ends the handler and is shown in
// the error box, and the program goes on.
template <class Handler> void runGuarded(Handler&& handler) noexcept {
    try {
        handler();
    } catch (...) {
        showCurrentException();
    }
}

} // namespace rbapp
