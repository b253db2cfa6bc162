/*
 * Counts all-in results for two hands by two independent routes and gives matchups keys that
 * ignore suits and order. exactOutcome first counts boards as rank multisets, then corrects, suit
 * by suit, those on which a hand can have a flush; enumeratedOutcome deals each board and
 * evaluates both hands on it. Typed text becomes a list of combinations in parseHandSpec, and
 * rangeOutcome sums exactOutcome over the pairs that do not overlap. Cards are numbered so that
 * the four suits of a rank are adjacent, which the bit mask of dead cards relies on.
 */
#include "poker/Equity.h"

#include "hands/HandRange.h"
#include "poker/HandEvaluator.h"

#include <algorithm>
#include <array>
#include <bit>

namespace rb::poker {
namespace {

using Tally = std::array<std::int64_t, 3>; // win, tie, loss

// The larger value wins. A negative number of boards takes an earlier count back out, which is why
// the tally is signed.
void count(Tally& tally, HandValue hero, HandValue villain, std::int64_t boards) {
    tally[hero > villain ? 0 : hero == villain ? 1 : 2] += boards;
}

// Pascal's triangle up to row 4, enough because a rank has four cards: the last row is 1, 4, 6, 4,
// 1.
constexpr std::array<std::array<std::int64_t, 5>, 5> makeBinomials() {
    std::array<std::array<std::int64_t, 5>, 5> c{};
    for (int n = 0; n < 5; ++n) {
        c[n][0] = 1;
        for (int k = 1; k <= n; ++k)
            c[n][k] = c[n - 1][k - 1] + (k <= n - 1 ? c[n - 1][k] : 0);
    }
    return c;
}
constexpr auto kChoose = makeBinomials(); // kChoose[n][k], n <= 4

using RankAvailability = std::array<int, kRanks>;

// Rank multisets of `size` cards drawn from `available` cards per rank,
// each with its hashed rank key and the number of card sets that have those ranks.
struct RankDraw {
    std::uint32_t key;
    std::int64_t ways;
};

// Decides rank by rank how many cards to take and multiplies in the choices of suits: two cards of
// a rank with four unseen come in 6 ways, with only two unseen in 1 way. The key is a plain sum,
// so the key of a board can later be added to that of a hand.
void collectDraws(const RankAvailability& available, int size, int rank, std::uint32_t key,
                  std::int64_t ways, std::vector<RankDraw>& out) {
    // Tested before the end of the ranks, so that a draw completed by the last rank is still
    // recorded.
    if (size == 0) {
        out.push_back({key, ways});
        return;
    }
    // Cards are still owed but no rank is left: this branch yields no draw.
    if (rank == kRanks)
        return;
    const int most = std::min(size, available[rank]);
    for (int n = 0; n <= most; ++n) {
        collectDraws(available, size - n, rank + 1, key + n * detail::kRankHashes[rank],
                     ways * kChoose[available[rank]][n], out);
    }
}

std::vector<RankDraw> rankDraws(const RankAvailability& available, int size) {
    std::vector<RankDraw> out;
    collectDraws(available, size, 0, 0, 1, out);
    return out;
}

std::uint32_t rankHash(HoleCards h) {
    return detail::kRankHashes[cardRank(h.first)] + detail::kRankHashes[cardRank(h.second)];
}

// Bit r is set when a hole card of rank r has this suit, the same layout as the flush masks it is
// combined with.
unsigned ranksInSuit(HoleCards h, int suit) {
    unsigned mask = 0;
    for (Card c : {h.first, h.second})
        mask |= cardSuit(c) == suit ? 1u << cardRank(c) : 0u;
    return mask;
}

// Everything exactOutcome needs about the two hands.
struct Matchup {
    // Adding the key of a five-card board to either of these gives the seven-card key that
    // rankOnlyValue takes.
    std::uint32_t heroKey;
    std::uint32_t villainKey;
    std::uint64_t dead;
    RankAvailability available{}; // unseen cards per rank
    const HandEvaluator& eval = HandEvaluator::instance();

