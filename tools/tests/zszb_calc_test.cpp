// zszb arithmetic: which box is which point and coordinate, and the refusal of figures too large
// to compute with.
#include "tools/zszb_calc.h"

#include "core/messages.h"

#include <gtest/gtest.h>

namespace {

using zszb_calc::Fault;

// A 3-4-5 triangle in the second quadrant: swapping the points turns the azimuth by 180°, and
// swapping X and Y reflects it about 45°, so each mix-up of the boxes shows.
TEST(ZszbInverse, FromPoint1ToPoint2) {
    const struct {
        zszb_calc::PointTexts point1, point2;
        const char *azimuth;
    } cases[] = {
        {{.X = "0", .Y = "0"}, {.X = "-3", .Y = "4"}, "126.5212"},
        {{.X = "-3", .Y = "4"}, {.X = "0", .Y = "0"}, "306.5212"},
        {{.X = "0", .Y = "0"}, {.X = "4", .Y = "-3"}, "323.0748"},
    };
    for (const auto &c : cases) {
        const auto outcome = zszb_calc::Inverse(c.point1, c.point2);
        const auto *result = core::ResultOf(outcome);
        ASSERT_NE(result, nullptr) << c.azimuth;
        EXPECT_EQ(result->azimuth, c.azimuth);
        EXPECT_EQ(result->distance, "5.0000") << c.azimuth;
    }
}

// The inverse's azimuth (rounded to the second) taken forward again gives the differences back
// to the tenth of a millimetre.
TEST(ZszbForward, AzimuthAndDistanceToDifferences) {
    const auto outcome = zszb_calc::Forward({.azimuth = "126.5212", .distance = "5"});
    const auto *result = core::ResultOf(outcome);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(result->dX, "-3.0000");
    EXPECT_EQ(result->dY, "4.0000");
}

TEST(ZszbFaults, FiguresBeyondADoubleAreRefused) {
    const auto inverse = zszb_calc::Inverse({.X = "1e308", .Y = "0"}, {.X = "-1e308", .Y = "0"});
    ASSERT_NE(core::FaultOf(inverse), nullptr);
    EXPECT_EQ(*core::FaultOf(inverse), Fault::NotFinite);
    const auto forward = zszb_calc::Forward({.azimuth = "30", .distance = "1e309"});
    ASSERT_NE(core::FaultOf(forward), nullptr);
    EXPECT_EQ(*core::FaultOf(forward), Fault::NotFinite);
    EXPECT_EQ(zszb_calc::MessageOf(Fault::NotFinite), core::kNotFiniteMessage);
}

} // namespace
