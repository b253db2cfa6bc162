// Where the player's files go: beside a writable program, else into the
// player's config folder with the shipped notes copied once, else beside
// the program with nothing kept.

#include "TestSupport.h"
#include "core/AtomicFile.h"
#include "engine/PlayerFolder.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

namespace {

// The two texts differ in both the chosen language and the C001 entry, so a plain byte comparison
// tells whether the shipped file or the player's own copy lies in a folder.
const QByteArray kShipped = "[CurrentLang]\nCurLang=RussianLang\n[EnglishLng]\nC001=Shipped\n";
const QByteArray kPlayers = "[CurrentLang]\nCurLang=EnglishLng\n[EnglishLng]\nC001=Mine\n";

// Read and execute without write lets a user list the folder and open what is in it, but not
// create, rename or delete files there.
constexpr QFile::Permissions kReadOnlyFolder =
    QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther;
constexpr QFile::Permissions kOpenFolder = kReadOnlyFolder | QFile::WriteOwner | QFile::WriteOther;

} // namespace

// Each test starts from the folder tree that init() builds. A test sets permissions with its own
// rights and then calls the function under test, mostly through chooseAsPlayer(), with rights
// reduced. That order matters because root ignores permission bits: without the switch, a folder
// closed to writing would still look writable on a machine that runs the tests as root.
class TestPlayerFolder : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void choice_data();
    void choice();
    void theCopyIsTheShippedFileMadeWritable();
    void theProbeLeavesNothingBehind();
    void aMissingFolderTakesNoFiles();
    void theRunningProgramStartsBesideItself();
    void staleTemporaryFilesAreRemoved();
    void aRelativeXdgConfigHomeIsIgnored();

private:
    // These paths are worked out from root_ at each call, so they can be used only between init()
    // and cleanup(). A path says nothing about existence: the config folder is not made by init().
    QString programFolder() const { return root_->filePath("prog"); }
    QString configFolder() const { return root_->filePath("home/.config/Rangebook"); }
    QString programNotes() const { return root_->filePath("prog/Rangebok.ini"); }
    QString configNotes() const { return root_->filePath("home/.config/Rangebook/Rangebok.ini"); }
    // The guard lives for this one call, so the checks that follow in a test have the test's own
    // rights again and can read everything.
    PlayerFolder chooseAsPlayer() const {
        rbtest::AsUnprivilegedUser player;
        return choosePlayerFolder(programFolder(), configFolder());
    }

    // Held by pointer so that init() can give each test, and each data row, a new empty folder.
    std::unique_ptr<QTemporaryDir> root_;
};

// A program folder with the shipped notes and a home folder, both open to
// the unprivileged player (the tests run as root on CI).
void TestPlayerFolder::init() {
    root_ = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir(root_->path()).mkpath("prog") && QDir(root_->path()).mkpath("home"));
    // The temporary folder is created for its owner alone, so the root must be opened too, or the
    // player could not reach the folders below it.
    for (const QString& folder : {root_->path(), programFolder(), root_->filePath("home")})
        QFile::setPermissions(folder, kOpenFolder);
    rbtest::writeFile(programNotes(), kShipped);
}

void TestPlayerFolder::cleanup() {
    // Open everything again so that the temporary folder can be removed.
    for (const QString& folder : {programFolder(), root_->filePath("home"), configFolder()})
        QFile::setPermissions(folder, kOpenFolder);
    // Destroying the object deletes the tree, which is why the permissions are opened first.
    root_.reset();
}

