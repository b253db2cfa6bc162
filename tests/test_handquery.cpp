// Asking a chart about one hand: the typed hand, the answer and the pick of
// the random number, the cell under a point of the picture area for every
// fit rule, and the hand in every situation of the tree.

#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/ChartCells.h"
#include "charts/HandQuery.h"
#include "core/ChartFit.h"
#include "core/Tables.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QDir>
#include <QFile>
#include <QtTest>

#include <algorithm>
#include <map>

using namespace rb;

namespace {

// Keeps the order of the indexes, so a comparison also checks which class comes first. Comparing
// names instead of numbers lets a failed QCOMPARE print hands a reader can recognise.
QStringList namesOf(const std::vector<int>& hands) {
    QStringList names;
    for (const int hand : hands)
        names << handName(hand);
    return names;
}

// Pass only names of real hand classes: the callers use the result as an array index without
// checking it. Test functions that fetch a column called "hand" get a local QString that hides
// this function, which is why they call handIndexByName directly.
int hand(const char* name) {
    return handIndexByName(QString::fromLatin1(name));
}

// A book of two charts with the frequencies the mixing cases need.
class FixtureRanges {
public:
    // Classes that are not set here keep the weight 0.0 from the member's initialiser, so a hand
    // such as 72o folds throughout the tests. The weights are fractions of 1, so 0.5 stands for
    // raising half the time.
    FixtureRanges() {
        open_[size_t(hand("AA"))] = 1.0;
        open_[size_t(hand("ATo"))] = 0.5;
        // 0.33 x 100 gives 33 raising numbers, 1 to 33. The mixed hand texts use number 37, which
        // falls on the fold side here but on the raise side for ATo, whose raises run to 50.
        open_[size_t(hand("K9o"))] = 0.33;
        open_[size_t(hand("Q9o"))] = 0.29; // 0.29 x 100 is just below 29 in doubles
        // 12.5 percent is not a whole count of random numbers, so this weight shows what happens
        // to the half: numbers 1 to 12 raise and 13 already folds.
        open_[size_t(hand("J9o"))] = 0.125;
    }
    // The returned function captures this and hands out a pointer into the object, so the fixture
    // must outlive every ChartAnswers built from it. For any chart but C1_RFI_CO it returns null,
    // which means there is no range under that name.
    RangeSource source() const {
        return [this](const QString& chart) -> const RangeWeights* {
            return chart == QLatin1String("C1_RFI_CO") ? &open_ : nullptr;
        };
    }
    // Direct access for a test that serves the same weights under more than one chart name and so
    // needs its own source function.
    const RangeWeights& weights() const { return open_; }

private:
    // The braces set every weight to zero; without them the classes the constructor leaves out
    // would hold undefined values.
    RangeWeights open_{};
};

// A push/fold table where every hand folds but the few set here.
PushFoldTable fixtureTable() {
    // The four fields of a row are the pusher's limit, the caller's limit, the pusher's stack runs
    // and the caller's stack runs. For 72o that means pushing up to 1.6 bb but calling up to 2.6
    // bb.
    PushFoldTable table;
    // Fills every row first, so a hand not set below, such as 32o, has the limit 0.0 and no runs
    // and reads as a fold at every depth. The fill has to come before the single rows or it would
    // wipe them.
    table.fill(PushFoldRow{QStringLiteral("0.0"), QStringLiteral("0.0"), {}, {}});
    // The limit 20+ goes with one run over the whole table, 1.0 to 20.0. It is worded as "every
    // stack to 20 bb" instead of "up to".
    table[size_t(hand("AA"))] = {"20+", "20+", "1.0-20.0", "1.0-20.0"};
    table[size_t(hand("72o"))] = {"1.6", "2.6", "1.0-1.6", "1.0-2.6"};
    // The pusher's limit is ** because one number cannot describe stacks with gaps; the runs in
    // the third field do. The run 5.7-5.7 holds a single stack. The caller of the same hand has an
    // ordinary limit, 3.8.
    table[size_t(hand("63s"))] = {"**", "3.8", "1.0-2.3;5.1-5.2;5.7-5.7;6.1-7.1", "1.0-3.8"};
    // The two sides differ on purpose, 12.0 for the pusher and 6.0 for the caller, so a mix-up of
    // the columns would show in the K2o rows, which expect 12.0.
    table[size_t(hand("K2o"))] = {"12.0", "6.0", "1.0-12.0", "1.0-6.0"};
    return table;
}

} // namespace

// Qt Test runs the private slots as test cases. A slot whose name ends in _data is not a case
// itself: it fills the table for the slot of the same name, which then runs once per row. The
// class has no data members, so every test builds its own fixtures and none depends on the order
// of the slots.
class TestHandQuery : public QObject {
    Q_OBJECT
private slots:
    // The name before _data must match the test slot exactly, since Qt Test pairs the two by name
    // at run time.
    void acceptedHands_data();
    void acceptedHands();
    void refusedHands_data();
    void refusedHands();
    void mixedHandPick_data();
    void mixedHandPick();
    void handGridAnswerTexts_data();
    void handGridAnswerTexts();
    void stackTableAnswers_data();
    void stackTableAnswers();
    void unknownChartHasNoAnswer();
    void cellUnderAreaPoint_data();
    void cellUnderAreaPoint();
    void everyCellCentreFindsItsCell();
    void everywhereFollowsTheTree();
    void everywhereAgreesWithTheRangeFiles_data();
    void everywhereAgreesWithTheRangeFiles();
    void everywhereReadsThePlayersRanges();
    void everywhereAnswersForACombination_data();
    void everywhereAnswersForACombination();
    void typedCardsKeepTheirCombination_data();
    void typedCardsKeepTheirCombination();
    void combinationAnswers_data();
    void combinationAnswers();
};

// ---- Typed hands ----

void TestHandQuery::acceptedHands_data() {
    QTest::addColumn<QString>("text");
    // The expected classes are a list because one text can mean two classes, and their order is
    // part of the expectation.
    QTest::addColumn<QStringList>("classes");
    QTest::newRow("offsuit") << "AJo" << QStringList{"AJo"};
    QTest::newRow("small letters") << "ajo" << QStringList{"AJo"};
    QTest::newRow("suited") << "AJs" << QStringList{"AJs"};
    // The kind letter is read without regard to case, just like the ranks.
    QTest::newRow("suited, S capital") << "AJS" << QStringList{"AJs"};
    // The higher rank is put first whatever was typed, so JA and AJ lead to the same class.
    QTest::newRow("ranks the other way round") << "JAs" << QStringList{"AJs"};
    QTest::newRow("pair") << "TT" << QStringList{"TT"};
    QTest::newRow("pair in small letters") << "tt" << QStringList{"TT"};
    QTest::newRow("low pair") << "22" << QStringList{"22"};
    // With no kind letter the text stands for both classes, suited first and offsuit second. Tests
    // that print answers for two ranks rely on this order.
    QTest::newRow("two ranks: both classes") << "JA" << QStringList{"AJs", "AJo"};
    QTest::newRow("two ranks in order") << "kq" << QStringList{"KQs", "KQo"};
    // Two full cards name one combination, but here only its class is asked for: different suits
    // give the offsuit class, equal suits the suited one.
    QTest::newRow("cards of two suits") << "AhJd" << QStringList{"AJo"};
    QTest::newRow("cards of one suit") << "AhJh" << QStringList{"AJs"};
    QTest::newRow("cards low first") << "Jd Ah" << QStringList{"AJo"};
    QTest::newRow("cards in small letters") << "ahjh" << QStringList{"AJs"};
    // The letter s has two meanings, spades after a card's rank and suited after two ranks. In
    // AsKs both are spades, and the result is the suited class because the suits are equal.
    QTest::newRow("cards, spade suit") << "AsKs" << QStringList{"AKs"};
    // Two cards of equal rank give the pair class, which carries no kind letter.
    QTest::newRow("cards of a pair") << "2c2d" << QStringList{"22"};
    // Blanks are dropped inside the text as well as at its ends.
    QTest::newRow("blanks around and within") << "  A J o " << QStringList{"AJo"};
    // The two characters 10 count as the one rank T, so a text of four characters can still be a
    // class with a kind letter and not two cards.
    QTest::newRow("ten as 10") << "A10s" << QStringList{"ATs"};
    QTest::newRow("ten as 10 in cards") << "10h9h" << QStringList{"T9s"};
}

