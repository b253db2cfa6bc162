#include "app/TableCaption.h"

#include "poker/TableSetup.h"

#include <QStringList>

namespace rbapp {
namespace {

using rb::poker::kWindowSeats;

struct TableWords {
    const char16_t* spot; // players, stacks, ante, payoffs
    const char16_t* chipEv;
    const char16_t* icm;      // payouts
    const char16_t* shoves;   // hero, share
    const char16_t* calls;    // hero, villain, share
    const char16_t* accuracy; // gain, target
    const char16_t* bb;
    const char16_t* pool;
    const char16_t* progress; // players, percent
    const char16_t* problems[5];
    const char16_t* antes[4];
};

constexpr TableWords kEnglish{
    u"Exact push/fold at a table of %1 players (%2 bb), %3, %4.",
    u"chip EV",
    u"ICM with payouts %1",
    u" Everyone before %1 folding, %1 shoves %2% of hands.",
    u" %1 calls a shove from %2, everyone else before it folding, with %3% of hands.",
    u" Accuracy: no player gains more than %1 by changing strategy (target %2).",
    u"bb",
    u"% of the prize pool",
    u"Solving the table of %1 players: %2% done.",
    {u"HERO %1 is an empty seat at a table of %2 players: choose HERO among %3.",
     u"Villian %1 is an empty seat at a table of %2 players: choose Villian among %3.",
     u"Call shows HERO's call of a shove from a Villian before it: %1 does not act before %2.",
     u"The big blind never shoves first: folded to, it has won. Choose HERO among %1 for Push, "
     u"or press Call.",
     u"HERO %1 is all in with its blind and ante and has nothing to decide."},
    {u"no ante", u"ante 10% of the big blind from each player",
     u"ante 12.5% of the big blind from each player", u"big-blind ante of 1 bb"}};

constexpr TableWords kRussian{
    u"Точный пуш/фолд за столом на %1 игроков (%2 bb), %3, %4.",
    u"chip EV",
    u"ICM с выплатами %1",
    u" Когда все до %1 сбросили, %1 пушит %2% рук.",
    u" %1 коллирует пуш %2, когда остальные до него сбросили, с %3% рук.",
    u" Точность: ни один игрок не выигрывает больше %1, меняя стратегию (цель %2).",
    u"bb",
    u"% призового фонда",
    u"Решается стол на %1 игроков: готово %2%.",
    {u"HERO %1 — пустое место за столом на %2 игроков: выберите HERO среди %3.",
     u"Villian %1 — пустое место за столом на %2 игроков: выберите Villian среди %3.",
     u"Call показывает колл HERO на пуш Villian, который ходит раньше: %1 ходит не раньше %2.",
     u"Большой блайнд не пушит первым: если все сбросили, он уже выиграл. Для Push выберите HERO "
     u"среди %1 или нажмите Call.",
     u"HERO %1 олл-ин уже с блайндом и анте, ему нечего решать."},
    {u"без анте", u"анте 10% большого блайнда с каждого игрока",
     u"анте 12.5% большого блайнда с каждого игрока", u"анте большого блайнда 1 bb"}};

const TableWords& words(NoteLanguage language) {
    return language == NoteLanguage::Russian ? kRussian : kEnglish;
}

QString text(const char16_t* words) {
    return QString::fromUtf16(words);
}

QString number(double value, int decimals) {
    return QString::number(value, 'f', decimals);
}

QString stacksText(const rb::poker::TableSpot& spot) {
    QStringList parts;
    for (int seat = 0; seat < spot.players(); ++seat)
        parts << rb::poker::seatName(seat, spot.players()) + u' ' +
                     QString::number(spot.stacks[seat], 'g', 4);
    return parts.join(QStringLiteral(", "));
}

QString seatsText(int firstSeat) {
    QStringList names;
    for (int seat = firstSeat; seat < kWindowSeats; ++seat)
        names << rb::poker::seatName(seat, kWindowSeats);
    return names.join(QStringLiteral(", "));
}

// The gain in bb, or in percent of the prize pool with payouts.
QString gainText(double gain, bool icm, const TableWords& w) {
    return icm ? number(gain * 100.0, 3) + text(w.pool) : number(gain, 3) + u' ' + text(w.bb);
}

} // namespace

QString tableCaption(const rb::poker::TableSolution& solution, int node, rb::poker::Ante ante,
                     NoteLanguage language) {
    const TableWords& w = words(language);
    const rb::poker::TableSpot& spot = solution.spot;
    const int players = spot.players();
    const QString payoffs =
        spot.icm() ? text(w.icm).arg(rb::poker::payoutsText(spot.payouts)) : text(w.chipEv);
    QString caption = text(w.spot).arg(QString::number(players), stacksText(spot),
                                       text(w.antes[int(ante)]), payoffs);
    const rb::poker::TableNode& decision = solution.nodes[node];
    const QString share = number(solution.share(node) * 100.0, 1);
    const QString hero = rb::poker::seatName(decision.seat, players);
    if (decision.opens())
        caption += text(w.shoves).arg(hero, share);
    else
        caption += text(w.calls).arg(hero, rb::poker::seatName(decision.shover, players), share);
    caption += text(w.accuracy)
                   .arg(gainText(solution.accuracy, spot.icm(), w),
                        gainText(solution.target, spot.icm(), w));
    return caption;
}

QString tableProgress(int players, double done, NoteLanguage language) {
    return text(words(language).progress).arg(players).arg(qRound(done * 100.0));
}

QString seatProblemText(SeatProblem problem, int hero, int villain, int players,
                        NoteLanguage language) {
    const QString pattern = text(words(language).problems[int(problem)]);
    const QString heroName = rb::poker::seatName(hero, kWindowSeats);
    const QString villainName = rb::poker::seatName(villain, kWindowSeats);
    const int first = rb::poker::firstWindowSeat(players);
    switch (problem) {
    case SeatProblem::HeroNotSeated:
        return pattern.arg(heroName).arg(players).arg(seatsText(first));
    case SeatProblem::VillainNotSeated:
        return pattern.arg(villainName).arg(players).arg(seatsText(first));
    case SeatProblem::VillainNotBefore:
        return pattern.arg(villainName, heroName);
    case SeatProblem::BigBlindOpens: {
        QStringList openers;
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
    const QString sign = margin >= 0 ? QStringLiteral("+") : QString();
    return QStringLiteral("%1: %2 %3%, %4%5 over folding")
        .arg(hand, action, QString::number(qRound(frequency * 100.0)), sign, gain);
}

} // namespace rbapp
