#pragma once
// Logout, shutdown and Ctrl+C in a terminal end the program at once, with
// the window state saved: SIGTERM, SIGHUP and SIGINT are turned into a
// signal of this object inside the event loop (endProgramAtOnce). The
// handlers only write the signal's number to a socket the event loop
// watches, the one thing a signal handler may safely do. Elsewhere than on
// Unix the object never reports anything.

#include <QObject>

class QSocketNotifier;
class QWidget;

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

// Ends the program now, as logout asks, whatever is on the screen (a
// question of an editor included): the unsaved texts of an open chart or
// decision editor are kept for the player in their recovery files, the
// window is closed (which saves its state), and every event loop ends with
// status 0. Nothing waits for the player.
void endProgramAtOnce(QWidget& window);
