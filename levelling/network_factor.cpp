// network_factor: the sparse LDLᵀ factor of a levelling network's normal matrix, its solves,
// and the elements of the inverse on the factor's pattern.
#include "levelling/network_factor.h"

#include <eigen3/Eigen/OrderingMethods>
#include <eigen3/Eigen/SparseCholesky>
#include <eigen3/Eigen/SparseCore>

#include <algorithm>
#include <cmath>

namespace network_factor {

namespace {
using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Ldlt = Eigen::SimplicialLDLT<SparseMatrix, Eigen::Lower, Eigen::AMDOrdering<int>>;

// Below this share of its diagonal element a pivot is the rounding left of a zero one.
constexpr double kSingularPivot = 1e-13;
} // namespace

struct Factor::Impl {
    Ldlt ldlt;
    // Where each unknown went in the ordering: row i of N is row perm[i] of the factor.
    std::vector<int> perm;
    // N⁻¹ in the ordering of the factor: the diagonal, and the elements below it in the
    // storage of L (same column pointers and row indices).
    std::vector<double> inverseDiagonal;
    std::vector<double> inverseBelow;
};

Factor::Factor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Factor::Factor(Factor &&) noexcept = default;
Factor &Factor::operator=(Factor &&) noexcept = default;
Factor::~Factor() = default;

std::optional<Factor> Factor::Compute(int n, const std::vector<Entry> &lower) {
    std::vector<Eigen::Triplet<double, int>> triplets;
    triplets.reserve(lower.size());
    std::vector<double> diagonal(static_cast<std::size_t>(n), 0.0);
    for (const Entry &e : lower) {
        if (e.row < e.col)
            continue;
        triplets.emplace_back(e.row, e.col, e.value);
        if (e.row == e.col)
            diagonal[e.row] += e.value;
    }
    SparseMatrix N(n, n);
    N.setFromTriplets(triplets.begin(), triplets.end());
    std::vector<Eigen::Triplet<double, int>>().swap(triplets);

    auto impl = std::make_unique<Impl>();
    impl->ldlt.compute(N);
    if (impl->ldlt.info() != Eigen::Success)
        return std::nullopt;
    const auto &indices = impl->ldlt.permutationP().indices();
    impl->perm.assign(indices.data(), indices.data() + indices.size());
    const auto &d = impl->ldlt.vectorD();
    for (int i = 0; i < n; ++i) {
        const double pivot = d[impl->perm[i]];
        if (!(pivot > kSingularPivot * std::fabs(diagonal[i])))
            return std::nullopt;
    }
    return Factor(std::move(impl));
}

int Factor::Size() const { return static_cast<int>(impl_->perm.size()); }

std::vector<double> Factor::Solve(const std::vector<double> &b) const {
    const Eigen::Map<const Eigen::VectorXd> rhs(b.data(), static_cast<Eigen::Index>(b.size()));
    const Eigen::VectorXd x = impl_->ldlt.solve(rhs);
    return std::vector<double>(x.data(), x.data() + x.size());
}

void Factor::ComputeSelectedInverse() {
    const SparseMatrix &L = impl_->ldlt.matrixL().nestedExpression();
    const auto &d = impl_->ldlt.vectorD();
    const int n = static_cast<int>(L.cols());
    const int *start = L.outerIndexPtr();
    const int *rowOf = L.innerIndexPtr();
    const double *l = L.valuePtr();
    std::vector<double> &zDiag = impl_->inverseDiagonal;
    std::vector<double> &zBelow = impl_->inverseBelow;
    zDiag.assign(static_cast<std::size_t>(n), 0.0);
    zBelow.assign(static_cast<std::size_t>(L.nonZeros()), 0.0);

    // Column j of Z below the diagonal is −Σₖ Z(:,k)·L(k,j) over the rows k of L's column j,
    // and L's pattern is closed under that sum (every Z(i,k) it needs, i and k in column j, lies
    // on the pattern of column min(i,k)). Z is kept only on and below the diagonal, so each
    // stored Z(r,c) is used twice: for row r and, as Z(c,r), for row c.
    std::vector<double> sum(static_cast<std::size_t>(n), 0.0);
    std::vector<double> lOfRow(static_cast<std::size_t>(n), 0.0);
    std::vector<int> mark(static_cast<std::size_t>(n), -1);
    for (int j = n - 1; j >= 0; --j) {
        const int first = start[j], last = start[j + 1];
        for (int p = first; p < last; ++p) {
            mark[rowOf[p]] = j;
            lOfRow[rowOf[p]] = l[p];
            sum[rowOf[p]] = 0.0;
        }
        for (int p = first; p < last; ++p) {
            const int c = rowOf[p];
            const double lcj = l[p];
            sum[c] += zDiag[c] * lcj;
            for (int q = start[c]; q < start[c + 1]; ++q) {
                const int r = rowOf[q];
                if (mark[r] != j)
                    continue;
                sum[r] += zBelow[q] * lcj;
                sum[c] += zBelow[q] * lOfRow[r];
            }
        }
        double diagonal = 1.0 / d[j];
        for (int p = first; p < last; ++p) {
            zBelow[p] = -sum[rowOf[p]];
            diagonal -= l[p] * zBelow[p];
        }
        zDiag[j] = diagonal;
    }
}

std::optional<double> Factor::InverseAt(int i, int j) const {
    const int a = impl_->perm[i], b = impl_->perm[j];
    if (a == b)
        return impl_->inverseDiagonal[a];
    const int row = std::max(a, b), col = std::min(a, b);
    const SparseMatrix &L = impl_->ldlt.matrixL().nestedExpression();
    const int *begin = L.innerIndexPtr() + L.outerIndexPtr()[col];
    const int *end = L.innerIndexPtr() + L.outerIndexPtr()[col + 1];
    const int *at = std::lower_bound(begin, end, row);
    if (at == end || *at != row)
        return std::nullopt;
    return impl_->inverseBelow[static_cast<std::size_t>(at - L.innerIndexPtr())];
}

std::vector<double> Factor::InverseDiagonal() const {
    std::vector<double> diagonal(impl_->perm.size());
    for (std::size_t i = 0; i < diagonal.size(); ++i)
        diagonal[i] = impl_->inverseDiagonal[impl_->perm[i]];
    return diagonal;
}

long long Factor::FactorNonZeros() const {
    return impl_->ldlt.matrixL().nestedExpression().nonZeros();
}

} // namespace network_factor
