// The player's range folder: overrides drawn exactly as the build draws the
// built-in pictures, bad files that fall back to the built-in charts and say
// where, two files for one chart, the folder watched while running, and
// saving, removing and exporting entries without touching anything else.

#include "TestSupport.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "engine/PngDecoder.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

using namespace rb;
using rbtest::readFile;
using rbtest::writeFile;

namespace {

const QString kChart = QStringLiteral("C1_RFI_CO");

// Returns a reference into the shared built-in book, not a copy, so tests can compare addresses to
// prove that the built-in range itself is in force. The chart must have a built-in range, as the
// pointer is dereferenced unchecked.
const RangeWeights& builtIn(const QString& chart) {
    return *ChartBook::builtIn().range(chart);
}

// Gives the picture compiled into the program, or a null image when there is no such resource.
// Both sides of a picture comparison are converted to ARGB32, so a difference in pixel format does
// not count as a difference in drawing.
QImage compiledPicture(const QString& chart) {
    QFile resource(QStringLiteral(":/charts/") + chart);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return decodePng(resource.readAll()).convertToFormat(QImage::Format_ARGB32);
}

// A program folder with a range folder in it.
class Folder {
public:
    // Only the folder is made here. Tests write their files before constructing PlayerRanges,
    // unless noticing a later change is what they test.
    Folder() { QDir(dir.path()).mkdir(PlayerRanges::kFolderName); }
    QString rangeFolder() const { return PlayerRanges::folderIn(dir.path()); }
    QString path(const QString& name) const { return QDir(rangeFolder()).filePath(name); }
    void write(const QString& name, const QByteArray& content) const {
        writeFile(path(name), content);
    }
    QByteArray read(const QString& name) const { return readFile(path(name)); }

    // Owns the tree and deletes it at the end of the test. Declare a Folder before the
    // PlayerRanges that uses it, so that the reader is destroyed first.
    QTemporaryDir dir;
};

// Uses the default separator, a comma without a space, which is why expected texts read "33+,A2s+"
// while saved files have ", ".
QString weightsText(const RangeWeights& range) {
    return formatRangeText(range);
}

// Keeps the order of problems(), so a comparison with a list checks the order of the messages as
// well as their wording.
QStringList messages(const PlayerRanges& ranges) {
    QStringList out;
    for (const RangeProblem& problem : ranges.problems())
        out << problem.message;
    return out;
}

} // namespace

// The tests share one pattern: write files into a Folder, let PlayerRanges read them, then compare
// the ranges in force, the problems told and the bytes left on disk. A chart is in the player's
// hands when playerRange() is non-null; otherwise effectiveRange() gives the built-in one. Tests
// that change a file behind the object's back call reload() or wait in a QTRY macro, while
// saveRange(), removeRange() and exportBuiltIn() are followed by checks straight away.
class TestPlayerRanges : public QObject {
    Q_OBJECT
private slots:
    void overrideDrawnLikeTheBuildTimePicture();
    void sameRangeAsBuiltInUsesTheCompiledPicture();
    void onlyRangeFileChartsCanBeReplaced();
    void badFileFallsBackAndSaysWhere_data();
    void badFileFallsBackAndSaysWhere();
    void unreadableFile();
    void aBadEntryCostsOnlyItsChart();
    void twoFilesForOneChart();
    void overfullDecisionNamesBothEntriesAndTheHand_data();
    void overfullDecisionNamesBothEntriesAndTheHand();
    void toldOncePerChange();
    void watchedWhileRunning();
    void saveKeepsEveryOtherEntryByteForByte_data();
    void saveKeepsEveryOtherEntryByteForByte();
    void saveWithoutAnEntryAppendsToTheChartsFile();
    void combinationsKeptThroughASave();
    void saveIntoAFolderNotThereYet();
    void saveRefusals();
    void saveIntoAReadOnlyFolderLeavesTheFile();
    void removeBringsTheBuiltInBack();
    void exportKeepsFilesThatAreThere();
    void readAsTheNotesFileIs_data();
    void readAsTheNotesFileIs();
    void writtenInTheFilesOwnEncodingAndLineEnds_data();
    void writtenInTheFilesOwnEncodingAndLineEnds();
    void commentsInsideAnEntryStay();
    void aChangeThatWouldBareAMarkIsRefused();
    void onlyRegularFilesAreRead_data();
    void onlyRegularFilesAreRead();
    void aBadLineCostsOnlyItsEntry_data();
    void aBadLineCostsOnlyItsEntry();
    void limits_data();
    void limits();
    void readOffTheCallersThreadAndSwappedInOneStep();
};

// Each chart replaced by the range of another chart of the same picture size
// must look exactly like the picture the build drew for that other chart.
void TestPlayerRanges::overrideDrawnLikeTheBuildTimePicture() {
    QStringList editable;
    for (const QString& chart : ChartBook::builtIn().chartNames()) {
        if (PlayerRanges::isEditable(chart))
            editable << chart;
    }
    // Maps each chart to the chart whose range it borrows. A chart with no partner of its size is
    // left out and not tested.
    QMap<QString, QString> partnerOf;
    QByteArray file = "# every chart drawn from the range of another of its size\n";
    for (const QString& chart : editable) {
        for (const QString& other : editable) {
            // The ranges must differ as well as the sizes match: a chart given its own built-in
            // range has no drawn picture, so there would be nothing to compare.
            if (other != chart && chartPictureSize(other) == chartPictureSize(chart) &&
                builtIn(other) != builtIn(chart)) {
                partnerOf[chart] = other;
                file += (chart + " = " + formatRangeText(builtIn(other), u", ") + "\n").toUtf8();
                break;
            }
        }
    }
    // Without a lower bound the loop below could pass by comparing next to nothing, for example if
    // chart sizes changed.
    QVERIFY2(partnerOf.size() >= 20, "too few charts share a picture size");
    Folder folder;
    folder.write("swap.txt", file);
    PlayerRanges ranges(folder.rangeFolder());
    // Swapped ranges may overfill a decision (that is told); every entry reads.
    const QStringList unread =
        messages(ranges).filter(QRegularExpression(u"^(?!.*more than 100% of the decision)"_qs));
    QCOMPARE(unread, QStringList());
    // The key is the chart that was replaced and the value the one whose range it got, so the
    // drawing of the key must match the compiled picture of the value pixel for pixel.
    for (auto it = partnerOf.cbegin(); it != partnerOf.cend(); ++it) {
        const QImage drawn = ranges.picture(it.key()).convertToFormat(QImage::Format_ARGB32);
        const QImage expected = compiledPicture(it.value());
        QVERIFY2(!expected.isNull(), qPrintable(it.value()));
        QVERIFY2(drawn == expected, qPrintable(it.key() + " drawn as " + it.value()));
    }
}

