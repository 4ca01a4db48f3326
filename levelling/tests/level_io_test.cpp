// level_io and station_check: levelling files read and written, the dini set-up text, set-ups
// merged through turning points, and the set-up checks against a class.
#include "levelling/level_io.h"
#include "levelling/station_check.h"

#include "core/memory_field_source.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

using level_io::Fault;
using level_io::ObservationLine;

namespace {

level_io::Outcome<level_io::NetworkFile> Read(const std::string &text) {
    core::MemoryFieldSource source(text);
    return level_io::ReadNetworkText(source);
}

std::string Message(const level_io::Outcome<level_io::NetworkFile> &outcome) {
    const Fault *fault = core::FaultOf(outcome);
    return fault ? level_io::MessageOf(*fault) : "";
}

bool Same(const ObservationLine &a, const ObservationLine &b) {
    return a.from == b.from && a.to == b.to && a.dh == b.dh && a.dist == b.dist &&
           a.stations == b.stations;
}

// Heights of the named points after the adjustment of these rows.
std::vector<double> Heights(const std::vector<shui_calc::KnownRow> &known,
                            const std::vector<ObservationLine> &rows,
                            const std::vector<std::string> &names) {
    shui_calc::LevellingNetwork net;
    EXPECT_EQ(core::FaultOf(shui_calc::ReadNetwork(known, level_io::AdjustmentRows(rows), net)),
              nullptr);
    EXPECT_EQ(core::FaultOf(shui_calc::ApproximateHeights(net)), nullptr);
    EXPECT_EQ(core::FaultOf(shui_calc::Adjust(net)), nullptr);
    std::vector<double> heights;
    for (const auto &name : names)
        heights.push_back(net.PointH[shui_calc::Order(net, name)]);
    return heights;
}

} // namespace

TEST(LevelIoRead, OneFileWithHeadersKnownPointsThenObservations) {
    const auto outcome = Read("\xEF\xBB\xBF点名,高程\r\n"
                              "BM1, 12.345\r\n"
                              "# 第二个已知点\r\n"
                              "BM2\t１５.０００\r\n"
                              "\r\n"
                              "起点 终点 高差 距离 测站数\r\n"
                              "BM1 P1 1.2345 456.7 12\r\n"
                              "P1,BM2,1.42,500\r\n"
                              "\"P 2\",P1,-0.5\r\n");
    ASSERT_EQ(Message(outcome), "");
    const level_io::NetworkFile &file = *core::ResultOf(outcome);
    ASSERT_EQ(file.known.size(), 2u);
    EXPECT_EQ(file.known[0].name, "BM1");
    EXPECT_EQ(file.known[0].height, "12.345");
    EXPECT_EQ(file.known[1].height, "15.000");
    ASSERT_EQ(file.observations.size(), 3u);
    EXPECT_TRUE(Same(file.observations[0], {"BM1", "P1", "1.2345", "456.7", "12"}));
    EXPECT_TRUE(Same(file.observations[1], {"P1", "BM2", "1.42", "500", ""}));
    // A missing distance weighs 1, as a row typed without one.
    EXPECT_TRUE(Same(file.observations[2], {"P 2", "P1", "-0.5", "1", ""}));
    EXPECT_FALSE(file.fromDini);
}

TEST(LevelIoRead, FilesOfOneKindAlone) {
    const auto known = Read("BM1,10\nBM2,11\n");
    ASSERT_EQ(Message(known), "");
    EXPECT_EQ(core::ResultOf(known)->known.size(), 2u);
    EXPECT_TRUE(core::ResultOf(known)->observations.empty());
    const auto obs = Read("A,B,1,2\nB,C,1,2,3\n");
    ASSERT_EQ(Message(obs), "");
    EXPECT_TRUE(core::ResultOf(obs)->known.empty());
    EXPECT_EQ(core::ResultOf(obs)->observations.size(), 2u);
}

TEST(LevelIoRead, TheDiniSetupText) {
    const auto outcome = Read("A1      B1      h0    0.2999    \r\n"
                              "A1      B1      l0    39.9150    \r\n"
                              "B1      C1      h0    -0.1000    \r\n"
                              "B1      C1      l0    40.0000    \r\n");
    ASSERT_EQ(Message(outcome), "");
    const auto &file = *core::ResultOf(outcome);
    EXPECT_TRUE(file.fromDini);
    ASSERT_EQ(file.observations.size(), 2u);
    EXPECT_TRUE(Same(file.observations[0], {"A1", "B1", "0.2999", "39.9150", "1"}));
    EXPECT_TRUE(Same(file.observations[1], {"B1", "C1", "-0.1000", "40.0000", "1"}));
}

