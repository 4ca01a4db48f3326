// yqx: stake-out of a simple circular curve between two tangents, the arithmetic behind the
// window. Texts of the boxes in, the report text out; no Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace yqx_calc {

// This window's π, as its reports have always been computed with it.
inline constexpr double kPi = 3.141592654;

// More stakes than this would take minutes and gigabytes of report text; such a spacing is a
// typing error (0.0001 for 10), not a survey.
inline constexpr long kMaxStakes = 1000000;

enum class Outcome {
    Report,     // the report was made
    Incomplete, // one of the first nine boxes is empty
    BadSpacing, // the spacing is not positive
    TooManyStakes,
    ZeroRadius,
    HalfTurn,  // a deflection of 180°: the tangents never meet
    NotFinite, // a curve element or a stake is too large to compute
};

// The message the window shows for an outcome other than Report (UTF-8).
std::string_view MessageOf(Outcome outcome);

struct Result {
    Outcome outcome = Outcome::Report;
    std::string report; // lines ended by CR LF; empty unless outcome is Report
};

// Texts of Text1 ... Text10: JD chainage, JD X, JD Y, R, azimuth ZY-JD (d.mmss), deflection
// (d.mmss), turn (-1 left, +1 right), offset, spacing, optional first stake.
using Boxes = std::array<std::string_view, 10>;

// The stake-out report: a head naming the inputs, then a centre, left and right stake for the
// first stake and every `spacing` metres after it, ending with the curve's end YZ itself.
Result Compute(const Boxes &boxes);

} // namespace yqx_calc
