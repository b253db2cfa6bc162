// rbsolve: exact preflop equity between two hands, the 169 x 169 equity
// table and the heads-up push/fold charts' data.

#include "Progress.h"
#include "poker/EquityTable.h"
#include "poker/PushFold.h"

#include "core/AtomicFile.h"
#include "core/StrToInt.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStringList>

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace rb::poker;

namespace {

constexpr int kUsageError = 2;

const char* const kUsage =
    "usage: rbsolve equity HAND HAND      exact all-in equity, HAND as AKs, AKo, 22 or AdAc\n"
    "       rbsolve table [OPTIONS]       rebuild CHARTS/equity169.csv\n"
    "       rbsolve pushfold [OPTIONS]    rebuild CHARTS/pushfold.csv and pushfold_depths.csv\n"
    "options:\n"
    "       --charts DIR                  the charts folder (default " RB_CHARTS_DIR ")\n"
    "       --threads N                   threads (default: all cores)\n"
    "       --ante none|10%|12.5%|bb      pushfold: the ante, 10% or 12.5% of the big blind\n"
    "                                     from each player or 1 bb from the big blind; with\n"
    "                                     an ante the files are named pushfold_ante_10.csv,\n"
    "                                     pushfold_depths_ante_10.csv, ... (default none)\n";

class UsageError : public rb::Error {
public:
    using Error::Error;
};

struct Options {
    bool help = false;
    QString command;
    QStringList arguments; // after the command
    QString charts = QStringLiteral(RB_CHARTS_DIR);
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Ante ante = Ante::None;
};

int readThreads(const QString& text) {
    int threads = 0;
    try {
        threads = rb::StrToInt(text);
    } catch (const rb::EConvertError& e) {
        throw UsageError(QStringLiteral("--threads: %1").arg(e.message()));
    }
    if (threads < 1)
        throw UsageError(QStringLiteral("--threads needs a positive number"));
    return threads;
}

Ante readAnte(const QString& text) {
    if (const std::optional<Ante> ante = anteByName(text))
        return *ante;
    throw UsageError(
        QStringLiteral("--ante: '%1' is not one of %2").arg(text, rb::poker::anteNames()));
}

const QString kChartsOption = QStringLiteral("charts");
const QString kThreadsOption = QStringLiteral("threads");
const QString kAnteOption = QStringLiteral("ante");

// The options each command takes besides its own arguments; empty for an
// unknown command.
std::optional<QStringList> optionsOf(const QString& command) {
    if (command == u"equity")
        return QStringList{};
    if (command == u"table")
        return QStringList{kChartsOption, kThreadsOption};
    if (command == u"pushfold")
        return QStringList{kChartsOption, kThreadsOption, kAnteOption};
    return std::nullopt;
}

QString readCommand(const QCommandLineParser& parser, QStringList& arguments) {
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("no command"));
    const QString command = arguments.takeFirst();
    const std::optional<QStringList> allowed = optionsOf(command);
    if (!allowed)
        throw UsageError(QStringLiteral("unknown command '%1'").arg(command));
    for (const QString& name : parser.optionNames()) {
        if (!allowed->contains(name))
            throw UsageError(QStringLiteral("'%1' takes no option --%2").arg(command, name));
    }
    return command;
}

