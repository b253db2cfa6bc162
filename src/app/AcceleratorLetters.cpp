/*
 * Gives out letters group by group: the menu bar, each menu and each dialog have their own set of
 * taken letters. In a group the letters already marked are collected first, then the captions
 * without one choose in order from what is left. Menus are marked at once and again on opening,
 * dialogs by an event filter on the application. Repeating this is harmless, because a caption
 * with a letter is returned unchanged.
 */
#include "app/AcceleratorLetters.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QMenuBar>

#include <optional>

namespace {

// Letters such as é count as letters for Qt, hence the separate ASCII test.
bool canMark(QChar c) {
    return c.unicode() < 128 && c.isLetterOrNumber();
}

// Places of the caption's characters that are text (not part of "&&").
std::vector<qsizetype> textPlaces(const QString& caption) {
    // In "A && B" the places are 0, 1, 4 and 5: both halves of the "&&" are left out, so no mark
    // can split it.
    std::vector<qsizetype> places;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == u'&') {
            ++i; // "&&" stands for one "&"
            continue;
        }
        places.push_back(i);
    }
    return places;
}

bool startsWord(const QString& caption, qsizetype i) {
    return i == 0 || !caption[i - 1].isLetterOrNumber();
}

// Three passes, from the best place to any place. With "e" taken, "Exit chart" finds no free
// capital, then takes the "c" that starts a word.
std::optional<qsizetype> freePlace(const QString& caption, const QSet<QChar>& taken) {
    const std::vector<qsizetype> places = textPlaces(caption);
    const auto first = [&](auto fits) -> std::optional<qsizetype> {
        for (const qsizetype i : places) {
            if (canMark(caption[i]) && !taken.contains(caption[i].toLower()) && fits(i))
                return i;
        }
        return std::nullopt;
    };
    if (auto place =
            first([&](qsizetype i) { return startsWord(caption, i) && caption[i].isUpper(); }))
        return place;
    if (auto place = first([&](qsizetype i) { return startsWord(caption, i); }))
        return place;
    return first([](qsizetype) { return true; });
}

void markEntries(QMenu& menu) {
    QSet<QChar> taken;
    // All existing letters go in before any is given out; otherwise an early entry could take the
    // letter a later one already has.
    for (const QAction* action : menu.actions()) {
        if (const QChar letter = acceleratorLetter(action->text()); !letter.isNull())
            taken.insert(letter);
    }
    for (QAction* action : menu.actions()) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        action->setText(withAcceleratorLetter(action->text(), taken));
        // A submenu starts with an empty set, so it may use its parent's letters again.
        if (QMenu* submenu = action->menu())
            markEntries(*submenu);
    }
}

void markMenu(QMenu& menu) {
    // Opening this menu reaches its submenus too, through the recursion, so one connection is
    // enough.
    markEntries(menu);
    // Entries added after the window was built get theirs when the menu opens.
    QObject::connect(&menu, &QMenu::aboutToShow, &menu, [&menu] { markEntries(menu); });
}

class TDialogButtonLetters : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            if (auto* dialog = qobject_cast<QDialog*>(watched))
                markButtons(*dialog);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    static void markButtons(QDialog& dialog) {
        // The search goes through nested widgets, so buttons inside a button box are found as
        // well.
        const QList<QAbstractButton*> buttons = dialog.findChildren<QAbstractButton*>();
        QSet<QChar> taken;
        for (const QAbstractButton* button : buttons) {
            if (const QChar letter = acceleratorLetter(button->text()); !letter.isNull())
                taken.insert(letter);
        }
        for (QAbstractButton* button : buttons) {
            if (!button->text().isEmpty())
                button->setText(withAcceleratorLetter(button->text(), taken));
        }
    }
};

} // namespace

QChar acceleratorLetter(const QString& caption) {
    // An "&" at the very end marks nothing, so the loop stops one short. In "R&&D &x" the pair is
    // jumped over and the answer is "x".
    for (qsizetype i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] != u'&')
            return caption[i + 1].toLower();
        ++i;
    }
    return {};
}

QString withAcceleratorLetter(const QString& caption, QSet<QChar>& taken) {
    if (!acceleratorLetter(caption).isNull())
        return caption;
    const std::optional<qsizetype> place = freePlace(caption, taken);
    if (!place)
        return caption;
    // The letter is read before the "&" goes in, which moves it one place on.
    taken.insert(caption[*place].toLower());
    QString marked = caption;
    marked.insert(*place, u'&');
    return marked;
}

QString shownCaption(const QString& caption) {
    QString shown;
    for (qsizetype i = 0; i < caption.size(); ++i) {
        // "Save && E&xit" reads "Save & Exit"; a lone "&" at the end is kept.
        if (caption[i] == u'&' && i + 1 < caption.size())
            ++i;
        shown += caption[i];
    }
    return shown;
}

void giveAcceleratorLetters(QMenuBar& bar) {
    QSet<QChar> taken;
    // Entries without a menu count here for their letters, though the loop below gives them none.
    for (const QAction* action : bar.actions()) {
        if (const QChar letter = acceleratorLetter(action->text()); !letter.isNull())
            taken.insert(letter);
    }
    for (QAction* action : bar.actions()) {
        QMenu* menu = action->menu();
        if (!menu)
            continue;
        menu->setTitle(withAcceleratorLetter(menu->title(), taken));
        markMenu(*menu);
    }
}

void giveDialogButtonsAcceleratorLetters(QObject& owner) {
    auto* filter = new TDialogButtonLetters(&owner);
    qApp->installEventFilter(filter);
}