void TestPlayerRanges::sameRangeAsBuiltInUsesTheCompiledPicture() {
    Folder folder;
    // The range is written out and read back, so this also needs the notation to keep the weights
    // exactly.
    folder.write("same.txt", (kChart + " = " + formatRangeText(builtIn(kChart))).toUtf8());
    PlayerRanges ranges(folder.rangeFolder());
    QVERIFY(ranges.playerRange(kChart));
    // A null picture means that nothing was drawn and the compiled one serves, even though the
    // player's entry counts as in force.
    QVERIFY(ranges.picture(kChart).isNull());
    QCOMPARE(ranges.sourceOf(kChart), QStringLiteral("ranges/same.txt, line 1"));
}

void TestPlayerRanges::onlyRangeFileChartsCanBeReplaced() {
    QVERIFY(PlayerRanges::isEditable(kChart));
    // The file name comes from the kind of chart, RFI or 3BET here. saveRange() uses the same name
    // when a chart has no entry yet.
    QCOMPARE(PlayerRanges::builtInFileOf(kChart), QStringLiteral("RFI.txt"));
    QCOMPARE(PlayerRanges::builtInFileOf(QStringLiteral("CH1_3BET_BBVSSB")),
             QStringLiteral("3BET.txt"));
    // Computed charts, an unknown name and an empty name are all refused alike.
    for (const char* computed : {"CH1_PUSH_PUSH_GEN", "CH1_CP_CALL_GEN", "CH1_PUSH_PUSH_VS_5BB",
                                 "CH1_CP_CALL_VS_25BB", "NO_SUCH_CHART", ""})
        QVERIFY2(!PlayerRanges::isEditable(QLatin1StringView(computed)), computed);
}

void TestPlayerRanges::badFileFallsBackAndSaysWhere_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    // The message names the line of the bad hand, not of the entry: comment 1, blank 2, chart name
    // 3, QQ 4 and AKx 5.
    QTest::newRow("not a hand, on a continuation line")
        << QByteArray("# mine\n\nC1_RFI_CO = AA, KK,\n    QQ,\n    AKx, JJ\n")
        << "ranges/my3bet.txt, line 5: \"AKx\" is not a hand";
    QTest::newRow("frequency outside 0..1")
        << QByteArray("C1_RFI_CO = AA:150\n")
        << "ranges/my3bet.txt, line 1: \"AA:150\": the frequency must lie in 0..1 (or 0..100 %)";
    // 22+ already covers 55, so the repeat is found by the hands a token expands to and not by
    // equal text. It is reported on the continuation line where it stands.
    QTest::newRow("same hand twice") << QByteArray("C1_RFI_CO = 22+,\n  A5s, 55\n")
                                     << "ranges/my3bet.txt, line 2: \"55\" names 55 a second time";
    QTest::newRow("unknown chart")
        << QByteArray("C1_RFI_XX = AA\n")
        << "ranges/my3bet.txt, line 1: \"C1_RFI_XX\" is not the name of a chart";
    QTest::newRow("computed chart")
        << QByteArray("CH1_PUSH_PUSH_VS_5BB = AA\n")
        << "ranges/my3bet.txt, line 1: CH1_PUSH_PUSH_VS_5BB is "
           "computed from the push/fold solution and cannot be replaced";
    QTest::newRow("not an entry")
        << QByteArray("# mine\nC1_RFI_CO AA, KK\n")
        << "ranges/my3bet.txt, line 2: \"C1_RFI_CO AA, KK\": expected 'CHART_NAME = range'";
    // The message points at the second entry, but neither is used: the shared checks expect no
    // player range for C1_RFI_CO, so the first one does not win.
    QTest::newRow("chart twice in one file")
        << QByteArray("C1_RFI_CO = AA\nC1_RFI_CO = KK\n")
        << "ranges/my3bet.txt, line 2: \"C1_RFI_CO = KK\": chart C1_RFI_CO is given twice";
}

void TestPlayerRanges::badFileFallsBackAndSaysWhere() {
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    Folder folder;
    folder.write("my3bet.txt", content);
    PlayerRanges ranges(folder.rangeFolder());
    // The whole list is compared, so one mistake must give exactly one message.
    QCOMPARE(messages(ranges), QStringList{message});
    QCOMPARE(ranges.problems().front().files, QStringList{"my3bet.txt"});
    QVERIFY(!ranges.playerRange(kChart));
    // Compared by address: the fallback is the built-in range itself and not an equal copy.
    QCOMPARE(ranges.effectiveRange(kChart), &builtIn(kChart));
    QVERIFY(ranges.picture(kChart).isNull());
    QCOMPARE(ranges.sourceOf(kChart), QString());
}

void TestPlayerRanges::unreadableFile() {
    Folder folder;
    folder.write("locked.txt", "C1_RFI_CO = AA\n");
    // The folders are opened to other users so that the locked file is the single obstacle.
    // Otherwise the folder, not the file, would be what cannot be read.
    QFile::setPermissions(folder.rangeFolder(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther);
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    QFile::setPermissions(folder.path("locked.txt"), {});
    // Taken after the permissions are set and before the folder is read, since root could read the
    // file in spite of its empty permissions.
    rbtest::AsUnprivilegedUser nobody;
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(ranges.problems().size(), size_t(1));
    // Only the beginning is fixed; the reason after the colon comes from the system and may vary.
    QVERIFY2(ranges.problems().front().message.startsWith("ranges/locked.txt cannot be read: "),
             qPrintable(ranges.problems().front().message));
    QVERIFY(!ranges.playerRange(kChart));
}

void TestPlayerRanges::aBadEntryCostsOnlyItsChart() {
    Folder folder;
    folder.write("mine.txt", "C1_RFI_CO = AKx\nC1_RFI_MP = AA\n");
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), QStringList{"ranges/mine.txt, line 1: \"AKx\" is not a hand"});
    QVERIFY(!ranges.playerRange(kChart));
    // The entry after the bad one is still used, so a mistake in one range does not discard the
    // file.
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_MP")), QStringLiteral("AA"));
}

