// rbrender: draws every chart picture from the chart data and writes it as
// NAME.png into the output folder, and with --qrc a Qt resource file listing
// the pictures drawn, each under its chart name. Run by the build, which so
// learns the charts from the data and the program's tables; see charts/.
//
//   rbrender --out DIR [--qrc FILE] [--pushfold pushfold.csv]
//            [--depths pushfold_depths.csv] [--fonts DIR] RANGE_FILE...

#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/PngWriter.h"
#include "charts/StackTableRenderer.h"
#include "core/Tables.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"
#include "hands/RangeFile.h"
#include "hands/RangeNotation.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSaveFile>
#include <QSet>

#include <cstdio>

namespace {

using namespace rb;

// Every picture goes through write(), which checks its name, refuses a second one and saves it.
// The names saved so far feed both the count and the resource file, so resourceFile() belongs
// after all drawing. Errors leave as exceptions, and pictures saved before one stay on disk.
class Renderer {
public:
    // The situation table decides which names are charts. Several rows may share a chart; the set
    // holds it once.
    explicit Renderer(const QString& outDir) : out_(outDir) {
        for (const SituationRow& row : situationRows())
            known_.insert(QLatin1StringView(row.chart));
    }

    void rangeFile(const QString& path) {
        // Reading and parsing the file happen outside the try, so their errors pass on unchanged.
        // Only errors of a single entry get its line and name added.
        for (const ChartRangeEntry& entry : parseRangeFile(readText(path))) {
            try {
                write(entry.name,
                      renderHandGrid(parseRange(entry.range), chartPictureSize(entry.name)));
            } catch (const Error& e) {
                throw Error(
                    QStringLiteral("line %1: %2: %3").arg(entry.line).arg(entry.name, e.message()));
            }
        }
    }

    void pushFoldFile(const QString& path) {
        // One table yields two pictures, the pusher's and the caller's, and both names must be in
        // the situation table like any other.
        const PushFoldTable table = parsePushFoldCsv(readText(path));
        write(pusherChartName(),
              renderStackTable(pusherTable(table), chartPictureSize(pusherChartName())));
        write(callerChartName(),
              renderStackTable(callerTable(table), chartPictureSize(callerChartName())));
    }

    void depthFile(const QString& path) {
        const QMap<QString, RangeWeights> columns = parseDepthCsv(readText(path));
        // Walks the charts and not the columns, so a column that no chart names is simply not
        // drawn.
        for (const DepthGridChart& chart : depthGridCharts())
            write(chart.name, renderHandGrid(depthGridWeights(columns.value(chart.column)),
                                             chartPictureSize(chart.name)));
    }

    int pictures() const { return int(written_.size()); }
    qint64 bytes() const { return bytes_; }

    // The pictures drawn as resources ":/charts/NAME".
    void resourceFile(const QString& path) const {
        // QSet has no fixed order. Sorting makes the same set of pictures give the same file on
        // each run.
        QStringList names(written_.cbegin(), written_.cend());
        names.sort();
        // Paths in a .qrc file are read relative to the folder of that file. With /b/c.qrc and
        // pictures in /b/charts, the entry for NAME becomes charts/NAME.png.
        const QDir qrcDir = QFileInfo(path).absoluteDir();
        QByteArray qrc = "<RCC>\n  <qresource prefix=\"/charts\">\n";
        for (const QString& name : names) {
            const QString picture =
                qrcDir.relativeFilePath(out_.absoluteFilePath(name + QStringLiteral(".png")));
            // The alias drops ".png", so the resource is called by the chart name alone.
            qrc += QStringLiteral("    <file alias=\"%1\">%2</file>\n").arg(name, picture).toUtf8();
        }
        qrc += "  </qresource>\n</RCC>\n";
        saveFile(path, qrc);
    }

private:
    static QString readText(const QString& path) {
        QFile file(path);
        // The message leaves out the path because main() puts it in front when it reports the
        // error.
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("cannot read it: %1").arg(file.errorString()));
        return QString::fromUtf8(file.readAll());
    }

