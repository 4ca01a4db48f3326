// yqx arithmetic: where the stake loop starts and stops, the stakes' geometry, and the inputs
// the window refuses rather than computing nonsense or never finishing.
#include "route/yqx_calc.h"

#include "core/numbers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace {

using yqx_calc::Boxes;
using yqx_calc::Outcome;

Boxes Worked() { return {"1000", "5000", "3000", "2000", "45", "10.3000", "1", "5", "20", ""}; }

std::vector<std::string> Lines(const std::string &report) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    for (std::size_t at; (at = report.find("\r\n", from)) != std::string::npos; from = at + 2)
        lines.push_back(report.substr(from, at - from));
    EXPECT_EQ(from, report.size()) << "report does not end with CR LF";
    return lines;
}

// The chainage lines of the report: after the six head lines, every fourth line.
std::vector<std::string> Chainages(const std::string &report) {
    const std::vector<std::string> lines = Lines(report);
    std::vector<std::string> out;
    for (std::size_t i = 6; i < lines.size(); i += 4)
        out.push_back(lines[i]);
    return out;
}

struct Point {
    double X, Y;
};

// The X and Y of a "中桩"/"左边桩"/"右边桩" line.
Point PointOf(const std::string &line) {
    std::istringstream in(line.substr(line.find_first_of("0123456789-")));
    Point p{};
    in >> p.X >> p.Y;
    return p;
}

TEST(YqxStakes, RefusalsGiveNoReport) {
    struct Case {
        const char *name;
        std::size_t box;
        const char *text;
        Outcome outcome;
    };
    const Case cases[] = {
        {"empty JD", 0, "", Outcome::Incomplete},
        {"empty spacing", 8, "", Outcome::Incomplete},
        {"zero spacing", 8, "0", Outcome::BadSpacing},
        {"negative spacing", 8, "-5", Outcome::BadSpacing},
        {"zero radius", 3, "0", Outcome::ZeroRadius},
        {"half turn", 5, "180", Outcome::HalfTurn},
        {"radius beyond the double range", 3, "1e999", Outcome::NotFinite},
        {"offset beyond the double range", 7, "-1e999", Outcome::NotFinite},
        {"a first stake far before ZY is moved, not refused", 9, "-1e999", Outcome::Report},
        {"tenth-millimetre steps over 366 m", 8, "0.0001", Outcome::TooManyStakes},
    };
    for (const Case &c : cases) {
        Boxes boxes = Worked();
        boxes[c.box] = c.text;
        const yqx_calc::Result r = yqx_calc::Compute(boxes);
        EXPECT_EQ(r.outcome, c.outcome) << c.name;
        EXPECT_EQ(r.report.empty(), c.outcome != Outcome::Report) << c.name;
        EXPECT_EQ(yqx_calc::MessageOf(c.outcome).empty(), c.outcome == Outcome::Report) << c.name;
    }
}

TEST(YqxStakes, WhereTheLoopStartsAndStops) {
    struct Case {
        const char *name;
        const char *spacing;
        const char *start;
        std::vector<std::string> chainages;
    };
    const Case cases[] = {
        {"first stake before ZY moved to ZY", "200", "500", {"816.23", "1016.23", "1182.75"}},
        {"first stake inside the curve", "200", "1000", {"1000.00", "1182.75"}},
        {"first stake less than a spacing past YZ", "200", "1300", {"1182.75"}},
        {"first stake beyond YZ + s", "200", "1383", {}},
    };
    for (const Case &c : cases) {
        Boxes boxes = Worked();
        boxes[8] = c.spacing;
        boxes[9] = c.start;
        const yqx_calc::Result r = yqx_calc::Compute(boxes);
        ASSERT_EQ(r.outcome, Outcome::Report) << c.name;
        EXPECT_EQ(Chainages(r.report), c.chainages) << c.name;
        EXPECT_EQ(Lines(r.report).size(), 6 + 4 * c.chainages.size()) << c.name;
    }
}

// A stake that lands exactly on YZ ends the list there: YZ is not listed a second time.
TEST(YqxStakes, StakeOnYZIsTheLast) {
    // YZ = ZY (rounded to the millimetre) + the unrounded arc length, as a text that reads back
    // as exactly that double.
    const double YZ = 816.226 + yqx_calc::kPi * 10.5 * 2000 / 180;
    char yz[32];
    std::snprintf(yz, sizeof yz, "%.17g", YZ);
    for (const char *spacing : {"20", "0.001"}) {
        Boxes boxes = Worked();
        boxes[8] = spacing;
        boxes[9] = yz;
        const yqx_calc::Result r = yqx_calc::Compute(boxes);
        EXPECT_EQ(Chainages(r.report), std::vector<std::string>{"1182.75"}) << spacing;
    }
}

// Every centre stake lies on the circle through ZY and YZ, side stakes sit at the offset
// square to it, and a negative offset puts the "left" stake on the right.
TEST(YqxStakes, StakeGeometry) {
    for (const char *offset : {"5", "-5"}) {
        Boxes boxes = Worked();
        boxes[7] = offset;
        const std::vector<std::string> lines = Lines(yqx_calc::Compute(boxes).report);
        ASSERT_GT(lines.size(), 10u);
        const Point zy = PointOf(lines[7]);
        // Centre of the curve: R from ZY, to the right of the tangent at 45°.
        const double r = std::sqrt(0.5);
        const Point centre{zy.X - 2000 * r, zy.Y + 2000 * r};
        for (std::size_t i = 6; i < lines.size(); i += 4) {
            const Point c = PointOf(lines[i + 1]);
            const Point left = PointOf(lines[i + 2]);
            const Point right = PointOf(lines[i + 3]);
            EXPECT_NEAR(std::hypot(c.X - centre.X, c.Y - centre.Y), 2000, 2e-4) << lines[i];
            EXPECT_NEAR(std::hypot(left.X - c.X, left.Y - c.Y), 5, 2e-4) << lines[i];
            EXPECT_NEAR(std::hypot(right.X - c.X, right.Y - c.Y), 5, 2e-4) << lines[i];
            // On a right-hand curve the right stake is the one nearer the centre.
            const double leftToCentre = std::hypot(left.X - centre.X, left.Y - centre.Y);
            const double rightToCentre = std::hypot(right.X - centre.X, right.Y - centre.Y);
            if (offset[0] == '-')
                EXPECT_LT(leftToCentre, rightToCentre) << lines[i];
            else
                EXPECT_LT(rightToCentre, leftToCentre) << lines[i];
        }
    }
}

} // namespace