void TestPlayerRanges::twoFilesForOneChart() {
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AA\n");
    folder.write("b.txt", "# other\n\nC1_RFI_CO = KK\nC1_RFI_MP = QQ\n");
    PlayerRanges ranges(folder.rangeFolder());
    // Neither file wins by name or order. The message gives both places with their own line
    // numbers, and C1_RFI_MP from the second file stays in force.
    QCOMPARE(messages(ranges), QStringList{"ranges/a.txt, line 1 and ranges/b.txt, line 3: each "
                                           "gives C1_RFI_CO; the built-in chart is shown"});
    QCOMPARE(ranges.problems().front().files, (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(ranges.effectiveRange(kChart), &builtIn(kChart));
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
}

// A call chart and a 3-bet chart of the same seats are one decision: a hand
// they give more than all of between them is named with both entries, and
// both ranges stay in force (the number rule gives the overlap to the 3-bet).
void TestPlayerRanges::overfullDecisionNamesBothEntriesAndTheHand_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    // The built-in chart gives QJs 50% and the player's call adds 60%, 110% together. The hand 22
    // is not named, as it does not exceed the whole. Only CC.txt is listed as a file, since the
    // other side is built in.
    QTest::newRow("the player's call over the built-in 3-bet")
        << "CC.txt" << QByteArray("# mine\nCH1_CC_BUVSCO = 22, QJs:0.6\n")
        << QStringList{"the built-in CH1_3BET_BUVSCO and ranges/CC.txt, line 2 (CH1_CC_BUVSCO) "
                       "give more than 100% of the decision to QJs (3-bet 50% + Call 60%)"};
    // JJ gets 100% from the 4-bet and 25% from the call, 125% together. Both entries lie in one
    // file, which is listed once although the message names it twice.
    QTest::newRow("both the player's, in one file")
        << "mine.txt"
        << QByteArray("CH1_4BET_CO4BETVSBU3BET = AA, JJ\nCH1_C3BET_COVSBU3BET = JJ:0.25, TT\n")
        << QStringList{"ranges/mine.txt, line 1 (CH1_4BET_CO4BETVSBU3BET) and ranges/mine.txt, "
                       "line 2 (CH1_C3BET_COVSBU3BET) give more than 100% of the decision to JJ "
                       "(4-bet 100% + Call 25%)"};
    // 50% built in plus 50% from the player is exactly 100%, which is allowed: the limit is passed
    // only above the whole.
    QTest::newRow("exactly the whole")
        << "CC.txt" << QByteArray("CH1_CC_BUVSCO = QJs:0.5\n") << QStringList{};
}

void TestPlayerRanges::overfullDecisionNamesBothEntriesAndTheHand() {
    QFETCH(QString, file);
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    Folder folder;
    folder.write(file, content);
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), expected);
    if (!expected.isEmpty())
        QCOMPARE(ranges.problems().front().files, QStringList{file});
    // Each row gives one of these two charts, and it must stay in force even when the decision is
    // overfull.
    QVERIFY(ranges.playerRange("CH1_CC_BUVSCO") || ranges.playerRange("CH1_C3BET_COVSBU3BET"));
}

void TestPlayerRanges::toldOncePerChange() {
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AKx\n");
    folder.write("b.txt", "C1_RFI_MP = AA\n");
    PlayerRanges ranges(folder.rangeFolder());
    // The spy is attached after the first reading, so what that reading found is not counted here.
    QSignalSpy told(&ranges, &PlayerRanges::problemsFound);
    ranges.reload();
    folder.write("b.txt", "C1_RFI_MP = KK\n"); // another file changes
    ranges.reload();
    // Neither reload is told: the first changed nothing, and the second changed only b.txt while
    // the problem is in a.txt.
    QCOMPARE(told.size(), 0);
    // One added space changes the bytes but not the message. It is told again all the same, so the
    // player learns that the edit did not help.
    folder.write("a.txt", "C1_RFI_CO = AKx \n"); // changed, still bad
    ranges.reload();
    QCOMPARE(told.size(), 1);
    // takeFirst() also empties the spy, so each later count starts from zero.
    QCOMPARE(told.takeFirst().front().toStringList(),
             QStringList{"ranges/a.txt, line 1: \"AKx\" is not a hand"});
    // The entry in a.txt is no valid range, yet it still counts as giving the chart and clashes
    // with c.txt. The signal carries the new problem alone, not the old one for a.txt again.
    folder.write("c.txt", "C1_RFI_CO = QQ\n"); // a second file for the chart
    ranges.reload();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.takeFirst().front().toStringList(),
             QStringList{"ranges/a.txt, line 1 and ranges/c.txt, line 1: each gives C1_RFI_CO; "
                         "the built-in chart is shown"});
    QFile::remove(folder.path("a.txt"));
    ranges.reload();
    // A change that only takes problems away is silent; the list is simply empty afterwards.
    QCOMPARE(told.size(), 0);
    QCOMPARE(messages(ranges), QStringList());
}

void TestPlayerRanges::watchedWhileRunning() {
    Folder folder;
    PlayerRanges ranges(folder.rangeFolder());
    // No reload() is called in this test. The QTRY macros run the event loop until the change has
    // been noticed or the time is up.
    QSignalSpy reloaded(&ranges, &PlayerRanges::reloaded);
    QVERIFY(!ranges.playerRange(kChart));
    folder.write("mine.txt", "C1_RFI_CO = AA\n");
    QTRY_VERIFY(ranges.playerRange(kChart));
    folder.write("mine.txt", "C1_RFI_CO = KK\n");
    QTRY_COMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("KK"));
    QFile::remove(folder.path("mine.txt"));
    QTRY_VERIFY(!ranges.playerRange(kChart));
    // The folder itself may go and come back.
    QVERIFY(QDir(folder.rangeFolder()).removeRecursively());
    // Four changes have been made by now: written, rewritten, file removed, folder removed.
    // Waiting for at least as many signals gives the removal time to be seen before the folder is
    // created again.
    QTRY_VERIFY(reloaded.size() >= 4);
    QVERIFY(QDir(folder.dir.path()).mkdir(PlayerRanges::kFolderName));
    folder.write("again.txt", "C1_RFI_CO = QQ\n");
    QTRY_VERIFY(ranges.playerRange(kChart));
}

void TestPlayerRanges::saveKeepsEveryOtherEntryByteForByte_data() {
    QTest::addColumn<QByteArray>("eol");
    QTest::addColumn<QByteArray>("start");
    QTest::newRow("LF") << QByteArray("\n") << QByteArray();
    QTest::newRow("CRLF") << QByteArray("\r\n") << QByteArray();
    // The mark belongs to the text before the entry, so it must survive the save as the first
    // three bytes of the file.
    QTest::newRow("CRLF with a byte order mark")
        << QByteArray("\r\n") << QByteArray("\xEF\xBB\xBF");
}

