// dgdx arithmetic: shield head and tail and ring centres placed at known offsets and heights
// from the design axis come back as those deviations, with the shield's yaw and pitch, the
// tolerance marks, and rings fitted from a ring-section file as the ring-section window fits
// them.
#include "core/memory_field_source.h"
#include "route/xlsj_calc.h"
#include "tunnel/dgdx_calc.h"
#include "tunnel/sddm_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <numbers>
#include <sstream>

namespace {

using dgdx_calc::Kind;
using dgdx_calc::Row;
using dgdx_calc::Rows;

// A straight, a 45° curve to the right with 60 m spirals, a straight; grades +0.5 % and
// −0.643 % with a vertical curve of R 3000 at K0+500.
alignment::Alignment Tunnel() {
    xlsj_calc::DesignTexts t;
    t.start = "K0+000";
    t.jd = {{"QD", "3000000", "500000"},
            {"JD1", "3000600", "500000", "400", "60"},
            {"ZD", "3001000", "500400"}};
    t.profile = {{"K0+000", "10.0"}, {"K0+500", "12.5", "3000"}, {"K1+200", "8.0"}};
    auto built = xlsj_calc::BuildAlignment(t);
    EXPECT_TRUE(core::ResultOf(built));
    return std::move(*std::get_if<alignment::Alignment>(&built));
}

// A centre `offset` metres right of the axis at distance s and `dv` above the design.
std::array<double, 3> Centre(const alignment::Alignment &a, double s, double offset, double dv) {
    const auto p = a.PointAt(s, offset);
    return {p->X, p->Y, *a.Elevation(s) + dv};
}

std::string Text(double v) {
    std::ostringstream o;
    o.precision(17);
    o << v;
    return o.str();
}

Row ShieldRow(const std::string &name, std::array<double, 3> head, std::array<double, 3> tail) {
    return {name,          Text(head[0]), Text(head[1]), Text(head[2]),
            Text(tail[0]), Text(tail[1]), Text(tail[2])};
}

TEST(DgdxShield, DeviationsYawAndPitchBothWaysOfDrive) {
    const alignment::Alignment a = Tunnel();
    // Head 30 mm right and 20 mm high at K0+100, tail 10 mm left and 60 mm low at K0+092:
    // yaw (30 + 10) mm over 8 m = 5 mm/m to the right, pitch (20 + 60) mm over 8 m = 10 mm/m up.
    const auto head = Centre(a, 100, 0.030, 0.020), tail = Centre(a, 92, -0.010, -0.060);
    const auto outcome =
        dgdx_calc::ShieldTable(a, {ShieldRow("R1", head, tail), ShieldRow("R2", tail, head)}, "");
    ASSERT_TRUE(core::ResultOf(outcome));
    const dgdx_calc::Checked &c = *core::ResultOf(outcome);
    EXPECT_EQ(c.rows[0], (Row{"R1", "K0+100.000", "30.0", "20.0", "K0+092.000", "-10.0", "-60.0",
                              "5.00", "10.00", "超限"}));
    EXPECT_EQ(c.exceeds[0], (std::vector<bool>{false, false, false, false, false, false, true,
                                               false, false, false}));
    // The same shield driving towards lower chainage: its right is the axis's left, and it
    // now points 5 mm/m to its right and 10 mm/m down against the grade it drives.
    EXPECT_EQ(c.rows[1], (Row{"R2", "K0+092.000", "-10.0", "-60.0", "K0+100.000", "30.0", "20.0",
                              "5.00", "-10.00", "超限"}));
    EXPECT_EQ(c.exceeding, 2);
    EXPECT_DOUBLE_EQ(c.toleranceMm, 50);
    // The chart's heads and tails, row by row.
    ASSERT_EQ(c.chart.size(), 2u);
    ASSERT_EQ(c.tailChart.size(), 2u);
    EXPECT_NEAR(c.chart[0].chainage, 100, 1e-6);
    EXPECT_NEAR(c.chart[0].horizontal, 30, 1e-6);
    EXPECT_NEAR(c.tailChart[0].chainage, 92, 1e-6);
    EXPECT_NEAR(c.tailChart[0].vertical, -60, 1e-6);
    EXPECT_NEAR(c.chart[1].chainage, 92, 1e-6);
}

// On the curve the yaw is taken against the axis's direction at the shield's middle. A shield
// laid on the axis from tail to head yaws by the chord's angle only: on the arc the chord runs
// parallel to the middle's tangent (0 mm/m); on a spiral (A² = R·Ls) a chord of 2h turns
// h²/(6A²) from it, 0.11 mm/m for 8 m on R 400 with 60 m spirals.
TEST(DgdxShield, ShieldOnTheAxisOfTheCurve) {
    const alignment::Alignment a = Tunnel();
    const alignment::CurveInfo &curve = a.Curves().at(0);
    const double spiralBound = 4.0 * 4.0 / (6 * 400 * 60) * 1000;
    struct Case {
        double head, bound;
    };
    Rows rows;
    std::vector<double> bounds;
    for (const Case &c :
         {Case{curve.sZH + 30, spiralBound}, Case{curve.sZH + 60, spiralBound},
          Case{curve.sHY + 20, 0.0}, Case{curve.sQZ, 0.0}, Case{curve.sHZ - 2, spiralBound}}) {
        rows.push_back(ShieldRow("S", Centre(a, c.head, 0, 0), Centre(a, c.head - 8, 0, 0)));
        bounds.push_back(c.bound);
    }
    const auto outcome = dgdx_calc::ShieldTable(a, rows, "30");
    ASSERT_TRUE(core::ResultOf(outcome));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row &r = core::ResultOf(outcome)->rows[i];
        EXPECT_EQ(r[2], "0.0");
        EXPECT_EQ(r[3], "0.0");
        // Half a unit of the last decimal written.
        EXPECT_LE(std::fabs(std::atof(r[7].c_str())), bounds[i] + 0.005) << r[1];
        EXPECT_EQ(r[9], "");
    }
}

