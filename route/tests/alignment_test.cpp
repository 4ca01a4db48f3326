// The design alignment: the clothoid against a numerical integral, the elements against the
// geometry they must meet, the single-curve windows' stakes, round trips between chainage and
// coordinates, chainage equations, the profile against the vertical-curve window, stakes and
// refusals.
#include "core/angles.h"
#include "route/alignment.h"
#include "route/qxshu_calc.h"
#include "route/yqx_calc.h"
#include "route/zhqx_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <random>
#include <sstream>
#include <string>

namespace {

using alignment::Alignment;
using alignment::Design;
using alignment::FaultKind;

constexpr double kRad = std::numbers::pi / 180;

// The clothoid with A² = R·Ls integrated by Simpson's rule on 20,000 panels: the offsets along
// and square to the tangent at l metres from its origin (error below 1e-12 m at l = 200 m).
std::pair<double, double> Simpson(double l, double A2) {
    const int n = 20000;
    const double step = l / n;
    double sx = 0, sy = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = i * step;
        const double weight = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        const double phi = t * t / (2 * A2);
        sx += weight * std::cos(phi);
        sy += weight * std::sin(phi);
    }
    return {sx * step / 3, sy * step / 3};
}

// Offsets of (X, Y) from an origin along azimuth az (degrees) and square to it towards
// az + 90·side.
std::pair<double, double> Local(double X, double Y, double X0, double Y0, double az, double side) {
    const double dX = X - X0, dY = Y - Y0;
    return {dX * std::cos(az * kRad) + dY * std::sin(az * kRad),
            dX * std::cos((az + 90 * side) * kRad) + dY * std::sin((az + 90 * side) * kRad)};
}

Alignment Built(const Design &d) {
    auto outcome = alignment::Build(d);
    if (const alignment::Fault *f = core::FaultOf(outcome)) {
        ADD_FAILURE() << "refused: " << alignment::MessageOf(*f);
        return {};
    }
    return std::move(*std::get_if<Alignment>(&outcome));
}

// A route of six JDs: spirals of equal and unequal lengths, a simple arc, turns both ways.
Design LongRoute() {
    Design d;
    d.startChainage = 10000;
    d.jds = {{"QD", 3500000.000, 500000.000, 0, 0, 0},
             {"JD1", 3501000.000, 500200.000, 800, 120, 120},
             {"JD2", 3501500.000, 501200.000, 500, 100, 60},
             {"JD3", 3502600.000, 501300.000, 1200, 0, 0},
             {"JD4", 3503000.000, 502200.000, 350, 80, 80},
             {"ZD", 3503900.000, 502300.000, 0, 0, 0}};
    return d;
}

// One curve between two long tangents, as the single-curve windows describe it: JD at
// (XJD, YJD), entry tangent azimuth A0, deflection alpha (degrees), h = ±1.
Design OneCurve(double XJD, double YJD, double A0, double alpha, double h, double R, double Ls,
                double JD) {
    Design d;
    const double tangent = 900;
    const double aout = A0 + h * alpha;
    d.jds = {{"QD", XJD - tangent * std::cos(A0 * kRad), YJD - tangent * std::sin(A0 * kRad)},
             {"JD1", XJD, YJD, R, Ls, Ls},
             {"ZD", XJD + tangent * std::cos(aout * kRad), YJD + tangent * std::sin(aout * kRad)}};
    d.startChainage = JD - tangent;
    return d;
}

TEST(AlignmentClothoid, MatchesSimpsonIntegral) {
    // Up to a 200 m spiral on R 300 (turn 19°) and a spiral turning 60°.
    for (const auto &[Ls, R] : {std::pair{200.0, 300.0}, {60.0, 2000.0}, {100.0, 50.0}}) {
        for (const double share : {0.05, 0.3, 0.7, 1.0}) {
            const double l = Ls * share;
            const auto [sx, sy] = Simpson(l, R * Ls);
            const alignment::SpiralPoint p = alignment::Clothoid(l, R * Ls);
            EXPECT_NEAR(p.x, sx, 1e-9 * l) << "Ls=" << Ls << " R=" << R << " l=" << l;
            EXPECT_NEAR(p.y, sy, std::max(1e-9 * std::fabs(sy), 1e-12)) << "l=" << l;
            EXPECT_DOUBLE_EQ(p.theta, l * l / (2 * R * Ls));
        }
    }
}

