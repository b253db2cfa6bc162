// Exact all-in equity: outcomes against a deliberately simple evaluator and
// against dealing out every board, symmetry, the suit-symmetric matchups,
// typed hands, and a sample of the committed 169 x 169 table recomputed.

#include "TestSupport.h"
#include "hands/HandRange.h"
#include "poker/Equity.h"
#include "poker/EquityTable.h"

#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <array>
#include <random>

using namespace rb::poker;

Q_DECLARE_METATYPE(rb::poker::HoleCards)

namespace {

// Takes text that names exactly two cards, such as "AdAc". A class such as "AKs" stands for four
// combinations and ends the run, because a mistyped fixture would otherwise test another matchup
// unnoticed.
HoleCards cards(const char* text) {
    const HandSpec spec = parseHandSpec(text);
    if (spec.combos.size() != 1)
        qFatal("fixture %s is not two cards", text);
    return spec.combos.front();
}

// Seven cards valued the plain way: count the ranks and suits, find the
// category, then list the deciding ranks, most significant first.
struct RankList {
    // Unused places stay 0, and code() relies on that when it reads all five.
    std::array<int, 5> ranks{};
    int size = 0;
    // Ranks past the fifth are dropped. Callers add the highest first, so what stays is the best
    // five.
    void add(int r) {
        if (size < 5)
            ranks[size++] = r;
    }
    int operator[](int i) const { return ranks[i]; }
    bool empty() const { return size == 0; }
};

// Packs the category and five ranks into one number, four bits a rank, so that comparing two
// numbers compares the hands. A pair of aces with king, queen and jack is category 1 with ranks
// 12, 11, 10, 9 and gives 0x1CBA90. Short lists are filled up with zeros, which keeps the category
// in the same place for all hands.
std::uint64_t code(int category, const RankList& list) {
    std::uint64_t value = static_cast<std::uint64_t>(category);
    for (int r : list.ranks)
        value = value * 16 + static_cast<std::uint64_t>(r);
    return value;
}

// The order of the ranks is kept as given, so the deciding one must come first.
std::uint64_t code(int category, std::initializer_list<int> ranks) {
    RankList list;
    for (int r : ranks)
        list.add(r);
    return code(category, list);
}

// Takes a bit mask of ranks, bit 0 for the deuce and bit 12 for the ace, and returns the top rank
// of the best straight or -1. It stops at 3, the five: for that one the last step looks at (3 - 4
// + 13) % 13 = 12, the ace.
int straightHigh(unsigned ranks) {
    for (int high = 12; high >= 3; --high) {
        bool all = true;
        for (int k = 0; k < 5; ++k)
            all = all && (ranks >> ((high - k + 13) % 13) & 1u); // the ace plays low in A-5
        if (all)
            return high;
    }
    return -1;
}

// Tries the categories from the strongest down and returns at the first that fits, so each step
// may assume that the earlier ones did not match. It is kept plain on purpose of comparison: speed
// does not matter, but it must share no evaluation code with exactOutcome().
std::uint64_t simpleValue(const std::array<Card, 7>& hand) {
    std::array<int, kRanks> rankCount{};
    std::array<unsigned, kSuits> suitRanks{};
    for (Card c : hand) {
        ++rankCount[cardRank(c)];
        suitRanks[cardSuit(c)] |= 1u << cardRank(c);
    }
    // Ranks with at least `n` cards, highest first, leaving out two.
    auto withCount = [&](int n, int skipA = -1, int skipB = -1) {
        // Ranks with more than n cards are listed too, which the full house below needs.
        RankList out;
        for (int r = 12; r >= 0; --r) {
            if (rankCount[r] >= n && r != skipA && r != skipB)
                out.add(r);
        }
        return out;
    };
    // A flush may be returned before quads and full houses are looked for. Its five cards have
    // five different ranks, and quads or a full house would need three more cards on top of those,
    // eight in all.
    for (unsigned ranks : suitRanks) {
        if (std::popcount(ranks) >= 5) {
            if (straightHigh(ranks) >= 0)
                return code(8, {straightHigh(ranks)});
            // The suit can hold six or seven of the cards; going down from the ace, the list keeps
            // the five highest.
            RankList top;
            for (int r = 12; r >= 0; --r) {
                if (ranks >> r & 1u)
                    top.add(r);
            }
            return code(5, top);
        }
    }
    // Suits no longer matter from here on, so one mask of the ranks present is enough for the
    // straight.
    unsigned present = 0;
    for (int r = 0; r < kRanks; ++r)
        present |= rankCount[r] ? 1u << r : 0u;
    const RankList quads = withCount(4);
    // The kicker is the highest other rank, even if that rank is itself a pair or trips.
    if (!quads.empty())
        return code(7, {quads[0], withCount(1, quads[0])[0]});
    const RankList trips = withCount(3);
    // Seven cards can hold two sets of trips. With AAAKKKQ the aces are the trips, and the kings,
    // having at least two cards, serve as the pair.
    if (!trips.empty() && !withCount(2, trips[0]).empty())
        return code(6, {trips[0], withCount(2, trips[0])[0]});
    if (straightHigh(present) >= 0)
        return code(4, {straightHigh(present)});
    if (!trips.empty()) {
        const RankList kick = withCount(1, trips[0]);
        return code(3, {trips[0], kick[0], kick[1]});
    }
    const RankList pairs = withCount(2);
    // There can be three pairs. Two of them count, and the third may supply the kicker: AAKKQQJ is
    // aces and kings with a queen.
    if (pairs.size >= 2)
        return code(2, {pairs[0], pairs[1], withCount(1, pairs[0], pairs[1])[0]});
    if (pairs.size == 1) {
        const RankList kick = withCount(1, pairs[0]);
        return code(1, {pairs[0], kick[0], kick[1], kick[2]});
    }
    // All seven ranks differ here, and the list cuts them to the best five.
    return code(0, withCount(1));
}

// Deals each board that the 48 remaining cards allow and counts the results from the hero's side.
// That is 48 choose 5, or 1712304 boards, with two evaluations each, which is why few matchups are
// tested this way.
Outcome simpleOutcome(HoleCards hero, HoleCards villain) {
    std::vector<Card> deck;
    for (int c = 0; c < kDeckSize; ++c) {
        const Card card = static_cast<Card>(c);
        if (card != hero.first && card != hero.second && card != villain.first &&
            card != villain.second)
            deck.push_back(card);
    }
    Outcome o;
    // The hole cards stay in places 0 and 1; the loops overwrite the other five for each board.
    std::array<Card, 7> h{hero.first, hero.second}, v{villain.first, villain.second};
    const int n = static_cast<int>(deck.size());
    // Each index starts above the one before, so a board is dealt once and not again in another
    // order.
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            for (int c = b + 1; c < n; ++c)
                for (int d = c + 1; d < n; ++d)
                    for (int e = d + 1; e < n; ++e) {
                        const std::array<Card, 5> board{deck[a], deck[b], deck[c], deck[d],
                                                        deck[e]};
                        std::copy(board.begin(), board.end(), h.begin() + 2);
                        std::copy(board.begin(), board.end(), v.begin() + 2);
                        const std::uint64_t hv = simpleValue(h), vv = simpleValue(v);
                        // The conditional yields the counter itself and not a copy, so the
                        // increment lands in the outcome.
                        ++(hv > vv ? o.win : hv == vv ? o.tie : o.loss);
                    }
    return o;
}

// The path starts from the source folder set at build time, so the test finds the table from any
// working directory.
QString equityTablePath() {
    return QStringLiteral(RB_SOURCE_DIR "/charts/equity169.csv");
}

// The file is read at the first call and then shared by the tests that use it. If reading throws,
// the static stays unset and the next call tries again.
const EquityTable& committedTable() {
    static const EquityTable table = readEquityTable(equityTablePath());
    return table;
}

} // namespace

