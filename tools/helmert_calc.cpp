// helmert_calc: four- and seven-parameter transformations fitted from common points.
#include "tools/helmert_calc.h"

#include "core/finite.h"
#include "core/number_input.h"

// The build adds no include path for Eigen; Debian installs it under eigen3/.
#include <Eigen/Dense>

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace helmert_calc {
namespace {

// Points closer together than this (m, root mean square about their centroid) are one spot.
constexpr double kSameSpot = 1e-6;
// Points whose spread across their main direction is below this share of the spread along it
// lie on one line: 1e-7 is 1 mm over 10 km, far below any survey's own error.
constexpr double kInLine = 1e-7;

// An empty mask switches every point on; otherwise the caller's mask is copied, and the fits index
// it once per point, so it must be as long as the point list.
std::vector<bool> AllUsed(std::size_t n, const std::vector<bool> &use) {
    return use.empty() ? std::vector<bool>(n, true) : use;
}

int CountUsed(const std::vector<bool> &use) {
    int n = 0;
    for (bool u : use)
        n += u ? 1 : 0;
    return n;
}

// The geometry of a point set about its centroid: none, a spot, a line, or spread out.
template <int D> std::optional<Fault> Geometry(const std::vector<Eigen::Matrix<double, D, 1>> &p) {
    Eigen::Matrix<double, D, 1> c = Eigen::Matrix<double, D, 1>::Zero();
    for (const auto &q : p)
        c += q;
    // p is not empty here: both fits call this only after counting at least two switched-on
    // points, and from and to hold exactly those.
    c /= static_cast<double>(p.size());
    // The covariance of the points about their centroid; its eigenvalues are the mean squared
    // spreads along the principal directions.
    Eigen::Matrix<double, D, D> s = Eigen::Matrix<double, D, D>::Zero();
    for (const auto &q : p)
        s += (q - c) * (q - c).transpose();
    s /= static_cast<double>(p.size());
    const Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, D, D>> eig(s);
    const auto &l = eig.eigenvalues(); // ascending
    const double largest = l(D - 1);
    // Below (1e-6 m)^2 = 1e-12 every point lies within about a micrometre of the centroid. The
    // negated comparison also sends a NaN from an overflowed sum here.
    if (!(largest > kSameSpot * kSameSpot))
        return Fault{Fault::Kind::PointsCoincide};
    // The square root turns the variance ratio into a ratio of spreads: points along 10 km with 1
    // mm off the line give about 1e-7. Two points always make a line, so the test waits for three.
    // The max with 0 keeps a tiny negative eigenvalue from rounding out of sqrt.
    if (p.size() >= 3 && std::sqrt(std::max(l(D - 2), 0.0) / largest) < kInLine)
        return Fault{Fault::Kind::PointsInLine};
    return std::nullopt;
}

std::string Number17(double v) {
    char buffer[64];
    // Precision 17 in general format is enough for every double to read back to the same value;
    // the longest such text, with sign, point and exponent, fits well within 64 characters.
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::general, 17).ptr;
    return std::string(buffer, end);
}

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // A trailing carriage return is stripped too, so files with CRLF line ends read like LF ones.
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The values of the given keys in a parameter file.
Outcome<std::vector<double>> ReadKeys(std::string_view text,
                                      std::initializer_list<std::string_view> keys) {
    // std::less<> lets the find below take a string_view key without building a std::string.
    std::map<std::string, std::string, std::less<>> found;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        const std::string_view line = Trim(text.substr(0, end));
        // A last line without a line feed gives npos; substr then takes the rest of the text and
        // this consumes all of it, ending the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::size_t eq = line.find('=');
        // Lines without '=' are passed over like blanks and comments.
        if (line.empty() || line.front() == '#' || eq == std::string_view::npos)
            continue;
        // The split is at the first '='; a key given twice keeps the value of its last line, since
        // the map entry is overwritten.
        found[std::string(Trim(line.substr(0, eq)))] = std::string(Trim(line.substr(eq + 1)));
    }
    std::vector<double> values;
    // Keys are checked in the order given, so the first missing or bad one is the fault returned,
    // and the values come back in that order for the readers to unpack by position.
    for (std::string_view key : keys) {
        const auto it = found.find(key);
        if (it == found.end())
            return Fault{Fault::Kind::ParamMissing, 0, std::string(key)};
        const core::NumberInput n = core::ReadNumberInput(it->second);
        // Only a value that ReadNumberInput reads as Whole and that is finite is taken; any other
        // kind is reported as not a number.
        if (n.kind != core::NumberKind::Whole || !std::isfinite(n.value))
            return Fault{Fault::Kind::ParamNotNumber, 0, std::string(key)};
        values.push_back(n.value);
    }
    return values;
}

} // namespace

