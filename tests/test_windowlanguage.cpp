// The language menu: a command writes the chosen language into the notes
// file and asks for a restart, by mouse as by code; a notes file that cannot
// be written shows the write error.

#include "WindowTestSupport.h"
#include "core/IniFile.h"

#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>

using namespace rbtest;

// Runs the two language commands and checks what they leave behind: the CurLang value in the notes
// file and the box recorded in place of a real one. Each test opens a window with a known language
// in force, gives the command through its action or by mouse, and reads the file back. The last
// test makes the folder read-only first and expects an error box and an unchanged file.
class TestWindowLanguage : public QObject {
    Q_OBJECT
private slots:
    void languageCommandWritesAndAsksForRestart_data();
    void languageCommandWritesAndAsksForRestart();
    void languageCommandByMouseThroughTheMenu();
    void languageCommandInReadOnlyFolderShowsTheWriteError();
};

void TestWindowLanguage::languageCommandWritesAndAsksForRestart_data() {
    QTest::addColumn<QString>("inForce");
    QTest::addColumn<bool>("russian");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("caption");
    const QString ruText = QStringLiteral("Перезапустите программу.");
    const QString ruCaption = QStringLiteral("Внимание");
    // The box speaks the language just chosen, not the one in force. The two "again" rows choose
    // the language already in force, which still writes the file and asks for a restart.
    QTest::newRow("English") << kRussian << false << kEnglish << "Restart Range Book."
                             << "Attention";
    QTest::newRow("Russian") << kEnglish << true << kRussian << ruText << ruCaption;
    QTest::newRow("English again") << kEnglish << false << kEnglish << "Restart Range Book."
                                   << "Attention";
    QTest::newRow("Russian again") << kRussian << true << kRussian << ruText << ruCaption;
}

void TestWindowLanguage::languageCommandWritesAndAsksForRestart() {
    QFETCH(QString, inForce);
    QFETCH(bool, russian);
    QFETCH(QString, value);
    QFETCH(QString, text);
    QFETCH(QString, caption);
    WindowFixture fixture(inForce);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    (russian ? w.mRussianLang : w.mEnglishLang)->trigger();

    // A new reader takes the value from the file itself; the empty default makes a missing key
    // fail the comparison.
    QCOMPARE(rb::TIniFile(fixture.notesPath()).ReadString("CurrentLang", "CurLang", ""), value);
    // The rest of the notes file is kept.
    QCOMPARE(rb::TIniFile(fixture.notesPath()).ReadString(kEnglish, "C008", ""),
             noteText(kEnglish, "C008"));
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    const RecordedBox& box = fixture.boxes.boxes.front();
    QCOMPARE(box.request.icon, rbapp::BoxIcon::Information);
    QCOMPARE(box.request.text, text);
    QCOMPARE(box.request.title, caption);
    QVERIFY(box.request.topmost);
    QCOMPARE(box.owner, &w);
    // The running program keeps the language it started with.
    showRfiEp(w);
    // The note still comes in the language of the start, although the file already names the
    // chosen one.
    QCOMPARE(w.MemoNote->toPlainText(), expectedNote(7, inForce));
}

void TestWindowLanguage::languageCommandByMouseThroughTheMenu() {
    WindowFixture fixture(kRussian);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    QTest::mouseClick(w.MainMenu1, Qt::LeftButton, {},
                      w.MainMenu1->actionGeometry(w.mRangebook->menuAction()).center());
    // The popup has to be on screen before a click can hit one of its entries.
    QTRY_VERIFY(w.mRangebook->isVisible());
    QTest::mouseClick(w.mRangebook, Qt::LeftButton, {},
                      w.mRangebook->actionGeometry(w.mEnglishLang).center());
    QTRY_COMPARE(fixture.boxes.boxes.size(), size_t(1));
    QCOMPARE(fixture.boxes.boxes.front().request.text, QStringLiteral("Restart Range Book."));
    QCOMPARE(rb::TIniFile(fixture.notesPath()).ReadString("CurrentLang", "CurLang", ""), kEnglish);
}

void TestWindowLanguage::languageCommandInReadOnlyFolderShowsTheWriteError() {
    WindowFixture fixture(kRussian);
    TFormMain& w = fixture.w();
    QVERIFY(fixture.show());
    // Taken before the command, to show later that the failed write changed no byte.
    const QByteArray before = readFile(fixture.notesPath());
    // Write permission is taken from the folder, not from the file. Read and execute stay, so the
    // notes can still be reached by another user.
    QFile::setPermissions(fixture.folder.path(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    {
        // Permission bits do not stop a privileged user, so the command runs within this object's
        // scope, which ends before the permissions are put back.
        AsUnprivilegedUser nobody;
        w.mEnglishLang->trigger();
    }
    // Restored before the first check, because a failing QCOMPARE leaves the function at once.
    QFile::setPermissions(fixture.folder.path(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(fixture.boxes.boxes.size(), size_t(1));
    const rbapp::MessageBoxRequest& box = fixture.boxes.boxes.front().request;
    QCOMPARE(box.icon, rbapp::BoxIcon::Critical);
    QCOMPARE(box.text, "Unable to write to " + QDir::toNativeSeparators(fixture.notesPath()) + ".");
    QCOMPARE(box.title, rbapp::applicationTitle());
    QCOMPARE(readFile(fixture.notesPath()), before);
}

RB_WINDOW_TEST_MAIN(TestWindowLanguage)
#include "test_windowlanguage.moc"
