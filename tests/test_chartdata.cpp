// The push/fold chart data: reading the two CSV files (and naming the line
// of anything malformed), the Pusher and Caller tables made from them, and
// the frequencies the depth charts draw.

#include "ChartDataFixtures.h"
#include "TestSupport.h"
#include "core/IniFile.h"
#include "core/Tables.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QtTest>

#include <climits>
#include <set>

using namespace rb;
using rbtest::depthCsv;
using rbtest::kMarkedHands;
using rbtest::pushFoldCsv;

// Runs the two CSV parsers on small generated files, then on the committed ones. Push/fold text
// goes through parsePushFoldCsv and on to the Pusher and Caller tables; depth text goes through
// parseDepthCsv and depthGridWeights to the percentages a grid draws. The error tests damage a
// good fixture in one place and look for the message that results. The tests on committed data
// compare the tables, footnotes, grids and written notes with the numbers they come from, so
// changing a CSV file may also require changing the notes in the ini file.
class TestChartData : public QObject {
    Q_OBJECT
private slots:
    void pusherTable();
    void callerTable();
    void pushFoldErrors_data();
    void pushFoldErrors();
    void adjoiningIntervalsAreOneRun();
    void committedCellsNeverShowAFold();
    void depthFrequencies_data();
    void depthFrequencies();
    void depthGridsDrawTheSolvedFrequencies();
    void depthNotesNameTheirMixes_data();
    void depthNotesNameTheirMixes();
    void depthCsv();
    void depthCsvErrors_data();
    void depthCsvErrors();
};

void TestChartData::pusherTable() {
    // The rb:: prefix is needed: inside this class the plain name finds the test slot, which hides
    // the function.
    const StackTable table = rb::pusherTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands)));
    QCOMPARE(table.title, QString("Pusher"));
    QVERIFY(table.legend);
    QCOMPARE(table.cells[size_t(handIndexByName(u"AA"))], QString("20+"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"AKs"))], QString("1.1"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"K7o"))], QString("*"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"Q5s"))], QString("**"));
    QCOMPARE(table.cells[size_t(handIndexByName(u"94o"))], QString("***"));
    // Unmarked hands that shove above their first run show its top.
    QCOMPARE(table.cells[size_t(handIndexByName(u"83o"))], QString("1.5"));
    // A shove depth of 0.0 means that the hand has no run of shoving stacks starting at 1.0.
    QCOMPARE(table.cells[size_t(handIndexByName(u"72o"))], QString("0.0"));
    // Must come before the loop below, which indexes three footnotes; a failed comparison leaves
    // the test at once.
    QCOMPARE(table.footnotes.size(), size_t(3));
    // The CSV writes an interval with a hyphen, while the footnotes show it with an en dash.
    const QString dash(QChar(0x2013));
    const std::pair<QString, QStringList> notes[] = {
        {"*", {"K7o", "1.0" + dash + "2.3", "5.1" + dash + "7.1"}},
        {"**", {"Q5s", "2.0" + dash + "3.5"}},
        {"***", {"94o", "1.2" + dash + "1.4", "3.3" + dash + "3.9", "6.0" + dash + "6.2"}},
    };
    for (size_t i = 0; i < 3; ++i) {
        QCOMPARE(table.footnotes[i].mark, notes[i].first);
        for (const QString& part : notes[i].second)
            QVERIFY2(table.footnotes[i].text.contains(part), qPrintable(table.footnotes[i].text));
    }
}

void TestChartData::callerTable() {
    const StackTable table = rb::callerTable(parsePushFoldCsv(pushFoldCsv(kMarkedHands)));
    QCOMPARE(table.title, QString("Caller"));
    QVERIFY(!table.legend);
    QVERIFY(table.footnotes.empty());
    QCOMPARE(table.cells[size_t(handIndexByName(u"AKs"))], QString("20+"));  // top row
    // K7o carries a footnote mark in the Pusher table but a plain number here, as the marks belong
    // to the shoving side.
    QCOMPARE(table.cells[size_t(handIndexByName(u"K7o"))], QString("16.5")); // index 92
    QCOMPARE(table.cells[size_t(handIndexByName(u"72o"))], QString("11.5")); // index 163
}

