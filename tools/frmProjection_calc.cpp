// frmProjection: Gauss-Krueger projection between geodetic B, L and plane x, y, and the zone
// changes built on it.
#include "tools/frmProjection_calc.h"

#include "core/angles.h"
#include "core/numbers.h"

#include <GeographicLib/TransverseMercator.hpp>

#include <cmath>
#include <limits>
#include <optional>

namespace frmProjection_calc {

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

double ToRadians(double degrees) { return (degrees * kPi) / 180; }
double ToDegrees(double radians) { return (radians * 180) / kPi; }

// The series are the practical Gauss-Krueger formulae of Chinese geodesy, nested in powers of
// cos^2 B so that each coefficient is a short polynomial worked out once per point (Kong
// Xiangyuan et al., Fundamentals of Geodesy, the Gauss projection's computing formulae for the
// Krassovsky and the IAG 1975 ellipsoids).

// Meridian arc per radian (the rectifying radius) of each series ellipsoid; the series take
// x / this as the first guess of the footpoint latitude.
constexpr double kArc54 = 6367558.4969;
constexpr double kArc80 = 6367452.1328;

// Radius of curvature in the prime vertical as a cubic in cos^2 B (Kong, Krassovsky and IAG
// 1975 ellipsoids): within 5 mm of a / sqrt(1 - e^2 sin^2 B), under 1e-9 of N.
double PrimeVerticalRadius54(double c2) {
    return 6399698.902 - (21562.267 - (108.973 - 0.612 * c2) * c2) * c2;
}
double PrimeVerticalRadius80(double c2) {
    return 6399596.652 - (21565.045 - (108.996 - 0.603 * c2) * c2) * c2;
}

// Both forward series share this shape; only the coefficients differ.
struct ForwardTerms {
    double N, a0, a3, a4, a5, a6;
};

PlaneXY ForwardSeries(double arc, const ForwardTerms &t, double B, double l) {
    const double s = std::sin(B);
    const double c = std::cos(B);
    const double l2 = l * l;
    const double x = arc * B - (t.a0 - (0.5 + (t.a4 + t.a6 * l2) * l2) * l2 * t.N) * s * c;
    const double y = (1 + (t.a3 + t.a5 * l2) * l2) * l * t.N * c;
    return {x, y};
}

// The terms of the inverse series at the footpoint latitude Bf, each ellipsoid's own; b6 is
// the constant of the Z^6 term of the latitude.
struct InverseTerms {
    double Nf, b2, b3, b4, b5, b6;
};

// The footpoint latitude: the meridian arc inverted by a series in cos^2 beta, beta = x / arc,
// its coefficients k0 ... k3 in units of 1e-10 rad.
double FootpointLatitude(double x, double arc, double k0, double k1, double k2, double k3) {
    const double beta = x / arc;
    const double cb = std::cos(beta);
    const double cb2 = cb * cb;
    return beta + (k0 + (k1 + (k2 + k3 * cb2) * cb2) * cb2) * 1e-10 * std::sin(beta) * cb;
}

// Both inverse series share this shape; only the terms differ. Z is y over the parallel's
// radius at the footpoint, the longitude difference to first order.
GeodeticBL InverseSeries(double Bf, const InverseTerms &t, double y, double lambda0) {
    const double sf = std::sin(Bf);
    const double cf = std::cos(Bf);
    const double Z = y / (t.Nf * cf);
    const double Z2 = Z * Z;
    const double b2 = t.b2 * sf * cf;
    const double B = Bf - (1 - (t.b4 - t.b6 * Z2) * Z2) * Z2 * b2;
    const double L = lambda0 + (1 - (t.b3 - t.b5 * Z2) * Z2) * Z;
    return {B, L};
}

// GeographicLib gives longitudes within -180 ... 180; the zone arithmetic wants the one
// nearest the central meridian, which may lie beyond 180 (zones 31 and up of 6 deg).
double NearMeridian(double lon, double lon0) { return lon0 + std::remainder(lon - lon0, 360.0); }

PlaneXY ExactForward(double a, double invF, double B, double L, double lambda0) {
    try {
        const GeographicLib::TransverseMercator tm(a, 1 / invF, 1);
        double east = 0;
        double north = 0;
        tm.Forward(ToDegrees(lambda0), ToDegrees(B), ToDegrees(L), east, north);
        return {north, east};
    } catch (const std::exception &) {
        return {kNaN, kNaN};
    }
}

GeodeticBL ExactInverse(double a, double invF, double x, double y, double lambda0) {
    try {
        const GeographicLib::TransverseMercator tm(a, 1 / invF, 1);
        const double lon0 = ToDegrees(lambda0);
        double lat = 0;
        double lon = 0;
        tm.Reverse(lon0, y, x, lat, lon);
        return {ToRadians(lat), ToRadians(NearMeridian(lon, lon0))};
    } catch (const std::exception &) {
        return {kNaN, kNaN};
    }
}

// A latitude in degrees the projection can take: finite and strictly between the poles, where
// the inverse series divides by cos B.
bool UsableLatitude(double degrees) { return std::isfinite(degrees) && std::fabs(degrees) < 90; }

// A zone the two-character prefix of Y can carry, as an int, or nullopt.
std::optional<int> TwoDigitZone(double zone) {
    if (!(zone >= 0 && zone <= 99))
        return std::nullopt;
    return static_cast<int>(zone);
}

// The X and Y texts of a point projected into zone n. The easting with its 500 km must stay
// within 0 ... 1000000 after rounding to the mask, or the Y text would name another zone.
Outcome<PlaneTexts> PlaneOf(const PlaneXY &p, int zone) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y))
        return Fault::Degenerate;
    const double easting = p.y + 500000;
    if (!(easting >= 0 && easting < 999999.99995))
        return Fault::NotWritableAsY;
    const double Y = p.y + static_cast<double>(zone * 1000000) + 500000;
    return PlaneTexts{core::FormatMask(p.x, kMaskX), core::FormatMask(Y, kMaskY), zone};
}

