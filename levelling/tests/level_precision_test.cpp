// level_precision: the precision block of the levelling report, against a dense numpy solution
// of four networks, a small network worked by hand, and the misclosures of routes and loops.
#include "levelling/level_precision.h"

#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using level_precision::DistanceUnit;
using level_precision::Precision;
using shui_calc::KnownRow;
using shui_calc::LevellingNetwork;
using shui_calc::ObservationRow;

namespace {

// The second-order preset is dereferenced without a check, so Preset must find this name.
// AdjustNetwork uses it as the default limits for every network that passes none.
const level_class::ClassLimits kSecondOrder = *level_class::Preset("国家二等");

// Holds what AdjustNetwork produces, so a test can read the adjusted heights in net next to the
// precision figures. adjustmentBlock stays empty when Adjust returned no text.
struct Adjusted {
    LevellingNetwork net;
    Precision precision;
    std::string adjustmentBlock;
};

// Runs the chain in the order each step needs: read the rows into net, set approximate heights,
// adjust by the sparse route while filling detail, then evaluate precision from net and that
// detail. Failures are non-fatal EXPECTs, so the chain goes on and a later assertion shows what
// the failure did.
Adjusted AdjustNetwork(const std::vector<KnownRow> &known,
                       const std::vector<ObservationRow> &observations,
                       DistanceUnit unit = DistanceUnit::Metres,
                       const level_class::ClassLimits &limits = kSecondOrder) {
    Adjusted a;
    EXPECT_EQ(core::FaultOf(shui_calc::ReadNetwork(known, observations, a.net)), nullptr);
    EXPECT_EQ(core::FaultOf(shui_calc::ApproximateHeights(a.net)), nullptr);
    shui_calc::AdjustmentDetail detail;
    // detail is filled here and is what Evaluate reads, so Evaluate can only come after Adjust.
    const auto block = shui_calc::Adjust(a.net, shui_calc::Route::Sparse, &detail);
    EXPECT_NE(core::ResultOf(block), nullptr);
    if (const std::string *text = core::ResultOf(block))
        a.adjustmentBlock = *text;
    // Evaluate still runs when an earlier step failed, because EXPECT does not return from the
    // function.
    a.precision = level_precision::Evaluate(a.net, detail, unit, limits);
    return a;
}

// Rows of "from,to,dh,dist" with distances in metres.
struct Leg {
    // Point names as they appear in the rows; dh is in metres.
    const char *from, *to;
    double dh, dist;
};

// Turns each leg into four text fields through core::NumberText, the string form ReadNetwork
// parses. For example {"A", "P1", 1.234, 800} becomes four strings.
std::vector<ObservationRow> Rows(const std::vector<Leg> &runs) {
    std::vector<ObservationRow> rows;
    for (const Leg &r : runs)
        rows.push_back({r.from, r.to, core::NumberText(r.dh), core::NumberText(r.dist)});
    return rows;
}

// One unknown point of a reference solution, named as the network names it.
struct PointReference {
    const char *name;
    double height; // m
    double sigma;  // mm
};

// One entry per observation, in input order. v is the residual in mm, standardized is v over its
// own standard deviation, and redundancy is the diagonal of Qvv times the weight.
struct ObservationReference {
    double v, standardized, redundancy;
};

// r is the expected number of redundant observations (observations minus unknowns, e.g. 7 − 4 = 3
// for "loops"). points follow the order in which the network numbers its unknowns after the known
// points, and the test checks this by name.
struct NetworkReference {
    const char *name;
    std::vector<KnownRow> known;
    std::vector<Leg> runs;
    int r;
    double m0;
    std::vector<PointReference> points;
    std::vector<ObservationReference> observations;
};

// Made by: /usr/bin/python3 levelling/tests/data/precision_reference.py (numpy 1.24.2 from
// Debian python3-numpy): A, P = 1/(dist/1000), N = AᵀPA inverted densely, x = N⁻¹AᵀPl,
// Qvv = P⁻¹ − A N⁻¹ Aᵀ. The networks stand in the script as they stand here.
const std::vector<NetworkReference> &References() {
    // A static local, so the table is built once. Later tests pick networks by position: 0 is
    // "loops", 1 is "pairs", 2 is "routes".
    static const std::vector<NetworkReference> kReferences = {
        {"loops",
         {{"A", "50.000"}},
         {{"A", "P1", 1.234, 800},
          {"P1", "P2", 0.512, 650},
          {"P2", "P3", -0.873, 720},
          {"P3", "A", -0.871, 900},
          {"P1", "P3", -0.365, 1000},
          {"P3", "P4", 0.420, 500},
          {"P4", "P2", 0.455, 600}},
         3,
         1.552575510,
         {{"P1", 51.234166143, 1.110679},
          {"P2", 51.745230618, 1.290373},
          {"P3", 50.870813090, 1.135828},
          {"P4", 51.290548330, 1.387037}},
         {{0.166143, 0.199322, 0.360292},
          {-0.935525, -1.213935, 0.379054},
          {-1.417528, -1.452224, 0.548982},
          {0.186910, 0.199322, 0.405328},
          {1.646947, 1.367695, 0.601555},
          {-0.264760, -0.426085, 0.320358},
          {-0.317712, -0.426085, 0.384430}}},
        {"pairs",
         {{"BM1", "12.000"}, {"BM2", "15.123"}},
         {{"BM1", "Q1", 1.0012, 400},
          {"Q1", "BM1", -1.0005, 410},
          {"Q1", "Q2", 1.0503, 500},
          {"Q2", "Q1", -1.0498, 505},
          {"Q2", "BM2", 1.0710, 450},
          {"BM2", "Q2", -1.0722, 455}},
         4,
         0.838037019,
         {{"Q1", 13.001002535, 0.315997}, {"Q2", 14.051237698, 0.325612}},
         {{-0.197465, -0.464054, 0.644549},
          {-0.502535, -1.158729, 0.653219},
          {-0.064838, -0.132376, 0.683182},
          {-0.435162, -0.882023, 0.686318},
          {0.762302, 1.663424, 0.664523},
          {0.437698, 0.947216, 0.668209}}},
        {"routes",
         {{"K1", "100.000"}, {"K2", "102.500"}, {"K3", "98.750"}},
         {{"K1", "R1", 0.812, 1200},
          {"R1", "R2", 1.011, 900},
          {"R2", "K2", 0.6785, 1100},
          {"R2", "R3", -2.104, 1300},
          {"R3", "K3", -0.9675, 1000},
          {"K3", "R1", 2.0605, 1500},
          {"K1", "K3", -1.2485, 2000}},
         4,
         0.751474650,
         {{"R1", 100.811092915, 0.517554},
          {"R2", 101.821768350, 0.533757},
          {"R3", 99.717616674, 0.610772}},
         {{-0.907085, -1.416983, 0.604724},
          {-0.324565, -0.729499, 0.389478},
          {-0.268350, -0.462748, 0.541366},
          {-0.151676, -0.266498, 0.441239},
          {-0.116674, -0.266498, 0.339415},
          {0.592915, 0.779066, 0.683779},
          {-1.500000, -1.411438, 1.000000}}},
        // Twelve runs of one section, one of them 30 mm off.
        {"blunder",
         {{"K", "10.000"}},
         {{"K", "U1", 1.0001, 500},
          {"K", "U1", 1.0000, 500},
          {"U1", "K", -0.9999, 500},
          {"K", "U1", 1.0002, 500},
          {"K", "U1", 1.0300, 500},
          {"U1", "K", -0.9998, 500},
          {"K", "U1", 1.0001, 500},
          {"U1", "K", -1.0000, 500},
          {"K", "U1", 0.9999, 500},
          {"U1", "K", -1.0001, 500},
          {"K", "U1", 1.0000, 500},
          {"U1", "K", -1.0002, 500},
          {"U1", "U2", 0.5001, 400},
          {"U1", "U2", 0.4999, 400},
          {"U2", "U1", -0.5000, 400},
          {"U1", "U2", 0.5002, 400}},
         14,
         10.847810839,
         {{"U1", 11.002525000, 2.214300}, {"U2", 11.502575000, 4.082968}},
         {{2.425000, 0.330201, 0.916667},
          {2.525000, 0.343818, 0.916667},
          {-2.625000, -0.357435, 0.916667},
          {2.325000, 0.316585, 0.916667},
          {-27.475000, -3.741148, 0.916667},
          {-2.725000, -0.371051, 0.916667},
          {2.425000, 0.330201, 0.916667},
          {-2.525000, -0.343818, 0.916667},
          {2.625000, 0.357435, 0.916667},
          {-2.425000, -0.330201, 0.916667},
          {2.525000, 0.343818, 0.916667},
          {-2.325000, -0.316585, 0.916667},
          {-0.050000, -0.008415, 0.750000},
          {0.150000, 0.025246, 0.750000},
          {-0.050000, -0.008415, 0.750000},
          {-0.150000, -0.025246, 0.750000}}},
    };
    // In "blunder" the fifth run carries the 30 mm error. Its standardized residual of −3.74 is
    // the only one beyond 3 in the whole table.
    return kReferences;
}

// The rank of the closures' observation incidence (signed by direction of travel), by
// elimination: a basis of rings has full rank.
int Rank(const LevellingNetwork &net, const std::vector<level_precision::Closure> &closures) {
    // One row per closure, indexed by observation number from 1. Slot 0 is allocated but never
    // used.
    std::vector<std::vector<double>> rows;
    for (const auto &c : closures) {
        std::vector<double> row(static_cast<std::size_t>(net.ObsCount) + 1, 0.0);
        for (std::size_t i = 0; i < c.observations.size(); ++i)
            row[c.observations[i]] += net.ObsFrom[c.observations[i]] == c.points[i] ? 1 : -1;
        rows.push_back(row);
    }
    int rank = 0;
    // Gauss–Jordan elimination over the observation columns. For each column it takes the first
    // row at or below rank whose entry exceeds 1e-12, swaps it up and clears that column
    // everywhere else. It stops once every row has a pivot, so rank never exceeds the number of
    // closures.
    for (int col = 1; col <= net.ObsCount && rank < static_cast<int>(rows.size()); ++col) {
        std::size_t pivot = rank;
        while (pivot < rows.size() && std::fabs(rows[pivot][col]) < 1e-12)
            ++pivot;
        if (pivot == rows.size())
            continue;
        std::swap(rows[pivot], rows[rank]);
        // Clears rows above the pivot as well as below. Only the pivot count is used afterwards.
        for (std::size_t r = 0; r < rows.size(); ++r)
            if (static_cast<int>(r) != rank && rows[r][col] != 0) {
                const double f = rows[r][col] / rows[rank][col];
                for (int k = 1; k <= net.ObsCount; ++k)
                    rows[r][k] -= f * rows[rank][k];
            }
        ++rank;
    }
    return rank;
}

} // namespace

