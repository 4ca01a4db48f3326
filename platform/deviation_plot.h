// deviation_plot: horizontal and vertical deviations from the design axis along chainage, each
// in its own panel with the tolerance band, points beyond it in red (shield guidance, rings).
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform {

struct DeviationPoint {
    double chainage = 0;   // m, as read
    double horizontal = 0; // mm, right of the axis positive; NaN where there is none
    double vertical = 0;   // mm, above the design positive; NaN where there is none
};

// One line of the chart: a shield's heads, its tails, the rings.
struct DeviationSeries {
    QString name;
    std::vector<DeviationPoint> points; // in the order given
};

struct DeviationData {
    QString title;
    double toleranceMm = 50;
    std::vector<DeviationSeries> series;
};

void DrawDeviations(QPainter &painter, const QRectF &area, const DeviationData &data);

} // namespace platform