std::string MessageOf(const Fault &fault) {
    switch (fault.kind) {
    case Fault::Kind::TooFewPoints:
        // needed is 2 from the plane fit and 3 from the space fit.
        return "参与解算的公共点不足 " + std::to_string(fault.needed) + " 个，无法求转换参数";
    case Fault::Kind::PointsCoincide:
        return "公共点重合在一处，无法求转换参数";
    case Fault::Kind::PointsInLine:
        return "公共点都在一条直线上，图形太弱，无法可靠地求转换参数，请换用不共线的公共点";
    case Fault::Kind::NotConverged:
        return "七参数迭代不收敛，请检查公共点坐标";
    case Fault::Kind::NotFinite:
        return "数值超出计算范围，请检查坐标";
    case Fault::Kind::ParamMissing:
        return "参数文件中缺少“" + fault.key + "”";
    case Fault::Kind::ParamNotNumber:
        return "参数文件中“" + fault.key + "”的值不是数字";
    }
    return {};
}

// ------------------------------------------------------------------- plane, four parameters

std::array<double, 2> ApplyPlane4(const Plane4 &p, double x, double y) {
    const double t = p.rotationSec / kSecondsPerRadian;
    // Seconds become radians and ppm a factor: scalePpm 2.5 gives k = 1.0000025. The point is
    // rotated counter-clockwise from x towards y, scaled, then shifted.
    const double k = 1 + p.scalePpm * 1e-6;
    const double c = std::cos(t), s = std::sin(t);
    return {p.dx + k * (x * c - y * s), p.dy + k * (x * s + y * c)};
}

Outcome<PlaneFit> FitPlane4(const std::vector<PlanePair> &points, const std::vector<bool> &useIn) {
    const std::vector<bool> use = AllUsed(points.size(), useIn);
    const int n = CountUsed(use);
    // Two points give four equations for the four unknowns, an exact fit with no redundancy.
    if (n < 2)
        return Fault{Fault::Kind::TooFewPoints, 2};
    std::vector<Eigen::Vector2d> from, to;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!use[i])
            continue;
        const PlanePair &q = points[i];
        // Only switched-on points are checked here; a left-out point is never tested.
        if (!core::AllFinite({q.x1, q.y1, q.x2, q.y2}))
            return Fault{Fault::Kind::NotFinite};
        from.emplace_back(q.x1, q.y1);
        to.emplace_back(q.x2, q.y2);
    }
    // Both systems are tested, since coincident or collinear points in either leave the rotation
    // and scale undetermined.
    if (auto f = Geometry<2>(from))
        return *f;
    if (auto f = Geometry<2>(to))
        return *f;
    Eigen::Vector2d c1 = Eigen::Vector2d::Zero(), c2 = Eigen::Vector2d::Zero();
    // Indices 0 to n - 1 walk from and to, which hold only the switched-on points in their
    // original order.
    for (int i = 0; i < n; ++i) {
        c1 += from[i];
        c2 += to[i];
    }
    c1 /= n;
    c2 /= n;
    // Unknowns: shift of the reduced points, a = (1 + m) cos t, b = (1 + m) sin t.
    Eigen::MatrixXd A(2 * n, 4);
    Eigen::VectorXd l(2 * n);
    // Each point adds two rows, w.x = sx + a u.x - b u.y and w.y = sy + b u.x + a u.y, linear in
    // the four unknowns.
    for (int i = 0; i < n; ++i) {
        const Eigen::Vector2d u = from[i] - c1, w = to[i] - c2;
        A.row(2 * i) << 1, 0, u.x(), -u.y();
        A.row(2 * i + 1) << 0, 1, u.y(), u.x();
        l(2 * i) = w.x();
        l(2 * i + 1) = w.y();
    }
    // Column-pivoting QR solves the overdetermined system in the least-squares sense without
    // forming the normal equations.
    const Eigen::Vector4d p = A.colPivHouseholderQr().solve(l);
    const double a = p(2), b = p(3);
    PlaneFit fit;
    // The angle is atan2(b, a) and the scale factor the length of (a, b): a = 1.00001, b = 0 gives
    // rotation 0 and scale 10 ppm.
    fit.params.rotationSec = std::atan2(b, a) * kSecondsPerRadian;
    fit.params.scalePpm = (std::hypot(a, b) - 1) * 1e6;
    // Back to the unreduced origin: from x2 - c2 = s + M (x1 - c1) follows dx = c2.x + sx - (a
    // c1.x - b c1.y), and dy likewise.
    fit.params.dx = c2.x() + p(0) - (a * c1.x() - b * c1.y());
    fit.params.dy = c2.y() + p(1) - (b * c1.x() + a * c1.y());
    if (!core::AllFinite(
            {fit.params.dx, fit.params.dy, fit.params.rotationSec, fit.params.scalePpm}))
        return Fault{Fault::Kind::NotFinite};
    // Residuals are taken for every point so that left-out ones can be judged against the fit, but
    // only switched-on points add to v'v.
    double vv = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PlanePair &q = points[i];
        const auto f = ApplyPlane4(fit.params, q.x1, q.y1);
        fit.residuals.push_back({f[0] - q.x2, f[1] - q.y2});
        if (use[i])
            vv += fit.residuals.back()[0] * fit.residuals.back()[0] +
                  fit.residuals.back()[1] * fit.residuals.back()[1];
    }
    fit.used = n;
    fit.redundancy = 2 * n - 4;
    // With 2n equations for four unknowns, three points give redundancy 2; two points give 0, and
    // rms is NaN instead of a division by zero.
    fit.rms = fit.redundancy > 0 ? std::sqrt(vv / fit.redundancy)
                                 : std::numeric_limits<double>::quiet_NaN();
    return fit;
}

