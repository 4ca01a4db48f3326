// alignment: the design alignment of a route as one object.
#include "route/alignment.h"

#include "core/finite.h"
#include "core/number_input.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>

namespace alignment {
namespace {

constexpr double kRadToDeg = 180 / kPi;

// A foot this close outside an element's ends still belongs to it, so a point square to a joint
// is not lost between the two elements by rounding.
constexpr double kFootSlack = 1e-9;

double Wrap360(double deg) {
    double a = std::fmod(deg, 360.0);
    if (a < 0)
        a += 360;
    if (a >= 360)
        a -= 360;
    return a;
}

// Turn from azimuth a to azimuth b in (-π, π].
double Turn(double a, double b) {
    double d = std::fmod(b - a, 2 * kPi);
    if (d <= -kPi)
        d += 2 * kPi;
    if (d > kPi)
        d -= 2 * kPi;
    return d;
}

std::string ChainageLabel(double c) { return core::ChainageText(c, 3); }

std::uint64_t CellKey(long ix, long iy) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(ix)) << 32) |
           static_cast<std::uint32_t>(iy);
}

} // namespace

std::string MessageOf(const Fault &fault) {
    const std::string &w = fault.where;
    switch (fault.kind) {
    case FaultKind::TooFewJds:
        return "交点表至少要有起点和终点两行，请检查";
    case FaultKind::SamePoint:
        return "交点" + w + "与前一交点重合，请检查";
    case FaultKind::ZeroDeflection:
        return "交点" + w + "的转角为0，请检查";
    case FaultKind::HalfTurn:
        return "交点" + w + "的转角不小于180°，请检查";
    case FaultKind::BadRadius:
        return "交点" + w + "的半径必须大于0，请检查";
    case FaultKind::NegativeSpiral:
        return "交点" + w + "的缓和曲线长度不能为负，请检查";
    case FaultKind::SpiralsLongerThanCurve:
        return "交点" + w + "的缓和曲线过长（两缓和曲线的切线角之和超过转角），请检查";
    case FaultKind::TangentsOverlap:
        return "交点" + w + "的切线长与相邻交点的切线长之和超过其间直线长，请检查";
    case FaultKind::BreakOutside:
        return "断链" + w + "不在线路里程范围内或次序不对，请检查";
    case FaultKind::ProfileTooShort:
        return "纵断面至少要有两个变坡点，请检查";
    case FaultKind::ProfileOrder:
        return "变坡点" + w + "的里程没有按顺序递增，请检查";
    case FaultKind::ProfileOutside:
        return "变坡点" + w + "的里程不在线路上，请检查";
    case FaultKind::VerticalCurvesOverlap:
        return "变坡点" + w + "的竖曲线与相邻竖曲线重叠，请检查";
    case FaultKind::BadSpacing:
        return "桩距必须大于0，请检查";
    case FaultKind::TooManyStakes:
        return "桩点过多(超过1000000个),请加大桩距";
    case FaultKind::NotFinite:
        return "数据超出可计算的范围，请检查" + (w.empty() ? std::string() : "（" + w + "）");
    }
    return "";
}

SpiralPoint Clothoid(double l, double A2) {
    SpiralPoint p;
    p.theta = l * l / (2 * A2);
    // x = l Σ (-1)^n θ^2n / ((4n+1)(2n)!), y = l Σ (-1)^n θ^(2n+1) / ((4n+3)(2n+1)!), the
    // Fresnel integrals expanded in the turn θ. The terms alternate and, once n passes θ, fall
    // faster than geometrically, so stopping when a term is below 1e-17 of the sum leaves an
    // error below that term; for θ ≤ π the largest term is under 4, so rounding costs at most a
    // few units of 1e-16 relative.
    const double t = p.theta;
    double term = 1; // θ^k / k!
    double x = 0, y = 0;
    for (int k = 0; k < 80; ++k) {
        const double part = term / (2 * k + 1);
        const double signed_ = (k / 2) % 2 == 0 ? part : -part;
        if (k % 2 == 0)
            x += signed_;
        else
            y += signed_;
        if (k > 2 && part < 1e-17 * std::max(std::fabs(x), 1e-300) && part < 1e-17)
            break;
        term *= t / (k + 1);
    }
    p.x = l * x;
    p.y = l * y;
    return p;
}

// ----------------------------------------------------------------------------- building