// The point of the X and Y texts, in zones of `width`, as B and L; also its central meridian.
struct PointFromPlane {
    GeodeticBL bl;
    double lambda0;
};

// The inverse series leaves a residual against the forward series (2e-5" of latitude, 0.7 mm,
// for the 1954 pair in mid-zone; 0.0001", 3 mm, for the 1980 pair). Shown as B and L it is below
// the last digit; carried into plane coordinates again it is not: a change to a zone with the
// same central meridian would move x by it, and every press of the zone buttons would add it
// once more. So a re-projection first takes the point the forward series puts at x, y: one
// correction by the series' own difference brings the residual to nanometres, the second makes
// sure of it.
GeodeticBL ExactlyInverted(const Ellipsoid &e, double x, double y, double lambda0) {
    const GeodeticBL first = Unproject(e, x, y, lambda0);
    GeodeticBL bl = first;
    for (int pass = 0; pass < 2; ++pass) {
        const PlaneXY p = Project(e, bl.B, bl.L, lambda0);
        const GeodeticBL back = Unproject(e, p.x, p.y, lambda0);
        bl.B += first.B - back.B;
        bl.L += first.L - back.L;
    }
    return bl;
}

enum class Inversion { SeriesAsIs, MatchingForward };

std::optional<PointFromPlane> ReadPlane(const Ellipsoid &e, int width, std::string_view X,
                                        std::string_view Y, Inversion how) {
    const double x = core::ParseNumber(X);
    const ZoneAndY zy = ReadYText(Y);
    const double lambda0 = ToRadians(CentralMeridian(zy.zone, width));
    const GeodeticBL bl = how == Inversion::SeriesAsIs ? Unproject(e, x, zy.y, lambda0)
                                                       : ExactlyInverted(e, x, zy.y, lambda0);
    if (!UsableLatitude(ToDegrees(bl.B)) || !std::isfinite(bl.L))
        return std::nullopt;
    return PointFromPlane{bl, lambda0};
}

// The point re-projected into the zone of `width` that holds `longitudeDegrees`.
Outcome<PlaneTexts> IntoZoneOf(const Ellipsoid &e, const GeodeticBL &bl, double longitudeDegrees,
                               int width) {
    const std::optional<int> zone = TwoDigitZone(ZoneOfLongitude(longitudeDegrees, width));
    if (!zone)
        return Fault::NotWritableAsY;
    const double lambda0 = ToRadians(CentralMeridian(*zone, width));
    return PlaneOf(Project(e, bl.B, bl.L, lambda0), *zone);
}

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::BadEllipsoid:
        return "自定义椭球参数有误：a 须为正数，alfa（扁率的倒数）须大于 1，请检查输入";
    case Fault::Degenerate:
        return "坐标无法投影：纬度须在 -90° 与 90° 之间，且数值不能过大，请检查输入";
    case Fault::NotWritableAsY:
        return "结果超出带号坐标的表示范围（两位带号 00～99，离中央子午线 500 km "
               "以内），请检查输入";
    }
    return "";
}

