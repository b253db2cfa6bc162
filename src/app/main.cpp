// Range Book: starts the application and shows the main window until it
// closes.

#include "app/Application.h"
#include "app/ErrorDisplay.h"
#include "app/TerminationSignals.h"
#include "app/uMain.h"
#include "engine/FirstLanguage.h"
#include "engine/PlayerFolder.h"
#include "engine/uRangebookObject.h"

#include <QDir>
#include <QLocale>

#include <QtGlobal>

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // The program declares no awareness of screen resolution: on a screen
    // above 96 dots per inch Windows scales the whole window up.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:dpiawareness=0");
#endif
    rbapp::TApplication app(argc, argv);
    int status = 1;
    rbapp::runGuarded([&] {
        // Beside the program when it may write there, else in the player's
        // config folder: every file the window writes goes into this one.
        const rb::PlayerFolder folder = rb::choosePlayerFolder();
        // A first start reads the notes in the desktop's language. Where the
        // choice cannot be written the notes keep the file's language.
        rbapp::runGuarded([&] {
            rb::takeDesktopLanguageOnce(
                QDir(folder.path).filePath(rb::TPockerObject::kNotesFileName), folder.notesNew,
                QLocale::system());
        });
        TFormMain window(folder.path);
        // Logout and Ctrl+C end the program at once, the window state saved.
        TTerminationSignals terminationSignals;
        QObject::connect(&terminationSignals, &TTerminationSignals::received, &window,
                         [&window] { endProgramAtOnce(window); });
        window.show();
        status = app.exec();
    });
    return status;
}
