// rbrender: draws every chart picture from the chart data in each language
// of the pictures and writes it as NAME.png, the Russian set into the output
// folder and the English set into its subfolder "en", and with --qrc a Qt
// resource file listing the pictures drawn, each set under its own prefix
// by the chart's name. Run by the build, which so learns the charts from the
// data and the program's tables; see charts/.
//
//   rbrender --out DIR [--qrc FILE] [--pushfold pushfold.csv]
//            [--depths pushfold_depths.csv] [--fonts DIR] RANGE_FILE...

#include "charts/ChartCatalogue.h"
#include "charts/HandGridRenderer.h"
#include "charts/PngWriter.h"
#include "charts/StackTableRenderer.h"
#include "core/PictureLanguage.h"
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

#include <array>
#include <cstdio>

namespace {

using namespace rb;

// Turns range files, the push/fold table and the depth table into PNG files and remembers what it
// wrote. Every picture passes through write, which checks its name, saves it and records it under
// its language. resourceFile lists only what has been recorded, so main calls it after all the
// inputs. Failures travel as Error up to main, which puts the input being worked on in front of
// the message.
class Renderer {
public:
    // The accepted names come from the situation table, so input data cannot bring in a picture
    // that no situation row refers to.
    explicit Renderer(const QString& outDir) : out_(outDir) {
        for (const SituationRow& row : situationRows())
            known_.insert(QLatin1StringView(row.chart));
    }

    void rangeFile(const QString& path) {
        // Parsing the file happens outside the try below, so an error from parseRangeFile passes
        // on as it is, without the line and chart name added there.
        for (const ChartRangeEntry& entry : parseRangeFile(readText(path))) {
            try {
                const RangeWeights range = parseRange(entry.range);
                for (PictureLanguage language : kPictureLanguages)
                    write(entry.name, language,
                          renderHandGrid(range, language, chartPictureSize(entry.name)));
            } catch (const Error& e) {
                throw Error(
                    QStringLiteral("line %1: %2: %3").arg(entry.line).arg(entry.name, e.message()));
            }
        }
    }

    // The stack tables' words are English in every set (charts/ChartWords.h).
    void pushFoldFile(const QString& path) {
        const PushFoldTable table = parsePushFoldCsv(readText(path));
        const QImage pusher =
            renderStackTable(pusherTable(table), chartPictureSize(pusherChartName()));
        const QImage caller =
            renderStackTable(callerTable(table), chartPictureSize(callerChartName()));
        // The same two images go into each set, which keeps the sets equal in names; pictures()
        // relies on that when it counts only the first.
        for (PictureLanguage language : kPictureLanguages) {
            write(pusherChartName(), language, pusher);
            write(callerChartName(), language, caller);
        }
    }

    void depthFile(const QString& path) {
        const QMap<QString, RangeWeights> columns = parseDepthCsv(readText(path));
        for (const DepthGridChart& chart : depthGridCharts()) {
            // The weights are worked out once per chart, and only the drawing is repeated for each
            // language.
            const RangeWeights range = depthGridWeights(columns.value(chart.column));
            for (PictureLanguage language : kPictureLanguages)
                write(chart.name, language,
                      renderHandGrid(range, language, chartPictureSize(chart.name)));
        }
    }

    // Pictures of one language: every set has the same charts.
    int pictures() const { return int(written_.front().size()); }
    // Total size of the encoded pictures over all languages, unlike pictures(), which counts a
    // single set.
    qint64 bytes() const { return bytes_; }

    // Each set of pictures as resources ":/charts/NAME", ":/charts_en/NAME".
    void resourceFile(const QString& path) const {
        // Qt resolves the paths in a resource file against that file's own folder, so they are
        // written relative to it. With output folder "out" and the resource file "out/charts.qrc",
        // chart X is listed as "X.png" and its English picture as "en/X.png".
        const QDir qrcDir = QFileInfo(path).absoluteDir();
        QByteArray qrc = "<RCC>\n";
        for (PictureLanguage language : kPictureLanguages) {
            const QSet<QString>& written = written_[size_t(language)];
            QStringList names(written.cbegin(), written.cend());
            // A QSet has no fixed order, and it can differ from run to run; sorting gives the same
            // file for the same pictures.
            names.sort();
            qrc += QStringLiteral("  <qresource prefix=\"%1\">\n")
                       .arg(chartResourcePrefix(language))
                       .toUtf8();
            for (const QString& name : names) {
                const QString picture = qrcDir.relativeFilePath(pictureFile(name, language));
                // The alias makes the chart's bare name the resource name, in place of the
                // relative path with its folder and ".png".
                qrc += QStringLiteral("    <file alias=\"%1\">%2</file>\n")
                           .arg(name, picture)
                           .toUtf8();
            }
            qrc += "  </qresource>\n";
        }
        qrc += "</RCC>\n";
        saveFile(path, qrc);
    }

private:
    // The message leaves out the path because main's report already starts with it.
    static QString readText(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw Error(QStringLiteral("cannot read it: %1").arg(file.errorString()));
        return QString::fromUtf8(file.readAll());
    }

