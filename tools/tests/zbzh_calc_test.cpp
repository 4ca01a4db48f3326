// zbzh arithmetic: orientation from the common points, the point lines of a data file, and how
// the file's records are split and named.
#include "tools/zbzh_calc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

namespace {

using zbzh_calc::CommonPointTexts;
using zbzh_calc::Fault;
using zbzh_calc::ListNote;
using zbzh_calc::Orientation;

Orientation Oriented(const CommonPointTexts &texts) {
    const auto result = zbzh_calc::Orient(texts);
    if (const Orientation *o = core::ResultOf(result))
        return *o;
    ADD_FAILURE() << "no orientation: " << zbzh_calc::MessageOf(std::get<Fault>(result));
    return {};
}

// The whole file through the list, line by line as the window reads it.
zbzh_calc::PointList ListOf(const Orientation &o, const std::vector<std::string> &lines) {
    zbzh_calc::PointList list(o);
    for (const std::string &line : lines)
        list.AddLine(line);
    return list;
}

// Station (0, 0) assumed at (1000, 2000) true, backsight (100, 0) at (1000, 2100): a quarter
// turn and a shift.
const CommonPointTexts kQuarterTurn{"0", "0", "100", "0", "1000", "2000", "1000", "2100", "0"};
// Station (100, 200) at (5000, 6000), backsight (200, 300) at (5100, 6100), heights + 10: a pure
// shift.
const CommonPointTexts kShift{"100", "200", "200", "300", "5000", "6000", "5100", "6100", "10"};

TEST(ZbzhWorkedFiles, QuarterTurnReproducesLineForLine) {
    const Orientation o = Oriented(kQuarterTurn);
    EXPECT_EQ(o.omega, 90);
    EXPECT_EQ(o.Xo, 1000);
    EXPECT_EQ(o.Yo, 2000);
    const auto list = ListOf(o, {"1,10,0,5", "2,0,10,0.5"});
    EXPECT_EQ(list.Text(), "1,1000.000,2010.000,5.000\r\n2,990.000,2000.000,.500\r\n");
    EXPECT_EQ(list.Points(), 2);
    EXPECT_EQ(list.PendingFields(), 0);
}

TEST(ZbzhWorkedFiles, PureShiftAddsTheHeightConstant) {
    const auto list = ListOf(Oriented(kShift), {"3,150,250,-0.25"});
    EXPECT_EQ(list.Text(), "3,5050.000,6050.000,9.750\r\n");
}

// The transformation is a rotation and a shift: the station's assumed coordinates land on its
// true ones, the backsight on its true direction at its assumed distance, and distances stay.
TEST(ZbzhOrientation, StationLandsOnItselfAndBacksightOnItsDirection) {
    // Assumed backsight 100 m away at 45°, true backsight due north of the station: -45°.
    const CommonPointTexts texts{"312.5",    "-87.25",    "383.2107", "-16.5393", "3521118.4",
                                 "502876.9", "3521218.4", "502876.9", "0"};
    const Orientation o = Oriented(texts);
    EXPECT_NEAR(o.omega, 315, 1e-6);
    auto XY = [&](const char *x, const char *y) {
        const std::string line = zbzh_calc::PointLine(o, "1", x, y, "0");
        const auto fields = zbzh_calc::SplitFields(line);
        return std::pair(std::stod(std::string(fields[1])), std::stod(std::string(fields[2])));
    };
    const auto station = XY("312.5", "-87.25");
    EXPECT_NEAR(station.first, 3521118.4, 0.0005);
    EXPECT_NEAR(station.second, 502876.9, 0.0005);
    const auto backsight = XY("383.2107", "-16.5393");
    EXPECT_NEAR(backsight.first, 3521118.4 + 100, 0.0015);
    EXPECT_NEAR(backsight.second, 502876.9, 0.0015);
    const auto origin = XY("0", "0");
    EXPECT_NEAR(origin.first, o.Xo, 0.0005);
    EXPECT_NEAR(origin.second, o.Yo, 0.0005);
    EXPECT_NEAR(std::hypot(origin.first - station.first, origin.second - station.second),
                std::hypot(312.5, -87.25), 0.001);
}

TEST(ZbzhOrientation, StationAtAssumedOriginPutsOriginOnStation) {
    const Orientation o =
        Oriented({"0", "0", "50", "50", "3000.125", "4000.5", "3000.125", "4100", ""});
    EXPECT_EQ(o.Xo, 3000.125);
    EXPECT_EQ(o.Yo, 4000.5);
    EXPECT_EQ(o.k, 0);
}

// A backsight due east or west of the station (dX = 0) takes the direction +-90 rather than an
// arctangent of a division by zero.
TEST(ZbzhOrientation, BacksightEastOrWestOfStation) {
    struct Case {
        const char *Yb1;   // assumed backsight Y; assumed X equals the station's
        double omega;      // assumed 90 or -90 turned onto the true north
        const char *point; // a point 10 m east in the assumed system
        const char *line;
    };
    for (const Case &c : {Case{"100", 270, "1,0,10,0", "1,10.000,.000,.000"},
                          Case{"-100", 90, "1,0,10,0", "1,-10.000,.000,.000"}}) {
        SCOPED_TRACE(c.Yb1);
        const Orientation o = Oriented({"0", "0", "0", c.Yb1, "0", "0", "100", "0", "0"});
        EXPECT_NEAR(o.omega, c.omega, 1e-9);
        EXPECT_EQ(ListOf(o, {c.point}).Text(), std::string(c.line) + "\r\n");
    }
}

TEST(ZbzhOrientation, StationOnBacksightInEitherSystemIsRefused) {
    const CommonPointTexts assumed{"10", "20", "10", "20", "0", "0", "5", "5", "0"};
    const CommonPointTexts trueSystem{"10", "20", "15", "25", "7", "8", "7", "8", "0"};
    for (const auto &texts : {assumed, trueSystem}) {
        const auto result = zbzh_calc::Orient(texts);
        ASSERT_TRUE(std::holds_alternative<Fault>(result));
        EXPECT_EQ(std::get<Fault>(result), Fault::StationOnBacksight);
    }
    // All boxes empty: everything at 0, so no orientation either.
    const auto empty = zbzh_calc::Orient({});
    ASSERT_TRUE(std::holds_alternative<Fault>(empty));
}

TEST(ZbzhOrientation, HugeValuesAreRefused) {
    for (const CommonPointTexts &texts :
         {CommonPointTexts{"1e309", "0", "1", "1", "0", "0", "1", "1", "0"},
          CommonPointTexts{"1e200", "1e200", "0", "0", "0", "0", "1", "1", "0"}}) {
        const auto result = zbzh_calc::Orient(texts);
        ASSERT_TRUE(std::holds_alternative<Fault>(result));
        EXPECT_EQ(std::get<Fault>(result), Fault::NotFinite);
    }
}

// What the list writes reads back as the same four fields, whatever the name held: a comma
// (quoted, as it was read) or a quote behind a CR the reader keeps (found by fuzzing: written
// trimmed, "\r\"A" became a quoted field swallowing the line).
TEST(ZbzhNames, WrittenNamesReadBackAsOneField) {
    zbzh_calc::Orientation o;
    zbzh_calc::PointList list(o);
    for (const char *line : {"\"A,B\",1,2,3", "\r\"A,1,2,3", " J D ,1,2,3"})
        list.AddLine(line);
    std::vector<std::string_view> lines;
    std::string_view text = list.Text();
    for (std::size_t at = text.find("\r\n"); at != std::string_view::npos; at = text.find("\r\n")) {
        lines.push_back(text.substr(0, at));
        text.remove_prefix(at + 2);
    }
    ASSERT_EQ(lines.size(), 3u);
    const char *names[] = {"A,B", "\r\"A", "J D"};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const auto fields = zbzh_calc::SplitFields(lines[i]);
        ASSERT_EQ(fields.size(), 4u) << lines[i];
        EXPECT_EQ(fields[0], names[i]);
    }
}