// The fast exactOutcome() is checked first against the simple evaluator above and then against
// enumeratedOutcome() on more matchups. The tests after that lean on it: they use it to check
// matchup keys, sums over hand classes and cells of the committed table. When several tests fail
// together, start with the first two.
class TestEquity : public QObject {
    Q_OBJECT
private slots:
    void againstSimpleEvaluator_data();
    void againstSimpleEvaluator();
    void againstEveryBoard_data();
    void againstEveryBoard();
    void symmetricMatchups();
    void suitRenamingKeepsTheOutcome();
    void handSpecs_data();
    void handSpecs();
    void classAverages_data();
    void classAverages();
    void clashingHands();
    void committedTableIsConsistent();
    void committedTableSample();
    void badTableFiles_data();
    void badTableFiles();
};

void TestEquity::againstSimpleEvaluator_data() {
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("villain");
    QTest::newRow("aces vs kings, no common suit") << "AdAc"
                                                   << "KsKh";
    QTest::newRow("same suit, both suited") << "AsKs"
                                            << "7s6s";
    QTest::newRow("wheel cards vs broadway") << "5c4d"
                                             << "AhKc";
}

void TestEquity::againstSimpleEvaluator() {
    QFETCH(QString, hero);
    QFETCH(QString, villain);
    const HoleCards h = cards(qPrintable(hero));
    const HoleCards v = cards(qPrintable(villain));
    const Outcome expected = simpleOutcome(h, v);
    // Shows that the reference itself dealt the full number of boards before anything is compared
    // with it.
    QCOMPARE(expected.boards(), kBoardsPerMatchup);
    const Outcome fast = exactOutcome(h, v);
    QCOMPARE(fast.win, expected.win);
    QCOMPARE(fast.tie, expected.tie);
    QCOMPARE(fast.loss, expected.loss);
}