// For every reference network this checks r, m0, each unknown's height and σ, each observation's
// residual figures and suspect flag, and that the closures are r independent conditions.
TEST(LevelPrecision, AgreesWithTheDenseNumpySolution) {
    for (const NetworkReference &ref : References()) {
        SCOPED_TRACE(ref.name);
        const Adjusted a = AdjustNetwork(ref.known, Rows(ref.runs));
        const Precision &p = a.precision;
        ASSERT_EQ(p.r, ref.r);
        EXPECT_NEAR(p.m0, ref.m0, 1e-6);
        ASSERT_EQ(p.t, static_cast<int>(ref.points.size()));
        for (int k = 1; k <= p.t; ++k) {
            const PointReference &point = ref.points[k - 1];
            // sigma is indexed by unknown from 1, while PointName and PointH use network numbers,
            // where unknowns follow the KnownCount known points.
            const int number = a.net.KnownCount + k;
            ASSERT_EQ(a.net.PointName[number], point.name);
            EXPECT_NEAR(a.net.PointH[number], point.height, 1e-6) << point.name;
            EXPECT_NEAR(p.sigma[k], point.sigma, 1e-3) << point.name;
        }
        ASSERT_EQ(p.n, static_cast<int>(ref.observations.size()));
        int suspects = 0;
        for (int j = 1; j <= p.n; ++j) {
            const ObservationReference &o = ref.observations[j - 1];
            EXPECT_NEAR(p.observations[j].v, o.v, 1e-5) << "observation " << j;
            EXPECT_NEAR(p.observations[j].standardized, o.standardized, 1e-5) << j;
            EXPECT_NEAR(p.observations[j].redundancy, o.redundancy, 1e-6) << j;
            // The suspect rule is restated from the reference values: |standardized| > 3 and
            // redundancy > 0.1.
            EXPECT_EQ(p.observations[j].suspect,
                      std::fabs(o.standardized) > 3 && o.redundancy > 0.1)
                << j;
            suspects += p.observations[j].suspect;
        }
        // Only the 30 mm run stands out.
        EXPECT_EQ(suspects, std::string(ref.name) == "blunder" ? 1 : 0);
        // The closures form a basis of the network's conditions.
        EXPECT_EQ(static_cast<int>(p.closures.size()), p.r);
        // A count equal to r together with full rank means the closures span the whole condition
        // space rather than repeating a condition.
        EXPECT_EQ(Rank(a.net, p.closures), p.r);
    }
}