TEST(ZbzhOrientation, MessagesOfTheFaults) {
    EXPECT_EQ(zbzh_calc::MessageOf(Fault::StationOnBacksight),
              "测站与后视点的坐标相同，无法确定方向，请检查公共点坐标");
    EXPECT_EQ(zbzh_calc::MessageOf(Fault::NotFinite), "数据过大，无法计算，请检查输入");
}

TEST(ZbzhNames, NumbersKeepTheirNumberFormOtherNamesStandAsRead) {
    struct Case {
        const char *read;
        const char *shown;
    };
    for (const Case &c :
         {Case{"2", "2"}, Case{"001", "1"}, Case{" 12 ", "12"}, Case{"1.50", "1.5"},
          Case{"-3", "-3"}, Case{"K1", "K1"}, Case{" JD3\t", "JD3"}, Case{"BM12", "BM12"},
          Case{"12A", "12A"}, Case{"控制点 7", "控制点 7"}, Case{"", ""}}) {
        EXPECT_EQ(zbzh_calc::NameText(c.read), c.shown) << '"' << c.read << '"';
    }
}

TEST(ZbzhFields, SplitAsTheFieldReaderSplits) {
    using Fields = std::vector<std::string_view>;
    EXPECT_EQ(zbzh_calc::SplitFields("1,10,0,5"), (Fields{"1", "10", "0", "5"}));
    EXPECT_EQ(zbzh_calc::SplitFields("  K1 ,\t2,3,4"), (Fields{"K1 ", "2", "3", "4"}));
    EXPECT_EQ(zbzh_calc::SplitFields("\"K,1\" x,2"), (Fields{"K,1", "2"}));
    EXPECT_EQ(zbzh_calc::SplitFields("1,2,"), (Fields{"1", "2", ""}));
    EXPECT_EQ(zbzh_calc::SplitFields("\"open"), (Fields{"open"}));
    EXPECT_EQ(zbzh_calc::SplitFields("5"), (Fields{"5"}));
}

