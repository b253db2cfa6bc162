/*
 * Reads the sign, then builds the value digit by digit in 64 bits, and rejects the text at the
 * first bad character or out-of-range value.
 */
#include "core/StrToInt.h"

#include "core/Errors.h"

#include <cstdint>
#include <limits>

namespace rb {
namespace {

[[noreturn]] void notAnInteger(const QString& text) {
    throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(text));
}

} // namespace

int StrToInt(const QString& text) {
    qsizetype pos = 0;
    bool negative = false;
    if (pos < text.size() && (text[pos] == u'-' || text[pos] == u'+')) {
        negative = text[pos] == u'-';
        ++pos;
    }
    // Catches both an empty text and a sign alone.
    if (pos == text.size())
        notAnInteger(text);
    // One more than INT_MAX is allowed while reading, for INT_MIN.
    const std::int64_t limit = std::int64_t{std::numeric_limits<int>::max()} + (negative ? 1 : 0);
    std::int64_t value = 0;
    for (; pos < text.size(); ++pos) {
        const char16_t c = text[pos].unicode();
        if (c < u'0' || c > u'9')
            notAnInteger(text);
        value = value * 10 + (c - u'0');
        // Checking after each digit keeps value small enough for the next multiplication, however
        // long the text: "2147483648" fails here, "-2147483648" passes.
        if (value > limit)
            notAnInteger(text);
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace rb