void TestChartData::pushFoldErrors_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    const QString good = pushFoldCsv();
    QString badHeader = good;
    badHeader.replace("shove,call", "call,shove");
    QTest::newRow("header") << badHeader << "line 1: expected the header";
    // Sections 0 to 168 are the header and the first 168 hands, so just the last hand is lost.
    QTest::newRow("short") << good.section(u'\n', 0, 168) << "expected 169 hand rows, found 168";
    QString swapped = good;
    // The swap goes through the placeholder XXX. Renaming AKs straight to AQs would leave two AQs
    // rows, and the next step would turn both into AKs.
    swapped.replace("\nAKs,", "\nXXX,").replace("\nAQs,", "\nAKs,").replace("\nXXX,", "\nAQs,");
    QTest::newRow("order") << swapped << "line 3: expected the hand AKs, found 'AQs'";
    QTest::newRow("depth") << pushFoldCsv({{"K7o", "7.45", "1.0-7.4"}})
                           << "line 94: '7.45' is neither a stack depth nor a footnote mark";
    QTest::newRow("interval") << pushFoldCsv({{"K7o", "7.4", "1.0-"}})
                              << "line 94: '1.0-' is not a stack interval";
    QTest::newRow("mark alone") << pushFoldCsv({{"K7o", "*", ""}})
                                << "line 94: a footnote mark needs the hand's shoving stacks";
    // The run from 1.0 stops at 2.3 because the hand folds from 2.4 to 5.0. A cell of 7.1 would
    // hide that gap; such a hand needs a footnote mark instead.
    QTest::newRow("shove depth past a fold")
        << pushFoldCsv({{"K7o", "7.1", "1.0-2.3;5.1-7.1"}})
        << "line 94: the shove depth '7.1' is not the top of the shove stacks' run from 1.0, '2.3'";
    QTest::newRow("shove depth short of the run")
        << pushFoldCsv({{"K7o", "2.0", "1.0-2.3"}})
        << "line 94: the shove depth '2.0' is not the top of the shove stacks' run from 1.0, '2.3'";
    // Nothing is shoved at 1.0, so the run is empty and its top counts as 0.0, although the hand
    // shoves from 2.0 to 3.5.
    QTest::newRow("shove depth without a stack at 1.0")
        << pushFoldCsv({{"K7o", "3.5", "2.0-3.5"}})
        << "line 94: the shove depth '3.5' is not the top of the shove stacks' run from 1.0, '0.0'";
    QString callGap = good;
    // Leaves 5.1 out of the calling stacks, so the run ends at 5.0. The searched text must match
    // the fixture's AKs row exactly; otherwise nothing is replaced, the CSV stays valid and the
    // test fails for want of an error.
    callGap.replace("\nAKs,1.1,20+,1.0-1.1,1.0-20+\n", "\nAKs,1.1,20+,1.0-1.1,1.0-5.0;5.2-20+\n");
    QTest::newRow("call depth past a fold")
        << callGap
        << "line 3: the call depth '20+' is not the top of the call stacks' run from 1.0, '5.0'";
    QTest::newRow("mark not drawn") << pushFoldCsv({{"K7o", "****", "1.0-2.3;5.1-7.1"}})
                                    << "line 94: '****': the table draws footnote marks of up "
                                       "to 3 stars";
    QString fields = good;
    fields.replace("\nAA,20+,", "\nAA,20+,20+,");
    QTest::newRow("fields") << fields << "line 2: expected 5 fields, found 6";
}

void TestChartData::pushFoldErrors() {
    QFETCH(QString, csv);
    QFETCH(QString, message);
    RB_VERIFY_THROWS(ChartDataError, error, parsePushFoldCsv(csv));
    // Looks for the expected text anywhere in the message, so a data row need give only the part
    // that matters to it.
    QVERIFY2(error->message().contains(message), qPrintable(error->message()));
}

