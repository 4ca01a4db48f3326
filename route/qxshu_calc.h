// qxshu: design elevations along a circular vertical curve joining two grades, the arithmetic
// behind the window. Texts of the boxes in, the listing text out; no Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace qxshu_calc {

// More rows than this would take minutes and gigabytes of text; such an interval is a typing
// error.
inline constexpr long kMaxRows = 1000000;

enum class Outcome {
    Listing,
    MissingData, // an empty box, an interval that is not positive or a radius of 0
    TooManyRows,
    NotFinite,
};

// The message the window shows for an outcome other than Listing (UTF-8).
std::string_view MessageOf(Outcome outcome);

struct Result {
    Outcome outcome = Outcome::Listing;
    std::string text; // header and rows, lines ended by CR LF; empty unless Listing
};

// Texts of Text1 ... Text7: first grade (%), second grade (%), chainage and elevation of the
// grade intersection, radius, interval, optional first chainage.
using Boxes = std::array<std::string_view, 7>;

// The header and one row per listed chainage, from the first chainage (or the curve's
// beginning) every interval metres, always ending with the curve's end.
Result Compute(const Boxes &boxes);

} // namespace qxshu_calc
