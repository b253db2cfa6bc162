// The notes file: reading rules, writing at once, atomic replacement and
// failures that leave the file as it was.

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/IniFile.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

// Drives TIniFile against real files in a temporary folder and checks both what a lookup returns
// and the exact bytes a write leaves behind. Table-driven tests take their rows from the _data
// slot of the same name. A typical write test puts a file in place, calls WriteString, then
// compares the raw bytes and reads the value back. The failure tests take away permissions, space
// or a writable folder, or pass text that could not be read back, and expect the old bytes to
// remain. Tests share nothing but the folder held in dir_, which is replaced before every test
// function and data row.
class TestIniFile : public QObject {
    Q_OBJECT
private slots:
    void init() { dir_ = std::make_unique<QTemporaryDir>(); }
    void lookups_data();
    void lookups();
    void longValuesAreCut();
    void editBetweenLookupsIsSeen();
    void writeCreatesTheFile();
    void writeKeepsEveryOtherNote();
    void writes_data();
    void writes();
    void failedWriteLeavesTheFileAsItWas_data();
    void failedWriteLeavesTheFileAsItWas();
    void shortWriteFailsAndLeavesTheFile_data();
    void shortWriteFailsAndLeavesTheFile();
    void writeThatWouldNotReadBackFails_data();
    void writeThatWouldNotReadBackFails();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // Gives only the name. The file does not exist until a test writes it, and the missing-file
    // row and writeCreatesTheFile depend on that.
    QString path() const { return dir_->filePath("Rangebok.ini"); }
    // Writes the language; the error's text, or an empty string on success.
    QString writeLanguage(const QString& section = "CurrentLang", const QString& key = "CurLang",
                          const QString& value = "EnglishLng");
};

// Catches EIniFileException alone, so any other exception escapes and fails the running test. An
// empty result stands for success, which lets callers compare success and failure with one
// QCOMPARE.
QString TestIniFile::writeLanguage(const QString& section, const QString& key,
                                   const QString& value) {
    try {
        TIniFile(path()).WriteString(section, key, value);
        return QString();
    } catch (const EIniFileException& e) {
        return e.message();
    }
}