Outcome<Alignment> Build(const Design &design) {
    Alignment a;
    a.design_ = design;
    const std::vector<Jd> &jd = design.jds;
    const std::size_t n = jd.size();
    if (n < 2)
        return Fault{FaultKind::TooFewJds, ""};
    for (const Jd &j : jd)
        if (!core::AllFinite({j.X, j.Y, j.R, j.Ls1, j.Ls2}))
            return Fault{FaultKind::NotFinite, j.name};

    std::vector<double> az(n - 1), dist(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const double dX = jd[i + 1].X - jd[i].X, dY = jd[i + 1].Y - jd[i].Y;
        dist[i] = std::hypot(dX, dY);
        if (!(dist[i] > 0))
            return Fault{FaultKind::SamePoint, jd[i + 1].name};
        az[i] = std::atan2(dY, dX);
    }

    // The curve at each inner JD, in the frame of its tangents.
    struct Curve {
        double alpha = 0, turn = 0, R = 0, Ls1 = 0, Ls2 = 0;
        double T1 = 0, T2 = 0, arc = 0;
        double p1 = 0, q1 = 0, p2 = 0, q2 = 0, beta1 = 0, beta2 = 0;
    };
    std::vector<Curve> curves(n);
    for (std::size_t i = 1; i + 1 < n; ++i) {
        const Jd &j = jd[i];
        Curve &c = curves[i];
        const double d = Turn(az[i - 1], az[i]);
        if (std::fabs(d) < 1e-12)
            return Fault{FaultKind::ZeroDeflection, j.name};
        // A reversal of direction: the turn of π exactly (or within rounding of it).
        if (std::fabs(d) >= kPi - 1e-12)
            return Fault{FaultKind::HalfTurn, j.name};
        if (j.Ls1 < 0 || j.Ls2 < 0)
            return Fault{FaultKind::NegativeSpiral, j.name};
        if (!(j.R > 0))
            return Fault{FaultKind::BadRadius, j.name};
        c.alpha = std::fabs(d);
        c.turn = d > 0 ? 1 : -1;
        c.R = j.R;
        c.Ls1 = j.Ls1;
        c.Ls2 = j.Ls2;
        c.beta1 = c.Ls1 / (2 * c.R);
        c.beta2 = c.Ls2 / (2 * c.R);
        if (c.beta1 + c.beta2 > c.alpha)
            return Fault{FaultKind::SpiralsLongerThanCurve, j.name};
        // Shift p of the arc off the tangent and the tangent extension q, exact: the spiral's
        // end point less the arc continued back to where its tangent is parallel to the main one.
        if (c.Ls1 > 0) {
            const SpiralPoint e = Clothoid(c.Ls1, c.R * c.Ls1);
            c.p1 = e.y - c.R * (1 - std::cos(c.beta1));
            c.q1 = e.x - c.R * std::sin(c.beta1);
        }
        if (c.Ls2 > 0) {
            const SpiralPoint e = Clothoid(c.Ls2, c.R * c.Ls2);
            c.p2 = e.y - c.R * (1 - std::cos(c.beta2));
            c.q2 = e.x - c.R * std::sin(c.beta2);
        }
        // Tangent lengths of an asymmetric curve: the arc's centre lies R + p1 off the entry
        // tangent and R + p2 off the exit tangent; with p1 = p2 both are (R + p)·tan(α/2) + q.
        const double sa = std::sin(c.alpha), ca = std::cos(c.alpha);
        c.T1 = c.q1 + ((c.R + c.p2) - (c.R + c.p1) * ca) / sa;
        c.T2 = c.q2 + ((c.R + c.p1) - (c.R + c.p2) * ca) / sa;
        c.arc = c.R * (c.alpha - c.beta1 - c.beta2);
        if (!core::AllFinite({c.T1, c.T2, c.arc, c.p1, c.q1, c.p2, c.q2}))
            return Fault{FaultKind::NotFinite, j.name};
    }
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // 1 µm of slack: curves designed to meet on a straight of length 0 (reverse curves
        // without a straight between them) are accepted.
        if (curves[i].T2 + curves[i + 1].T1 > dist[i] + 1e-6) {
            const std::size_t who = (i + 1 + 1 < n && curves[i + 1].T1 > 0) ? i + 1 : i;
            return Fault{FaultKind::TangentsOverlap, jd[who].name};
        }
    }

    // The elements, laid end to end from the start point.
    double s = 0;
    double X = jd[0].X, Y = jd[0].Y;
    auto add = [&](Element e) {
        e.s0 = s;
        s += e.length;
        a.elements_.push_back(e);
    };
    a.keys_.push_back({0, "QD", jd[0].name});
    for (std::size_t i = 0; i + 1 < n; ++i) {
        // The straight from the end of the curve at JD i (or the start) to the next curve.
        const double ain = az[i];
        const double ux = std::cos(ain), uy = std::sin(ain);
        const double straight = dist[i] - curves[i].T2 - curves[i + 1].T1;
        const double Xs = jd[i].X + curves[i].T2 * ux, Ys = jd[i].Y + curves[i].T2 * uy;
        if (straight > 0) {
            Element e;
            e.kind = ElementKind::Straight;
            e.length = straight;
            e.X0 = Xs;
            e.Y0 = Ys;
            e.az0 = ain;
            e.X1 = Xs + straight * ux;
            e.Y1 = Ys + straight * uy;
            e.az1 = ain;
            add(e);
        }
        X = jd[i + 1].X - curves[i + 1].T1 * ux;
        Y = jd[i + 1].Y - curves[i + 1].T1 * uy;
        if (i + 2 >= n)
            break;
        const Curve &c = curves[i + 1];
        const Jd &j = jd[i + 1];
        const double aout = az[i + 1];
        const double Xhz = j.X + c.T2 * std::cos(aout), Yhz = j.Y + c.T2 * std::sin(aout);
        const bool spirals = c.Ls1 > 0 || c.Ls2 > 0;
        CurveInfo info;
        info.jd = j.name;
        info.deflection = c.turn * c.alpha * kRadToDeg;
        info.R = c.R;
        info.Ls1 = c.Ls1;
        info.Ls2 = c.Ls2;
        info.T1 = c.T1;
        info.T2 = c.T2;
        info.length = c.Ls1 + c.arc + c.Ls2;
        info.p1 = c.p1;
        info.q1 = c.q1;
        info.p2 = c.p2;
        info.q2 = c.q2;
        info.sZH = s;
        info.sHY = s + c.Ls1;
        info.sYH = s + c.Ls1 + c.arc;
        info.sHZ = s + info.length;
        info.sQZ = s + info.length / 2;
        a.keys_.push_back({s, spirals ? "ZH" : "ZY", j.name});
        double az0 = ain;
        if (c.Ls1 > 0) {
            Element e;
            e.kind = ElementKind::SpiralIn;
            e.length = c.Ls1;
            e.X0 = X;
            e.Y0 = Y;
            e.az0 = ain;
            e.R = c.R;
            e.Ls = c.Ls1;
            e.turn = c.turn;
            add(e);
            const AxisPoint end = a.Evaluate(a.elements_.back(), c.Ls1);
            X = end.X;
            Y = end.Y;
            az0 = ain + c.turn * c.beta1;
            a.keys_.push_back({s, "HY", j.name});
        }
        const double sQZ = info.sQZ;
        if (c.arc > 0) {
            Element e;
            e.kind = ElementKind::Arc;
            e.length = c.arc;
            e.X0 = X;
            e.Y0 = Y;
            e.az0 = az0;
            e.R = c.R;
            e.turn = c.turn;
            add(e);
        }
        if (c.Ls2 > 0) {
            a.keys_.push_back({s, "YH", j.name});
            Element e;
            e.kind = ElementKind::SpiralOut;
            e.length = c.Ls2;
            e.X1 = Xhz;
            e.Y1 = Yhz;
            e.az1 = aout;
            e.R = c.R;
            e.Ls = c.Ls2;
            e.turn = c.turn;
            add(e);
        }
        a.keys_.push_back({sQZ, "QZ", j.name});
        a.keys_.push_back({s, spirals ? "HZ" : "YZ", j.name});
        a.curves_.push_back(info);
    }
    // Each element's far end, for the index and for the elements that are computed forwards.
    for (Element &e : a.elements_) {
        if (e.kind == ElementKind::SpiralOut) {
            const AxisPoint start = a.Evaluate(e, 0);
            e.X0 = start.X;
            e.Y0 = start.Y;
            e.az0 = start.azimuth / kRadToDeg;
        } else if (e.kind != ElementKind::Straight) {
            const AxisPoint end = a.Evaluate(e, e.length);
            e.X1 = end.X;
            e.Y1 = end.Y;
            e.az1 = end.azimuth / kRadToDeg;
        }
    }
    a.length_ = s;
    a.keys_.push_back({s, "ZD", jd[n - 1].name});
    if (!std::isfinite(s))
        return Fault{FaultKind::NotFinite, ""};

    // Chainage countings: one from the start, a new one at every equation.
    a.segments_.push_back({0, design.startChainage});
    for (const ChainageBreak &b : design.breaks) {
        const Alignment::Segment &last = a.segments_.back();
        const double sb = last.s0 + (b.back - last.chainage0);
        const std::string label = ChainageLabel(b.back) + "=" + ChainageLabel(b.ahead);
        if (!core::AllFinite({b.back, b.ahead}) || !(sb > last.s0) || !(sb < s))
            return Fault{FaultKind::BreakOutside, label};
        a.segments_.push_back({sb, b.ahead});
        a.keys_.push_back({sb, "断链", label});
    }
    std::stable_sort(a.keys_.begin(), a.keys_.end(),
                     [](const KeyPoint &l, const KeyPoint &r) { return l.s < r.s; });

    // The profile on distances along the axis, so grades are true over a chainage equation.
    if (!design.profile.empty()) {
        if (design.profile.size() < 2)
            return Fault{FaultKind::ProfileTooShort, ""};
        for (const GradePoint &g : design.profile) {
            const std::string label = ChainageLabel(g.chainage);
            if (!core::AllFinite({g.chainage, g.elevation, g.R}))
                return Fault{FaultKind::NotFinite, label};
            const std::optional<double> gs = a.DistanceOf(g.chainage);
            // The ends may lie beyond the alignment: a profile is often drawn longer.
            double sp;
            if (gs)
                sp = *gs;
            else if (g.chainage < a.segments_.front().chainage0)
                sp = g.chainage - a.segments_.front().chainage0;
            else if (g.chainage > a.ChainageOf(s))
                sp = s + (g.chainage - a.ChainageOf(s));
            else
                return Fault{FaultKind::ProfileOutside, label};
            if (!a.profile_.empty() && !(sp > a.profile_.back().s))
                return Fault{FaultKind::ProfileOrder, label};
            a.profile_.push_back({sp, g.elevation, g.R, 0, 0, 0});
        }
        std::vector<Alignment::Profile> &p = a.profile_;
        for (std::size_t i = 0; i + 1 < p.size(); ++i) {
            const double g = (p[i + 1].H - p[i].H) / (p[i + 1].s - p[i].s);
            p[i].gradeOut = g;
            p[i + 1].gradeIn = g;
        }
        for (std::size_t i = 1; i + 1 < p.size(); ++i)
            if (p[i].R > 0)
                p[i].T = std::fabs(p[i].R * (p[i].gradeOut - p[i].gradeIn) / 2);
        for (std::size_t i = 0; i + 1 < p.size(); ++i)
            if (p[i].T + p[i + 1].T > p[i + 1].s - p[i].s + 1e-9)
                return Fault{FaultKind::VerticalCurvesOverlap,
                             ChainageLabel(design.profile[p[i + 1].T > 0 ? i + 1 : i].chainage)};
    }

    a.BuildIndex();
    return a;
}

