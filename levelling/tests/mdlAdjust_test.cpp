// mdlAdjust: the matrix routines, the two solvers and the two adjustments, with their shape
// messages and the way a singular system leaves the result alone.
#include "levelling/mdlAdjust.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

using mdlAdjust::Array;

namespace {

// Collects what the routines would have shown in message boxes.
struct Messages {
    // Messages in the order the routine sent them. The shape tests expect exactly one.
    std::vector<std::string> texts;
    // The sink captures this, so the Messages object must outlive every call given the sink. Each
    // test or case makes its own.
    mdlAdjust::MessageSink Sink() {
        return [this](const std::string &text) { texts.push_back(text); };
    }
};

using Rows = std::vector<std::vector<double>>;

// Shorthand for matrices from rows and vectors from values.
Array M(const Rows &rows) { return Array::FromRows(rows); }
Array V(const std::vector<double> &values) { return Array::FromValues(values); }

// Every element of a vector or matrix made by FromRows/FromValues, for whole-array comparisons.
std::vector<double> Elements(const Array &a) {
    std::vector<double> out;
    if (a.IsMatrix()) {
        for (int i = a.Lower(1); i <= a.Upper(1); ++i)
            for (int j = a.Lower(2); j <= a.Upper(2); ++j)
                out.push_back(a(i, j));
    } else if (a.IsVector()) {
        for (int i = a.Lower(1); i <= a.Upper(1); ++i)
            out.push_back(a(i));
    }
    return out;
}

// Sizes are asserted first, so a length mismatch stops before any element is compared. Failures
// number elements from 1.
void ExpectNear(const std::vector<double> &actual, const std::vector<double> &expected,
                double tolerance) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], tolerance) << "element " << i + 1;
}

} // namespace

// --- the array itself --------------------------------------------------------------------------

TEST(MdlAdjustArray, RankAndBoundsAreWhatTheShapeChecksSee) {
    // Bounds are 1-based: elements 0 and 4 of a 3-vector are null. Element also returns null when
    // given the wrong number of indices for the array's rank. A scalar reports no dimension 1, and
    // a fresh matrix holds zeros.
    const Array none;
    const Array scalar = Array::Scalar(2);
    const Array vector = Array::Vector(3);
    const Array matrix = Array::Matrix(2, 4);
    EXPECT_FALSE(none.HasDimension(1));
    EXPECT_FALSE(scalar.HasDimension(1));
    EXPECT_TRUE(vector.HasDimension(1));
    EXPECT_FALSE(vector.HasDimension(2));
    EXPECT_TRUE(matrix.HasDimension(2));
    EXPECT_EQ(vector.Size(1), 3);
    EXPECT_EQ(matrix.Size(1), 2);
    EXPECT_EQ(matrix.Size(2), 4);
    EXPECT_EQ(vector.Element(0), nullptr);
    EXPECT_EQ(vector.Element(4), nullptr);
    EXPECT_EQ(vector.Element(1, 1), nullptr);
    EXPECT_EQ(matrix.Element(3, 1), nullptr);
    EXPECT_EQ(matrix.Element(1), nullptr);
    ASSERT_NE(matrix.Element(2, 4), nullptr);
    EXPECT_EQ(*matrix.Element(2, 4), 0.0);
}

// --- transposition, sums and products with their messages --------------------------------------

