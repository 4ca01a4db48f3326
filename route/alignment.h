// alignment: the design alignment of a route as one object: straights, clothoid spirals and
// arcs from an intersection-point (JD) table, chainage equations and a vertical profile; points
// by chainage and offset, and the chainage and offset of a surveyed point. No Qt.
#pragma once

#include "core/outcome.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace alignment {

// The alignment works in full double precision; its π is the exact one (the single-curve
// windows keep their historical 3.141592654).
inline constexpr double kPi = 3.14159265358979323846;

// More stakes than this would take minutes and gigabytes; such a spacing is a typing error.
inline constexpr long kMaxStakes = 1000000;

// ------------------------------------------------------------------------------- inputs

// One row of the JD table. The first row is the start point and the last the end point; their
// R and spiral lengths are not used. Coordinates and lengths in metres; X north, Y east.
struct Jd {
    std::string name;
    double X = 0, Y = 0;
    double R = 0;   // radius of the arc at this JD (> 0 at every inner JD)
    double Ls1 = 0; // entry spiral length, 0 for none
    double Ls2 = 0; // exit spiral length, 0 for none (the text readers default it to Ls1)
};

// A chainage equation (断链): the point whose chainage reads `back` counting from behind reads
// `ahead` counting on. ahead < back is a long chain (chainages repeat), ahead > back a short
// one (chainages are skipped).
struct ChainageBreak {
    double back = 0, ahead = 0;
};

// A change-of-grade point of the profile: chainage (as read, m), elevation (m) and the radius of
// its vertical curve (m, 0 for none; not used at the first and last point).
struct GradePoint {
    double chainage = 0, elevation = 0, R = 0;
};

struct Design {
    std::vector<Jd> jds;
    double startChainage = 0;          // chainage of the first JD row (m)
    std::vector<ChainageBreak> breaks; // in order along the route
    std::vector<GradePoint> profile;   // empty: no vertical profile
};

// ------------------------------------------------------------------------------- faults

enum class FaultKind {
    TooFewJds,              // fewer than two rows
    SamePoint,              // a JD on top of the one before it
    ZeroDeflection,         // the tangents at a JD run straight on
    HalfTurn,               // a deflection of 180° or more: the tangents never meet
    BadRadius,              // R ≤ 0 at an inner JD
    NegativeSpiral,         // a spiral length below 0
    SpiralsLongerThanCurve, // the spirals turn more than the deflection
    TangentsOverlap, // tangents of two neighbouring JDs longer than the straight between them
    BreakOutside,    // a chainage equation outside the alignment or out of order
    ProfileTooShort, // fewer than two grade points
    ProfileOrder,    // grade points not in increasing chainage
    ProfileOutside,  // a grade point at a chainage the alignment does not have
    VerticalCurvesOverlap,
    BadSpacing, // stake spacing not positive
    TooManyStakes,
    NotFinite,
};

// A fault and what it concerns: the JD's name, the chainage equation or the grade point as the
// user wrote it.
struct Fault {
    FaultKind kind = FaultKind::NotFinite;
    std::string where;
};

// The message the windows and the command line show (UTF-8), naming `where`.
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// ----------------------------------------------------------------------------- geometry

// A point of a clothoid in its own frame: x along the tangent at its start (where the curvature
// is 0), y square to it towards the turn, at arc length l, for A² = R·Ls; theta the tangent's
// turn l²/(2A²) in radians. From the Fresnel series summed until the next term is below 1e-17
// of the sum: right to the last bits of a double for any turn up to 180°.
struct SpiralPoint {
    double x = 0, y = 0, theta = 0;
};
SpiralPoint Clothoid(double l, double A2);

enum class ElementKind { Straight, SpiralIn, Arc, SpiralOut };

// One piece of the horizontal alignment, starting at distance s0 from the start along the axis.
// A SpiralIn starts with curvature 0 at (X0, Y0, az0); a SpiralOut ends with curvature 0 at
// (X1, Y1, az1) and is computed back from there, so the clothoid is always taken from its own
// origin. Azimuths in radians, clockwise from +X.
struct Element {
    ElementKind kind = ElementKind::Straight;
    double s0 = 0, length = 0;
    double X0 = 0, Y0 = 0, az0 = 0;
    double X1 = 0, Y1 = 0, az1 = 0;
    double R = 0;    // radius of the arc the spiral meets, or of the arc
    double Ls = 0;   // full length of the spiral (A² = R·Ls)
    double turn = 0; // +1 to the right (azimuth increasing), -1 to the left
};

// A key point: its distance from the start along the axis and its kind: QD / ZD (start and
// end), ZH, HY, QZ, YH, HZ, or ZY, QZ, YZ for a simple arc, "断链" at a chainage equation;
// `jd` the JD it belongs to.
struct KeyPoint {
    double s = 0;
    std::string kind;
    std::string jd;
};

