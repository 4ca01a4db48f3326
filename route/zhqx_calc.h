// zhqx: stake-out of a curve with two clothoid transition spirals, the arithmetic behind the
// window. Texts of the boxes in, the texts of the table rows out; no Qt.
#pragma once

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

// Texts of Text1 ... Text11: JD chainage, JD X, JD Y, R, azimuth ZH-JD (d.mmss), deflection
// (d.mmss), spiral length L0, turn (-1 left, +1 right), side offset, spacing, optional first
// stake.
using Boxes = std::array<std::string_view, 11>;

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
// by the clothoid's series (three terms each), and the spiral angle in degrees.
struct SpiralPoint {
    double x = 0, y = 0, theta = 0;
};
SpiralPoint SpiralAt(double l, double R, double L0);

enum class Outcome {
    Table,
    Incomplete, // one of the first ten boxes is empty
    BadSpacing, // not positive
    TooManyStakes,
    NoSpiral, // L0 = 0
    ZeroRadius,
    HalfTurn, // deflection of 180°
    ArcShorterThanSpirals,
    NotFinite,
};

// The message the window shows for an outcome other than Table (UTF-8).
std::string_view MessageOf(Outcome outcome);

// Shown before the table when the first stake lies beyond the curve's end.
inline constexpr std::string_view kStartBeyondCurve = "起始桩号超出该曲线";

using Row = std::array<std::string, 7>;

struct Table {
    Outcome outcome = Outcome::Table;
    bool startBeyondCurve = false; // the first stake was moved back to ZH
    std::vector<Row> rows;         // grid rows 2, 3, ...; empty unless outcome is Table
};

// The rows of the stake-out table: chainage, centre X, Y, left X, Y, right X, Y, each written
// as its number with a leading blank where no minus sign stands, coordinates to the millimetre.
Table Compute(const Boxes &boxes);

// The text of a cell: the value's number text with one leading blank unless it is negative.
std::string CellText(double v);

} // namespace zhqx_calc
