// zbxt arithmetic: transverse Mercator against PROJ on CGCS2000 and a custom ellipsoid, zones,
// ddd.mmss texts, length deformation, point lists and their faults, geocentric round trips.
#include "tools/zbxt_calc.h"

#include <GeographicLib/TransverseMercatorExact.hpp>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

using zbxt_calc::Fault;
using zbxt_calc::MeridianRule;
using zbxt_calc::Projector;

const zbxt_calc::Ellipsoid kCgcs2000 = zbxt_calc::kEllipsoids[0].ellipsoid;
const zbxt_calc::Ellipsoid kCustom{6378000, 300};

Projector Make(const zbxt_calc::ProjectionSetup &setup) {
    const auto made = Projector::Make(setup);
    if (const Fault *f = core::FaultOf(made)) {
        ADD_FAILURE() << zbxt_calc::MessageOf(*f);
        return *core::ResultOf(Projector::Make({kCgcs2000}));
    }
    return *core::ResultOf(made);
}

// References made once with PROJ 9.1.1 (Debian proj-bin):
//   C="+proj=tmerc +lat_0=0 +lon_0=117 +k=1 +x_0=500000 +y_0=0 +a=6378137 +rf=298.257222101"
//   U="+proj=tmerc +lat_0=0 +lon_0=114.35 +k=0.99995 +x_0=500000 +y_0=0 +a=6378000 +rf=300"
//   echo "L B" | proj -f %.6f $C      (easting, northing)
//   echo "L B" | proj -V $C           (Meridian scale (h), Convergence [deg])
// proj -V prints the scale and convergence to 8 decimals, so they are checked to 1e-8.
struct ForwardCase {
    const char *what;
    zbxt_calc::Ellipsoid ellipsoid;
    double cm, k0, B, L;
    double east, north, convergence, scale;
};
const ForwardCase kForward[] = {
    {"CGCS2000 on the meridian", kCgcs2000, 117, 1, 31.5, 117.0, 500000.000000, 3486411.210584, 0,
     1.00000000},
    {"CGCS2000 3.5 deg east", kCgcs2000, 117, 1, 31.5, 120.5, 832602.711753, 3491723.249734,
     1.83042455, 1.00136414},
    {"CGCS2000 southern, 3.5 deg west", kCgcs2000, 117, 1, -45.25, 113.5, 225240.099536,
     -5018691.568028, 2.48719716, 1.00092796},
    {"custom, city meridian, k0", kCustom, 114.35, 0.99995, 22.6, 114.2, 484577.814522,
     2500160.523172, -0.05764441, 0.99995294},
    {"custom 3.5 deg east", kCustom, 114.35, 0.99995, 22.6, 117.85, 860009.548564, 2504382.027812,
     1.34648582, 1.00155108},
};

TEST(ZbxtProjection, ForwardAgreesWithProjToATenthOfAMillimetre) {
    double largest = 0;
    for (const ForwardCase &c : kForward) {
        const Projector p = Make({c.ellipsoid, MeridianRule::Typed, c.cm, false, 500000, c.k0});
        const auto r = p.Forward(c.B, c.L);
        ASSERT_TRUE(core::ResultOf(r)) << c.what;
        const auto &q = *core::ResultOf(r);
        EXPECT_NEAR(q.x, c.north, 1e-4) << c.what;
        EXPECT_NEAR(q.y, c.east, 1e-4) << c.what;
        EXPECT_NEAR(q.convergence, c.convergence, 1e-8) << c.what;
        EXPECT_NEAR(q.scale, c.scale, 1e-8) << c.what;
        largest = std::max({largest, std::fabs(q.x - c.north), std::fabs(q.y - c.east)});
        // And back: the inverse lands on the point it came from.
        const auto g = p.Inverse(q.x, q.y);
        ASSERT_TRUE(core::ResultOf(g)) << c.what;
        EXPECT_NEAR(core::ResultOf(g)->B, c.B, 1e-11) << c.what;
        EXPECT_NEAR(core::ResultOf(g)->L, c.L, 1e-11) << c.what;
        EXPECT_NEAR(core::ResultOf(g)->convergence, q.convergence, 1e-11) << c.what;
    }
    RecordProperty("largest_difference_m", ::testing::PrintToString(largest));
}

