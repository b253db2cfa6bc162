// Range notation: hand classes, spans, pluses, frequencies, bad tokens and
// the range data file format.

#include "TestSupport.h"
#include "hands/HandRange.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QtTest>

using namespace rb;

// Checks range notation from single tokens up to a whole range file. Qt Test runs each private
// slot as a test; one with a matching _data slot runs once per row of that table and reads the
// row's columns by name, so column names must agree in both. The early tables fix the grid of hand
// classes, which later ones build on: combo totals, the classes a range expands to, then the
// tokens it rejects. The last tests feed file text to the parser and compare the entries or the
// exact error message.
class TestHandRange : public QObject {
    Q_OBJECT
private slots:
    void gridLayout_data();
    void gridLayout();
    void notations_data();
    void notations();
    void expandsToTheRightClasses_data();
    void expandsToTheRightClasses();
    void badTokens_data();
    void badTokens();
    void rangeFile();
    void rangeFileErrors_data();
    void rangeFileErrors();
};

// Rows and columns run from ace (0) down to deuce (12). Suited hands lie above the diagonal,
// offsuit ones below it: AKs is row 0, column 1, and AKo is row 1, column 0.
void TestHandRange::gridLayout_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("combos");
    QTest::newRow("AA") << "AA" << 0 << 0 << 6;
    QTest::newRow("AKs") << "AKs" << 0 << 1 << 4;
    QTest::newRow("AKo") << "AKo" << 1 << 0 << 12;
    QTest::newRow("72o") << "72o" << 12 << 7 << 12;
    QTest::newRow("32s") << "32s" << 11 << 12 << 4;
    QTest::newRow("22") << "22" << 12 << 12 << 6;
}

void TestHandRange::gridLayout() {
    QFETCH(QString, name);
    QFETCH(int, row);
    QFETCH(int, col);
    const int index = handIndexByName(name);
    QCOMPARE(index, handIndex(row, col));
    // With the index check above, this proves that name and index convert both ways.
    QCOMPARE(handName(index), name);
    QTEST(handCombos(index), "combos");
}

void TestHandRange::notations_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<double>("combos");
    QTest::newRow("empty") << "" << 0.0;
    QTest::newRow("all pairs") << "22+" << 78.0;
    QTest::newRow("one suited") << "AKs" << 4.0;
    QTest::newRow("one offsuit") << "AKo" << 12.0;
    QTest::newRow("both kinds") << "AK" << 16.0;
    // A plus raises the kicker up to just below the first card: A2s to AKs is 12 classes of 4
    // combos, 48.
    QTest::newRow("suited aces") << "A2s+" << 48.0;
    QTest::newRow("offsuit kings") << "KTo+" << 36.0;
    QTest::newRow("offsuit span") << "AQo-AJo" << 24.0;
    QTest::newRow("reversed span") << "AJo-AQo" << 24.0;
    QTest::newRow("pair span") << "99-66" << 24.0;
    QTest::newRow("half frequency") << "76s:0.5" << 2.0;
    QTest::newRow("mixed list") << "22+, A2s+, KTo+, AQo-AJo, 76s:0.5" << 78.0 + 48 + 36 + 24 + 2;
    QTest::newRow("spaces and newline") << " QQ+ ,\n AKs " << 22.0;
    QTest::newRow("small letters suffix") << "kqs" << 4.0;
    // Without a suffix a token takes both suited and offsuit, 16 combos. The 78 unpaired rank
    // pairs give 1248, and 78 pair combos make 1326, every two-card hand.
    QTest::newRow("everything") << "22+, A2+, K2+, Q2+, J2+, T2+, 92+, 82+, 72+, 62+, 52+, 42+, 32"
                                << 1326.0;
    // Frequencies scale combos: 6 * 0.25 + 6 * 0.75 = 6.
    QTest::newRow("two frequencies") << "AA:0.25, KK:0.75" << 6.0;
}

void TestHandRange::notations() {
    QFETCH(QString, range);
    QTEST(comboCount(parseRange(range)), "combos");
}

