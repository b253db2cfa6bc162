// The shipped notes file: every chart has a one-line note in both languages.

#include "TestSupport.h"
#include "core/IniFile.h"

#include <QRegularExpression>
#include <QtTest>

using namespace rb;

namespace {

const QString kNotesPath = QStringLiteral(RB_SOURCE_DIR "/data/Rangebok.ini");

QString key(int k) {
    return QStringLiteral("C%1").arg(k, 3, 10, QChar(u'0'));
}

bool hasCyrillic(const QString& text) {
    static const QRegularExpression cyrillic(QStringLiteral("[\\x{0400}-\\x{04FF}]"));
    return text.contains(cyrillic);
}

} // namespace

class TestNotes : public QObject {
    Q_OBJECT
private slots:
    void languageIsRussianByDefault();
    void everyKeyOnceInEachLanguage_data();
    void everyKeyOnceInEachLanguage();
};

void TestNotes::languageIsRussianByDefault() {
    QCOMPARE(TIniFile(kNotesPath).ReadString("CurrentLang", "CurLang", ""), QString("RussianLang"));
}

void TestNotes::everyKeyOnceInEachLanguage_data() {
    QTest::addColumn<QString>("section");
    QTest::addColumn<bool>("russian");
    QTest::newRow("RussianLang") << "RussianLang" << true;
    QTest::newRow("EnglishLng") << "EnglishLng" << false;
}

void TestNotes::everyKeyOnceInEachLanguage() {
    QFETCH(QString, section);
    QFETCH(bool, russian);
    // Read the raw lines, so a key given twice or a value split over
    // lines cannot hide behind the reader.
    const QStringList lines = QString::fromUtf8(rbtest::readFile(kNotesPath)).split('\n');
    QMap<QString, int> count;
    QString current;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith('[')) {
            current = line.mid(1, line.size() - 2);
            continue;
        }
        if (current != section || line.isEmpty() || line.startsWith(';'))
            continue;
        const qsizetype eq = line.indexOf('=');
        QVERIFY2(eq > 0, qPrintable("not a key line: " + line));
        ++count[line.left(eq).trimmed()];
    }
    QCOMPARE(count.size(), 70);
    const TIniFile notes(kNotesPath);
    for (int k = 1; k <= 70; ++k) {
        QCOMPARE(count.value(key(k)), 1);
        const QString note = notes.ReadString(section, key(k), QString());
        QVERIFY2(note.trimmed().size() >= 20, qPrintable(section + " " + key(k) + ": " + note));
        QVERIFY2(note.size() < TIniFile::kMaxValueLength, qPrintable(key(k)));
        QVERIFY2(hasCyrillic(note) == russian, qPrintable(section + " " + key(k) + ": " + note));
    }
}

QTEST_GUILESS_MAIN(TestNotes)
#include "test_notes.moc"