// echo "612345.678 3456789.012" | invproj -f %.10f $C  -> 118.1791109946 31.2274285141
// echo "149000.5 3100000.25" | invproj -f %.10f $C     -> 113.4339080227 27.9677993266
// echo "150000 2500000" | invproj -f %.10f $U          -> 110.9481499211 22.5625887953
// (invproj -V for scale and convergence.) 1e-9 deg is 0.1 mm.
TEST(ZbxtProjection, InverseAgreesWithInvproj) {
    struct Case {
        zbxt_calc::Ellipsoid e;
        double cm, k0, x, y, B, L, convergence, scale;
    };
    const Case cases[] = {
        {kCgcs2000, 117, 1, 3456789.012, 612345.678, 31.2274285141, 118.1791109946, 0.61135814,
         1.00015562},
        {kCgcs2000, 117, 1, 3100000.25, 149000.5, 27.9677993266, 113.4339080227, -1.67412198,
         1.00152034},
        {kCustom, 114.35, 0.99995, 2500000, 150000, 22.5625887953, 110.9481499211, -1.30659611,
         1.00146327},
    };
    for (const Case &c : cases) {
        const Projector p = Make({c.e, MeridianRule::Typed, c.cm, false, 500000, c.k0});
        const auto g = p.Inverse(c.x, c.y);
        ASSERT_TRUE(core::ResultOf(g));
        EXPECT_NEAR(core::ResultOf(g)->B, c.B, 1e-9);
        EXPECT_NEAR(core::ResultOf(g)->L, c.L, 1e-9);
        EXPECT_NEAR(core::ResultOf(g)->convergence, c.convergence, 1e-8);
        EXPECT_NEAR(core::ResultOf(g)->scale, c.scale, 1e-8);
    }
}

// Against GeographicLib's exact transverse Mercator (Lee's elliptic-function solution, a
// different algorithm from the series we use) over a city's latitudes and 3.5 deg either side
// of the meridian: nanometres apart, with convergence and scale.
TEST(ZbxtProjection, AgreesWithTheExactTransverseMercator) {
    const Projector p = Make({kCgcs2000, MeridianRule::Typed, 117});
    const GeographicLib::TransverseMercatorExact exact(6378137, 1 / 298.257222101, 1);
    double largest = 0;
    for (double B = 18; B <= 54; B += 4.5)
        for (double l = -3.5; l <= 3.5; l += 0.875) {
            double east = 0, north = 0, gamma = 0, k = 0;
            exact.Forward(117, B, 117 + l, east, north, gamma, k);
            const auto q = *core::ResultOf(p.Forward(B, 117 + l));
            EXPECT_NEAR(q.x, north, 1e-6) << B << " " << l;
            EXPECT_NEAR(q.y, east + 500000, 1e-6) << B << " " << l;
            EXPECT_NEAR(q.convergence, gamma, 1e-11) << B << " " << l;
            EXPECT_NEAR(q.scale, k, 1e-13) << B << " " << l;
            largest = std::max({largest, std::fabs(q.x - north), std::fabs(q.y - east - 500000)});
        }
    RecordProperty("largest_difference_m", ::testing::PrintToString(largest));
}

TEST(ZbxtZones, BoundariesBelongToTheEasternZone) {
    struct Case {
        double L;
        MeridianRule rule;
        int zone;
        double cm;
    };
    const Case cases[] = {
        {117.0, MeridianRule::Zone3, 39, 117},    {118.4999, MeridianRule::Zone3, 39, 117},
        {118.5, MeridianRule::Zone3, 40, 120},    {115.5, MeridianRule::Zone3, 39, 117},
        {115.4999, MeridianRule::Zone3, 38, 114}, {111.79, MeridianRule::Zone6, 19, 111},
        {114.0, MeridianRule::Zone6, 20, 117},    {113.9999, MeridianRule::Zone6, 19, 111},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(zbxt_calc::ZoneOf(c.L, c.rule), c.zone) << c.L;
        EXPECT_EQ(zbxt_calc::ZoneMeridian(c.zone, c.rule), c.cm) << c.L;
    }
}

