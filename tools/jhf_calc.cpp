// jhf: intersection and resection, the arithmetic behind the window.
#include "tools/jhf_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/numbers.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace jhf_calc {

namespace {

// Half a turn in whole seconds. The boxes hold whole degrees, minutes and seconds, so an
// angle is an exact count of seconds, and whether a cotangent divides by zero (the angle a
// whole multiple of 180°) is decided on that count: tan of the angle in radians is not 0 at
// 180°, since kPi is not π, and would give a finite but meaningless point.
constexpr std::int64_t kHalfTurnSeconds = 180 * 3600;

// Half the resolution of an angle typed in whole seconds, in radians.
constexpr double kHalfSecond = ((0.5 / 3600) * kPi) / 180;

struct Angle {
    double radians;
    std::int64_t seconds;
};

std::optional<Angle> ReadAngle(const AngleBoxes &boxes) {
    const auto du = core::RoundInt(core::ParseNumber(boxes.du));
    const auto fen = core::RoundInt(core::ParseNumber(boxes.fen));
    const auto miao = core::RoundInt(core::ParseNumber(boxes.miao));
    if (!du || !fen || !miao)
        return std::nullopt;
    const double degrees = (double(*du) + double(*fen) / 60) + double(*miao) / 3600;
    return Angle{(degrees * kPi) / 180,
                 std::int64_t(*du) * 3600 + std::int64_t(*fen) * 60 + std::int64_t(*miao)};
}

bool OnHalfTurn(std::int64_t seconds) { return seconds % kHalfTurnSeconds == 0; }

struct Point {
    double X;
    double Y;
};

Point ReadPoint(const PointBoxes &boxes) {
    return {core::ParseNumber(boxes.X), core::ParseNumber(boxes.Y)};
}

Outcome<Result> Done(double Xp, double Yp) {
    if (!core::AllFinite({Xp, Yp}))
        return Fault::NotFinite;
    return Result{core::FormatMask(Xp, kMask), core::FormatMask(Yp, kMask)};
}

double SquaredDistance(Point p, Point q) {
    const double dX = q.X - p.X;
    const double dY = q.Y - p.Y;
    return dX * dX + dY * dY;
}

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::AngleOutOfRange:
        return "度、分、秒须在 -32768 至 32767 之间，请检查输入";
    case Fault::RaysDoNotMeet:
        return "角a、角b 或两角之和为 0° 或 180°，两方向线不能相交，无法交会，请检查输入";
    case Fault::CoincidentAB:
        return "A、B 两点重合，无法交会，请检查输入";
    case Fault::ZeroDistance:
        return "边长a 不能为 0，请检查输入";
    case Fault::NoTriangle:
        return "边长a、边长b 与 AB 边长构不成三角形，无法交会，请检查输入";
    case Fault::KnownPointsInLine:
        return "已知点 A、B、C 有重合或在同一直线上，无法后方交会，请检查输入";
    case Fault::AngleOnKnownLine:
        return "角a、角b、角c 不能为 0° 或 180°，请检查输入";
    case Fault::DangerCircle:
        return "待定点位于 A、B、C 三点的外接圆（危险圆）上，无法后方交会，请另选已知点";
    case Fault::NotFinite:
        // This window has always said it in its own words, not the other windows' overflow text.
        return "数据超出可计算的范围，无法计算，请检查输入";
    }
    return "";
}

Outcome<Result> Forward(PointBoxes A, PointBoxes B, AngleBoxes a, AngleBoxes b) {
    const Point pa = ReadPoint(A);
    const Point pb = ReadPoint(B);
    const auto angleA = ReadAngle(a);
    const auto angleB = ReadAngle(b);
    if (!angleA || !angleB)
        return Fault::AngleOutOfRange;
    // At a multiple of 180° a ray runs along AB; when the two angles add up to one, the rays
    // are parallel (cot a + cot b = 0). Either way there is no P.
    if (OnHalfTurn(angleA->seconds) || OnHalfTurn(angleB->seconds) ||
        OnHalfTurn(angleA->seconds + angleB->seconds))
        return Fault::RaysDoNotMeet;
    const double cota = 1 / std::tan(angleA->radians);
    const double cotb = 1 / std::tan(angleB->radians);
    const double Xp = ((pa.X * cotb + pb.X * cota) + (pb.Y - pa.Y)) / (cota + cotb);
    const double Yp = ((pa.Y * cotb + pb.Y * cota) + (pa.X - pb.X)) / (cota + cotb);
    return Done(Xp, Yp);
}

