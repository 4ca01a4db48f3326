// dini conversion: raw records of a digital level in, the record table and the 清华山维 input out,
// checked as the texts a user saves.
#include "levelling/dini_calc.h"

#include "core/field_source.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using dini_calc::Conversion;
using dini_calc::SetupItems;

const std::string kRule101(101, '-');
const std::string kRule102(102, '-');

std::string Convert(const std::vector<std::string> &lines, SetupItems &items,
                    std::string *table = nullptr, std::string *show = nullptr) {
    Conversion conversion(items);
    for (const std::string &line : lines)
        conversion.AddLine(line);
    if (table != nullptr)
        *table = conversion.Table();
    if (show != nullptr)
        *show = conversion.Show();
    return conversion.Adjustment();
}

std::string Convert(const std::vector<std::string> &lines) {
    SetupItems items;
    return Convert(lines, items);
}

// A data line as the instrument writes it: address, block, time, point, tag, reading, unit,
// "HD", distance, unit.
std::string Data(const std::string &point, const std::string &tag, const std::string &reading,
                 const std::string &distance) {
    return "7 KD1 08:00:00 " + point + " " + tag + " " + reading + " m HD " + distance + " m";
}

// The back-fore-fore-back set-up of the worked example: A1 back, B1 fore.
const std::vector<std::string> kWorkedSetup = {
    Data("A1", "Rb", "1.50000", "20.00"),
    Data("B1", "Rf", "1.20000", "19.90"),
    Data("B1", "Rf", "1.20040", "19.92"),
    Data("A1", "Rb", "1.50020", "20.01"),
};

const std::string kWorkedAdjustment = "A1      B1      h0    0.2999    \r\n"
                                      "A1      B1      l0    39.9150    \r\n";

TEST(DiniTable, HeaderHasTheColumnTitlesAndA101HyphenRule) {
    EXPECT_EQ(dini_calc::TableHeader(),
              "测站    后视            后距1         后距2       后尺读数1      后视读数2     "
              "读数差        高差\r\n"
              "        前视            前距1         前距2       前尺读数1      前视读数2" +
                  std::string(23, ' ') + "\r\n" + kRule101 + "\r\n");
    EXPECT_EQ(dini_calc::RecordHint(),
              "1.记录显示因显示器，有时乱\r\n2.成果保存成文本，是整齐的\r\n");
}

TEST(DiniConversion, WorkedSetupGivesTableAndAdjustmentInput) {
    SetupItems items;
    std::string table, show;
    std::vector<std::string> lines = {"项目：地铁三号线", "#1 KD1 08:00:00 BM0 Rb 9.9 m HD 99 m"};
    lines.insert(lines.end(), kWorkedSetup.begin(), kWorkedSetup.end());
    EXPECT_EQ(Convert(lines, items, &table, &show), kWorkedAdjustment);
    EXPECT_EQ(table, dini_calc::TableHeader() +
                         "1       A1              20.0000       20.0100       1.5000        "
                         "1.5002\r\n"
                         "        B1              19.9000       19.9200       1.2000        "
                         "1.2004\r\n" +
                         std::string(24, ' ') +
                         "0.1000        0.0900        0.3000        0.2998        0.0002        "
                         "0.2999\r\n" +
                         kRule102 + "\r\n");
    // Every line is echoed, the ones that were skipped too.
    std::string expectedShow;
    for (const std::string &line : lines)
        expectedShow += line + "\r\n";
    EXPECT_EQ(show, expectedShow);
}

TEST(DiniConversion, NoLinesLeavesTheHeaderOnly) {
    SetupItems items;
    Conversion conversion(items);
    EXPECT_EQ(conversion.Table(), dini_calc::TableHeader());
    EXPECT_EQ(conversion.Adjustment(), "");
    EXPECT_EQ(conversion.Show(), "");
}

