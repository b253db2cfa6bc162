// rbsolve: exact preflop equity between two hands, the 169 x 169 equity
// table, the heads-up push/fold charts' data and the push/fold equilibrium
// of a whole table.

#include "Progress.h"
#include "poker/EquityTable.h"
#include "poker/PushFold.h"
#include "poker/TablePushFold.h"
#include "poker/ThreeWayEquity.h"

#include "hands/RangeNotation.h"

#include "core/AtomicFile.h"
#include "core/StrToInt.h"

#include <QCommandLineParser>
#include <QDir>
#include <QStringList>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <vector>

using namespace rb::poker;

namespace {

// Exit status for a wrong command line or hand name; failures while computing or writing exit with
// 1 instead, so a script can tell the two apart.
constexpr int kUsageError = 2;

// RB_CHARTS_DIR is joined in by literal concatenation, so the macro must expand to a string
// literal. The text holds bare percent signs, as in 12.5%, so print it with fputs or through %s
// and never pass it as a format string.
const char* const kUsage =
    "usage: rbsolve equity HAND HAND      exact all-in equity, HAND as AKs, AKo, 22 or AdAc\n"
    "       rbsolve equitytable [OPTIONS] rebuild CHARTS/equity169.csv\n"
    "       rbsolve pushfold [OPTIONS]    rebuild CHARTS/pushfold.csv and pushfold_depths.csv\n"
    "       rbsolve threeway [OPTIONS]    rebuild CHARTS/equity3.bin, three-way equity by class\n"
    "       rbsolve table --stacks S,S,... [OPTIONS]\n"
    "                                     push/fold at a table of 2 to 9 players: every\n"
    "                                     strategy and the accuracy reached, and a CSV file\n"
    "options:\n"
    "       --charts DIR                  the charts folder (default " RB_CHARTS_DIR ")\n"
    "       --threads N                   threads (default: all cores)\n"
    "       --ante none|10%|12.5%|bb      pushfold: the ante, 10% or 12.5% of the big blind\n"
    "                                     from each player or 1 bb from the big blind; with\n"
    "                                     an ante the files are named pushfold_ante_10.csv,\n"
    "                                     pushfold_depths_ante_10.csv, ... (default none)\n"
    "                                     table: also any share such as 20%\n"
    "       --players N                   table: the players, 2 to 9 (default: the stacks')\n"
    "       --stacks S,S,...              table: each stack in bb before posting, first to\n"
    "                                     act first, the blinds last; one value for all\n"
    "       --payouts P,P,...             table: percent of the prize pool for places 1, 2,\n"
    "                                     ...; adding up to 100 (default: chip EV)\n"
    "       --samples N                   table: showdowns per hand class in pots of four\n"
    "                                     or more (default 1024); threeway: deals per\n"
    "                                     triple of classes (default 32768)\n"
    "       --out FILE                    threeway: the file (default CHARTS/equity3.bin)\n"
    "       --csv FILE                    table: the CSV file (default table.csv)\n"
    "       --accuracy X                  table: the largest gain from deviating to stop at,\n"
    "                                     bb per deal or % of the prize pool (default 0.01\n"
    "                                     bb, 0.05%)\n"
    "       --doubled                     table: solve again with twice the showdowns per\n"
    "                                     class and print how far each strategy's share of\n"
    "                                     hands moves\n"
    "       --doubled-threeway FILE       table, with --doubled: the three-way table of the\n"
    "                                     second solve, e.g. built by threeway --samples 65536\n"
    "       --seed N                      table: the seed of the showdowns dealt (default:\n"
    "                                     the solver's); another seed deals other cards\n";

// Thrown for anything wrong in the command line itself. main answers it with the message, the
// usage text and kUsageError, while a plain rb::Error gives only the message and exit status 1.
class UsageError : public rb::Error {
public:
    using Error::Error;
};

// The parsed command line. Zero and empty text mean "not given"; readPositive refuses 0, so a
// typed value can't be mistaken for an absent one.
struct Options {
    bool help = false;
    QString command;
    QStringList arguments; // after the command
    QString charts = QStringLiteral(RB_CHARTS_DIR);
    // hardware_concurrency() may return 0 when the count is unknown, hence the lower limit of 1.
    int threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    Ante ante = Ante::None;
    // The ante as typed, kept because the table command also takes free shares such as 20% that
    // Ante can't hold. readTableAnte reads it later; pushfold uses the field above.
    QString anteText;
    int players = 0;
    // Kept as raw text, like payouts, until readSpot splits it, since only the table command uses
    // it.
    QString stacks;
    QString payouts;
    int samples = 0; // 0: the command's default
    QString out;
    double accuracy = 0; // 0: the solver's default
    QString csv = QStringLiteral("table.csv");
    bool doubled = false;
    // Path of the three-way table for the second solve; empty means the second solve uses the same
    // table as the first.
    QString doubledThreeWay;
    int seed = 0; // 0: the solver's default
};

// Turns a failed conversion into a UsageError that names the option, so the user sees the usage
// text as for other command line mistakes.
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

// Accepts only the named antes; the error lists the valid names. The table command doesn't come
// through here, because 20% would be refused.
Ante readAnte(const QString& text) {
    if (const std::optional<Ante> ante = anteByName(text))
        return *ante;
    throw UsageError(
        QStringLiteral("--ante: '%1' is not one of %2").arg(text, rb::poker::anteNames()));
}

// Option names without dashes. The same constants register the options, fill the lists in
// optionsOf and name the option in error messages; readCommand compares by these strings, so a
// second spelling would make a valid option look forbidden.
const QString kChartsOption = QStringLiteral("charts");
const QString kThreadsOption = QStringLiteral("threads");
const QString kAnteOption = QStringLiteral("ante");
const QString kPlayersOption = QStringLiteral("players");
const QString kStacksOption = QStringLiteral("stacks");
const QString kPayoutsOption = QStringLiteral("payouts");
const QString kSamplesOption = QStringLiteral("samples");
const QString kCsvOption = QStringLiteral("csv");
const QString kOutOption = QStringLiteral("out");
const QString kAccuracyOption = QStringLiteral("accuracy");
const QString kDoubledOption = QStringLiteral("doubled");
const QString kDoubledThreeWayOption = QStringLiteral("doubled-threeway");
const QString kSeedOption = QStringLiteral("seed");
// Deals per triple of classes when threeway gets no --samples; the usage text states this number
// too, so change both together.
constexpr int kThreeWaySamples = 32768;

// Shared reader for whole-number options. Zero and negative numbers are refused: "--seed 0" stops
// with an error instead of silently meaning the default.
int readPositive(const QString& option, const QString& text) {
    int value = 0;
    try {
        value = rb::StrToInt(text);
    } catch (const rb::EConvertError& e) {
        throw UsageError(QStringLiteral("--%1: %2").arg(option, e.message()));
    }
    if (value < 1)
        throw UsageError(QStringLiteral("--%1 needs a positive number").arg(option));
    return value;
}

// The options each command takes besides its own arguments; empty for an
// unknown command.
std::optional<QStringList> optionsOf(const QString& command) {
    // An empty list is a known command without options, which differs from the nullopt at the end
    // for an unknown command.
    if (command == u"equity")
        return QStringList{};
    if (command == u"equitytable")
        return QStringList{kChartsOption, kThreadsOption};
    if (command == u"threeway")
        return QStringList{kChartsOption, kThreadsOption, kAccuracyOption, kSamplesOption,
                           kOutOption};
    if (command == u"table")
        return QStringList{kChartsOption,  kThreadsOption, kAccuracyOption,        kAnteOption,
                           kPlayersOption, kStacksOption,  kPayoutsOption,         kSamplesOption,
                           kCsvOption,     kDoubledOption, kDoubledThreeWayOption, kSeedOption};
    if (command == u"pushfold")
        return QStringList{kChartsOption, kThreadsOption, kAccuracyOption, kAnteOption};
    return std::nullopt;
}

// Takes the command off the front of arguments, leaving only the command's own arguments there,
// then checks that each option given belongs to that command. "equity AKs 22" leaves AKs and 22.
QString readCommand(const QCommandLineParser& parser, QStringList& arguments) {
    if (arguments.isEmpty())
        throw UsageError(QStringLiteral("no command"));
    const QString command = arguments.takeFirst();
    const std::optional<QStringList> allowed = optionsOf(command);
    if (!allowed)
        throw UsageError(QStringLiteral("unknown command '%1'").arg(command));
    // optionNames() holds only the options present on the command line, so defaults don't trip
    // this check. Help isn't in the lists of optionsOf and needn't be, as readOptions returns
    // before coming here when it is set.
    for (const QString& name : parser.optionNames()) {
        if (!allowed->contains(name))
            throw UsageError(QStringLiteral("'%1' takes no option --%2").arg(command, name));
    }
    return command;
}

// Parses in a fixed order: syntax, help, command with its allowed options, then the values. A
// misplaced option is therefore reported before a bad value.
Options readOptions(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption charts(kChartsOption, QString(), QStringLiteral("DIR"));
    const QCommandLineOption threads(kThreadsOption, QString(), QStringLiteral("N"));
    const QCommandLineOption ante(kAnteOption, QString(), QStringLiteral("ANTE"));
    const QCommandLineOption players(kPlayersOption, QString(), QStringLiteral("N"));
    const QCommandLineOption stacks(kStacksOption, QString(), QStringLiteral("S"));
    const QCommandLineOption payouts(kPayoutsOption, QString(), QStringLiteral("P"));
    const QCommandLineOption samples(kSamplesOption, QString(), QStringLiteral("N"));
    const QCommandLineOption csv(kCsvOption, QString(), QStringLiteral("FILE"));
    const QCommandLineOption out(kOutOption, QString(), QStringLiteral("FILE"));
    const QCommandLineOption accuracy(kAccuracyOption, QString(), QStringLiteral("X"));
    const QCommandLineOption doubled(kDoubledOption);
    const QCommandLineOption doubledThreeWay(kDoubledThreeWayOption, QString(),
                                             QStringLiteral("FILE"));
    const QCommandLineOption seed(kSeedOption, QString(), QStringLiteral("N"));
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    parser.addOptions({charts, threads, ante, players, stacks, payouts, samples, csv, out, accuracy,
                       doubled, doubledThreeWay, seed, help});
    // Card names such as "AdAc" are arguments, never options.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // The parser treats the first string as the program name and skips it, so one is put in front;
    // otherwise the command would be lost. parse() reports errors by its result, whereas process()
    // would print and exit by itself.
    if (!parser.parse(QStringList{QStringLiteral("rbsolve")} + args))
        throw UsageError(parser.errorText());
    Options options;
    options.help = parser.isSet(help);
    // Returning here lets --help work without a command and beside options that would otherwise be
    // refused.
    if (options.help)
        return options;
    options.arguments = parser.positionalArguments();
    options.command = readCommand(parser, options.arguments);
    if (parser.isSet(charts))
        options.charts = parser.value(charts);
    if (parser.isSet(threads))
        options.threads = readThreads(parser.value(threads));
    if (parser.isSet(ante)) {
        options.anteText = parser.value(ante);
        // For table, ante stays Ante::None and only anteText counts.
        if (options.command != u"table")
            options.ante = readAnte(options.anteText);
    }
    if (parser.isSet(players))
        options.players = readPositive(kPlayersOption, parser.value(players));
    if (parser.isSet(samples))
        options.samples = readPositive(kSamplesOption, parser.value(samples));
    if (parser.isSet(seed))
        options.seed = readPositive(kSeedOption, parser.value(seed));
    // value() gives empty text for an option that isn't set, which is the "not given" mark for
    // stacks, payouts, out and doubledThreeWay. charts and csv have real defaults, so they are
    // overwritten only when set.
    options.stacks = parser.value(stacks);
    options.payouts = parser.value(payouts);
    if (parser.isSet(csv))
        options.csv = parser.value(csv);
    options.out = parser.value(out);
    options.doubled = parser.isSet(doubled);
    options.doubledThreeWay = parser.value(doubledThreeWay);
    // The file is read only for the second solve, so without --doubled it would be ignored without
    // a word.
    if (!options.doubledThreeWay.isEmpty() && !options.doubled)
        throw UsageError(QStringLiteral("--doubled-threeway needs --doubled"));
    if (parser.isSet(accuracy)) {
        bool ok = false;
        options.accuracy = parser.value(accuracy).toDouble(&ok);
        if (!ok || options.accuracy <= 0)
            throw UsageError(QStringLiteral("--accuracy needs a positive number"));
    }
    return options;
}

// Joins the name to the charts folder. The name is decoded as Latin-1, so it should be plain
// ASCII.
QString chartFile(const Options& options, const char* name) {
    return QDir(options.charts).filePath(QString::fromLatin1(name));
}

// Uses the steady clock, so a change of the system time during a long run doesn't distort the
// result.
double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The only command with positional arguments. A hand that can't be read raises HandSpecError,
// which main reports without the usage text.
int runEquity(const Options& options) {
    if (options.arguments.size() != 2)
        throw UsageError(QStringLiteral("equity needs two hands"));
    const HandSpec hero = parseHandSpec(options.arguments[0].toStdString());
    const HandSpec villain = parseHandSpec(options.arguments[1].toStdString());
    // The result is from the first hand's side: win counts the boards it wins, summed over the
    // card combinations of both hands. equity() is a fraction, hence the factor 100 for printing.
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

// Called first by the commands that take options only, so a forgotten "--stacks" in "table 10,10"
// fails at once instead of after a long computation.
void refuseArguments(const Options& options) {
    if (!options.arguments.isEmpty())
        throw UsageError(QStringLiteral("unexpected argument '%1'").arg(options.arguments[0]));
}

// Produces the file that pushfold and table read, so it has to run before them in a new charts
// folder.
int runEquityTable(const Options& options) {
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

// Prints "wrote" only after success; a failed write throws and ends the program with status 1. The
// path is used as given, so callers add the charts folder where they want it.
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
    // The temporary text behind qPrintable lives until the end of this statement, long enough for
    // chartFile to copy it into the path.
    return chartFile(options, qPrintable(name + QStringLiteral(".csv")));
}

// Solves the heads-up game for each stack of solvedStacks() from the stored equity table and
// writes two files: the chart and the solutions by depth.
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
    // The worst gain over all stacks for each side, since one badly solved stack is enough to
    // spoil the chart.
    double shoverGain = 0, callerGain = 0;
    for (const StackSolution& s : solutions) {
        shoverGain = std::max(shoverGain, s.shoverGain);
        callerGain = std::max(callerGain, s.callerGain);
    }
    // Checked before writing, so a solve that misses the bound leaves the existing chart files as
    // they are.
    if (std::max(shoverGain, callerGain) > kExploitabilityBound)
        throw rb::Error(QStringLiteral("the solver missed its exploitability bound"));
    writeChartFile(pushFoldFile(options, "pushfold"), pushFoldCsv(pushFoldChart(solutions)));
    writeChartFile(pushFoldFile(options, "pushfold_depths"), pushFoldDepthsCsv(solutions));
    // Gains are in bb and printed in thousandths: 0.0004 bb appears as 0.4 mbb.
    std::printf("%zu stacks solved in %.2f s on %d threads, ante %s; largest gain from "
                "deviating: small blind %.3g mbb, big blind %.3g mbb (bound %.3g mbb)\n",
                solutions.size(), secondsSince(start), options.threads,
                qPrintable(anteName(options.ante)), 1000 * shoverGain, 1000 * callerGain,
                1000 * kExploitabilityBound);
    return 0;
}

// "10,10,12.5": numbers separated by commas.
std::vector<double> readNumbers(const QString& option, const QString& text) {
    std::vector<double> numbers;
    // split() keeps empty fields, so "10,,12" or a trailing comma fails as "not a number" rather
    // than shifting the later stacks to other seats. Spaces around a number are allowed.
    for (const QString& field : text.split(u',')) {
        bool ok = false;
        const double value = field.trimmed().toDouble(&ok);
        if (!ok)
            throw UsageError(QStringLiteral("--%1: '%2' is not a number").arg(option, field));
        numbers.push_back(value);
    }
    return numbers;
}

// The named antes, or any share of the big blind from each player ("20%").
TableAnte readTableAnte(const QString& text) {
    if (text.isEmpty())
        return {};
    // Names are tried before numbers, so a text that is both, such as 10%, takes the named ante.
    if (const std::optional<Ante> ante = anteByName(text))
        return tableAnte(*ante);
    QString share = text;
    // The percent sign is optional: "20%" and "20" both become 0.2 bb from each player.
    if (share.endsWith(u'%'))
        share.chop(1);
    bool ok = false;
    const double percent = share.toDouble(&ok);
    if (!ok || percent < 0)
        throw UsageError(QStringLiteral("--ante: '%1' is not one of %2 or a share such as 20%")
                             .arg(text, rb::poker::anteNames()));
    return {percent / 100.0, 0.0};
}

// Builds the game to solve from the texts in options. Mistakes in it become UsageErrors, and
// runTable calls this before loading the tables, so they show up quickly.
TableSpot readSpot(const Options& options) {
    if (options.stacks.isEmpty())
        throw UsageError(QStringLiteral("table needs --stacks"));
    TableSpot spot;
    spot.stacks = readNumbers(kStacksOption, options.stacks);
    if (options.players > 0 && spot.stacks.size() == 1)
        spot.stacks.assign(options.players, spot.stacks.front());
    // A single stack has been repeated for all players by now, so a difference here means a real
    // list of the wrong length. Without --players, the number of stacks sets the table size.
    if (options.players > 0 && static_cast<int>(spot.stacks.size()) != options.players)
        throw UsageError(QStringLiteral("--stacks gives %1 stacks for %2 players")
                             .arg(spot.stacks.size())
                             .arg(options.players));
    spot.ante = readTableAnte(options.anteText);
    if (!options.payouts.isEmpty())
        spot.payouts = readNumbers(kPayoutsOption, options.payouts);
    // The rules for a spot as a whole are kept in checkTableSpot; its error is turned into a
    // UsageError so that the usage text follows.
    try {
        checkTableSpot(spot);
    } catch (const TableSpotError& e) {
        throw UsageError(e.message());
    }
    return spot;
}

// Rounds each class to a whole percent to keep the printed range short: 0.347 becomes 0.35, and
// 0.004 becomes 0 and so doesn't count as played. The CSV file keeps four decimals.
QString wholePercentRange(const Strategy& strategy) {
    rb::RangeWeights weights{};
    for (int h = 0; h < rb::kHandClassCount; ++h)
        weights[h] = std::round(strategy[h] * 100) / 100;
    const QString text = rb::formatRangeText(weights, u", ");
    return text.isEmpty() ? QStringLiteral("(none)") : text;
}

// One line describing the spot as it was understood, for checking against what was typed. Stacks
// and payouts use up to six significant digits, so 10 prints as "10" and 12.5 as "12.5".
QString spotText(const TableSpot& spot) {
    QStringList stacks;
    for (double s : spot.stacks)
        stacks << QString::number(s, 'g', 6);
    QString ante = QStringLiteral("none");
    if (spot.ante.bigBlind > 0)
        ante = QStringLiteral("%1 bb from the big blind").arg(spot.ante.bigBlind);
    else if (spot.ante.each > 0)
        ante = QStringLiteral("%1% of the big blind from each player").arg(100 * spot.ante.each);
    QStringList payouts;
    for (double p : spot.payouts)
        payouts << QString::number(p, 'g', 6);
    const QString value = spot.icm() ? QStringLiteral("ICM, payouts %1").arg(payouts.join(u','))
                                     : QStringLiteral("chip EV");
    return QStringLiteral("%1 players, stacks %2 bb, ante %3, %4")
        .arg(spot.players())
        .arg(stacks.join(u','), ante, value);
}

// One row per decision point: name, share of hands, reach, then a frequency per hand class. The
// header runs through the classes in index order, and the strategies must be stored in that same
// order for the columns to match. Values are fractions, not percent.
QByteArray tableCsv(const TableSolution& solution) {
    QByteArray csv = "strategy,share,reach";
    for (int h = 0; h < rb::kHandClassCount; ++h)
        csv += ',' + rb::handName(h).toUtf8();
    csv += '\n';
    for (std::size_t i = 0; i < solution.nodes.size(); ++i) {
        csv += nodeName(solution.nodes[i], solution.spot.players()).toUtf8() + ',' +
               QByteArray::number(solution.share(int(i)), 'f', 6) + ',' +
               QByteArray::number(solution.reach[i], 'f', 6);
        for (double f : solution.strategies[i])
            csv += ',' + QByteArray::number(f, 'f', 4);
        csv += '\n';
    }
    return csv;
}

// With ICM the gain is a fraction of the prize pool: 0.0005 prints as "0.0500% of the prize pool".
QString gainText(double gain, bool icm) {
    // Four decimals, or two significant digits for less.
    const double shown = icm ? 100 * gain : gain;
    // In chip EV a gain of 0.000043 prints as "4.3e-05"; four decimals would show 0.0000 and hide
    // that it isn't zero. An exact 0 keeps the four decimals.
    const QString number = std::abs(shown) >= 1e-4 || shown == 0 ? QString::number(shown, 'f', 4)
                                                                 : QString::number(shown, 'g', 2);
    return icm ? QStringLiteral("%1% of the prize pool").arg(number)
               : QStringLiteral("%1 bb per deal").arg(number);
}

// Solves again with twice the showdowns per class (and the three-way table
// given) and prints each strategy's share in both and how far it moved.
void printDoubling(const TableSolution& first, const EquityTable& table,
                   const ThreeWayTable& threeWay, TableSolveOptions options) {
    // options is a copy, so the caller's settings stay unchanged. Doubling starts from the count
    // the first solve reports, for example 1024 to 2048; the seed and target remain the same.
    options.samplesPerClass = first.samplesPerClass * 2;
    // The copied callback still refers to runTable's Progress object, which is gone by now;
    // calling it would be undefined behaviour.
    options.progress = {};
    const TableSolution second = solveTable(first.spot, table, threeWay, options);
    const int players = first.spot.players();
    std::printf("with %d showdowns per class (three-way table of %d deals per triple): "
                "accuracy %s\n",
                second.samplesPerClass, threeWay.samples(),
                qPrintable(gainText(second.accuracy, first.spot.icm())));
    // Starts below any possible move, so the first strategy is taken even when nothing moved at
    // all. On a tie the earlier one stays.
    double largest = -1;
    std::size_t at = 0;
    for (std::size_t i = 0; i < first.nodes.size(); ++i) {
        // Compares by index, which relies on both solutions listing their nodes in the same order;
        // both come from the same spot. Moves are in percentage points: 41.20% to 41.55% is 0.35.
        const double a = 100 * first.share(int(i)), b = 100 * second.share(int(i));
        std::printf("%-24s %6.2f%% -> %6.2f%%  moved %.2f points (reached %.3g%%)\n",
                    qPrintable(nodeName(first.nodes[i], players)), a, b, std::abs(b - a),
                    100 * first.reach[i]);
        if (std::abs(b - a) > largest) {
            largest = std::abs(b - a);
            at = i;
        }
    }
    std::printf("largest share move on doubling: %.2f points, %s\n", largest,
                qPrintable(nodeName(first.nodes[at], players)));
}

// Solves one table and reports it: the spot, each strategy, the gain by seat, then the CSV file
// and the optional second solve. It needs both equity169.csv and equity3.bin in the charts folder.
int runTable(const Options& options) {
    refuseArguments(options);
    const TableSpot spot = readSpot(options);
    const auto start = std::chrono::steady_clock::now();
    const EquityTable table = readEquityTable(chartFile(options, "equity169.csv"));
    const ThreeWayTable threeWay = readThreeWayTable(chartFile(options, "equity3.bin"));
    TableSolveOptions solveOptions;
    solveOptions.threads = options.threads;
    // Samples, seed and accuracy are set only when given, so the solver's own defaults in
    // TableSolveOptions remain otherwise.
    if (options.samples > 0)
        solveOptions.samplesPerClass = options.samples;
    if (options.seed > 0)
        solveOptions.seed = static_cast<std::uint64_t>(options.seed);
    // Given in bb, or in percent of the pool with payouts.
    if (options.accuracy > 0)
        solveOptions.target = spot.icm() ? options.accuracy / 100 : options.accuracy;
    TableSolution solution;
    {
        rbsolve::Progress progress("solving");
        // The solver reports a fraction done, which is cut to whole percent: 0.437 becomes 43 of
        // 100. The callback stays in solveOptions after this block although progress doesn't, so
        // it must be replaced before another solve.
        solveOptions.progress = [&](double done) {
            progress.update(static_cast<std::size_t>(done * 100), 100);
        };
        solution = solveTable(spot, table, threeWay, solveOptions);
    }
    std::printf("%s\n", qPrintable(spotText(spot)));
    for (std::size_t i = 0; i < solution.nodes.size(); ++i) {
        std::printf("%-18s %5.1f%% of hands (reached %.3g%%): %s\n",
                    qPrintable(nodeName(solution.nodes[i], spot.players())),
                    100 * solution.share(int(i)), 100 * solution.reach[i],
                    qPrintable(wholePercentRange(solution.strategies[i])));
    }
    QStringList gains;
    for (int seat = 0; seat < spot.players(); ++seat)
        gains << QStringLiteral("%1 %2").arg(seatName(seat, spot.players()),
                                             gainText(solution.seatGains[seat], spot.icm()));
    std::printf("accuracy: the largest gain from deviating is %s (target %s); by seat: %s\n",
                qPrintable(gainText(solution.accuracy, spot.icm())),
                qPrintable(gainText(solution.target, spot.icm())), qPrintable(gains.join(", ")));
    std::printf("%d iterations, %d showdowns per class in multiway pots, %.2f s on %d threads\n",
                solution.iterations, solution.samplesPerClass, secondsSince(start),
                options.threads);
    // Written before the accuracy check, so a run that misses its target still leaves its
    // strategies in the CSV file, then exits with status 1 and skips the second solve.
    writeChartFile(options.csv, tableCsv(solution));
    if (solution.accuracy > solution.target)
        throw rb::Error(QStringLiteral("the solver missed its target accuracy"));
    if (options.doubled) {
        // Without a file the first three-way table serves again, and the moves show the effect of
        // the extra showdowns alone; with a file they show both changes together.
        const ThreeWayTable doubledThreeWay = options.doubledThreeWay.isEmpty()
                                                  ? threeWay
                                                  : readThreeWayTable(options.doubledThreeWay);
        printDoubling(solution, table, doubledThreeWay, solveOptions);
    }
    return 0;
}

// Builds the three-way table that runTable reads.
int runThreeWay(const Options& options) {
    refuseArguments(options);
    const auto start = std::chrono::steady_clock::now();
    const int samples = options.samples > 0 ? options.samples : kThreeWaySamples;
    ThreeWayTable table;
    {
        rbsolve::Progress progress("triples");
        table = computeThreeWayTable(
            samples, options.threads,
            [&](std::size_t done, std::size_t total) { progress.update(done, total); });
    }
    // --out is taken as it stands, not inside the charts folder. It allows a second, larger table
    // for --doubled-threeway without replacing the default equity3.bin.
    const QString path = options.out.isEmpty() ? chartFile(options, "equity3.bin") : options.out;
    writeThreeWayTable(table, path);
    std::printf("wrote %s: %d deals per triple in %.1f s on %d threads\n", qPrintable(path),
                samples, secondsSince(start), options.threads);
    return 0;
}

// Dispatches to the command and returns its exit status; failures come out as exceptions.
int run(const QStringList& args) {
    const Options options = readOptions(args);
    if (options.help) {
        // Requested help goes to stdout with status 0, while the usage text after a mistake goes
        // to stderr.
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (options.command == u"equity")
        return runEquity(options);
    if (options.command == u"equitytable")
        return runEquityTable(options);
    if (options.command == u"table")
        return runTable(options);
    if (options.command == u"threeway")
        return runThreeWay(options);
    // Only pushfold is left, because readCommand has refused names unknown to optionsOf. A command
    // added there also needs a branch above, or it would run pushfold.
    return runPushFold(options);
}

} // namespace

// Collects the arguments and turns each kind of exception into a message on stderr and an exit
// status.
int main(int argc, char** argv) {
    try {
        QStringList args;
        // Skips the program name; readOptions puts its own in front for the parser.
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
