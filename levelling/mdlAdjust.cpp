// mdlAdjust: dense matrices and vectors indexed from 1, the two solvers, the indirect and the
// conditional least-squares adjustment, and the module's own angle routines.
#include "levelling/mdlAdjust.h"

#include "core/angles.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <utility>

namespace mdlAdjust {

// --- Array -------------------------------------------------------------------------------------

namespace {
// Count gives the number of indices from lower to upper inclusive, and 0 when upper is below
// lower: Count(1, 5) = 5, Count(0, 4) = 5, Count(3, 2) = 0. Empty bounds therefore give empty
// storage rather than a negative size.
int Count(int lower, int upper) { return upper >= lower ? upper - lower + 1 : 0; }

// Each operator() call with an index out of bounds, or on the wrong kind of array, ends the
// process here. Code that must skip missing elements calls Element instead, which returns null.
[[noreturn]] void NoSuchElement() {
    std::fputs("mdlAdjust: element outside the array\n", stderr);
    std::abort();
}
} // namespace

// A scalar has no bounds and no storage. HasDimension is false for it, so Lower, Upper and Size
// give 0, -1 and 0, and the Element overloads return null.
Array Array::Scalar(double value) {
    Array a;
    a.kind_ = Kind::Scalar;
    a.scalar_ = value;
    return a;
}

Array Array::Vector(int size) { return VectorWithBounds(1, size); }

Array Array::Matrix(int rows, int cols) { return MatrixWithBounds(1, rows, 1, cols); }

// The storage holds Count(lower, upper) zeros, and index i maps to values_[i - lower]. With bounds
// 0..4 there are five elements, and i = 3 is values_[3].
Array Array::VectorWithBounds(int lower, int upper) {
    Array a;
    a.kind_ = Kind::Vector;
    a.lower1_ = lower;
    a.upper1_ = upper;
    a.values_.assign(static_cast<std::size_t>(Count(lower, upper)), 0.0);
    return a;
}

// The storage is row-major and starts at zero. Row i occupies Count(lower2, upper2) consecutive
// values, so a 1..3 by 1..4 matrix has 12 values in total.
Array Array::MatrixWithBounds(int lower1, int upper1, int lower2, int upper2) {
    Array a;
    a.kind_ = Kind::Matrix;
    a.lower1_ = lower1;
    a.upper1_ = upper1;
    a.lower2_ = lower2;
    a.upper2_ = upper2;
    a.values_.assign(static_cast<std::size_t>(Count(lower1, upper1)) *
                         static_cast<std::size_t>(Count(lower2, upper2)),
                     0.0);
    return a;
}

// The column count is taken from the first row. Longer rows are cut to that width, and shorter
// rows leave zeros. An empty list gives a 0 by 0 matrix.
Array Array::FromRows(const std::vector<std::vector<double>> &rows) {
    const int m = static_cast<int>(rows.size());
    const int n = m > 0 ? static_cast<int>(rows.front().size()) : 0;
    Array a = Matrix(m, n);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n && j <= static_cast<int>(rows[i - 1].size()); ++j)
            a(i, j) = rows[i - 1][j - 1];
    return a;
}

Array Array::FromValues(const std::vector<double> &values) {
    Array a = Vector(static_cast<int>(values.size()));
    for (int i = 1; i <= static_cast<int>(values.size()); ++i)
        a(i) = values[i - 1];
    return a;
}

// Dimension 1 exists for vectors and matrices, and dimension 2 only for matrices; any other d has
// none.
bool Array::HasDimension(int d) const {
    if (d == 1)
        return kind_ == Kind::Vector || kind_ == Kind::Matrix;
    if (d == 2)
        return kind_ == Kind::Matrix;
    return false;
}

// For a missing dimension, Lower gives 0 and Upper gives -1. A loop from Lower to Upper over it
// therefore runs zero times.
int Array::Lower(int d) const {
    if (!HasDimension(d))
        return 0;
    return d == 1 ? lower1_ : lower2_;
}