// Lines that are not data lines, put in front of the last back reading, must neither be used
// nor shift the back/fore pairing.
TEST(DiniConversion, SkippedLinesDoNotShiftThePairing) {
    const std::vector<std::string> skipped = {
        "",
        "free text without a tag",
        "# Rb 5 KD1 08:00 Z9 Rb 3.0 m HD 10 m", // a '#' anywhere skips the line
        "7 KD1 08:00:00 X1 Rb 3.00000 m HD 10.0 m #",
        "rb rf RB RF", // the tags are case-sensitive
    };
    for (const std::string &line : skipped) {
        std::vector<std::string> lines = kWorkedSetup;
        lines.insert(lines.begin() + 3, line);
        lines.insert(lines.begin(), line);
        EXPECT_EQ(Convert(lines), kWorkedAdjustment) << "with the line: " << line;
    }
}

TEST(DiniConversion, TokensAreSplitAtRunsOfSpacesKeepingALeadingOne) {
    // Runs of spaces count as one.
    std::vector<std::string> lines = kWorkedSetup;
    lines[0] = "7   KD1    08:00:00     A1  Rb   1.50000  m  HD    20.00   m";
    EXPECT_EQ(Convert(lines), kWorkedAdjustment);

    struct Case {
        const char *line; // the first back reading of the worked set-up, written otherwise
        int item;         // the item of the line read as the reading, and found no number
    };
    const Case cases[] = {
        // A leading space makes token 0 empty, so name, reading and distance come one token
        // late: the reading would be "Rb", the line's fifth item.
        {" 7 KD1 08:00:00 A1 Rb 1.50000 m HD 20.00 m", 5},
        // Tabs are not spaces: "08:00:00\tA1" is one token, so the reading would be "m".
        {"7 KD1 08:00:00\tA1 Rb 1.50000 m HD 20.00 m", 6},
    };
    for (const Case &c : cases) {
        SetupItems items;
        Conversion conversion(items);
        EXPECT_FALSE(conversion.AddLine(c.line)) << c.line;
        ASSERT_TRUE(conversion.FaultMet()) << c.line;
        EXPECT_EQ(dini_calc::MessageOf(*conversion.FaultMet()),
                  "第 1 行第 " + std::to_string(c.item) + " 个数据不是数字");
        EXPECT_FALSE(conversion.AddLine(kWorkedSetup[1])) << "the conversion stopped";
        EXPECT_EQ(conversion.Adjustment(), "");
    }
}

TEST(DiniConversion, ShortDataLineReadsMissingTokensAsEmptyAndZero) {
    std::vector<std::string> lines = kWorkedSetup;
    lines[1] = "7 KD1 Rf";                 // no name, no reading, no distance
    lines[2] = "7 KD1 08:00:00 B2 Rf 1.2"; // name and reading, no distance
    EXPECT_EQ(Convert(lines), "A1              h0    0.9001    \r\n"
                              "A1      B2      l0    20.0050    \r\n");
}

TEST(DiniConversion, NamesArePaddedToEightAndLongerOnesWrittenWhole) {
    std::vector<std::string> lines = kWorkedSetup;
    lines[0] = Data("BM12345678", "Rb", "1.50000", "20.00"); // 10 characters
    lines[1] = Data("ABCDEFGH", "Rf", "1.20000", "19.90");   // exactly 8: no blank after it
    lines[2] = Data("水准点7", "Rf", "1.20040", "19.92");    // 4 characters, 12 bytes
    lines[3] = Data("A", "Rb", "1.50020", "20.01");
    std::string table;
    SetupItems items;
    EXPECT_EQ(Convert(lines, items, &table), "BM12345678ABCDEFGHh0    0.2999    \r\n"
                                             "A       水准点7    l0    39.9150    \r\n");
    EXPECT_NE(table.find("\r\n1       BM12345678        20.0000"), std::string::npos) << table;
    EXPECT_NE(table.find("\r\n        ABCDEFGH        19.9000"), std::string::npos) << table;
}

// A name holding "Rb" makes a fore line also a back line: at an even count it completes the
// set-up early, with the second back pass taken from that fore line.
TEST(DiniConversion, NameWithTagLettersCountsAsThatReading) {
    std::vector<std::string> lines = kWorkedSetup;
    lines[1] = Data("Rb7", "Rf", "1.20000", "19.90");
    // Fresh items: the second fore pass of the early set-up is still empty and 0.
    EXPECT_EQ(Convert(lines), "A1      Rb7     h0    0.7500    \r\n"
                              "Rb7             l0    29.9000    \r\n"
                              // the next two lines complete a second set-up with A1 → Rb7
                              "A1      Rb7     h0    0.2999    \r\n"
                              "A1      B1      l0    39.9150    \r\n");
}

