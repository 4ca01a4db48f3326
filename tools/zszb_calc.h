// zszb: coordinate forward and inverse computation, the arithmetic behind the window.
// Texts of the boxes in, texts for the boxes out; no Qt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace zszb_calc {

// This window's π, as its results have always been computed with it.
inline constexpr double kPi = 3.141592654;

// The mask of every result box: four decimals always shown.
inline constexpr std::string_view kMask = "######0.###0";

struct InverseResult {
    std::string azimuth;  // packed d.mmss, whole seconds
    std::string distance; // metres
};

struct ForwardResult {
    std::string dX; // metres, north
    std::string dY; // metres, east
};

// Azimuth and distance from point 1 to point 2. Empty or non-numeric boxes count as 0.
// nullopt when a value is too large to give a finite result.
std::optional<InverseResult> Inverse(std::string_view X1, std::string_view Y1, std::string_view X2,
                                     std::string_view Y2);

// Coordinate differences from a packed azimuth and a distance.
std::optional<ForwardResult> Forward(std::string_view azimuth, std::string_view distance);

} // namespace zszb_calc