// The single-curve window's three-term series is off by its first term left out; the exact
// clothoid is not: at the end of a 200 m spiral on R 300 the two differ by the series' error.
TEST(AlignmentClothoid, BetterThanTheSingleCurveSeries) {
    const double Ls = 200, R = 300;
    const auto [sx, sy] = Simpson(Ls, R * Ls);
    const alignment::SpiralPoint exact = alignment::Clothoid(Ls, R * Ls);
    const zhqx_calc::SpiralPoint series = zhqx_calc::SpiralAt(Ls, R, Ls);
    EXPECT_LT(std::hypot(exact.x - sx, exact.y - sy), 1e-7);
    EXPECT_GT(std::hypot(series.x - sx, series.y - sy), 1e-5);
}

// Each element starts where the one before ends, in the same direction; the arcs keep their
// radius from one centre; the curve's ends lie on the tangents at T1 and T2 from the JD.
TEST(AlignmentElements, JoinAndMeetTheirTangents) {
    const Alignment a = Built(LongRoute());
    const auto &els = a.Elements();
    ASSERT_GT(els.size(), 10u);
    for (std::size_t i = 0; i + 1 < els.size(); ++i) {
        const double s = els[i + 1].s0;
        const auto before = a.PointAt(s - 1e-9);
        const auto at = a.PointAt(s);
        ASSERT_TRUE(before && at);
        EXPECT_NEAR(before->X, at->X, 1e-8) << "joint " << i;
        EXPECT_NEAR(before->Y, at->Y, 1e-8) << "joint " << i;
        EXPECT_NEAR(std::remainder(before->azimuth - at->azimuth, 360.0), 0, 1e-8);
        // The far end the element carries is where the next begins.
        EXPECT_NEAR(els[i].X1, els[i + 1].X0, 1e-7) << "joint " << i;
        EXPECT_NEAR(els[i].Y1, els[i + 1].Y0, 1e-7) << "joint " << i;
    }
    const Design d = LongRoute();
    for (const alignment::CurveInfo &c : a.Curves()) {
        std::size_t j = 1;
        while (d.jds[j].name != c.jd)
            ++j;
        const auto &J = d.jds[j], &P = d.jds[j - 1], &N = d.jds[j + 1];
        const double ain = std::atan2(J.Y - P.Y, J.X - P.X) / kRad;
        const double aout = std::atan2(N.Y - J.Y, N.X - J.X) / kRad;
        const auto zh = a.PointAt(c.sZH), hz = a.PointAt(c.sHZ);
        EXPECT_NEAR(std::hypot(zh->X - J.X, zh->Y - J.Y), c.T1, 1e-7) << c.jd;
        EXPECT_NEAR(std::hypot(hz->X - J.X, hz->Y - J.Y), c.T2, 1e-7) << c.jd;
        EXPECT_NEAR(std::remainder(zh->azimuth - ain, 360.0), 0, 1e-9) << c.jd;
        EXPECT_NEAR(std::remainder(hz->azimuth - aout, 360.0), 0, 1e-9) << c.jd;
        // The arc: every point R from the centre found square to its start.
        const auto hy = a.PointAt(c.sHY);
        const double side = c.deflection > 0 ? 1 : -1;
        const double OX = hy->X + c.R * std::cos((hy->azimuth + 90 * side) * kRad);
        const double OY = hy->Y + c.R * std::sin((hy->azimuth + 90 * side) * kRad);
        for (double s = c.sHY; s <= c.sYH; s += (c.sYH - c.sHY) / 9) {
            const auto p = a.PointAt(s);
            EXPECT_NEAR(std::hypot(p->X - OX, p->Y - OY), c.R, 1e-8) << c.jd << " s=" << s;
        }
        // The centre is R + p off each tangent: p1 on the entry side, p2 on the exit side.
        EXPECT_NEAR(Local(OX, OY, zh->X, zh->Y, ain, side).second, c.R + c.p1, 1e-8) << c.jd;
        EXPECT_NEAR(Local(OX, OY, hz->X, hz->Y, aout, side).second, c.R + c.p2, 1e-8) << c.jd;
        EXPECT_NEAR(c.sQZ, (c.sZH + c.sHZ) / 2, 1e-9);
    }
}

