// Solver range text: every accepted form, the round trip text -> range ->
// text -> the same range, and each bad form with its message and place.

#include "charts/ChartBook.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QtTest>

using namespace rb;

namespace {

// "AKs=0.5"-style list of the hands a range names with a weight above 0.
QStringList weighted(const RangeWeights& range) {
    // A weight is printed with QString::number's default of six significant digits, so 1/12
    // becomes 0.0833333. The expected lists build such values with arg(), which rounds the same
    // way; comparing text here therefore does not prove that two weights are bit-for-bit equal.
    QStringList out;
    for (int i = 0; i < kHandClassCount; ++i) {
        if (range[size_t(i)] > 0.0)
            out << handName(i) + u'=' + QString::number(range[size_t(i)]);
    }
    // Sorting by text frees the test tables from the order of the hand index; the expected list
    // goes through sorted() to match.
    out.sort();
    return out;
}

// Takes its list by value, so the caller's fetched list keeps its own order.
QStringList sorted(QStringList list) {
    list.sort();
    return list;
}

// "AhKd=0.5"-style list of the combinations with a weight above 0 in the
// classes whose combinations differ.
QStringList suitAwareCombos(const ComboWeights& combos) {
    // A class whose combinations share one weight is left out even when it is played. "AxKx:0.5"
    // therefore yields an empty list, while "AhKx" yields its four combinations.
    QStringList out;
    for (int i = 0; i < kTotalCombos; ++i) {
        if (combos[size_t(i)] > 0.0 && !isUniformClass(combos, comboClass(i)))
            out << comboName(i) + u'=' + QString::number(combos[size_t(i)]);
    }
    out.sort();
    return out;
}

// A solver's per-combination export: every combination named with its
// weight, "AsAh:0.25,AsAd:1,...". The weights follow the combination's
// index so that most classes mix several of them; the classes of `uniform`
// keep one weight, and weights such as 1/3 need every digit written.
QString perCombinationExport(ComboWeights& combos, const QList<int>& uniform) {
    // None of the weights is above 1 and no "%" is written, so the reader takes the whole export
    // as fractions. The 0.0 step makes the export name unplayed combinations too.
    const double steps[] = {0.0, 1.0 / 3, 0.5, 0.75, 1.0, 0.125};
    QStringList tokens;
    for (int i = 0; i < kTotalCombos; ++i) {
        const int hand = comboClass(i);
        // For a uniform class the step depends on the class index alone, so its combinations
        // agree. Elsewhere it follows the combination: 7 leaves 1 when divided by 6, so two
        // neighbouring indexes of one class get neighbouring steps.
        const size_t step = uniform.contains(hand) ? size_t(hand) % 6 : size_t(i * 7 + hand) % 6;
        combos[size_t(i)] = steps[step];
        // Seventeen significant digits are enough for a double to read back as the same value. The
        // default six would turn 1/3 into 0.333333 and break the exact comparison with combos.
        tokens << comboName(i) + u':' + QString::number(steps[step], 'g', 17);
    }
    return tokens.join(u',');
}

} // namespace

// Qt Test calls the private slots as tests, and a slot named with _data fills the table for the
// slot of the same name, which then runs once per row. The names of such a pair must stay in step.
// The tests first cover ranges held as one weight per class, then the errors, then ranges held as
// one weight per combination.
class TestRangeNotation : public QObject {
    Q_OBJECT
private slots:
    void acceptedForms_data();
    void acceptedForms();
    void roundTrip_data();
    void roundTrip();
    void everyBuiltInRangeReadsTheSame();
    void builtInRangesKeepTheirWeights();
    void badForms_data();
    void badForms();
    void placeOfABadToken();
    void flattenedClasses_data();
    void flattenedClasses();
    void everyCombinationHasOneIndexAndName();
    void suitPatterns_data();
    void suitPatterns();
    void combinationsRoundTrip_data();
    void combinationsRoundTrip();
    void aClassRangeIsWrittenAsBefore();
};

