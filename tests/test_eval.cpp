// Hand values: category counts over every 5- and 7-card hand, the number of
// distinct values, every hand's value unchanged since the evaluator was first
// checked, the order of chosen hands, and agreement between the incremental,
// array and best-five-of-seven evaluations.

#include "poker/Cards.h"
#include "poker/HandEvaluator.h"

#include <QtTest>

#include <array>
#include <cstdint>
#include <random>
#include <set>
#include <span>
#include <string>
#include <vector>

using namespace rb::poker;

namespace {

using CategoryCounts = std::array<long long, kCategoryCount>;

// Reads the text two characters at a time, so "AsKs" gives the cards parsed from "As" and "Ks". An
// empty text gives no cards, and a single character left over at the end is not read.
std::vector<Card> cardsOf(const std::string& text) {
    std::vector<Card> cards;
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        const auto card = parseCard(std::string_view(text).substr(i, 2));
        // qFatal ends the whole run, so the dereference below is reached only with a card that
        // parsed.
        if (!card)
            qFatal("bad card in fixture %s", text.c_str());
        cards.push_back(*card);
    }
    return cards;
}

HandValue valueOf(const std::string& text) {
    return HandEvaluator::instance().evaluate(cardsOf(text));
}

// Deals every hand of `size` cards one card per level, as an enumeration
// would, and counts the categories and the distinct values.
struct Census {
    // The braces zero the counters. Without them a plain `Census census;` would leave them
    // indeterminate.
    CategoryCounts categories{};
    // Indexed directly by hand value. Values start at 1, hence the one extra slot. Setting the
    // same bit again changes nothing, so equal hands count as one value.
    std::vector<bool> seen = std::vector<bool>(kHandValueCount + 1);
};

// `hand` holds the cards dealt so far and `left` says how many are still to come. Each level
// starts above the card chosen before it, so a set of cards is met once, in ascending order, and
// not once per permutation. Adding a card makes a new Hand, so nothing has to be undone when the
// recursion returns.
void deal(const HandEvaluator& eval, const Hand& hand, int first, int left, Census& census) {
    if (left == 0) {
        const HandValue value = eval.evaluate(hand);
        ++census.categories[static_cast<int>(handCategory(value))];
        census.seen[value] = true;
        return;
    }
    // Stops where too few higher cards would remain. With 52 cards and left = 5 the last first
    // card is 47, which leaves 48 to 51 for the other four.
    for (int c = first; c <= kDeckSize - left; ++c)
        deal(eval, hand + static_cast<Card>(c), c + 1, left - 1, census);
}

// The last two levels unrolled: the seven-card census is 133,784,560 hands.
void dealSeven(const HandEvaluator& eval, Census& census) {
    // Does the same bookkeeping as the end of the recursion in deal(), so both censuses can be
    // checked alike.
    auto count = [&](HandValue value) {
        ++census.categories[static_cast<int>(handCategory(value))];
        census.seen[value] = true;
    };
    // No early stop is needed here: when too few cards remain, an inner loop simply has no
    // iterations.
    for (int a = 0; a < kDeckSize; ++a) {
        // Every level keeps its partial hand, so the innermost loop adds one card to h6 per
        // evaluation instead of building seven-card hands from nothing.
        const Hand h1 = Hand() + static_cast<Card>(a);
        for (int b = a + 1; b < kDeckSize; ++b) {
            const Hand h2 = h1 + static_cast<Card>(b);
            for (int c = b + 1; c < kDeckSize; ++c) {
                const Hand h3 = h2 + static_cast<Card>(c);
                for (int d = c + 1; d < kDeckSize; ++d) {
                    const Hand h4 = h3 + static_cast<Card>(d);
                    for (int e = d + 1; e < kDeckSize; ++e) {
                        const Hand h5 = h4 + static_cast<Card>(e);
                        for (int f = e + 1; f < kDeckSize; ++f) {
                            const Hand h6 = h5 + static_cast<Card>(f);
                            for (int g = f + 1; g < kDeckSize; ++g)
                                count(eval.evaluate(h6 + static_cast<Card>(g)));
                        }
                    }
                }
            }
        }
    }
}

// Counts the bits set, that is the different values met, however many hands shared each one.
long long distinct(const Census& census) {
    return std::count(census.seen.begin(), census.seen.end(), true);
}

// The values of a sequence of hands folded into one number, in order: one
// value changed, or two exchanged, changes it.
struct Fingerprint {
    // The arithmetic is unsigned and wraps modulo 2^64, which is well defined. The multiplier m is
    // odd, so multiplying loses no information. Position matters: the values 1 then 2 give m + 2,
    // while 2 then 1 give 2m + 1.
    std::uint64_t hash = 0;
    // Does not depend on the order, so a matching sum beside a differing hash hints at exchanged
    // values rather than a single changed one.
    std::uint64_t sum = 0;
    void add(HandValue value) {
        hash = hash * 0x100000001b3ull + value;
        sum += value;
    }
};