void TestPlayerRanges::saveKeepsEveryOtherEntryByteForByte() {
    QFETCH(QByteArray, eol);
    QFETCH(QByteArray, start);
    // The missing spaces around the equals sign, the tab and the double spaces are deliberate: a
    // writer that parsed and reprinted the whole file would tidy them and fail the byte
    // comparison.
    const QByteArray before = start + QByteArray("# my opening ranges\t(odd spacing kept)") + eol +
                              "C1_RFI_EP=22+,AKs   # tight" + eol + eol + "# CO, as I play it" +
                              eol;
    // The old entry runs over a comment, a blank line and a line indented by a tab, so the writer
    // has to find its true end and not stop at the first of these.
    const QByteArray entry =
        QByteArray("C1_RFI_CO = AA, KK,") + eol + "    QQ,  # mid" + eol + eol + "\tJJ" + eol;
    // The file ends without a line break, and saving must not add one.
    const QByteArray after = QByteArray("C1_RFI_MP = 33+,  A2s+") + eol + "# end, no final break";
    Folder folder;
    folder.write("RFI.txt", before + entry + after);
    PlayerRanges ranges(folder.rangeFolder());
    // One combination of a class is given on its own: AhKd is one of the twelve AKo combinations,
    // so AKo gets the weight 1/12 = 0.0833...
    const RangeWeights saved = parseRangeText(QStringLiteral("TT+, AKs:0.5, AhKd"));
    ranges.saveRange(kChart, saved);

    const QByteArray written = folder.read("RFI.txt");
    QVERIFY2(written.startsWith(before), written.constData());
    QVERIFY2(written.endsWith(after), written.constData());
    // What lies between the two unchanged parts is the new entry, whatever its length.
    const QByteArray newEntry =
        written.mid(before.size(), written.size() - before.size() - after.size());
    QVERIFY2(newEntry.startsWith("C1_RFI_CO = TT+, AKs:0.5, AKo:0.08333333333333333"),
             newEntry.constData());
    QVERIFY(newEntry.endsWith(eol));
    // Each line feed must belong to a full line end, so in a CRLF file the new lines may not bring
    // in a bare LF.
    QCOMPARE(newEntry.count('\n'), newEntry.count(eol));
    QVERIFY(ranges.playerRange(kChart));
    // Exact equality of the weights shows that enough digits were written for 1/12 to read back
    // unchanged.
    QVERIFY(*ranges.playerRange(kChart) == saved);
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_MP")), QStringLiteral("33+,A2s+"));
    QCOMPARE(ranges.sourceOf(kChart), QStringLiteral("ranges/RFI.txt, line 5"));
    QCOMPARE(messages(ranges), QStringList());
}

// A per-combination export in the player's file is kept combination by
// combination; saved again it is written in the notation (classes where
// their combinations agree) and reads back to the same 1326 weights, the
// other lines untouched.
void TestPlayerRanges::combinationsKeptThroughASave() {
    const QByteArray before = "# exported by my solver\nC1_RFI_EP = 22+, AKs  # tight\n";
    const QByteArray after = "C1_RFI_MP = 33+,  A2s+\n# end\n";
    QStringList exported;
    // Odd combination numbers get weight 1 and even ones 0.25, so the AKo combinations do not
    // share one weight and the class alone cannot describe them.
    for (const int combo : classCombos(handIndexByName(u"AKo")))
        exported << comboName(combo) + QStringLiteral(":%1").arg(combo % 2 ? 1.0 : 0.25);
    // All six AA combinations agree, which lets the later save write them as the single token AA.
    exported << QStringLiteral("AsAh:1,AsAd:1,AsAc:1,AhAd:1,AhAc:1,AdAc:1");
    Folder folder;
    folder.write("RFI.txt", before + "C1_RFI_CO = " + exported.join(u',').toUtf8() + "\n" + after);
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), QStringList());
    // The same text read directly serves as the reference for what the folder reading must give,
    // for combinations and for class weights.
    const RangeReading given = readRangeText(exported.join(u','));
    QVERIFY(ranges.playerCombos(kChart));
    QVERIFY(*ranges.playerCombos(kChart) == given.combos);
    QVERIFY(*ranges.playerRange(kChart) == given.weights);
    QVERIFY(!ranges.playerCombos(QStringLiteral("C1_RFI_EP"))); // its classes tell all
    QVERIFY(!ranges.playerCombos(QStringLiteral("C1_RFI_BU"))); // built in
    // The lookup hands out the same pointer as playerCombos(), not a copy.
    QVERIFY(ranges.comboLookup()(kChart) == ranges.playerCombos(kChart));

    ComboWeights changed = given.combos;
    // One edit changes a weight within a mixed class. The next gives KQs a single one of its
    // combinations, so that class must be written combination by combination too.
    changed[size_t(comboIndexByName(u"AhKd"))] = 0.5;
    changed[size_t(comboIndexByName(u"KsQs"))] = 1.0;
    ranges.saveRange(kChart, changed);
    const QByteArray written = folder.read("RFI.txt");
    QVERIFY2(written.startsWith(before), written.constData());
    QVERIFY2(written.endsWith(after), written.constData());
    const QByteArray entry =
        written.mid(before.size(), written.size() - before.size() - after.size());
    QVERIFY2(entry.startsWith("C1_RFI_CO = AA, "), entry.constData());
    // AsAh must be gone because AA was folded into its class, while the hands with uneven weights
    // are still named by their cards.
    QVERIFY2(entry.contains("AhKd:0.5") && entry.contains("KsQs") && !entry.contains("AsAh"),
             entry.constData());
    QVERIFY(ranges.playerCombos(kChart));
    QVERIFY(*ranges.playerCombos(kChart) == changed);
    // A second object reads the file afresh, so this checks what is on disk and not what the first
    // object remembers.
    const PlayerRanges again(folder.rangeFolder());
    QVERIFY(again.playerCombos(kChart));
    QVERIFY(*again.playerCombos(kChart) == changed);
    QVERIFY(*again.playerRange(kChart) == classWeightsOf(changed));
}

void TestPlayerRanges::saveWithoutAnEntryAppendsToTheChartsFile() {
    Folder folder;
    const QByteArray old = "# mine\nC1_RFI_MP = AA\n";
    folder.write("RFI.txt", old);
    folder.write("other.txt", "CH1_3BET_BBVSSB = KK\n");
    PlayerRanges ranges(folder.rangeFolder());
    ranges.saveRange(kChart, parseRangeText(QStringLiteral("22+")));
    // The entry goes to the file named by builtInFileOf(), not to whichever file exists, and a
    // blank line sets it off from the old text.
    QCOMPARE(folder.read("RFI.txt"), old + "\nC1_RFI_CO = 22+\n");
    QCOMPARE(folder.read("other.txt"), QByteArray("CH1_3BET_BBVSSB = KK\n"));
    // A long range is wrapped into continuation lines, as the built-in files are.
    ranges.saveRange(QStringLiteral("C1_RFI_BU"), builtIn(QStringLiteral("C1_RFI_BU")));
    const std::vector<ChartRangeEntry> entries =
        parseRangeFile(QString::fromUtf8(folder.read("RFI.txt")));
    // C1_RFI_MP, C1_RFI_CO and now C1_RFI_BU. The last one must end on a later line than it
    // starts, which proves that it was wrapped.
    QCOMPARE(entries.size(), size_t(3));
    QVERIFY(entries.back().lastLine > entries.back().line);
    // Splitting at the line feed leaves the line end out, so 80 counts the text alone.
    for (const QByteArray& line : folder.read("RFI.txt").split('\n'))
        QVERIFY2(line.size() <= 80, line.constData());
    QVERIFY(*ranges.playerRange(QStringLiteral("C1_RFI_BU")) ==
            builtIn(QStringLiteral("C1_RFI_BU")));
}

