// qxshu arithmetic: the rows the listing holds for starts before, inside and past the curve, the
// degenerate curve of equal grades, and the inputs taken as data still missing.
#include "route/qxshu_calc.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using qxshu_calc::Fault;
using Texts = qxshu_calc::VerticalCurveTexts;

// The crest curve: 7% then -5%, K 1000, H 50, R 5000 (BVC 700, EVC 1300).
Texts Crest() { return {"7", "-5", "1000", "50", "5000", "20", ""}; }

// The fault of a computation, none when it gave a listing (which then holds text).
std::optional<Fault> FaultOf(const Texts &texts) {
    // Compute hands back either a fault or a result. core::FaultOf gives a pointer to the fault,
    // or null when the outcome holds a listing.
    const auto outcome = qxshu_calc::Compute(texts);
    if (const Fault *fault = core::FaultOf(outcome))
        return *fault;
    // A listing with no text is caught here, so an empty result cannot pass as "no fault".
    EXPECT_FALSE(core::ResultOf(outcome)->text.empty());
    return std::nullopt;
}

// Cuts the listing at each CR LF and drops the five heading lines, leaving only the station rows.
// An empty vector means the heading itself was short.
std::vector<std::string> Rows(const std::string &text) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // Every row must end in CR LF. Text after the last pair is never collected, and the check
    // below then fails. For example, "a\r\nb\r\n" gives {"a", "b"} with from ending at 6, the
    // text's size.
    for (std::size_t at; (at = text.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(text.substr(from, at - from));
    EXPECT_EQ(from, text.size());
    if (lines.size() < 5)
        return {};
    return {lines.begin() + 5, lines.end()};
}

// Each pass blanks one of six boxes on a fresh copy of the crest curve, so exactly one input is
// missing per case. The seventh box, the start, is left out because the crest curve already leaves
// it empty and still gives a listing.
TEST(QxshuListing, MissingDataRefused) {
    for (std::string_view Texts::*box :
         {&Texts::i1, &Texts::i2, &Texts::K, &Texts::H, &Texts::R, &Texts::s}) {
        Texts boxes = Crest();
        boxes.*box = "";
        EXPECT_EQ(FaultOf(boxes), Fault::MissingData);
    }
    struct Case {
        const char *name;
        std::string_view Texts::*box;
        const char *text;
        std::optional<Fault> fault; // none: a listing is made
    };
    // Values that parse but cannot be used are classed with missing data. For the tiny interval,
    // (1300 - 700) / 1e-6 is 6e8 stations, beyond the 1000000-row limit named in the message. A
    // blank first grade reads as 0 and still gives a listing, while a blank radius reading as 0 is
    // refused.
    const Case cases[] = {
        {"zero interval", &Texts::s, "0", Fault::MissingData},
        {"negative interval", &Texts::s, "-20", Fault::MissingData},
        {"zero radius", &Texts::R, "0", Fault::MissingData},
        {"blank radius reads as 0", &Texts::R, "  ", Fault::MissingData},
        {"blank first grade reads as 0", &Texts::i1, " ", std::nullopt},
        {"tiny interval", &Texts::s, "1e-6", Fault::TooManyRows},
        {"radius beyond the double range", &Texts::R, "1e999", Fault::NotFinite},
    };
    for (const Case &c : cases) {
        Texts boxes = Crest();
        boxes.*c.box = c.text;
        EXPECT_EQ(FaultOf(boxes), c.fault) << c.name;
    }
    // The messages are compared verbatim because they are the texts the user is shown.
    EXPECT_EQ(qxshu_calc::MessageOf(Fault::MissingData), "please input data");
    EXPECT_EQ(qxshu_calc::MessageOf(Fault::TooManyRows), "里程点过多(超过1000000个),请加大点间距");
    EXPECT_EQ(qxshu_calc::MessageOf(Fault::NotFinite), "数据过大，无法计算，请检查输入");
}

TEST(QxshuListing, StartAndEnd) {
    struct Case {
        const char *name;
        Texts boxes;
        std::vector<std::string> rows;
    };
    // Worked numbers for these cases. Start 100 moves to BVC 700, where the elevation is 50 - 0.07
    // * 300 = 29. At 950 the tangent gives 46.5, less 250² / (2 * 5000) = 6.25, which is 40.250.
    // Steps stop at 1200, then EVC 1300 is listed. A start of 1500 is below 1300 + 250 and lists
    // EVC only, while 1551 is above it. In the last case L is 1000 * 0.04 = 40 and BVC is 80,
    // where the elevation is -0.5 + 0.02 * 20 = -0.1.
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
        const auto outcome = qxshu_calc::Compute(c.boxes);
        const qxshu_calc::Result *r = core::ResultOf(outcome);
        // A null result means the case faulted. ASSERT stops the test here, before Rows would read
        // through the null pointer.
        ASSERT_NE(r, nullptr) << c.name;
        EXPECT_EQ(Rows(r->text), c.rows) << c.name;
    }
}

} // namespace
