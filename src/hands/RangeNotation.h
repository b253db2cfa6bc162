#pragma once
// The range notation, one grammar for the built-in range files and the
// player's: ranges as the solvers and range tools write them, read and
// written:
//
//   22+, A2s+ K9s-K6s,AQo-AJo  76s:0.5 T9s:50  AhKh  [75]QJs,JTs[/75]
//
// Hands are separated by commas, blanks or line breaks, in any letter case.
// A weight follows a colon, as a fraction up to 1 ("0.5") or as a
// percentage ("50", also "50%"); a weight of 0 names a hand that is not
// played. One range is read on one scale: when one of its weights is above
// 1 or carries "%", every weight of it is a percentage ("AKs:1, AQs:50" is
// 1 % and 50 %), else every weight is a fraction. A range that writes a
// fraction below 1 and a percentage above 1, both without "%", says two
// things at once and is refused, naming the later of the two. A group
// "[75]...[/75]" gives every hand inside it that percentage, whatever the
// scale of the weights after colons.
//
// A hand is a class ("AKs", "aks", "TT"), both classes of two ranks ("AK"),
// "+" (pairs upward, or the second card up to one below the first: "A2s+"
// is A2s..AKs) or a span of one kind with the same first card ("AQo-AJo",
// "99-66").
//
// Combinations are kept as given (hands/Combos.h): a single combination
// ("AhKh", "AsAd", "KdQc", either card first), or a suit pattern where "x"
// stands for any suit, as range tools write it: "AhKx" is the ace of hearts
// with each king (AhKh and three AKo), "AxAh" the three pairs of aces
// holding the ace of hearts, "AxKx" every AK. Every class is at the mean of
// its combinations: AhKh alone is AKs at 0.25, a combination not named
// counting as 0. Every hand and every combination is named once.

#include "core/Errors.h"
#include "hands/Combos.h"
#include "hands/HandRange.h"

#include <QString>

#include <vector>

namespace rb {

class RangeTextError : public Error {
public:
    RangeTextError(const QString& reason, const QString& token, qsizetype offset, int number)
        : Error(reason), token_(token), offset_(offset), number_(number) {}
    const QString& token() const { return token_; }
    qsizetype offset() const { return offset_; } // of the token in the text, from 0
    int number() const { return number_; }       // of the token in the text, from 1
    // "character 13 (hand 4): "AKx" is not a hand"
    QString withPlace() const;

private:
    QString token_;
    qsizetype offset_;
    int number_;
};

// How the weights after colons are read.
enum class WeightScale {
    // The player's files: fractions, or percentages when one weight of the
    // range says so (above).
    Detected,
    // The built-in files, which the program's developers write: a fraction
    // above 0 up to 1. A weight above 1 there is a slip, not a percentage,
    // and a hand not played is left out.
    Fractions,
};

// Throws RangeTextError naming the first bad token and its place. A token
// too long to be a hand is named in the message by its first characters.
RangeWeights parseRangeText(QStringView text);

struct RangeReading {
    RangeWeights weights{}; // each class at the mean of its combinations
    // The classes whose single combinations were named at different weights
    // (an unnamed one counts as 0): one weight per class says less than the
    // text did. Ascending hand indices.
    std::vector<int> suitAware;
    ComboWeights combos{}; // as the text gives them
};
// As parseRangeText, telling also which classes the weights flatten.
RangeReading readRangeText(QStringView text, WeightScale scale = WeightScale::Detected);

class RangeParseError : public Error {
public:
    RangeParseError(const QString& token, const QString& reason)
        : Error(QStringLiteral("bad range token '%1': %2").arg(token, reason)), token_(token),
          reason_(reason) {}
    const QString& token() const { return token_; }
    // What is wrong, without the token's prefix.
    const QString& reason() const { return reason_; }

private:
    QString token_;
    QString reason_;
};

// A range of the built-in files: the notation on WeightScale::Fractions.
// Throws RangeParseError naming the first bad token.
RangeWeights parseRange(const QString& text);

// The range in the fewest tokens: pairs, then suited and offsuit hands by
// their first card, runs written with "+" or "-", weights as the shortest
// fraction that reads back to the same number. Reading the text back gives
// exactly `range` again.
QString formatRangeText(const RangeWeights& range, QStringView separator = u",");
// The same for a range of combinations: a class whose combinations all have
// one weight is written as above, the combinations of any other one by
// name ("AhKd:0.5"), those at 0 left out. Reading the text back gives
// exactly `combos` again; a range of classes is written as its class form.
QString formatRangeText(const ComboWeights& combos, QStringView separator = u",");

} // namespace rb