Options readOptions(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption charts(kChartsOption, QString(), QStringLiteral("DIR"));
    const QCommandLineOption threads(kThreadsOption, QString(), QStringLiteral("N"));
    const QCommandLineOption ante(kAnteOption, QString(), QStringLiteral("ANTE"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({charts, threads, ante, help});
    // Card names such as "AdAc" are arguments, never options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    if (!parser.parse(QStringList{QStringLiteral("rbsolve")} + args))
        throw UsageError(parser.errorText());
    Options options;
    options.help = parser.isSet(help);
    if (options.help)
        return options;
    options.arguments = parser.positionalArguments();
    options.command = readCommand(parser, options.arguments);
    if (parser.isSet(charts))
        options.charts = parser.value(charts);
    if (parser.isSet(threads))
        options.threads = readThreads(parser.value(threads));
    if (parser.isSet(ante))
        options.ante = readAnte(parser.value(ante));
    return options;
}

QString chartFile(const Options& options, const char* name) {
    return QDir(options.charts).filePath(QString::fromLatin1(name));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int runEquity(const Options& options) {
    if (options.arguments.size() != 2)
        throw UsageError(QStringLiteral("equity needs two hands"));
    const HandSpec hero = parseHandSpec(options.arguments[0].toStdString());
    const HandSpec villain = parseHandSpec(options.arguments[1].toStdString());
    const RangeOutcome r = handOutcome(hero, villain);
    std::printf("%s vs %s: %.4f%%\n", hero.name.c_str(), villain.name.c_str(),
                100.0 * r.outcome.equity());
    std::printf("win %llu  tie %llu  loss %llu  (%u combination pairs x %llu boards)\n",
                static_cast<unsigned long long>(r.outcome.win),
                static_cast<unsigned long long>(r.outcome.tie),
                static_cast<unsigned long long>(r.outcome.loss), r.pairs,
                static_cast<unsigned long long>(kBoardsPerMatchup));
    return 0;
}

void refuseArguments(const Options& options) {
    if (!options.arguments.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(options.arguments[0]));
}

int runTable(const Options& options) {
    refuseArguments(options);
    const auto start = std::chrono::steady_clock::now();
    EquityTable table;
    {
        rbsolve::Progress progress("matchups");
        table = computeEquityTable(options.threads, [&](std::size_t done, std::size_t total) {
            progress.update(done, total);
        });
    }
    const QString path = chartFile(options, "equity169.csv");
    writeEquityTable(table, path);
    std::printf("wrote %s in %.1f s on %d threads\n", qPrintable(path), secondsSince(start),
                options.threads);
    return 0;
}

void writeChartFile(const QString& path, const QByteArray& contents) {
    if (!rb::writeFileAtomically(path, contents))
        throw rb::Error(QStringLiteral("cannot write %1").arg(path));
    std::printf("wrote %s\n", qPrintable(path));
}

// "pushfold.csv" without an ante, "pushfold_ante_12.5.csv" with one, so
// that the program's own data stays as it is.
QString pushFoldFile(const Options& options, const char* base) {
    QString name = QString::fromLatin1(base);
    if (options.ante != Ante::None)
        name += QStringLiteral("_ante_") + anteName(options.ante).remove(u'%');
    return chartFile(options, qPrintable(name + QStringLiteral(".csv")));
}

int runPushFold(const Options& options) {
    refuseArguments(options);
    const auto start = std::chrono::steady_clock::now();
    const EquityTable table = readEquityTable(chartFile(options, "equity169.csv"));
    std::vector<StackSolution> solutions;
    {
        rbsolve::Progress progress("stacks");
        solutions =
            solveStacks(table, solvedStacks(), options.ante, options.threads,
                        [&](std::size_t done, std::size_t total) { progress.update(done, total); });
    }
    double shoverGain = 0, callerGain = 0;
    for (const StackSolution& s : solutions) {
        shoverGain = std::max(shoverGain, s.shoverGain);
        callerGain = std::max(callerGain, s.callerGain);
    }
    if (std::max(shoverGain, callerGain) > kExploitabilityBound)
        throw rb::Error(QStringLiteral("the solver missed its exploitability bound"));
    writeChartFile(pushFoldFile(options, "pushfold"), pushFoldCsv(pushFoldChart(solutions)));
    writeChartFile(pushFoldFile(options, "pushfold_depths"), pushFoldDepthsCsv(solutions));
    std::printf("%zu stacks solved in %.2f s on %d threads, ante %s; largest gain from "
                "deviating: small blind %.3g mbb, big blind %.3g mbb (bound %.3g mbb)\n",
                solutions.size(), secondsSince(start), options.threads,
                qPrintable(anteName(options.ante)), 1000 * shoverGain, 1000 * callerGain,
                1000 * kExploitabilityBound);
    return 0;
}

int run(const QStringList& args) {
    const Options options = readOptions(args);
    if (options.help) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.command == u"equity")
        return runEquity(options);
    if (options.command == u"table")
        return runTable(options);
    return runPushFold(options);
}

} // namespace

int main(int argc, char** argv) {
    try {
        QStringList args;
        for (int i = 1; i < argc; ++i)
            args << QString::fromLocal8Bit(argv[i]);
        return run(args);
    } catch (const UsageError& e) {
        std::fprintf(stderr, "rbsolve: %s\n%s", e.what(), kUsage);
        return kUsageError;
    } catch (const HandSpecError& e) {
        std::fprintf(stderr, "rbsolve: %s\n", e.what());
        return kUsageError;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "rbsolve: %s\n", e.what());
        return 1;
    }
}
