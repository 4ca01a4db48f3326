// dgc: height transfer down a shaft with a suspended steel tape, the arithmetic behind the
// window. Texts of the tape boxes and table cells in, texts for the table out; no Qt.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace dgc_calc {

// The readings of one table row as typed: a, c1, c2, b (metres).
using Readings = std::array<std::string, 4>;
// What the row shows once computed: c1 - c2, length correction, temperature correction and
// height difference (metres).
using Results = std::array<std::string, 4>;

enum class Status {
    Ok,
    ZeroTapeLength, // the length correction would divide by a tape length of 0
    NotFinite,      // a value too large for single precision, so a result would be infinite
};

struct Computation {
    Status status = Status::Ok;
    // One entry per row computed, from the first row on; empty unless status is Ok.
    std::vector<Results> rows;
};

// The tape's properties as the boxes hold them (L nominal length, dl its length correction, k
// the expansion coefficient per degree, t the temperature in degrees C) and the table's rows in
// order. Rows are computed until the first whose b is the empty text; other empty or
// non-numeric readings count as 0. The readings and results are single-precision numbers, as
// the tables this replaces have always held them, and every result is rounded to four
// decimals before the next one of its row uses it:
//   D = c1 - c2, length correction = (D / L) * dl, temperature correction = k * (t - 20) * D,
//   h = (a - b) - (D + length correction + temperature correction).
// Nothing is computed when L is 0 or when any result of any row is not finite.
Computation Compute(std::string_view L, std::string_view dl, std::string_view k, std::string_view t,
                    const std::vector<Readings> &rows);

// A single-precision result as the table shows it: at most 7 significant digits, a blank
// before values that are not negative and no '0' before the point below 1 (" 33.5555",
// "-.0034").
std::string SingleText(float v);

} // namespace dgc_calc