// The rows vary how the suits and ranks of the two hands meet, since shared suits change the
// flushes and shared ranks change the ties and straights.
void TestEquity::againstEveryBoard_data() {
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("villain");
    QTest::newRow("pair vs pair, shared suits") << "AhAs"
                                                << "KhKs";
    QTest::newRow("two suited hands, same suit") << "Th9h"
                                                 << "4h3h";
    QTest::newRow("suited vs offsuit of that suit") << "Qc2c"
                                                    << "JcTd";
    QTest::newRow("dominated ace") << "AcKd"
                                   << "AdQc";
    QTest::newRow("same ranks, other suits") << "KdQd"
                                             << "KcQc";
    QTest::newRow("low pair vs two overs") << "2d2c"
                                           << "AsKh";
    QTest::newRow("straight blockers") << "6h5h"
                                       << "8d7c";
    QTest::newRow("four cards of one suit") << "AcQc"
                                            << "9c8c";
}

void TestEquity::againstEveryBoard() {
    QFETCH(QString, hero);
    QFETCH(QString, villain);
    const HoleCards h = cards(qPrintable(hero));
    const HoleCards v = cards(qPrintable(villain));
    const Outcome dealt = enumeratedOutcome(h, v);
    QCOMPARE(dealt.boards(), kBoardsPerMatchup);
    QCOMPARE(exactOutcome(h, v), dealt);
}

void TestEquity::symmetricMatchups() {
    const std::vector<std::uint32_t> keys = allMatchupKeys();
    // The number of matchups that remain once renamed suits and swapped hands count as one.
    QCOMPARE(keys.size(), size_t(47008));
    QVERIFY(std::is_sorted(keys.begin(), keys.end()));
    // A step of 4001 picks 12 keys spread over the whole list, from 0 to 44011; computing all of
    // them would take far longer.
    for (size_t i = 0; i < keys.size(); i += 4001) {
        const HoleCards h = matchupHero(keys[i]);
        const HoleCards v = matchupVillain(keys[i]);
        QVERIFY(!h.overlaps(v));
        // The hands unpacked from a key must lead back to the same key, or a lookup by key would
        // miss its entry.
        QCOMPARE(canonicalMatchup(h, v).key, keys[i]);
        const Outcome there = exactOutcome(h, v);
        const Outcome back = exactOutcome(v, h);
        QCOMPARE(back, there.reversed());
        // QCOMPARE allows doubles a tiny relative difference, so rounding in the two divisions
        // does no harm.
        QCOMPARE(there.equity() + back.equity(), 1.0);
    }
}

