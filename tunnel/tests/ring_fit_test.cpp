// The three-point ring fit shared by the portal and ring-section windows: the surveyed portal
// files, every order of their points, rings at any tilt, and the triples that give no ring.
#include "tunnel/ring_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace {

using tunnel::Point3;
using tunnel::RingCentre3;
using tunnel::RingFailure;

double Distance(const Point3 &p, double X, double Y, double Z) {
    return std::sqrt((p.X - X) * (p.X - X) + (p.Y - Y) * (p.Y - Y) + (p.Z - Z) * (p.Z - Z));
}

// A ring of radius 3.1 about (1000, 2000, 10), surveyed at six points, and the same ring
// inclined the other way.
const std::array<Point3, 6> kPortal1 = {{{1000.485, 1997.128, 8.940},
                                         {1000.127, 1998.946, 7.088},
                                         {999.678, 2001.517, 7.316},
                                         {999.503, 2002.639, 8.450},
                                         {999.515, 2002.872, 11.060},
                                         {999.784, 2001.536, 12.684}}};
const std::array<Point3, 6> kPortal2 = {{{1000.527, 1997.135, 8.940},
                                         {1000.241, 1998.966, 7.088},
                                         {999.784, 2001.536, 7.316},
                                         {999.564, 2002.649, 8.450},
                                         {999.473, 2002.865, 11.060},
                                         {999.678, 2001.517, 12.684}}};

struct PortalCase {
    const char *name;
    const std::array<Point3, 6> *points;
    int first; // 0: points 1, 3, 5; 1: points 2, 4, 6
    double Xc, Yc, Zc, R;
};

// Figures to five decimals, as checked by hand on the surveyed files.
const PortalCase kPortalCases[] = {
    {"file 1, points 1 3 5", &kPortal1, 0, 999.99998, 2000.00009, 9.99975, 3.09955},
    {"file 1, points 2 4 6", &kPortal1, 1, 1000.00017, 2000.00106, 9.99979, 3.09964},
    {"file 2, points 1 3 5", &kPortal2, 0, 1000.00000, 2000.00001, 9.99996, 3.09993},
    {"file 2, points 2 4 6", &kPortal2, 1, 999.99972, 2000.00034, 9.99998, 3.09963},
};

TEST(RingCentre3, SurveyedPortalsGiveTheirCentreAndRadius) {
    for (const PortalCase &c : kPortalCases) {
        SCOPED_TRACE(c.name);
        const auto &p = *c.points;
        const auto result = RingCentre3(p[c.first], p[c.first + 2], p[c.first + 4]);
        ASSERT_TRUE(result.fit);
        EXPECT_NEAR(result.fit->Xc, c.Xc, 0.5e-5);
        EXPECT_NEAR(result.fit->Yc, c.Yc, 0.5e-5);
        EXPECT_NEAR(result.fit->Zc, c.Zc, 0.5e-5);
        EXPECT_NEAR(result.fit->R, c.R, 0.5e-5);
    }
}

