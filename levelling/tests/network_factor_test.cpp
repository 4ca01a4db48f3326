// network_factor: solves and the selected inverse of the sparse factor, against a dense
// Gauss-Jordan inverse of the same matrix, and the refusal of singular normal matrices.
#include "levelling/network_factor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

using network_factor::Entry;
using network_factor::Factor;

namespace {

using Dense = std::vector<std::vector<double>>;

// Gauss-Jordan with partial pivoting: another algorithm than the factor's, on the full matrix.
Dense Inverse(Dense a) {
    const std::size_t n = a.size();
    Dense inv(n, std::vector<double>(n, 0.0));
    for (std::size_t i = 0; i < n; ++i)
        inv[i][i] = 1;
    for (std::size_t c = 0; c < n; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < n; ++r)
            if (std::fabs(a[r][c]) > std::fabs(a[p][c]))
                p = r;
        std::swap(a[p], a[c]);
        std::swap(inv[p], inv[c]);
        const double pivot = a[c][c];
        for (std::size_t k = 0; k < n; ++k) {
            a[c][k] /= pivot;
            inv[c][k] /= pivot;
        }
        for (std::size_t r = 0; r < n; ++r)
            if (r != c && a[r][c] != 0) {
                const double f = a[r][c];
                for (std::size_t k = 0; k < n; ++k) {
                    a[r][k] -= f * a[c][k];
                    inv[r][k] -= f * inv[c][k];
                }
            }
    }
    return inv;
}

// The normal matrix of a random levelling network: runs between random pairs of unknowns and
// from some unknowns to known points, weights 1/length.
struct Network {
    Dense dense;
    std::vector<Entry> lower;
};

Network RandomNormals(unsigned seed, int n, int runs) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> any(0, n - 1);
    std::uniform_real_distribution<double> length(0.1, 3.0);
    Network net{Dense(n, std::vector<double>(n, 0.0)), {}};
    const auto add = [&net](int i, int j, double v) {
        net.dense[i][j] += v;
        if (i != j)
            net.dense[j][i] += v;
        net.lower.push_back({std::max(i, j), std::min(i, j), v});
    };
    // A line through every unknown from a known point keeps the matrix positive definite.
    for (int k = 0; k < n; ++k) {
        const double w = 1 / length(gen);
        add(k, k, w);
        if (k > 0) {
            add(k - 1, k - 1, w);
            add(k, k - 1, -w);
        }
    }
    for (int r = 0; r < runs; ++r) {
        const int i = any(gen), j = any(gen);
        const double w = 1 / length(gen);
        if (i == j) {
            add(i, i, w);
            continue;
        }
        add(i, i, w);
        add(j, j, w);
        add(i, j, -w);
    }
    return net;
}

} // namespace

TEST(NetworkFactor, SelectedInverseMatchesTheDenseInverseOnThePattern) {
    struct Case {
        unsigned seed;
        int n, runs;
    };
    for (const Case c :
         {Case{1, 1, 0}, Case{2, 5, 3}, Case{3, 40, 60}, Case{4, 120, 200}, Case{5, 400, 600}})
        for (const Factor::Kind kind :
             {Factor::Kind::Automatic, Factor::Kind::Supernodal, Factor::Kind::Simplicial}) {
            SCOPED_TRACE("seed " + std::to_string(c.seed) + " kind " +
                         std::to_string(static_cast<int>(kind)));
            const Network net = RandomNormals(c.seed, c.n, c.runs);
            auto factor = Factor::Compute(c.n, net.lower, kind);
            ASSERT_TRUE(factor.has_value());
            factor->ComputeSelectedInverse();
            const Dense q = Inverse(net.dense);
            const std::vector<double> diagonal = factor->InverseDiagonal();
            for (int i = 0; i < c.n; ++i) {
                EXPECT_NEAR(diagonal[i], q[i][i], 1e-12 * std::fabs(q[i][i])) << i;
                for (int j = 0; j < c.n; ++j) {
                    const auto qij = factor->InverseAt(i, j);
                    // Every position where N is not zero lies on the pattern.
                    if (net.dense[i][j] != 0) {
                        ASSERT_TRUE(qij.has_value()) << i << "," << j;
                    }
                    if (qij) {
                        EXPECT_NEAR(*qij, q[i][j], 1e-11 * std::fabs(q[i][i])) << i << "," << j;
                    }
                }
            }
            // And the solve agrees with the dense inverse applied to a right-hand side.
            std::vector<double> b(c.n);
            for (int i = 0; i < c.n; ++i)
                b[i] = std::sin(i + 1.0);
            const std::vector<double> x = factor->Solve(b);
            for (int i = 0; i < c.n; ++i) {
                double expected = 0;
                for (int j = 0; j < c.n; ++j)
                    expected += q[i][j] * b[j];
                EXPECT_NEAR(x[i], expected, 1e-10) << i;
            }
        }
}

// A group of unknowns tied only among themselves: exactly singular, or singular but for the
// rounding of weights like 1/0.3; both are refused.
TEST(NetworkFactor, SingularNormalsAreRefused) {
    for (const Factor::Kind kind :
         {Factor::Kind::Automatic, Factor::Kind::Supernodal, Factor::Kind::Simplicial}) {
        SCOPED_TRACE(static_cast<int>(kind));
        for (const double w : {1.0, 1 / 0.3, 1 / 0.7}) {
            SCOPED_TRACE(w);
            // Unknown 0 tied to a known point; 1 and 2 tied to each other only.
            const std::vector<Entry> lower = {{0, 0, 1.0}, {1, 1, w}, {2, 2, w}, {2, 1, -w}};
            EXPECT_FALSE(Factor::Compute(3, lower, kind).has_value());
        }
        EXPECT_FALSE(Factor::Compute(2, {{0, 0, 1.0}}, kind).has_value());
    }
}