void TestHandQuery::acceptedHands() {
    QFETCH(QString, text);
    QFETCH(QStringList, classes);
    // A text that is wrongly refused throws HandTextError here, which nothing catches in this
    // function, so the row fails and does not pass by accident.
    QCOMPARE(namesOf(parseHandText(text)), classes);
}

void TestHandQuery::refusedHands_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    // An empty text is refused with a message as well; it does not yield an empty list of classes.
    QTest::newRow("empty") << ""
                           << "'' is not a hand";
    QTest::newRow("one rank") << "A"
                              << "'A' is not a hand";
    QTest::newRow("not a rank") << "AX"
                                << "'AX' is not a hand";
    QTest::newRow("not a kind") << "AJx"
                                << "'AJx' is not a hand";
    // Two cards of one rank cannot share a suit, so a suited pair does not exist.
    QTest::newRow("suited pair") << "AAs"
                                 << "'AAs' is not a hand";
    // A pair is of two suits by nature, yet the letter is refused here too: a pair has only one
    // spelling, without a kind.
    QTest::newRow("offsuit pair") << "AAo"
                                  << "'AAo' is not a hand";
    // Both cards are valid taken alone; the text is refused because one deck holds only one of
    // them.
    QTest::newRow("the same card twice") << "AhAh"
                                         << "'AhAh' is not a hand";
    QTest::newRow("not a suit") << "AhJx"
                                << "'AhJx' is not a hand";
    // The plus sign belongs to ranges, which describe many hands. This field takes one hand, so
    // range notation and frequencies are refused.
    QTest::newRow("range notation") << "AJs+"
                                    << "'AJs+' is not a hand";
    QTest::newRow("three ranks") << "AKQ"
                                 << "'AKQ' is not a hand";
    QTest::newRow("three cards") << "AhKdQc"
                                 << "'AhKdQc' is not a hand";
    QTest::newRow("a frequency") << "AJ:0.5"
                                 << "'AJ:0.5' is not a hand";
    // A 1 counts only as the first half of 10, so alone it is no rank, neither ace nor ten.
    QTest::newRow("a one") << "A1"
                           << "'A1' is not a hand";
    // The text and the message go through fromUtf8 so that the letter arrives as one character and
    // must come back unchanged in the message.
    QTest::newRow("letter outside Latin")
        << QString::fromUtf8("ÄJ") << QString::fromUtf8("'ÄJ' is not a hand");
    // The message quotes the text without its outer blanks, so the typed text and the quoted text
    // differ in this row.
    QTest::newRow("blanks trimmed in the message") << " zz "
                                                   << "'zz' is not a hand";
}

void TestHandQuery::refusedHands() {
    QFETCH(QString, text);
    QFETCH(QString, message);
    // The test passes only by way of the exception. If the parser returns, QFAIL ends the row and
    // reports which classes the text was taken for.
    try {
        const std::vector<int> classes = parseHandText(text);
        QFAIL(qPrintable(QStringLiteral("accepted as ") + namesOf(classes).join(u' ')));
    } catch (const HandTextError& e) {
        // The whole message is compared, since this is the wording the text is refused with.
        QCOMPARE(e.message(), message);
    }
}

// ---- Answers ----

void TestHandQuery::mixedHandPick_data() {
    QTest::addColumn<QString>("hand");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("pick");
    // ATo at 50 %: 1 and f x 100 raise, f x 100 + 1 and 100 fold.
    QTest::newRow("50%, 1") << "ATo" << 1 << "Number 1: Raise";
    // The last raising number: 0.5 x 100 is 50 and the limit itself still raises.
    QTest::newRow("50%, 50") << "ATo" << 50 << "Number 50: Raise";
    QTest::newRow("50%, 51") << "ATo" << 51 << "Number 51: Fold";
    QTest::newRow("50%, 100") << "ATo" << 100 << "Number 100: Fold";
    QTest::newRow("33%, 33") << "K9o" << 33 << "Number 33: Raise";
    QTest::newRow("33%, 34") << "K9o" << 34 << "Number 34: Fold";
    // In doubles 0.29 x 100 comes out slightly under 29. Cutting off the fraction or comparing
    // without tolerance would turn number 29 into a fold, so this row guards the rounding.
    QTest::newRow("29%, 29") << "Q9o" << 29 << "Number 29: Raise";
    QTest::newRow("29%, 30") << "Q9o" << 30 << "Number 30: Fold";
    // The limit is 12.5, so 12 is the last whole number under it and 13 is over it. Rounding the
    // limit up to 13 would fail the next row.
    QTest::newRow("12.5%, 12") << "J9o" << 12 << "Number 12: Raise";
    QTest::newRow("12.5%, 13") << "J9o" << 13 << "Number 13: Fold";
    // The two extremes are tried at the number most likely to slip: 100 must still raise at full
    // weight, and 1 must already fold at weight zero.
    QTest::newRow("always, 100") << "AA" << 100 << "Number 100: Raise";
    QTest::newRow("never, 1") << "72o" << 1 << "Number 1: Fold";
    // Zero stands for no number on show and yields no text. A number above 100 is treated the same
    // way and is not clamped to 100.
    QTest::newRow("no number shown") << "ATo" << 0 << "";
    QTest::newRow("number out of range") << "ATo" << 101 << "";
}

void TestHandQuery::mixedHandPick() {
    QFETCH(QString, hand);
    QFETCH(int, number);
    QFETCH(QString, pick);
    // Declared before the answers because their range source points into this object.
    const FixtureRanges ranges;
    // No push/fold table is needed: the chart asked about has a range, and that alone decides its
    // kind.
    const ChartAnswers answers(ranges.source(), nullptr);
    const HandAnswer a = answers.answer(QStringLiteral("C1_RFI_CO"), handIndexByName(hand));
    QCOMPARE(a.kind, HandAnswer::Kind::Range);
    // The action names what the chart is about, not what this hand does, so it is Raise even for
    // 72o, which folds.
    QCOMPARE(a.action, QStringLiteral("Raise"));
    QCOMPARE(pickText(a, number), pick);
    // The pick and its text must agree. The check is limited to 1 to 100 because the other rows, 0
    // and 101, expect no pick at all.
    if (number >= 1 && number <= 100)
        QCOMPARE(pickAt(a.shares, number) == Pick::Aggressive,
                 pick.endsWith(QLatin1String("Raise")));
}

void TestHandQuery::handGridAnswerTexts_data() {
    // Number 37 lies between the raise limits 33 and 50, so the same number raises with ATo and
    // folds with K9o.
    QTest::addColumn<QString>("hand");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("shortAction");
    QTest::addColumn<QStringList>("lines"); // at number 37
    // A hand with one action has no spans of numbers in its text, and the short form drops the 100
    // percent as well.
    QTest::newRow("always") << "AA"
                            << "Raise 100%"
                            << "Raise" << QStringList{"AA: Raise 100%", "Number 37: Raise"};
    QTest::newRow("half") << "ATo"
                          << "Raise 50% (1-50), Fold 50% (51-100)"
                          << "Raise 50%"
                          << QStringList{"ATo: Raise 50% (1-50), Fold 50% (51-100)",
                                         "Number 37: Raise"};
    QTest::newRow("a third") << "K9o"
                             << "Raise 33% (1-33), Fold 67% (34-100)"
                             << "Raise 33%"
                             << QStringList{"K9o: Raise 33% (1-33), Fold 67% (34-100)",
                                            "Number 37: Fold"};
    // The percentages keep the half while the spans are whole numbers: 1-12 holds 12 numbers and
    // 13-100 holds 88, against the stated 12.5 and 87.5 percent.
    QTest::newRow("an eighth") << "J9o"
                               << "Raise 12.5% (1-12), Fold 87.5% (13-100)"
                               << "Raise 12.5%"
                               << QStringList{"J9o: Raise 12.5% (1-12), Fold 87.5% (13-100)",
                                              "Number 37: Fold"};
    // At zero the raise is left out and not listed as Raise 0%; the text becomes that of a pure
    // fold.
    QTest::newRow("never") << "72o"
                           << "Fold 100%"
                           << "Fold" << QStringList{"72o: Fold 100%", "Number 37: Fold"};
}

