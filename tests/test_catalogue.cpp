// The chart pictures compiled into the program: each of the 68 charts with
// data loads by its name through the chart engine, has its catalogue size and
// the PNG format the program carries, and shows exactly its data: the range
// of a hand grid cell by cell, the depths of a stack table.

#include "ChartProbe.h"
#include "charts/ChartData.h"
#include "charts/HandGridRenderer.h"
#include "charts/RangeFile.h"
#include "charts/StackTableRenderer.h"
#include "core/Tables.h"
#include "core/uRangebookObject.h"

#include <QDir>
#include <QDirIterator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

namespace {

struct CatalogueEntry {
    const char* name;
    int width;
    int height;
};

// The pictures' sizes as players know them; the margins differ a little
// from one chart to the next.
constexpr CatalogueEntry kCatalogue[] = {
    {"C1_RFI_EP", 460, 478},
    {"C1_RFI_MP", 457, 477},
    {"C1_RFI_CO", 462, 477},
    {"C1_RFI_BU", 461, 477},
    {"C1_RFI_SB", 459, 475},
    {"CH1_IL_MP_4BB_1BBN", 460, 477},
    {"CH1_IL_CO_4BB_1BBN", 458, 476},
    {"CH1_IL_BU_4BB_1BBN", 459, 476},
    {"CH1_IL_SB_5BB_1BBN", 461, 476},
    {"CH1_IL_BB_ISO_OOP_5BB_1BBN", 462, 479},
    {"CH1_IL_BBVSSB_5BB", 459, 479},
    {"CH1_LL_SB_LIMP_VS_LIMPERS", 459, 476},
    {"CH1_CC_MPVSEP", 459, 474},
    {"CH1_CC_COVSEP", 459, 475},
    {"CH1_CC_COVSMP", 456, 475},
    {"CH1_CC_BUVSEP", 459, 477},
    {"CH1_CC_BUVSMP", 458, 474},
    {"CH1_CC_BUVSCO", 459, 477},
    {"CH1_CC_SBVSEP", 459, 477},
    {"CH1_CC_SBVSMP", 459, 474},
    {"CH1_CC_SBVSCO", 457, 475},
    {"CH1_CC_SBVSBU", 459, 478},
    {"CH1_CC_BBVSEP", 456, 476},
    {"CH1_CC_BBVSMP", 462, 474},
    {"CH1_CC_BBVSCO", 460, 476},
    {"CH1_CC_BBVSBU", 458, 477},
    {"CH1_CC_BBVSSB", 459, 475},
    {"CH1_3BET_MPVSEP", 461, 477},
    {"CH1_3BET_COVSEP", 460, 479},
    {"CH1_3BET_COVSMP", 458, 475},
    {"CH1_3BET_BUVSEP", 458, 475},
    {"CH1_3BET_BUVSMP", 460, 475},
    {"CH1_3BET_BUVSCO", 457, 476},
    {"CH1_3BET_SBVSEP", 458, 477},
    {"CH1_3BET_SBVSMP", 457, 475},
    {"CH1_3BET_SBVSCO", 458, 476},
    {"CH1_3BET_SBVSBU", 459, 478},
    {"CH1_3BET_BBVSEP", 461, 475},
    {"CH1_3BET_BBVSMP", 457, 478},
    {"CH1_3BET_BBVSCO", 458, 476},
    {"CH1_3BET_BBVSBU", 457, 475},
    {"CH1_3BET_BBVSSB", 459, 476},
    {"CH1_C3BET_EPVSBU3BET", 458, 477},
    {"CH1_C3BET_MPVSCO3BET", 459, 475},
    {"CH1_C3BET_COVSBU3BET", 460, 477},
    {"CH1_C3BET_COVSSBBB3BET", 459, 476},
    {"CH1_C3BET_BUVS3BET", 457, 475},
    {"CH1_C3BET_SBVSBB", 459, 475},
    {"CH1_4BET_EP4BETVSBU3BET", 458, 476},
    {"CH1_4BET_MP4BETVSCO3BET", 458, 476},
    {"CH1_4BET_MPVSBU3BET", 458, 476},
    {"CH1_4BET_MPVSSBBB", 458, 473},
    {"CH1_4BET_CO4BETVSBU3BET", 458, 477},
    {"CH1_4BET_CO4BETVSSBBB3BET", 458, 476},
    {"CH1_4BET_BU4BET", 458, 476},
    {"CH1_4BET_SBVSBB3BET", 456, 476},
    {"CH1_PUSH_PUSH_GEN", 399, 322},
    {"CH1_PUSH_PUSH_VS_25BB", 459, 478},
    {"CH1_PUSH_PUSH_VS_20BB", 458, 476},
    {"CH1_PUSH_PUSH_VS_15BB", 459, 476},
    {"CH1_PUSH_PUSH_VS_10BB", 457, 475},
    {"CH1_PUSH_PUSH_VS_5BB", 459, 475},
    {"CH1_CP_CALL_GEN", 396, 248},
    {"CH1_CP_CALL_VS_25BB", 460, 476},
    {"CH1_CP_CALL_VS_20BB", 457, 476},
    {"CH1_CP_CALL_VS_15BB", 457, 475},
    {"CH1_CP_CALL_VS_10BB", 459, 475},
    {"CH1_CP_CALL_VS_5BB", 458, 476},
};
constexpr int kSizeTolerance = 3;

const QString kChartsDir = QStringLiteral(RB_SOURCE_DIR "/charts");

struct RecordingTarget : IPictureTarget {
    QImage picture;
    void setPicture(const QImage& p) override { picture = p; }
};

QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The hand grids the data defines, by chart name: the range files, and
// the push/call frequencies by depth as the grids draw them.
QMap<QString, RangeWeights> handGridData() {
    QMap<QString, RangeWeights> out;
    const QStringList files = QDir(kChartsDir + "/ranges").entryList({"*.txt"}, QDir::Files);
    for (const QString& file : files) {
        for (const ChartRangeEntry& entry :
             parseRangeFile(readText(kChartsDir + "/ranges/" + file)))
            out.insert(entry.name, parseRange(entry.range));
    }
    const QString depths = kChartsDir + "/pushfold_depths.csv";
    if (QFile::exists(depths)) {
        const QMap<QString, RangeWeights> columns = parseDepthCsv(readText(depths));
        for (const DepthGridChart& chart : depthGridCharts())
            out.insert(chart.name, depthGridWeights(columns.value(chart.column)));
    }
    return out;
}

QMap<QString, StackTable> stackTableData() {
    QMap<QString, StackTable> out;
    const QString pushFold = kChartsDir + "/pushfold.csv";
    if (QFile::exists(pushFold)) {
        const PushFoldTable table = parsePushFoldCsv(readText(pushFold));
        out.insert(pusherChartName(), pusherTable(table));
        out.insert(callerChartName(), callerTable(table));
    }
    return out;
}

bool compiledIn(const QString& name) {
    return QFile::exists(TPockerObject::kChartResourceFolder + name);
}

QImage loadThroughTheEngine(const QString& name) {
    static QTemporaryDir programDir;
    const TPockerObject engine(programDir.path());
    RecordingTarget target;
    engine.LoadPngFromRes(target, name);
    return target.picture;
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void catalogueNamesAreTheTablesNames();
    void everyChartWithDataIsCompiledIn();
    void picturesLoadWithTheirSizeAndFormat_data();
    void picturesLoadWithTheirSizeAndFormat();
    void handGridsShowTheirRanges_data();
    void handGridsShowTheirRanges();
    void stackTablesShowTheirDepths_data();
    void stackTablesShowTheirDepths();

private:
    QMap<QString, RangeWeights> grids_;
    QMap<QString, StackTable> tables_;
};

void TestCatalogue::initTestCase() {
    grids_ = handGridData();
    tables_ = stackTableData();
    int present = 0;
    for (const CatalogueEntry& entry : kCatalogue)
        present += compiledIn(entry.name);
    qInfo("%d of %d chart pictures are compiled in", present, int(std::size(kCatalogue)));
}

void TestCatalogue::catalogueNamesAreTheTablesNames() {
    QSet<QString> fromTables;
    for (const SituationRow& row : situationRows())
        fromTables.insert(row.chart);
    for (const DepthBand& band : depthBands())
        fromTables << band.pushChart << band.callChart;
    QSet<QString> catalogue;
    for (const CatalogueEntry& entry : kCatalogue)
        catalogue.insert(entry.name);
    QCOMPARE(catalogue.size(), 68);
    QCOMPARE(fromTables, catalogue);
}

// Data for a chart means a picture of it in the program, and the program
// holds no picture outside the catalogue.
void TestCatalogue::everyChartWithDataIsCompiledIn() {
    QVERIFY(!grids_.isEmpty());
    for (const QString& name : grids_.keys() + tables_.keys())
        QVERIFY2(compiledIn(name), qPrintable(name));
    QSet<QString> catalogue;
    for (const CatalogueEntry& entry : kCatalogue)
        catalogue.insert(entry.name);
    QDirIterator it(TPockerObject::kChartResourceFolder);
    while (it.hasNext())
        QVERIFY2(catalogue.contains(it.next().section(u'/', -1)), qPrintable(it.filePath()));
}

void TestCatalogue::picturesLoadWithTheirSizeAndFormat_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");
    for (const CatalogueEntry& entry : kCatalogue)
        QTest::newRow(entry.name) << QString(entry.name) << QSize(entry.width, entry.height);
}

