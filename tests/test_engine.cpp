// The chart engine: situations and stack depths to chart and note, the
// language read at start (the notes' and the pictures'), and the random
// numbers.

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/StrToInt.h"
#include "core/Tables.h"
#include "engine/uRangebookObject.h"

#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace rb;

// Drives TPockerObject through its public calls and checks the chart name, note, language and
// pictures it gives back. Before each test row, init() puts a notes file in a new temporary
// folder. The test builds an engine on that folder, calls SelectNode, Push or CallOnPush, and
// reads the result from pFileName() and pComment(). The language is settled when the engine is
// constructed, so a test that needs other notes must write them before that. Declaring the
// metatype here lets a PictureLanguage be a column of a data table.
Q_DECLARE_METATYPE(rb::PictureLanguage)

namespace {

// QString compares null and "" as equal, so only isNull() tells this apart from the "empty value"
// row of languageReadOnceAtStart_data().
const QString kNoLanguage; // null: the notes file names no language

QString russianNote(const QString& key) {
    return rbtest::noteText(rbtest::kRussian, key);
}

// Takes the place of a widget: keeps the last picture handed over, and stays null if none comes.
struct RecordingTarget : IPictureTarget {
    QImage picture;
    void setPicture(const QImage& p) override { picture = p; }
};

// Reads the resource directly, past the engine, to give the expected picture. A path that does not
// load leaves a null image. QImage equality also compares the pixel format, so this and loaded()
// both convert to ARGB32.
QImage compiledIn(PictureLanguage language, const QString& chart) {
    QImage picture;
    picture.load(chartResourcePath(language, chart), "PNG");
    return picture.convertToFormat(QImage::Format_ARGB32);
}

QImage loaded(const TPockerObject& engine, const QString& chart) {
    RecordingTarget target;
    engine.LoadPngFromRes(target, chart);
    return target.picture.convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// Qt Test runs the private slots as tests and pairs each one with the slot of the same name ending
// in _data. Helpers such as notesPath() stay outside the slots section so that they are not run as
// tests.
class TestEngine : public QObject {
    Q_OBJECT
private slots:
    void init();
    void startsEmptyWithProgramFolder();
    void everySituationShowsItsChartAndNote_data();
    void everySituationShowsItsChartAndNote();
    void nodesWithoutChartGiveAnEmptyRecord_data();
    void nodesWithoutChartGiveAnEmptyRecord();
    void depthBands_data();
    void depthBands();
    void badDepthTextFailsAndEmptiesTheRecord_data();
    void badDepthTextFailsAndEmptiesTheRecord();
    void integerReading_data();
    void integerReading();
    void languageReadOnceAtStart_data();
    void languageReadOnceAtStart();
    void savingTheLanguageTakesEffectAtNextStart();
    void missingNoteKeepsTheChart();
    void randomNumbersCoverOneToHundred();

private:
    std::unique_ptr<QTemporaryDir> dir_;
    // The engine looks for its notes under exactly this file name, so the spelling has to stay as
    // it is.
    QString notesPath() const { return dir_->filePath("Rangebok.ini"); }
};

// Runs before every test and every data row, and replacing dir_ deletes the previous folder. The
// _data methods run before the init() of their rows, so they must not use dir_.
void TestEngine::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    rbtest::writeFile(notesPath(), rbtest::notesFileText(kNoLanguage));
}

void TestEngine::startsEmptyWithProgramFolder() {
    TPockerObject engine(dir_->path());
    QVERIFY(engine.pFileName().isEmpty());
    QVERIFY(engine.pComment().isEmpty());
    // The engine adds the closing slash; the path it was given has none.
    QCOMPARE(engine.AppPath(), dir_->path() + "/");
    QCOMPARE(engine.Language(), QString("RussianLang"));
}

// Every row of the situation table, and a few rows spelled out, as the
// player's reference lists them.
void TestEngine::everySituationShowsItsChartAndNote_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("note");
    // These expectations come from situationRows(), so an edit to that table changes them too. The
    // literal rows below do not move with it.
    for (const SituationRow& row : situationRows()) {
        QTest::addRow("%d %s", row.id, row.text)
            << row.id << row.text << row.chart << russianNote(row.noteKey);
    }
    QTest::newRow("first isolation") << 1 << "MP"
                                     << "CH1_IL_MP_4BB_1BBN" << russianNote("C002");
    QTest::newRow("raise first in") << 7 << "EP"
                                    << "C1_RFI_EP" << russianNote("C008");
    // The note key cannot be worked out from the id: 1 and 7 take C002 and C008, 42 takes C001,
    // while 47 and 70 take the key of their own number.
    QTest::newRow("limp behind, the first note")
        << 42 << "SB Complite"
        << "CH1_LL_SB_LIMP_VS_LIMPERS" << russianNote("C001");
    QTest::newRow("shared chart") << 47 << "CO vs BB"
                                  << "CH1_C3BET_COVSSBBB3BET" << russianNote("C047");
    QTest::newRow("last") << 70 << "SB 4bet vs BB"
                          << "CH1_4BET_SBVSBB3BET" << russianNote("C070");
}

