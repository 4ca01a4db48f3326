// The design alignment window's texts: tables and files read into a design, with the field that
// is wrong named; the alignment file written and read back; the conversion and stake tables.
#include "core/memory_field_source.h"
#include "route/xlsj_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using xlsj_calc::DesignTexts;
using xlsj_calc::Kind;
using xlsj_calc::Rows;

// The shared design that each test copies and changes. QD and ZD have only a name, X and Y; the JD
// rows add R, Ls1 and sometimes Ls2; row 4 is entirely empty.
DesignTexts Route() {
    DesignTexts t;
    t.start = "K10+000";
    // ReadsTheTablesAsTyped shows how these rows read: the empty row is skipped, JD1's missing Ls2
    // takes its Ls1, and JD3's empty Ls1 reads as 0.
    t.jd = {{"QD", "3500000.000", "500000.000"},
            {"JD1", "3501000.000", "500200.000", "800", "120"},
            {"JD2", "3501500.000", "501200.000", "500", "100", "60"},
            {"", "", "", "", "", ""},
            {"JD3", "3502600.000", "501300.000", "1200", "", ""},
            {"JD4", "3503000.000", "502200.000", "350", "80", "80"},
            {"ZD", "3503900.000", "502300.000"}};
    return t;
}

// After the push_back there are eight rows, and the empty fourth row is dropped, leaving seven.
// The unnamed row added last was the eighth row, so it is named JD8.
TEST(XlsjDesign, ReadsTheTablesAsTyped) {
    DesignTexts t = Route();
    // Full-width digits from a Chinese input method, a K-notation chainage, the full-width
    // equals sign.
    t.jd[1][3] = "８００";
    t.jd.push_back({"", "3504000", "502300"});
    t.jd[6] = {"JD5", "3503900.000", "502300.000", "600"};
    // The empty entry is dropped and the blanks around the third are trimmed, so two breaks
    // remain; K10+500 reads as 10500.
    t.breaks = {"K10+500＝K10+480", "", " K11+200=K11+300 "};
    // Chainages may be in K-notation or plain metres, as "10800" shows; the third column gives R.
    t.profile = {{"K10+000", "21"}, {"10800", "25", "5000"}, {"K12+000", "10.6"}};
    const auto read = xlsj_calc::ReadDesign(t);
    ASSERT_TRUE(core::ResultOf(read)) << xlsj_calc::MessageOf(*core::FaultOf(read));
    const alignment::Design &d = *core::ResultOf(read);
    EXPECT_EQ(d.startChainage, 10000);
    ASSERT_EQ(d.jds.size(), 7u); // the empty row skipped
    EXPECT_EQ(d.jds[1].R, 800);
    EXPECT_EQ(d.jds[1].Ls2, 120); // empty Ls2 is Ls1
    EXPECT_EQ(d.jds[2].Ls2, 60);
    EXPECT_EQ(d.jds[3].Ls1, 0);
    EXPECT_EQ(d.jds[6].name, "JD8"); // unnamed: by its row
    ASSERT_EQ(d.breaks.size(), 2u);
    EXPECT_EQ(d.breaks[0].back, 10500);
    EXPECT_EQ(d.breaks[0].ahead, 10480);
    EXPECT_EQ(d.breaks[1].ahead, 11300);
    ASSERT_EQ(d.profile.size(), 3u);
    EXPECT_EQ(d.profile[1].R, 5000);
    EXPECT_EQ(d.profile[2].chainage, 12000);
}

// Each change must make BuildAlignment fail with a message naming the table, the 1-based row and
// the column. For example, jd[2] is the third row, and "5OO" uses the letter O. The last two cases
// read as numbers but fail on the geometry of JD3 and JD2.
TEST(XlsjDesign, NamesTheFieldThatIsWrong) {
    struct Case {
        void (*change)(DesignTexts &);
        const char *message;
    };
    const Case cases[] = {
        {[](DesignTexts &t) { t.jd[2][3] = "5OO"; }, "交点表第3行“R”中不是数字，请检查"},
        {[](DesignTexts &t) { t.jd[0][2] = ""; }, "交点表第1行“Y”中没有数据，请检查"},
        {[](DesignTexts &t) { t.jd[5][4] = "80m"; }, "交点表第6行“Ls1”中不是数字，请检查"},
        {[](DesignTexts &t) { t.start = "K1+2x"; }, "“起点里程”中不是数字，请检查"},
        {[](DesignTexts &t) { t.breaks = {"K10+500"}; },
         "断链“K10+500”应写成“K1+234.5=K1+230”的形式，请检查"},
        {[](DesignTexts &t) {
             t.profile = {{"K10+000", "21"}, {"K10+800", ""}};
         },
         "纵断面表第2行“高程”中没有数据，请检查"},
        {[](DesignTexts &t) { t.jd[4][3] = "0"; }, "交点JD3的半径必须大于0，请检查"},
        {[](DesignTexts &t) { t.jd[2][3] = "5000"; },
         "交点JD2的切线长与相邻交点的切线长之和超过其间直线长，请检查"},
    };
    // A fresh Route for each case, so the changes never stack.
    for (const Case &c : cases) {
        DesignTexts t = Route();
        c.change(t);
        const auto built = xlsj_calc::BuildAlignment(t);
        ASSERT_TRUE(core::FaultOf(built)) << c.message;
        EXPECT_EQ(xlsj_calc::MessageOf(*core::FaultOf(built)), c.message);
    }
}