// Points on both spirals of an unequal pair against the integral, seen from ZH and from HZ.
TEST(AlignmentElements, SpiralPointsAgainstSimpson) {
    const Alignment a = Built(LongRoute());
    const alignment::CurveInfo &c = a.Curves()[1]; // JD2: Ls1 100, Ls2 60, R 500, to the right
    ASSERT_EQ(c.jd, "JD2");
    const auto zh = a.PointAt(c.sZH), hz = a.PointAt(c.sHZ);
    const double side = c.deflection > 0 ? 1 : -1;
    for (const double share : {0.25, 0.5, 1.0}) {
        {
            const double l = c.Ls1 * share;
            const auto [fx, fy] = Simpson(l, c.R * c.Ls1);
            const auto p = a.PointAt(c.sZH + l);
            const auto [x, y] = Local(p->X, p->Y, zh->X, zh->Y, zh->azimuth, side);
            EXPECT_NEAR(x, fx, 1e-7);
            EXPECT_NEAR(y, fy, 1e-7);
        }
        {
            const double l = c.Ls2 * share;
            const auto [fx, fy] = Simpson(l, c.R * c.Ls2);
            const auto p = a.PointAt(c.sHZ - l);
            const auto [x, y] = Local(p->X, p->Y, hz->X, hz->Y, hz->azimuth + 180, -side);
            EXPECT_NEAR(x, fx, 1e-7);
            EXPECT_NEAR(y, fy, 1e-7);
        }
    }
}

// The numbers of a report line "label   X   Y" after the label.
std::pair<double, double> TwoNumbersAfter(const std::string &line, const std::string &label) {
    const char *p = line.c_str() + line.find(label) + label.size();
    char *end = nullptr;
    const double x = std::strtod(p, &end);
    const double y = std::strtod(end, nullptr);
    return {x, y};
}

// A simple arc gives the circular-curve window's stakes. That window rounds ZY to the
// millimetre and counts its stakes' arc lengths from the rounded value, so its stakes are
// compared at the same arc length from ZY; its report shows coordinates to 0.1 mm and
// chainages to the centimetre, so the k-th stake's chainage is taken as ZY + 20k (the last YZ).
TEST(AlignmentReferences, SimpleArcGivesTheCircularCurveStakes) {
    struct Case {
        const char *A0, *alpha, *h;
        double R;
    };
    for (const Case &k : {Case{"45", "30.1530", "1", 500}, Case{"123.2512", "67.0405", "-1", 250},
                          Case{"300", "5.3", "1", 3000}}) {
        const std::string R = std::to_string(k.R);
        const yqx_calc::CurveTexts t{"1000", "5000", "3000", R, k.A0, k.alpha, k.h, "5", "20", ""};
        const auto report = yqx_calc::Compute(t);
        ASSERT_TRUE(core::ResultOf(report));
        const double A0 = core::DmsToDegTrunc(std::atof(k.A0));
        const double alpha = core::DmsToDegTrunc(std::atof(k.alpha));
        const double h = std::atof(k.h);
        const Alignment a = Built(OneCurve(5000, 3000, A0, alpha, h, k.R, 0, 1000));
        const alignment::CurveInfo &c = a.Curves().at(0);
        std::istringstream lines(core::ResultOf(report)->report);
        std::string line;
        const double arc = 3.141592654 * alpha * k.R / 180;
        double worst = 0;
        int stakes = 0;
        while (std::getline(lines, line)) {
            if (line.find("中桩") == std::string::npos)
                continue;
            const auto [X, Y] = TwoNumbersAfter(line, "中桩");
            const double along = std::min(20.0 * stakes, arc);
            const auto p = a.PointAt(c.sZH + along);
            ASSERT_TRUE(p);
            worst = std::max(worst, std::hypot(p->X - X, p->Y - Y));
            ++stakes;
        }
        EXPECT_GT(stakes, 3);
        EXPECT_LE(worst, 1e-4) << "A0 " << k.A0 << " alpha " << k.alpha;
        std::cout << "yqx: R " << k.R << " largest difference " << worst * 1000 << " mm over "
                  << stakes << " stakes\n";
    }
}

