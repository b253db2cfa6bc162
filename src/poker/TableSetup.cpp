/*
 * Turns the texts a player typed for the table into the numbers of a TableSpot, and turns stacks
 * and payouts back into text for storage and display. tableSpot() runs checkTableSetup() first, so
 * every typed text it then converts is known to parse. What cannot be played is reported by
 * throwing TableSpotError with a message that quotes the value or names the seat, while
 * parseStoredStacks() and tableSeat() answer with nothing instead.
 */
#include "poker/TableSetup.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <numeric>

namespace rb::poker {
namespace {

constexpr double kPayoutTotal = 100.0;
constexpr double kPayoutTolerance = 0.01;

QString number(double value) {
    return QString::number(value, 'g', 6);
}

std::optional<double> readNumber(QString text) {
    text = text.trimmed();
    // A decimal comma is read as a point, so "7,5" is 7.5, while "1,000.5" turns into "1.000.5"
    // and is no number.
    text.replace(u',', u'.');
    bool ok = false;
    const double value = text.toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

QString windowSeatName(int windowSeat) {
    return seatName(windowSeat, kWindowSeats);
}

void checkStack(const QString& text, int windowSeat) {
    // An empty text stands for the typed stack, which is not known here, so there is nothing to
    // check.
    if (text.trimmed().isEmpty())
        return;
    const QString seat = windowSeatName(windowSeat);
    const std::optional<double> stack = readNumber(text);
    if (!stack)
        throw TableSpotError(
            QStringLiteral("The stack of %1 is not a number of big blinds: \"%2\".")
                .arg(seat, text.trimmed()));
    if (*stack < 0)
        throw TableSpotError(
            QStringLiteral("The stack of %1 cannot be negative: %2 bb.").arg(seat, number(*stack)));
    if (*stack == 0)
        throw TableSpotError(QStringLiteral("The stack of %1 cannot be 0 bb.").arg(seat));
    if (*stack > kLargestTableStack)
        throw TableSpotError(QStringLiteral("The stack of %1 is deeper than %2 bb: %3 bb.")
                                 .arg(seat, number(kLargestTableStack), number(*stack)));
}

void checkPayouts(const std::vector<double>& payouts, int players) {
    if (payouts.empty())
        return;
    // Signs are checked before the sum, because 120 and -20 would add up to 100.
    for (double payout : payouts) {
        if (payout < 0)
            throw TableSpotError(
                QStringLiteral("A payout cannot be negative: %1%.").arg(number(payout)));
    }
    const double total = std::accumulate(payouts.begin(), payouts.end(), 0.0);
    if (std::abs(total - kPayoutTotal) > kPayoutTolerance)
        throw TableSpotError(
            QStringLiteral("The payouts add up to %1%, not 100%.").arg(number(total)));
    // Zero payouts count as places too: "100,0,0" is refused for two players.
    if (static_cast<int>(payouts.size()) > players)
        throw TableSpotError(
            QStringLiteral("%1 places are paid, but only %2 players sit at the table.")
                .arg(payouts.size())
                .arg(players));
}

} // namespace

bool TableSetup::headsUpChips() const {
    // Only the last two seats, SB and BB, matter; texts left in the four empty seats do not change
    // the answer.
    return players == kFewestWindowPlayers && stacks[kWindowSeats - 2].trimmed().isEmpty() &&
           stacks[kWindowSeats - 1].trimmed().isEmpty() && payouts.trimmed().isEmpty();
}

std::optional<int> tableSeat(int windowSeat, int players) {
    // With four players the first taken seat is 2, so window seat 3 is table seat 1 and window
    // seat 1 gives -1, an empty seat.
    const int seat = windowSeat - firstWindowSeat(players);
    if (windowSeat < 0 || windowSeat >= kWindowSeats || seat < 0)
        return std::nullopt;
    return seat;
}

std::vector<double> parsePayouts(const QString& text) {
    // A comma separates payouts here, unlike in a stack: "33,3" is two payouts, 33 and 3.
    static const QRegularExpression separators(QStringLiteral("[,;/\\s]+"));
    std::vector<double> payouts;
    QString plain = text.trimmed();
    // Dropping the percent signs lets the output of payoutsText() be read back.
    plain.remove(u'%');
    for (const QString& part : plain.split(separators, Qt::SkipEmptyParts)) {
        bool ok = false;
        const double payout = part.toDouble(&ok);
        if (!ok || !std::isfinite(payout))
            throw TableSpotError(
                QStringLiteral("The payouts are not percents of the prize pool: \"%1\".")
                    .arg(text.trimmed()));
        payouts.push_back(payout);
    }
    return payouts;
}

QString payoutsText(const std::vector<double>& payouts) {
    QStringList parts;
    for (double payout : payouts)
        parts << number(payout);
    return parts.join(u'/') + u'%';
}

void checkTableSetup(const TableSetup& setup) {
    // The count has to be checked before the loop, since seven players would make the first seat
    // index -1.
    if (setup.players < kFewestWindowPlayers || setup.players > kWindowSeats)
        throw TableSpotError(QStringLiteral("A table here has %1 to %2 players, not %3.")
                                 .arg(kFewestWindowPlayers)
                                 .arg(kWindowSeats)
                                 .arg(setup.players));
    for (int windowSeat = firstWindowSeat(setup.players); windowSeat < kWindowSeats; ++windowSeat)
        checkStack(setup.stacks[windowSeat], windowSeat);
    checkPayouts(parsePayouts(setup.payouts), setup.players);
}

TableSpot tableSpot(const TableSetup& setup, double typedStack, Ante ante) {
    checkTableSetup(setup);
    TableSpot spot;
    for (int windowSeat = firstWindowSeat(setup.players); windowSeat < kWindowSeats; ++windowSeat) {
        const QString& text = setup.stacks[windowSeat];
        // The dereference relies on checkTableSetup() having parsed this same text. With three
        // players, a typed stack of 10 and "7,5" in the SB alone, the stacks become 10, 7.5, 10.
        spot.stacks.push_back(text.trimmed().isEmpty() ? typedStack : *readNumber(text));
    }
    spot.ante = tableAnte(ante);
    spot.payouts = parsePayouts(setup.payouts);
    checkTableSpot(spot);
    return spot;
}

QString storedStacks(const std::array<QString, kWindowSeats>& stacks) {
    QStringList parts;
    for (const QString& stack : stacks)
        parts << stack.trimmed();
    return parts.join(u';');
}

std::optional<std::array<QString, kWindowSeats>> parseStoredStacks(const QString& text) {
    const QStringList parts = text.split(u';');
    // split() keeps empty parts, so six blank seats still give six parts. Any other count is
    // refused, which also keeps the indexing below in range; the texts themselves are not checked
    // here.
    if (parts.size() != kWindowSeats)
        return std::nullopt;
    std::array<QString, kWindowSeats> stacks;
    for (int seat = 0; seat < kWindowSeats; ++seat)
        stacks[seat] = parts[seat].trimmed();
    return stacks;
}

} // namespace rb::poker
