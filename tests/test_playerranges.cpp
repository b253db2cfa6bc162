// The player's range folder: overrides drawn exactly as the build draws the
// built-in pictures, bad files that fall back to the built-in charts and say
// where, two files for one chart, the folder watched while running, and
// saving, removing and exporting entries without touching anything else.

#include "TestSupport.h"
#include "charts/ChartBook.h"
#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/PlayerRanges.h"
#include "charts/RangeFile.h"
#include "charts/RangeNotation.h"
#include "core/PngDecoder.h"

#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;
using rbtest::readFile;
using rbtest::writeFile;

namespace {

const QString kChart = QStringLiteral("C1_RFI_CO");

const RangeWeights& builtIn(const QString& chart) {
    return *ChartBook::builtIn().range(chart);
}

QImage compiledPicture(const QString& chart) {
    QFile resource(QStringLiteral(":/charts/") + chart);
    if (!resource.open(QIODevice::ReadOnly))
        return {};
    return decodePng(resource.readAll()).convertToFormat(QImage::Format_ARGB32);
}

// A program folder with a range folder in it.
class Folder {
public:
    Folder() { QDir(dir.path()).mkdir(PlayerRanges::kFolderName); }
    QString rangeFolder() const { return PlayerRanges::folderIn(dir.path()); }
    QString path(const QString& name) const { return QDir(rangeFolder()).filePath(name); }
    void write(const QString& name, const QByteArray& content) const {
        writeFile(path(name), content);
    }
    QByteArray read(const QString& name) const { return readFile(path(name)); }

    QTemporaryDir dir;
};

QString weightsText(const RangeWeights& range) {
    return formatRangeText(range);
}

QStringList messages(const PlayerRanges& ranges) {
    QStringList out;
    for (const RangeProblem& problem : ranges.problems())
        out << problem.message;
    return out;
}

} // namespace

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
    void toldOncePerChange();
    void watchedWhileRunning();
    void saveKeepsEveryOtherEntryByteForByte_data();
    void saveKeepsEveryOtherEntryByteForByte();
    void saveWithoutAnEntryAppendsToTheChartsFile();
    void saveIntoAFolderNotThereYet();
    void saveRefusals();
    void saveIntoAReadOnlyFolderLeavesTheFile();
    void removeBringsTheBuiltInBack();
    void exportKeepsFilesThatAreThere();
};

// Each chart replaced by the range of another chart of the same picture size
// must look exactly like the picture the build drew for that other chart.
void TestPlayerRanges::overrideDrawnLikeTheBuildTimePicture() {
    QStringList editable;
    for (const QString& chart : ChartBook::builtIn().chartNames()) {
        if (PlayerRanges::isEditable(chart))
            editable << chart;
    }
    QMap<QString, QString> partnerOf;
    QByteArray file = "# every chart drawn from the range of another of its size\n";
    for (const QString& chart : editable) {
        for (const QString& other : editable) {
            if (other != chart && chartPictureSize(other) == chartPictureSize(chart) &&
                builtIn(other) != builtIn(chart)) {
                partnerOf[chart] = other;
                file += (chart + " = " + formatRangeText(builtIn(other), u", ") + "\n").toUtf8();
                break;
            }
        }
    }
    QVERIFY2(partnerOf.size() >= 20, "too few charts share a picture size");
    Folder folder;
    folder.write("swap.txt", file);
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), QStringList());
    for (auto it = partnerOf.cbegin(); it != partnerOf.cend(); ++it) {
        const QImage drawn = ranges.picture(it.key()).convertToFormat(QImage::Format_ARGB32);
        const QImage expected = compiledPicture(it.value());
        QVERIFY2(!expected.isNull(), qPrintable(it.value()));
        QVERIFY2(drawn == expected, qPrintable(it.key() + " drawn as " + it.value()));
    }
}

void TestPlayerRanges::sameRangeAsBuiltInUsesTheCompiledPicture() {
    Folder folder;
    folder.write("same.txt", (kChart + " = " + formatRangeText(builtIn(kChart))).toUtf8());
    PlayerRanges ranges(folder.rangeFolder());
    QVERIFY(ranges.playerRange(kChart));
    QVERIFY(ranges.picture(kChart).isNull());
    QCOMPARE(ranges.sourceOf(kChart), QStringLiteral("ranges/same.txt, line 1"));
}