// Renaming the suits or swapping the hands gives the same key, and the key's
// own hands have the same outcome (reversed when swapped).
void TestEquity::suitRenamingKeepsTheOutcome() {
    // The fixed seed makes a failure repeatable with the same standard library; std::shuffle may
    // give another order with a different one.
    std::mt19937 rng(7);
    std::array<Card, kDeckSize> deck{};
    for (int c = 0; c < kDeckSize; ++c)
        deck[c] = static_cast<Card>(c);
    for (int round = 0; round < 12; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Four different places of one shuffled deck, so the hands can't share a card.
        const HoleCards h{deck[0], deck[1]}, v{deck[2], deck[3]};
        // Suit s becomes perm[s]. Being a permutation, it never turns two different cards into the
        // same one.
        std::array<int, kSuits> perm = {0, 1, 2, 3};
        std::shuffle(perm.begin(), perm.end(), rng);
        auto rename = [&](HoleCards x) {
            return HoleCards{makeCard(cardRank(x.first), perm[cardSuit(x.first)]),
                             makeCard(cardRank(x.second), perm[cardSuit(x.second)])};
        };
        const MatchupKey key = canonicalMatchup(h, v);
        // Renames and swaps at once, so one comparison covers both symmetries.
        QCOMPARE(canonicalMatchup(rename(v), rename(h)).key, key.key);
        const Outcome stored = exactOutcome(matchupHero(key.key), matchupVillain(key.key));
        // swapped says that hero and villain changed places in the key, so the stored outcome has
        // to be turned round to fit h and v.
        QCOMPARE(exactOutcome(h, v), key.swapped ? stored.reversed() : stored);
    }
}

// A class has 12 combinations if offsuit (4 suits times 3 others), 4 if suited and 6 if a pair (4
// choose 2). The expected name is the normal form: higher rank first, rank letters large and suit
// letters small.
void TestEquity::handSpecs_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("name"); // empty: rejected
    QTest::addColumn<int>("combos");
    QTest::newRow("offsuit class") << "AKo"
                                   << "AKo" << 12;
    QTest::newRow("suited class") << "T9s"
                                  << "T9s" << 4;
    QTest::newRow("pair") << "22"
                          << "22" << 6;
    QTest::newRow("ranks reversed") << "KAs"
                                    << "AKs" << 4;
    QTest::newRow("two cards") << "AdAc"
                               << "AdAc" << 1;
    QTest::newRow("two cards, small letters") << "tsjh"
                                              << "TsJh" << 1;
    // Without s or o it is unclear which class is meant, so the text is refused and not guessed.
    QTest::newRow("no kind") << "AK"
                             << "" << 0;
    QTest::newRow("bad suffix") << "AKx"
                                << "" << 0;
    QTest::newRow("suited pair") << "AAs"
                                 << "" << 0;
    QTest::newRow("one card twice") << "AdAd"
                                    << "" << 0;
    QTest::newRow("bad card") << "AdXc"
                              << "" << 0;
    QTest::newRow("empty") << ""
                           << "" << 0;
}