// The reader keeps the values it read beside the texts so the adjustment does not read them
// again: they must be exactly what reading the texts gives, so the network numbered from the
// file's rows and from the bare texts (as the grid hands them in) is the same to the bit.
TEST(LevelIoRead, ValuesKeptBesideTheTextsAreThoseOfTheTexts) {
    const auto outcome = Read("BM1,10\n"
                              "BM1,P1,0.1,0.3\n"
                              "P1,P2,-1.23456789012345678,1e3\n"
                              "P2,P3,+.5,７.５\n"
                              "P3,BM1,１.２５,2.\n"
                              "P3,P1,-0.000000000000000001\n");
    ASSERT_EQ(Message(outcome), "");
    const level_io::NetworkFile &file = *core::ResultOf(outcome);
    for (const ObservationLine &row : file.observations) {
        if (row.dhValue) {
            EXPECT_EQ(row.dhValue, core::ParseNumberStrict(row.dh)) << row.dh;
        }
        if (row.distValue) {
            EXPECT_EQ(row.distValue, core::ParseNumberStrict(row.dist)) << row.dist;
        }
    }
    EXPECT_TRUE(file.observations[0].dhValue.has_value());
    EXPECT_EQ(file.observations[4].distValue, 1.0); // the distance a row without one weighs

    std::vector<shui_calc::ObservationRow> bare;
    for (const ObservationLine &row : file.observations)
        bare.push_back({row.from, row.to, row.dh, row.dist});
    shui_calc::LevellingNetwork fromFile, fromTexts;
    ASSERT_EQ(core::FaultOf(shui_calc::ReadNetwork(
                  file.known, level_io::AdjustmentRows(file.observations), fromFile)),
              nullptr);
    ASSERT_EQ(core::FaultOf(shui_calc::ReadNetwork(file.known, bare, fromTexts)), nullptr);
    ASSERT_EQ(fromFile.ObsCount, 5);
    for (int j = 1; j <= fromFile.ObsCount; ++j) {
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fromFile.ObsDh[j]),
                  std::bit_cast<std::uint64_t>(fromTexts.ObsDh[j]));
        EXPECT_EQ(std::bit_cast<std::uint64_t>(fromFile.ObsDist[j]),
                  std::bit_cast<std::uint64_t>(fromTexts.ObsDist[j]));
    }
}

TEST(LevelIoRead, FaultyLinesRefuseTheWholeFileByLine) {
    struct Case {
        const char *text;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"BM1,10\nA,B,1.2x,3\n", "第 2 行：高差不是数字"},
        {"BM1,10\n\n\nA,B,1,abc\n", "第 4 行：距离不是数字"},
        {"BM1,1O.5\n", "第 1 行：高程不是数字"},
        {"A,B,1,0\n", "第 1 行：距离必须大于0"},
        {"A,B,1,-5\n", "第 1 行：距离必须大于0"},
        {"A,B,1,5,2.5\n", "第 1 行：测站数不是正整数"},
        {"A,B,1,5,0\n", "第 1 行：测站数不是正整数"},
        {"A,,1,5\n", "第 1 行：点名为空"},
        {"A\n", "第 1 行：数据个数不对，应为“点名,高程”或“起点,终点,高差,距离[,测站数]”"},
        {"A,B,1,2,3,4\n", "第 1 行：数据个数不对，应为“点名,高程”或“起点,终点,高差,距离[,测站数]”"},
        // A known point after the observations is a line out of place.
        {"A,B,1,2\nBM1,10\n",
         "第 2 行：数据个数不对，应为“点名,高程”或“起点,终点,高差,距离[,测站数]”"},
        {"A1 B1 h0 0.3\nB1 C1 h0 0.2\n", "第 1 行：测站的 h0 行与 l0 行不成对"},
        {"A1 B1 h0 0.3\n", "第 1 行：测站的 h0 行与 l0 行不成对"},
        {"A1 B1 h0 0.3\nA1 B1 l0 x\n", "第 2 行：距离不是数字"},
        {"A1 B1 h0 0.3\nA1 B1 l0 3\nA,B,1,2\n",
         "第 3 行：数据个数不对，应为“点名,高程”或“起点,终点,高差,距离[,测站数]”"},
        {"# only a comment\n\n", "文件中没有已知点或观测数据"},
        {"", "文件中没有已知点或观测数据"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Message(Read(c.text)), c.message) << c.text;
}