int Array::Upper(int d) const {
    if (!HasDimension(d))
        return -1;
    return d == 1 ? upper1_ : upper2_;
}

int Array::Size(int d) const { return HasDimension(d) ? Count(Lower(d), Upper(d)) : 0; }

// This overload returns null for a matrix or for i outside lower1_..upper1_. The two-index
// overload likewise refuses a vector, so a wrong-kind access is caught on both paths.
const double *Array::Element(int i) const {
    if (kind_ != Kind::Vector || i < lower1_ || i > upper1_)
        return nullptr;
    return &values_[static_cast<std::size_t>(i - lower1_)];
}

// The non-const overloads share the bounds check and offset arithmetic of the const ones.
double *Array::Element(int i) { return const_cast<double *>(std::as_const(*this).Element(i)); }

const double *Array::Element(int i, int j) const {
    if (kind_ != Kind::Matrix || i < lower1_ || i > upper1_ || j < lower2_ || j > upper2_)
        return nullptr;
    // With bounds 1..3 by 1..4, element (2, 3) is at offset (2 - 1) * 4 + (3 - 1) = 6.
    const std::size_t cols = static_cast<std::size_t>(Count(lower2_, upper2_));
    return &values_[static_cast<std::size_t>(i - lower1_) * cols +
                    static_cast<std::size_t>(j - lower2_)];
}

double *Array::Element(int i, int j) {
    return const_cast<double *>(std::as_const(*this).Element(i, j));
}

double &Array::operator()(int i) {
    double *e = Element(i);
    if (e == nullptr)
        NoSuchElement();
    return *e;
}

double Array::operator()(int i) const {
    const double *e = Element(i);
    if (e == nullptr)
        NoSuchElement();
    return *e;
}

double &Array::operator()(int i, int j) {
    double *e = Element(i, j);
    if (e == nullptr)
        NoSuchElement();
    return *e;
}

double Array::operator()(int i, int j) const {
    const double *e = Element(i, j);
    if (e == nullptr)
        NoSuchElement();
    return *e;
}

// --- element-wise and transposition ------------------------------------------------------------

void MatTranspose(const Array &A, Array &At, const MessageSink &message) {
    // When any check fails, a message goes to the sink and the output array is left exactly as the
    // caller passed it. The same holds for MatAdd, MatSub and MatMulChecked.
    if (!A.HasDimension(2)) {
        message("输入的矩阵维数不对！");
        return;
    }
    const int m = A.Size(1);
    const int n = A.Size(2);
    // Built aside and moved in, so that a call with At and A the same array still reads A whole.
    Array result = Array::Matrix(n, m);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j)
            if (const double *a = A.Element(i, j))
                result(j, i) = *a;
    At = std::move(result);
}

namespace {

// sign > 0 adds and any other sign subtracts. The result is always a new 1-based m by n matrix
// that replaces C. Indices run from 1 against A's and B's own bounds, so where an input's bounds
// start elsewhere, elements outside them are skipped and leave 0.
void AddOrSub(const Array &A, const Array &B, Array &C, double sign, const char *unequal,
              const MessageSink &message) {
    if (!A.HasDimension(2)) {
        message("第一个矩阵维数不对！");
        return;
    }
    if (!B.HasDimension(2)) {
        message("第二个矩阵维数不对！");
        return;
    }
    const int m = A.Size(1);
    const int n = A.Size(2);
    if (m != B.Size(1) || n != B.Size(2)) {
        message(unequal);
        return;
    }
    Array result = Array::Matrix(m, n);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= n; ++j) {
            const double *a = A.Element(i, j);
            const double *b = B.Element(i, j);
            if (a != nullptr && b != nullptr)
                result(i, j) = sign > 0 ? *a + *b : *a - *b;
        }
    C = std::move(result);
}

} // namespace

void MatAdd(const Array &A, const Array &B, Array &C, const MessageSink &message) {
    AddOrSub(A, B, C, +1, "输入的两个矩阵维数不等，不能相加！", message);
}

