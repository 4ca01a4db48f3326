// frmProjection: Gauss-Krueger projection between geodetic B, L and plane x, y, with changes
// between 6 deg and 3 deg zones and into the neighbouring zone. The arithmetic behind the window.
//
// Units: angles inside are radians, converted with this window's pi; B and L in the boxes are
// packed d.mmss; x (north) and y (east) are metres, y here without false easting and zone prefix.
// The Y text of the window is the two-digit zone number followed by y + 500000.
//
// The Beijing 1954 (Krassovsky) and Xi'an 1980 (IAG 1975) ellipsoids use the classical series
// in cos^2 B and the longitude difference, with the coefficients fixed per ellipsoid; within a
// zone they agree with the exact transverse Mercator to under 1 mm (at 5 deg from the central
// meridian 6 mm on the equator, under 4 mm from 25 deg N). Any other ellipsoid goes through
// GeographicLib's transverse Mercator (Krueger's series to sixth order, within 5 nm of the exact
// projection up to 3900 km from the central meridian), so a CGCS2000 user can type its a and 1/f.
// Scale on the central meridian is 1.
#pragma once

#include "core/outcome.h"

#include <string>
#include <string_view>

namespace frmProjection_calc {

// This window's pi.
inline constexpr double kPi = 3.14159265358979;

// x and Y are shown to 0.1 mm, B and L as d.mmss to 0.0001". Y always shows eight integer
// digits, so that zones 1 ... 9 keep the two-character zone prefix ("05500000.0000") that the
// window reads back; from zone 10 on the mask writes what "0.0000" would.
inline constexpr std::string_view kMaskX = "0.0000";
inline constexpr std::string_view kMaskY = "00000000.0000";
inline constexpr std::string_view kMaskBL = "0.00000000";

// The items of the ellipsoid list, in list order.
enum class EllipsoidIndex { Beijing1954 = 0, Xian1980 = 1, WGS1984 = 2, Custom = 3 };

struct EllipsoidItem {
    std::string_view name; // the list text
    double a;              // semi-major axis, m (what the window shows; Custom: unused)
    double invF;           // inverse flattening (likewise)
};

inline constexpr EllipsoidItem kEllipsoids[] = {
    {"北京1954参考椭球", 6378245, 298.3},
    {"西安1980参考椭球", 6378140, 298.257},
    {"WGS1984参考椭球", 6378137, 298.2572235635},
    {"自定义参考椭球", 0, 0},
};

// The ellipsoid a command computes on. The two series ellipsoids carry their constants in
// their coefficients; for the others a and invF are what the transverse Mercator uses.
struct Ellipsoid {
    EllipsoidIndex index;
    double a;
    double invF;
};

// Why a command stopped without writing its boxes.
enum class Fault {
    BadEllipsoid,   // custom a or 1/f unusable, or no such list item
    Degenerate,     // a latitude at or beyond a pole, or a non-finite value on the way
    NotWritableAsY, // zone outside 00 ... 99 or y beyond +-500 km: no two-digit Y text holds it
};

// The message the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The ellipsoid of list item `index` (0 ... 3). For the custom item, a and 1/f are read
// strictly from the two texts (blanks around them allowed); BadEllipsoid unless a is a finite
// positive number and 1/f a finite number greater than 1 (a flattening between 0 and 1).
// The other items ignore the texts.
Outcome<Ellipsoid> ResolveEllipsoid(int index, std::string_view aText, std::string_view invFText);

// ------------------------------------------------------------------------------- zones

// Zone number of a longitude in decimal degrees, for zone width 6 or 3: 6 deg zone n spans
// 6n - 6 ... 6n (n = floor(L / 6) + 1); 3 deg zone n spans 3n - 1.5 ... 3n + 1.5
// (n = floor((L + 1.5) / 3)). A boundary belongs to the eastern zone: 114 is 6 deg zone 20 and
// 3 deg zone 38. Returned as a double so that any finite longitude gives a defined value.
double ZoneOfLongitude(double degrees, int width);

// Central meridian of zone n in decimal degrees: 6n - 3 for 6 deg zones, 3n for 3 deg zones.
double CentralMeridian(int zone, int width);

// The zone number and y (false easting removed) read from a Y text: the zone is the first two
// characters, the rest is y + 500000. Both parts are read leniently, so a text without the
// two-digit prefix gives whatever the two-character rule yields ("5500000" is zone 55 and
// y = -500000). Characters, not bytes: a stray Chinese character counts as one.
struct ZoneAndY {
    int zone;
    double y;
};
ZoneAndY ReadYText(std::string_view Y);

// ------------------------------------------------------------------- projection series

struct PlaneXY {
    double x; // north, m
    double y; // east of the central meridian, m
};

struct GeodeticBL {
    double B; // radians
    double L; // radians
};

// Forward series, B, L and the central meridian lambda0 in radians.
PlaneXY Pro54(double B, double L, double lambda0);
PlaneXY Pro80(double B, double L, double lambda0);

// Inverse series; lambda0 in radians. ConPro80 takes its footpoint latitude from the 1980
// ellipsoid's own meridian series (taking the Krassovsky one would put the inverse up to
// 0.075" off); forward and inverse then agree to 0.0002" within a zone.
GeodeticBL ConPro54(double x, double y, double lambda0);
GeodeticBL ConPro80(double x, double y, double lambda0);

// Forward and inverse on any ellipsoid: the series for the two series ellipsoids, the
// transverse Mercator for the rest. Non-finite values come back for input the projection
// cannot take.
PlaneXY Project(const Ellipsoid &e, double B, double L, double lambda0);
GeodeticBL Unproject(const Ellipsoid &e, double x, double y, double lambda0);

// ----------------------------------------------------------------------- texts

// Radians to packed d.mmss text through kMaskBL, the seconds rounded to four decimals (halves
// away from zero) and carried into minutes and degrees: 59.99996" becomes the next minute.
// The sign is that of the angle; an angle that rounds to zero has none.
std::string PackedText(double radians);

struct PlaneTexts {
    std::string X;
    std::string Y;
    int zone;
};

struct GeodeticTexts {
    std::string B;
    std::string L;
};

// "BL->xy": packed B and L texts to the X and Y texts, in the zone of L of the given width.
Outcome<PlaneTexts> Forward(const Ellipsoid &e, int width, std::string_view B, std::string_view L);

// "xy->BL": X and Y texts (zone in the Y text, zones of the given width) to B and L texts.
Outcome<GeodeticTexts> Inverse(const Ellipsoid &e, int width, std::string_view X,
                               std::string_view Y);

// " 6°->3°" / " 3°->6°": the point of X and Y (zones of width `width`) re-projected into the
// zone of the other width that holds it.
Outcome<PlaneTexts> ChangeWidth(const Ellipsoid &e, int width, std::string_view X,
                                std::string_view Y);

// "临带换算": the point of X and Y re-projected into the neighbouring zone of the same width,
// the eastern one when the point lies east of its central meridian, the western otherwise.
Outcome<PlaneTexts> NeighbourZone(const Ellipsoid &e, int width, std::string_view X,
                                  std::string_view Y);

} // namespace frmProjection_calc
