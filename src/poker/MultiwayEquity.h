#pragma once
// Showdowns of three or more players, sampled: for each player and each of
// its hand classes, the other players' hands are dealt from their ranges
// (weights per class) without any card in common with it or with each
// other, then a board from the cards left, so card removal among the
// players in the pot is exact; the cards of players out of the hand stay in
// the deck. The same seed deals the same cards, whatever thread runs it.

#include "hands/HandRange.h"
#include "poker/TableGame.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace rb::poker {

using ClassWeights = std::array<double, kHandClassCount>;

struct ShowdownRequest {
    std::vector<int> seats;           // the seats in the pot
    std::vector<ClassWeights> ranges; // one per seat in the pot, 0..1 per class
    // When given (one per seat), the ranges the hands are drawn from, each
    // deal weighed by its hands' weights in `ranges` over these: deals
    // drawn once for ranges near the present ones then change only by their
    // weights as the ranges move, not by a new draw. A class of `ranges`
    // must be played in these too.
    std::vector<ClassWeights> drawnFrom;
    // Showdowns dealt per class of each player in the pot; 0 for a class
    // whose results are not wanted.
    std::vector<std::array<int, kHandClassCount>> samples;
    // Whether to find every seat's mean result over the whole showdown.
    bool seatMeans = true;
    std::uint64_t seed = 1;
    // Every seat's result for the strengths of the pot's hands (in the
    // order of `seats`, higher is better); asked once per order of
    // strengths.
    std::function<SeatPayoffs(const std::vector<int>& strengths)> payoffs;
};

struct ShowdownValues {
    // Per player in the pot, per class: its mean result when the others
    // hold hands of their ranges.
    std::vector<ClassWeights> meanPayoff;
    // Of meanPayoff, from the spread of the deals and one more deal of the
    // widest results the player can have in the pot (few deals all of one
    // outcome are not taken for certainty).
    std::vector<ClassWeights> meanVariance;
    // Every seat's mean result over the whole showdown, for the seats out
    // of the pot, from the deals of the player with the most of them (when
    // asked for).
    SeatPayoffs meanSeatPayoffs;
};

ShowdownValues sampleShowdowns(const ShowdownRequest& request);

// The deals of one pot, kept from one request to the next: for each player
// its stream of the others' hands (drawn from the request's drawnFrom) and
// boards, as sampleShowdowns() deals them, and each class's results on as
// many of those deals as were asked. Asked again with other ranges, the
// results kept are weighed anew, deal by deal, and only deals beyond them
// are dealt and evaluated; a solve that asks the same pot at every check
// evaluates each deal once.
class KeptShowdowns {
public:
    // The seats, drawnFrom, seed and payoffs of `request` fix the deals;
    // every request later asked must have the same.
    explicit KeptShowdowns(const ShowdownRequest& request);
    ~KeptShowdowns();
    KeptShowdowns(const KeptShowdowns&) = delete;
    KeptShowdowns& operator=(const KeptShowdowns&) = delete;

    // What sampleShowdowns(request) finds for the request's ranges and
    // samples (the spread from the deals around their final mean), with
    // `request.seatMeans` from its first player with the most deals. A
    // range that plays no hand is refused: its pot is dealt as every hand.
    ShowdownValues values(const ShowdownRequest& request);
    // Whether values() can answer `request`: every range plays some hand.
    static bool answers(const ShowdownRequest& request);
    // Class results kept, over all players and classes: the memory held.
    std::size_t keptResults() const;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

// The probability that a player holding `hand` meets a hand of `range` in
// one other player, with card removal against `hand` only.
double meetProbability(int hand, const ClassWeights& range);

} // namespace rb::poker