void TestPlayerFolder::choice_data() {
    QTest::addColumn<bool>("programWritable");
    QTest::addColumn<QString>("config");   // "none", "player's copy", "blocked", "read-only"
    QTest::addColumn<bool>("shipped");     // notes beside the program
    QTest::addColumn<int>("mode");         // FolderMode
    // A null array stands for "no file", which is different from a file that is there but empty.
    QTest::addColumn<QByteArray>("notes"); // in the chosen folder; null: no file
    QTest::addColumn<bool>("notesNew");    // the player's copy made at this start

    const auto portable = int(FolderMode::Portable);
    const auto installed = int(FolderMode::Installed);
    const auto unsaved = int(FolderMode::Unsaved);
    QTest::newRow("writable program folder")
        << true << "none" << true << portable << kShipped << false;
    // The config folder holds kPlayers here, yet kShipped is expected: a writable program folder
    // wins even when an older copy exists elsewhere.
    QTest::newRow("writable program folder beats a config copy")
        << true << "player's copy" << true << portable << kShipped << false;
    QTest::newRow("read-only program folder, first start")
        << false << "none" << true << installed << kShipped << true;
    QTest::newRow("read-only program folder, player's copy kept")
        << false << "player's copy" << true << installed << kPlayers << false;
    // With nothing to copy, the config folder is still chosen. No notes file appears in it, and
    // notesNew stays false because no copy was made.
    QTest::newRow("read-only program folder, nothing shipped")
        << false << "none" << false << installed << QByteArray() << false;
    // The home folder is closed, so .config cannot be created in it. The choice falls back to the
    // program folder, where the shipped notes can still be read though nothing can be saved.
    QTest::newRow("config folder cannot be created")
        << false << "blocked" << true << unsaved << kShipped << false;
    QTest::newRow("config folder read-only")
        << false << "read-only" << true << unsaved << kShipped << false;
}

void TestPlayerFolder::choice() {
    QFETCH(bool, programWritable);
    QFETCH(QString, config);
    QFETCH(bool, shipped);
    QFETCH(int, mode);
    QFETCH(QByteArray, notes);
    QFETCH(bool, notesNew);
    if (!shipped)
        QFile::remove(programNotes());
    // The folder is made with the test's rights, so it must be opened for the player explicitly.
    // The read-only row closes it again further down.
    if (config == "player's copy" || config == "read-only") {
        QVERIFY(QDir().mkpath(configFolder()));
        QFile::setPermissions(configFolder(), kOpenFolder);
    }
    if (config == "player's copy")
        rbtest::writeFile(configNotes(), kPlayers);
    if (config == "read-only")
        QFile::setPermissions(configFolder(), kReadOnlyFolder);
    if (config == "blocked")
        QFile::setPermissions(root_->filePath("home"), kReadOnlyFolder);
    // Closed after the shipped notes have been removed where a row asks for it, since removing a
    // file needs write permission on its folder.
    if (!programWritable)
        QFile::setPermissions(programFolder(), kReadOnlyFolder);

    const PlayerFolder chosen = chooseAsPlayer();

    QCOMPARE(int(chosen.mode), mode);
    QCOMPARE(chosen.notesNew, notesNew);
    const bool inConfig = chosen.mode == FolderMode::Installed;
    // Both Portable and Unsaved point at the program folder; the mode alone tells them apart.
    QCOMPARE(chosen.path, inConfig ? configFolder() : programFolder());
    const QString notesPath = QDir(chosen.path).filePath("Rangebok.ini");
    // Existence is checked separately because a null and an empty QByteArray compare equal, so the
    // content comparison could not tell a missing file from an empty one.
    QCOMPARE(QFileInfo::exists(notesPath), !notes.isNull());
    QCOMPARE(rbtest::readFile(notesPath), notes);
    // Portable mode leaves the player's home alone.
    if (mode == int(FolderMode::Portable) && config == "none")
        QVERIFY(!QFileInfo::exists(configFolder()));
    if (config == "player's copy")
        QCOMPARE(rbtest::readFile(configNotes()), kPlayers);
}

