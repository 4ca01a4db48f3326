// mdlAdjust: dense matrices and vectors indexed from 1, a direct and an iterative solver, the
// indirect and the conditional least-squares adjustment, and the module's own angle routines.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace mdlAdjust {

// The routines report a wrong shape to the user; the caller decides where the text goes (the
// levelling window shows a message box, tests collect the texts).
using MessageSink = std::function<void(const std::string &)>;

// An argument of the routines: a scalar, a vector or a matrix of doubles, or an array that has
// not been given any dimension yet. Each dimension has its own lower and upper bound, so a routine
// can tell a vector from a matrix and a 3-element vector from a 4-element one, and the shape
// checks below have something real to check. Every array the program makes starts at index 1.
//
// An element reached with bounds that do not hold it is no element at all: Element() answers
// nullptr, and the routines skip the statement that would have used it, as the old module did.
class Array {
public:
    // No dimension at all (neither a vector nor a matrix, and not a scalar).
    Array() = default;

    static Array Scalar(double value);
    // Elements 1..size, all 0. A size of 0 gives a vector with no element.
    static Array Vector(int size);
    // Elements (1..rows, 1..cols), all 0.
    static Array Matrix(int rows, int cols);
    // Any bounds, for callers that need them; an upper bound below the lower gives no element.
    static Array VectorWithBounds(int lower, int upper);
    static Array MatrixWithBounds(int lower1, int upper1, int lower2, int upper2);
    // Rows of equal length, indexed from 1: Matrix({{1, 2}, {3, 4}}).
    static Array FromRows(const std::vector<std::vector<double>> &rows);
    static Array FromValues(const std::vector<double> &values);

    bool IsScalar() const { return kind_ == Kind::Scalar; }
    bool IsVector() const { return kind_ == Kind::Vector; }
    bool IsMatrix() const { return kind_ == Kind::Matrix; }
    // Has a first (d = 1) or second (d = 2) dimension: a vector has the first only.
    bool HasDimension(int d) const;
    int Lower(int d) const;
    int Upper(int d) const;
    // Upper - Lower + 1 of dimension d, 0 where there is no such dimension.
    int Size(int d) const;

    double ScalarValue() const { return scalar_; }

    // The element, or nullptr when the array has another rank or the index lies outside.
    double *Element(int i);
    const double *Element(int i) const;
    double *Element(int i, int j);
    const double *Element(int i, int j) const;

    // The element, which must exist (the program stops otherwise): for callers that made the
    // array themselves.
    double &operator()(int i);
    double operator()(int i) const;
    double &operator()(int i, int j);
    double operator()(int i, int j) const;

    // The elements in storage order (row by row for a matrix).
    double *Data() { return values_.data(); }
    const double *Data() const { return values_.data(); }

private:
    enum class Kind { None, Scalar, Vector, Matrix };

    Kind kind_ = Kind::None;
    double scalar_ = 0;
    int lower1_ = 1, upper1_ = 0, lower2_ = 1, upper2_ = 0;
    std::vector<double> values_;
};

// π of the module's angle routines. Not the π of any window: directions and conversions made
// here differ from the windows' own in the last digits, and those digits are the module's.
inline constexpr double kPi = 3.14159265358932;

// At(j, i) = A(i, j) for the m×n matrix A; At is made n×m. A not a matrix: "输入的矩阵维数不对！"
// and At is left as it was.
void MatTranspose(const Array &A, Array &At, const MessageSink &message);

// C = A + B (or A - B) element by element, C made m×n. Either operand not a matrix, or the two of
// different shape: a message, C left as it was.
void MatAdd(const Array &A, const Array &B, Array &C, const MessageSink &message);
void MatSub(const Array &A, const Array &B, Array &C, const MessageSink &message);

// C = A·B for A m×n and B n×p, C made m×p. A or B not a matrix, or n differing: a message, C left
// as it was.
void MatMulChecked(const Array &A, const Array &B, Array &C, const MessageSink &message);

// C = A·B into a C the caller has sized; no check and no message. Matrix·matrix, matrix·vector
// and vector·matrix add into what C holds (pass it zero-filled); matrix·scalar, scalar·matrix and
// vector·scalar assign. Each loop runs over the operands' own bounds; a statement whose element
// does not exist in C or in the second operand is skipped. Other combinations do nothing.
void MatMul(Array &C, const Array &A, const Array &B);

// X = N⁻¹U by Gaussian elimination with row interchange, then back substitution. N (n×n) and U
// (n) come back reduced to upper-triangular form. The pivot of column k is the last row below k
// whose magnitude strictly exceeds the diagonal's, not the largest one.
// A non-square N ("方程组的系数矩阵有误！") or a U of another length
// ("方程组的系数矩阵与常数项大小不符！") is reported and nothing changes. An exactly zero pivot
// stops the elimination before any element of X is written; so do arguments that are not a
// matrix and two vectors, and an X without elements 1..n. Returns whether X was written.
bool SolveGauss(Array &N, Array &U, Array &X, const MessageSink &message);

// Gauss-Seidel iteration on N·X = U until no element moves by Tol or more in a sweep. Needs strict
// row diagonal dominance; a row without it ends the routine with false, without a message
// (X(1..that row) already set to 0). A U of another length than N's rows is reported and gives
// false. There is no limit on the sweeps: a Tol of 0 or less may never be met.
bool SolveSeidel(const Array &N, const Array &U, Array &X, double Tol, const MessageSink &message);

// Parametric least squares: X = (AᵀPA)⁻¹AᵀPL for the n×t design matrix A, n×n weights P and n
// observations L, into the caller's t-element X. A, P and L are not changed. Shapes are checked
// in a fixed order with one message each. A singular normal matrix (an exactly zero pivot) leaves
// X as it came, without a message.
void AdjustIndirect(const Array &A, const Array &P, const Array &L, Array &X,
                    const MessageSink &message);

// Least squares by condition equations: V = V + P⁻¹Bᵀ(BP⁻¹Bᵀ)⁻¹W for the r×n matrix B, with P⁻¹
// taken from the diagonal of P only (a zero weight gives 0). V must come zero-filled. W is the
// caller's and comes back reduced by the elimination. A singular system leaves V as it came.
void AdjustConditional(const Array &B, const Array &P, Array &W, Array &V,
                       const MessageSink &message);

// The module's copies of the angle routines, with the module's π.
// Azimuth from point 1 to point 2 in radians, [0, 2π).
double DirectAB(double X1, double Y1, double X2, double Y2);
// Radians to packed d.mmss, whole seconds half up, single precision.
float HuToDo(double radians);
// Packed d.mmss to radians, seconds rounded to whole ones (ties to even), single precision.
float DoToHu(double packed);

} // namespace mdlAdjust