// A spiral-arc-spiral gives the transition-curve window's stakes within the error of that
// window's series: its tangent extension m and shift p are cut after two terms, so its whole
// curve sits off the exact one by about the first terms left out.
TEST(AlignmentReferences, TransitionCurveWithinTheSeriesError) {
    struct Case {
        double R, L0, A0, alpha, h;
    };
    for (const Case &k : {Case{2000, 60, 45, 10.5, 1}, Case{300, 200, 123.25, 40, -1},
                          Case{800, 120, 200, 25, 1}}) {
        zhqx_calc::Inputs in;
        in.JD = 1000;
        in.XJD = 5000;
        in.YJD = 3000;
        in.R = k.R;
        in.L0 = k.L0;
        in.A0 = k.A0;
        in.alpha = k.alpha;
        in.h = k.h;
        const zhqx_calc::Curve z = zhqx_calc::CurveElements(in);
        const Alignment a = Built(OneCurve(5000, 3000, k.A0, k.alpha, k.h, k.R, k.L0, 1000));
        const alignment::CurveInfo &c = a.Curves().at(0);
        // The series' error: the first terms m and p leave out, spread over the tangent, plus
        // the spiral's own first terms left out (see zhqx_calc.h).
        const double dm = std::pow(k.L0, 5) / (34560 * std::pow(k.R, 4));
        const double dp = std::pow(k.L0, 6) / (506880 * std::pow(k.R, 5));
        const double A2 = k.R * k.L0;
        const double dxy = std::pow(k.L0, 13) / (599040 * std::pow(A2, 6)) +
                           std::pow(k.L0, 15) / (9676800 * std::pow(A2, 7));
        const double bound = 2 * (dm + dp / std::cos(k.alpha / 2 * kRad) + dxy) + 1e-6;
        EXPECT_NEAR(c.q1, z.m, 1.01 * dm + 1e-9);
        EXPECT_NEAR(c.p1, z.p, 1.01 * dp + 1e-9);
        double worst = 0;
        for (double l = 0; l <= z.L; l += z.L / 40) {
            const zhqx_calc::Stake st = zhqx_calc::StakeAt(z, z.ZH + l);
            const auto p = a.PointAt(c.sZH + l);
            ASSERT_TRUE(p);
            worst = std::max(worst, std::hypot(p->X - st.X, p->Y - st.Y));
        }
        EXPECT_LE(worst, bound) << "R " << k.R << " L0 " << k.L0;
        std::cout << "zhqx: R " << k.R << " L0 " << k.L0 << " largest difference " << worst * 1000
                  << " mm (series' error " << bound * 1000 << " mm)\n";
    }
}