TEST(DiniConversion, ForeFirstFileMixesPassesWithoutError) {
    const std::vector<std::string> lines = {
        Data("B1", "Rf", "1.20000", "19.90"),
        Data("A1", "Rb", "1.50000", "20.00"),
        Data("A1", "Rb", "1.50020", "20.01"),
        Data("B1", "Rf", "1.20040", "19.92"),
    };
    // Line 1 (odd, Rf) is taken as the second fore pass; line 2 (even, Rb) as the second back
    // pass, which closes a set-up at once with an empty first pass; lines 3 and 4 start a
    // set-up that never closes.
    EXPECT_EQ(Convert(lines), "                h0    0.1500    \r\n"
                              "A1      B1      l0    19.9500    \r\n");
}

// The readings of a set-up are not cleared: a second back line at an even count closes a
// set-up with the fore readings of the one before, also across conversions in one window.
TEST(DiniConversion, SetupItemsCarryOverBetweenSetupsAndConversions) {
    SetupItems items;
    Convert(kWorkedSetup, items);
    const std::vector<std::string> backs = {Data("C1", "Rb", "1.60000", "30.00"),
                                            Data("C1", "Rb", "1.60020", "30.00")};
    EXPECT_EQ(Convert(backs, items), "C1      B1      h0    0.3999    \r\n"
                                     "C1      B1      l0    49.9100    \r\n");
}

TEST(DiniConversion, StationNumberCountsPastSixteenBits) {
    SetupItems items;
    Conversion conversion(items);
    constexpr int kSetups = 32770;
    for (int i = 0; i < kSetups; ++i)
        for (const std::string &line : kWorkedSetup)
            conversion.AddLine(line);
    EXPECT_EQ(conversion.Stations(), kSetups);
    const std::string &table = conversion.Table();
    EXPECT_NE(table.find("\r\n32768   A1      "), std::string::npos);
    EXPECT_NE(table.find("\r\n32770   A1      "), std::string::npos);
}

