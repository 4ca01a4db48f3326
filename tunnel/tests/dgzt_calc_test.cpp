// Shield attitude: the elimination routine with its own pivot rule, and the centre of the
// shield head (tail) with the texts the window appends.
#include "tunnel/dgzt_calc.h"

#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <vector>

namespace {

using dgzt_calc::Fault;
using dgzt_calc::Matrix;
using dgzt_calc::Vector;

// Builds a Matrix with 1-based indices, so A(i, j) takes rows[i - 1][j - 1]. The size comes from
// the number of rows and from the first row's length, so every row should be at least that long.
Matrix MakeMatrix(const std::vector<std::vector<double>> &rows) {
    Matrix A(static_cast<int>(rows.size()), static_cast<int>(rows.front().size()));
    for (int i = 1; i <= A.Rows(); ++i)
        for (int j = 1; j <= A.Cols(); ++j)
            A(i, j) = rows[static_cast<std::size_t>(i - 1)][static_cast<std::size_t>(j - 1)];
    return A;
}

// Fills a Vector with 1-based indices, so v(1) is values[0].
Vector MakeVector(const std::vector<double> &values) {
    Vector v(static_cast<int>(values.size()));
    for (int i = 1; i <= v.Size(); ++i)
        v(i) = values[static_cast<std::size_t>(i - 1)];
    return v;
}

// Traced: |3| > |1|, so the rows swap to [3 4 | 6] and [1 2 | 5]. Eliminating with the factor 1/3
// leaves [0 2/3 | 3]. Back substitution gives X(2) = 3 ÷ 2/3 = 4.5 and X(1) = (6 − 4·4.5) / 3 =
// −4.
TEST(MajorInColGuass, TwoByTwoInterchangesRowsAndSolves) {
    Matrix A = MakeMatrix({{1, 2}, {3, 4}});
    Vector B = MakeVector({5, 6});
    Vector X(2);
    // The routine returns an empty optional on success and a Fault otherwise.
    ASSERT_EQ(dgzt_calc::MajorInColGuass(A, B, X), std::nullopt);
    EXPECT_DOUBLE_EQ(X(1), -4);
    EXPECT_DOUBLE_EQ(X(2), 4.5);
    // Row 2 (|3| > |1|) became the pivot row and the system is left upper triangular.
    EXPECT_EQ(A(1, 1), 3);
    EXPECT_EQ(A(1, 2), 4);
    EXPECT_EQ(B(1), 6);
    EXPECT_EQ(A(2, 1), 0);
}

// Each candidate is compared with the diagonal, not with the best so far: in a column 1, 5, 2
// the last row that beats |1| is row 3, so rows 1 and 3 change places, not 1 and 2.
TEST(MajorInColGuass, PivotIsTheLastRowBeatingTheDiagonal) {
    // Check of the stated solution: 1+2+3 = 6, 5+4+3 = 12, 2+6+12 = 20.
    Matrix A = MakeMatrix({{1, 1, 1}, {5, 2, 1}, {2, 3, 4}});
    Vector B = MakeVector({6, 12, 20}); // X = (1, 2, 3)
    Vector X(3);
    ASSERT_EQ(dgzt_calc::MajorInColGuass(A, B, X), std::nullopt);
    // Row 1 now holds what was row 3, with its constant 20, as the pivot rule requires.
    EXPECT_EQ(A(1, 1), 2);
    EXPECT_EQ(A(1, 2), 3);
    EXPECT_EQ(A(1, 3), 4);
    EXPECT_EQ(B(1), 20);
    EXPECT_NEAR(X(1), 1, 1e-12);
    EXPECT_NEAR(X(2), 2, 1e-12);
    EXPECT_NEAR(X(3), 3, 1e-12);
}

// |−2| does not exceed |2|, so the comparison is strict and row 1 stays the pivot. Adding the rows
// gives 4y = 4, so y = 1 and then x = 1.
TEST(MajorInColGuass, EqualMagnitudesNeverInterchange) {
    Matrix A = MakeMatrix({{2, 1}, {-2, 3}});
    Vector B = MakeVector({3, 1});
    Vector X(2);
    ASSERT_EQ(dgzt_calc::MajorInColGuass(A, B, X), std::nullopt);
    EXPECT_EQ(A(1, 1), 2);
    EXPECT_EQ(B(1), 3);
    EXPECT_DOUBLE_EQ(X(1), 1);
    EXPECT_DOUBLE_EQ(X(2), 1);
}

TEST(MajorInColGuass, FailuresLeaveXUntouchedAndSayWhy) {
    struct Case {
        const char *name;
        std::vector<std::vector<double>> A;
        std::vector<double> B;
        Fault fault;
        const char *message;
    };
    // First case traced: rows swap to [2 4 | 6] and [1 2 | 3]. Subtracting half of row 1 leaves [0
    // 0 | 0], a zero last pivot. In the second case the first column is all zeros, so the first
    // pivot is already zero.
    const Case cases[] = {
        {"last pivot exactly zero", {{1, 2}, {2, 4}}, {3, 6}, Fault::NotUnique, "方程组解不唯一"},
        {"a column of zeros before the last",
         {{0, 1, 1}, {0, 2, 3}, {0, 4, 5}},
         {1, 2, 3},
         Fault::NotUnique,
         "方程组解不唯一"},
        {"not square", {{1, 2, 3}, {4, 5, 6}}, {1, 2}, Fault::NotSquare, "方程组的系数矩阵有误！"},
        {"constants of another length",
         {{1, 2}, {3, 4}},
         {1, 2, 3},
         Fault::SizeMismatch,
         "方程组的系数矩阵与常数项大小不符！"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Matrix A = MakeMatrix(c.A);
        Vector B = MakeVector(c.B);
        // X holds three entries even for the 2×2 systems, so a write to any of them would show.
        Vector X = MakeVector({7, 8, 9});
        EXPECT_EQ(dgzt_calc::MajorInColGuass(A, B, X), c.fault);
        EXPECT_EQ(dgzt_calc::MessageOf(c.fault), c.message);
        EXPECT_EQ(X(1), 7);
        EXPECT_EQ(X(2), 8);
        EXPECT_EQ(X(3), 9);
    }
}

// Nine coordinate texts in the order X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3 (the part the degenerate cases
// replace as Text2), three distances, then the distance 3.941 from the plane.
dgzt_calc::Inputs Defaults() {
    return {{"336.775", "336.610", "336.461", "34.236", "35.846", "38.525", "-1.434", "-0.263",
             "-1.885"},
            {"4.7258", "4.8804", "4.7293"},
            "3.941"};
}

// The block of a computation that must succeed.
std::string Block(const dgzt_calc::Inputs &in) {
    // On a fault the failure is recorded and "" is returned, so callers' checks fail instead of
    // dereferencing a missing result.
    const auto outcome = dgzt_calc::Compute(in);
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "refused: " << dgzt_calc::MessageOf(*fault);
        return {};
    }
    return core::ResultOf(outcome)->block;
}

TEST(DgztCompute, DefaultInputsGiveTheWorkedExample) {
    EXPECT_EQ(Block(Defaults()), "——————盾构机姿态解算——————\r\n\r\n盾首(尾)中心坐标：\r\n"
                                 " X         Y         Z\r\n340.6079  36.5301  -2.9782  \r\n");
}

// The centre really is where the equations put it: 3.941 from the plane of the reference
// points, and its distances to them differ as the entered distances do.
TEST(DgztCompute, CentreLiesAtTheGivenDistanceFromThePlane) {
    // The size guard keeps size() − 3 from wrapping. Searching back from there skips the closing
    // CR LF and finds the one before the figures line; >> then skips that CR LF as whitespace.
    const std::string block = Block(Defaults());
    ASSERT_GT(block.size(), 3u);
    std::istringstream last(block.substr(block.rfind("\r\n", block.size() - 3)));
    double cx = 0, cy = 0, cz = 0;
    last >> cx >> cy >> cz;
    const double P[3][3] = {
        {336.775, 34.236, -1.434}, {336.610, 35.846, -0.263}, {336.461, 38.525, -1.885}};
    // The plane normal is the cross product of P2 − P1 and P3 − P1, normalised and turned to point
    // up (nz ≥ 0). h is therefore the signed height of the centre above the plane, and it must
    // come out positive.
    const double ux = P[1][0] - P[0][0], uy = P[1][1] - P[0][1], uz = P[1][2] - P[0][2];
    const double vx = P[2][0] - P[0][0], vy = P[2][1] - P[0][1], vz = P[2][2] - P[0][2];
    double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    const double len = std::sqrt(nx * nx + ny * ny + nz * nz);
    nx /= len, ny /= len, nz /= len;
    if (nz < 0)
        nx = -nx, ny = -ny, nz = -nz;
    const double h = (cx - P[0][0]) * nx + (cy - P[0][1]) * ny + (cz - P[0][2]) * nz;
    EXPECT_NEAR(h, 3.941, 1e-4);
    // Each true distance is 0.0006 more than the entered one: 4.7264 − 4.7258 = 4.8810 − 4.8804 =
    // 4.7299 − 4.7293. The tolerance allows for the centre being printed to four decimals.
    const double expected[3] = {4.7264, 4.8810, 4.7299};
    for (int k = 0; k < 3; ++k) {
        const double d =
            std::sqrt((cx - P[k][0]) * (cx - P[k][0]) + (cy - P[k][1]) * (cy - P[k][1]) +
                      (cz - P[k][2]) * (cz - P[k][2]));
        EXPECT_NEAR(d, expected[k], 1.5e-4) << "reference point " << k + 1;
    }
}

TEST(DgztCompute, DegenerateGeometryGivesAFaultAndNoBlock) {
    struct Case {
        const char *name;
        std::array<std::string, 9> Text2; // X1 X2 X3 Y1 Y2 Y3 Z1 Z2 Z3
        Fault fault;
        const char *message;
    };
    const char *sameXY = "参考点2与参考点3的X坐标或Y坐标相同，无法确定参考面，请检查输入";
    const char *collinear = "三个参考点共线或重合，无法确定参考面，请检查输入";
    const char *vertical = "参考面与Z轴平行，无法计算，请检查输入";
    const char *notFinite = "数据有误或过大，无法计算，请检查输入";
    // With all boxes empty, X2 = X3 as well, yet the expected fault is Collinear, so coincident
    // points are reported ahead of SameXY. In the vertical case every point has X = Y, so the
    // plane x = y contains the Z direction. 1e400 is beyond the double range, and 1e200 squared
    // overflows.
    const Case cases[] = {
        {"Y3 = Y2",
         {"336.775", "336.610", "336.461", "34.236", "35.846", "35.846", "-1.434", "-0.263",
          "-1.885"},
         Fault::SameXY,
         sameXY},
        {"X3 = X2",
         {"336.775", "336.610", "336.610", "34.236", "35.846", "38.525", "-1.434", "-0.263",
          "-1.885"},
         Fault::SameXY,
         sameXY},
        {"collinear", {"0", "1", "3", "0", "2", "6", "0", "1", "3"}, Fault::Collinear, collinear},
        {"all boxes empty", {"", "", "", "", "", "", "", "", ""}, Fault::Collinear, collinear},
        {"plane contains the Z direction",
         {"0", "1", "3", "0", "1", "3", "0", "5", "0"},
         Fault::Vertical,
         vertical},
        {"coordinate beyond the double range",
         {"1e400", "336.610", "336.461", "34.236", "35.846", "38.525", "-1.434", "-0.263",
          "-1.885"},
         Fault::NotFinite,
         notFinite},
        {"squares overflow",
         {"1e200", "2e200", "4e200", "0", "1e200", "5e200", "0", "0", "1"},
         Fault::NotFinite,
         notFinite},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dgzt_calc::Inputs in = Defaults();
        in.Text2 = c.Text2;
        const auto outcome = dgzt_calc::Compute(in);
        const Fault *fault = core::FaultOf(outcome);
        ASSERT_NE(fault, nullptr);
        EXPECT_EQ(*fault, c.fault);
        EXPECT_EQ(dgzt_calc::MessageOf(*fault), c.message);
    }
}

} // namespace
