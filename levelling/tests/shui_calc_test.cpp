// shui_calc: numbering and summary of the entered network, approximate heights, the adjustment
// with its report, the refusals, and the sparse route against the module's dense one.
#include "levelling/shui_calc.h"

#include "core/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

using shui_calc::Fault;
using shui_calc::KnownRow;
using shui_calc::LevellingNetwork;
using shui_calc::ObservationRow;
using shui_calc::ReportText;
using shui_calc::Route;

namespace {

// The message box text of an outcome's fault; "" when it holds a result.
template <typename T> std::string Message(const shui_calc::Outcome<T> &outcome) {
    // Success is signalled by an empty string, so the tests check that an outcome went through
    // with EXPECT_EQ(Message(...), ""). A fault is compared by the exact text MessageOf builds for
    // it.
    const Fault *fault = core::FaultOf(outcome);
    return fault != nullptr ? shui_calc::MessageOf(*fault) : std::string();
}

// The report block of an outcome; "" when it holds a fault.
std::string Block(const shui_calc::Outcome<std::string> &outcome) {
    // An empty report and a fault both give "" here. Tests that must tell them apart also check
    // Message of the same outcome.
    const std::string *block = core::ResultOf(outcome);
    return block != nullptr ? *block : std::string();
}

// A network read from grid rows, which must read without a fault.
LevellingNetwork Read(const std::vector<KnownRow> &known,
                      const std::vector<ObservationRow> &observations,
                      std::string *summary = nullptr) {
    // EXPECT rather than ASSERT: a read that faults records a failure but still hands back
    // whatever net holds. The summary is only copied out when the caller passes a pointer.
    LevellingNetwork net;
    const auto outcome = shui_calc::ReadNetwork(known, observations, net);
    EXPECT_EQ(Message(outcome), "");
    if (summary != nullptr)
        *summary = Block(outcome);
    return net;
}

// The corrections by one route, which must solve.
std::vector<double> Corrections(const LevellingNetwork &net, Route route) {
    // On a fault this records the failure and returns an empty vector. Callers that compare routes
    // check sizes before indexing.
    const auto solved = shui_calc::SolveCorrections(net, route);
    EXPECT_EQ(Message(solved), "");
    const std::vector<double> *x = core::ResultOf(solved);
    return x != nullptr ? *x : std::vector<double>();
}

// Every line, the last one included, ends in "\r\n", as in the report blocks. A trailing ""
// element adds a bare line break, which is how adjustment reports end.
std::string Lines(const std::vector<std::string> &lines) {
    std::string out;
    for (const auto &line : lines)
        out += line + "\r\n";
    return out;
}

} // namespace

// --- reading the grids
// -----------------------------------------------------------------------------

TEST(ShuiRead, NumbersKnownThenBackThenForePoints) {
    std::string summary;
    // Numbering puts the known points first in grid order (A=1, B=2). Then come the names met as
    // back points (P2=3), then names met only as fore points (P1=4), even though P1 appears in the
    // first row.
    const LevellingNetwork net =
        Read({{"A", "10"}, {"B", "12.5"}},
             {{"A", "P1", "1.5", "2"}, {"P2", "P1", "-0.1234", "1"}, {"P2", "B", "0.25", "3.0005"}},
             &summary);
    EXPECT_EQ(net.KnownCount, 2);
    EXPECT_EQ(net.UnknownCount, 2);
    EXPECT_EQ(net.PointCount, 4);
    // Slot 0 of the name and observation arrays is unused, so point k is PointName[k]. The rows
    // A→P1, P2→P1 and P2→B read as 1→4, 3→4 and 3→2.
    EXPECT_EQ(net.PointName, (std::vector<std::string>{"", "A", "B", "P2", "P1"}));
    EXPECT_EQ(net.ObsFrom, (std::vector<int>{0, 1, 3, 3}));
    EXPECT_EQ(net.ObsTo, (std::vector<int>{0, 4, 4, 2}));
    // Numbers in the summary show three decimals, so -0.1234 shows as -0.123 and 3.0005 as 3.001.
    // The gap after the back name is not a fixed column width, as the A and P2 rows show.
    EXPECT_EQ(summary, Lines({
                           "读入的水准网数据：",
                           "    已知点2个，未知点2个，观测值3个。",
                           "    网中涉及的点名有：A，B，P2，P1，",
                           "    已知点高程为：",
                           "A的高程为：10",
                           "B的高程为：12.5",
                           "    各观测值分别为：",
                           "起点   终点  高差观测值  距离观测值",
                           "A      P1     1.500      2.000",
                           "P2      P1     -0.123      1.000",
                           "P2      B     0.250      3.001",
                       }));
}

