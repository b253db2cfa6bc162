#include "hands/HandRange.h"

#include <QStringList>

#include <optional>
#include <vector>

namespace rb {
namespace {

int rankOf(QChar c) {
    for (int r = 0; r < kRankCount; ++r) {
        if (QChar(kRankChars[r]) == c.toUpper())
            return r;
    }
    return -1;
}

// One hand pattern: two ranks (hi <= lo as indexes) and which kinds it names.
struct Pattern {
    int hi = -1;
    int lo = -1;
    bool suited = false;
    bool offsuit = false;
    bool pair() const { return hi == lo; }
};

std::optional<Pattern> readPattern(QStringView s) {
    if (s.size() < 2 || s.size() > 3)
        return std::nullopt;
    Pattern p{rankOf(s[0]), rankOf(s[1])};
    if (p.hi < 0 || p.lo < 0)
        return std::nullopt;
    if (p.hi > p.lo)
        std::swap(p.hi, p.lo);
    if (s.size() == 2) {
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

void addClasses(const Pattern& p, std::vector<int>& out) {
    if (p.pair())
        out.push_back(handIndex(p.hi, p.hi));
    if (p.suited)
        out.push_back(handIndex(p.hi, p.lo));
    if (p.offsuit)
        out.push_back(handIndex(p.lo, p.hi));
}

std::vector<int> expandPlus(const Pattern& p) {
    std::vector<int> out;
    if (p.pair()) {
        for (int r = p.hi; r >= 0; --r)
            addClasses(Pattern{r, r}, out);
        return out;
    }
    for (int lo = p.lo; lo > p.hi; --lo)
        addClasses(Pattern{p.hi, lo, p.suited, p.offsuit}, out);
    return out;
}

std::vector<int> expandSpan(const Pattern& a, const Pattern& b, QStringView span,
                            const QString& token) {
    const bool sameShape = a.pair() == b.pair() && a.suited == b.suited && a.offsuit == b.offsuit;
    if (!sameShape || (!a.pair() && a.hi != b.hi))
        throw RangeParseError(token, QStringLiteral("\"%1\" is not a span: its two hands must be "
                                                    "of one kind with the same first card")
                                         .arg(span));
    std::vector<int> out;
    if (a.pair()) {
        for (int r = std::min(a.hi, b.hi); r <= std::max(a.hi, b.hi); ++r)
            addClasses(Pattern{r, r}, out);
        return out;
    }
    for (int lo = std::min(a.lo, b.lo); lo <= std::max(a.lo, b.lo); ++lo)
        addClasses(Pattern{a.hi, lo, a.suited, a.offsuit}, out);
    return out;
}

Pattern patternOrThrow(QStringView s, const QString& token) {
    const std::optional<Pattern> p = readPattern(s);
    if (!p)
        throw RangeParseError(token, QStringLiteral("\"%1\" is not a hand").arg(s));
    return *p;
}

double readFrequency(QStringView s, const QString& token) {
    bool ok = false;
    const double f = s.toDouble(&ok);
    if (!ok || !(f > 0.0 && f <= 1.0))
        throw RangeParseError(token, QStringLiteral("the frequency must lie in (0, 1]"));
    return f;
}

} // namespace

std::vector<int> expandHandPattern(QStringView hands, const QString& token) {
    const qsizetype dash = hands.indexOf(u'-');
    if (dash >= 0)
        return expandSpan(patternOrThrow(hands.left(dash), token),
                          patternOrThrow(hands.mid(dash + 1), token), hands, token);
    if (hands.endsWith(u'+'))
        return expandPlus(patternOrThrow(hands.chopped(1), token));
    std::vector<int> out;
    addClasses(patternOrThrow(hands, token), out);
    return out;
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
    const std::optional<Pattern> p = readPattern(name);
    if (!p || (!p->pair() && p->suited == p->offsuit))
        return -1;
    std::vector<int> one;
    addClasses(*p, one);
    return one.front();
}

RangeWeights parseRange(const QString& text) {
    RangeWeights weights{};
    const QStringList tokens = text.split(u',', Qt::SkipEmptyParts);
    for (const QString& raw : tokens) {
        const QString token = raw.trimmed();
        if (token.isEmpty())
            continue;
        const qsizetype colon = token.indexOf(u':');
        const QStringView hands = QStringView(token).left(colon < 0 ? token.size() : colon);
        const double frequency =
            colon < 0 ? 1.0 : readFrequency(QStringView(token).mid(colon + 1), token);
        for (int index : expandHandPattern(hands, token)) {
            if (weights[index] > 0.0)
                throw RangeParseError(token, handName(index) + QStringLiteral(" is named twice"));
            weights[index] = frequency;
        }
    }
    return weights;
}

double comboCount(const RangeWeights& range) {
    double total = 0.0;
    for (int i = 0; i < kHandClassCount; ++i)
        total += range[i] * handCombos(i);
    return total;
}

} // namespace rb