// The lookup passes "default" as its fallback, so a row expecting that word says that nothing was
// found, while any other text must come from the file.
void TestIniFile::lookups_data() {
    QTest::addColumn<QByteArray>("file"); // null: no file
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("expected"); // "default" when the default comes back
    const QByteArray notes = "[RussianLang]\nC001=Первая\n[EnglishLng]\nC001=First\n";
    QTest::newRow("no file") << QByteArray() << "RussianLang"
                             << "C001"
                             << "default";
    // QByteArray("") is empty but not null, so lookups() does create a file here, one with zero
    // bytes, unlike the row before.
    QTest::newRow("empty file") << QByteArray("") << "RussianLang"
                                << "C001"
                                << "default";
    QTest::newRow("found") << notes << "EnglishLng"
                           << "C001"
                           << "First";
    QTest::newRow("cyrillic value") << notes << "RussianLang"
                                    << "C001"
                                    << "Первая";
    QTest::newRow("missing section") << notes << "German"
                                     << "C001"
                                     << "default";
    QTest::newRow("missing key") << notes << "EnglishLng"
                                 << "C002"
                                 << "default";
    QTest::newRow("section other case") << notes << "englishlng"
                                        << "C001"
                                        << "First";
    QTest::newRow("key other case") << notes << "ENGLISHLNG"
                                    << "c001"
                                    << "First";
    // The key stands above the first header and so belongs to no section. Asking for a section
    // with an empty name must not reach it.
    QTest::newRow("empty section name") << QByteArray("C001=top\n") << ""
                                        << "C001"
                                        << "default";
    // The mark's three bytes sit directly before the bracket. If they were left in place, the
    // first line would not start with [ and the section would be missed.
    QTest::newRow("byte-order mark")
        << QByteArray("\xEF\xBB\xBF[RussianLang]\nC001=с меткой\n") << "RussianLang"
        << "C001"
        << "с меткой";
    QTest::newRow("windows line ends")
        << QByteArray("[EnglishLng]\r\nC001=First\r\nC002=Second\r\n") << "EnglishLng"
        << "C002"
        << "Second";
    // A key that is present with nothing after the = returns an empty string; the default is only
    // for a key that is absent.
    QTest::newRow("empty value is a value")
        << QByteArray("[CurrentLang]\nCurLang=\n") << "CurrentLang"
        << "CurLang"
        << "";
    QTest::newRow("old-Mac line ends")
        << QByteArray("[CurrentLang]\rCurLang=RussianLang\r[EnglishLng]\rC001=First\r")
        << "EnglishLng"
        << "C001"
        << "First";
    // The file otherwise uses line feeds, yet the single CR still ends a line. Without that, the
    // header would be swallowed into CurLang's value and C001 would not be found under EnglishLng.
    QTest::newRow("lone CR before a header")
        << QByteArray("[CurrentLang]\nCurLang=RussianLang\r[EnglishLng]\nC001=First\n")
        << "EnglishLng"
        << "C001"
        << "First";
    // The broken header is skipped and CurrentLang stays open, so the key below it still belongs
    // to CurrentLang.
    QTest::newRow("a header without ] starts no section")
        << QByteArray("[CurrentLang]\n[EnglishLng\nCurLang=EnglishLng\n") << "CurrentLang"
        << "CurLang"
        << "EnglishLng";
    // Covers three rules at once: sections whose names differ only in letter case count as one,
    // the later key wins even across the gap, and blanks around key and value are dropped. So
    // "c001 = new " is read as C001 with the value "new", replacing "old".
    QTest::newRow("a key given twice reads as the last")
        << QByteArray("[EnglishLng]\nC001=old\n[RussianLang]\n[englishlng]\nc001 = new \n")
        << "EnglishLng"
        << "C001"
        << "new";
    // The emoji lies outside the basic plane and takes two UTF-16 units, so the rows also check
    // that surrogate pairs survive in both byte orders.
    for (const bool bigEndian : {false, true}) {
        const QString text = "[CurrentLang]\r\nCurLang=RussianLang\r\n[RussianLang]\r\n"
                             "C001=Первая 😀\r\n";
        QTest::addRow("UTF-16 %s", bigEndian ? "BE" : "LE")
            << rbtest::utf16File(text, bigEndian) << "RussianLang"
            << "C001"
            << "Первая 😀";
    }
    // The first byte is zero, so building the array from the pointer alone would stop at once and
    // give an empty file. The explicit length keeps all eight bytes, and the - 1 drops the
    // terminating zero.
    static const char garbage[] = "\x00\xff\xfe[\x01\n=\n";
    QTest::newRow("binary garbage") << QByteArray(garbage, sizeof garbage - 1) << "RussianLang"
                                    << "C001"
                                    << "default";
}

void TestIniFile::lookups() {
    QFETCH(QByteArray, file);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, expected);
    // Writing a null array would still create a file, so the null row skips the write to leave the
    // path truly missing.
    if (!file.isNull())
        rbtest::writeFile(path(), file);
    const TIniFile ini(path());
    QCOMPARE(ini.ReadString(section, key, "default"), expected);
}

// The limit counts characters, not bytes: each letter here takes two bytes in UTF-8, so a cut at
// 2047 bytes would leave only about 1023 letters.
void TestIniFile::longValuesAreCut() {
    const QString longValue = QString(5000, QChar(u'ж'));
    rbtest::writeFile(path(), "[RussianLang]\nC001=" + longValue.toUtf8() + "\n");
    const QString read = TIniFile(path()).ReadString("RussianLang", "C001", "");
    QCOMPARE(read.size(), 2047);
    QCOMPARE(read, longValue.left(2047));
}

