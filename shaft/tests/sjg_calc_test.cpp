// sjg: the trigonometric heighting of each segment, cell texts in and height texts out.
#include "shaft/sjg_calc.h"

#include "core/messages.h"

#include <gtest/gtest.h>

using sjg_calc::Compute;
using sjg_calc::Fault;
using sjg_calc::Heights;
using sjg_calc::Readings;

namespace {

// The heights computed; a fault fails the test and gives none.
Heights HeightsOf(const sjg_calc::Outcome<Heights> &outcome) {
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "fault " << static_cast<int>(*fault);
        return {};
    }
    return *core::ResultOf(outcome);
}

std::string HeightOf(const Readings &readings) {
    const auto outcome = Compute({readings});
    const Heights *heights = core::ResultOf(outcome);
    if (!heights || heights->size() != 1)
        return "<none>";
    return (*heights)[0];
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
    noAngle.a2 = "";
    EXPECT_EQ(HeightsOf(Compute({full, noAngle, full, full})), Heights{"-15.8729"});
    const auto none = Compute({noAngle, full});
    ASSERT_NE(core::ResultOf(none), nullptr);
    EXPECT_TRUE(core::ResultOf(none)->empty());
    // A blank is a text, and a zero angle.
    Readings blankAngle = full;
    blankAngle.a2 = " ";
    EXPECT_EQ(HeightsOf(Compute({blankAngle})).size(), 1u);
}

TEST(SjgCompute, HugeReadingsComputeNothing) {
    const Readings full = {"1", "1.5", "120.345", "5.1530", "1.6", "98.765", "-2.4510"};
    const auto outcome = Compute({full, {"", "", "", "", "", "1e200", "1"}});
    ASSERT_NE(core::FaultOf(outcome), nullptr);
    EXPECT_EQ(*core::FaultOf(outcome), Fault::NotFinite);
    EXPECT_EQ(sjg_calc::MessageOf(Fault::NotFinite), core::kNotFiniteMessage);
}