TEST(MdlAdjustMatrix, TransposeAddSubMultiply) {
    // C starts empty and each routine gives it the result's shape. For example, the transpose of
    // the 2×3 A is 3×2, read row by row as 1, 4, 2, 5, 3, 6.
    Messages msg;
    const Array A = M({{1, 2, 3}, {4, 5, 6}});
    const Array B = M({{10, 20, 30}, {40, 50, 60}});
    Array C;

    mdlAdjust::MatTranspose(A, C, msg.Sink());
    EXPECT_EQ(C.Size(1), 3);
    EXPECT_EQ(C.Size(2), 2);
    EXPECT_EQ(Elements(C), (std::vector<double>{1, 4, 2, 5, 3, 6}));

    mdlAdjust::MatAdd(A, B, C, msg.Sink());
    EXPECT_EQ(Elements(C), (std::vector<double>{11, 22, 33, 44, 55, 66}));
    mdlAdjust::MatSub(A, B, C, msg.Sink());
    EXPECT_EQ(Elements(C), (std::vector<double>{-9, -18, -27, -36, -45, -54}));

    // 2×3 times 3×2 gives 2×2. Row 1 is (1 + 0 + 3, 0 + 2 + 3) = (4, 5) and row 2 is (4 + 6, 5 +
    // 6) = (10, 11).
    mdlAdjust::MatMulChecked(A, M({{1, 0}, {0, 1}, {1, 1}}), C, msg.Sink());
    EXPECT_EQ(C.Size(1), 2);
    EXPECT_EQ(C.Size(2), 2);
    EXPECT_EQ(Elements(C), (std::vector<double>{4, 5, 10, 11}));
    // Shapes that fit send nothing to the sink.
    EXPECT_TRUE(msg.texts.empty());
}

// One named call and the single message it must raise.
struct ShapeCase {
    const char *name;
    std::function<void(Array &C, const mdlAdjust::MessageSink &)> call;
    const char *message;
};

// Vectors and scalars are refused as operands. Sums and differences need equal shapes, and
// MatMulChecked needs the first matrix's columns to match the second's rows, which is why 2×3 by
// 2×3 fails.
TEST(MdlAdjustMatrix, WrongShapesAreReportedAndLeaveTheResult) {
    const Array m23 = M({{1, 2, 3}, {4, 5, 6}});
    const Array m32 = M({{1, 2}, {3, 4}, {5, 6}});
    const Array m22 = M({{1, 2}, {3, 4}});
    const Array vec = V({1, 2});
    const Array scalar = Array::Scalar(3);
    const std::vector<ShapeCase> cases = {
        {"transpose of a vector",
         [&](Array &C, auto &sink) { mdlAdjust::MatTranspose(vec, C, sink); },
         "输入的矩阵维数不对！"},
        {"transpose of a scalar",
         [&](Array &C, auto &sink) { mdlAdjust::MatTranspose(scalar, C, sink); },
         "输入的矩阵维数不对！"},
        {"add, first a vector", [&](Array &C, auto &sink) { mdlAdjust::MatAdd(vec, m22, C, sink); },
         "第一个矩阵维数不对！"},
        {"add, second a vector",
         [&](Array &C, auto &sink) { mdlAdjust::MatAdd(m22, vec, C, sink); },
         "第二个矩阵维数不对！"},
        {"add, shapes differ", [&](Array &C, auto &sink) { mdlAdjust::MatAdd(m23, m32, C, sink); },
         "输入的两个矩阵维数不等，不能相加！"},
        {"sub, first a scalar",
         [&](Array &C, auto &sink) { mdlAdjust::MatSub(scalar, m22, C, sink); },
         "第一个矩阵维数不对！"},
        {"sub, shapes differ", [&](Array &C, auto &sink) { mdlAdjust::MatSub(m22, m23, C, sink); },
         "输入的两个矩阵维数不等，不能相减！"},
        {"multiply 2x3 by 2x3",
         [&](Array &C, auto &sink) { mdlAdjust::MatMulChecked(m23, m23, C, sink); },
         "输入的两个矩阵大小不对，不能相乘！"},
        {"multiply, first a vector",
         [&](Array &C, auto &sink) { mdlAdjust::MatMulChecked(vec, m22, C, sink); },
         "第一个矩阵维数不对！"},
        {"multiply, second a vector",
         [&](Array &C, auto &sink) { mdlAdjust::MatMulChecked(m22, vec, C, sink); },
         "第二个矩阵维数不对！"},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        // C is filled beforehand so that a result left alone can be told apart from one cleared or
        // resized.
        Array C = M({{7, 8}});
        c.call(C, msg.Sink());
        EXPECT_EQ(msg.texts, std::vector<std::string>{c.message});
        ASSERT_TRUE(C.IsMatrix());
        EXPECT_EQ(Elements(C), (std::vector<double>{7, 8}));
    }
}