// Each row pairs a text with the full list of hands it must give: a hand that is read but not
// listed fails the row, as does a listed hand that is not read. The order of the list does not
// matter.
void TestRangeNotation::acceptedForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("hands");
    QTest::newRow("commas") << "AA,KK,AKs" << QStringList{"AA=1", "KK=1", "AKs=1"};
    QTest::newRow("blanks and line breaks")
        << "AA KK\n\tAKs ,  AKo" << QStringList{"AA=1", "KK=1", "AKs=1", "AKo=1"};
    QTest::newRow("fraction weight") << "AKs:0.5" << QStringList{"AKs=0.5"};
    // 50 is above 1, so it is read as a percentage and gives 50 / 100 = 0.5, the same as the
    // fraction in the row before.
    QTest::newRow("percent weight") << "AKs:50" << QStringList{"AKs=0.5"};
    // The sign wins over the size of the number: 0.5 would be a fraction on its own, but with "%"
    // it is half a percent, 0.5 / 100 = 0.005.
    QTest::newRow("percent sign") << "AKs:0.5%" << QStringList{"AKs=0.005"};
    QTest::newRow("weight of one is whole") << "AKs:1" << QStringList{"AKs=1"};
    // A hand at weight 0 is accepted but does not show in the list, because weighted() skips
    // zeros.
    QTest::newRow("weight zero names a fold") << "AKs:0, AQs" << QStringList{"AQs=1"};
    QTest::newRow("pairs up") << "QQ+" << QStringList{"AA=1", "KK=1", "QQ=1"};
    QTest::newRow("suited up") << "AJs+" << QStringList{"AKs=1", "AQs=1", "AJs=1"};
    QTest::newRow("offsuit up") << "KJo+" << QStringList{"KQo=1", "KJo=1"};
    QTest::newRow("suited span") << "K9s-K6s" << QStringList{"K9s=1", "K8s=1", "K7s=1", "K6s=1"};
    QTest::newRow("offsuit span") << "AQo-AJo" << QStringList{"AQo=1", "AJo=1"};
    // A weight behind a span holds for each hand in it, here 99, 88 and 77.
    QTest::newRow("pair span") << "99-77:0.25" << QStringList{"99=0.25", "88=0.25", "77=0.25"};
    QTest::newRow("both kinds") << "KQ" << QStringList{"KQs=1", "KQo=1"};
    QTest::newRow("lower case") << "aks, kqo:50, tt+"
                                << QStringList{"AKs=1", "KQo=0.5", "AA=1", "KK=1",
                                               "QQ=1",  "JJ=1",    "TT=1"};
    QTest::newRow("upper case suffix") << "AKS, KQO" << QStringList{"AKs=1", "KQo=1"};
    // A class weight is the mean over the combinations of the class, with those not named counting
    // as 0. One of four suited combinations gives 1/4; the next two rows give 1/12 for an offsuit
    // hand and 1/6 for a pair.
    QTest::newRow("suited combo") << "AhKh" << QStringList{"AKs=0.25"};
    QTest::newRow("offsuit combo") << "AhKd" << QStringList{QStringLiteral("AKo=%1").arg(1.0 / 12)};
    QTest::newRow("pair combo") << "AsAd" << QStringList{QStringLiteral("AA=%1").arg(1.0 / 6)};
    // The mean again, now with mixed weights: (0.5 + 1 + 0 + 0) / 4 = 0.375.
    QTest::newRow("combo weight") << "AhKh:0.5, AsKs" << QStringList{"AKs=0.375"};
    QTest::newRow("every suited combo is the class")
        << "AhKh AsKs AdKd AcKc" << QStringList{"AKs=1"};
    QTest::newRow("every offsuit combo is the class")
        << "AhKs AhKd AhKc AsKh AsKd AsKc AdKh AdKs AdKc AcKh AcKs AcKd" << QStringList{"AKo=1"};
    QTest::newRow("combo, any case, cards in any order") << "kHaH" << QStringList{"AKs=0.25"};
    // The group's number is a percentage, and its marks are glued to the first and last hand
    // inside. T9s stands after the closing mark and so falls back to the full weight of 1.
    QTest::newRow("weight group") << "[75]QJs, JTs[/75], T9s"
                                  << QStringList{"QJs=0.75", "JTs=0.75", "T9s=1"};
    QTest::newRow("one-hand weight group") << "[40.0]AKo[/40.0]" << QStringList{"AKo=0.4"};
    // Separators with nothing between them make no token, so this is an empty range and not an
    // error.
    QTest::newRow("empty") << "  ,, " << QStringList{};
    // One scale per range: a weight above 1 or a "%" makes every weight of
    // the range a percentage, 1 included; else every weight is a fraction.
    QTest::newRow("fractions throughout")
        << "AKs:1, AQs:0.5, AJs:0.25" << QStringList{"AKs=1", "AQs=0.5", "AJs=0.25"};
    // 1.01 cannot be a fraction, so it turns the whole range into percentages, and the 1 written
    // before it becomes 1 % = 0.01. The scale can thus be settled by a later token.
    QTest::newRow("one beside a weight just above it")
        << "AKs:1, AQs:1.01" << QStringList{"AKs=0.01", "AQs=0.0101"};
    QTest::newRow("one beside a percentage")
        << "AKs:1, AQs:50" << QStringList{"AKs=0.01", "AQs=0.5"};
    QTest::newRow("one beside a percent sign")
        << "AKs:1, AQs:50%" << QStringList{"AKs=0.01", "AQs=0.5"};
    QTest::newRow("a percent sign makes a fraction a percentage")
        << "AKs:0.5, AQs:50%" << QStringList{"AKs=0.005", "AQs=0.5"};
    // 1.5 and 100 set the percentage scale, and 0.5% agrees with it. ATs at 0 is valid on either
    // scale and drops out of the list.
    QTest::newRow("percentages throughout")
        << "AKs:100, AQs:1.5, AJs:0.5%, ATs:0" << QStringList{"AKs=1", "AQs=0.015", "AJs=0.005"};
    QTest::newRow("a weight just above one alone") << "AKs:1.01" << QStringList{"AKs=0.0101"};
    // The scale is applied to each combination before the mean is taken: 1 %, 50 % and 1.5 % add
    // up to 0.525, and divided by the four suited combinations that is 0.13125.
    QTest::newRow("combinations on the range's scale")
        << "AhKh:1, AsKs:50, AdKd:1.5"
        << QStringList{QStringLiteral("AKs=%1").arg((1.0 + 50.0 + 1.5) / 100.0 / 4.0)};
    // A group weight does not take part in choosing the scale. The 75 is a percentage by itself,
    // while AQs:1 stays a whole hand because the other plain weights are fractions.
    QTest::newRow("a group beside fractions")
        << "[75]QJs[/75], AKs:0.5, AQs:1" << QStringList{"QJs=0.75", "AKs=0.5", "AQs=1"};
    QTest::newRow("a group beside percentages")
        << "[75]QJs[/75], AKs:50, AQs:1" << QStringList{"QJs=0.75", "AKs=0.5", "AQs=0.01"};
    // Even a group number of 1 is one percent, unlike a plain ":1" beside a fraction, which means
    // the whole hand.
    QTest::newRow("a group of one percent beside fractions")
        << "[1]QJs[/1], AKs:0.5" << QStringList{"QJs=0.01", "AKs=0.5"};
}