void TestPlayerRanges::saveIntoAFolderNotThereYet() {
    QTemporaryDir program;
    // A missing folder is no error for the reader. The first save creates both the folder and the
    // chart's file.
    PlayerRanges ranges(PlayerRanges::folderIn(program.path()));
    ranges.saveRange(QStringLiteral("CH1_4BET_BU4BET"), parseRangeText(QStringLiteral("QQ+, AKs")));
    QCOMPARE(readFile(program.filePath("ranges/4BET.txt")),
             QByteArray("CH1_4BET_BU4BET = QQ+, AKs\n"));
    QVERIFY(ranges.playerRange(QStringLiteral("CH1_4BET_BU4BET")));
}

void TestPlayerRanges::saveRefusals() {
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AA\n");
    folder.write("b.txt", "C1_RFI_CO = KK\n");
    folder.write("3BET.txt", "CH1_3BET_BBVSSB = AA\nbroken line\n");
    PlayerRanges ranges(folder.rangeFolder());
    // Returns an empty string when the save is refused with just the expected text. Otherwise it
    // returns the actual message, or "saved" when nothing was thrown, so a failed comparison shows
    // what happened.
    const auto refused = [&](const QString& chart, const QString& text) {
        try {
            ranges.saveRange(chart, parseRangeText(QStringLiteral("QQ")));
        } catch (const PlayerRangesError& e) {
            return e.message() == text ? QString() : e.message();
        }
        return QStringLiteral("saved");
    };
    // With two files giving the chart, the writer cannot know which entry is meant, so it changes
    // neither.
    QCOMPARE(refused(kChart, "C1_RFI_CO is given in ranges/a.txt and in ranges/b.txt; remove one "
                             "of them first"),
             QString());
    QCOMPARE(refused("CH1_PUSH_PUSH_GEN", "CH1_PUSH_PUSH_GEN cannot be replaced by a range"),
             QString());
    QCOMPARE(folder.read("a.txt"), QByteArray("C1_RFI_CO = AA\n"));
    QCOMPARE(folder.read("3BET.txt"), QByteArray("CH1_3BET_BBVSSB = AA\nbroken line\n"));
    // Now the chart stands twice in one file while a.txt and b.txt still give it too. The message
    // expected is the one about the single file.
    folder.write("RFI.txt", "C1_RFI_CO = AA\nC1_RFI_CO = KK\n");
    ranges.reload();
    QCOMPARE(refused(kChart, "C1_RFI_CO is given twice in ranges/RFI.txt, lines 1 and 2; remove "
                             "one of them first"),
             QString());
    // A bad line costs only itself, to the writer as to the reader: the
    // entry is written, the bad line kept as it is.
    ranges.saveRange(QStringLiteral("CH1_3BET_BBVSSB"), parseRangeText(QStringLiteral("QQ")));
    QCOMPARE(folder.read("3BET.txt"), QByteArray("CH1_3BET_BBVSSB = QQ\nbroken line\n"));
}

