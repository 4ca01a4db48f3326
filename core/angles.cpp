// angles: packed d.mmss angles, degree trigonometry and directions from coordinates.
// The tools pass angles to and from surveyors in d.mmss; everything here speaks that form.
#include "core/angles.h"

#include "core/decimal15.h"
#include "core/numbers.h"

#include <cmath>
#include <string>

namespace core {

namespace {

// -1, 0 or +1; NaN stays NaN so that a non-finite input is not turned into a plausible 0.
double Sign(double v) {
    // Comparisons with NaN are all false, so a NaN passes both tests and the equality and comes
    // back as itself; -0 equals 0 and gives 0.
    if (v > 0) {
        return 1;
    }
    if (v < 0) {
        return -1;
    }
    return v == 0 ? 0.0 : v;
}

// A rounded seconds count of 60 becomes a minute, and then 60 minutes a degree, so that
// 30 deg 59' 59.5" is written 31.0000 and never 30.5960 or 30.6000.
void CarrySixty(double &d, double &m, double &s) {
    // Only an exact 60 is tested, because callers pass whole rounded seconds and floored minutes.
    // One carry is enough, since 59 minutes plus one is at most 60. For 30 deg 59' 59.5" the
    // seconds round to 60, so s = 0 and m = 60, then m = 0 and d = 31.
    if (s == 60) {
        s = 0;
        m = m + 1;
    }
    if (m == 60) {
        m = 0;
        d = d + 1;
    }
}

double Distance(double X1, double Y1, double X2, double Y2) {
    const double dX = X2 - X1;
    const double dY = Y2 - Y1;
    return std::sqrt(dX * dX + dY * dY);
}

} // namespace

Dms SplitDms(double a) {
    // Returned before the digits are taken, since ToDecimal15 needs a finite value.
    if (!std::isfinite(a)) {
        return Dms{std::fabs(a), 0, 0};
    }
    const detail::PlainDecimal p = detail::ToPlain(detail::ToDecimal15(std::fabs(a)));
    std::string frac = p.fracDigits;
    // 0.5 has fraction digits "5", padded to "5000", giving M = 50 and S = 0; 30.15305 keeps
    // "15305", so the seconds text is "30" + "." + "5", which reads as 30.5.
    if (frac.size() < 4) {
        frac.append(4 - frac.size(), '0');
    }
    std::string seconds = frac.substr(2, 2);
    if (frac.size() > 4) {
        seconds += '.';
        seconds.append(frac, 4);
    }
    Dms r;
    // intDigits is empty below 1, and ReadCleanDecimal needs at least one digit.
    r.D = p.intDigits.empty() ? 0.0 : detail::ReadCleanDecimal(p.intDigits);
    r.M = (frac[0] - '0') * 10 + (frac[1] - '0');
    r.S = detail::ReadCleanDecimal(seconds);
    return r;
}

double DEG(double packed) {
    const double s = Sign(packed);
    const Dms p = SplitDms(std::fabs(packed));
    return s * ((p.D + p.M / 60) + p.S / 3600);
}

double DMS(double degrees) {
    const double s = Sign(degrees);
    const double a = std::fabs(degrees);
    double d = std::floor(a);
    // p is the fraction of a degree in seconds: 30.5 gives d = 30, p = 1800, m = 30 and r = 0,
    // packed as 30 + 0.3.
    const double p = (a - d) * 3600;
    double m = std::floor(p / 60);
    double r = p - 60 * m;
    // Adding 0.5 and truncating rounds halves up, which holds because r is never negative here.
    r = std::trunc(r + 0.5);
    CarrySixty(d, m, r);
    return s * ((d + m / 100) + r / 10000);
}

double DmsToDegTrunc(double packed) {
    const double s = Sign(packed);
    const Dms p = SplitDms(std::fabs(packed));
    return s * ((p.D + p.M / 60) + std::floor(p.S) / 3600);
}

double RadToPacked(double radians) {
    const double s = Sign(radians);
    const double g = (std::fabs(radians) * 180) / kPiDegreeHelpers;
    double d = std::floor(g);
    const double t = (g - d) * 60;
    double m = std::floor(t);
    double sec = (t - m) * 60;
    sec = std::trunc(sec + 0.5);
    CarrySixty(d, m, sec);
    return s * ((d + m / 100) + sec / 10000);
}

float DoToHu(double packed, double pi) {
    // Handled first because SplitDms would drop the sign of a negative infinity.
    if (!std::isfinite(packed)) {
        return static_cast<float>(packed);
    }
    const double s = Sign(packed);
    const Dms p = SplitDms(std::fabs(packed));
    const double D = s * p.D;
    const double M = s * p.M;
    // |S| < 100, so the conversion to a 16-bit integer cannot fail.
    const double S = *RoundInt(s * p.S);
    return static_cast<float>((((D + M / 60) + S / 3600) * pi) / 180);
}

float HuToDo(double radians, double pi) {
    if (!std::isfinite(radians)) {
        return static_cast<float>(radians);
    }
    const double sign = Sign(radians);
    const double g = (std::fabs(radians) * 180) / pi;
    // g is never negative here, so trunc and floor agree.
    double d = std::trunc(g);
    const double t = (g - d) * 60;
    double m = std::trunc(t);
    double s = std::trunc((t - m) * 60 + 0.5);
    CarrySixty(d, m, s);
    return static_cast<float>(sign * (d + m / 100 + s / 10000));
}

double SinDeg(double deg) { return std::sin((deg * kPiDegreeHelpers) / 180); }

double CosDeg(double deg) { return std::cos((deg * kPiDegreeHelpers) / 180); }

double TanDeg(double deg) { return std::tan((deg * kPiDegreeHelpers) / 180); }

double ArcSin(double x) { return std::atan(x / std::sqrt((-x) * x + 1)); }

double ArcCos(double x) {
    if (x == 0) {
        return kPiArcCos / 2;
    }
    if (x == -1) {
        return kPiArcCos;
    }
    // 1 / x is the secant, and sqrt(sec^2 - 1) is the tangent of the angle. x = 0.5 gives q = 2
    // and atan(sqrt 3) = pi / 3; x = -0.5 gives kPiArcCos - pi / 3. x = 0 is answered above,
    // before the division.
    const double q = 1 / x;
    const double t = std::atan(std::sqrt(q * q - 1));
    if (x > 0) {
        return t;
    }
    return kPiArcCos - t;
}

double AzimuthDeg(double dX, double dY) {
    double t = 0;
    if (dX == 0) {
        // Sign(dY) * 90 is -90 for dY < 0, which the wrap below turns into 270.
        t = Sign(dY) * 90;
    } else {
        t = (std::atan(dY / dX) / kPiDegreeHelpers) * 180;
        if (dX < 0) {
            // Returns before the wrap: the arctangent lies in (-90, 90), so t + 180 already lies
            // in (90, 270).
            return t + 180;
        }
    }
    // t = -45 gives floor(-0.125) = -1 and so 315.
    return t - 360 * std::floor(t / 360);
}

double CA_ST(double X1, double Y1, double X2, double Y2) {
    const double dX = X2 - X1;
    const double dY = Y2 - Y1;
    if (dX == 0) {
        return Sign(dY) * 90;
    }
    double t = (std::atan(dY / dX) / kPiCA_ST) * 180;
    if (dX < 0) {
        t = t + 180;
    }
    return t;
}

double DirectAB(double X1, double Y1, double X2, double Y2, double pi) {
    const double dX = X2 - X1;
    const double dY = Y2 - Y1;
    // A line within 1e-6 of dX = 0 is taken as due east or west, so the division never meets a
    // tiny dX.
    if (std::fabs(dX) < 1e-6) {
        return dY > 0 ? pi / 2 : pi * 3 / 2;
    }
    const double t = std::atan(dY / dX);
    if (dX < 0) {
        return pi + t;
    }
    // dX = 1, dY = -1 gives t = -pi / 4 and so 7 pi / 4.
    if (dY < 0) {
        return pi * 2 + t;
    }
    return t;
}

InnerAngles GetInnerAngle(double XA, double YA, double XB, double YB, double XC, double YC) {
    // Each side is named after the corner opposite it, as the cosine rule below needs.
    const double a = Distance(XB, YB, XC, YC);
    const double b = Distance(XA, YA, XC, YC);
    const double c = Distance(XA, YA, XB, YB);
    InnerAngles r;
    r.A = ArcCos((b * b + c * c - a * a) / (2 * b * c));
    r.B = ArcCos((a * a + c * c - b * b) / (2 * a * c));
    r.C = ArcCos((b * b + a * a - c * c) / (2 * a * b));
    return r;
}

} // namespace core