Outcome<Ellipsoid> ResolveEllipsoid(int index, std::string_view aText, std::string_view invFText) {
    if (index < 0 || index > 3)
        return Fault::BadEllipsoid;
    const auto which = static_cast<EllipsoidIndex>(index);
    if (which != EllipsoidIndex::Custom)
        return Ellipsoid{which, kEllipsoids[index].a, kEllipsoids[index].invF};
    const std::optional<double> a = core::ParseNumberStrict(aText);
    const std::optional<double> invF = core::ParseNumberStrict(invFText);
    if (!a || !invF || !std::isfinite(*a) || !std::isfinite(*invF) || !(*a > 0) || !(*invF > 1))
        return Fault::BadEllipsoid;
    return Ellipsoid{which, *a, *invF};
}

double ZoneOfLongitude(double degrees, int width) {
    if (width == 3)
        return std::floor((degrees + 1.5) / 3);
    return std::floor(degrees / 6) + 1;
}

double CentralMeridian(int zone, int width) {
    if (width == 3)
        return zone * 3.0;
    return zone * 6.0 - 3;
}

ZoneAndY ReadYText(std::string_view Y) {
    // Step over two UTF-8 characters: a continuation byte never starts one.
    std::size_t cut = 0;
    for (int chars = 0; chars < 2 && cut < Y.size(); ++chars) {
        ++cut;
        while (cut < Y.size() && (static_cast<unsigned char>(Y[cut]) & 0xC0) == 0x80)
            ++cut;
    }
    // Two characters read leniently hold at most "99" or "-9"; RoundInt cannot fail on them.
    const int zone = core::RoundInt(core::ParseNumber(Y.substr(0, cut))).value_or(0);
    return {zone, core::ParseNumber(Y.substr(cut)) - 500000};
}

PlaneXY Pro54(double B, double L, double lambda0) {
    const double c = std::cos(B);
    const double c2 = c * c;
    ForwardTerms t{};
    // Kong, forward formula, Krassovsky: under 1 mm in a 6 deg zone, 6 mm at 5 deg off meridian.
    t.N = PrimeVerticalRadius54(c2);
    t.a0 = 32140.404 - (135.3302 - (0.7092 - 0.004 * c2) * c2) * c2;
    t.a4 = (0.25 + 0.00252 * c2) * c2 - 0.04166;
    t.a6 = (0.166 * c2 - 0.084) * c2;
    t.a3 = (0.3333333 + 0.001123 * c2) * c2 - 0.1666667;
    t.a5 = 0.0083 - (0.1667 - (0.1968 + 0.004 * c2) * c2) * c2;
    return ForwardSeries(kArc54, t, B, L - lambda0);
}

PlaneXY Pro80(double B, double L, double lambda0) {
    const double c = std::cos(B);
    const double c2 = c * c;
    ForwardTerms t{};
    // Kong, forward formula, IAG 1975: under 1 mm in a 6 deg zone, 6 mm at 5 deg off meridian.
    t.N = PrimeVerticalRadius80(c2);
    t.a0 = 32144.5189 - (135.3646 - (0.7034 - 0.0041 * c2) * c2) * c2;
    t.a4 = (0.25 + 0.00253 * c2) * c2 - 0.04167;
    t.a6 = (0.167 * c2 - 0.083) * c2;
    t.a3 = (0.3333333 + 0.001123 * c2) * c2 - 0.1666667;
    t.a5 = 0.00878 - (0.1702 - 0.20382 * c2) * c2;
    return ForwardSeries(kArc80, t, B, L - lambda0);
}

GeodeticBL ConPro54(double x, double y, double lambda0) {
    // Kong, footpoint latitude, Krassovsky: within 0.00001" of the latitude of meridian arc x.
    const double Bf = FootpointLatitude(x, kArc54, 50221746, 293622, 2350, 22);
    const double cf = std::cos(Bf);
    const double c2 = cf * cf;
    InverseTerms t{};
    // Kong, inverse formula, Krassovsky: back on the forward series' point to 0.0002" in a zone.
    t.Nf = PrimeVerticalRadius54(c2);
    t.b2 = 0.5 + 0.003369 * c2;
    t.b3 = 0.333333 - (0.166667 - 0.001123 * c2) * c2;
    t.b4 = 0.25 + (0.16161 + 0.00562 * c2) * c2;
    t.b5 = 0.2 - (0.1667 - 0.0088 * c2) * c2;
    t.b6 = 0.12;
    return InverseSeries(Bf, t, y, lambda0);
}

