// yqx: stake-out of a simple circular curve between two tangents, the arithmetic behind the
// window. Texts of the boxes in, the report text out; no Qt.
#pragma once

#include "core/outcome.h"
#include "core/progress.h"

#include <string>
#include <string_view>

namespace yqx_calc {

// This window's π, as its reports have always been computed with it.
inline constexpr double kPi = 3.141592654;

// More stakes than this would take minutes and gigabytes of report text; such a spacing is a
// typing error (0.0001 for 10), not a survey.
inline constexpr long kMaxStakes = 1000000;

// Why no report was made.
enum class Fault {
    Incomplete, // one of the first nine boxes is empty
    BadSpacing, // the spacing is not positive
    TooManyStakes,
    ZeroRadius,
    HalfTurn,  // a deflection of 180°: the tangents never meet
    NotFinite, // a curve element or a stake is too large to compute
    Cancelled, // the user cancelled the listing (no message)
};

// The message the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The curve's figures as the listing uses them, for its sketch (m; azimuth in degrees).
struct Curve {
    double JD = 0, XJD = 0, YJD = 0;
    double R = 0, A0 = 0, h = 0; // radius, azimuth ZY-JD, turn (-1 left, +1 right)
    double T = 0;                // tangent length
    double ZY = 0, YZ = 0;       // chainages of the curve's beginning and end
    double XZY = 0, YZY = 0;     // ZY
};

struct Result {
    std::string report; // lines ended by CR LF
    Curve curve;
    double first = 0;   // the first listed chainage
    double spacing = 0; // of the stakes
};

// The centre stake at chainage `c` (ZY <= c <= YZ) as the listing computes it: X, Y.
struct CentrePoint {
    double X = 0, Y = 0, phi = 0; // phi: the arc's turn from ZY, degrees
};
CentrePoint CentreAt(const Curve &curve, double c);

// The texts of the boxes Text1 ... Text10, in that order.
struct CurveTexts {
    std::string_view JD;     // chainage of the intersection point JD (m)
    std::string_view XJD;    // X of JD (m)
    std::string_view YJD;    // Y of JD (m)
    std::string_view R;      // radius (m)
    std::string_view A0;     // azimuth of the tangent ZY-JD, packed d.mmss
    std::string_view alpha;  // deflection at JD, packed d.mmss
    std::string_view h;      // turn: -1 to the left, +1 to the right
    std::string_view offset; // distance of the side stakes from the centre line (m)
    std::string_view s;      // spacing of the stakes (m)
    std::string_view start;  // chainage of the first stake (m); optional, ZY when before it
};

// The stake-out report: a head naming the inputs, then a centre, left and right stake for the
// first stake and every `spacing` metres after it, ending with the curve's end YZ itself.
// `progress`, when given, hears how far the stake list has come and may cancel it.
Outcome<Result> Compute(const CurveTexts &texts, core::Progress *progress = nullptr);

} // namespace yqx_calc
