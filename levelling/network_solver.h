// network_solver: the normal equations of a levelling network's observation equations, formed
// observation by observation in sparse form and solved by elimination, fewest neighbours first.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

namespace network_solver {

// One term a·x(unknown) of an observation equation; unknowns are numbered from 1.
struct Coefficient {
    int unknown;
    double value;
};

// N x = U for the observation equations v(j) = Σ a·x(unknown) − l(j), weights w(j), gathered one
// observation at a time. Only the terms an observation has are stored, so the system grows with
// the observations rather than with the square of the points, as a dense N does.
//
// Every element of N and U is summed term by term in the order the observations were added, as
// the dense products AᵀPA and AᵀPL sum them, so the system is bit for bit the dense one.
class NormalEquations {
public:
    // `expectedObservations` only reserves room.
    explicit NormalEquations(int unknownCount, std::size_t expectedObservations = 0);

    // Adds the next observation: its terms in the order the design matrix row has them (an unknown
    // that appears twice must be merged by the caller, as a design matrix has one element per
    // unknown), its absolute term l and its weight w.
    void AddObservation(std::initializer_list<Coefficient> terms, double l, double w);

    int UnknownCount() const { return unknownCount_; }

    // x(1..UnknownCount) (element 0 unused, 0), or nothing when the elimination meets an exactly
    // zero pivot: an unknown tied to nothing, or a group of unknowns tied only among themselves.
    //
    // Gaussian elimination of the symmetric system without interchanges, which the normal
    // matrix of a network tied to known heights allows (it is positive definite, its pivots stay
    // positive), taking next the unknown with the fewest neighbours left (the minimum-degree
    // ordering, Tinney and Walker 1967), so that levelling lines fill in little; then back
    // substitution. Another order of elimination than the dense one, so the results differ from
    // it in rounding only.
    std::optional<std::vector<double>> Solve() &&;

private:
    // A row of N: (column, value) sorted by column, the diagonal included.
    using SparseRow = std::vector<std::pair<int, double>>;
    struct Term {
        int i, j;
        double value;
    };

    std::vector<SparseRow> AssembleRows();

    int unknownCount_;
    std::vector<Term> terms_;
    std::vector<double> U_;
};

} // namespace network_solver