GeodeticBL ConPro80(double x, double y, double lambda0) {
    // Kong, footpoint latitude, IAG 1975: within 0.0002" of the latitude of meridian arc x.
    const double Bf = FootpointLatitude(x, kArc80, 50228976, 293697, 2383, 22);
    const double cf = std::cos(Bf);
    const double c2 = cf * cf;
    InverseTerms t{};
    // Kong, inverse formula, IAG 1975: back on the forward series' point to 0.0002" in a zone.
    t.Nf = PrimeVerticalRadius80(c2);
    t.b2 = 0.5 + 0.00336975 * c2;
    t.b3 = 0.333333 - (0.166667 - 0.001123 * c2) * c2;
    t.b4 = 0.25 + (0.161612 + 0.005617 * c2) * c2;
    t.b5 = 0.2 - (0.16667 - 0.00878 * c2) * c2;
    t.b6 = 0.147;
    return InverseSeries(Bf, t, y, lambda0);
}

PlaneXY Project(const Ellipsoid &e, double B, double L, double lambda0) {
    switch (e.index) {
    case EllipsoidIndex::Beijing1954:
        return Pro54(B, L, lambda0);
    case EllipsoidIndex::Xian1980:
        return Pro80(B, L, lambda0);
    default:
        return ExactForward(e.a, e.invF, B, L, lambda0);
    }
}

GeodeticBL Unproject(const Ellipsoid &e, double x, double y, double lambda0) {
    switch (e.index) {
    case EllipsoidIndex::Beijing1954:
        return ConPro54(x, y, lambda0);
    case EllipsoidIndex::Xian1980:
        return ConPro80(x, y, lambda0);
    default:
        return ExactInverse(e.a, e.invF, x, y, lambda0);
    }
}

std::string PackedText(double radians) {
    const double degrees = ToDegrees(radians);
    // Count in units of 0.0001" so the rounding and the carries into minutes and degrees are
    // exact integer steps (exact in a double up to 2^53 units, some 250 million degrees).
    constexpr double kUnitsPerDegree = 3600.0 * 10000;
    constexpr double kUnitsPerMinute = 60.0 * 10000;
    const double units = std::round(std::fabs(degrees) * kUnitsPerDegree);
    const double d = std::floor(units / kUnitsPerDegree);
    const double rest = units - d * kUnitsPerDegree;
    const double m = std::floor(rest / kUnitsPerMinute);
    const double s = rest - m * kUnitsPerMinute;
    const double packed = (d + m / 100) + s / 1e8;
    return core::FormatMask(degrees < 0 ? -packed : packed, kMaskBL);
}

Outcome<PlaneTexts> Forward(const Ellipsoid &e, int width, std::string_view B, std::string_view L) {
    const double Bdeg = core::DEG(core::ParseNumber(B));
    const double Ldeg = core::DEG(core::ParseNumber(L));
    if (!std::isfinite(Ldeg) || !UsableLatitude(Bdeg))
        return Fault::Degenerate;
    return IntoZoneOf(e, {ToRadians(Bdeg), ToRadians(Ldeg)}, Ldeg, width);
}

Outcome<GeodeticTexts> Inverse(const Ellipsoid &e, int width, std::string_view X,
                               std::string_view Y) {
    const std::optional<PointFromPlane> p = ReadPlane(e, width, X, Y, Inversion::SeriesAsIs);
    if (!p)
        return Fault::Degenerate;
    return GeodeticTexts{PackedText(p->bl.B), PackedText(p->bl.L)};
}

Outcome<PlaneTexts> ChangeWidth(const Ellipsoid &e, int width, std::string_view X,
                                std::string_view Y) {
    const std::optional<PointFromPlane> p = ReadPlane(e, width, X, Y, Inversion::MatchingForward);
    if (!p)
        return Fault::Degenerate;
    return IntoZoneOf(e, p->bl, ToDegrees(p->bl.L), width == 6 ? 3 : 6);
}

Outcome<PlaneTexts> NeighbourZone(const Ellipsoid &e, int width, std::string_view X,
                                  std::string_view Y) {
    const std::optional<PointFromPlane> p = ReadPlane(e, width, X, Y, Inversion::MatchingForward);
    if (!p)
        return Fault::Degenerate;
    // East or west is the sign of the longitude difference in radians, as the series gave
    // it: a point on the central meridian (y = 0) has L equal to it exactly and goes west,
    // where a comparison in degrees would hang on the last bit of a conversion.
    const double longitude = ToDegrees(p->bl.L);
    const double target = p->bl.L > p->lambda0 ? longitude + width : longitude - width;
    return IntoZoneOf(e, p->bl, target, width);
}

} // namespace frmProjection_calc