void TestPlayerRanges::saveIntoAReadOnlyFolderLeavesTheFile() {
    Folder folder;
    const QByteArray old = "C1_RFI_CO = AA\n";
    folder.write("RFI.txt", old);
    // The folder loses its write permission, but the file keeps it for everyone. The refusal
    // therefore has to come from the folder, and the old content must survive it.
    QFile::setPermissions(folder.rangeFolder(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    QFile::setPermissions(folder.path("RFI.txt"), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadOther | QFile::WriteOther);
    {
        // The reader is created under the reduced rights as well. Both end with this block, so the
        // file is read back below with the test's own rights.
        rbtest::AsUnprivilegedUser nobody;
        PlayerRanges ranges(folder.rangeFolder());
        try {
            ranges.saveRange(kChart, parseRangeText(QStringLiteral("KK")));
            QFAIL("written into a read-only folder");
        } catch (const PlayerRangesError& e) {
            QCOMPARE(e.message(), QStringLiteral("ranges/RFI.txt could not be written"));
        }
    }
    QCOMPARE(folder.read("RFI.txt"), old);
    // The folder has to be writable again, or the temporary tree could not be deleted by an
    // ordinary user.
    QFile::setPermissions(folder.rangeFolder(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPlayerRanges::removeBringsTheBuiltInBack() {
    Folder folder;
    // The entry for C1_RFI_CO covers two lines, so removing it must take the continuation line
    // with it and leave the comment after it.
    const QByteArray a = "# a\nC1_RFI_MP = AA\nC1_RFI_CO = KK,\n  QQ\n# after\n";
    folder.write("a.txt", a);
    folder.write("b.txt", "C1_RFI_CO = JJ\n");
    PlayerRanges ranges(folder.rangeFolder());
    // Unlike saving, removing is allowed when two files give the chart: every entry for it goes,
    // which also settles the clash.
    ranges.removeRange(kChart);
    QCOMPARE(folder.read("a.txt"), QByteArray("# a\nC1_RFI_MP = AA\n# after\n"));
    // A file left without any text stays as an empty file and is not deleted.
    QCOMPARE(folder.read("b.txt"), QByteArray(""));
    QCOMPARE(ranges.effectiveRange(kChart), &builtIn(kChart));
    QCOMPARE(messages(ranges), QStringList());
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
}

void TestPlayerRanges::exportKeepsFilesThatAreThere() {
    Folder folder;
    const QByteArray mine = "C1_RFI_CO = AA\n";
    folder.write("RFI.txt", mine);
    // This file holds a chart whose built-in file, 3BET.txt, does not exist yet. Exporting that
    // one as it is would give the chart twice.
    folder.write("mine.txt", "CH1_3BET_BBVSSB = KK\n");
    PlayerRanges ranges(folder.rangeFolder());
    const PlayerRanges::ExportResult result = ranges.exportBuiltIn();
    QCOMPARE(result.kept, QStringList{"RFI.txt"});
    QStringList all;
    for (const QString& path : ChartBook::builtInRangeFiles())
        all << QFileInfo(path).fileName();
    // Every built-in range file is written except RFI.txt, which is there already and is kept
    // whole.
    QCOMPARE(result.written.size(), all.size() - 1);
    QCOMPARE(folder.read("RFI.txt"), mine);
    // The chart the player gives already is written as a comment, line for line.
    QCOMPARE(result.leftOut, QStringList{"CH1_3BET_BBVSSB"});
    for (const QString& name : result.written) {
        QFile builtInFile(":/chartdata/ranges/" + name);
        QVERIFY(builtInFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> original = builtInFile.readAll().split('\n');
        const QList<QByteArray> exported = folder.read(name).split('\n');
        // Entries are commented out, not dropped, so the line count stays the same and the lines
        // can be compared pairwise.
        QCOMPARE(exported.size(), original.size());
        for (qsizetype i = 0; i < original.size(); ++i) {
            const bool commented = exported[i] == "# " + original[i];
            // A line is either unchanged or has "# " put before it, and the latter is accepted in
            // 3BET.txt alone.
            QVERIFY2(exported[i] == original[i] || (commented && name == u"3BET.txt"),
                     qPrintable(name + ": " + exported[i]));
        }
    }
    QVERIFY(folder.read("3BET.txt").contains("\n# CH1_3BET_BBVSSB = "));
    // No chart is given twice; the exported ranges are the built-in ones, so
    // their pictures stay compiled in.
    QCOMPARE(messages(ranges), QStringList());
    QCOMPARE(weightsText(*ranges.playerRange("CH1_3BET_BBVSSB")), QStringLiteral("KK"));
    QVERIFY(ranges.playerRange("CH1_3BET_BBVSEP"));
    // The exported entry counts as the player's, but it equals the built-in range, so there is no
    // drawn picture. C1_RFI_CO, where the player has only AA, does get one.
    QVERIFY(ranges.picture("CH1_3BET_BBVSEP").isNull());
    QVERIFY(!ranges.picture(kChart).isNull());
    // A second export finds every file in place and writes none, so exporting again cannot undo
    // edits made in between.
    QCOMPARE(ranges.exportBuiltIn().written, QStringList());
}

namespace {

// The three entries of a player's RFI.txt, as lines without their ends.
const QStringList kThreeEntries{"C1_RFI_CO = AA, KK  # from my coach", "C1_RFI_MP = QQ+, AKs",
                                "C1_RFI_BU = 22+, A2s+"};

enum class Enc { Utf8, Utf8Mark, Utf16LE, Utf16BE };

// Builds the file's bytes by hand, without using the code under test. The UTF-8 form with a mark
// and both UTF-16 forms start with their byte order mark; plain UTF-8 has none.
QByteArray encoded(const QString& text, Enc encoding) {
    switch (encoding) {
    case Enc::Utf8:
        return text.toUtf8();
    case Enc::Utf8Mark:
        return "\xEF\xBB\xBF" + text.toUtf8();
    case Enc::Utf16LE:
    case Enc::Utf16BE: {
        // The length 2 is given so that exactly the two mark bytes are taken from the literal.
        QByteArray bytes(encoding == Enc::Utf16LE ? "\xFF\xFE" : "\xFE\xFF", 2);
        // A QChar is one 16-bit unit, written low byte first for LE and high byte first for BE:
        // "ü" (00FC) becomes FC 00 or 00 FC. A character made of two units simply goes through as
        // both, in order.
        for (QChar c : text) {
            const char hi = char(c.unicode() >> 8), lo = char(c.unicode() & 0xff);
            bytes.append(encoding == Enc::Utf16LE ? lo : hi)
                .append(encoding == Enc::Utf16LE ? hi : lo);
        }
        return bytes;
    }
    }
    return {};
}

// Shared by the reading and the writing test, so each combination that can be read is also proved
// to be written back in kind.
void addEncodingRows() {
    QTest::addColumn<QString>("eol");
    QTest::addColumn<int>("encoding");
    QTest::newRow("lone CR") << "\r" << int(Enc::Utf8);
    QTest::newRow("lone CR, UTF-8 mark") << "\r" << int(Enc::Utf8Mark);
    QTest::newRow("UTF-16 LE, CR LF") << "\r\n" << int(Enc::Utf16LE);
    QTest::newRow("UTF-16 BE, LF") << "\n" << int(Enc::Utf16BE);
    QTest::newRow("UTF-16 LE, lone CR") << "\r" << int(Enc::Utf16LE);
}

} // namespace

void TestPlayerRanges::readAsTheNotesFileIs_data() {
    addEncodingRows();
}

// Every entry of a file is read whatever its encoding and line ends; also
// when it starts with a comment, which must not swallow the file.
void TestPlayerRanges::readAsTheNotesFileIs() {
    QFETCH(QString, eol);
    QFETCH(int, encoding);
    Folder folder;
    folder.write("RFI.txt",
                 encoded("# my ranges, ü" + eol + kThreeEntries.join(eol) + eol, Enc(encoding)));
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), QStringList());
    QVERIFY(ranges.playerRange(kChart));
    // AA and KK are written back as KK+, because the formatter joins neighbouring pairs that reach
    // the top.
    QCOMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("KK+"));
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_MP")), QStringLiteral("QQ+,AKs"));
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_BU")), QStringLiteral("22+,A2s+"));
    QCOMPARE(ranges.sourceOf("C1_RFI_BU"), QStringLiteral("ranges/RFI.txt, line 4"));
}

void TestPlayerRanges::writtenInTheFilesOwnEncodingAndLineEnds_data() {
    addEncodingRows();
}

// Save and Back to built-in change only the chart's entry: the other lines
// stay byte for byte, new lines take the file's encoding and line end. A
// CR-only file was emptied by both.
void TestPlayerRanges::writtenInTheFilesOwnEncodingAndLineEnds() {
    QFETCH(QString, eol);
    QFETCH(int, encoding);
    const Enc enc = Enc(encoding);
    // The expected rest of the file is everything but the first entry, which is the one for
    // kChart.
    const QString others = kThreeEntries.mid(1).join(eol) + eol;
    Folder folder;
    folder.write("RFI.txt", encoded(kThreeEntries.join(eol) + eol, enc));
    PlayerRanges ranges(folder.rangeFolder());

    ranges.saveRange(kChart, parseRangeText(QStringLiteral("TT+")));
    // The comment behind the old range is kept with its two spaces, although the range before it
    // is new.
    QCOMPARE(folder.read("RFI.txt"),
             encoded("C1_RFI_CO = TT+  # from my coach" + eol + others, enc));
    QCOMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("TT+"));
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_BU")), QStringLiteral("22+,A2s+"));

    ranges.removeRange(kChart);
    // Removing takes the whole line, with the comment that stood behind the range.
    QCOMPARE(folder.read("RFI.txt"), encoded(others, enc));
    QVERIFY(!ranges.playerRange(kChart));
    QVERIFY(ranges.playerRange("C1_RFI_MP"));

    // A new entry goes at the end, after a blank line, in the same encoding.
    ranges.saveRange(kChart, parseRangeText(QStringLiteral("AA")));
    // The new entry no longer has its old place or comment: it stands last, after an empty line
    // that also uses the file's own line end.
    QCOMPARE(folder.read("RFI.txt"), encoded(others + eol + "C1_RFI_CO = AA" + eol, enc));
    QCOMPARE(messages(ranges), QStringList());
}

void TestPlayerRanges::commentsInsideAnEntryStay() {
    Folder folder;
    folder.write("RFI.txt", "C1_RFI_CO = AA,  # top\n# why KK\n    KK,  # second\n  # and QQ\n"
                            "    QQ\nC1_RFI_MP = 22+\n");
    PlayerRanges ranges(folder.rangeFolder());
    ranges.saveRange(kChart, parseRangeText(QStringLiteral("JJ+")));
    // On a line that had hands and a comment, only the hands go, so "    KK,  # second" becomes "
    // # second". The QQ line had no comment and disappears. The new range stands on the line with
    // the chart name.
    QCOMPARE(folder.read("RFI.txt"), QByteArray("C1_RFI_CO = JJ+  # top\n# why KK\n"
                                                "    # second\n  # and QQ\nC1_RFI_MP = 22+\n"));
    QCOMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("JJ+"));
    // Back to built-in removes the entry's lines; the comment lines stay.
    ranges.removeRange(kChart);
    // "# top" goes with the line of the chart name. The remaining comments stay where they were,
    // including the one that shared a line with KK.
    QCOMPARE(folder.read("RFI.txt"),
             QByteArray("# why KK\n    # second\n  # and QQ\nC1_RFI_MP = 22+\n"));
}

// Found by the fuzz target: removing the first entry of a damaged file
// would leave it starting with bytes that read as a UTF-16 mark, and the
// whole file would then read as UTF-16.
void TestPlayerRanges::aChangeThatWouldBareAMarkIsRefused() {
    Folder folder;
    // The bytes FF FE are harmless junk in the middle of the file. They would mean UTF-16 only as
    // its first two bytes, which is where they would land once the first line is gone.
    const QByteArray old = "C1_RFI_CO = AA\n\xff\xfe junk\nC1_RFI_MP = KK\n";
    folder.write("RFI.txt", old);
    PlayerRanges ranges(folder.rangeFolder());
    // Proves that the file is read as ordinary text beforehand, with the junk line costing nothing
    // but itself.
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
    try {
        ranges.removeRange(kChart);
        QFAIL("removed");
    } catch (const PlayerRangesError& e) {
        QCOMPARE(e.message(), QStringLiteral("ranges/RFI.txt cannot be changed: its first bytes "
                                             "would then read as a byte order mark; correct the "
                                             "file first"));
    }
    QCOMPARE(folder.read("RFI.txt"), old);
}

void TestPlayerRanges::onlyRegularFilesAreRead_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // The kind is that of the link's target: a link to a device is reported as a device, and a
    // link to a FIFO as a FIFO.
    QTest::newRow("link to /dev/zero")
        << "zero"
        << "ranges/z.txt is a device, not a regular file; it is not read";
    QTest::newRow("link to /dev/urandom")
        << "urandom"
        << "ranges/z.txt is a device, not a regular file; it is not read";
    QTest::newRow("FIFO") << "fifo"
                          << "ranges/z.txt is a FIFO, not a regular file; it is not read";
    QTest::newRow("link to a FIFO") << "fifo link"
                                    << "ranges/z.txt is a FIFO, not a regular file; it is not read";
    QTest::newRow("folder") << "folder"
                            << "ranges/z.txt is a folder, not a regular file; it is not read";
    QTest::newRow("broken link")
        << "broken"
        << "ranges/z.txt is a broken link, not a regular file; it is not read";
}

