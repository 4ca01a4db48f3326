// dgzt: shield attitude, the centre of the shield head or tail from three reference points on
// the machine, the arithmetic behind the window. Texts of the boxes in, texts out; no Qt.
#pragma once

#include "core/outcome.h"

#include <array>
#include <optional>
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

// Why no centre was computed.
enum class Fault {
    NotFinite,    // a coordinate, a coefficient or the centre is not a finite number
    Collinear,    // the reference points are collinear or coincide
    SameXY,       // reference points 2 and 3 share their X or their Y
    Vertical,     // the plane of the reference points is parallel to Z
    NotSquare,    // MajorInColGuass: the matrix is not square
    SizeMismatch, // MajorInColGuass: the constants are not as many as the rows
    NotUnique,    // MajorInColGuass: a pivot is exactly zero, the last one or an earlier one
};

// The message the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// Solves A X = B by elimination with row interchange, then back substitution.
//
// Pivot rule, kept as this window has always chosen its rows: in column k every row below
// is compared with the diagonal A(k, k), not with the best candidate so far, so the pivot
// row is the last one whose magnitude strictly exceeds the diagonal's (in a column 1, 5, 2
// rows 1 and 3 change places). Equal magnitudes never interchange. Only columns k..n of
// the two rows change places.
//
// Returns the fault that stopped it, nothing when the system is solved. A and B are left
// reduced (upper triangular). X is written only when the system is solved (and grown to n
// values if it is shorter); after a fault it keeps what it held. A last pivot of exactly 0 is
// NotUnique. An earlier pivot that is still 0 after the
// interchange means a column of zeros from the diagonal down, a singular system too: it is
// NotUnique as well instead of dividing 0 by 0. Non-finite coefficients are not caught
// here; they come out as non-finite X, which the caller checks.
std::optional<Fault> MajorInColGuass(Matrix &A, Vector &B, Vector &X);

// The texts of the input boxes, named after the control arrays they come from.
struct Inputs {
    std::array<std::string, 9> Text2; // X1, X2, X3, Y1, Y2, Y3, Z1, Z2, Z3 of the points (m)
    std::array<std::string, 3> Text3; // distances of points 1, 2, 3 to the centre (m)
    std::string Text4; // signed distance of the centre from the points' plane (m), +Z side
};

// The block appended to the result box.
struct Attitude {
    std::string block; // lines ended by CR LF
};

// The centre of the shield head (tail): two equations from the differences of the spheres
// about the reference points, a third that puts the centre at the given distance from their
// plane. Empty or non-numeric boxes count as 0. Reference points 2 and 3 with the same X or
// the same Y, a plane parallel to Z, collinear points, a singular system or a non-finite
// value give a fault and no block.
Outcome<Attitude> Compute(const Inputs &in);

} // namespace dgzt_calc