void TestEngine::everySituationShowsItsChartAndNote() {
    QFETCH(int, id);
    QFETCH(QString, text);
    TPockerObject engine(dir_->path());
    engine.SelectNode({text, id});
    QTEST(engine.pFileName(), "chart");
    QTEST(engine.pComment(), "note");
}

void TestEngine::nodesWithoutChartGiveAnEmptyRecord_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("id");
    QTest::newRow("group") << "RFI" << 0;
    QTest::newRow("subgroup") << "My Position" << 0;
    QTest::newRow("seat node") << "MP" << 0;
    QTest::newRow("leaf without chart") << "EP vs MP" << 0;
    // Ids 1 and 7 do have charts, under "MP" and "EP". The text must match as well, to the letter,
    // case and blanks included.
    QTest::newRow("small letters") << "mp" << 1;
    QTest::newRow("trailing blank") << "MP " << 1;
    QTest::newRow("leading blank") << " EP" << 7;
    QTest::newRow("edited label") << "EP (edited)" << 7;
    QTest::newRow("text of another id") << "CO" << 1;
    // Here the text is right for id 1 but the id lies outside the table, whose last row is 70.
    QTest::newRow("negative id") << "MP" << -1;
    QTest::newRow("id past the table") << "MP" << 71;
}

void TestEngine::nodesWithoutChartGiveAnEmptyRecord() {
    QFETCH(QString, text);
    QFETCH(int, id);
    TPockerObject engine(dir_->path());
    engine.SelectNode({"EP", 7}); // a chart first, so emptying shows
    QVERIFY(!engine.pFileName().isEmpty());
    engine.SelectNode({text, id});
    QVERIFY(engine.pFileName().isEmpty());
    QVERIFY(engine.pComment().isEmpty());
}

void TestEngine::depthBands_data() {
    QTest::addColumn<QString>("depth");
    QTest::addColumn<QString>("band"); // empty: no chart
    QTest::addColumn<QString>("pushKey");
    // Both ends of each band are listed, since the upper bound belongs to the band: 20 still gives
    // VS_20BB and 21 already gives VS_25BB. Anything from 26 up is GEN, and "007" reads as 7.
    const struct {
        const char* depth;
        const char* band;
        const char* key;
    } cases[] = {
        {"2147483647", "GEN", "C051"},
        {"26", "GEN", "C051"},
        {"25", "VS_25BB", "C053"},
        {"21", "VS_25BB", "C053"},
        {"20", "VS_20BB", "C055"},
        {"16", "VS_20BB", "C055"},
        {"15", "VS_15BB", "C057"},
        {"11", "VS_15BB", "C057"},
        {"10", "VS_10BB", "C059"},
        {"6", "VS_10BB", "C059"},
        {"5", "VS_5BB", "C061"},
        {"1", "VS_5BB", "C061"},
        {"007", "VS_10BB", "C059"},
        {"0", "", ""},
        {"000", "", ""},
        {"-1", "", ""},
        {"-2147483648", "", ""},
    };
    for (const auto& c : cases)
        QTest::newRow(c.depth) << c.depth << c.band << c.key;
}

void TestEngine::depthBands() {
    QFETCH(QString, depth);
    QFETCH(QString, band);
    QFETCH(QString, pushKey);
    TPockerObject engine(dir_->path());
    engine.SelectNode({"EP", 7});
    engine.Push(depth);
    // Zero and negative depths are valid integers, so neither call throws; the chart selected
    // above is cleared instead.
    if (band.isEmpty()) {
        QVERIFY(engine.pFileName().isEmpty());
        QVERIFY(engine.pComment().isEmpty());
        engine.CallOnPush(depth);
        QVERIFY(engine.pFileName().isEmpty());
        return;
    }
    QCOMPARE(engine.pFileName(), "CH1_PUSH_PUSH_" + band);
    QCOMPARE(engine.pComment(), russianNote(pushKey));
    // The call chart of the same band, with the next note key.
    engine.CallOnPush(depth);
    QCOMPARE(engine.pFileName(), "CH1_CP_CALL_" + band);
    // For example "C051" loses its letter, 51 becomes 52, and padding to three digits gives
    // "C052".
    const int callKey = pushKey.mid(1).toInt() + 1;
    QCOMPARE(engine.pComment(), russianNote(QString("C%1").arg(callKey, 3, 10, QChar('0'))));
}

