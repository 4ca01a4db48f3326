// gao arithmetic: the standard 6-degree zone number and central meridian of a longitude.
#include "tools/gao_calc.h"

#include <gtest/gtest.h>

namespace {

struct ZoneCase {
    const char *L;
    const char *number;
    const char *meridian;
};

TEST(GaoZone, StandardNumbering) {
    for (const ZoneCase &c : {
             ZoneCase{"111.79", "19", "111"},
             ZoneCase{"113.8", "19", "111"},
             ZoneCase{"114", "20", "117"},    // a boundary belongs to the zone east of it
             ZoneCase{"113.35", "19", "111"}, // 113 deg 35 min typed as d.mmss
             ZoneCase{"0.5", "1", "3"},
             ZoneCase{"0", "1", "3"},
             ZoneCase{"108", "19", "111"},
             ZoneCase{"179.9", "30", "177"},
             ZoneCase{" 116.4 ", "20", "117"},
             ZoneCase{"-0.5", "0", "-3"},
         }) {
        const auto outcome = gao_calc::ZoneOf(c.L);
        const gao_calc::Zone *zone = core::ResultOf(outcome);
        ASSERT_NE(zone, nullptr) << c.L;
        EXPECT_EQ(zone->number, c.number) << c.L;
        EXPECT_EQ(zone->centralMeridian, c.meridian) << c.L;
    }
}

TEST(GaoZone, TextThatIsNotANumberIsRefused) {
    using gao_calc::Fault;
    for (const char *L : {"", "  ", "abc", "113°", "113,5", "1e999"}) {
        const auto outcome = gao_calc::ZoneOf(L);
        ASSERT_NE(core::FaultOf(outcome), nullptr) << '"' << L << '"';
        EXPECT_EQ(*core::FaultOf(outcome), Fault::NotANumber) << '"' << L << '"';
    }
    EXPECT_EQ(gao_calc::MessageOf(Fault::NotANumber), "经度必须是一个数，请检查输入");
}

} // namespace
