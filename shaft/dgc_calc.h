// dgc: height transfer down a shaft with a suspended steel tape, the arithmetic behind the
// window. Texts of the tape boxes and table cells in, texts for the table out; no Qt.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>
#include <vector>

namespace dgc_calc {

// Why nothing was computed; the table is then left as it was.
enum class Fault {
    ZeroTapeLength, // the length correction would divide by a tape length of 0
    NotFinite,      // a value too large for single precision, so a result would be infinite
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The tape's properties as the boxes hold them.
struct TapeTexts {
    std::string_view L;  // nominal length of the tape (m)
    std::string_view dl; // its length correction (m)
    std::string_view k;  // expansion coefficient (per degree C)
    std::string_view t;  // temperature at the time of measuring (degrees C)
};

// The readings of one table row as typed (metres).
struct Readings {
    std::string a;  // staff on the surface point
    std::string c1; // tape at the surface level's line of sight
    std::string c2; // tape at the underground level's line of sight
    std::string b;  // staff on the underground point
    bool operator==(const Readings &) const = default;
};

// What the row shows once computed (metres).
struct Results {
    std::string D;                     // c1 - c2
    std::string lengthCorrection;      // (D / L) * dl
    std::string temperatureCorrection; // k * (t - 20) * D
    std::string h;                     // height difference from a down to b
    bool operator==(const Results &) const = default;
};

// One entry per row computed, from the first row on.
using Table = std::vector<Results>;

// The table's rows in order are computed until the first whose b is the empty text; other
// empty or non-numeric readings count as 0. The readings and results are single-precision
// numbers, as the tables this replaces have always held them, and every result is rounded to
// four decimals before the next one of its row uses it:
//   D = c1 - c2, length correction = (D / L) * dl, temperature correction = k * (t - 20) * D,
//   h = (a - b) - (D + length correction + temperature correction).
// Nothing is computed when L is 0 or when any result of any row is not finite.
Outcome<Table> Compute(const TapeTexts &tape, const std::vector<Readings> &rows);

// A single-precision result as the table shows it: at most 7 significant digits, a blank
// before values that are not negative and no '0' before the point below 1 (" 33.5555",
// "-.0034").
std::string SingleText(float v);

} // namespace dgc_calc
