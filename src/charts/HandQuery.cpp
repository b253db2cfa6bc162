/*
 * Turns typed text into hand classes or one combination, looks the hand up in a chart, and words
 * what the chart says about it. parseHandQuery makes a HandText, ChartAnswers fills a HandAnswer
 * per class from a range or from the push/fold table, and the text functions work from that struct
 * alone, branching on its kind. A range wins over the push/fold table where a chart has both. The
 * list of situations with their paths is built once and shared by the path lookups and by
 * everywhere().
 */
#include "charts/HandQuery.h"

#include "charts/ChartBook.h"
#include "charts/HandGridRenderer.h"
#include "core/Tables.h"

#include <algorithm>

namespace rb {
namespace {

// Slack for comparing stacks and frequencies held as doubles, so that a depth typed exactly at the
// end of a run still counts as inside it.
constexpr double kTolerance = 1e-9;
constexpr double kTableTop = kStackTableTopTenths / 10.0; // bb

bool isSuit(QChar c) {
    return suitOfLetter(c) >= 0;
}

int rankOf(QChar c) {
    return rankRowOfLetter(c);
}

[[noreturn]] void refuse(const QString& text) {
    throw HandTextError(QStringLiteral("'%1' is not a hand").arg(text.trimmed()));
}

// The text is passed along with the name so that the error quotes what was typed, not the name
// built from it.
int classOrRefuse(const QString& name, const QString& text) {
    const int index = handIndexByName(name);
    if (index < 0)
        refuse(text);
    return index;
}

// "AhJd": the class two cards make; the same card twice is no hand.
int classOfCards(const QString& cards, const QString& text) {
    // The caller has checked the length of four and the suit letters at 1 and 3. Suits are
    // compared in lower case, so "AhAH" is one card twice.
    const QChar suit1 = cards[1].toLower(), suit2 = cards[3].toLower();
    if (rankOf(cards[0]) == rankOf(cards[2]) && suit1 == suit2)
        refuse(text);
    QString name = QString(cards[0]) + cards[2];
    // A pair takes no suffix: "TcTd" gives "TT", while "AhJh" gives "AJs" and "AhJd" gives "AJo".
    if (rankOf(cards[0]) != rankOf(cards[2]))
        name += suit1 == suit2 ? u's' : u'o';
    return classOrRefuse(name, text);
}

// "AJ", "JA", "TT": a pair, or both classes of two ranks, suited first.
std::vector<int> classesOfRanks(const QString& ranks, const QString& text) {
    if (rankOf(ranks[0]) == rankOf(ranks[1]))
        return {classOrRefuse(ranks, text)};
    return {classOrRefuse(ranks + u's', text), classOrRefuse(ranks + u'o', text)};
}

// "20+" ends a run at the table's top: the table says nothing of deeper stacks.
double stackOf(const QString& text) {
    return text == stackTableTopText() ? kTableTop : text.toDouble();
}

// "1.0-2.2;4.9-7.8" becomes the spans {1.0, 2.2} and {4.9, 7.8}. Empty text gives no span, which
// stackActionText words as a fold at every depth.
std::vector<StackSpan> stackSpans(const QString& stacks) {
    std::vector<StackSpan> spans;
    for (const QString& run : stacks.split(u';', Qt::SkipEmptyParts)) {
        const QStringList ends = run.trimmed().split(u'-');
        if (ends.size() != 2)
            continue; // the table was checked when it was read
        spans.push_back({stackOf(ends[0]), stackOf(ends[1])});
    }
    return spans;
}

QString stackText(double stack) {
    return QString::number(stack, 'f', 1);
}

// A run whose ends agree is a single stack and prints one number: {5, 5} is "5.0", {1, 2.2} is
// "1.0–2.2".
QString spansText(const std::vector<StackSpan>& spans) {
    QStringList parts;
    for (const StackSpan& span : spans) {
        parts << (std::abs(span.from - span.to) < kTolerance
                      ? stackText(span.to)
                      : stackText(span.from) + QChar(0x2013) + stackText(span.to));
    }
    return parts.join(QStringLiteral(", "));
}

// False for a footnote mark, which starts with '*' and cannot stand in "up to ... bb"; the spans
// are printed instead.
bool isStackDepth(const QString& depthText) {
    return !depthText.isEmpty() && !depthText.startsWith(u'*');
}

bool isBeyondTheTable(double depth) {
    return depth > kTableTop + kTolerance;
}

// Unlike stackText this drops a zero fraction: 20.0 prints as "20", 7.5 as "7.5".
QString depthNumberText(double depth) {
    return QString::number(depth);
}

QString stackActionText(const HandAnswer& a) {
    if (a.spans.empty())
        return QStringLiteral("Fold at every depth");
    // Tested before the single run, because a "20+" entry with one run would otherwise read "Push
    // up to 20+ bb".
    if (a.depthText == stackTableTopText())
        return QStringLiteral("%1 at every stack to %2 bb")
            .arg(a.action, depthNumberText(kTableTop));
    if (a.spans.size() == 1 && isStackDepth(a.depthText))
        return QStringLiteral("%1 up to %2 bb").arg(a.action, a.depthText);
    return QStringLiteral("%1 at %2 bb").arg(a.action, spansText(a.spans));
}

bool always(double frequency) {
    return frequency >= 1.0 - kTolerance;
}

bool never(double frequency) {
    return frequency <= kTolerance;
}

QString bandText(const NumberBand& band) {
    return band.first == band.last ? QString::number(band.first)
                                   : QStringLiteral("%1-%2").arg(band.first).arg(band.last);
}

// The actions a hand takes, in the order of the numbers that pick them.
struct TakenAction {
    Pick pick;
    QString name;
    double share;
    NumberBand band;
};

std::vector<TakenAction> takenActions(const HandAnswer& a) {
    const HandShares& shares = a.shares;
    std::vector<TakenAction> taken;
    // An action is kept when at least one number picks it, not when its share is above zero, so
    // the texts agree with what pickText can answer.
    const auto add = [&](Pick pick, double share, NumberBand band) {
        if (!band.empty())
            taken.push_back({pick, a.decision.actionName(pick), share, band});
    };
    // The order of these three calls is the order in which the texts name the actions.
    add(Pick::Aggressive, shares.aggressive, aggressiveBand(shares));
    add(Pick::Rest, shares.rest(), restBand(shares));
    add(Pick::Passive, shares.passive, passiveBand(shares));
    return taken;
}

// The situations of the tree with a chart, with their paths, in tree order.
struct ChartedNode {
    int nodeId;
    QString path;
    QString chart;
};

const std::vector<ChartedNode>& chartedNodes() {
    // Built on first use and kept for the life of the program, so references to the nodes stay
    // valid.
    static const std::vector<ChartedNode> nodes = [] {
        std::vector<ChartedNode> out;
        const std::span<const TreeNodeRow> tree = treeNodes();
        for (const TreeNodeRow& node : tree) {
            const SituationRow* situation = node.id > 0 ? situationById(node.id) : nullptr;
            if (!situation)
                continue;
            QString path = QLatin1StringView(node.text);
            // Walks the parent indexes up to a root, whose parent is negative, putting each label
            // in front: "BU vs CO" under "BU" under "Cold Call" becomes "Cold Call › BU › BU vs
            // CO".
            for (int up = node.parent; up >= 0; up = tree[size_t(up)].parent)
                path = QLatin1StringView(tree[size_t(up)].text) + QStringLiteral(" › ") + path;
            out.push_back({node.id, path, QLatin1StringView(situation->chart)});
        }
        return out;
    }();
    return nodes;
}

} // namespace

QString situationPath(int nodeId) {
    for (const ChartedNode& node : chartedNodes()) {
        if (node.nodeId == nodeId)
            return node.path;
    }
    return {};
}

QString chartPath(const QString& chart) {
    for (const ChartedNode& node : chartedNodes()) {
        if (node.chart == chart)
            return node.path;
    }
    return {};
}

std::vector<int> parseHandText(const QString& text) {
    return parseHandQuery(text).hands;
}

HandText parseHandQuery(const QString& text) {
    QString s;
    for (const QChar c : text) {
        if (!c.isSpace())
            s += c;
    }
    // Must come before the lengths are tested: "10hJd" has five characters, "ThJd" the four that
    // mark two cards.
    s.replace(QStringLiteral("10"), QStringLiteral("T"));
    if (s.size() == 4 && isSuit(s[1]) && isSuit(s[3])) {
        const int hand = classOfCards(s, text);
        return {{hand}, comboIndexByName(s)};
    }
    if (s.size() == 2)
        return {classesOfRanks(s, text)};
    // Just the suffix is lowered here, so "AJO" is looked up as "AJo"; the ranks are passed on as
    // typed.
    if (s.size() == 3)
        return {{classOrRefuse(s.left(2) + s[2].toLower(), text)}};
    // Empty text ends here too, as do four characters that are not two cards. refuse() does not
    // return, so no value is needed.
    refuse(text);
}

RangeSource builtInRanges() {
    return [](const QString& chart) { return ChartBook::builtIn().range(chart); };
}

// The table is kept as a bare pointer and not owned, so it has to outlive this object.
ChartAnswers::ChartAnswers(RangeSource ranges, const PushFoldTable* pushFold)
    : ranges_(std::move(ranges)), pushFold_(pushFold) {}

HandAnswer::Kind ChartAnswers::kind(const QString& chart) const {
    // The source may be an empty std::function, and calling one throws, hence the test before the
    // call.
    if (ranges_ && ranges_(chart))
        return HandAnswer::Kind::Range;
    if (pushFold_ && (chart == pusherChartName() || chart == callerChartName()))
        return HandAnswer::Kind::StackTable;
    return HandAnswer::Kind::None;
}

HandAnswer ChartAnswers::answer(const QString& chart, int hand) const {
    HandAnswer a;
    a.hand = hand;
    // The hand is recorded but the kind stays None, so a bad index reads as "not on this chart"
    // and never reaches the weight arrays.
    if (hand < 0 || hand >= kHandClassCount)
        return a;
    if (const RangeWeights* range = ranges_ ? ranges_(chart) : nullptr) {
        const ComboWeights* combos = combos_ ? combos_(chart) : nullptr;
        // rangeAnswer knows one chart alone. The decision and shares it sets are replaced right
        // after by those of the decision this chart is part of, and sharesOf needs that decision
        // to be set first.
        a = rangeAnswer(chartAction(chart), *range, hand);
        a.decision = decisionForChart(chart);
        a.shares = sharesOf(a.decision, hand, ranges_);
        return combos ? withCombos(a, *combos) : a;
    }
    if (kind(chart) == HandAnswer::Kind::StackTable)
        return stackAnswer(chart, hand, chart == pusherChartName());
    return a;
}

HandAnswer ChartAnswers::comboAnswer(const QString& chart, int combo) const {
    if (combo < 0 || combo >= kTotalCombos)
        return {};
    // The class is answered first; a stack table has nothing finer than the class, so its answer
    // is returned as it is.
    HandAnswer a = answer(chart, comboClass(combo));
    if (a.kind != HandAnswer::Kind::Range)
        return a;
    // Kind::Range means that ranges_ gave a range for this chart, so the fallback below may
    // dereference it. withCombos sets the frequency but not the shares, which follow separately.
    const ComboWeights* combos = combos_ ? combos_(chart) : nullptr;
    // Without weights of its own, a combination is played as its class.
    a = withCombos(a, combos ? *combos : comboWeightsOf(*ranges_(chart)), combo);
    // The pick is the decision's for this combination: each of its charts
    // gives the combination's own weight where it names combinations.
    a.shares = {comboShare(a.decision.aggressiveChart, combo),
                comboShare(a.decision.passiveChart, combo)};
    // A borrowed passive chart gets no more than the aggressive action leaves: 0.7 and 0.5 become
    // 0.7 and 0.3. The inner max keeps that room from going below zero.
    if (a.decision.passiveBorrowed)
        a.shares.passive = std::min(a.shares.passive, std::max(0.0, 1.0 - a.shares.aggressive));
    return a;
}

// An empty chart name stands for an action the decision does not have, and counts as 0, as does a
// chart without a range.
double ChartAnswers::comboShare(const QString& chart, int combo) const {
    if (chart.isEmpty() || !ranges_)
        return 0.0;
    if (const ComboWeights* combos = combos_ ? combos_(chart) : nullptr)
        return (*combos)[size_t(combo)];
    const RangeWeights* range = ranges_(chart);
    return range ? (*range)[size_t(comboClass(combo))] : 0.0;
}

// Dereferences pushFold_ and indexes by hand without a check: answer() comes here after it has
// tested the hand's range and kind() has found a table.
HandAnswer ChartAnswers::stackAnswer(const QString& chart, int hand, bool pusher) const {
    const PushFoldRow& row = (*pushFold_)[size_t(hand)];
    HandAnswer a;
    a.hand = hand;
    a.kind = HandAnswer::Kind::StackTable;
    a.action = chartAction(chart);
    a.depthText = pusher ? row.shove : row.call;
    a.spans = stackSpans(pusher ? row.shoveStacks : row.callStacks);
    return a;
}

std::vector<HandAnswer> ChartAnswers::answers(const QString& chart, const HandText& asked) const {
    std::vector<HandAnswer> out;
    for (const int hand : asked.hands) {
        // The typed combination counts for its own class alone; another class in the list is
        // answered as a whole.
        const bool ofCombo = asked.combo >= 0 && comboClass(asked.combo) == hand;
        out.push_back(ofCombo ? comboAnswer(chart, asked.combo) : answer(chart, hand));
    }
    return out;
}

std::vector<SituationAnswer> ChartAnswers::everywhere(std::span<const int> hands) const {
    // combo keeps its default of -1, so the classes are answered whole.
    return everywhere(HandText{{hands.begin(), hands.end()}});
}

std::vector<SituationAnswer> ChartAnswers::everywhere(const HandText& asked) const {
    std::vector<SituationAnswer> out;
    out.reserve(chartedNodes().size());
    for (const ChartedNode& node : chartedNodes())
        out.push_back({node.nodeId, node.path, node.chart, answers(node.chart, asked)});
    return out;
}

HandAnswer rangeAnswer(const QString& action, const RangeWeights& range, int hand) {
    HandAnswer a;
    a.hand = hand;
    if (hand < 0 || hand >= kHandClassCount)
        return a;
    a.kind = HandAnswer::Kind::Range;
    a.action = action;
    a.frequency = range[size_t(hand)];
    a.decision = singleActionDecision(action);
    // With no passive share, what the range leaves out falls to the rest: a frequency of 0.4
    // leaves 0.6 for the fold.
    a.shares = {a.frequency, 0.0};
    return a;
}

HandAnswer withCombos(HandAnswer a, const ComboWeights& combos, int combo) {
    if (a.kind != HandAnswer::Kind::Range || a.hand < 0)
        return a;
    a.combos.clear();
    // An empty list tells readers that the combinations agree, so a uniform class is left without
    // one rather than filled with equal weights.
    if (!isUniformClass(combos, a.hand)) {
        for (const int member : classCombos(a.hand))
            a.combos.emplace_back(member, combos[size_t(member)]);
    }
    // A combination of another class is ignored, and the answer stays that of the whole class.
    if (combo >= 0 && comboClass(combo) == a.hand) {
        a.combo = combo;
        a.frequency = combos[size_t(combo)];
    }
    return a;
}

std::optional<bool> playedAtDepth(const HandAnswer& answer, double depth) {
    if (answer.kind != HandAnswer::Kind::StackTable || depth <= 0 || isBeyondTheTable(depth))
        return std::nullopt;
    // Both ends belong to a run. With 1.0–2.2 and 4.9–7.8, a depth of 7.8 is played and 3 is not;
    // without runs the result is false, a fold.
    return std::any_of(answer.spans.begin(), answer.spans.end(), [depth](const StackSpan& s) {
        return depth >= s.from - kTolerance && depth <= s.to + kTolerance;
    });
}

QString actionText(const HandAnswer& a) {
    switch (a.kind) {
    case HandAnswer::Kind::None:
        return QStringLiteral("not on this chart");
    case HandAnswer::Kind::StackTable:
        return stackActionText(a);
    case HandAnswer::Kind::Range:
        break;
    }
    const std::vector<TakenAction> taken = takenActions(a);
    if (taken.size() == 1)
        return QStringLiteral("%1 100%").arg(taken.front().name);
    QStringList parts;
    for (const TakenAction& action : taken)
        parts << QStringLiteral("%1 %2 (%3)")
                     .arg(action.name, frequencyText(action.share), bandText(action.band));
    return parts.join(QStringLiteral(", "));
}

QString shortActionText(const HandAnswer& a) {
    if (a.kind != HandAnswer::Kind::Range)
        return actionText(a);
    const std::vector<TakenAction> taken = takenActions(a);
    if (taken.size() == 1)
        return taken.front().name;
    QStringList parts;
    for (const TakenAction& action : taken) {
        // The rest is dropped from mixed hands alone; a hand that does nothing else was returned
        // above by its name, such as "Fold".
        if (action.pick != Pick::Rest)
            parts << action.name + u' ' + frequencyText(action.share);
    }
    return parts.join(QStringLiteral(", "));
}

QString pickText(const HandAnswer& a, int randomNumber) {
    if (a.kind != HandAnswer::Kind::Range || randomNumber < 1 || randomNumber > 100)
        return {};
    return QStringLiteral("Number %1: %2")
        .arg(randomNumber)
        .arg(a.decision.actionName(pickAt(a.shares, randomNumber)));
}

QString depthVerdictText(const HandAnswer& a, double depth) {
    if (a.kind != HandAnswer::Kind::StackTable)
        return {};
    if (depth <= 0)
        return QStringLiteral("Type a stack depth in the bb field");
    // Folding there is no more the table's word than pushing is.
    if (isBeyondTheTable(depth))
        return QStringLiteral("At %1 bb: no answer, the table stops at %2 bb")
            .arg(depthNumberText(depth), depthNumberText(kTableTop));
    // The dereference relies on the three returns above: they cover the same cases in which
    // playedAtDepth gives nullopt.
    return QStringLiteral("At %1 bb: %2")
        .arg(depthNumberText(depth), *playedAtDepth(a, depth) ? a.action : QStringLiteral("Fold"));
}

QString combosText(const HandAnswer& a) {
    if (a.combos.empty())
        return {};
    QStringList played;
    for (const auto& [combo, frequency] : a.combos) {
        // A combination played at all counts in full towards "6 of 12"; a mixed one carries its
        // percentage behind its name.
        if (never(frequency))
            continue;
        played << (always(frequency) ? comboName(combo)
                                     : comboName(combo) + u' ' + frequencyText(frequency));
    }
    QString text = QStringLiteral("%1: %2 of %3 combinations %4")
                       .arg(handName(a.hand))
                       .arg(played.size())
                       .arg(a.combos.size())
                       .arg(a.action.toLower());
    // Four to a line under the count, so that the answer beside the ring
    // stays inside the picture at its design size.
    constexpr qsizetype kPerLine = 4;
    // Six played combinations make a line of four and a line of two. With none played the loop
    // does not run and the count stands without a colon.
    for (qsizetype i = 0; i < played.size(); i += kPerLine)
        text += (i == 0 ? QStringLiteral(":\n") : QStringLiteral(",\n")) +
                played.mid(i, kPerLine).join(QStringLiteral(", "));
    return text;
}

QStringList answerLines(const std::vector<HandAnswer>& answers, int randomNumber, double depth) {
    QStringList lines;
    for (const HandAnswer& a : answers) {
        const QString asked = a.combo >= 0 ? comboName(a.combo) : handName(a.hand);
        lines << asked + QStringLiteral(": ") + actionText(a);
        // Skipped for a single combination, whose own frequency is the answer. The text is split
        // because the result holds one entry per line.
        if (a.combo < 0 && !a.combos.empty())
            lines << combosText(a).split(u'\n');
        const QString more = a.kind == HandAnswer::Kind::Range ? pickText(a, randomNumber)
                                                               : depthVerdictText(a, depth);
        if (!more.isEmpty())
            lines << more;
        // On its own line, so that the answer stays narrow on the picture.
        if (a.kind == HandAnswer::Kind::StackTable && isBeyondTheTable(depth))
            lines << QStringLiteral("For %1 bb see the exact chart (Push/Fold menu)")
                         .arg(depthNumberText(depth));
    }
    return lines;
}

} // namespace rb