void TestHandQuery::handGridAnswerTexts() {
    QFETCH(QString, hand);
    QFETCH(QString, action);
    QFETCH(QString, shortAction);
    QFETCH(QStringList, lines);
    const FixtureRanges ranges;
    const ChartAnswers answers(ranges.source(), nullptr);
    const HandAnswer a = answers.answer(QStringLiteral("C1_RFI_CO"), handIndexByName(hand));
    QCOMPARE(actionText(a), action);
    QCOMPARE(shortActionText(a), shortAction);
    // A depth of 20 is passed on purpose: a chart with frequencies must leave it out of its lines,
    // which end with the number's pick.
    QCOMPARE(answerLines({a}, 37, 20), lines);
    // The depth verdict belongs to the stack tables, so a range answer gives an empty text
    // whatever the depth.
    QCOMPARE(depthVerdictText(a, 20), QString());
}

// The tables end at 20 bb, "20+" meaning every stack up to there: deeper,
// they answer nothing, neither a push nor a fold, and send the player to
// the exact chart.
void TestHandQuery::stackTableAnswers_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("hand");
    QTest::addColumn<double>("depth");
    QTest::addColumn<QStringList>("lines");
    // The chart names are asked for, not written out, so the rows follow the names the program
    // uses for its two tables.
    const QString pusher = pusherChartName(), caller = callerChartName();
    // Builds the two lines expected above 20 bb. The depth is passed as text, so the rows also fix
    // how a number is shown: 40.0 appears as 40 and 20.1 keeps its decimal.
    const auto beyond = [](const char* depth) {
        return QStringList{
            QStringLiteral("At %1 bb: no answer, the table stops at 20 bb").arg(depth),
            QStringLiteral("For %1 bb see the exact chart (Push/Fold menu)").arg(depth)};
    };
    // Exactly 20 bb still belongs to the table; the limit is inclusive.
    QTest::newRow("pushed at every depth, typed 20")
        << pusher << "AA" << 20.0
        << QStringList{"AA: Push at every stack to 20 bb", "At 20 bb: Push"};
    // The hand's own line stays the same above the table and only the verdict changes. The plus
    // binds tighter than the stream operator, so both lists are joined before they go into the
    // column.
    QTest::newRow("pushed at every depth, typed above the table")
        << pusher << "AA" << 40.0 << QStringList{"AA: Push at every stack to 20 bb"} + beyond("40");
    // The nearest tenth above the limit must already get no answer, so the depth may not be
    // rounded to whole blinds first.
    QTest::newRow("pushed at every depth, a tenth above the table")
        << pusher << "AA" << 20.1
        << QStringList{"AA: Push at every stack to 20 bb"} + beyond("20.1");
    QTest::newRow("called at every depth")
        << caller << "AA" << 7.0
        << QStringList{"AA: Call at every stack to 20 bb", "At 7 bb: Call"};
    QTest::newRow("called at every depth, typed above the table")
        << caller << "AA" << 25.0 << QStringList{"AA: Call at every stack to 20 bb"} + beyond("25");
    // The hand's limit is inclusive too: at 12.0 it is still a push, and at 12.1 further down it
    // is a fold.
    QTest::newRow("pushed to its depth, at it")
        << pusher << "K2o" << 12.0 << QStringList{"K2o: Push up to 12.0 bb", "At 12 bb: Push"};
    QTest::newRow("pushed to its depth, one above")
        << pusher << "K2o" << 13.0 << QStringList{"K2o: Push up to 12.0 bb", "At 13 bb: Fold"};
    // Above 20 bb even a hand whose limit is 12 is not reported as a fold, because the table says
    // nothing about such stacks.
    QTest::newRow("pushed to its depth, typed above the table")
        << pusher << "K2o" << 30.0 << QStringList{"K2o: Push up to 12.0 bb"} + beyond("30");
    QTest::newRow("pushed to its depth, a typed decimal below it")
        << pusher << "K2o" << 11.9 << QStringList{"K2o: Push up to 12.0 bb", "At 11.9 bb: Push"};
    QTest::newRow("pushed to its depth, a typed decimal above it")
        << pusher << "K2o" << 12.1 << QStringList{"K2o: Push up to 12.0 bb", "At 12.1 bb: Fold"};
    // Typed as whole blinds, 1 and 2 fall on either side of the 1.6 limit, so the verdict changes
    // between them.
    QTest::newRow("short push, typed 1")
        << pusher << "72o" << 1.0 << QStringList{"72o: Push up to 1.6 bb", "At 1 bb: Push"};
    QTest::newRow("short push, typed 2")
        << pusher << "72o" << 2.0 << QStringList{"72o: Push up to 1.6 bb", "At 2 bb: Fold"};
    // The same hand and depth as the row before, but the caller's limit of 2.6 applies, so 2 bb is
    // now played.
    QTest::newRow("caller of the same hand")
        << caller << "72o" << 2.0 << QStringList{"72o: Call up to 2.6 bb", "At 2 bb: Call"};
    // 7 lies in the last run, 6.1 to 7.1. The run 5.7-5.7 is printed as the single number 5.7, and
    // the dashes between the ends are not ASCII, hence fromUtf8.
    QTest::newRow("footnote hand, inside a run")
        << pusher << "63s" << 7.0
        << QStringList{QString::fromUtf8("63s: Push at 1.0–2.3, 5.1–5.2, 5.7, 6.1–7.1 bb"),
                       "At 7 bb: Push"};
    // 4 lies in the gap between 2.3 and 5.1. A test against the highest run end alone would
    // wrongly call it a push.
    QTest::newRow("footnote hand, between runs")
        << pusher << "63s" << 4.0
        << QStringList{QString::fromUtf8("63s: Push at 1.0–2.3, 5.1–5.2, 5.7, 6.1–7.1 bb"),
                       "At 4 bb: Fold"};
    // This run has no width, so the typed 5.7 must match both its ends at once; the smallest
    // mismatch in reading the number would turn the push into a fold.
    QTest::newRow("footnote hand, a typed decimal on a one-stack run")
        << pusher << "63s" << 5.7
        << QStringList{QString::fromUtf8("63s: Push at 1.0–2.3, 5.1–5.2, 5.7, 6.1–7.1 bb"),
                       "At 5.7 bb: Push"};
    // 32o is not set in the fixture, so this row shows how the fill row is worded.
    QTest::newRow("never pushed") << pusher << "32o" << 3.0
                                  << QStringList{"32o: Fold at every depth", "At 3 bb: Fold"};
    QTest::newRow("never pushed, typed above the table")
        << pusher << "32o" << 21.0 << QStringList{"32o: Fold at every depth"} + beyond("21");
    // Depth 0 means that nothing was typed. The hand's line is still given, and a prompt takes the
    // place of the verdict.
    QTest::newRow("no depth typed")
        << pusher << "AA" << 0.0
        << QStringList{"AA: Push at every stack to 20 bb", "Type a stack depth in the bb field"};
}

void TestHandQuery::stackTableAnswers() {
    QFETCH(QString, chart);
    QFETCH(QString, hand);
    QFETCH(double, depth);
    QFETCH(QStringList, lines);
    const PushFoldTable table = fixtureTable();
    // The built-in ranges hold no range for the two stack charts. That matters because a range
    // under such a name would win over the table and change the kind.
    const ChartAnswers answers(builtInRanges(), &table);
    QCOMPARE(answers.kind(chart), HandAnswer::Kind::StackTable);
    const HandAnswer a = answers.answer(chart, handIndexByName(hand));
    QCOMPARE(a.kind, HandAnswer::Kind::StackTable);
    // The random number does not decide a push or a call.
    QCOMPARE(answerLines({a}, 37, depth), lines);
    // The number is passed to this function as well, and a stack table answer must give no text
    // for it.
    QCOMPARE(pickText(a, 37), QString());
    // Played or folded where the table answers, nothing where it does not.
    const std::optional<bool> played = playedAtDepth(a, depth);
    // No value is a third outcome beside played and folded. It is expected for depth 0 and for
    // every depth above 20, so a caller has to test for it before reading the result.
    QCOMPARE(played.has_value(), depth > 0 && depth <= 20.0);
    // The last line is a verdict here, such as "At 12 bb: Push". It ends in the chart's action
    // when the hand is played and in Fold when it is not, so the flag and the text must agree.
    if (played)
        QCOMPARE(*played, lines.last().endsWith(QStringLiteral(": ") + a.action));
}

