#pragma once
// Logout, shutdown and Ctrl+C in a terminal end the program the way closing
// the window does, with the window state saved: SIGTERM, SIGHUP and SIGINT
// are turned into a signal of this object inside the event loop. The
// handlers only write the signal's number to a socket the event loop
// watches, the one thing a signal handler may safely do. Elsewhere than on
// Unix the object never reports anything.

#include <QObject>

class QSocketNotifier;

class TTerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TTerminationSignals(QObject* parent = nullptr);
    ~TTerminationSignals() override;

    TTerminationSignals(const TTerminationSignals&) = delete;
    TTerminationSignals& operator=(const TTerminationSignals&) = delete;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
};
