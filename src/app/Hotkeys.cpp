/*
 * Fills one menu with checkable seat commands and shortcut-button commands, and gives each a key.
 * A triggered command calls the window's own choose or press method and keeps no state here; the
 * window answers with seatsChosen, which redraws the check marks from its seats. An event filter
 * on the whole application sees a key before it is matched as a shortcut and lets a focused text
 * field claim it. The three action arrays are filled in the constructor, and the loops that
 * enable, check and compare keys rely on every entry being set.
 */
#include "app/Hotkeys.h"

#include "app/ChartWindow.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// The seats' menu captions, each with a letter of its own.
constexpr std::array<const char*, rb::kSeatCount> kSeatCaptions{"&EP", "&MP", "&CO",
                                                                "B&U", "&SB", "&BB"};

// Qt numbers the digit keys consecutively, so seat 0 gives Key_1 and seat 5 gives Key_6.
constexpr Qt::Key seatDigit(int seat) {
    return Qt::Key(Qt::Key_1 + seat);
}

} // namespace

THotkeys::THotkeys(TChartWindow& window) : QObject(&window), window_(window) {
    menu_ = window.menuBar().addMenu(QStringLiteral("&Spot"));
    menu_->setObjectName(QStringLiteral("mSpot"));
    createSeatMenu(true);
    createSeatMenu(false);
    menu_->addSeparator();
    createShortcutCommands();
    // Connected after both seat menus are built, because showChosenSeats dereferences every entry
    // of the two seat arrays, which start as null.
    connect(&window, &TChartWindow::seatsChosen, this, &THotkeys::showChosenSeats);
    qApp->installEventFilter(this);
}

THotkeys::~THotkeys() {
    qApp->removeEventFilter(this);
}

QKeySequence THotkeys::heroKey(int seat) {
    return QKeySequence(seatDigit(seat));
}

QKeySequence THotkeys::villainKey(int seat) {
    return QKeySequence(Qt::SHIFT | seatDigit(seat));
}

QKeySequence THotkeys::shortcutKey(rb::Shortcut shortcut) {
    return QKeySequence(kShortcutKeys.at(size_t(shortcut)).key);
}

void THotkeys::createSeatMenu(bool hero) {
    QMenu* seats =
        menu_->addMenu(hero ? QStringLiteral("&Hero seat") : QStringLiteral("&Villain seat"));
    seats->setObjectName(hero ? QStringLiteral("mHeroSeat") : QStringLiteral("mVillainSeat"));
    auto* exclusive = new QActionGroup(seats);
    auto& actions = hero ? heroActions_ : villainActions_;
    for (int seat = 0; seat < rb::kSeatCount; ++seat) {
        QAction* action = seats->addAction(QString::fromLatin1(kSeatCaptions.at(size_t(seat))));
        action->setShortcut(hero ? heroKey(seat) : villainKey(seat));
        action->setCheckable(true);
        exclusive->addAction(action);
        // As a click on the seat's button, so the group's own handler runs.
        connect(action, &QAction::triggered, this, [this, hero, seat] {
            if (hero)
                window_.chooseHeroSeat(seat);
            else
                window_.chooseVillainSeat(seat);
        });
        actions.at(size_t(seat)) = action;
    }
}

void THotkeys::createShortcutCommands() {
    for (const TShortcutKey& row : kShortcutKeys) {
        QAction* action = menu_->addAction(QString::fromLatin1(row.caption));
        action->setShortcut(QKeySequence(row.key));
        const rb::Shortcut shortcut = row.shortcut;
        connect(action, &QAction::triggered, this,
                [this, shortcut] { window_.pressShortcut(shortcut); });
        // Filed under the enum's value, not the row's place in the table, as shortcutAction looks
        // it up that way.
        shortcutActions_.at(size_t(row.shortcut)) = action;
    }
}

// setChecked raises toggled but not triggered, so showing the seats does not choose them again and
// cannot loop back through the window.
void THotkeys::showChosenSeats() {
    for (int seat = 0; seat < rb::kSeatCount; ++seat) {
        heroActions_.at(size_t(seat))->setChecked(window_.heroSeat() == seat);
        villainActions_.at(size_t(seat))->setChecked(window_.villainSeat() == seat);
    }
}

// A read-only field or a fixed combo box types nothing, so the hotkeys go on working there. A spin
// box counts as typing without a look at its read-only state.
bool THotkeys::typesText(const QWidget* widget) {
    if (!widget)
        return false;
    if (const auto* line = qobject_cast<const QLineEdit*>(widget))
        return !line->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(widget))
        return !text->isReadOnly();
    if (const auto* combo = qobject_cast<const QComboBox*>(widget))
        return combo->isEditable();
    return qobject_cast<const QAbstractSpinBox*>(widget) != nullptr;
}

// A disabled action's shortcut does not fire, so no key has to be taken away or given back.
void THotkeys::setActive(bool active) {
    for (const auto& actions : {heroActions_, villainActions_, shortcutActions_}) {
        for (QAction* action : actions)
            action->setEnabled(active);
    }
}

// The comparison includes the modifiers: Shift+3 equals the villain's third seat and not the
// hero's, whose key is a bare 3.
bool THotkeys::isHotkey(QKeyCombination key) const {
    const QKeySequence pressed(key);
    for (const auto& actions : {heroActions_, villainActions_, shortcutActions_}) {
        for (const QAction* action : actions) {
            if (action->shortcut() == pressed)
                return true;
        }
    }
    return false;
}

// A key that types a character (Shift+3 types "#" or "№", whatever the
// keyboard's layout), or one of the hotkeys.
bool THotkeys::typesOrIsHotkey(const QKeyEvent& key) const {
    // Shift is left out of the test on purpose: Shift+C still types a capital letter.
    const bool plain =
        !(key.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    const bool typing = plain && !key.text().isEmpty() && key.text().front().isPrint();
    return typing || isHotkey(key.keyCombination());
}

// Before a key becomes a shortcut, the focused widget is asked whether it
// wants the key itself. A text field of this window wants every hotkey: it
// is typed, not taken.
bool THotkeys::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        QWidget* focus = QApplication::focusWidget();
        // The filter sees the events of every object, so the event must be the focused widget's
        // own, and a field in another window, such as a dialog, is left alone. Accepting the
        // override makes Qt send the key on as an ordinary key press instead of a shortcut.
        if (watched == focus && typesText(focus) && focus->window() == &window_.window() &&
            typesOrIsHotkey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