// One TIniFile stays alive across both writes and is even built before the file exists. Its second
// lookup must return "after", so an answer kept from the first lookup would fail here.
void TestIniFile::editBetweenLookupsIsSeen() {
    const TIniFile ini(path());
    rbtest::writeFile(path(), "[RussianLang]\nC001=before\n");
    QCOMPARE(ini.ReadString("RussianLang", "C001", ""), QString("before"));
    rbtest::writeFile(path(), "[RussianLang]\nC001=after\n");
    QCOMPARE(ini.ReadString("RussianLang", "C001", ""), QString("after"));
}

void TestIniFile::writeCreatesTheFile() {
    TIniFile ini(path());
    ini.WriteString("CurrentLang", "CurLang", "EnglishLng");
    // A new file gets line feeds and starts directly with the header, without the blank line that
    // separates a section added to existing text.
    QCOMPARE(rbtest::readFile(path()), QByteArray("[CurrentLang]\nCurLang=EnglishLng\n"));
    QCOMPARE(ini.ReadString("CurrentLang", "CurLang", ""), QString("EnglishLng"));
    // Nothing but the file itself is left in the folder.
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Rangebok.ini"});
}

void TestIniFile::writeKeepsEveryOtherNote() {
    const QByteArray before = rbtest::notesFileText(rbtest::kRussian);
    rbtest::writeFile(path(), before);
    TIniFile ini(path());
    ini.WriteString("CurrentLang", "CurLang", "EnglishLng");
    const TIniFile reread(path());
    QCOMPARE(reread.ReadString("CurrentLang", "CurLang", ""), QString("EnglishLng"));
    for (const QString& lang : {rbtest::kRussian, rbtest::kEnglish}) {
        for (int k = 1; k <= 70; ++k) {
            // Pads the number to three digits with zeros, so 7 becomes C007 and 70 becomes C070.
            const QString key = QString("C%1").arg(k, 3, 10, QChar('0'));
            QCOMPARE(reread.ReadString(lang, key, "missing"), rbtest::noteText(lang, key));
        }
    }
    // Only the one line changed.
    QByteArray expected = before;
    expected.replace("CurLang=RussianLang", "CurLang=EnglishLng");
    QCOMPARE(rbtest::readFile(path()), expected);
}