// --------------------------------------------------------------- space, seven parameters

namespace {

// R X for the coordinate-frame small-angle matrix, rotations in radians.
Eigen::Vector3d Rotate(const Eigen::Vector3d &r, const Eigen::Vector3d &X) {
    // The rotation to first order, cos taken as 1 and sin as the angle, matching R in the header:
    // rz alone gives (x + rz y, -rz x + y, z).
    return {X.x() + r.z() * X.y() - r.y() * X.z(), -r.z() * X.x() + X.y() + r.x() * X.z(),
            r.y() * X.x() - r.x() * X.y() + X.z()};
}

} // namespace

std::array<double, 3> ApplyBursa7(const Bursa7 &p, const std::array<double, 3> &X) {
    const Eigen::Vector3d r(p.rxSec / kSecondsPerRadian, p.rySec / kSecondsPerRadian,
                            p.rzSec / kSecondsPerRadian);
    const double k = 1 + p.scalePpm * 1e-6;
    const Eigen::Vector3d R = Rotate(r, Eigen::Vector3d(X[0], X[1], X[2]));
    return {p.tx + k * R.x(), p.ty + k * R.y(), p.tz + k * R.z()};
}

Outcome<SpaceFit> FitBursa7(const std::vector<SpacePair> &points, const std::vector<bool> &useIn) {
    const std::vector<bool> use = AllUsed(points.size(), useIn);
    const int n = CountUsed(use);
    // Three points give nine equations for the seven unknowns.
    if (n < 3)
        return Fault{Fault::Kind::TooFewPoints, 3};
    std::vector<Eigen::Vector3d> from, to;
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!use[i])
            continue;
        const SpacePair &q = points[i];
        if (!core::AllFinite(q.p1) || !core::AllFinite(q.p2))
            return Fault{Fault::Kind::NotFinite};
        from.emplace_back(q.p1[0], q.p1[1], q.p1[2]);
        to.emplace_back(q.p2[0], q.p2[1], q.p2[2]);
    }
    if (auto f = Geometry<3>(from))
        return *f;
    if (auto f = Geometry<3>(to))
        return *f;
    Eigen::Vector3d c1 = Eigen::Vector3d::Zero(), c2 = Eigen::Vector3d::Zero();
    for (int i = 0; i < n; ++i) {
        c1 += from[i];
        c2 += to[i];
    }
    c1 /= n;
    c2 /= n;

    // Unknowns: shift of the reduced points t, scale m, rotations r (radians). The model is
    // linear but for the products (1 + m) r, so Gauss-Newton from zero settles in a few steps.
    Eigen::Vector3d t = Eigen::Vector3d::Zero(), r = Eigen::Vector3d::Zero();
    double m = 0;
    // 1e-6 seconds of arc in radians, about 4.8e-12.
    const double settled = 1e-6 / kSecondsPerRadian;
    int iterations = 0;
    bool converged = false;
    // The cap of 30 steps turns a fit that keeps moving into NotConverged instead of an endless
    // loop.
    while (!converged && iterations < 30) {
        ++iterations;
        Eigen::MatrixXd J(3 * n, 7);
        Eigen::VectorXd f(3 * n);
        for (int i = 0; i < n; ++i) {
            const Eigen::Vector3d u = from[i] - c1;
            const Eigen::Vector3d Ru = Rotate(r, u);
            // f is the misfit of each reduced point at the current estimate; J holds its
            // derivatives: identity for the shift, R u for the scale, and (1 + m) times the
            // derivative of R u for each rotation.
            f.segment<3>(3 * i) = t + (1 + m) * Ru - (to[i] - c2);
            J.block<3, 3>(3 * i, 0).setIdentity();
            J.block<3, 1>(3 * i, 3) = Ru;
            const double k = 1 + m;
            // From Rotate, the derivative of R u by rx is (0, u.z, -u.y), by ry (-u.z, 0, u.x) and
            // by rz (u.y, -u.x, 0).
            J.block<3, 1>(3 * i, 4) = k * Eigen::Vector3d(0, u.z(), -u.y());
            J.block<3, 1>(3 * i, 5) = k * Eigen::Vector3d(-u.z(), 0, u.x());
            J.block<3, 1>(3 * i, 6) = k * Eigen::Vector3d(u.y(), -u.x(), 0);
        }
        // Solving J d = -f in the least-squares sense gives the Gauss-Newton step; a non-finite
        // step means values overflowed.
        const Eigen::VectorXd d = J.colPivHouseholderQr().solve(-f);
        if (!d.allFinite())
            return Fault{Fault::Kind::NotFinite};
        t += d.segment<3>(0);
        m += d(3);
        r += d.segment<3>(4);
        // Only the rotation steps decide convergence; the shift and scale steps are not tested.
        converged = d.segment<3>(4).cwiseAbs().maxCoeff() < settled;
    }
    if (!converged)
        return Fault{Fault::Kind::NotConverged};

    SpaceFit fit;
    // From X2 - c2 = t + (1 + m) R (X1 - c1) and R being linear, T = c2 + t - (1 + m) R c1.
    const Eigen::Vector3d T = c2 + t - (1 + m) * Rotate(r, c1);
    fit.params = {T.x(),
                  T.y(),
                  T.z(),
                  r.x() * kSecondsPerRadian,
                  r.y() * kSecondsPerRadian,
                  r.z() * kSecondsPerRadian,
                  m * 1e6};
    if (!core::AllFinite({T.x(), T.y(), T.z(), m}))
        return Fault{Fault::Kind::NotFinite};
    double vv = 0;
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Each residual uses the rounded-to-seconds parameters through ApplyBursa7, the same path
        // a user of the saved parameters takes.
        const auto g = ApplyBursa7(fit.params, points[i].p1);
        const std::array<double, 3> v{g[0] - points[i].p2[0], g[1] - points[i].p2[1],
                                      g[2] - points[i].p2[2]};
        fit.residuals.push_back(v);
        if (use[i])
            vv += v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
    }
    fit.used = n;
    // At least three points make the redundancy at least 2, so this division is never by zero.
    fit.redundancy = 3 * n - 7;
    fit.rms = std::sqrt(vv / fit.redundancy);
    fit.iterations = iterations;
    return fit;
}