void TestHandQuery::unknownChartHasNoAnswer() {
    const PushFoldTable table = fixtureTable();
    const ChartAnswers answers(builtInRanges(), &table);
    // An unknown name is an ordinary result, kind None, and not an error.
    QCOMPARE(answers.kind(QStringLiteral("C1_RFI_XX")), HandAnswer::Kind::None);
    const HandAnswer a = answers.answer(QStringLiteral("C1_RFI_XX"), hand("AA"));
    QCOMPARE(a.kind, HandAnswer::Kind::None);
    // The hand is still named, but there is one line only: neither the number 37 nor the depth 20
    // adds anything to it.
    QCOMPARE(answerLines({a}, 37, 20), QStringList{"AA: not on this chart"});
    // A chart without answers has no layout either, so no point of its picture can lead to a hand.
    QVERIFY(ChartCells::forChart(answers, QStringLiteral("C1_RFI_XX")).isEmpty());
    // Without a push/fold table the stack tables are unknown too.
    const ChartAnswers noTable(builtInRanges(), nullptr);
    // The same chart name is a stack table for the answers above and unknown here; the table
    // passed in makes the difference.
    QCOMPARE(noTable.kind(pusherChartName()), HandAnswer::Kind::None);
}

// ---- The cell under a point of the picture area ----

namespace {

// The three flags are Center, Proportional and Stretch, in that order. Without Stretch a picture
// smaller than the area keeps its own size; a larger one is shrunk to fit.
constexpr FitSettings kFit{true, true, false};
constexpr FitSettings kStretch{true, true, true};
// Without Proportional the width and the height are scaled separately, so the picture fills the
// area and its cells lose their shape.
constexpr FitSettings kStretchFree{true, false, true};
constexpr FitSettings kFitUncentred{false, true, false};

// Adds one row in the order of the columns declared by the data function, which must stay in step
// with it. The fit goes in as three bools, a type the table can already store, and the test puts
// them together again. An empty cell text means that no hand is expected.
void addPoint(const char* name, const char* chart, FitSettings fit, QSize area, QPoint point,
              const char* cell) {
    QTest::newRow(name) << QString::fromLatin1(chart) << fit.Center << fit.Proportional
                        << fit.Stretch << area << point << QString::fromLatin1(cell);
}

} // namespace