void TestPlayerRanges::onlyRangeFileChartsCanBeReplaced() {
    QVERIFY(PlayerRanges::isEditable(kChart));
    QCOMPARE(PlayerRanges::builtInFileOf(kChart), QStringLiteral("RFI.txt"));
    QCOMPARE(PlayerRanges::builtInFileOf(QStringLiteral("CH1_3BET_BBVSSB")),
             QStringLiteral("3BET.txt"));
    for (const char* computed : {"CH1_PUSH_PUSH_GEN", "CH1_CP_CALL_GEN", "CH1_PUSH_PUSH_VS_5BB",
                                 "CH1_CP_CALL_VS_25BB", "NO_SUCH_CHART", ""})
        QVERIFY2(!PlayerRanges::isEditable(QLatin1StringView(computed)), computed);
}

void TestPlayerRanges::badFileFallsBackAndSaysWhere_data() {
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("message");
    QTest::newRow("not a hand, on a continuation line")
        << QByteArray("# mine\n\nC1_RFI_CO = AA, KK,\n    QQ,\n    AKx, JJ\n")
        << "ranges/my3bet.txt, line 5: \"AKx\" is not a hand";
    QTest::newRow("frequency outside 0..1")
        << QByteArray("C1_RFI_CO = AA:150\n")
        << "ranges/my3bet.txt, line 1: \"AA:150\": the frequency must lie in 0..1 (or 0..100 %)";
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
    QCOMPARE(messages(ranges), QStringList{message});
    QCOMPARE(ranges.problems().front().files, QStringList{"my3bet.txt"});
    QVERIFY(!ranges.playerRange(kChart));
    QCOMPARE(ranges.effectiveRange(kChart), &builtIn(kChart));
    QVERIFY(ranges.picture(kChart).isNull());
    QCOMPARE(ranges.sourceOf(kChart), QString());
}

void TestPlayerRanges::unreadableFile() {
    Folder folder;
    folder.write("locked.txt", "C1_RFI_CO = AA\n");
    QFile::setPermissions(folder.rangeFolder(), QFile::ReadOwner | QFile::WriteOwner |
                                                    QFile::ExeOwner | QFile::ReadOther |
                                                    QFile::ExeOther);
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    QFile::setPermissions(folder.path("locked.txt"), {});
    rbtest::AsUnprivilegedUser nobody;
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(ranges.problems().size(), size_t(1));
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
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_MP")), QStringLiteral("AA"));
}

void TestPlayerRanges::twoFilesForOneChart() {
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AA\n");
    folder.write("b.txt", "# other\n\nC1_RFI_CO = KK\nC1_RFI_MP = QQ\n");
    PlayerRanges ranges(folder.rangeFolder());
    QCOMPARE(messages(ranges), QStringList{"ranges/a.txt, line 1 and ranges/b.txt, line 3: each "
                                           "gives C1_RFI_CO; the built-in chart is shown"});
    QCOMPARE(ranges.problems().front().files, (QStringList{"a.txt", "b.txt"}));
    QCOMPARE(ranges.effectiveRange(kChart), &builtIn(kChart));
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
}

void TestPlayerRanges::toldOncePerChange() {
    Folder folder;
    folder.write("a.txt", "C1_RFI_CO = AKx\n");
    folder.write("b.txt", "C1_RFI_MP = AA\n");
    PlayerRanges ranges(folder.rangeFolder());
    QSignalSpy told(&ranges, &PlayerRanges::problemsFound);
    ranges.reload();
    folder.write("b.txt", "C1_RFI_MP = KK\n"); // another file changes
    ranges.reload();
    QCOMPARE(told.size(), 0);
    folder.write("a.txt", "C1_RFI_CO = AKx \n"); // changed, still bad
    ranges.reload();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.takeFirst().front().toStringList(),
             QStringList{"ranges/a.txt, line 1: \"AKx\" is not a hand"});
    folder.write("c.txt", "C1_RFI_CO = QQ\n"); // a second file for the chart
    ranges.reload();
    QCOMPARE(told.size(), 1);
    QCOMPARE(told.takeFirst().front().toStringList(),
             QStringList{"ranges/a.txt, line 1 and ranges/c.txt, line 1: each gives C1_RFI_CO; "
                         "the built-in chart is shown"});
    QFile::remove(folder.path("a.txt"));
    ranges.reload();
    QCOMPARE(told.size(), 0);
    QCOMPARE(messages(ranges), QStringList());
}