void TestCatalogue::picturesLoadWithTheirSizeAndFormat() {
    QFETCH(QString, name);
    QFETCH(QSize, size);
    if (!compiledIn(name))
        QSKIP("no data for this chart yet");
    const QImage picture = loadThroughTheEngine(name);
    QVERIFY2(std::abs(picture.width() - size.width()) <= kSizeTolerance &&
                 std::abs(picture.height() - size.height()) <= kSizeTolerance,
             qPrintable(QString("%1 x %2").arg(picture.width()).arg(picture.height())));
    QFile payload(TPockerObject::kChartResourceFolder + name);
    QVERIFY(payload.open(QIODevice::ReadOnly));
    const QString format = rbtest::checkChartPngFormat(payload.readAll());
    QVERIFY2(format.isEmpty(), qPrintable(format));
    const QString opaque = rbtest::checkFullyOpaque(picture);
    QVERIFY2(opaque.isEmpty(), qPrintable(opaque));
}

void TestCatalogue::handGridsShowTheirRanges_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : grids_.keys())
        QTest::newRow(qPrintable(name)) << name;
}

void TestCatalogue::handGridsShowTheirRanges() {
    QFETCH(QString, name);
    const QImage picture = loadThroughTheEngine(name);
    const QString fault = rbtest::checkHandGrid(picture, grids_.value(name));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestCatalogue::stackTablesShowTheirDepths_data() {
    QTest::addColumn<QString>("name");
    for (const QString& name : tables_.keys())
        QTest::newRow(qPrintable(name)) << name;
    if (tables_.isEmpty())
        QSKIP("no push/fold table yet");
}

void TestCatalogue::stackTablesShowTheirDepths() {
    QFETCH(QString, name);
    const QImage picture = loadThroughTheEngine(name);
    const QString fault = rbtest::checkStackTable(picture, tables_.value(name));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
