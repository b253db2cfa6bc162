#pragma once
// The notes' language on a first start. A new player reads the notes in
// the desktop's language: Russian where the desktop speaks Russian, else
// English. It is taken once, when no language has been chosen yet (the
// notes file has no language line, or the player's copy of the shipped
// notes was made at this start), and written into the notes file, where
// the language menu changes it as ever.

#include <QLocale>
#include <QString>

namespace rb {

// The notes section for a desktop's language.
QString desktopNotesLanguage(const QLocale& desktop);

// notesPath: the notes file; notesNew: the player's copy was made at this
// start. Writes the desktop's language where none has been chosen yet and
// returns it; returns an empty string when the file keeps its language or
// is missing (a missing file is not created: without notes there is
// nothing to read in any language). Throws what the notes file's writing
// throws, the file left as it was.
QString takeDesktopLanguageOnce(const QString& notesPath, bool notesNew, const QLocale& desktop);

} // namespace rb