// Hand grids have a gap of one picture pixel between cells, which shows
// where the picture is drawn at its own size or larger; the stack tables'
// cells touch. Outside the cells (caption, headers, margins) is no cell.
void TestHandQuery::cellUnderAreaPoint_data() {
    QTest::addColumn<QString>("chart");
    QTest::addColumn<bool>("center");
    QTest::addColumn<bool>("proportional");
    QTest::addColumn<bool>("stretch");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QString>("cell"); // empty: none
    // The picture is drawn at its own size here, with its corner at 170, 61. AA covers x 175 to
    // 204 and y 88 to 117, so it is 30 pixels wide and high with both ends included.
    addPoint("grid, fit 800x600, AA top left", "C1_RFI_EP", kFit, {800, 600}, {175, 88}, "AA");
    addPoint("grid, fit 800x600, left of AA", "C1_RFI_EP", kFit, {800, 600}, {174, 88}, "");
    addPoint("grid, fit 800x600, above AA", "C1_RFI_EP", kFit, {800, 600}, {175, 87}, "");
    addPoint("grid, fit 800x600, AA bottom right", "C1_RFI_EP", kFit, {800, 600}, {204, 117}, "AA");
    // Pixel 205 is the gap and AKs starts at 206, so the cells repeat every 31 pixels.
    addPoint("grid, fit 800x600, right of AA", "C1_RFI_EP", kFit, {800, 600}, {205, 117}, "");
    addPoint("grid, fit 800x600, AKs left", "C1_RFI_EP", kFit, {800, 600}, {206, 117}, "AKs");
    // 22 is the thirteenth cell in both directions: 204 + 12 x 31 = 576 and 117 + 12 x 31 = 489.
    // An error in the step would add up and show here first.
    addPoint("grid, fit 800x600, 22 bottom right", "C1_RFI_EP", kFit, {800, 600}, {576, 489}, "22");
    addPoint("grid, fit 800x600, right of 22", "C1_RFI_EP", kFit, {800, 600}, {577, 489}, "");
    addPoint("grid, fit 800x600, below 22", "C1_RFI_EP", kFit, {800, 600}, {576, 490}, "");
    addPoint("grid, fit 800x600, picture top left", "C1_RFI_EP", kFit, {800, 600}, {170, 61}, "");
    // T is row 4 and 5 is column 9, counting from the ace as 0. The cell starts at 175 + 9 x 31 =
    // 454 and 88 + 4 x 31 = 212, and 15 more leads to its middle, 469 and 227. Swapped axes would
    // give T5o.
    addPoint("grid, fit 800x600, T5s centre", "C1_RFI_EP", kFit, {800, 600}, {469, 227}, "T5s");
    // The area is lower than the picture, so everything shrinks by the height: AA is now 17 pixels
    // wide, 32 to 48. Pixel 49 still belongs to no cell.
    addPoint("grid, fit 324x276, AA top left", "C1_RFI_EP", kFit, {324, 276}, {32, 16}, "AA");
    addPoint("grid, fit 324x276, left of AA", "C1_RFI_EP", kFit, {324, 276}, {31, 16}, "");
    addPoint("grid, fit 324x276, above AA", "C1_RFI_EP", kFit, {324, 276}, {32, 15}, "");
    addPoint("grid, fit 324x276, AA bottom right", "C1_RFI_EP", kFit, {324, 276}, {48, 32}, "AA");
    addPoint("grid, fit 324x276, right of AA", "C1_RFI_EP", kFit, {324, 276}, {49, 32}, "");
    addPoint("grid, fit 324x276, AKs left", "C1_RFI_EP", kFit, {324, 276}, {50, 32}, "AKs");
    addPoint("grid, fit 324x276, 22 bottom right", "C1_RFI_EP", kFit, {324, 276}, {262, 247}, "22");
    addPoint("grid, fit 324x276, right of 22", "C1_RFI_EP", kFit, {324, 276}, {263, 247}, "");
    addPoint("grid, fit 324x276, below 22", "C1_RFI_EP", kFit, {324, 276}, {262, 248}, "");
    addPoint("grid, fit 324x276, picture top left", "C1_RFI_EP", kFit, {324, 276}, {29, 0}, "");
    addPoint("grid, fit 324x276, T5s centre", "C1_RFI_EP", kFit, {324, 276}, {201, 95}, "T5s");
    // A wide, low area: the height again sets the scale and the spare width is split into two
    // margins, so the picture starts at x 356.
    addPoint("grid, fit 1000x300, AA top left", "C1_RFI_EP", kFit, {1000, 300}, {359, 17}, "AA");
    addPoint("grid, fit 1000x300, left of AA", "C1_RFI_EP", kFit, {1000, 300}, {358, 17}, "");
    addPoint("grid, fit 1000x300, above AA", "C1_RFI_EP", kFit, {1000, 300}, {359, 16}, "");
    addPoint("grid, fit 1000x300, AA bottom right", "C1_RFI_EP", kFit, {1000, 300}, {377, 35},
             "AA");
    addPoint("grid, fit 1000x300, right of AA", "C1_RFI_EP", kFit, {1000, 300}, {378, 35}, "");
    addPoint("grid, fit 1000x300, AKs left", "C1_RFI_EP", kFit, {1000, 300}, {379, 35}, "AKs");
    addPoint("grid, fit 1000x300, 22 bottom right", "C1_RFI_EP", kFit, {1000, 300}, {610, 268},
             "22");
    addPoint("grid, fit 1000x300, right of 22", "C1_RFI_EP", kFit, {1000, 300}, {611, 268}, "");
    addPoint("grid, fit 1000x300, below 22", "C1_RFI_EP", kFit, {1000, 300}, {610, 269}, "");
    addPoint("grid, fit 1000x300, picture top left", "C1_RFI_EP", kFit, {1000, 300}, {356, 0}, "");
    addPoint("grid, fit 1000x300, T5s centre", "C1_RFI_EP", kFit, {1000, 300}, {543, 104}, "T5s");
    // Enlarged until it is 600 high, the picture starts at y 0 and x 111. AA grows from 30 to 38
    // pixels, 117 to 154, and the gap at 155 stays.
    addPoint("grid, stretch 800x600, AA top left", "C1_RFI_EP", kStretch, {800, 600}, {117, 34},
             "AA");
    addPoint("grid, stretch 800x600, left of AA", "C1_RFI_EP", kStretch, {800, 600}, {116, 34}, "");
    addPoint("grid, stretch 800x600, above AA", "C1_RFI_EP", kStretch, {800, 600}, {117, 33}, "");
    addPoint("grid, stretch 800x600, AA bottom right", "C1_RFI_EP", kStretch, {800, 600}, {154, 71},
             "AA");
    addPoint("grid, stretch 800x600, right of AA", "C1_RFI_EP", kStretch, {800, 600}, {155, 71},
             "");
    addPoint("grid, stretch 800x600, AKs left", "C1_RFI_EP", kStretch, {800, 600}, {156, 71},
             "AKs");
    addPoint("grid, stretch 800x600, 22 bottom right", "C1_RFI_EP", kStretch, {800, 600},
             {621, 537}, "22");
    addPoint("grid, stretch 800x600, right of 22", "C1_RFI_EP", kStretch, {800, 600}, {622, 537},
             "");
    addPoint("grid, stretch 800x600, below 22", "C1_RFI_EP", kStretch, {800, 600}, {621, 538}, "");
    addPoint("grid, stretch 800x600, picture top left", "C1_RFI_EP", kStretch, {800, 600}, {111, 0},
             "");
    addPoint("grid, stretch 800x600, T5s centre", "C1_RFI_EP", kStretch, {800, 600}, {486, 208},
             "T5s");
    // The two axes have their own scales: AA is 26 pixels wide, 4 to 29, but only 19 high, 17 to
    // 35. Using one scale for both would miss these edges.
    addPoint("grid, stretch 400x300 unproportional, AA top left", "C1_RFI_EP", kStretchFree,
             {400, 300}, {4, 17}, "AA");
    addPoint("grid, stretch 400x300 unproportional, left of AA", "C1_RFI_EP", kStretchFree,
             {400, 300}, {3, 17}, "");
    addPoint("grid, stretch 400x300 unproportional, above AA", "C1_RFI_EP", kStretchFree,
             {400, 300}, {4, 16}, "");
    addPoint("grid, stretch 400x300 unproportional, AA bottom right", "C1_RFI_EP", kStretchFree,
             {400, 300}, {29, 35}, "AA");
    addPoint("grid, stretch 400x300 unproportional, right of AA", "C1_RFI_EP", kStretchFree,
             {400, 300}, {30, 35}, "");
    addPoint("grid, stretch 400x300 unproportional, AKs left", "C1_RFI_EP", kStretchFree,
             {400, 300}, {31, 35}, "AKs");
    addPoint("grid, stretch 400x300 unproportional, 22 bottom right", "C1_RFI_EP", kStretchFree,
             {400, 300}, {353, 268}, "22");
    addPoint("grid, stretch 400x300 unproportional, right of 22", "C1_RFI_EP", kStretchFree,
             {400, 300}, {354, 268}, "");
    addPoint("grid, stretch 400x300 unproportional, below 22", "C1_RFI_EP", kStretchFree,
             {400, 300}, {353, 269}, "");
    addPoint("grid, stretch 400x300 unproportional, picture top left", "C1_RFI_EP", kStretchFree,
             {400, 300}, {0, 0}, "");
    addPoint("grid, stretch 400x300 unproportional, T5s centre", "C1_RFI_EP", kStretchFree,
             {400, 300}, {260, 104}, "T5s");
    // The size is that of the centred 324x276 rows, but the picture starts at x 0 and not at 29.
    // So each x here is 29 less than there, for example 3 instead of 32, and the y values are
    // equal.
    addPoint("grid, fit uncentred 324x276, AA top left", "C1_RFI_EP", kFitUncentred, {324, 276},
             {3, 16}, "AA");
    addPoint("grid, fit uncentred 324x276, left of AA", "C1_RFI_EP", kFitUncentred, {324, 276},
             {2, 16}, "");
    addPoint("grid, fit uncentred 324x276, above AA", "C1_RFI_EP", kFitUncentred, {324, 276},
             {3, 15}, "");
    addPoint("grid, fit uncentred 324x276, AA bottom right", "C1_RFI_EP", kFitUncentred, {324, 276},
             {19, 32}, "AA");
    addPoint("grid, fit uncentred 324x276, right of AA", "C1_RFI_EP", kFitUncentred, {324, 276},
             {20, 32}, "");
    addPoint("grid, fit uncentred 324x276, AKs left", "C1_RFI_EP", kFitUncentred, {324, 276},
             {21, 32}, "AKs");
    addPoint("grid, fit uncentred 324x276, 22 bottom right", "C1_RFI_EP", kFitUncentred, {324, 276},
             {233, 247}, "22");
    addPoint("grid, fit uncentred 324x276, right of 22", "C1_RFI_EP", kFitUncentred, {324, 276},
             {234, 247}, "");
    addPoint("grid, fit uncentred 324x276, below 22", "C1_RFI_EP", kFitUncentred, {324, 276},
             {233, 248}, "");
    addPoint("grid, fit uncentred 324x276, picture top left", "C1_RFI_EP", kFitUncentred,
             {324, 276}, {0, 0}, "");
    addPoint("grid, fit uncentred 324x276, T5s centre", "C1_RFI_EP", kFitUncentred, {324, 276},
             {172, 95}, "T5s");
    // The cells of a stack table are wider than high: AA covers 227 to 254 and 214 to 228, which
    // is 28 by 15 pixels.
    addPoint("caller, fit 800x600, AA top left", "CH1_CP_CALL_GEN", kFit, {800, 600}, {227, 214},
             "AA");
    addPoint("caller, fit 800x600, left of AA", "CH1_CP_CALL_GEN", kFit, {800, 600}, {226, 214},
             "");
    addPoint("caller, fit 800x600, above AA", "CH1_CP_CALL_GEN", kFit, {800, 600}, {227, 213}, "");
    addPoint("caller, fit 800x600, AA bottom right", "CH1_CP_CALL_GEN", kFit, {800, 600},
             {254, 228}, "AA");
    // There is no gap in this layout, so the pixel after AA's last one already belongs to AKs. In
    // a hand grid the same step finds nothing.
    addPoint("caller, fit 800x600, right of AA", "CH1_CP_CALL_GEN", kFit, {800, 600}, {255, 228},
             "AKs");
    addPoint("caller, fit 800x600, 22 bottom right", "CH1_CP_CALL_GEN", kFit, {800, 600},
             {590, 408}, "22");
    addPoint("caller, fit 800x600, right of 22", "CH1_CP_CALL_GEN", kFit, {800, 600}, {591, 408},
             "");
    addPoint("caller, fit 800x600, below 22", "CH1_CP_CALL_GEN", kFit, {800, 600}, {590, 409}, "");
    addPoint("caller, fit 800x600, picture top left", "CH1_CP_CALL_GEN", kFit, {800, 600},
             {202, 176}, "");
    // The step is the cell size itself: 227 + 9 x 28 + 14 = 493 and 214 + 4 x 15 + 7 = 281.
    addPoint("caller, fit 800x600, T5s centre", "CH1_CP_CALL_GEN", kFit, {800, 600}, {493, 281},
             "T5s");
    // This picture is wider than high, so the width sets the scale here and the margins, 37 pixels
    // at the top, lie above and below it.
    addPoint("caller, fit 324x276, AA top left", "CH1_CP_CALL_GEN", kFit, {324, 276}, {20, 68},
             "AA");
    addPoint("caller, fit 324x276, left of AA", "CH1_CP_CALL_GEN", kFit, {324, 276}, {19, 68}, "");
    addPoint("caller, fit 324x276, above AA", "CH1_CP_CALL_GEN", kFit, {324, 276}, {20, 67}, "");
    addPoint("caller, fit 324x276, AA bottom right", "CH1_CP_CALL_GEN", kFit, {324, 276}, {42, 79},
             "AA");
    addPoint("caller, fit 324x276, right of AA", "CH1_CP_CALL_GEN", kFit, {324, 276}, {43, 79},
             "AKs");
    addPoint("caller, fit 324x276, 22 bottom right", "CH1_CP_CALL_GEN", kFit, {324, 276},
             {317, 226}, "22");
    addPoint("caller, fit 324x276, right of 22", "CH1_CP_CALL_GEN", kFit, {324, 276}, {318, 226},
             "");
    addPoint("caller, fit 324x276, below 22", "CH1_CP_CALL_GEN", kFit, {324, 276}, {317, 227}, "");
    addPoint("caller, fit 324x276, picture top left", "CH1_CP_CALL_GEN", kFit, {324, 276}, {0, 37},
             "");
    addPoint("caller, fit 324x276, T5s centre", "CH1_CP_CALL_GEN", kFit, {324, 276}, {238, 122},
             "T5s");
    // The width is the limit when enlarging as well: the picture starts at x 0 and y 49, and AA
    // becomes 56 by 30 pixels.
    addPoint("caller, stretch 800x600, AA top left", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {51, 126}, "AA");
    addPoint("caller, stretch 800x600, left of AA", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {50, 126}, "");
    addPoint("caller, stretch 800x600, above AA", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {51, 125}, "");
    addPoint("caller, stretch 800x600, AA bottom right", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {106, 155}, "AA");
    addPoint("caller, stretch 800x600, right of AA", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {107, 155}, "AKs");
    addPoint("caller, stretch 800x600, 22 bottom right", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {785, 519}, "22");
    addPoint("caller, stretch 800x600, right of 22", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {786, 519}, "");
    addPoint("caller, stretch 800x600, below 22", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {785, 520}, "");
    addPoint("caller, stretch 800x600, picture top left", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {0, 49}, "");
    addPoint("caller, stretch 800x600, T5s centre", "CH1_CP_CALL_GEN", kStretch, {800, 600},
             {587, 262}, "T5s");
    // Both margins are gone, and AA is 29 wide and 18 high, in other proportions than the 28 by 15
    // of the picture.
    addPoint("caller, stretch 400x300 unproportional, AA top left", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {25, 46}, "AA");
    addPoint("caller, stretch 400x300 unproportional, left of AA", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {24, 46}, "");
    addPoint("caller, stretch 400x300 unproportional, above AA", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {25, 45}, "");
    addPoint("caller, stretch 400x300 unproportional, AA bottom right", "CH1_CP_CALL_GEN",
             kStretchFree, {400, 300}, {53, 63}, "AA");
    addPoint("caller, stretch 400x300 unproportional, right of AA", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {54, 63}, "AKs");
    addPoint("caller, stretch 400x300 unproportional, 22 bottom right", "CH1_CP_CALL_GEN",
             kStretchFree, {400, 300}, {392, 281}, "22");
    addPoint("caller, stretch 400x300 unproportional, right of 22", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {393, 281}, "");
    addPoint("caller, stretch 400x300 unproportional, below 22", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {392, 282}, "");
    addPoint("caller, stretch 400x300 unproportional, picture top left", "CH1_CP_CALL_GEN",
             kStretchFree, {400, 300}, {0, 0}, "");
    addPoint("caller, stretch 400x300 unproportional, T5s centre", "CH1_CP_CALL_GEN", kStretchFree,
             {400, 300}, {293, 127}, "T5s");
}

