/*
 * Menu actions with shortcuts stand in for clicks on the window's seat and shortcut buttons.
 * Triggering an action clicks its button, and the radio groups' clicked signal leads to
 * showChosenSeats(), which sets the menu's check marks from the groups. An application-wide event
 * filter works beside this: while an editable field of the window has the focus, it claims typing
 * keys and hotkeys at the ShortcutOverride stage, so Qt delivers them to the field instead of
 * firing an action. setActive() switches all the actions together.
 */
#include "app/Hotkeys.h"

#include "app/RadioGroup.h"
#include "app/uMain.h"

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
#include <QPushButton>
#include <QRadioButton>
#include <QTextEdit>

namespace {

// The seats' menu captions, each with a letter of its own.
constexpr std::array<const char*, rb::kSeatCount> kSeatCaptions{"&EP", "&MP", "&CO",
                                                                "B&U", "&SB", "&BB"};

constexpr Qt::Key seatDigit(int seat) {
    // Qt numbers the digit keys consecutively, so seat 0 gives key 1 and seat 5 gives key 6.
    return Qt::Key(Qt::Key_1 + seat);
}

} // namespace

THotkeys::THotkeys(TFormMain& form) : QObject(&form), form_(form) {
    menu_ = form.MainMenu1->addMenu(QStringLiteral("&Spot"));
    menu_->setObjectName(QStringLiteral("mSpot"));
    createSeatMenu(true);
    createSeatMenu(false);
    menu_->addSeparator();
    createShortcutCommands();
    // Connected after both seat menus are built, because showChosenSeats() uses every pointer in
    // the two seat arrays unchecked.
    for (TRadioGroup* group : {form.RadioGroupHero, form.RadioGroupVill})
        connect(group, &TRadioGroup::clicked, this, &THotkeys::showChosenSeats);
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
    // Indexed by the enum's value, so the rows of kShortcutKeys must stand in enum order.
    // createShortcutCommands() does not depend on that, as it files each action under
    // row.shortcut.
    return QKeySequence(kShortcutKeys.at(size_t(shortcut)).key);
}

QPushButton* shortcutButton(const TFormMain& form, rb::Shortcut shortcut) {
    switch (shortcut) {
    case rb::Shortcut::RFI:
        return form.ButtonRFI;
    case rb::Shortcut::Isolate:
        return form.ButtonIsolate;
    case rb::Shortcut::Call:
        return form.ButtonCall;
    case rb::Shortcut::ThreeBet:
        return form.Button3bet;
    case rb::Shortcut::Call3bet:
        return form.ButtonCall3bet;
    case rb::Shortcut::FourBet:
        return form.Button4bet;
    }
    return nullptr;
}

void THotkeys::createSeatMenu(bool hero) {
    QMenu* seats =
        menu_->addMenu(hero ? QStringLiteral("&Hero seat") : QStringLiteral("&Villain seat"));
    seats->setObjectName(hero ? QStringLiteral("mHeroSeat") : QStringLiteral("mVillainSeat"));
    auto* exclusive = new QActionGroup(seats);
    TRadioGroup* group = hero ? form_.RadioGroupHero : form_.RadioGroupVill;
    auto& actions = hero ? heroActions_ : villainActions_;
    for (int seat = 0; seat < rb::kSeatCount; ++seat) {
        QAction* action = seats->addAction(QString::fromLatin1(kSeatCaptions.at(size_t(seat))));
        action->setShortcut(hero ? heroKey(seat) : villainKey(seat));
        action->setCheckable(true);
        exclusive->addAction(action);
        // A click on the seat's button, so the group's own handler runs.
        connect(action, &QAction::triggered, this, [group, seat] { group->item(seat)->click(); });
        actions.at(size_t(seat)) = action;
    }
}

void THotkeys::createShortcutCommands() {
    for (const TShortcutKey& row : kShortcutKeys) {
        QAction* action = menu_->addAction(QString::fromLatin1(row.caption));
        action->setShortcut(QKeySequence(row.key));
        QPushButton* pressed = shortcutButton(form_, row.shortcut);
        // The button is the context object, so the connection ends with it and the captured
        // pointer is not used after its deletion.
        connect(action, &QAction::triggered, pressed, [pressed] { pressed->click(); });
        shortcutActions_.at(size_t(row.shortcut)) = action;
    }
}

void THotkeys::showChosenSeats() {
    for (int seat = 0; seat < rb::kSeatCount; ++seat) {
        // setChecked() emits toggled but not triggered, so updating the marks does not click the
        // seats again.
        heroActions_.at(size_t(seat))->setChecked(form_.RadioGroupHero->ItemIndex() == seat);
        villainActions_.at(size_t(seat))->setChecked(form_.RadioGroupVill->ItemIndex() == seat);
    }
}

bool THotkeys::typesText(const QWidget* widget) {
    if (!widget)
        return false;
    // A read-only field takes no typing, so hotkeys keep working while it has the focus.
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

void THotkeys::setActive(bool active) {
    // The braced list needs one common type, so this compiles only while kSeatCount equals
    // kShortcutCount. It copies the arrays of pointers, not the actions.
    for (const auto& actions : {heroActions_, villainActions_, shortcutActions_}) {
        for (QAction* action : actions)
            action->setEnabled(active);
    }
}

bool THotkeys::isHotkey(QKeyCombination key) const {
    const QKeySequence pressed(key);
    for (const auto& actions : {heroActions_, villainActions_, shortcutActions_}) {
        for (const QAction* action : actions) {
            // The whole combination is compared, modifiers included: Shift+C matches the Call 3bet
            // action and not the Call action on plain C.
            if (action->shortcut() == pressed)
                return true;
        }
    }
    return false;
}

// A key that types a character (Shift+3 types "#" or "№", whatever the
// keyboard's layout), or one of the hotkeys.
bool THotkeys::typesOrIsHotkey(const QKeyEvent& key) const {
    // Shift is left out of the mask because it belongs to ordinary typing. Ctrl+C is not plain and
    // matches no hotkey, so the filter leaves it to the usual handling.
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
        // An application filter sees the event at each object it is sent to, so only its delivery
        // to the focused widget counts. The window test leaves fields in other windows to
        // themselves.
        if (watched == focus && typesText(focus) && focus->window() == &form_ &&
            typesOrIsHotkey(*static_cast<QKeyEvent*>(event))) {
            event->accept();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}
