// The chart engine: situations and stack depths to chart and note, the
// language read at start, and the random numbers.

#include "TestSupport.h"
#include "core/Errors.h"
#include "core/StrToInt.h"
#include "core/uRangebookObject.h"

#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace rb;

namespace {

struct Row {
    int id;
    const char* text;
    const char* chart;
    const char* key;
};

// The situations with a chart, as the player's reference lists them.
const Row kRows[] = {
    {1, "MP", "CH1_IL_MP_4BB_1BBN", "C002"},
    {2, "CO", "CH1_IL_CO_4BB_1BBN", "C003"},
    {3, "BU", "CH1_IL_BU_4BB_1BBN", "C004"},
    {4, "SB", "CH1_IL_SB_5BB_1BBN", "C005"},
    {5, "BB", "CH1_IL_BB_ISO_OOP_5BB_1BBN", "C006"},
    {6, "BB vs SB limper", "CH1_IL_BBVSSB_5BB", "C007"},
    {7, "EP", "C1_RFI_EP", "C008"},
    {8, "MP", "C1_RFI_MP", "C009"},
    {9, "CO", "C1_RFI_CO", "C010"},
    {10, "BU", "C1_RFI_BU", "C011"},
    {11, "SB", "C1_RFI_SB", "C012"},
    {12, "MP vs EP", "CH1_CC_MPVSEP", "C013"},
    {13, "CO vs EP", "CH1_CC_COVSEP", "C014"},
    {14, "CO vs MP", "CH1_CC_COVSMP", "C015"},
    {15, "BU vs EP", "CH1_CC_BUVSEP", "C016"},
    {16, "BU vs MP", "CH1_CC_BUVSMP", "C017"},
    {17, "BU vs CO", "CH1_CC_BUVSCO", "C018"},
    {18, "SB vs EP", "CH1_CC_SBVSEP", "C019"},
    {19, "SB vs MP", "CH1_CC_SBVSMP", "C020"},
    {20, "SB vs CO", "CH1_CC_SBVSCO", "C021"},
    {21, "SB vs BU", "CH1_CC_SBVSBU", "C022"},
    {22, "BB vs EP", "CH1_CC_BBVSEP", "C023"},
    {23, "BB vs MP", "CH1_CC_BBVSMP", "C024"},
    {24, "BB vs CO", "CH1_CC_BBVSCO", "C025"},
    {25, "BB vs BU", "CH1_CC_BBVSBU", "C026"},
    {26, "BB vs SB", "CH1_CC_BBVSSB", "C027"},
    {27, "MP 3bet vs EP", "CH1_3BET_MPVSEP", "C028"},
    {28, "CO 3bet vs EP", "CH1_3BET_COVSEP", "C029"},
    {29, "CO 3bet vs MP", "CH1_3BET_COVSMP", "C030"},
    {30, "BU 3bet vs EP", "CH1_3BET_BUVSEP", "C031"},
    {31, "BU 3bet vs MP", "CH1_3BET_BUVSMP", "C032"},
    {32, "BU 3bet vs CO", "CH1_3BET_BUVSCO", "C033"},
    {33, "SB 3bet vs EP", "CH1_3BET_SBVSEP", "C034"},
    {34, "SB 3bet vs MP", "CH1_3BET_SBVSMP", "C035"},
    {35, "SB 3bet vs CO", "CH1_3BET_SBVSCO", "C036"},
    {36, "SB 3bet vs BU", "CH1_3BET_SBVSBU", "C037"},
    {37, "BB 3bet vs EP", "CH1_3BET_BBVSEP", "C038"},
    {38, "BB 3bet vs MP", "CH1_3BET_BBVSMP", "C039"},
    {39, "BB 3bet vs CO", "CH1_3BET_BBVSCO", "C040"},
    {40, "BB 3bet vs BU", "CH1_3BET_BBVSBU", "C041"},
    {41, "BB 3bet vs SB", "CH1_3BET_BBVSSB", "C042"},
    {42, "SB Complite", "CH1_LL_SB_LIMP_VS_LIMPERS", "C001"},
    {43, "EP vs BU", "CH1_C3BET_EPVSBU3BET", "C043"},
    {44, "MP vs CO", "CH1_C3BET_MPVSCO3BET", "C044"},
    {45, "CO vs BU", "CH1_C3BET_COVSBU3BET", "C045"},
    {46, "CO vs SB", "CH1_C3BET_COVSSBBB3BET", "C046"},
    {47, "CO vs BB", "CH1_C3BET_COVSSBBB3BET", "C047"},
    {48, "BU vs SB", "CH1_C3BET_BUVS3BET", "C048"},
    {49, "BU vs BB", "CH1_C3BET_BUVS3BET", "C049"},
    {50, "SB vs BB", "CH1_C3BET_SBVSBB", "C050"},
    {51, "Push", "CH1_PUSH_PUSH_GEN", "C051"},
    {52, "Call", "CH1_CP_CALL_GEN", "C052"},
    {53, "Push", "CH1_PUSH_PUSH_VS_25BB", "C053"},
    {54, "Call", "CH1_CP_CALL_VS_25BB", "C054"},
    {55, "Push", "CH1_PUSH_PUSH_VS_20BB", "C055"},
    {56, "Call", "CH1_CP_CALL_VS_20BB", "C056"},
    {57, "Push", "CH1_PUSH_PUSH_VS_15BB", "C057"},
    {58, "Call", "CH1_CP_CALL_VS_15BB", "C058"},
    {59, "Push", "CH1_PUSH_PUSH_VS_10BB", "C059"},
    {60, "Call", "CH1_CP_CALL_VS_10BB", "C060"},
    {61, "Push", "CH1_PUSH_PUSH_VS_5BB", "C061"},
    {62, "Call", "CH1_CP_CALL_VS_5BB", "C062"},
    {63, "EP 4bet vs BU", "CH1_4BET_EP4BETVSBU3BET", "C063"},
    {64, "MP 4bet vs CO", "CH1_4BET_MP4BETVSCO3BET", "C064"},
    {65, "MP 4bet vs BU", "CH1_4BET_MPVSBU3BET", "C065"},
    {66, "MP 4bet vs SB-BB", "CH1_4BET_MPVSSBBB", "C066"},
    {67, "CO 4bet vs BU", "CH1_4BET_CO4BETVSBU3BET", "C067"},
    {68, "CO 4bet vs SB-BB", "CH1_4BET_CO4BETVSSBBB3BET", "C068"},
    {69, "BU 4bet vs SB-BB", "CH1_4BET_BU4BET", "C069"},
    {70, "SB 4bet vs BB", "CH1_4BET_SBVSBB3BET", "C070"},
};

// A notes file whose note for key K reads "<lang> K".
QByteArray notesFixture(const QByteArray& curLang) {
    QByteArray text;
    if (!curLang.isNull())
        text += "[CurrentLang]\nCurLang=" + curLang + "\n";
    for (const char* lang : {"RussianLang", "EnglishLng"}) {
        text += QByteArray("[") + lang + "]\n";
        for (int k = 1; k <= 70; ++k) {
            const QByteArray key = "C" + QByteArray::number(k).rightJustified(3, '0');
            text += key + "=" + QByteArray(lang).left(2) + " " + key + "\n";
        }
    }
    return text;
}

} // namespace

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
    QString notesPath() const { return dir_->filePath("Rangebok.ini"); }
};