Outcome<Result> DistanceIntersection(PointBoxes A, PointBoxes B, SideBoxes sides) {
    const Point pa = ReadPoint(A);
    const Point pb = ReadPoint(B);
    const double sa = core::ParseNumber(sides.a);
    const double sb = core::ParseNumber(sides.b);
    const double D = std::sqrt((pa.X - pb.X) * (pa.X - pb.X) + (pa.Y - pb.Y) * (pa.Y - pb.Y));
    if (D == 0)
        return Fault::CoincidentAB;
    if (sa == 0)
        return Fault::ZeroDistance;
    const double cosA = (D * D + sa * sa - sb * sb) / (2 * D * sa);
    if (!std::isfinite(cosA))
        return Fault::NotFinite;
    if (cosA < -1 || cosA > 1)
        return Fault::NoTriangle;
    const double t = core::DirectAB(pa.X, pa.Y, pb.X, pb.Y, kPi) - core::ArcCos(cosA);
    const double Xp = pa.X + sa * std::cos(t);
    const double Yp = pa.Y + sa * std::sin(t);
    return Done(Xp, Yp);
}

Outcome<Result> Resection(PointBoxes A, PointBoxes B, PointBoxes C, AngleBoxes a, AngleBoxes b,
                          AngleBoxes c) {
    const Point pa = ReadPoint(A);
    const Point pb = ReadPoint(B);
    const Point pc = ReadPoint(C);
    const auto alpha = ReadAngle(a);
    const auto beta = ReadAngle(b);
    const auto gamma = ReadAngle(c);
    if (!alpha || !beta || !gamma)
        return Fault::AngleOutOfRange;
    // Two known points seen in one line from P: the cotangent of that angle divides by zero.
    if (OnHalfTurn(alpha->seconds) || OnHalfTurn(beta->seconds) || OnHalfTurn(gamma->seconds))
        return Fault::AngleOnKnownLine;

    // Sides that overflow would pass for a flat triangle below; say what really went wrong.
    const double sides[] = {SquaredDistance(pb, pc), SquaredDistance(pa, pc),
                            SquaredDistance(pa, pb)};
    for (const double side : sides) {
        if (!std::isfinite(side))
            return Fault::NotFinite;
        if (side == 0)
            return Fault::KnownPointsInLine;
    }
    const core::InnerAngles inner = core::GetInnerAngle(pa.X, pa.Y, pb.X, pb.Y, pc.X, pc.Y);
    const double tanA = std::tan(inner.A);
    const double tanB = std::tan(inner.B);
    const double tanC = std::tan(inner.C);
    // A cosine that rounds past 1 (NaN angle) or to exactly 1 (a zero angle) means the three
    // points lie on one line.
    if (std::isnan(tanA) || std::isnan(tanB) || std::isnan(tanC) || tanA == 0 || tanB == 0 ||
        tanC == 0)
        return Fault::KnownPointsInLine;

    // On the circle through A, B and C an observed angle equals the triangle's angle at the
    // opposite corner (modulo 180°) and its weight's denominator vanishes. The angles are typed
    // to whole seconds, so within half a second they cannot be told from that circle, and the
    // weights there only scatter P along it.
    const auto onCircle = [](double observed, double inner) {
        return std::fabs(std::remainder(observed - inner, kPi)) < kHalfSecond;
    };
    if (onCircle(alpha->radians, inner.A) || onCircle(beta->radians, inner.B) ||
        onCircle(gamma->radians, inner.C))
        return Fault::DangerCircle;

    const double cotAlpha = 1 / std::tan(alpha->radians);
    const double cotBeta = 1 / std::tan(beta->radians);
    const double cotGamma = 1 / std::tan(gamma->radians);
    const double Pa = 1 / (1 / tanA - cotAlpha);
    const double Pb = 1 / (1 / tanB - cotBeta);
    const double Pc = 1 / (1 / tanC - cotGamma);
    const double sum = (Pa + Pb) + Pc;
    const double Xp = ((pa.X * Pa + pb.X * Pb) + pc.X * Pc) / sum;
    const double Yp = ((pa.Y * Pa + pb.Y * Pb) + pc.Y * Pc) / sum;
    return Done(Xp, Yp);
}

} // namespace jhf_calc
