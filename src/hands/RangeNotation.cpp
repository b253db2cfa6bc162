#include "hands/RangeNotation.h"

#include "hands/Combos.h"

#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace rb {
namespace {

// A token is a view into the text being read, which outlives the reading.
struct Token {
    QStringView text;
    qsizetype offset;
    int number;
};

bool isSeparator(QChar c) {
    return c == u',' || c.isSpace();
}

std::vector<Token> splitTokens(QStringView text) {
    std::vector<Token> tokens;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool end = i == text.size() || isSeparator(text[i]);
        if (!end && start < 0)
            start = i;
        if (end && start >= 0) {
            tokens.push_back({text.mid(start, i - start), start, int(tokens.size()) + 1});
            start = -1;
        }
    }
    return tokens;
}

[[noreturn]] void fail(const Token& token, const QString& reason) {
    throw RangeTextError(reason, token.text.toString(), token.offset, token.number);
}

// No hand, span or weight is this long; a longer token (a pasted file
// without separators) is named by its start, so that a message stays a line.
constexpr qsizetype kLongestQuoted = 40;
constexpr qsizetype kQuotedStart = 32;

QString quoted(QStringView text) {
    return text.size() > kLongestQuoted ? text.left(kQuotedStart).toString() + QStringLiteral("...")
                                        : text.toString();
}

QString quoted(const Token& token) {
    return quoted(token.text);
}

// ---- hands ----

void addClasses(const TwoRanks& p, std::vector<int>& out) {
    if (p.pair())
        out.push_back(handIndex(p.high, p.high));
    if (p.suited)
        out.push_back(handIndex(p.high, p.low));
    if (p.offsuit)
        out.push_back(handIndex(p.low, p.high));
}

TwoRanks twoRanksOrFail(QStringView s, const Token& token) {
    const std::optional<TwoRanks> p = readTwoRanks(s);
    if (!p)
        fail(token, QStringLiteral("\"%1\" is not a hand").arg(s));
    return *p;
}

// "22+" every pair from 22 up; "A2s+" the second card up to one below the
// first.
std::vector<int> plusClasses(const TwoRanks& p) {
    std::vector<int> out;
    if (p.pair()) {
        for (int r = p.high; r >= 0; --r)
            addClasses(TwoRanks{r, r}, out);
        return out;
    }
    for (int low = p.low; low > p.high; --low)
        addClasses(TwoRanks{p.high, low, p.suited, p.offsuit}, out);
    return out;
}

// "99-66", "K9s-K6s": the hands between two of one kind with the same
// first card, both ends included.
std::vector<int> spanClasses(const TwoRanks& a, const TwoRanks& b, QStringView span,
                             const Token& token) {
    const bool sameShape = a.pair() == b.pair() && a.suited == b.suited && a.offsuit == b.offsuit;
    if (!sameShape || (!a.pair() && a.high != b.high))
        fail(token, QStringLiteral("\"%1\" is not a span: its two hands must be of one kind with "
                                   "the same first card")
                        .arg(span));
    std::vector<int> out;
    if (a.pair()) {
        for (int r = std::min(a.high, b.high); r <= std::max(a.high, b.high); ++r)
            addClasses(TwoRanks{r, r}, out);
        return out;
    }
    for (int low = std::min(a.low, b.low); low <= std::max(a.low, b.low); ++low)
        addClasses(TwoRanks{a.high, low, a.suited, a.offsuit}, out);
    return out;
}

// The classes one hand pattern names, without a weight: a class ("AKs",
// "aks", "TT"), both classes of two ranks ("AK"), "+" ("22+", "A2s+") or a
// span ("K9s-K6s", "99-66").
std::vector<int> patternClasses(QStringView pattern, const Token& token) {
    const qsizetype dash = pattern.indexOf(u'-');
    if (dash >= 0)
        return spanClasses(twoRanksOrFail(pattern.left(dash), token),
                           twoRanksOrFail(pattern.mid(dash + 1), token), pattern, token);
    if (pattern.endsWith(u'+'))
        return plusClasses(twoRanksOrFail(pattern.chopped(1), token));
    std::vector<int> out;
    addClasses(twoRanksOrFail(pattern, token), out);
    return out;
}

// A weight as written: its number, and whether "%" follows it.
struct WrittenWeight {
    double value = 0.0;
    bool percentSign = false;

    // Without "%" a number above 1 can only be a percentage and one between
    // 0 and 1 only a fraction; 0 and 1 read either way.
    bool barePercentage() const { return !percentSign && value > 1.0; }
    bool bareFraction() const { return !percentSign && value > 0.0 && value < 1.0; }
};

