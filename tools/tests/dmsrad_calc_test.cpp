// dmsrad arithmetic: degrees, minutes and seconds to radians and back.
#include "tools/dmsrad_calc.h"

#include "core/messages.h"

#include <gtest/gtest.h>

namespace {

// One conversion: the degree, minute and second box texts, and the expected radians text to six
// decimals.
struct ToRadiansCase {
    const char *d, *m, *s;
    const char *radians;
};

// Minutes and seconds are added to the degrees even when those are negative. For example, -29 +
// 21/60 + 7.5/3600 = -28.647917°, and times π/180 that is -0.500000. Fractional degrees and blanks
// around a number are accepted.
TEST(DmsradToRadians, SixDecimals) {
    for (const ToRadiansCase &c : {
             ToRadiansCase{"57", "17", "44.8", "1.000000"},
             ToRadiansCase{"180", "0", "0", "3.141593"},
             ToRadiansCase{"30.5", "0", "0", "0.532325"},
             ToRadiansCase{"0", "0", "0", "0.000000"},
             ToRadiansCase{"0", "90", "0", "0.026180"}, // minutes not range-checked
             ToRadiansCase{"-29", "21", "7.5", "-0.500000"},
             ToRadiansCase{" 45 ", "0", "0", "0.785398"},
         }) {
        const auto r = dmsrad_calc::ToRadians({c.d, c.m, c.s});
        ASSERT_NE(core::ResultOf(r), nullptr) << c.d << ' ' << c.m << ' ' << c.s;
        EXPECT_EQ(*core::ResultOf(r), c.radians) << c.d << ' ' << c.m << ' ' << c.s;
    }
}

struct ToDmsCase {
    const char *radians;
    const char *d, *m, *s;
};

// Degrees are floored, not truncated. For example, -1 rad = -57.29578°, whose floor is -58; the
// remaining 0.70422° is 42.2532', giving 42'; the remaining 0.2532' is 15.19", which is cut to
// 15.1.
TEST(DmsradToDms, FloorBasedPartsAndSecondsCutToTenths) {
    for (const ToDmsCase &c : {
             ToDmsCase{"1", "57", "17", "44.8"},
             ToDmsCase{"3.14159265358979", "180", "0", "0"},
             ToDmsCase{"0", "0", "0", "0"},
             ToDmsCase{"-0.5", "-29", "21", "7.5"},
             ToDmsCase{"0.5", "28", "38", "52.4"}, // 52.40312...: cut, not rounded
             ToDmsCase{"-1", "-58", "42", "15.1"},
         }) {
        const auto result = dmsrad_calc::ToDms(c.radians);
        ASSERT_NE(core::ResultOf(result), nullptr) << c.radians;
        const auto &dms = *core::ResultOf(result);
        EXPECT_EQ(dms.degrees, c.d) << c.radians;
        EXPECT_EQ(dms.minutes, c.m) << c.radians;
        EXPECT_EQ(dms.seconds, c.s) << c.radians;
    }
}

// When the outcome holds a result, the test is marked failed and the first enumerator is returned,
// so the caller's comparison may still fail.
template <typename T> dmsrad_calc::Fault FaultOf(const dmsrad_calc::Outcome<T> &outcome) {
    if (const dmsrad_calc::Fault *fault = core::FaultOf(outcome))
        return *fault;
    ADD_FAILURE() << "converted";
    return {};
}

// Unlike the lenient readers, an empty box is refused, and so is a box with blanks inside a number
// ("1 2").
TEST(DmsradFailures, EmptyOrNonNumericOrHugeAreTold) {
    using dmsrad_calc::Fault;
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians({"", "0", "0"})), Fault::DmsNotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians({"30", "abc", "0"})), Fault::DmsNotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians({"30", "0", "1 2"})), Fault::DmsNotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians({"1e308", "0", "0"})), Fault::TooLarge);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToDms("")), Fault::RadiansNotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToDms("1rad")), Fault::RadiansNotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToDms("1e307")), Fault::TooLarge);
}

// Each box's refusal names what it expects; both directions share the overflow text.
TEST(DmsradFailures, EachFaultHasItsText) {
    using dmsrad_calc::Fault;
    using dmsrad_calc::MessageOf;
    // The texts are compared word for word, because the window shows them unchanged.
    EXPECT_EQ(MessageOf(Fault::DmsNotANumber), "度、分、秒都必须是数，请检查输入");
    EXPECT_EQ(MessageOf(Fault::RadiansNotANumber), "弧度必须是一个数，请检查输入");
    EXPECT_EQ(MessageOf(Fault::TooLarge), core::kNotFiniteMessage);
}

} // namespace
