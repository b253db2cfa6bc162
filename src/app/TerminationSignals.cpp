#include "app/TerminationSignals.h"

#include "app/RangeFileEditor.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <QWidget>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>
#endif

namespace {

#ifdef Q_OS_UNIX
constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};
int socketPair[2] = {-1, -1}; // the handler writes to [0], the event loop reads [1]

void onSignal(int number) {
    const char byte = char(number);
    const ssize_t written = ::write(socketPair[0], &byte, 1);
    (void)written; // a full socket already holds a request to close
}

void setHandler(void (*handler)(int)) {
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int number : kSignals)
        sigaction(number, &action, nullptr);
}
#endif

} // namespace

TTerminationSignals::TTerminationSignals(QObject* parent) : QObject(parent) {
#ifdef Q_OS_UNIX
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, socketPair) != 0)
        return;
    notifier_ = new QSocketNotifier(socketPair[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TTerminationSignals::readSignal);
    setHandler(onSignal);
#endif
}

TTerminationSignals::~TTerminationSignals() {
#ifdef Q_OS_UNIX
    if (!notifier_)
        return;
    setHandler(SIG_DFL);
    delete notifier_;
    ::close(socketPair[0]);
    ::close(socketPair[1]);
    socketPair[0] = socketPair[1] = -1;
#endif
}

void TTerminationSignals::readSignal() {
#ifdef Q_OS_UNIX
    char byte = 0;
    if (::read(socketPair[1], &byte, 1) == 1)
        emit received(int(byte));
#endif
}

void endProgramAtOnce(QWidget& window) {
    // Hidden, not closed: an editor deleted on close could go while a
    // question of its own is still on the stack.
    for (TRangeFileEditor* editor : window.findChildren<TRangeFileEditor*>()) {
        editor->keepForRecovery();
        editor->hide();
    }
    window.close();
    QCoreApplication::exit(0);
}
