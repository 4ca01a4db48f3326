// nxsj: the connection triangles of a shaft orientation survey, from the texts of the eight input
// boxes to the twelve result texts, the stored state and the report lines.
#include "shaft/nxsj_calc.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace {

using nxsj_calc::Fault;
using nxsj_calc::Inputs;
using nxsj_calc::Solution;

// Both triangles measured alike: α = 1°30′25″, b = 10 m, c = 14 m, wire distance 4.012 m.
Inputs Example() { return Inputs{"1.3025", "10", "14", "4.012", "1.3025", "10", "14", "4.012"}; }

const std::array<std::string, 12> kExampleResults = {
    "4.0120", "10.0000", "14.0000", "1.3025", "3.4530", "174.4405",
    // below: c′ and γ′ lose their trailing zeros
    "4.0120", "10.0000", "14", "1.3025", "3.4530", "174.4405"};

Solution Solved(const Inputs &in) {
    const auto outcome = nxsj_calc::Solve(in);
    if (const Fault *fault = core::FaultOf(outcome)) {
        ADD_FAILURE() << "no solution, fault " << static_cast<int>(*fault);
        return Solution{};
    }
    return *core::ResultOf(outcome);
}

TEST(NxsjSolve, ExampleGivesCorrectedSidesAndAngles) {
    const Solution s = Solved(Example());
    EXPECT_EQ(s.Text9, kExampleResults);
    for (const auto *t : {&s.state.surface, &s.state.underground}) {
        EXPECT_EQ(t->wireComputed, "4.0121");    // a₀ = 4.012087
        EXPECT_EQ(t->wireDifference, "-0.0001"); // 4.012 − 4.012087
        // 180° − (α + β + γ) before the correction: about 7·10⁻⁸ degrees.
        EXPECT_NEAR(t->misclosure * 180 / nxsj_calc::kPi, 6.9556e-8, 1e-11);
    }
}

TEST(NxsjSolve, FractionsOfASecondAreDroppedButShownAsTyped) {
    Inputs in = Example();
    in.Text1 = "1.302559"; // 1°30′25.59″ computes as 1°30′25″
    in.Text4 = "1.302559";
    std::array<std::string, 12> expected = kExampleResults;
    expected[3] = "1.302559";
    expected[9] = "1.302559";
    EXPECT_EQ(Solved(in).Text9, expected);
}

TEST(NxsjSolve, TrianglesAreSolvedIndependently) {
    Inputs in = Example();
    // Below, α = 2°, b = 20, c = 25 and the wire distance measured as computed (5.0605506599):
    // the sides stay and the misclosure vanishes.
    in.Text4 = "2";
    in.Text5 = "20";
    in.Text6 = "25";
    in.Text8 = "5.0605506599";
    const Solution s = Solved(in);
    EXPECT_EQ(std::vector<std::string>(s.Text9.begin(), s.Text9.begin() + 6),
              std::vector<std::string>(kExampleResults.begin(), kExampleResults.begin() + 6));
    EXPECT_EQ(std::vector<std::string>(s.Text9.begin() + 6, s.Text9.end()),
              (std::vector<std::string>{"5.0606", "20.0000", "25", "2", "7.5541", "170.0419"}));
    EXPECT_EQ(s.state.underground.wireComputed, "5.0606");
    EXPECT_EQ(s.state.underground.wireDifference, "0.0000");
    EXPECT_NEAR(s.state.underground.misclosure * 180 / nxsj_calc::kPi, 0, 1e-12);
    EXPECT_EQ(s.state.surface.wireComputed, "4.0121");
}

TEST(NxsjSolve, AnyEmptyBoxStopsTheSolve) {
    for (std::string Inputs::*box :
         {&Inputs::Text1, &Inputs::Text2, &Inputs::Text3, &Inputs::Text4, &Inputs::Text5,
          &Inputs::Text6, &Inputs::Text7, &Inputs::Text8}) {
        Inputs in = Example();
        in.*box = "";
        const auto outcome = nxsj_calc::Solve(in);
        ASSERT_NE(core::FaultOf(outcome), nullptr);
        EXPECT_EQ(*core::FaultOf(outcome), Fault::Incomplete);
    }
}

