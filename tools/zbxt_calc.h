// zbxt: coordinate systems, the arithmetic behind the window and the gauss job: Gauss-Krueger
// (transverse Mercator) projection of point lists on CGCS2000 and the other ellipsoids, with
// meridian convergence, point scale and length deformation; geocentric conversions. No Qt.
//
// The projection is GeographicLib's TransverseMercator (Krueger's series to sixth order, good
// to 5 nm within 3900 km of the central meridian), so a city's own meridian and a projection
// surface at another height (k0) are as exact as the standard zones.
#pragma once

#include "core/outcome.h"
#include "tools/helmert_calc.h"

#include <GeographicLib/TransverseMercator.hpp>

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zbxt_calc {

inline constexpr double kPi = 3.14159265358979323846;

struct Fault {
    enum class Kind {
        BoxNotNumber,            // box `label` holds no number, or only partly one
        BoxNotDms,               // box `label` is not a ddd.mmss angle (minutes or seconds >= 60)
        BadEllipsoid,            // a or 1/f unusable
        BadK0,                   // k0 not above 0
        PrefixWithTypedMeridian, // a zone number before y asked for with a typed meridian
        FieldMissing,            // line `line` lacks field `column` (from 1)
        FieldNotNumber,          // field `column` of line `line` is not a number
        FieldNotDms,             // field `column` of line `line` is not a ddd.mmss angle
        LatitudeOutOfRange,      // |B| > 90 on line `line`
        FarFromMeridian,         // the point lies more than 30 deg (or 3300 km) off the meridian
        NoZoneInY,               // zones by width, inverse, but y carries no zone number
        EmptyList,               // no point in the list
        NotFinite,               // a value overflowed on the way
    };
    Kind kind;
    std::string label{}; // the box's label, as the window shows it
    long line = 0;       // from 1, as an editor counts; 0 when the fault is not a list's
    int column = 0;
};

// The message the window shows (UTF-8): "“k0”中不是数字，请检查", "第 3 行：纬度超出 ±90°".
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// ---------------------------------------------------------------------------- ellipsoids

struct Ellipsoid {
    double a = 0;    // semi-major axis, m
    double invF = 0; // inverse flattening 1/f
};

// In the order of the window's list; Custom takes a and 1/f as typed.
enum class EllipsoidChoice { Cgcs2000, Wgs84, Krassovsky, Iag75, Custom };

struct EllipsoidItem {
    const char *caption;
    const char *cliName;
    Ellipsoid ellipsoid;
};

inline constexpr EllipsoidItem kEllipsoids[] = {
    {"CGCS2000", "cgcs2000", {6378137, 298.257222101}},
    {"WGS84", "wgs84", {6378137, 298.257223563}},
    {"北京54（克拉索夫斯基）", "krassovsky", {6378245, 298.3}},
    {"西安80（IAG-75）", "iag75", {6378140, 298.257}},
    {"自定义", "", {0, 0}},
};

// a and 1/f usable for geodesy: a from 6,000 to 7,000 km, 1/f from 150 to 1000.
std::optional<Fault> CheckEllipsoid(const Ellipsoid &e);

// ------------------------------------------------------------------------- angle texts

enum class AngleFormat { Degrees, Dms };

// ddd.mmss to decimal degrees, read from the digits so that 31.04416832 is exactly
// 31 deg 04' 41.6832": the two digits after the point are minutes, the next two seconds, the
// rest fractions of a second; missing digits are zeros ("31.4" is 31 deg 40'). Nothing for a
// text that is not a plain decimal number or whose minutes or seconds are 60 or more.
// Full-width digits read as ASCII.
std::optional<double> DmsToDegrees(std::string_view text);

// Decimal degrees as ddd.mmss with `secondDecimals` decimals of the second, rounded once on the
// whole angle (so 59.99996" never shows as 60"): 31.078246733 with 4 gives "31.04416832".
std::string DegreesToDms(double degrees, int secondDecimals);

// A number in plain notation with `decimals` decimals; a value that rounds to zero has no sign.
std::string FixedText(double v, int decimals);

// An angle text read in `format`: degrees, or ddd.mmss through DmsToDegrees.
std::optional<double> ReadAngle(std::string_view text, AngleFormat format);

// An angle shown in `format`: degrees with decimals + 5 decimals, or ddd.mmss with `decimals`
// decimals of the second (4: ddd.mmssssss).
std::string AngleText(double degrees, AngleFormat format, int decimals);

// ------------------------------------------------------------------------------ zones

// Where the central meridian comes from: typed, or each point's own zone.
enum class MeridianRule { Typed, Zone3, Zone6 };

// The zone of a longitude (deg): 3 deg zones n = floor((L + 1.5) / 3), meridian 3n; 6 deg zones
// n = floor(L / 6) + 1, meridian 6n - 3. A longitude on a boundary belongs to the eastern zone.
int ZoneOf(double L, MeridianRule rule);
double ZoneMeridian(int zone, MeridianRule rule);

// ------------------------------------------------------------------------- projection

struct ProjectionSetup {
    Ellipsoid ellipsoid;
    MeridianRule rule = MeridianRule::Zone3;
    double centralMeridian = 0; // deg, for MeridianRule::Typed
    // The zone number before y (Y = n * 10^6 + false easting + y); zones by width only, as a
    // city's own meridian has no zone number.
    bool zonePrefix = false;
    double falseEasting = 500000;
    double k0 = 1;
};

struct PlanePoint {
    double x = 0, y = 0;        // north, east (with false easting and prefix), m
    int zone = 0;               // zone number; 0 with a typed meridian
    double centralMeridian = 0; // deg
    double convergence = 0;     // meridian convergence gamma, deg (grid north from true north)
    double scale = 0;           // point scale k, including k0
};

struct GeodeticPoint {
    double B = 0, L = 0; // deg
    int zone = 0;
    double centralMeridian = 0;
    double convergence = 0;
    double scale = 0;
};

// A setup checked once, with its transverse Mercator built, for many points.
class Projector {
public:
    static Outcome<Projector> Make(const ProjectionSetup &setup);

    // B, L (deg) to x, y. Refused beyond |B| = 90 and more than 30 deg off the meridian.
    Outcome<PlanePoint> Forward(double B, double L) const;
    // x, y back to B, L. With zones by width the zone is read from the prefix of y (y / 10^6),
    // which must be there.
    Outcome<GeodeticPoint> Inverse(double x, double y) const;

    const ProjectionSetup &Setup() const { return setup_; }

private:
    Projector(const ProjectionSetup &setup);
    ProjectionSetup setup_;
    GeographicLib::TransverseMercator tm_;
};

// Length deformation (mm/km) of a short line at point scale k, latitude B (deg) and mean
// elevation H (m): reduced to the ellipsoid by R / (R + H), R = sqrt(M N), then scaled by k.
double LengthDeformation(const Ellipsoid &e, double B, double k, double H);

// Over this, a deformation is marked (mm/km).
inline constexpr double kDeformationLimit = 15;

// ------------------------------------------------------------------------ point lists

// The fields of a line: separated by a comma, a tab or blanks; a field in double quotes may
// hold blanks and commas. Full-width digits stay as typed (ReadNumberInput reads them).
std::vector<std::string> SplitFields(std::string_view line);

enum class Direction { Forward, Inverse };

struct ListRow {
    std::string name;
    double in1 = 0, in2 = 0;   // B, L (deg) or x, y (m)
    double out1 = 0, out2 = 0; // x, y or B, L
    int zone = 0;
    double centralMeridian = 0, convergence = 0, scale = 0, deformation = 0;
};

// A projected point list as the window's table shows it, cell texts made when asked for, so
// that a million rows cost no time before they are looked at.
class ProjectedList {
public:
    Direction direction = Direction::Forward;
    AngleFormat format = AngleFormat::Degrees;
    std::vector<ListRow> rows;

    int Columns() const;
    std::string Header(int column) const;
    std::string Cell(int row, int column) const;
    // Every row, tab-separated, with the header first, CR LF ends (the text file the window
    // saves).
    std::string Text() const;
};

struct ListSettings {
    Direction direction = Direction::Forward;
    AngleFormat format = AngleFormat::Degrees;
    double meanHeight = 0; // m, for the length deformation
};

// Every line of `text` ("name,B,L" or "name,x,y"; blank lines and lines starting with '#'
// skipped; a first line whose second field is not a number is a header) projected. The first
// line that cannot be read or projected stops the list with its fault.
Outcome<ProjectedList> ProjectList(const Projector &projector, const ListSettings &settings,
                                   std::string_view text);

// ------------------------------------------------------------------------ geocentric

// B, L (deg), ellipsoidal height H (m) to geocentric X, Y, Z (m), and back.
std::array<double, 3> ToGeocentric(const Ellipsoid &e, double B, double L, double H);
std::array<double, 3> FromGeocentric(const Ellipsoid &e, const std::array<double, 3> &X);

// ------------------------------------------------------------------ the window's boxes

// A box's number, or BoxNotNumber naming `label` when it holds none or only partly one.
Outcome<double> ReadBox(std::string_view text, const std::string &label);

// The projection boxes as the window holds them.
struct ProjectionTexts {
    int ellipsoidIndex = 0; // into kEllipsoids
    std::string_view a, invF;
    MeridianRule rule = MeridianRule::Zone3;
    std::string_view centralMeridian; // in `format`, read only for a typed meridian
    bool zonePrefix = false;
    std::string_view falseEasting, k0;
    AngleFormat format = AngleFormat::Degrees;
};

// The projector the boxes describe; a standard ellipsoid's a and 1/f are its own, whatever
// its boxes show.
Outcome<Projector> ProjectorFromTexts(const ProjectionTexts &texts);

// A small table of texts: the common points and the transformed lists of the parameter page.
struct TextTable {
    std::vector<std::string> header;
    std::vector<std::vector<std::string>> rows;
    // Tab-separated, header first, CR LF ends.
    std::string Text() const;
};

// A data line read as a name and `count` numbers; fields listed in `angleFields` (1-based
// field numbers) are angles in `format`.
struct NumberRow {
    std::string name;
    std::vector<double> values;
    long line = 0;
};
Outcome<std::vector<NumberRow>> ReadRows(std::string_view text, int count, AngleFormat format,
                                         const std::vector<int> &angleFields = {});

// ----------------------------------------------------------- the parameter page's lists

// How the space page's points are given: geocentric X, Y, Z, or B, L, H on an ellipsoid of
// each system.
enum class SpaceForm { Geocentric, Geodetic };

struct SpaceSetup {
    SpaceForm form = SpaceForm::Geocentric;
    AngleFormat format = AngleFormat::Degrees;
    Ellipsoid from = kEllipsoids[0].ellipsoid, to = kEllipsoids[0].ellipsoid;
};

struct PlaneCommon {
    std::vector<std::string> names;
    std::vector<helmert_calc::PlanePair> pairs;
};
struct SpaceCommon {
    std::vector<std::string> names;
    std::vector<helmert_calc::SpacePair> pairs; // geocentric, m
};

// "name,x1,y1,x2,y2" lines; "name,X1,Y1,Z1,X2,Y2,Z2" or "name,B1,L1,H1,B2,L2,H2" lines.
Outcome<PlaneCommon> ReadPlaneCommon(std::string_view text);
Outcome<SpaceCommon> ReadSpaceCommon(const SpaceSetup &setup, std::string_view text);

// The common points with their residuals in mm (one decimal), blank before a fit.
TextTable PlaneCommonTable(const PlaneCommon &common, const helmert_calc::PlaneFit *fit);
TextTable SpaceCommonTable(const SpaceCommon &common, const helmert_calc::SpaceFit *fit);

// rms in mm with one decimal, or "无多余观测".
std::string RmsText(double rms);

// The parameter boxes: shifts in m with 6 decimals, rotations in seconds and scale in ppm with
// 6 decimals.
struct PlaneParamTexts {
    std::string dx, dy, rotation, scale;
    bool operator==(const PlaneParamTexts &) const = default;
};
struct SpaceParamTexts {
    std::string tx, ty, tz, rx, ry, rz, scale;
    bool operator==(const SpaceParamTexts &) const = default;
};
PlaneParamTexts ParamTexts(const helmert_calc::Plane4 &p);
SpaceParamTexts ParamTexts(const helmert_calc::Bursa7 &p);

// The parameters the boxes hold. When they still show `shown` (the fit's own, rounded for the
// boxes) `shown` itself is used, so applying fitted parameters loses no digits; typed ones are
// read as typed.
Outcome<helmert_calc::Plane4>
PlaneParamsFromTexts(const PlaneParamTexts &texts,
                     const std::optional<helmert_calc::Plane4> &shown);
Outcome<helmert_calc::Bursa7>
SpaceParamsFromTexts(const SpaceParamTexts &texts,
                     const std::optional<helmert_calc::Bursa7> &shown);

// A point list carried by the parameters: "name,x,y" -> name, x, y (m, 4 decimals);
// "name,X,Y,Z" or "name,B,L,H" -> the same form in the second system.
Outcome<TextTable> ApplyPlaneList(const helmert_calc::Plane4 &p, std::string_view text);
Outcome<TextTable> ApplySpaceList(const helmert_calc::Bursa7 &p, const SpaceSetup &setup,
                                  std::string_view text);

} // namespace zbxt_calc