// ---------------------------------------------------------------------------- chainage

double Alignment::ChainageOf(double s) const {
    auto it = std::upper_bound(segments_.begin(), segments_.end(), s,
                               [](double v, const Segment &g) { return v < g.s0; });
    const Segment &g = it == segments_.begin() ? segments_.front() : *(it - 1);
    return g.chainage0 + (s - g.s0);
}

std::optional<double> Alignment::DistanceOf(double chainage) const {
    // Chainage equations are few; the countings are tried in order along the route.
    for (std::size_t i = 0; i < segments_.size(); ++i) {
        const Segment &g = segments_[i];
        const double end = i + 1 < segments_.size() ? segments_[i + 1].s0 : length_;
        const double s = g.s0 + (chainage - g.chainage0);
        // 1 µm beyond the end of a counting still belongs to it, so an end typed to the
        // millimetre as it was listed is found.
        if (s >= g.s0 - (i == 0 ? 1e-6 : 0) && s <= end + 1e-6)
            return std::clamp(s, 0.0, length_);
    }
    return std::nullopt;
}

// ------------------------------------------------------------------------------- plan

AxisPoint Alignment::Evaluate(const Element &e, double t) const {
    AxisPoint p;
    double az = 0;
    switch (e.kind) {
    case ElementKind::Straight:
        p.X = e.X0 + t * std::cos(e.az0);
        p.Y = e.Y0 + t * std::sin(e.az0);
        az = e.az0;
        break;
    case ElementKind::SpiralIn: {
        const SpiralPoint q = Clothoid(t, e.R * e.Ls);
        const double c = std::cos(e.az0), s = std::sin(e.az0);
        // Right normal of azimuth a is (-sin a, cos a); the spiral bends towards turn·normal.
        p.X = e.X0 + q.x * c - e.turn * q.y * s;
        p.Y = e.Y0 + q.x * s + e.turn * q.y * c;
        az = e.az0 + e.turn * q.theta;
        break;
    }
    case ElementKind::Arc: {
        const double phi = t / e.R;
        const double c = std::cos(e.az0), s = std::sin(e.az0);
        const double along = e.R * std::sin(phi);
        // 1 − cos φ written without the cancellation that loses digits on short arcs.
        const double across = e.turn * 2 * e.R * std::sin(phi / 2) * std::sin(phi / 2);
        p.X = e.X0 + along * c - across * s;
        p.Y = e.Y0 + along * s + across * c;
        az = e.az0 + e.turn * phi;
        break;
    }
    case ElementKind::SpiralOut: {
        const double u = e.length - t;
        const SpiralPoint q = Clothoid(u, e.R * e.Ls);
        const double c = std::cos(e.az1), s = std::sin(e.az1);
        // Seen from its end, walking back, the spiral bends to the same side as the arc.
        p.X = e.X1 - q.x * c - e.turn * q.y * s;
        p.Y = e.Y1 - q.x * s + e.turn * q.y * c;
        az = e.az1 - e.turn * q.theta;
        break;
    }
    }
    p.azimuth = Wrap360(az * kRadToDeg);
    return p;
}

