// zhqx: stake-out of a curve with two clothoid transition spirals.
#include "route/zhqx_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/messages.h"
#include "core/numbers.h"
#include "route/curve_messages.h"

#include <cmath>

namespace zhqx_calc {
namespace {

using core::CosDeg;
using core::SinDeg;
using std::pow;

// Coordinates go into the table to the millimetre.
double ToMillimetre(double v) { return core::ParseNumber(core::FormatMask(v, "######.###")); }

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::Incomplete:
        return route::kIncomplete;
    case Fault::BadSpacing:
        return route::kBadSpacing;
    case Fault::TooManyStakes:
        return route::kTooManyStakes;
    case Fault::NoSpiral:
        return "缓和段L0不能为0,请检查";
    case Fault::ZeroRadius:
        return route::kZeroRadius;
    case Fault::HalfTurn:
        return route::kHalfTurn;
    case Fault::ArcShorterThanSpirals:
        return "圆曲线长度小于缓和段L0,请检查";
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    case Fault::Cancelled:
        return "";
    }
    return "";
}

Curve CurveElements(const Inputs &in) {
    Curve k;
    k.in = in;
    const double R = in.R, L0 = in.L0, alpha = in.alpha, A0 = in.A0, h = in.h;
    // Tangent extension m and shift p of the arc: the two-term series of the route-survey
    // textbooks (《工程测量学》, 《道路勘测设计》); the first terms left out, +L0^5/(34560 R^4) and
    // +L0^6/(506880 R^5), are 0.36 mm and 0.012 mm for a 200 m spiral on a 400 m radius.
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
    // The Fresnel integrals of the clothoid (A^2 = R L0) expanded in powers of l, three terms
    // each. The series alternate with shrinking terms, so each is off by less than its first
    // term left out: l^13/(599040 A^12) along and l^15/(9676800 A^14) across, at l = L0 = R/2
    // 2.6e-8 L0 and 8.1e-10 L0 (5.2 µm and 0.16 µm for a 200 m spiral).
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

Outcome<Plan> PlanStakes(const CurveTexts &texts) {
    for (const std::string_view text : {texts.JD, texts.XJD, texts.YJD, texts.R, texts.A0,
                                        texts.alpha, texts.L0, texts.h, texts.offset, texts.s})
        if (text.empty())
            return Fault::Incomplete;
    Inputs in;
    in.JD = core::ParseNumber(texts.JD);
    in.XJD = core::ParseNumber(texts.XJD);
    in.YJD = core::ParseNumber(texts.YJD);
    in.R = core::ParseNumber(texts.R);
    in.A0 = core::DmsToDegTrunc(core::ParseNumber(texts.A0));
    in.alpha = core::DmsToDegTrunc(core::ParseNumber(texts.alpha));
    in.L0 = core::ParseNumber(texts.L0);
    in.h = core::ParseNumber(texts.h);
    in.offset = core::ParseNumber(texts.offset);
    in.s = core::ParseNumber(texts.s);
    in.start = core::ParseNumber(texts.start);

    if (!(in.s > 0))
        return Fault::BadSpacing;
    if (in.L0 == 0)
        return Fault::NoSpiral;
    if (in.R == 0)
        return Fault::ZeroRadius;
    // With this π the tangent of 90° is a finite -4.9e9 rather than a pole.
    if (in.alpha == 180)
        return Fault::HalfTurn;
    if (kPi * in.R * in.alpha / 180 < in.L0)
        return Fault::ArcShorterThanSpirals;

    const Curve k = CurveElements(in);
    if (!core::AllFinite({in.JD, in.XJD,    in.YJD, in.R,  in.A0, in.alpha, in.L0,
                          in.h,  in.offset, k.m,    k.p,   k.L,   k.T,      k.ZH,
                          k.HY,  k.YH,      k.HZ,   k.XZH, k.YZH, k.XHZ,    k.YHZ}))
        return Fault::NotFinite;

    Plan plan;
    plan.curve = k;
    plan.first = in.start;
    if (plan.first == 0)
        plan.first = std::floor(k.ZH);
    if (plan.first > k.HZ) {
        plan.startBeyondCurve = true;
        plan.first = core::ParseNumber(core::FormatMask(k.ZH, "######.###"));
    }
    return plan;
}

Outcome<Table> StakeTable(const Plan &plan, core::Progress *progress) {
    const Curve &k = plan.curve;
    const Inputs &in = k.in;
    const double c0 = plan.first;
    // Fixed before the loop: stakes up to a metre past HZ, on the exit tangent, are listed too.
    const double last = std::floor(k.HZ + 1);
    if (c0 <= last && (last - c0) / in.s >= static_cast<double>(kMaxStakes))
        return Fault::TooManyStakes;

    Table table;
    table.startBeyondCurve = plan.startBeyondCurve;

    // A stake meant to fall on the end (0.1 m steps from 0.1 to 10000) may come out of the
    // binary arithmetic a few picometres past it; it is still listed.
    const double lastListed = last + kChainageTolerance;
    const double e = std::fabs(in.offset);
    // Each stake is c0 + k·s rather than a running sum, so 100,000 steps of 0.1 m neither
    // drift off their chainages nor miss the last one, and a huge c0 cannot stall the loop.
    core::ProgressTicker ticker(progress,
                                c0 <= last ? static_cast<std::size_t>((last - c0) / in.s) + 1 : 1);
    for (long n = 0; n < kMaxStakes; ++n) {
        if (!ticker.Tick(static_cast<std::size_t>(n)))
            return Fault::Cancelled;
        const double c = c0 + static_cast<double>(n) * in.s;
        if (!(c <= lastListed))
            break;
        const Stake st = StakeAt(k, c);
        const double XL = st.X + e * CosDeg(st.tau - 90);
        const double YL = st.Y + e * SinDeg(st.tau - 90);
        const double XR = st.X + e * CosDeg(st.tau + 90);
        const double YR = st.Y + e * SinDeg(st.tau + 90);
        if (!core::AllFinite({c, st.X, st.Y, XL, YL, XR, YR}))
            return Fault::NotFinite;
        table.rows.push_back({CellText(c), CellText(ToMillimetre(st.X)),
                              CellText(ToMillimetre(st.Y)), CellText(ToMillimetre(XL)),
                              CellText(ToMillimetre(YL)), CellText(ToMillimetre(XR)),
                              CellText(ToMillimetre(YR))});
    }
    return table;
}

Outcome<Table> Compute(const CurveTexts &texts) {
    const Outcome<Plan> plan = PlanStakes(texts);
    if (const Fault *fault = core::FaultOf(plan))
        return *fault;
    return StakeTable(*core::ResultOf(plan));
}

} // namespace zhqx_calc
