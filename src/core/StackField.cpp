/*
 * Reads one text by two rules up front and stores, for each, the number or the error message. The
 * accessors only look at those results, and the throwing ones raise the stored message anew on
 * each call.
 */
#include "core/StackField.h"

#include "core/Errors.h"
#include "core/StackDepth.h"
#include "core/StrToInt.h"

namespace rb {
namespace {

template <typename Read> std::variant<int, QString> readOrMessage(Read read) {
    try {
        return read();
    } catch (const EConvertError& e) {
        return e.message();
    }
}

int valueOrThrow(const std::variant<int, QString>& reading) {
    if (const QString* message = std::get_if<QString>(&reading))
        throw EConvertError(*message);
    return std::get<int>(reading);
}

} // namespace

TypedStack::TypedStack(const QString& text)
    : whole_(readOrMessage([&] { return StrToInt(text); })),
      tenths_(readOrMessage([&] { return poker::parseStackDepth(text); })),
      padded_(text != text.trimmed()) {}

int TypedStack::bandBigBlinds() const {
    return valueOrThrow(whole_);
}

int TypedStack::exactTenths() const {
    return valueOrThrow(tenths_);
}

double TypedStack::answerBigBlinds() const {
    // The whole number wins, even off the exact grid: "200" answers 200. "7.5" fails as an integer
    // and answers 75 / 10.0 = 7.5.
    if (const int* whole = std::get_if<int>(&whole_))
        return *whole > 0 ? *whole : 0;
    const int* tenths = std::get_if<int>(&tenths_);
    return tenths && !padded_ ? *tenths / 10.0 : 0;
}

} // namespace rb
