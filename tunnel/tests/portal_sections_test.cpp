// The portal and ring-section texts: the eight result boxes, the worksheet cells and the
// report line of a section, from the surveyed points.
#include "tunnel/dm_calc.h"
#include "tunnel/sddm_calc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// A data file as the readers see it: fields separated by commas or line ends.
class TextFile : public core::FieldSource {
public:
    // Serves the lines without their line ends. A field runs to the next comma or to the line's
    // end, and the last field of a line moves reading to the next line.
    explicit TextFile(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool AtEnd() const override { return line_ >= lines_.size(); }
    // For "1,100,10,1" four calls give "1", "100", "10" and "1", the last one moving to the next
    // line. An empty line yields one empty field, and past the end every call returns "".
    std::string ReadField() override {
        if (AtEnd())
            return {};
        const std::string &line = lines_[line_];
        const std::size_t comma = line.find(',', pos_);
        std::string field =
            line.substr(pos_, comma == std::string::npos ? std::string::npos : comma - pos_);
        if (comma == std::string::npos)
            NextLine();
        else
            pos_ = comma + 1;
        return field;
    }
    // Returns the rest of the current line from the read position, even when earlier fields of
    // that line were read, then moves on.
    std::string ReadLine() override {
        if (AtEnd())
            return {};
        std::string rest = lines_[line_].substr(pos_);
        NextLine();
        return rest;
    }
    // Skips only when reading stands at the start of a line (pos_ == 0), so a line partly read is
    // never dropped. core::IsBlank lets a line of spaces count as blank.
    void SkipBlankLines() override {
        while (pos_ == 0 && !AtEnd() && core::IsBlank(lines_[line_]))
            ++line_;
    }

private:
    void NextLine() {
        ++line_;
        pos_ = 0;
    }
    std::vector<std::string> lines_;
    std::size_t line_ = 0, pos_ = 0;
};

// Portal records 1 ... n with X = 100 k, Y = 10 k, Z = k.
std::vector<std::string> PortalLines(int n) {
    // For n = 2: "1,100,10,1" and "2,200,20,2". Z = k lets the test tell which table entries a
    // read replaced.
    std::vector<std::string> lines;
    for (int k = 1; k <= n; ++k)
        lines.push_back(std::to_string(k) + "," + std::to_string(100 * k) + "," +
                        std::to_string(10 * k) + "," + std::to_string(k));
    return lines;
}

TEST(DmRead, AFileIsReadAsFarAsItGoesAndItsFaultTold) {
    const std::string fewer3 =
        "文件中只有3个点，少于6个：第4～6点仍是先前读入的数值（从未读入时为0）"
        "，计算会混用不同文件的点，请检查数据文件。";
    const std::string fewer5 = "文件中只有5个点，少于6个：第6点仍是先前读入的数值（从未读入时为0）"
                               "，计算会混用不同文件的点，请检查数据文件。";
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        std::size_t records;
        std::optional<dm_calc::Kind> kind;
        std::string message;
    };
    // The sixth record lacks Z, so only five records are kept.
    std::vector<std::string> cut = PortalLines(5);
    cut.push_back("6,600,60");
    // A line of blanks after the second record and an empty line after the last must not count as
    // records or faults.
    std::vector<std::string> gaps = PortalLines(6);
    gaps.insert(gaps.begin() + 2, "   ");
    gaps.push_back("");
    const Case cases[] = {
        {"six records, blank lines between and after", gaps, 6, std::nullopt, ""},
        {"three records", PortalLines(3), 3, dm_calc::Kind::TooFewPoints, fewer3},
        {"nothing",
         {"", " "},
         0,
         dm_calc::Kind::TooFewPoints,
         "文件中没有读到任何点，点表未改变。"},
        {"seven records", PortalLines(7), 6, dm_calc::Kind::TooManyPoints,
         "文件中的点多于6个，只读入了前6个点，请检查数据文件。"},
        {"the sixth record cut short", cut, 5, dm_calc::Kind::RecordCutShort,
         "文件最后一个点的记录不完整（每点应有点号、X、Y、Z四项），该点未读入。\n" + fewer5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        dm_calc::PointTable table;
        // −1 marks untouched points, since each record read sets Z to its number.
        table.fill({-1, -1, -1});
        TextFile file(c.lines);
        const dm_calc::PortalRead read = dm_calc::ReadPortal(file, table);
        ASSERT_EQ(read.records.size(), c.records);
        ASSERT_EQ(read.fault.has_value(), c.kind.has_value());
        if (read.fault) {
            EXPECT_EQ(read.fault->kind, *c.kind);
            EXPECT_EQ(dm_calc::MessageOf(*read.fault), c.message);
        }
        // Points read are replaced, the rest keep what they held.
        for (std::size_t k = 0; k < table.size(); ++k)
            EXPECT_EQ(table[k].Z, k < c.records ? double(k + 1) : -1) << "point " << k + 1;
    }
}

// The points lie on a ring of radius 3.1 about (1000, 2000, 10). kPortal2 has points 3 and 6 of
// kPortal1 exchanged and the other points moved slightly.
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

// first and second are the texts of the fits of points 1, 3, 5 and 2, 4, 6, to three decimals.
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
        const auto outcome = dm_calc::ComputeCentres(*c.table);
        const dm_calc::Centres *centres = core::ResultOf(outcome);
        ASSERT_NE(centres, nullptr);
        EXPECT_EQ(centres->first, c.first);
        EXPECT_EQ(centres->second, c.second);
    }
}

