/*
 * Samples how three all-in starting hands finish against each other, keeps the results in a
 * compact binary table and sums that table over weighted ranges. computeThreeWayTable() shares the
 * sorted class triples among threads; each triple is dealt, counted in sixths and rounded to
 * 255ths, and the write and read functions carry the table to disk and back. A triple is stored
 * once, sorted by class, so lookups by player go through orderMap(), whose rows are built here
 * from kHolders. ThreeWayPotSums reads the table for whole ranges when it is made, then follows
 * single weight changes through move(), which needs the same table.
 */
#include "poker/ThreeWayEquity.h"

#include "core/AtomicFile.h"
#include "poker/Equity.h"
#include "poker/HandEvaluator.h"
#include "poker/RandomBoard.h"
#include "poker/SplitMix.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <thread>

namespace rb::poker {
namespace {

constexpr char kMagic[8] = {'R', 'B', 'E', 'Q', '3', 0, 0, 0};
constexpr int kHeaderSize = 16;
constexpr int kStoredChances = kThreeWayOrders - 1;
// Two bytes of combination count and five chances make 7 bytes; with 169 classes there are 818805
// triples, so a file has 16 + 818805 * 7 = 5731651 bytes.
constexpr int kRecordSize = 2 + kStoredChances;
constexpr int kChanceScale = 255;

// Expects a permutation of 0, 1 and 2, which kOrders lists in full, so the search finds a match
// for what makeOrderMaps() passes.
int orderOf(const std::array<int, 3>& strengths) {
    for (int m = 0; m < kThreeWayOrders; ++m) {
        if (kOrders[m] == strengths)
            return m;
    }
    return 0;
}

// One bit per card, so two hands share a card exactly when the AND of their masks is not zero.
std::uint64_t bits(const HoleCards& h) {
    return 1ull << h.first | 1ull << h.second;
}

// Adds one deal's finish to `counts` (in sixths, so that any tie splits
// evenly): each order the strengths are consistent with gets its share.
void addFinish(const std::array<int, 3>& values, std::array<std::uint64_t, 6>& counts) {
    int consistent = 0;
    std::array<bool, kThreeWayOrders> fits{};
    for (int m = 0; m < kThreeWayOrders; ++m) {
        bool ok = true;
        for (int i = 0; i < 3; ++i) {
            for (int j = 0; j < 3; ++j) {
                // An order is ruled out only when it puts i above j although j's hand is stronger;
                // equal values rule out nothing. Values {5, 5, 3} leave {2, 1, 0} and {1, 2, 0}.
                if (kOrders[m][i] > kOrders[m][j] && values[i] < values[j])
                    ok = false;
            }
        }
        fits[m] = ok;
        consistent += ok;
    }
    // One, two or six orders can be consistent, so the division is exact: 6 for a clear finish, 3
    // each when two hands tie, 1 each when all three do. Each deal thus adds 6 in total.
    for (int m = 0; m < kThreeWayOrders; ++m)
        counts[m] += fits[m] ? 6 / consistent : 0;
}

// The chances in 255ths adding up to 255, by the largest remainders.
std::array<std::uint8_t, 6> quantise(const std::array<std::uint64_t, 6>& counts) {
    std::uint64_t total = 0;
    for (std::uint64_t c : counts)
        total += c;
    std::array<std::uint8_t, 6> q{};
    std::array<std::pair<double, int>, 6> remainders{};
    int given = 0;
    for (int m = 0; m < 6; ++m) {
        // Without any counts all chances stay 0, and the test of the total below keeps the missing
        // 255ths from being handed out.
        const double exact = total ? double(counts[m]) * kChanceScale / double(total) : 0.0;
        q[m] = static_cast<std::uint8_t>(exact);
        given += q[m];
        remainders[m] = {exact - q[m], m};
    }
    // Rounding down loses less than one unit per order, so fewer than six are left to give. Counts
    // {6, 6, 0, 0, 0, 0} are 127.5 each: 254 are given, and of the equal remainders the higher
    // index sorts first, which makes {127, 128, 0, 0, 0, 0}.
    std::sort(remainders.begin(), remainders.end(), std::greater<>());
    for (int i = 0; given < kChanceScale && total; ++i, ++given)
        ++q[remainders[i].second];
    return q;
}

// Needs a <= b <= c, as tripleIndex() does. It writes only the entries of its own triple, so
// threads working on different triples need no lock.
void computeTriple(int a, int b, int c, int samples, ThreeWayTable& table) {
    // Built once, on the first call; the language makes other threads wait until a local static is
    // ready.
    static const auto combos = [] {
        std::array<std::vector<HoleCards>, kHandClassCount> all;
        for (int k = 0; k < kHandClassCount; ++k)
            all[k] = classCombos(k);
        return all;
    }();
    std::vector<std::array<HoleCards, 3>> triples;
    for (const HoleCards& x : combos[a]) {
        for (const HoleCards& y : combos[b]) {
            if (bits(x) & bits(y))
                continue;
            for (const HoleCards& z : combos[c]) {
                if (!((bits(x) | bits(y)) & bits(z)))
                    triples.push_back({x, y, z});
            }
        }
    }
    const int index = tripleIndex(a, b, c);
    // At most 12 * 12 * 12 = 1728 combination triples exist, so 16 bits are enough. Three times
    // the same pair has none, since four cards of a rank cannot make three pairs; its chances then
    // stay 0.
    table.combos(index) = static_cast<std::uint16_t>(triples.size());
    if (triples.empty())
        return;
    const HandEvaluator& eval = HandEvaluator::instance();
    // Seeding by triple and not by thread makes the table the same for any number of threads.
    SplitMix random(0x5eed0000ull + static_cast<std::uint64_t>(index));
    std::array<std::uint64_t, 6> counts{};
    for (int s = 0; s < samples; ++s) {
        // Going round the list keeps the deals per combination triple within one of each other:
        // 1000 samples over 576 triples deal the first 424 twice and the others once.
        const std::array<HoleCards, 3>& t = triples[s % triples.size()];
        const std::uint64_t used = bits(t[0]) | bits(t[1]) | bits(t[2]);
        const Hand board = dealRandomBoard(used, random);
        std::array<int, 3> values{};
        for (int p = 0; p < 3; ++p)
            values[p] = eval.evaluate(board + t[p].first + t[p].second);
        addFinish(values, counts);
    }
    const std::array<std::uint8_t, 6> q = quantise(counts);
    std::copy(q.begin(), q.end(), table.chances(index));
}

// Always throws, so the checks that call it need no return of their own.
void fail(const QString& path, const QString& what) {
    throw ThreeWayTableError(QStringLiteral("three-way equity table %1: %2").arg(path, what));
}

void putU32(QByteArray& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        out += static_cast<char>(v >> (8 * i) & 0xff);
}

std::uint32_t getU32(const char* p) {
    std::uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= std::uint32_t(static_cast<unsigned char>(p[i])) << (8 * i);
    return v;
}

// Which player holds the k-th smallest class, for each way of sorting in
// ThreeWayTable::cell().
constexpr std::array<std::array<int, 3>, 6> kHolders = {
    {{0, 1, 2}, {0, 2, 1}, {2, 0, 1}, {1, 0, 2}, {1, 2, 0}, {2, 1, 0}}};

// Row `perm` must match the branch of orderMap() that sets the same number. In row 2 player 2
// holds the smallest class, player 0 the middle and player 1 the largest, so stored order 0, {2,
// 1, 0}, becomes {1, 0, 2} by player, which is order 4.
std::array<std::array<int, kThreeWayOrders>, 6> makeOrderMaps() {
    std::array<std::array<int, kThreeWayOrders>, 6> maps{};
    for (int perm = 0; perm < 6; ++perm) {
        for (int m = 0; m < kThreeWayOrders; ++m) {
            std::array<int, 3> strengths{};
            for (int k = 0; k < 3; ++k)
                strengths[kHolders[perm][k]] = kOrders[m][k];
            maps[perm][m] = orderOf(strengths);
        }
    }
    return maps;
}

} // namespace

const std::array<std::array<int, kThreeWayOrders>, 6> ThreeWayTable::kOrderMaps = makeOrderMaps();

ThreeWayCell ThreeWayTable::cell(int x, int y, int z) const {
    std::array<int, kThreeWayOrders> chances{};
    ThreeWayCell cell;
    // The local `cell` hides the member functions of that name, hence `this->`.
    cell.combos = this->cell(x, y, z, chances);
    for (int m = 0; m < kThreeWayOrders; ++m)
        cell.orders[m] = double(chances[m]) / kChanceScale;
    return cell;
}

ThreeWayTable computeThreeWayTable(int samples, int threads, const ProgressFunction& progress) {
    ThreeWayTable table;
    table.setSamples(samples);
    // Work in slices of one largest class each, the largest first.
    std::atomic<int> next{0};
    std::atomic<std::size_t> done{0};
    auto work = [&] {
        // The atomic counter hands each value of c to one worker, so no triple is computed twice.
        for (int c = next++; c < kHandClassCount; c = next++) {
            for (int b = 0; b <= c; ++b) {
                for (int a = 0; a <= b; ++a)
                    computeTriple(a, b, c, samples, table);
            }
            // The number of pairs a <= b <= c: 6 for c = 2. Over all c these add up to
            // threeWayTriples(), which is what ends the progress loop below.
            done += static_cast<std::size_t>(c + 1) * (c + 2) / 2;
        }
    };
    std::vector<std::thread> workers;
    for (int t = 0; t < std::max(1, threads); ++t)
        workers.emplace_back(work);
    const std::size_t total = threeWayTriples();
    // Progress is reported from the calling thread alone; without a callback it goes straight to
    // waiting for the workers.
    while (progress && done < total) {
        progress(done, total);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (std::thread& w : workers)
        w.join();
    if (progress)
        progress(total, total);
    return table;
}

void writeThreeWayTable(const ThreeWayTable& table, const QString& path) {
    QByteArray out(kMagic, sizeof kMagic);
    putU32(out, static_cast<std::uint32_t>(table.samples()));
    putU32(out, static_cast<std::uint32_t>(threeWayTriples()));
    out.reserve(kHeaderSize + threeWayTriples() * kRecordSize);
    for (int i = 0; i < threeWayTriples(); ++i) {
        out += static_cast<char>(table.combos(i) & 0xff);
        out += static_cast<char>(table.combos(i) >> 8);
        out.append(reinterpret_cast<const char*>(table.chances(i)), kStoredChances);
    }
    if (!writeFileAtomically(path, out))
        throw ThreeWayTableError(
            QStringLiteral("cannot write the three-way equity table %1").arg(path));
}

ThreeWayTable readThreeWayTable(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ThreeWayTableError(
            QStringLiteral("cannot read the three-way equity table %1").arg(path));
    const QByteArray data = file.readAll();
    // The size is tested first, so that the magic and both header numbers can be read.
    if (data.size() < kHeaderSize || std::memcmp(data.constData(), kMagic, sizeof kMagic) != 0)
        fail(path, QStringLiteral("not a three-way equity table"));
    // The exact size is required here, so the loop over the records needs no bounds checks.
    if (getU32(data.constData() + 12) != std::uint32_t(threeWayTriples()) ||
        data.size() != kHeaderSize + qsizetype(threeWayTriples()) * kRecordSize)
        fail(path, QStringLiteral("expected %1 triples").arg(threeWayTriples()));
    ThreeWayTable table;
    table.setSamples(static_cast<int>(getU32(data.constData() + 8)));
    const char* p = data.constData() + kHeaderSize;
    for (int i = 0; i < threeWayTriples(); ++i, p += kRecordSize) {
        // Plain char may be signed: the low byte of 1728 is 0xC0, which would otherwise widen to a
        // negative number and set the high bits.
        table.combos(i) = static_cast<std::uint16_t>(static_cast<unsigned char>(p[0]) |
                                                     static_cast<unsigned char>(p[1]) << 8);
        int sum = 0;
        for (int m = 0; m < kStoredChances; ++m) {
            table.chances(i)[m] = static_cast<std::uint8_t>(p[2 + m]);
            sum += table.chances(i)[m];
        }
        // A larger sum would make the sixth chance negative and wrap it round in 8 bits. For a
        // triple without combinations the sixth becomes 255, so its count has to be looked at
        // first, as addSlice() does.
        if (sum > kChanceScale)
            fail(path, QStringLiteral("triple %1 does not add up").arg(i));
        table.chances(i)[kStoredChances] = static_cast<std::uint8_t>(kChanceScale - sum);
    }
    return table;
}

namespace {

// Adds to one player's sums the triples where the two others hold classes b
// and y (in `held`), each weighed by `scale`, the player's class x running
// over all classes. Between the other two classes the way the three sort,
// and so where the table keeps them, changes only at x = b and x = y: each
// stretch between is read with one order map.
void addSlice(const ThreeWayTable& table, const std::array<double, kThreeWayOrders>& payoffs,
              std::array<int, 3> held, int p, double scale, ThreeWayPotSums::Range& mass,
              ThreeWayPotSums::Range& pay, ThreeWayPotSums::OrdersPerClass* orders) {
    // With the others at classes 10 and 40, x runs through 0-9, 10, 11-39, 40 and 41-168.
    const int lo = std::min(held[(p + 1) % 3], held[(p + 2) % 3]);
    const int hi = std::max(held[(p + 1) % 3], held[(p + 2) % 3]);
    auto stretch = [&](int from, int to, auto index) {
        if (from >= to)
            return;
        held[p] = from;
        int first;
        const std::array<int, kThreeWayOrders>& order =
            ThreeWayTable::orderMap(held[0], held[1], held[2], first);
        std::array<double, kThreeWayOrders> paidPer;
        // `m` is the order as stored for the sorted classes and order[m] the same finish by
        // player, which is how the payoffs are indexed.
        for (int m = 0; m < kThreeWayOrders; ++m)
            paidPer[m] = payoffs[order[m]] / kChanceScale;
        for (int x = from; x < to; ++x) {
            const int at = index(x);
            const int combos = table.combos(at);
            if (combos == 0)
                continue;
            const std::uint8_t* stored = table.chances(at);
            double paid = 0;
            for (int m = 0; m < kThreeWayOrders; ++m)
                paid += stored[m] * paidPer[m];
            // `scale` is negative when move() lowers a weight, which takes the triples out of the
            // sums again.
            const double met = combos * scale;
            mass[x] += met;
            pay[x] += met * paid;
            if (orders) {
                for (int m = 0; m < kThreeWayOrders; ++m)
                    (*orders)[x][order[m]] += met * stored[m] / kChanceScale;
            }
        }
    };
    // Where x equals another player's class, orderMap() settles the tie by the players' positions,
    // so the map is asked for that x alone.
    auto single = [&](int x) {
        stretch(x, x + 1, [&](int) {
            int at;
            held[p] = x;
            ThreeWayTable::orderMap(held[0], held[1], held[2], at);
            return at;
        });
    };
    stretch(0, lo, [&](int x) { return tripleIndex(x, lo, hi); });
    single(lo);
    stretch(lo + 1, hi, [&](int x) { return tripleIndex(lo, x, hi); });
    // When both others hold the same class, it has been added already.
    if (hi != lo)
        single(hi);
    stretch(hi + 1, kHandClassCount, [&](int x) { return tripleIndex(lo, hi, x); });
}

} // namespace

ThreeWayPotSums::ThreeWayPotSums(const ThreeWayTable& table, const std::array<Range, 3>& ranges,
                                 const Payoffs& payoffs, OrdersPerClass* firstOrders)
    : weights_(ranges), payoffs_(payoffs), made_(true) {
    // Each player's hands against the other two's ranges: for every pair
    // of classes the two others play, the table's slice through them.
    std::array<std::vector<int>, 3> played;
    for (int p = 0; p < 3; ++p) {
        for (int a = 0; a < kHandClassCount; ++a) {
            if (weights_[p][a] > 0)
                played[p].push_back(a);
        }
    }
    for (int p = 0; p < 3; ++p) {
        // The two other players in ascending order: 1 and 2, 0 and 2, or 0 and 1.
        const int q = p == 0 ? 1 : 0, r = p == 2 ? 1 : 2;
        for (int b : played[q]) {
            for (int y : played[r]) {
                std::array<int, 3> held{};
                held[q] = b;
                held[r] = y;
                addSlice(table, payoffs_[p], held, p, weights_[q][b] * weights_[r][y], mass_[p],
                         pay_[p], p == 0 ? firstOrders : nullptr);
            }
        }
    }
}

// Adds only the difference: going from 0.25 to 1 adds the slices at 0.75. The player's own sums
// stay as they are, because they depend on the other two ranges alone.
void ThreeWayPotSums::move(const ThreeWayTable& table, int player, int hand, double weight) {
    const double delta = weight - weights_[player][hand];
    if (delta == 0)
        return;
    for (int p = 0; p < 3; ++p) {
        if (p == player)
            continue;
        // The players' numbers add up to 3, so this is the third one.
        const int r = 3 - p - player;
        std::array<int, 3> held{};
        held[player] = hand;
        for (int y = 0; y < kHandClassCount; ++y) {
            if (weights_[r][y] == 0)
                continue;
            held[r] = y;
            addSlice(table, payoffs_[p], held, p, delta * weights_[r][y], mass_[p], pay_[p],
                     nullptr);
        }
    }
    weights_[player][hand] = weight;
}

// The hand's own weight plays no part, so a hand outside its player's range has a mean too.
double ThreeWayPotSums::mean(int player, int hand) const {
    // Sums moved class by class keep a rounding error where they went back
    // to nothing.
    constexpr double kNothing = 1e-9;
    return mass_[player][hand] > kNothing ? pay_[player][hand] / mass_[player][hand] : 0.0;
}

} // namespace rb::poker
