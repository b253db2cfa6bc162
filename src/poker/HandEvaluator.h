#pragma once
// Exact hold'em hand values for five to seven cards.
//
// A hand is kept as two 64-bit words that grow by one addition per card, so
// an enumeration that deals cards one at a time pays one addition per level:
//   - the key: in the low 32 bits the hashed rank key, the sum (mod 2^32) of
//     per-rank keys times an odd multiplier. The rank keys are chosen so that
//     every multiset of at most seven ranks has its own sum, and multiplying
//     each term is the same as multiplying the sum, so no multiplication is
//     left for the evaluation. Above them 4 bits take the carries out of the
//     low half, then one 4-bit counter per suit, started at 3 so that the
//     fifth card of a suit sets the counter's top bit, then the card count;
//   - the suit ranks: one 13-bit rank mask per suit, 16 bits apart.
// Without five cards of one suit the value depends on the ranks alone and is
// read from a perfect hash of the hashed rank key; with a flush it is read
// from a table indexed by that suit's rank mask.
//
// The perfect hash costs a shift, one look-up and an exclusive or: the top
// bits of the hashed rank key pick a bucket, and the bucket's word, xor-ed
// onto the whole key, clears those top bits and moves the bucket's keys to
// free slots of the value table (hash and displace, with the bucket folded
// into its displacement so that no mask is needed).

#include "poker/Cards.h"

#include <array>
#include <bit>
#include <cstdint>
#include <span>

namespace rb::poker {

// 1 (7-5-4-3-2 of mixed suits) to 7462 (a royal flush): one value per class
// of equal five-card hands, higher is better.
using HandValue = std::uint16_t;
inline constexpr int kHandValueCount = 7462;

enum class HandCategory : std::uint8_t {
    HighCard,
    Pair,
    TwoPair,
    ThreeOfAKind,
    Straight,
    Flush,
    FullHouse,
    FourOfAKind,
    StraightFlush,
};
inline constexpr int kCategoryCount = 9;
// How many values each category holds, weakest category first.
inline constexpr std::array<int, kCategoryCount> kCategorySizes = {1277, 2860, 858, 858, 10,
                                                                   1277, 156,  156, 10};

HandCategory handCategory(HandValue value);
const char* categoryName(HandCategory category);

namespace detail {

inline constexpr std::array<std::uint32_t, kRanks> kRankKeys = {
    1, 5, 24, 112, 521, 2247, 9244, 30823, 103066, 250154, 667453, 1526359, 3453520};
inline constexpr std::uint32_t kRankMultiplier = 0x1388f0afu;

constexpr std::array<std::uint32_t, kRanks> makeRankHashes() {
    std::array<std::uint32_t, kRanks> hashes{};
    for (int r = 0; r < kRanks; ++r)
        hashes[r] = kRankKeys[r] * kRankMultiplier;
    return hashes;
}
// What each rank adds to a hashed rank key; sums wrap around mod 2^32.
inline constexpr std::array<std::uint32_t, kRanks> kRankHashes = makeRankHashes();

inline constexpr int kSuitCounterShift = 36; // bits 32..35 hold the carries
inline constexpr int kCardCountShift = 52;
inline constexpr std::uint64_t kEmptyKey = 0x3333ull << kSuitCounterShift;
inline constexpr std::uint64_t kFlushBits = 0x8888ull << kSuitCounterShift;

// Per card: its addition to a hand's key, and to the hand's suit ranks. Two
// arrays rather than one of pairs, so that summing keys reads 8-byte steps.
constexpr std::array<std::uint64_t, kDeckSize> makeCardKeys() {
    std::array<std::uint64_t, kDeckSize> keys{};
    for (int c = 0; c < kDeckSize; ++c) {
        const int rank = cardRank(static_cast<Card>(c));
        const int suit = cardSuit(static_cast<Card>(c));
        keys[c] = std::uint64_t{kRankHashes[rank]} + (1ull << (kSuitCounterShift + 4 * suit)) +
                  (1ull << kCardCountShift);
    }
    return keys;
}
constexpr std::array<std::uint64_t, kDeckSize> makeCardSuitRanks() {
    std::array<std::uint64_t, kDeckSize> ranks{};
    for (int c = 0; c < kDeckSize; ++c)
        ranks[c] = 1ull << (16 * cardSuit(static_cast<Card>(c)) + cardRank(static_cast<Card>(c)));
    return ranks;
}
inline constexpr std::array<std::uint64_t, kDeckSize> kCardKeys = makeCardKeys();
inline constexpr std::array<std::uint64_t, kDeckSize> kCardSuitRanks = makeCardSuitRanks();

} // namespace detail

// Cards held so far; adding a card already held is not allowed.
class Hand {
public:
    constexpr Hand() = default;
    constexpr Hand& operator+=(Card card) {
        key_ += detail::kCardKeys[card];
        suitRanks_ += detail::kCardSuitRanks[card];
        return *this;
    }
    constexpr Hand operator+(Card card) const {
        Hand sum = *this;
        return sum += card;
    }
    // The cards of both hands, which must have none in common.
    constexpr Hand operator+(const Hand& other) const {
        Hand sum;
        sum.key_ = key_ + other.key_ - detail::kEmptyKey;
        sum.suitRanks_ = suitRanks_ + other.suitRanks_;
        return sum;
    }
    constexpr int size() const { return static_cast<int>(key_ >> detail::kCardCountShift & 0xff); }
    // The hashed rank key: the same for all hands of equal ranks.
    constexpr std::uint32_t rankHash() const { return static_cast<std::uint32_t>(key_); }
    constexpr unsigned ranksOfSuit(int suit) const {
        return static_cast<unsigned>(suitRanks_ >> (16 * suit)) & 0x1fffu;
    }

private:
    friend class HandEvaluator;
    std::uint64_t key_ = detail::kEmptyKey;
    std::uint64_t suitRanks_ = 0;
};

class HandEvaluator {
public:
    // Built on first use, in about 25 ms of one core; 400 KB of tables.
    static const HandEvaluator& instance();