TEST(ShuiRead, EmptyGridsGiveAnEmptyPointList) {
    std::string summary;
    // Empty grids are not a fault: the summary still has every heading and the zero counts, with
    // an empty point-name list.
    const LevellingNetwork net = Read({}, {}, &summary);
    EXPECT_EQ(net.PointCount, 0);
    EXPECT_EQ(summary, Lines({"读入的水准网数据：", "    已知点0个，未知点0个，观测值0个。",
                              "    网中涉及的点名有：", "    已知点高程为：",
                              "    各观测值分别为：", "起点   终点  高差观测值  距离观测值"}));
}

TEST(ShuiRead, RepeatedKnownNameTakesTwoNumbersAndObservationsUseTheFirst) {
    // Each known row takes its own number even when a name repeats, so A is both 1 and 2 and P is
    // 3. An observation naming A uses 1, the first match.
    const LevellingNetwork net = Read({{"A", "10"}, {"A", "20"}}, {{"A", "P", "1", "1"}});
    EXPECT_EQ(net.KnownCount, 2);
    EXPECT_EQ(net.PointCount, 3);
    EXPECT_EQ(net.ObsFrom[1], 1);
    EXPECT_EQ(shui_calc::Order(net, "A"), 1);
    // Names match case-sensitively: "a" finds nothing, and Order gives 0 for a name not found.
    EXPECT_EQ(shui_calc::Order(net, "a"), 0);
}

