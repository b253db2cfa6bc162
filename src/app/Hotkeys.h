#pragma once
// Keys that need no focus: the hero's seat, the villain's seat and the six
// shortcut buttons, one key each, so that any charted spot is three keys
// away ("4", "Shift+3", "T": 3 Bet, BU 3bet vs CO) wherever the focus is
// in the window. Each key clicks the seat or the button it stands for, so
// everything a click does happens. Typing keeps its keys: while a text
// field has the focus (the stack, a hand, the note, a label being edited)
// no hotkey fires and the field gets the key.
//
// The keys are listed in the "Spot" menu beside the commands they give.

#include "core/Tables.h"

#include <QKeySequence>
#include <QObject>

#include <array>

class QAction;
class QActionGroup;
class QKeyEvent;
class QMenu;
class QWidget;
class TChartWindow;

// One shortcut button's key and its menu caption.
struct TShortcutKey {
    rb::Shortcut shortcut;
    const char* caption; // with its accelerator letter
    QKeyCombination key;
};

// The six, in the order of the buttons' targets.
inline constexpr std::array<TShortcutKey, rb::kShortcutCount> kShortcutKeys{{
    {rb::Shortcut::RFI, "&RFI", QKeyCombination(Qt::Key_R)},
    {rb::Shortcut::Isolate, "&Isolate", QKeyCombination(Qt::Key_I)},
    {rb::Shortcut::Call, "&Call", QKeyCombination(Qt::Key_C)},
    {rb::Shortcut::ThreeBet, "&3 bet", QKeyCombination(Qt::Key_T)},
    {rb::Shortcut::Call3bet, "Call 3&bet", QKeyCombination(Qt::SHIFT, Qt::Key_C)},
    {rb::Shortcut::FourBet, "&4 bet", QKeyCombination(Qt::Key_F)},
}};

class THotkeys : public QObject {
    Q_OBJECT
public:
    explicit THotkeys(TChartWindow& window);
    ~THotkeys() override;

    // Seats are position indexes, 0 EP .. 5 BB: the hero's on 1..6, the
    // villain's on Shift+1..6.
    static QKeySequence heroKey(int seat);
    static QKeySequence villainKey(int seat);
    static QKeySequence shortcutKey(rb::Shortcut shortcut);

    QMenu* menu() const { return menu_; }
    // Off while another view owns the letters and digits (the drill answers
    // by them): the keys and their menu entries are disabled.
    void setActive(bool active);
    QAction* heroAction(int seat) const { return heroActions_.at(size_t(seat)); }
    QAction* villainAction(int seat) const { return villainActions_.at(size_t(seat)); }
    QAction* shortcutAction(rb::Shortcut shortcut) const {
        return shortcutActions_.at(size_t(shortcut));
    }

    // A field the player types into: an editable line, text box, spin box
    // or combo box.
    static bool typesText(const QWidget* widget);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createSeatMenu(bool hero);
    void createShortcutCommands();
    // The seat menus show the seats the groups hold.
    void showChosenSeats();
    bool isHotkey(QKeyCombination key) const;
    bool typesOrIsHotkey(const QKeyEvent& key) const;

    TChartWindow& window_;
    QMenu* menu_;
    std::array<QAction*, rb::kSeatCount> heroActions_{};
    std::array<QAction*, rb::kSeatCount> villainActions_{};
    std::array<QAction*, rb::kShortcutCount> shortcutActions_{};
};
