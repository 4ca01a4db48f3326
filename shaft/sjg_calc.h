// sjg: trigonometric heighting, the arithmetic behind the window. Texts of the table cells
// in, texts of the height differences out; no Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace sjg_calc {

// This window's π, as its results have always been computed with it.
inline constexpr double kPi = 3.141592654;
// Refraction coefficient and twice the earth's radius (m) of the curvature and refraction term.
inline constexpr double kK = 0.13;
inline constexpr double kTwoR = 12742000;

// One segment as typed: name, v1, d1, α1, v2, d2, α2 (target heights and slope distances in
// metres, vertical angles packed d.mmss, positive above the horizon).
using Readings = std::array<std::string, 7>;

enum class Status {
    Ok,
    NotFinite, // a reading so large that a height difference is not a finite number
};

struct Computation {
    Status status = Status::Ok;
    // The height difference of each segment computed, from the first on, as the table shows
    // it; empty unless status is Ok.
    std::vector<std::string> heights;
};

// hAB = (d2 sin α2 - d1 sin α1) + ((1 - K) / 2R) (d2² - d1²) - v2 + v1, rounded to four
// decimals: the height of B above A, for an instrument set up between the back target A and
// the forward target B.
double HeightDifference(double v1, double d1, double a1, double v2, double d2, double a2);

// Segments are computed in order until the first whose α2 is the empty text; other empty or
// non-numeric cells count as 0. Nothing is computed when any result is not finite.
Computation Compute(const std::vector<Readings> &rows);

} // namespace sjg_calc
