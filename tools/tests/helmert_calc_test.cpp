// helmert arithmetic: the four-parameter fit worked by hand and recovered from known parameters,
// points switched off, the seven-parameter transformation against PROJ's cct and recovered from
// synthetic points, every refusal, and parameter files read back bit for bit.
#include "tools/helmert_calc.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using helmert_calc::Fault;

template <typename T> T Ok(const helmert_calc::Outcome<T> &outcome) {
    if (const Fault *f = core::FaultOf(outcome)) {
        ADD_FAILURE() << helmert_calc::MessageOf(*f);
        return T{};
    }
    return *core::ResultOf(outcome);
}

template <typename T> Fault::Kind KindOf(const helmert_calc::Outcome<T> &outcome) {
    const Fault *f = core::FaultOf(outcome);
    EXPECT_TRUE(f != nullptr);
    return f ? f->kind : Fault::Kind::NotFinite;
}

// By hand: four points on a cross about the origin, turned a quarter and shifted to (1000, 2000);
// the first given 4 mm too far north. Reduced to the centroids (c2 = (1000.001, 2000)):
//   a = sum(u1 u2 + v1 v2) / sum(u1^2 + v1^2) = 0.4 / 40000 = 1e-5
//   b = sum(u1 v2 - v1 u2) / sum(u1^2 + v1^2) = 40000 / 40000 = 1
// so t = atan2(1, 1e-5) = 90 deg - 2.06265", 1 + m = sqrt(1 + 1e-10), dx = 1000.001, dy = 2000,
// and the fitted points (a u - b v, b u + a v) + c2 give the residuals
//   A (-2, 0) mm, B (1, 1), C (0, 0), D (1, -1); rms = sqrt(8e-6 / (8 - 4)) = 1.41421 mm.
TEST(Helmert4, HandWorkedExample) {
    const std::vector<helmert_calc::PlanePair> points = {{100, 0, 1000.004, 2100},
                                                         {0, 100, 900, 2000},
                                                         {-100, 0, 1000, 1900},
                                                         {0, -100, 1100, 2000}};
    const auto fit = Ok(helmert_calc::FitPlane4(points, {}));
    EXPECT_NEAR(fit.params.dx, 1000.001, 1e-9);
    EXPECT_NEAR(fit.params.dy, 2000, 1e-9);
    EXPECT_NEAR(fit.params.rotationSec, 324000 - 2.0626480624, 1e-8);
    EXPECT_NEAR(fit.params.scalePpm, 5e-5, 1e-9);
    const double expected[][2] = {{-0.002, 0}, {0.001, 0.001}, {0, 0}, {0.001, -0.001}};
    ASSERT_EQ(fit.residuals.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(fit.residuals[i][0], expected[i][0], 1e-9) << i;
        EXPECT_NEAR(fit.residuals[i][1], expected[i][1], 1e-9) << i;
    }
    EXPECT_EQ(fit.redundancy, 4);
    EXPECT_NEAR(fit.rms, std::sqrt(2e-6), 1e-12);
}

// City coordinates carried by known parameters come back exactly, whatever the rotation's sign.
TEST(Helmert4, RecoversKnownParametersOnCityCoordinates) {
    const helmert_calc::Plane4 known[] = {{-3456.789, 1234.5678, -12.3456, 17.654},
                                          {100234.5, -98765.4321, 3600.5, -250.75}};
    for (const auto &k : known) {
        std::vector<helmert_calc::PlanePair> points;
        const double sites[][2] = {{3456123.456, 498765.432},
                                   {3461234.5, 503456.75},
                                   {3449876.25, 512345.5},
                                   {3458765.125, 489012.25},
                                   {3452345.5, 507654.125}};
        for (const auto &s : sites) {
            const auto to = helmert_calc::ApplyPlane4(k, s[0], s[1]);
            points.push_back({s[0], s[1], to[0], to[1]});
        }
        const auto fit = Ok(helmert_calc::FitPlane4(points, {}));
        EXPECT_NEAR(fit.params.dx, k.dx, 1e-6);
        EXPECT_NEAR(fit.params.dy, k.dy, 1e-6);
        EXPECT_NEAR(fit.params.rotationSec, k.rotationSec, 1e-6);
        EXPECT_NEAR(fit.params.scalePpm, k.scalePpm, 1e-6);
        EXPECT_LT(fit.rms, 1e-7);
    }
}

