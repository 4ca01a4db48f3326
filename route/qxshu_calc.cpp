// qxshu: design elevations along a circular vertical curve.
#include "route/qxshu_calc.h"

#include "core/messages.h"
#include "core/numbers.h"

#include <cmath>

namespace qxshu_calc {
namespace {

double Sign(double v) { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

} // namespace

std::string_view MessageOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Listing:
        return "";
    case Outcome::MissingData:
        return "please input data";
    case Outcome::TooManyRows:
        return "里程点过多(超过1000000个),请加大点间距";
    case Outcome::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

Result Compute(const Boxes &boxes) {
    for (std::size_t i = 0; i < 6; ++i)
        if (boxes[i].empty())
            return {Outcome::MissingData, {}};
    const double i1 = core::ParseNumber(boxes[0]) / 100;
    const double i2 = core::ParseNumber(boxes[1]) / 100;
    const double K = core::ParseNumber(boxes[2]);
    const double H = core::ParseNumber(boxes[3]);
    const double R = core::ParseNumber(boxes[4]);
    const double s = core::ParseNumber(boxes[5]);
    const double c0 = core::ParseNumber(boxes[6]);
    // A zero radius divides by zero and an interval that is not positive never reaches the
    // curve's end: both are taken as data still missing.
    if (!(s > 0) || R == 0)
        return {Outcome::MissingData, {}};

    const double w = i2 - i1;
    const double T = std::fabs(R * w / 2);
    const double E0 = (T * w) / 4;
    const double L = std::fabs(R * w);
    const double BVC = K - T;
    const double EVC = BVC + L;
    if (!std::isfinite(i1) || !std::isfinite(i2) || !std::isfinite(K) || !std::isfinite(H) ||
        !std::isfinite(E0) || !std::isfinite(BVC) || !std::isfinite(EVC))
        return {Outcome::NotFinite, {}};

    double first = c0;
    if (first < BVC)
        first = BVC;
    const double last = EVC + s;
    if (first <= last && (last - first) / s + 2 > static_cast<double>(kMaxRows))
        return {Outcome::TooManyRows, {}};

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
        const double x = ch - BVC;
        const double elevation = ((H - T * i1) + x * i1) + (Sign(w) * (x * x)) / (2 * R);
        if (!std::isfinite(elevation))
            return {Outcome::NotFinite, {}};
        out += core::NumberText(ch) + "     " + core::FormatMask(elevation, "#####.##0") + "\r\n";
        if (ch == EVC)
            break;
    }
    return {Outcome::Listing, std::move(out)};
}

} // namespace qxshu_calc
