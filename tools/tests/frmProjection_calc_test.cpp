// frmProjection_calc_test: Gauss-Krueger projection on texts in and texts out, the zone rules,
// and the fixed series held against GeographicLib's transverse Mercator.
//
// The 1954 and 1980 figures were checked against the exact transverse Mercator (PROJ and
// GeographicLib agree with the 1954 series to under 1 mm within a zone). The WGS84 and custom
// ellipsoid figures come from GeographicLib's own command-line tool (exact transverse
// Mercator, Debian geographiclib-tools 2.1.2); the command that made each is next to it.
#include "tools/frmProjection_calc.h"

#include "core/angles.h"

#include <GeographicLib/TransverseMercator.hpp>
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <variant>

namespace {

using namespace frmProjection_calc;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The fault of an outcome, or nothing when it holds a result.
template <typename T> std::optional<Fault> FaultIn(const Outcome<T> &o) {
    if (const Fault *f = core::FaultOf(o))
        return *f;
    return std::nullopt;
}

Ellipsoid Resolved(const Outcome<Ellipsoid> &o) {
    if (const Ellipsoid *e = core::ResultOf(o))
        return *e;
    ADD_FAILURE() << "ellipsoid refused";
    return {EllipsoidIndex::Beijing1954, 0, 0};
}

Ellipsoid Listed(EllipsoidIndex index) {
    return Resolved(ResolveEllipsoid(static_cast<int>(index), "", ""));
}

Ellipsoid Cgcs2000() { return Resolved(ResolveEllipsoid(3, "6378137", "298.257222101")); }

double Rad(double degrees) { return (degrees * kPi) / 180; }

// The texts of a successful command, or a failure the test reports.
PlaneTexts Plane(const Outcome<PlaneTexts> &o) {
    if (const auto *p = std::get_if<PlaneTexts>(&o))
        return *p;
    ADD_FAILURE() << "failed with " << MessageOf(std::get<Fault>(o));
    return {};
}

GeodeticTexts Geodetic(const Outcome<GeodeticTexts> &o) {
    if (const auto *g = std::get_if<GeodeticTexts>(&o))
        return *g;
    ADD_FAILURE() << "failed with " << MessageOf(std::get<Fault>(o));
    return {};
}

// ------------------------------------------------------------ forward and inverse texts

struct ForwardCase {
    const char *what;
    Ellipsoid ellipsoid;
    int width;
    const char *B, *L;
    int zone;
    const char *X, *Y;
};

class ForwardTexts : public ::testing::TestWithParam<ForwardCase> {};

TEST_P(ForwardTexts, GivesPlaneTextsAndBack) {
    const ForwardCase &c = GetParam();
    const PlaneTexts p = Plane(Forward(c.ellipsoid, c.width, c.B, c.L));
    EXPECT_EQ(p.zone, c.zone);
    EXPECT_EQ(p.X, c.X);
    EXPECT_EQ(p.Y, c.Y);
}

const ForwardCase kForwardCases[] = {
    // Fractions of a second count: 41.6832" taken as 42" would move the point some 10 m.
    {"1954 default", Listed(EllipsoidIndex::Beijing1954), 6, "31.04416832", "111.47248974", 19,
     "3439978.9705", "19575412.8724"},
    {"1980 default", Listed(EllipsoidIndex::Xian1980), 6, "31.04416832", "111.47248974", 19,
     "3439919.4656", "19575411.6407"},
    // echo "31d04'41.6832\" 111d47'24.8974\"" |
    //   TransverseMercatorProj -k 1 -l 111 -e 6378137 1/298.2572235635 -p 6
    // -> 75411.605139 3439917.861822
    {"WGS84 default", Listed(EllipsoidIndex::WGS1984), 6, "31.04416832", "111.47248974", 19,
     "3439917.8618", "19575411.6051"},
    // echo "39d54'00\" 116d23'28\"" |
    //   TransverseMercatorProj -k 1 -l 117 -e 6378137 1/298.257222101 -p 6
    // -> -52071.314462 4418603.145524
    {"CGCS2000 3deg zone 39", Cgcs2000(), 3, "39.54", "116.2328", 39, "4418603.1455",
     "39447928.6855"},
    // echo "-33d51'30\" 151d12'45\"" |
    //   TransverseMercatorProj -k 1 -l 153 -e 6378137 1/298.257222101 -p 6
    // -> -165421.697678 -3749385.542424
    {"CGCS2000 southern, west of meridian", Cgcs2000(), 6, "-33.5130", "151.1245", 26,
     "-3749385.5424", "26334578.3023"},
    // On the central meridian y is 0 and x is the meridian arc.
    {"1954 on the central meridian", Listed(EllipsoidIndex::Beijing1954), 6, "0", "117", 20,
     "0.0000", "20500000.0000"},
};

INSTANTIATE_TEST_SUITE_P(Projection, ForwardTexts, ::testing::ValuesIn(kForwardCases),
                         [](const auto &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

struct InverseCase {
    const char *what;
    Ellipsoid ellipsoid;
    int width;
    const char *X, *Y;
    const char *B, *L;
};

class InverseTexts : public ::testing::TestWithParam<InverseCase> {};

TEST_P(InverseTexts, GivesPackedLatitudeAndLongitude) {
    const InverseCase &c = GetParam();
    const GeodeticTexts g = Geodetic(Inverse(c.ellipsoid, c.width, c.X, c.Y));
    EXPECT_EQ(g.B, c.B);
    EXPECT_EQ(g.L, c.L);
}

const InverseCase kInverseCases[] = {
    {"1954 back to default", Listed(EllipsoidIndex::Beijing1954), 6, "3439978.9705",
     "19575412.8724", "31.04416832", "111.47248974"},
    // The 1980 series' own 0.0001" shows in the last digit.
    {"1980 back to default", Listed(EllipsoidIndex::Xian1980), 6, "3439919.4656", "19575411.6407",
     "31.04416833", "111.47248974"},
    // Zone 18, central meridian 105.
    {"1954 default plane", Listed(EllipsoidIndex::Beijing1954), 6, "3386902.25", "18399692.74",
     "30.35518214", "103.57148308"},
    {"WGS84 back to default", Listed(EllipsoidIndex::WGS1984), 6, "3439917.8618", "19575411.6051",
     "31.04416832", "111.47248974"},
    // echo "-86102.3411 3334170.0922" |
    //   TransverseMercatorProj -r -k 1 -l 105 -e 6378137 1/298.2572235635 -p 8
    // -> 30.1237647267071 104.1065282118070 = 30 7' 25.553016", 104 6' 23.501563"
    {"WGS84 zone 18", Listed(EllipsoidIndex::WGS1984), 6, "3334170.0922", "18413897.6589",
     "30.07255530", "104.06235016"},
    // 3 deg zone 38 has its central meridian at 114, so y = 0 there is 114 itself.
    // echo "0 3439978.9705" | TransverseMercatorProj -r -k 1 -l 114 -e 6378245 1/298.3 -p 8
    // -> 31.0806667792143 114.0000000000000 = 31 4' 50.400405"
    {"1954 3deg zone 38 meridian", Listed(EllipsoidIndex::Beijing1954), 3, "3439978.9705",
     "38500000", "31.04504004", "114.00000000"},
};

INSTANTIATE_TEST_SUITE_P(Projection, InverseTexts, ::testing::ValuesIn(kInverseCases),
                         [](const auto &info) {
                             std::string name = info.param.what;
                             for (char &ch : name)
                                 if (!std::isalnum(static_cast<unsigned char>(ch)))
                                     ch = '_';
                             return name;
                         });

// ------------------------------------------------------------------ zone changes

TEST(ZoneChange, SixToThreeKeepsTheMeridianAndComesBack) {
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    // 111.79 lies in 3 deg zone 37, whose central meridian 111 is the 6 deg zone's: only the
    // prefix may change, and no press of the button may move the point.
    PlaneTexts p = Plane(ChangeWidth(e, 6, "3439978.9705", "19575412.8724"));
    EXPECT_EQ(p.zone, 37);
    EXPECT_EQ(p.X, "3439978.9705");
    EXPECT_EQ(p.Y, "37575412.8724");
    for (int round = 0; round < 5; ++round) {
        p = Plane(ChangeWidth(e, 3, p.X, p.Y));
        EXPECT_EQ(p.Y, "19575412.8724");
        p = Plane(ChangeWidth(e, 6, p.X, p.Y));
        EXPECT_EQ(p.X, "3439978.9705");
        EXPECT_EQ(p.Y, "37575412.8724");
    }
}

TEST(ZoneChange, ThreeToSixWithAnotherMeridian) {
    // 3 deg zone 38 (central meridian 114) to 6 deg zone 20 (117) and back.
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    const PlaneTexts fwd6 = Plane(Forward(e, 6, "30", "114.3"));
    const PlaneTexts fwd3 = Plane(Forward(e, 3, "30", "114.3"));
    EXPECT_EQ(fwd3.zone, 38);
    const PlaneTexts to6 = Plane(ChangeWidth(e, 3, fwd3.X, fwd3.Y));
    EXPECT_EQ(to6.zone, 20);
    // The re-projection and the direct forward projection may differ only by the 0.05 mm
    // rounding of the texts they started from.
    EXPECT_NEAR(std::stod(to6.X), std::stod(fwd6.X), 0.0002);
    EXPECT_NEAR(std::stod(to6.Y), std::stod(fwd6.Y), 0.0002);
    const PlaneTexts back = Plane(ChangeWidth(e, 6, to6.X, to6.Y));
    EXPECT_EQ(back.zone, 38);
    EXPECT_NEAR(std::stod(back.X), std::stod(fwd3.X), 0.0002);
    EXPECT_NEAR(std::stod(back.Y), std::stod(fwd3.Y), 0.0002);
}

TEST(ZoneChange, NeighbourZone) {
    const Ellipsoid e54 = Listed(EllipsoidIndex::Beijing1954);
    // East of 111: into zone 20, central meridian 117.
    PlaneTexts p = Plane(NeighbourZone(e54, 6, "3439978.9705", "19575412.8724"));
    EXPECT_EQ(p.zone, 20);
    EXPECT_EQ(p.X, "3451405.7333");
    EXPECT_EQ(p.Y, "20002522.7441");
    // West of its central meridian a point goes to the western neighbour: 114.1 is in zone 20.
    const PlaneTexts z20 = Plane(Forward(e54, 6, "31", "114.1"));
    EXPECT_EQ(z20.zone, 20);
    p = Plane(NeighbourZone(e54, 6, z20.X, z20.Y));
    EXPECT_EQ(p.zone, 19);
    // ... where it is the forward series of 31 deg, 114 deg 10' about 111, up to the rounding
    // of the texts it came through.
    const PlaneXY direct = Pro54(Rad(31), Rad(core::DEG(114.1)), Rad(111));
    EXPECT_NEAR(std::stod(p.X), direct.x, 0.0002);
    EXPECT_NEAR(std::stod(p.Y), 19500000 + direct.y, 0.0002);
    // The 1980 pair goes through the same path; its figures are the forward series of the
    // starting point into zone 20, which the inverse series alone misses by 3.5 mm.
    const Ellipsoid e80 = Listed(EllipsoidIndex::Xian1980);
    p = Plane(NeighbourZone(e80, 6, "3439919.4656", "19575411.6407"));
    EXPECT_EQ(p.X, "3451346.0429");
    EXPECT_EQ(p.Y, "20002530.8659");
    // 3 deg zones: 111.79 is east of 111, so zone 38, central meridian 114.
    const PlaneTexts three = Plane(Forward(e54, 3, "31.04416832", "111.47248974"));
    p = Plane(NeighbourZone(e54, 3, three.X, three.Y));
    EXPECT_EQ(p.zone, 38);
    const PlaneXY in38 = Pro54(Rad(core::DEG(31.04416832)), Rad(core::DEG(111.47248974)), Rad(114));
    EXPECT_NEAR(std::stod(p.X), in38.x, 0.0002);
    EXPECT_NEAR(std::stod(p.Y), 38500000 + in38.y, 0.0002);
}

TEST(ZoneChange, PointOnTheMeridianGoesWest) {
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    // At 50 deg north the next meridian lies within 500 km, so both neighbours can be written.
    EXPECT_EQ(Plane(NeighbourZone(e, 6, "5540000", "19500000")).zone, 18);
    EXPECT_EQ(Plane(NeighbourZone(e, 6, "5540000", "19500000.0001")).zone, 20);
}

// --------------------------------------------------------------------- zone rules

TEST(Zones, OfLongitude) {
    struct Case {
        double L;
        int width;
        double zone;
        double meridian;
    };
    const Case cases[] = {
        {111.79, 6, 19, 111}, {114, 6, 20, 117},        {113.999999, 6, 19, 111},
        {0.5, 6, 1, 3},       {111.79, 3, 37, 111},     {114, 3, 38, 114},
        {112.5, 3, 38, 114},  {112.499999, 3, 37, 111}, {115.4999, 3, 38, 114},
        {115.5, 3, 39, 117},  {1.4, 3, 0, 0},           {-0.1, 6, 0, -3},
    };
    for (const Case &c : cases) {
        const double zone = ZoneOfLongitude(c.L, c.width);
        EXPECT_EQ(zone, c.zone) << c.L << " in " << c.width << " deg zones";
        EXPECT_EQ(CentralMeridian(static_cast<int>(zone), c.width), c.meridian) << c.L;
    }
}

TEST(Zones, BoundaryLongitudeThroughTheTexts) {
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    EXPECT_EQ(Plane(Forward(e, 6, "31", "114")).zone, 20);
    const PlaneTexts three = Plane(Forward(e, 3, "31", "114"));
    EXPECT_EQ(three.zone, 38);
    // Central meridian 114 itself: y = 0.
    EXPECT_EQ(three.Y, "38500000.0000");
    // The zone is judged on decimal degrees, not on the packed text: 112.30 is 112 deg 30',
    // the boundary 112.5 between 3 deg zones 37 and 38.
    EXPECT_EQ(Plane(Forward(e, 3, "31", "112.30")).zone, 38);
    EXPECT_EQ(Plane(Forward(e, 3, "31", "112.295999")).zone, 37);
}

TEST(Zones, ReadYText) {
    struct Case {
        const char *Y;
        int zone;
        double y;
    };
    const Case cases[] = {
        {"19575412.8724", 19, 75412.8724},
        {"5500000", 55, -500000}, // no prefix: the two-character rule still applies
        {"05500000.0000", 5, 0},
        {"", 0, -500000},
        {"1", 1, -500000},
        {"东5500000", 0, 0}, // a character of three bytes and "5" make the prefix
    };
    for (const Case &c : cases) {
        const ZoneAndY r = ReadYText(c.Y);
        EXPECT_EQ(r.zone, c.zone) << c.Y;
        EXPECT_NEAR(r.y, c.y, 1e-6) << c.Y;
    }
}

TEST(Zones, SmallZonesKeepATwoDigitPrefix) {
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    const PlaneTexts p = Plane(Forward(e, 6, "10", "27"));
    EXPECT_EQ(p.zone, 5);
    EXPECT_EQ(p.Y, "05500000.0000");
    const GeodeticTexts g = Geodetic(Inverse(e, 6, p.X, p.Y));
    EXPECT_EQ(g.L, "27.00000000");
    EXPECT_EQ(g.B, "10.00000000");
}

// ------------------------------------------------------------------------ failures

TEST(Failures, DegenerateInputGivesNoTexts) {
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    const Ellipsoid w = Listed(EllipsoidIndex::WGS1984);
    for (const Ellipsoid &el : {e, w}) {
        EXPECT_EQ(FaultIn(Forward(el, 6, "90", "111")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(Forward(el, 6, "-90", "111")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(Forward(el, 6, "95", "111")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(Forward(el, 6, "1e400", "111")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(Forward(el, 6, "30", "1e400")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(Inverse(el, 6, "1e400", "19500000")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(Inverse(el, 6, "3439978", "191e400")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(ChangeWidth(el, 6, "1e400", "19500000")), Fault::Degenerate);
        EXPECT_EQ(FaultIn(NeighbourZone(el, 6, "3439978", "191e400")), Fault::Degenerate);
    }
    // Beyond the quarter meridian the series would put the point past the pole.
    EXPECT_EQ(FaultIn(Inverse(e, 6, "10500000", "19500000")), Fault::Degenerate);
    // Just short of the pole still works.
    EXPECT_FALSE(FaultIn(Forward(e, 6, "89.5959", "111")).has_value());
}

TEST(Failures, ZoneOrEastingTheYTextCannotHold) {
    const Ellipsoid e = Listed(EllipsoidIndex::Beijing1954);
    // West longitudes give zones below 0; 3 deg zones from 298.5 deg run past 99.
    EXPECT_EQ(FaultIn(Forward(e, 6, "30", "-10")), Fault::NotWritableAsY);
    EXPECT_EQ(FaultIn(Forward(e, 3, "30", "300")), Fault::NotWritableAsY);
    EXPECT_EQ(FaultIn(Forward(e, 6, "30", "1e300")), Fault::NotWritableAsY);
    // Near the equator the neighbouring zone's meridian lies more than 500 km away: a Y text
    // of 19xxxxxx for a point of zone 20 would be read back as zone 19.
    const PlaneTexts p = Plane(Forward(e, 6, "5", "111.1"));
    EXPECT_EQ(FaultIn(NeighbourZone(e, 6, p.X, p.Y)), Fault::NotWritableAsY);
}

TEST(Failures, CustomEllipsoidParameters) {
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "", "298.257222101")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "6378137", "")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "0", "298.257222101")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "-6378137", "298.257222101")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "6378137", "1")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "6378137", "0.5")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "6378137", "-298")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "6378137abc", "298.257222101")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(3, "1e400", "298.257222101")), Fault::BadEllipsoid);
    EXPECT_EQ(FaultIn(ResolveEllipsoid(4, "", "")), Fault::BadEllipsoid);
    // The window's own texts carry a leading blank (SignedNumberText).
    const Ellipsoid e = Resolved(ResolveEllipsoid(3, " 6378137", " 298.2572235635"));
    EXPECT_EQ(e.index, EllipsoidIndex::Custom);
    EXPECT_EQ(e.a, 6378137);
    EXPECT_EQ(e.invF, 298.2572235635);
    // A listed ellipsoid ignores whatever the boxes hold.
    EXPECT_EQ(FaultIn(ResolveEllipsoid(1, "junk", "")), std::nullopt);
}