std::optional<WrittenWeight> readWritten(QStringView text) {
    const bool percentSign = text.endsWith(u'%');
    bool ok = false;
    const double value = (percentSign ? text.chopped(1) : text).toDouble(&ok);
    if (!ok || text.isEmpty())
        return std::nullopt;
    return WrittenWeight{value, percentSign};
}

// The token's parts: the number of a "[w]" opening a weight group, the
// hands, and whether a "[/w]" closes the group after them. Nothing is
// checked here.
struct TokenParts {
    std::optional<QStringView> groupWeight;
    QStringView hands;
    bool closes = false;
    bool closeEndsToken = false;
};

TokenParts partsOf(QStringView text) {
    TokenParts parts;
    if (text.startsWith(u'[') && !text.startsWith(u"[/")) {
        const qsizetype end = text.indexOf(u']');
        if (end < 0)
            return parts; // "[75QJs": no hand at all
        parts.groupWeight = text.mid(1, end - 1);
        text = text.mid(end + 1);
    }
    const qsizetype close = text.indexOf(u"[/");
    if (close >= 0) {
        parts.closes = true;
        parts.closeEndsToken = text.endsWith(u']');
        text = text.left(close);
    }
    parts.hands = text;
    return parts;
}

// The weight after a colon in a token, as written; nothing when there is
// no colon or no number after it.
std::optional<WrittenWeight> colonWeightOf(const Token& token) {
    const QStringView hands = partsOf(token.text).hands;
    const qsizetype colon = hands.indexOf(u':');
    return colon < 0 ? std::nullopt : readWritten(hands.mid(colon + 1));
}

// The scale of every weight after a colon in the text: percent when one of
// them is above 1 or carries "%".
bool weightsArePercent(const std::vector<Token>& tokens) {
    return std::any_of(tokens.begin(), tokens.end(), [](const Token& token) {
        const std::optional<WrittenWeight> weight = colonWeightOf(token);
        return weight && (weight->percentSign || weight->value > 1.0);
    });
}

double checkedFrequency(double weight, const Token& token) {
    if (!(weight >= 0.0 && weight <= 1.0))
        fail(token, QStringLiteral("\"%1\": the frequency must lie in 0..1 (or 0..100 %)")
                        .arg(quoted(token)));
    return weight;
}

WrittenWeight writtenOrFail(QStringView text, const Token& token) {
    const std::optional<WrittenWeight> written = readWritten(text);
    if (!written)
        fail(token, QStringLiteral("\"%1\": the weight \"%2\" is not a number")
                        .arg(quoted(token), quoted(text)));
    return *written;
}

// A suit written as "x" stands for every suit.
constexpr int kAnySuit = -2;

int suitOrAny(QChar c) {
    return c.toLower() == u'x' ? kAnySuit : suitOfLetter(c);
}

std::vector<int> suitsOf(int suit) {
    return suit == kAnySuit ? std::vector<int>{0, 1, 2, 3} : std::vector<int>{suit};
}

// Two cards, "AhKd", or a suit pattern with "x" for any suit: "AhKx" is the
// ace of hearts with each king, "AxKx" every combination of an ace and a
// king. The combinations, by ascending index; nothing when the text is no
// such pattern.
std::optional<std::vector<int>> readCombos(QStringView s, const Token& token) {
    if (s.size() != 4)
        return std::nullopt;
    const int r1 = rankRowOfLetter(s[0]), s1 = suitOrAny(s[1]), r2 = rankRowOfLetter(s[2]),
              s2 = suitOrAny(s[3]);
    if (r1 < 0 || s1 == -1 || r2 < 0 || s2 == -1)
        return std::nullopt;
    std::vector<int> combos;
    for (const int suit1 : suitsOf(s1)) {
        for (const int suit2 : suitsOf(s2)) {
            const int card1 = cardOf(r1, suit1), card2 = cardOf(r2, suit2);
            if (card1 != card2)
                combos.push_back(comboIndex(card1, card2));
        }
    }
    if (combos.empty())
        fail(token, QStringLiteral("\"%1\" is not a hand: it holds one card twice").arg(s));
    std::sort(combos.begin(), combos.end());
    combos.erase(std::unique(combos.begin(), combos.end()), combos.end());
    return combos;
}

// What has been read so far, and the checks that every hand is named once.
class RangeReader {
public:
    void addClasses(const std::vector<int>& hands, double weight, const Token& token) {
        for (int hand : hands) {
            if (classNamed_[size_t(hand)] || anyComboNamed(hand))
                fail(token, QStringLiteral("\"%1\" names %2 a second time")
                                .arg(quoted(token), handName(hand)));
            classNamed_[size_t(hand)] = true;
            for (const int combo : classCombos(hand))
                combos_[size_t(combo)] = weight;
        }
    }