void MatSub(const Array &A, const Array &B, Array &C, const MessageSink &message) {
    AddOrSub(A, B, C, -1, "输入的两个矩阵维数不等，不能相减！", message);
}

// Unlike MatMul, the product is built in a new zeroed m by p matrix that replaces C, so nothing
// already in C is added to it.
void MatMulChecked(const Array &A, const Array &B, Array &C, const MessageSink &message) {
    if (!A.HasDimension(2)) {
        message("第一个矩阵维数不对！");
        return;
    }
    if (!B.HasDimension(2)) {
        message("第二个矩阵维数不对！");
        return;
    }
    const int m = A.Size(1);
    const int n = A.Size(2);
    const int p = B.Size(2);
    if (n != B.Size(1)) {
        message("输入的两个矩阵大小不对，不能相乘！");
        return;
    }
    Array result = Array::Matrix(m, p);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= p; ++j)
            for (int k = 1; k <= n; ++k) {
                const double *a = A.Element(i, k);
                const double *b = B.Element(k, j);
                if (a != nullptr && b != nullptr)
                    result(i, j) = result(i, j) + *a * *b;
            }
    C = std::move(result);
}

// --- MatMul ------------------------------------------------------------------------------------

namespace {

// Covers is true when lower..upper lies within x's bounds in dimension d, or when the range is
// empty. For bounds 1..5, the range 2..4 gives true, 0..3 gives false and 3..2 gives true.
bool Covers(const Array &x, int d, int lower, int upper) {
    return upper < lower || (x.Lower(d) <= lower && upper <= x.Upper(d));
}

// Matrix times matrix in the module's loop order (i, j, k). The levelling adjustment sends its
// largest products through here, so when every element the loops reach exists the loops run on
// the storage directly; otherwise each statement is checked and skipped where an element is
// missing.
void MulMatrixMatrix(Array &C, const Array &A, const Array &B) {
    // The loops take A's rows as i, B's columns as j and A's columns as k. B's rows and C only
    // need to cover those ranges, not match them.
    const int i0 = A.Lower(1), i1 = A.Upper(1);
    const int j0 = B.Lower(2), j1 = B.Upper(2);
    const int k0 = A.Lower(2), k1 = A.Upper(2);
    // A's elements always exist, because A's own bounds define i and k. Only C and B's rows need
    // checking before the direct path can skip per-element checks.
    if (C.IsMatrix() && Covers(C, 1, i0, i1) && Covers(C, 2, j0, j1) && Covers(B, 1, k0, k1)) {
        // An empty range adds nothing, so C stays as it is.
        if (i1 < i0 || j1 < j0 || k1 < k0)
            return;
        const std::size_t aCols = static_cast<std::size_t>(A.Size(2));
        const std::size_t bCols = static_cast<std::size_t>(B.Size(2));
        const std::size_t cCols = static_cast<std::size_t>(C.Size(2));
        const double *a = A.Data();
        // b points at B's row k0, and c points at C's element (i0, j0). For example, C with bounds
        // 0..n and i0 = 1 starts one row in.
        const double *b = B.Data() + static_cast<std::size_t>(k0 - B.Lower(1)) * bCols;
        double *c = C.Data() + static_cast<std::size_t>(i0 - C.Lower(1)) * cCols +
                    static_cast<std::size_t>(j0 - C.Lower(2));
        const std::size_t rows = static_cast<std::size_t>(i1 - i0 + 1);
        const std::size_t cols = static_cast<std::size_t>(j1 - j0 + 1);
        const std::size_t inner = static_cast<std::size_t>(k1 - k0 + 1);
        const std::size_t bCol0 = static_cast<std::size_t>(j0 - B.Lower(2));
        for (std::size_t i = 0; i < rows; ++i)
            for (std::size_t j = 0; j < cols; ++j) {
                // The sum starts from C's current value. MatMul therefore adds A·B onto C, so
                // callers pass a zeroed C. Each element's terms are added in the same k order as
                // in the checked loops below.
                double sum = c[i * cCols + j];
                for (std::size_t k = 0; k < inner; ++k)
                    sum = sum + a[i * aCols + k] * b[k * bCols + bCol0 + j];
                c[i * cCols + j] = sum;
            }
        return;
    }
    // Here a C or B element outside its bounds skips that one term, and the rest of the product is
    // still formed.
    for (int i = i0; i <= i1; ++i)
        for (int j = j0; j <= j1; ++j)
            for (int k = k0; k <= k1; ++k) {
                double *c = C.Element(i, j);
                const double *b = B.Element(k, j);
                if (c != nullptr && b != nullptr)
                    *c = *c + *A.Element(i, k) * *b;
            }
}

} // namespace

