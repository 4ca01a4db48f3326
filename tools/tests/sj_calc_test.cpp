// sj arithmetic: distance and staff-point elevation of a stadia observation, to the figure the
// surveyor's field book shows.
#include "tools/sj_calc.h"

#include "core/messages.h"

#include <gtest/gtest.h>

namespace {

// One stadia observation and the two strings the field book shows for it. The expected strings
// keep a sign column (a space for positive, "-" for negative) and drop a leading zero and any
// trailing zeros.
struct StadiaCase {
    const char *name;
    sj_calc::StadiaTexts in; // Hs, i, u, v, l, alpha
    const char *D;
    const char *Hb;
};

// The level row is plain arithmetic: 100 × (1.5 − 0.9) = 60 and 100 + 1.5 − 1.2 = 100.3. Alpha is
// packed degrees.minutes, so 5.3 is 5°30′, and it shortens 60 to 59.4488. Empty boxes read as 0,
// and a box is read up to its leading number, so "100abc" counts as 100.
const StadiaCase kCases[] = {
    {"window defaults",
     {"162.382", "1.400", "1.781", "1.400", "1.019", "-3.1210"},
     " 75.9621",
     " 158.1314"},
    {"level sight, zeros dropped", {"100", "1.5", "1.5", "1.2", "0.9", "0"}, " 60", " 100.3"},
    {"5 deg 30 min elevation", {"100", "1.5", "1.5", "1.2", "0.9", "5.3"}, " 59.4488", " 106.0243"},
    {"below one metre", {"0", "0", "1.0", "0.5", "0.995", "0"}, " .5", "-.5"},
    {"depression lowers the point",
     {"100", "1.5", "1.5", "1.2", "0.9", "-5.3"},
     " 59.4488",
     " 94.5757"},
    {"empty boxes count as 0", {"", "", "", "", "", ""}, " 0", " 0"},
    {"lenient reading", {"100abc", "1.5", "1.5", "1.2", "0.9", " 5.3x"}, " 59.4488", " 106.0243"},
};

TEST(SjStadia, ExamplesReproduce) {
    for (const StadiaCase &c : kCases) {
        SCOPED_TRACE(c.name);
        const auto outcome = sj_calc::Stadia(c.in);
        // ASSERT_NE ends this case before the pointer is dereferenced when no result came back.
        const auto *result = core::ResultOf(outcome);
        ASSERT_NE(result, nullptr);
        EXPECT_EQ(result->D, c.D);
        EXPECT_EQ(result->Hb, c.Hb);
    }
}

// A 0.00005 m remainder must round up at the fourth decimal (away from zero), not to even.
TEST(SjStadia, RoundsHalvesAwayFromZero) {
    // With every other box 0 the Hs figure passes straight into Hb, so the tie shows only in the
    // rounding at the fourth decimal.
    const auto positive = sj_calc::Stadia({"0.00005", "0", "0", "0", "0", "0"});
    ASSERT_NE(core::ResultOf(positive), nullptr);
    EXPECT_EQ(core::ResultOf(positive)->Hb, " .0001");
    const auto negative = sj_calc::Stadia({"-0.00005", "0", "0", "0", "0", "0"});
    ASSERT_NE(core::ResultOf(negative), nullptr);
    EXPECT_EQ(core::ResultOf(negative)->Hb, "-.0001");
}

TEST(SjStadia, HugeValuesAreRefused) {
    using sj_calc::Fault;
    // The first row overflows only when its numbers are combined: 1e308 and -1e308 are each
    // finite, but their difference is not. The second row is already beyond the double range when
    // it is read.
    for (const sj_calc::StadiaTexts &in :
         {sj_calc::StadiaTexts{"0", "0", "1e308", "0", "-1e308", "0"},
          sj_calc::StadiaTexts{"1e309", "0", "1", "0", "0", "0"}}) {
        const auto outcome = sj_calc::Stadia(in);
        ASSERT_NE(core::FaultOf(outcome), nullptr) << in.Hs << ' ' << in.u;
        EXPECT_EQ(*core::FaultOf(outcome), Fault::NotFinite);
    }
    // The fault maps to the text core defines, not to a message of this tool's own.
    EXPECT_EQ(sj_calc::MessageOf(Fault::NotFinite), core::kNotFiniteMessage);
}

} // namespace