// The texts the window shows, word for word.
TEST(Failures, MessagesOfTheFaults) {
    EXPECT_EQ(MessageOf(Fault::BadEllipsoid),
              "自定义椭球参数有误：a 须为正数，alfa（扁率的倒数）须大于 1，请检查输入");
    EXPECT_EQ(MessageOf(Fault::Degenerate),
              "坐标无法投影：纬度须在 -90° 与 90° 之间，且数值不能过大，请检查输入");
    EXPECT_EQ(
        MessageOf(Fault::NotWritableAsY),
        "结果超出带号坐标的表示范围（两位带号 00～99，离中央子午线 500 km 以内），请检查输入");
}

// ------------------------------------------------------------------ packed text

TEST(Texts, PackedTextRoundsAndCarries) {
    struct Case {
        double degrees;
        const char *text;
    };
    const Case cases[] = {
        {31 + 4 / 60.0 + 41.6832 / 3600, "31.04416832"},
        {30 + 59 / 60.0 + 59.99996 / 3600, "31.00000000"}, // 60" into 60' into a degree
        {30 + 59 / 60.0 + 59.99994 / 3600, "30.59599999"},
        {12 + 3 / 60.0 + 59.99995 / 3600, "12.04000000"}, // a half of the last place goes up
        {-(3 + 12 / 60.0 + 10.5 / 3600), "-3.12105000"},
        {-1e-9, "0.00000000"},
        {0, "0.00000000"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PackedText(Rad(c.degrees)), c.text) << c.degrees;
}

// ------------------------------------------------- the series against the exact projection

// Within a 6 deg zone at any latitude a surveyor works at, each series stays within 1 mm of
// the transverse Mercator on its own ellipsoid, and its inverse returns the point to 0.0002".
// A wrong coefficient anywhere but in the last place of the smallest terms shows here.
TEST(Series, AgreeWithExactTransverseMercatorWithinAZone) {
    struct Pair {
        const char *name;
        double a, invF;
        PlaneXY (*forward)(double, double, double);
        GeodeticBL (*inverse)(double, double, double);
    };
    const Pair pairs[] = {{"1954", 6378245, 298.3, Pro54, ConPro54},
                          {"1980", 6378140, 298.257, Pro80, ConPro80}};
    for (const Pair &p : pairs) {
        const GeographicLib::TransverseMercator tm(p.a, 1 / p.invF, 1);
        double worstPlane = 0;
        double worstSeconds = 0;
        for (double B = -80; B <= 80; B += 0.5) {
            for (double l = -3; l <= 3.0001; l += 0.25) {
                const double lambda0 = Rad(111);
                const PlaneXY s = p.forward(Rad(B), Rad(111 + l), lambda0);
                double east = 0;
                double north = 0;
                tm.Forward(111, B, 111 + l, east, north);
                worstPlane = std::max(worstPlane, std::hypot(s.x - north, s.y - east));
                const GeodeticBL back = p.inverse(s.x, s.y, lambda0);
                worstSeconds = std::max({worstSeconds, std::fabs(back.B - Rad(B)) * 206264.806,
                                         std::fabs(back.L - Rad(111 + l)) * 206264.806});
            }
        }
        EXPECT_LT(worstPlane, 0.001) << p.name;
        EXPECT_LT(worstSeconds, 0.0002) << p.name;
    }
}

// The two inverse series share one shape with a coefficient set per ellipsoid; arranged so, they
// must give the very bits the separately written series gave (recorded before the change, as
// hexadecimal doubles), since the zone-change correction and the shown seconds build on them.
TEST(Series, InverseSeriesKeepTheirBits) {
    struct Case {
        GeodeticBL (*inverse)(double, double, double);
        double x, y;
        double B, L; // radians, with lambda0 = 111 deg
    };
    const Case cases[] = {
        {ConPro54, 1234.5678, 1.5, 0x1.98a887ac0edabp-13, 0x1.eff3ec0a858b1p+0},
        {ConPro54, 2213456.789, -287654.321, 0x1.653b76790aafp-2, 0x1.e3acfd69635d8p+0},
        {ConPro54, 3439978.1234, 123456.789, 0x1.15ae73a07a603p-1, 0x1.f5bb90aa7a474p+0},
        {ConPro54, 4418603.1455, -52071.3145, 0x1.648b250608db3p-1, 0x1.ed3b777bee1afp+0},
        {ConPro54, 5543210.5, 333000, 0x1.be28267d22ea5p-1, 0x1.0256ba191503dp+1},
        {ConPro54, 7654321, -199999.5, 0x1.33d71936d57afp+0, 0x1.d9b35eb8de85bp+0},
        {ConPro80, 1234.5678, 1.5, 0x1.98aa5a995a949p-13, 0x1.eff3ec0a89cccp+0},
        {ConPro80, 2213456.789, -287654.321, 0x1.653d0c1310fc3p-2, 0x1.e3acee75b1b17p+0},
        {ConPro80, 3439978.1234, 123456.789, 0x1.15afadbf55f3cp-1, 0x1.f5bb98fabadc8p+0},
        {ConPro80, 4418603.1455, -52071.3145, 0x1.648cb649c74ffp-1, 0x1.ed3b72cf0a57fp+0},
        {ConPro80, 5543210.5, 333000, 0x1.be2a168a316ap-1, 0x1.0256d104e7ac4p+1},
        {ConPro80, 7654321, -199999.5, 0x1.33d86aedd7c8bp+0, 0x1.d9b2fb141559fp+0},
    };
    for (const Case &c : cases) {
        const GeodeticBL g = c.inverse(c.x, c.y, Rad(111));
        EXPECT_EQ(g.B, c.B) << (c.inverse == ConPro54 ? "1954 " : "1980 ") << c.x << ' ' << c.y;
        EXPECT_EQ(g.L, c.L) << (c.inverse == ConPro54 ? "1954 " : "1980 ") << c.x << ' ' << c.y;
    }
}

TEST(Series, InfiniteInputStaysNonFinite) {
    const GeodeticBL g = ConPro54(3439978, kInf, Rad(111));
    EXPECT_FALSE(std::isfinite(g.L));
    const PlaneXY p = Project(Listed(EllipsoidIndex::WGS1984), Rad(30), kInf, Rad(111));
    EXPECT_FALSE(std::isfinite(p.x) && std::isfinite(p.y));
}

} // namespace