// Installed read-only (as a package may lay it down), the copy must still
// take the player's language choice; a second start keeps the player's edit.
void TestPlayerFolder::theCopyIsTheShippedFileMadeWritable() {
    // The shipped file has no write bit at all, so a copy that merely took over its permissions
    // could not be opened for writing below.
    QFile::setPermissions(programNotes(), QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther);
    QFile::setPermissions(programFolder(), kReadOnlyFolder);

    QCOMPARE(chooseAsPlayer().mode, FolderMode::Installed);
    QCOMPARE(rbtest::readFile(configNotes()), kShipped);
    {
        // The player's rights are needed here, since root could open the copy whatever its
        // permissions. The file is closed before the guard ends, because locals are destroyed in
        // reverse order.
        rbtest::AsUnprivilegedUser player;
        QFile copy(configNotes());
        QVERIFY2(copy.open(QIODevice::ReadWrite), qPrintable(copy.errorString()));
        // Opening for reading and writing keeps the old content, so it is cut to nothing first;
        // otherwise the tail of a longer text would remain.
        copy.resize(0);
        copy.write(kPlayers);
    }
    QCOMPARE(chooseAsPlayer().mode, FolderMode::Installed);
    QCOMPARE(rbtest::readFile(configNotes()), kPlayers);
    // Hidden files are listed too, so a leftover from copying or probing would show even under a
    // dotted name.
    QCOMPARE(QDir(configFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Rangebok.ini"});
}

void TestPlayerFolder::theProbeLeavesNothingBehind() {
    QVERIFY(canCreateFilesIn(programFolder()));
    QCOMPARE(QDir(programFolder()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Rangebok.ini"});
    QFile::setPermissions(programFolder(), kReadOnlyFolder);
    // Rights are dropped only after the permissions are set, because changing them takes the owner
    // or root.
    rbtest::AsUnprivilegedUser player;
    QVERIFY(!canCreateFilesIn(programFolder()));
}

void TestPlayerFolder::aMissingFolderTakesNoFiles() {
    // Three paths that are no folder: one that does not exist, one that names a regular file, and
    // an empty one.
    QVERIFY(!canCreateFilesIn(root_->filePath("gone")));
    QVERIFY(!canCreateFilesIn(programNotes()));
    QVERIFY(!canCreateFilesIn(QString()));
}

// The test program's own folder is the build's, which is writable.
void TestPlayerFolder::theRunningProgramStartsBesideItself() {
    const PlayerFolder chosen = choosePlayerFolder();
    QCOMPARE(chosen.mode, FolderMode::Portable);
    QCOMPARE(chosen.path, QCoreApplication::applicationDirPath());
}

// A write killed between its temporary file and the rename leaves the
// temporary file; the next start removes it, and nothing else.
void TestPlayerFolder::staleTemporaryFilesAreRemoved() {
    const QDir folder(programFolder());
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    // A leftover is a listed file name, a dot and exactly six letters or digits.
    const QStringList stale{"storage.cfg.Ab3dEf", "Rangebok.ini.x1Y2z3"};
    // Each name misses one condition: no suffix, four characters, seven characters, a hyphen, a
    // base name that is not listed (mine.cfg and other.txt), or a file too recent to be a
    // leftover.
    const QStringList kept{"storage.cfg",        "storage.cfg.Ab3d", "storage.cfg.Ab3dEf7",
                           "storage.cfg.Ab-dEf", "mine.cfg.Ab3dEf",  "storage.cfg.fresh1",
                           "other.txt.Ab3dEf"};
    for (const QString& name : stale + kept) {
        rbtest::writeFile(folder.filePath(name), "x");
        // The time is set after the content is written, since writing would bring the modification
        // time back to now. setFileTime() needs the file open.
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadWrite));
        if (name != u"storage.cfg.fresh1") // being written by another program now
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    removeStaleTemporaryFiles(programFolder(), {"Rangebok.ini", "storage.cfg"});
    for (const QString& name : stale)
        QVERIFY2(!folder.exists(name), qPrintable(name));
    for (const QString& name : kept)
        QVERIFY2(folder.exists(name), qPrintable(name));
}

void TestPlayerFolder::aRelativeXdgConfigHomeIsIgnored() {
    const QByteArray saved = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "relative/config");
    const QString chosen = configFolderOfThePlayer();
    qputenv("XDG_CONFIG_HOME", "/abs/config");
    const QString absolute = configFolderOfThePlayer();
    // The saved value goes back before the checks, because a failing check returns at once and
    // would leave the changed variable to later tests.
    qputenv("XDG_CONFIG_HOME", saved);
    QVERIFY2(QDir::isAbsolutePath(chosen), qPrintable(chosen));
    QCOMPARE(chosen, QDir::homePath() + "/.config/" + QCoreApplication::applicationName());
    QCOMPARE(absolute, "/abs/config/" + QCoreApplication::applicationName());
}

// This main creates a QCoreApplication without a GUI, which is enough for the application name and
// folder that the tests ask for.
QTEST_GUILESS_MAIN(TestPlayerFolder)
#include "test_playerfolder.moc"