std::optional<AxisPoint> Alignment::PointAt(double s, double offset) const {
    if (!(s >= 0 && s <= length_) || elements_.empty())
        return std::nullopt;
    auto it = std::upper_bound(elements_.begin(), elements_.end(), s,
                               [](double v, const Element &e) { return v < e.s0; });
    const Element &e = it == elements_.begin() ? elements_.front() : *(it - 1);
    AxisPoint p = Evaluate(e, std::min(s - e.s0, e.length));
    if (offset != 0) {
        const double a = p.azimuth / kRadToDeg;
        p.X += -offset * std::sin(a);
        p.Y += offset * std::cos(a);
    }
    return p;
}

std::optional<Foot> Alignment::FootOn(const Element &e, double X, double Y) const {
    // g(t) = (P − C(t))·T(t), the along-axis distance from the axis point at t to P: it falls
    // through 0 at the foot, with slope −1 + κ·offset.
    auto g = [&](double t, AxisPoint &c) {
        c = Evaluate(e, t);
        const double a = c.azimuth / kRadToDeg;
        return (X - c.X) * std::cos(a) + (Y - c.Y) * std::sin(a);
    };
    auto offsetAt = [&](const AxisPoint &c) {
        const double a = c.azimuth / kRadToDeg;
        return -(X - c.X) * std::sin(a) + (Y - c.Y) * std::cos(a);
    };
    if (e.kind == ElementKind::Straight) {
        const double c = std::cos(e.az0), s = std::sin(e.az0);
        const double t = (X - e.X0) * c + (Y - e.Y0) * s;
        if (t < -kFootSlack || t > e.length + kFootSlack)
            return std::nullopt;
        return Foot{e.s0 + std::clamp(t, 0.0, e.length), -(X - e.X0) * s + (Y - e.Y0) * c};
    }
    if (e.kind == ElementKind::Arc) {
        // The centre lies R to the turn's side of the start.
        const double c = std::cos(e.az0), s = std::sin(e.az0);
        const double Xc = e.X0 - e.turn * e.R * s, Yc = e.Y0 + e.turn * e.R * c;
        const double dX = X - Xc, dY = Y - Yc;
        const double r = std::hypot(dX, dY);
        if (!(r > 0))
            return std::nullopt;
        // Angle swept from the start radius to the point's radius, in the direction of travel;
        // an arc turns less than a half turn, so (−π, π] holds it and its surroundings.
        const double a0 = std::atan2(e.Y0 - Yc, e.X0 - Xc);
        const double a1 = std::atan2(dY, dX);
        const double phi = e.turn * Turn(a0, a1);
        const double t = phi * e.R;
        if (t < -kFootSlack || t > e.length + kFootSlack)
            return std::nullopt;
        // The centre lies to the turn's side, so on a right-hand curve outward is to the left.
        return Foot{e.s0 + std::clamp(t, 0.0, e.length), e.turn * (e.R - r)};
    }
    AxisPoint c;
    double lo = 0, hi = e.length;
    const double glo = g(lo, c);
    if (glo < -kFootSlack)
        return std::nullopt;
    if (glo <= 0)
        return Foot{e.s0, offsetAt(c)};
    const double ghi = g(hi, c);
    if (ghi > kFootSlack)
        return std::nullopt;
    if (ghi >= 0)
        return Foot{e.s0 + e.length, offsetAt(c)};
    // Safeguarded Newton: a Newton step while it stays inside the bracket, halving otherwise.
    double t = std::clamp(glo / (glo - ghi) * e.length, lo, hi);
    for (int it = 0; it < 100; ++it) {
        const double v = g(t, c);
        if (v > 0)
            lo = t;
        else
            hi = t;
        const double a = c.azimuth / kRadToDeg;
        const double kappa = e.kind == ElementKind::SpiralIn
                                 ? e.turn * t / (e.R * e.Ls)
                                 : e.turn * (e.length - t) / (e.R * e.Ls);
        const double off = -(X - c.X) * std::sin(a) + (Y - c.Y) * std::cos(a);
        const double slope = -1 + kappa * off;
        double next = slope < 0 ? t - v / slope : (lo + hi) / 2;
        if (!(next > lo && next < hi))
            next = (lo + hi) / 2;
        if (std::fabs(next - t) < 1e-11 || hi - lo < 1e-11) {
            t = next;
            break;
        }
        t = next;
    }
    g(t, c);
    return Foot{e.s0 + t, offsetAt(c)};
}