void TestEngine::badDepthTextFailsAndEmptiesTheRecord_data() {
    QTest::addColumn<QString>("depth");
    QTest::newRow("empty") << "";
    // The limits are those of a 32-bit int: 2147483647 is accepted in depthBands_data(), one more
    // is refused.
    QTest::newRow("one past the largest") << "2147483648";
    QTest::newRow("far too large") << "99999999999999999999";
    QTest::newRow("one below the smallest") << "-2147483649";
    QTest::newRow("letters") << "abc";
    QTest::newRow("trailing junk") << "20bb";
    QTest::newRow("decimal point") << "12.5";
    QTest::newRow("blank") << " 20";
    QTest::newRow("hex") << "0x10";
    QTest::newRow("sign only") << "-";
}

void TestEngine::badDepthTextFailsAndEmptiesTheRecord() {
    QFETCH(QString, depth);
    // A new engine for each call, so that CallOnPush also starts from a filled record and its
    // clearing can be seen.
    for (const bool push : {true, false}) {
        TPockerObject engine(dir_->path());
        engine.SelectNode({"EP", 7});
        RB_VERIFY_THROWS(EConvertError, error,
                         push ? engine.Push(depth) : engine.CallOnPush(depth));
        // The message quotes the text as typed, without trimming, so " 20" keeps its blank inside
        // the quotes. The record must be empty even though the call ended in an exception.
        QCOMPARE(error->message(), QString("'%1' is not a valid integer value").arg(depth));
        QVERIFY(engine.pFileName().isEmpty());
        QVERIFY(engine.pComment().isEmpty());
    }
}

// What the depth field's reading accepts: decimal digits with an optional
// sign and leading zeros; no blanks, no hexadecimal.
void TestEngine::integerReading_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<int>("value");
    QTest::newRow("leading zeros") << "007" << true << 7;
    QTest::newRow("plus sign") << "+15" << true << 15;
    QTest::newRow("minus sign") << "-15" << true << -15;
    QTest::newRow("largest") << "2147483647" << true << INT_MAX;
    QTest::newRow("smallest") << "-2147483648" << true << INT_MIN;
    // The number of digits does not decide overflow: 22 characters are accepted here because the
    // value is only 25.
    QTest::newRow("many zeros") << "0000000000000000000025" << true << 25;
    QTest::newRow("trailing blank") << "25 " << false << 0;
    QTest::newRow("dollar hex") << "$19" << false << 0;
    // These are digits to Unicode, but only 0 to 9 count.
    QTest::newRow("arabic digits") << QString::fromUtf8("٢٥") << false << 0;
    QTest::newRow("double sign") << "--5" << false << 0;
}

void TestEngine::integerReading() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        // For an invalid row StrToInt throws before its value is compared, so the 0 in that column
        // is only a filler. Should it return 0 instead, the comparison would pass and the next
        // check would fail the row.
        QCOMPARE(StrToInt(text), value);
        QVERIFY(valid);
    } catch (const EConvertError&) {
        QVERIFY(!valid);
    }
}

// The pictures follow the notes: English with the English notes, Russian
// (the pictures the program has always shown) with any other.
void TestEngine::languageReadOnceAtStart_data() {
    QTest::addColumn<QString>("curLang"); // null: no such key
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("note"); // of "EP" under RFI, key C008
    QTest::addColumn<PictureLanguage>("pictures");
    const QString russian = russianNote("C008");
    const QString english = rbtest::noteText(rbtest::kEnglish, "C008");
    const PictureLanguage ru = PictureLanguage::Russian, en = PictureLanguage::English;
    QTest::newRow("no key") << kNoLanguage << "RussianLang" << russian << ru;
    QTest::newRow("english") << "EnglishLng"
                             << "EnglishLng" << english << en;
    QTest::newRow("russian") << "RussianLang"
                             << "RussianLang" << russian << ru;
    // Language() gives the text back as it was stored, while the choice of notes and pictures
    // ignores letter case.
    QTest::newRow("other letter case") << "englishlng"
                                       << "englishlng" << english << en;
    QTest::newRow("russian, other letter case") << "RUSSIANLANG"
                                                << "RUSSIANLANG" << russian << ru;
    // An empty value is not a missing key: the missing key falls back to "RussianLang" and its
    // notes, the empty one stays empty and finds no note.
    QTest::newRow("empty value") << ""
                                 << ""
                                 << "" << ru;
    QTest::newRow("unknown section") << "German"
                                     << "German"
                                     << "" << ru;
    QTest::newRow("English, misspelt") << "EnglishLang"
                                       << "EnglishLang"
                                       << "" << ru;
}

