// qxshu: design elevations along a circular vertical curve joining two grades, the arithmetic
// behind the window. Texts of the boxes in, the listing text out; no Qt.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace qxshu_calc {

// More rows than this would take minutes and gigabytes of text; such an interval is a typing
// error.
inline constexpr long kMaxRows = 1000000;

// Why no listing was made.
enum class Fault {
    MissingData, // an empty box, an interval that is not positive or a radius of 0
    TooManyRows,
    NotFinite,
};

// The message the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The curve's figures as the listing uses them, for its sketch.
struct Curve {
    double i1 = 0, i2 = 0;   // grades before and after the intersection (rise per metre)
    double K = 0, H = 0;     // chainage and elevation of the grade intersection (m)
    double R = 0;            // radius (m)
    double T = 0;            // tangent length (m)
    double BVC = 0, EVC = 0; // chainages of the curve's beginning and end (m)
};

struct Result {
    std::string text; // header and rows, lines ended by CR LF
    Curve curve;
    double first = 0;    // the first listed chainage (m)
    double interval = 0; // the listing's interval (m)
};

// The elevation the listing gives at chainage `ch` of the curve (BVC <= ch <= EVC).
double Elevation(const Curve &curve, double ch);

// The texts of the boxes Text1 ... Text7, in that order.
struct VerticalCurveTexts {
    std::string_view i1;    // grade before the intersection (%, rising positive)
    std::string_view i2;    // grade after the intersection (%)
    std::string_view K;     // chainage of the grade intersection (m)
    std::string_view H;     // elevation of the grade intersection (m)
    std::string_view R;     // radius of the vertical curve (m)
    std::string_view s;     // interval of the listed chainages (m)
    std::string_view start; // first chainage (m); optional, the curve's beginning when before it
};

// The header and one row per listed chainage, from the first chainage (or the curve's
// beginning) every interval metres, always ending with the curve's end.
Outcome<Result> Compute(const VerticalCurveTexts &texts);

} // namespace qxshu_calc
