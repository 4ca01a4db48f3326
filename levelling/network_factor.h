// network_factor: the sparse Cholesky factor of a levelling network's normal matrix (CHOLMOD's
// supernodal factor with the approximate-minimum-degree ordering), its solves, and the elements
// of the inverse the precision figures need, by selected inversion on the factor.
#pragma once

#include <memory>
#include <optional>
#include <vector>

namespace network_factor {

// One element N(row, col) of a symmetric matrix; only row >= col is read, and repeated
// positions are summed. Indices count from 0.
struct Entry {
    int row;
    int col;
    double value;
};

class Factor {
public:
    // How the factor is stored: as CHOLMOD finds faster for the matrix (supernodal where the
    // factor fills in, as on a lattice; simplicial where it stays thin, as along a corridor), or
    // either kind by force, so that both can be checked on one matrix.
    enum class Kind { Automatic, Supernodal, Simplicial };

    // Factors the n×n symmetric matrix given by its lower triangle. Nothing when a pivot is not
    // positive or falls below 1e-13 of its diagonal element: for the normal matrix of a network
    // that is a group of unknowns tied to no known height (exactly singular, or singular but for
    // rounding). A real network's weakest pivot stays far above that bound.
    static std::optional<Factor> Compute(int n, const std::vector<Entry> &lower,
                                         Kind kind = Kind::Automatic);

    Factor(Factor &&) noexcept;
    Factor &operator=(Factor &&) noexcept;
    ~Factor();

    int Size() const;

    // x = N⁻¹ b, indices from 0.
    std::vector<double> Solve(const std::vector<double> &b) const;

    // The elements of N⁻¹ on the pattern of the factor, which holds every position where N is
    // not zero. Computed by the recurrences of Takahashi, Fagan and Chen (1973) from the last
    // supernode of the factor to the first, block by block: each block of the inverse on the
    // pattern needs only blocks to its right on the pattern, so no element outside it is ever
    // formed and the cost is of the order of the factorization's, not of n solves.
    void ComputeSelectedInverse();

    // N⁻¹(i, j) for a position where N is not zero (or any position on the factor's pattern);
    // call ComputeSelectedInverse first. A position off the pattern answers nothing.
    std::optional<double> InverseAt(int i, int j) const;

    // The diagonal of N⁻¹, indices from 0; call ComputeSelectedInverse first.
    std::vector<double> InverseDiagonal() const;

    // Positions of the factor L below its diagonal, the zeros its supernodes hold included (for
    // the benchmarks' figures).
    long long FactorNonZeros() const;

private:
    struct Impl;
    explicit Factor(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

} // namespace network_factor