TEST(DgdxRings, DeviationsRadiusAndTolerance) {
    const alignment::Alignment a = Tunnel();
    const auto r1 = Centre(a, 150, -0.012, 0.004);
    const auto r2 = Centre(a, a.Curves().at(0).sHY + 10, 0.061, -0.020);
    const Rows rows = {{"101", Text(r1[0]), Text(r1[1]), Text(r1[2]), "2.7500"},
                       {"102", Text(r2[0]), Text(r2[1]), Text(r2[2]), "2.7020"},
                       {"103", "2999000", "500000", "10", ""}};
    const auto outcome = dgdx_calc::RingTable(a, rows, "2.75", "50");
    ASSERT_TRUE(core::ResultOf(outcome));
    const dgdx_calc::Checked &c = *core::ResultOf(outcome);
    EXPECT_EQ(c.rows[0], (Row{"101", "K0+150.000", "-12.0", "4.0", "0.0", ""}));
    EXPECT_EQ(c.rows[1][2], "61.0");
    EXPECT_EQ(c.rows[1][3], "-20.0");
    EXPECT_EQ(c.rows[1][4], "-48.0");
    EXPECT_EQ(c.rows[1][5], "超限");
    EXPECT_EQ(c.exceeds[1], (std::vector<bool>{false, false, true, false, false, false}));
    // Before the start: nothing to compare with.
    EXPECT_EQ(c.rows[2], (Row{"103", "", "", "", "", ""}));
    EXPECT_EQ(c.outside, std::vector<std::string>{"103"});
    ASSERT_EQ(c.chart.size(), 2u);
    EXPECT_NEAR(c.chart[0].chainage, 150, 1e-6);
    EXPECT_NEAR(c.chart[0].horizontal, -12, 1e-6);
    EXPECT_NEAR(c.chart[1].vertical, -20, 1e-6);
    EXPECT_EQ(c.exceeding, 1);
}

