// dgzt: shield attitude, the centre of the shield head or tail from three reference points on
// the machine, the arithmetic behind the window. Texts of the boxes in, texts out; no Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dgzt_calc {

// The mask of the three coordinates of the centre.
inline constexpr std::string_view kMask = "#####0.###0";

// A matrix of doubles indexed from 1, (row, column), the way the equations are written down.
class Matrix {
public:
    Matrix(int rows, int cols)
        : rows_(rows), cols_(cols), cells_(static_cast<std::size_t>(rows * cols), 0.0) {}
    int Rows() const { return rows_; }
    int Cols() const { return cols_; }
    double &operator()(int i, int j) { return cells_[Index(i, j)]; }
    double operator()(int i, int j) const { return cells_[Index(i, j)]; }

private:
    std::size_t Index(int i, int j) const {
        return static_cast<std::size_t>((i - 1) * cols_ + (j - 1));
    }
    int rows_;
    int cols_;
    std::vector<double> cells_;
};

// A vector of doubles indexed from 1.
class Vector {
public:
    explicit Vector(int size) : cells_(static_cast<std::size_t>(size), 0.0) {}
    int Size() const { return static_cast<int>(cells_.size()); }
    void Resize(int size) { cells_.resize(static_cast<std::size_t>(size), 0.0); }
    double &operator()(int i) { return cells_[static_cast<std::size_t>(i - 1)]; }
    double operator()(int i) const { return cells_[static_cast<std::size_t>(i - 1)]; }

private:
    std::vector<double> cells_;
};

enum class GaussStatus {
    Solved,
    NotSquare,    // "方程组的系数矩阵有误！"
    SizeMismatch, // "方程组的系数矩阵与常数项大小不符！"
    NotUnique, // "方程组解不唯一": a pivot is exactly zero, the last one or an earlier one
};

// The message the user sees for a status other than Solved ("" for Solved).
std::string_view GaussMessage(GaussStatus status);

// Solves A X = B by elimination with row interchange, then back substitution.
//
// Pivot rule, kept as this window has always chosen its rows: in column k every row below
// is compared with the diagonal A(k, k), not with the best candidate so far, so the pivot
// row is the last one whose magnitude strictly exceeds the diagonal's (in a column 1, 5, 2
// rows 1 and 3 change places). Equal magnitudes never interchange. Only columns k..n of
// the two rows change places.
//
// A and B are left reduced (upper triangular). X is written only when the system is
// solved (and grown to n values if it is shorter); on any other status it keeps what it
// held. A last pivot of exactly 0 is NotUnique. An earlier pivot that is still 0 after the
// interchange means a column of zeros from the diagonal down, a singular system too: it is
// NotUnique as well instead of dividing 0 by 0. Non-finite coefficients are not caught
// here; they come out as non-finite X, which the caller checks.
GaussStatus MajorInColGuass(Matrix &A, Vector &B, Vector &X);

// The texts of the input boxes: Text2(0..8) are X1..X3, Y1..Y3, Z1..Z3 of the reference
// points, Text3(0..2) their distances to the head (tail) centre, Text4 the signed distance of
// the centre from the plane of the reference points.
struct Inputs {
    std::array<std::string, 9> Text2;
    std::array<std::string, 3> Text3;
    std::string Text4;
};

// Either the block appended to the result box or the message that explains why there is
// none.
struct Attitude {
    std::string block;   // lines ended by CR LF; empty when the computation failed
    std::string message; // empty on success
};

// The centre of the shield head (tail): two equations from the differences of the spheres
// about the reference points, a third that puts the centre at the given distance from their
// plane. Empty or non-numeric boxes count as 0. Reference points 2 and 3 with the same X or
// the same Y, a plane parallel to Z, collinear points, a singular system or a non-finite
// value give a message and no block.
Attitude Compute(const Inputs &in);

} // namespace dgzt_calc