// A run written as two intervals that meet is still one run from 1.0.
void TestChartData::adjoiningIntervalsAreOneRun() {
    // 2.4 is the next grid stack after 2.3, so the first two intervals join. The third starts at
    // 7.5 and leaves out 7.2 to 7.4, so the run ends at 7.1, not at 9.0.
    const PushFoldTable table =
        parsePushFoldCsv(pushFoldCsv({{"K7o", "7.1", "1.0-2.3;2.4-7.1;7.5-9.0"}}));
    QCOMPARE(rb::pusherTable(table).cells[size_t(handIndexByName(u"K7o"))], QString("7.1"));
}

// The committed table: every number in a Pusher or Caller cell is a stack
// up to which the hand is played at every grid stack from 1.0, and the
// footnotes list exactly the stacks of their hands.
void TestChartData::committedCellsNeverShowAFold() {
    QFile file(RB_SOURCE_DIR "/charts/pushfold.csv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const PushFoldTable data = parsePushFoldCsv(QString::fromUtf8(file.readAll()));
    const StackTable pusher = rb::pusherTable(data);
    const StackTable caller = rb::callerTable(data);
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        const PushFoldRow& row = data[size_t(hand)];
        // Pairs each cell with the stacks of its own side, so the same checks serve shoving and
        // calling.
        const std::pair<QString, QString> cells[] = {{pusher.cells[size_t(hand)], row.shoveStacks},
                                                     {caller.cells[size_t(hand)], row.callStacks}};
        for (const auto& [cell, stacks] : cells) {
            // A marked cell holds no number to compare; the footnote loop below checks those
            // hands.
            if (cell.startsWith(u'*'))
                continue;
            const std::set<int> played = rbtest::stacksIn(stacks);
            // Stacks are counted in whole tenths so that they can be looked up in a set of ints:
            // 7.1 becomes 71, and 20+ becomes 200, the top of the grid. Rounding guards against a
            // product that falls just short of the whole number.
            const int shown = cell == "20+" ? 200 : qRound(cell.toDouble() * 10);
            for (int stack = 10; stack <= shown; ++stack)
                QVERIFY2(played.count(stack),
                         qPrintable(QStringLiteral("%1 shows %2 but folds at %3 bb")
                                        .arg(handName(hand), cell)
                                        .arg(stack / 10.0, 0, 'f', 1)));
            // The number must also be the highest one possible. For a cell of 7.1, stack 72 must
            // be missing from the set, or the cell should have shown more. At 20+ there is no
            // higher grid stack to look up.
            QVERIFY2(shown == 200 || !played.count(shown + 1), qPrintable(handName(hand)));
        }
    }
    QCOMPARE(pusher.footnotes.size(), size_t(kDrawnFootnoteMarks));
    for (const StackFootnote& note : pusher.footnotes) {
        // A note starts with its hand and a colon, as in "K7o: 1.0–2.3, 5.1–7.1 bb", so the text
        // before the colon leads back to the row.
        const int hand = handIndexByName(note.text.section(u':', 0, 0));
        QCOMPARE(pusher.cells[size_t(hand)], note.mark);
        QStringList spans;
        for (const QString& run : data[size_t(hand)].shoveStacks.split(u';')) {
            const QStringList ends = run.split(u'-');
            // An interval whose two ends are equal covers one stack and is written as a single
            // number.
            spans << (ends[0] == ends[1] ? ends[0] : ends[0] + QChar(0x2013) + ends[1]);
        }
        // The whole text is compared, so a span that is missing, added or out of order fails.
        QCOMPARE(note.text, handName(hand) + ": " + spans.join(", ") + " bb");
    }
}