TEST(NxsjSolve, BlankOrNonNumericBoxesCountAsTheirNumber) {
    Inputs in = Example();
    in.Text2 = "10m";
    in.Text5 = "10 ";
    EXPECT_EQ(Solved(in).Text9, kExampleResults);
    // A box of blanks is filled, and reads as 0: the wire distance 0 is then corrected to a₀/3.
    in.Text8 = " ";
    EXPECT_EQ(Solved(in).state.underground.wireComputed, "4.0121");
}

TEST(NxsjSolve, ImpossibleTrianglesAreRefused) {
    struct Case {
        const char *why;
        Inputs in;
    };
    const Case cases[] = {
        {"corrected wire distance 0", {"1.3025", "10", "14", "4.012", "0", "0", "0", "0"}},
        // 3-4-5 with a wire distance of 1: the corrected c / a exceeds 1.
        {"sine above 1", {"90", "3", "4", "1", "1.3025", "10", "14", "4.012"}},
        {"overflow", {"1.3025", "1e300", "14", "4.012", "1.3025", "10", "14", "4.012"}},
        {"negative wire distance", {"1.3025", "10", "14", "4.012", "1.3025", "10", "14", "-2"}},
    };
    for (const Case &c : cases) {
        const auto outcome = nxsj_calc::Solve(c.in);
        ASSERT_NE(core::FaultOf(outcome), nullptr) << c.why;
        EXPECT_EQ(*core::FaultOf(outcome), Fault::Degenerate) << c.why;
    }
}

TEST(NxsjSolve, EachFaultHasItsText) {
    EXPECT_EQ(nxsj_calc::MessageOf(Fault::Incomplete), "输入的数据不完整,请检查");
    EXPECT_EQ(nxsj_calc::MessageOf(Fault::Degenerate),
              "输入的边长和角度构不成三角形（钢丝间距离为0或正弦值超出范围），请检查");
}

TEST(NxsjReport, BeforeAnySolveShowsEmptyValuesAndZeroMisclosure) {
    const std::vector<std::string> expected = {
        "——————联系三角形解算——————",
        "地上三角形",
        "已知条件：α=    b=    c=",
        "井上钢丝量距：    井上算得的钢丝间距离：   井上钢丝测算距离相差：",
        "改正后边长：a=    b=    c=",
        "角度闭合差： 0 d",
        "改正后角度：   α=   β=   γ=",
        "       ",
        "井下三角形",
        "已知条件：α'=    b'=    c'=",
        "井下钢丝量距：   井下算得的钢丝间距离：   井下钢丝测算距离相差：",
        "改正后边长：a'=    b'=    c'=",
        "角度闭合差： 0 d",
        "改正后角度：   α'=   β'=   γ'=",
    };
    EXPECT_EQ(nxsj_calc::ReportLines({}), expected);
}

TEST(NxsjReport, AfterTheExampleShowsBoxesAndStoredValues) {
    const Solution s = Solved(Example());
    nxsj_calc::ReportTexts texts{Example(), s.Text9, s.state};
    texts.inputs.Text8 = "4.0125"; // edited after the solve: the report shows the new text
    const std::vector<std::string> lines = nxsj_calc::ReportLines(texts);
    ASSERT_EQ(lines.size(), 14U);
    EXPECT_EQ(lines[2], "已知条件：α=1.3025    b=10    c=14");
    EXPECT_EQ(lines[3], "井上钢丝量距：4.012    井上算得的钢丝间距离：4.0121   "
                        "井上钢丝测算距离相差：-0.0001");
    EXPECT_EQ(lines[4], "改正后边长：a=4.0120    b=10.0000    c=14.0000");
    EXPECT_EQ(lines[5], "角度闭合差： 6.95555503198436E-08 d");
    EXPECT_EQ(lines[6], "改正后角度：   α=1.3025   β=3.4530   γ=174.4405");
    EXPECT_EQ(lines[9], "已知条件：α'=1.3025    b'=10    c'=14");
    EXPECT_EQ(lines[10], "井下钢丝量距：4.0125   井下算得的钢丝间距离：4.0121   "
                         "井下钢丝测算距离相差：-0.0001");
    EXPECT_EQ(lines[11], "改正后边长：a'=4.0120    b'=10.0000    c'=14");
    EXPECT_EQ(lines[12], lines[5]);
    EXPECT_EQ(lines[13], "改正后角度：   α'=1.3025   β'=3.4530   γ'=174.4405");
}

} // namespace