void TestRangeNotation::acceptedForms() {
    QFETCH(QString, text);
    QFETCH(QStringList, hands);
    QCOMPARE(weighted(parseRangeText(text)), sorted(hands));
}

// The second column is the exact text the writer must produce, so these rows pin down its order
// (pairs, then suited, then offsuit), its separators and its choice between "+", a span and single
// hands.
void TestRangeNotation::roundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("written"); // how the range is written back
    QTest::newRow("pairs from the top") << "22+"
                                        << "22+";
    QTest::newRow("pairs in the middle") << "99, 88, 77"
                                         << "99-77";
    QTest::newRow("one pair") << "55"
                              << "55";
    QTest::newRow("suited aces") << "A2s+"
                                 << "A2s+";
    // The run starts below KQs, so it must stay a span: "K6s+" would also take in KTs, KJs and
    // KQs.
    QTest::newRow("suited kings span") << "K9s-K6s"
                                       << "K9s-K6s";
    // The run reaches AKo, the highest offsuit hand with an ace, so its lowest hand with a "+"
    // says it all.
    QTest::newRow("offsuit top run") << "AKo, AQo, AJo"
                                     << "AJo+";
    // Hands join a run only at equal weight. AQs at 0.5 cuts AKs off from AJs and ATs, and those
    // two no longer reach the top, so they are written as a span.
    QTest::newRow("runs broken by a weight") << "AKs, AQs:0.5, AJs, ATs"
                                             << "AKs,AQs:0.5,AJs-ATs";
    // Weights are written as fractions whichever scale they were read in.
    QTest::newRow("percent weights") << "KQs:75, 76s:25"
                                     << "KQs:0.75,76s:0.25";
    // RangeWeights holds one number per class, so the suits are gone here and the means are
    // written instead: 1/6 for AsAd and 1/4 for AhKh. The sixth needs its long form to read back
    // as the same double.
    QTest::newRow("combos") << "AhKh, AsAd"
                            << "AA:0.16666666666666666,AKs:0.25";
    QTest::newRow("mixed list") << "22+, A2s+, KTo+, AQo-AJo, 76s:0.5"
                                << "22+,A2s+,76s:0.5,AQo-AJo,KTo+";
    // "A2+" without a suffix covers both kinds, which are written apart. A row with a single hand,
    // such as 32s, gets no "+".
    QTest::newRow("everything") << "22+ A2+ K2+ Q2+ J2+ T2+ 92+ 82+ 72+ 62+ 52+ 42+ 32"
                                << "22+,A2s+,K2s+,Q2s+,J2s+,T2s+,92s+,82s+,72s+,62s+,52s+,42s+,"
                                   "32s,A2o+,K2o+,Q2o+,J2o+,T2o+,92o+,82o+,72o+,62o+,52o+,42o+,32o";
    QTest::newRow("nothing") << ""
                             << "";
}