void TestHandRange::expandsToTheRightClasses_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QStringList>("hands");
    QTest::newRow("pairs up") << "TT+" << QStringList{"AA", "KK", "QQ", "JJ", "TT"};
    QTest::newRow("kicker up") << "K9s+" << QStringList{"KQs", "KJs", "KTs", "K9s"};
    // The kicker of 54s can't rise without pairing the five, so the plus adds nothing.
    QTest::newRow("connector plus stops below top") << "54s+" << QStringList{"54s"};
    QTest::newRow("span") << "A5s-A3s" << QStringList{"A5s", "A4s", "A3s"};
    QTest::newRow("both kinds plus") << "AQ+" << QStringList{"AKs", "AQs", "AKo", "AQo"};
}

void TestHandRange::expandsToTheRightClasses() {
    QFETCH(QString, range);
    QFETCH(QStringList, hands);
    const RangeWeights w = parseRange(range);
    QStringList got;
    for (int i = 0; i < kHandClassCount; ++i) {
        // Only membership counts here; the weights themselves are covered by the combo totals.
        if (w[i] > 0)
            got << handName(i);
    }
    // The loop collects hands in grid order, the table lists them freely, so both are sorted
    // before comparing.
    got.sort();
    hands.sort();
    QCOMPARE(got, hands);
}

void TestHandRange::badTokens_data() {
    QTest::addColumn<QString>("range");
    QTest::addColumn<QString>("token");
    // The reported token is the offending one alone, without the valid AA or the space before it.
    QTest::newRow("unknown rank") << "AA, A1s"
                                  << "A1s";
    QTest::newRow("pair with suffix") << "AAs"
                                      << "AAs";
    QTest::newRow("bad suffix") << "AKx"
                                << "AKx";
    QTest::newRow("one card") << "A"
                              << "A";
    QTest::newRow("mixed span") << "AKs-AQo"
                                << "AKs-AQo";
    QTest::newRow("span across first cards") << "AQs-KJs"
                                             << "AQs-KJs";
    QTest::newRow("zero frequency") << "AA:0"
                                    << "AA:0";
    QTest::newRow("frequency above one") << "AA:1.5"
                                         << "AA:1.5";
    QTest::newRow("frequency not a number") << "AA:half"
                                            << "AA:half";
    QTest::newRow("percent sign") << "AA:50%"
                                  << "AA:50%";
    // 22+ already includes 55, so an overlap counts as naming a hand twice.
    QTest::newRow("named twice") << "22+, 55"
                                 << "55";
}

void TestHandRange::badTokens() {
    QFETCH(QString, range);
    QFETCH(QString, token);
    RB_VERIFY_THROWS(RangeParseError, error, parseRange(range));
    QCOMPARE(error->token(), token);
    QVERIFY(error->message().contains("'" + token + "'"));
}

void TestHandRange::rangeFile() {
    const auto entries = parseRangeFile("# opening ranges\n"
                                        "\n"
                                        "C1_RFI_EP = 22+, AKo,  # tight\n"
                                        "    AQs+,\n"
                                        "\tKQs\n"
                                        "C1_RFI_MP=\n");
    // A mismatch leaves the test here, before the entries are indexed.
    QCOMPARE(entries.size(), 2u);
    QCOMPARE(entries[0].name, QString("C1_RFI_EP"));
    QCOMPARE(entries[0].range, QString("22+, AKo, AQs+, KQs"));
    QCOMPARE(entries[0].line, 3);
    QCOMPARE(entries[1].name, QString("C1_RFI_MP"));
    QCOMPARE(entries[1].range, QString());
}

void TestHandRange::rangeFileErrors_data() {
    QTest::addColumn<QString>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("continuation first") << "  AA\n"
                                        << "line 1: a continuation line before any chart name";
    QTest::newRow("no equals") << "C1_RFI_EP AA\n"
                               << "line 1: expected 'CHART_NAME = range'";
    QTest::newRow("small letters") << "c1 = AA\n"
                                   << "line 1: expected 'CHART_NAME = range'";
    // The error points at the repeated name, not at its first use.
    QTest::newRow("twice") << "A = AA\nB = KK\nA = QQ\n"
                           << "line 3: chart A is given twice";
}

void TestHandRange::rangeFileErrors() {
    QFETCH(QString, content);
    RB_VERIFY_THROWS(RangeFileError, error, parseRangeFile(content));
    QTEST(error->message(), "message");
}

QTEST_GUILESS_MAIN(TestHandRange)
#include "test_handrange.moc"
