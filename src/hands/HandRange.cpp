/*
 * Translates between written hands and positions in the 13 by 13 class grid. Letters become rows
 * first, readTwoRanks orders them and settles suitedness, and handIndexByName turns that into one
 * cell; handName goes the other way. The side of the diagonal alone decides a class's kind, and so
 * its number of combinations.
 */
#include "hands/HandRange.h"

#include <algorithm>

namespace rb {

int rankRowOfLetter(QChar letter) {
    const char* end = kRankChars + kRankCount;
    // The end leaves out the array's closing zero: a character outside Latin-1 converts to zero
    // and would otherwise be found as row 13.
    const char* found = std::find(kRankChars, end, letter.toUpper().toLatin1());
    return found == end ? -1 : int(found - kRankChars);
}

int suitOfLetter(QChar letter) {
    const char* end = kSuitChars + kSuitCount;
    const char* found = std::find(kSuitChars, end, letter.toLower().toLatin1());
    return found == end ? -1 : int(found - kSuitChars);
}

std::optional<TwoRanks> readTwoRanks(QStringView s) {
    if (s.size() < 2 || s.size() > 3)
        return std::nullopt;
    TwoRanks p{rankRowOfLetter(s[0]), rankRowOfLetter(s[1])};
    if (p.high < 0 || p.low < 0)
        return std::nullopt;
    // "KAs" reads as rows 1 and 0 and is swapped to 0 and 1, so both spellings give the same hand.
    if (p.high > p.low)
        std::swap(p.high, p.low);
    if (s.size() == 2) {
        // Two different ranks set both flags, a pair neither.
        p.suited = p.offsuit = !p.pair();
        return p;
    }
    if (p.pair())
        return std::nullopt;
    if (s[2].toLower() == u's')
        p.suited = true;
    else if (s[2].toLower() == u'o')
        p.offsuit = true;
    else
        return std::nullopt;
    return p;
}

HandKind handKind(int index) {
    const int row = handRow(index), col = handCol(index);
    if (row == col)
        return HandKind::Pair;
    return col > row ? HandKind::Suited : HandKind::Offsuit;
}

int handCombos(int index) {
    switch (handKind(index)) {
    case HandKind::Pair:
        return 6;
    case HandKind::Suited:
        return 4;
    case HandKind::Offsuit:
        return 12;
    }
    return 0;
}

QString handName(int index) {
    const int row = handRow(index), col = handCol(index);
    QString name;
    name += QChar(kRankChars[std::min(row, col)]);
    name += QChar(kRankChars[std::max(row, col)]);
    if (row != col)
        name += col > row ? u's' : u'o';
    return name;
}

int handIndexByName(QStringView name) {
    const std::optional<TwoRanks> p = readTwoRanks(name);
    // "AK" has both flags set and names two classes, so it has no single index.
    if (!p || (!p->pair() && p->suited == p->offsuit))
        return -1;
    if (p->pair())
        return handIndex(p->high, p->high);
    return p->suited ? handIndex(p->high, p->low) : handIndex(p->low, p->high);
}

double comboCount(const RangeWeights& range) {
    double total = 0.0;
    // With every weight at 1 this adds 13 * 6 + 78 * 4 + 78 * 12 = 1326.
    for (int i = 0; i < kHandClassCount; ++i)
        total += range[i] * handCombos(i);
    return total;
}

} // namespace rb