void TestRangeNotation::roundTrip() {
    QFETCH(QString, text);
    QFETCH(QString, written);
    const RangeWeights range = parseRangeText(text);
    const QString back = formatRangeText(range);
    QCOMPARE(back, written);
    // Compares the weights as doubles without tolerance, so a writer that rounded its digits would
    // fail here.
    QVERIFY(parseRangeText(back) == range);
    // replace() changes `written` in place, so the comparison with the default separator has to
    // come before this line.
    QCOMPARE(formatRangeText(range, u", "), written.replace(u',', QStringLiteral(", ")));
}

// The player's notation reads the built-in range files as the program does,
// so an exported file changes nothing, and every built-in range survives
// being written and read back.
void TestRangeNotation::everyBuiltInRangeReadsTheSame() {
    // Counts what was compared, so that the test cannot pass on an empty file list or on files
    // that parse to nothing.
    int entries = 0;
    for (const QString& path : ChartBook::builtInRangeFiles()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(file.readAll()))) {
            // The lookup returns a pointer that may be null for an unknown name. QVERIFY2 leaves
            // the function on failure, which keeps the lines below from dereferencing it.
            const RangeWeights* builtIn = ChartBook::builtIn().range(entry.name);
            QVERIFY2(builtIn, qPrintable(entry.name));
            QVERIFY2(parseRangeText(entry.range) == *builtIn, qPrintable(entry.name));
            QVERIFY2(parseRangeText(formatRangeText(*builtIn)) == *builtIn, qPrintable(entry.name));
            ++entries;
        }
    }
    QVERIFY(entries > 50);
}

