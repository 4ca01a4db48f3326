// zhqx: stake-out of a curve with two clothoid transition spirals, the arithmetic behind the
// window. Texts of the boxes in, the texts of the table rows out; no Qt.
#pragma once

#include "core/outcome.h"
#include "core/progress.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zhqx_calc {

// This window's π, as its tables have always been computed with it.
inline constexpr double kPi = 3.141592654;

// More rows than this would take minutes and gigabytes; such a spacing is a typing error.
inline constexpr long kMaxStakes = 1000000;

// Chainages closer than this (metres) count as equal where the stake loop meets its end.
inline constexpr double kChainageTolerance = 1e-6;

// The texts of the boxes Text1 ... Text11, in that order.
struct CurveTexts {
    std::string_view JD;     // chainage of the intersection point JD (m)
    std::string_view XJD;    // X of JD (m)
    std::string_view YJD;    // Y of JD (m)
    std::string_view R;      // radius of the arc (m)
    std::string_view A0;     // azimuth of the entry tangent ZH-JD, packed d.mmss
    std::string_view alpha;  // deflection at JD, packed d.mmss
    std::string_view L0;     // length of each transition spiral (m)
    std::string_view h;      // turn: -1 to the left, +1 to the right
    std::string_view offset; // distance of the side stakes from the centre line (m)
    std::string_view s;      // spacing of the stakes (m)
    std::string_view start;  // chainage of the first stake (m); optional, empty or 0 for ZH
};

// The inputs as numbers, angles in decimal degrees.
struct Inputs {
    double JD = 0, XJD = 0, YJD = 0, R = 0, A0 = 0, alpha = 0, L0 = 0, h = 0, offset = 0, s = 0;
    double start = 0;
};

// The curve's elements: m shifts the tangent point back along the tangent, p the arc towards
// the centre; the main points ZH, HY, YH, HZ are chainages; (XZH, YZH) and (XHZ, YHZ) the
// ends of the two spirals on the tangents.
struct Curve {
    Inputs in;
    double m = 0, p = 0, L = 0, T = 0;
    double ZH = 0, HY = 0, YH = 0, HZ = 0;
    double XZH = 0, YZH = 0, XHZ = 0, YHZ = 0;
};

Curve CurveElements(const Inputs &in);

// A stake: its chainage, its centre-line point and the direction of the curve there
// (azimuth in degrees).
struct Stake {
    double c = 0;
    double X = 0, Y = 0;
    double tau = 0;
};

// The centre-line point at chainage c, on whichever of the five pieces (entry tangent, entry
// spiral, arc, exit spiral, exit tangent) c falls; a main point belongs to the piece before it.
Stake StakeAt(const Curve &curve, double c);

// The spiral's offsets at l metres from its tangent point: along the tangent and square to it,
// by the clothoid's series (three terms each), and the spiral angle in degrees. For spirals up
// to L0 = R/2 the series are off by less than 3e-8·L0 along and 1e-9·L0 across the tangent at
// the spiral's end (5 µm for a 200 m spiral), see SpiralAt.
struct SpiralPoint {
    double x = 0, y = 0, theta = 0;
};
SpiralPoint SpiralAt(double l, double R, double L0);

// Why a table could not be made.
enum class Fault {
    Incomplete, // one of the first ten boxes is empty
    BadSpacing, // not positive
    TooManyStakes,
    NoSpiral, // L0 = 0
    ZeroRadius,
    HalfTurn, // deflection of 180°
    ArcShorterThanSpirals,
    NotFinite,
    Cancelled, // the user cancelled the table (no message)
};

// The message the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// Shown before the table (or before the fault that stops it) when the first stake lies beyond
// the curve's end.
inline constexpr std::string_view kStartBeyondCurve = "起始桩号超出该曲线";

// The curve worked out from the boxes and where its stakes begin: everything the table is
// made from, and what the window has to say before it.
struct Plan {
    Curve curve;
    double first = 0;              // chainage of the first stake
    bool startBeyondCurve = false; // the first stake asked for lay past HZ and was moved to ZH
};

// The boxes read and checked, the curve's elements and the first stake.
Outcome<Plan> PlanStakes(const CurveTexts &texts);

using Row = std::array<std::string, 7>;

struct Table {
    bool startBeyondCurve = false; // as in the plan the table was made from
    std::vector<Row> rows;         // grid rows 2, 3, ...
};

// The rows of the stake-out table: chainage, centre X, Y, left X, Y, right X, Y, each written
// as its number with a leading blank where no minus sign stands, coordinates to the millimetre.
// `progress`, when given, hears how far the table has come and may cancel it.
Outcome<Table> StakeTable(const Plan &plan, core::Progress *progress = nullptr);

// PlanStakes and StakeTable in one.
Outcome<Table> Compute(const CurveTexts &texts);

// The text of a cell: the value's number text with one leading blank unless it is negative.
std::string CellText(double v);

} // namespace zhqx_calc