// With zones by width the zone number goes before y and comes back from it.
TEST(ZbxtZones, PrefixWrittenAndReadBack) {
    const Projector p = Make({kCgcs2000, MeridianRule::Zone3, 0, true, 500000, 1});
    const auto q = *core::ResultOf(p.Forward(31.5, 118.5)); // on the 40/39 boundary: zone 40
    EXPECT_EQ(q.zone, 40);
    EXPECT_GT(q.y, 40e6);
    EXPECT_LT(q.y, 40.5e6); // west of 120
    const auto g = *core::ResultOf(p.Inverse(q.x, q.y));
    EXPECT_EQ(g.zone, 40);
    EXPECT_NEAR(g.L, 118.5, 1e-11);
    // The reference point of the inverse test, as a surveyor writes it in zone 39.
    const auto h = *core::ResultOf(p.Inverse(3456789.012, 39612345.678));
    EXPECT_NEAR(h.L, 118.1791109946, 1e-9);
    const auto noZone = p.Inverse(3456789.012, 612345.678);
    ASSERT_TRUE(core::FaultOf(noZone));
    EXPECT_EQ(core::FaultOf(noZone)->kind, Fault::Kind::NoZoneInY);
}

TEST(ZbxtProjection, RefusesWhatIsNoProjection) {
    using K = Fault::Kind;
    const auto kindOf = [](const auto &outcome) {
        return core::FaultOf(outcome) ? core::FaultOf(outcome)->kind : K::EmptyList;
    };
    EXPECT_EQ(kindOf(Projector::Make({{6378137, 0}})), K::BadEllipsoid);
    EXPECT_EQ(kindOf(Projector::Make({{637813.7, 298.257}})), K::BadEllipsoid);
    EXPECT_EQ(kindOf(Projector::Make({kCgcs2000, MeridianRule::Zone3, 0, false, 500000, 0})),
              K::BadK0);
    EXPECT_EQ(kindOf(Projector::Make({kCgcs2000, MeridianRule::Typed, 117, true})),
              K::PrefixWithTypedMeridian);
    const Projector p = Make({kCgcs2000, MeridianRule::Typed, 117});
    EXPECT_EQ(kindOf(p.Forward(90.5, 117)), K::LatitudeOutOfRange);
    EXPECT_EQ(kindOf(p.Forward(30, 150)), K::FarFromMeridian);
    EXPECT_EQ(kindOf(p.Forward(NAN, 117)), K::NotFinite);
    EXPECT_EQ(kindOf(p.Inverse(3e6, 500000 + 4e6)), K::FarFromMeridian);
    // The pole itself is a point of the projection.
    EXPECT_TRUE(core::ResultOf(p.Forward(90, 117)));
}

TEST(ZbxtAngles, DmsTextsReadExactlyAndWrittenRoundedOnce) {
    struct Read {
        const char *text;
        double degrees;
    };
    const Read reads[] = {
        {"31.04416832", 31 + 4 / 60.0 + 41.6832 / 3600},
        {"31.4", 31 + 40 / 60.0},
        {"-0.3000", -0.5},
        {"１１７.３０", 117.5},
        {"117", 117},
    };
    for (const Read &r : reads) {
        const auto v = zbxt_calc::DmsToDegrees(r.text);
        ASSERT_TRUE(v) << r.text;
        EXPECT_NEAR(*v, r.degrees, 1e-12) << r.text;
    }
    for (const char *bad : {"31.60", "31.0560", "31.04x", "", "1e2", "3.1.2"})
        EXPECT_FALSE(zbxt_calc::DmsToDegrees(bad)) << bad;

    EXPECT_EQ(zbxt_calc::DegreesToDms(31 + 4 / 60.0 + 41.6832 / 3600, 4), "31.04416832");
    // 59.99996" rounds into the next minute and degree, not to 60".
    EXPECT_EQ(zbxt_calc::DegreesToDms(29 + 59 / 60.0 + 59.99996 / 3600, 4), "30.00000000");
    EXPECT_EQ(zbxt_calc::DegreesToDms(-1.5, 2), "-1.300000");
    EXPECT_EQ(zbxt_calc::DegreesToDms(-1e-12, 4), "0.00000000");
    EXPECT_EQ(zbxt_calc::FixedText(-0.00001, 4), "0.0000");
}