void Alignment::BuildIndex() {
    minX_ = maxX_ = elements_.empty() ? design_.jds[0].X : elements_[0].X0;
    minY_ = maxY_ = elements_.empty() ? design_.jds[0].Y : elements_[0].Y0;
    for (const Element &e : elements_) {
        minX_ = std::min({minX_, e.X0, e.X1});
        maxX_ = std::max({maxX_, e.X0, e.X1});
        minY_ = std::min({minY_, e.Y0, e.Y1});
        maxY_ = std::max({maxY_, e.Y0, e.Y1});
    }
    // About eight cells per element along the route: a point near the axis finds its element
    // in the first ring of cells, and the index stays proportional to the route's length.
    const double count = std::max<double>(1, static_cast<double>(elements_.size()));
    cell_ = std::max(length_ / (8 * count), 0.5);
    for (int id = 0; id < static_cast<int>(elements_.size()); ++id) {
        const Element &e = elements_[std::size_t(id)];
        // Samples at most half a cell apart, each registering its cell and the eight around:
        // every point of the element then lies in a cell that lists the element.
        const long steps = std::max(1L, static_cast<long>(std::ceil(e.length / (cell_ / 2))));
        long lastX = -1L << 40, lastY = -1L << 40;
        for (long k = 0; k <= steps; ++k) {
            const AxisPoint p = Evaluate(e, e.length * static_cast<double>(k) / steps);
            const long ix = static_cast<long>(std::floor((p.X - minX_) / cell_));
            const long iy = static_cast<long>(std::floor((p.Y - minY_) / cell_));
            if (ix == lastX && iy == lastY)
                continue;
            lastX = ix;
            lastY = iy;
            for (long dx = -1; dx <= 1; ++dx)
                for (long dy = -1; dy <= 1; ++dy) {
                    std::vector<int> &list = grid_[CellKey(ix + dx, iy + dy)];
                    if (list.empty() || list.back() != id)
                        list.push_back(id);
                }
        }
    }
}

