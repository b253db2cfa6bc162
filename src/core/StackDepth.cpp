/*
 * Turns typed decimal text into a whole number of tenths and back without floating point, so no
 * rounding can move a value on or off the grid. The text is first split into sign, whole digits
 * and fraction; only then are the grid and the range checked. Bad form and bad value raise
 * different messages.
 */
#include "core/StackDepth.h"

#include "core/Errors.h"

#include <algorithm>
#include <cstdint>
#include <optional>

namespace rb::poker {
namespace {

// More whole digits than this are out of range whatever they say, and
// would overflow.
constexpr int kMaxWholeDigits = 6;

// The views point into the text that was split, which must outlive this.
struct DecimalText {
    bool negative = false;
    QStringView whole;
    QStringView fraction;
};

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

bool allDigits(QStringView text) {
    for (QChar c : text) {
        if (!isDigit(c))
            return false;
    }
    return true;
}

// Splits "[sign]digits[separator digits]"; empty when the text is not of
// that form or has no digit at all.
std::optional<DecimalText> splitDecimal(QStringView text) {
    DecimalText d;
    if (!text.isEmpty() && (text.front() == u'-' || text.front() == u'+')) {
        d.negative = text.front() == u'-';
        text = text.mid(1);
    }
    // Finds the first separator only; a second one lands in the fraction, where allDigits()
    // rejects it.
    const qsizetype separator = [&] {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (text[i] == u'.' || text[i] == u',')
                return i;
        }
        return qsizetype(-1);
    }();
    d.whole = separator < 0 ? text : text.left(separator);
    d.fraction = separator < 0 ? QStringView() : text.mid(separator + 1);
    // Either side may be empty but not both: "7." and ".5" pass, "." and "-" do not.
    if (!allDigits(d.whole) || !allDigits(d.fraction) || d.whole.size() + d.fraction.size() == 0)
        return std::nullopt;
    return d;
}

QStringView withoutLeadingZeros(QStringView digits) {
    while (!digits.isEmpty() && digits.front() == u'0')
        digits = digits.mid(1);
    return digits;
}

std::int64_t digitsValue(QStringView digits) {
    std::int64_t value = 0;
    for (QChar c : digits)
        value = value * 10 + (c.unicode() - u'0');
    return value;
}

[[noreturn]] void offTheGrid(const QString& text) {
    throw EConvertError(stackDepthRangeMessage(text));
}

} // namespace

int parseStackDepth(const QString& text) {
    const std::optional<DecimalText> d = splitDecimal(QStringView(text).trimmed());
    if (!d)
        throw EConvertError(QStringLiteral("'%1' is not a valid decimal number").arg(text));
    // Digits after the first decimal must be zeros: "7.50" leaves "0" and passes, "7.55" leaves
    // "5" and is refused.
    const QStringView beyondTenths = d->fraction.size() > 1 ? d->fraction.mid(1) : QStringView();
    const bool onTheGrid =
        std::all_of(beyondTenths.begin(), beyondTenths.end(), [](QChar c) { return c == u'0'; });
    const QStringView whole = withoutLeadingZeros(d->whole);
    // Must come before digitsValue(), which has no overflow check. Leading zeros are already gone,
    // so "0000008" counts as one digit.
    if (whole.size() > kMaxWholeDigits || !onTheGrid)
        offTheGrid(text);
    // "7,5" gives 7 * 10 + 5 = 75, and "8" gives 80.
    const std::int64_t tenths =
        digitsValue(whole) * 10 + (d->fraction.isEmpty() ? 0 : digitsValue(d->fraction.left(1)));
    if (d->negative || tenths < kSmallestStack || tenths > kLargestStack)
        offTheGrid(text);
    return static_cast<int>(tenths);
}

QString stackDepthRangeMessage(const QString& text) {
    // One arg() call fills all three places at once, so a "%2" typed by the player stays as typed.
    return QStringLiteral("'%1' is not a stack from %2 to %3 bb in steps of 0.1")
        .arg(text, stackDepthText(kSmallestStack), stackDepthText(kLargestStack));
}

QString stackDepthText(int stack) {
    // Expects a stack that is not negative: 75 gives "7.5", 1000 gives "100.0".
    return QStringLiteral("%1.%2").arg(stack / 10).arg(stack % 10);
}

} // namespace rb::poker
