// The chart pictures compiled into the program: each of the 68 charts of the
// program's tables has data and a picture, which loads by its name through the
// chart engine, has its size and the PNG format the program carries, and
// shows exactly its data: the range of a hand grid cell by cell, the depths
// of a stack table.

#include "ChartProbe.h"
#include "charts/HandGridRenderer.h"
#include "charts/StackTableRenderer.h"
#include "core/Tables.h"
#include "engine/uRangebookObject.h"
#include "hands/PushFoldData.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QDir>
#include <QDirIterator>
#include <QTemporaryDir>
#include <QtTest>

using namespace rb;

namespace {

constexpr int kSizeTolerance = 3;

// Every chart the program's tables name, each once, with its picture size.
QMap<QString, QSize> tableCharts() {
    QMap<QString, QSize> charts;
    for (const SituationRow& row : situationRows())
        charts.insert(row.chart, QSize(row.picture.width, row.picture.height));
    return charts;
}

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
    if (QFile::exists(depths)) { // else its charts fail for want of data
        const QMap<QString, RangeWeights> columns = parseDepthCsv(readText(depths));
        for (const DepthGridChart& chart : depthGridCharts())
            out.insert(chart.name, depthGridWeights(columns.value(chart.column)));
    }
    return out;
}

QMap<QString, StackTable> stackTableData() {
    QMap<QString, StackTable> out;
    const QString pushFold = kChartsDir + "/pushfold.csv";
    if (QFile::exists(pushFold)) { // else its charts fail for want of data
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
    void everyChartHasDataAndAPicture_data();
    void everyChartHasDataAndAPicture();
    void noPictureOutsideTheTables();
    void picturesLoadWithTheirSizeAndFormat_data();
    void picturesLoadWithTheirSizeAndFormat();
    void handGridsShowTheirRanges_data();
    void handGridsShowTheirRanges();
    void stackTablesShowTheirDepths_data();
    void stackTablesShowTheirDepths();

private:
    void addChartRows(const QStringList& names);

    QMap<QString, QSize> charts_;
    QMap<QString, RangeWeights> grids_;
    QMap<QString, StackTable> tables_;
};

void TestCatalogue::initTestCase() {
    charts_ = tableCharts();
    QCOMPARE(charts_.size(), 68);
    grids_ = handGridData();
    tables_ = stackTableData();
}

void TestCatalogue::addChartRows(const QStringList& names) {
    QTest::addColumn<QString>("name");
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << name;
}

// A chart of the tables without data, or without its picture in the
// program, fails here by its name.
void TestCatalogue::everyChartHasDataAndAPicture_data() {
    addChartRows(charts_.keys());
}

void TestCatalogue::everyChartHasDataAndAPicture() {
    QFETCH(QString, name);
    QVERIFY2(grids_.contains(name) != tables_.contains(name), "no data, or data twice");
    QVERIFY2(compiledIn(name), "no picture in the program");
}

// Data for a chart the tables do not name is an error, and so is a picture.
void TestCatalogue::noPictureOutsideTheTables() {
    for (const QString& name : grids_.keys() + tables_.keys())
        QVERIFY2(charts_.contains(name), qPrintable(name));
    QDirIterator it(TPockerObject::kChartResourceFolder);
    while (it.hasNext())
        QVERIFY2(charts_.contains(it.next().section(u'/', -1)), qPrintable(it.filePath()));
}

void TestCatalogue::picturesLoadWithTheirSizeAndFormat_data() {
    addChartRows(charts_.keys());
}

void TestCatalogue::picturesLoadWithTheirSizeAndFormat() {
    QFETCH(QString, name);
    const QSize size = charts_.value(name);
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
    addChartRows(grids_.keys());
}

void TestCatalogue::handGridsShowTheirRanges() {
    QFETCH(QString, name);
    const QImage picture = loadThroughTheEngine(name);
    const QString fault = rbtest::checkHandGrid(picture, grids_.value(name));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestCatalogue::stackTablesShowTheirDepths_data() {
    addChartRows(tables_.keys());
}

void TestCatalogue::stackTablesShowTheirDepths() {
    QFETCH(QString, name);
    const QImage picture = loadThroughTheEngine(name);
    const QString fault = rbtest::checkStackTable(picture, tables_.value(name));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