// MatMul: every combination of its table, adding into what C holds where the table says so.
TEST(MdlAdjustMatrix, MatMulCasesAccumulateOrAssign) {
    const Array A = M({{1, 2}, {3, 4}});
    const Array B = M({{5, 6}, {7, 8}});

    // Matrix by matrix adds into C: 100 + (1·5 + 2·7) = 119, and likewise 122, 143 and 150.
    Array C = M({{100, 100}, {100, 100}});
    mdlAdjust::MatMul(C, A, B);
    EXPECT_EQ(Elements(C), (std::vector<double>{119, 122, 143, 150}));

    // Matrix by vector also adds: 10 + (1 + 2) = 13 and 20 + (3 + 4) = 27.
    Array c = V({10, 20});
    mdlAdjust::MatMul(c, A, V({1, 1}));
    EXPECT_EQ(Elements(c), (std::vector<double>{13, 27}));

    // Matrix by scalar assigns, so the 100s are dropped and C becomes 2A.
    C = M({{100, 100}, {100, 100}});
    mdlAdjust::MatMul(C, A, Array::Scalar(2));
    EXPECT_EQ(Elements(C), (std::vector<double>{2, 4, 6, 8}));

    // Scalar by matrix assigns as well, giving −B.
    C = M({{100, 100}, {100, 100}});
    mdlAdjust::MatMul(C, Array::Scalar(-1), B);
    EXPECT_EQ(Elements(C), (std::vector<double>{-5, -6, -7, -8}));

    c = V({1, 1});
    // Vector by matrix adds into c: 1 + (1·1 + 2·3) = 8 and 1 + (1·2 + 2·4) = 11.
    mdlAdjust::MatMul(c, V({1, 2}), A); // row vector · matrix
    EXPECT_EQ(Elements(c), (std::vector<double>{8, 11}));

    c = V({9, 9, 9});
    // Vector by scalar assigns, replacing the 9s with 0.5 times 1, 2, 3.
    mdlAdjust::MatMul(c, V({1, 2, 3}), Array::Scalar(0.5));
    EXPECT_EQ(Elements(c), (std::vector<double>{0.5, 1, 1.5}));
}

// A result sized too small: the statements that would write outside it are skipped, the others
// are done, and nothing is resized.
TEST(MdlAdjustMatrix, MatMulSkipsWhatTheResultCannotHold) {
    // Only row 1 fits in the 1×2 result, so the identity product writes (1, 2) and row 2 is never
    // computed.
    Array C = Array::Matrix(1, 2);
    mdlAdjust::MatMul(C, M({{1, 2}, {3, 4}}), M({{1, 0}, {0, 1}}));
    EXPECT_EQ(C.Size(1), 1);
    EXPECT_EQ(Elements(C), (std::vector<double>{1, 2}));

    // The 1-vector takes only the first product row, 1·1 + 2·1 = 3.
    Array c = Array::Vector(1);
    mdlAdjust::MatMul(c, M({{1, 2}, {3, 4}}), V({1, 1}));
    EXPECT_EQ(Elements(c), (std::vector<double>{3}));

    // Inner dimensions are not compared: the columns of A beyond B's rows add nothing.
    C = Array::Matrix(1, 1);
    // 1·10 + 2·20 = 50; the 3 in A's third column is never used.
    mdlAdjust::MatMul(C, M({{1, 2, 3}}), M({{10}, {20}}));
    EXPECT_EQ(Elements(C), (std::vector<double>{50}));
}

// --- SolveGauss ----------------------------------------------------------------------------------

TEST(MdlAdjustGauss, SolvesAndLeavesTheSystemReduced) {
    // The expected solution of x + 2y = 5, 3x + 4y = 6 is x = −4, y = 4.5.
    Messages msg;
    Array N = M({{1, 2}, {3, 4}});
    Array U = V({5, 6});
    Array X = Array::Vector(2);
    // SolveGauss works in place: N and U come back as the reduced triangular system, as checked
    // below.
    ASSERT_TRUE(mdlAdjust::SolveGauss(N, U, X, msg.Sink()));
    ExpectNear(Elements(X), {-4, 4.5}, 1e-12);
    // Row 2 came up as the pivot (|3| > |1|) and row 2 was then reduced by it.
    EXPECT_EQ(N(1, 1), 3);
    EXPECT_EQ(N(1, 2), 4);
    EXPECT_EQ(N(2, 1), 0);
    // Expected values are written as the same expressions the elimination evaluates, with factor
    // 1/3 from the pivot row, so EXPECT_EQ can compare exactly.
    EXPECT_EQ(N(2, 2), 2 - 4 * (1.0 / 3));
    EXPECT_EQ(U(1), 6);
    EXPECT_EQ(U(2), 5 - 6 * (1.0 / 3));
    EXPECT_TRUE(msg.texts.empty());
}

