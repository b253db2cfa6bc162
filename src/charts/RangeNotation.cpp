/*
 * Converts between range text and one weight per hand class. For reading, the text is cut into
 * tokens that remember their place, GroupedReader strips the weight group brackets and holds the
 * open group's weight, readHands() settles the weight and tells a single combination from a
 * pattern, and RangeReader collects the results and refuses overlaps. finish() has to come after
 * the last token, because only then can an unclosed group be noticed and the combination sums be
 * divided. Writing goes the other way, joining neighbouring hands of equal weight into runs.
 */
#include "charts/RangeNotation.h"

#include <QLocale>
#include <QSet>
#include <QStringList>

#include <array>
#include <optional>
#include <vector>

namespace rb {
namespace {

// A position here is the suit's part of a card id. Results depend on which suits are equal, not on
// their order.
constexpr char kSuitChars[] = "shdc";

struct Token {
    QString text;
    qsizetype offset;
    int number;
};

bool isSeparator(QChar c) {
    return c == u',' || c.isSpace();
}

// Runs of separators give no empty tokens: "AA, KK" yields "AA" at offset 0 as number 1 and "KK"
// at offset 4 as number 2.
std::vector<Token> splitTokens(QStringView text) {
    std::vector<Token> tokens;
    qsizetype start = -1;
    // Goes one step past the last character, so that a token reaching the end of the text is
    // closed like the others. The size test comes first and keeps text[i] in bounds.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || isSeparator(text[i]);
        if (!end && start < 0)
            start = i;
        if (end && start >= 0) {
            tokens.push_back(
                {text.mid(start, i - start).toString(), start, int(tokens.size()) + 1});
            start = -1;
        }
    }
    return tokens;
}

[[noreturn]] void fail(const Token& token, const QString& reason) {
    throw RangeTextError(reason, token.text, token.offset, token.number);
}

int rankIndex(QChar c) {
    for (int r = 0; r < kRankCount; ++r) {
        if (QChar(kRankChars[r]) == c.toUpper())
            return r;
    }
    return -1;
}

int suitIndex(QChar c) {
    for (int s = 0; s < 4; ++s) {
        if (QChar(kSuitChars[s]) == c.toLower())
            return s;
    }
    return -1;
}

// A weight after a colon or inside "[...]": a fraction up to 1, else a
// percentage; "%" makes it a percentage whatever its size.
double readWeight(QStringView text, bool percentOnly, const Token& token) {
    const bool percentSign = text.endsWith(u'%');
    bool ok = false;
    const double value = (percentSign ? text.chopped(1) : text).toDouble(&ok);
    if (!ok || text.isEmpty())
        fail(token,
             QStringLiteral("\"%1\": the weight \"%2\" is not a number").arg(token.text, text));
    // After a colon, "0.5" and "50" both give 0.5, while "1" is full weight and "1%" is 0.01.
    // Inside a group bracket, where percentOnly is set, "1" is 0.01 as well.
    const bool percent = percentOnly || percentSign || value > 1.0;
    const double weight = percent ? value / 100.0 : value;
    // Written as a negated range test so that NaN, for which both comparisons are false, is
    // refused too.
    if (!(weight >= 0.0 && weight <= 1.0))
        fail(
            token,
            QStringLiteral("\"%1\": the frequency must lie in 0..1 (or 0..100 %)").arg(token.text));
    return weight;
}

struct Combo {
    int hand;  // class index
    int cards; // both cards, lower id first, as one key
};

// Returns nothing for text that is not rank, suit, rank, suit, which leaves it to be tried as a
// pattern. Only a well-formed pair of identical cards is an error here.
std::optional<Combo> readCombo(QStringView s, const Token& token) {
    if (s.size() != 4)
        return std::nullopt;
    const int r1 = rankIndex(s[0]), s1 = suitIndex(s[1]), r2 = rankIndex(s[2]),
              s2 = suitIndex(s[3]);
    if (r1 < 0 || s1 < 0 || r2 < 0 || s2 < 0)
        return std::nullopt;
    const int card1 = r1 * 4 + s1, card2 = r2 * 4 + s2;
    if (card1 == card2)
        fail(token, QStringLiteral("\"%1\" is not a hand: it holds one card twice").arg(s));
    // A lower rank index is the higher card. The class index takes (hi, lo) for suited hands and
    // (lo, hi) for offsuit ones, the convention formatRangeText() follows too.
    const int hi = std::min(r1, r2), lo = std::max(r1, r2);
    const int hand = hi == lo   ? handIndex(hi, hi)
                     : s1 == s2 ? handIndex(hi, lo)
                                : handIndex(lo, hi);
    // Sorting the two ids makes the key independent of the order typed: rank index 0 with 's' is
    // card 0, rank index 1 with 'h' is card 5, and both spellings give 0 * 64 + 5 = 5. The factor
    // only has to exceed the largest card id.
    return Combo{hand, std::min(card1, card2) * 64 + std::max(card1, card2)};
}

// What has been read so far, and the checks that every hand is named once.
class RangeReader {
public:
    void addClasses(const std::vector<int>& hands, double weight, const Token& token) {
        for (int hand : hands) {
            // A sum of 0 or more means that some combination of this class was read, even one of
            // weight 0, so the whole class may no longer be named.
            if (named_[size_t(hand)] || comboSums_[size_t(hand)] >= 0.0)
                fail(token, QStringLiteral("\"%1\" names %2 a second time")
                                .arg(token.text, handName(hand)));
            named_[size_t(hand)] = true;
            weights_[size_t(hand)] = weight;
        }
    }

