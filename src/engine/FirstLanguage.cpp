/*
 * Settles the notes language at start-up: the file must exist, then its language entry is tested,
 * and if needed the desktop's choice is written through the same TIniFile.
 */
#include "engine/FirstLanguage.h"

#include "core/IniFile.h"
#include "engine/uRangebookObject.h"

#include <QFileInfo>

namespace rb {
namespace {

// A key is there when two reads with different defaults agree.
bool languageChosen(const TIniFile& notes) {
    const QString& section = TPockerObject::kLangSection;
    const QString& key = TPockerObject::kLangKey;
    // An absent key returns each default, "0" then "1", so the reads differ; a stored "0" comes
    // back twice and counts as chosen.
    return notes.ReadString(section, key, QStringLiteral("0")) ==
           notes.ReadString(section, key, QStringLiteral("1"));
}

} // namespace

QString desktopNotesLanguage(const QLocale& desktop) {
    return desktop.language() == QLocale::Russian ? TPockerObject::kRussianLang
                                                  : TPockerObject::kEnglishLang;
}

QString takeDesktopLanguageOnce(const QString& notesPath, bool notesNew, const QLocale& desktop) {
    if (!QFileInfo(notesPath).isFile())
        return {};
    TIniFile notes(notesPath);
    if (!notesNew && languageChosen(notes))
        return {};
    const QString language = desktopNotesLanguage(desktop);
    notes.WriteString(TPockerObject::kLangSection, TPockerObject::kLangKey, language);
    return language;
}

} // namespace rb
