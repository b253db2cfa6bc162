// The chart pictures compiled into the program: each of the 68 charts of the
// program's tables has data and a picture in each language of the pictures,
// which loads by its name through the chart engine over notes of that
// language, has its size and the PNG format the program carries, and shows
// exactly its data: the range of a hand grid cell by cell, the depths of a
// stack table. The two languages' pictures of a chart differ in their words
// only.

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

Q_DECLARE_METATYPE(rb::PictureLanguage)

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

bool compiledIn(const QString& name, PictureLanguage language) {
    return QFile::exists(chartResourcePath(language, name));
}

QString languageName(PictureLanguage language) {
    return language == PictureLanguage::English ? QStringLiteral("English")
                                                : QStringLiteral("Russian");
}

// Through an engine over notes of the language: "EnglishLng" for the
// English pictures, none (the Russian default) for the Russian ones.
QImage loadThroughTheEngine(const QString& name, PictureLanguage language) {
    static QTemporaryDir russianDir, englishDir;
    static const bool englishNotes = [] {
        QFile notes(englishDir.filePath(TPockerObject::kNotesFileName));
        return notes.open(QIODevice::WriteOnly) &&
               notes.write("[CurrentLang]\nCurLang=EnglishLng\n") > 0;
    }();
    if (!englishNotes)
        qFatal("cannot write the English notes file");
    const TPockerObject engine(language == PictureLanguage::English ? englishDir.path()
                                                                    : russianDir.path());
    if (engine.pictureLanguage() != language)
        qFatal("the engine does not show the pictures of the notes");
    RecordingTarget target;
    engine.LoadPngFromRes(target, name);
    return target.picture;
}

QByteArray payload(const QString& name, PictureLanguage language) {
    QFile file(chartResourcePath(language, name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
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
    void languagesDifferInTheirWordsOnly_data();
    void languagesDifferInTheirWordsOnly();

private:
    void addChartRows(const QStringList& names);
    // One row per chart and language, "C1_RFI_EP, English".
    void addChartLanguageRows(const QStringList& names);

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

void TestCatalogue::addChartLanguageRows(const QStringList& names) {
    QTest::addColumn<QString>("name");
    QTest::addColumn<PictureLanguage>("language");
    for (const QString& name : names) {
        for (PictureLanguage language : kPictureLanguages)
            QTest::addRow("%s, %s", qPrintable(name), qPrintable(languageName(language)))
                << name << language;
    }
}

// A chart of the tables without data, or without its picture in the
// program in a language, fails here by its name.
void TestCatalogue::everyChartHasDataAndAPicture_data() {
    addChartLanguageRows(charts_.keys());
}

void TestCatalogue::everyChartHasDataAndAPicture() {
    QFETCH(QString, name);
    QFETCH(PictureLanguage, language);
    QVERIFY2(grids_.contains(name) != tables_.contains(name), "no data, or data twice");
    QVERIFY2(compiledIn(name, language), "no picture in the program");
}

// Data for a chart the tables do not name is an error, and so is a picture.
void TestCatalogue::noPictureOutsideTheTables() {
    for (const QString& name : grids_.keys() + tables_.keys())
        QVERIFY2(charts_.contains(name), qPrintable(name));
    for (PictureLanguage language : kPictureLanguages) {
        QDirIterator it(chartResourcePath(language, QString()));
        int pictures = 0;
        while (it.hasNext()) {
            QVERIFY2(charts_.contains(it.next().section(u'/', -1)), qPrintable(it.filePath()));
            ++pictures;
        }
        QCOMPARE(pictures, charts_.size());
    }
}

void TestCatalogue::picturesLoadWithTheirSizeAndFormat_data() {
    addChartLanguageRows(charts_.keys());
}

void TestCatalogue::picturesLoadWithTheirSizeAndFormat() {
    QFETCH(QString, name);
    QFETCH(PictureLanguage, language);
    const QSize size = charts_.value(name);
    const QImage picture = loadThroughTheEngine(name, language);
    QVERIFY2(std::abs(picture.width() - size.width()) <= kSizeTolerance &&
                 std::abs(picture.height() - size.height()) <= kSizeTolerance,
             qPrintable(QString("%1 x %2").arg(picture.width()).arg(picture.height())));
    const QString format = rbtest::checkChartPngFormat(payload(name, language));
    QVERIFY2(format.isEmpty(), qPrintable(format));
    const QString opaque = rbtest::checkFullyOpaque(picture);
    QVERIFY2(opaque.isEmpty(), qPrintable(opaque));
}

void TestCatalogue::handGridsShowTheirRanges_data() {
    addChartLanguageRows(grids_.keys());
}

void TestCatalogue::handGridsShowTheirRanges() {
    QFETCH(QString, name);
    QFETCH(PictureLanguage, language);
    const QImage picture = loadThroughTheEngine(name, language);
    const QString fault = rbtest::checkHandGrid(picture, grids_.value(name));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

void TestCatalogue::stackTablesShowTheirDepths_data() {
    addChartLanguageRows(tables_.keys());
}

void TestCatalogue::stackTablesShowTheirDepths() {
    QFETCH(QString, name);
    QFETCH(PictureLanguage, language);
    const QImage picture = loadThroughTheEngine(name, language);
    const QString fault = rbtest::checkStackTable(picture, tables_.value(name));
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

// A hand grid's English picture is its Russian one with the words changed,
// every word changed and nothing else; a stack table's words are English
// in both, so its two pictures are the same bytes.
void TestCatalogue::languagesDifferInTheirWordsOnly_data() {
    addChartRows(charts_.keys());
}

void TestCatalogue::languagesDifferInTheirWordsOnly() {
    QFETCH(QString, name);
    const QByteArray russian = payload(name, PictureLanguage::Russian);
    const QByteArray english = payload(name, PictureLanguage::English);
    QVERIFY(!russian.isEmpty() && !english.isEmpty());
    if (tables_.contains(name)) {
        QVERIFY(russian == english);
        return;
    }
    const QImage russianPicture = QImage::fromData(russian, "PNG");
    const rbtest::HandGridWordAreas areas = rbtest::handGridWordAreas(russianPicture.size());
    std::vector<QRect> words{areas.captionRow, areas.underGrid};
    if (percentInCells(mixedFrequencies(grids_.value(name))))
        words.push_back(areas.underBarScale);
    const QString fault =
        rbtest::checkDifferOnlyIn(russianPicture, QImage::fromData(english, "PNG"), words, words);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
}

QTEST_MAIN(TestCatalogue)
#include "test_catalogue.moc"
