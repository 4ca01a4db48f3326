// dgc: the steel-tape computation, readings in and table texts out as the surveyor sees them.
#include "shaft/dgc_calc.h"

#include <gtest/gtest.h>

using dgc_calc::Compute;
using dgc_calc::Readings;
using dgc_calc::Results;
using dgc_calc::Status;

namespace {

// The window's default tape: 20 m, +2 mm, 12.5 ppm per degree, measured at 12 °C.
dgc_calc::Computation WithDefaultTape(const std::vector<Readings> &rows) {
    return Compute("20", "0.002", "0.0000125", "12", rows);
}

} // namespace

TEST(DgcCompute, ExampleRowOfTheFieldBook) {
    const auto result = WithDefaultTape({{"1.2345", "35.6789", "2.1234", "1.5432"}});
    ASSERT_EQ(result.status, Status::Ok);
    ASSERT_EQ(result.rows.size(), 1u);
    EXPECT_EQ(result.rows[0], (Results{" 33.5555", " .0034", "-.0034", "-33.8642"}));
}

TEST(DgcCompute, StandardTemperatureNeedsNoCorrection) {
    const auto result = Compute("20", "0.002", "0.0000125", "20",
                                {{"1.2345", "35.6789", "2.1234", "1.5432"},
                                 {"0.8", "120.5", "3.25", "2.1"},
                                 {"1.5", "12", "2", "1"}});
    ASSERT_EQ(result.rows.size(), 3u);
    for (const Results &row : result.rows)
        EXPECT_EQ(row[2], " 0");
    EXPECT_EQ(result.rows[0], (Results{" 33.5555", " .0034", " 0", "-33.8676"}));
    EXPECT_EQ(result.rows[1], (Results{" 117.25", " .0117", " 0", "-118.5617"}));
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
        const auto result = WithDefaultTape({c.readings});
        ASSERT_EQ(result.rows.size(), 1u);
        EXPECT_EQ(result.rows[0], c.results) << c.readings[1] << " - " << c.readings[2];
    }
}

// Only the text of b decides where the table ends; a blank there is a reading of 0.
TEST(DgcCompute, StopsAtTheFirstRowWithoutB) {
    const auto result = WithDefaultTape({{"1.2345", "35.6789", "2.1234", "1.5432"},
                                         {"", "", "", "1.5"},
                                         {"1", "2", "3", ""},
                                         {"1.2345", "35.6789", "2.1234", "1.5432"}});
    ASSERT_EQ(result.status, Status::Ok);
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[1], (Results{" 0", " 0", " 0", "-1.5"}));

    const auto blank = WithDefaultTape({{"2", "", "", " "}});
    ASSERT_EQ(blank.rows.size(), 1u);
    EXPECT_EQ(blank.rows[0], (Results{" 0", " 0", " 0", " 2"}));

    EXPECT_TRUE(WithDefaultTape({{"1", "2", "3", ""}}).rows.empty());
}

// The table holds single-precision numbers: a reading of 100000.12345 is 100000.125 and is
// shown with seven digits.
TEST(DgcCompute, ReadingsAndResultsAreSinglePrecision) {
    const auto result = WithDefaultTape({{"100000.12345", "", "", "0"}, {"0.25", "", "", "1"}});
    ASSERT_EQ(result.rows.size(), 2u);
    EXPECT_EQ(result.rows[0][3], " 100000.1");
    EXPECT_EQ(result.rows[1][3], "-.75");
}

TEST(DgcCompute, NonNumericReadingsCountAsZero) {
    const auto result = WithDefaultTape({{"abc", "10x", "1,5", "0.5m"}});
    ASSERT_EQ(result.rows.size(), 1u);
    // c1 10, c2 1, a 0, b 0.5: D 9, length +0.0009, temperature -0.0009.
    EXPECT_EQ(result.rows[0], (Results{" 9", " .0009", "-.0009", "-9.5"}));
}

TEST(DgcCompute, ZeroTapeLengthComputesNothing) {
    for (const char *length : {"0", "", "abc", "-0"}) {
        const auto result =
            Compute(length, "0.002", "0.0000125", "12", {{"1", "35.6789", "2.1234", "1.5"}});
        EXPECT_EQ(result.status, Status::ZeroTapeLength) << length;
        EXPECT_TRUE(result.rows.empty()) << length;
    }
}

TEST(DgcCompute, ValuesBeyondSinglePrecisionComputeNothing) {
    for (const Readings &readings :
         {Readings{"1e39", "1", "1", "1"}, Readings{"1", "3e38", "-3e38", "1"}}) {
        const auto result = WithDefaultTape({{"1.2345", "35.6789", "2.1234", "1.5432"}, readings});
        EXPECT_EQ(result.status, Status::NotFinite) << readings[0];
        EXPECT_TRUE(result.rows.empty());
    }
    // A tiny tape length makes the length correction overflow.
    EXPECT_EQ(Compute("1e-300", "0.002", "0", "20", {{"1", "2", "1", "1"}}).status,
              Status::NotFinite);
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
