// sj: theodolite stadia, the arithmetic behind the window. From the three hair readings on a
// staff and the vertical angle, the horizontal distance and the elevation of the staff point.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace sj_calc {

// This window's π, as its distances and elevations have always been computed with it.
inline constexpr double kPi = 3.1415926;

// The multiplying constant of the stadia hairs.
inline constexpr double kStadiaConstant = 100;

// Why nothing was computed; the result boxes are then left as they were.
enum class Fault {
    NotFinite, // a value too large to give a finite result
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

struct StadiaTexts {
    std::string_view Hs;    // station elevation (m)
    std::string_view i;     // instrument height (m)
    std::string_view u;     // upper hair reading (m)
    std::string_view v;     // middle hair reading (m)
    std::string_view l;     // lower hair reading (m)
    std::string_view alpha; // vertical angle, packed d.mmss, elevation positive
};

struct StadiaResult {
    std::string D;  // horizontal distance, " 75.9621"
    std::string Hb; // elevation of the staff point, " 158.1314"
};

// Both results rounded to 0.1 mm and shown without trailing zeros, with a leading blank when
// not negative. Empty or non-numeric boxes count as 0.
Outcome<StadiaResult> Stadia(const StadiaTexts &texts);

} // namespace sj_calc