// Chainage and offset to X, Y and back over the whole route, on the axis and off it to both
// sides: the chainage within 1e-6 m, the offset too.
TEST(AlignmentRoundTrip, ChainageToXYAndBack) {
    const Alignment a = Built(LongRoute());
    double worstS = 0, worstOffset = 0;
    for (double s = 0; s <= a.Length(); s += 3.7) {
        for (const double offset : {-12.5, -0.003, 0.0, 2.75, 40.0}) {
            const auto p = a.PointAt(s, offset);
            ASSERT_TRUE(p);
            const auto f = a.Locate(p->X, p->Y);
            ASSERT_TRUE(f) << "s=" << s << " offset=" << offset;
            worstS = std::max(worstS, std::fabs(f->s - s));
            worstOffset = std::max(worstOffset, std::fabs(f->offset - offset));
        }
    }
    EXPECT_LT(worstS, 1e-6);
    EXPECT_LT(worstOffset, 1e-6);
    std::cout << "round trip: largest chainage error " << worstS << " m, offset " << worstOffset
              << " m\n";
}

// The nearest foot the index finds is the nearest point of the axis: checked against the
// distance to a dense sampling of the whole axis, for random points up to 60 m off it.
TEST(AlignmentRoundTrip, LocateFindsTheNearestFoot) {
    const Alignment a = Built(LongRoute());
    std::vector<std::pair<double, double>> samples;
    for (double s = 0; s <= a.Length(); s += 0.05) {
        const auto p = a.PointAt(s);
        samples.emplace_back(p->X, p->Y);
    }
    std::mt19937 random(14);
    std::uniform_real_distribution<double> along(1, a.Length() - 1), across(-60, 60);
    for (int i = 0; i < 300; ++i) {
        const auto p = a.PointAt(along(random), across(random));
        double nearest = 1e300;
        for (const auto &[X, Y] : samples)
            nearest = std::min(nearest, std::hypot(p->X - X, p->Y - Y));
        const auto f = a.Locate(p->X, p->Y);
        ASSERT_TRUE(f);
        // Sampling every 5 cm overstates the distance by at most 0.05²/8 / offset… < 1 mm.
        EXPECT_NEAR(std::fabs(f->offset), nearest, 1e-3);
    }
}

TEST(AlignmentRoundTrip, PointsBeyondTheEndsAreOutside) {
    const Alignment a = Built(LongRoute());
    const auto start = a.PointAt(0), end = a.PointAt(a.Length());
    EXPECT_FALSE(a.Locate(start->X - 5 * std::cos(start->azimuth * kRad),
                          start->Y - 5 * std::sin(start->azimuth * kRad)));
    EXPECT_FALSE(a.Locate(end->X + 5 * std::cos(end->azimuth * kRad),
                          end->Y + 5 * std::sin(end->azimuth * kRad)));
    EXPECT_FALSE(a.Locate(NAN, 0));
    EXPECT_FALSE(alignment::ToXY(a, 9999.9, 0));
    EXPECT_FALSE(alignment::ToXY(a, 10000 + a.Length() + 0.01, 0));
    EXPECT_TRUE(alignment::ToXY(a, 10000, 0));
    EXPECT_TRUE(alignment::ToXY(a, 10000 + a.Length(), 0));
    // Far to the side, beyond the rings of the index, still answered: by a foot no farther
    // than the one it was placed from (the route bends towards it), which gives it back.
    const auto far = a.PointAt(a.Elements().front().length / 2, 20000);
    const auto f = a.Locate(far->X, far->Y);
    ASSERT_TRUE(f);
    EXPECT_LE(std::fabs(f->offset), 20000);
    const auto back = a.PointAt(f->s, f->offset);
    EXPECT_NEAR(back->X, far->X, 1e-6);
    EXPECT_NEAR(back->Y, far->Y, 1e-6);
}