// Nothing but a regular file is opened: a device or a FIFO would block the
// reading or fill the memory. The other files are read.
void TestPlayerRanges::onlyRegularFilesAreRead() {
    QFETCH(QString, kind);
    QFETCH(QString, message);
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AA\n");
    // mkfifo() takes raw bytes, so the names are encoded the way the file system expects them.
    const QByteArray z = QFile::encodeName(folder.path("z.txt"));
    // The FIFO for the link lies outside the range folder, so z.txt is the one odd entry that the
    // reader meets.
    const QByteArray fifo = QFile::encodeName(folder.dir.filePath("fifo"));
    if (kind == u"zero" || kind == u"urandom")
        QVERIFY(QFile::link("/dev/" + kind, folder.path("z.txt")));
    else if (kind == u"fifo")
        QCOMPARE(::mkfifo(z.constData(), 0600), 0);
    else if (kind == u"fifo link")
        QVERIFY(::mkfifo(fifo.constData(), 0600) == 0 && QFile::link(fifo, folder.path("z.txt")));
    else if (kind == u"folder")
        QVERIFY(QDir(folder.rangeFolder()).mkdir("z.txt"));
    else
        QVERIFY(QFile::link(folder.dir.filePath("gone"), folder.path("z.txt")));
    // With no writer at the other end, opening a FIFO for reading would wait without end, so
    // returning from this constructor is part of the test.
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), QStringList{message});
    QCOMPARE(ranges.problems().front().files, QStringList{"z.txt"});
    QVERIFY(ranges.playerRange(kChart));
}

void TestPlayerRanges::aBadLineCostsOnlyItsEntry_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QStringList>("used");
    QTest::newRow("a junk line between entries")
        << QByteArray("C1_RFI_CO = AA\njunk here\nC1_RFI_MP = KK\n")
        << QStringList{"ranges/mine.txt, line 2: \"junk here\": expected 'CHART_NAME = range'"}
        << QStringList{"C1_RFI_CO", "C1_RFI_MP"};
    // The indented line belongs to the junk line before it. It is skipped with it, without a
    // message of its own and without being added to another chart.
    QTest::newRow("a junk line with indented lines after it")
        << QByteArray("junk = here\n  AA, KK\nC1_RFI_CO = AA\n  KK\n")
        << QStringList{"ranges/mine.txt, line 1: \"junk = here\": expected 'CHART_NAME = range'"}
        << QStringList{"C1_RFI_CO"};
    // Each of the three bytes that are not valid UTF-8 shows as a replacement character in the
    // message, while the 01 byte and the letters stay as they are.
    QTest::newRow("binary bytes")
        << QByteArray("C1_RFI_CO = AA\n\x01\xff\xfe\x80zz\nC1_RFI_MP = KK\n")
        << QStringList{"ranges/mine.txt, line 2: \"\x01\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBDzz\": "
                       "expected 'CHART_NAME = range'"}
        << QStringList{"C1_RFI_CO", "C1_RFI_MP"};
    // Two stray continuation lines give one message, on the first of them.
    QTest::newRow("indented lines before any entry")
        << QByteArray("  AA\n  KK\nC1_RFI_CO = AA\n")
        << QStringList{"ranges/mine.txt, line 1: \"AA\": a continuation line before any chart name"}
        << QStringList{"C1_RFI_CO"};
    QTest::newRow("a chart twice, each named once")
        << QByteArray("C1_RFI_CO = AA\nC1_RFI_MP = KK\nC1_RFI_CO = QQ\nC1_RFI_BU = JJ\n")
        << QStringList{"ranges/mine.txt, line 3: \"C1_RFI_CO = QQ\": chart C1_RFI_CO is given "
                       "twice"}
        << QStringList{"C1_RFI_MP", "C1_RFI_BU"};
    // Messages come in the order of the lines, although two are about the form of a line and one
    // about a hand.
    QTest::newRow("two bad lines and a bad hand")
        << QByteArray("x\nC1_RFI_CO = AKx\ny\nC1_RFI_MP = KK\n")
        << QStringList{"ranges/mine.txt, line 1: \"x\": expected 'CHART_NAME = range'",
                       "ranges/mine.txt, line 2: \"AKx\" is not a hand",
                       "ranges/mine.txt, line 3: \"y\": expected 'CHART_NAME = range'"}
        << QStringList{"C1_RFI_MP"};
}

