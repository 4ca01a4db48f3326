// network_factor: the sparse Cholesky factor of a levelling network's normal matrix, its solves,
// and the elements of the inverse on the factor's pattern.
#include "levelling/network_factor.h"

#include <Eigen/Dense>

#include <cblas.h>
#include <cholmod.h>

#include <algorithm>
#include <cmath>

// The OpenMP runtime's call (libgomp, which CHOLMOD is built with); declared here so that
// no compiler's OpenMP headers are needed.
extern "C" void omp_set_max_active_levels(int levels);

namespace network_factor {

namespace {

using Matrix = Eigen::Matrix<double, Eigen::Dynamic, Eigen::Dynamic, Eigen::ColMajor>;
using MatrixMap = Eigen::Map<Matrix>;
using ConstMatrixMap = Eigen::Map<const Matrix>;

// Below this share of its diagonal element a pivot (of LDLᵀ, the square of L's diagonal
// element) is the rounding left of a zero one.
constexpr double kSingularPivot = 1e-13;

// Above this many multiplications a supernode's products in the selected inversion are handed
// to the BLAS.
constexpr double kLargeBlockFlops = 1024;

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

// CHOLMOD's factor, approximate-minimum-degree ordering, of one of two kinds as CHOLMOD finds
// faster for the matrix (the choice a plain call of it makes):
//  - supernodal LLᵀ (relaxed supernodes), for networks whose factor fills in, a lattice: the
//    columns fall into supernodes, runs of columns that share one row pattern below their
//    diagonal block, each stored as a dense column-major block of all its rows (the diagonal
//    block's rows first);
//  - simplicial LDLᵀ, for networks whose factor stays thin, a corridor: each column of L its
//    own list of rows, the first of them the diagonal, which holds D.
// The selected inverse Z is kept in the layout of L.
struct Factor::Impl {
    cholmod_common common;
    cholmod_factor *L = nullptr;
    // Row i of N is row place[i] of the factor.
    std::vector<int> place;
    // The supernode each column of the factor belongs to.
    std::vector<int> superOf;
    // Z in the storage of L; of a simplicial factor its diagonal apart (where L holds D).
    std::vector<double> z;
    std::vector<double> zDiagonal;
    long long nonZeros = 0;

