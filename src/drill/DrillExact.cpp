/*
 * Gives each exact push-or-fold spot a text name, reads such names back, and words the question
 * put to the player. A name is a prefix followed by table, decision and stacks with ante, joined
 * by one separator. Reading splits it, fills an ExactTarget from the parts, then writes the name
 * again and accepts only an identical result, so writer and reader must change together. Stacks
 * are whole tenths of a big blind throughout. Apart from constant texts and patterns, the
 * functions share no state.
 */
#include "drill/DrillExact.h"

#include "core/Errors.h"
#include "core/StackDepth.h"
#include "poker/TableGame.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace rb::drill {
namespace {

const QString kSeparator = QStringLiteral(" › ");

// A heads-up table takes its count from the constant, not from the setup, so seat names and window
// seats come out right for it as well.
int players(const ExactTable& table) {
    return table.headsUp() ? poker::kFewestWindowPlayers : table.setup.players;
}

QString seatText(const ExactTable& table, int seat) {
    return poker::seatName(seat, players(table));
}

// Tries the names seatText gives at this table size, so the player count must be set before any
// seat is read. A seat that the table lacks gives nothing.
std::optional<int> seatByText(const ExactTable& table, QStringView text) {
    for (int seat = 0; seat < players(table); ++seat) {
        if (text == seatText(table, seat))
            return seat;
    }
    return std::nullopt;
}

std::optional<double> numberOf(QString text) {
    text = text.trimmed();
    // A comma typed as the decimal sign is accepted: "7,5" reads as 7.5. Blank or non-numeric text
    // gives nothing, which ownStacks takes as a seat without its own stack.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

// The seats whose stack the table sets apart from the stack dealt, as
// "BU 12 bb"; empty seats keep theirs unplayed.
QStringList ownStacks(const ExactTable& table) {
    QStringList out;
    // Stacks are stored by window seat, and a smaller table fills only the last ones. Subtracting
    // first turns a window seat into the table's own seat number, counted from 0.
    const int first = poker::firstWindowSeat(table.setup.players);
    for (int windowSeat = first; windowSeat < poker::kWindowSeats; ++windowSeat) {
        if (const std::optional<double> stack = numberOf(table.setup.stacks[size_t(windowSeat)]))
            out << QStringLiteral("%1 %2 bb")
                       .arg(seatText(table, windowSeat - first), QString::number(*stack));
    }
    return out;
}

QString payoutsOf(const ExactTable& table) {
    if (table.setup.payouts.trimmed().isEmpty())
        return {};
    // Parsing and printing again gives equal payouts one spelling, which names need because they
    // are compared as text.
    return poker::payoutsText(poker::parsePayouts(table.setup.payouts));
}

QString anteSuffix(poker::Ante ante) {
    return ante == poker::Ante::None ? QString()
                                     : QStringLiteral(", ante ") + poker::anteName(ante);
}

// "Heads-up", "6 players", then the payouts and the seats' own stacks.
bool readTableName(const QString& text, ExactTable& table) {
    // The table stays as it was constructed, so the caller must pass a fresh one.
    if (text == QLatin1StringView("Heads-up"))
        return true;
    const QStringList parts = text.split(QStringLiteral(", "));
    static const QRegularExpression playersText(QStringLiteral("^(\\d) players$"));
    const QRegularExpressionMatch m = playersText.match(parts.front());
    if (!m.hasMatch())
        return false;
    // The count is set before the loop because both the seat lookup and the first window seat
    // depend on it.
    table.setup.players = m.captured(1).toInt();
    if (table.setup.players < poker::kFewestWindowPlayers ||
        table.setup.players > poker::kWindowSeats)
        return false;
    static const QRegularExpression stackText(QStringLiteral("^(\\S+) ([0-9.]+) bb$"));
    for (qsizetype i = 1; i < parts.size(); ++i) {
        if (parts[i].startsWith(QLatin1StringView("ICM ")) && parts[i].endsWith(u'%')) {
            // Drops the four characters of "ICM " and the closing percent sign, leaving the bare
            // payouts for the setup.
            table.setup.payouts = parts[i].mid(4).chopped(1);
            continue;
        }
        const QRegularExpressionMatch s = stackText.match(parts[i]);
        const std::optional<int> seat =
            s.hasMatch() ? seatByText(table, s.captured(1)) : std::nullopt;
        if (!seat)
            return false;
        // The reverse of the shift in ownStacks: a table seat plus the first window seat is the
        // index into the stacks.
        table.setup.stacks[size_t(*seat + poker::firstWindowSeat(table.setup.players))] =
            s.captured(2);
    }
    try {
        // Reports a bad setup by throwing; here that just means the text is no table name.
        poker::checkTableSetup(table.setup);
    } catch (const Error&) {
        return false;
    }
    return true;
}

std::optional<ExactDecision> readDecisionName(const ExactTable& table, const QString& text) {
    const QStringList words = text.split(u' ');
    const std::optional<int> seat = words.isEmpty() ? std::nullopt : seatByText(table, words[0]);
    if (!seat)
        return std::nullopt;
    // Two words are an open, as in "BU shove", and -1 stands for no shover. Three are a call, as
    // in "BB call BU".
    if (words.size() == 2 && words[1] == QLatin1StringView("shove"))
        return ExactDecision{*seat, -1};
    if (words.size() != 3 || words[1] != QLatin1StringView("call"))
        return std::nullopt;
    const std::optional<int> shover = seatByText(table, words[2]);
    // Seats are numbered in acting order, so a caller must sit after the shover; "BU call BB" is
    // refused.
    if (!shover || *shover >= *seat)
        return std::nullopt;
    return ExactDecision{*seat, *shover};
}

// "7.5 bb" or "7.5 bb, ante 12.5%".
bool readStackName(const QString& text, ExactTable& table, StackRange& stacks) {
    // Exactly one decimal is required, as the writer prints it. The second number is there only
    // for a band, as in "7.0-7.9 bb".
    static const QRegularExpression stackAnte(
        QStringLiteral("^(\\d+\\.\\d)(?:-(\\d+\\.\\d))? bb(?:, ante (\\S+))?$"));
    const QRegularExpressionMatch m = stackAnte.match(text);
    if (!m.hasMatch())
        return false;
    try {
        stacks.low = poker::parseStackDepth(m.captured(1));
        stacks.high = m.captured(2).isEmpty() ? stacks.low : poker::parseStackDepth(m.captured(2));
    } catch (const Error&) {
        return false;
    }
    if (stacks.high < stacks.low)
        return false;
    if (m.captured(3).isEmpty())
        return true;
    const std::optional<poker::Ante> ante = poker::anteByName(m.captured(3));
    // A spot without ante is written with no ante part, so naming the empty ante outright is
    // refused.
    if (!ante || *ante == poker::Ante::None)
        return false;
    table.ante = *ante;
    return true;
}

// The player-facing counterpart of the table name. It puts the stack up front and the seats' own
// stacks in brackets, and leaves out ante and payouts when there are none.
QString conditionsText(const ExactTable& table, int stack) {
    QString text = table.headsUp()
                       ? QStringLiteral("Heads-up at %1 bb").arg(poker::stackDepthText(stack))
                       : QStringLiteral("%1 players at %2 bb")
                             .arg(table.setup.players)
                             .arg(poker::stackDepthText(stack));
    if (const QStringList own = ownStacks(table); !own.isEmpty())
        text += QStringLiteral(" (%1)").arg(own.join(QStringLiteral(", ")));
    if (table.ante != poker::Ante::None)
        text += QStringLiteral(", ") + anteWords(table.ante);
    if (const QString payouts = payoutsOf(table); !payouts.isEmpty())
        text += QStringLiteral(", ICM ") + payouts;
    return text;
}

} // namespace

std::optional<StackRange> readStackRange(const QString& text, QString* fault) {
    // Looser than the pattern for names, since this text is typed by hand: spaces, a decimal
    // comma, a long dash, "to" and a closing "bb" are allowed. "5-15" becomes 50 to 150.
    static const QRegularExpression shape(
        QStringLiteral("^\\s*([0-9.,]+)\\s*(?:(?:-|–|\\.\\.|to)\\s*([0-9.,]+)\\s*)?(?:bb)?\\s*$"));
    const QRegularExpressionMatch m = shape.match(text);
    // Lets each refusal be a single return; the caller may pass null when it does not want the
    // reason.
    const auto refuse = [&](const QString& why) {
        if (fault)
            *fault = why;
        return std::nullopt;
    };
    if (!m.hasMatch())
        return refuse(QStringLiteral("'%1' is not a range of stacks such as 5-15").arg(text));
    try {
        const int low = poker::parseStackDepth(m.captured(1));
        const int high = m.captured(2).isEmpty() ? low : poker::parseStackDepth(m.captured(2));
        if (high < low)
            return refuse(QStringLiteral("The range %1 ends below its start").arg(text.trimmed()));
        return StackRange{low, high};
    } catch (const EConvertError& e) {
        // The converter's own message is passed on, so the reason names the number that failed.
        return refuse(e.message());
    }
}

QString stackRangeText(const StackRange& range) {
    // A single stack is written without a dash, which is how readStackName tells it from a band.
    if (range.low == range.high)
        return poker::stackDepthText(range.low);
    return poker::stackDepthText(range.low) + u'-' + poker::stackDepthText(range.high);
}

std::vector<ExactDecision> exactDecisions(const ExactTable& table, int stack) {
    // Heads-up has the same two decisions at every stack: seat 0 shoves, or seat 1 calls seat 0.
    if (table.headsUp())
        return {{0, -1}, {1, 0}};
    // The game takes big blinds, so 75 tenths go in as 7.5. Which decisions exist can depend on
    // the stack, as posting may already put a seat all in.
    const poker::TableGame game(poker::tableSpot(table.setup, stack / 10.0, table.ante));
    std::vector<ExactDecision> out;
    for (const poker::TableNode& node : game.nodes()) {
        // Keeps the nodes where nobody has called yet, matching the question's "folded to you";
        // decisions behind a caller are not asked.
        if (node.callers == 0)
            out.push_back({node.seat, node.shover});
    }
    return out;
}

QString exactTableName(const ExactTable& table) {
    if (table.headsUp())
        return QStringLiteral("Heads-up");
    QStringList parts{QStringLiteral("%1 players").arg(table.setup.players)};
    // Payouts come before the seats' stacks. The reader would take either order, but the
    // comparison in exactTargetByName accepts only this one.
    if (const QString payouts = payoutsOf(table); !payouts.isEmpty())
        parts << QStringLiteral("ICM ") + payouts;
    parts << ownStacks(table);
    return parts.join(QStringLiteral(", "));
}

QString exactDecisionName(const ExactTable& table, const ExactDecision& decision) {
    const QString seat = seatText(table, decision.seat);
    if (decision.opens())
        return seat + QStringLiteral(" shove");
    return seat + QStringLiteral(" call ") + seatText(table, decision.shover);
}

QString exactNamePrefix() {
    return QStringLiteral("Push/Fold exact") + kSeparator;
}

QString exactSpotName(const ExactTable& table, const ExactDecision& decision, int stack) {
    return exactRangeName(table, decision, StackRange{stack, stack});
}

QString exactRangeName(const ExactTable& table, const ExactDecision& decision,
                       const StackRange& stacks) {
    // A full name reads "Push/Fold exact › 6 players › BU shove › 7.5 bb, ante 12.5%". The ante
    // sits with the stacks although it belongs to the table, so both parts must be read to restore
    // the table.
    return exactNamePrefix() + exactTableName(table) + kSeparator +
           exactDecisionName(table, decision) + kSeparator + stackRangeText(stacks) +
           QStringLiteral(" bb") + anteSuffix(table.ante);
}

StackRange stackBand(int stack) {
    // Integer division cuts to the whole big blind: 75 gives 70 to 79, or 7.0 to 7.9 bb. The top
    // is capped at the largest stack.
    const int low = stack / 10 * 10;
    return {low, std::min(low + 9, poker::kLargestStack)};
}

QString exactBandName(const QString& spotName) {
    const std::optional<ExactTarget> target = exactTargetByName(spotName);
    // Book spots and names that already cover a band come back unchanged, so calling this twice
    // does no harm.
    if (!target || !target->decision || target->stacks.size() != 1)
        return spotName;
    // A band where the decision is not one at every stack (the big blind
    // all in by posting at its lower end) leaves the stack its own.
    const QString band =
        exactRangeName(target->table, *target->decision, stackBand(target->stacks.low));
    return exactTargetByName(band) ? band : spotName;
}

std::optional<ExactTarget> exactTargetByName(const QString& name) {
    if (!name.startsWith(exactNamePrefix()))
        return std::nullopt;
    const QStringList parts = name.mid(exactNamePrefix().size()).split(kSeparator);
    if (parts.size() != 3)
        return std::nullopt;
    ExactTarget target;
    // The decision is read last, because its seat names depend on the player count found in the
    // table part.
    if (!readTableName(parts[0], target.table) ||
        !readStackName(parts[2], target.table, target.stacks))
        return std::nullopt;
    target.decision = readDecisionName(target.table, parts[1]);
    if (!target.decision)
        return std::nullopt;
    // Only a name this program writes: another spelling of the same spot
    // would be counted apart from it; ranges only as wide as a band.
    if (exactRangeName(target.table, *target.decision, target.stacks) != name ||
        (target.stacks.size() > 1 && target.stacks != stackBand(target.stacks.low)))
        return std::nullopt;
    // And a decision the table has at every stack (the big blind never
    // opens; a seat all in by posting decides nothing).
    try {
        // Both ends are included, so a full band makes ten checks, each building the game anew
        // unless the table is heads-up.
        for (int stack = target.stacks.low; stack <= target.stacks.high; ++stack) {
            const std::vector<ExactDecision> decisions = exactDecisions(target.table, stack);
            if (std::find(decisions.begin(), decisions.end(), *target.decision) == decisions.end())
                return std::nullopt;
        }
    } catch (const Error&) {
        return std::nullopt;
    }
    return target;
}

QString exactWords(const ExactTable& table, const ExactDecision& decision, int stack) {
    const QString conditions = conditionsText(table, stack);
    if (table.headsUp()) {
        // With two players the seats are called small and big blind in words; larger tables use
        // the seat names.
        return decision.opens()
                   ? QStringLiteral("%1: you are the small blind. Push or fold?").arg(conditions)
                   : QStringLiteral("%1: the small blind pushes. You are the big blind: call or "
                                    "fold?")
                         .arg(conditions);
    }
    const QString hero = seatText(table, decision.seat);
    if (decision.opens())
        return QStringLiteral("%1: folded to you on the %2. Push or fold?").arg(conditions, hero);
    return QStringLiteral("%1: %2 pushes, folded to you on the %3. Call or fold?")
        .arg(conditions, seatText(table, decision.shover), hero);
}

QString anteWords(poker::Ante ante) {
    switch (ante) {
    case poker::Ante::None:
        return QStringLiteral("no ante");
    case poker::Ante::BigBlindAnte:
        return QStringLiteral("big-blind ante");
    case poker::Ante::TenPercent:
    case poker::Ante::TwelveAndHalfPercent:
        break;
    }
    // Both percentage antes end up here and differ only in the name, as in "ante 12.5%".
    return QStringLiteral("ante ") + poker::anteName(ante);
}

int exactWindowSeat(const ExactTable& table, int seat) {
    // Turns a table seat into its place in the window: if the first window seat is 2, seat 1
    // becomes 3. The seat must belong to this table, as no range is checked.
    return poker::firstWindowSeat(players(table)) + seat;
}

} // namespace rb::drill