// ----------------------------------------------------------------------- parameter files

namespace {

// One key=value line per entry in the order given, then rms only when finite, so a fit without
// redundancy writes no rms line.
std::string Lines(std::initializer_list<std::pair<const char *, double>> values, double rms) {
    std::string text;
    for (const auto &[key, value] : values)
        text += std::string(key) + "=" + Number17(value) + "\n";
    if (std::isfinite(rms))
        text += "rms=" + Number17(rms) + "\n";
    return text;
}

} // namespace

// These keys must match those ReadPlane4 asks for, so that a written file reads back.
std::string ParamsText(const Plane4 &p, double rms) {
    return Lines(
        {{"dx", p.dx}, {"dy", p.dy}, {"rotation_sec", p.rotationSec}, {"scale_ppm", p.scalePpm}},
        rms);
}

// rx, ry and rz are written in seconds of arc, as the fields hold them.
std::string ParamsText(const Bursa7 &p, double rms) {
    return Lines({{"tx", p.tx},
                  {"ty", p.ty},
                  {"tz", p.tz},
                  {"rx", p.rxSec},
                  {"ry", p.rySec},
                  {"rz", p.rzSec},
                  {"scale_ppm", p.scalePpm}},
                 rms);
}

Outcome<Plane4> ReadPlane4(std::string_view text) {
    // The key order matches Plane4's fields dx, dy, rotationSec, scalePpm, which the positional
    // construction below relies on.
    const auto values = ReadKeys(text, {"dx", "dy", "rotation_sec", "scale_ppm"});
    // A fault from ReadKeys passes on unchanged, keeping the key that failed.
    if (const Fault *f = core::FaultOf(values))
        return *f;
    const auto &v = *core::ResultOf(values);
    return Plane4{v[0], v[1], v[2], v[3]};
}

Outcome<Bursa7> ReadBursa7(std::string_view text) {
    // The key order matches Bursa7's fields for the positional construction below.
    const auto values = ReadKeys(text, {"tx", "ty", "tz", "rx", "ry", "rz", "scale_ppm"});
    if (const Fault *f = core::FaultOf(values))
        return *f;
    const auto &v = *core::ResultOf(values);
    return Bursa7{v[0], v[1], v[2], v[3], v[4], v[5], v[6]};
}

} // namespace helmert_calc
