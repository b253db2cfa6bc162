// The notes' language on a first start: the desktop's (Russian where it
// speaks Russian, else English), taken once, when no language has been
// chosen yet; a language the player chose is never replaced.

#include "TestSupport.h"
#include "core/IniFile.h"
#include "engine/FirstLanguage.h"
#include "engine/uRangebookObject.h"

#include <QTemporaryDir>

namespace {

// The same key stands under both languages with different text, and the Russian value is
// non-ASCII, so a rewrite that re-encoded or dropped notes would change these bytes. There is no
// [CurrentLang] section here; each test puts its own in front.
const QByteArray kNotes = QByteArray("[RussianLang]\nC001=Рейз\n[EnglishLng]\nC001=Raise\n");

} // namespace

// The locale mapping is checked alone first. The other tests put a Rangebok.ini in a temporary
// folder, pass its path to takeDesktopLanguageOnce() with a locale, and compare the returned
// language with what the file or a new engine on that folder then shows.
class TestFirstLanguage : public QObject {
    Q_OBJECT
private slots:
    void desktopLanguage_data();
    void desktopLanguage();
    void takenOnce_data();
    void takenOnce();
    void aSecondStartKeepsTheFirstChoice();
    void aMissingNotesFileStaysMissing();
};

void TestFirstLanguage::desktopLanguage_data() {
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("notes");
    QTest::newRow("Russian") << "ru_RU"
                             << "RussianLang";
    // Language decides, not country: ru_UA gives Russian notes, while uk_UA below gives English
    // ones.
    QTest::newRow("Russian of Ukraine") << "ru_UA"
                                        << "RussianLang";
    QTest::newRow("English") << "en_US"
                             << "EnglishLng";
    QTest::newRow("German") << "de_DE"
                            << "EnglishLng";
    QTest::newRow("Ukrainian") << "uk_UA"
                               << "EnglishLng";
    QTest::newRow("C locale") << "C"
                              << "EnglishLng";
}

void TestFirstLanguage::desktopLanguage() {
    QFETCH(QString, locale);
    QFETCH(QString, notes);
    QCOMPARE(rb::desktopNotesLanguage(QLocale(locale)), notes);
}

void TestFirstLanguage::takenOnce_data() {
    QTest::addColumn<QByteArray>("languageLines"); // before the notes
    // True stands for a notes file that has just been copied into place, whose language line is
    // therefore not yet the player's choice.
    QTest::addColumn<bool>("notesNew");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("written");  // empty: nothing written
    QTest::addColumn<QString>("language"); // what the engine then reads

    const QByteArray none = "[CurrentLang]\n";
    const QByteArray russian = "[CurrentLang]\nCurLang=RussianLang\n";
    const QByteArray english = "[CurrentLang]\nCurLang=EnglishLng\n";
    QTest::newRow("no line, Russian desktop") << none << false << "ru_RU"
                                              << "RussianLang"
                                              << "RussianLang";
    QTest::newRow("no line, English desktop") << none << false << "en_GB"
                                              << "EnglishLng"
                                              << "EnglishLng";
    // With no language lines the file begins directly with the notes, so the section itself has to
    // be added.
    QTest::newRow("no section, German desktop") << QByteArray() << false << "de_DE"
                                                << "EnglishLng"
                                                << "EnglishLng";
    QTest::newRow("chosen Russian, English desktop") << russian << false << "en_US"
                                                     << ""
                                                     << "RussianLang";
    QTest::newRow("chosen English, Russian desktop") << english << false << "ru_RU"
                                                     << ""
                                                     << "EnglishLng";
    // A key that is present but empty counts as chosen: nothing is written and the engine reads
    // back an empty language.
    QTest::newRow("chosen empty is a choice")
        << QByteArray("[CurrentLang]\nCurLang=\n") << false << "ru_RU"
        << ""
        << "";
    // The same line that is respected two rows up is replaced here, because in a new copy it came
    // with the file.
    QTest::newRow("new copy of shipped Russian, English desktop") << russian << true << "en_US"
                                                                  << "EnglishLng"
                                                                  << "EnglishLng";
    // The language is reported as written even though the file already named it.
    QTest::newRow("new copy of shipped Russian, Russian desktop") << russian << true << "ru_RU"
                                                                  << "RussianLang"
                                                                  << "RussianLang";
    QTest::newRow("new copy without a line, Russian desktop") << none << true << "ru_RU"
                                                              << "RussianLang"
                                                              << "RussianLang";
}

void TestFirstLanguage::takenOnce() {
    QFETCH(QByteArray, languageLines);
    QFETCH(bool, notesNew);
    QFETCH(QString, locale);
    QFETCH(QString, written);
    QFETCH(QString, language);
    QTemporaryDir dir;
    const QString path = dir.filePath("Rangebok.ini");
    rbtest::writeFile(path, languageLines + kNotes);

    // The return value is the language that was written, or an empty string when the file was left
    // as it was.
    QCOMPARE(rb::takeDesktopLanguageOnce(path, notesNew, QLocale(locale)), written);

    const QByteArray after = rbtest::readFile(path);
    // With nothing written the whole file must match byte for byte. Otherwise only the notes block
    // is compared, which leaves the form of the language line open.
    if (written.isEmpty())
        QCOMPARE(after, languageLines + kNotes);
    else
        QVERIFY2(after.contains(kNotes), after.constData());
    // A new engine reads the folder, so the language comes from the file and not from anything the
    // call above kept in memory.
    rb::TPockerObject engine(dir.path());
    QCOMPARE(engine.Language(), language);
}

// The player picks English on a Russian desktop: the next start keeps it.
void TestFirstLanguage::aSecondStartKeepsTheFirstChoice() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Rangebok.ini");
    rbtest::writeFile(path, "[CurrentLang]\n" + kNotes);
    QCOMPARE(rb::takeDesktopLanguageOnce(path, false, QLocale("ru_RU")), QString("RussianLang"));
    // The engine is a temporary that is gone after this statement, so the choice has to be on disk
    // by then for the next call to find it.
    rb::TPockerObject(dir.path()).SaveToIniFile("CurrentLang", "CurLang", "EnglishLng");
    // The locale is still Russian; going by the desktop again would return RussianLang and undo
    // the choice.
    QCOMPARE(rb::takeDesktopLanguageOnce(path, false, QLocale("ru_RU")), QString());
    QCOMPARE(rb::TPockerObject(dir.path()).Language(), QString("EnglishLng"));
}

// The flag is true, the case in which even an existing language line is replaced, and still no
// file may be created just to hold a language.
void TestFirstLanguage::aMissingNotesFileStaysMissing() {
    QTemporaryDir dir;
    const QString path = dir.filePath("Rangebok.ini");
    QCOMPARE(rb::takeDesktopLanguageOnce(path, true, QLocale("en_US")), QString());
    QVERIFY(!QFileInfo::exists(path));
}

QTEST_GUILESS_MAIN(TestFirstLanguage)
#include "test_firstlanguage.moc"