void TestEquity::handSpecs() {
    QFETCH(QString, text);
    QFETCH(QString, name);
    QFETCH(int, combos);
    // The message must repeat the text as typed; there is no hand to look at after that.
    if (name.isEmpty()) {
        RB_VERIFY_THROWS(HandSpecError, error, parseHandSpec(text.toStdString()));
        QCOMPARE(error->message(), QStringLiteral("bad hand '%1': write a class such as AKs, AKo "
                                                  "or 22, or two cards such as AdAc")
                                       .arg(text));
        return;
    }
    const HandSpec spec = parseHandSpec(text.toStdString());
    QCOMPARE(QString::fromStdString(spec.name), name);
    QCOMPARE(int(spec.combos.size()), combos);
}

// The counts leave out combinations that share a card. QQ against QQ has 6, as two queens leave
// just one other pair. AKo against AA has 12 times 3, as three aces remain. AKs against AKo has 4
// times 6: with one suit taken, three aces and three kings are left, and they must differ in suit.
void TestEquity::classAverages_data() {
    QTest::addColumn<QString>("hero");
    QTest::addColumn<QString>("villain");
    QTest::addColumn<int>("pairs");
    QTest::newRow("pair vs pair") << "AA"
                                  << "KK" << 36;
    QTest::newRow("pair vs itself") << "QQ"
                                    << "QQ" << 6;
    QTest::newRow("offsuit vs its pair") << "AKo"
                                         << "AA" << 36;
    QTest::newRow("suited vs offsuit, same ranks") << "AKs"
                                                   << "AKo" << 24;
    QTest::newRow("cards vs class") << "AdAc"
                                    << "AA" << 1;
    // KhQh needs the king the hero holds, which leaves three of the four combinations.
    QTest::newRow("cards vs overlapping class") << "AhKh"
                                                << "KQs" << 3;
}

// A class's outcome is the sum over its non-clashing combination pairs, and
// reversing the hands reverses it.
void TestEquity::classAverages() {
    QFETCH(QString, hero);
    QFETCH(QString, villain);
    const HandSpec h = parseHandSpec(hero.toStdString());
    const HandSpec v = parseHandSpec(villain.toStdString());
    const RangeOutcome there = handOutcome(h, v);
    QTEST(int(there.pairs), "pairs");
    // Each pair of combinations contributes a full set of boards, so pairs with a shared card must
    // add to neither number.
    QCOMPARE(there.outcome.boards(), there.pairs * kBoardsPerMatchup);
    Outcome sum;
    for (const HoleCards& a : h.combos)
        for (const HoleCards& b : v.combos)
            if (!a.overlaps(b))
                sum += exactOutcome(a, b);
    QCOMPARE(there.outcome, sum);
    const RangeOutcome back = handOutcome(v, h);
    QCOMPARE(back.outcome, there.outcome.reversed());
    QCOMPARE(100.0 * there.outcome.equity() + 100.0 * back.outcome.equity(), 100.0);
}

// No combination pair is left here, so there is nothing to average; the call must fail and name
// both hands.
void TestEquity::clashingHands() {
    RB_VERIFY_THROWS(HandSpecError, error,
                     handOutcome(parseHandSpec("AdAc"), parseHandSpec("AcKd")));
    QCOMPARE(error->message(), QStringLiteral("hands AdAc and AcKd share a card"));
}

void TestEquity::committedTableIsConsistent() {
    const EquityTable& table = committedTable();
    std::uint64_t pairs = 0;
    // Goes through both orders of each matchup and the diagonal too, where a cell must equal its
    // own reversal, that is, have as many wins as losses.
    for (int a = 0; a < rb::kHandClassCount; ++a) {
        for (int b = 0; b < rb::kHandClassCount; ++b) {
            const EquityCell& there = table.at(a, b);
            const EquityCell& back = table.at(b, a);
            QCOMPARE(there.pairs, back.pairs);
            QCOMPARE(there.outcome, back.outcome.reversed());
            pairs += there.pairs;
        }
    }
    // Two cards from 52 give 1326 hands, and two from the remaining 50 give 1225, or 1624350
    // ordered pairs in all. A missing or doubled combination anywhere in the table changes the
    // sum.
    QCOMPARE(pairs, std::uint64_t(1326) * 1225);
    // Well-known landmarks.
    const auto at = [&](const char* a, const char* b) {
        return 100 *
               table.at(rb::handIndexByName(QString(a)), rb::handIndexByName(QString(b))).equity();
    };
    QVERIFY(at("AA", "KK") > 81.0 && at("AA", "KK") < 83.0);
    QVERIFY(at("22", "AKo") > 52.0 && at("22", "AKo") < 53.0);
    // A class against itself is even by symmetry, whatever the share of ties.
    QCOMPARE(at("72o", "72o"), 50.0);
}