    // The Russian set in the output folder, where the build has always
    // had its pictures; the English one in "en" beside them.
    QString pictureFile(const QString& name, PictureLanguage language) const {
        const QString file = name + QStringLiteral(".png");
        return language == PictureLanguage::English
                   ? out_.absoluteFilePath(QStringLiteral("en/") + file)
                   : out_.absoluteFilePath(file);
    }

    // The name is checked before anything is encoded or saved, and it is recorded only after the
    // save succeeds. So written_ and bytes_ describe just the files that were really written.
    void write(const QString& name, PictureLanguage language, const QImage& picture) {
        if (!known_.contains(name))
            throw Error(QStringLiteral("%1 is not the name of a chart").arg(name));
        // Duplicates are looked for within one language, so the Russian and English pictures of a
        // chart do not clash. The record spans all inputs, though: a name drawn from a range file
        // cannot come again from the push/fold or depth table.
        QSet<QString>& written = written_[size_t(language)];
        if (written.contains(name))
            throw Error(QStringLiteral("%1 is drawn twice").arg(name));
        const QByteArray png = encodeChartPng(picture);
        const QString file = pictureFile(name, language);
        // main creates only the output folder itself, so "en" is made here when first needed.
        // mkpath also succeeds when the folder already exists, which allows calling it for each
        // picture.
        if (!QDir().mkpath(QFileInfo(file).absolutePath()))
            throw Error(QStringLiteral("cannot make the folder of %1").arg(file));
        saveFile(file, png);
        written.insert(name);
        bytes_ += png.size();
    }

    static void saveFile(const QString& path, const QByteArray& bytes) {
        QSaveFile file(path);
        // QSaveFile writes to a temporary file and replaces the target only on commit, which is
        // reached only after a complete write. On failure an earlier file of that name therefore
        // stays as it was.
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
            throw Error(
                QStringLiteral("cannot write %1: %2").arg(file.fileName(), file.errorString()));
    }

    QDir out_;
    QSet<QString> known_;
    // Indexed by the enum's value, so the values of PictureLanguage must run from 0 without gaps
    // for the languages in kPictureLanguages.
    std::array<QSet<QString>, kPictureLanguages.size()> written_; // by language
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
    // The platform is chosen while this object is constructed, so the variable has to be set
    // before it. A value already present in the environment is left alone.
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
    // process ends the program by itself for --help and for options it does not know, so the code
    // below sees only a command line that parsed.
    cli.process(app);
    if (!cli.isSet(outOption) || !QDir().mkpath(cli.value(outOption))) {
        fail(QStringLiteral("--out"), QStringLiteral("an output folder is needed"));
        return 2;
    }
    Renderer renderer(cli.value(outOption));
    // Names what is being worked on for the error report. The calls below assign it inside their
    // argument, so it is already up to date when the called method throws.
    QString current = QStringLiteral("fonts");
    try {
        // Fonts come before any drawing, because the pictures contain text. This runs without
        // --fonts too, with an empty folder name.
        loadChartFonts(cli.value(fontOption));
        for (const QString& path : cli.positionalArguments())
            renderer.rangeFile(current = path);
        if (cli.isSet(pushFoldOption))
            renderer.pushFoldFile(current = cli.value(pushFoldOption));
        if (cli.isSet(depthOption))
            renderer.depthFile(current = cli.value(depthOption));
        // Has to stay last: a picture written after this call would be missing from the resource
        // file.
        if (cli.isSet(qrcOption))
            renderer.resourceFile(current = cli.value(qrcOption));
    } catch (const rb::Error& e) {
        fail(current, e.message());
        // Exit code 1 means that an input or output failed during the work, while 2 above means
        // that the output folder was not given or could not be made. Pictures saved before the
        // failure remain on disk.
        return 1;
    }
    std::printf("rbrender: %d pictures in each of %d languages, %lld bytes\n", renderer.pictures(),
                int(kPictureLanguages.size()), static_cast<long long>(renderer.bytes()));
    return 0;
}
