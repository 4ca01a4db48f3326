// network_plot: the sketch of a levelling network: known points as triangles, unknown points as
// circles, observations as lines, the runs of a closure over its limit in red. Levelling has no
// plane coordinates, so the points are laid out schematically by a force-directed layout from a
// fixed start: the same network gives the same picture every time.
#pragma once

#include "levelling/level_precision.h"
#include "levelling/shui_calc.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform {

struct NetworkPlotData {
    struct Point {
        QString name;
        bool known = false;
        QPointF at; // in the unit square, from the layout
    };
    struct Run {
        int from = 0, to = 0; // indexes into points
        bool over = false;    // in a closure over its limit
    };
    std::vector<Point> points;
    std::vector<Run> runs; // one per pair of points, however often it was observed
    int networkPoints = 0; // points of the whole network (more than drawn when capped)
    int overClosures = 0;  // closures over their limit
};

// Networks beyond this many points are drawn with their first points only: the layout grows
// with the square of the points, and a sketch of thousands of points is no longer legible.
inline constexpr int kMaxSketchPoints = 400;

// The sketch of `net` (points 1..PointCount, observations 1..ObsCount), its first `maxPoints`
// points drawn; the runs of every closure of `closures` that is over its limit in red.
NetworkPlotData NetworkPlotFrom(const shui_calc::LevellingNetwork &net,
                                const std::vector<level_precision::Closure> &closures,
                                int maxPoints = kMaxSketchPoints);

void DrawNetwork(QPainter &painter, const QRectF &area, const NetworkPlotData &data);

// Where DrawNetwork puts the centre of point `index` of `data` when it paints `area`.
QPointF NetworkPointPosition(QPainter &painter, const QRectF &area, const NetworkPlotData &data,
                             std::size_t index);

} // namespace platform