// MatMul adds into C for matrix·matrix, matrix·vector and vector·matrix, but overwrites C's
// elements for the products with a scalar. Any other pairing, vector·vector for example, leaves C
// untouched. The caller sizes C, and no message is ever sent.
void MatMul(Array &C, const Array &A, const Array &B) {
    if (A.IsMatrix() && B.IsMatrix()) {
        MulMatrixMatrix(C, A, B);
    } else if (A.IsMatrix() && B.IsVector()) {
        // This computes C(i) += Σj A(i, j)·B(j) over A's bounds.
        for (int i = A.Lower(1); i <= A.Upper(1); ++i)
            for (int j = A.Lower(2); j <= A.Upper(2); ++j) {
                double *c = C.Element(i);
                const double *b = B.Element(j);
                if (c != nullptr && b != nullptr)
                    *c = *c + A(i, j) * *b;
            }
    } else if (A.IsMatrix() && B.IsScalar()) {
        for (int i = A.Lower(1); i <= A.Upper(1); ++i)
            for (int j = A.Lower(2); j <= A.Upper(2); ++j)
                if (double *c = C.Element(i, j))
                    *c = A(i, j) * B.ScalarValue();
    } else if (A.IsScalar() && B.IsMatrix()) {
        for (int i = B.Lower(1); i <= B.Upper(1); ++i)
            for (int j = B.Lower(2); j <= B.Upper(2); ++j)
                if (double *c = C.Element(i, j))
                    *c = A.ScalarValue() * B(i, j);
    } else if (A.IsVector() && B.IsMatrix()) {
        // A vector times a matrix gives C(j) += Σi A(i)·B(i, j): the vector is taken as a row, and
        // C is indexed by B's columns.
        for (int j = B.Lower(2); j <= B.Upper(2); ++j)
            for (int i = A.Lower(1); i <= A.Upper(1); ++i) {
                double *c = C.Element(j);
                const double *b = B.Element(i, j);
                if (c != nullptr && b != nullptr)
                    *c = *c + A(i) * *b;
            }
    } else if (A.IsVector() && B.IsScalar()) {
        for (int i = A.Lower(1); i <= A.Upper(1); ++i)
            if (double *c = C.Element(i))
                *c = A(i) * B.ScalarValue();
    }
}

// --- solvers -----------------------------------------------------------------------------------

