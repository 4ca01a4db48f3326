// angles: packed d.mmss angles, degree trigonometry and directions from coordinates.
// The tools pass angles to and from surveyors in d.mmss; everything here speaks that form.
//
// Conventions: a packed angle d.mmss is one decimal number whose integer part is whole
// degrees, whose first two decimals are minutes, the next two whole seconds and any further
// decimals fractions of a second (30.15305 is 30 deg 15' 30.5"); a negative packed angle is a
// negative angle of the same magnitude; minutes and seconds are not range-checked (30.75 is
// 30 deg + 75'). X is north, Y east, azimuths run clockwise from north, and coordinate
// differences go from the first point to the second (dX = X2 - X1, dY = Y2 - Y1).
//
// Each window carried its own copy of these helpers with its own literal for pi, and the
// results show that literal in their ninth or tenth decimal. A helper whose copies differed
// only in pi takes pi as an argument; every other helper had one pi, named below. The order
// of operations follows the old copies exactly, since it shows in the last digit.
#pragma once

namespace core {

// pi of the degree trigonometry (SinDeg, CosDeg, TanDeg), of RadToPacked and of AzimuthDeg.
inline constexpr double kPiDegreeHelpers = 3.141592654;
// pi of CA_ST.
inline constexpr double kPiCA_ST = 3.1415926;
// pi of ArcCos (and so of GetInnerAngle).
inline constexpr double kPiArcCos = 3.141592653589;

// Whole degrees, whole minutes and seconds of a packed angle.
struct Dms {
    double D;
    double M;
    double S;
};

// Splits a packed angle by its decimal digits rather than by arithmetic, so that 30.1530
// (binary 30.15299999...) gives 30 deg 15' 30" and not 29.99999".
// The value is written with 15 significant digits in plain decimal (any magnitude; digits
// beyond the 15th are zeros). The digits before the point are D; the digits after it,
// padded with zeros to at least four, give M from the first two (0 ... 99) and S from the
// rest read with a point after the second of them (0 <= S < 100, exact to the 15 digits).
// 30.15 -> (30, 15, 0); 30.153 -> (30, 15, 30); 30.15305 -> (30, 15, 30.5); 0.5 -> (0, 50, 0).
// Meant for a >= 0; the sign of a is ignored. A non-finite a gives (|a|, 0, 0).
Dms SplitDms(double a);

// Packed angle to decimal degrees: sign(x) * ((D + M / 60) + S / 3600) of SplitDms(|x|).
// DEG(30.15) is exactly 30.25; DEG(-3.1210) is -3.2027777...; DEG(0) is 0.
// Non-finite in, non-finite out.
double DEG(double packed);

// Decimal degrees to packed angle, to the nearest whole second (halves up, then carried
// into minutes and degrees): DMS(30.5) is 30.3, DMS(44.99999999412) is 45 (the azimuth of a
// 45 deg line as AzimuthDeg computes it), DMS(359.99999) is 360 -- not wrapped to 0, since
// callers print it as the direction they computed. Symmetric in sign: DMS(-x) = -DMS(x).
// The seconds and minutes are built as d + m / 100 + r / 10000, so the result is the double
// of that sum, not necessarily the one nearest the decimal text (NumberText shows it right).
// Infinite or NaN input gives NaN.
double DMS(double degrees);

// Packed angle to decimal degrees keeping whole seconds only: (D + M / 60) + floor(S) / 3600,
// so 30.15305 gives the degrees of 30 deg 15' 30". Callers pass angles >= 0; a negative angle
// gives the negative of its magnitude's result, as DEG does.
double DmsToDegTrunc(double packed);

// Radians to packed angle, to the nearest whole second carried as in DMS, with pi taken as
// kPiDegreeHelpers. Callers pass 0 ... pi; a negative angle gives the negative of its
// magnitude's result (a floor on negative degrees would give nonsense such as -31.3 for -30.5
// deg).
double RadToPacked(double radians);

// Packed angle to radians in single precision (about 7 significant digits), with the
// caller's pi: (((D + M / 60) + RoundInt(S) / 3600) * pi) / 180, where D, M and S carry the
// sign of x and the seconds are rounded to whole seconds, halves to even (30.00305 uses 30",
// 30.00315 uses 32"). Computed in double, rounded to float once at the end.
// Non-finite in, non-finite out.
float DoToHu(double packed, double pi);

// Radians to packed angle in single precision, with the caller's pi: the degrees are
// truncated to whole degrees and minutes, the seconds rounded to the nearest whole second
// (halves up) and carried into minutes and degrees, and d + m / 100 + s / 10000 is rounded
// to float once at the end. Symmetric in sign: HuToDo(-r) = -HuToDo(r). Rounding the seconds
// of a negative angle by adding 0.5 and truncating would move about half of all negative
// angles (a negative meridian convergence, say) by one second, so the magnitude is converted
// and the sign put back. Non-finite in, non-finite out.
float HuToDo(double radians, double pi);

// Sine, cosine and tangent of an angle in decimal degrees, converted as (x * pi) / 180 with
// pi = kPiDegreeHelpers. Because that pi is 3.141592654, not the double nearest pi,
// SinDeg(30) is 0.5 + 5.9e-11 rather than 0.5, and TanDeg(90) is finite (about -4.9e9).
double SinDeg(double deg);
double CosDeg(double deg);
double TanDeg(double deg);

// Arc sine in radians as arctan(x / sqrt((-x) * x + 1)). Domain -1 < x < 1; x = +-1 gives
// +-pi/2 (the arctangent of an infinite quotient), |x| > 1 gives NaN, which the calling
// window reports.
double ArcSin(double x);

// Arc cosine in radians, 0 ... kPiArcCos: x = 0 gives kPiArcCos / 2, x = -1 gives kPiArcCos,
// x > 0 gives arctan(sqrt((1 / x)^2 - 1)) (so x = 1 gives 0), and other x give
// kPiArcCos - arctan(sqrt((1 / x)^2 - 1)). The ends use the literal, the interior the library
// arctangent; as the arc cosine is steep at -1, ArcCos(-1) and ArcCos of the next double above
// -1 differ by 2.1e-8. |x| > 1 (for instance a cosine
// of 1.0000000000000002 from a degenerate triangle) gives NaN, which the calling window reports.
double ArcCos(double x);

// Azimuth in degrees, in [0, 360) but for the rounding edge below, of the direction with coordinate
// differences dX, dY, with pi = kPiDegreeHelpers: (arctan(dY / dX) / pi) * 180, plus 180 when dX <
// 0, and brought into [0, 360) otherwise. dX = 0 exactly gives 90 for dY > 0, 270 for dY < 0 and 0
// for dY = 0 (two coincident points). The literal pi shows in the ninth decimal: AzimuthDeg(100,
// 100) is 44.99999999412..., AzimuthDeg(1, -1) is 315.0000000059... One rounding edge: a direction
// less than about 3e-14 deg west of north becomes t + 360 = 360.0 exactly (AzimuthDeg(1, -1e-20) is
// 360), the same direction written as the full circle, as DMS also writes 359.99999 deg; no caller
// is misled by it, so it is kept.
double AzimuthDeg(double dX, double dY);

// Direction in degrees from point 1 to point 2 with pi = kPiCA_ST, not brought into
// [0, 360): the result lies in [-90, 270). dX = 0 exactly gives sign(dY) * 90 (-90, 0 or 90).
double CA_ST(double X1, double Y1, double X2, double Y2);

// Direction in radians, in [0, 2 pi), from point 1 to point 2, with the caller's pi. When
// |dX| < 1e-6 the direction is taken as pi / 2 for dY > 0 and as (pi * 3) / 2 otherwise,
// also for two identical points. Else t = arctan(dY / dX), giving pi + t for dX < 0,
// pi * 2 + t for dY < 0 and t otherwise (which rounds to pi * 2 itself for a direction less
// than about 4e-16 rad west of north, the same edge as AzimuthDeg's).
double DirectAB(double X1, double Y1, double X2, double Y2, double pi);

// The inner angles, in radians, of the triangle ABC at A, B and C.
struct InnerAngles {
    double A;
    double B;
    double C;
};

// The inner angles by the cosine rule through ArcCos, from the side lengths a = |BC|,
// b = |AC|, c = |AB| (each sqrt(dX * dX + dY * dY), squared again for the rule). Coincident
// corners give NaN (0 / 0), and so may three collinear corners, whose cosine can round past
// +-1; the calling window reports a non-finite angle.
InnerAngles GetInnerAngle(double XA, double YA, double XB, double YB, double XC, double YC);

} // namespace core
