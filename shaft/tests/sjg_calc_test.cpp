// sjg: the trigonometric heighting of each segment, cell texts in and height texts out.
#include "shaft/sjg_calc.h"

#include <gtest/gtest.h>

using sjg_calc::Compute;
using sjg_calc::Readings;
using sjg_calc::Status;

namespace {

std::string HeightOf(const Readings &readings) {
    const auto result = Compute({readings});
    if (result.status != Status::Ok || result.heights.size() != 1)
        return "<none>";
    return result.heights[0];
}

} // namespace

TEST(SjgCompute, Segments) {
    struct Case {
        const char *what;
        Readings readings;
        const char *height;
    };
    const Case cases[] = {
        {"example segment",
         {"1", "1.5", "120.345", "5.1530", "1.6", "98.765", "-2.4510"},
         "-15.8729"},
        // d1 = d2: the curvature and refraction term drops out, 100 sin 1° is left.
        {"equal distances", {"", "0", "100", "0", "0", "100", "1"}, " 1.7452"},
        {"forward readings only", {"", "", "", "", "1.6", "98.765", "-2.4510"}, "-6.3427"},
        // The minus belongs to the whole angle: -30', not -0° + 30'.
        {"negative angle below one degree", {"", "", "", "", "", "100", "-0.3000"}, "-.872"},
        {"positive angle below one degree", {"", "", "", "", "", "100", "0.3"}, " .8733"},
        // 10°15'30.5": the half second moves the fourth decimal.
        {"fractions of a second", {"", "", "", "", "", "100", "10.15305"}, " 17.8096"},
        {"whole seconds", {"", "", "", "", "", "100", "10.1530"}, " 17.8093"},
        {"segment name is not read", {"A-B 7", "2", "", "", "", "", "0"}, " 2"},
        {"non-numeric cells count as 0", {"", "1.5m", "x", "", "", "", "0"}, " 1.5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(HeightOf(c.readings), c.height) << c.what;
}

TEST(SjgCompute, StopsAtTheFirstSegmentWithoutForwardAngle) {
    const Readings full = {"1", "1.5", "120.345", "5.1530", "1.6", "98.765", "-2.4510"};
    Readings noAngle = full;
    noAngle[6] = "";
    const auto result = Compute({full, noAngle, full, full});
    ASSERT_EQ(result.status, Status::Ok);
    EXPECT_EQ(result.heights, std::vector<std::string>{"-15.8729"});
    EXPECT_TRUE(Compute({noAngle, full}).heights.empty());
    // A blank is a text, and a zero angle.
    Readings blankAngle = full;
    blankAngle[6] = " ";
    EXPECT_EQ(Compute({blankAngle}).heights.size(), 1u);
}

TEST(SjgCompute, HugeReadingsComputeNothing) {
    const Readings full = {"1", "1.5", "120.345", "5.1530", "1.6", "98.765", "-2.4510"};
    const auto result = Compute({full, {"", "", "", "", "", "1e200", "1"}});
    EXPECT_EQ(result.status, Status::NotFinite);
    EXPECT_TRUE(result.heights.empty());
}