void TestPlayerRanges::watchedWhileRunning() {
    Folder folder;
    PlayerRanges ranges(folder.rangeFolder());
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
    QTest::newRow("CRLF with a byte order mark")
        << QByteArray("\r\n") << QByteArray("\xEF\xBB\xBF");
}

void TestPlayerRanges::saveKeepsEveryOtherEntryByteForByte() {
    QFETCH(QByteArray, eol);
    QFETCH(QByteArray, start);
    const QByteArray before = start + QByteArray("# my opening ranges\t(odd spacing kept)") + eol +
                              "C1_RFI_EP=22+,AKs   # tight" + eol + eol + "# CO, as I play it" +
                              eol;
    const QByteArray entry =
        QByteArray("C1_RFI_CO = AA, KK,") + eol + "    QQ,  # mid" + eol + eol + "\tJJ" + eol;
    const QByteArray after = QByteArray("C1_RFI_MP = 33+,  A2s+") + eol + "# end, no final break";
    Folder folder;
    folder.write("RFI.txt", before + entry + after);
    PlayerRanges ranges(folder.rangeFolder());
    const RangeWeights saved = parseRangeText(QStringLiteral("TT+, AKs:0.5, AhKd"));
    ranges.saveRange(kChart, saved);

    const QByteArray written = folder.read("RFI.txt");
    QVERIFY2(written.startsWith(before), written.constData());
    QVERIFY2(written.endsWith(after), written.constData());
    const QByteArray newEntry =
        written.mid(before.size(), written.size() - before.size() - after.size());
    QVERIFY2(newEntry.startsWith("C1_RFI_CO = TT+, AKs:0.5, AKo:0.08333333333333333"),
             newEntry.constData());
    QVERIFY(newEntry.endsWith(eol));
    QCOMPARE(newEntry.count('\n'), newEntry.count(eol));
    QVERIFY(ranges.playerRange(kChart));
    QVERIFY(*ranges.playerRange(kChart) == saved);
    QCOMPARE(weightsText(*ranges.playerRange("C1_RFI_MP")), QStringLiteral("33+,A2s+"));
    QCOMPARE(ranges.sourceOf(kChart), QStringLiteral("ranges/RFI.txt, line 5"));
    QCOMPARE(messages(ranges), QStringList());
}

void TestPlayerRanges::saveWithoutAnEntryAppendsToTheChartsFile() {
    Folder folder;
    const QByteArray old = "# mine\nC1_RFI_MP = AA\n";
    folder.write("RFI.txt", old);
    folder.write("other.txt", "CH1_3BET_BBVSSB = KK\n");
    PlayerRanges ranges(folder.rangeFolder());
    ranges.saveRange(kChart, parseRangeText(QStringLiteral("22+")));
    QCOMPARE(folder.read("RFI.txt"), old + "\nC1_RFI_CO = 22+\n");
    QCOMPARE(folder.read("other.txt"), QByteArray("CH1_3BET_BBVSSB = KK\n"));
    // A long range is wrapped into continuation lines, as the built-in files are.
    ranges.saveRange(QStringLiteral("C1_RFI_BU"), builtIn(QStringLiteral("C1_RFI_BU")));
    const std::vector<ChartRangeEntry> entries =
        parseRangeFile(QString::fromUtf8(folder.read("RFI.txt")));
    QCOMPARE(entries.size(), size_t(3));
    QVERIFY(entries.back().lastLine > entries.back().line);
    for (const QByteArray& line : folder.read("RFI.txt").split('\n'))
        QVERIFY2(line.size() <= 80, line.constData());
    QVERIFY(*ranges.playerRange(QStringLiteral("C1_RFI_BU")) ==
            builtIn(QStringLiteral("C1_RFI_BU")));
}