    Impl() {
        // CHOLMOD hands parts of the factorization to four OpenMP threads whatever the machine
        // has; on a surveyor's two or four cores their waiting for one another costs more
        // processor time than they save (measured: a third of the factorization's). One
        // thread; the setting is the process's, and nothing else here uses OpenMP.
        omp_set_max_active_levels(0);
        cholmod_start(&common);
        common.print = 0;
        common.error_handler = nullptr;
        common.nmethods = 1;
        common.method[0].ordering = CHOLMOD_AMD;
        common.postorder = 1;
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
    // Simplicial: column j's rows are ColumnStart(j) .. ColumnEnd(j) of Rows()/Values(), the
    // diagonal first.
    const int *ColumnStart() const { return static_cast<const int *>(L->p); }
    const int *ColumnCount() const { return static_cast<const int *>(L->nz); }
    const int *SimplicialRows() const { return static_cast<const int *>(L->i); }

    void SupernodalSelectedInverse();
    void SimplicialSelectedInverse();
};

Factor::Factor(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
Factor::Factor(Factor &&) noexcept = default;
Factor &Factor::operator=(Factor &&) noexcept = default;
Factor::~Factor() = default;

std::optional<Factor> Factor::Compute(int n, const std::vector<Entry> &lower, Kind kind) {
    if (n <= 0)
        return std::nullopt;
    auto impl = std::make_unique<Impl>();
    cholmod_common *cc = &impl->common;
    if (kind == Kind::Supernodal)
        cc->supernodal = CHOLMOD_SUPERNODAL;
    else if (kind == Kind::Simplicial)
        cc->supernodal = CHOLMOD_SIMPLICIAL;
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
    if (!factored || impl->L->xtype != CHOLMOD_REAL || impl->L->is_ll != impl->L->is_super)
        return std::nullopt;

    const int *perm = static_cast<const int *>(impl->L->Perm);
    impl->place.assign(static_cast<std::size_t>(n), 0);
    for (int i = 0; i < n; ++i)
        impl->place[perm[i]] = i;
    // The pivot of LDLᵀ: D, or the square of L's diagonal element.
    const auto pivotFine = [&](int column, double pivot) {
        return pivot > kSingularPivot * std::fabs(diagonal[perm[column]]);
    };
    const double *x = impl->Values();
    if (!impl->L->is_super) {
        const int *start = impl->ColumnStart();
        const int *count = impl->ColumnCount();
        const int *rows = impl->SimplicialRows();
        for (int j = 0; j < n; ++j) {
            if (count[j] < 1 || rows[start[j]] != j || !pivotFine(j, x[start[j]]))
                return std::nullopt;
            // The selected inversion walks each column's rows in ascending order, which is
            // how the factorization leaves them.
            if (!std::is_sorted(rows + start[j], rows + start[j] + count[j]))
                return std::nullopt;
            impl->nonZeros += count[j] - 1;
        }
        return Factor(std::move(impl));
    }
    impl->superOf.assign(static_cast<std::size_t>(n), 0);
    const int *super = impl->Super();
    const int *pi = impl->Pi();
    const int *px = impl->Px();
    for (int s = 0; s < impl->Supernodes(); ++s) {
        const int first = super[s], cols = super[s + 1] - first, rows = pi[s + 1] - pi[s];
        impl->nonZeros += static_cast<long long>(cols) * (rows - cols) +
                          static_cast<long long>(cols) * (cols - 1) / 2;
        for (int c = 0; c < cols; ++c) {
            impl->superOf[first + c] = s;
            const double l = x[px[s] + static_cast<std::ptrdiff_t>(c) * rows + c];
            if (!pivotFine(first + c, l * l))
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
    if (impl_->L->is_super)
        impl_->SupernodalSelectedInverse();
    else
        impl_->SimplicialSelectedInverse();
}

void Factor::Impl::SupernodalSelectedInverse() {
    // For a supernode J with diagonal block L_JJ and the rows R below it, L_RJ, and
    // Λ = L_RJ·L_JJ⁻¹, the inverse Z = N⁻¹ satisfies (Takahashi, Fagan and Chen 1973, taken
    // block by block):
    //     Z_RJ = −Z_RR·Λ,    Z_JJ = L_JJ⁻ᵀ·L_JJ⁻¹ − Λᵀ·Z_RJ.
    // Every pair of rows of R lies on the pattern of a later supernode, so going from the last
    // supernode to the first, Z_RR is gathered from what is already computed, and no element
    // outside the pattern is ever formed: the work is of the order of the factorization's.
    const Impl &f = *this;
    const int *super = f.Super();
    const int *pi = f.Pi();
    const int *px = f.Px();
    const int *rowsOf = f.Rows();
    const double *lx = f.Values();
    z.assign(static_cast<std::size_t>(f.L->xsize), 0.0);

    // Working blocks, sized once for the largest supernode: a fresh block for each supernode
    // would cost more in allocation and page faults than the arithmetic of most of them.
    std::size_t maxRows = 0, maxCols = 0;
    for (int J = 0; J < f.Supernodes(); ++J) {
        const int k = super[J + 1] - super[J];
        maxCols = std::max(maxCols, static_cast<std::size_t>(k));
        maxRows = std::max(maxRows, static_cast<std::size_t>(pi[J + 1] - pi[J] - k));
    }
    std::vector<double> zrrStore(maxRows * maxRows), lambdaStore(maxRows * maxCols),
        zrjStore(maxRows * maxCols), linvStore(maxCols * maxCols);
    std::vector<int> at(maxRows); // where each row of R stands in the supernode holding its column
    for (int J = f.Supernodes() - 1; J >= 0; --J) {
        const int first = super[J], k = super[J + 1] - first;
        const int ns = pi[J + 1] - pi[J], m = ns - k;
        const int *R = rowsOf + pi[J] + k;
        const ConstMatrixMap lj(lx + px[J], ns, k);
        MatrixMap zj(z.data() + px[J], ns, k);

        // Large blocks (the separators of a lattice) go to the BLAS the factorization itself
        // uses, whose kernels are tuned for the processor; the many small ones stay with
        // Eigen, where a library call would cost more than its arithmetic.
        const bool large =
            static_cast<double>(m) * m * k + static_cast<double>(k) * k * k > kLargeBlockFlops;
        MatrixMap linv(linvStore.data(), k, k);
        linv.setIdentity();
        if (large)
            cblas_dtrsm(CblasColMajor, CblasLeft, CblasLower, CblasNoTrans, CblasNonUnit, k, k, 1.0,
                        lj.data(), ns, linv.data(), k);
        else
            lj.topRows(k).triangularView<Eigen::Lower>().solveInPlace(linv);
        if (m == 0) {
            // A root of the elimination tree: on a lattice the largest block of all.
            if (large)
                cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, k, k, k, 1.0, linv.data(), k,
                            linv.data(), k, 0.0, zj.data(), ns);
            else
                zj.topRows(k).noalias() = linv.transpose() * linv;
            continue;
        }
        MatrixMap lambda(lambdaStore.data(), m, k);
        if (large) {
            // Λ = L_RJ·L_JJ⁻¹, as the solution of Λ·L_JJ = L_RJ.
            lambda = lj.bottomRows(m);
            cblas_dtrsm(CblasColMajor, CblasRight, CblasLower, CblasNoTrans, CblasNonUnit, m, k,
                        1.0, lj.data(), ns, lambda.data(), m);
        } else {
            lambda.noalias() = lj.bottomRows(m) * linv;
        }

        // Z_RR, lower triangle, gathered column by column from the supernodes holding them.
        MatrixMap zrr(zrrStore.data(), m, m);
        MatrixMap zrj(zrjStore.data(), m, k);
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
        if (large) {
            // Z_RJ = −Z_RR·Λ straight into its place, then Z_JJ = L_JJ⁻ᵀ·L_JJ⁻¹ − Λᵀ·Z_RJ.
            double *zrjInPlace = zj.data() + k;
            cblas_dsymm(CblasColMajor, CblasLeft, CblasLower, m, k, -1.0, zrr.data(), m,
                        lambda.data(), m, 0.0, zrjInPlace, ns);
            cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, k, k, k, 1.0, linv.data(), k,
                        linv.data(), k, 0.0, zj.data(), ns);
            cblas_dgemm(CblasColMajor, CblasTrans, CblasNoTrans, k, k, m, -1.0, lambda.data(), m,
                        zrjInPlace, ns, 1.0, zj.data(), ns);
            continue;
        }
        zrj.noalias() = zrr.selfadjointView<Eigen::Lower>() * lambda;
        zj.bottomRows(m) = -zrj;
        zj.topRows(k).noalias() = linv.transpose() * linv;
        zj.topRows(k).noalias() += lambda.transpose() * zrj;
    }
}

void Factor::Impl::SimplicialSelectedInverse() {
    const int n = static_cast<int>(L->n);
    const int *begin = ColumnStart();
    const int *count = ColumnCount();
    const int *rowOf = SimplicialRows();
    const double *l = Values();
    z.assign(static_cast<std::size_t>(L->nzmax), 0.0);
    zDiagonal.assign(static_cast<std::size_t>(n), 0.0);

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
        const int first = begin[j] + 1, m = count[j] - 1;
        sum.assign(static_cast<std::size_t>(m), 0.0);
        for (int a = 0; a < m; ++a) {
            mark[rowOf[first + a]] = j;
            place[rowOf[first + a]] = a;
        }
        for (int b = 0; b < m; ++b) {
            const int k = rowOf[first + b];
            const double lkj = l[first + b];
            double sumB = sum[b] + zDiagonal[k] * lkj;
            const int *at = rowOf + begin[k] + 1;
            const int *end = rowOf + begin[k] + count[k];
            const int wanted = m - b - 1;
            if (end - at <= 4 * wanted) {
                // Column k is little longer than what is wanted of it: walk it whole.
                for (const int *q = at; q < end; ++q) {
                    if (mark[*q] != j)
                        continue;
                    const int a = place[*q];
                    const double zik = z[static_cast<std::size_t>(q - rowOf)];
                    sum[a] += zik * lkj;
                    sumB += zik * l[first + a];
                }
            } else {
                for (int a = b + 1; a < m; ++a) {
                    at = Seek(at, end, rowOf[first + a]);
                    const double zik = z[static_cast<std::size_t>(at - rowOf)];
                    sum[a] += zik * lkj;
                    sumB += zik * l[first + a];
                }
            }
            sum[b] = sumB;
        }
        double diagonal = 1.0 / l[begin[j]];
        for (int a = 0; a < m; ++a) {
            z[first + a] = -sum[a];
            diagonal -= l[first + a] * z[first + a];
        }
        zDiagonal[j] = diagonal;
    }
}

std::optional<double> Factor::InverseAt(int i, int j) const {
    const Impl &f = *impl_;
    const int a = f.place[i], b = f.place[j];
    const int row = std::max(a, b), col = std::min(a, b);
    if (!f.L->is_super) {
        if (row == col)
            return f.zDiagonal[col];
        const int *rows = f.SimplicialRows();
        const int *begin = rows + f.ColumnStart()[col] + 1;
        const int *end = rows + f.ColumnStart()[col] + f.ColumnCount()[col];
        const int *at = std::lower_bound(begin, end, row);
        if (at == end || *at != row)
            return std::nullopt;
        return f.z[static_cast<std::size_t>(at - rows)];
    }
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
    const Impl &f = *impl_;
    const std::size_t n = f.place.size();
    // In the factor's order first, column by column, then back to the network's.
    std::vector<double> ordered(n);
    if (!f.L->is_super) {
        ordered = f.zDiagonal;
    } else {
        const int *super = f.Super();
        const int *pi = f.Pi();
        const int *px = f.Px();
        for (int s = 0; s < f.Supernodes(); ++s) {
            const int first = super[s], rows = pi[s + 1] - pi[s];
            for (int c = 0; c < super[s + 1] - first; ++c)
                ordered[static_cast<std::size_t>(first + c)] =
                    f.z[px[s] + static_cast<std::size_t>(c) * rows + c];
        }
    }
    std::vector<double> diagonal(n);
    for (std::size_t i = 0; i < n; ++i)
        diagonal[i] = ordered[static_cast<std::size_t>(f.place[i])];
    return diagonal;
}

long long Factor::FactorNonZeros() const { return impl_->nonZeros; }

} // namespace network_factor