// A long chain (chainages repeat) and a short one (chainages skipped), both ways.
TEST(AlignmentChainage, EquationsBothWays) {
    Design d = LongRoute();
    d.breaks = {{10500, 10480}, {11200, 11300}}; // long by 20 m, then short by 100 m
    const Alignment a = Built(d);
    struct Case {
        double s, chainage;
    };
    for (const Case &c : {Case{0, 10000}, Case{499.9, 10499.9}, Case{500, 10480}, Case{510, 10490},
                          Case{1219.99, 11199.99}, Case{1220, 11300}, Case{1300, 11380}}) {
        EXPECT_NEAR(a.ChainageOf(c.s), c.chainage, 1e-9) << c.s;
    }
    // The repeated chainages are taken at their first occurrence; the skipped ones do not exist.
    EXPECT_NEAR(*a.DistanceOf(10490), 490, 1e-9);
    EXPECT_NEAR(*a.DistanceOf(10500), 500, 1e-9);
    EXPECT_NEAR(*a.DistanceOf(10501), 521, 1e-9);
    EXPECT_FALSE(a.DistanceOf(11250));
    EXPECT_NEAR(*a.DistanceOf(11300), 1220, 1e-9);
    EXPECT_NEAR(*a.DistanceOf(11400), 1320, 1e-9);
    // The end's chainage is read after both equations.
    EXPECT_NEAR(a.ChainageOf(a.Length()), 10000 + a.Length() - 20 + 100, 1e-9);
    // X, Y to chainage reads the counting in force there.
    const auto p = a.PointAt(1320, 3);
    const auto l = alignment::ToChainage(a, p->X, p->Y);
    ASSERT_TRUE(l);
    EXPECT_NEAR(l->chainage, 11400, 1e-6);
    EXPECT_NEAR(l->offset, 3, 1e-6);
}

// Stakes at whole multiples of the spacing in each counting, with every key point, in order.
TEST(AlignmentStakes, KeyPointsAndSpacing) {
    Design d = LongRoute();
    d.breaks = {{10500, 10480}};
    const Alignment a = Built(d);
    const auto outcome = alignment::Stakes(a, 20);
    ASSERT_TRUE(core::ResultOf(outcome));
    const auto &stakes = *core::ResultOf(outcome);
    std::string kinds;
    for (std::size_t i = 0; i < stakes.size(); ++i) {
        const alignment::Stake &st = stakes[i];
        if (i) {
            EXPECT_GT(st.s, stakes[i - 1].s);
        }
        if (st.kind.empty())
            EXPECT_NEAR(std::remainder(st.chainage, 20.0), 0, 1e-6) << st.chainage;
        else
            kinds += st.kind + " ";
        EXPECT_NEAR(st.chainage, a.ChainageOf(st.s), 1e-9);
        const auto p = a.PointAt(st.s);
        EXPECT_DOUBLE_EQ(st.centre.X, p->X);
    }
    EXPECT_EQ(kinds, "QD 断链 ZH HY QZ YH HZ ZH HY QZ YH HZ ZY QZ YZ ZH HY QZ YH HZ ZD ");
    // QZ halfway from ZH to HZ.
    for (const alignment::CurveInfo &c : a.Curves())
        EXPECT_NEAR(c.sQZ, (c.sZH + c.sHZ) / 2, 1e-9);
    EXPECT_EQ(core::FaultOf(alignment::Stakes(a, 0))->kind, FaultKind::BadSpacing);
    EXPECT_EQ(core::FaultOf(alignment::Stakes(a, 1e-4))->kind, FaultKind::TooManyStakes);
}

// The profile's vertical curve is the vertical-curve window's parabola.
TEST(AlignmentProfile, VerticalCurveAsTheVerticalCurveWindow) {
    Design d = LongRoute();
    // Grades +0.5 % then −1.2 % at K10+800, H 25.000, R 5000.
    d.profile = {{10000, 21.0, 0}, {10800, 25.0, 5000}, {12000, 10.6, 0}};
    const Alignment a = Built(d);
    const auto listing = qxshu_calc::Compute({"0.5", "-1.2", "10800", "25", "5000", "5", ""});
    ASSERT_TRUE(core::ResultOf(listing));
    std::istringstream lines(core::ResultOf(listing)->text);
    std::string line;
    int rows = 0;
    while (std::getline(lines, line)) {
        double c = 0, H = 0;
        if (std::sscanf(line.c_str(), "%lf %lf", &c, &H) == 2 && c > 10000) {
            EXPECT_NEAR(*a.Elevation(*a.DistanceOf(c)), H, 5e-4) << c;
            ++rows;
        }
    }
    EXPECT_GT(rows, 10);
    EXPECT_NEAR(*a.Elevation(100), 21.5, 1e-9);
    EXPECT_NEAR(*a.Grade(100), 0.005, 1e-12);
    EXPECT_NEAR(*a.Grade(1500), -0.012, 1e-12);
    EXPECT_FALSE(a.Elevation(a.Length() + 1));
    const auto placed = alignment::ToXY(a, 10100, 0);
    EXPECT_NEAR(*placed->elevation, 21.5, 1e-9);
    const auto located = alignment::ToChainage(a, placed->point.X, placed->point.Y, 21.512);
    EXPECT_NEAR(*located->dh, 0.012, 1e-9);
}

