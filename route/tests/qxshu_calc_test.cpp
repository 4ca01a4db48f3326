// qxshu arithmetic: the rows the listing holds for starts before, inside and past the curve, the
// degenerate curve of equal grades, and the inputs taken as data still missing.
#include "route/qxshu_calc.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using qxshu_calc::Boxes;
using qxshu_calc::Outcome;

// The crest curve: 7% then -5%, K 1000, H 50, R 5000 (BVC 700, EVC 1300).
Boxes Crest() { return {"7", "-5", "1000", "50", "5000", "20", ""}; }

std::vector<std::string> Rows(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size());
    if (lines.size() < 5)
        return {};
    return {lines.begin() + 5, lines.end()};
}

TEST(QxshuListing, MissingDataRefused) {
    for (std::size_t box = 0; box < 6; ++box) {
        Boxes boxes = Crest();
        boxes[box] = "";
        EXPECT_EQ(qxshu_calc::Compute(boxes).outcome, Outcome::MissingData) << box;
    }
    struct Case {
        const char *name;
        std::size_t box;
        const char *text;
        Outcome outcome;
    };
    const Case cases[] = {
        {"zero interval", 5, "0", Outcome::MissingData},
        {"negative interval", 5, "-20", Outcome::MissingData},
        {"zero radius", 4, "0", Outcome::MissingData},
        {"blank radius reads as 0", 4, "  ", Outcome::MissingData},
        {"blank first grade reads as 0", 0, " ", Outcome::Listing},
        {"tiny interval", 5, "1e-6", Outcome::TooManyRows},
        {"radius beyond the double range", 4, "1e999", Outcome::NotFinite},
    };
    for (const Case &c : cases) {
        Boxes boxes = Crest();
        boxes[c.box] = c.text;
        const qxshu_calc::Result r = qxshu_calc::Compute(boxes);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.text.empty(), c.outcome != Outcome::Listing) << c.name;
    }
    EXPECT_EQ(qxshu_calc::MessageOf(Outcome::MissingData), "please input data");
}

TEST(QxshuListing, StartAndEnd) {
    struct Case {
        const char *name;
        Boxes boxes;
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"start before BVC moved to BVC",
         {"7", "-5", "1000", "50", "5000", "250", "100"},
         {"700     29.000", "950     40.250", "1200     39.000", "1300     35.000"}},
        {"start inside the curve",
         {"7", "-5", "1000", "50", "5000", "250", "1100"},
         {"1100     41.000", "1300     35.000"}},
        {"start less than an interval past EVC lists EVC",
         {"7", "-5", "1000", "50", "5000", "250", "1500"},
         {"1300     35.000"}},
        {"start beyond EVC + interval lists nothing",
         {"7", "-5", "1000", "50", "5000", "250", "1551"},
         {}},
        {"equal grades: one row at K with H",
         {"3", "3", "500", "20", "10000", "50", ""},
         {"500     20.000"}},
        {"equal grades, start past K + interval",
         {"3", "3", "500", "20", "10000", "50", "551"},
         {}},
        {"elevations below 1 m have no integer digit",
         {"-2", "2", "100", "-0.5", "1000", "20", ""},
         {"80     -.100", "100     -.300", "120     -.100"}},
    };
    for (const Case &c : cases) {
        const qxshu_calc::Result r = qxshu_calc::Compute(c.boxes);
        ASSERT_EQ(r.outcome, Outcome::Listing) << c.name;
        EXPECT_EQ(Rows(r.text), c.rows) << c.name;
    }
}

} // namespace