// The surveyor drops the point that does not fit: the fit follows the others, and the dropped
// point's residual shows how far off it is.
TEST(Helmert4, PointSwitchedOff) {
    const helmert_calc::Plane4 k{500, -300, 45.5, 12};
    std::vector<helmert_calc::PlanePair> points;
    const double sites[][2] = {{1000, 2000}, {1500, 2600}, {900, 3100}};
    for (const auto &s : sites) {
        const auto to = helmert_calc::ApplyPlane4(k, s[0], s[1]);
        points.push_back({s[0], s[1], to[0], to[1]});
    }
    points[2].x2 += 0.050; // a blunder of 5 cm
    const auto all = Ok(helmert_calc::FitPlane4(points, {}));
    EXPECT_GT(all.rms, 0.01);
    const auto two = Ok(helmert_calc::FitPlane4(points, {true, true, false}));
    EXPECT_EQ(two.used, 2);
    EXPECT_EQ(two.redundancy, 0);
    EXPECT_TRUE(std::isnan(two.rms));
    EXPECT_NEAR(two.params.rotationSec, 45.5, 1e-7);
    EXPECT_NEAR(two.residuals[0][0], 0, 1e-8);
    EXPECT_NEAR(two.residuals[2][0], -0.050, 1e-8);
    EXPECT_NEAR(two.residuals[2][1], 0, 1e-8);
}

TEST(Helmert4, Refusals) {
    using K = Fault::Kind;
    using P = helmert_calc::PlanePair;
    EXPECT_EQ(KindOf(helmert_calc::FitPlane4({{1, 2, 3, 4}}, {})), K::TooFewPoints);
    EXPECT_EQ(KindOf(helmert_calc::FitPlane4({{1, 2, 3, 4}, {5, 6, 7, 8}}, {true, false})),
              K::TooFewPoints);
    EXPECT_EQ(KindOf(helmert_calc::FitPlane4({P{1, 2, 3, 4}, P{1, 2, 7, 8}}, {})),
              K::PointsCoincide);
    EXPECT_EQ(KindOf(helmert_calc::FitPlane4({P{1, 2, 3, 4}, P{5, 6, 3, 4}}, {})),
              K::PointsCoincide);
    EXPECT_EQ(
        KindOf(helmert_calc::FitPlane4(
            {P{3456000, 500000, 0, 0}, P{3457000, 501000, 5, 0}, P{3458000, 502000, 0, 7}}, {})),
        K::PointsInLine);
    EXPECT_EQ(helmert_calc::MessageOf({K::TooFewPoints, 2}),
              "参与解算的公共点不足 2 个，无法求转换参数");
}

const helmert_calc::Bursa7 kBursa{-12.345, 56.789, -23.456, 1.2345, -0.8765, 2.3456, 3.4567};

// cct -d 6 +proj=helmert +x=-12.345 +y=56.789 +z=-23.456 +rx=1.2345 +ry=-0.8765 +rz=2.3456
//     +s=3.4567 +convention=coordinate_frame     (PROJ 9.1.1)
TEST(Helmert7, ApplyAgreesWithCct) {
    const std::array<double, 3> from[] = {{-2850000.123, 4650000.456, 3290000.789},
                                          {-2862345.5, 4641234.25, 3301234.125},
                                          {-2843210.75, 4662109.5, 3279876.5},
                                          {-2855555.5, 4655555.5, 3285555.5}};
    const std::array<double, 3> to[] = {{-2849955.460034, 4650125.419175, 3289972.985890},
                                        {-2862300.931661, 4641359.390495, 3301206.465647},
                                        {-2843165.968886, 4662234.367231, 3279848.560570},
                                        {-2855510.811956, 4655680.518947, 3285527.671884}};
    double largest = 0;
    for (int i = 0; i < 4; ++i) {
        const auto got = helmert_calc::ApplyBursa7(kBursa, from[i]);
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(got[c], to[i][c], 1e-4) << i << "," << c;
            largest = std::max(largest, std::fabs(got[c] - to[i][c]));
        }
    }
    RecordProperty("largest_difference_m", ::testing::PrintToString(largest));

    // The fit from the points cct carried gives the parameters back (cct's output is rounded
    // to a micrometre, so the rotations to 1e-4").
    std::vector<helmert_calc::SpacePair> points;
    for (int i = 0; i < 4; ++i)
        points.push_back({from[i], to[i]});
    const auto fit = Ok(helmert_calc::FitBursa7(points, {}));
    EXPECT_NEAR(fit.params.rxSec, kBursa.rxSec, 1e-4);
    EXPECT_NEAR(fit.params.rzSec, kBursa.rzSec, 1e-4);
    EXPECT_NEAR(fit.params.scalePpm, kBursa.scalePpm, 1e-3);
    EXPECT_LT(fit.rms, 2e-6);
}

