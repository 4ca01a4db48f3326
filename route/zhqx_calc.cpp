// zhqx: stake-out of a curve with two clothoid transition spirals.
#include "route/zhqx_calc.h"

#include "core/angles.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "route/curve_messages.h"

#include <cmath>
#include <initializer_list>

namespace zhqx_calc {
namespace {

using core::CosDeg;
using core::SinDeg;
using std::pow;

bool AllFinite(std::initializer_list<double> values) {
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Coordinates go into the table to the millimetre.
double ToMillimetre(double v) { return core::ParseNumber(core::FormatMask(v, "######.###")); }

} // namespace

std::string_view MessageOf(Outcome outcome) {
    switch (outcome) {
    case Outcome::Table:
        return "";
    case Outcome::Incomplete:
        return route::kIncomplete;
    case Outcome::BadSpacing:
        return route::kBadSpacing;
    case Outcome::TooManyStakes:
        return route::kTooManyStakes;
    case Outcome::NoSpiral:
        return "缓和段L0不能为0,请检查";
    case Outcome::ZeroRadius:
        return route::kZeroRadius;
    case Outcome::HalfTurn:
        return route::kHalfTurn;
    case Outcome::ArcShorterThanSpirals:
        return "圆曲线长度小于缓和段L0,请检查";
    case Outcome::NotFinite:
        return core::kNotFiniteMessage;
    }
    return "";
}

Curve CurveElements(const Inputs &in) {
    Curve k;
    k.in = in;
    const double R = in.R, L0 = in.L0, alpha = in.alpha, A0 = in.A0, h = in.h;
    k.m = L0 / 2 - pow(L0, 3) / (240 * pow(R, 2));
    k.p = pow(L0, 2) / (24 * R) - pow(L0, 4) / (2688 * pow(R, 3));
    k.L = kPi * R * alpha / 180 + L0;
    k.T = (R + k.p) * core::TanDeg(alpha / 2) + k.m;
    k.ZH = in.JD - k.T;
    k.HY = k.ZH + L0;
    k.HZ = k.ZH + k.L;
    k.YH = k.HZ - L0;
    k.XZH = in.XJD + k.T * CosDeg(A0 + 180);
    k.YZH = in.YJD + k.T * SinDeg(A0 + 180);
    k.XHZ = in.XJD + k.T * CosDeg(A0 + h * alpha);
    k.YHZ = in.YJD + k.T * SinDeg(A0 + h * alpha);
    return k;
}

SpiralPoint SpiralAt(double l, double R, double L0) {
    SpiralPoint q;
    q.theta = 90 * pow(l, 2) / (kPi * R * L0);
    q.x =
        l - pow(l, 5) / (40 * pow(R, 2) * pow(L0, 2)) + pow(l, 9) / (3456 * pow(R, 4) * pow(L0, 4));
    q.y = pow(l, 3) / (6 * R * L0) - pow(l, 7) / (336 * pow(R, 3) * pow(L0, 3)) +
          pow(l, 11) / (42240 * pow(R, 5) * pow(L0, 5));
    return q;
}

Stake StakeAt(const Curve &k, double c) {
    const Inputs &in = k.in;
    const double A0 = in.A0, h = in.h, alpha = in.alpha, R = in.R, L0 = in.L0;
    Stake st;
    st.c = c;
    if (c <= k.ZH) {
        st.X = in.XJD + (in.JD - c) * CosDeg(A0 + 180);
        st.Y = in.YJD + (in.JD - c) * SinDeg(A0 + 180);
        st.tau = A0;
    } else if (c <= k.YH) {
        double x, y, theta;
        if (c <= k.HY) {
            const SpiralPoint q = SpiralAt(c - k.ZH, R, L0);
            x = q.x;
            y = q.y;
            theta = q.theta;
        } else {
            const double l = (c - k.ZH) - L0 / 2;
            theta = 180 * l / (kPi * R);
            x = R * SinDeg(theta) + k.m;
            y = R * (1 - CosDeg(theta)) + k.p;
        }
        st.X = k.XZH + x * CosDeg(A0) + y * CosDeg(A0 + 90 * h);
        st.Y = k.YZH + x * SinDeg(A0) + y * SinDeg(A0 + 90 * h);
        st.tau = A0 + h * theta;
    } else if (c <= k.HZ) {
        const SpiralPoint q = SpiralAt(k.HZ - c, R, L0);
        // The exit tangent turned back towards JD: the exit spiral is the entry spiral seen
        // from HZ, mirrored.
        const double B = A0 + h * alpha + 180;
        st.X = k.XHZ + q.x * CosDeg(B) + q.y * CosDeg(B - 90 * h);
        st.Y = k.YHZ + q.x * SinDeg(B) + q.y * SinDeg(B - 90 * h);
        st.tau = A0 + h * alpha - h * q.theta;
    } else {
        const double w = k.T + (c - k.HZ);
        st.X = in.XJD + w * CosDeg(A0 + h * alpha);
        st.Y = in.YJD + w * SinDeg(A0 + h * alpha);
        st.tau = A0 + h * alpha;
    }
    return st;
}

std::string CellText(double v) { return core::SignedNumberText(v); }

Table Compute(const Boxes &boxes) {
    for (std::size_t i = 0; i < 10; ++i)
        if (boxes[i].empty())
            return {Outcome::Incomplete, false, {}};
    Inputs in;
    in.JD = core::ParseNumber(boxes[0]);
    in.XJD = core::ParseNumber(boxes[1]);
    in.YJD = core::ParseNumber(boxes[2]);
    in.R = core::ParseNumber(boxes[3]);
    in.A0 = core::DmsToDegTrunc(core::ParseNumber(boxes[4]));
    in.alpha = core::DmsToDegTrunc(core::ParseNumber(boxes[5]));
    in.L0 = core::ParseNumber(boxes[6]);
    in.h = core::ParseNumber(boxes[7]);
    in.offset = core::ParseNumber(boxes[8]);
    in.s = core::ParseNumber(boxes[9]);
    in.start = core::ParseNumber(boxes[10]);

    if (!(in.s > 0))
        return {Outcome::BadSpacing, false, {}};
    if (in.L0 == 0)
        return {Outcome::NoSpiral, false, {}};
    if (in.R == 0)
        return {Outcome::ZeroRadius, false, {}};
    // With this π the tangent of 90° is a finite -4.9e9 rather than a pole.
    if (in.alpha == 180)
        return {Outcome::HalfTurn, false, {}};
    if (kPi * in.R * in.alpha / 180 < in.L0)
        return {Outcome::ArcShorterThanSpirals, false, {}};

    const Curve k = CurveElements(in);
    if (!AllFinite({in.JD, in.XJD,    in.YJD, in.R,  in.A0, in.alpha, in.L0,
                    in.h,  in.offset, k.m,    k.p,   k.L,   k.T,      k.ZH,
                    k.HY,  k.YH,      k.HZ,   k.XZH, k.YZH, k.XHZ,    k.YHZ}))
        return {Outcome::NotFinite, false, {}};

    Table table;
    double c0 = in.start;
    if (c0 == 0)
        c0 = std::floor(k.ZH);
    if (c0 > k.HZ) {
        table.startBeyondCurve = true;
        c0 = core::ParseNumber(core::FormatMask(k.ZH, "######.###"));
    }
    // Fixed before the loop: stakes up to a metre past HZ, on the exit tangent, are listed too.
    const double last = std::floor(k.HZ + 1);
    if (c0 <= last && (last - c0) / in.s >= static_cast<double>(kMaxStakes))
        return {Outcome::TooManyStakes, table.startBeyondCurve, {}};

    // A stake meant to fall on the end (0.1 m steps from 0.1 to 10000) may come out of the
    // binary arithmetic a few picometres past it; it is still listed.
    const double lastListed = last + kChainageTolerance;
    const double e = std::fabs(in.offset);
    // Each stake is c0 + k·s rather than a running sum, so 100,000 steps of 0.1 m neither
    // drift off their chainages nor miss the last one, and a huge c0 cannot stall the loop.
    for (long n = 0; n < kMaxStakes; ++n) {
        const double c = c0 + static_cast<double>(n) * in.s;
        if (!(c <= lastListed))
            break;
        const Stake st = StakeAt(k, c);
        const double XL = st.X + e * CosDeg(st.tau - 90);
        const double YL = st.Y + e * SinDeg(st.tau - 90);
        const double XR = st.X + e * CosDeg(st.tau + 90);
        const double YR = st.Y + e * SinDeg(st.tau + 90);
        if (!AllFinite({c, st.X, st.Y, XL, YL, XR, YR}))
            return {Outcome::NotFinite, table.startBeyondCurve, {}};
        table.rows.push_back({CellText(c), CellText(ToMillimetre(st.X)),
                              CellText(ToMillimetre(st.Y)), CellText(ToMillimetre(XL)),
                              CellText(ToMillimetre(YL)), CellText(ToMillimetre(XR)),
                              CellText(ToMillimetre(YR))});
    }
    return table;
}

} // namespace zhqx_calc
