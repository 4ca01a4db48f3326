// deviation_plot: deviations along chainage with the tolerance band.
#include "platform/deviation_plot.h"

#include "platform/plot_frame.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The panel of one kind of deviation (`value`): every series in its colour (the second
// dashed), points beyond the tolerance filled red.
void DrawPanel(QPainter &p, const QRectF &area, const QString &title, const QString &kind,
               const DeviationData &data, double DeviationPoint::*value,
               const std::vector<QColor> &colours) {
    using namespace plot;
    // Pen widths and marker radii below are multiples of px.
    const double px = Px(p);
    Range chainages, values;
    // First pass, over every series. Only finite values count towards the ranges. The value range
    // takes magnitudes because the y axis is symmetric about zero.
    for (const DeviationSeries &series : data.series)
        for (const DeviationPoint &q : series.points)
            if (std::isfinite(q.*value)) {
                chainages.Add(q.chainage);
                values.Add(std::fabs(q.*value));
            }
    // A non-finite tolerance becomes 0, so every nonzero deviation counts as beyond it. A negative
    // tolerance is taken by its magnitude.
    const double tol = std::isfinite(data.toleranceMm) ? std::fabs(data.toleranceMm) : 0;
    // Half the y axis height is the largest of 1.15 times the biggest magnitude, 1.5 times the
    // tolerance, and 1 mm. For example, a largest deviation of 40 mm with a 50 mm tolerance gives
    // max(46, 75, 1) = 75, so the band fills two thirds of the panel.
    const double top = std::max({values.empty ? 0.0 : values.hi * 1.15, tol * 1.5, 1.0});
    Axis x{chainages.Padded(0.03, 1), QStringLiteral("里程"), {}};
    // The tick labels depend on the padded span, so they are set after the range.
    x.label = ChainageTicks(x.range.hi - x.range.lo);
    const Axis y{{-top, top, false}, QStringLiteral("偏差（毫米）"), {}};
    const Frame frame(p, area, title, x, y);
    p.save();
    // Lines and markers beyond the axis ranges stop at the inner frame. The clip is restored
    // before the legend is drawn.
    p.setClipRect(frame.Inner());
    // The band first, so that the points stay on top of it.
    const QPointF a = frame.At(frame.X().lo, tol), b = frame.At(frame.X().hi, -tol);
    p.fillRect(QRectF(a, b).normalized(), QColor(220, 240, 220));
    p.setPen(QPen(Qt::red, px, Qt::DashLine));
    for (const double t : {tol, -tol})
        p.drawLine(frame.At(frame.X().lo, t), frame.At(frame.X().hi, t));
    p.setPen(QPen(Qt::gray, px));
    p.drawLine(frame.At(frame.X().lo, 0), frame.At(frame.X().hi, 0));
    std::vector<QPointF> drawn, beyondLimit;
    std::vector<LegendEntry> legend;
    int over = 0;
    for (std::size_t k = 0; k < data.series.size(); ++k) {
        const std::vector<DeviationPoint> &points = data.series[k].points;
        // Colours cycle through those given, and odd-numbered series are dashed.
        const QColor colour = colours[k % colours.size()];
        const QPen pen(colour, 1.5 * px, k % 2 ? Qt::DashLine : Qt::SolidLine);
        QPainterPath line;
        bool started = false;
        for (const DeviationPoint &q : points) {
            const double v = q.*value;
            // A non-finite point is skipped without breaking the path, so the line joins the
            // finite points on either side of it.
            if (!std::isfinite(v))
                continue;
            const QPointF at = frame.At(q.chainage, v);
            started ? line.lineTo(at) : line.moveTo(at);
            started = true;
        }
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawPath(line);
        // At most a few thousand markers: beyond that they merge into the line anyway.
        const std::size_t every = std::max<std::size_t>(1, points.size() / 3000);
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double v = points[i].*value;
            if (!std::isfinite(v))
                continue;
            const bool beyond = std::fabs(v) > tol;
            over += beyond ? 1 : 0;
            if (!beyond && i % every != 0)
                continue;
            p.setPen(QPen(beyond ? Qt::red : colour, px));
            p.setBrush(beyond ? QBrush(Qt::red) : QBrush(Qt::white));
            const double r = (beyond ? 3.5 : 2.5) * px;
            // drawn holds every marker centre and beyondLimit those over the limit, so the legend
            // box can be placed away from them.
            drawn.push_back(frame.At(points[i].chainage, v));
            if (beyond)
                beyondLimit.push_back(drawn.back());
            p.drawEllipse(drawn.back(), r, r);
        }
        legend.push_back({pen, Qt::NoBrush, data.series[k].name + kind});
    }
    p.restore();
    legend.push_back({QPen(Qt::red, px, Qt::DashLine), QColor(220, 240, 220),
                      QStringLiteral("限差 ±%1 毫米").arg(tol)});
    // The over-limit entry appears only when some point exceeds the tolerance. Its marker is drawn
    // at the same 3.5 px radius as the points.
    if (over > 0)
        legend.push_back(
            {QPen(Qt::red, px), QBrush(Qt::red), QStringLiteral("超限 %1 点").arg(over),
             [px](QPainter &pp, const QPointF &c) { pp.drawEllipse(c, 3.5 * px, 3.5 * px); }});
    // The points over the limit are what the chart is read for: the legend stays off them, and
    // any it cannot leave clear are drawn again over it.
    const QRectF legendBox = DrawLegendBox(p, frame.Inner(), legend, drawn, beyondLimit);
    p.save();
    p.setPen(QPen(Qt::red, px));
    p.setBrush(QBrush(Qt::red));
    for (const QPointF &at : beyondLimit)
        if (legendBox.adjusted(-4 * px, -4 * px, 4 * px, 4 * px).contains(at))
            p.drawEllipse(at, 3.5 * px, 3.5 * px);
    p.restore();
    // Even with no finite values, the frame, band and zero line are still drawn, and the note is
    // added to them.
    if (values.empty)
        frame.Note(QStringLiteral("（无偏差数据）"));
}

} // namespace

void DrawDeviations(QPainter &painter, const QRectF &area, const DeviationData &data) {
    // The antialiasing hint is saved and restored so that it does not leak to the caller's
    // painter.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The area is split into two panels of equal height, horizontal above vertical. Each panel has
    // its own two colours.
    const double half = area.height() / 2;
    DrawPanel(painter, QRectF(area.left(), area.top(), area.width(), half),
              data.title + QStringLiteral(" 水平偏差（右为正）"), QStringLiteral("水平偏差"), data,
              &DeviationPoint::horizontal, {Qt::darkBlue, QColor(200, 110, 0)});
    DrawPanel(painter, QRectF(area.left(), area.top() + half, area.width(), half),
              data.title + QStringLiteral(" 竖向偏差（上为正）"), QStringLiteral("竖向偏差"), data,
              &DeviationPoint::vertical, {Qt::darkGreen, QColor(140, 60, 160)});
    painter.restore();
}

} // namespace platform