// Every hand of `left` more cards, in the order of the card numbers, valued
// both as a Hand grown card by card and from the array of its cards.
struct FingerprintPair {
    // Both members receive the same hands in the same order, so one pair of constants serves for
    // both.
    Fingerprint grown;
    Fingerprint array;
};

// On entry `hand` and the first `size` entries of `cards` hold the same cards, and size + left
// stays equal to the hand size asked for, at most 7. The hash depends on the order of the visits,
// so another traversal would need other constants.
void fingerprintHands(const HandEvaluator& eval, const Hand& hand, std::array<Card, 7>& cards,
                      int size, int first, int left, FingerprintPair& prints) {
    if (left == 0) {
        prints.grown.add(eval.evaluate(hand));
        // evaluate7 gets a bare pointer with no length, so it is used only when seven entries are
        // filled. Other sizes pass a span that ends at `size` and hides stale cards behind it.
        prints.array.add(size == 7 ? eval.evaluate7(cards.data())
                                   : eval.evaluate(std::span<const Card>(cards.data(), size)));
        return;
    }
    for (int c = first; c <= kDeckSize - left; ++c) {
        // The array is shared by all levels. A slot is overwritten before the deeper levels read
        // it, so no restoring is needed after the call.
        cards[size] = static_cast<Card>(c);
        fingerprintHands(eval, hand + static_cast<Card>(c), cards, size + 1, c + 1, left - 1,
                         prints);
    }
}

} // namespace

class TestEval : public QObject {
    Q_OBJECT
private slots:
    void cardNames_data();
    void cardNames();
    void everyFiveCardHand();
    void everySevenCardHand();
    void everyHandKeepsItsValue_data();
    void everyHandKeepsItsValue();
    void handOrder_data();
    void handOrder();
    void extremeValues();
    void sevenCardsAreTheBestFive();
    void cardOrderDoesNotMatter();
};

// The rows fix the card numbering: makeCard takes the rank first, 0 for the deuce up to 12 for the
// ace, then the suit, with clubs 0, diamonds 1, hearts 2 and spades 3. The int casts match the
// type of the column, which Qt Test checks.
void TestEval::cardNames_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("card"); // -1: not a card
    QTest::newRow("ace of spades") << "As" << int(makeCard(12, 3));
    QTest::newRow("deuce of clubs") << "2c" << int(makeCard(0, 0));
    QTest::newRow("small letters") << "td" << int(makeCard(8, 1));
    QTest::newRow("capital suit") << "9H" << int(makeCard(7, 2));
    QTest::newRow("no such rank") << "1s" << -1;
    QTest::newRow("no such suit") << "Ax" << -1;
    QTest::newRow("too long") << "Asd" << -1;
    QTest::newRow("empty") << "" << -1;
}

void TestEval::cardNames() {
    QFETCH(QString, text);
    QFETCH(int, card);
    const auto parsed = parseCard(text.toStdString());
    QCOMPARE(parsed.has_value(), card >= 0);
    if (parsed) {
        QCOMPARE(int(*parsed), card);
        // Parsing accepts either case, so the round trip is compared in lower case: "td" and "9H"
        // need not come back as typed.
        QCOMPARE(QString::fromStdString(cardName(*parsed)).toLower(), text.toLower());
    }
}

void TestEval::everyFiveCardHand() {
    Census census;
    deal(HandEvaluator::instance(), Hand(), 0, 5, census);
    // Listed from high card up to straight flush, the order of the category numbers. The counts
    // add up to 2,598,960, the number of ways to choose 5 cards from 52. Royal flushes are among
    // the 40 straight flushes, which the flush and straight counts leave out.
    const CategoryCounts expected = {1302540, 1098240, 123552, 54912, 10200, 5108, 3744, 624, 40};
    for (int c = 0; c < kCategoryCount; ++c)
        QCOMPARE(census.categories[c], expected[c]);
    QCOMPARE(distinct(census), static_cast<long long>(kHandValueCount));
}

void TestEval::everySevenCardHand() {
    Census census;
    dealSeven(HandEvaluator::instance(), census);
    const CategoryCounts expected = {23294460, 58627800, 31433400, 6461620, 6180020,
                                     4047644,  3473184,  224848,   41584};
    // The message names the category that is off, which the bare numbers would not.
    for (int c = 0; c < kCategoryCount; ++c) {
        QVERIFY2(census.categories[c] == expected[c], categoryName(static_cast<HandCategory>(c)));
    }
    // Seven cards can never be worth the weakest 5-card hands (7-5-4-3-2
    // up to 8-6-5-4-3 and similar), so only 4,824 values remain.
    QCOMPARE(distinct(census), 4824LL);
}