std::optional<Foot> Alignment::Locate(double X, double Y) const {
    if (!std::isfinite(X) || !std::isfinite(Y) || elements_.empty())
        return std::nullopt;
    std::optional<Foot> best;
    std::vector<int> tried;
    auto consider = [&](int id) {
        if (std::find(tried.begin(), tried.end(), id) != tried.end())
            return;
        tried.push_back(id);
        const std::optional<Foot> f = FootOn(elements_[std::size_t(id)], X, Y);
        if (f && (!best || std::fabs(f->offset) < std::fabs(best->offset)))
            best = f;
    };
    const double fx = std::floor((X - minX_) / cell_), fy = std::floor((Y - minY_) / cell_);
    // Rings of cells needed to cover the whole index from the point's cell.
    const double span =
        std::max({std::fabs(fx), std::fabs(fy), std::fabs(std::floor((maxX_ - minX_) / cell_) - fx),
                  std::fabs(std::floor((maxY_ - minY_) / cell_) - fy)}) +
        2;
    // Past a few dozen rings of mostly empty cells, solving every element costs less: that is
    // only for points far off the axis or whose foot falls beyond the ends.
    constexpr long kRingLimit = 24;
    const long cx = static_cast<long>(fx), cy = static_cast<long>(fy);
    const long rings = static_cast<long>(std::min<double>(span, kRingLimit));
    long k = 0;
    for (; k <= rings; ++k) {
        // A foot at distance r lies in ring ⌊r/cell⌋ + 1 at most, so once the best offset is
        // shorter than k − 1 cells no later ring can hold a nearer one.
        if (best && std::fabs(best->offset) < static_cast<double>(k - 1) * cell_)
            return best;
        for (long dx = -k; dx <= k; ++dx)
            for (long dy = -k; dy <= k; dy += (std::labs(dx) == k ? 1 : 2 * k)) {
                const auto it = grid_.find(CellKey(cx + dx, cy + dy));
                if (it == grid_.end())
                    continue;
                for (int id : it->second)
                    consider(id);
            }
    }
    if (static_cast<double>(rings) < span &&
        (!best || std::fabs(best->offset) >= static_cast<double>(k - 1) * cell_)) {
        for (const Element &e : elements_) {
            const std::optional<Foot> f = FootOn(e, X, Y);
            if (f && (!best || std::fabs(f->offset) < std::fabs(best->offset)))
                best = f;
        }
    }
    return best;
}