    // A hand of five to seven cards.
    HandValue evaluate(const Hand& hand) const noexcept {
        if ((hand.key_ & detail::kFlushBits) != 0) [[unlikely]]
            return flushTable_[hand.ranksOfSuit(flushSuitOfKey(hand.key_))];
        return rankOnlyValue(hand.rankHash());
    }
    HandValue evaluate(std::span<const Card> cards) const noexcept;
    // Sums the keys alone; the suit masks are built only for a flush, out of
    // line, so that the cards need not stay in registers for it.
    HandValue evaluate7(const Card* cards) const noexcept {
        std::uint64_t key = detail::kEmptyKey;
        for (int i = 0; i < 7; ++i)
            key += detail::kCardKeys[cards[i]];
        if ((key & detail::kFlushBits) != 0) [[unlikely]]
            return flushValue7(cards, flushSuitOfKey(key));
        return rankOnlyValue(static_cast<std::uint32_t>(key));
    }

    // The value of five to seven cards whose suits cannot make a flush, from
    // their hashed rank key (the sum of detail::kRankHashes, mod 2^32).
    HandValue rankOnlyValue(std::uint32_t rankHash) const noexcept {
        return rankTable_[slotOf(rankHash)];
    }
    // The best flush or straight flush among the ranks of one suit (at least
    // five of them).
    HandValue flushValue(unsigned suitedRanks) const noexcept { return flushTable_[suitedRanks]; }

    HandEvaluator(const HandEvaluator&) = delete;
    HandEvaluator& operator=(const HandEvaluator&) = delete;

    static constexpr int kSlotBits = 17;
    static constexpr int kBucketBits = 32 - kSlotBits;

private:
    HandEvaluator();
    void buildRankTable(const std::array<std::uint32_t, kHandValueCount>& codes);
    void buildFlushTable(const std::array<std::uint32_t, kHandValueCount>& codes);
    HandValue flushValue7(const Card* cards, int suit) const noexcept;

    // The suit whose counter passed five cards. Read from the key again
    // rather than from the tested bits, so that the test needs no copy of
    // the key.
    static int flushSuitOfKey(std::uint64_t key) noexcept {
        return std::countr_zero(key >> (detail::kSuitCounterShift + 3) & 0x1111u) >> 2;
    }
    // Summed from a table rather than tested card by card: a test per card
    // is a branch the processor cannot predict, paid on every flush.
    static unsigned suitedRanks(const Card* cards, int suit) noexcept {
        std::uint64_t ranks = 0;
        for (int i = 0; i < 7; ++i)
            ranks += detail::kCardSuitRanks[cards[i]];
        return static_cast<unsigned>(ranks >> (16 * suit)) & 0x1fffu;
    }

    // The bucket from the top bits of the hashed rank key, the slot from its
    // low bits.
    static constexpr std::uint32_t slotHash(std::uint32_t rankHash) {
        return rankHash & ((1u << kSlotBits) - 1);
    }
    static constexpr std::uint32_t bucketOf(std::uint32_t rankHash) {
        return rankHash >> kSlotBits;
    }
    // Each bucket's word holds the bucket above its displacement, so the
    // exclusive or clears the bucket's bits and displaces the slot bits at
    // once: one instruction fewer than masking the key first, on every hand.
    std::uint32_t slotOf(std::uint32_t rankHash) const noexcept {
        return rankHash ^ bucketWords_[bucketOf(rankHash)];
    }

    std::array<HandValue, 1u << kSlotBits> rankTable_{};
    std::array<std::uint32_t, 1u << kBucketBits> bucketWords_{};
    std::array<HandValue, 1u << kRanks> flushTable_{};
};

} // namespace rb::poker
