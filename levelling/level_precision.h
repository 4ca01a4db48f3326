// level_precision: the precision of an adjusted levelling network and its misclosures against
// the class limit: unit-weight error, point standard deviations, residuals with their
// standardized values and redundancy numbers, the misclosures of routes between known points
// and of a basis of loops, M_W and M_Δ. The block of the report that follows the adjustment.
#pragma once

#include "levelling/level_class.h"
#include "levelling/shui_calc.h"

#include <string>
#include <vector>

namespace level_precision {

// What the distance column holds. Weights are p = 1/L with L in km either way, so m0 is the
// standard error of 1 km of levelling.
enum class DistanceUnit { Metres, Kilometres };

// "米" or "千米".
std::string UnitName(DistanceUnit unit);

struct ObservationFigures {
    double v = 0;            // residual, mm
    double sigmaV = 0;       // its standard deviation, mm (0 when r = 0)
    double standardized = 0; // v / sigmaV (0 when sigmaV is 0)
    double redundancy = 0;   // redundancy number p·Qvv, 0 ... 1
    bool suspect = false;    // |v|/σv > 3 and redundancy number > 0.1: "可能粗差"
};

// A misclosure: a route from one known point to another (or back to the same one), or a loop.
struct Closure {
    bool route = false;
    std::vector<int> points;       // point numbers along it; a loop's first point is not repeated
    std::vector<int> observations; // observation numbers along it
    double w = 0;                  // mm: Σdh (+ H(start) − H(end) on a route)
    double lengthKm = 0;           // km
    double limit = 0;              // mm, from the class
    bool Over() const;
};

struct Precision {
    DistanceUnit unit = DistanceUnit::Metres;
    level_class::ClassLimits limits;
    int n = 0, t = 0, r = 0;
    double m0 = 0;             // mm per √km; meaningful when r > 0
    std::vector<double> sigma; // mm, unknown k = 1..t (element 0 unused); 0 when r = 0
    std::vector<ObservationFigures> observations; // j = 1..n (element 0 unused)
    std::vector<Closure> closures;                // r of them for a network tied to known heights
    double mW = 0;     // mm per √km, over the closures; meaningful when N > 0
    int pairs = 0;     // forward/back pairs of one section
    double mDelta = 0; // mm per √km; meaningful when pairs > 0
};

// The misclosures: one per observation that closes a ring of the network as it is read in
// observation order, around the shortest ring it closes (known points counting as tied to one
// another, so a ring through two of them is a route between them). The rings are independent,
// n − t of them for a network whose every point is tied to a known height, and short where the
// network is meshed: a surveyor can find each on the plan. `net` holds known heights and the
// observations (the unknown heights are not used).
std::vector<Closure> Closures(const shui_calc::LevellingNetwork &net, DistanceUnit unit,
                              const level_class::ClassLimits &limits);

// The figures of an adjustment: `net` after shui_calc::Adjust, `detail` as it filled it.
Precision Evaluate(const shui_calc::LevellingNetwork &net,
                   const shui_calc::AdjustmentDetail &detail, DistanceUnit unit,
                   const level_class::ClassLimits &limits);

// The report block, each line ended by CR LF, and a blank line after it.
std::string Report(const shui_calc::LevellingNetwork &net, const Precision &precision);

} // namespace level_precision