    void addCombos(const std::vector<int>& combos, double weight, const Token& token) {
        for (const int combo : combos) {
            const int hand = comboClass(combo);
            if (classNamed_[size_t(hand)] || comboNamed_[size_t(combo)])
                fail(token, QStringLiteral("\"%1\" names %2 a second time")
                                .arg(quoted(token), classNamed_[size_t(hand)] ? handName(hand)
                                                                              : comboName(combo)));
            comboNamed_[size_t(combo)] = true;
            combos_[size_t(combo)] = weight;
        }
    }

    RangeReading reading() const {
        RangeReading out{classWeightsOf(combos_), {}, combos_};
        for (int hand = 0; hand < kHandClassCount; ++hand) {
            if (!isUniformClass(combos_, hand))
                out.suitAware.push_back(hand);
        }
        return out;
    }

private:
    bool anyComboNamed(int hand) const {
        const std::span<const int> members = classCombos(hand);
        return std::any_of(members.begin(), members.end(),
                           [&](int combo) { return comboNamed_[size_t(combo)]; });
    }

    ComboWeights combos_{};
    std::array<bool, kHandClassCount> classNamed_{};
    std::array<bool, kTotalCombos> comboNamed_{};
};

// The weights after colons, on the scale of the whole text, refusing a text
// that writes a bare fraction and a bare percentage.
class ColonWeights {
public:
    ColonWeights(WeightScale scale, bool percent) : scale_(scale), percent_(percent) {}

    double read(QStringView text, const Token& token) {
        const WrittenWeight written = writtenOrFail(text, token);
        if (scale_ == WeightScale::Fractions)
            return fraction(written, token);
        const double weight =
            checkedFrequency(percent_ ? written.value / 100.0 : written.value, token);
        if (written.bareFraction())
            refuseMixed(token, firstPercentage_, QStringLiteral("a fraction"),
                        QStringLiteral("a percentage"));
        if (written.barePercentage())
            refuseMixed(token, firstFraction_, QStringLiteral("a percentage"),
                        QStringLiteral("a fraction"));
        if (written.bareFraction() && !firstFraction_)
            firstFraction_ = token;
        if (written.barePercentage() && !firstPercentage_)
            firstPercentage_ = token;
        return weight;
    }

private:
    static double fraction(const WrittenWeight& written, const Token& token) {
        if (written.percentSign || !(written.value > 0.0 && written.value <= 1.0))
            fail(token,
                 QStringLiteral("\"%1\": the frequency must lie in (0, 1]").arg(quoted(token)));
        return written.value;
    }

    static void refuseMixed(const Token& token, const std::optional<Token>& other,
                            const QString& is, const QString& otherIs) {
        if (other)
            fail(token, QStringLiteral("\"%1\" is %2 but \"%3\" before it is %4: write the "
                                       "weights of one range all as fractions up to 1 or all as "
                                       "percentages")
                            .arg(quoted(token), is, quoted(*other), otherIs));
    }

    WeightScale scale_;
    bool percent_;
    std::optional<Token> firstFraction_;
    std::optional<Token> firstPercentage_;
};

// The hands part of one token, with its weight.
void readHands(QStringView hands, std::optional<double> groupWeight, const Token& token,
               ColonWeights& colonWeights, RangeReader& reader) {
    if (hands.isEmpty())
        return;
    const qsizetype colon = hands.indexOf(u':');
    const QStringView pattern = colon < 0 ? hands : hands.left(colon);
    if (colon >= 0 && groupWeight)
        fail(token, QStringLiteral("\"%1\" has a weight of its own inside a weight group")
                        .arg(quoted(token)));
    const double weight =
        colon >= 0 ? colonWeights.read(hands.mid(colon + 1), token) : groupWeight.value_or(1.0);
    if (pattern.isEmpty() || pattern.size() > kLongestQuoted)
        fail(token, QStringLiteral("\"%1\" is not a hand").arg(quoted(token)));
    if (const std::optional<std::vector<int>> combos = readCombos(pattern, token)) {
        reader.addCombos(*combos, weight, token);
        return;
    }
    reader.addClasses(patternClasses(pattern, token), weight, token);
}

// Reads the tokens, opening and closing "[w]...[/w]" weight groups around them.
class GroupedReader {
public:
    GroupedReader(WeightScale scale, bool percent) : colonWeights_(scale, percent) {}

