/*
 * Catches whatever an event handler throws, shows it and reports the event as not handled, so the
 * event loop goes on.
 */
#include "app/Application.h"

#include "app/ErrorDisplay.h"

namespace rbapp {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event) {
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

} // namespace rbapp