// The message of the fault that stops the fits, "" when they succeed.
std::string CentresMessage(const dm_calc::PointTable &table) {
    const auto outcome = dm_calc::ComputeCentres(table);
    const dm_calc::Fault *fault = core::FaultOf(outcome);
    return fault ? dm_calc::MessageOf(*fault) : std::string();
}

// All-zero points make both triples degenerate, yet only 1, 3, 5 is named, so that triple is
// checked first. Copying point 2 into point 4 spoils only the second triple.
TEST(DmCentres, DegenerateTriplesNameTheirPoints) {
    dm_calc::PointTable zeros{};
    EXPECT_EQ(CentresMessage(zeros), "点1、3、5共线或重合，无法计算洞门中心，请检查数据。");
    dm_calc::PointTable secondFlat = kPortal1;
    secondFlat[3] = secondFlat[1];
    EXPECT_EQ(CentresMessage(secondFlat), "点2、4、6共线或重合，无法计算洞门中心，请检查数据。");
    dm_calc::PointTable infinite = kPortal1;
    infinite[4].Z = std::numeric_limits<double>::infinity();
    EXPECT_EQ(CentresMessage(infinite), "点1、3、5的坐标有误，无法计算洞门中心，请检查数据。");
    dm_calc::PointTable secondInfinite = kPortal1;
    secondInfinite[5].Y = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(CentresMessage(secondInfinite),
              "点2、4、6的坐标有误，无法计算洞门中心，请检查数据。");
}