void TestChartData::depthFrequencies_data() {
    QTest::addColumn<double>("solved");
    QTest::addColumn<double>("drawn");
    QTest::newRow("always") << 1.0 << 1.0;
    // The rows sit on both sides of the rounding points: 99.51 percent becomes 100 and 99.49
    // becomes 99, just as 0.62 becomes 1 and 0.49 becomes 0. A hand rounded to 0 or 100 is no
    // longer drawn as a mix.
    QTest::newRow("rounds up to always") << 0.9951 << 1.0;
    QTest::newRow("99%") << 0.9949 << 0.99;
    QTest::newRow("Q5s at 20bb") << 0.8857 << 0.89;
    QTest::newRow("half") << 0.5 << 0.5;
    QTest::newRow("just under half") << 0.4951 << 0.5;
    QTest::newRow("96o at 5bb") << 0.1563 << 0.16;
    QTest::newRow("QJo calls at 20bb") << 0.0062 << 0.01;
    QTest::newRow("rounds down to never") << 0.0049 << 0.0;
    QTest::newRow("never") << 0.0 << 0.0;
}

void TestChartData::depthFrequencies() {
    QFETCH(double, solved);
    QFETCH(double, drawn);
    // Compared within a rounding error, and never against 1 + x with a
    // fuzzy comparison that would call 0.01 and 0 equal.
    QVERIFY2(std::abs(depthGridFrequency(solved) - drawn) < 1e-12,
             qPrintable(QString::number(depthGridFrequency(solved))));
}

// The committed solution as the depth grids draw it: every hand within half
// a percent of its solved frequency, on a whole percent.
void TestChartData::depthGridsDrawTheSolvedFrequencies() {
    QFile file(RB_SOURCE_DIR "/charts/pushfold_depths.csv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QMap<QString, RangeWeights> columns = parseDepthCsv(QString::fromUtf8(file.readAll()));
    for (const DepthGridChart& chart : depthGridCharts()) {
        // Indexing a const QMap returns a value, and binding it to a const reference keeps that
        // value alive to the end of the loop body.
        const RangeWeights& solved = columns[chart.column];
        const RangeWeights drawn = depthGridWeights(solved);
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            const double percent = drawn[size_t(hand)] * 100;
            const QString where = chart.name + ' ' + handName(hand);
            QVERIFY2(std::abs(drawn[size_t(hand)] - solved[size_t(hand)]) <= 0.005 + 1e-12,
                     qPrintable(where));
            // A whole percent held as a double may miss the integer slightly once multiplied: 0.57
            // * 100 gives a little under 57. Hence the tolerance in place of an exact test.
            QVERIFY2(std::abs(percent - std::round(percent)) < 1e-9, qPrintable(where));
        }
    }
}

void TestChartData::depthNotesNameTheirMixes_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("noteKey");
    for (const DepthBand& band : depthBands()) {
        // The band without an upper limit is shown by the Pusher and Caller tables, which have no
        // depth grid to compare a note with.
        if (band.high == INT_MAX)
            continue; // the stack tables
        for (const SituationRow* row : {&pushSituation(band), &callSituation(band)})
            QTest::newRow(row->noteKey) << QString(row->chart) << QString(row->noteKey);
    }
}

// The note of a depth grid names each mixed hand with the percent the grid
// draws, and no percent the grid does not draw.
void TestChartData::depthNotesNameTheirMixes() {
    QFETCH(QString, chart);
    QFETCH(QString, noteKey);
    const std::vector<DepthGridChart> grids = depthGridCharts();
    const auto grid = std::find_if(grids.begin(), grids.end(),
                                   [&](const DepthGridChart& g) { return g.name == chart; });
    // Has to precede the use of grid->column below, as the end iterator must not be dereferenced.
    QVERIFY(grid != grids.end());
    QFile file(RB_SOURCE_DIR "/charts/pushfold_depths.csv");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const RangeWeights drawn =
        depthGridWeights(parseDepthCsv(QString::fromUtf8(file.readAll()))[grid->column]);
    QSet<QString> drawnPercents;
    QStringList mixedHands;
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        const double f = drawn[size_t(hand)];
        // Takes the drawn weight, not the solved one: a hand solved at 0.0049 is drawn at 0, so
        // the note must not give a percent for it.
        if (f > 0.0 && f < 1.0) {
            // A set, because several hands may share one percent; the hands themselves are listed
            // one by one.
            drawnPercents << QString::number(qRound(f * 100)) + u'%';
            mixedHands << handName(hand);
        }
    }
    static const QRegularExpression percent(QStringLiteral("\\d+%"));
    const TIniFile notes(RB_SOURCE_DIR "/data/Rangebok.ini");
    for (const QString section : {"RussianLang", "EnglishLng"}) {
        const QString note = notes.ReadString(section, noteKey, QString());
        QSet<QString> named;
        for (const QRegularExpressionMatch& m : percent.globalMatch(note))
            named << m.captured();
        // Set equality works both ways: a drawn percent absent from the note fails, and so does a
        // percent in the note that no hand is drawn with. Both languages must pass.
        QVERIFY2(named == drawnPercents, qPrintable(section + ": " + note));
        for (const QString& hand : mixedHands)
            QVERIFY2(note.contains(hand), qPrintable(section + ": no " + hand + " in " + note));
    }
}