// Every row receives the same write, CurLang=EnglishLng in CurrentLang, and lists the whole file
// before and after it, byte for byte.
void TestIniFile::writes_data() {
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QByteArray>("after");
    // The section and key keep the spelling found in the file, as does the blank before the =.
    // Everything after the = is replaced, so the blank that followed it goes: "curlang =
    // RussianLang" becomes "curlang =EnglishLng".
    QTest::newRow("replace in other letter case, keep the mark")
        << QByteArray("\xEF\xBB\xBF[currentlang]\ncurlang = RussianLang\n\n[EnglishLng]\nC001=x\n")
        << QByteArray("\xEF\xBB\xBF[currentlang]\ncurlang =EnglishLng\n\n[EnglishLng]\nC001=x\n");
    // The new line goes straight after Other=1 and before the blank line, so the gap between the
    // sections stays where it was.
    QTest::newRow("add the key after the section's last key")
        << QByteArray("; notes\n[CurrentLang]\nOther=1\n\n[RussianLang]\nC001=a\n")
        << QByteArray(
               "; notes\n[CurrentLang]\nOther=1\nCurLang=EnglishLng\n\n[RussianLang]\nC001=a\n");
    // The last line has no line end, so it is given one first; then come a blank line and the new
    // section. Otherwise the header would be glued to C001's value.
    QTest::newRow("add the section at the end")
        << QByteArray("[RussianLang]\nC001=a")
        << QByteArray("[RussianLang]\nC001=a\n\n[CurrentLang]\nCurLang=EnglishLng\n");
    QTest::newRow("windows line ends")
        << QByteArray("[CurrentLang]\r\n; chosen in the menu\r\nCurLang=RussianLang\r\n")
        << QByteArray("[CurrentLang]\r\n; chosen in the menu\r\nCurLang=EnglishLng\r\n");
    QTest::newRow("empty section gets the key")
        << QByteArray("[CurrentLang]\n[RussianLang]\n")
        << QByteArray("[CurrentLang]\nCurLang=EnglishLng\n[RussianLang]\n");
    QTest::newRow("a key in another section is not touched")
        << QByteArray("[Other]\nCurLang=x\n")
        << QByteArray("[Other]\nCurLang=x\n\n[CurrentLang]\nCurLang=EnglishLng\n");
    QTest::newRow("old-Mac line ends")
        << QByteArray("[CurrentLang]\rCurLang=RussianLang\r[RussianLang]\rC001=Первая\r")
        << QByteArray("[CurrentLang]\rCurLang=EnglishLng\r[RussianLang]\rC001=Первая\r");
    // An added line takes the line end the file already uses, here a lone CR.
    QTest::newRow("old-Mac line ends, key added")
        << QByteArray("[CurrentLang]\r[RussianLang]\rC001=Первая\r")
        << QByteArray("[CurrentLang]\rCurLang=EnglishLng\r[RussianLang]\rC001=Первая\r");
    // The replaced line keeps its own CR although the rest of the file uses line feeds, so line
    // ends are not made uniform.
    QTest::newRow("lone CR before a header")
        << QByteArray("[CurrentLang]\nCurLang=RussianLang\r[RussianLang]\nC001=Первая\n")
        << QByteArray("[CurrentLang]\nCurLang=EnglishLng\r[RussianLang]\nC001=Первая\n");
    // The key under the broken header is not in CurrentLang, so it is left alone and a proper
    // section is added at the end.
    QTest::newRow("a header without ] is no section")
        << QByteArray("[CurrentLang\nCurLang=RussianLang\n")
        << QByteArray("[CurrentLang\nCurLang=RussianLang\n\n[CurrentLang]\nCurLang=EnglishLng\n");
    // Here a valid CurrentLang is still open when the broken header comes, so the key below it is
    // the one to replace. Adding a second CurLang instead would change the expected bytes.
    QTest::newRow("the key below a header without ]")
        << QByteArray("[CurrentLang]\n[RussianLang\nCurLang=RussianLang\n")
        << QByteArray("[CurrentLang]\n[RussianLang\nCurLang=EnglishLng\n");
    // These four bytes are not valid UTF-8. Decoding the whole file and encoding it again would
    // turn them into replacement characters, so untouched lines must pass through as raw bytes.
    QTest::newRow("bytes that are not UTF-8 are kept")
        << QByteArray("[RussianLang]\nC001=\xcf\xe5\xf0\xe2\n[CurrentLang]\nCurLang=RussianLang\n")
        << QByteArray("[RussianLang]\nC001=\xcf\xe5\xf0\xe2\n[CurrentLang]\nCurLang=EnglishLng\n");
    for (const bool bigEndian : {false, true}) {
        const char* order = bigEndian ? "BE" : "LE";
        const QString notes = "[RussianLang]\r\nC001=Первая 😀\r\n";
        QTest::addRow("UTF-16 %s", order)
            << rbtest::utf16File("[CurrentLang]\r\nCurLang=RussianLang\r\n" + notes, bigEndian)
            << rbtest::utf16File("[CurrentLang]\r\nCurLang=EnglishLng\r\n" + notes, bigEndian);
        // The blank separator line, the header and the key must be written in the file's own byte
        // order and with its CR LF ends, not as plain eight-bit text.
        QTest::addRow("UTF-16 %s, section added", order)
            << rbtest::utf16File(notes, bigEndian)
            << rbtest::utf16File(notes + "\r\n[CurrentLang]\r\nCurLang=EnglishLng\r\n", bigEndian);
    }
}