    Matchup(HoleCards hero, HoleCards villain)
        : heroKey(rankHash(hero)), villainKey(rankHash(villain)),
          dead(1ull << hero.first | 1ull << hero.second | 1ull << villain.first |
               1ull << villain.second) {
        // Rank r owns bits 4r to 4r+3 of the mask. For AA against KK this leaves 2 aces, 2 kings
        // and 4 of each other rank.
        for (int r = 0; r < kRanks; ++r)
            available[r] = 4 - std::popcount(dead >> (4 * r) & 0xfull);
    }
    bool isDead(int rank, int suit) const { return dead >> makeCard(rank, suit) & 1u; }
};

// The boards with `flushCards` cards of `suit`: a flush is possible only in
// that suit, so the boards are grouped by the suited ranks and the ranks of
// the other cards. Adds the true outcome and takes away the rank-only one
// that the first pass counted for them.
void correctFlushBoards(const Matchup& m, int suit, int flushCards, unsigned heroSuited,
                        unsigned villainSuited, Tally& tally) {
    // One number in two roles: the cards of other suits that complete the board, and the suited
    // hole cards a player must hold for a flush. With 3 suited board cards both are 2; with 5 both
    // are 0, and both players have a flush.
    const int need = 5 - flushCards;
    const bool heroFlush = std::popcount(heroSuited) >= need;
    const bool villainFlush = std::popcount(villainSuited) >= need;
    // With no flush on either side the rank-only result of the first pass already stands.
    if (!heroFlush && !villainFlush)
        return;
    // Taking the suit's own unseen cards out leaves draws from the other three suits, so these
    // boards have exactly flushCards cards of the suit.
    RankAvailability offSuit = m.available;
    unsigned suitRanks = 0;
    for (int r = 0; r < kRanks; ++r) {
        if (!m.isDead(r, suit)) {
            --offSuit[r];
            suitRanks |= 1u << r;
        }
    }
    const std::vector<RankDraw> others = rankDraws(offSuit, need);
    // Visits the non-empty subsets of suitRanks in falling order: from 1011 it goes to 1010, 1001,
    // 1000, 0011 and so on. The mask drops the bits that the subtraction sets outside suitRanks.
    for (unsigned flush = suitRanks; flush != 0; flush = (flush - 1) & suitRanks) {
        if (std::popcount(flush) != flushCards)
            continue;
        std::uint32_t flushKey = 0;
        for (int r = 0; r < kRanks; ++r)
            flushKey += flush >> r & 1u ? detail::kRankHashes[r] : 0u;
        // A flush value can replace the plain one without comparing them. A flush takes five
        // different ranks, while seven cards with a full house or four of a kind have at most
        // four, so the only better hand is a straight flush, which flushValue covers.
        const HandValue heroFlushValue = heroFlush ? m.eval.flushValue(flush | heroSuited) : 0;
        const HandValue villainFlushValue =
            villainFlush ? m.eval.flushValue(flush | villainSuited) : 0;
        for (const RankDraw& rest : others) {
            const std::uint32_t board = flushKey + rest.key;
            const HandValue heroPlain = m.eval.rankOnlyValue(m.heroKey + board);
            const HandValue villainPlain = m.eval.rankOnlyValue(m.villainKey + board);
            count(tally, heroFlush ? heroFlushValue : heroPlain,
                  villainFlush ? villainFlushValue : villainPlain, rest.ways);
            // The first pass counted these same boards by ranks alone; removing them keeps the
            // total number of boards unchanged.
            count(tally, heroPlain, villainPlain, -rest.ways);
        }
    }
}

// The grid counts ranks from the ace down, cards from the deuce up: grid rank 0 becomes 12.
constexpr int kGridRankToRank(int gridRank) {
    return kRanks - 1 - gridRank;
}

// Packs each hand into 12 bits, higher card first, so that the order of its two cards does not
// matter: cards 5 and 40 give 40 x 64 + 5 = 2565. The first hand takes the upper 12 of the 24
// bits.
std::uint32_t packHands(const HoleCards& a, const HoleCards& b) {
    auto sorted = [](HoleCards h) {
        return h.first > h.second ? std::uint32_t(h.first) << 6 | h.second
                                  : std::uint32_t(h.second) << 6 | h.first;
    };
    return sorted(a) << 12 | sorted(b);
}

// Expects four characters, which parseHandSpec has checked. Unreadable or equal cards give a spec
// without combinations, which the caller turns into an error.
HandSpec cardsSpec(std::string_view text) {
    const auto first = parseCard(text.substr(0, 2));
    const auto second = parseCard(text.substr(2, 2));
    if (!first || !second || *first == *second)
        return {};
    return {cardName(*first) + cardName(*second), {{*first, *second}}};
}

} // namespace

double Outcome::equity() const {
    const std::uint64_t n = boards();
    return n == 0 ? 0.0 : (static_cast<double>(win) + 0.5 * static_cast<double>(tie)) / n;
}

Outcome& Outcome::operator+=(const Outcome& other) {
    win += other.win;
    tie += other.tie;
    loss += other.loss;
    return *this;
}

// The hands must not share a card, or the unseen cards would be miscounted.
Outcome exactOutcome(HoleCards hero, HoleCards villain) {
    const Matchup m(hero, villain);
    Tally tally{};
    for (const RankDraw& board : rankDraws(m.available, 5)) {
        count(tally, m.eval.rankOnlyValue(m.heroKey + board.key),
              m.eval.rankOnlyValue(m.villainKey + board.key), board.ways);
    }
    // Fewer than three suited board cards cannot make a flush with two hole cards, and five cards
    // hold at most one suit three times, so no board is corrected twice.
    for (int suit = 0; suit < kSuits; ++suit) {
        for (int flushCards = 3; flushCards <= 5; ++flushCards) {
            correctFlushBoards(m, suit, flushCards, ranksInSuit(hero, suit),
                               ranksInSuit(villain, suit), tally);
        }
    }
    // The signed counts cannot be negative here: the corrections take away only boards that the
    // first pass had put in.
    return {static_cast<std::uint64_t>(tally[0]), static_cast<std::uint64_t>(tally[1]),
            static_cast<std::uint64_t>(tally[2])};
}

Outcome enumeratedOutcome(HoleCards hero, HoleCards villain) {
    const HandEvaluator& eval = HandEvaluator::instance();
    // Used only for its mask of dead cards; the counting below shares nothing with the rank keys,
    // so it can check exactOutcome.
    const Matchup m(hero, villain);
    std::vector<Card> deck;
    for (int c = 0; c < kDeckSize; ++c) {
        if (!(m.dead >> c & 1u))
            deck.push_back(static_cast<Card>(c));
    }
    const Hand heroHand = Hand() + hero.first + hero.second;
    const Hand villainHand = Hand() + villain.first + villain.second;
    Tally tally{};
    const int n = static_cast<int>(deck.size());
    // Strictly rising indices deal each board once, whatever the order of its cards. Flop and turn
    // are kept as partial sums so that the inner loops add one card each.
    for (int a = 0; a < n; ++a) {
        for (int b = a + 1; b < n; ++b) {
            for (int c = b + 1; c < n; ++c) {
                const Hand flop = Hand() + deck[a] + deck[b] + deck[c];
                for (int d = c + 1; d < n; ++d) {
                    const Hand turn = flop + deck[d];
                    for (int e = d + 1; e < n; ++e) {
                        const Hand board = turn + deck[e];
                        count(tally, eval.evaluate(heroHand + board),
                              eval.evaluate(villainHand + board), 1);
                    }
                }
            }
        }
    }
    return {static_cast<std::uint64_t>(tally[0]), static_cast<std::uint64_t>(tally[1]),
            static_cast<std::uint64_t>(tally[2])};
}

// Tries the 24 renamings of the suits with both orders of the hands and keeps the smallest packed
// key, so that equivalent matchups meet in the same number.
MatchupKey canonicalMatchup(HoleCards a, HoleCards b) {
    // Must start in ascending order, as next_permutation stops after the last arrangement and
    // would skip those before the start.
    std::array<int, kSuits> perm = {0, 1, 2, 3};
    // Packed keys have 24 bits, so this start value is above all of them.
    MatchupKey best{~0u, false};
    do {
        auto rename = [&](HoleCards h) {
            return HoleCards{makeCard(cardRank(h.first), perm[cardSuit(h.first)]),
                             makeCard(cardRank(h.second), perm[cardSuit(h.second)])};
        };
        const HoleCards ra = rename(a);
        const HoleCards rb = rename(b);
        best = std::min(best, MatchupKey{packHands(ra, rb), false},
                        [](const MatchupKey& x, const MatchupKey& y) { return x.key < y.key; });
        const std::uint32_t reversedKey = packHands(rb, ra);
        // If both orders give the same key, the one found first stays. Either flag is then right,
        // because such a matchup is its own reverse and has as many wins as losses.
        if (reversedKey < best.key)
            best = {reversedKey, true};
    } while (std::next_permutation(perm.begin(), perm.end()));
    return best;
}

// Undoes packHands for the upper 12 bits. The suits are those of the canonical renaming, not of
// the hands the key was made from.
HoleCards matchupHero(std::uint32_t key) {
    return {static_cast<Card>(key >> 18 & 63), static_cast<Card>(key >> 12 & 63)};
}

HoleCards matchupVillain(std::uint32_t key) {
    return {static_cast<Card>(key >> 6 & 63), static_cast<Card>(key & 63)};
}

// Unordered pairs are enough, since the key ignores which hand comes first. The sort serves the
// removal of duplicates here and the binary search in the equity table.
std::vector<std::uint32_t> allMatchupKeys() {
    std::vector<HoleCards> hands;
    for (int a = 0; a < kDeckSize; ++a) {
        for (int b = a + 1; b < kDeckSize; ++b)
            hands.push_back({static_cast<Card>(b), static_cast<Card>(a)});
    }
    std::vector<std::uint32_t> keys;
    for (size_t i = 0; i < hands.size(); ++i) {
        for (size_t j = i + 1; j < hands.size(); ++j) {
            if (!hands[i].overlaps(hands[j]))
                keys.push_back(canonicalMatchup(hands[i], hands[j]).key);
        }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

std::vector<HoleCards> classCombos(int classIndex) {
    const int rowRank = kGridRankToRank(handRow(classIndex));
    const int colRank = kGridRankToRank(handCol(classIndex));
    const HandKind kind = handKind(classIndex);
    const int high = std::max(rowRank, colRank);
    const int low = std::min(rowRank, colRank);
    std::vector<HoleCards> combos;
    for (int s1 = 0; s1 < kSuits; ++s1) {
        for (int s2 = 0; s2 < kSuits; ++s2) {
            // Gives 6 combinations for a pair, where s1 < s2 keeps the same two cards from
            // appearing twice, 4 for a suited class and 12 for an offsuit one.
            const bool keep = kind == HandKind::Pair     ? s1 < s2
                              : kind == HandKind::Suited ? s1 == s2
                                                         : s1 != s2;
            if (keep)
                combos.push_back({makeCard(high, s1), makeCard(low, s2)});
        }
    }
    return combos;
}

HandSpec parseHandSpec(std::string_view text) {
    const int classIndex =
        handIndexByName(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    HandSpec spec;
    // The length is tested along with the index, so a name that is found but is not two or three
    // characters long is not taken as a class.
    if (classIndex >= 0 && text.size() >= 2 && text.size() <= 3)
        spec = {handName(classIndex).toStdString(), classCombos(classIndex)};
    else if (text.size() == 4)
        spec = cardsSpec(text);
    // Both routes report failure the same way, by leaving the combinations empty.
    if (spec.combos.empty()) {
        throw HandSpecError(
            QStringLiteral("bad hand '%1': write a class such as AKs, AKo or 22, or two cards "
                           "such as AdAc")
                .arg(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
    }
    return spec;
}

// Each pair adds the same number of boards, so all pairs weigh alike in the sum. Without a
// disjoint pair the result is zero throughout.
RangeOutcome rangeOutcome(const std::vector<HoleCards>& hero,
                          const std::vector<HoleCards>& villain) {
    RangeOutcome total;
    for (const HoleCards& h : hero) {
        for (const HoleCards& v : villain) {
            if (h.overlaps(v))
                continue;
            total.outcome += exactOutcome(h, v);
            ++total.pairs;
        }
    }
    return total;
}

RangeOutcome handOutcome(const HandSpec& hero, const HandSpec& villain) {
    const RangeOutcome result = rangeOutcome(hero.combos, villain.combos);
    // An empty result would otherwise read as an equity of 0, as for AdAc against AdKs.
    if (result.pairs == 0) {
        throw HandSpecError(
            QStringLiteral("hands %1 and %2 share a card")
                .arg(QString::fromStdString(hero.name), QString::fromStdString(villain.name)));
    }
    return result;
}

} // namespace rb::poker
