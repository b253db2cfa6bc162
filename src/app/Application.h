#pragma once
// The program's application object.

#include <QApplication>

namespace rbapp {

// The application object: its event dispatch is the last guard, for errors
// raised in event code that no handler guard covers.
class TApplication : public QApplication {
    Q_OBJECT
public:
    TApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace rbapp