void TestHandQuery::cellUnderAreaPoint() {
    QFETCH(QString, chart);
    QFETCH(bool, center);
    QFETCH(bool, proportional);
    QFETCH(bool, stretch);
    QFETCH(QSize, area);
    QFETCH(QPoint, point);
    QFETCH(QString, cell);
    const ChartAnswers answers(builtInRanges(), ChartBook::builtIn().pushFold());
    const ChartCells cells = ChartCells::forChart(answers, chart);
    // Without this check a chart with no layout at all could let the rows that expect no cell pass
    // for the wrong reason.
    QVERIFY(!cells.isEmpty());
    const QSize picture = chartPictureSize(chart);
    // The settings are put together again in the order in which addPoint took them apart. The
    // result is the rectangle in the area that the picture covers.
    const QRect drawn = fitPicture(area, picture, FitSettings{center, proportional, stretch});
    // The lookup needs the drawn rectangle and the picture's own size together, since the two give
    // the scale from area points back to picture points.
    const int found = cellAtAreaPoint(cells, point, drawn, picture);
    // A negative index means no cell. It has to become an empty text before the comparison,
    // because handName expects a real hand.
    QCOMPARE(found < 0 ? QString() : handName(found), cell);
}

// Wherever and however large the picture is drawn, the centre of each
// cell as it shows in the area finds that cell.
void TestHandQuery::everyCellCentreFindsItsCell() {
    const ChartAnswers answers(builtInRanges(), ChartBook::builtIn().pushFold());
    const FitSettings fits[] = {kFit, kStretch, kStretchFree, kFitUncentred};
    // The areas include one small enough to shrink the pictures, one with room to spare and one
    // tall and narrow, so that both the width and the height get to be the limit.
    const QSize areas[] = {{324, 276}, {650, 500}, {1200, 900}, {300, 900}};
    // Two hand grids and both stack tables. The list holds plain literals, and the loop variable
    // turns each into a QString.
    for (const QString chart :
         {"C1_RFI_EP", "CH1_IL_BB_ISO_OOP_5BB_1BBN", "CH1_PUSH_PUSH_GEN", "CH1_CP_CALL_GEN"}) {
        const ChartCells cells = ChartCells::forChart(answers, chart);
        const QSize picture = chartPictureSize(chart);
        for (const FitSettings& fit : fits) {
            for (const QSize& area : areas) {
                const QRect drawn = fitPicture(area, picture, fit);
                for (int h = 0; h < kHandClassCount; ++h) {
                    // areaRectOf goes from the picture to the area and cellAtAreaPoint goes back,
                    // so the two must be inverse to each other. The centre is rounded to a whole
                    // pixel, as a mouse point would be, and must still lie within the cell.
                    const QPoint centre =
                        areaRectOf(cells.cell(h), drawn, picture).center().toPoint();
                    // The message names the chart and the hand, because a plain failure inside
                    // four loops would not tell which cell was missed.
                    QVERIFY2(cellAtAreaPoint(cells, centre, drawn, picture) == h,
                             qPrintable(chart + u' ' + handName(h)));
                }
            }
        }
    }
}

// ---- The hand in every situation ----

void TestHandQuery::everywhereFollowsTheTree() {
    const ChartAnswers answers(builtInRanges(), ChartBook::builtIn().pushFold());
    // The suited hand comes first; the checks below rely on the answers of each row keeping this
    // order.
    const std::vector<int> hands{hand("AJs"), hand("AJo")};
    const std::vector<SituationAnswer> rows = answers.everywhere(hands);
    // One row per charted node, in the tree's order.
    std::vector<int> ids;
    // Only nodes with an id above zero have a chart. The others just group the tree and get no
    // row.
    for (const TreeNodeRow& node : treeNodes()) {
        if (node.id > 0)
            ids.push_back(node.id);
    }
    // The sizes are compared before the loop, which reads both lists with the same index.
    QCOMPARE(rows.size(), ids.size());
    QCOMPARE(rows.size(), situationRows().size());
    for (size_t i = 0; i < rows.size(); ++i) {
        QCOMPARE(rows[i].nodeId, ids[i]);
        // The chart name comes from the situation's id, so a row cannot show the chart of one node
        // under the id of another.
        QCOMPARE(rows[i].chart, QLatin1StringView(situationById(ids[i])->chart));
        QCOMPARE(rows[i].answers.size(), size_t(2));
        QCOMPARE(rows[i].answers[0].hand, hands[0]);
        QCOMPARE(rows[i].answers[1].hand, hands[1]);
        // Every charted node must have a real answer for the hand; a chart name that nobody can
        // answer would surface here as None.
        QVERIFY(rows[i].answers[0].kind != HandAnswer::Kind::None);
    }
    // Samples at different depths of the tree, from two steps to four. The path joins the titles
    // of the nodes from the top down to the situation itself.
    const std::map<int, QString> paths{
        {42, QString::fromUtf8("Limper(s) › Isolate › My Position › SB Complite")},
        {10, QString::fromUtf8("RFI › BU")},
        {17, QString::fromUtf8("Cold Call › BU › BU vs CO")},
        {51, QString::fromUtf8("Push › General › Push")},
        {62, QString::fromUtf8("Push › 5bb › Call")},
    };
    for (const SituationAnswer& row : rows) {
        // Rows without an entry in the map are passed over, so adding a sample needs no change to
        // the loop.
        if (paths.count(row.nodeId))
            QCOMPARE(row.path, paths.at(row.nodeId));
    }
    // The two stack tables answer with depths, every other chart with a frequency.
    for (const SituationAnswer& row : rows) {
        // Node 62 is a call situation as well, under 5bb, yet it answers with a frequency: the
        // place in the Push branch does not decide the kind.
        const bool table = row.nodeId == 51 || row.nodeId == 52;
        QCOMPARE(row.answers[0].kind,
                 table ? HandAnswer::Kind::StackTable : HandAnswer::Kind::Range);
    }
}

