// What a number text holds: full-width forms, whole and partial numbers, no number at all, and
// chainages in K-notation.
#include "core/number_input.h"
#include "core/numbers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(NumberInput, ReadsWholePartialNoneAndEmpty) {
    struct Case {
        const char *text;
        core::NumberKind kind;
        double value;
    };
    const Case cases[] = {
        {"1000", core::NumberKind::Whole, 1000},
        {" -12.5 ", core::NumberKind::Whole, -12.5},
        {"1.2345abc", core::NumberKind::Partial, 1.2345},
        {"1 000", core::NumberKind::Partial, 1000},
        {"1,5", core::NumberKind::Partial, 1},
        {"abc", core::NumberKind::None, 0},
        {"K1+000", core::NumberKind::None, 0},
        {"-", core::NumberKind::None, 0},
        {".", core::NumberKind::None, 0},
        {"", core::NumberKind::Empty, 0},
        {"   ", core::NumberKind::Empty, 0},
        // Full-width digits, sign and point from a Chinese input method; 。 as a point.
        {"１２３", core::NumberKind::Whole, 123},
        {"－１２．５", core::NumberKind::Whole, -12.5},
        {"３。２５", core::NumberKind::Whole, 3.25},
        {"\xE3\x80\x80"
         "７\xE3\x80\x80",
         core::NumberKind::Whole, 7},
        {"１２ab", core::NumberKind::Partial, 12},
    };
    for (const Case &c : cases) {
        const core::NumberInput read = core::ReadNumberInput(c.text);
        EXPECT_EQ(read.kind, c.kind) << c.text;
        EXPECT_EQ(read.value, c.value) << c.text;
    }
}

TEST(NumberInput, ChainagesInKNotation) {
    struct Case {
        const char *text;
        std::optional<double> metres;
    };
    const Case cases[] = {
        {"K1+234.567", 1234.567},  {"k1+234.5", 1234.5},         {"DK12+050", 12050},
        {"YDK0+999.999", 999.999}, {"ZDK3+000", 3000},           {"CK1+100", 1100},
        {" K1+234.5 ", 1234.5},    {"Ｋ１＋２３４．５", 1234.5}, {"K-0+012.3", -12.3},
        {"1234.5", 1234.5},        {"K1+", std::nullopt},        {"K+5", std::nullopt},
        {"1+234", std::nullopt},   {"K1+2x", std::nullopt},      {"AB1+200", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(core::ParseChainage(c.text), c.metres) << c.text;
}

TEST(NumberInput, ChainageTexts) {
    EXPECT_EQ(core::ChainageText(1234.5, 3), "K1+234.500");
    EXPECT_EQ(core::ChainageText(50, 3), "K0+050.000");
    EXPECT_EQ(core::ChainageText(1999.9996, 3), "K2+000.000");
    EXPECT_EQ(core::ChainageText(-12.3, 1), "K-0+012.3");
    EXPECT_EQ(core::ChainageText(12345, 0), "K12+345");
    // Round trip through the reader.
    for (double m : {0.0, 0.001, 999.999, 1000.0, 123456.789})
        EXPECT_DOUBLE_EQ(*core::ParseChainage(core::ChainageText(m, 3)), m);
}

} // namespace

// What a window hands its calculation for a box: the ASCII text, which for an ASCII text is the
// text itself (so every figure computed from good input stays as it was), and for a K-notation
// chainage its metres, exact to the last bit.
TEST(NumberInput, BoxTextsForTheCalculations) {
    struct Case {
        const char *text;
        core::BoxKind box;
        core::NumberKind kind;
        const char *handed;
    };
    using core::BoxKind;
    using core::NumberKind;
    const Case cases[] = {
        {" 162.382 ", BoxKind::Number, NumberKind::Whole, " 162.382 "},
        {"1.2345abc", BoxKind::Number, NumberKind::Partial, "1.2345abc"},
        {"１２３．５", BoxKind::Number, NumberKind::Whole, "123.5"},
        {"abc", BoxKind::Number, NumberKind::None, "abc"},
        {"K1+234.5", BoxKind::Number, NumberKind::None, "K1+234.5"},
        {"", BoxKind::Number, NumberKind::Empty, ""},
        {"K1+234.5", BoxKind::Chainage, NumberKind::Whole, "1234.5"},
        {"ＤＫ１２＋３４５．６７８９０１２３４５", BoxKind::Chainage, NumberKind::Whole,
         "12345.6789012345"},
        {"1234.5", BoxKind::Chainage, NumberKind::Whole, "1234.5"},
        {"1234.5m", BoxKind::Chainage, NumberKind::Partial, "1234.5m"},
        {"K1+2x", BoxKind::Chainage, NumberKind::None, "K1+2x"},
    };
    for (const Case &c : cases) {
        const core::BoxReading read = core::ReadBoxText(c.text, c.box);
        EXPECT_EQ(read.kind, c.kind) << c.text;
        EXPECT_EQ(read.text, c.handed) << c.text;
        // The calculation's lenient reading of the handed text gives the figure the box read.
        EXPECT_EQ(core::ParseNumber(read.text), read.value) << c.text;
    }
    EXPECT_EQ(core::ParseNumber(core::ReadBoxText("K1+234.567", BoxKind::Chainage).text),
              *core::ParseChainage("K1+234.567"));
}

TEST(NumberInput, MessagesAboutNumbers) {
    EXPECT_EQ(core::NotANumberMessage("半径"), "“半径”中不是数字，请检查");
    EXPECT_EQ(core::NotANumberMessage(std::string(50, 'x')),
              "“" + std::string(40, 'x') + "…”中不是数字，请检查");
    EXPECT_EQ(core::ReadAsText(1000), "按 1000 计算");
    EXPECT_EQ(core::ReadAsText(1.2345), "按 1.2345 计算");
    EXPECT_EQ(core::FieldNotANumberMessage(12, 3), "第 12 行第 3 个数据不是数字");
    EXPECT_EQ(core::kNoUsableDataMessage, "文件中没有可用的数据");
}

TEST(NumberInput, FieldsHoldingNoNumber) {
    for (const char *none : {"abc", "ａｂｃ", "-", "K1+000", "O20", "\x01\x02"})
        EXPECT_TRUE(core::FieldHoldsNoNumber(none)) << none;
    for (const char *number : {"", "  ", "12", "１２", "2O0", "-.5", " 7 ", "&H1F"})
        EXPECT_FALSE(core::FieldHoldsNoNumber(number)) << number;
}