bool SolveGauss(Array &N, Array &U, Array &X, const MessageSink &message) {
    // A wrong kind of argument returns false with no message. The elimination works in place: N
    // ends as its upper triangle and U as the reduced constants, so the caller's N and U are
    // changed even on success.
    if (!N.IsMatrix() || !U.IsVector() || !X.IsVector())
        return false;
    const int n = N.Size(1);
    if (n != N.Size(2)) {
        message("方程组的系数矩阵有误！");
        return false;
    }
    if (U.Size(1) != n) {
        message("方程组的系数矩阵与常数项大小不符！");
        return false;
    }
    // N and U must start at 1, X must cover 1..n, and n must be at least 1; otherwise false is
    // returned with nothing changed.
    if (n < 1 || N.Lower(1) != 1 || N.Lower(2) != 1 || U.Lower(1) != 1 || !Covers(X, 1, 1, n))
        return false;

    for (int k = 1; k <= n - 1; ++k) {
        // Each row below k is compared with the current diagonal, and p ends as the last row whose
        // entry is larger in size. For example, with 1, 3, 2 down column k, both later rows beat
        // 1, so p = k + 2 and the pivot is 2.
        int p = 0;
        for (int i = k + 1; i <= n; ++i)
            if (std::fabs(N(i, k)) > std::fabs(N(k, k)))
                p = i;
        if (p > 0) {
            // Columns left of k are not read again in either row, so the swap starts at k.
            for (int j = k; j <= n; ++j)
                std::swap(N(k, j), N(p, j));
            std::swap(U(k), U(p));
        }
        for (int i = k + 1; i <= n; ++i) {
            // The one failure of the elimination: it ends here, before X is touched.
            if (N(k, k) == 0)
                return false;
            const double l = N(i, k) / N(k, k);
            for (int j = k; j <= n; ++j)
                N(i, j) = N(i, j) - N(k, j) * l;
            U(i) = U(i) - U(k) * l;
        }
    }

    // This is the only check of the last pivot. When n = 1 the elimination loop does not run, so
    // it is the only check at all.
    if (N(n, n) == 0)
        return false;
    X(n) = U(n) / N(n, n);
    // Every N(i, i) with i < n has already divided a multiplier, so none is zero here.
    for (int i = n - 1; i >= 1; --i) {
        double s = 0;
        for (int j = n; j >= i + 1; --j)
            s = s + N(i, j) * X(j);
        X(i) = (U(i) - s) / N(i, i);
    }
    return true;
}

// This is a Gauss–Seidel iteration. N and U are left unchanged, and Tol bounds the largest change
// of any X(i) in one sweep.
bool SolveSeidel(const Array &N, const Array &U, Array &X, double Tol, const MessageSink &message) {
    if (!N.IsMatrix() || !U.IsVector())
        return false;
    const int n = N.Size(1);
    if (U.Size(1) != n) {
        message("方程组的系数矩阵与常数项大小不符！");
        return false;
    }
    // The column count is not checked; a row that is too short ends the routine as a missing
    // element would.
    if (N.Lower(1) != 1 || N.Lower(2) != 1 || !Covers(N, 2, 1, n) || U.Lower(1) != 1 ||
        !X.IsVector() || !Covers(X, 1, 1, n))
        return false;

    // The check requires strict diagonal dominance in every row. Row (4, 1, 2) passes because 1 +
    // 2 < 4, and row (3, 1, 2) fails. A failing row returns false with X(1) up to X(i) already set
    // to 0.
    for (int i = 1; i <= n; ++i) {
        X(i) = 0;
        double s = 0;
        for (int j = 1; j <= n; ++j)
            if (j != i)
                s = s + std::fabs(N(i, j));
        if (s >= std::fabs(N(i, i)))
            return false;
    }

    // d starts above Tol so that the loop is entered. Within a sweep, X(j) for j < i already holds
    // this sweep's value, and the loop ends once a whole sweep moves no element by Tol or more.
    double d = Tol + 1;
    while (d >= Tol) {
        d = 0;
        for (int i = 1; i <= n; ++i) {
            const double old = X(i);
            double s = 0;
            for (int j = 1; j <= n; ++j)
                if (j != i)
                    s = s + N(i, j) * X(j);
            X(i) = (U(i) - s) / N(i, i);
            const double moved = std::fabs(X(i) - old);
            if (moved > d)
                d = moved;
        }
    }
    return true;
}

// --- adjustments -------------------------------------------------------------------------------

