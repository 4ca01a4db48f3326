// ring_fit: the centre and radius of the ring through three points surveyed on it.
#include "tunnel/ring_fit.h"

#include <cmath>

namespace tunnel {
namespace {

// A difference vector, kept apart from Point3 so the arithmetic works on offsets from P1.
struct Vec {
    double x, y, z;
};

Vec Minus(const Point3 &p, const Point3 &q) { return {p.X - q.X, p.Y - q.Y, p.Z - q.Z}; }
Vec Cross(const Vec &u, const Vec &v) {
    return {u.y * v.z - u.z * v.y, u.z * v.x - u.x * v.z, u.x * v.y - u.y * v.x};
}
double Dot(const Vec &u, const Vec &v) { return u.x * v.x + u.y * v.y + u.z * v.z; }
bool Finite(const Point3 &p) {
    return std::isfinite(p.X) && std::isfinite(p.Y) && std::isfinite(p.Z);
}

} // namespace

// The finite inputs are first turned into the offsets a and b from P1. The ring is rejected if the
// squared lengths overflow or the points are collinear. The centre offset c is computed, then P1
// is added back.
RingResult RingCentre3(const Point3 &P1, const Point3 &P2, const Point3 &P3) {
    if (!Finite(P1) || !Finite(P2) || !Finite(P3))
        return {std::nullopt, RingFailure::NotFinite};
    const Vec a = Minus(P2, P1);
    const Vec b = Minus(P3, P1);
    const Vec n = Cross(a, b);
    const double aa = Dot(a, a);
    const double bb = Dot(b, b);
    const double nn = Dot(n, n);
    if (!std::isfinite(aa) || !std::isfinite(bb) || !std::isfinite(nn))
        return {std::nullopt, RingFailure::NotFinite};
    // Squared form of |a x b| <= 1e-12 |a| |b|; zero when a point repeats.
    if (nn <= 1e-24 * aa * bb)
        return {std::nullopt, RingFailure::Collinear};
    // Worked example: with P1 = (0,0,0), P2 = (2,0,0) and P3 = (0,2,0), n = (0,0,4), m = (-8,8,0),
    // t = (32,32,0) and d = 32. So c = (1,1,0) and R = √2.
    const Vec m = {aa * b.x - bb * a.x, aa * b.y - bb * a.y, aa * b.z - bb * a.z};
    const Vec t = Cross(m, n);
    const double d = 2 * nn;
    const Vec c = {t.x / d, t.y / d, t.z / d};
    RingFit fit{P1.X + c.x, P1.Y + c.y, P1.Z + c.z, std::sqrt(Dot(c, c))};
    if (!std::isfinite(fit.Xc) || !std::isfinite(fit.Yc) || !std::isfinite(fit.Zc) ||
        !std::isfinite(fit.R))
        return {std::nullopt, RingFailure::NotFinite};
    // Given a fit, the failure field is ignored.
    return {fit, RingFailure::Collinear};
}

} // namespace tunnel
