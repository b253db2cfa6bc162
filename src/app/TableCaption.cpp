/*
 * Writes the sentences that go with a solved push/fold table: its caption, the progress of
 * solving, why the chosen seats give no chart, and what a hand gains over folding. All but the
 * last pick a set of patterns by language and fill in its numbered places. Nothing is kept between
 * calls. The caption names seats by the table's real number of players, while the seat problems
 * name them by the window's full row of seats.
 */
#include "app/TableCaption.h"

#include "poker/TableSetup.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <functional>

namespace rbapp {
namespace {

using rb::poker::kWindowSeats;

// The sets below are filled by position and nearly all fields have one type, so two swapped lines
// would still compile and show the wrong sentence. A pattern may repeat or reorder its places, but
// both languages must give each number the same meaning.
struct TableWords {
    const char16_t* spot;      // players, stacks, ante, payoffs
    const char16_t* sameStack; // bb
    const char16_t* chipEv;
    const char16_t* icm;      // payouts
    const char16_t* shoves;   // hero, share
    const char16_t* calls;    // hero, villain, share
    const char16_t* accuracy; // gain, target
    const char16_t* bb;
    const char16_t* pool;
    const char16_t* progress; // players, percent
    // Indexed by the value of SeatProblem, as antes is by Ante: the order of the texts must follow
    // the enumerators in both languages.
    const char16_t* problems[5];
    const char16_t* antes[4];
};

constexpr TableWords kEnglish{
    u"Table of %1 players, %2, %3, %4.",
    u"%1 bb each",
    u"chip EV",
    u"ICM %1",
    u" Folded to %1, it shoves %2% of hands.",
    u" %1 calls a shove from %2, the others folding, with %3% of hands.",
    u" Accuracy: no player gains over %1 by deviating (target %2).",
    u"bb",
    u"% of the pool",
    u"Solving the table of %1 players: %2% done.",
    {u"HERO %1 is an empty seat at a table of %2 players: choose HERO among %3.",
     u"Villian %1 is an empty seat at a table of %2 players: choose Villian among %3.",
     u"Call shows HERO's call of a shove from a Villian before it: %1 does not act before %2.",
     u"The big blind never shoves first: folded to, it has won. Choose HERO among %1 for Push, "
     u"or press Call.",
     u"HERO %1 is all in with its blind and ante and has nothing to decide."},
    {u"no ante", u"ante 0.1 bb each", u"ante 0.125 bb each", u"big-blind ante 1 bb"}};

// The shove sentence names the hero twice; arg() fills every %1 with the same value, so the
// callers need not know.
constexpr TableWords kRussian{
    u"Стол на %1 игроков, %2, %3, %4.",
    u"у всех по %1 bb",
    u"chip EV",
    u"ICM %1",
    u" Все до %1 сбросили: %1 пушит %2% рук.",
    u" %1 коллирует пуш %2, остальные сбросили: %3% рук.",
    u" Точность: никто не выиграет больше %1, меняя стратегию (цель %2).",
    u"bb",
    u"% фонда",
    u"Решается стол на %1 игроков: готово %2%.",
    {u"HERO %1 — пустое место за столом на %2 игроков: выберите HERO среди %3.",
     u"Villian %1 — пустое место за столом на %2 игроков: выберите Villian среди %3.",
     u"Call показывает колл HERO на пуш Villian, который ходит раньше: %1 ходит не раньше %2.",
     u"Большой блайнд не пушит первым: если все сбросили, он уже выиграл. Для Push выберите HERO "
     u"среди %1 или нажмите Call.",
     u"HERO %1 олл-ин уже с блайндом и анте, ему нечего решать."},
    {u"без анте", u"анте 0.1 bb с каждого", u"анте 0.125 bb с каждого", u"анте ББ 1 bb"}};

const TableWords& words(NoteLanguage language) {
    return language == NoteLanguage::Russian ? kRussian : kEnglish;
}

QString text(const char16_t* words) {
    return QString::fromUtf16(words);
}

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

// "10 bb each" when every stack is the same, else each seat's stack.
QString stacksText(const rb::poker::TableSpot& spot, const TableWords& w) {
    const auto& stacks = spot.stacks;
    // Looks for two neighbours that differ; finding none means that all stacks are equal. front()
    // needs at least one seat.
    if (std::adjacent_find(stacks.begin(), stacks.end(), std::not_equal_to<>()) == stacks.end())
        return text(w.sameStack).arg(QString::number(stacks.front(), 'g', 4));
    QStringList parts;
    for (int seat = 0; seat < spot.players(); ++seat)
        parts << rb::poker::seatName(seat, spot.players()) + u' ' +
                     QString::number(spot.stacks[seat], 'g', 4);
    return parts.join(QStringLiteral(", ")) + QStringLiteral(" bb");
}

QString seatsText(int firstSeat) {
    QStringList names;
    for (int seat = firstSeat; seat < kWindowSeats; ++seat)
        names << rb::poker::seatName(seat, kWindowSeats);
    return names.join(QStringLiteral(", "));
}

// The caption says no player gains over this: rounded up to the digits
// shown, so that a gain of 0.00003 bb reads 0.0001, not 0.0000 (which would
// claim no gain at all). A millionth of the last digit is taken for the
// rounding of the product, not for a gain.
QString boundText(double value, int decimals) {
    const double scale = std::pow(10.0, decimals);
    // With four decimals 0.00123 becomes 12.3, is raised to 13 and reads 0.0013. For a gain of 0
    // the small allowance makes ceil() give minus zero; max() then returns its first argument, a
    // plain 0.
    return number(std::max(0.0, std::ceil(value * scale - 1e-6)) / scale, decimals);
}

// The gain in bb, or in percent of the prize pool with payouts; the
// target only as a number in the same unit, which the gain has just named.
QString gainText(double gain, bool icm, const TableWords& w) {
    // With payouts the gain is a fraction of the pool: 0.000123 is 0.0123 percent and reads
    // "0.013% of the pool", again rounded up.
    return icm ? boundText(gain * 100.0, 3) + text(w.pool) : boundText(gain, 4) + u' ' + text(w.bb);
}
QString targetText(double target, bool icm) {
    // The target is a setting and not a bound on the result, so it is rounded to the nearest
    // digit: 0.0005 of the pool reads "0.050%".
    return icm ? number(target * 100.0, 3) + u'%' : number(target, 3);
}

} // namespace

QString tableCaption(const rb::poker::TableSolution& solution, int node, rb::poker::Ante ante,
                     NoteLanguage language) {
    const TableWords& w = words(language);
    const rb::poker::TableSpot& spot = solution.spot;
    const int players = spot.players();
    const QString payoffs =
        spot.icm() ? text(w.icm).arg(rb::poker::payoutsText(spot.payouts)) : text(w.chipEv);
    // One arg() call with all the values fills the places in a single pass, so a percent sign
    // inside an inserted text is never taken for a place. The accuracy sentence below needs this
    // too, as its gain may hold one.
    QString caption = text(w.spot).arg(QString::number(players), stacksText(spot, w),
                                       text(w.antes[int(ante)]), payoffs);
    // node must be a valid index into the solution's nodes; it is not checked here.
    const rb::poker::TableNode& decision = solution.nodes[node];
    const QString share = number(solution.share(node) * 100.0, 1);
    const QString hero = rb::poker::seatName(decision.seat, players);
    // Only a decision that does not open answers a shove, so shover is read in the other branch
    // alone.
    if (decision.opens())
        caption += text(w.shoves).arg(hero, share);
    else
        caption += text(w.calls).arg(hero, rb::poker::seatName(decision.shover, players), share);
    // The accuracy belongs to the whole solution, so this sentence is the same for every node of a
    // table.
    caption += text(w.accuracy)
                   .arg(gainText(solution.accuracy, spot.icm(), w),
                        targetText(solution.target, spot.icm()));
    return caption;
}

QString tableProgress(int players, double done, NoteLanguage language) {
    // Rounded to the nearest percent, so 0.996 already reads 100.
    return text(words(language).progress).arg(players).arg(qRound(done * 100.0));
}

QString seatProblemText(SeatProblem problem, int hero, int villain, int players,
                        NoteLanguage language) {
    const QString pattern = text(words(language).problems[int(problem)]);
    const QString heroName = rb::poker::seatName(hero, kWindowSeats);
    const QString villainName = rb::poker::seatName(villain, kWindowSeats);
    // The occupied seats are the last ones of the window's row, from this seat to the big blind.
    const int first = rb::poker::firstWindowSeat(players);
    switch (problem) {
    case SeatProblem::HeroNotSeated:
        return pattern.arg(heroName).arg(players).arg(seatsText(first));
    case SeatProblem::VillainNotSeated:
        return pattern.arg(villainName).arg(players).arg(seatsText(first));
    case SeatProblem::VillainNotBefore:
        // The villain comes first here, unlike in the header's order of parameters: the sentence
        // says that %1 does not act before %2.
        return pattern.arg(villainName, heroName);
    case SeatProblem::BigBlindOpens: {
        QStringList openers;
        // Stops one seat short of the end: the last seat is the big blind, which the message
        // itself rules out.
        for (int seat = first; seat < kWindowSeats - 1; ++seat)
            openers << rb::poker::seatName(seat, kWindowSeats);
        return pattern.arg(openers.join(QStringLiteral(", ")));
    }
    case SeatProblem::NothingToDecide:
        return pattern.arg(heroName);
    }
    return {};
}

QString tableMarginText(const QString& hand, bool opens, double frequency, double margin,
                        bool icm) {
    const QString action = opens ? QStringLiteral("shove") : QStringLiteral("call");
    const QString gain =
        icm ? QStringLiteral("%1% of the prize pool").arg(margin * 100.0, 0, 'f', 3)
            : QStringLiteral("%1 bb").arg(margin, 0, 'f', 2);
    // A negative number brings its own minus, so only zero and gains get a sign here. A shove
    // always made with a margin of 0.237 bb reads "shove 100%, +0.24 bb over folding".
    const QString sign = margin >= 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("%1: %2 %3%, %4%5 over folding")
        .arg(hand, action, QString::number(qRound(frequency * 100.0)), sign, gain);
}

} // namespace rbapp
