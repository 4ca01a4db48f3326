// nxsj: the two connection triangles of a shaft orientation survey.
#include "shaft/nxsj_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/numbers.h"

#include <cmath>
#include <optional>

namespace nxsj_calc {
namespace {

struct Corrected {
    double a, b, c;     // sides after spreading the wire-distance difference, m
    double betaPacked;  // angle opposite b, d.mmss
    double gammaPacked; // angle opposite c, d.mmss
    double a0;          // wire distance computed from α, b, c
    double e;           // a third of measured minus computed wire distance
    double w;           // angle misclosure, radians
};

std::optional<Corrected> SolveTriangle(std::string_view alphaText, std::string_view bText,
                                       std::string_view cText, std::string_view mText) {
    const double alpha = core::DmsToDegTrunc(core::ParseNumber(alphaText));
    double b = core::ParseNumber(bText);
    double c = core::ParseNumber(cText);
    const double m = core::ParseNumber(mText);

    const double a0 = std::sqrt((b * b + c * c) - core::CosDeg(alpha) * 2 * b * c);
    const double e = (m - a0) / 3;
    const double a = m - e;
    b = b - e;
    c = c + e;
    if (a == 0)
        return std::nullopt;
    const double sinBeta = (b / a) * core::SinDeg(alpha);
    const double sinGamma = (c / a) * core::SinDeg(alpha);
    // The arc sine of ±1 or beyond is no angle of a triangle: the measurements contradict.
    if (!(std::fabs(sinBeta) < 1) || !(std::fabs(sinGamma) < 1))
        return std::nullopt;
    double beta = core::ArcSin(sinBeta);
    const double gamma0 = core::ArcSin(sinGamma);
    // γ lies opposite the farther wire, so it is the obtuse solution of the sine rule.
    const double w = kPi - ((alpha * kPi) / 180 + beta + (kPi - gamma0));
    beta = beta + w / 2;
    const double gamma = (kPi - gamma0) + w / 2;
    const Corrected solved{a, b, c, core::RadToPacked(beta), core::RadToPacked(gamma), a0, e, w};
    if (!core::AllFinite({solved.a, solved.b, solved.c, solved.betaPacked, solved.gammaPacked,
                          solved.a0, solved.e, solved.w}))
        return std::nullopt;
    return solved;
}

std::string Mask(double v) { return core::FormatMask(v, kMask); }

// The underground triangle shows its third side and angle without trailing zeros, as the
// window always has: the masked text read back as a number and written plainly.
std::string Plain(double v) { return core::NumberText(core::ParseNumber(Mask(v))); }

TriangleState StateOf(const Corrected &t) { return TriangleState{Mask(t.a0), Mask(3 * t.e), t.w}; }

std::string Misclosure(double w) { return core::SignedNumberText((w * 180) / kPi); }

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::Incomplete:
        return "输入的数据不完整,请检查";
    case Fault::Degenerate:
        return "输入的边长和角度构不成三角形（钢丝间距离为0或正弦值超出范围），请检查";
    }
    return "";
}

Outcome<Solution> Solve(const Inputs &in) {
    for (const std::string *box :
         {&in.Text1, &in.Text2, &in.Text3, &in.Text4, &in.Text5, &in.Text6, &in.Text7, &in.Text8})
        if (box->empty())
            return Fault::Incomplete;

    const auto up = SolveTriangle(in.Text1, in.Text2, in.Text3, in.Text7);
    const auto down = SolveTriangle(in.Text4, in.Text5, in.Text6, in.Text8);
    if (!up || !down)
        return Fault::Degenerate;

    Solution s;
    s.Text9 = {Mask(up->a),
               Mask(up->b),
               Mask(up->c),
               in.Text1,
               Mask(up->betaPacked),
               Mask(up->gammaPacked),
               Mask(down->a),
               Mask(down->b),
               Plain(down->c),
               in.Text4,
               Mask(down->betaPacked),
               Plain(down->gammaPacked)};
    s.state.surface = StateOf(*up);
    s.state.underground = StateOf(*down);
    return s;
}

std::vector<std::string> ReportLines(const ReportTexts &t) {
    const Inputs &in = t.inputs;
    const auto &r = t.Text9;
    const TriangleState &up = t.state.surface;
    const TriangleState &down = t.state.underground;
    return {
        "——————联系三角形解算——————",
        "地上三角形",
        "已知条件：α=" + in.Text1 + "    b=" + in.Text2 + "    c=" + in.Text3,
        "井上钢丝量距：" + in.Text7 + "    井上算得的钢丝间距离：" + up.wireComputed +
            "   井上钢丝测算距离相差：" + up.wireDifference,
        "改正后边长：a=" + r[0] + "    b=" + r[1] + "    c=" + r[2],
        "角度闭合差：" + Misclosure(up.misclosure) + " d",
        "改正后角度：   α=" + r[3] + "   β=" + r[4] + "   γ=" + r[5],
        "       ",
        "井下三角形",
        "已知条件：α'=" + in.Text4 + "    b'=" + in.Text5 + "    c'=" + in.Text6,
        "井下钢丝量距：" + in.Text8 + "   井下算得的钢丝间距离：" + down.wireComputed +
            "   井下钢丝测算距离相差：" + down.wireDifference,
        "改正后边长：a'=" + r[6] + "    b'=" + r[7] + "    c'=" + r[8],
        "角度闭合差：" + Misclosure(down.misclosure) + " d",
        "改正后角度：   α'=" + r[9] + "   β'=" + r[10] + "   γ'=" + r[11],
    };
}

} // namespace nxsj_calc
