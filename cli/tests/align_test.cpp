// vantrel-cli align: chainage ⇄ coordinates through the design alignment, stakes, points off
// the alignment, and the faults of the JD table told by file and line.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

struct Streams {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
};

class AlignJob : public testing::Test {
protected:
    AlignJob()
        : folder_(fs::temp_directory_path() / ("vantrel-align-" + std::to_string(::getpid()))) {
        fs::create_directories(folder_);
        // The route of the alignment tests: spirals equal and unequal, a simple arc.
        jd_ = File("jd.csv", "name,x,y,R,Ls1,Ls2\n"
                             "QD,3500000.000,500000.000\n"
                             "JD1,3501000.000,500200.000,800,120\n"
                             "JD2,3501500.000,501200.000,500,100,60\n"
                             "JD3,3502600.000,501300.000,1200\n"
                             "JD4,3503000.000,502200.000,350,80,80\n"
                             "ZD,3503900.000,502300.000\n");
        // The elevations at K10+000 and K10+800 give a grade of (25 − 21) / 800 = +0.5 %, the
        // grade the to-xy rows below use at K10+100 (21.5).
        profile_ = File("profile.csv", "K10+000,21\nK10+800,25,5000\nK15+000,10.6\n");
    }
    ~AlignJob() override { fs::remove_all(folder_); }

    std::string File(const std::string &name, const std::string &bytes) const {
        // The file is written in binary mode so the bytes reach it exactly as given, with no
        // newline translation.
        std::ofstream(folder_ / name, std::ios::binary) << bytes;
        return (folder_ / name).string();
    }

    int Run(std::vector<std::string> args, Streams &s) {
        // The job name goes in front, so callers pass only the align options.
        args.insert(args.begin(), "align");
        return cli::Main(args, s.ctx);
    }

    fs::path folder_;
    std::string jd_, profile_;
};

// Splits output on commas only, with no handling of quotes, which is enough for the fields these
// tests compare.
std::vector<std::vector<std::string>> Csv(const std::string &text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        std::vector<std::string> fields;
        std::string field;
        std::istringstream f(line);
        while (std::getline(f, field, ','))
            fields.push_back(field);
        // std::getline drops an empty last field, so a line ending in a comma gets it back;
        // "FAR,,," thus yields four fields, the same count as a full row.
        if (!line.empty() && line.back() == ',')
            fields.push_back("");
        rows.push_back(fields);
    }
    return rows;
}

TEST_F(AlignJob, ChainageToXYAndBack) {
    const std::string in =
        File("ch.csv", "chainage,offset\nK10+000\nK10+100,-2.5\nK9+999,1\n11000.25,3\n");
    Streams s;
    ASSERT_EQ(Run({"--jd", jd_, "--start", "K10+000", "--profile", profile_, "--to-xy", in}, s),
              cli::kOk)
        << s.err.str();
    const auto rows = Csv(s.out.str());
    // The output has a header and one row for each input line, the out-of-range line included.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0],
              (std::vector<std::string>{"chainage", "offset", "x", "y", "azimuth", "elevation"}));
    // The start point itself, on a tangent of azimuth atan2(200, 1000) = 11.309932474°, at
    // the profile's first elevation.
    EXPECT_EQ(rows[1], (std::vector<std::string>{"10000.0000", "0.0000", "3500000.0000",
                                                 "500000.0000", "11.309932474", "21.0000"}));
    // 100 m along and 2.5 m left of the first tangent: (100 cos a + 2.5 sin a, 100 sin a −
    // 2.5 cos a) with cos a = 5/√26, sin a = 1/√26; on a +0.5 % grade from 21.000.
    EXPECT_EQ(rows[2], (std::vector<std::string>{"10100.0000", "-2.5000", "3500098.5484",
                                                 "500017.1602", "11.309932474", "21.5000"}));
    // A chainage outside the route keeps its row with empty result fields, and the job still
    // returns kOk.
    EXPECT_EQ(rows[3], (std::vector<std::string>{"9999.0000", "1.0000", "", "", "", ""}));
    EXPECT_NE(s.err.str().find("ch.csv 第 4 行：里程 K9+999.000 不在线路范围内"), std::string::npos)
        << s.err.str();

    // The converted points back to their chainages, offsets and a height 12 mm above design.
    std::string points = "name,x,y,h\n";
    // Rows 1, 2 and 4 are the converted points; row 3 has no coordinates and is left out. Heights
    // pass through std::to_string, which writes six decimals.
    for (int i : {1, 2, 4})
        points += "P" + std::to_string(i) + "," + rows[std::size_t(i)][2] + "," +
                  rows[std::size_t(i)][3] + "," +
                  std::to_string(std::stod(rows[std::size_t(i)][5]) + 0.012) + "\n";
    // A point 1000 m behind the start point in x, with an empty height field.
    points += "FAR,3499000,500000,\n";
    Streams back;
    // --decimals 3 sets the places of every number printed, against the four seen in the to-xy
    // output.
    ASSERT_EQ(Run({"--jd", jd_, "--start", "K10+000", "--profile", profile_, "--to-chainage",
                   File("xy.csv", points), "--decimals", "3"},
                  back),
              cli::kOk);
    const auto b = Csv(back.out.str());
    ASSERT_EQ(b.size(), 5u);
    EXPECT_EQ(b[0], (std::vector<std::string>{"name", "chainage", "offset", "dh"}));
    EXPECT_EQ(b[1], (std::vector<std::string>{"P1", "10000.000", "0.000", "0.012"}));
    EXPECT_EQ(b[2], (std::vector<std::string>{"P2", "10100.000", "-2.500", "0.012"}));
    EXPECT_EQ(b[3], (std::vector<std::string>{"P4", "11000.250", "3.000", "0.012"}));
    EXPECT_EQ(b[4], (std::vector<std::string>{"FAR", "", "", ""}));
    EXPECT_NE(back.err.str().find("第 5 行：点 FAR 不在线路范围内"), std::string::npos);
}

