#pragma once
// Push/fold data files made up for the tests: a table of 169 rows with
// depths taken from each hand's place, and a depth file of two frequencies.

#include "hands/HandRange.h"

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <set>

namespace rbtest {

struct PushFoldOverride {
    const char* hand;
    const char* shove;
    const char* shoveStacks;
};

// A push/fold table of 169 rows: offsuit and suited hands get depths with
// one decimal taken from their place, pairs "20+", calls "20+" on the top
// row and depths elsewhere; the overrides replace single shove entries.
inline QString pushFoldCsv(std::initializer_list<PushFoldOverride> overrides = {}) {
    QString csv = QStringLiteral("hand,shove,call,shove_stacks,call_stacks\n");
    for (int i = 0; i < rb::kHandClassCount; ++i) {
        QString shove = rb::handKind(i) == rb::HandKind::Pair
                            ? QStringLiteral("20+")
                            : QString::number(1.0 + i * 0.1, 'f', 1);
        QString call =
            rb::handRow(i) == 0 ? QStringLiteral("20+") : QString::number(i % 19 + 0.5, 'f', 1);
        QString stacks =
            QStringLiteral("1.0-%1").arg(shove == "20+" ? QStringLiteral("20+") : shove);
        for (const PushFoldOverride& o : overrides) {
            if (rb::handName(i) == QLatin1StringView(o.hand)) {
                shove = QString::fromLatin1(o.shove);
                stacks = QString::fromLatin1(o.shoveStacks);
            }
        }
        csv += QStringLiteral("%1,%2,%3,%4,1.0-%3\n").arg(rb::handName(i), shove, call, stacks);
    }
    return csv;
}

// Three marked hands, and two unmarked ones that play above their first
// run: they show the top of that run ("0.0" when they fold at 1.0).
inline const std::initializer_list<PushFoldOverride> kMarkedHands = {
    {"K7o", "*", "1.0-2.3;5.1-7.1"},           {"Q5s", "**", "2.0-3.5"},
    {"94o", "***", "1.2-1.4;3.3-3.9;6.0-6.2"}, {"83o", "1.5", "1.0-1.5;3.0-4.4"},
    {"72o", "0.0", "2.0-3.0;9.5-20+"},
};

// The stacks, in tenths of a big blind, that a stacks column such as
// "1.0-2.3;5.1-7.1" lists ("20+" is 20.0).
inline std::set<int> stacksIn(const QString& runs) {
    std::set<int> stacks;
    for (const QString& run : runs.split(u';', Qt::SkipEmptyParts)) {
        const QStringList ends = run.split(u'-');
        const auto tenths = [](const QString& s) {
            return s == QStringLiteral("20+") ? 200 : qRound(s.toDouble() * 10);
        };
        for (int s = tenths(ends[0]); s <= tenths(ends[1]); ++s)
            stacks.insert(s);
    }
    return stacks;
}

inline QString depthCsv(double pairs, double others) {
    QString csv =
        QStringLiteral("hand,push_5,call_5,push_10,call_10,push_15,call_15,push_20,call_20,"
                       "push_25,call_25\n");
    for (int i = 0; i < rb::kHandClassCount; ++i) {
        const double f = rb::handKind(i) == rb::HandKind::Pair ? pairs : others;
        csv += rb::handName(i);
        for (int c = 0; c < 10; ++c)
            csv += u',' + QString::number(c == 0 ? f : 0.5, 'f', 4);
        csv += u'\n';
    }
    return csv;
}

} // namespace rbtest