    void write(const QString& name, const QImage& picture) {
        // Both checks come before encoding and saving, so a misspelt name or a duplicate neither
        // creates nor overwrites a file.
        if (!known_.contains(name))
            throw Error(QStringLiteral("%1 is not the name of a chart").arg(name));
        if (written_.contains(name))
            throw Error(QStringLiteral("%1 is drawn twice").arg(name));
        const QByteArray png = encodeChartPng(picture);
        saveFile(out_.filePath(name + QStringLiteral(".png")), png);
        // Recorded only after the save has succeeded; a picture that failed is neither counted nor
        // listed.
        written_.insert(name);
        bytes_ += png.size();
    }

    static void saveFile(const QString& path, const QByteArray& bytes) {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only in commit(). A failed
        // or short write returns before that, and the old file survives.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw Error(
                QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }

    QDir out_;
    QSet<QString> known_;
    QSet<QString> written_;
    qint64 bytes_ = 0;
};

void fail(const QString& where, const QString& what) {
    std::fprintf(stderr, "rbrender: %s: %s\n", qPrintable(where), qPrintable(what));
}

} // namespace

int main(int argc, char* argv[]) {
    // Drawing needs no screen; the build runs this on machines without one.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt picks its platform plugin in this constructor, so the variable must be set by now. A
    // value already in the environment is kept.
    QGuiApplication app(argc, argv);
    QCommandLineParser cli;
    cli.setApplicationDescription(QStringLiteral("Draws the chart pictures as NAME.png files."));
    cli.addHelpOption();
    const QCommandLineOption outOption(QStringLiteral("out"), QStringLiteral("Output folder."),
                                       QStringLiteral("dir"));
    const QCommandLineOption pushFoldOption(
        QStringLiteral("pushfold"), QStringLiteral("The push/fold table."), QStringLiteral("csv"));
    const QCommandLineOption depthOption(QStringLiteral("depths"),
                                         QStringLiteral("Push and call frequencies by depth."),
                                         QStringLiteral("csv"));
    const QCommandLineOption fontOption(QStringLiteral("fonts"),
                                        QStringLiteral("Folder of the DejaVu Sans font files."),
                                        QStringLiteral("dir"));
    const QCommandLineOption qrcOption(
        QStringLiteral("qrc"),
        QStringLiteral("Write a Qt resource file of the pictures drawn (in the output folder)."),
        QStringLiteral("file"));
    cli.addOptions({outOption, qrcOption, pushFoldOption, depthOption, fontOption});
    cli.addPositionalArgument(QStringLiteral("ranges"), QStringLiteral("Range data files."),
                              QStringLiteral("[RANGE_FILE...]"));
    cli.process(app);
    // mkpath() also succeeds for a folder that exists. A folder that cannot be created ends here
    // too, with code 2.
    if (!cli.isSet(outOption) || !QDir().mkpath(cli.value(outOption))) {
        fail(QStringLiteral("--out"), QStringLiteral("an output folder is needed"));
        return 2;
    }
    Renderer renderer(cli.value(outOption));
    // Names the input being worked on for the error message. Each call below assigns it inside its
    // argument, so the path used and the path reported are the same.
    QString current = QStringLiteral("fonts");
    try {
        // Fonts come before any drawing, and after the application object that Qt's font handling
        // needs.
        loadChartFonts(cli.value(fontOption));
        for (const QString& path : cli.positionalArguments())
            renderer.rangeFile(current = path);
        if (cli.isSet(pushFoldOption))
            renderer.pushFoldFile(current = cli.value(pushFoldOption));
        if (cli.isSet(depthOption))
            renderer.depthFile(current = cli.value(depthOption));
        // Last, because it lists only the pictures written by then.
        if (cli.isSet(qrcOption))
            renderer.resourceFile(current = cli.value(qrcOption));
    } catch (const rb::Error& e) {
        // Code 1 stands for a failure in the data or in writing, code 2 above for a missing output
        // folder.
        fail(current, e.message());
        return 1;
    }
    std::printf("rbrender: %d pictures, %lld bytes\n", renderer.pictures(),
                static_cast<long long>(renderer.bytes()));
    return 0;
}