// The means are (1000.000 + 1000.001) / 2 = 1000.0005, (2000.000 + 2000.003) / 2 = 2000.0015,
// (10.000 + 9.998) / 2 = 9.999 and (3.100 + 3.097) / 2 = 3.0985, written without trailing zeros.
TEST(DmWorksheet, CellsFollowTheGridAndTheBoxes) {
    const std::vector<dm_calc::Record> grid = {
        {"点号", "X", "Y", "Z"}, {"1", "1000.485", "1997.128", "8.940"}, {"", "", "", ""}};
    const auto outcome = dm_calc::WorksheetCells(grid, {"1000.000", "2000.000", "10.000", "3.100"},
                                                 {"1000.001", "2000.003", "9.998", "3.097"});
    ASSERT_TRUE(core::ResultOf(outcome));
    const auto &cells = *core::ResultOf(outcome);
    // Cells keyed by (row, column); comparing the whole map checks that no other cell is written.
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

// One grid row puts the means at rows 10 and 11. The texts are read leniently: "" and "x" count as
// 0, and "12abc" as 12. So X = (0 + 3) / 2 = 1.5, Y = (12 + 0) / 2 = 6, Z = (1 + 2) / 2 = 1.5 and
// R = (−2 + 0) / 2 = −1.
TEST(DmWorksheet, MeansTakeTheBoxTextsLeniently) {
    const auto outcome =
        dm_calc::WorksheetCells({{"", "", "", ""}}, {"", "12abc", "1", "-2"}, {"3", "", "2", "x"});
    ASSERT_TRUE(core::ResultOf(outcome));
    const auto &cells = *core::ResultOf(outcome);
    std::map<std::pair<int, int>, std::string> at;
    for (const auto &cell : cells)
        at[{cell.row, cell.column}] = cell.text;
    EXPECT_EQ(at[std::make_pair(10, 2)], "1.5");
    EXPECT_EQ(at[std::make_pair(10, 3)], "6");
    EXPECT_EQ(at[std::make_pair(10, 4)], "1.5");
    EXPECT_EQ(at[std::make_pair(11, 2)], "-1");
}

// A fault becomes "<fault>", so a refused section shows up as a readable mismatch.
std::string LineOf(const std::string &label, const std::array<tunnel::Point3, 6> &points) {
    const auto line = sddm_calc::SectionLine(label, points);
    return core::ResultOf(line) ? *core::ResultOf(line) : "<fault>";
}

TEST(SddmLine, SectionsOfBothPortalFiles) {
    std::array<tunnel::Point3, 6> p1, p2;
    std::copy(kPortal1.begin(), kPortal1.end(), p1.begin());
    std::copy(kPortal2.begin(), kPortal2.end(), p2.begin());
    EXPECT_EQ(LineOf("K0+100", p1),
              "K0+100     1000.000       2000.001       10.000       3.100\r\n");
    EXPECT_EQ(LineOf("K0+110", p2),
              "K0+110     1000.000       2000.000       10.000       3.100\r\n");
}

// The empty first line is skipped before the label. Every record carries the point label "1", and
// the section is still read, so the read does not require the points to be numbered 1 to 6.
TEST(SddmRead, SectionsBeforeACutOneAreReported) {
    std::vector<std::string> lines = {"", "K0+100"};
    for (const auto &p : kPortal1)
        lines.push_back("1," + std::to_string(p.X) + "," + std::to_string(p.Y) + "," +
                        std::to_string(p.Z));
    lines.push_back("K0+110");
    lines.push_back("1,1000,2000");
    TextFile file(lines);
    const sddm_calc::SectionsRead read = sddm_calc::ReadSections(file);
    EXPECT_EQ(read.sections, 1);
    EXPECT_EQ(read.lines, "K0+100     1000.000       2000.001       10.000       3.100\r\n");
    ASSERT_TRUE(read.fault.has_value());
    EXPECT_EQ(read.fault->kind, sddm_calc::Kind::SectionCutShort);
    EXPECT_EQ(sddm_calc::MessageOf(*read.fault),
              "文件在断面“K0+110”的中途结束，该断面不完整，未计算。");

    // Dropping the second label and its short record leaves a file that ends on a complete
    // section, with no fault.
    lines.resize(lines.size() - 2);
    TextFile whole(lines);
    EXPECT_FALSE(sddm_calc::ReadSections(whole).fault.has_value());
}

TEST(SddmLine, AFailedFitGetsANoteUnderItsLabel) {
    std::array<tunnel::Point3, 6> p{};
    // The label keeps its own spaces before the five blanks. Both triples fail here, but one note
    // stands for the line, the one for 1, 3, 5.
    EXPECT_EQ(LineOf(" K0+120 ", p), " K0+120      点1、3、5共线或重合，无法计算\r\n");
    std::copy(kPortal1.begin(), kPortal1.end(), p.begin());
    p[5].X = std::numeric_limits<double>::quiet_NaN();
    // A NaN in point 6 leaves 1, 3, 5 fittable, so the note names 2, 4, 6 and its coordinates.
    EXPECT_EQ(LineOf("K1", p), "K1     点2、4、6坐标有误，无法计算\r\n");
}

} // namespace