void TestHandQuery::everywhereAgreesWithTheRangeFiles_data() {
    // A pair, an offsuit hand, a suited hand and a weak one, so that full, mixed and zero weights
    // have a chance to appear.
    QTest::addColumn<QString>("hand");
    QTest::newRow("AA") << "AA";
    QTest::newRow("AJo") << "AJo";
    QTest::newRow("T9s") << "T9s";
    QTest::newRow("72o") << "72o";
}

// Each hand-grid row holds the frequency the range file gives the hand,
// read here from the source tree's files, and the chart's action.
void TestHandQuery::everywhereAgreesWithTheRangeFiles() {
    QFETCH(QString, hand);
    std::map<QString, double> fromFiles;
    // RB_SOURCE_DIR has to be a string literal set by the build, as it is joined with the rest of
    // the path at compile time.
    const QDir folder(QStringLiteral(RB_SOURCE_DIR "/charts/ranges"));
    // A wrong folder gives an empty list and no error at this point; the count at the end of the
    // test catches it.
    for (const QString& name : folder.entryList({QStringLiteral("*.txt")})) {
        QFile file(folder.filePath(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        // One file can hold the ranges of several charts. The map goes by chart name, so if a name
        // came twice the later entry would replace the earlier.
        for (const ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(file.readAll())))
            fromFiles[entry.name] = parseRange(entry.range)[size_t(handIndexByName(hand))];
    }
    // The same ranges reach the test by a second way, from the built-in book, so a difference
    // between the book and the files shows up below.
    const ChartAnswers answers(builtInRanges(), ChartBook::builtIn().pushFold());
    const std::vector<int> hands{handIndexByName(hand)};
    int checked = 0;
    for (const SituationAnswer& row : answers.everywhere(hands)) {
        const auto file = fromFiles.find(row.chart);
        if (file == fromFiles.end())
            continue; // a push or call chart, solved rather than written
        // The weight parsed from the text is expected as it is, a fraction from 0 to 1 and not a
        // percentage.
        QCOMPARE(row.answers[0].frequency, file->second);
        QCOMPARE(row.answers[0].action, chartAction(row.chart));
        ++checked;
    }
    // Twelve situations have no entry in the range files. The fixed count keeps the test from
    // passing when the names stop matching and the loop skips everything; it must change when such
    // charts are added or removed.
    QCOMPARE(checked, int(situationRows().size()) - 12);
}

// A range the player gives for a chart answers in its place, and a chart
// given as a range is drawn as a hand grid, even where a stack table was.
void TestHandQuery::everywhereReadsThePlayersRanges() {
    const FixtureRanges ranges;
    // Two charts get the fixture's weights and all others fall through to the built-in book. The
    // function keeps a reference to the fixture, which is declared first and so outlives the
    // answers.
    const RangeSource players = [&](const QString& chart) {
        if (chart == QLatin1String("C1_RFI_CO") || chart == pusherChartName())
            return &ranges.weights();
        return ChartBook::builtIn().range(chart);
    };
    // The push/fold table is passed as well, so the pusher's chart now has both a range and a
    // table, and the test shows which one wins.
    const ChartAnswers answers(players, ChartBook::builtIn().pushFold());
    const std::vector<int> hands{hand("K9o")};
    for (const SituationAnswer& row : answers.everywhere(hands)) {
        // Null for a chart that the book does not hold as a range; such a row is left out of the
        // comparison below.
        const RangeWeights* builtIn = ChartBook::builtIn().range(row.chart);
        // 0.33 is the fixture's weight for K9o, expected for both replaced charts.
        if (row.chart == QLatin1String("C1_RFI_CO") || row.chart == pusherChartName())
            QCOMPARE(row.answers[0].frequency, 0.33);
        else if (builtIn)
            QCOMPARE(row.answers[0].frequency, (*builtIn)[size_t(hand("K9o"))]);
    }
    QCOMPARE(answers.kind(pusherChartName()), HandAnswer::Kind::Range);
    // The cell of 22 is the one farthest from the corner, where the layout of a hand grid and that
    // of a stack table differ most.
    QCOMPARE(ChartCells::forChart(answers, pusherChartName()).cell(hand("22")),
             ChartCells::handGrid().cell(hand("22")));
    // The caller's chart was not replaced and stays a table, so giving a range for one of the two
    // leaves the other alone.
    QCOMPARE(answers.kind(callerChartName()), HandAnswer::Kind::StackTable);
}

// Typed cards answer for their combination in every situation: where a
// player's range names combinations, each decision picks by the
// combination's own weights in both its charts; a typed class answers as
// ever.
void TestHandQuery::everywhereAnswersForACombination_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QString>("answer"); // as the list shows it
    // AhKc is among the combinations the test's range names, so it raises without a percentage.
    QTest::newRow("a raised combination") << "AhKc"
                                          << "C1_RFI_CO"
                                          << "Raise";
    QTest::newRow("a folded combination") << "AdKc"
                                          << "C1_RFI_CO"
                                          << "Fold";
    // The range names 6 of the 12 combinations of AKo, and 6 / 12 gives the class 50 percent.
    QTest::newRow("their class") << "AKo"
                                 << "C1_RFI_CO"
                                 << "Raise 50%";
    // Two charts decide together here: the call half comes from the player's range and the 3-bet
    // half from the built-in chart of the same decision.
    QTest::newRow("a called combination, on the call chart") << "QhJh"
                                                             << "CH1_CC_BUVSCO"
                                                             << "3-bet 50%, Call 50%";
    // The same decision seen from its other chart must give the same answer, although the player's
    // range was given only for the call chart.
    QTest::newRow("the same, on the 3-bet chart of the decision") << "QhJh"
                                                                  << "CH1_3BET_BUVSCO"
                                                                  << "3-bet 50%, Call 50%";
    // QsJs is not named in the call range, so its call falls away. The 3-bet half stays, because
    // that chart has no weights per combination and gives the class's weight.
    QTest::newRow("a combination not called") << "QsJs"
                                              << "CH1_CC_BUVSCO"
                                              << "3-bet 50%";
    // One of the four suited combinations is called half the time: 0.5 / 4 = 12.5 percent.
    QTest::newRow("their class, in the decision") << "QJs"
                                                  << "CH1_CC_BUVSCO"
                                                  << "3-bet 50%, Call 12.5%";
}

void TestHandQuery::everywhereAnswersForACombination() {
    QFETCH(QString, text);
    QFETCH(QString, chart);
    QFETCH(QString, answer);
    // A reading holds both the weights per class and the weights per combination. The two sources
    // below return pointers into these objects, so they have to live as long as the answers.
    const RangeReading open = readRangeText(u"AA, AsKh, AsKd, AsKc, AhKs, AhKd, AhKc");
    const RangeReading call = readRangeText(u"99:0.5, 88-22, QhJh:0.5");
    const std::map<QString, const RangeReading*> players{{"C1_RFI_CO", &open},
                                                         {"CH1_CC_BUVSCO", &call}};
    // Not const, because the source for the combinations is set afterwards by its own call.
    ChartAnswers answers(
        [&](const QString& name) -> const RangeWeights* {
            const auto own = players.find(name);
            return own != players.end() ? &own->second->weights : ChartBook::builtIn().range(name);
        },
        ChartBook::builtIn().pushFold());
    // Null means that the chart has no weights per combination, and then the weight of the class
    // counts. The built-in charts all take this way here.
    answers.setComboSource([&](const QString& name) -> const ComboWeights* {
        const auto own = players.find(name);
        return own != players.end() ? &own->second->combos : nullptr;
    });
    const HandText typed = parseHandQuery(text);
    const std::vector<SituationAnswer> rows = answers.everywhere(typed);
    // Passing only the classes drops the typed combination, which gives the plain class answers to
    // compare with, in the same row order.
    const std::vector<SituationAnswer> ofClass = answers.everywhere(typed.hands);
    QCOMPARE(rows.size(), situationRows().size());
    int found = 0;
    for (size_t i = 0; i < rows.size(); ++i) {
        const HandAnswer& a = rows[i].answers.at(0);
        QCOMPARE(a.hand, typed.hands.front());
        // Only answers with a frequency are asked for the combination. For a typed class the
        // expected value is -1, no combination.
        if (a.kind == HandAnswer::Kind::Range)
            QCOMPARE(a.combo, typed.combo);
        if (rows[i].chart == chart) {
            QCOMPARE(shortActionText(a), answer);
            // Counted so that a misspelt chart name in the data cannot skip the main comparison;
            // the check after the loop wants exactly one.
            ++found;
        }
        // Charts of other decisions give the combination its class's weight.
        const QStringList own{"C1_RFI_CO", "CH1_CC_BUVSCO", "CH1_3BET_BUVSCO"};
        // The 3-bet chart is excluded although no range was given for it, since it shares its
        // decision with the replaced call chart and so changes too.
        if (!own.contains(rows[i].chart))
            QCOMPARE(shortActionText(a), shortActionText(ofClass[i].answers.at(0)));
    }
    QCOMPARE(found, 1);
    // Where the combination's answer is its own, it is not its class's.
    if (typed.combo >= 0) {
        // The result is used without a check against the end, which holds because the count above
        // has shown that the chart occurs.
        const auto row = std::find_if(ofClass.begin(), ofClass.end(),
                                      [&](const SituationAnswer& r) { return r.chart == chart; });
        // The data rows must be telling ones: if the class had the same answer, the test could not
        // show that the combination's own weights were used.
        QVERIFY(shortActionText(row->answers.at(0)) != answer);
    }
}

