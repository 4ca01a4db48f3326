// dgc: the steel-tape computation, readings in and table texts out as the surveyor sees them.
#include "shaft/dgc_calc.h"

#include "core/messages.h"

#include <gtest/gtest.h>

#include <ostream>

using dgc_calc::Compute;
using dgc_calc::Fault;
using dgc_calc::Outcome;
using dgc_calc::Readings;
using dgc_calc::Results;
using dgc_calc::Table;

namespace dgc_calc {
// Failing comparisons print the row as the table shows it.
void PrintTo(const Results &r, std::ostream *os) {
    *os << '{' << r.D << '|' << r.lengthCorrection << '|' << r.temperatureCorrection << '|' << r.h
        << '}';
}
} // namespace dgc_calc

namespace {

// The window's default tape: 20 m, +2 mm, 12.5 ppm per degree, measured at 12 °C.
Outcome<Table> WithDefaultTape(const std::vector<Readings> &rows) {
    return Compute({.L = "20", .dl = "0.002", .k = "0.0000125", .t = "12"}, rows);
}

// The rows computed; a fault fails the test and gives no rows.
Table RowsOf(const Outcome<Table> &outcome) {
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "fault " << static_cast<int>(*fault);
        return {};
    }
    return *core::ResultOf(outcome);
}

// The fault, or a test failure when rows were computed.
Fault FaultOf(const Outcome<Table> &outcome) {
    if (const Fault *fault = core::FaultOf(outcome))
        return *fault;
    ADD_FAILURE() << "computed " << core::ResultOf(outcome)->size() << " rows";
    return {};
}

} // namespace

TEST(DgcCompute, ExampleRowOfTheFieldBook) {
    const Table rows = RowsOf(WithDefaultTape({{"1.2345", "35.6789", "2.1234", "1.5432"}}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (Results{" 33.5555", " .0034", "-.0034", "-33.8642"}));
}

TEST(DgcCompute, StandardTemperatureNeedsNoCorrection) {
    const Table rows = RowsOf(Compute({.L = "20", .dl = "0.002", .k = "0.0000125", .t = "20"},
                                      {{"1.2345", "35.6789", "2.1234", "1.5432"},
                                       {"0.8", "120.5", "3.25", "2.1"},
                                       {"1.5", "12", "2", "1"}}));
    ASSERT_EQ(rows.size(), 3u);
    for (const Results &row : rows)
        EXPECT_EQ(row.temperatureCorrection, " 0");
    EXPECT_EQ(rows[0], (Results{" 33.5555", " .0034", " 0", "-33.8676"}));
    EXPECT_EQ(rows[1], (Results{" 117.25", " .0117", " 0", "-118.5617"}));
}

// With the default tape both corrections are D / 10000 in size, opposite in sign. At a
// half-metre D they end in a 5 at the fifth decimal, which rounds away from zero on both sides
// as the surveyor reads them; the float's binary value sits just below the half for one of them.
TEST(DgcCompute, HalfwayCorrectionsRoundAwayFromZero) {
    const struct {
        Readings readings;
        Results results;
    } cases[] = {
        {{"0", "35.5", "2", "0"}, {" 33.5", " .0034", "-.0034", "-33.5"}},
        {{"0", "15.5", "3", "0"}, {" 12.5", " .0013", "-.0013", "-12.5"}},
        {{"0", "47.5", "0", "0"}, {" 47.5", " .0048", "-.0048", "-47.5"}},
        {{"0", "100.5", "0", "0"}, {" 100.5", " .0101", "-.0101", "-100.5"}},
        {{"0", ".5", "0", "0"}, {" .5", " .0001", "-.0001", "-.5"}},
    };
    for (const auto &c : cases) {
        const Table rows = RowsOf(WithDefaultTape({c.readings}));
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], c.results) << c.readings.c1 << " - " << c.readings.c2;
    }
}

