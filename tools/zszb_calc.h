// zszb: coordinate forward and inverse computation, the arithmetic behind the window.
// Texts of the boxes in, texts for the boxes out; no Qt.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace zszb_calc {

// This window's π, as its results have always been computed with it.
inline constexpr double kPi = 3.141592654;

// The mask of every result box: four decimals always shown.
inline constexpr std::string_view kMask = "######0.###0";

// Why a computation gave no result; the result boxes are then left as they were.
enum class Fault {
    NotFinite, // a value too large to give a finite result
};

// The text the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The texts of one point's two boxes.
struct PointTexts {
    std::string_view X; // north (m)
    std::string_view Y; // east (m)
};

struct InverseResult {
    std::string azimuth;  // packed d.mmss, whole seconds
    std::string distance; // metres
};

// The texts of a direction and a length from a point.
struct PolarTexts {
    std::string_view azimuth;  // packed d.mmss
    std::string_view distance; // metres
};

struct ForwardResult {
    std::string dX; // metres, north
    std::string dY; // metres, east
};

// Azimuth and distance from point 1 to point 2. Empty or non-numeric boxes count as 0.
Outcome<InverseResult> Inverse(PointTexts point1, PointTexts point2);

// Coordinate differences from a packed azimuth and a distance.
Outcome<ForwardResult> Forward(PolarTexts polar);

} // namespace zszb_calc