void TestChartData::depthCsv() {
    // The leading :: reaches the fixture function of the same name, which this slot hides. Its two
    // arguments come back below as the push_5 weights of 77 and AKo.
    const QMap<QString, RangeWeights> columns = parseDepthCsv(::depthCsv(0.95, 0.3));
    QCOMPARE(columns.size(), 10);
    QCOMPARE(columns["push_5"][size_t(handIndexByName(u"77"))], 0.95);
    QCOMPARE(columns["push_5"][size_t(handIndexByName(u"AKo"))], 0.3);
    QCOMPARE(columns["call_25"][size_t(handIndexByName(u"AKo"))], 0.5);
    const RangeWeights drawn = depthGridWeights(columns["push_5"]);
    QCOMPARE(drawn[size_t(handIndexByName(u"77"))], 0.95);
    QCOMPARE(drawn[size_t(handIndexByName(u"AKo"))], 0.3);
    // Every depth chart reads its own column.
    const std::vector<DepthGridChart> charts = depthGridCharts();
    QCOMPARE(charts.size(), size_t(10));
    for (const DepthGridChart& chart : charts) {
        QVERIFY2(columns.contains(chart.column), qPrintable(chart.column));
        const QString depth = chart.column.section(u'_', 1);
        // The depth is the part after the underscore: push_5 gives 5, and the name must end in
        // _VS_5BB. Including _VS_ in the ending keeps a 25BB chart from passing as 5BB.
        QVERIFY(chart.name.endsWith("_VS_" + depth + "BB"));
        // Compares two truth values, so a calling chart tied to a push column fails just as a
        // pushing chart tied to a call column does.
        QCOMPARE(chart.name.contains("PUSH"), chart.column.startsWith("push"));
    }
    QCOMPARE(pusherChartName(), QString("CH1_PUSH_PUSH_GEN"));
    QCOMPARE(callerChartName(), QString("CH1_CP_CALL_GEN"));
}

void TestChartData::depthCsvErrors_data() {
    QTest::addColumn<QString>("csv");
    QTest::addColumn<QString>("message");
    const QString good = ::depthCsv(1.0, 0.0);
    QString over = good;
    over.replace("\n22,1.0000,", "\n22,1.5000,");
    QTest::newRow("over 1") << over << "line 170: '1.5000' is not a frequency from 0 to 1";
    QString text = good;
    text.replace("\nAA,1.0000,", "\nAA,yes,");
    QTest::newRow("not a number") << text << "line 2: 'yes' is not a frequency";
    QString header = good;
    // Every column name is still there but two have changed places, so the header must match in
    // order as well.
    header.replace("push_25,call_25", "call_25,push_25");
    QTest::newRow("header") << header << "line 1: expected the header";
}

void TestChartData::depthCsvErrors() {
    QFETCH(QString, csv);
    QFETCH(QString, message);
    RB_VERIFY_THROWS(ChartDataError, error, parseDepthCsv(csv));
    QVERIFY2(error->message().contains(message), qPrintable(error->message()));
}

QTEST_MAIN(TestChartData)
#include "test_chartdata.moc"