// A deterministic sample of cells, recomputed combination by combination.
void TestEquity::committedTableSample() {
    const EquityTable& table = committedTable();
    std::mt19937 rng(2024);
    // Fixed cells come first and include both ends of the index range, 0 and 168; the random ones
    // follow.
    std::vector<std::pair<int, int>> cells = {{0, 0}, {1, 0}, {168, 0}, {14, 13}};
    for (int i = 0; i < 3; ++i)
        cells.emplace_back(int(rng() % rb::kHandClassCount), int(rng() % rb::kHandClassCount));
    for (const auto& [a, b] : cells) {
        const EquityCell fresh = computeEquityCell(a, b);
        const EquityCell& stored = table.at(a, b);
        // Compares the exact counts and not the equity, where a small error could vanish in
        // rounding.
        QVERIFY2(fresh.pairs == stored.pairs && fresh.outcome == stored.outcome,
                 qPrintable(rb::handName(a) + " vs " + rb::handName(b)));
    }
}

// Each file has one thing wrong, so the error reported can come from that alone. HEADER stands for
// the correct first line and is filled in by the test.
void TestEquity::badTableFiles_data() {
    QTest::addColumn<QByteArray>("contents"); // replaces the lines after the header
    QTest::addColumn<QString>("error");
    QTest::newRow("wrong header")
        << QByteArray("hand,vs,equity\n")
        << "line 1: expected the header hand,vs,pairs,win,tie,loss,equity";
    QTest::newRow("ends early") << QByteArray("HEADER\nAA,AA,6,2,3,2\n")
                                << "line 2: expected 7 fields";
    // The counts are right for this row, 6 times 1712304 being 10273824, so it is the order that
    // gets it refused.
    QTest::newRow("rows out of order")
        << QByteArray("HEADER\nAA,AKs,6,0,10273824,0,50.0\n") << "line 2: expected the row AA,AA";
    QTest::newRow("counts do not add up")
        << QByteArray("HEADER\nAA,AA,6,1,2,3,50.0\n")
        << "line 2: the counts do not add up to pairs x 1712304 boards";
    QTest::newRow("not a count") << QByteArray("HEADER\nAA,AA,six,1,2,3,50.0\n")
                                 << "line 2: 'six' is not a count";
    QTest::newRow("missing rows") << QByteArray("HEADER\nAA,AA,6,0,10273824,0,50.0\n")
                                  << "line 3: the table ends early";
}

void TestEquity::badTableFiles() {
    QFETCH(QByteArray, contents);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath("equity169.csv");
    // The row with the wrong header doesn't contain the word and passes through unchanged.
    contents.replace("HEADER", "hand,vs,pairs,win,tie,loss,equity");
    rbtest::writeFile(path, contents);
    RB_VERIFY_THROWS(EquityTableError, malformed, readEquityTable(path));
    QCOMPARE(malformed->message(), QStringLiteral("equity table %1, %2").arg(path, error));
    // A file that can't be opened has its own message, without a line number.
    RB_VERIFY_THROWS(EquityTableError, missing, readEquityTable(dir.filePath("missing.csv")));
    QCOMPARE(missing->message(),
             QStringLiteral("cannot read the equity table %1").arg(dir.filePath("missing.csv")));
}

QTEST_APPLESS_MAIN(TestEquity)
#include "test_equity.moc"
