// jhf: intersection and resection, the arithmetic behind the window. Forward intersection,
// distance intersection and resection each fix a new point P from known points; no Qt.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace jhf_calc {

// This window's π, as its results have always been computed with it.
inline constexpr double kPi = 3.141592653589;

// The mask of every result box: millimetres.
inline constexpr std::string_view kMask = "0.000";

// Why a method gave no point; the result boxes are then left as they were.
enum class Fault {
    AngleOutOfRange,   // a degree, minute or second box rounds outside -32768 ... 32767
    RaysDoNotMeet,     // forward: an angle, or the sum of the two, is a whole multiple of 180°
    CoincidentAB,      // distance: A and B at the same place
    ZeroDistance,      // distance: side a is 0
    NoTriangle,        // distance: a, b and |AB| cannot close a triangle
    KnownPointsInLine, // resection: A, B, C coincide or lie on one line
    AngleOnKnownLine,  // resection: an observed angle is a whole multiple of 180°
    DangerCircle,      // resection: P on the circle through A, B and C (within half a second)
    NotFinite,         // a value too large to give a finite result
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The texts for the result boxes of P.
struct Result {
    std::string Xp;
    std::string Yp;
};

// The texts of one angle's degree, minute and second boxes.
struct AngleBoxes {
    std::string_view du;   // degrees
    std::string_view fen;  // minutes
    std::string_view miao; // seconds
};

// The texts of one known point's two boxes.
struct PointBoxes {
    std::string_view X; // north (m)
    std::string_view Y; // east (m)
};

// The texts of the two measured sides of a distance intersection.
struct SideBoxes {
    std::string_view a; // |AP| (m)
    std::string_view b; // |BP| (m)
};

// Every box is read leniently (empty or non-numeric is 0); a degree, minute or second box is
// rounded to a whole number, halves to even, so 02.5 seconds count as 2 and 03.5 as 4.

// P from A and B and the angles observed at them: a at A between B and P, b at B between A
// and P. P lies to the left of the line from A towards B.
Outcome<Result> Forward(PointBoxes A, PointBoxes B, AngleBoxes a, AngleBoxes b);

// P from A and B and the distances a = |AP| and b = |BP|. P lies to the left of the line
// from A towards B.
Outcome<Result> DistanceIntersection(PointBoxes A, PointBoxes B, SideBoxes sides);

// P from A, B and C and the angles observed at P: a subtended by B and C, b by C and A, c by
// A and B; the weighted mean of the known points.
Outcome<Result> Resection(PointBoxes A, PointBoxes B, PointBoxes C, AngleBoxes a, AngleBoxes b,
                          AngleBoxes c);

} // namespace jhf_calc