TEST(ShuiRead, OffendingRowsStopWithAMessage) {
    using Kind = Fault::Kind;
    struct Case {
        const char *name;
        std::vector<KnownRow> known;
        std::vector<ObservationRow> obs;
        Kind kind;
        // Empty-name faults carry no row in their message, so their expected row is 0 and the loop
        // below skips the row check.
        std::size_t row; // 0: the fault names no row
        const char *message;
    };
    // A height with a decimal comma, an empty field, and a number followed by junk like "2m" are
    // all refused. The whole cell must read as a number.
    const std::vector<Case> cases = {
        {"empty known name",
         {{"A", "1"}, {"", "2"}},
         {},
         Kind::EmptyKnownName,
         0,
         "已知点输入有误,请检查"},
        {"empty back name",
         {{"A", "1"}},
         {{"A", "P", "1", "1"}, {"", "P", "1", "1"}},
         Kind::EmptyPointName,
         0,
         "数据输入有误,请检查"},
        {"empty fore name",
         {{"A", "1"}},
         {{"A", "", "1", "1"}},
         Kind::EmptyPointName,
         0,
         "数据输入有误,请检查"},
        {"known height not a number",
         {{"A", "1"}, {"B", "12,5"}},
         {{"A", "B", "1", "1"}},
         Kind::BadKnownHeight,
         2,
         "已知点第2行“高程”输入有误,请检查"},
        {"known height empty",
         {{"A", ""}},
         {{"A", "B", "1", "1"}},
         Kind::BadKnownHeight,
         1,
         "已知点第1行“高程”输入有误,请检查"},
        {"height difference empty",
         {{"A", "1"}},
         {{"A", "P", "1", "1"}, {"P", "Q", "", "1"}},
         Kind::BadHeightDifference,
         2,
         "观测数据第2行“高差”输入有误,请检查"},
        {"distance with junk",
         {{"A", "1"}},
         {{"A", "P", "1", "2m"}},
         Kind::BadDistance,
         1,
         "观测数据第1行“距离”输入有误,请检查"},
        // Names are checked before numbers, as the rows are numbered first.
        {"name before number",
         {{"A", "x"}},
         {{"A", "", "1", "1"}},
         Kind::EmptyPointName,
         0,
         "数据输入有误,请检查"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LevellingNetwork net;
        const auto outcome = shui_calc::ReadNetwork(c.known, c.obs, net);
        const Fault *fault = core::FaultOf(outcome);
        ASSERT_NE(fault, nullptr);
        EXPECT_EQ(fault->kind, c.kind);
        // Only faults that name a row are checked for it.
        if (c.row != 0) {
            EXPECT_EQ(fault->row, c.row);
        }
        EXPECT_EQ(shui_calc::MessageOf(*fault), c.message);
    }
}

// "录入": a row goes into the grid only with its names and height difference; a run typed
// without a distance weighs 1.
TEST(ShuiEntry, IncompleteRowsAreRefusedAndTheDistanceDefaultsToOne) {
    // A complete row comes back with its fields unchanged, including the typed distance "2".
    const auto full = shui_calc::EnterObservation({"A", "P", "1.5", "2"});
    ASSERT_NE(core::ResultOf(full), nullptr);
    EXPECT_EQ(core::ResultOf(full)->dist, "2");
    const auto noDistance = shui_calc::EnterObservation({"A", "P", "1.5", ""});
    ASSERT_NE(core::ResultOf(noDistance), nullptr);
    EXPECT_EQ(core::ResultOf(noDistance)->from, "A");
    EXPECT_EQ(core::ResultOf(noDistance)->to, "P");
    EXPECT_EQ(core::ResultOf(noDistance)->dh, "1.5");
    // An empty distance is filled with "1", so the run weighs as a unit distance.
    EXPECT_EQ(core::ResultOf(noDistance)->dist, "1");
    EXPECT_NE(core::ResultOf(shui_calc::EnterKnown({"A", "10"})), nullptr);

    // A missing back name, fore name or height difference gives the same incomplete-input message.
    // The distance is the only field that may be blank.
    const std::vector<ObservationRow> observations = {
        {"", "P", "1", "1"}, {"A", "", "1", "1"}, {"A", "P", "", "1"}};
    for (const ObservationRow &row : observations)
        EXPECT_EQ(Message(shui_calc::EnterObservation(row)), "输入数据不完整，请重新输入");
    for (const KnownRow &row : std::vector<KnownRow>{{"", "10"}, {"A", ""}})
        EXPECT_EQ(Message(shui_calc::EnterKnown(row)), "输入数据不完整，请重新输入");
}

// "近似高程" stays enabled after a failed read; it must find no half-read network to work on.
TEST(ShuiRead, FailedReadLeavesNothingToComputeOn) {
    // A good read first fills net. The failing second read must empty it rather than leave the old
    // or half-read data, so both commands below see no observations.
    LevellingNetwork net = Read({{"A", "10"}}, {{"A", "P", "1", "1"}});
    ASSERT_NE(core::FaultOf(
                  shui_calc::ReadNetwork({{"A", "10"}, {"", "1"}}, {{"A", "P", "1", "1"}}, net)),
              nullptr);
    EXPECT_EQ(net.ObsCount, 0);
    EXPECT_EQ(net.PointCount, 0);
    EXPECT_EQ(Message(shui_calc::ApproximateHeights(net)),
              "没有观测值,无法计算,请录入观测数据并读入");
    EXPECT_EQ(Message(shui_calc::Adjust(net)), "没有观测值,无法计算,请录入观测数据并读入");
}

// --- approximate heights and the adjustment
// -------------------------------------------------------

TEST(ShuiAdjust, ClosedLoopOnOneKnownPoint) {
    std::string summary;
    LevellingNetwork net =
        Read({{"A", "10.000"}}, {{"A", "P1", "1.000", "1"}, {"P1", "A", "-0.990", "1"}}, &summary);
    const auto approx = shui_calc::ApproximateHeights(net);
    ASSERT_EQ(Message(approx), "");
    EXPECT_EQ(Block(approx), Lines({"   近似高程计算结果： ", "P1：11.000"}));
    const auto adjusted = shui_calc::Adjust(net);
    ASSERT_EQ(Message(adjusted), "");
    // Two equal runs give P1 the mean of 11.000 and 10 + 0.990 = 10.990, which is 10.995. That is
    // a correction of -0.0050 to four decimals.
    EXPECT_EQ(Block(adjusted),
              Lines({"平差计算结果：", "点号   初始高程(m)  高程改正数(m)  平差后高程(m)",
                     "P1       11.0000      -0.0050        10.9950", ""}));
    // PointH is indexed by point number, and P1 is 2 after the known A.
    EXPECT_NEAR(net.PointH[2], 10.995, 1e-12);
}

TEST(ShuiAdjust, MisclosureSharedByWeight) {
    struct Case {
        const char *name;
        const char *secondDistance;
        const char *line;
    };
    // P from A is 11.000, and P from B is 12 - 1.010 = 10.990. With weights 1/distance of 1 and
    // 1/3: (11 + 10.99/3) / (4/3) = 10.9975, a correction of -0.0025.
    const std::vector<Case> cases = {
        {"equal distances", "1", "P       11.0000      -0.0050        10.9950"},
        {"distances 1 and 3", "3", "P       11.0000      -0.0025        10.9975"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LevellingNetwork net =
            Read({{"A", "10.000"}, {"B", "12.000"}},
                 {{"A", "P", "1.000", "1"}, {"P", "B", "1.010", c.secondDistance}});
        ASSERT_EQ(Message(shui_calc::ApproximateHeights(net)), "");
        const auto adjusted = shui_calc::Adjust(net);
        ASSERT_EQ(Message(adjusted), "");
        EXPECT_EQ(Block(adjusted),
                  Lines({"平差计算结果：", "点号   初始高程(m)  高程改正数(m)  平差后高程(m)",
                         c.line, ""}));
    }
}

// B is numbered before C but has no lower-numbered neighbour: its approximate height stays 0 and
// C's is carried from it. The adjustment still gets both right, with large corrections.
TEST(ShuiAdjust, PointWithoutLowerNeighbourStartsFromZero) {
    // A is 1, then the back names B=2 and C=3. B's only neighbour is C, numbered after it, so B
    // has no computed height to start from.
    LevellingNetwork net = Read({{"A", "100"}}, {{"B", "C", "2.5", "1"}, {"C", "A", "-1.2", "1"}});
    const auto approx = shui_calc::ApproximateHeights(net);
    EXPECT_EQ(Block(approx), Lines({"   近似高程计算结果： ", "B：0.000", "C：2.500"}));
    const auto adjusted = shui_calc::Adjust(net);
    ASSERT_EQ(Message(adjusted), "");
    // One run to a known point and one between the unknowns leave nothing redundant. C = 100 + 1.2
    // = 101.2 and B = 101.2 - 2.5 = 98.7, so both move by 98.7 from B's start of 0.
    EXPECT_EQ(Block(adjusted),
              Lines({"平差计算结果：", "点号   初始高程(m)  高程改正数(m)  平差后高程(m)",
                     "B       0.0000      98.7000        98.7000",
                     "C       2.5000      98.7000        101.2000", ""}));
    // A second adjustment starts from the adjusted heights and changes nothing.
    const auto again = shui_calc::Adjust(net);
    // Adjust writes the adjusted heights back into PointH, so the next run starts from 98.7 and
    // finds a zero correction.
    EXPECT_NE(Block(again).find("B       98.7000      0.0000        98.7000"), std::string::npos);
}

// A known point that no observation uses pushes the point count past observations + 1.
TEST(ShuiAdjust, UnusedKnownPointsDoNotOverrunTheHeights) {
    // Four known rows and P give five points against a single observation.
    LevellingNetwork net =
        Read({{"K1", "1"}, {"K2", "2"}, {"K3", "3"}, {"A", "50"}}, {{"A", "P", "0.75", "1"}});
    EXPECT_EQ(net.PointCount, 5);
    ASSERT_EQ(Message(shui_calc::ApproximateHeights(net)), "");
    const auto adjusted = shui_calc::Adjust(net);
    ASSERT_EQ(Message(adjusted), "");
    // A single run to P has no redundancy, so the approximate height of 50.75 is already the
    // adjusted one.
    EXPECT_NE(Block(adjusted).find("P       50.7500      0.0000        50.7500"),
              std::string::npos);
}

TEST(ShuiAdjust, NothingToComputeOrBadDistanceIsRefused) {
    struct Case {
        const char *name;
        std::vector<KnownRow> known;
        std::vector<ObservationRow> obs;
        // The distance check belongs to the adjustment alone. Approximate heights go through with
        // a zero or negative distance, and only Adjust names the offending row.
        const char *approxMessage; // nullptr: approximate heights go through
        const char *adjustMessage;
    };
    const std::vector<Case> cases = {
        {"no observation",
         {{"A", "1"}},
         {},
         "没有观测值,无法计算,请录入观测数据并读入",
         "没有观测值,无法计算,请录入观测数据并读入"},
        {"no unknown point",
         {{"A", "1"}, {"B", "2"}},
         {{"A", "B", "1", "1"}},
         "没有未知点,无法计算,请检查",
         "没有未知点,无法计算,请检查"},
        {"zero distance",
         {{"A", "1"}},
         {{"A", "P", "1", "1"}, {"P", "A", "-1", "0"}},
         nullptr,
         "观测数据第2行的距离必须大于0,请检查"},
        {"negative distance",
         {{"A", "1"}},
         {{"A", "P", "1", "-2"}},
         nullptr,
         "观测数据第1行的距离必须大于0,请检查"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        LevellingNetwork net = Read(c.known, c.obs);
        const auto approx = shui_calc::ApproximateHeights(net);
        if (c.approxMessage != nullptr) {
            ASSERT_NE(core::FaultOf(approx), nullptr);
            EXPECT_EQ(Message(approx), c.approxMessage);
        } else {
            EXPECT_EQ(Message(approx), "");
        }
        // Every refusal must leave the heights as they were, checked against this copy after
        // Adjust.
        const std::vector<double> before = net.PointH;
        const auto adjusted = shui_calc::Adjust(net);
        ASSERT_NE(core::FaultOf(adjusted), nullptr);
        EXPECT_EQ(Message(adjusted), c.adjustMessage);
        EXPECT_EQ(net.PointH, before);
    }
}

// Heights beyond a double: refused with the overflow message, the heights left as they were.
TEST(ShuiAdjust, OverflowIsRefused) {
    // 1e308 parses as a finite double, but the sum of two such values exceeds the largest double
    // and becomes infinite. The fault kind is NotFinite rather than a crash or an infinite height.
    LevellingNetwork net = Read({{"A", "1e308"}}, {{"A", "P", "1e308", "1"}});
    const std::vector<double> before = net.PointH;
    // The approximate height of P, 1e308 + 1e308, overflows.
    const auto approx = shui_calc::ApproximateHeights(net);
    ASSERT_NE(core::FaultOf(approx), nullptr);
    EXPECT_EQ(core::FaultOf(approx)->kind, Fault::Kind::NotFinite);
    EXPECT_EQ(Message(approx), "数据过大，无法计算，请检查输入");
    EXPECT_EQ(net.PointH, before);
    // From P's height of 0 the misclosure itself overflows.
    const auto adjusted = shui_calc::Adjust(net);
    EXPECT_EQ(Message(adjusted), "数据过大，无法计算，请检查输入");
    EXPECT_EQ(net.PointH, before);
}

// A group of points tied to no known point: the module's elimination would silently give zero
// corrections for every point; the window refuses and names the group.
TEST(ShuiAdjust, UntiedGroupIsNamedAndNothingIsAdjusted) {
    // Numbering gives A=1 and B=2, then back names P=3, Q=4, R=5, T=6, then the fore-only S=7. Q,
    // R, S form a chain with no known end, and T is tied only to itself.
    LevellingNetwork net = Read({{"A", "10"}, {"B", "12"}}, {{"A", "P", "1.000", "1"},
                                                             {"P", "B", "1.010", "1"},
                                                             {"Q", "R", "0.5", "1"},
                                                             {"R", "S", "0.5", "1"},
                                                             {"T", "T", "0.1", "1"}});
    ASSERT_EQ(Message(shui_calc::ApproximateHeights(net)), "");
    // Untied points are listed in point-number order, which is why S, the fore-only name, comes
    // last.
    EXPECT_EQ(shui_calc::UntiedPoints(net), (std::vector<std::string>{"Q", "R", "T", "S"}));

    // What the module's route makes of it: no message and all corrections zero, also for P.
    EXPECT_EQ(Corrections(net, Route::Dense), std::vector<double>(6, 0.0));
    // The sparse route meets the zero pivot of the untied group.
    const auto sparse = shui_calc::SolveCorrections(net, Route::Sparse);
    // Solving the sparse route directly meets the singular system as a Singular fault. Adjust,
    // below, catches the group first with its own fault kind.
    ASSERT_NE(core::FaultOf(sparse), nullptr);
    EXPECT_EQ(core::FaultOf(sparse)->kind, Fault::Kind::Singular);
    EXPECT_EQ(shui_calc::MessageOf(*core::FaultOf(sparse)), "法方程无法求解,请检查观测数据");

    const std::vector<double> before = net.PointH;
    // Adjust refuses with the UntiedPoints kind and the names before any solve, so PointH stays as
    // before.
    const auto adjusted = shui_calc::Adjust(net);
    const Fault *fault = core::FaultOf(adjusted);
    ASSERT_NE(fault, nullptr);
    EXPECT_EQ(fault->kind, Fault::Kind::UntiedPoints);
    EXPECT_EQ(fault->points, (std::vector<std::string>{"Q", "R", "T", "S"}));
    EXPECT_EQ(shui_calc::MessageOf(*fault),
              "下列未知点与已知点之间没有观测值联系,无法平差,请检查：Q，R，T，S，");
    EXPECT_EQ(net.PointH, before);
}

TEST(ShuiAdjust, LongListOfUntiedPointsIsCut) {
    // The A→P run ties P. The chain U0…U30 adds 31 points tied to nothing known.
    std::vector<ObservationRow> obs = {{"A", "P", "1", "1"}};
    for (int i = 0; i < 30; ++i)
        obs.push_back({"U" + std::to_string(i), "U" + std::to_string(i + 1), "1", "1"});
    LevellingNetwork net = Read({{"A", "0"}}, obs);
    const std::string message = Message(shui_calc::Adjust(net));
    // The list in the message stops after twenty names (U0 to U19) and then states the total of
    // 31. U20 onwards never appears.
    EXPECT_NE(message.find("U19，等共31个点"), std::string::npos) << message;
    EXPECT_EQ(message.find("U20"), std::string::npos);
}

// --- the sparse route against the module's dense route
// ----------------------------------------------

namespace {

// A random tied network: chains of levelling runs between known points, cross ties, repeated
// runs, runs between two known points and a run from a point to itself, in random directions.
LevellingNetwork RandomNetwork(unsigned seed, int knownCount, int unknownCount, int extraObs) {
    // Observations are true height differences plus noise of at most ±4 mm, so the adjusted
    // corrections are of millimetres and not all zero.
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> height(20, 80);
    std::uniform_real_distribution<double> noise(-0.004, 0.004);
    std::uniform_real_distribution<double> length(0.05, 3.0);
    const int points = knownCount + unknownCount;
    std::vector<double> truth(static_cast<std::size_t>(points));
    std::vector<std::string> names(static_cast<std::size_t>(points));
    for (int p = 0; p < points; ++p) {
        truth[p] = height(gen);
        // Names carry the point's index, so each is unique and a K or P prefix marks known or
        // unknown.
        names[p] = (p < knownCount ? "K" : "P") + std::to_string(p);
    }
    std::vector<KnownRow> known;
    for (int p = 0; p < knownCount; ++p)
        known.push_back({names[p], core::NumberText(truth[p])});
    std::vector<ObservationRow> obs;
    // The direction is swapped at random, and the height difference is always taken for the
    // swapped pair. Direction changes only the sign of the run, never its truth.
    const auto run = [&](int a, int b) {
        if (gen() % 2)
            std::swap(a, b);
        obs.push_back({names[a], names[b], core::NumberText(truth[b] - truth[a] + noise(gen)),
                       core::NumberText(length(gen))});
    };
    // Every unknown point tied to an earlier point, so the whole network hangs together.
    for (int p = knownCount; p < points; ++p)
        run(std::uniform_int_distribution<int>(0, p - 1)(gen), p);
    std::uniform_int_distribution<int> any(0, points - 1);
    for (int e = 0; e < extraObs; ++e)
        run(any(gen), any(gen));
    // A run between the first two known points, or from K0 to itself when only one is known.
    run(0, knownCount > 1 ? 1 : 0);
    // Point knownCount is the first unknown: a run from it to itself.
    run(knownCount, knownCount);
    // Shuffling changes which names are met first as back points, so the numbering differs from
    // the order the points were made in.
    std::shuffle(obs.begin(), obs.end(), gen);
    LevellingNetwork net;
    EXPECT_EQ(Message(shui_calc::ReadNetwork(known, obs, net)), "");
    return net;
}

} // namespace

TEST(ShuiRoutes, SparseAgreesWithTheModulesDenseRoute) {
    struct Case {
        unsigned seed;
        int known, unknown, extra;
    };
    const std::vector<Case> cases = {
        {1, 1, 3, 0},
        {2, 2, 10, 5},
        {3, 1, 25, 40},
        {4, 5, 60, 30},
        {5, 3, 120, 200},
        {6, 10, 150, 20},
        {7, 2, 200, 300},
        // Meshed enough that the factor fills in and is stored in supernodes.
        {8, 2, 250, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("seed " + std::to_string(c.seed));
        LevellingNetwork net = RandomNetwork(c.seed, c.known, c.unknown, c.extra);
        // A precondition for the comparison: with an untied group, Adjust would refuse and the
        // sparse route would fault.
        ASSERT_TRUE(shui_calc::UntiedPoints(net).empty());
        ASSERT_EQ(Message(shui_calc::ApproximateHeights(net)), "");
        const std::vector<double> dense = Corrections(net, Route::Dense);
        const std::vector<double> sparse = Corrections(net, Route::Sparse);
        // Slot 0 is unused, so there is one entry per unknown plus one.
        ASSERT_EQ(dense.size(), static_cast<std::size_t>(net.UnknownCount) + 1);
        ASSERT_EQ(dense.size(), sparse.size());
        double largest = 0;
        for (std::size_t k = 1; k < dense.size(); ++k) {
            EXPECT_NEAR(sparse[k], dense[k], 1e-9) << "unknown " << k;
            largest = std::max(largest, std::fabs(dense[k]));
        }
        // The corrections are not all trivially zero: the comparison has something to compare.
        EXPECT_GT(largest, 1e-4);
        // And both routes give the same report.
        LevellingNetwork copy = net;
        EXPECT_EQ(Block(shui_calc::Adjust(net, Route::Sparse)),
                  Block(shui_calc::Adjust(copy, Route::Dense)));
    }
}

// Without the report text each command computes exactly what it computes with it.
TEST(ShuiReportText, SkippedComputesAlikeAndWritesNothing) {
    const std::vector<KnownRow> known = {{"A", "10.000"}, {"B", "11.000"}};
    const std::vector<ObservationRow> obs = {{"A", "P1", "0.512", "400"},
                                             {"P1", "P2", "0.250", "300"},
                                             {"P2", "B", "0.241", "500"},
                                             {"P1", "B", "0.489", "600"}};
    LevellingNetwork written, skipped;
    EXPECT_NE(Block(shui_calc::ReadNetwork(known, obs, written)), "");
    // The same grids are read into skipped twice, once to check that no fault comes and once that
    // no text is written. Each read rebuilds the network from the rows.
    EXPECT_EQ(Message(shui_calc::ReadNetwork(known, obs, skipped, ReportText::Skipped)), "");
    EXPECT_EQ(Block(shui_calc::ReadNetwork(known, obs, skipped, ReportText::Skipped)), "");
    // Skipping the text must leave the numbering and the parsed observations exactly equal to the
    // written read.
    EXPECT_EQ(skipped.PointName, written.PointName);
    EXPECT_EQ(skipped.ObsFrom, written.ObsFrom);
    EXPECT_EQ(skipped.ObsTo, written.ObsTo);
    EXPECT_EQ(skipped.ObsDh, written.ObsDh);
    EXPECT_EQ(skipped.ObsDist, written.ObsDist);

    for (const unsigned seed : {11u, 12u}) {
        SCOPED_TRACE(seed);
        LevellingNetwork a = RandomNetwork(seed, 3, 80, 60);
        LevellingNetwork b = a;
        EXPECT_NE(Block(shui_calc::ApproximateHeights(a)), "");
        EXPECT_EQ(Block(shui_calc::ApproximateHeights(b, ReportText::Skipped)), "");
        EXPECT_EQ(a.PointH, b.PointH);
        // The detail is filled through the pointer. Exact equality, not a tolerance, shows that
        // skipping the text leaves the arithmetic unchanged.
        shui_calc::AdjustmentDetail da, db;
        EXPECT_NE(Block(shui_calc::Adjust(a, Route::Sparse, &da)), "");
        const auto adjusted = shui_calc::Adjust(b, Route::Sparse, &db, ReportText::Skipped);
        EXPECT_EQ(Message(adjusted), "");
        EXPECT_EQ(Block(adjusted), "");
        EXPECT_EQ(a.PointH, b.PointH);
        EXPECT_EQ(da.corrections, db.corrections);
        EXPECT_EQ(da.residuals, db.residuals);
        EXPECT_EQ(da.pointCofactors, db.pointCofactors);
        EXPECT_EQ(da.observationCofactors, db.observationCofactors);
    }
    // A fault is a fault either way.
    LevellingNetwork empty;
    // A default network has no observations. With a null detail pointer and the text skipped, the
    // fault and its message are still produced.
    EXPECT_EQ(Message(shui_calc::Adjust(empty, Route::Sparse, nullptr, ReportText::Skipped)),
              shui_calc::MessageOf({shui_calc::Fault::Kind::NoObservations}));
}