    void addCombo(const Combo& combo, QStringView text, double weight, const Token& token) {
        // Clashes with the whole class as well as with the same two cards. The message then names
        // the class in the first case and the typed combination in the second.
        if (named_[size_t(combo.hand)] || combos_.contains(combo.cards))
            fail(token, QStringLiteral("\"%1\" names %2 a second time")
                            .arg(token.text, named_[size_t(combo.hand)] ? handName(combo.hand)
                                                                        : text.toString()));
        combos_.insert(combo.cards);
        double& sum = comboSums_[size_t(combo.hand)];
        // Lifts the -1 marker to 0 before the first weight is added: two combinations at 0.5 go
        // from -1 to 0.5 to 1.
        sum = std::max(sum, 0.0) + weight;
    }

    // A class given by combinations gets their average over the whole class, with the unnamed ones
    // counting as 0: in a class of 4 combinations, one at 1 and one at 0.5 give 1.5 / 4 = 0.375.
    RangeWeights weights() const {
        RangeWeights out = weights_;
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            // Summed first and divided once, so that every combination of
            // a class at full weight gives exactly 1.
            if (comboSums_[size_t(hand)] >= 0.0)
                out[size_t(hand)] = comboSums_[size_t(hand)] / handCombos(hand);
        }
        return out;
    }

private:
    RangeWeights weights_{};
    std::array<bool, kHandClassCount> named_{};
    // Starts at -1, not 0, because 0 is a valid sum for combinations named with weight 0.
    std::array<double, kHandClassCount> comboSums_ = [] {
        std::array<double, kHandClassCount> sums;
        sums.fill(-1.0);
        return sums;
    }();
    QSet<int> combos_;
};

// The hands part of one token, with its weight.
void readHands(QStringView hands, std::optional<double> groupWeight, const Token& token,
               RangeReader& reader) {
    // Lets a bracket stand as a token of its own, as in "[50] AA [/50]", where nothing is left
    // once the bracket is stripped.
    if (hands.isEmpty())
        return;
    const qsizetype colon = hands.indexOf(u':');
    const QStringView pattern = colon < 0 ? hands : hands.left(colon);
    if (colon >= 0 && groupWeight)
        fail(
            token,
            QStringLiteral("\"%1\" has a weight of its own inside a weight group").arg(token.text));
    const double weight =
        colon >= 0 ? readWeight(hands.mid(colon + 1), false, token) : groupWeight.value_or(1.0);
    if (pattern.isEmpty())
        fail(token, QStringLiteral("\"%1\" is not a hand").arg(token.text));
    // Tried before the patterns. "AKs+" also has four characters, but 'K' is no suit, so it goes
    // on to expandHandPattern().
    if (const std::optional<Combo> combo = readCombo(pattern, token)) {
        reader.addCombo(*combo, pattern, weight, token);
        return;
    }
    // The pattern error is thrown again as a RangeTextError, which adds the token's offset and
    // number.
    try {
        reader.addClasses(expandHandPattern(pattern, token.text), weight, token);
    } catch (const RangeParseError& e) {
        fail(token, e.reason());
    }
}