// ----------------------------------------------------------------------------- profile

double Alignment::ElevationOn(std::size_t i, double s) const {
    // The vertical-curve window's parabola: the incoming grade line from the curve's beginning
    // plus x²/2R towards the grade change.
    const Profile &p = profile_[i];
    const double w = p.gradeOut - p.gradeIn;
    const double x = s - (p.s - p.T);
    return (p.H - p.T * p.gradeIn) + x * p.gradeIn + (w > 0 ? 1 : -1) * x * x / (2 * p.R);
}

double Alignment::GradeOn(std::size_t i, double s) const {
    const Profile &p = profile_[i];
    const double w = p.gradeOut - p.gradeIn;
    return p.gradeIn + (w > 0 ? 1 : -1) * (s - (p.s - p.T)) / p.R;
}

std::optional<double> Alignment::Elevation(double s) const {
    if (profile_.empty() || !(s >= profile_.front().s - 1e-9 && s <= profile_.back().s + 1e-9))
        return std::nullopt;
    auto it = std::upper_bound(profile_.begin(), profile_.end(), s,
                               [](double v, const Profile &p) { return v < p.s; });
    std::size_t i = it == profile_.begin() ? 0 : std::size_t(it - profile_.begin()) - 1;
    if (i + 1 >= profile_.size())
        i = profile_.size() - 2;
    if (profile_[i].T > 0 && s < profile_[i].s + profile_[i].T)
        return ElevationOn(i, s);
    if (profile_[i + 1].T > 0 && s > profile_[i + 1].s - profile_[i + 1].T)
        return ElevationOn(i + 1, s);
    return profile_[i].H + profile_[i].gradeOut * (s - profile_[i].s);
}