// A 1 km line 150 km off the meridian at 2000 m: (k R / (R + H) - 1) 1e6 by hand with
// R = sqrt(M N) at 31.5 deg on CGCS2000 (6368391.17 m from the ellipsoid's M and N).
TEST(ZbxtDeformation, ScaleAndHeightTogether) {
    const Projector p = Make({kCgcs2000, MeridianRule::Typed, 117});
    const auto q = *core::ResultOf(p.Forward(31.5, 118.5));
    const double e2 = 0.0066943800229;
    const double s = std::sin(31.5 * zbxt_calc::kPi / 180);
    const double W = std::sqrt(1 - e2 * s * s);
    const double R = std::sqrt(6378137 * (1 - e2) / (W * W * W) * 6378137 / W);
    EXPECT_NEAR(zbxt_calc::LengthDeformation(kCgcs2000, 31.5, q.scale, 2000),
                (q.scale * R / (R + 2000) - 1) * 1e6, 1e-6);
    // On the meridian at sea level nothing changes; at 100 m the height alone gives
    // -100 / (R + 100) = -15.702 mm/km.
    EXPECT_NEAR(zbxt_calc::LengthDeformation(kCgcs2000, 31.5, 1, 0), 0, 1e-9);
    EXPECT_NEAR(zbxt_calc::LengthDeformation(kCgcs2000, 31.5, 1, 100), -15.7023, 1e-4);
}

TEST(ZbxtList, ProjectsAListAndShowsItsCells) {
    const Projector p = Make({kCgcs2000, MeridianRule::Zone3, 0, true});
    const std::string text = "点名,B,L\r\n"
                             "# 控制点\r\n"
                             "P1, 31.30, 117.0\r\n"
                             "\r\n"
                             "\"P 2\"\t31.3000\t120.3000\r\n";
    const auto list = zbxt_calc::ProjectList(
        p, {zbxt_calc::Direction::Forward, zbxt_calc::AngleFormat::Dms, 0}, text);
    ASSERT_TRUE(core::ResultOf(list));
    const auto &l = *core::ResultOf(list);
    ASSERT_EQ(l.rows.size(), 2u);
    EXPECT_EQ(l.Cell(0, 0), "P1");
    EXPECT_EQ(l.Cell(0, 1), "31.30000000");
    EXPECT_EQ(l.Cell(0, 3), "3486411.2106");
    EXPECT_EQ(l.Cell(0, 4), "39500000.0000");
    EXPECT_EQ(l.Cell(0, 5), "39");
    EXPECT_EQ(l.Cell(0, 8), "1.0000000000");
    EXPECT_EQ(l.Cell(0, 10), "");
    EXPECT_EQ(l.Cell(1, 0), "P 2");
    EXPECT_EQ(l.Cell(1, 5), "40"); // 120.5 deg: zone 40, meridian 120
    EXPECT_EQ(l.Cell(1, 6), "120.00000000");
    EXPECT_EQ(l.Header(1), "B（度.分秒）");
    // 0.5 deg off the meridian: about 38 mm/km, marked.
    EXPECT_EQ(l.Cell(1, 10), "超限");
    EXPECT_TRUE(l.Text().starts_with("点名\tB（度.分秒）\tL（度.分秒）\tx（m）"));
    EXPECT_NE(l.Text().find("\r\nP1\t31.30000000\t117.00000000\t3486411.2106\t39500000.0000\t39\t"),
              std::string::npos);
}

TEST(ZbxtList, FaultsNameTheLine) {
    const Projector p = Make({kCgcs2000, MeridianRule::Typed, 117});
    struct Case {
        const char *text;
        zbxt_calc::AngleFormat format;
        const char *message;
    };
    using F = zbxt_calc::AngleFormat;
    const Case cases[] = {
        {"A,31,117\nB,31\n", F::Degrees, "第 2 行第 3 个数据：缺少数据"},
        {"A,31,117\nB,31,11x\n", F::Degrees, "第 2 行第 3 个数据不是数字"},
        {"A,31.61,117\n", F::Dms, "第 1 行第 2 个数据不是“度.分秒”形式的角度"},
        {"A,91,117\n", F::Degrees, "第 1 行：纬度超出 ±90°"},
        {"# nothing\n\n", F::Degrees, "没有可计算的点"},
    };
    for (const Case &c : cases) {
        const auto list =
            zbxt_calc::ProjectList(p, {zbxt_calc::Direction::Forward, c.format, 0}, c.text);
        ASSERT_TRUE(core::FaultOf(list)) << c.text;
        EXPECT_EQ(zbxt_calc::MessageOf(*core::FaultOf(list)), c.message);
    }
    EXPECT_EQ(zbxt_calc::MessageOf({Fault::Kind::BoxNotNumber, "k0"}), "“k0”中不是数字，请检查");
}

