// The shipped notes file: every chart has a one-line note in both languages,
// and the notes and the language command survive other editors' ways of
// saving it.

#include "TestSupport.h"
#include "core/IniFile.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

namespace {

// Guards the text of the shipped notes and the way TIniFile reads and changes them. Keys are
// counted over the raw lines, wording is checked through the reader, and copies saved in other
// encodings and line ends are changed and then compared byte for byte. A note is addressed by
// section and by a key from key(), C001 to C070. savedAs() makes both the copy to be changed and
// the bytes expected afterwards. The shipped file is read and never written; changes go to a copy
// in a temporary folder.
const QString kNotesPath = QStringLiteral(RB_SOURCE_DIR "/data/Rangebok.ini");

// Pads the number with zeros to three digits: key(7) gives C007 and key(70) gives C070.
QString key(int k) {
    return QStringLiteral("C%1").arg(k, 3, 10, QChar(u'0'));
}

// The file as another editor saves it.
QByteArray savedAs(QByteArray utf8, const QString& how) {
    // The byte order is taken from the end of the name, BE for big-endian. The names are those of
    // the rows in savedByAnotherEditor_data() and must match them exactly.
    if (how == "UTF-16 LE" || how == "UTF-16 BE")
        return rbtest::utf16File(QString::fromUtf8(utf8), how.endsWith("BE"));
    // The input must have bare \n line ends; a \r\n already there would become \r\r\n. The array
    // was passed by value, so the caller's bytes stay as they were.
    if (how == "Windows line ends")
        return utf8.replace("\n", "\r\n");
    if (how == "old-Mac line ends")
        return utf8.replace("\n", "\r");
    // Puts the UTF-8 byte-order mark in front. Any name not matched above ends here too, so a
    // misspelt row name would test this case and not its own.
    return "\xEF\xBB\xBF" + utf8;
}

// One letter from U+0400 to U+04FF is enough. A Russian note may therefore hold Latin hand names,
// while an English note fails on a single Cyrillic letter, even one that looks Latin.
bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

} // namespace

// The slots share no state: each opens the shipped file itself, so they can be run singly and in
// any order.
class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void languageIsLeftToTheFirstStart();
    void everyKeyOnceInEachLanguage_data();
    void everyKeyOnceInEachLanguage();
    void agreedWording_data();
    void agreedWording();
    void savedByAnotherEditor_data();
    void savedByAnotherEditor();

private:
    // Every note of `copy` reads as in the shipped file.
    void sameNotesAsShipped(const TIniFile& copy);
};

// The shipped notes choose no language: a first start takes the desktop's.
void TestNotes::languageIsLeftToTheFirstStart() {
    const TIniFile notes(kNotesPath);
    // ReadString() gives back its third argument when the key is absent, so "none" stands for no
    // choice of language.
    QCOMPARE(notes.ReadString("CurrentLang", "CurLang", "none"), QString("none"));
}

void TestNotes::everyKeyOnceInEachLanguage_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("russian");
    QTest::newRow("RussianLang") << "RussianLang" << true;
    QTest::newRow("EnglishLng") << "EnglishLng" << false;
}

// The raw pass counts the keys, the second pass reads each note as the program does. A total of 70
// different keys and a count of 1 for each of C001 to C070 together rule out missing, doubled and
// extra keys.
void TestNotes::everyKeyOnceInEachLanguage() {
    QFETCH(QString, section);
    QFETCH(bool, russian);
    // Read the raw lines, so a key given twice or a value split over
    // lines cannot hide behind the reader.
    const QStringList lines = QString::fromUtf8(rbtest::readFile(kNotesPath)).split('\n');
    QMap<QString, int> count;
    QString current;
    for (QString line : lines) {
        // Trimming also removes a \r left by splitting Windows line ends at \n.
        line = line.trimmed();
        if (line.startsWith('[')) {
            // Takes off the two brackets: [RussianLang] has 13 characters, and the 11 from index 1
            // are RussianLang.
            current = line.mid(1, line.size() - 2);
            continue;
        }
        if (current != section || line.isEmpty() || line.startsWith(';'))
            continue;
        const qsizetype eq = line.indexOf('=');
        // The index is -1 when there is no equals sign, as in the second half of a note broken
        // over two lines, and 0 when the key is empty. Both fail.
        QVERIFY2(eq > 0, qPrintable("not a key line: " + line));
        ++count[line.left(eq).trimmed()];
    }
    QCOMPARE(count.size(), 70);
    const TIniFile notes(kNotesPath);
    for (int k = 1; k <= 70; ++k) {
        // value() gives 0 for a key that was not seen, so a missing key fails here just as a
        // doubled one does.
        QCOMPARE(count.value(key(k)), 1);
        const QString note = notes.ReadString(section, key(k), QString());
        QVERIFY2(note.trimmed().size() >= 20, qPrintable(section + " " + key(k) + ": " + note));
        QVERIFY2(note.size() < TIniFile::kMaxValueLength, qPrintable(key(k)));
        // The comparison works both ways: a Russian note without Cyrillic letters fails, and so
        // does an English note with one.
        QVERIFY2(hasCyrillic(note) == russian, qPrintable(section + " " + key(k) + ": " + note));
    }
}