// Two known points and one point between them, worked by hand:
// W = H(A) + dh1 + dh2 − H(B) = 10 + 1.0030 + 0.9990 − 12.0000 = +2.0 mm over L = 0.6 + 0.4 km.
// v1 = −W·L1/L = −1.2 mm, v2 = −0.8 mm; [pvv] = 1.44/0.6 + 0.64/0.4 = 4 = W²/L; r = 1, so
// m0 = 2 mm. Q(P) = L1·L2/L = 0.24 km, σ(P) = 2·√0.24 = 0.9798 mm. Redundancy numbers
// r1 = 1 − Q/L1 = 0.6, r2 = 0.4; σv1 = m0·√(L1 − Q) = 2·√0.36 = 1.2, so both runs are
// standardized to −1. The route's limit in 国家三等 is 12·√1 = 12 mm.
TEST(LevelPrecision, SmallNetworkWorkedByHand) {
    // This preset's route limit is 12√L mm, per the worked comment above.
    const auto limits = *level_class::Preset("国家三等");
    const Adjusted a = AdjustNetwork({{"A", "10"}, {"B", "12"}},
                                     {{"A", "P", "1.0030", "600"}, {"P", "B", "0.9990", "400"}},
                                     DistanceUnit::Metres, limits);
    const Precision &p = a.precision;
    EXPECT_EQ(p.r, 1);
    EXPECT_NEAR(p.m0, 2.0, 1e-9);
    // A and B are network numbers 1 and 2, so P is number 3. Its height is 10 + 1.0030 m plus v1 =
    // −1.2 mm, which gives 11.0018 m.
    EXPECT_NEAR(a.net.PointH[3], 10 + 1.0030 - 0.0012, 1e-12);
    EXPECT_NEAR(p.sigma[1], 2 * std::sqrt(0.24), 1e-9);
    EXPECT_NEAR(p.observations[1].v, -1.2, 1e-9);
    EXPECT_NEAR(p.observations[2].v, -0.8, 1e-9);
    EXPECT_NEAR(p.observations[1].redundancy, 0.6, 1e-12);
    EXPECT_NEAR(p.observations[2].redundancy, 0.4, 1e-12);
    EXPECT_NEAR(p.observations[1].standardized, -1, 1e-9);
    EXPECT_NEAR(p.observations[2].standardized, -1, 1e-9);
    ASSERT_EQ(p.closures.size(), 1u);
    EXPECT_TRUE(p.closures[0].route);
    // The sign of w depends on which end the route is walked from, so only its magnitude is
    // checked.
    EXPECT_NEAR(std::fabs(p.closures[0].w), 2.0, 1e-9);
    EXPECT_NEAR(p.closures[0].lengthKm, 1.0, 1e-12);
    EXPECT_NEAR(p.closures[0].limit, 12.0, 1e-12);
    // Over is false because |W| = 2 mm stays within the 12 mm limit.
    EXPECT_FALSE(p.closures[0].Over());
    EXPECT_NEAR(p.mW, 2.0, 1e-9);
    // No section is run both ways here, so pairs is 0 and the report declines M_Δ.
    EXPECT_EQ(p.pairs, 0);

    // Every expected line is looked up as a substring and ends in \r\n as the report writes it.
    // The point row shows σ = 0.9798 rounded to 0.98. The observation row shows v and standardized
    // to two decimals and redundancy to three.
    const std::string report = level_precision::Report(a.net, p);
    for (const char *line : {
             "精度评定：\r\n",
             "    距离单位：米；权 p = 1/L，L 以千米计\r\n",
             "    等级：国家三等（GB/T 12898 国家三、四等水准测量规范），路线及环线闭合差限差 "
             "±12√L mm\r\n",
             "    观测值个数 n = 2，未知点个数 t = 1，多余观测数 r = 1\r\n",
             "    单位权中误差 m0 = ±2.00 mm（每千米）\r\n",
             "P           11.0018         0.98\r\n",
             "1       A           P           -1.20         -1.00         0.600\r\n",
             "    闭合差个数 N = 1，超限 0 个，M_W = ±2.00 mm/√km\r\n",
             "    数据中没有同一测段的往返测，不计算 M_Δ\r\n",
         })
        EXPECT_NE(report.find(line), std::string::npos) << line << "\n" << report;
    // The route runs from one known point through P to the other.
    EXPECT_TRUE(report.find("附合") != std::string::npos && report.find("-P-") != std::string::npos)
        << report;
}