// The fault this fit replaced: a construction through a level line put the centre centimetres
// off whenever the ring leaned the other way or the third point lay in height between the
// first two, that is for some orders of the same three points.
TEST(RingCentre3, EveryOrderOfThePointsGivesTheSameEquidistantCentre) {
    for (const PortalCase &c : kPortalCases) {
        const auto &p = *c.points;
        std::array<int, 3> order = {c.first, c.first + 2, c.first + 4};
        const auto reference = RingCentre3(p[order[0]], p[order[1]], p[order[2]]);
        ASSERT_TRUE(reference.fit);
        do {
            SCOPED_TRACE(testing::Message() << c.name << ", order " << order[0] + 1 << ' '
                                            << order[1] + 1 << ' ' << order[2] + 1);
            const auto result = RingCentre3(p[order[0]], p[order[1]], p[order[2]]);
            ASSERT_TRUE(result.fit);
            const auto &f = *result.fit;
            for (int k : order)
                EXPECT_NEAR(Distance(p[k], f.Xc, f.Yc, f.Zc), f.R, 1e-6);
            EXPECT_NEAR(f.Xc, reference.fit->Xc, 1e-9);
            EXPECT_NEAR(f.Yc, reference.fit->Yc, 1e-9);
            EXPECT_NEAR(f.Zc, reference.fit->Zc, 1e-9);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

// Exact rings in planes of every kind of tilt, on a site grid with large coordinates: the
// centre comes back to 0.001 mm.
TEST(RingCentre3, RecoversExactRingsAtAnyTilt) {
    const double pi = 3.14159265358979323846;
    struct Tilt {
        const char *name;
        double azimuth;     // direction of the ring's axis in plan, degrees
        double inclination; // of the axis from the horizontal, degrees
    };
    const Tilt tilts[] = {
        {"vertical ring, axis north", 0, 0},
        {"vertical ring, axis east", 90, 0},
        {"leaning forward", 37, 1.1},
        {"leaning back", 37, -1.1},
        {"steep", 250, 60},
        {"horizontal ring", 0, 90},
        {"vertical ring, axis north-west", 315, 0},
    };
    const Point3 centre = {3512345.678, 498765.432, -23.456};
    const double radius = 3.1;
    for (const Tilt &t : tilts) {
        SCOPED_TRACE(t.name);
        const double az = t.azimuth * pi / 180, inc = t.inclination * pi / 180;
        // Axis and two unit vectors spanning the ring's plane.
        const double ax[3] = {std::cos(inc) * std::cos(az), std::cos(inc) * std::sin(az),
                              std::sin(inc)};
        double u[3] = {-std::sin(az), std::cos(az), 0};
        const double v[3] = {ax[1] * u[2] - ax[2] * u[1], ax[2] * u[0] - ax[0] * u[2],
                             ax[0] * u[1] - ax[1] * u[0]};
        // Angles around the ring chosen so the third point's height lies between the others'
        // for some orders and outside them for others.
        const double angles[3] = {10, 135, 250};
        std::array<Point3, 3> p;
        for (int k = 0; k < 3; ++k) {
            const double a = angles[k] * pi / 180;
            p[k] = {centre.X + radius * (std::cos(a) * u[0] + std::sin(a) * v[0]),
                    centre.Y + radius * (std::cos(a) * u[1] + std::sin(a) * v[1]),
                    centre.Z + radius * (std::cos(a) * u[2] + std::sin(a) * v[2])};
        }
        std::array<int, 3> order = {0, 1, 2};
        do {
            const auto result = RingCentre3(p[order[0]], p[order[1]], p[order[2]]);
            ASSERT_TRUE(result.fit);
            EXPECT_NEAR(result.fit->Xc, centre.X, 1e-6);
            EXPECT_NEAR(result.fit->Yc, centre.Y, 1e-6);
            EXPECT_NEAR(result.fit->Zc, centre.Z, 1e-6);
            EXPECT_NEAR(result.fit->R, radius, 1e-6);
        } while (std::next_permutation(order.begin(), order.end()));
    }
}

TEST(RingCentre3, TriplesThatSpanNoRingAreRefused) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char *name;
        Point3 P1, P2, P3;
        RingFailure failure;
    };
    const Case cases[] = {
        {"nothing read yet: all at the origin", {}, {}, {}, RingFailure::Collinear},
        {"two points at the same place",
         {1000.485, 1997.128, 8.940},
         {999.678, 2001.517, 7.316},
         {1000.485, 1997.128, 8.940},
         RingFailure::Collinear},
        {"on one sloping line",
         {1000, 2000, 10},
         {1001, 2002, 11},
         {1003, 2006, 13},
         RingFailure::Collinear},
        {"on one vertical line",
         {1000, 2000, 7},
         {1000, 2000, 9},
         {1000, 2000, 13},
         RingFailure::Collinear},
        {"infinite coordinate",
         {1000, 2000, 10},
         {inf, 2000, 10},
         {1000, 2001, 11},
         RingFailure::NotFinite},
        {"NaN coordinate",
         {1000, 2000, 10},
         {1001, 2000, 10},
         {1000, nan, 11},
         RingFailure::NotFinite},
        {"overflowing squares", {0, 0, 0}, {1e300, 0, 0}, {0, 1e300, 0}, RingFailure::NotFinite},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = RingCentre3(c.P1, c.P2, c.P3);
        EXPECT_FALSE(result.fit);
        EXPECT_EQ(result.failure, c.failure);
    }
}

TEST(RingCentre3, NearlyCollinearPointsStillGiveTheirLargeRing) {
    // A sag of 1 mm over 20 m: a circle of radius about 50 km, not a degenerate triple.
    const auto result = RingCentre3({0, 0, 0}, {10, 0, 0.001}, {20, 0, 0});
    ASSERT_TRUE(result.fit);
    EXPECT_NEAR(result.fit->R, 50000.0, 0.01);
}

} // namespace