TEST_F(AlignJob, StakesWithKeyPointsAfterAChainageEquation) {
    Streams s;
    const std::string out = (folder_ / "stakes.csv").string();
    ASSERT_EQ(Run({"--jd", jd_, "--start", "K10+000", "--break", "K10+500=K10+480", "--stakes",
                   "100", "-o", out},
                  s),
              cli::kOk)
        << s.err.str();
    std::ifstream file(out);
    const auto rows = Csv(std::string(std::istreambuf_iterator<char>(file), {}));
    EXPECT_EQ(rows[0], (std::vector<std::string>{"chainage", "x", "y", "azimuth", "kind"}));
    EXPECT_EQ(rows[1][4], "QD");
    // The equation point reads the chainage ahead; K10+500 then comes again 20 m further on.
    std::size_t at = 0;
    // The loop finds the first row whose kind is the chainage-equation marker; short rows, which
    // have no kind field, are passed over.
    while (at < rows.size() && (rows[at].size() < 5 || rows[at][4] != "断链"))
        ++at;
    // The assertion fails when no marker is found, since at then equals rows.size(), and it also
    // guards rows[at + 1]; rows[0] is the header, so at is at least 1 for rows[at - 1].
    ASSERT_LT(at + 1, rows.size());
    // The last 100 m stake before the equation is 10400; no stake at the back chainage 10500
    // appears between it and the equation point.
    EXPECT_EQ(rows[at - 1][0], "10400.0000");
    EXPECT_EQ(rows[at][0], "10480.0000");
    EXPECT_EQ(rows[at + 1][0], "10500.0000");
    // The kinds are collected in order; plain interval stakes have an empty kind and drop out.
    std::string kinds;
    for (const auto &r : rows)
        if (r.size() == 5 && !r[4].empty() && r[4] != "kind")
            kinds += r[4] + " ";
    // JD1, JD2 and JD4 have spiral lengths and give the five points ZH HY QZ YH HZ each; JD3 has
    // only a radius and gives the three points of a simple arc, ZY QZ YZ.
    EXPECT_EQ(kinds, "QD 断链 ZH HY QZ YH HZ ZH HY QZ YH HZ ZY QZ YZ ZH HY QZ YH HZ ZD ");
}

TEST_F(AlignJob, FaultsNameFileAndLine) {
    {
        Streams s;
        // The third field of JD1 holds a letter O where a zero belongs.
        const std::string bad = File("bad.csv", "QD,0,0\nJD1,100,1O0,50\nZD,200,0\n");
        EXPECT_EQ(Run({"--jd", bad, "--stakes", "10"}, s), cli::kFault);
        EXPECT_NE(s.err.str().find("bad.csv 第 2 行：第 3 个数据不是数字"), std::string::npos)
            << s.err.str();
        // A fault in the JD table produces no output at all.
        EXPECT_TRUE(s.out.str().empty());
    }
    {
        // JD2's tangent and JD1's overlap on the straight between them.
        Streams s;
        const std::string overlap =
            File("overlap.csv", "QD,0,0\nJD1,1000,0,500\nJD2,1000,300,500\nZD,2000,300\n");
        EXPECT_EQ(Run({"--jd", overlap, "--stakes", "10"}, s), cli::kFault);
        EXPECT_NE(s.err.str().find("overlap.csv 第 3 行：交点JD2的切线长与相邻交点的切线长之和"),
                  std::string::npos)
            << s.err.str();
    }
    struct Usage {
        std::vector<std::string> args;
        const char *message;
    };
    // Each case is a usage error that returns kUsage, with text the message must contain: no --jd,
    // no job chosen, two jobs at once, and a zero stake interval.
    const Usage usages[] = {
        {{"--to-xy", "x.csv"}, "缺少 --jd"},
        {{"--jd", "jd.csv"}, "只给出一个"},
        {{"--jd", "jd.csv", "--stakes", "10", "--to-xy", "x.csv"}, "只给出一个"},
        {{"--jd", "jd.csv", "--stakes", "0"}, "--stakes 应为大于 0"},
    };
    for (const Usage &u : usages) {
        Streams s;
        EXPECT_EQ(Run(u.args, s), cli::kUsage);
        EXPECT_NE(s.err.str().find(u.message), std::string::npos) << s.err.str();
    }
    Streams s;
    // A --break without an equals sign counts as a fault, not as a usage error.
    EXPECT_EQ(Run({"--jd", jd_, "--break", "K10+500", "--stakes", "10"}, s), cli::kFault);
    EXPECT_NE(s.err.str().find("断链应写成"), std::string::npos);
}

} // namespace
