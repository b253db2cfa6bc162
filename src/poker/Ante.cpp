#include "poker/Ante.h"

#include <QStringList>

#include <algorithm>

namespace rb::poker {
namespace {

constexpr double kSmallBlind = 0.5;
constexpr double kBigBlind = 1.0;

// anteRule() indexes the table by the enumeration.
constexpr bool rulesInEnumerationOrder() {
    for (std::size_t i = 0; i < kAnteRules.size(); ++i) {
        if (static_cast<std::size_t>(kAnteRules[i].ante) != i)
            return false;
    }
    return true;
}
static_assert(rulesInEnumerationOrder());

double stackInBigBlinds(int stack) {
    return stack / 10.0;
}

} // namespace

const AnteRule& anteRule(Ante ante) {
    return kAnteRules[static_cast<std::size_t>(ante)];
}

QString anteName(Ante ante) {
    return QString::fromLatin1(anteRule(ante).name);
}

std::optional<Ante> anteByName(QStringView name) {
    for (const AnteRule& rule : kAnteRules) {
        const QString full = QString::fromLatin1(rule.name);
        if (name == full || (full.endsWith(u'%') && name == full.chopped(1)))
            return rule.ante;
    }
    return std::nullopt;
}

QString anteNames() {
    QStringList names;
    for (const AnteRule& rule : kAnteRules)
        names << QString::fromLatin1(rule.name);
    return names.join(QStringLiteral(", "));
}

double smallBlindPosts(Ante ante, int stack) {
    return std::min(stackInBigBlinds(stack), kSmallBlind + anteRule(ante).each);
}

double bigBlindPosts(Ante ante, int stack) {
    const AnteRule& rule = anteRule(ante);
    return std::min(stackInBigBlinds(stack), kBigBlind + rule.each + rule.bigBlindOnly);
}

CalledShove calledShove(Ante ante, int stack) {
    const AnteRule& rule = anteRule(ante);
    const double bb = stackInBigBlinds(stack);
    const double smallBlindAnte = rule.each;
    const double bigBlindAnte = rule.each + rule.bigBlindOnly;
    const bool bigBlindAllInByPosting = bb < kBigBlind + bigBlindAnte;
    // The big blind's ante beyond the small blind's takes as much off the big
    // blind's live chips, and as much of the shove is given back. Exactly 0
    // with an ante from each player, so that the whole stack is risked to
    // the last bit.
    const double unmatchedAnte = bigBlindAllInByPosting ? 0.0 : bigBlindAnte - smallBlindAnte;
    const double risked = bb - unmatchedAnte;
    return {risked, 2 * risked + unmatchedAnte};
}

} // namespace rb::poker