TEST(LevelPrecision, ClosuresOfRoutesAndLoopsWithTheirLimits) {
    // The routes network of the numpy test: the run K1→K3 is a route of its own,
    // W = 100 − 1.2485 − 98.75 = +1.5 mm over 2 km.
    const NetworkReference &ref = References()[2];
    // With r = 4 the routes network must give four closures, as asserted next.
    const Adjusted a = AdjustNetwork(ref.known, Rows(ref.runs));
    const auto &closures = a.precision.closures;
    ASSERT_EQ(closures.size(), 4u);
    bool found = false;
    for (const auto &c : closures) {
        // Picks the closure made of observation 7 alone, the K1→K3 run. Its limit under the
        // default second-order preset is 4√L = 4√2 mm.
        if (c.observations == std::vector<int>{7}) {
            found = true;
            EXPECT_TRUE(c.route);
            EXPECT_NEAR(c.w, 1.5, 1e-9);
            EXPECT_NEAR(c.lengthKm, 2.0, 1e-12);
            EXPECT_NEAR(c.limit, 4 * std::sqrt(2.0), 1e-12);
        }
        // Each closure is a walk: every observation joins the point before it to the next.
        for (std::size_t i = 0; i < c.observations.size(); ++i) {
            const int j = c.observations[i];
            const int from = c.points[i];
            // When the points run out, the walk closes back on the first point, as a loop does.
            // Either direction of the observation is accepted.
            const int to = i + 1 < c.points.size() ? c.points[i + 1] : c.points.front();
            EXPECT_TRUE((a.net.ObsFrom[j] == from && a.net.ObsTo[j] == to) ||
                        (a.net.ObsFrom[j] == to && a.net.ObsTo[j] == from));
        }
    }
    EXPECT_TRUE(found);

    // A loop of three with a misclosure over the 国家二等 limit: 10 mm over 0.9 km, limit 3.79.
    const Adjusted loop = AdjustNetwork(
        {{"A", "5"}},
        {{"A", "B", "1.000", "300"}, {"B", "C", "1.000", "300"}, {"C", "A", "-1.990", "300"}});
    // Three runs and two unknowns leave r = 1, so there is exactly one closure. Its W is (1.000 +
    // 1.000 − 1.990) m = 10 mm over 0.9 km, against the second-order limit 4√0.9 ≈ 3.79 mm.
    ASSERT_EQ(loop.precision.closures.size(), 1u);
    const auto &c = loop.precision.closures[0];
    EXPECT_FALSE(c.route);
    EXPECT_NEAR(c.w, 10.0, 1e-9);
    EXPECT_NEAR(c.limit, 4 * std::sqrt(0.9), 1e-12);
    EXPECT_TRUE(c.Over());
    const std::string report = level_precision::Report(loop.net, loop.precision);
    // The exact column spacing is asserted. The row holds the closure index, the loop label, W,
    // length in km, ±limit, the over-limit mark and the walk of points.
    EXPECT_NE(report.find("1       闭合环  10.00       0.900       ±3.79       超限    C-A-B-C"),
              std::string::npos)
        << report;
}

