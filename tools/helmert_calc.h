// helmert_calc: transformation parameters fitted from common points, the arithmetic behind the
// parameter page of zbxt and the helmert2d / helmert3d jobs. No Qt.
//
// Two models, both fitted by least squares on coordinates reduced to their centroids (so that
// city-sized coordinates lose no digits in the normal equations):
// - the plane four-parameter (similarity) transformation
//       x2 = dx + (1 + m)(x1 cos t - y1 sin t),  y2 = dy + (1 + m)(x1 sin t + y1 cos t);
// - the spatial seven-parameter (Bursa-Wolf) transformation in the coordinate-frame rotation
//   convention (PROJ's +convention=coordinate_frame), with the small-angle rotation matrix
//       X2 = T + (1 + m) R X1,   R = [[1, rz, -ry], [-rz, 1, rx], [ry, -rx, 1]],
//   which is what PROJ's helmert applies without +exact, so parameters move between the two
//   programs unchanged.
// Residuals are always fitted - given, in metres; rms = sqrt(v'v / redundancy).
#pragma once

#include "core/outcome.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace helmert_calc {

// Seconds of arc in a radian: 180 * 3600 / pi.
inline constexpr double kSecondsPerRadian = 206264.80624709636;

struct Fault {
    enum class Kind {
        TooFewPoints,   // fewer switched-on common points than `needed`
        PointsCoincide, // the common points of one system all lie on one spot
        PointsInLine,   // the common points all lie on one straight line
        NotConverged,   // the iteration of the seven-parameter fit did not settle
        NotFinite,      // a value overflowed on the way (absurd coordinates)
        ParamMissing,   // a parameter file lacks `key`
        ParamNotNumber, // the value of `key` in a parameter file is not a number
    };
    Kind kind;
    int needed = 0;    // TooFewPoints: points the model needs
    std::string key{}; // ParamMissing, ParamNotNumber: the key as the file names it
};

// The message the window shows (UTF-8).
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// ------------------------------------------------------------------- plane, four parameters

struct Plane4 {
    double dx = 0, dy = 0;  // shift, m
    double rotationSec = 0; // rotation t, seconds of arc, counter-clockwise from x1 towards y1
    double scalePpm = 0;    // m, parts per million
};

// One common point: x, y (north, east, m) in the first and in the second system.
struct PlanePair {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    bool operator==(const PlanePair &) const = default;
};

struct PlaneFit {
    Plane4 params;
    // Fitted minus given for every common point, also those left out of the fit (m).
    std::vector<std::array<double, 2>> residuals;
    int used = 0;       // points in the fit
    int redundancy = 0; // 2 * used - 4
    double rms = 0;     // m; NaN when the redundancy is 0 (two points leave nothing to check)
};

// A point carried by the model, x then y.
std::array<double, 2> ApplyPlane4(const Plane4 &p, double x, double y);

// The least-squares fit from the points whose `use` is true (`use` as long as `points`, or
// empty for all). Refused below two points, when the points of either system coincide, and
// when three or more all lie on one line.
Outcome<PlaneFit> FitPlane4(const std::vector<PlanePair> &points, const std::vector<bool> &use);

// --------------------------------------------------------------- space, seven parameters

struct Bursa7 {
    double tx = 0, ty = 0, tz = 0;          // shifts, m
    double rxSec = 0, rySec = 0, rzSec = 0; // rotations, seconds of arc, coordinate frame
    double scalePpm = 0;                    // parts per million
};

// One common point: geocentric X, Y, Z (m) in the first and in the second system.
struct SpacePair {
    std::array<double, 3> p1{}, p2{};
    bool operator==(const SpacePair &) const = default;
};

struct SpaceFit {
    Bursa7 params;
    std::vector<std::array<double, 3>> residuals; // fitted - given, every point (m)
    int used = 0;
    int redundancy = 0; // 3 * used - 7
    double rms = 0;     // m
    int iterations = 0; // linearised solutions until the rotations settled
};

std::array<double, 3> ApplyBursa7(const Bursa7 &p, const std::array<double, 3> &X);

// The least-squares fit from three or more switched-on points, iterated on the linearised
// model until no rotation changes by 1e-6" or more. Refused when the points of either system
// coincide or lie on one line (a rotation about that line would be free).
Outcome<SpaceFit> FitBursa7(const std::vector<SpacePair> &points, const std::vector<bool> &use);

// ----------------------------------------------------------------------- parameter files

// `key=value` lines, full double precision (17 significant digits), LF ends:
// dx, dy, rotation_sec, scale_ppm (plane); tx, ty, tz, rx, ry, rz, scale_ppm (space); rms is
// written when the fit had a redundancy, as a record of it, and never read back.
std::string ParamsText(const Plane4 &p, double rms);
std::string ParamsText(const Bursa7 &p, double rms);

// Read from such a file: blank lines, lines starting with '#' and unknown keys are passed
// over; every key of the model must be there with a number.
Outcome<Plane4> ReadPlane4(std::string_view text);
Outcome<Bursa7> ReadBursa7(std::string_view text);

} // namespace helmert_calc