    void read(const Token& token) {
        const TokenParts parts = partsOf(token.text);
        if (token.text.startsWith(u'[') && !token.text.startsWith(u"[/"))
            openGroup(parts, token);
        if (parts.closes && (!group_ || !parts.closeEndsToken))
            fail(token, QStringLiteral("\"%1\" closes no weight group").arg(quoted(token)));
        readHands(parts.hands, group_, token, colonWeights_, reader_);
        if (parts.closes)
            group_.reset();
    }

    RangeReading finish() const {
        if (group_)
            fail(*opening_, QStringLiteral("\"%1\" opens a weight group that is never closed")
                                .arg(quoted(*opening_)));
        return reader_.reading();
    }

private:
    void openGroup(const TokenParts& parts, const Token& token) {
        if (!parts.groupWeight)
            fail(token, QStringLiteral("\"%1\" is not a hand").arg(quoted(token)));
        if (group_)
            fail(token,
                 QStringLiteral("\"%1\" opens a weight group inside another").arg(quoted(token)));
        // A group's number is a percentage in any range.
        group_ = checkedFrequency(writtenOrFail(*parts.groupWeight, token).value / 100.0, token);
        opening_ = token;
    }

    ColonWeights colonWeights_;
    RangeReader reader_;
    std::optional<double> group_;
    std::optional<Token> opening_;
};

// ---- writing ----

QString weightSuffix(double weight) {
    if (weight == 1.0)
        return {};
    return u':' + QString::number(weight, 'g', QLocale::FloatingPointShortest);
}

// The runs of equal weight along one line of the grid: the pairs, or the
// suited or offsuit hands of one first card. `top` says whether the line's
// first hand is its highest, so that a run from there is written with "+".
void appendRuns(const RangeWeights& range, const std::vector<int>& line, QStringList& out) {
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

QString RangeTextError::withPlace() const {
    return QStringLiteral("character %1 (hand %2): %3")
        .arg(offset_ + 1)
        .arg(number_)
        .arg(message());
}

RangeReading readRangeText(QStringView text, WeightScale scale) {
    const std::vector<Token> tokens = splitTokens(text);
    GroupedReader reader(scale, scale == WeightScale::Detected && weightsArePercent(tokens));
    for (const Token& token : tokens)
        reader.read(token);
    return reader.finish();
}

RangeWeights parseRangeText(QStringView text) {
    return readRangeText(text).weights;
}

RangeWeights parseRange(const QString& text) {
    try {
        return readRangeText(text, WeightScale::Fractions).weights;
    } catch (const RangeTextError& e) {
        throw RangeParseError(e.token(), e.message());
    }
}

namespace {

QStringList classTokens(const RangeWeights& range) {
    QStringList tokens;
    std::vector<int> pairs;
    for (int r = 0; r < kRankCount; ++r)
        pairs.push_back(handIndex(r, r));
    appendRuns(range, pairs, tokens);
    for (const bool suited : {true, false}) {
        for (int hi = 0; hi + 1 < kRankCount; ++hi) {
            std::vector<int> line;
            for (int lo = hi + 1; lo < kRankCount; ++lo)
                line.push_back(suited ? handIndex(hi, lo) : handIndex(lo, hi));
            appendRuns(range, line, tokens);
        }
    }
    return tokens;
}

// Weights that no class has: a class whose combinations differ is left out
// of the class runs, which then neither pass through nor end in it.
constexpr double kNotAClass = -1.0;

// The combinations of the classes whose combinations differ, class by class
// in the order of the grid.
QStringList comboTokens(const ComboWeights& combos) {
    QStringList tokens;
    for (int hand = 0; hand < kHandClassCount; ++hand) {
        if (isUniformClass(combos, hand))
            continue;
        for (const int combo : classCombos(hand)) {
            const double weight = combos[size_t(combo)];
            if (weight > 0.0)
                tokens << comboName(combo) + weightSuffix(weight);
        }
    }
    return tokens;
}

} // namespace

QString formatRangeText(const RangeWeights& range, QStringView separator) {
    return classTokens(range).join(separator);
}

QString formatRangeText(const ComboWeights& combos, QStringView separator) {
    RangeWeights classes{};
    for (int hand = 0; hand < kHandClassCount; ++hand)
        classes[size_t(hand)] =
            isUniformClass(combos, hand) ? combos[size_t(classCombos(hand)[0])] : kNotAClass;
    QStringList tokens = classTokens(classes);
    tokens << comboTokens(combos);
    return tokens.join(separator);
}

} // namespace rb