void TestEngine::languageReadOnceAtStart() {
    QFETCH(QString, curLang);
    QFETCH(PictureLanguage, pictures);
    // Replaces the file from init(), and must come before the engine is built, which reads the
    // language only then.
    rbtest::writeFile(notesPath(), rbtest::notesFileText(curLang));
    TPockerObject engine(dir_->path());
    QTEST(engine.Language(), "language");
    engine.SelectNode({"EP", 7});
    QCOMPARE(engine.pFileName(), QString("C1_RFI_EP"));
    QTEST(engine.pComment(), "note");
    QCOMPARE(engine.pictureLanguage(), pictures);
    QCOMPARE(TPockerObject::pictureLanguageFor(curLang), pictures);
    // The picture of that language loads, by the chart's own name.
    const QImage shown = loaded(engine, engine.pFileName());
    QCOMPARE(shown, compiledIn(pictures, "C1_RFI_EP"));
    const PictureLanguage other =
        pictures == PictureLanguage::English ? PictureLanguage::Russian : PictureLanguage::English;
    // Proves that the two languages have different pictures. It also catches both loads failing,
    // because two null images would have passed as equal above.
    QVERIFY(shown != compiledIn(other, "C1_RFI_EP"));
}

void TestEngine::savingTheLanguageTakesEffectAtNextStart() {
    // Without a notes file the engine still starts, with the default language and empty notes. It
    // also means that the file compared below holds nothing but the saved key.
    QFile::remove(notesPath());
    TPockerObject engine(dir_->path());
    QCOMPARE(engine.Language(), QString("RussianLang"));
    engine.SelectNode({"EP", 7});
    QVERIFY(engine.pComment().isEmpty());
    engine.SaveToIniFile("CurrentLang", "CurLang", "EnglishLng");
    QCOMPARE(engine.Language(), QString("RussianLang"));
    QCOMPARE(engine.pictureLanguage(), PictureLanguage::Russian);
    QCOMPARE(loaded(engine, "C1_RFI_EP"), compiledIn(PictureLanguage::Russian, "C1_RFI_EP"));
    // The new value is already in the file, though the running engine keeps its old language; "x"
    // would come back if the key were not found.
    QCOMPARE(engine.LoadFromIniFile("CurrentLang", "CurLang", "x"), QString("EnglishLng"));
    QCOMPARE(rbtest::readFile(notesPath()).trimmed(),
             QByteArray("[CurrentLang]\nCurLang=EnglishLng"));
    const TPockerObject next(dir_->path());
    QCOMPARE(next.Language(), QString("EnglishLng"));
    QCOMPARE(next.pictureLanguage(), PictureLanguage::English);
    QCOMPARE(loaded(next, "C1_RFI_EP"), compiledIn(PictureLanguage::English, "C1_RFI_EP"));
}

void TestEngine::missingNoteKeepsTheChart() {
    // With no language key the engine reads [RussianLang]. "EP" needs C008, which is absent, while
    // "MP" with id 8 needs C009, which is there.
    rbtest::writeFile(notesPath(), "[RussianLang]\nC009=only this one\n");
    TPockerObject engine(dir_->path());
    engine.SelectNode({"EP", 7});
    QCOMPARE(engine.pFileName(), QString("C1_RFI_EP"));
    QVERIFY(engine.pComment().isEmpty());
    engine.SelectNode({"MP", 8});
    QCOMPARE(engine.pComment(), QString("only this one"));
}

void TestEngine::randomNumbersCoverOneToHundred() {
    TPockerObject engine(dir_->path());
    // One slot more than the range, so a number indexes its own count and slot 0 stays unused. The
    // range check must come before the increment, or a bad number would write outside the array.
    std::array<int, 101> seen{};
    for (int i = 0; i < 10000; ++i) {
        const int n = engine.RndNum();
        QVERIFY2(n >= 1 && n <= 100, qPrintable(QString::number(n)));
        ++seen[n];
    }
    QVERIFY(seen[1] > 0);
    QVERIFY(seen[100] > 0);
    // Uniform enough that no value is missing or hogs the draws.
    for (int n = 1; n <= 100; ++n)
        QVERIFY2(seen[n] > 30 && seen[n] < 200, qPrintable(QString::number(n)));
}

// No QGuiApplication is created, so the picture helpers must stay with QImage; QPixmap would need
// one.
QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
