#pragma once
// The main window as the commands added to it see it: what is on the screen
// (the picture area and what it shows, the random number, the typed stack,
// the chosen seats, the selected situation), where a command may put itself
// (the menu bar, the Chart menu, the client area, the window state kept in
// "storage.cfg") and what it may ask for (select a situation, choose a seat,
// press a shortcut, draw a new number). Each request runs the window's own
// handler, so everything a click does happens.
//
// The window's controls stay its own: a command that needs something of the
// window asks here, and a panel added later plugs in the same way.

#include "app/uFormStorage.h"
#include "core/Tables.h"

#include <QObject>
#include <QString>

class QMenu;
class QMenuBar;
class QWidget;
class TAnchoredArea;
class TChartImage;
class TShownChart;

namespace rb {
class TPockerObject;
}

class TChartWindow : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TChartWindow() override;

    // ---- Where a command puts itself ----

    // The window itself: the parent of dialogs, the place beside which a
    // notice opens, the size the drill grows.
    virtual QWidget& window() = 0;
    // The picture area: marks, tooltips and pictures drawn on it.
    virtual TChartImage& picture() = 0;
    // What the picture area shows, whatever drew it.
    virtual TShownChart& shownChart() = 0;
    // The client area below the menu bar, for a view laid over the controls.
    virtual TAnchoredArea& clientArea() = 0;
    virtual QMenuBar& menuBar() = 0;
    // The program's own chart commands; each command adds its entries.
    virtual QMenu& chartMenu() = 0;

    // The one chart engine; nullptr once the window has released it.
    virtual rb::TPockerObject* engine() const = 0;
    // The folder of the notes file and of the player's ranges.
    virtual QString programFolder() const = 0;
    // The folder of "storage.cfg", where the player's other files lie too.
    virtual QString storageFolder() const = 0;

    // A command's own part of the window state: applied from "storage.cfg"
    // at the first show, after the window's own settings, and put back into
    // it when the window closes.
    virtual void keepInStorage(TStoredPart part) = 0;

    // ---- What is on the screen ----

    // The number shown for mixing; 0 before the first.
    virtual int randomNumber() const = 0;
    // The text of the stack field, as typed.
    virtual QString stackText() const = 0;
    // Position indexes, 0 EP .. 5 BB; -1 while no seat is chosen.
    virtual int heroSeat() const = 0;
    virtual int villainSeat() const = 0;
    // The node id of the tree's selected node; -1 when none is selected.
    virtual int selectedNodeId() const = 0;

    // ---- Requests ----

    // Selects the node with this id, as a shortcut button does.
    virtual void selectNode(int nodeId) = 0;
    // Chooses a seat, as a click on its button in the seat group does.
    virtual void chooseHeroSeat(int seat) = 0;
    virtual void chooseVillainSeat(int seat) = 0;
    // Presses a shortcut button.
    virtual void pressShortcut(rb::Shortcut shortcut) = 0;
    // The shortcut buttons show, pressed, which of them leads to the
    // situation on screen (a button shown pressed still works as a button).
    virtual void showShortcutPressed(rb::Shortcut shortcut, bool pressed) = 0;
    // Draws and shows a new random number, as every chart shown does.
    virtual void drawRandomNumber() = 0;

signals:
    void randomNumberShown(int number);
    void stackTextChanged(const QString& text);
    // A seat was chosen by a click or a request.
    void seatsChosen();
    // A shortcut button was pressed, after its handler ran.
    void shortcutPressed(rb::Shortcut shortcut);
};