TEST(ZbzhList, NamedPointsStayApart) {
    const auto list = ListOf(Oriented(kShift), {"K1,150,250,1", "JD3,150,250,2", "007,150,250,3"});
    EXPECT_EQ(list.Text(), "K1,5050.000,6050.000,11.000\r\n"
                           "JD3,5050.000,6050.000,12.000\r\n"
                           "7,5050.000,6050.000,13.000\r\n");
}

TEST(ZbzhList, BlankLinesAreSkippedAndRecordsMayRunOverLines) {
    const auto list =
        ListOf(Oriented(kQuarterTurn), {"", "1,10,0,5", "   ", "\t", "2", "0,10", "", "0.5", ""});
    EXPECT_EQ(list.Text(), "1,1000.000,2010.000,5.000\r\n2,990.000,2000.000,.500\r\n");
    EXPECT_EQ(list.PendingFields(), 0);
}

TEST(ZbzhList, IncompleteLastRecordIsLeftPending) {
    const auto list = ListOf(Oriented(kQuarterTurn), {"1,10,0,5", "2,0"});
    EXPECT_EQ(list.Text(), "1,1000.000,2010.000,5.000\r\n");
    EXPECT_EQ(list.Points(), 1);
    EXPECT_EQ(list.PendingFields(), 2);
    const auto note = list.Note();
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->kind, ListNote::Kind::IncompleteRecord);
    EXPECT_EQ(zbzh_calc::MessageOf(*note),
              "数据文件最后一个点只有 2 项数据（应有点名、X、Y、高程 4 项），未转换");
}

TEST(ZbzhList, RecordTooLargeStopsTheList) {
    zbzh_calc::PointList list(Oriented(kShift));
    EXPECT_TRUE(list.AddLine("1,150,250,0"));
    EXPECT_FALSE(list.AddLine("2,1e309,250,0"));
    EXPECT_FALSE(list.AddLine("3,150,250,0"));
    EXPECT_EQ(list.Text(), "1,5050.000,6050.000,10.000\r\n");
    EXPECT_EQ(list.FailedRecord(), 2);
    // The failed record is told, not the fields it left pending.
    const auto note = list.Note();
    ASSERT_TRUE(note.has_value());
    EXPECT_EQ(note->kind, ListNote::Kind::RecordNotFinite);
    EXPECT_EQ(zbzh_calc::MessageOf(*note),
              "数据文件第 2 个点的数据过大，无法转换；此点及其后的点未列出");
}

TEST(ZbzhList, EmptyFileGivesEmptyList) {
    const auto list = ListOf(Oriented(kShift), {});
    EXPECT_EQ(list.Text(), "");
    EXPECT_EQ(list.Points(), 0);
    EXPECT_EQ(list.PendingFields(), 0);
    EXPECT_FALSE(list.Note().has_value());
}

// A data file as the window's text reader hands it over, line by line; counts what was read.
class LineFile : public core::FieldSource {
public:
    explicit LineFile(std::deque<std::string> lines) : lines_(std::move(lines)) {}
    bool AtEnd() const override { return lines_.empty(); }
    std::string ReadField() override {
        ADD_FAILURE() << "the point file is read by lines";
        return {};
    }
    std::string ReadLine() override {
        if (lines_.empty())
            return {};
        std::string line = std::move(lines_.front());
        lines_.pop_front();
        return line;
    }
    void SkipBlankLines() override {}
    std::size_t Left() const { return lines_.size(); }

private:
    std::deque<std::string> lines_;
};

TEST(ZbzhFile, ReadsEveryLineIntoTheList) {
    LineFile file({"", "1,10,0,5", "   ", "2", "0,10", "0.5", "K3,10,10,1"});
    zbzh_calc::PointList list(Oriented(kQuarterTurn));
    zbzh_calc::ReadPointFile(file, list);
    EXPECT_EQ(file.Left(), 0u);
    EXPECT_EQ(list.Text(), "1,1000.000,2010.000,5.000\r\n"
                           "2,990.000,2000.000,.500\r\n"
                           "K3,990.000,2010.000,1.000\r\n");
    EXPECT_FALSE(list.Note().has_value());
}

// After a record that cannot be transformed the rest of the file is not read: it could only
// be thrown away.
TEST(ZbzhFile, StopsReadingAtAFailedRecord) {
    LineFile file({"1,150,250,0", "2,1e309,250,0", "3,150,250,0", "4,150,250,0"});
    zbzh_calc::PointList list(Oriented(kShift));
    zbzh_calc::ReadPointFile(file, list);
    EXPECT_EQ(file.Left(), 2u);
    EXPECT_EQ(list.Text(), "1,5050.000,6050.000,10.000\r\n");
    EXPECT_EQ(list.FailedRecord(), 2);
}

} // namespace