void TestIniFile::writes() {
    QFETCH(QByteArray, before);
    rbtest::writeFile(path(), before);
    TIniFile ini(path());
    // Read before the write so that the same note can be compared afterwards. Rows without this
    // note give "none" both times, which also shows that the write did not create one.
    const QString note = ini.ReadString("RussianLang", "C001", "none");
    ini.WriteString("CurrentLang", "CurLang", "EnglishLng");
    // QTEST compares with the "after" column of the current row, which is why that column is not
    // fetched above.
    QTEST(rbtest::readFile(path()), "after");
    QCOMPARE(ini.ReadString("CurrentLang", "CurLang", ""), QString("EnglishLng"));
    QCOMPARE(ini.ReadString("RussianLang", "C001", "none"), note);
}

void TestIniFile::failedWriteLeavesTheFileAsItWas_data() {
    QTest::addColumn<QString>("how");
    QTest::newRow("read-only folder") << "folder";
    QTest::newRow("read-only file") << "file";
    QTest::newRow("missing folder") << "missing";
}

void TestIniFile::failedWriteLeavesTheFileAsItWas() {
    QFETCH(QString, how);
    QDir(dir_->path()).mkdir("prog");
    QString file = dir_->filePath("prog/Rangebok.ini");
    const QByteArray before = rbtest::notesFileText(rbtest::kRussian);
    rbtest::writeFile(file, before);
    // A temporary folder is normally open to its owner only. Read and search rights for others let
    // the write below reach prog under another user, so it fails for the reason the row names and
    // not at the parent folder.
    QFile::setPermissions(dir_->path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                            QFile::ReadOther | QFile::ExeOther);
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadOther;
    // The folder can still be listed and entered, but nothing can be created or renamed in it.
    if (how == "folder")
        QFile::setPermissions(dir_->filePath("prog"), readOnly | QFile::ExeOwner | QFile::ExeOther);
    if (how == "file")
        QFile::setPermissions(file, readOnly);
    // Only the target moves to a folder that does not exist. The file in prog stays, and the
    // checks at the end still look at that one.
    if (how == "missing")
        file = dir_->filePath("gone/Rangebok.ini");
    {
        // Root is not held back by permission bits, so the write has to run without that
        // privilege. The block ends the guard before the permissions are restored below.
        rbtest::AsUnprivilegedUser nobody;
        RB_VERIFY_THROWS(EIniFileException, error,
                         TIniFile(file).WriteString("CurrentLang", "CurLang", "EnglishLng"));
        QCOMPARE(error->message(), "Unable to write to " + QDir::toNativeSeparators(file));
    }
    // Gives back write permission, which removing the temporary folder and its contents needs.
    QFile::setPermissions(dir_->filePath("prog"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(rbtest::readFile(dir_->filePath("prog/Rangebok.ini")), before);
    QCOMPARE(QDir(dir_->filePath("prog")).entryList(QDir::Files | QDir::Hidden),
             QStringList{"Rangebok.ini"});
}

void TestIniFile::shortWriteFailsAndLeavesTheFile_data() {
    // Sizes around the 16 KiB a buffered file keeps before it writes.
    QTest::addColumn<int>("size"); // of the file the write makes
    // The size in bytes at which the system stops the file from growing while the write runs.
    QTest::addColumn<int>("limit");
    QTest::newRow("1000 bytes, half fit") << 1000 << 500;
    QTest::newRow("1000 bytes, last byte missing") << 1000 << 999;
    QTest::newRow("1000 bytes, none fit") << 1000 << 0;
    QTest::newRow("16 KiB - 1, last byte missing") << 16383 << 16382;
    QTest::newRow("16 KiB, last byte missing") << 16384 << 16383;
    // The first 16384 bytes fill the buffer exactly and fit within the limit; only the last byte
    // fails, when the remainder is flushed. An error check made before that final flush would miss
    // it.
    QTest::newRow("16 KiB + 1, last byte missing") << 16385 << 16384;
    // 20000 is 16384 + 3616, so the first block is written whole and the second stops partway.
    QTest::newRow("48 KiB, cut in the second 16 KiB") << 49152 << 20000;
}

void TestIniFile::shortWriteFailsAndLeavesTheFile() {
    if (!rbtest::FileSizeLimit::kSupported)
        QSKIP("no file-size limit on this system");
    QFETCH(int, size);
    QFETCH(int, limit);
    const QByteArray head = "[CurrentLang]\nCurLang=EnglishLng\n[EnglishLng]\nC001=";
    // Pads the value so the file has exactly the wanted size, with one byte kept for the final
    // line feed. The head is 51 bytes, so a size of 1000 takes 948 letters: 51 + 948 + 1.
    const QByteArray after = head + QByteArray(size - head.size() - 1, 'x') + "\n";
    QByteArray before = after;
    // RussianLang is one letter longer than EnglishLng, so the old file is one byte larger than
    // size. It is written before the limit applies.
    before.replace("CurLang=EnglishLng", "CurLang=RussianLang");
    rbtest::writeFile(path(), before);
    QString error;
    {
        // The limit lasts only for this block. The error text is carried out of it so that the
        // comparisons and the second write run without the limit.
        const rbtest::FileSizeLimit full(limit);
        error = writeLanguage();
    }
    QCOMPARE(error, "Unable to write to " + QDir::toNativeSeparators(path()));
    QCOMPARE(rbtest::readFile(path()), before);
    QCOMPARE(QDir(dir_->path()).entryList(QDir::Files | QDir::Hidden), QStringList{"Rangebok.ini"});
    // Without the limit the same write goes through.
    QCOMPARE(writeLanguage(), QString());
    QCOMPARE(rbtest::readFile(path()), after);
}

void TestIniFile::writeThatWouldNotReadBackFails_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    // The line feed would end the value at "English" and leave "Lng" as a line of its own.
    QTest::newRow("line feed in the value") << "CurrentLang"
                                            << "CurLang"
                                            << "English\nLng";
    QTest::newRow("carriage return in the value") << "CurrentLang"
                                                  << "CurLang"
                                                  << "English\rLng";
    // Lookups drop blanks around a value, so this one would come back without its first character.
    QTest::newRow("blank at the value's start") << "CurrentLang"
                                                << "CurLang"
                                                << " EnglishLng";
    QTest::newRow("tab at the value's end") << "CurrentLang"
                                            << "CurLang"
                                            << "EnglishLng\t";
    // One character over the limit: a lookup would return the value cut short, so the write is
    // refused instead of storing text that cannot be read in full.
    QTest::newRow("value longer than a lookup gives")
        << "CurrentLang"
        << "CurLang" << QString(TIniFile::kMaxValueLength + 1, u'x');
    QTest::newRow("= in the key") << "CurrentLang"
                                  << "Cur=Lang"
                                  << "EnglishLng";
    QTest::newRow("key read as a comment") << "CurrentLang"
                                           << ";CurLang"
                                           << "EnglishLng";
    // The header would be closed at the first ], giving a section other than the one asked for.
    QTest::newRow("] in the section") << "Current]Lang"
                                      << "CurLang"
                                      << "EnglishLng";
    QTest::newRow("line feed in the section") << "Current\nLang"
                                              << "CurLang"
                                              << "EnglishLng";
    // A lookup with an empty section name finds nothing, so a value stored under it could never be
    // read back.
    QTest::newRow("empty section") << ""
                                   << "CurLang"
                                   << "EnglishLng";
    QTest::newRow("empty key") << "CurrentLang"
                               << ""
                               << "EnglishLng";
}

void TestIniFile::writeThatWouldNotReadBackFails() {
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QByteArray before = rbtest::notesFileText(rbtest::kRussian);
    rbtest::writeFile(path(), before);
    QCOMPARE(writeLanguage(section, key, value),
             "Unable to write to " + QDir::toNativeSeparators(path()));
    QCOMPARE(rbtest::readFile(path()), before);
}

// Runs the tests with a core application only, so no display is needed. The moc output is included
// below because the Q_OBJECT class is declared in this source file and not in a header.
QTEST_GUILESS_MAIN(TestIniFile)
#include "test_inifile.moc"