TEST(ZbxtList, SplitsFieldsAsTheCommandLineDoes) {
    using V = std::vector<std::string>;
    EXPECT_EQ(zbxt_calc::SplitFields("A, 1 ,2"), (V{"A", "1", "2"}));
    EXPECT_EQ(zbxt_calc::SplitFields("  A   1  2  "), (V{"A", "1", "2"}));
    EXPECT_EQ(zbxt_calc::SplitFields("A,,2\r"), (V{"A", "", "2"}));
    EXPECT_EQ(zbxt_calc::SplitFields("\"J D,1\"\t1"), (V{"J D,1", "1"}));
    EXPECT_EQ(zbxt_calc::SplitFields("   "), V{});
}

// cs2cs +proj=longlat +a=6378137 +rf=298.257222101 +to +proj=geocent +a=6378137
//   +rf=298.257222101 -f %.6f <<< "121.5 31.25 45.678"
//   -> -2851641.798876 4653456.480583 3289644.873579
TEST(ZbxtGeocentric, AgreesWithCs2csAndComesBack) {
    const auto X = zbxt_calc::ToGeocentric(kCgcs2000, 31.25, 121.5, 45.678);
    EXPECT_NEAR(X[0], -2851641.798876, 1e-4);
    EXPECT_NEAR(X[1], 4653456.480583, 1e-4);
    EXPECT_NEAR(X[2], 3289644.873579, 1e-4);
    const auto BLH = zbxt_calc::FromGeocentric(kCgcs2000, X);
    EXPECT_NEAR(BLH[0], 31.25, 1e-11);
    EXPECT_NEAR(BLH[1], 121.5, 1e-11);
    EXPECT_NEAR(BLH[2], 45.678, 1e-6);
}

} // namespace

