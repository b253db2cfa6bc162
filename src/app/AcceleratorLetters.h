#pragma once
// Every menu entry and dialog button answers to Alt and a letter (in an
// open menu, the letter alone). A caption given no letter of its own gets
// the first free one: the start of a capitalised word first ("E" of
// "Exit chart"), then the start of any word, then any Latin letter or
// digit ("E&xit" where E is taken). The captions read as before, with one
// letter underlined.

#include <QSet>
#include <QString>

class QMenuBar;
class QObject;

// The letter a caption answers to, in lower case; a null QChar for none.
QChar acceleratorLetter(const QString& caption);
// The caption with its letter marked by "&", chosen among those not
// `taken` (lower case) and added to it; unchanged when it has a letter
// already or none is free.
QString withAcceleratorLetter(const QString& caption, QSet<QChar>& taken);
// A caption as it reads on screen, without its marks ("&&" is one "&").
QString shownCaption(const QString& caption);

// The bar's menus and their entries, now and, for entries added later,
// each time a menu opens.
void giveAcceleratorLetters(QMenuBar& bar);
// The buttons of every dialog and message box the application shows from
// now on, each as it is shown. The filter lives as long as `owner`.
void giveDialogButtonsAcceleratorLetters(QObject& owner);
