// Starts as Range Book starts and writes "painted" to its standard output
// once its window has been painted for the first time, then quits.
// Built twice: as the program's own start-up, and with RB_BARE_WINDOW as a
// bare Qt window of the same size, the floor the start-up is measured
// against. bench_window runs both.

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include <cstdio>

#if defined(RB_BARE_WINDOW) || defined(RB_TEXT_WINDOW)
#include <QLabel>
using Application = QApplication;
#else
#include "app/Application.h"
#include "app/ErrorDisplay.h"
#include "app/uMain.h"
using Application = rbapp::TApplication;
#endif

namespace {

// Reports the first paint once the whole painting pass that holds it, the
// flush to the screen included, is over.
class FirstPaint : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (!seen_ && event->type() == QEvent::Paint && watched->isWidgetType()) {
            seen_ = true;
            QTimer::singleShot(0, [] {
                std::fputs("painted\n", stdout);
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    bool seen_ = false;
};

} // namespace

int main(int argc, char* argv[]) {
    Application app(argc, argv);
    FirstPaint firstPaint;
    app.installEventFilter(&firstPaint);
#if defined(RB_BARE_WINDOW) || defined(RB_TEXT_WINDOW)
    QWidget window;
    window.setWindowTitle(QStringLiteral("Range Book"));
    window.resize(634, 380);
#ifdef RB_TEXT_WINDOW
    QLabel label(QStringLiteral("Range Book"), &window);
#endif
#else
    TFormMain window;
#endif
    window.show();
    return app.exec();
}