void TestHandQuery::typedCardsKeepTheirCombination_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("combo"); // empty for none
    QTest::newRow("two cards") << "AhKc"
                               << "AhKc";
    // The order of the cards, the blanks and the case make no difference; all lead to the one
    // index of AhKc.
    QTest::newRow("low card first, blanks, small letters") << " kc ah"
                                                           << "AhKc";
    QTest::newRow("a pair's cards") << "2d2c"
                                    << "2d2c";
    QTest::newRow("ten as 10") << "10h9h"
                               << "Th9h";
    // A class or two ranks stand for several combinations, so none is kept.
    QTest::newRow("a class") << "AKo"
                             << "";
    QTest::newRow("two ranks") << "AK"
                               << "";
}

void TestHandQuery::typedCardsKeepTheirCombination() {
    QFETCH(QString, text);
    QFETCH(QString, combo);
    const HandText typed = parseHandQuery(text);
    // The expected name is turned into an index so that the comparison does not depend on how a
    // combination is spelled. -1 marks a text without two cards.
    QCOMPARE(typed.combo, combo.isEmpty() ? -1 : comboIndexByName(combo));
    // Both parsers must read the same classes from a text, since one part of the program may use
    // the short form and another the full one.
    QCOMPARE(namesOf(typed.hands), namesOf(parseHandText(text)));
    // Two cards fix the class as well, so there is exactly one and it is the one the combination
    // belongs to.
    if (typed.combo >= 0)
        QCOMPARE(typed.hands, std::vector<int>{comboClass(typed.combo)});
}

// A range that names combinations answers for each of them, and names them
// in the answer of their class.
void TestHandQuery::combinationAnswers_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines"); // at number 37
    // The combinations are listed four to a line, with a comma at the end of a line that
    // continues. The list stands between the frequency and the number's pick.
    QTest::newRow("a class whose combinations differ")
        << "AKo"
        << QStringList{"AKo: Raise 50% (1-50), Fold 50% (51-100)",
                       "AKo: 6 of 12 combinations raise:", "AhKc, AhKd, AhKs, AsKc,", "AsKd, AsKh",
                       "Number 37: Raise"};
    // A single combination has its own weight, here 1, and no list follows, as there is nothing
    // left to divide.
    QTest::newRow("a played combination")
        << "AhKc" << QStringList{"AhKc: Raise 100%", "Number 37: Raise"};
    // The answer is headed by the combination with its higher card first. AcKd is not in the
    // range, so it folds even though its class raises half the time.
    QTest::newRow("a folded combination, typed low first")
        << "KdAc" << QStringList{"AcKd: Fold 100%", "Number 37: Fold"};
    QTest::newRow("a mixed combination")
        << "KsQs" << QStringList{"KsQs: Raise 50% (1-50), Fold 50% (51-100)", "Number 37: Raise"};
    // KsQs at 0.5 is one of four, so the class has 0.5 / 4 = 12.5 percent. The list shows the
    // share of a combination that raises only part of the time, and counts it as one that raises.
    QTest::newRow("a class with one mixed combination")
        << "KQs"
        << QStringList{"KQs: Raise 12.5% (1-12), Fold 87.5% (13-100)",
                       "KQs: 1 of 4 combinations raise:", "KsQs 50%", "Number 37: Fold"};
    // QcJd is the one left out, so the class has 11 / 12 = 91.67 percent. The text rounds this to
    // 91.7, while the raising numbers end at 91 because 92 is already above it.
    QTest::newRow("twelve combinations, four to a line")
        << "QJo"
        << QStringList{"QJo: Raise 91.7% (1-91), Fold 8.3% (92-100)",
                       "QJo: 11 of 12 combinations raise:",
                       "QcJh, QcJs, QdJc, QdJh,",
                       "QdJs, QhJc, QhJd, QhJs,",
                       "QsJc, QsJd, QsJh",
                       "Number 37: Raise"};
    // With the same weight for all combinations the list would say nothing new, so it is left out.
    QTest::newRow("a class whose combinations agree")
        << "AA" << QStringList{"AA: Raise 100%", "Number 37: Raise"};
    // Typed as AhAd and shown as AdAh: the cards of a pair have a fixed order as well.
    QTest::newRow("a combination of such a class")
        << "AhAd" << QStringList{"AdAh: Raise 100%", "Number 37: Raise"};
    // Each class gets its own full set of lines, including its own pick for the same number. KQo
    // has no list because all its combinations agree on folding.
    QTest::newRow("both classes of two ranks")
        << "KQ"
        << QStringList{"KQs: Raise 12.5% (1-12), Fold 87.5% (13-100)",
                       "KQs: 1 of 4 combinations raise:",
                       "KsQs 50%",
                       "Number 37: Fold",
                       "KQo: Fold 100%",
                       "Number 37: Fold"};
}

void TestHandQuery::combinationAnswers() {
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    const QString chart = QStringLiteral("C1_RFI_CO");
    // The two literals are joined into one text by the compiler. It names 11 of the 12
    // combinations of QJo and half of one combination of KQs, which the expected lines depend on.
    const RangeReading reading =
        readRangeText(u"AA, AsKh, AsKd, AsKc, AhKs, AhKd, AhKc, KsQs:0.5, "
                      u"QsJh, QsJd, QsJc, QhJs, QhJd, QhJc, QdJs, QdJh, QdJc, QcJs, QcJh");
    ChartAnswers answers(
        [&](const QString& name) { return name == chart ? &reading.weights : nullptr; }, nullptr);
    // Both sources refer to the same reading, so the weights of the classes and those of the
    // combinations belong together.
    answers.setComboSource(
        [&](const QString& name) { return name == chart ? &reading.combos : nullptr; });
    // Depth 0 is harmless: it makes only a stack table ask for a depth, and this chart has a
    // range.
    QCOMPARE(answerLines(answers.answers(chart, parseHandQuery(text)), 37, 0), lines);
    // Without weights per combination a combination answers as its class.
    const ChartAnswers classesOnly(
        [&](const QString& name) { return name == chart ? &reading.weights : nullptr; }, nullptr);
    const HandText typed = parseHandQuery(text);
    for (const HandAnswer& a : classesOnly.answers(chart, typed)) {
        // For AhKc this means 0.5, the weight of AKo, and not the 1 that the combination had
        // above.
        QCOMPARE(a.frequency, reading.weights[size_t(a.hand)]);
        // An empty list is what keeps the lines about combinations out of the text.
        QVERIFY(a.combos.empty());
    }
}

// Starts the tests with a QCoreApplication and no window system, which is enough because the
// geometry is computed with plain rectangles and nothing is drawn. The moc include after it is
// needed because the class with Q_OBJECT is defined in a source file and not in a header.
QTEST_GUILESS_MAIN(TestHandQuery)
#include "test_handquery.moc"
