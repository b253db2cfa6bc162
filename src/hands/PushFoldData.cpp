/*
 * Reads the two push/fold CSV files strictly and lays their values out as chart models. Both
 * parsers take the same path: csvLines splits the text, checkHeaderAndRowCount fixes the number of
 * rows, and rowFields ties each row to a hand, so a hand's index follows from its row's position.
 * The table from parsePushFoldCsv feeds pusherTable and callerTable, while parseDepthCsv keys its
 * columns by the names that depthGridCharts hands out. The first bad line found ends a parse with
 * a ChartDataError, so a caller gets no partial result.
 */
#include "hands/PushFoldData.h"

#include "core/Tables.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <climits>
#include <cmath>

namespace rb {
namespace {

const QString kTwentyPlus = QStringLiteral("20+");
// Stacks are compared as whole tenths, so the stack after 2.3 is plainly 23 + 1 and no comparison
// depends on floating point.
constexpr int kTwentyTenths = kStackTableTopTenths;
constexpr int kFirstGridTenths = 10; // the grid's first stack, 1.0 bb

// The reason goes in last, so a '%' sequence quoted from the file is not taken for a placeholder.
[[noreturn]] void fail(int line, const QString& what) {
    throw ChartDataError(QStringLiteral("line %1: %2").arg(line).arg(what));
}

// The data lines of a CSV file, without line ends; empty lines at the end
// are dropped, any other empty line is an error of the caller's reading.
QStringList csvLines(const QString& content) {
    QStringList lines = content.split(u'\n');
    for (QString& line : lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    while (!lines.isEmpty() && lines.back().trimmed().isEmpty())
        lines.removeLast();
    return lines;
}

void checkHeaderAndRowCount(const QStringList& lines, const QString& header) {
    if (lines.isEmpty() || lines.front().trimmed() != header)
        fail(1, QStringLiteral("expected the header '%1'").arg(header));
    // The parsers index lines[hand + 1] without a check of their own, so the exact count must hold
    // before they start. The line named is the last one present.
    if (lines.size() != kHandClassCount + 1)
        fail(lines.size(), QStringLiteral("expected %1 hand rows, found %2")
                               .arg(kHandClassCount)
                               .arg(lines.size() - 1));
}

// Checks the field count before anything indexes the fields, then the hand's name against its
// place in the grid. A file with two rows swapped fails at the first of them instead of giving
// both hands the wrong values.
QStringList rowFields(const QString& line, int lineNo, int hand, qsizetype count) {
    const QStringList fields = line.split(u',');
    if (fields.size() != count)
        fail(lineNo, QStringLiteral("expected %1 fields, found %2").arg(count).arg(fields.size()));
    if (fields[0].trimmed() != handName(hand))
        fail(lineNo, QStringLiteral("expected the hand %1, found '%2'")
                         .arg(handName(hand), fields[0].trimmed()));
    return fields;
}

bool isStackDepth(const QString& text) {
    static const QRegularExpression oneDecimal(QStringLiteral("^\\d+\\.\\d$"));
    return text == kTwentyPlus || oneDecimal.match(text).hasMatch();
}

// The empty test is needed because all_of is true for an empty text, which would make a blank cell
// a mark.
bool isFootnoteMark(const QString& text) {
    return !text.isEmpty() &&
           std::all_of(text.begin(), text.end(), [](QChar c) { return c == u'*'; });
}

// The ends stay as text because footnoteText prints them as written; tenths() converts them where
// they are compared.
struct StackInterval {
    QString from;
    QString to;
};

// "1.0-2.3;5.1-7.1" -> {1.0, 2.3}, {5.1, 7.1}; an empty text has none.
std::vector<StackInterval> stackIntervals(const QString& text, int lineNo) {
    // Only the upper end may be "20+". Whole numbers such as "5" are accepted beside "5.0".
    static const QRegularExpression interval(
        QStringLiteral("^(\\d+(?:\\.\\d+)?)-(\\d+(?:\\.\\d+)?|20\\+)$"));
    std::vector<StackInterval> out;
    // Skipping empty parts makes an empty text yield no interval and also lets a trailing ';'
    // pass.
    for (const QString& part : text.split(u';', Qt::SkipEmptyParts)) {
        const QRegularExpressionMatch m = interval.match(part.trimmed());
        if (!m.hasMatch())
            fail(lineNo, QStringLiteral("'%1' is not a stack interval").arg(part));
        out.push_back({m.captured(1), m.captured(2)});
    }
    return out;
}

// Stacks in tenths of a big blind: "7.4" -> 74, "20+" -> 200.
int tenths(const QString& stack) {
    // Rounded because most decimals have no exact double, and cutting off a product just under 74
    // would give 73.
    return stack == kTwentyPlus ? kTwentyTenths : qRound(stack.toDouble() * 10);
}

// The reverse of tenths(), except that 200 and above becomes "20+". A depth written "20.0"
// therefore never equals a run's top, and checkDepth refuses it.
QString depthText(int tenths) {
    if (tenths >= kTwentyTenths)
        return kTwentyPlus;
    return QString::number(tenths / 10.0, 'f', 1);
}

// The depth a cell shows for these stacks: the top of the unbroken run from
// 1.0, up to which the hand is played at every stack; "0.0" when it is not
// played at 1.0.
QString firstRunTop(const std::vector<StackInterval>& intervals) {
    int top = 0;
    for (const StackInterval& interval : intervals) {
        // Each interval must start right where the run stands: at 10 for the first, then one tenth
        // above the last top. "1.0-2.3;2.4-5.0" runs on (24 = 23 + 1) and gives "5.0";
        // "1.0-2.3;5.1-7.1" stops at 51 and gives "2.3". The intervals are not sorted here, so
        // they must be listed in ascending order.
        const int runsOn = top == 0 ? kFirstGridTenths : top + 1;
        if (tenths(interval.from) != runsOn)
            break;
        top = tenths(interval.to);
    }
    return depthText(top);
}

// Compares texts, so the depth must be spelled as depthText writes it. A hand with no stacks must
// show "0.0".
void checkDepth(const QString& depth, const QString& stacks, const char* action, int lineNo) {
    const QString top = firstRunTop(stackIntervals(stacks, lineNo));
    if (depth != top)
        fail(lineNo, QStringLiteral("the %1 depth '%2' is not the top of the %1 stacks' run "
                                    "from 1.0, '%3'")
                         .arg(QLatin1StringView(action), depth, top));
}

PushFoldRow pushFoldRow(const QString& line, int lineNo, int hand) {
    const QStringList f = rowFields(line, lineNo, hand, 5);
    // The order of the values must follow the order of PushFoldRow's members. Trimming comes
    // first, as the checks below compare whole texts.
    PushFoldRow row{f[1].trimmed(), f[2].trimmed(), f[3].trimmed(), f[4].trimmed()};
    if (!isStackDepth(row.shove) && !isFootnoteMark(row.shove))
        fail(lineNo,
             QStringLiteral("'%1' is neither a stack depth nor a footnote mark").arg(row.shove));
    if (!isStackDepth(row.call))
        fail(lineNo, QStringLiteral("'%1' is not a stack depth").arg(row.call));
    if (isFootnoteMark(row.shove) && row.shove.size() > kDrawnFootnoteMarks)
        fail(lineNo, QStringLiteral("'%1': the table draws footnote marks of up to %2 stars")
                         .arg(row.shove)
                         .arg(kDrawnFootnoteMarks));
    // The mark shows no stacks itself, so the footnote built from shoveStacks is the one place a
    // reader can find them.
    if (isFootnoteMark(row.shove) && row.shoveStacks.isEmpty())
        fail(lineNo, QStringLiteral("a footnote mark needs the hand's shoving stacks"));
    // A mark has no depth to compare with the run, so this check is for plain depths.
    if (!isFootnoteMark(row.shove))
        checkDepth(row.shove, row.shoveStacks, "shove", lineNo);
    checkDepth(row.call, row.callStacks, "call", lineNo);
    return row;
}

// "1.0-2.3;3.0-3.0" becomes "1.0–2.3, 3.0", after the hand's name and before "bb"; an interval of
// one stack shows a single number.
QString footnoteText(int hand, const PushFoldRow& row) {
    QStringList spans;
    for (const StackInterval& interval : stackIntervals(row.shoveStacks, 0))
        spans << (interval.from == interval.to ? interval.from
                                               : interval.from + QChar(0x2013) + interval.to);
    return QStringLiteral("%1: %2 bb").arg(handName(hand), spans.join(QStringLiteral(", ")));
}

// The CSV header and the chart list both take their names from here, which keeps
// DepthGridChart::column a valid key into parseDepthCsv's result.
QString depthColumnName(const char* action, int high) {
    return QStringLiteral("%1_%2").arg(QLatin1StringView(action)).arg(high);
}

// The result of the search is used unchecked, so depthBands() must hold a band whose high is
// INT_MAX.
const DepthBand& openEndedBand() {
    const std::span<const DepthBand> bands = depthBands();
    return *std::find_if(bands.begin(), bands.end(),
                         [](const DepthBand& band) { return band.high == INT_MAX; });
}

double frequencyField(const QString& text, int lineNo) {
    bool ok = false;
    const double f = text.trimmed().toDouble(&ok);
    if (!ok || f < 0.0 || f > 1.0)
        fail(lineNo, QStringLiteral("'%1' is not a frequency from 0 to 1").arg(text.trimmed()));
    return f;
}

} // namespace

QString stackTableTopText() {
    return kTwentyPlus;
}

QString pushFoldCsvHeader() {
    return QStringLiteral("hand,shove,call,shove_stacks,call_stacks");
}

// The columns follow boundedBandTops(), so changing the bands also changes which header
// parseDepthCsv accepts.
QString depthCsvHeader() {
    QStringList names{QStringLiteral("hand")};
    for (const int top : boundedBandTops())
        names << depthColumnName("push", top) << depthColumnName("call", top);
    return names.join(u',');
}

PushFoldTable parsePushFoldCsv(const QString& content) {
    const QStringList lines = csvLines(content);
    checkHeaderAndRowCount(lines, pushFoldCsvHeader());
    PushFoldTable table;
    for (int hand = 0; hand < kHandClassCount; ++hand)
        table[hand] = pushFoldRow(lines[hand + 1], hand + 2, hand);
    return table;
}

StackTable pusherTable(const PushFoldTable& table) {
    StackTable out;
    out.title = QStringLiteral("Pusher");
    out.legend = true;
    std::vector<std::pair<QString, int>> marked; // mark, hand
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        const PushFoldRow& row = table[hand];
        if (isFootnoteMark(row.shove))
            marked.emplace_back(row.shove, hand);
        // A marked hand's cell shows the mark itself, which leads the reader to its footnote.
        out.cells[hand] = row.shove;
    }
    // Orders the footnotes by number of stars: marks met as "**", "*", "***" come out as "*",
    // "**", "***". The sort is stable, so hands sharing a mark keep their grid order.
    std::stable_sort(marked.begin(), marked.end(),
                     [](const auto& a, const auto& b) { return a.first.size() < b.first.size(); });
    for (const auto& [mark, hand] : marked)
        out.footnotes.push_back({mark, footnoteText(hand, table[hand])});
    return out;
}

// Needs no footnotes, since pushFoldRow refuses a mark in the call column.
StackTable callerTable(const PushFoldTable& table) {
    StackTable out;
    out.title = QStringLiteral("Caller");
    for (int hand = 0; hand < kHandClassCount; ++hand)
        out.cells[hand] = table[hand].call;
    return out;
}

QMap<QString, RangeWeights> parseDepthCsv(const QString& content) {
    const QString header = depthCsvHeader();
    const QStringList lines = csvLines(content);
    checkHeaderAndRowCount(lines, header);
    const QStringList columns = header.split(u',');
    QMap<QString, RangeWeights> out;
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        const int lineNo = hand + 2;
        const QStringList f = rowFields(lines[hand + 1], lineNo, hand, columns.size());
        // Starts at 1 because column 0 is the hand, which rowFields has checked along with the
        // number of fields.
        for (qsizetype c = 1; c < columns.size(); ++c)
            out[columns[c]][hand] = frequencyField(f[c], lineNo);
    }
    return out;
}

double depthGridFrequency(double frequency) {
    constexpr double kPercent = 100.0;
    // Halves round away from zero: 0.125 becomes 12.5, then 13, and is drawn as 0.13.
    return std::round(frequency * kPercent) / kPercent;
}

RangeWeights depthGridWeights(const RangeWeights& solved) {
    RangeWeights out{};
    std::transform(solved.begin(), solved.end(), out.begin(), depthGridFrequency);
    return out;
}

std::vector<DepthGridChart> depthGridCharts() {
    std::vector<DepthGridChart> out;
    for (const DepthBand& band : depthBands()) {
        // INT_MAX marks the band without an upper bound. It has no column in the depth CSV; its
        // charts are named by pusherChartName and callerChartName.
        if (band.high == INT_MAX)
            continue;
        out.push_back(
            {QLatin1StringView(pushSituation(band).chart), depthColumnName("push", band.high)});
        out.push_back(
            {QLatin1StringView(callSituation(band).chart), depthColumnName("call", band.high)});
    }
    return out;
}

QString pusherChartName() {
    return QLatin1StringView(pushSituation(openEndedBand()).chart);
}

QString callerChartName() {
    return QLatin1StringView(callSituation(openEndedBand()).chart);
}

} // namespace rb
