// rbsolve: exact preflop equity between two hands, the 169 x 169 equity
// table and the heads-up push/fold charts' data.

#include "Progress.h"
#include "poker/EquityTable.h"
#include "poker/PushFold.h"

#include "core/AtomicFile.h"

#include <QDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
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
    "       --threads N                   threads for the table (default: all cores)\n";

struct Options {
    QString charts = QStringLiteral(RB_CHARTS_DIR);
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
};

class UsageError : public rb::Error {
public:
    using Error::Error;
};

Options readOptions(const std::vector<std::string>& args) {
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        const bool hasValue = i + 1 < args.size();
        if (args[i] == "--charts" && hasValue) {
            options.charts = QString::fromStdString(args[++i]);
        } else if (args[i] == "--threads" && hasValue) {
            options.threads = std::atoi(args[++i].c_str());
            if (options.threads < 1)
                throw UsageError(QStringLiteral("--threads needs a positive number"));
        } else {
            throw UsageError(
                QStringLiteral("unknown option '%1'").arg(QString::fromStdString(args[i])));
        }
    }
    return options;
}

QString chartFile(const Options& options, const char* name) {
    return QDir(options.charts).filePath(QString::fromLatin1(name));
}

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

int runEquity(const std::vector<std::string>& args) {
    if (args.size() != 2)
        throw UsageError(QStringLiteral("equity needs two hands"));
    const HandSpec hero = parseHandSpec(args[0]);
    const HandSpec villain = parseHandSpec(args[1]);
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

int runTable(const std::vector<std::string>& args) {
    const Options options = readOptions(args);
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

int runPushFold(const std::vector<std::string>& args) {
    const Options options = readOptions(args);
    const auto start = std::chrono::steady_clock::now();
    const EquityTable table = readEquityTable(chartFile(options, "equity169.csv"));
    std::vector<StackSolution> solutions;
    {
        rbsolve::Progress progress("stacks");
        solutions = solveStacks(table, solvedStacks(), [&](std::size_t done, std::size_t total) {
            progress.update(done, total);
        });
    }
    double shoverGain = 0, callerGain = 0;
    for (const StackSolution& s : solutions) {
        shoverGain = std::max(shoverGain, s.shoverGain);
        callerGain = std::max(callerGain, s.callerGain);
    }
    if (std::max(shoverGain, callerGain) > kExploitabilityBound)
        throw rb::Error(QStringLiteral("the solver missed its exploitability bound"));
    writeChartFile(chartFile(options, "pushfold.csv"), pushFoldCsv(pushFoldChart(solutions)));
    writeChartFile(chartFile(options, "pushfold_depths.csv"), pushFoldDepthsCsv(solutions));
    std::printf("%zu stacks solved in %.2f s; largest gain from deviating: small blind %.3g mbb, "
                "big blind %.3g mbb (bound %.3g mbb)\n",
                solutions.size(), secondsSince(start), 1000 * shoverGain, 1000 * callerGain,
                1000 * kExploitabilityBound);
    return 0;
}

int run(const std::vector<std::string>& args) {
    if (args.empty())
        throw UsageError(QStringLiteral("no command"));
    const std::vector<std::string> rest(args.begin() + 1, args.end());
    if (args[0] == "equity")
        return runEquity(rest);
    if (args[0] == "table")
        return runTable(rest);
    if (args[0] == "pushfold")
        return runPushFold(rest);
    throw UsageError(QStringLiteral("unknown command '%1'").arg(QString::fromStdString(args[0])));
}

} // namespace

int main(int argc, char** argv) {
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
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
