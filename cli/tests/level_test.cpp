// level: the levelling job of vantrel-cli: heights and σ against the dense numpy reference, the
// report file, the dini raw file merged through turning points, and the refusals.
#include "cli/cli.h"

#include "core/text_codec.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct JobResult {
    int status;
    std::string out;
    std::string err;
};

JobResult Level(std::vector<std::string> args) {
    args.insert(args.begin(), "level");
    std::istringstream in;
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
    const int status = cli::Main(args, ctx);
    return {status, out.str(), err.str()};
}

class LevelJob : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = std::filesystem::temp_directory_path() /
               ("vantrel_level_test_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::string File(const std::string &name, const std::string &bytes) {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }
    std::string Path(const std::string &name) const { return (dir_ / name).string(); }

    std::filesystem::path dir_;
};

std::string ReadBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// One data line of a dini raw file: name in token 3, reading in 5, distance in 8.
std::string Raw(const char *name, const char *kind, double reading, double distance) {
    char line[128];
    std::snprintf(line, sizeof line, "1  KD1 08:12:40  %s  %s  %.5f m HD  %.2f m\r\n", name, kind,
                  reading, distance);
    return line;
}

// A set-up: back, fore, fore, back; both passes give the same height difference.
std::string RawSetup(const char *back, const char *fore, double dh, double sight) {
    return Raw(back, "Rb", 1.5, sight) + Raw(fore, "Rf", 1.5 - dh, sight) +
           Raw(fore, "Rf", 1.5 - dh, sight) + Raw(back, "Rb", 1.5, sight);
}

} // namespace

// The loops network of levelling/tests/level_precision_test.cpp, whose figures come from
// /usr/bin/python3 levelling/tests/data/precision_reference.py (numpy, dense).
TEST_F(LevelJob, HeightsAndSigmaAgreeWithTheDenseReference) {
    const std::string known = File("known.csv", "点名,高程\nA,50.000\n");
    const std::string obs = File("obs.csv", "起点,终点,高差,距离\n"
                                            "A,P1,1.234,800\nP1,P2,0.512,650\nP2,P3,-0.873,720\n"
                                            "P3,A,-0.871,900\nP1,P3,-0.365,1000\n"
                                            "P3,P4,0.420,500\nP4,P2,0.455,600\n");
    const JobResult run =
        Level({"--known", known, "--obs", obs, "--decimals", "6", "--report", Path("report.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "name,height,sigma\n"
                       "A,50.000000,0.000000\n"
                       "P1,51.234166,0.001111\n"
                       "P2,51.745231,0.001290\n"
                       "P3,50.870813,0.001136\n"
                       "P4,51.290548,0.001387\n");
    // The report: code page 936, CR LF, the adjustment block and then the precision block.
    const std::string bytes = ReadBytes(Path("report.txt"));
    const auto text = core::DecodeToUtf8(bytes);
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(bytes.find(*core::EncodeGb18030("平差计算结果：")), std::string::npos);
    const std::size_t adjustment = text->find("平差计算结果：\r\n");
    const std::size_t precision = text->find("精度评定：\r\n");
    ASSERT_NE(adjustment, std::string::npos);
    ASSERT_NE(precision, std::string::npos);
    EXPECT_LT(adjustment, precision);
    EXPECT_NE(text->find("    单位权中误差 m0 = ±1.55 mm（每千米）\r\n"), std::string::npos);
    EXPECT_EQ(text->find("\n\n"), std::string::npos);
}

// Unknown points come in order of first appearance in OBS, which is not the numbering of the
// adjustment (known, then back points, then fore points).
TEST_F(LevelJob, UnknownPointsInOrderOfFirstAppearance) {
    const std::string known = File("known.csv", "B,10\nA,12\n");
    const std::string obs = File("obs.csv", "Z,A,1,1\nB,Y,-1,1\n");
    const JobResult run = Level({"--known", known, "--obs", obs});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "name,height,sigma\nB,10.0000,0.0000\nA,12.0000,0.0000\n"
                       "Z,11.0000,\nY,9.0000,\n");
}

// Set-ups BM1 → T1 → T2 → BM2: the turning points vanish and the section goes from BM1 to BM2;
// P on a spur from BM2 stays. Heights from the reading differences by hand.
TEST_F(LevelJob, DiniRawFileIsMergedThroughTurningPoints) {
    const std::string known = File("known.csv", "BM1,10.0000\nBM2,10.6000\n");
    const std::string raw =
        File("raw.dat", "项目：测试\r\n" + RawSetup("BM1", "T1", 0.2000, 30) +
                            RawSetup("T1", "T2", 0.1500, 30) + RawSetup("T2", "BM2", 0.2510, 30) +
                            RawSetup("BM2", "P", -0.3000, 20));
    const JobResult run = Level({"--known", known, "--dini", raw, "--report", Path("r.txt")});
    ASSERT_EQ(run.status, 0) << run.err;
    // BM1→BM2 is one section (0.6010 m over 180 m) between known points, so P hangs from BM2:
    // 10.6 − 0.3. The route's misclosure of 1.0 mm over 0.18 km gives m0 = 1/√0.18 = 2.357 mm
    // (r = 1), and σ(P) = m0·√0.04 = 0.47 mm.
    EXPECT_EQ(run.out, "name,height,sigma\nBM1,10.0000,0.0000\nBM2,10.6000,0.0000\n"
                       "P,10.3000,0.0005\n");
    const auto report = core::DecodeToUtf8(ReadBytes(Path("r.txt")));
    ASSERT_TRUE(report.has_value());
    EXPECT_NE(report->find("已知点2个，未知点1个，观测值2个。"), std::string::npos) << *report;
    EXPECT_EQ(report->find("T1"), std::string::npos);
    // The route BM1-BM2 closes to +1.0 mm over 0.18 km.
    EXPECT_NE(report->find("附合    1.00        0.180"), std::string::npos) << *report;
}

TEST_F(LevelJob, FaultsStopWithTheMessageAndNoOutput) {
    const std::string known = File("known.csv", "A,50\n");
    struct Case {
        const char *obs;
        const char *message;
    };
    const std::vector<Case> cases = {
        {"A,P,1,0\n", "第 2 行：距离必须大于0,请检查"},
        {"A,P,1,-3\n", "第 2 行：距离必须大于0,请检查"},
        {"A,P,x,3\n", "第 2 行：第 3 个数据不是数字"},
        {"A,P,1,3\nQ,R,1,1\n", "下列未知点与已知点之间没有观测值联系,无法平差,请检查：Q，R，"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.obs);
        const std::string obs = File("obs.csv", std::string("from,to,dh,dist\n") + c.obs);
        const JobResult run = Level({"--known", known, "--obs", obs, "-o", Path("out.csv"),
                                     "--report", Path("report.txt")});
        EXPECT_EQ(run.status, 1);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_FALSE(std::filesystem::exists(Path("out.csv")));
        EXPECT_FALSE(std::filesystem::exists(Path("report.txt")));
    }
    // No known point at all: every point is untied.
    const JobResult none =
        Level({"--known", File("empty.csv", "name,height\n"), "--obs", File("o.csv", "A,P,1,3\n")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("无法平差"), std::string::npos);

    EXPECT_EQ(Level({"--known", known}).status, 2);
    EXPECT_EQ(Level({"--known", known, "--obs", known, "--class", "五等"}).status, 2);
    EXPECT_EQ(Level({"--known", known, "--obs", known, "--unit", "ft"}).status, 2);
}