TEST(AlignmentFaults, RefusedWithTheJdNamed) {
    struct Case {
        const char *what;
        void (*change)(Design &);
        FaultKind kind;
        const char *named;
    };
    const Case cases[] = {
        {"one row", [](Design &d) { d.jds.resize(1); }, FaultKind::TooFewJds, ""},
        {"same point", [](Design &d) { d.jds[2].X = d.jds[1].X, d.jds[2].Y = d.jds[1].Y; },
         FaultKind::SamePoint, "JD2"},
        {"straight on",
         [](Design &d) {
             d.jds[2] = {"JD2", 2 * d.jds[1].X - d.jds[0].X, 2 * d.jds[1].Y - d.jds[0].Y, 500, 0,
                         0};
         },
         FaultKind::ZeroDeflection, "JD1"},
        {"back on itself", [](Design &d) { d.jds[2] = {"JD2", d.jds[0].X, d.jds[0].Y, 500, 0, 0}; },
         FaultKind::HalfTurn, "JD1"},
        {"radius 0 with spirals", [](Design &d) { d.jds[1].R = 0; }, FaultKind::BadRadius, "JD1"},
        {"negative radius", [](Design &d) { d.jds[3].R = -5; }, FaultKind::BadRadius, "JD3"},
        {"negative spiral", [](Design &d) { d.jds[4].Ls2 = -1; }, FaultKind::NegativeSpiral, "JD4"},
        {"spirals too long", [](Design &d) { d.jds[3].Ls1 = d.jds[3].Ls2 = 1500; },
         FaultKind::SpiralsLongerThanCurve, "JD3"},
        {"tangents overlap", [](Design &d) { d.jds[2].R = 5000; }, FaultKind::TangentsOverlap,
         "JD2"},
        {"break past the end",
         [](Design &d) {
             d.breaks = {{99999, 99990}};
         },
         FaultKind::BreakOutside, "K99+999.000=K99+990.000"},
        {"profile backwards",
         [](Design &d) {
             d.profile = {{10500, 1, 0}, {10400, 2, 0}};
         },
         FaultKind::ProfileOrder, "K10+400.000"},
        {"vertical curves overlap",
         [](Design &d) {
             d.profile = {{10000, 0, 0}, {10100, 5, 20000}, {10200, 0, 20000}, {10300, 5, 0}};
         },
         FaultKind::VerticalCurvesOverlap, "K10+100.000"},
        {"not finite", [](Design &d) { d.jds[2].X = INFINITY; }, FaultKind::NotFinite, "JD2"},
    };
    for (const Case &c : cases) {
        Design d = LongRoute();
        c.change(d);
        const auto outcome = alignment::Build(d);
        const alignment::Fault *f = core::FaultOf(outcome);
        ASSERT_TRUE(f) << c.what;
        EXPECT_EQ(f->kind, c.kind) << c.what << ": " << alignment::MessageOf(*f);
        EXPECT_EQ(f->where, c.named) << c.what;
        EXPECT_NE(alignment::MessageOf(*f).find(c.named), std::string::npos) << c.what;
    }
}

} // namespace