std::optional<double> Alignment::Grade(double s) const {
    if (profile_.empty() || !(s >= profile_.front().s - 1e-9 && s <= profile_.back().s + 1e-9))
        return std::nullopt;
    auto it = std::upper_bound(profile_.begin(), profile_.end(), s,
                               [](double v, const Profile &p) { return v < p.s; });
    std::size_t i = it == profile_.begin() ? 0 : std::size_t(it - profile_.begin()) - 1;
    if (i + 1 >= profile_.size())
        i = profile_.size() - 2;
    if (profile_[i].T > 0 && s < profile_[i].s + profile_[i].T)
        return GradeOn(i, s);
    if (profile_[i + 1].T > 0 && s > profile_[i + 1].s - profile_[i + 1].T)
        return GradeOn(i + 1, s);
    return profile_[i].gradeOut;
}

// ------------------------------------------------------------------ conversions and stakes

std::optional<Placed> ToXY(const Alignment &a, double chainage, double offset) {
    const std::optional<double> s = a.DistanceOf(chainage);
    if (!s || !std::isfinite(offset))
        return std::nullopt;
    const std::optional<AxisPoint> p = a.PointAt(*s, offset);
    if (!p)
        return std::nullopt;
    return Placed{*p, a.Elevation(*s)};
}

std::optional<Located> ToChainage(const Alignment &a, double X, double Y, std::optional<double> H) {
    const std::optional<Foot> f = a.Locate(X, Y);
    if (!f)
        return std::nullopt;
    Located l;
    l.s = f->s;
    l.chainage = a.ChainageOf(f->s);
    l.offset = f->offset;
    if (H) {
        if (const std::optional<double> e = a.Elevation(f->s))
            l.dh = *H - *e;
    }
    return l;
}

Outcome<std::vector<Stake>> Stakes(const Alignment &a, double spacing) {
    if (!(spacing > 0) || !std::isfinite(spacing))
        return Fault{FaultKind::BadSpacing, ""};
    if (a.Length() / spacing + static_cast<double>(a.KeyPoints().size()) >
        static_cast<double>(kMaxStakes))
        return Fault{FaultKind::TooManyStakes, ""};
    std::vector<Stake> plain;
    // The countings between equations, each staked at its own whole multiples of the spacing.
    const double L = a.Length();
    std::vector<double> starts = {0};
    for (const KeyPoint &k : a.KeyPoints())
        if (k.kind == "断链")
            starts.push_back(k.s);
    for (std::size_t i = 0; i < starts.size(); ++i) {
        const double s0 = starts[i], s1 = i + 1 < starts.size() ? starts[i + 1] : L;
        const double c0 = a.ChainageOf(s0);
        const double first = std::ceil(c0 / spacing - 1e-9);
        // Counted by an integer: at chainages beyond 2^53 spacings a running m + 1 would stall.
        const long count = static_cast<long>((s1 - s0) / spacing) + 2;
        for (long k = 0; k <= count; ++k) {
            const double c = (first + static_cast<double>(k)) * spacing;
            const double s = s0 + (c - c0);
            if (s > s1 + 1e-9 || (i + 1 < starts.size() && s > s1 - 1e-9))
                break;
            Stake st;
            st.s = std::clamp(s, 0.0, L);
            st.chainage = c;
            plain.push_back(st);
        }
    }
    std::vector<Stake> out;
    out.reserve(plain.size() + a.KeyPoints().size());
    std::size_t pi = 0;
    const std::vector<KeyPoint> &keys = a.KeyPoints();
    std::size_t ki = 0;
    while (pi < plain.size() || ki < keys.size()) {
        const bool takeKey = ki < keys.size() && (pi >= plain.size() || keys[ki].s <= plain[pi].s);
        if (takeKey) {
            Stake st;
            st.s = keys[ki].s;
            st.chainage = a.ChainageOf(st.s);
            st.kind = keys[ki].kind;
            ++ki;
            // A plain stake on the key point is the key point.
            while (pi < plain.size() && std::fabs(plain[pi].s - st.s) < 1e-3)
                ++pi;
            if (!out.empty() && out.back().kind.empty() && std::fabs(out.back().s - st.s) < 1e-3)
                out.pop_back();
            out.push_back(st);
        } else {
            out.push_back(plain[pi++]);
        }
    }
    for (Stake &st : out) {
        const std::optional<AxisPoint> p = a.PointAt(st.s);
        if (!p || !core::AllFinite({p->X, p->Y}))
            return Fault{FaultKind::NotFinite, ""};
        st.centre = *p;
    }
    return out;
}

} // namespace alignment
