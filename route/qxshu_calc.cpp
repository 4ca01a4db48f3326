// qxshu: design elevations along a circular vertical curve.
#include "route/qxshu_calc.h"

#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"

#include <cmath>

namespace qxshu_calc {
namespace {

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

double Elevation(const Curve &curve, double ch) {
    const double x = ch - curve.BVC;
    // The grade line plus the parabola x^2/2R that stands for the circle: the circle lies
    // x^4/(8R^3) further from the grade line, 0.1 mm at x = 100 m on R = 5000 m.
    return ((curve.H - curve.T * curve.i1) + x * curve.i1) +
           (Sign(curve.i2 - curve.i1) * (x * x)) / (2 * curve.R);
}

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::MissingData:
        return "please input data";
    case Fault::TooManyRows:
        return "里程点过多(超过1000000个),请加大点间距";
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

Outcome<Result> Compute(const VerticalCurveTexts &texts) {
    for (const std::string_view text : {texts.i1, texts.i2, texts.K, texts.H, texts.R, texts.s})
        if (text.empty())
            return Fault::MissingData;
    const double i1 = core::ParseNumber(texts.i1) / 100;
    const double i2 = core::ParseNumber(texts.i2) / 100;
    const double K = core::ParseNumber(texts.K);
    const double H = core::ParseNumber(texts.H);
    const double R = core::ParseNumber(texts.R);
    const double s = core::ParseNumber(texts.s);
    const double c0 = core::ParseNumber(texts.start);
    // A zero radius divides by zero and an interval that is not positive never reaches the
    // curve's end: both are taken as data still missing.
    if (!(s > 0) || R == 0)
        return Fault::MissingData;

    // The vertical curve's elements of the road-design textbooks (《道路勘测设计》): grade
    // change w, tangent T = R|w|/2, middle ordinate E0 = T w/4 (= ±T^2/2R), length L = R|w|.
    const double w = i2 - i1;
    const double T = std::fabs(R * w / 2);
    const double E0 = (T * w) / 4;
    const double L = std::fabs(R * w);
    const double BVC = K - T;
    const double EVC = BVC + L;
    if (!core::AllFinite({i1, i2, K, H, E0, BVC, EVC}))
        return Fault::NotFinite;

    double first = c0;
    if (first < BVC)
        first = BVC;
    const double last = EVC + s;
    if (first <= last && (last - first) / s + 2 > static_cast<double>(kMaxRows))
        return Fault::TooManyRows;

    const Curve curve{i1, i2, K, H, R, T, BVC, EVC};
    std::string out;
    out += "第一坡度：" + core::NumberText(i1 * 100) + "%    " + "第二坡度：" +
           core::NumberText(i2 * 100) + "%\r\n";
    out += "变坡点里程：" + core::NumberText(K) + "   高程：" + core::NumberText(H) + "\r\n";
    out += "R=" + core::NumberText(R) + "       E0=" + core::NumberText(E0) + "\r\n";
    out += "曲线长：" + core::NumberText(L) + "\r\n";
    out += "里程     高程\r\n";

    // Each chainage is first + k·s rather than a running sum, so a long run of small steps
    // neither drifts nor stalls where adding s no longer changes a large chainage.
    for (long k = 0; k < kMaxRows; ++k) {
        double ch = first + static_cast<double>(k) * s;
        if (!(ch <= last))
            break;
        if (ch > EVC)
            ch = EVC;
        const double elevation = Elevation(curve, ch);
        if (!std::isfinite(elevation))
            return Fault::NotFinite;
        out += core::NumberText(ch) + "     " + core::FormatMask(elevation, "#####.##0") + "\r\n";
        if (ch == EVC)
            break;
    }
    return Result{std::move(out), curve, first, s};
}

} // namespace qxshu_calc