TEST(XlsjFiles, SplitsFieldsAsSpreadsheetsAndEditorsWriteThem) {
    using R = xlsj_calc::Row;
    // Commas, tabs and runs of blanks all separate fields. A tab pair keeps an empty field, but a
    // run of spaces does not. A trailing CR and the blanks around commas are dropped, quotes keep
    // a comma inside a field, and an empty line gives no fields.
    struct Case {
        const char *line;
        R fields;
    };
    const Case cases[] = {
        {"JD1,1,2", R{"JD1", "1", "2"}},
        {"JD1, 1 , 2\r", R{"JD1", "1", "2"}},
        {"JD1\t1\t\t2", R{"JD1", "1", "", "2"}},
        {"  JD1   1  2  ", R{"JD1", "1", "2"}},
        {"JD1,1,", R{"JD1", "1", ""}},
        {"\"J D,1\",1", R{"J D,1", "1"}},
        {"", R{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(xlsj_calc::SplitFields(c.line), c.fields) << c.line;
}

TEST(XlsjFiles, ReadsRowsSkippingCommentsAndAHeader) {
    // The header line, the # line and the blank line are all dropped, leaving two rows. Full-width
    // digits come back as ASCII.
    core::MemoryFieldSource source(
        "交点,X,Y,R\r\n# 设计院 2024\r\n\r\nQD,１００,200\r\nJD1,300,400,500\r\n");
    const Rows rows = xlsj_calc::ReadRows(source, {1, 2});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (xlsj_calc::Row{"QD", "100", "200"}));
    // A chainage in a numeric column is no header.
    core::MemoryFieldSource profile("K0+100,12.5\r\n");
    // "K0+100" reads as a number in column 0, so the only line is kept as data.
    EXPECT_EQ(xlsj_calc::ReadRows(profile, {0, 1}).size(), 1u);
}

// The file is written with sections and read back. A name containing a blank is written in quotes,
// and the empty JD row is left out. A text without sections, like "QD,1,2", is refused with
// BadFile.
TEST(XlsjFiles, AlignmentFileRoundTrip) {
    DesignTexts t = Route();
    t.jd[0][0] = "Q D"; // a name with a blank keeps its quotes
    t.breaks = {"K10+500=K10+480"};
    t.profile = {{"K10+000", "21"}, {"K10+800", "25", "5000"}};
    const std::string text = xlsj_calc::AlignmentFileText(t);
    EXPECT_NE(text.find("\r\n[交点]\r\n\"Q D\",3500000.000,500000.000\r\n"), std::string::npos);
    core::MemoryFieldSource source(text);
    const auto read = xlsj_calc::ReadAlignmentFile(source);
    ASSERT_TRUE(core::ResultOf(read));
    const DesignTexts &back = *core::ResultOf(read);
    EXPECT_EQ(back.start, "K10+000");
    EXPECT_EQ(back.jd.size(), t.jd.size() - 1); // the empty row is not written
    EXPECT_EQ(back.jd[0][0], "Q D");
    EXPECT_EQ(back.jd[2], t.jd[2]);
    EXPECT_EQ(back.breaks, t.breaks);
    EXPECT_EQ(back.profile[1], t.profile[1]);

    core::MemoryFieldSource other("QD,1,2\r\n");
    EXPECT_EQ(core::FaultOf(xlsj_calc::ReadAlignmentFile(other))->kind, Kind::BadFile);
}

// Records a test failure if the design is refused. Route always builds here.
alignment::Alignment Built(const DesignTexts &t) {
    auto built = xlsj_calc::BuildAlignment(t);
    EXPECT_TRUE(core::ResultOf(built));
    return std::move(*std::get_if<alignment::Alignment>(&built));
}

// Rows are chainage and offset, where an empty offset is 0 and "10100" is plain metres. Output
// rows hold chainage, offset, X, Y and azimuth. A chainage before the start keeps its first two
// cells, has empty coordinates, and is listed in outside.
TEST(XlsjTables, ConversionsBothWaysWithOutsidePointsLeftEmpty) {
    const alignment::Alignment a = Built(Route());
    const auto toXY =
        xlsj_calc::ToXYTable(a, {{"K10+000", ""}, {"K9+999", "1"}, {"10100", "-2.5"}});
    ASSERT_TRUE(core::ResultOf(toXY));
    const auto &xy = *core::ResultOf(toXY);
    ASSERT_EQ(xy.rows.size(), 3u);
    // The start on the first tangent: the first JD itself, azimuth atan2(200, 1000).
    EXPECT_EQ(xy.rows[0],
              (xlsj_calc::Row{"K10+000", "0.0000", "3500000.0000", "500000.0000", "11.309932474"}));
    EXPECT_EQ(xy.rows[1], (xlsj_calc::Row{"K9+999", "1.0000", "", "", ""}));
    EXPECT_EQ(xy.outside, std::vector<std::string>{"K9+999"});

    // The third point back to its chainage and offset.
    const auto back = xlsj_calc::ToChainageTable(
        a, {{"P1", xy.rows[2][2], xy.rows[2][3]}, {"P2", "3499990", "500000"}});
    ASSERT_TRUE(core::ResultOf(back));
    const auto &ch = *core::ResultOf(back);
    EXPECT_EQ(ch.rows[0], (xlsj_calc::Row{"P1", "K10+100.0000", "-2.5000"}));
    EXPECT_EQ(ch.rows[1], (xlsj_calc::Row{"P2", "", ""}));
    EXPECT_EQ(ch.outside, std::vector<std::string>{"P2"});

    // A bad chainage names row 1 of the point table; an empty list is refused with EmptyList.
    EXPECT_EQ(xlsj_calc::MessageOf(*core::FaultOf(xlsj_calc::ToXYTable(a, {{"K10+1x0"}}))),
              "点表第1行“里程”中不是数字，请检查");
    EXPECT_EQ(core::FaultOf(xlsj_calc::ToChainageTable(a, {}))->kind, Kind::EmptyList);
}

// Stakes every 100 m with a 5 m offset. The first row is the start, carrying QD's name, and a
// plain stake has an empty name. Each row has nine cells, with X and Y in cells 2 and 3 and the
// side stakes in cells 5 to 8.
TEST(XlsjTables, StakeTableWithSideStakes) {
    const alignment::Alignment a = Built(Route());
    const auto table = xlsj_calc::StakeTable(a, "100", "5");
    ASSERT_TRUE(core::ResultOf(table));
    const Rows &rows = *core::ResultOf(table);
    EXPECT_EQ(rows.front()[0], "K10+000.0000");
    EXPECT_EQ(rows.front()[1], "QD");
    EXPECT_EQ(rows[1][0], "K10+100.0000");
    EXPECT_EQ(rows[1][1], "");
    ASSERT_EQ(rows[1].size(), 9u);
    // Side stakes 5 m either side, square to the first tangent (azimuth 11.31°).
    const double X = std::stod(rows[1][2]), Y = std::stod(rows[1][3]);
    // The tolerance of 2e-4 allows for coordinates printed to four decimals.
    const double XL = std::stod(rows[1][5]), YL = std::stod(rows[1][6]);
    const double XR = std::stod(rows[1][7]), YR = std::stod(rows[1][8]);
    EXPECT_NEAR(std::hypot(XL - X, YL - Y), 5, 2e-4);
    EXPECT_NEAR(std::hypot(XR - X, YR - Y), 5, 2e-4);
    // Left of a line heading north-north-east is west-north-west: Y smaller.
    EXPECT_LT(YL, Y);
    EXPECT_GT(YR, Y);
    // Empty spacing is reported as missing data; negative spacing as not greater than 0.
    EXPECT_EQ(xlsj_calc::MessageOf(*core::FaultOf(xlsj_calc::StakeTable(a, "", ""))),
              "“桩距”中没有数据，请检查");
    EXPECT_EQ(xlsj_calc::MessageOf(*core::FaultOf(xlsj_calc::StakeTable(a, "-5", ""))),
              "桩距必须大于0，请检查");
}

// One row per curved JD, so QD and ZD give none, which leaves four rows.
TEST(XlsjTables, CurveElements) {
    const alignment::Alignment a = Built(Route());
    const Rows rows = xlsj_calc::CurveTable(a);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0][0], "JD1");
    // JD1 turns from atan2(200, 1000) = 11°18′36″ to atan2(1000, 500) = 63°26′06″, to the right.
    EXPECT_EQ(rows[0][1], "52.073");
    EXPECT_EQ(rows[2][0], "JD3");
    // JD3 has R but no spiral lengths, so its HY cell is empty.
    EXPECT_EQ(rows[2][9], ""); // a simple arc has no HY
}

} // namespace