// The curve elements at an inner JD, for the window's listing: deflection (degrees, + right),
// tangent lengths from JD to ZH (ZY) and to HZ (YZ), the curve's length, the spirals' shifts p
// and tangent extensions q (exact, from the Fresnel integrals), and the distances of its main
// points from the start.
struct CurveInfo {
    std::string jd;
    double deflection = 0, R = 0, Ls1 = 0, Ls2 = 0;
    double T1 = 0, T2 = 0, length = 0;
    double p1 = 0, q1 = 0, p2 = 0, q2 = 0;
    double sZH = 0, sHY = 0, sQZ = 0, sYH = 0, sHZ = 0;
};

// A point on or beside the axis.
struct AxisPoint {
    double X = 0, Y = 0;
    double azimuth = 0; // of the axis there, degrees clockwise from +X, [0, 360)
};

// Where a surveyed point lies: distance s from the start along the axis to its foot, and the
// offset (positive to the right facing increasing chainage).
struct Foot {
    double s = 0, offset = 0;
};

class Alignment {
public:
    // ---- chainage
    double Length() const { return length_; }
    // The chainage as the user reads it (after the chainage equations) at distance s.
    double ChainageOf(double s) const;
    // The distance along the axis of a chainage as read; nothing when no point of the alignment
    // has it (before the start, past the end, in the gap of a short chain). In the overlap of a
    // long chain the first occurrence (before the equation) is taken.
    std::optional<double> DistanceOf(double chainage) const;

    // ---- plan
    // The point at distance s and `offset` metres to the right; nothing outside [0, Length].
    // Finds the element by a binary search over the elements' start distances.
    std::optional<AxisPoint> PointAt(double s, double offset = 0) const;
    // The foot of (X, Y) on the axis: the nearest perpendicular foot, found through a grid of
    // the elements' cells (only the elements near the point are solved). Nothing when the
    // point's foot falls before the start or past the end.
    std::optional<Foot> Locate(double X, double Y) const;

    // ---- profile
    bool HasProfile() const { return !profile_.empty(); }
    // Design elevation and grade (rise per metre) at distance s; nothing without a profile or
    // outside it. Vertical curves are the parabolas of the vertical-curve window.
    std::optional<double> Elevation(double s) const;
    std::optional<double> Grade(double s) const;

    const std::vector<Element> &Elements() const { return elements_; }
    const std::vector<KeyPoint> &KeyPoints() const { return keys_; }
    const std::vector<CurveInfo> &Curves() const { return curves_; }
    const Design &Input() const { return design_; }

private:
    friend Outcome<Alignment> Build(const Design &design);
    struct Segment { // a stretch of one chainage counting
        double s0 = 0, chainage0 = 0;
    };
    struct Profile {
        double s = 0, H = 0, R = 0;
        double gradeIn = 0, gradeOut = 0, T = 0; // T: half length of its vertical curve
    };
    void BuildIndex();
    std::optional<Foot> FootOn(const Element &e, double X, double Y) const;
    AxisPoint Evaluate(const Element &e, double t) const;
    double ElevationOn(std::size_t i, double s) const;
    double GradeOn(std::size_t i, double s) const;

    Design design_;
    std::vector<Element> elements_;
    std::vector<KeyPoint> keys_;
    std::vector<CurveInfo> curves_;
    std::vector<Segment> segments_;
    std::vector<Profile> profile_;
    double length_ = 0;
    // Spatial index: square cells of side cell_ from (minX_, minY_); each cell lists the
    // elements that pass within one cell of it.
    double cell_ = 1, minX_ = 0, minY_ = 0, maxX_ = 0, maxY_ = 0;
    std::unordered_map<std::uint64_t, std::vector<int>> grid_;
};

// The alignment from its design, or the fault that stops it, naming the JD, equation or grade
// point concerned.
Outcome<Alignment> Build(const Design &design);

// ------------------------------------------------------------------ conversions and stakes

// A chainage (as read) and offset as a point with the design elevation there (when the
// alignment has a profile); nothing outside the alignment.
struct Placed {
    AxisPoint point;
    std::optional<double> elevation;
};
std::optional<Placed> ToXY(const Alignment &a, double chainage, double offset);

// A surveyed point's chainage (as read), offset and, given its height and a profile, the
// height above the design elevation; nothing when its foot is outside the alignment.
struct Located {
    double chainage = 0, offset = 0;
    double s = 0; // distance along the axis
    std::optional<double> dh;
};
std::optional<Located> ToChainage(const Alignment &a, double X, double Y,
                                  std::optional<double> H = std::nullopt);

// A stake: every chainage that is a whole multiple of the spacing (in each counting between
// chainage equations) and every key point, in order along the axis; `kind` empty for a plain
// stake. A key point within 1 mm of a plain stake takes its place.
struct Stake {
    double s = 0, chainage = 0;
    AxisPoint centre;
    std::string kind;
};
Outcome<std::vector<Stake>> Stakes(const Alignment &a, double spacing);

} // namespace alignment