// M_Δ from the three pairs of the pairs network, by hand: Δ = 0.7, 0.5, −1.2 mm over
// R = 0.405, 0.5025, 0.4525 km.
TEST(LevelPrecision, ForwardAndBackPairsGiveMDelta) {
    // The "pairs" network has each of its three sections run forward and back.
    const NetworkReference &ref = References()[1];
    const Adjusted a = AdjustNetwork(ref.known, Rows(ref.runs));
    EXPECT_EQ(a.precision.pairs, 3);
    // Δ is the sum of the forward and back runs, e.g. 1.0012 − 1.0005 m = 0.7 mm. R is the mean
    // length, e.g. (400 + 410)/2 m = 0.405 km. M_Δ = √([ΔΔ/R] / (4n)) with n = 3.
    const double expected = std::sqrt((0.49 / 0.405 + 0.25 / 0.5025 + 1.44 / 0.4525) / (4 * 3));
    EXPECT_NEAR(a.precision.mDelta, expected, 1e-9);
}

TEST(LevelPrecision, DistancesInKilometresGiveTheSameFigures) {
    const NetworkReference &ref = References()[0];
    // The same loops network with every distance divided by 1000, read as kilometres.
    std::vector<Leg> km = ref.runs;
    for (Leg &r : km)
        r.dist /= 1000;
    const Adjusted metres = AdjustNetwork(ref.known, Rows(ref.runs));
    const Adjusted kilometres = AdjustNetwork(ref.known, Rows(km), DistanceUnit::Kilometres);
    EXPECT_NEAR(kilometres.precision.m0, metres.precision.m0, 1e-9);
    for (int k = 1; k <= metres.precision.t; ++k)
        EXPECT_NEAR(kilometres.precision.sigma[k], metres.precision.sigma[k], 1e-9);
    // Closures are compared by index, so both runs must produce them in the same order.
    for (std::size_t i = 0; i < metres.precision.closures.size(); ++i)
        EXPECT_NEAR(kilometres.precision.closures[i].lengthKm,
                    metres.precision.closures[i].lengthKm, 1e-12);
    EXPECT_NE(level_precision::Report(kilometres.net, kilometres.precision).find("距离单位：千米"),
              std::string::npos);
}

TEST(LevelPrecision, NoRedundancySaysSoInsteadOfM0) {
    // One run to one unknown leaves r = 0. The report must then replace m0 with its message and
    // say there is no route or loop.
    const Adjusted a = AdjustNetwork({{"A", "5"}}, {{"A", "B", "1.000", "300"}});
    EXPECT_EQ(a.precision.r, 0);
    const std::string report = level_precision::Report(a.net, a.precision);
    EXPECT_NE(report.find("多余观测数为 0，无法计算单位权中误差及点位中误差"), std::string::npos);
    EXPECT_EQ(report.find("m0 ="), std::string::npos);
    EXPECT_NE(report.find("网中没有附合路线或闭合环"), std::string::npos);
}
