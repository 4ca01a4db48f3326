// yqx: stake-out of a simple circular curve.
#include "route/yqx_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "route/curve_messages.h"

#include <cmath>
#include <string>

namespace yqx_calc {
namespace {

using core::CosDeg;
using core::SinDeg;

// The first stake may be left out; every other box is needed.
bool AnyEmpty(const CurveTexts &texts) {
    for (const std::string_view text : {texts.JD, texts.XJD, texts.YJD, texts.R, texts.A0,
                                        texts.alpha, texts.h, texts.offset, texts.s})
        if (text.empty())
            return true;
    return false;
}

void AppendStakeLine(std::string &out, std::string_view label, double X, double Y) {
    out += label;
    out += core::FormatMask(X, "#####0.###0");
    out += "       ";
    out += core::FormatMask(Y, "#####0.###0");
    out += "\r\n";
}

} // namespace

CentrePoint CentreAt(const Curve &curve, double c) {
    const double a = std::fabs(c - curve.ZY);
    const double phi = 180 * a / (kPi * curve.R);
    const double x = curve.R * SinDeg(phi);
    const double y = (1 - CosDeg(phi)) * curve.R;
    const double A0 = curve.A0, h = curve.h;
    return {curve.XZY + x * CosDeg(A0) + y * CosDeg(A0 + 90 * h),
            curve.YZY + x * SinDeg(A0) + y * SinDeg(A0 + 90 * h), phi};
}

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::Incomplete:
        return route::kIncomplete;
    case Fault::BadSpacing:
        return route::kBadSpacing;
    case Fault::TooManyStakes:
        return route::kTooManyStakes;
    case Fault::ZeroRadius:
        return route::kZeroRadius;
    case Fault::HalfTurn:
        return route::kHalfTurn;
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    case Fault::Cancelled:
        return "";
    }
    return "";
}

Outcome<Result> Compute(const CurveTexts &texts, core::Progress *progress) {
    if (AnyEmpty(texts))
        return Fault::Incomplete;
    const double JD = core::ParseNumber(texts.JD);
    const double XJD = core::ParseNumber(texts.XJD);
    const double YJD = core::ParseNumber(texts.YJD);
    const double R = core::ParseNumber(texts.R);
    const double A0 = core::DmsToDegTrunc(core::ParseNumber(texts.A0));
    const double alpha = core::DmsToDegTrunc(core::ParseNumber(texts.alpha));
    const double h = core::ParseNumber(texts.h);
    const double e = core::ParseNumber(texts.offset);
    const double s = core::ParseNumber(texts.s);
    if (!(s > 0))
        return Fault::BadSpacing;
    if (R == 0)
        return Fault::ZeroRadius;
    // With this π the tangent of 90° is a finite -4.9e9 rather than a pole, so the half turn
    // has to be caught by its value.
    if (alpha == 180)
        return Fault::HalfTurn;

    const double T = core::TanDeg(alpha / 2) * R;
    // Only ZY is rounded, to the millimetre, so that the listed chainages start on it.
    const double ZY = core::ParseNumber(core::FormatMask(JD - T, "#####0.##0"));
    const double L = kPi * alpha * R / 180;
    const double YZ = L + ZY;
    const double XZY = XJD + T * CosDeg(A0 + 180);
    const double YZY = YJD + T * SinDeg(A0 + 180);
    // The deflection line shows the typed angle times the direction as it stands; the largest
    // double times 2 is no figure to print.
    const double shownDeflection = h * core::ParseNumber(texts.alpha);
    if (!core::AllFinite(
            {JD, XJD, YJD, A0, alpha, h, e, s, T, ZY, L, YZ, XZY, YZY, shownDeflection}))
        return Fault::NotFinite;

    double c0 = core::ParseNumber(texts.start);
    if (c0 < ZY)
        c0 = ZY;
    const double last = YZ + s;
    // Stakes the loop below would list: those up to YZ, and YZ itself.
    if (c0 <= last && (last - c0) / s + 2 > static_cast<double>(kMaxStakes))
        return Fault::TooManyStakes;

    const Curve curve{JD, XJD, YJD, R, A0, h, T, ZY, YZ, XZY, YZY};
    std::string out;
    out += "        ＝＝＝＝圆曲线计算成果＝＝＝＝\r\n";
    out += "交点里程" + core::NumberText(JD) + "    X=" + core::NumberText(XJD) +
           "        Y=" + core::NumberText(YJD) + "\r\n";
    out += "曲经半径" + core::NumberText(R) + "     ZY-JD方位=" + std::string(texts.A0) + "\r\n";
    out += "偏角=" + core::NumberText(shownDeflection) + "\r\n";
    out += "\r\n";
    out += "里程           X              Y\r\n";

    // Each stake is c0 + k·s rather than a running sum, so a long run of small steps neither
    // drifts off its chainages nor stalls where adding s no longer changes a large c.
    core::ProgressTicker ticker(progress,
                                c0 <= last ? static_cast<std::size_t>((last - c0) / s) + 2 : 1);
    for (long k = 0;; ++k) {
        if (!ticker.Tick(static_cast<std::size_t>(k)))
            return Fault::Cancelled;
        double c = c0 + static_cast<double>(k) * s;
        if (!(c <= last) || k >= kMaxStakes)
            break;
        if (c > YZ)
            c = YZ;
        const CentrePoint centre = CentreAt(curve, c);
        const double phi = centre.phi, Xc = centre.X, Yc = centre.Y;
        const double theta = h * phi + A0;
        const double XL = Xc + e * CosDeg(theta - 90);
        const double YL = Yc + e * SinDeg(theta - 90);
        const double XR = Xc + e * CosDeg(theta + 90);
        const double YR = Yc + e * SinDeg(theta + 90);
        if (!core::AllFinite({c, Xc, Yc, XL, YL, XR, YR}))
            return Fault::NotFinite;
        out += core::FormatMask(c, "#####0.#0");
        out += "\r\n";
        AppendStakeLine(out, "中桩       ", Xc, Yc);
        AppendStakeLine(out, "左边桩     ", XL, YL);
        AppendStakeLine(out, "右边桩     ", XR, YR);
        if (c == YZ)
            break;
    }
    return Result{std::move(out), curve, c0, s};
}

} // namespace yqx_calc
