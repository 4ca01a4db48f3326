// sjg: trigonometric heighting, the arithmetic behind the window. Texts of the table cells
// in, texts of the height differences out; no Qt.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>
#include <vector>

namespace sjg_calc {

// This window's π, as its results have always been computed with it.
inline constexpr double kPi = 3.141592654;
// Refraction coefficient and twice the earth's radius (m) of the curvature and refraction term.
inline constexpr double kK = 0.13;
inline constexpr double kTwoR = 12742000;

// One segment as typed. Vertical angles are packed d.mmss, positive above the horizon.
struct Readings {
    std::string name; // the segment's name, not read
    std::string v1;   // target height at the back point A (m)
    std::string d1;   // slope distance to A (m)
    std::string a1;   // vertical angle to A
    std::string v2;   // target height at the forward point B (m)
    std::string d2;   // slope distance to B (m)
    std::string a2;   // vertical angle to B; empty ends the table
};

// Why nothing was computed; the table is then left as it was.
enum class Fault {
    NotFinite, // a reading so large that a height difference is not a finite number
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The height difference of each segment computed, from the first on, as the table shows it.
using Heights = std::vector<std::string>;

// hAB = (d2 sin α2 - d1 sin α1) + ((1 - K) / 2R) (d2² - d1²) - v2 + v1, rounded to four
// decimals: the height of B above A, for an instrument set up between the back target A and
// the forward target B.
double HeightDifference(double v1, double d1, double a1, double v2, double d2, double a2);

// Segments are computed in order until the first whose α2 is the empty text; other empty or
// non-numeric cells count as 0. Nothing is computed when any result is not finite.
Outcome<Heights> Compute(const std::vector<Readings> &rows);

} // namespace sjg_calc
