#include "poker/BoxGame.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace rb::poker {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
// Tolerances on the game scaled to largest coefficient 1.
constexpr double kPriceTolerance = 1e-12;
constexpr double kPivotTolerance = 1e-9;
// Degenerate steps in a row after which the entering variable is chosen
// by smallest index (Bland's rule), which cannot cycle.
constexpr int kDegenerateRun = 50;

// The bounded-variable simplex method on a dense tableau. Columns: x_i
// (0..n-1, bounds [0, 1]), z_j (n..n+m-1) and the slacks s_j (n+m..), both
// [0, inf). Row j reads -sum_i g_ij x_i - z_j + s_j = q_j.
class Simplex {
public:
    explicit Simplex(const BoxGame& game)
        : n_(game.rows), m_(game.columns), width_(n_ + 2 * m_), tableau_(m_ * width_),
          value_(width_), cost_(width_), reduced_(width_), basis_(m_), basic_(width_, false) {
        const double scale = largestCoefficient(game);
        for (int i = 0; i < n_; ++i) {
            cost_[i] = game.p[i] / scale;
            value_[i] = game.x0[i] > 0.5 ? 1.0 : 0.0;
        }
        for (int j = 0; j < m_; ++j) {
            cost_[n_ + j] = -1;
            startRow(game, j, scale);
        }
        priceAll();
    }

    bool solve() {
        const int maxSteps = 20 * width_ + 100;
        int degenerate = 0;
        for (int step = 0; step < maxSteps; ++step) {
            const int k = enteringColumn(degenerate >= kDegenerateRun);
            if (k < 0)
                return true;
            const double moved = advance(k);
            if (moved < 0)
                return false; // unbounded: cannot happen with consistent data
            degenerate = moved > 0 ? 0 : degenerate + 1;
        }
        return false;
    }

    BoxGameSolution solution() const {
        BoxGameSolution s{std::vector<double>(value_.begin(), value_.begin() + n_),
                          std::vector<double>(m_)};
        for (double& x : s.x)
            x = std::clamp(x, 0.0, 1.0);
        // The dual of row j is minus the reduced cost of its slack.
        for (int j = 0; j < m_; ++j)
            s.y[j] = std::clamp(-reduced_[n_ + m_ + j], 0.0, 1.0);
        return s;
    }

private:
    static double largestCoefficient(const BoxGame& game) {
        double largest = 0;
        for (const std::vector<double>* v : {&game.p, &game.q, &game.g}) {
            for (double c : *v)
                largest = std::max(largest, std::abs(c));
        }
        return largest > 0 ? largest : 1.0;
    }

    double upper(int column) const { return column < n_ ? 1.0 : kInfinity; }
    double& at(int row, int column) { return tableau_[row * width_ + column]; }
    double at(int row, int column) const { return tableau_[row * width_ + column]; }

    // Row j with the x at their starting bounds: the slack is basic when
    // the column player's choice j leaves the row player nothing to lose
    // there, z_j otherwise.
    void startRow(const BoxGame& game, int j, double scale) {
        double residual = game.q[j] / scale;
        for (int i = 0; i < n_; ++i) {
            at(j, i) = -game.g[i * m_ + j] / scale;
            residual -= at(j, i) * value_[i];
        }
        at(j, n_ + j) = -1;
        at(j, n_ + m_ + j) = 1;
        const bool slackBasic = residual >= 0;
        if (!slackBasic) {
            for (int c = 0; c < width_; ++c)
                at(j, c) = -at(j, c);
        }
        const int column = slackBasic ? n_ + m_ + j : n_ + j;
        basis_[j] = column;
        basic_[column] = true;
        value_[column] = std::abs(residual);
    }

    void priceAll() {
        for (int c = 0; c < width_; ++c) {
            double price = cost_[c];
            for (int r = 0; r < m_; ++r)
                price -= cost_[basis_[r]] * at(r, c);
            reduced_[c] = basic_[c] ? 0.0 : price;
        }
    }

    // A nonbasic column whose move from its bound raises the objective:
    // the steepest, or the first when `bland`; -1 at the optimum.
    int enteringColumn(bool bland) const {
        int best = -1;
        double bestGain = kPriceTolerance;
        for (int c = 0; c < width_; ++c) {
            if (basic_[c])
                continue;
            const bool atUpper = value_[c] > 0 && value_[c] == upper(c);
            const double gain = atUpper ? -reduced_[c] : reduced_[c];
            if (gain > bestGain) {
                best = c;
                bestGain = gain;
                if (bland)
                    break;
            }
        }
        return best;
    }

    // Moves column k off its bound as far as the bounds allow and pivots it
    // into the basis unless it reaches its other bound first. Gives the
    // length of the move, negative when nothing bounds it.
    double advance(int k) {
        const double direction = value_[k] > 0 ? -1.0 : 1.0;
        double step = upper(k);
        int leaving = -1;
        for (int r = 0; r < m_; ++r) {
            const double rate = -direction * at(r, k); // change of the basic variable
            if (std::abs(at(r, k)) <= kPivotTolerance)
                continue;
            const int b = basis_[r];
            const double room = rate < 0 ? value_[b] / -rate : (upper(b) - value_[b]) / rate;
            if (room < step ||
                (room == step && leaving >= 0 && std::abs(at(r, k)) > std::abs(at(leaving, k)))) {
                step = std::max(0.0, room);
                leaving = r;
            }
        }
        if (step == kInfinity)
            return -1;
        for (int r = 0; r < m_; ++r)
            value_[basis_[r]] -= direction * step * at(r, k);
        value_[k] += direction * step;
        if (leaving >= 0)
            pivot(leaving, k);
        return step;
    }

    void pivot(int row, int k) {
        const int out = basis_[row];
        // It stops at the bound it reached, exactly.
        const bool toUpper = upper(out) < kInfinity && value_[out] > upper(out) / 2;
        value_[out] = toUpper ? upper(out) : 0.0;
        const double p = at(row, k);
        for (int c = 0; c < width_; ++c)
            at(row, c) /= p;
        for (int r = 0; r < m_; ++r) {
            const double f = at(r, k);
            if (r == row || f == 0)
                continue;
            for (int c = 0; c < width_; ++c)
                at(r, c) -= f * at(row, c);
        }
        const double f = reduced_[k];
        for (int c = 0; c < width_; ++c)
            reduced_[c] -= f * at(row, c);
        basic_[out] = false;
        basic_[k] = true;
        basis_[row] = k;
        reduced_[k] = 0;
    }

    int n_, m_, width_;
    std::vector<double> tableau_; // m x width: the basis inverse times the constraints
    std::vector<double> value_;   // every variable's value
    std::vector<double> cost_;
    std::vector<double> reduced_; // reduced costs, 0 for basic columns
    std::vector<int> basis_;      // the basic column of each row
    std::vector<bool> basic_;
};

} // namespace

std::optional<BoxGameSolution> solveBoxGame(const BoxGame& game) {
    Simplex simplex(game);
    if (!simplex.solve())
        return std::nullopt;
    return simplex.solution();
}

} // namespace rb::poker