void TestPlayerRanges::saveIntoAFolderNotThereYet() {
    QTemporaryDir program;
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
    const auto refused = [&](const QString& chart, const QString& text) {
        try {
            ranges.saveRange(chart, parseRangeText(QStringLiteral("QQ")));
        } catch (const PlayerRangesError& e) {
            return e.message() == text ? QString() : e.message();
        }
        return QStringLiteral("saved");
    };
    QCOMPARE(refused(kChart, "C1_RFI_CO is given in ranges/a.txt and in ranges/b.txt; remove one "
                             "of them first"),
             QString());
    QCOMPARE(
        refused("CH1_3BET_BBVSSB",
                "ranges/3BET.txt, line 2: expected 'CHART_NAME = range'; correct the file first"),
        QString());
    QCOMPARE(refused("CH1_PUSH_PUSH_GEN", "CH1_PUSH_PUSH_GEN cannot be replaced by a range"),
             QString());
    QCOMPARE(folder.read("a.txt"), QByteArray("C1_RFI_CO = AA\n"));
    QCOMPARE(folder.read("3BET.txt"), QByteArray("CH1_3BET_BBVSSB = AA\nbroken line\n"));
}

void TestPlayerRanges::saveIntoAReadOnlyFolderLeavesTheFile() {
    Folder folder;
    const QByteArray old = "C1_RFI_CO = AA\n";
    folder.write("RFI.txt", old);
    QFile::setPermissions(folder.rangeFolder(),
                          QFile::ReadOwner | QFile::ExeOwner | QFile::ReadOther | QFile::ExeOther);
    QFile::setPermissions(folder.dir.path(), QFile::ReadOwner | QFile::WriteOwner |
                                                 QFile::ExeOwner | QFile::ReadOther |
                                                 QFile::ExeOther);
    QFile::setPermissions(folder.path("RFI.txt"), QFile::ReadOwner | QFile::WriteOwner |
                                                      QFile::ReadOther | QFile::WriteOther);
    {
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
    QFile::setPermissions(folder.rangeFolder(),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

void TestPlayerRanges::removeBringsTheBuiltInBack() {
    Folder folder;
    const QByteArray a = "# a\nC1_RFI_MP = AA\nC1_RFI_CO = KK,\n  QQ\n# after\n";
    folder.write("a.txt", a);
    folder.write("b.txt", "C1_RFI_CO = JJ\n");
    PlayerRanges ranges(folder.rangeFolder());
    ranges.removeRange(kChart);
    QCOMPARE(folder.read("a.txt"), QByteArray("# a\nC1_RFI_MP = AA\n# after\n"));
    QCOMPARE(folder.read("b.txt"), QByteArray(""));
    QCOMPARE(ranges.effectiveRange(kChart), &builtIn(kChart));
    QCOMPARE(messages(ranges), QStringList());
    QVERIFY(ranges.playerRange("C1_RFI_MP"));
}

void TestPlayerRanges::exportKeepsFilesThatAreThere() {
    Folder folder;
    const QByteArray mine = "C1_RFI_CO = AA\n";
    folder.write("RFI.txt", mine);
    folder.write("mine.txt", "CH1_3BET_BBVSSB = KK\n");
    PlayerRanges ranges(folder.rangeFolder());
    const PlayerRanges::ExportResult result = ranges.exportBuiltIn();
    QCOMPARE(result.kept, QStringList{"RFI.txt"});
    QStringList all;
    for (const QString& path : ChartBook::builtInRangeFiles())
        all << QFileInfo(path).fileName();
    QCOMPARE(result.written.size(), all.size() - 1);
    QCOMPARE(folder.read("RFI.txt"), mine);
    // The chart the player gives already is written as a comment, line for line.
    QCOMPARE(result.leftOut, QStringList{"CH1_3BET_BBVSSB"});
    for (const QString& name : result.written) {
        QFile builtInFile(":/chartdata/ranges/" + name);
        QVERIFY(builtInFile.open(QIODevice::ReadOnly));
        const QList<QByteArray> original = builtInFile.readAll().split('\n');
        const QList<QByteArray> exported = folder.read(name).split('\n');
        QCOMPARE(exported.size(), original.size());
        for (qsizetype i = 0; i < original.size(); ++i) {
            const bool commented = exported[i] == "# " + original[i];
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
    QVERIFY(ranges.picture("CH1_3BET_BBVSEP").isNull());
    QVERIFY(!ranges.picture(kChart).isNull());
    QCOMPARE(ranges.exportBuiltIn().written, QStringList());
}

QTEST_MAIN(TestPlayerRanges)
#include "test_playerranges.moc"