void AdjustIndirect(const Array &A, const Array &P, const Array &L, Array &X,
                    const MessageSink &message) {
    // Each failed check sends one message and returns, leaving X as it came.
    if (!A.HasDimension(1) || !A.HasDimension(2)) {
        message("系数矩阵A大小错误！");
        return;
    }
    if (!L.HasDimension(1)) {
        message("常数向量L大小错误！");
        return;
    }
    if (!X.HasDimension(1)) {
        message("解向量X大小错误！");
        return;
    }
    if (!P.HasDimension(1) || !P.HasDimension(2)) {
        message("权矩阵P大小错误！");
        return;
    }
    if (P.Size(1) != P.Size(2)) {
        message("权矩阵P不是方阵！");
        return;
    }
    if (P.Size(1) != A.Size(1)) {
        message("权矩阵P与系数矩阵A大小不符！");
        return;
    }
    if (A.Size(2) != X.Size(1)) {
        message("系数矩阵A大小与解向量X大小不符！");
        return;
    }
    if (A.Size(1) != L.Size(1)) {
        message("系数矩阵A大小与常数向量L大小不符！");
        return;
    }

    // These are the normal equations: Naa = AᵀPA and U = AᵀPL, with X solved from Naa·X = U.
    // MatMul adds into its target, which is why each target is a newly zeroed array, and X must
    // cover 1..t for SolveGauss to fill it.
    const int n = A.Size(1);
    const int t = A.Size(2);
    Array At = Array::Matrix(t, n);
    Array AtP = Array::Matrix(t, n);
    Array Naa = Array::Matrix(t, t);
    Array U = Array::Vector(t);
    MatTranspose(A, At, message);
    MatMul(AtP, At, P);
    MatMul(Naa, AtP, A);
    MatMul(U, AtP, L);
    // A singular normal matrix leaves X as the caller passed it; the caller is not told.
    SolveGauss(Naa, U, X, message);
}

// K is solved from (BQBᵀ)K = W, and V is obtained as QBᵀK, with W's sign used exactly as passed.
// SolveGauss eliminates in place, so the caller's W is changed. MatMul adds into V, so V should
// come in zeroed to hold only the result.
void AdjustConditional(const Array &B, const Array &P, Array &W, Array &V,
                       const MessageSink &message) {
    if (!B.HasDimension(1) || !B.HasDimension(2)) {
        message("系数矩阵B大小错误！");
        return;
    }
    if (!W.HasDimension(1)) {
        message("常数向量W大小错误！");
        return;
    }
    if (!V.HasDimension(1)) {
        message("改正数向量V大小错误！");
        return;
    }
    if (!P.HasDimension(1) || !P.HasDimension(2)) {
        message("权矩阵P大小错误！");
        return;
    }
    if (P.Size(1) != P.Size(2)) {
        message("权矩阵P不是方阵！");
        return;
    }
    if (P.Size(1) != B.Size(2)) {
        message("权矩阵P与系数矩阵A大小不符！");
        return;
    }
    if (B.Size(2) != V.Size(1)) {
        message("系数矩阵B大小与解向量V大小不符！");
        return;
    }
    if (B.Size(1) != W.Size(1)) {
        message("系数矩阵B大小与常数向量W大小不符！");
        return;
    }

    const int r = B.Size(1);
    const int n = B.Size(2);
    Array Bt = Array::Matrix(n, r);
    Array QBt = Array::Matrix(n, r);
    Array Naa = Array::Matrix(r, r);
    Array K = Array::Vector(r);
    Array Q = Array::Matrix(n, n);
    // Q inverts only P's diagonal. Off-diagonal weights are not read, so P is taken as diagonal.
    for (int i = 1; i <= n; ++i) {
        const double *p = P.Element(i, i);
        // A zero weight has no inverse; its Q(i, i) stays 0.
        if (p != nullptr && *p != 0)
            Q(i, i) = 1 / *p;
    }
    MatTranspose(B, Bt, message);
    MatMul(QBt, Q, Bt);
    MatMul(Naa, B, QBt);
    // On a singular system K stays 0, and adding QBt·0 leaves V as it came.
    SolveGauss(Naa, W, K, message);
    MatMul(V, QBt, K);
}

// --- angle routines ----------------------------------------------------------------------------

double DirectAB(double X1, double Y1, double X2, double Y2) {
    // These three wrappers pass the module's own kPi to the core routines. HuToDo and DoToHu
    // return their results narrowed to float.
    return core::DirectAB(X1, Y1, X2, Y2, kPi);
}

float HuToDo(double radians) { return core::HuToDo(radians, kPi); }

float DoToHu(double packed) { return core::DoToHu(packed, kPi); }

} // namespace mdlAdjust