TEST(LevelIoWrite, SavedGridsReadBackUnchanged) {
    const std::vector<shui_calc::KnownRow> known = {{"BM1", "12.345"}, {"BM 2", "15"}};
    const std::vector<ObservationLine> obs = {{"BM1", "P1", "1.2345", "456.7", "12"},
                                              {"P1", "BM 2", "-0.001", "1", ""}};
    const std::string text = level_io::WriteNetworkText(known, obs);
    EXPECT_EQ(text,
              "BM1,12.345\r\n\"BM 2\",15\r\nBM1,P1,1.2345,456.7,12\r\nP1,\"BM 2\",-0.001,1\r\n");
    const auto back = Read(text);
    ASSERT_EQ(Message(back), "");
    ASSERT_EQ(core::ResultOf(back)->known.size(), 2u);
    EXPECT_EQ(core::ResultOf(back)->known[1].name, "BM 2");
    ASSERT_EQ(core::ResultOf(back)->observations.size(), 2u);
    for (std::size_t i = 0; i < obs.size(); ++i)
        EXPECT_TRUE(Same(core::ResultOf(back)->observations[i], obs[i])) << i;
}

// BM1 → T1 → T2 → P → T3 → BM2 in single set-ups, BM2 → P in two, and a spur P → Q → P:
// T1, T2 and T3 are turning points; P is used by five set-ups and stays. Q is the fore of one
// set-up and the back of the next, but merging there would make a run from P to P, so the spur
// keeps its two set-ups.
TEST(LevelIoMerge, TurningPointsAreMergedAndBenchmarkHeightsStay) {
    const std::vector<ObservationLine> setups = {
        {"BM1", "T1", "0.5012", "60.1", "1"}, {"T1", "T2", "0.3021", "58.0", "1"},
        {"T2", "P", "-0.1234", "61.5", "1"},  {"P", "T3", "0.7777", "70.2", "1"},
        {"T3", "BM2", "0.1111", "66.0", "1"}, {"BM2", "P", "-0.8870", "130.0", "2"},
        {"P", "Q", "0.2000", "40.0", "1"},    {"Q", "P", "-0.1995", "41.0", "1"},
    };
    const std::vector<shui_calc::KnownRow> known = {{"BM1", "10.000"}, {"BM2", "11.570"}};
    const auto sections = level_io::MergeSections(setups, {"BM1", "BM2"});
    ASSERT_EQ(sections.size(), 5u);
    EXPECT_TRUE(Same(sections[0], {"BM1", "P", "0.6799", "179.6", "3"}));
    EXPECT_TRUE(Same(sections[1], {"P", "BM2", "0.8888", "136.2", "2"}));
    EXPECT_TRUE(Same(sections[2], setups[5]));
    EXPECT_TRUE(Same(sections[3], setups[6]));
    EXPECT_TRUE(Same(sections[4], setups[7]));

    // The same heights at the benchmarks as set-up by set-up.
    const std::vector<double> merged = Heights(known, sections, {"P"});
    const std::vector<double> single = Heights(known, setups, {"P"});
    EXPECT_NEAR(merged[0], single[0], 1e-9);

    // A known point is never a turning point.
    const auto keep = level_io::MergeSections(setups, {"BM1", "BM2", "T2"});
    EXPECT_TRUE(Same(keep[0], {"BM1", "T2", "0.8033", "118.1", "2"}));
    EXPECT_TRUE(Same(keep[1], setups[2]));
}

TEST(LevelIoMerge, DiniSetupsAsRows) {
    dini_calc::SetupItems s;
    s.name1 = "A1";
    s.name2 = "B1";
    s.b1 = 1.5;
    s.f1 = 1.2;
    s.f2 = 1.2004;
    s.b2 = 1.5002;
    s.db1 = 20;
    s.df1 = 19.9;
    s.df2 = 19.92;
    s.db2 = 20.01;
    const auto lines = level_io::SetupLines({s});
    ASSERT_EQ(lines.size(), 1u);
    // As the set-up text of the worked file says: h0 0.2999, l0 39.9150.
    EXPECT_TRUE(Same(lines[0], {"A1", "B1", "0.2999", "39.9150", "1"}));
}