// The built-in range files are read by the one notation as the program read
// them before it had one: the weights every range read to then, to 17
// digits, are kept in tests/fixtures/builtin_range_weights.txt
// ("NAME = AA:1 AKs:0.5 ...", the hands not named are not played).
void TestRangeNotation::builtInRangesKeepTheirWeights() {
    QFile golden(QStringLiteral(RB_SOURCE_DIR "/tests/fixtures/builtin_range_weights.txt"));
    QVERIFY(golden.open(QIODevice::ReadOnly | QIODevice::Text));
    QMap<QString, RangeWeights> expected;
    for (const QString& line :
         QString::fromUtf8(golden.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        // The first word is the name, the second must be a lone "=", and the hands follow from the
        // third on. A line with just the name and "=" is valid and stands for a range that plays
        // nothing.
        const QStringList words = line.split(u' ', Qt::SkipEmptyParts);
        QVERIFY2(words.size() >= 2 && words[1] == u"=", qPrintable(line));
        // The braces set each weight to 0, which is how hands missing from the line come to be
        // unplayed.
        RangeWeights weights{};
        for (const QString& hand : words.mid(2)) {
            const qsizetype colon = hand.indexOf(u':');
            const int index = handIndexByName(QStringView(hand).left(colon));
            bool ok = false;
            QVERIFY2(index >= 0, qPrintable(hand));
            weights[size_t(index)] = hand.mid(colon + 1).toDouble(&ok);
            QVERIFY2(ok, qPrintable(hand));
        }
        expected.insert(words[0], weights);
    }
    // insert() replaces an earlier entry of the same name, so a name listed twice in the fixture
    // also shows as a wrong count. Adding or removing a built-in range means changing the fixture
    // and this number together.
    QCOMPARE(expected.size(), 56);
    int entries = 0;
    for (const QString& path : ChartBook::builtInRangeFiles()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        for (const ChartRangeEntry& entry : parseRangeFile(QString::fromUtf8(file.readAll()))) {
            // Checked first because value() gives a default-made entry for an unknown name, and
            // the comparison below would then fail without saying that the fixture lacks the name.
            QVERIFY2(expected.contains(entry.name), qPrintable(entry.name));
            QVERIFY2(parseRange(entry.range) == expected.value(entry.name), qPrintable(entry.name));
            QVERIFY2(*ChartBook::builtIn().range(entry.name) == expected.value(entry.name),
                     qPrintable(entry.name));
            ++entries;
        }
    }
    // The loop finds ranges the fixture does not know; this count finds the opposite case, a
    // fixture entry that the built-in files no longer supply.
    QCOMPARE(entries, int(expected.size()));
}

// `token` is the whole piece of text between separators, with its weight and group marks, and
// `number` is its place among the tokens, counted from 1. The message may quote less than the
// token.
void TestRangeNotation::badForms_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("token");
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a hand") << "AA, AKx"
                                << "AKx" << 2 << "\"AKx\" is not a hand";
    QTest::newRow("unknown rank") << "A1s"
                                  << "A1s" << 1 << "\"A1s\" is not a hand";
    QTest::newRow("pair with a suffix") << "AAs"
                                        << "AAs" << 1 << "\"AAs\" is not a hand";
    QTest::newRow("weight without a hand") << ":0.5"
                                           << ":0.5" << 1 << "\":0.5\" is not a hand";
    // AhKx stands for AhKs, AhKh, AhKd and AhKc. The message names the one that was already taken,
    // not the pattern's whole class.
    QTest::newRow("a suit pattern over a combination")
        << "AhKd, AhKx"
        << "AhKx" << 2 << "\"AhKx\" names AhKd a second time";
    // Here AKo was named as a class, so the message reports the class and not one of the three
    // offsuit combinations that collide.
    QTest::newRow("a suit pattern over a class")
        << "AKo AhKx"
        << "AhKx" << 2 << "\"AhKx\" names AKo a second time";
    // The message quotes the hand without its weight, while token() still carries ":0.5".
    QTest::newRow("a pattern of one card twice")
        << "AsAs:0.5"
        << "AsAs:0.5" << 1 << "\"AsAs\" is not a hand: it holds one card twice";
    QTest::newRow("a suit that is none") << "AhKy"
                                         << "AhKy" << 1 << "\"AhKy\" is not a hand";
    QTest::newRow("one card twice")
        << "AsAs"
        << "AsAs" << 1 << "\"AsAs\" is not a hand: it holds one card twice";
    QTest::newRow("span of two kinds")
        << "AKs-AQo"
        << "AKs-AQo" << 1
        << "\"AKs-AQo\" is not a span: its two hands must be of one kind with the same first card";
    QTest::newRow("weight not a number")
        << "AKs:half"
        << "AKs:half" << 1 << "\"AKs:half\": the weight \"half\" is not a number";
    QTest::newRow("weight missing") << "AKs:"
                                    << "AKs:" << 1 << "\"AKs:\": the weight \"\" is not a number";
    QTest::newRow("frequency above 100 %")
        << "KK AKs:150"
        << "AKs:150" << 2 << "\"AKs:150\": the frequency must lie in 0..1 (or 0..100 %)";
    QTest::newRow("negative frequency") << "AKs:-0.5"
                                        << "AKs:-0.5" << 1
                                        << "\"AKs:-0.5\": the frequency must lie in 0..1 (or "
                                           "0..100 %)";
    QTest::newRow("same class twice") << "22+, 55"
                                      << "55" << 2 << "\"55\" names 55 a second time";
    // The span holds A6s, A5s and A4s, and the message picks out A5s, the one hand that was named
    // before.
    QTest::newRow("class inside a span twice")
        << "A5s, A6s-A4s"
        << "A6s-A4s" << 2 << "\"A6s-A4s\" names A5s a second time";
    QTest::newRow("same combo twice") << "AhKh AhKh"
                                      << "AhKh" << 2 << "\"AhKh\" names AhKh a second time";
    QTest::newRow("combo of a named class") << "AKs AhKh"
                                            << "AhKh" << 2 << "\"AhKh\" names AKs a second time";
    QTest::newRow("class of a named combo") << "AhKh AKs"
                                            << "AKs" << 2 << "\"AKs\" names AKs a second time";
    // The fault can be known only at the end of the text, yet the error points back at the token
    // that opened the group.
    QTest::newRow("group never closed")
        << "[50]AKs, AQs"
        << "[50]AKs" << 1 << "\"[50]AKs\" opens a weight group that is never closed";
    QTest::newRow("closing without a group")
        << "AKs[/50]"
        << "AKs[/50]" << 1 << "\"AKs[/50]\" closes no weight group";
    QTest::newRow("group inside a group")
        << "[50]AKs, [25]AQs[/25]"
        << "[25]AQs[/25]" << 2 << "\"[25]AQs[/25]\" opens a weight group inside another";
    QTest::newRow("weight inside a group")
        << "[50]AKs:0.5[/50]"
        << "[50]AKs:0.5[/50]" << 1
        << "\"[50]AKs:0.5[/50]\" has a weight of its own inside a weight group";
    QTest::newRow("fraction after a percentage")
        << "AKs:50, AQs:0.5"
        << "AQs:0.5" << 2
        << "\"AQs:0.5\" is a fraction but \"AKs:50\" before it is a percentage: write the "
           "weights of one range all as fractions up to 1 or all as percentages";
    // KK has no weight, so it has no say in the scale, and the message goes back to AKs:0.5. It
    // still counts as a token, which makes AQs:1.01 number 3.
    QTest::newRow("percentage after a fraction")
        << "AKs:0.5 KK\nAQs:1.01"
        << "AQs:1.01" << 3
        << "\"AQs:1.01\" is a percentage but \"AKs:0.5\" before it is a fraction: write the "
           "weights of one range all as fractions up to 1 or all as percentages";
    // A percent sign settles the scale and lets a bare 0.5 stand beside it, but it does not excuse
    // two bare weights that contradict each other. The clash is between 0.5 and 50, so AJs:10% is
    // not mentioned.
    QTest::newRow("bare percentage and fraction beside a percent sign")
        << "AJs:10%, AKs:0.5, AQs:50"
        << "AQs:50" << 3
        << "\"AQs:50\" is a percentage but \"AKs:0.5\" before it is a fraction: write the "
           "weights of one range all as fractions up to 1 or all as percentages";
    QTest::newRow("combinations on two scales")
        << "AhKh:0.5, AsKs:50"
        << "AsKs:50" << 2
        << "\"AsKs:50\" is a percentage but \"AhKh:0.5\" before it is a fraction: write the "
           "weights of one range all as fractions up to 1 or all as percentages";
    // A pasted file without separators is one token: named by its start.
    QTest::newRow("a token too long to quote")
        << "KK, " + QString(100000, u'A') << QString(100000, u'A') << 2
        << "\"" + QString(32, u'A') + "...\" is not a hand";
    // Token and weight are shortened separately, each to 32 characters: "KK:1" with 28 zeros, and
    // "1" with 31 zeros. A number this long is beyond the range of a double, so it is reported as
    // not a number and not as too high a frequency.
    QTest::newRow("a weight too long to quote")
        << "KK:1" + QString(100000, u'0') << "KK:1" + QString(100000, u'0') << 1
        << "\"KK:1" + QString(28, u'0') + "...\": the weight \"1" + QString(31, u'0') +
               "...\" is not a number";
    QTest::newRow("a weight that is no number, too long to quote")
        << "KK:" + QString(50, u'x') << "KK:" + QString(50, u'x') << 1
        << "\"KK:" + QString(29, u'x') + "...\": the weight \"" + QString(32, u'x') +
               "...\" is not a number";
    QTest::newRow("group weight above 100")
        << "[150]AKs[/150]"
        << "[150]AKs[/150]" << 1
        << "\"[150]AKs[/150]\": the frequency must lie in 0..1 (or 0..100 %)";
}

