// ring_plot: a fitted ring in its own plane with the surveyed points and their radial residuals,
// the residuals enlarged by a factor the plot states, so that millimetres show on a ring of
// metres (portal rings, ring sections).
#pragma once

#include "tunnel/ring_fit.h"

#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform {

struct RingPoint {
    QString label;
    double u = 0, v = 0; // m from the centre in the ring's plane: across (u) and up (v)
    double residual = 0; // m, distance from the centre minus R
};

struct RingPlotData {
    QString title;
    bool fitted = false; // false: no ring could be fitted, nothing but the title is drawn
    double R = 0;        // m
    std::vector<RingPoint> points;
    double exaggeration = 1; // the residuals are drawn this many times their size
};

// The ring of centre `centre` and radius centre.R in the plane through the points, with
// `points` placed in that plane: u runs level across the ring, v upwards within the plane (for
// a ring that lies level, u runs north). The exaggeration is 1, 2 or 5 times a power of ten, so
// that the largest residual draws as about a fifth of the radius (1 when all are nil).
RingPlotData RingPlotFrom(const QString &title, const std::vector<tunnel::Point3> &points,
                          const tunnel::RingFit &centre);

// The mean of the rings through points 1, 3, 5 and 2, 4, 6 of a six-point survey (the figures
// a portal or ring-section report gives), or the one of them that exists; not fitted when
// neither does.
RingPlotData SixPointRingPlot(const QString &title, const std::vector<tunnel::Point3> &points);

// A residual as the plot writes it: millimetres to 0.1, signed, "0.0" for nil.
QString ResidualText(double metres);

void DrawRing(QPainter &painter, const QRectF &area, const RingPlotData &data);

} // namespace platform
