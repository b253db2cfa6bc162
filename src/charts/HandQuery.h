#pragma once
// Asking the book about one hand: the hand as a player types it, what a
// chart does with it (its action and how often, or on a stack table the
// stacks at which it is pushed or called), what the random number picks
// for a mixed hand, and the same answer for every situation of the tree.
// The answers are read from the data the pictures are drawn from.

#include "charts/Decision.h"
#include "core/Errors.h"
#include "hands/Combos.h"
#include "hands/HandRange.h"
#include "hands/PushFoldData.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace rb {

class HandTextError : public Error {
public:
    using Error::Error;
};

// The hand classes, in grid order, a typed hand stands for. Accepted, in
// any letter case and with blanks anywhere: a class ("AJo", "AJs", "TT"),
// two cards ("AhJd", "Ah Jd": the class they make), and two ranks without
// suits ("AJ", "JA"), which stand for both the suited and the offsuit class,
// as in the range notation. "10" may stand for a ten. Anything else throws
// HandTextError "'TEXT' is not a hand".
std::vector<int> parseHandText(const QString& text);

// A typed hand as parseHandText reads it, keeping two typed cards: "AhKc"
// is asked about as that combination of its class.
struct HandText {
    std::vector<int> hands;
    int combo = -1; // the typed combination; -1 when no cards were typed
};
HandText parseHandQuery(const QString& text);

// The built-in book's ranges.
RangeSource builtInRanges();
// Where a chart's weights per combination are read when its classes do not
// tell them (a player's range naming combinations); nullptr where they do.
using ComboSource = std::function<const ComboWeights*(const QString& chart)>;

// A run of stacks, in big blinds, at which a hand is pushed or called; a
// "20+" of the table ends at the table's top, 20 bb.
struct StackSpan {
    double from = 0.0;
    double to = 0.0;
};

// What one chart does with one hand class.
struct HandAnswer {
    enum class Kind { None, Range, StackTable };

    int hand = -1;
    Kind kind = Kind::None;
    QString action; // "Raise", "Call", "3-bet", "4-bet", "Push", "Limp"
    // Hand grid: how often the chart's own action is taken, 0..1.
    double frequency = 0.0;
    // Hand grid: the decision the chart is part of and the hand's share of
    // each of its actions; the answer and the pick are the decision's.
    Decision decision;
    HandShares shares;
    // Stack table: the table's entry for the hand ("7.4", "20+", "0.0", or a
    // footnote mark) and the stacks at which the action is taken.
    QString depthText;
    std::vector<StackSpan> spans;
    // Hand grid: the combination asked about, -1 for the whole class; with
    // one, `frequency` is that combination's.
    int combo = -1;
    // Hand grid: each combination of the class with its frequency, when
    // they differ (a range that names combinations); empty when they agree.
    std::vector<std::pair<int, double>> combos;
};

// A situation of the tree with the answers for the asked hand classes.
struct SituationAnswer {
    int nodeId = 0;
    QString path; // "Cold Call › BU › BU vs CO"
    QString chart;
    std::vector<HandAnswer> answers; // one per asked class, in the order asked
};

class ChartAnswers {
public:
    // pushFold: the table behind the two stack tables; nullptr without one.
    ChartAnswers(RangeSource ranges, const PushFoldTable* pushFold);

    // What kind of picture the chart is drawn as: a hand grid where a range
    // is given for it (whatever its name), else one of the two stack tables;
    // Kind::None for a chart the book does not know.
    HandAnswer::Kind kind(const QString& chart) const;
    // Where the weights per combination are read; none by default.
    void setComboSource(ComboSource combos) { combos_ = std::move(combos); }
    // What the chart does with the hand class.
    HandAnswer answer(const QString& chart, int hand) const;
    // What the chart does with one combination: on a hand grid its own
    // frequency, else the answer for its class.
    HandAnswer comboAnswer(const QString& chart, int combo) const;
    // The answers for a typed hand, one per class: a typed combination is
    // answered for itself.
    std::vector<HandAnswer> answers(const QString& chart, const HandText& asked) const;
    // Every situation of the tree with a chart, in the tree's order, with
    // the answers for the asked classes.
    std::vector<SituationAnswer> everywhere(std::span<const int> hands) const;
    // The same for a typed hand: a typed combination is answered for itself
    // in every situation, each decision picking by its own weights there.
    std::vector<SituationAnswer> everywhere(const HandText& asked) const;

    const PushFoldTable* pushFold() const { return pushFold_; }

private:
    HandAnswer stackAnswer(const QString& chart, int hand, bool pusher) const;
    // A combination's weight in a chart: its own where the chart names
    // combinations, else its class's.
    double comboShare(const QString& chart, int combo) const;

    RangeSource ranges_;
    const PushFoldTable* pushFold_;
    ComboSource combos_;
};

// The tree's path to a situation with a chart, its groups and its label:
// "3 Bet › BU › BU 3bet vs CO"; empty for a node id without a chart.
QString situationPath(int nodeId);
// The path of the first situation, in the tree's order, whose chart this
// is; empty for a chart no situation shows.
QString chartPath(const QString& chart);

// What a hand grid drawn from a range does with the hand class, for a
// picture that is no chart of the book (an exact push/fold chart): action
// "Push" or "Call" at the frequency the range gives, the rest a fold.
HandAnswer rangeAnswer(const QString& action, const RangeWeights& range, int hand);
// The answer with the class's combinations named where they differ, or for
// one combination (combo >= 0, of the answer's class).
HandAnswer withCombos(HandAnswer answer, const ComboWeights& combos, int combo = -1);

// Whether a stack-table answer plays at a typed stack depth, in big blinds;
// nullopt for other answers, for a depth of 0 or less, and above the table's
// last stack, where the table has no answer.
std::optional<bool> playedAtDepth(const HandAnswer& answer, double depth);

// Texts of an answer, as the tooltip, the mark and the list show them. A
// hand grid names every action of the decision the hand takes, in the order
// of the numbers that pick it: "3-bet 50% (1-50), Call 50% (51-100)";
// "Raise 100%". A stack table: "Push up to 7.4 bb"; "Push at 1.0–2.2,
// 4.9–7.8 bb"; "Push at every stack to 20 bb" for a "20+" of the table.
QString actionText(const HandAnswer& answer);
// The list's shorter form, without the rest: "3-bet 50%, Call 50%",
// "Raise 50%", "Raise", "Fold", "Push up to 7.4 bb".
QString shortActionText(const HandAnswer& answer);
// "Number 37: 3-bet", the decision's pick by the number rule; empty for a
// stack table or a number outside 1..100.
QString pickText(const HandAnswer& answer, int randomNumber);
// "At 20 bb: Push"; above the table's last stack, that the table has no
// answer there; empty for a hand grid.
QString depthVerdictText(const HandAnswer& answer, double depth);
// "AKo: 6 of 12 combinations raise:" and under it the combinations played,
// four to a line ("AsKh, AsKd, AsKc, AhKs,"), each at its percentage when
// it is mixed, for a class whose combinations differ; empty otherwise.
QString combosText(const HandAnswer& answer);
// The whole answer for the asked classes, as the tooltip and the mark show
// it: the chart's answer (for a typed combination, "AhKc: ..."), the
// combinations where they differ, then the random number's pick or the verdict at
// the typed depth, and above a stack table's last stack a pointer to the
// exact chart. depth: the typed stack in big blinds, 0 for none.
QStringList answerLines(const std::vector<HandAnswer>& answers, int randomNumber, double depth);

} // namespace rb