void TestRangeNotation::badForms() {
    QFETCH(QString, text);
    QFETCH(QString, token);
    QFETCH(int, number);
    QFETCH(QString, message);
    try {
        parseRangeText(text);
        // QFAIL returns from the test function, so a text that is wrongly accepted ends the row
        // here.
        QFAIL("no error");
    } catch (const RangeTextError& e) {
        QCOMPARE(e.message(), message);
        QCOMPARE(e.token(), token);
        QCOMPARE(e.number(), number);
        // Checks the offset without a column of its own: cutting the text at offset() must give
        // the token again.
        QCOMPARE(text.mid(e.offset(), token.size()), token);
    }
}

void TestRangeNotation::placeOfABadToken() {
    try {
        parseRangeText(QStringLiteral("AA, KK,\n  AKx QQ"));
        QFAIL("no error");
    } catch (const RangeTextError& e) {
        // The "A" of AKx is at offset 10 counted from 0, with the line break counted as one
        // character; the player is shown 11, counted from 1.
        QCOMPARE(e.withPlace(), QStringLiteral("character 11 (hand 3): \"AKx\" is not a hand"));
    }
}

// Single combinations at different weights say more than one weight per
// class can: the reading names those classes, so that nothing flattens
// them without the player's word.
void TestRangeNotation::flattenedClasses_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("classes");
    QTest::newRow("classes only") << "AA, AKs:0.5, KQo" << QStringList{};
    // Six of the twelve offsuit combinations are played at 1 and the other six stay at 0, so one
    // weight for AKo would hide the difference. A combination that is not named counts as a weight
    // of 0.
    QTest::newRow("half of the offsuit combinations")
        << "AA AhKs AhKd AhKc AsKh AsKd AsKc" << QStringList{"AKo"};
    QTest::newRow("every combination at one weight")
        << "AhKh:0.5 AsKs:0.5 AdKd:0.5 AcKc:0.5" << QStringList{};
    // Naming the whole class is not enough; the weights must agree as well. The mean here would be
    // (1 + 1 + 1 + 0.5) / 4 = 0.875, which fits none of the four.
    QTest::newRow("every combination, two weights")
        << "AhKh AsKs AdKd AcKc:0.5" << QStringList{"AKs"};
    QTest::newRow("one pair combination") << "AsAd" << QStringList{"AA"};
    // AhKh at 0 is the same as its three unnamed neighbours, so AKs is uniform at 0 and nothing is
    // lost.
    QTest::newRow("a combination not played") << "AhKh:0, QQ" << QStringList{};
    QTest::newRow("two classes") << "KhQh, 7c6d, AA" << QStringList{"KQs", "76o"};
}

void TestRangeNotation::flattenedClasses() {
    QFETCH(QString, text);
    QFETCH(QStringList, classes);
    const RangeReading reading = readRangeText(text);
    QStringList names;
    for (const int hand : reading.suitAware)
        names << handName(hand);
    QCOMPARE(sorted(names), sorted(classes));
    // The two readers must agree on the class weights, whether or not the reading reports
    // flattened classes.
    QVERIFY(reading.weights == parseRangeText(text));
}