TEST(StationCheck, EachLimitAndTheRunningSumPerSection) {
    const auto limits = *level_class::Preset("国家二等");
    const auto setup = [](const char *back, const char *fore, double db, double df,
                          double passDifferenceMm) {
        dini_calc::SetupItems s;
        s.name1 = s.name4 = back;
        s.name2 = s.name3 = fore;
        s.db1 = s.db2 = db;
        s.df1 = s.df2 = df;
        s.b1 = 1.5;
        s.f1 = 1.2;
        s.b2 = 1.5;
        s.f2 = 1.2 + passDifferenceMm / 1000;
        return s;
    };
    const std::vector<dini_calc::SetupItems> setups = {
        setup("A", "T1", 30, 29.2, 0.1),  // difference 0.8 m: passes
        setup("T1", "T2", 30, 29.2, 0.6), // running sum 1.6 m; pass difference at the limit
        setup("T2", "B", 51, 50.5, 0.7),  // sight 51 m, pass difference 0.7 mm; sum 2.1
        setup("B", "T3", 30, 28.8, 0.0),  // new section at benchmark B: sum 1.2 m
        setup("T3", "C", 30, 28.0, 0.0),  // difference 2.0, sum 3.2 m
        setup("C", "B", 30, 30.0, 0.0),   // B closes the loop: used three times, a benchmark
    };
    const auto checks = station_check::CheckSetups(setups, limits);
    ASSERT_EQ(checks.setups.size(), 6u);
    EXPECT_FALSE(checks.setups[0].Over());
    EXPECT_FALSE(checks.setups[1].Over());
    EXPECT_NEAR(checks.setups[1].runningSum, 1.6, 1e-9);
    EXPECT_TRUE(checks.setups[2].sightOver);
    EXPECT_TRUE(checks.setups[2].passOver);
    EXPECT_FALSE(checks.setups[2].sumOver);
    EXPECT_EQ(checks.setups[2].Marks(), "视距超限、两次高差之差超限");
    EXPECT_NEAR(checks.setups[3].runningSum, 1.2, 1e-9);
    EXPECT_TRUE(checks.setups[3].differenceOver);
    EXPECT_TRUE(checks.setups[4].differenceOver);
    EXPECT_TRUE(checks.setups[4].sumOver);
    EXPECT_TRUE(checks.setups[5].sumOver);
    EXPECT_FALSE(checks.setups[5].differenceOver);
    EXPECT_EQ(checks.setupsOver, 4);
    EXPECT_EQ(checks.summary, "共 6 站，超限 4 站（国家二等）：视距 1 站，视距差 2 站，"
                              "视距累积差 2 站，两次高差之差 1 站");
    // The looser class passes them all.
    const auto fourth = station_check::CheckSetups(setups, *level_class::Preset("国家四等"));
    EXPECT_EQ(fourth.setupsOver, 0);
    EXPECT_EQ(fourth.summary, "共 6 站，均未超限（国家四等）");
}

TEST(LevelClass, PresetsAndTheFiguresTheBoxesHold) {
    ASSERT_EQ(level_class::Presets().size(), 4u);
    const auto third = *level_class::Preset("国家三等");
    EXPECT_EQ(third.standard, "GB/T 12898 国家三、四等水准测量规范");
    EXPECT_EQ(third.closurePerRootKm, 12);
    EXPECT_EQ(third.maxSight, 75);
    EXPECT_FALSE(level_class::Preset(level_class::kCustom).has_value());
    EXPECT_NEAR(level_class::ClosureLimit(*level_class::Preset("城市轨道交通二等"), 2.25), 12,
                1e-12);

    const auto read = level_class::ReadLimits("自定义", "", {"６", "60", "1.5", "4", "0.8"});
    ASSERT_NE(core::ResultOf(read), nullptr);
    EXPECT_EQ(core::ResultOf(read)->closurePerRootKm, 6);
    EXPECT_EQ(core::ResultOf(read)->maxPassDifference, 0.8);
    const auto message = [](const level_class::LimitTexts &texts) {
        const auto outcome = level_class::ReadLimits("自定义", "", texts);
        return core::FaultOf(outcome) ? level_class::MessageOf(*core::FaultOf(outcome)) : "";
    };
    EXPECT_EQ(message({"6", "6O", "1", "1", "1"}), "“视距”中不是数字，请检查");
    EXPECT_EQ(message({"", "60", "1", "1", "1"}), "“闭合差限差”中不是数字，请检查");
    EXPECT_EQ(message({"6", "60", "1", "0", "1"}), "“视距累积差”必须大于0，请检查");
}
