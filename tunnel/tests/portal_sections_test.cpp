// The portal and ring-section texts: the eight result boxes, the worksheet cells and the
// report line of a section, from the surveyed points.
#include "tunnel/dm_calc.h"
#include "tunnel/sddm_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <utility>

namespace {

const dm_calc::PointTable kPortal1 = {{{1000.485, 1997.128, 8.940},
                                       {1000.127, 1998.946, 7.088},
                                       {999.678, 2001.517, 7.316},
                                       {999.503, 2002.639, 8.450},
                                       {999.515, 2002.872, 11.060},
                                       {999.784, 2001.536, 12.684}}};
const dm_calc::PointTable kPortal2 = {{{1000.527, 1997.135, 8.940},
                                       {1000.241, 1998.966, 7.088},
                                       {999.784, 2001.536, 7.316},
                                       {999.564, 2002.649, 8.450},
                                       {999.473, 2002.865, 11.060},
                                       {999.678, 2001.517, 12.684}}};

TEST(DmCentres, BothPortalFilesGiveTheirBoxTexts) {
    using Boxes = std::array<std::string, 4>;
    struct Case {
        const char *name;
        const dm_calc::PointTable *table;
        Boxes first, second;
    };
    const Case cases[] = {
        {"file 1",
         &kPortal1,
         {"1000.000", "2000.000", "10.000", "3.100"},
         {"1000.000", "2000.001", "10.000", "3.100"}},
        // Leaning the other way: both fits land on the ring's true centre.
        {"file 2",
         &kPortal2,
         {"1000.000", "2000.000", "10.000", "3.100"},
         {"1000.000", "2000.000", "10.000", "3.100"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto result = dm_calc::ComputeCentres(*c.table);
        ASSERT_TRUE(result.ok) << result.message;
        EXPECT_EQ(result.boxes.first, c.first);
        EXPECT_EQ(result.boxes.second, c.second);
    }
}

TEST(DmCentres, DegenerateTriplesNameTheirPoints) {
    dm_calc::PointTable zeros{};
    EXPECT_EQ(dm_calc::ComputeCentres(zeros).message,
              "点1、3、5共线或重合，无法计算洞门中心，请检查数据。");
    dm_calc::PointTable secondFlat = kPortal1;
    secondFlat[3] = secondFlat[1];
    EXPECT_EQ(dm_calc::ComputeCentres(secondFlat).message,
              "点2、4、6共线或重合，无法计算洞门中心，请检查数据。");
    dm_calc::PointTable infinite = kPortal1;
    infinite[4].Z = std::numeric_limits<double>::infinity();
    const auto result = dm_calc::ComputeCentres(infinite);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.message, "点1、3、5的坐标有误，无法计算洞门中心，请检查数据。");
}

TEST(DmWorksheet, CellsFollowTheGridAndTheBoxes) {
    const std::vector<dm_calc::Record> grid = {
        {"点号", "X", "Y", "Z"}, {"1", "1000.485", "1997.128", "8.940"}, {"", "", "", ""}};
    const auto cells = dm_calc::WorksheetCells(grid, {"1000.000", "2000.000", "10.000", "3.100"},
                                               {"1000.001", "2000.003", "9.998", "3.097"});
    std::map<std::pair<int, int>, std::string> at;
    for (const auto &cell : cells)
        at[{cell.row, cell.column}] = cell.text;
    // N = 3 grid rows: data in rows 3..5, the first fit from row 6, means in rows 12 and 13.
    const std::map<std::pair<int, int>, std::string> expected = {
        {{1, 2}, "洞门中心计算成果"},
        {{2, 1}, "原始数据："},
        {{3, 1}, "点号"},
        {{3, 2}, "X"},
        {{3, 3}, "Y"},
        {{3, 4}, "Z"},
        {{4, 1}, "1"},
        {{4, 2}, "1000.485"},
        {{4, 3}, "1997.128"},
        {{4, 4}, "8.940"},
        {{5, 1}, ""},
        {{5, 2}, ""},
        {{5, 3}, ""},
        {{5, 4}, ""},
        {{6, 1}, "135组合洞门中心坐标"},
        {{7, 2}, "1000.000"},
        {{7, 3}, "2000.000"},
        {{7, 4}, "10.000"},
        {{8, 1}, "圆半径："},
        {{8, 2}, "3.100"},
        {{9, 1}, "246组合洞门中心坐标"},
        {{10, 2}, "1000.001"},
        {{10, 3}, "2000.003"},
        {{10, 4}, "9.998"},
        {{11, 1}, "圆半径："},
        {{11, 2}, "3.097"},
        {{12, 1}, "中心坐标均值："},
        {{12, 2}, "1000.0005"},
        {{12, 3}, "2000.0015"},
        {{12, 4}, "9.999"},
        {{13, 1}, "半径均值："},
        {{13, 2}, "3.0985"},
    };
    EXPECT_EQ(at, expected);
}

TEST(DmWorksheet, MeansTakeTheBoxTextsLeniently) {
    const auto cells =
        dm_calc::WorksheetCells({{"", "", "", ""}}, {"", "12abc", "1", "-2"}, {"3", "", "2", "x"});
    std::map<std::pair<int, int>, std::string> at;
    for (const auto &cell : cells)
        at[{cell.row, cell.column}] = cell.text;
    EXPECT_EQ(at[std::make_pair(10, 2)], "1.5");
    EXPECT_EQ(at[std::make_pair(10, 3)], "6");
    EXPECT_EQ(at[std::make_pair(10, 4)], "1.5");
    EXPECT_EQ(at[std::make_pair(11, 2)], "-1");
}

TEST(SddmLine, SectionsOfBothPortalFiles) {
    std::array<tunnel::Point3, 6> p1, p2;
    std::copy(kPortal1.begin(), kPortal1.end(), p1.begin());
    std::copy(kPortal2.begin(), kPortal2.end(), p2.begin());
    EXPECT_EQ(sddm_calc::SectionLine("K0+100", p1),
              "K0+100     1000.000       2000.001       10.000       3.100\r\n");
    EXPECT_EQ(sddm_calc::SectionLine("K0+110", p2),
              "K0+110     1000.000       2000.000       10.000       3.100\r\n");
}

TEST(SddmLine, AFailedFitGetsANoteUnderItsLabel) {
    std::array<tunnel::Point3, 6> p{};
    EXPECT_EQ(sddm_calc::SectionLine(" K0+120 ", p),
              " K0+120      点1、3、5共线或重合，无法计算\r\n");
    std::copy(kPortal1.begin(), kPortal1.end(), p.begin());
    p[5].X = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(sddm_calc::SectionLine("K1", p), "K1     点2、4、6坐标有误，无法计算\r\n");
}

} // namespace