// The fingerprints were taken with the evaluator as it was first checked by
// the censuses above (commit 1eb3bf8), before its look-up was made faster:
// a faster evaluator must give every hand, of every size, the same value.
void TestEval::everyHandKeepsItsValue_data() {
    QTest::addColumn<int>("size");
    QTest::addColumn<qulonglong>("hash");
    QTest::addColumn<qulonglong>("sum");
    QTest::newRow("5 cards") << 5 << qulonglong(0x4f88e506bd86a976ull) << qulonglong(4792773180ull);
    QTest::newRow("6 cards") << 6 << qulonglong(0xd354d482dc2e4eb2ull)
                             << qulonglong(51937679760ull);
    QTest::newRow("7 cards") << 7 << qulonglong(0x706775d7ba54216aull)
                             << qulonglong(450468187308ull);
}

void TestEval::everyHandKeepsItsValue() {
    QFETCH(int, size);
    QFETCH(qulonglong, hash);
    QFETCH(qulonglong, sum);
    FingerprintPair prints;
    std::array<Card, 7> cards{};
    fingerprintHands(HandEvaluator::instance(), Hand(), cards, 0, 0, size, prints);
    // The sums come first, so a failure here already means that some value changed. The casts are
    // needed because std::uint64_t is not the same type as qulonglong on some platforms, and
    // QCOMPARE wants equal types.
    QCOMPARE(qulonglong(prints.grown.sum), sum);
    QCOMPARE(qulonglong(prints.grown.hash), hash);
    QCOMPARE(qulonglong(prints.array.sum), sum);
    QCOMPARE(qulonglong(prints.array.hash), hash);
}

// The two hands of a row are valued apart, so they may share cards. Only the category of the
// better one is stated.
void TestEval::handOrder_data() {
    QTest::addColumn<QString>("better");
    QTest::addColumn<QString>("worse");
    QTest::addColumn<int>("betterCategory");
    // Seven-card hands (board first) and five-card hands side by side.
    QTest::newRow("royal over king-high straight flush")
        << "AsKsQsJsTs"
        << "KhQhJhTh9h" << int(HandCategory::StraightFlush);
    // The ace counts low here, which makes a five-high straight flush. Even this lowest one must
    // beat four aces.
    QTest::newRow("steel wheel over quads") << "5d4d3d2dAd"
                                            << "AcAdAhAsKc" << int(HandCategory::StraightFlush);
    QTest::newRow("quads kicker") << "9c9d9h9sAc"
                                  << "9c9d9h9sKc" << int(HandCategory::FourOfAKind);
    QTest::newRow("full house trips decide") << "3c3d3hAsAd"
                                             << "2c2d2hAhAc" << int(HandCategory::FullHouse);
    QTest::newRow("full house over flush") << "2c2d2hKsKd"
                                           << "AhKhQh9h7h" << int(HandCategory::FullHouse);
    QTest::newRow("flush fifth card") << "AhKhQh9h7h"
                                      << "AdKdQd9d6d" << int(HandCategory::Flush);
    QTest::newRow("flush over straight") << "7h5h4h3h2h"
                                         << "AsKdQcJhTs" << int(HandCategory::Flush);
    QTest::newRow("six-high straight over wheel") << "6s5d4c3h2s"
                                                  << "5s4d3c2hAs" << int(HandCategory::Straight);
    QTest::newRow("wheel over trips") << "5s4d3c2hAs"
                                      << "AcAdAhKsQd" << int(HandCategory::Straight);
    QTest::newRow("trips kickers") << "8c8d8hAsQd"
                                   << "8c8d8hAsJd" << int(HandCategory::ThreeOfAKind);
    // The second pair is compared before the kicker, so queens with a deuce beat jacks with an
    // ace.
    QTest::newRow("two pair low pair decides") << "KcKdQhQs2d"
                                               << "KcKdJhJsAd" << int(HandCategory::TwoPair);
    QTest::newRow("two pair kicker") << "KcKdQhQs3d"
                                     << "KhKsQcQd2c" << int(HandCategory::TwoPair);
    QTest::newRow("pair third kicker") << "AcAdKhQs9d"
                                       << "AhAsKcQd8c" << int(HandCategory::Pair);
    QTest::newRow("high card last kicker") << "AcKdQhJs8d"
                                           << "AhKsQcJd7c" << int(HandCategory::HighCard);
    // The better hand plays A-A-K-K-Q, with a queen of the third pair as kicker. The other plays
    // K-K-Q-Q-A.
    QTest::newRow("seven cards: third pair plays as kicker")
        << "KcKdQhQsAdAh2c"
        << "KcKdQhQsAdJh2c" << int(HandCategory::TwoPair);
    QTest::newRow("seven cards: two trips make a full house")
        << "7c7d7h5s5d5hKc"
        << "7c7d7h4s4dQhKc" << int(HandCategory::FullHouse);
    // The second hand holds seven hearts but no ten, so it is only an ace-high flush. The first
    // must be read as nine-high straight flush, not as the ace-high flush it also contains.
    QTest::newRow("seven cards: straight flush inside a flush")
        << "9h8h7h6h5h2hAh"
        << "AhKhQhJh9h8h7h" << int(HandCategory::StraightFlush);
    QTest::newRow("seven cards: six to a straight")
        << "9c8d7h6s5d4c3h"
        << "8c7d6h5s4d3c2h" << int(HandCategory::Straight);
}