// Only the text of b decides where the table ends; a blank there is a reading of 0.
TEST(DgcCompute, StopsAtTheFirstRowWithoutB) {
    const Table rows = RowsOf(WithDefaultTape({{"1.2345", "35.6789", "2.1234", "1.5432"},
                                               {"", "", "", "1.5"},
                                               {"1", "2", "3", ""},
                                               {"1.2345", "35.6789", "2.1234", "1.5432"}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1], (Results{" 0", " 0", " 0", "-1.5"}));

    const Table blank = RowsOf(WithDefaultTape({{"2", "", "", " "}}));
    ASSERT_EQ(blank.size(), 1u);
    EXPECT_EQ(blank[0], (Results{" 0", " 0", " 0", " 2"}));

    const auto none = WithDefaultTape({{"1", "2", "3", ""}});
    ASSERT_NE(core::ResultOf(none), nullptr);
    EXPECT_TRUE(core::ResultOf(none)->empty());
}

// The table holds single-precision numbers: a reading of 100000.12345 is 100000.125 and is
// shown with seven digits.
TEST(DgcCompute, ReadingsAndResultsAreSinglePrecision) {
    const Table rows =
        RowsOf(WithDefaultTape({{"100000.12345", "", "", "0"}, {"0.25", "", "", "1"}}));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].h, " 100000.1");
    EXPECT_EQ(rows[1].h, "-.75");
}

TEST(DgcCompute, NonNumericReadingsCountAsZero) {
    const Table rows = RowsOf(WithDefaultTape({{"abc", "10x", "1,5", "0.5m"}}));
    ASSERT_EQ(rows.size(), 1u);
    // c1 10, c2 1, a 0, b 0.5: D 9, length +0.0009, temperature -0.0009.
    EXPECT_EQ(rows[0], (Results{" 9", " .0009", "-.0009", "-9.5"}));
}

TEST(DgcCompute, ZeroTapeLengthComputesNothing) {
    for (const char *length : {"0", "", "abc", "-0"}) {
        const auto outcome = Compute({.L = length, .dl = "0.002", .k = "0.0000125", .t = "12"},
                                     {{"1", "35.6789", "2.1234", "1.5"}});
        EXPECT_EQ(FaultOf(outcome), Fault::ZeroTapeLength) << length;
    }
}

TEST(DgcCompute, ValuesBeyondSinglePrecisionComputeNothing) {
    for (const Readings &readings :
         {Readings{"1e39", "1", "1", "1"}, Readings{"1", "3e38", "-3e38", "1"}}) {
        const auto outcome = WithDefaultTape({{"1.2345", "35.6789", "2.1234", "1.5432"}, readings});
        EXPECT_EQ(FaultOf(outcome), Fault::NotFinite) << readings.a;
    }
    // A tiny tape length makes the length correction overflow.
    EXPECT_EQ(FaultOf(Compute({.L = "1e-300", .dl = "0.002", .k = "0", .t = "20"},
                              {{"1", "2", "1", "1"}})),
              Fault::NotFinite);
}

TEST(DgcMessages, EachFaultHasItsText) {
    EXPECT_EQ(dgc_calc::MessageOf(Fault::ZeroTapeLength), "整尺长度不能为0，请检查钢尺属性");
    EXPECT_EQ(dgc_calc::MessageOf(Fault::NotFinite), core::kNotFiniteMessage);
}

TEST(DgcSingleText, SevenDigitsAndTheSignColumn) {
    const std::pair<float, const char *> cases[] = {
        {33.5555f, " 33.5555"},
        {-0.0034f, "-.0034"},
        {0.0f, " 0"},
        {-0.0f, " 0"},
        {100000.125f, " 100000.1"},
        {1234.5f, " 1234.5"},
        {-33.8642f, "-33.8642"},
        {0.5f, " .5"},
    };
    for (const auto &[value, text] : cases)
        EXPECT_EQ(dgc_calc::SingleText(value), text) << value;
}
