// ring_fit: the centre and radius of the ring through three points surveyed on it, the fit
// behind the portal window dm and the ring-section window sddm. No Qt.
#pragma once

#include <optional>

namespace tunnel {

// A surveyed point: X north, Y east, Z height, in metres.
struct Point3 {
    double X = 0;
    double Y = 0;
    double Z = 0;
};

// Centre and radius of a fitted ring, in metres, unrounded.
struct RingFit {
    double Xc = 0;
    double Yc = 0;
    double Zc = 0;
    double R = 0;
};

// Why three points give no ring.
enum class RingFailure {
    Collinear, // on one line, or two of them at the same place
    NotFinite, // a coordinate or the result is not a finite number
};

struct RingResult {
    std::optional<RingFit> fit;
    RingFailure failure = RingFailure::Collinear; // meaningful only without a fit
};

// The circle through P1, P2 and P3, whatever the tilt of its plane and the order of the
// points: with a = P2 - P1 and b = P3 - P1 the centre is
//   C = P1 + ((|a|^2 b - |b|^2 a) x (a x b)) / (2 |a x b|^2),   R = |C - P1|.
// Working from P1 keeps the arithmetic on differences of a few metres, so the large
// coordinates of a site grid cost no digits: for rings of a few metres the centre is
// equidistant from the three points to far better than 0.001 mm.
//
// Points counted as collinear: |a x b| <= 1e-12 |a| |b| (the angle at P1 below 1e-12 rad),
// which also takes in coincident points. A ring through nearly collinear points is fitted;
// its radius then shows how far it is from a tunnel ring.
RingResult RingCentre3(const Point3 &P1, const Point3 &P2, const Point3 &P3);

} // namespace tunnel
