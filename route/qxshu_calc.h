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

struct Result {
    std::string text; // header and rows, lines ended by CR LF
};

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