// The file's lines as the program's text reader hands them over: line ends removed.
class LineSource : public core::FieldSource {
public:
    explicit LineSource(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    bool AtEnd() const override { return next_ == lines_.size(); }
    std::string ReadField() override { return ReadLine(); }
    std::string ReadLine() override { return AtEnd() ? std::string() : lines_[next_++]; }
    void SkipBlankLines() override {}

private:
    std::vector<std::string> lines_;
    std::size_t next_ = 0;
};

// A whole file through the field source gives what its lines fed one by one give, blank lines
// and all, and leaves the set-up items as the last lines left them.
TEST(DiniConvertFile, ReadsEveryLineOfTheSource) {
    std::vector<std::string> lines = {"项目：地铁三号线", ""};
    lines.insert(lines.end(), kWorkedSetup.begin(), kWorkedSetup.end());
    lines.push_back(Data("C1", "Rb", "1.60000", "30.00"));
    SetupItems expectedItems;
    std::string table, show;
    const std::string adjustment = Convert(lines, expectedItems, &table, &show);

    LineSource source(lines);
    SetupItems items;
    const auto outcome = dini_calc::ConvertFile(source, items);
    ASSERT_TRUE(core::ResultOf(outcome));
    const dini_calc::ConvertedFile &converted = *core::ResultOf(outcome);
    EXPECT_TRUE(source.AtEnd());
    EXPECT_EQ(converted.adjustment, adjustment);
    EXPECT_EQ(converted.adjustment, kWorkedAdjustment);
    EXPECT_EQ(converted.table, table);
    EXPECT_EQ(converted.show, show);
    EXPECT_EQ(items.name1, "C1");
    EXPECT_EQ(items.b1, 1.6);

    LineSource empty({});
    const auto emptyOutcome = dini_calc::ConvertFile(empty, items);
    ASSERT_TRUE(core::ResultOf(emptyOutcome));
    const dini_calc::ConvertedFile &nothing = *core::ResultOf(emptyOutcome);
    EXPECT_EQ(nothing.table, dini_calc::TableHeader());
    EXPECT_EQ(nothing.show, "");
    EXPECT_EQ(nothing.adjustment, "");
}

TEST(DiniPadRight, CountsCharactersNotBytesAndNeverCuts) {
    EXPECT_EQ(dini_calc::PadRight("A1", 8), "A1      ");
    EXPECT_EQ(dini_calc::PadRight("点", 3), "点  ");
    EXPECT_EQ(dini_calc::PadRight("", 2), "  ");
    EXPECT_EQ(dini_calc::PadRight("123456789", 8), "123456789");
}

// A reading of 1e309, or readings whose difference overflows (1e308 - (-1e308)), used to put
// "inf" into the adjustment input without a word; the conversion stops at that set-up, naming
// it, and hands back nothing half made. A point name longer than any survey name stops it too.
TEST(DiniConvertFile, RefusesWhatWouldPrintInfOrFreeze) {
    struct Case {
        const char *name;
        std::vector<std::string> lines;
        std::string message;
    };
    std::vector<std::string> secondOverflows(kWorkedSetup.begin(), kWorkedSetup.end());
    secondOverflows.push_back(Data("B1", "Rb", "1e308", "20.00"));
    secondOverflows.push_back(Data("C1", "Rf", "-1e308", "19.90"));
    secondOverflows.push_back(Data("C1", "Rf", "1.1", "19.90"));
    secondOverflows.push_back(Data("B1", "Rb", "1.4", "20.00"));
    std::vector<std::string> huge(kWorkedSetup.begin(), kWorkedSetup.end());
    huge[1] = Data("B1", "Rf", "1e309", "19.90");
    std::vector<std::string> longName(kWorkedSetup.begin(), kWorkedSetup.end());
    longName[2] = Data(std::string(300, 'N'), "Rf", "1.2", "19.90");
    const Case cases[] = {
        {"a reading of 1e309", huge, "第 1 站：数据过大，无法计算，请检查输入"},
        {"a difference that overflows", secondOverflows, "第 2 站：数据过大，无法计算，请检查输入"},
        {"an over-long name", longName,
         "第 3 行的点名过长（超过 256 个字符）：“" + std::string(40, 'N') + "…”，未转换"},
    };
    for (const Case &c : cases) {
        LineSource source(c.lines);
        SetupItems items;
        const auto outcome = dini_calc::ConvertFile(source, items);
        ASSERT_TRUE(core::FaultOf(outcome)) << c.name;
        EXPECT_EQ(dini_calc::MessageOf(*core::FaultOf(outcome)), c.message) << c.name;
    }
}

} // namespace

// A file of another kind (no line with Rb or Rf), or one whose only data line has no reading,
// converts to nothing and leaves the carried set-up items as they were; an empty file is no fault.
TEST(DiniConvertFile, RefusesAFileWithoutUsableDataLeavingTheItems) {
    SetupItems items;
    items.name1 = "A1";
    items.b1 = 1.5;
    struct Case {
        std::vector<std::string> lines;
        const char *message;
    };
    const Case cases[] = {
        {{"点名,X,Y,H", "A1,100,200,10", "B1,110,200,10"}, "文件中没有可用的数据"},
        {{kWorkedSetup[0], "7 KD1 08:00:00 B1 Rf １．２ m HD ｘ m"}, "第 2 行第 9 个数据不是数字"},
        {{"1 2 3 " + std::string(300, 'x') + " Rb"}, "文件中没有可用的数据"},
    };
    for (const Case &c : cases) {
        LineSource source(c.lines);
        const auto outcome = dini_calc::ConvertFile(source, items);
        const dini_calc::Fault *fault = core::FaultOf(outcome);
        ASSERT_NE(fault, nullptr) << c.message;
        EXPECT_EQ(dini_calc::MessageOf(*fault), c.message);
        EXPECT_EQ(items.name1, "A1");
        EXPECT_EQ(items.b1, 1.5);
    }
    LineSource empty({"", "  "});
    EXPECT_TRUE(core::ResultOf(dini_calc::ConvertFile(empty, items)));
}
