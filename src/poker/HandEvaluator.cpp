/*
 * Builds the tables that turn five to seven cards into a HandValue, where a larger number is a
 * stronger hand and equal hands share a number. Each class of five-card hands gets a sortable
 * code, and its place in the sorted list of codes becomes its value. From that list the
 * constructor fills one table indexed by the ranks held in a suit and another, reached by a
 * collision-free hash, for rank multisets without a flush.
 */
#include "poker/HandEvaluator.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <vector>

namespace rb::poker {
namespace {

using RankCounts = std::array<int, kRanks>;
using CodeList = std::array<std::uint32_t, kHandValueCount>;

// A sortable description of a five-card class: the category, then up to
// five ranks that break ties, most significant first.
class CodeBuilder {
public:
    explicit CodeBuilder(HandCategory category) : code_(static_cast<std::uint32_t>(category)) {}
    // Four bits hold a rank from 0 to 12. At most five ranks may be added, as code() pads up to
    // five.
    CodeBuilder& rank(int r) {
        code_ = code_ << 4 | static_cast<std::uint32_t>(r);
        ++ranks_;
        return *this;
    }
    // The `count` highest ranks of `mask`.
    CodeBuilder& highest(unsigned mask, int count) {
        for (int r = kRanks - 1; r >= 0 && count > 0; --r) {
            if (mask >> r & 1u) {
                rank(r);
                --count;
            }
        }
        return *this;
    }
    // Pads missing ranks with zeros so that the category lands in the same bits for each hand. An
    // ace-high straight, category 4 with rank 12, is 0x4C and becomes 0x4C0000, above any three of
    // a kind.
    std::uint32_t code() const { return code_ << (4 * (5 - ranks_)); }

private:
    std::uint32_t code_;
    int ranks_ = 0;
};

// Returns the highest top rank of a straight, or -1. Searching downwards matters with six or seven
// ranks in a row.
int straightTop(unsigned mask) {
    for (int top = kRanks - 1; top >= 4; --top) {
        if ((mask >> (top - 4) & 0x1fu) == 0x1fu)
            return top;
    }
    // The ace is rank 12 but plays low here, so the top is the five, rank 3. It comes last because
    // any other straight beats it.
    constexpr unsigned kWheel = 0x100fu; // A-2-3-4-5
    return (mask & kWheel) == kWheel ? 3 : -1;
}

// Counts of at least minCount qualify, so three of a kind can also serve as a pair. An exclude of
// -1 leaves no rank out; the result is -1 when nothing fits.
int highestWithCount(const RankCounts& counts, int minCount, int exclude) {
    for (int r = kRanks - 1; r >= 0; --r) {
        if (r != exclude && counts[r] >= minCount)
            return r;
    }
    return -1;
}

std::uint32_t bestSuitedCode(unsigned mask) {
    const int top = straightTop(mask);
    if (top >= 0)
        return CodeBuilder(HandCategory::StraightFlush).rank(top).code();
    return CodeBuilder(HandCategory::Flush).highest(mask, 5).code();
}

// Expects hands already known to hold no four of a kind, full house or straight, so beside three
// of a kind the other ranks are single cards.
std::uint32_t bestGroupedCode(const RankCounts& counts, unsigned present) {
    const int trips = highestWithCount(counts, 3, -1);
    if (trips >= 0) {
        return CodeBuilder(HandCategory::ThreeOfAKind)
            .rank(trips)
            .highest(present & ~(1u << trips), 2)
            .code();
    }
    const int high = highestWithCount(counts, 2, -1);
    if (high < 0)
        return CodeBuilder(HandCategory::HighCard).highest(present, 5).code();
    const int low = highestWithCount(counts, 2, high);
    if (low < 0)
        return CodeBuilder(HandCategory::Pair)
            .rank(high)
            .highest(present & ~(1u << high), 3)
            .code();
    // With three pairs the lowest one competes for the kicker: A A K K Q Q J gives aces and kings
    // with a queen.
    return CodeBuilder(HandCategory::TwoPair)
        .rank(high)
        .rank(low)
        .highest(present & ~(1u << high) & ~(1u << low), 1)
        .code();
}

// The best hand that five to seven cards of these ranks make without a flush.
std::uint32_t bestUnsuitedCode(const RankCounts& counts) {
    unsigned present = 0;
    for (int r = 0; r < kRanks; ++r)
        present |= counts[r] > 0 ? 1u << r : 0u;
    const int quads = highestWithCount(counts, 4, -1);
    if (quads >= 0)
        return CodeBuilder(HandCategory::FourOfAKind)
            .rank(quads)
            .highest(present & ~(1u << quads), 1)
            .code();
    const int trips = highestWithCount(counts, 3, -1);
    // Leaving out the trips rank lets a second three of a kind fill in as the pair: K K K Q Q Q 2
    // is kings full of queens.
    const int pair = trips >= 0 ? highestWithCount(counts, 2, trips) : -1;
    if (pair >= 0)
        return CodeBuilder(HandCategory::FullHouse).rank(trips).rank(pair).code();
    const int top = straightTop(present);
    if (top >= 0)
        return CodeBuilder(HandCategory::Straight).rank(top).code();
    return bestGroupedCode(counts, present);
}

// Calls visit(counts, rankKey) for every multiset of ranks with `minSize` to
// `maxSize` cards, at most four of a rank.
template <typename Visit> void forEachRankMultiset(int minSize, int maxSize, Visit&& visit) {
    // One array is reused for all visits, so a visitor must take what it needs before it returns.
    RankCounts counts{};
    auto recurse = [&](auto&& self, int rank, int size, std::uint32_t key) -> void {
        if (rank == kRanks) {
            if (size >= minSize)
                visit(counts, key);
            return;
        }
        // Stops as soon as maxSize would be passed; multisets that stay below minSize are dropped
        // at the last rank.
        for (int n = 0; n <= 4 && size + n <= maxSize; ++n) {
            counts[rank] = n;
            self(self, rank + 1, size + n, key + n * detail::kRankKeys[rank]);
        }
        counts[rank] = 0;
    };
    recurse(recurse, 0, 0, 0);
}

// Every class of five-card hands, weakest first: the 5-card rank multisets
// give the hands without a flush, the 5-rank masks the flushes.
CodeList allCodes() {
    std::vector<std::uint32_t> codes;
    forEachRankMultiset(5, 5, [&](const RankCounts& counts, std::uint32_t) {
        codes.push_back(bestUnsuitedCode(counts));
    });
    for (unsigned mask = 0; mask < (1u << kRanks); ++mask) {
        if (std::popcount(mask) == 5)
            codes.push_back(bestSuitedCode(mask));
    }
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    CodeList list{};
    // The copy below goes into an array of fixed size, and every value depends on the positions in
    // it, so a different number of classes cannot be used.
    if (codes.size() != list.size()) {
        std::fprintf(stderr, "hand evaluator: %zu hand classes\n", codes.size());
        std::abort();
    }
    std::copy(codes.begin(), codes.end(), list.begin());
    return list;
}

// Expects a code that is in the list. Codes built from six or seven cards are, as they describe
// only the best five. Values start at 1, which leaves 0 free.
HandValue valueOfCode(const CodeList& codes, std::uint32_t code) {
    const auto it = std::lower_bound(codes.begin(), codes.end(), code);
    return static_cast<HandValue>(it - codes.begin() + 1);
}

} // namespace

// After each addition, first is the lowest value of the next category, so a value below it belongs
// to category c. What passes all the tests is a straight flush.
HandCategory handCategory(HandValue value) {
    int first = 1;
    for (int c = 0; c < kCategoryCount - 1; ++c) {
        first += kCategorySizes[c];
        if (value < first)
            return static_cast<HandCategory>(c);
    }
    return HandCategory::StraightFlush;
}

const char* categoryName(HandCategory category) {
    // Indexed by the category's number, so the order must follow the enum.
    static constexpr const char* kNames[kCategoryCount] = {
        "high card", "pair",       "two pair",       "three of a kind", "straight",
        "flush",     "full house", "four of a kind", "straight flush"};
    return kNames[static_cast<int>(category)];
}

const HandEvaluator& HandEvaluator::instance() {
    static const HandEvaluator evaluator;
    return evaluator;
}

HandEvaluator::HandEvaluator() {
    const CodeList codes = allCodes();
    buildFlushTable(codes);
    buildRankTable(codes);
}

HandValue HandEvaluator::evaluate(std::span<const Card> cards) const noexcept {
    Hand hand;
    for (Card card : cards)
        hand += card;
    return evaluate(hand);
}

HandValue HandEvaluator::flushValue7(const Card* cards, int suit) const noexcept {
    return flushValue(suitedRanks(cards, suit));
}

void HandEvaluator::buildFlushTable(const CodeList& codes) {
    for (unsigned mask = 0; mask < flushTable_.size(); ++mask) {
        // Six or seven suited ranks also get an entry, so a lookup need not choose the best five
        // first.
        if (std::popcount(mask) >= 5)
            flushTable_[mask] = valueOfCode(codes, bestSuitedCode(mask));
    }
}

// Hash and displace: the keys are split into buckets by their top bits;
// bucket by bucket, largest first, a displacement is found that moves all of
// the bucket's keys (their low bits xor-ed with it) into free slots. The
// bucket's word keeps the bucket above the displacement (see slotOf).
void HandEvaluator::buildRankTable(const CodeList& codes) {
    struct Entry {
        std::uint32_t key; // hashed
        HandValue value;
    };
    std::vector<Entry> entries;
    std::vector<std::uint32_t> bucketStart(bucketWords_.size() + 1);
    forEachRankMultiset(5, 7, [&](const RankCounts& counts, std::uint32_t key) {
        // Multiplication modulo 2^32 distributes over addition, so hashed keys can be added up
        // card by card just like the plain ones.
        const std::uint32_t hash = key * detail::kRankMultiplier;
        entries.push_back({hash, valueOfCode(codes, bestUnsuitedCode(counts))});
        // Counting one place further on lets the running sum below turn sizes into starts: buckets
        // of 2, 0 and 3 entries give 0, 2, 2, 5.
        ++bucketStart[bucketOf(hash) + 1];
    });
    for (size_t b = 1; b < bucketStart.size(); ++b)
        bucketStart[b] += bucketStart[b - 1];
    std::vector<Entry> byBucket(entries.size());
    // The next free place of each bucket, kept apart because the starts are still needed for the
    // sizes and the ranges below.
    std::vector<std::uint32_t> fill(bucketStart.begin(), bucketStart.end() - 1);
    for (const Entry& e : entries)
        byBucket[fill[bucketOf(e.key)]++] = e;

    std::vector<std::uint32_t> order(bucketWords_.size());
    std::iota(order.begin(), order.end(), 0u);
    auto size = [&](std::uint32_t b) { return bucketStart[b + 1] - bucketStart[b]; };
    // Large buckets are hardest to place and go first, while most slots are free. The stable sort
    // fixes the order among equal sizes, so each run builds the same table.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return size(a) > size(b); });
    std::vector<std::uint8_t> taken(rankTable_.size());
    for (std::uint32_t b : order) {
        const Entry* first = byBucket.data() + bucketStart[b];
        const Entry* last = byBucket.data() + bucketStart[b + 1];
        std::uint32_t shift = 0;
        // Only clashes with buckets placed earlier are looked for, because xor with one shift
        // keeps different slots apart: 5 and 9 with shift 3 become 6 and 10. An empty bucket fits
        // at shift 0.
        auto fits = [&] {
            return std::none_of(
                first, last, [&](const Entry& e) { return taken[slotHash(e.key) ^ shift] != 0; });
        };
        while (shift < rankTable_.size() && !fits())
            ++shift;
        // Without a free displacement the bucket's keys could not be looked up, so the program
        // stops here.
        if (shift == rankTable_.size()) {
            std::fprintf(stderr, "hand evaluator: no displacement for bucket %u\n", b);
            std::abort();
        }
        bucketWords_[b] = b << kSlotBits ^ shift;
        // The slots are marked only after the whole bucket has fitted, so an attempt that fails
        // leaves nothing to undo.
        for (const Entry* e = first; e != last; ++e) {
            taken[slotHash(e->key) ^ shift] = 1;
            rankTable_[slotHash(e->key) ^ shift] = e->value;
        }
    }
}

} // namespace rb::poker