void TestEval::handOrder() {
    QFETCH(QString, better);
    QFETCH(QString, worse);
    QFETCH(int, betterCategory);
    const HandValue high = valueOf(better.toStdString());
    const HandValue low = valueOf(worse.toStdString());
    // The comparison is strict, so two hands that tie fail the row as well.
    QVERIFY2(high > low, qPrintable(QString("%1 vs %2").arg(high).arg(low)));
    QCOMPARE(int(handCategory(high)), betterCategory);
}

void TestEval::extremeValues() {
    QCOMPARE(valueOf("7c5d4h3s2c"), HandValue(1));
    QCOMPARE(valueOf("AsKsQsJsTs"), HandValue(kHandValueCount));
    QCOMPARE(handCategory(1), HandCategory::HighCard);
    // Five different ranks can be chosen in 1287 ways, and 10 of those are straights, which leaves
    // 1277 high-card values. Pairs therefore start at 1278.
    QCOMPARE(handCategory(1277), HandCategory::HighCard);
    QCOMPARE(handCategory(1278), HandCategory::Pair);
    QCOMPARE(handCategory(7452), HandCategory::FourOfAKind);
    QCOMPARE(handCategory(7453), HandCategory::StraightFlush);
    // Equal hands in other suits have equal values.
    QCOMPARE(valueOf("AcKdQhJs9c"), valueOf("AdKhQsJc9d"));
}

// The best of the 21 five-card hands inside seven cards, checked on random
// hands; the five-card values themselves are checked by the census.
void TestEval::sevenCardsAreTheBestFive() {
    const HandEvaluator& eval = HandEvaluator::instance();
    // A fixed seed repeats the same hands on each run of a build, so a failure can be reproduced.
    std::mt19937 rng(12345);
    std::array<Card, kDeckSize> deck{};
    for (int c = 0; c < kDeckSize; ++c)
        deck[c] = static_cast<Card>(c);
    for (int round = 0; round < 5000; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Lower than any real value, since those start at 1.
        HandValue best = 0;
        // Leaving out two of seven cards, with skipB above skipA, gives 7 * 6 / 2 = 21 choices,
        // each once.
        for (int skipA = 0; skipA < 7; ++skipA) {
            for (int skipB = skipA + 1; skipB < 7; ++skipB) {
                std::vector<Card> five;
                for (int i = 0; i < 7; ++i) {
                    if (i != skipA && i != skipB)
                        five.push_back(deck[i]);
                }
                best = std::max(best, eval.evaluate(five));
            }
        }
        QCOMPARE(eval.evaluate7(deck.data()), best);
    }
}

void TestEval::cardOrderDoesNotMatter() {
    const HandEvaluator& eval = HandEvaluator::instance();
    std::mt19937 rng(99);
    std::array<Card, kDeckSize> deck{};
    for (int c = 0; c < kDeckSize; ++c)
        deck[c] = static_cast<Card>(c);
    for (int round = 0; round < 2000; ++round) {
        std::shuffle(deck.begin(), deck.end(), rng);
        // Cards 2 to 6 of the shuffled deck form the board and cards 0 and 1 the hole cards, so
        // the seven are distinct.
        Hand board;
        for (int i = 2; i < 7; ++i)
            board += deck[i];
        const Hand hole = Hand() + deck[0] + deck[1];
        QCOMPARE(hole.size(), 2);
        QCOMPARE((hole + board).size(), 7);
        // Adds two hands to each other. The checks below reach the same seven cards by other
        // routes: a reversed array, and the board grown by single cards.
        const HandValue whole = eval.evaluate(hole + board);
        std::array<Card, 7> reversed{};
        std::reverse_copy(deck.begin(), deck.begin() + 7, reversed.begin());
        QCOMPARE(eval.evaluate7(reversed.data()), whole);
        QCOMPARE(eval.evaluate(board + deck[1] + deck[0]), whole);
    }
}

// Creates no application object, as nothing here needs an event loop. The moc output is included
// after it because the Q_OBJECT class is defined in a source file.
QTEST_APPLESS_MAIN(TestEval)
#include "test_eval.moc"