// The combination index runs over every pair of two different cards once,
// and each combination reads back from its name, either card first.
void TestRangeNotation::everyCombinationHasOneIndexAndName() {
    QSet<QString> names;
    std::array<int, kHandClassCount> perClass{};
    for (int i = 0; i < kTotalCombos; ++i) {
        const ComboCards cards = comboCards(i);
        // The lower card comes first in the stored pair, and the next two checks show that
        // comboIndex() accepts the cards in either order.
        QVERIFY(cards.first < cards.second);
        QCOMPARE(comboIndex(cards.first, cards.second), i);
        QCOMPARE(comboIndex(cards.second, cards.first), i);
        QCOMPARE(comboIndexByName(comboName(i)), i);
        const QString name = comboName(i);
        // Swaps the two-letter cards, so "AcAd" is looked up as "AdAc" and must find the same
        // index.
        QCOMPARE(comboIndexByName(name.mid(2) + name.left(2)), i);
        names.insert(name);
        ++perClass[size_t(comboClass(i))];
    }
    // A set drops duplicates, so a full count means that no two combinations share a name.
    QCOMPARE(names.size(), kTotalCombos);
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        QCOMPARE(perClass[size_t(hand)], handCombos(hand));
        QCOMPARE(int(classCombos(hand).size()), handCombos(hand));
    }
    // Pins the ends of the index. Data stored by combination index depends on this order, so a
    // change of it should fail here.
    QCOMPARE(comboName(0), QStringLiteral("AcAd"));
    QCOMPARE(comboName(kTotalCombos - 1), QStringLiteral("2h2s"));
    QCOMPARE(comboClass(comboIndexByName(u"AhKh")), handIndexByName(u"AKs"));
    QCOMPARE(comboClass(comboIndexByName(u"kdac")), handIndexByName(u"AKo"));
    QCOMPARE(comboIndexByName(u"AhAh"), -1);
    // "x" belongs to the range notation's suit patterns; the lookup of a single combination turns
    // it down with -1.
    QCOMPARE(comboIndexByName(u"AhKx"), -1);
}

// Single combinations and suit patterns keep every combination as given;
// the class weights are their means.
void TestRangeNotation::suitPatterns_data() {
    // The combos column lists just those in classes of mixed weight, as suitAwareCombos() reports
    // them; classes holds the means over whole classes.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("combos");
    QTest::addColumn<QStringList>("classes");
    QTest::newRow("one combination") << "AhKd:0.5" << QStringList{"AhKd=0.5"}
                                     << QStringList{QStringLiteral("AKo=%1").arg(0.5 / 12)};
    // One of the four kings makes a suited hand and three make offsuit ones: 1/4 = 0.25 for AKs
    // and 3/12 = 0.25 for AKo.
    QTest::newRow("the ace of hearts with any king")
        << "AhKx" << QStringList{"AhKs=1", "AhKh=1", "AhKd=1", "AhKc=1"}
        << QStringList{"AKs=0.25", "AKo=0.25"};
    QTest::newRow("either card first, any case")
        << "kXaH:50" << QStringList{"AhKs=0.5", "AhKh=0.5", "AhKd=0.5", "AhKc=0.5"}
        << QStringList{"AKs=0.125", "AKo=0.125"};
    // The pattern covers all sixteen ace-king combinations at one weight, so both classes are
    // uniform and the combos column is empty.
    QTest::newRow("every ace-king")
        << "AxKx:0.5" << QStringList{} << QStringList{"AKs=0.5", "AKo=0.5"};
    // The pattern skips AhAh, which would be one card twice, and leaves three of the six pairs of
    // aces: 3/6 = 0.5. A text that names nothing but such a hand, like "AsAs", is an error
    // instead.
    QTest::newRow("pairs holding one ace")
        << "AxAh" << QStringList{"AcAh=1", "AdAh=1", "AhAs=1"} << QStringList{"AA=0.5"};
    QTest::newRow("classes and combinations of others")
        << "QQ+, AsKs, AhKh:0.5, 7c6d" << QStringList{"AsKs=1", "AhKh=0.5", "7c6d=1"}
        << QStringList{"AA=1", "KK=1", "QQ=1", "AKs=0.375", QStringLiteral("76o=%1").arg(1.0 / 12)};
}

void TestRangeNotation::suitPatterns() {
    QFETCH(QString, text);
    QFETCH(QStringList, combos);
    QFETCH(QStringList, classes);
    const RangeReading reading = readRangeText(text);
    QCOMPARE(weighted(reading.weights), sorted(classes));
    QVERIFY(reading.weights == classWeightsOf(reading.combos));
    QCOMPARE(suitAwareCombos(reading.combos), sorted(combos));
    // With no mixed class, spreading the class weights over their combinations must give back the
    // very same combination weights.
    if (combos.isEmpty())
        QVERIFY(reading.combos == comboWeightsOf(reading.weights));
}

