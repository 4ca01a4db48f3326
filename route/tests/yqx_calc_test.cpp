// yqx arithmetic: where the stake loop starts and stops, the stakes' geometry, and the inputs
// the window refuses rather than computing nonsense or never finishing.
#include "route/yqx_calc.h"

#include "core/numbers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using yqx_calc::CurveTexts;
using yqx_calc::Fault;

CurveTexts Worked() {
    return {"1000", "5000", "3000", "2000", "45", "10.3000", "1", "5", "20", ""};
}

// The report of a computation that must succeed.
std::string Report(const CurveTexts &texts) {
    const auto outcome = yqx_calc::Compute(texts);
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "refused: " << yqx_calc::MessageOf(*fault);
        return {};
    }
    return core::ResultOf(outcome)->report;
}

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

TEST(YqxStakes, Refusals) {
    struct Case {
        const char *name;
        std::string_view CurveTexts::*box;
        const char *text;
        std::optional<Fault> fault; // none: a report is made
    };
    const Case cases[] = {
        {"empty JD", &CurveTexts::JD, "", Fault::Incomplete},
        {"empty spacing", &CurveTexts::s, "", Fault::Incomplete},
        {"zero spacing", &CurveTexts::s, "0", Fault::BadSpacing},
        {"negative spacing", &CurveTexts::s, "-5", Fault::BadSpacing},
        {"zero radius", &CurveTexts::R, "0", Fault::ZeroRadius},
        {"half turn", &CurveTexts::alpha, "180", Fault::HalfTurn},
        {"radius beyond the double range", &CurveTexts::R, "1e999", Fault::NotFinite},
        {"offset beyond the double range", &CurveTexts::offset, "-1e999", Fault::NotFinite},
        {"a first stake far before ZY is moved, not refused", &CurveTexts::start, "-1e999",
         std::nullopt},
        {"tenth-millimetre steps over 366 m", &CurveTexts::s, "0.0001", Fault::TooManyStakes},
    };
    for (const Case &c : cases) {
        CurveTexts boxes = Worked();
        boxes.*c.box = c.text;
        const auto outcome = yqx_calc::Compute(boxes);
        const Fault *fault = core::FaultOf(outcome);
        EXPECT_EQ(fault ? std::optional<Fault>(*fault) : std::nullopt, c.fault) << c.name;
        if (const yqx_calc::Result *r = core::ResultOf(outcome)) {
            EXPECT_FALSE(r->report.empty()) << c.name;
        }
    }
}

TEST(YqxStakes, Messages) {
    const std::pair<Fault, std::string_view> cases[] = {
        {Fault::Incomplete, "输入的数据不完整,请检查"},
        {Fault::BadSpacing, "点间距必须大于0,请检查"},
        {Fault::TooManyStakes, "桩点过多(超过1000000个),请加大点间距"},
        {Fault::ZeroRadius, "曲线半径不能为0,请检查"},
        {Fault::HalfTurn, "偏角不能为180度,请检查"},
        {Fault::NotFinite, "数据过大，无法计算，请检查输入"},
    };
    for (const auto &[fault, text] : cases)
        EXPECT_EQ(yqx_calc::MessageOf(fault), text);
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
        CurveTexts boxes = Worked();
        boxes.s = c.spacing;
        boxes.start = c.start;
        const std::string report = Report(boxes);
        EXPECT_EQ(Chainages(report), c.chainages) << c.name;
        EXPECT_EQ(Lines(report).size(), 6 + 4 * c.chainages.size()) << c.name;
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
        CurveTexts boxes = Worked();
        boxes.s = spacing;
        boxes.start = yz;
        EXPECT_EQ(Chainages(Report(boxes)), std::vector<std::string>{"1182.75"}) << spacing;
    }
}

// Every centre stake lies on the circle through ZY and YZ, side stakes sit at the offset
// square to it, and a negative offset puts the "left" stake on the right.
TEST(YqxStakes, StakeGeometry) {
    for (const char *offset : {"5", "-5"}) {
        CurveTexts boxes = Worked();
        boxes.offset = offset;
        const std::vector<std::string> lines = Lines(Report(boxes));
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

// Cancels at its n-th question; counts the questions and what it was told.
class CancelAfter : public core::Progress {
public:
    explicit CancelAfter(int n) : n_(n) {}
    bool Step(double fraction) override {
        fractions.push_back(fraction);
        return static_cast<int>(fractions.size()) < n_;
    }
    std::vector<double> fractions;

private:
    int n_;
};

// A long listing asks how it goes as it runs, with the fraction done, and stops at once with
// the message-less Cancelled fault when the user cancels.
TEST(YqxStakes, LongListingCanBeCancelled) {
    CurveTexts texts = Worked();
    texts.s = "0.001"; // some 366,500 stakes
    CancelAfter never(1000000);
    ASSERT_TRUE(core::ResultOf(yqx_calc::Compute(texts, &never)));
    ASSERT_GE(never.fractions.size(), 80u);
    EXPECT_GT(never.fractions.front(), 0.0);
    EXPECT_LE(never.fractions.back(), 1.0);
    EXPECT_TRUE(std::is_sorted(never.fractions.begin(), never.fractions.end()));

    CancelAfter third(3);
    const auto cancelled = yqx_calc::Compute(texts, &third);
    ASSERT_TRUE(core::FaultOf(cancelled));
    EXPECT_EQ(*core::FaultOf(cancelled), Fault::Cancelled);
    EXPECT_EQ(third.fractions.size(), 3u);
    EXPECT_EQ(yqx_calc::MessageOf(Fault::Cancelled), "");
}

} // namespace