void TestEngine::init() {
    dir_ = std::make_unique<QTemporaryDir>();
    rbtest::writeFile(notesPath(), notesFixture(QByteArray()));
}

void TestEngine::startsEmptyWithProgramFolder() {
    TPockerObject engine(dir_->path());
    QVERIFY(engine.pFileName().isEmpty());
    QVERIFY(engine.pComment().isEmpty());
    QCOMPARE(engine.AppPath(), dir_->path() + "/");
    QCOMPARE(engine.Language(), QString("RussianLang"));
}

void TestEngine::everySituationShowsItsChartAndNote_data() {
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("note");
    for (const Row& row : kRows) {
        QTest::addRow("%d %s", row.id, row.text)
            << row.id << row.text << row.chart << QString("Ru %1").arg(row.key);
    }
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
    QTest::newRow("small letters") << "mp" << 1;
    QTest::newRow("trailing blank") << "MP " << 1;
    QTest::newRow("leading blank") << " EP" << 7;
    QTest::newRow("edited label") << "EP (edited)" << 7;
    QTest::newRow("text of another id") << "CO" << 1;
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
    if (band.isEmpty()) {
        QVERIFY(engine.pFileName().isEmpty());
        QVERIFY(engine.pComment().isEmpty());
        engine.CallOnPush(depth);
        QVERIFY(engine.pFileName().isEmpty());
        return;
    }
    QCOMPARE(engine.pFileName(), "CH1_PUSH_PUSH_" + band);
    QCOMPARE(engine.pComment(), "Ru " + pushKey);
    // The call chart of the same band, with the next note key.
    engine.CallOnPush(depth);
    QCOMPARE(engine.pFileName(), "CH1_CP_CALL_" + band);
    const int callKey = pushKey.mid(1).toInt() + 1;
    QCOMPARE(engine.pComment(), QString("Ru C%1").arg(callKey, 3, 10, QChar('0')));
}

