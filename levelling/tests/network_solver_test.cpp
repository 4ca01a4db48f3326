// network_solver: normal equations formed observation by observation and eliminated in sparse
// form, on small networks solved by hand, on singular ones, and against the module's dense route.
#include "levelling/network_solver.h"

#include "levelling/mdlAdjust.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

using network_solver::Coefficient;
using network_solver::NormalEquations;

namespace {

// One observation equation: a run tying one or two unknowns, its absolute term and weight.
struct Equation {
    std::vector<Coefficient> terms;
    double l;
    double w;
};

void Add(NormalEquations &normals, const Equation &e) {
    if (e.terms.size() == 1)
        normals.AddObservation({e.terms[0]}, e.l, e.w);
    else
        normals.AddObservation({e.terms[0], e.terms[1]}, e.l, e.w);
}

std::optional<std::vector<double>> Solve(int unknowns, const std::vector<Equation> &equations) {
    NormalEquations normals(unknowns, equations.size());
    for (const Equation &e : equations)
        Add(normals, e);
    return std::move(normals).Solve();
}

} // namespace

TEST(NetworkSolver, SmallNetworksGiveTheirHandSolutions) {
    struct Case {
        const char *name;
        int unknowns;
        std::vector<Equation> equations;
        std::vector<double> x; // element 0 unused
    };
    const std::vector<Case> cases = {
        // Two runs from known points to one unknown: the mean, weighted by 1/length.
        {"equal weights", 1, {{{{1, 1.0}}, 2.0, 1.0}, {{{1, 1.0}}, 4.0, 1.0}}, {0, 3.0}},
        {"weights 1 and 3", 1, {{{{1, 1.0}}, 2.0, 1.0}, {{{1, 1.0}}, 4.0, 3.0}}, {0, 3.5}},
        // A run read from the unknown towards the known point has coefficient -1.
        {"fore sight onto known", 1, {{{{1, -1.0}}, -2.5, 1.0}}, {0, 2.5}},
        // An open line, exactly determined: the heights add up along it.
        {"open line",
         3,
         {{{{1, 1.0}}, 1.0, 1.0},
          {{{2, 1.0}, {1, -1.0}}, 2.0, 1.0},
          {{{3, 1.0}, {2, -1.0}}, 3.0, 1.0}},
         {0, 1.0, 3.0, 6.0}},
        // A line between two known points closing by 0.03: each of the three equal runs takes a
        // third of the misclosure.
        {"closed line",
         2,
         {{{{1, 1.0}}, 0.0, 1.0}, {{{2, 1.0}, {1, -1.0}}, 1.0, 1.0}, {{{2, 1.0}}, 1.03, 1.0}},
         {0, 0.01, 1.02}},
        // The unknown eliminated first (fewest neighbours) is the last one numbered: the
        // solution must not depend on which way round the elimination goes.
        {"star",
         4,
         {{{{1, 1.0}}, 10.0, 1.0},
          {{{2, 1.0}, {1, -1.0}}, 1.0, 1.0},
          {{{3, 1.0}, {1, -1.0}}, 2.0, 1.0},
          {{{4, 1.0}, {1, -1.0}}, 3.0, 1.0}},
         {0, 10.0, 11.0, 12.0, 13.0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto x = Solve(c.unknowns, c.equations);
        ASSERT_TRUE(x.has_value());
        ASSERT_EQ(x->size(), c.x.size());
        for (std::size_t k = 1; k < c.x.size(); ++k)
            EXPECT_NEAR((*x)[k], c.x[k], 1e-12) << "unknown " << k;
    }
}

TEST(NetworkSolver, ExactlySingularSystemsGiveNoSolution) {
    struct Case {
        const char *name;
        int unknowns;
        std::vector<Equation> equations;
    };
    const std::vector<Case> cases = {
        {"unknown without observation", 2, {{{{1, 1.0}}, 5.0, 1.0}}},
        // Tied to each other but not to a known height: only their difference is fixed.
        {"floating pair", 2, {{{{2, 1.0}, {1, -1.0}}, 1.0, 2.0}}},
        {"floating group beside a tied point",
         4,
         {{{{1, 1.0}}, 5.0, 1.0},
          {{{3, 1.0}, {2, -1.0}}, 0.5, 1.0},
          {{{4, 1.0}, {3, -1.0}}, 0.5, 1.0},
          {{{2, 1.0}, {4, -1.0}}, -1.0, 1.0}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(Solve(c.unknowns, c.equations).has_value());
    }
    EXPECT_EQ(Solve(0, {}), std::vector<double>{0.0});
}

// The same random networks through the sparse elimination and through the module's dense
// parametric adjustment, AᵀPA and AᵀPL with a full weight matrix.
TEST(NetworkSolver, AgreesWithTheModulesDenseAdjustment) {
    using mdlAdjust::Array;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 gen(seed);
        const int t = 5 + static_cast<int>(seed) * 12;
        std::uniform_int_distribution<int> unknown(1, t);
        std::uniform_real_distribution<double> misclosure(-0.005, 0.005);
        std::uniform_real_distribution<double> length(0.1, 2.5);
        std::vector<Equation> equations;
        // Every unknown tied to a lower one or, for the first, to a known point; then cross ties
        // and a few more runs onto known points.
        for (int k = 1; k <= t; ++k) {
            if (k == 1)
                equations.push_back({{{1, 1.0}}, misclosure(gen), 1 / length(gen)});
            else
                equations.push_back(
                    {{{k, 1.0}, {std::uniform_int_distribution<int>(1, k - 1)(gen), -1.0}},
                     misclosure(gen),
                     1 / length(gen)});
        }
        for (int e = 0; e < t; ++e) {
            const int a = unknown(gen), b = unknown(gen);
            if (a != b)
                equations.push_back({{{a, 1.0}, {b, -1.0}}, misclosure(gen), 1 / length(gen)});
            else
                equations.push_back(
                    {{{a, gen() % 2 ? 1.0 : -1.0}}, misclosure(gen), 1 / length(gen)});
        }

        const int n = static_cast<int>(equations.size());
        Array A = Array::Matrix(n, t);
        Array P = Array::Matrix(n, n);
        Array L = Array::Vector(n);
        for (int j = 1; j <= n; ++j) {
            const Equation &e = equations[static_cast<std::size_t>(j - 1)];
            for (const Coefficient &c : e.terms)
                A(j, c.unknown) = c.value;
            L(j) = e.l;
            P(j, j) = e.w;
        }
        Array X = Array::Vector(t);
        std::vector<std::string> messages;
        mdlAdjust::AdjustIndirect(A, P, L, X,
                                  [&messages](const std::string &m) { messages.push_back(m); });
        ASSERT_TRUE(messages.empty());

        const auto x = Solve(t, equations);
        ASSERT_TRUE(x.has_value());
        double largest = 0;
        for (int k = 1; k <= t; ++k) {
            EXPECT_NEAR((*x)[k], X(k), 1e-9) << "unknown " << k;
            largest = std::max(largest, std::fabs(X(k)));
        }
        // Corrections of millimetres, not all zero: the comparison compares something.
        EXPECT_GT(largest, 1e-4);
    }
}
