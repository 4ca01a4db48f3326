// network_factor: the sparse Cholesky factor of a levelling network's normal matrix, its solves,
// and the elements of the inverse on the factor's pattern.
#include "levelling/network_factor.h"

#include <Eigen/Dense>

#include <cholmod.h>

#include <algorithm>
#include <cmath>

namespace network_factor {

namespace {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;
using MatrixMap = Eigen::Map<Matrix>;
using ConstMatrixMap = Eigen::Map<const Matrix>;

// Below this share of its diagonal element a pivot (of LDLᵀ, the square of L's diagonal
// element) is the rounding left of a zero one.
constexpr double kSingularPivot = 1e-13;

// The first position from `at` holding a row at or after `row`: the rows sought are ascending,
// and usually close by, so the search gallops out from `at` first.
const int *Seek(const int *at, const int *end, int row) {
    if (at >= end || *at >= row)
        return at;
    std::ptrdiff_t step = 1;
    while (at + step < end && at[step] < row) {
        at += step;
        step *= 2;
    }
    return std::lower_bound(at + 1, std::min(at + step + 1, end), row);
}

} // namespace

// CHOLMOD's supernodal factor LLᵀ (approximate-minimum-degree ordering, relaxed supernodes):
// the columns fall into supernodes, runs of columns that share one row pattern below their
// diagonal block, each stored as a dense column-major block of all its rows (the diagonal
// block's rows first). The selected inverse Z is kept in the same layout as L.
struct Factor::Impl {
    cholmod_common common;
    cholmod_factor *L = nullptr;
    // Row i of N is row place[i] of the factor.
    std::vector<int> place;
    // The supernode each column of the factor belongs to.
    std::vector<int> superOf;
    std::vector<double> z;
    long long nonZeros = 0;

    Impl() {
        cholmod_start(&common);
        common.print = 0;
        common.error_handler = nullptr;
        common.nmethods = 1;
        common.method[0].ordering = CHOLMOD_AMD;
        common.postorder = 1;
        common.supernodal = CHOLMOD_SUPERNODAL;
        common.final_asis = 1;
    }
    ~Impl() {
        if (L != nullptr)
            cholmod_free_factor(&L, &common);
        cholmod_finish(&common);
    }
    Impl(const Impl &) = delete;
    Impl &operator=(const Impl &) = delete;

    int Supernodes() const { return static_cast<int>(L->nsuper); }
    const int *Super() const { return static_cast<const int *>(L->super); }
    const int *Pi() const { return static_cast<const int *>(L->pi); }
    const int *Px() const { return static_cast<const int *>(L->px); }
    const int *Rows() const { return static_cast<const int *>(L->s); }
    const double *Values() const { return static_cast<const double *>(L->x); }
};

Factor::Factor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Factor::Factor(Factor &&) noexcept = default;
Factor &Factor::operator=(Factor &&) noexcept = default;
Factor::~Factor() = default;

std::optional<Factor> Factor::Compute(int n, const std::vector<Entry> &lower) {
    if (n <= 0)
        return std::nullopt;
    auto impl = std::make_unique<Impl>();
    cholmod_common *cc = &impl->common;
    cholmod_triplet *T = cholmod_allocate_triplet(static_cast<size_t>(n), static_cast<size_t>(n),
                                                  lower.size(), -1, CHOLMOD_REAL, cc);
    if (T == nullptr)
        return std::nullopt;
    auto *Ti = static_cast<int *>(T->i);
    auto *Tj = static_cast<int *>(T->j);
    auto *Tx = static_cast<double *>(T->x);
    std::vector<double> diagonal(static_cast<std::size_t>(n), 0.0);
    std::size_t k = 0;
    for (const Entry &e : lower) {
        if (e.row < e.col)
            continue;
        Ti[k] = e.row;
        Tj[k] = e.col;
        Tx[k++] = e.value;
        if (e.row == e.col)
            diagonal[e.row] += e.value;
    }
    T->nnz = k;
    cholmod_sparse *N = cholmod_triplet_to_sparse(T, 0, cc);
    cholmod_free_triplet(&T, cc);
    if (N == nullptr)
        return std::nullopt;
    impl->L = cholmod_analyze(N, cc);
    const bool factored = impl->L != nullptr && cholmod_factorize(N, impl->L, cc) != 0 &&
                          cc->status == CHOLMOD_OK && impl->L->minor == impl->L->n;
    cholmod_free_sparse(&N, cc);
    if (!factored || !impl->L->is_super)
        return std::nullopt;

    const int *perm = static_cast<const int *>(impl->L->Perm);
    impl->place.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        impl->place[perm[i]] = i;
    impl->superOf.assign(static_cast<std::size_t>(n), 0);
    const int *super = impl->Super();
    const int *pi = impl->Pi();
    const int *px = impl->Px();
    const double *x = impl->Values();
    for (int s = 0; s < impl->Supernodes(); ++s) {
        const int first = super[s], cols = super[s + 1] - first, rows = pi[s + 1] - pi[s];
        impl->nonZeros += static_cast<long long>(cols) * (rows - cols) +
                          static_cast<long long>(cols) * (cols - 1) / 2;
        for (int c = 0; c < cols; ++c) {
            impl->superOf[first + c] = s;
            // The pivot of LDLᵀ is the square of L's diagonal element.
            const double l = x[px[s] + static_cast<std::ptrdiff_t>(c) * rows + c];
            if (!(l * l > kSingularPivot * std::fabs(diagonal[perm[first + c]])))
                return std::nullopt;
        }
    }
    return Factor(std::move(impl));
}

int Factor::Size() const { return static_cast<int>(impl_->place.size()); }

std::vector<double> Factor::Solve(const std::vector<double> &b) const {
    cholmod_common *cc = &impl_->common;
    const std::size_t n = impl_->place.size();
    cholmod_dense *B = cholmod_allocate_dense(n, 1, n, CHOLMOD_REAL, cc);
    std::copy(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n), static_cast<double *>(B->x));
    cholmod_dense *X = cholmod_solve(CHOLMOD_A, impl_->L, B, cc);
    const double *xs = static_cast<const double *>(X->x);
    std::vector<double> result(xs, xs + n);
    cholmod_free_dense(&X, cc);
    cholmod_free_dense(&B, cc);
    return result;
}

