#pragma once
// The stack field beside Push and Call, read once for every use of it. The
// depth bands take a whole number of big blinds, read as Push and Call have
// always read it; the exact push/fold charts take a decimal on the grid of
// tenths (core/StackDepth.h); the answers about a hand take the stack either
// reading gives, so that they never answer at a stack Push would refuse.

#include <QString>

#include <variant>

namespace rb {

class TypedStack {
public:
    // Reads the text both ways; never throws.
    explicit TypedStack(const QString& text);

    // The whole number for the depth bands. Throws EConvertError
    // "'<text>' is not a valid integer value" (core/StrToInt.h).
    int bandBigBlinds() const;
    // Tenths of a big blind for the exact charts. Throws EConvertError with
    // "'<text>' is not a valid decimal number" or "'<text>' is not a stack
    // from 1.0 to 100.0 bb in steps of 0.1".
    int exactTenths() const;
    // The stack in big blinds the answers about a hand are given at: the
    // whole number of the bands, else the exact charts' decimal; 0 when the
    // text is neither, is 0 or less, or has blanks around it (which Push
    // refuses).
    double answerBigBlinds() const;

private:
    std::variant<int, QString> whole_;  // the number, or the reading's message
    std::variant<int, QString> tenths_; // likewise
    bool padded_ = false;
};

} // namespace rb
