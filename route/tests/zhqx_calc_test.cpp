// zhqx arithmetic: the curve's elements, the stakes on each of its five pieces checked against
// the geometry they should lie on (a clothoid integrated numerically, a circle, the tangents),
// and the table's texts and refusals.
#include "route/zhqx_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <tuple>

namespace {

using zhqx_calc::Curve;
using zhqx_calc::CurveTexts;
using zhqx_calc::Fault;
using zhqx_calc::Inputs;
using zhqx_calc::StakeAt;
using zhqx_calc::Table;

constexpr double kRad = std::numbers::pi / 180;

// The worked curve: JD 1000 at (5000, 3000), R 2000, A0 45°, α 10°30′, L0 60, to the right.
Inputs Worked(double h = 1) {
    Inputs in;
    in.JD = 1000;
    in.XJD = 5000;
    in.YJD = 3000;
    in.R = 2000;
    in.A0 = 45;
    in.alpha = 10.5;
    in.L0 = 60;
    in.h = h;
    in.offset = 5;
    in.s = 20;
    return in;
}

TEST(ZhqxElements, WorkedCurve) {
    const Curve k = zhqx_calc::CurveElements(Worked());
    EXPECT_NEAR(k.m, 29.9998, 5e-5);
    EXPECT_NEAR(k.p, 0.0750, 5e-5);
    EXPECT_NEAR(k.L, 426.5191, 5e-5);
    EXPECT_NEAR(k.T, 213.7808, 5e-5);
    EXPECT_NEAR(k.ZH, 786.2192, 5e-5);
    EXPECT_NEAR(k.HY, 846.2192, 5e-5);
    EXPECT_NEAR(k.YH, 1152.7383, 5e-5);
    EXPECT_NEAR(k.HZ, 1212.7383, 5e-5);
}

// The clothoid with parameter A² = R·L0, integrated by Simpson's rule: the offsets along and
// square to the tangent at l metres from the tangent point.
std::pair<double, double> Fresnel(double l, double R, double L0) {
    const int n = 4000;
    const double step = l / n;
    double sx = 0, sy = 0;
    for (int i = 0; i <= n; ++i) {
        const double t = i * step;
        const double weight = (i == 0 || i == n) ? 1 : (i % 2 ? 4 : 2);
        const double phi = t * t / (2 * R * L0);
        sx += weight * std::cos(phi);
        sy += weight * std::sin(phi);
    }
    return {sx * step / 3, sy * step / 3};
}

// Offsets of a point from an origin along direction `az` (degrees) and square to it towards
// az + 90·side.
std::pair<double, double> Local(double X, double Y, double X0, double Y0, double az, double side) {
    const double dX = X - X0, dY = Y - Y0;
    const double along = dX * std::cos(az * kRad) + dY * std::sin(az * kRad);
    const double across =
        dX * std::cos((az + 90 * side) * kRad) + dY * std::sin((az + 90 * side) * kRad);
    return {along, across};
}

class ZhqxClothoid : public testing::TestWithParam<std::tuple<double, double, double>> {};

// Stakes on both spirals lie on the clothoid to better than a millimetre, for spirals up to
// 200 m on radii from 300 m, turning either way.
TEST_P(ZhqxClothoid, SpiralStakesLieOnTheClothoid) {
    const auto [L0, R, h] = GetParam();
    Inputs in = Worked(h);
    in.L0 = L0;
    in.R = R;
    in.alpha = 40;
    in.A0 = 123.25;
    const Curve k = zhqx_calc::CurveElements(in);
    // YH itself belongs to the arc, so the exit spiral is sampled up to just short of it.
    for (const double share : {0.1, 0.2, 0.35, 0.5, 0.65, 0.8, 0.9, 0.9999}) {
        const double l = L0 * share;
        const auto [fx, fy] = Fresnel(l, R, L0);

        const auto entry = StakeAt(k, k.ZH + l);
        const auto [ex, ey] = Local(entry.X, entry.Y, k.XZH, k.YZH, in.A0, h);
        EXPECT_NEAR(ex, fx, 1e-3) << "entry l=" << l;
        EXPECT_NEAR(ey, fy, 1e-3) << "entry l=" << l;

        // The exit spiral seen from HZ looking back along the exit tangent.
        const double back = in.A0 + h * in.alpha + 180;
        const auto exit = StakeAt(k, k.HZ - l);
        const auto [xx, xy] = Local(exit.X, exit.Y, k.XHZ, k.YHZ, back, -h);
        EXPECT_NEAR(xx, fx, 1e-3) << "exit l=" << l;
        EXPECT_NEAR(xy, fy, 1e-3) << "exit l=" << l;
    }
}

INSTANTIATE_TEST_SUITE_P(SpiralsAndRadii, ZhqxClothoid,
                         testing::Combine(testing::Values(20.0, 60.0, 120.0, 200.0),
                                          testing::Values(300.0, 800.0, 2000.0),
                                          testing::Values(1.0, -1.0)));

// The series of SpiralAt stop after three terms each. At the end of a spiral as long as half
// the radius what they leave out is their next term, l^13/(599040 A^12) along the tangent and
// l^15/(9676800 A^14) across it (A^2 = R L0), as the header says.
TEST(ZhqxSpiralSeries, TruncationIsTheFirstTermLeftOut) {
    for (const double R : {120.0, 400.0, 1000.0}) {
        const double L0 = R / 2;
        const double A2 = R * L0;
        const auto [fx, fy] = Fresnel(L0, R, L0);
        const zhqx_calc::SpiralPoint q = zhqx_calc::SpiralAt(L0, R, L0);
        const double alongLeftOut = std::pow(L0, 13) / (599040 * std::pow(A2, 6));
        const double acrossLeftOut = std::pow(L0, 15) / (9676800 * std::pow(A2, 7));
        EXPECT_NEAR(q.x - fx, alongLeftOut, 0.02 * alongLeftOut) << "R=" << R;
        EXPECT_NEAR(q.y - fy, acrossLeftOut, 0.02 * acrossLeftOut) << "R=" << R;
        EXPECT_LT(alongLeftOut, 3e-8 * L0);
        EXPECT_LT(acrossLeftOut, 1e-9 * L0);
    }
}

class ZhqxPieces : public testing::TestWithParam<std::tuple<double, double, double>> {};

// The pieces join without a step, the arc stakes keep the radius from one centre, and the
// direction given to the side stakes is the direction the centre line really runs.
TEST_P(ZhqxPieces, PiecesJoinAndFollowTheirGeometry) {
    const auto [L0, R, h] = GetParam();
    Inputs in = Worked(h);
    in.L0 = L0;
    in.R = R;
    in.alpha = 40;
    const Curve k = zhqx_calc::CurveElements(in);

    // The shifts m and p are series cut after two terms; for a 200 m spiral on a 300 m radius
    // the cut shows as about a millimetre where the arc takes over.
    const double eps = 1e-7;
    for (const double main : {k.ZH, k.HY, k.YH, k.HZ}) {
        const auto before = StakeAt(k, main);
        const auto after = StakeAt(k, main + eps);
        EXPECT_NEAR(before.X, after.X, 2e-3) << "at " << main;
        EXPECT_NEAR(before.Y, after.Y, 2e-3) << "at " << main;
    }

    const auto hy = StakeAt(k, k.HY);
    const double OX = hy.X + R * std::cos((hy.tau + 90 * h) * kRad);
    const double OY = hy.Y + R * std::sin((hy.tau + 90 * h) * kRad);
    for (double c = k.HY; c <= k.YH; c += (k.YH - k.HY) / 7) {
        const auto st = StakeAt(k, c);
        EXPECT_NEAR(std::hypot(st.X - OX, st.Y - OY), R, 1e-3) << "arc at " << c;
    }

    for (double c = k.ZH - 30; c <= k.HZ + 30; c += 7.3) {
        const double d = 1e-3;
        const auto a = StakeAt(k, c - d);
        const auto b = StakeAt(k, c + d);
        const double run = std::atan2(b.Y - a.Y, b.X - a.X) / kRad;
        const double tau = StakeAt(k, c).tau;
        EXPECT_NEAR(std::remainder(run - tau, 360.0), 0, 2e-4) << "direction at " << c;
    }

    // The exit tangent runs on from HZ at the deflected azimuth, T from JD.
    const auto past = StakeAt(k, k.HZ + 10);
    EXPECT_NEAR(std::hypot(past.X - in.XJD, past.Y - in.YJD), k.T + 10, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(SpiralsAndRadii, ZhqxPieces,
                         testing::Combine(testing::Values(40.0, 200.0),
                                          testing::Values(300.0, 2000.0),
                                          testing::Values(1.0, -1.0)));

CurveTexts WorkedBoxes() {
    return {"1000", "5000", "3000", "2000", "45", "10.3000", "60", "1", "5", "20", ""};
}

// The table of a computation that must succeed.
Table Rows(const CurveTexts &texts) {
    const auto outcome = zhqx_calc::Compute(texts);
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "refused: " << zhqx_calc::MessageOf(*fault);
        return {};
    }
    return *core::ResultOf(outcome);
}

TEST(ZhqxTable, Refusals) {
    struct Case {
        const char *name;
        std::string_view CurveTexts::*box;
        const char *text;
        Fault fault;
    };
    const Case cases[] = {
        {"empty JD", &CurveTexts::JD, "", Fault::Incomplete},
        {"empty spacing", &CurveTexts::s, "", Fault::Incomplete},
        {"zero spacing", &CurveTexts::s, "0", Fault::BadSpacing},
        {"negative spacing", &CurveTexts::s, "-20", Fault::BadSpacing},
        {"non-numeric spacing", &CurveTexts::s, "x", Fault::BadSpacing},
        {"no spiral", &CurveTexts::L0, "0", Fault::NoSpiral},
        {"zero radius", &CurveTexts::R, "0", Fault::ZeroRadius},
        {"half turn", &CurveTexts::alpha, "180", Fault::HalfTurn},
        {"arc shorter than the spirals", &CurveTexts::L0, "400", Fault::ArcShorterThanSpirals},
        {"huge radius", &CurveTexts::R, "1e308", Fault::NotFinite},
        {"infinite JD", &CurveTexts::JD, "1e999", Fault::NotFinite},
        {"millimetre steps on a kilometre", &CurveTexts::s, "0.0001", Fault::TooManyStakes},
    };
    for (const Case &c : cases) {
        CurveTexts boxes = WorkedBoxes();
        boxes.*c.box = c.text;
        const auto outcome = zhqx_calc::Compute(boxes);
        const Fault *fault = core::FaultOf(outcome);
        ASSERT_NE(fault, nullptr) << c.name;
        EXPECT_EQ(*fault, c.fault) << c.name;
    }
    // The first stake is optional.
    EXPECT_NE(core::ResultOf(zhqx_calc::Compute(WorkedBoxes())), nullptr);
}

TEST(ZhqxTable, Messages) {
    const std::pair<Fault, std::string_view> cases[] = {
        {Fault::Incomplete, "输入的数据不完整,请检查"},
        {Fault::BadSpacing, "点间距必须大于0,请检查"},
        {Fault::TooManyStakes, "桩点过多(超过1000000个),请加大点间距"},
        {Fault::NoSpiral, "缓和段L0不能为0,请检查"},
        {Fault::ZeroRadius, "曲线半径不能为0,请检查"},
        {Fault::HalfTurn, "偏角不能为180度,请检查"},
        {Fault::ArcShorterThanSpirals, "圆曲线长度小于缓和段L0,请检查"},
        {Fault::NotFinite, "数据过大，无法计算，请检查输入"},
    };
    for (const auto &[fault, text] : cases)
        EXPECT_EQ(zhqx_calc::MessageOf(fault), text);
    EXPECT_EQ(zhqx_calc::kStartBeyondCurve, "起始桩号超出该曲线");
}

TEST(ZhqxTable, FirstStake) {
    CurveTexts boxes = WorkedBoxes();
    boxes.start = "500"; // before ZH: accepted, the entry tangent is staked from there
    Table table = Rows(boxes);
    EXPECT_FALSE(table.startBeyondCurve);
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.rows.front()[0], " 500");
    EXPECT_EQ(table.rows.back()[0], " 1200");

    boxes.start = "1212.7"; // just before HZ
    table = Rows(boxes);
    EXPECT_FALSE(table.startBeyondCurve);
    ASSERT_EQ(table.rows.size(), 1u);
    EXPECT_EQ(table.rows[0][0], " 1212.7");

    boxes.start = "1212.8"; // just past HZ: back to ZH, told
    table = Rows(boxes);
    EXPECT_TRUE(table.startBeyondCurve);
    ASSERT_FALSE(table.rows.empty());
    EXPECT_EQ(table.rows.front()[0], " 786.219");
}

// The warning about the first stake is decided before the table can fail, so the window says
// it even when the table is then refused.
TEST(ZhqxTable, StartBeyondCurveKnownBeforeTheTableFails) {
    CurveTexts boxes = WorkedBoxes();
    boxes.start = "5000";
    boxes.s = "0.0001";
    const auto plan = zhqx_calc::PlanStakes(boxes);
    ASSERT_NE(core::ResultOf(plan), nullptr);
    EXPECT_TRUE(core::ResultOf(plan)->startBeyondCurve);
    const auto table = zhqx_calc::StakeTable(*core::ResultOf(plan));
    ASSERT_NE(core::FaultOf(table), nullptr);
    EXPECT_EQ(*core::FaultOf(table), Fault::TooManyStakes);
}

// A negative offset gives the same side stakes as its size: left stays left.
TEST(ZhqxTable, OffsetSignIgnored) {
    CurveTexts boxes = WorkedBoxes();
    const auto plus = Rows(boxes).rows;
    boxes.offset = "-5";
    EXPECT_EQ(Rows(boxes).rows, plus);
}

// 0.1 m steps over 427 m: every chainage is c0 + k·s to the last digit, and the last stake at
// the end a metre past HZ is not lost to accumulated rounding.
TEST(ZhqxTable, SmallStepsKeepTheirChainages) {
    CurveTexts boxes = WorkedBoxes();
    boxes.s = "0.1";
    const auto rows = Rows(boxes).rows;
    ASSERT_EQ(rows.size(), 4271u); // 786.0 ... 1213.0
    EXPECT_EQ(rows[1][0], " 786.1");
    EXPECT_EQ(rows[3333][0], " 1119.3");
    EXPECT_EQ(rows.back()[0], " 1213");
    for (const auto &row : rows)
        for (const std::string &cell : row) {
            const auto point = cell.find('.');
            ASSERT_TRUE(point == std::string::npos || cell.size() - point - 1 <= 3) << cell;
        }
}

// 0.1 m steps from 0.1 m to the end of a 10 km alignment: 0.1 + 99999 × 0.1 comes out a hair
// above 10000 in binary, and the stake on the end must still be listed.
TEST(ZhqxTable, StakeOnTheEndKept) {
    const CurveTexts boxes = {"9787", "5000", "3000", "2000", "45", "10.3000",
                              "60",   "1",    "5",    "0.1",  "0.1"};
    const auto rows = Rows(boxes).rows;
    ASSERT_EQ(rows.size(), 100000u);
    EXPECT_EQ(rows.front()[0], " .1");
    EXPECT_EQ(rows.back()[0], " 10000");
}

TEST(ZhqxTable, CellTexts) {
    EXPECT_EQ(zhqx_calc::CellText(786), " 786");
    EXPECT_EQ(zhqx_calc::CellText(4880.46), " 4880.46");
    EXPECT_EQ(zhqx_calc::CellText(-12.5), "-12.5");
    EXPECT_EQ(zhqx_calc::CellText(0), " 0");

    // Coordinates south-west of the origin: minus signs take the blank's place, and a
    // coordinate rounding to zero is written without one.
    const CurveTexts boxes = {"1000", "-5000", "-0.0004", "2000", "0", "10.3000",
                              "60",   "1",     "0",       "20",   "1"};
    const auto rows = Rows(boxes).rows;
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows[0][0], " 1");
    EXPECT_EQ(rows[0][1], "-5999");
    EXPECT_EQ(rows[0][2], " 0");
}

} // namespace
