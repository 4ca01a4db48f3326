// network_factor: the sparse LDLᵀ factor of a levelling network's normal matrix, its solves,
// and the elements of the inverse on the factor's pattern.
#include "levelling/network_factor.h"

#include <Eigen/OrderingMethods>
#include <Eigen/SparseCholesky>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>

namespace network_factor {

namespace {
using SparseMatrix = Eigen::SparseMatrix<double, Eigen::ColMajor, int>;
using Ldlt = Eigen::SimplicialLDLT<SparseMatrix, Eigen::Lower, Eigen::AMDOrdering<int>>;

// The first position from `at` holding `row`, which lies ahead: usually close by, since the rows
// sought are most of the rows of the column, so the search gallops out from `at` first.
const int *Seek(const int *at, const int *end, int row) {
    if (*at >= row)
        return at;
    std::ptrdiff_t step = 1;
    while (at + step < end && at[step] < row) {
        at += step;
        step *= 2;
    }
    return std::lower_bound(at + 1, std::min(at + step + 1, end), row);
}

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
    // and L's pattern is closed under that sum: for rows k < i of column j, row i lies in
    // column k too. Z is kept only on and below the diagonal, so each Z(i,k) found is used twice:
    // for row i and, as Z(k,i), for row k. The rows of a column are sorted, so the search for
    // the next row of column j in column k goes on from where the last one ended: the work is
    // that of the factorization, times a logarithm at most.
    std::vector<double> sum;
    // Where each row of column j stands in it (valid where mark[row] == j), for walking a long
    // stretch of column k that holds most of column j's rows.
    std::vector<int> mark(static_cast<std::size_t>(n), -1);
    std::vector<int> place(static_cast<std::size_t>(n), 0);
    for (int j = n - 1; j >= 0; --j) {
        const int first = start[j], last = start[j + 1];
        const int m = last - first;
        sum.assign(static_cast<std::size_t>(m), 0.0);
        for (int a = 0; a < m; ++a) {
            mark[rowOf[first + a]] = j;
            place[rowOf[first + a]] = a;
        }
        for (int b = 0; b < m; ++b) {
            const int k = rowOf[first + b];
            const double lkj = l[first + b];
            double sumB = sum[b] + zDiag[k] * lkj;
            const int *at = rowOf + start[k];
            const int *end = rowOf + start[k + 1];
            const int wanted = m - b - 1;
            if (end - at <= 4 * wanted) {
                // Column k is little longer than what is wanted of it: walk it whole.
                for (const int *q = at; q < end; ++q) {
                    if (mark[*q] != j)
                        continue;
                    const int a = place[*q];
                    const double zik = zBelow[static_cast<std::size_t>(q - rowOf)];
                    sum[a] += zik * lkj;
                    sumB += zik * l[first + a];
                }
            } else {
                for (int a = b + 1; a < m; ++a) {
                    at = Seek(at, end, rowOf[first + a]);
                    const double zik = zBelow[static_cast<std::size_t>(at - rowOf)];
                    sum[a] += zik * lkj;
                    sumB += zik * l[first + a];
                }
            }
            sum[b] = sumB;
        }
        double diagonal = 1.0 / d[j];
        for (int a = 0; a < m; ++a) {
            zBelow[first + a] = -sum[a];
            diagonal -= l[first + a] * zBelow[first + a];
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