// The pivot is the last row whose magnitude beats the diagonal, not the largest, and a tie with
// the diagonal is no reason to interchange.
TEST(MdlAdjustGauss, PivotRule) {
    struct Case {
        const char *name;
        Rows n;
        std::vector<double> u;
        std::vector<double> firstRowAfter;
        double firstUAfter;
    };
    // In column 1 of the first case both 5 and 2 beat the diagonal 1, and the later row (2, 3, 7)
    // wins. In the second case 5 is the later row. In the third |−2| only ties |2|, so row 1
    // stays.
    const std::vector<Case> cases = {
        {"1, 5, 2: rows 1 and 3 interchanged",
         {{1, 1, 1}, {5, 2, 1}, {2, 3, 7}},
         {1, 2, 3},
         {2, 3, 7},
         3},
        {"1, 2, 5: rows 1 and 3 interchanged",
         {{1, 1, 1}, {2, 3, 7}, {5, 2, 1}},
         {1, 2, 3},
         {5, 2, 1},
         3},
        {"equal magnitude: no interchange", {{2, 1}, {-2, 3}}, {1, 2}, {2, 1}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        const Array original = M(c.n);
        Array N = M(c.n);
        Array U = V(c.u);
        Array X = Array::Vector(static_cast<int>(c.u.size()));
        ASSERT_TRUE(mdlAdjust::SolveGauss(N, U, X, msg.Sink()));
        // Row 1 keeps the chosen first pivot row unchanged, so it shows which row was taken.
        for (int j = 1; j <= N.Size(2); ++j)
            EXPECT_EQ(N(1, j), c.firstRowAfter[j - 1]) << "column " << j;
        EXPECT_EQ(U(1), c.firstUAfter);
        // Whatever the pivots, X solves the original system.
        for (int i = 1; i <= original.Size(1); ++i) {
            double lhs = 0;
            for (int j = 1; j <= original.Size(2); ++j)
                lhs += original(i, j) * X(j);
            EXPECT_NEAR(lhs, c.u[i - 1], 1e-12) << "row " << i;
        }
    }
}

TEST(MdlAdjustGauss, ZeroPivotWritesNothingIntoX) {
    struct Case {
        const char *name;
        Rows n;
        std::vector<double> u;
    };
    // Each system meets a zero pivot at some step. In "zero last pivot" rows 2 and 3 are equal, so
    // after elimination the third pivot is 0.
    const std::vector<Case> cases = {
        {"1x1 zero", {{0}}, {1}},
        {"dependent rows", {{1, 1}, {1, 1}}, {1, 2}},
        {"zero column", {{0, 0, 0}, {0, 2, 1}, {0, 1, 2}}, {1, 2, 3}},
        {"zero last pivot", {{2, 1, 1}, {0, 1, 1}, {0, 1, 1}}, {1, 2, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        Array N = M(c.n);
        Array U = V(c.u);
        Array X = V(std::vector<double>(c.u.size(), 9.5));
        // A zero pivot returns false with no message, unlike a shape error. X keeps its 9.5s, so
        // nothing is written into X before the system is known to be solvable.
        EXPECT_FALSE(mdlAdjust::SolveGauss(N, U, X, msg.Sink()));
        EXPECT_EQ(Elements(X), std::vector<double>(c.u.size(), 9.5));
        EXPECT_TRUE(msg.texts.empty());
    }
}

TEST(MdlAdjustGauss, ShapeMessages) {
    {
        Messages msg;
        // A 2×3 coefficient matrix is refused before any elimination. Both N and X are left as
        // they came.
        Array N = M({{1, 2, 3}, {4, 5, 6}});
        Array U = V({1, 2});
        Array X = V({7, 7, 7});
        EXPECT_FALSE(mdlAdjust::SolveGauss(N, U, X, msg.Sink()));
        EXPECT_EQ(msg.texts, std::vector<std::string>{"方程组的系数矩阵有误！"});
        EXPECT_EQ(Elements(X), (std::vector<double>{7, 7, 7}));
        EXPECT_EQ(Elements(N), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    }
    {
        Messages msg;
        Array N = M({{1, 2}, {3, 4}});
        // A right-hand side longer than N has its own message, and U is untouched.
        Array U = V({1, 2, 3});
        Array X = V({7, 7});
        EXPECT_FALSE(mdlAdjust::SolveGauss(N, U, X, msg.Sink()));
        EXPECT_EQ(msg.texts, std::vector<std::string>{"方程组的系数矩阵与常数项大小不符！"});
        EXPECT_EQ(Elements(X), (std::vector<double>{7, 7}));
        EXPECT_EQ(Elements(U), (std::vector<double>{1, 2, 3}));
    }
}

// --- SolveSeidel ---------------------------------------------------------------------------------

TEST(MdlAdjustSeidel, ConvergesOnDominantSystems) {
    Messages msg;
    // Every row is strictly dominant (4 > 1 + 1, 5 > 1 + 2, 3 > 0 + 1), and the exact solution is
    // (1, 1, 1).
    const Array N = M({{4, 1, 1}, {1, 5, 2}, {0, 1, 3}});
    const Array U = V({6, 8, 4});
    Array X = V({100, 100, 100});
    // Converges from 100s to within 1e-10 of the exact solution with tolerance 1e-12.
    ASSERT_TRUE(mdlAdjust::SolveSeidel(N, U, X, 1e-12, msg.Sink()));
    ExpectNear(Elements(X), {1, 1, 1}, 1e-10);
    EXPECT_TRUE(msg.texts.empty());
}

TEST(MdlAdjustSeidel, RefusesWithoutStrictDominance) {
    Messages msg;
    // Row 2: |1| + |2| equals its diagonal 3, which is not enough.
    const Array N = M({{4, 1, 1}, {1, 3, 2}, {0, 1, 3}});
    const Array U = V({6, 6, 4});
    Array X = V({5, 5, 5});
    // Refusal sends no message.
    EXPECT_FALSE(mdlAdjust::SolveSeidel(N, U, X, 1e-9, msg.Sink()));
    EXPECT_TRUE(msg.texts.empty());
    // Rows up to the failing one were reset, the one after it kept its value.
    EXPECT_EQ(Elements(X), (std::vector<double>{0, 0, 5}));
}

TEST(MdlAdjustSeidel, LengthMismatchIsReported) {
    Messages msg;
    Array X = V({5, 5});
    // A 3-long U against a 2×2 N is reported, and X keeps its 5s.
    EXPECT_FALSE(mdlAdjust::SolveSeidel(M({{4, 1}, {1, 4}}), V({1, 2, 3}), X, 1e-9, msg.Sink()));
    EXPECT_EQ(msg.texts, std::vector<std::string>{"方程组的系数矩阵与常数项大小不符！"});
    EXPECT_EQ(Elements(X), (std::vector<double>{5, 5}));
}

// --- AdjustIndirect ------------------------------------------------------------------------------

TEST(MdlAdjustIndirect, WeightedMeanOfTwoObservations) {
    struct Case {
        const char *name;
        Rows p;
        double x;
    };
    // Weighted means of 1.0 and 1.2: (1.0 + 1.2)/2 = 1.1, and (1·1.0 + 3·1.2)/4 = 1.15.
    const std::vector<Case> cases = {
        {"equal weights", {{1, 0}, {0, 1}}, 1.1},
        {"weights 1 and 3", {{1, 0}, {0, 3}}, 1.15},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        const Array A = M({{1}, {1}});
        const Array P = M(c.p);
        const Array L = V({1.0, 1.2});
        Array X = Array::Vector(1);
        mdlAdjust::AdjustIndirect(A, P, L, X, msg.Sink());
        EXPECT_NEAR(X(1), c.x, 1e-14);
        EXPECT_TRUE(msg.texts.empty());
        // A and L come back unchanged after the adjustment.
        EXPECT_EQ(Elements(A), (std::vector<double>{1, 1}));
        EXPECT_EQ(Elements(L), (std::vector<double>{1.0, 1.2}));
    }
}

// A small levelling network: known A = 10, B = 12; A->P 1.000, P->B 1.010, distances 1 and 3.
TEST(MdlAdjustIndirect, LevellingLineSharesTheMisclosureByWeight) {
    Messages msg;
    // P enters obs 1 (A→P) with +1 and obs 2 (P→B) with −1. The weights are the inverse distances.
    const Array A = M({{1}, {-1}});
    const Array P = M({{1.0 / 1, 0}, {0, 1.0 / 3}});
    // Reduced observations against the approximate height 11.000 of P.
    const Array L = V({-(11.0 - 10.0 - 1.0), -(12.0 - 11.0 - 1.010)});
    Array X = Array::Vector(1);
    mdlAdjust::AdjustIndirect(A, P, L, X, msg.Sink());
    // N = 1 + 1/3 = 4/3 and AᵀPL = −0.010/3, so x = −0.0025 m. P lands at 10.9975, and the 10 mm
    // misclosure splits 2.5 : 7.5 in proportion to the distances.
    EXPECT_NEAR(X(1), -0.0025, 1e-12);
}

TEST(MdlAdjustIndirect, SingularNormalsLeaveXAsItCame) {
    // Unknown 2 appears in no observation: its column of A is all zero.
    const Array A = M({{1, 0}, {1, 0}, {-1, 0}});
    const Array P = M({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    const Array L = V({1, 2, 3});
    // Tried from zeros and from other values, to show X is neither cleared nor written when the
    // normals are singular.
    for (const std::vector<double> &before : {std::vector<double>{0, 0}, {4.25, -1}}) {
        Messages msg;
        Array X = V(before);
        mdlAdjust::AdjustIndirect(A, P, L, X, msg.Sink());
        EXPECT_EQ(Elements(X), before);
        EXPECT_TRUE(msg.texts.empty());
    }
}

TEST(MdlAdjustIndirect, ShapeChecksInTheirOrder) {
    const Array A = M({{1}, {1}});
    const Array P = M({{1, 0}, {0, 1}});
    const Array L = V({1, 2});
    struct Case {
        const char *name;
        Array a, p, l, x;
        const char *message;
    };
    // Each case has a single fault except "A wrong before L wrong", which shows A's check comes
    // before L's.
    const std::vector<Case> cases = {
        {"A a vector", V({1, 1}), P, L, Array::Vector(1), "系数矩阵A大小错误！"},
        {"A no array", Array(), P, L, Array::Vector(1), "系数矩阵A大小错误！"},
        {"A wrong before L wrong", V({1}), P, Array::Scalar(1), Array::Vector(1),
         "系数矩阵A大小错误！"},
        {"L a scalar", A, P, Array::Scalar(1), Array::Vector(1), "常数向量L大小错误！"},
        {"X no array", A, P, L, Array(), "解向量X大小错误！"},
        {"P a vector", A, V({1, 1}), L, Array::Vector(1), "权矩阵P大小错误！"},
        {"P not square", A, M({{1, 0, 0}, {0, 1, 0}}), L, Array::Vector(1), "权矩阵P不是方阵！"},
        {"P of another size", A, M({{1}}), L, Array::Vector(1), "权矩阵P与系数矩阵A大小不符！"},
        {"X of another length", A, P, L, Array::Vector(2), "系数矩阵A大小与解向量X大小不符！"},
        {"L of another length", A, P, V({1, 2, 3}), Array::Vector(1),
         "系数矩阵A大小与常数向量L大小不符！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        // A copy, because AdjustIndirect takes X by non-const reference while c is const.
        Array x = c.x;
        const std::vector<double> before = Elements(x);
        mdlAdjust::AdjustIndirect(c.a, c.p, c.l, x, msg.Sink());
        EXPECT_EQ(msg.texts, std::vector<std::string>{c.message});
        // After any shape message X keeps what it held.
        EXPECT_EQ(Elements(x), before);
    }
}

// --- AdjustConditional ---------------------------------------------------------------------------

TEST(MdlAdjustConditional, TriangleClosure) {
    // The three angles of a triangle must close by W; the misclosure goes to them by 1/P.
    struct Case {
        const char *name;
        Rows p;
        std::vector<double> v;
    };
    // With weights 1, 2, 4 the inverse weights 1, 0.5 and 0.25 sum to 1.75, so k = 6/1.75 = 24/7.
    // v = k/p then gives 24/7, 12/7 and 6/7.
    const std::vector<Case> cases = {
        {"equal weights", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, {2, 2, 2}},
        {"weights 1, 2, 4", {{1, 0, 0}, {0, 2, 0}, {0, 0, 4}}, {24.0 / 7, 12.0 / 7, 6.0 / 7}},
        // Off-diagonal weights are ignored.
        {"off-diagonal ignored", {{1, 5, 5}, {5, 1, 5}, {5, 5, 1}}, {2, 2, 2}},
        // A zero weight has no inverse: that angle takes nothing.
        {"zero weight", {{1, 0, 0}, {0, 0, 0}, {0, 0, 1}}, {3, 0, 3}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        Array W = V({6});
        Array Vv = Array::Vector(3);
        mdlAdjust::AdjustConditional(M({{1, 1, 1}}), M(c.p), W, Vv, msg.Sink());
        ExpectNear(Elements(Vv), c.v, 1e-12);
        EXPECT_TRUE(msg.texts.empty());
    }
}

TEST(MdlAdjustConditional, AddsIntoVAndReducesTheCallersW) {
    Messages msg;
    // Two conditions: v1 - v2 = 1 and v1 + v2 + v3 = 3 (rows swapped by the pivot rule).
    Array W = V({1, 3});
    // The corrections are added to what Vv already holds, so the expected values are 10 plus the
    // solution.
    Array Vv = V({10, 10, 10});
    const Array P = M({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    mdlAdjust::AdjustConditional(M({{1, -1, 0}, {1, 1, 1}}), P, W, Vv, msg.Sink());
    // Least-norm solution of the two conditions: (1.5, 0.5, 1).
    ExpectNear(Elements(Vv), {11.5, 10.5, 11}, 1e-12);
    // Naa = [[2, 0], [0, 3]] needs no interchange and no reduction, so W keeps (1, 3); one that
    // needs an interchange comes back with the caller's W rewritten.
    EXPECT_EQ(Elements(W), (std::vector<double>{1, 3}));
    Array W2 = V({1, 3});
    Array V2 = Array::Vector(2);
    // v1 = 1 and 2 v1 + v2 = 3: Naa = [[1, 2], [2, 5]], rows interchanged, then reduced.
    mdlAdjust::AdjustConditional(M({{1, 0}, {2, 1}}), M({{1, 0}, {0, 1}}), W2, V2, msg.Sink());
    ExpectNear(Elements(V2), {1, 1}, 1e-12);
    EXPECT_EQ(Elements(W2), (std::vector<double>{3, 1 - 3 * 0.5}));
    EXPECT_TRUE(msg.texts.empty());
}

TEST(MdlAdjustConditional, SingularConditionsLeaveV) {
    Messages msg;
    Array W = V({1, 2});
    Array Vv = V({0.5, 0.5});
    // The same condition twice: Naa is singular.
    mdlAdjust::AdjustConditional(M({{1, 1}, {1, 1}}), M({{1, 0}, {0, 1}}), W, Vv, msg.Sink());
    EXPECT_EQ(Elements(Vv), (std::vector<double>{0.5, 0.5}));
    EXPECT_TRUE(msg.texts.empty());
}

TEST(MdlAdjustConditional, ShapeChecksInTheirOrder) {
    const Array B = M({{1, 1, 1}});
    const Array P = M({{1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    struct Case {
        const char *name;
        Array b, p, w, v;
        const char *message;
    };
    // Each case holds a single fault and must raise exactly its own message.
    const std::vector<Case> cases = {
        {"B a vector", V({1, 1, 1}), P, V({6}), Array::Vector(3), "系数矩阵B大小错误！"},
        {"W a scalar", B, P, Array::Scalar(6), Array::Vector(3), "常数向量W大小错误！"},
        {"V no array", B, P, V({6}), Array(), "改正数向量V大小错误！"},
        {"P a scalar", B, Array::Scalar(1), V({6}), Array::Vector(3), "权矩阵P大小错误！"},
        {"P not square", B, M({{1, 0, 0}}), V({6}), Array::Vector(3), "权矩阵P不是方阵！"},
        {"P of another size", B, M({{1, 0}, {0, 1}}), V({6}), Array::Vector(3),
         "权矩阵P与系数矩阵A大小不符！"},
        {"V of another length", B, P, V({6}), Array::Vector(2), "系数矩阵B大小与解向量V大小不符！"},
        {"W of another length", B, P, V({6, 1}), Array::Vector(3),
         "系数矩阵B大小与常数向量W大小不符！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Messages msg;
        // Copies, since AdjustConditional writes through W and V while the case is const.
        Array w = c.w;
        Array v = c.v;
        const std::vector<double> before = Elements(v);
        mdlAdjust::AdjustConditional(c.b, c.p, w, v, msg.Sink());
        EXPECT_EQ(msg.texts, std::vector<std::string>{c.message});
        EXPECT_EQ(Elements(v), before);
    }
}

// --- the module's angle routines
// -------------------------------------------------------------------

TEST(MdlAdjustAngles, DirectABUsesTheModulesPi) {
    // The module's own value of π, so the exact EXPECT_EQ below compares like with like.
    const double pi = 3.14159265358932;
    struct Case {
        const char *name;
        double x2, y2, expected;
    };
    // x points north and y east: (1, 0) gives 0, (0, 1) gives π/2, (−1, 0) gives π. Coincident
    // points give 3π/2 under this π.
    const std::vector<Case> cases = {
        {"same point", 0, 0, pi * 3 / 2},
        {"due south", -1, 0, pi},
        {"due north", 1, 0, 0},
        {"due east", 0, 1, pi / 2},
        {"north-west", 1, -1, pi * 2 + std::atan(-1.0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mdlAdjust::DirectAB(0, 0, c.x2, c.y2), c.expected);
    }
    // Only near 7π/4, since 2π + atan(−1) and 7π/4 round differently.
    EXPECT_NEAR(mdlAdjust::DirectAB(0, 0, 1, -1), 7 * pi / 4, 1e-12);
    // Not the π of the windows: the direction differs from the true 3π/2 in the 13th digit.
    EXPECT_NE(mdlAdjust::DirectAB(0, 0, 0, 0), 3 * M_PI / 2);
}

TEST(MdlAdjustAngles, DoToHuAndHuToDoRoundToWholeSeconds) {
    const double pi = 3.14159265358932;
    const auto radians = [pi](double d, double m, double s) {
        return static_cast<float>((((d + m / 60) + s / 3600) * pi) / 180);
    };
    // The input packs degrees, minutes and seconds as d.mmss. 10.30304 reads 30.4″ and rounds to
    // 30″, while 10.30306 rounds up to 31″. Expected values are cast to float to match the
    // routine's result.
    EXPECT_EQ(mdlAdjust::DoToHu(10.30304), radians(10, 30, 30));
    EXPECT_EQ(mdlAdjust::DoToHu(10.30306), radians(10, 30, 31));
    EXPECT_EQ(mdlAdjust::DoToHu(10.30305), radians(10, 30, 30)); // tie to even
    // The sign applies to the whole angle.
    EXPECT_EQ(mdlAdjust::DoToHu(-10.30306), -radians(10, 30, 31));

    // 30°15′30″ comes back packed as 30.153.
    EXPECT_EQ(mdlAdjust::HuToDo(((30 + 15.0 / 60 + 30.0 / 3600) * pi) / 180), 30.153f);
    // 59.6 seconds round up and carry into the minute and the degree.
    EXPECT_EQ(mdlAdjust::HuToDo(((29 + 59.0 / 60 + 59.6 / 3600) * pi) / 180), 30.0f);
}