void TestEngine::badDepthTextFailsAndEmptiesTheRecord_data() {
    QTest::addColumn<QString>("depth");
    QTest::newRow("empty") << "";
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
    for (const bool push : {true, false}) {
        TPockerObject engine(dir_->path());
        engine.SelectNode({"EP", 7});
        try {
            push ? engine.Push(depth) : engine.CallOnPush(depth);
            QFAIL("no error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.message(), QString("'%1' is not a valid integer value").arg(depth));
        }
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
    QTest::newRow("many zeros") << "0000000000000000000025" << true << 25;
    QTest::newRow("trailing blank") << "25 " << false << 0;
    QTest::newRow("dollar hex") << "$19" << false << 0;
    QTest::newRow("arabic digits") << QString::fromUtf8("٢٥") << false << 0;
    QTest::newRow("double sign") << "--5" << false << 0;
}

void TestEngine::integerReading() {
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(int, value);
    try {
        QCOMPARE(StrToInt(text), value);
        QVERIFY(valid);
    } catch (const EConvertError&) {
        QVERIFY(!valid);
    }
}

void TestEngine::languageReadOnceAtStart_data() {
    QTest::addColumn<QByteArray>("curLang"); // null: no such key
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("note"); // of "EP" under RFI, key C008
    QTest::newRow("no key") << QByteArray() << "RussianLang"
                            << "Ru C008";
    QTest::newRow("english") << QByteArray("EnglishLng") << "EnglishLng"
                             << "En C008";
    QTest::newRow("russian") << QByteArray("RussianLang") << "RussianLang"
                             << "Ru C008";
    QTest::newRow("other letter case") << QByteArray("englishlng") << "englishlng"
                                       << "En C008";
    QTest::newRow("empty value") << QByteArray("") << ""
                                 << "";
    QTest::newRow("unknown section") << QByteArray("German") << "German"
                                     << "";
}

void TestEngine::languageReadOnceAtStart() {
    QFETCH(QByteArray, curLang);
    rbtest::writeFile(notesPath(), notesFixture(curLang));
    TPockerObject engine(dir_->path());
    QTEST(engine.Language(), "language");
    engine.SelectNode({"EP", 7});
    QCOMPARE(engine.pFileName(), QString("C1_RFI_EP"));
    QTEST(engine.pComment(), "note");
}

void TestEngine::savingTheLanguageTakesEffectAtNextStart() {
    QFile::remove(notesPath());
    TPockerObject engine(dir_->path());
    QCOMPARE(engine.Language(), QString("RussianLang"));
    engine.SelectNode({"EP", 7});
    QVERIFY(engine.pComment().isEmpty());
    engine.SaveToIniFile("CurrentLang", "CurLang", "EnglishLng");
    QCOMPARE(engine.Language(), QString("RussianLang"));
    QCOMPARE(engine.LoadFromIniFile("CurrentLang", "CurLang", "x"), QString("EnglishLng"));
    QCOMPARE(rbtest::readFile(notesPath()).trimmed(),
             QByteArray("[CurrentLang]\nCurLang=EnglishLng"));
    QCOMPARE(TPockerObject(dir_->path()).Language(), QString("EnglishLng"));
}

void TestEngine::missingNoteKeepsTheChart() {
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

QTEST_GUILESS_MAIN(TestEngine)
#include "test_engine.moc"