TEST(DgdxRings, Refusals) {
    const alignment::Alignment a = Tunnel();
    struct Case {
        Rows rows;
        const char *radius, *tolerance, *message;
    };
    const Case cases[] = {
        {{{"1", "3000100", "500000.0x", "10"}}, "", "", "管环表第1行“Y”中不是数字，请检查"},
        {{{"1", "3000100", "", "10"}}, "", "", "管环表第1行“Y”中没有数据，请检查"},
        {{{"1", "3000100", "500000", "10", "2.7m"}},
         "",
         "",
         "管环表第1行“拟合半径”中不是数字，请检查"},
        {{{"1", "3000100", "500000", "10"}}, "2,75", "", "“设计半径”中不是数字，请检查"},
        {{{"1", "3000100", "500000", "10"}}, "", "-5", "“限差”应为大于0的毫米数，请检查"},
        {{{"", "", ""}}, "", "", "没有要计算的数据，请先输入或读入"},
    };
    for (const Case &c : cases) {
        const auto outcome = dgdx_calc::RingTable(a, c.rows, c.radius, c.tolerance);
        ASSERT_TRUE(core::FaultOf(outcome)) << c.message;
        EXPECT_EQ(dgdx_calc::MessageOf(*core::FaultOf(outcome)), c.message);
    }
    const auto shield = dgdx_calc::ShieldTable(a, {{"1", "3000100", "500000", "10", "1", "2"}}, "");
    EXPECT_EQ(dgdx_calc::MessageOf(*core::FaultOf(shield)), "盾构表第1行“盾尾H”中没有数据，请检查");
}

// Six points of a ring of radius r about a centre, in the plane square to the axis there.
std::string Section(const alignment::Alignment &a, const std::string &label, double s,
                    double offset, double dv, double r) {
    const auto c = Centre(a, s, offset, dv);
    const double az = a.PointAt(s)->azimuth * std::numbers::pi / 180;
    std::string text = label + "\r\n";
    for (int k = 0; k < 6; ++k) {
        const double t = (20 + 55 * k) * std::numbers::pi / 180;
        const double side = r * std::cos(t), up = r * std::sin(t);
        char line[200];
        std::snprintf(line, sizeof line, "%d,%.6f,%.6f,%.6f\r\n", k + 1, c[0] - side * std::sin(az),
                      c[1] + side * std::cos(az), c[2] + up);
        text += line;
    }
    return text;
}

TEST(DgdxRings, RingsFromSectionsAsTheRingSectionWindowFitsThem) {
    const alignment::Alignment a = Tunnel();
    const std::string file = Section(a, "环101", 210, 0.025, -0.013, 2.75) +
                             Section(a, "环102", 211.5, -0.040, 0.007, 2.745) +
                             "环103\r\n1,0,0,0\r\n2,0,0,0\r\n3,0,0,0\r\n4,0,0,0\r\n5,0,0,0\r\n"
                             "6,0,0,0\r\n";
    core::MemoryFieldSource source(file);
    const dgdx_calc::SectionRings rings = dgdx_calc::RingsFromSections(source);
    ASSERT_EQ(rings.rows.size(), 2u);
    EXPECT_EQ(rings.skipped, std::vector<std::string>{"环103"});
    EXPECT_EQ(rings.rows[0][4], "2.7500");
    EXPECT_EQ(rings.rows[1][4], "2.7450");

    // The ring-section window's own report of the same file, to its 0.001 m (and the 0.0001 m
    // of these rows).
    core::MemoryFieldSource again(file);
    const sddm_calc::SectionsRead report = sddm_calc::ReadSections(again);
    std::istringstream lines(report.lines);
    std::string line;
    for (std::size_t i = 0; i < 2 && std::getline(lines, line); ++i) {
        std::istringstream fields(line.substr(line.find(' ')));
        double X, Y, Z, R;
        fields >> X >> Y >> Z >> R;
        EXPECT_NEAR(std::stod(rings.rows[i][1]), X, 6e-4);
        EXPECT_NEAR(std::stod(rings.rows[i][2]), Y, 6e-4);
        EXPECT_NEAR(std::stod(rings.rows[i][3]), Z, 6e-4);
        EXPECT_NEAR(std::stod(rings.rows[i][4]), R, 6e-4);
    }

    const auto checked = dgdx_calc::RingTable(a, rings.rows, "2.75", "");
    ASSERT_TRUE(core::ResultOf(checked));
    EXPECT_EQ(core::ResultOf(checked)->rows[0],
              (Row{"环101", "K0+210.000", "25.0", "-13.0", "0.0", ""}));
    EXPECT_EQ(core::ResultOf(checked)->rows[1],
              (Row{"环102", "K0+211.500", "-40.0", "7.0", "-5.0", ""}));
}

} // namespace