void Factor::ComputeSelectedInverse() {
    // For a supernode J with diagonal block L_JJ and the rows R below it, L_RJ, and
    // Λ = L_RJ·L_JJ⁻¹, the inverse Z = N⁻¹ satisfies (Takahashi, Fagan and Chen 1973, taken
    // block by block):
    //     Z_RJ = −Z_RR·Λ,    Z_JJ = L_JJ⁻ᵀ·L_JJ⁻¹ − Λᵀ·Z_RJ.
    // Every pair of rows of R lies on the pattern of a later supernode, so going from the last
    // supernode to the first, Z_RR is gathered from what is already computed, and no element
    // outside the pattern is ever formed: the work is of the order of the factorization's.
    const Impl &f = *impl_;
    const int *super = f.Super();
    const int *pi = f.Pi();
    const int *px = f.Px();
    const int *rowsOf = f.Rows();
    const double *lx = f.Values();
    std::vector<double> &z = impl_->z;
    z.assign(static_cast<std::size_t>(f.L->xsize), 0.0);

    Matrix zrr, lambda, zrj, linv;
    std::vector<int> at; // where each row of R stands in the supernode holding its column
    for (int J = f.Supernodes() - 1; J >= 0; --J) {
        const int first = super[J], k = super[J + 1] - first;
        const int ns = pi[J + 1] - pi[J], m = ns - k;
        const int *R = rowsOf + pi[J] + k;
        const ConstMatrixMap lj(lx + px[J], ns, k);
        MatrixMap zj(z.data() + px[J], ns, k);

        linv = lj.topRows(k).triangularView<Eigen::Lower>().solve(Matrix::Identity(k, k));
        if (m == 0) {
            zj.topRows(k).noalias() = linv.transpose() * linv;
            continue;
        }
        lambda = lj.bottomRows(m) * linv;

        // Z_RR, lower triangle, gathered column by column from the supernodes holding them.
        zrr.resize(m, m);
        at.resize(static_cast<std::size_t>(m));
        for (int a = 0; a < m;) {
            const int K = f.superOf[R[a]];
            const int kFirst = super[K], kCols = super[K + 1] - kFirst;
            const int kRows = pi[K + 1] - pi[K];
            const int *kRow = rowsOf + pi[K];
            const double *zk = z.data() + px[K];
            int end = a;
            while (end < m && R[end] < kFirst + kCols)
                ++end;
            // Rows within K's own columns stand at their offset; the rest are found among K's
            // rows below, all ascending.
            const int *p = kRow + kCols;
            const int *pEnd = kRow + kRows;
            for (int b = a; b < m; ++b) {
                if (R[b] < kFirst + kCols) {
                    at[b] = R[b] - kFirst;
                } else {
                    p = Seek(p, pEnd, R[b]);
                    at[b] = static_cast<int>(p - kRow);
                }
            }
            for (int c = a; c < end; ++c) {
                const double *col = zk + static_cast<std::ptrdiff_t>(R[c] - kFirst) * kRows;
                double *out = zrr.data() + static_cast<std::ptrdiff_t>(c) * m;
                for (int b = c; b < m; ++b)
                    out[b] = col[at[b]];
            }
            a = end;
        }
        zrj.noalias() = zrr.selfadjointView<Eigen::Lower>() * lambda;
        zj.bottomRows(m) = -zrj;
        zj.topRows(k).noalias() = linv.transpose() * linv;
        zj.topRows(k).noalias() += lambda.transpose() * zrj;
    }
}

std::optional<double> Factor::InverseAt(int i, int j) const {
    const Impl &f = *impl_;
    const int a = f.place[i], b = f.place[j];
    const int row = std::max(a, b), col = std::min(a, b);
    const int K = f.superOf[col];
    const int kFirst = f.Super()[K], kCols = f.Super()[K + 1] - kFirst;
    const int kRows = f.Pi()[K + 1] - f.Pi()[K];
    const int *kRow = f.Rows() + f.Pi()[K];
    int offset = 0;
    if (row < kFirst + kCols) {
        offset = row - kFirst;
    } else {
        const int *at = std::lower_bound(kRow + kCols, kRow + kRows, row);
        if (at == kRow + kRows || *at != row)
            return std::nullopt;
        offset = static_cast<int>(at - kRow);
    }
    return f.z[f.Px()[K] + static_cast<std::size_t>(col - kFirst) * kRows + offset];
}

std::vector<double> Factor::InverseDiagonal() const {
    std::vector<double> diagonal(impl_->place.size());
    for (std::size_t i = 0; i < diagonal.size(); ++i) {
        const auto q = InverseAt(static_cast<int>(i), static_cast<int>(i));
        diagonal[i] = *q;
    }
    return diagonal;
}

long long Factor::FactorNonZeros() const { return impl_->nonZeros; }

} // namespace network_factor
