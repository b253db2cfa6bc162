/*
 * Computes the grid of class-against-class results and moves it to and from CSV. A full table
 * evaluates each canonical matchup once on worker threads, then fills its cells by looking up the
 * combination pairs in the sorted keys. A single cell goes through the same cellFrom but computes
 * its pairs directly. The reader relies on the row order that the writer produces and stops at the
 * first row that differs.
 */
#include "poker/EquityTable.h"

#include "core/AtomicFile.h"

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace rb::poker {
namespace {

const QByteArray kHeader = "hand,vs,pairs,win,tie,loss,equity";

// Parallel arrays: outcomes[i] belongs to keys[i], and the keys must be sorted for the search.
struct MatchupResults {
    std::vector<std::uint32_t> keys;
    std::vector<Outcome> outcomes;

    // The hands must not overlap: the search result is used without a test for a missing key, and
    // only disjoint matchups are listed. A swapped key stores the result from the other hand's
    // side, so wins and losses are exchanged.
    Outcome outcomeOf(HoleCards a, HoleCards b) const {
        const MatchupKey m = canonicalMatchup(a, b);
        const auto it = std::lower_bound(keys.begin(), keys.end(), m.key);
        const Outcome& o = outcomes[it - keys.begin()];
        return m.swapped ? o.reversed() : o;
    }
};

void computeOutcomes(MatchupResults& results, int threads, const ProgressFunction& progress) {
    const std::size_t total = results.keys.size();
    // Sized before any thread starts, so that workers write to separate elements of a vector that
    // no longer moves, without a lock.
    results.outcomes.assign(total, Outcome{});
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    auto work = [&] {
        // The atomic counter gives each index to one worker, and a worker that is done early
        // simply takes the next one.
        for (std::size_t i = next++; i < total; i = next++) {
            const std::uint32_t key = results.keys[i];
            results.outcomes[i] = exactOutcome(matchupHero(key), matchupVillain(key));
            ++done;
        }
    };
    std::vector<std::thread> workers;
    // Zero or a negative number still gets one worker.
    for (int t = 0; t < std::max(1, threads); ++t)
        workers.emplace_back(work);
    // Progress is reported from the calling thread alone. Without a callback the loop is skipped
    // and the joins do the waiting.
    while (progress && done < total) {
        progress(done, total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (std::thread& w : workers)
        w.join();
    // Reports the end explicitly, since the loop may stop before it has shown the full count.
    if (progress)
        progress(total, total);
}

// Sums over the disjoint pairs of combinations. AA against AA has 36 pairs, but each hand leaves
// only one other pair of aces, so 6 are counted.
template <typename OutcomeOf> EquityCell cellFrom(int hero, int villain, OutcomeOf&& outcomeOf) {
    EquityCell cell;
    const std::vector<HoleCards> villainCombos = classCombos(villain);
    for (const HoleCards& h : classCombos(hero)) {
        for (const HoleCards& v : villainCombos) {
            if (h.overlaps(v))
                continue;
            cell.outcome += outcomeOf(h, v);
            ++cell.pairs;
        }
    }
    return cell;
}

[[noreturn]] void fail(const QString& path, int line, const QString& what) {
    throw EquityTableError(
        QStringLiteral("equity table %1, line %2: %3").arg(path).arg(line).arg(what));
}

std::uint64_t readCount(const QByteArray& field, const QString& path, int line) {
    bool ok = false;
    const qulonglong value = field.toULongLong(&ok);
    if (!ok)
        fail(path, line, QStringLiteral("'%1' is not a count").arg(QString::fromUtf8(field)));
    return value;
}

// The position in the file decides which classes the row must name, so a missing, repeated or
// misplaced row is caught at once. The equity field must be present but is not read.
EquityCell readCell(const QByteArray& text, int hero, int villain, const QString& path, int line) {
    const QList<QByteArray> fields = text.trimmed().split(',');
    if (fields.size() != 7)
        fail(path, line, QStringLiteral("expected 7 fields"));
    const QString expected = handName(hero) + u',' + handName(villain);
    if (QString::fromUtf8(fields[0] + ',' + fields[1]) != expected)
        fail(path, line, QStringLiteral("expected the row %1").arg(expected));
    EquityCell cell;
    cell.pairs = static_cast<std::uint32_t>(readCount(fields[2], path, line));
    cell.outcome = {readCount(fields[3], path, line), readCount(fields[4], path, line),
                    readCount(fields[5], path, line)};
    // Zero pairs need their own test, as zero counts would add up. For the AA,AA row, 2532816 +
    // 5208192 + 2532816 = 10273824 = 6 x 1712304.
    if (cell.pairs == 0 || cell.outcome.boards() != cell.pairs * kBoardsPerMatchup)
        fail(path, line, QStringLiteral("the counts do not add up to pairs x 1712304 boards"));
    return cell;
}

} // namespace

EquityTable computeEquityTable(int threads, const ProgressFunction& progress) {
    MatchupResults results;
    results.keys = allMatchupKeys();
    computeOutcomes(results, threads, progress);
    EquityTable table;
    // Both orders of two classes get a cell; the second costs only lookups, because the two share
    // their matchup keys.
    for (int hero = 0; hero < kHandClassCount; ++hero) {
        for (int villain = 0; villain < kHandClassCount; ++villain) {
            table.at(hero, villain) = cellFrom(
                hero, villain, [&](HoleCards h, HoleCards v) { return results.outcomeOf(h, v); });
        }
    }
    return table;
}

EquityCell computeEquityCell(int hero, int villain) {
    return cellFrom(hero, villain, [](HoleCards h, HoleCards v) { return exactOutcome(h, v); });
}

QByteArray equityTableCsv(const EquityTable& table) {
    QByteArray csv = kHeader + '\n';
    for (int hero = 0; hero < kHandClassCount; ++hero) {
        for (int villain = 0; villain < kHandClassCount; ++villain) {
            const EquityCell& cell = table.at(hero, villain);
            csv += QStringLiteral("%1,%2,%3,%4,%5,%6,%7\n")
                       .arg(handName(hero), handName(villain))
                       .arg(cell.pairs)
                       .arg(cell.outcome.win)
                       .arg(cell.outcome.tie)
                       .arg(cell.outcome.loss)
                       .arg(100.0 * cell.equity(), 0, 'f', 4)
                       .toUtf8();
        }
    }
    return csv;
}

void writeEquityTable(const EquityTable& table, const QString& path) {
    if (!writeFileAtomically(path, equityTableCsv(table)))
        throw EquityTableError(QStringLiteral("cannot write the equity table %1").arg(path));
}

EquityTable readEquityTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EquityTableError(QStringLiteral("cannot read the equity table %1").arg(path));
    if (file.readLine().trimmed() != kHeader)
        fail(path, 1, QStringLiteral("expected the header %1").arg(QString::fromUtf8(kHeader)));
    EquityTable table;
    int line = 1;
    for (int hero = 0; hero < kHandClassCount; ++hero) {
        for (int villain = 0; villain < kHandClassCount; ++villain) {
            ++line;
            // Tested before reading, so that a short file is reported as such and not as a row
            // with too few fields.
            if (file.atEnd())
                fail(path, line, QStringLiteral("the table ends early"));
            table.at(hero, villain) = readCell(file.readLine(), hero, villain, path, line);
        }
    }
    return table;
}

} // namespace rb::poker