void TestPlayerRanges::aBadLineCostsOnlyItsEntry() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(QStringList, used);
    Folder folder;
    folder.write("mine.txt", content);
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), expected);
    for (const QString& chart :
         {QStringLiteral("C1_RFI_CO"), QStringLiteral("C1_RFI_MP"), QStringLiteral("C1_RFI_BU")})
        QVERIFY2(bool(ranges.playerRange(chart)) == used.contains(chart), qPrintable(chart));
}

void TestPlayerRanges::limits_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("unlisted");
    const QByteArray entry = "C1_RFI_CO = AA\n";
    // The entry in front puts the file just over 16 MiB, so it is refused although the rounded
    // size reads 16.0 MB, the same as the limit. The good entry in it is not used either.
    QTest::newRow("a file over 16 MB")
        << entry + QByteArray(16 << 20, '#')
        << QStringList{"ranges/big.txt is 16.0 MB; a range file over 16.0 MB is not read"} << 0;
    // 1,048,576 + 100,000 bytes are about 1.095 MiB, shown as 1.1 MB. The long line is the third,
    // after the entry and a comment.
    QTest::newRow("a line over 1 MB")
        << entry + "# x\n" + QByteArray((1 << 20) + 100000, 'A') + "\n"
        << QStringList{"ranges/big.txt, line 3 is 1.1 MB long; a file with a line over 1.0 MB "
                       "is not read"}
        << 0;
    // Five more unknown names than are listed for one file, so five are counted without being
    // listed.
    QByteArray many = entry;
    for (int i = 0; i < PlayerRanges::kMaxListedPerFile + 5; ++i)
        many += "X" + QByteArray::number(i) + " = AA\n";
    QTest::newRow("more problems than are listed")
        << many << QStringList{"ranges/big.txt, line 2: \"X0\" is not the name of a chart"} << 5;
    // With its chart name the line is still shorter than 1 MiB, so the file is read and the token
    // itself fails. The two expected strings are the start and the end of the shortened message.
    QTest::newRow("a token of a million characters, quoted short")
        << "C1_RFI_CO = " + QByteArray(1000000, 'Q') + "\n"
        << QStringList{"ranges/big.txt, line 1: \"QQQQ", "...\" is not a hand"} << 0;
}

// Files and lines no player writes are refused whole, with their size;
// the reading of the rest goes on.
void TestPlayerRanges::limits() {
    QFETCH(QByteArray, content);
    QFETCH(QStringList, expected);
    QFETCH(int, unlisted);
    Folder folder;
    folder.write("big.txt", content);
    folder.write("small.txt", "C1_RFI_MP = KK\n");
    PlayerRanges ranges(folder.rangeFolder());
    const QStringList all = messages(ranges);
    if (unlisted) {
        QCOMPARE(all.front(), expected.front());
        QCOMPARE(all.size(), PlayerRanges::kMaxListedPerFile);
        QCOMPARE(all.back(), QStringLiteral("ranges/big.txt, line %1: \"X%2\" is not the name of "
                                            "a chart")
                                 .arg(PlayerRanges::kMaxListedPerFile + 1)
                                 .arg(PlayerRanges::kMaxListedPerFile - 1));
    } else if (content.startsWith("C1_RFI_CO = QQQQ")) {
        // Named, and quoted short enough for a notice.
        QCOMPARE(all.size(), 1);
        // The quoted token is cut, so the start, the end and a total length of at most 300
        // characters are checked instead of the full text.
        QVERIFY2(all.front().startsWith(expected.front()) &&
                     all.front().endsWith(expected.back()) && all.front().size() <= 300,
                 qPrintable(all.front()));
    } else {
        QCOMPARE(all, expected);
    }
    QCOMPARE(ranges.unlistedProblems(), unlisted);
    // However many problems a file has, it counts as one file.
    QCOMPARE(ranges.filesWithProblems(), 1);
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
    // The writer refuses what the reader refuses, and leaves the file.
    if (content.size() > PlayerRanges::kMaxLineBytes && !unlisted) {
        // The content moves to RFI.txt because a save of C1_RFI_CO goes to that file. The reload
        // makes the object see the new state before it tries.
        folder.write("RFI.txt", content);
        QFile::remove(folder.path("big.txt"));
        ranges.reload();
        try {
            ranges.saveRange(kChart, parseRangeText(QStringLiteral("KK")));
            QFAIL("saved into a file the reading refuses");
        } catch (const PlayerRangesError& e) {
            QVERIFY2(e.message().startsWith("ranges/RFI.txt"), qPrintable(e.message()));
        }
        // The refusal must leave the file byte for byte, even though it contains an entry for this
        // chart.
        QCOMPARE(folder.read("RFI.txt"), content);
    }
}

// The folder read in the background: the charts of the last reading stay
// in force until the new one is complete; a newer change supersedes.
void TestPlayerRanges::readOffTheCallersThreadAndSwappedInOneStep() {
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AA\n");
    PlayerRanges ranges(folder.rangeFolder(), PlayerRanges::FirstReading::InBackground);
    // These checks run before the event loop gets a turn, so the finished reading cannot have been
    // taken over yet.
    QVERIFY(ranges.isReading());
    QVERIFY(!ranges.playerRange(kChart)); // nothing read yet: the built-in charts
    // Attached after construction and still in time, because the result arrives only once
    // QTRY_VERIFY runs the event loop.
    QSignalSpy reloaded(&ranges, &PlayerRanges::reloaded);
    QTRY_VERIFY(!ranges.isReading());
    QCOMPARE(reloaded.size(), 1);
    QCOMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("AA"));

    // A file of 200,000 lines keeps the first reading busy for a while. It also gives one chart
    // over and over, so a result taken from that reading would show up as problems.
    QByteArray large;
    for (int i = 0; i < 200000; ++i)
        large += "C1_RFI_MP = KK  # " + QByteArray::number(i) + "\n";
    folder.write("b.txt", large);
    ranges.reloadInBackground();
    // The folder changes while the first background reading may still be running: a.txt has a new
    // range and the large file is gone.
    folder.write("a.txt", "C1_RFI_CO = QQ\n");
    QFile::remove(folder.path("b.txt"));
    ranges.reloadInBackground(); // before the first is done
    // No event loop has run since the requests, so the old range must still be in force whatever
    // the background reading has reached.
    QCOMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("AA")); // until it is done
    QTRY_VERIFY(!ranges.isReading());
    QCOMPARE(weightsText(*ranges.playerRange(kChart)), QStringLiteral("QQ"));
    // An empty list shows that the reading with the large file was superseded and left nothing
    // behind.
    QCOMPARE(messages(ranges), QStringList());
    // One signal for the first reading and at least one for the later two, since a superseded
    // reading need not report.
    QVERIFY(reloaded.size() >= 2);
}

QTEST_MAIN(TestPlayerRanges)
#include "test_playerranges.moc"
