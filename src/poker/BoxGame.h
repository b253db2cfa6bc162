#pragma once
// A zero-sum game in which each of the row player's n choices is a
// frequency x_i in [0, 1], and each of the column player's m choices a
// frequency y_j in [0, 1]. The row player receives
//
//     sum_i p_i x_i + sum_j y_j (q_j + sum_i g_ij x_i)
//
// and the column player pays it. Push or fold is such a game: x are the
// small blind's shoving frequencies, y the big blind's calling ones.
//
// Solved exactly by the simplex method on the row player's linear program
//     maximise sum_i p_i x_i - sum_j z_j
//     subject to z_j >= -(q_j + sum_i g_ij x_i), z_j >= 0, 0 <= x_i <= 1,
// where z_j is what the column player's choice j takes away at best; the
// column player's equilibrium strategy is the program's dual solution.

#include <optional>
#include <vector>

namespace rb::poker {

struct BoxGame {
    int rows = 0;           // n
    int columns = 0;        // m
    std::vector<double> p;  // n
    std::vector<double> q;  // m
    std::vector<double> g;  // n x m, row-major: g[i * m + j]
    std::vector<double> x0; // n frequencies the search starts from, each 0 or 1
};

struct BoxGameSolution {
    std::vector<double> x; // the row player's frequencies
    std::vector<double> y; // the column player's
};

// Empty when the simplex method gives up: after more pivots than such a
// game should ever need, which only rounding trouble can cause.
std::optional<BoxGameSolution> solveBoxGame(const BoxGame& game);

} // namespace rb::poker