// Reads the tokens, opening and closing "[w]...[/w]" weight groups around them.
class GroupedReader {
public:
    // One token may open a group, name hands and close the group, handled in that order. In
    // "[50]AA,KK[/50]" the first token opens the group and reads AA at 0.5; the second reads KK
    // while the group is still set and only then resets it.
    void read(const Token& token) {
        QStringView rest = token.text;
        if (rest.startsWith(u'[') && !rest.startsWith(u"[/"))
            rest = openGroup(rest, token);
        bool closes = false;
        const qsizetype close = rest.indexOf(u"[/");
        if (close >= 0) {
            if (!group_ || !rest.endsWith(u']'))
                fail(token, QStringLiteral("\"%1\" closes no weight group").arg(token.text));
            closes = true;
            rest = rest.left(close);
        }
        readHands(rest, group_, token, reader_);
        if (closes)
            group_.reset();
    }

    RangeWeights finish() const {
        // opening_ is assigned together with group_, so it holds a token whenever a group is open.
        // The error points at the opening, not at the end of the text.
        if (group_)
            fail(*opening_, QStringLiteral("\"%1\" opens a weight group that is never closed")
                                .arg(opening_->text));
        return reader_.weights();
    }

private:
    QStringView openGroup(QStringView text, const Token& token) {
        const qsizetype end = text.indexOf(u']');
        if (end < 0)
            fail(token, QStringLiteral("\"%1\" is not a hand").arg(token.text));
        if (group_)
            fail(token,
                 QStringLiteral("\"%1\" opens a weight group inside another").arg(token.text));
        group_ = readWeight(text.mid(1, end - 1), true, token);
        // Kept as a copy, since the token list is gone by the time finish() may report it.
        opening_ = token;
        // For "[50]AA" the bracket ends at index 3, so the weight is "50" and "AA" is returned.
        return text.mid(end + 1);
    }

    RangeReader reader_;
    std::optional<double> group_;
    std::optional<Token> opening_;
};

// ---- writing ----

QString weightSuffix(double weight) {
    // Full weight is what a hand without a colon gets on reading, so it needs no suffix.
    if (weight == 1.0)
        return {};
    return u':' + QString::number(weight, 'g', QLocale::FloatingPointShortest);
}

// The runs of equal weight along one line of the grid: the pairs, or the
// suited or offsuit hands of one first card. `top` says whether the line's
// first hand is its highest, so that a run from there is written with "+".
void appendRuns(const RangeWeights& range, const std::vector<int>& line, QStringList& out) {
    // Weights 1, 1, 0, 0.5, 0.5 along a line give the second hand's name with "+", nothing for the
    // zero, and then the fourth and fifth names joined by "-" with ":0.5". Weights are compared
    // exactly, so values that differ by a rounding error start separate runs.
    size_t first = 0;
    while (first < line.size()) {
        const double weight = range[size_t(line[first])];
        size_t last = first;
        while (last + 1 < line.size() && range[size_t(line[last + 1])] == weight)
            ++last;
        if (weight > 0.0) {
            const QString low = handName(line[last]);
            const QString token = first == last ? low
                                  : first == 0  ? low + u'+'
                                                : handName(line[first]) + u'-' + low;
            out << token + weightSuffix(weight);
        }
        first = last + 1;
    }
}

} // namespace

// The offset counts from 0 and is shown from 1, while the number already starts at 1. The message
// is filled in last, so that a "%" and digit quoted from the text is not taken for a placeholder.
QString RangeTextError::withPlace() const {
    return QStringLiteral("character %1 (hand %2): %3")
        .arg(offset_ + 1)
        .arg(number_)
        .arg(message());
}

RangeWeights parseRangeText(QStringView text) {
    GroupedReader reader;
    for (const Token& token : splitTokens(text))
        reader.read(token);
    return reader.finish();
}

// Writes pairs first, then the suited and then the offsuit lines, each from the highest first card
// down. parseRangeText() splits only at commas and whitespace, so a separator meant to be read
// back must consist of those.
QString formatRangeText(const RangeWeights& range, QStringView separator) {
    QStringList tokens;
    std::vector<int> pairs;
    for (int r = 0; r < kRankCount; ++r)
        pairs.push_back(handIndex(r, r));
    appendRuns(range, pairs, tokens);
    for (const bool suited : {true, false}) {
        // Stops before the last rank, which has no lower card to go with it.
        for (int hi = 0; hi + 1 < kRankCount; ++hi) {
            std::vector<int> line;
            for (int lo = hi + 1; lo < kRankCount; ++lo)
                line.push_back(suited ? handIndex(hi, lo) : handIndex(lo, hi));
            appendRuns(range, line, tokens);
        }
    }
    return tokens.join(separator);
}

} // namespace rb