// Wording the notes once got wrong: no note of the language matches the
// wrong pattern, and the note named holds the agreed wording.
void TestNotes::agreedWording_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("noteKey");
    QTest::addColumn<QString>("wrong");
    QTest::addColumn<QString>("right");
    // The wrong wording is a regular expression tried on all the notes of the section. The right
    // wording is plain text looked for in the note of key k alone.
    const auto ru = [](const char* name, const char* k, const char* wrong, const char* right) {
        QTest::newRow(name) << "RussianLang" << k << QString::fromUtf8(wrong)
                            << QString::fromUtf8(right);
    };
    const auto en = [](const char* name, const char* k, const char* wrong, const char* right) {
        QTest::newRow(name) << "EnglishLng" << k << QString(wrong) << QString(right);
    };
    ru("value", "C002", "велью", "вэлью");
    ru("offsuit broadways", "C001", "связные бродвеи", "разномастные бродвеи");
    ru("position all hand", "C011", "позиция всю раздачу", "в позиции всю раздачу");
    ru("iso-raise", "C004", "изолейт", "изо-рейз");
    ru("hands at 50%", "C013", "Руки на \\d+%", "Руки с частотой 50%");
    // The class [^.;] keeps the match inside one clause: an "опен" before a full stop or semicolon
    // does not join with a "на 3" after it.
    ru("open to", "C008", "[Оо]пен[^.;]* на \\d", "опен с EP до 2.5bb");
    ru("empty chart", "C022", "пустой специально", "чарт пуст намеренно");
    // The pattern needs the phrase twice in one note, so the single use that the last column asks
    // for does not match it.
    ru("3-bet or fold once", "C019", "3-бет или фолд.*3-бет или фолд", "3-бет или фолд");
    ru("mix clause in full", "C061", "на \\d+% — при", "пуш при числе 1–16");
    en("offsuit broadways", "C001", "connected broadways", "offsuit broadways");
    en("position for the whole hand", "C011", "position all hand", "position for the whole hand");
    en("comma splice", "C022", "at all, the chart", "no flats at all. The chart");
    en("3-bet or fold once", "C019", "3-bet or fold.*3-bet or fold", "3-bet or fold");
    en("mix clause in full", "C061", "at \\d+% at", "shove when the number is 1-16");
}

void TestNotes::agreedWording() {
    QFETCH(QString, section);
    QFETCH(QString, noteKey);
    QFETCH(QString, wrong);
    QFETCH(QString, right);
    const QRegularExpression pattern(wrong);
    // An invalid expression matches nothing, so without this check a typing error in a pattern
    // would let every note pass.
    QVERIFY(pattern.isValid());
    const TIniFile notes(kNotesPath);
    for (int k = 1; k <= 70; ++k) {
        const QString note = notes.ReadString(section, key(k), QString());
        QVERIFY2(!note.contains(pattern), qPrintable(key(k) + ": " + note));
    }
    const QString note = notes.ReadString(section, noteKey, QString());
    QVERIFY2(note.contains(right, Qt::CaseInsensitive), qPrintable(noteKey + ": " + note));
}

void TestNotes::sameNotesAsShipped(const TIniFile& copy) {
    const TIniFile shipped(kNotesPath);
    for (const char* section : {"RussianLang", "EnglishLng"}) {
        // A key lost from the copy reads as "missing" and so differs from the shipped note.
        for (int k = 1; k <= 70; ++k)
            QCOMPARE(copy.ReadString(section, key(k), "missing"),
                     shipped.ReadString(section, key(k), "missing"));
    }
}

void TestNotes::savedByAnotherEditor_data() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"UTF-16 LE", "UTF-16 BE", "Windows line ends", "old-Mac line ends",
                            "UTF-8 byte-order mark"})
        QTest::newRow(how) << how;
}

// The shipped text is saved in the editor's way, changed through WriteString(), and compared with
// the changed text saved in that same way. A switch of encoding, line ends or byte-order mark, or
// a touch on any other line, shows as a difference in bytes.
void TestNotes::savedByAnotherEditor() {
    QFETCH(QString, how);
    // A player's copy, its language chosen.
    const QByteArray shipped =
        rbtest::readFile(kNotesPath)
            .replace("[CurrentLang]\n", "[CurrentLang]\nCurLang=RussianLang\n");
    QTemporaryDir dir;
    const QString path = dir.filePath("Rangebok.ini");
    // The language line was put in before the conversion, because a search for these bytes would
    // find nothing in UTF-16.
    rbtest::writeFile(path, savedAs(shipped, how));
    TIniFile copy(path);
    sameNotesAsShipped(copy);
    // A failed QCOMPARE leaves only the function it stands in, so the caller has to ask and stop
    // by itself.
    if (QTest::currentTestFailed())
        return;
    // This also shows that the replace() above found its section line; otherwise the result would
    // be empty.
    QCOMPARE(copy.ReadString("CurrentLang", "CurLang", ""), QString("RussianLang"));
    copy.WriteString("CurrentLang", "CurLang", "EnglishLng");
    // The language line changed, in the editor's own way of saving; nothing else.
    QByteArray expected = shipped;
    expected.replace("CurLang=RussianLang", "CurLang=EnglishLng");
    QCOMPARE(rbtest::readFile(path), savedAs(expected, how));
    // The same object must give the new value at once, without being opened again.
    QCOMPARE(copy.ReadString("CurrentLang", "CurLang", ""), QString("EnglishLng"));
    sameNotesAsShipped(copy);
}

// These tests touch files and text alone, so a QCoreApplication is enough and no display is
// needed.
QTEST_GUILESS_MAIN(TestNotes)
#include "test_notes.moc"