namespace {

TEST(ZbxtBoxes, EachBoxNamedByItsLabel) {
    using zbxt_calc::ProjectionTexts;
    const auto message = [](const ProjectionTexts &t) {
        const auto made = zbxt_calc::ProjectorFromTexts(t);
        return core::FaultOf(made) ? zbxt_calc::MessageOf(*core::FaultOf(made)) : std::string();
    };
    ProjectionTexts t{0, "", "", MeridianRule::Typed, "117", false, "500000", "1"};
    EXPECT_EQ(message(t), "");
    t.ellipsoidIndex = 4; // custom: its boxes are read
    EXPECT_EQ(message(t), "“长半轴 a”中不是数字，请检查");
    t.a = "6378000";
    t.invF = "300";
    EXPECT_EQ(message(t), "");
    t.centralMeridian = "11７.5度"; // a number followed by something else is no number
    EXPECT_EQ(message(t), "“中央子午线”中不是数字，请检查");
    t.format = zbxt_calc::AngleFormat::Dms;
    t.centralMeridian = "116.61";
    EXPECT_EQ(message(t), "“中央子午线”中不是“度.分秒”形式的角度，请检查");
    t.centralMeridian = "116.21";
    t.falseEasting = "";
    EXPECT_EQ(message(t), "“东伪偏移”中不是数字，请检查");
    t.falseEasting = "500000";
    t.k0 = "1.5";
    EXPECT_EQ(message(t), "中央子午线长度比 k0 应在 0.9 到 1.1 之间");
}

// Fitted parameters are shown rounded but applied as fitted; typed ones as typed.
TEST(ZbxtBoxes, ShownParametersApplyUnrounded) {
    const helmert_calc::Plane4 fitted{1000.0012345678, 2000.5, 12.345678912, 3.21987654};
    const auto texts = zbxt_calc::ParamTexts(fitted);
    EXPECT_EQ(texts.dx, "1000.001235");
    EXPECT_EQ(texts.rotation, "12.345679");
    const auto same = zbxt_calc::PlaneParamsFromTexts(texts, fitted);
    EXPECT_EQ(core::ResultOf(same)->dx, fitted.dx);
    auto typed = texts;
    typed.dy = "2000.25";
    const auto read = zbxt_calc::PlaneParamsFromTexts(typed, fitted);
    EXPECT_EQ(core::ResultOf(read)->dx, 1000.001235);
    EXPECT_EQ(core::ResultOf(read)->dy, 2000.25);
    typed.scale = "x";
    EXPECT_EQ(zbxt_calc::MessageOf(*core::FaultOf(zbxt_calc::PlaneParamsFromTexts(typed, fitted))),
              "“尺度”中不是数字，请检查");
}

// B, L, H common points on two ellipsoids: read, converted to geocentric coordinates on each,
// fitted as X, Y, Z; applying the fit to a point given as B, L, H lands on its B, L, H in the
// second system. The second system here is the first moved by known parameters, so the round
// trip checks the conversions both ways.
TEST(ZbxtSpace, GeodeticPointsBothWays) {
    const zbxt_calc::Ellipsoid krassovsky = zbxt_calc::kEllipsoids[2].ellipsoid;
    const helmert_calc::Bursa7 known{-20.5, 120.25, 60.75, 0.5, -1.5, 2.25, -4.5};
    const double sites[][3] = {
        {31.1, 121.2, 10}, {31.3, 121.6, 35}, {30.9, 121.5, 5}, {31.25, 121.05, 60}};
    std::string text = "name,B1,L1,H1,B2,L2,H2\n";
    for (const auto &s : sites) {
        const auto to = zbxt_calc::FromGeocentric(
            kCgcs2000, helmert_calc::ApplyBursa7(
                           known, zbxt_calc::ToGeocentric(krassovsky, s[0], s[1], s[2])));
        text += "P," + zbxt_calc::DegreesToDms(s[0], 6) + "," + zbxt_calc::DegreesToDms(s[1], 6) +
                "," + zbxt_calc::FixedText(s[2], 4) + "," + zbxt_calc::DegreesToDms(to[0], 6) +
                "," + zbxt_calc::DegreesToDms(to[1], 6) + "," + zbxt_calc::FixedText(to[2], 5) +
                "\n";
    }
    const zbxt_calc::SpaceSetup setup{zbxt_calc::SpaceForm::Geodetic, zbxt_calc::AngleFormat::Dms,
                                      krassovsky, kCgcs2000};
    const auto common = zbxt_calc::ReadSpaceCommon(setup, text);
    ASSERT_TRUE(core::ResultOf(common)) << zbxt_calc::MessageOf(*core::FaultOf(common));
    const auto fit = helmert_calc::FitBursa7(core::ResultOf(common)->pairs, {});
    ASSERT_TRUE(core::ResultOf(fit));
    // The texts carry 1e-6" (3 cm / 1e6) and 1e-5 m, so the parameters come back to about that.
    EXPECT_NEAR(core::ResultOf(fit)->params.tx, known.tx, 0.01);
    EXPECT_NEAR(core::ResultOf(fit)->params.rzSec, known.rzSec, 0.001);
    EXPECT_LT(core::ResultOf(fit)->rms, 1e-4);

    const auto applied = zbxt_calc::ApplySpaceList(known, setup, "Q 31.060000 121.180000 12.5\n");
    ASSERT_TRUE(core::ResultOf(applied));
    const auto expected = zbxt_calc::FromGeocentric(
        kCgcs2000,
        helmert_calc::ApplyBursa7(known, zbxt_calc::ToGeocentric(krassovsky, 31.1, 121.3, 12.5)));
    const auto &row = core::ResultOf(applied)->rows.at(0);
    EXPECT_EQ(row[1], zbxt_calc::DegreesToDms(expected[0], 4));
    EXPECT_EQ(row[2], zbxt_calc::DegreesToDms(expected[1], 4));
    EXPECT_EQ(row[3], zbxt_calc::FixedText(expected[2], 4));
    EXPECT_EQ(core::ResultOf(applied)->header[1], "B（度.分秒）");

    const auto beyond = zbxt_calc::ReadSpaceCommon(setup, "A,91,121,0,31,121,0\n");
    EXPECT_EQ(zbxt_calc::MessageOf(*core::FaultOf(beyond)), "第 1 行：纬度超出 ±90°");
}

} // namespace
