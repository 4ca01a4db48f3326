// dmsrad: angle and radian conversion, the arithmetic behind the window. Degrees, minutes and
// seconds in three boxes to radians, and radians back to degrees, minutes and tenths of seconds.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace dmsrad_calc {

// This window's π.
inline constexpr double kPi = 3.14159265358979;

// Why a conversion gave no result; the boxes are then left as they were.
enum class Fault {
    DmsNotANumber,     // a degree, minute or second box is empty or holds something else
    RadiansNotANumber, // the radian box is empty or holds something else than a number
    TooLarge,          // the angle is too large for a finite result
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The three boxes of an angle in degrees, minutes and seconds.
struct DmsTexts {
    std::string degrees; // whole degrees, "57"
    std::string minutes; // whole minutes, "17"
    std::string seconds; // seconds cut (not rounded) to tenths, "44.8"
};

// Radians to six decimals ("3.141593"). The three texts must each be a number; minutes and
// seconds are not range-checked and may have fractions.
Outcome<std::string> ToRadians(const DmsTexts &dms);

// Radians to degrees, minutes and seconds. The parts are floor-based: the degrees are the next
// whole number below the angle and minutes and seconds are added to them, so -0.5 rad is
// -29, 21, 7.5 (-29 deg + 21' + 7.5").
Outcome<DmsTexts> ToDms(std::string_view radians);

} // namespace dmsrad_calc