// A per-combination export read, written the way the editor writes it and
// read again gives the same 1326 weights, bit for bit; the written text
// names a class where its combinations agree and combinations elsewhere.
void TestRangeNotation::combinationsRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<ComboWeights>("expected");
    QTest::addColumn<QStringList>("writtenTokens");
    ComboWeights exported{};
    const QList<int> uniform{handIndexByName(u"AA"), handIndexByName(u"AKs"),
                             handIndexByName(u"72o")};
    // Fills `exported` through its reference parameter, so this call must come before the lines
    // below that read the weights from it.
    const QString text = perCombinationExport(exported, uniform);
    // Mirrors the writer's form: a weight of 1 is left off, and others use the shortest digits
    // that read back to the same double, so 1/3 is ":0.3333333333333333".
    const auto weightText = [](double weight) {
        return weight == 1.0 ? QString()
                             : u':' + QString::number(weight, 'g', QLocale::FloatingPointShortest);
    };
    QStringList written;
    for (const int hand : uniform) {
        // Any combination can speak for a uniform class, so the first one is taken. At weight 0
        // the class is not expected in the written text.
        const double weight = exported[size_t(classCombos(hand)[0])];
        if (weight > 0.0)
            written << handName(hand) + weightText(weight);
    }
    for (const int combo : classCombos(handIndexByName(u"AKo"))) {
        if (exported[size_t(combo)] > 0.0)
            written << comboName(combo) + weightText(exported[size_t(combo)]);
    }
    QTest::newRow("solver export, every combination") << text << exported << written;

    // AhKx mixes both AKs and AKo, so its combinations are expected one by one. The expected
    // weights of this row and the next come from readRangeText() itself, so these rows test
    // writing and rereading; only the export row has weights made independently of the reader.
    const QString patterns = QStringLiteral("22+, AhKx:0.5, KsQs, [25]JTs,T9s[/25], 9d8c:0.1");
    QTest::newRow("patterns, groups and classes")
        << patterns << readRangeText(patterns).combos
        << QStringList{"22+", "JTs:0.25", "T9s:0.25", "AhKh:0.5", "AhKs:0.5", "KsQs", "9d8c:0.1"};
    const QString digits = QStringLiteral("AsKs:0.3333333333333333, AhKh:0.1, QQ:0.7");
    QTest::newRow("weights that need every digit")
        << digits << readRangeText(digits).combos
        << QStringList{"QQ:0.7", "AsKs:0.3333333333333333", "AhKh:0.1"};
}

void TestRangeNotation::combinationsRoundTrip() {
    QFETCH(QString, text);
    QFETCH(ComboWeights, expected);
    QFETCH(QStringList, writtenTokens);
    const RangeReading read = readRangeText(text);
    QVERIFY(read.combos == expected);
    const QString written = formatRangeText(read.combos);
    const RangeReading again = readRangeText(written);
    QVERIFY2(again.combos == expected, qPrintable(written));
    QVERIFY(again.weights == read.weights);
    // The list of mixed classes must return in the same order too, not just with the same members.
    QCOMPARE(again.suitAware, read.suitAware);
    const QStringList tokens = written.split(u',');
    for (const QString& token : writtenTokens)
        QVERIFY2(tokens.contains(token), qPrintable(token + QStringLiteral(" not in ") + written));
    // A class whose combinations agree is never written combination by
    // combination.
    for (const QString& token : tokens) {
        // Cuts off the weight before the lookup. Tokens that name a class or a run are no
        // combination, give -1 and are passed over.
        const int combo = comboIndexByName(token.section(u':', 0, 0));
        if (combo >= 0)
            QVERIFY2(!isUniformClass(read.combos, comboClass(combo)), qPrintable(token));
    }
}

// A range of classes keeps its text: the editor's files of today read and
// write as before.
void TestRangeNotation::aClassRangeIsWrittenAsBefore() {
    for (const QString& chart : ChartBook::builtIn().chartNames()) {
        const RangeWeights* range = ChartBook::builtIn().range(chart);
        // A chart name without a range of its own is skipped.
        if (!range)
            continue;
        const ComboWeights combos = comboWeightsOf(*range);
        QVERIFY(isClassRange(combos));
        // Spreading a class weight and taking the mean again must return the identical double,
        // since the comparison has no tolerance.
        QVERIFY(classWeightsOf(combos) == *range);
        // Compares the two overloads of formatRangeText(): for a range of whole classes, the one
        // taking combinations must write the same text as the one taking classes.
        QCOMPARE(formatRangeText(combos), formatRangeText(*range));
    }
}

// Supplies main(), which runs the slots of the class. The .moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestRangeNotation)
#include "test_rangenotation.moc"
