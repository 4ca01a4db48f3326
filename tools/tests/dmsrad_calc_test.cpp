// dmsrad arithmetic: degrees, minutes and seconds to radians and back.
#include "tools/dmsrad_calc.h"

#include <gtest/gtest.h>

namespace {

struct ToRadiansCase {
    const char *d, *m, *s;
    const char *radians;
};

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
        const auto r = dmsrad_calc::ToRadians(c.d, c.m, c.s);
        ASSERT_TRUE(std::holds_alternative<std::string>(r)) << c.d << ' ' << c.m << ' ' << c.s;
        EXPECT_EQ(std::get<std::string>(r), c.radians) << c.d << ' ' << c.m << ' ' << c.s;
    }
}

struct ToDmsCase {
    const char *radians;
    const char *d, *m, *s;
};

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
        ASSERT_TRUE(std::holds_alternative<dmsrad_calc::DmsTexts>(result)) << c.radians;
        const auto &dms = std::get<dmsrad_calc::DmsTexts>(result);
        EXPECT_EQ(dms.degrees, c.d) << c.radians;
        EXPECT_EQ(dms.minutes, c.m) << c.radians;
        EXPECT_EQ(dms.seconds, c.s) << c.radians;
    }
}

template <typename Result> dmsrad_calc::Fault FaultOf(const Result &result) {
    if (!std::holds_alternative<dmsrad_calc::Fault>(result)) {
        ADD_FAILURE() << "converted";
        return {};
    }
    return std::get<dmsrad_calc::Fault>(result);
}

TEST(DmsradFailures, EmptyOrNonNumericOrHugeAreTold) {
    using dmsrad_calc::Fault;
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians("", "0", "0")), Fault::NotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians("30", "abc", "0")), Fault::NotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians("30", "0", "1 2")), Fault::NotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToRadians("1e308", "0", "0")), Fault::TooLarge);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToDms("")), Fault::NotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToDms("1rad")), Fault::NotANumber);
    EXPECT_EQ(FaultOf(dmsrad_calc::ToDms("1e307")), Fault::TooLarge);
}

} // namespace