TEST(Helmert7, RecoversSyntheticParametersToAMicrometre) {
    std::vector<helmert_calc::SpacePair> points;
    const std::array<double, 3> sites[] = {{-2851641.799, 4653456.481, 3289644.874},
                                           {-2865432.5, 4645678.25, 3298765.125},
                                           {-2840123.75, 4660987.5, 3281234.5},
                                           {-2858765.25, 4649876.75, 3276543.25},
                                           {-2847654.5, 4652345.125, 3301234.75}};
    for (const auto &s : sites)
        points.push_back({s, helmert_calc::ApplyBursa7(kBursa, s)});
    const auto fit = Ok(helmert_calc::FitBursa7(points, {}));
    EXPECT_NEAR(fit.params.tx, kBursa.tx, 1e-6);
    EXPECT_NEAR(fit.params.ty, kBursa.ty, 1e-6);
    EXPECT_NEAR(fit.params.tz, kBursa.tz, 1e-6);
    EXPECT_NEAR(fit.params.rxSec, kBursa.rxSec, 1e-6);
    EXPECT_NEAR(fit.params.rySec, kBursa.rySec, 1e-6);
    EXPECT_NEAR(fit.params.rzSec, kBursa.rzSec, 1e-6);
    EXPECT_NEAR(fit.params.scalePpm, kBursa.scalePpm, 1e-6);
    EXPECT_EQ(fit.redundancy, 8);
    EXPECT_LT(fit.rms, 1e-6);
    EXPECT_LE(fit.iterations, 5);
}

TEST(Helmert7, Refusals) {
    using K = Fault::Kind;
    using S = helmert_calc::SpacePair;
    EXPECT_EQ(
        KindOf(helmert_calc::FitBursa7({S{{1, 2, 3}, {4, 5, 6}}, S{{7, 8, 9}, {1, 2, 3}}}, {})),
        K::TooFewPoints);
    // Three points along one line leave the rotation about it free.
    EXPECT_EQ(KindOf(helmert_calc::FitBursa7({S{{1000, 2000, 3000}, {1, 2, 3}},
                                              S{{2000, 4000, 6000}, {4, 5, 9}},
                                              S{{3000, 6000, 9000}, {2, 7, 1}}},
                                             {})),
              K::PointsInLine);
    EXPECT_EQ(KindOf(helmert_calc::FitBursa7(
                  {S{{1, 1, 1}, {1, 2, 3}}, S{{1, 1, 1}, {4, 5, 9}}, S{{1, 1, 1}, {2, 7, 1}}}, {})),
              K::PointsCoincide);
}

TEST(HelmertParams, FilesReadBackBitForBit) {
    const helmert_calc::Plane4 p{1000.0012345678901, -2000.1, 323997.93735193758, 5.0000004e-05};
    const std::string text = helmert_calc::ParamsText(p, 0.00141421356);
    EXPECT_TRUE(text.starts_with("dx=1000.0012345678902\ndy=-2000.0999999999999\n")) << text;
    EXPECT_NE(text.find("rms=0.00141421356\n"), std::string::npos) << text;
    const auto back = Ok(helmert_calc::ReadPlane4(text));
    EXPECT_EQ(back.dx, p.dx);
    EXPECT_EQ(back.dy, p.dy);
    EXPECT_EQ(back.rotationSec, p.rotationSec);
    EXPECT_EQ(back.scalePpm, p.scalePpm);
    EXPECT_EQ(helmert_calc::ParamsText(p, NAN).find("rms"), std::string::npos);

    const auto b = Ok(
        helmert_calc::ReadBursa7("# from the city\r\n" + helmert_calc::ParamsText(kBursa, 0.001)));
    EXPECT_EQ(b.rzSec, kBursa.rzSec);
    EXPECT_EQ(b.scalePpm, kBursa.scalePpm);

    const auto missing = helmert_calc::ReadBursa7(helmert_calc::ParamsText(p, NAN));
    ASSERT_TRUE(core::FaultOf(missing));
    EXPECT_EQ(helmert_calc::MessageOf(*core::FaultOf(missing)), "参数文件中缺少“tx”");
    const auto bad = helmert_calc::ReadPlane4("dx=1\ndy = 2x\nrotation_sec=0\nscale_ppm=0\n");
    ASSERT_TRUE(core::FaultOf(bad));
    EXPECT_EQ(helmert_calc::MessageOf(*core::FaultOf(bad)), "参数文件中“dy”的值不是数字");
}

} // namespace
