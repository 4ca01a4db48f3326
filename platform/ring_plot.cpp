// ring_plot: the fitted ring with its points and enlarged radial residuals.
#include "platform/ring_plot.h"

#include "platform/plot_frame.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace platform {

namespace {

// A plain 3-vector in metres. Minus turns two surveyed points into one. The cross, dot, length and
// unit helpers below do all the plane geometry on it.
struct Vec {
    double x = 0, y = 0, z = 0;
};
Vec Minus(const tunnel::Point3 &a, const tunnel::Point3 &b) {
    return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
}
Vec Cross(const Vec &a, const Vec &b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Dot(const Vec &a, const Vec &b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double Norm(const Vec &a) { return std::sqrt(Dot(a, a)); }
// A zero, NaN or infinite length gives nullopt, so callers can tell degenerate input from a
// direction. The test `!(n > 0)` is false-safe for NaN, which fails every comparison.
std::optional<Vec> Unit(const Vec &a) {
    const double n = Norm(a);
    if (!(n > 0) || !std::isfinite(n))
        return std::nullopt;
    return Vec{a.x / n, a.y / n, a.z / n};
}

// The normal of the plane the points span: the largest cross product of two differences from
// the first point, so that any three points that are not on one line give it.
std::optional<Vec> Normal(const std::vector<tunnel::Point3> &pts) {
    // If every cross product has length 0 (fewer than three points, or all on one line), best
    // stays the zero vector and Unit turns it into nullopt.
    Vec best;
    double size = 0;
    // Each pair i < j is tried, so the cost grows with the square of the point count. The strict
    // comparison keeps the first of equally long products. The normal's sign depends on the point
    // order.
    for (std::size_t i = 1; i < pts.size(); ++i)
        for (std::size_t j = i + 1; j < pts.size(); ++j) {
            const Vec c = Cross(Minus(pts[i], pts[0]), Minus(pts[j], pts[0]));
            if (Norm(c) > size) {
                size = Norm(c);
                best = c;
            }
        }
    return Unit(best);
}

} // namespace

// Metres times 10000 gives tenths of a millimetre. For example, 0.00123 m gives 12.3, which rounds
// to 12 and writes "+1.2"; a negative value carries its own minus from QString::number.
QString ResidualText(double metres) {
    // Rounded first, so that a residual below 0.05 mm reads 0.0, never -0.0.
    const double tenths = std::round(metres * 10000);
    if (tenths == 0)
        return QStringLiteral("0.0");
    return (tenths > 0 ? QStringLiteral("+") : QString()) + QString::number(tenths / 10, 'f', 1);
}

RingPlotData RingPlotFrom(const QString &title, const std::vector<tunnel::Point3> &points,
                          const tunnel::RingFit &centre) {
    RingPlotData data;
    data.title = title;
    // A radius that is NaN, zero, negative or infinite, or an empty point list, returns data
    // holding only the title, with fitted left false.
    if (!std::isfinite(centre.R) || !(centre.R > 0) || points.empty())
        return data;
    const std::optional<Vec> n = Normal(points);
    if (!n)
        return data;
    // Across: level within the plane; for a level ring (normal straight up) north.
    std::optional<Vec> u = Unit(Cross(Vec{0, 0, 1}, *n));
    if (!u || Norm(Cross(Vec{0, 0, 1}, *n)) < 1e-9)
        u = Vec{1, 0, 0};
    // v completes the in-plane basis. It is turned to have a non-negative z, and when z is exactly
    // 0 a non-negative x decides instead.
    Vec v = Cross(*n, *u);
    if (v.z < 0 || (v.z == 0 && v.x < 0))
        v = {-v.x, -v.y, -v.z};
    const tunnel::Point3 c{centre.Xc, centre.Yc, centre.Zc};
    double largest = 0;
    int index = 0;
    for (const tunnel::Point3 &q : points) {
        // The offset is taken from the given centre, not from a centre found here. Projecting onto
        // u and v drops any part of a point's offset lying off the plane.
        const Vec d = Minus(q, c);
        RingPoint r;
        // Labels are 1-based positions in the input order.
        r.label = QString::number(++index);
        r.u = Dot(d, *u);
        r.v = Dot(d, v);
        // Residual is the in-plane distance minus R. For example, u = 3.0 and v = 4.0 with R =
        // 4.998 gives 0.002 m, written "+2.0".
        r.residual = std::hypot(r.u, r.v) - centre.R;
        // A non-finite residual, such as from a NaN coordinate, abandons the fit. The points
        // pushed so far stay in data, but fitted remains false.
        if (!std::isfinite(r.residual))
            return data;
        largest = std::max(largest, std::fabs(r.residual));
        data.points.push_back(r);
    }
    data.fitted = true;
    data.R = centre.R;
    // When every residual is exactly 0, exaggeration stays at its default of 1.
    if (largest > 0) {
        // The largest factor of 1, 2, 5 × 10^k that keeps the largest residual at a fifth of R.
        const double wanted = 0.2 * centre.R / largest;
        double k = 1;
        while (k * 10 <= wanted)
            k *= 10;
        for (const double m : {5.0, 2.0})
            if (k * m <= wanted) {
                k *= m;
                break;
            }
        // When residuals already exceed a fifth of R, wanted is below 1 and k stays 1, so the
        // residuals are never drawn shrunk.
        data.exaggeration = std::max(1.0, k);
    }
    return data;
}

RingPlotData SixPointRingPlot(const QString &title, const std::vector<tunnel::Point3> &points) {
    // Fewer than six points gives an unfitted plot that keeps only the title.
    if (points.size() < 6)
        return RingPlotFrom(title, {}, {});
    const tunnel::RingResult a = tunnel::RingCentre3(points[0], points[2], points[4]);
    const tunnel::RingResult b = tunnel::RingCentre3(points[1], points[3], points[5]);
    tunnel::RingFit centre;
    // With both rings available, the centre and radius are the componentwise mean of the two fits.
    if (a.fit && b.fit)
        centre = {(a.fit->Xc + b.fit->Xc) / 2, (a.fit->Yc + b.fit->Yc) / 2,
                  (a.fit->Zc + b.fit->Zc) / 2, (a.fit->R + b.fit->R) / 2};
    else if (a.fit || b.fit)
        centre = a.fit ? *a.fit : *b.fit;
    else
        return RingPlotFrom(title, {}, {});
    return RingPlotFrom(title, points, centre);
}

void DrawRing(QPainter &p, const QRectF &area, const RingPlotData &data) {
    using namespace plot;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double px = Px(p);
    Range span;
    // The frame spans ±1.3 R about the centre on both axes. An unfitted plot uses ±1 so that the
    // frame and its note can still be drawn.
    const double reach = data.fitted ? data.R * 1.3 : 1;
    span.Add(-reach);
    span.Add(reach);
    const Frame frame(p, area, data.title, {span, QStringLiteral("横向（米）"), {}},
                      {span, QStringLiteral("竖向（米）"), {}}, true);
    if (!data.fitted) {
        frame.Note(QStringLiteral("（点位不足或共线，无法拟合圆）"));
        p.restore();
        return;
    }
    // The centre of the ring is the origin of u and v.
    const QPointF o = frame.At(0, 0);
    // The radius is scaled with the X axis scale alone and used for both axes of the ellipse.
    const double rr = data.R * frame.ScaleX();
    p.setPen(QPen(Qt::darkBlue, 1.5 * px));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(o, rr, rr);
    p.setPen(QPen(Qt::darkBlue, px));
    p.drawLine(o + QPointF(-6 * px, 0), o + QPointF(6 * px, 0));
    p.drawLine(o + QPointF(0, -6 * px), o + QPointF(0, 6 * px));
    std::vector<QPointF> drawn;
    // There are 72 samples at 5° steps. Together with each drawn point, they are the positions
    // handed to DrawLegendBox.
    for (int k = 0; k < 72; ++k) // the circle, for the legend to keep off
        drawn.push_back(
            frame.At(data.R * std::cos(k * 5 * M_PI / 180), data.R * std::sin(k * 5 * M_PI / 180)));
    struct Label {
        QPointF at, out;
        QString text;
    };
    std::vector<Label> labels;
    for (const RingPoint &q : data.points) {
        const double d = std::hypot(q.u, q.v);
        // This is the unit direction from the centre. A point exactly at the centre gets the
        // direction (1, 0).
        const double cu = d > 0 ? q.u / d : 1, cv = d > 0 ? q.v / d : 0;
        // This is the enlarged radius. For example, R = 5, residual 0.003 and exaggeration 200
        // give r = 5.6, so the red stroke runs from the ring at 5 m out to 5.6 m. The dot is not
        // drawn at the point's true position.
        const double r = data.R + q.residual * data.exaggeration;
        const QPointF onRing = frame.At(cu * data.R, cv * data.R);
        const QPointF at = frame.At(cu * r, cv * r);
        p.setPen(QPen(Qt::red, 2 * px));
        p.drawLine(onRing, at);
        p.setPen(QPen(Qt::black, px));
        p.setBrush(Qt::red);
        p.drawEllipse(at, 3.5 * px, 3.5 * px);
        drawn.push_back(at);
        // The outward direction is given in screen terms. v is negated because screen y grows
        // downward.
        labels.push_back({at, QPointF(cu, -cv),
                          QStringLiteral("%1：%2 毫米").arg(q.label, ResidualText(q.residual))});
    }
    const QRectF note =
        frame.Note(QStringLiteral("径向残差放大 %1 倍").arg(data.exaggeration, 0, 'g', 12));
    const QRectF legend =
        DrawLegendBox(p, frame.Inner(),
                      {{QPen(Qt::darkBlue, 1.5 * px), Qt::NoBrush,
                        QStringLiteral("拟合圆 R = %1 米").arg(data.R, 0, 'f', 3)},
                       {QPen(Qt::red, 2 * px), Qt::NoBrush, QStringLiteral("实测点与径向残差")}},
                      drawn);
    // Each point's name and residual outside the ring, away from the centre.
    UseFont(p, 9);
    const QFontMetricsF fm(p.font(), p.device());
    p.setPen(Qt::black);
    // Labels must avoid the note, the legend and every label already placed.
    std::vector<QRectF> taken = {note, legend};
    for (const Label &l : labels) {
        const QSizeF size(fm.horizontalAdvance(l.text) + 2 * px, fm.height());
        // The anchor lies 8 px beyond the dot along the outward direction.
        const QPointF edge = l.at + l.out * (8 * px);
        // The side of the box nearest the point faces it.
        const QPointF topLeft(edge.x() - size.width() * (1 - l.out.x()) / 2,
                              edge.y() - size.height() * (1 - l.out.y()) / 2);
        QRectF box(topLeft, size);
        for (const QRectF &t : taken) // a neighbour's text in the way: move along the ring
            if (box.intersects(t))
                box.translate(0, l.out.y() >= 0 ? t.bottom() - box.top() : t.top() - box.bottom());
        taken.push_back(box);
        // A translucent white backing keeps the text readable over the ring and the red strokes.
        p.fillRect(box, QColor(255, 255, 255, 200));
        p.drawText(box, Qt::AlignCenter, l.text);
    }
    // This restore pairs with the save at the top, undoing the antialiasing, pens and font set
    // here.
    p.restore();
}

} // namespace platform
