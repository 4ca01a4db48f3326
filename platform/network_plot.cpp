// network_plot: the schematic sketch of a levelling network.
#include "platform/network_plot.h"

#include "platform/bridge.h"
#include "platform/plot_frame.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace platform {

namespace {

// Fruchterman–Reingold from points on a sunflower spiral in point order. Nothing random and the
// same order of operations every time, so the same network gives the same layout.
std::vector<QPointF> Layout(int n, const std::vector<std::pair<int, int>> &edges) {
    std::vector<QPointF> at(static_cast<std::size_t>(n));
    const double golden = 2.399963229728653; // radians: the golden angle
    // Each point starts on a sunflower spiral: point i sits at radius sqrt((i+0.5)/n) and angle i
    // times the golden angle, which fills the unit disc evenly. With n = 4, point 0 is at radius
    // about 0.35 and point 3 at about 0.94.
    for (int i = 0; i < n; ++i) {
        const double r = std::sqrt((i + 0.5) / n);
        at[std::size_t(i)] = QPointF(r * std::cos(i * golden), r * std::sin(i * golden));
    }
    // With no point or only one there is nothing to push apart, so the start is the layout.
    if (n < 2)
        return at;
    // With 100 points, k = sqrt(4/100) = 0.2.
    const double k = std::sqrt(4.0 / n); // the ideal distance in a square of side 2
    const int rounds = 200;
    std::vector<QPointF> move(static_cast<std::size_t>(n));
    // Each round sums every point's move from the positions of the round before, then applies them
    // all together.
    for (int round = 0; round < rounds; ++round) {
        std::fill(move.begin(), move.end(), QPointF(0, 0));
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j) {
                QPointF d = at[std::size_t(i)] - at[std::size_t(j)];
                double dist = std::hypot(d.x(), d.y());
                // Two points at one place have no direction between them. The offset made from i
                // and j gives them one and keeps the division below from being by zero.
                if (dist < 1e-9) { // on top of each other: part them along a fixed direction
                    d = QPointF(1e-3 * (1 + i % 7), 1e-3 * (1 + j % 5));
                    dist = std::hypot(d.x(), d.y());
                }
                // Each pair repels by k²/dist along the line joining them: d has length dist, so
                // d·k²/dist² has length k²/dist. The two points get equal and opposite pushes.
                const QPointF push = d * (k * k / (dist * dist));
                move[std::size_t(i)] += push;
                move[std::size_t(j)] -= push;
            }
        // Each run pulls its two points together by dist²/k. Linked points therefore settle where
        // pull equals push, dist²/k = k²/dist, that is at distance k.
        for (const auto &[a, b] : edges) {
            const QPointF d = at[std::size_t(a)] - at[std::size_t(b)];
            const double dist = std::hypot(d.x(), d.y());
            const QPointF pull = d * (dist / k);
            move[std::size_t(a)] -= pull;
            move[std::size_t(b)] += pull;
        }
        // The step limit falls from 0.201 in the first round to 0.2·(1/200)+0.001 = 0.002 in the
        // last: early rounds untangle, late ones only settle.
        const double limit = 0.2 * (1.0 - double(round) / rounds) + 1e-3;
        for (int i = 0; i < n; ++i) {
            const QPointF m = move[std::size_t(i)];
            const double len = std::hypot(m.x(), m.y());
            // A point with no net force stays put. Otherwise it moves along its force by the
            // force's length, capped at the limit.
            if (len > 0)
                at[std::size_t(i)] += m * (std::min(len, limit) / len);
            // Kept in the square, so that an unconnected part does not drift off for ever.
            at[std::size_t(i)].setX(std::clamp(at[std::size_t(i)].x(), -1.0, 1.0));
            at[std::size_t(i)].setY(std::clamp(at[std::size_t(i)].y(), -1.0, 1.0));
        }
    }
    return at;
}

// Into the unit square, the longer side filling it, the shorter centred.
void Normalize(std::vector<QPointF> &at) {
    if (at.empty())
        return;
    // One scale, taken from the longer side of the bounding box, keeps the layout's shape.
    double x0 = at[0].x(), x1 = x0, y0 = at[0].y(), y1 = y0;
    for (const QPointF &q : at) {
        x0 = std::min(x0, q.x());
        x1 = std::max(x1, q.x());
        y0 = std::min(y0, q.y());
        y1 = std::max(y1, q.y());
    }
    // For example, an x spread of 1.6 and a y spread of 0.8 give x in 0..1 and y in 0.25..0.75. A
    // span of 0 (one point, or all in one place) puts every point at the centre.
    const double span = std::max(x1 - x0, y1 - y0);
    for (QPointF &q : at)
        q = span > 0 ? QPointF(0.5 + (q.x() - (x0 + x1) / 2) / span,
                               0.5 + (q.y() - (y0 + y1) / 2) / span)
                     : QPointF(0.5, 0.5);
}

void Triangle(QPainter &p, const QPointF &c, double r) {
    // An upward triangle centred on c, each corner r from the centre; 0.866 is cos 30°.
    const QPointF pts[3] = {c + QPointF(0, -r), c + QPointF(r * 0.866, r * 0.5),
                            c + QPointF(-r * 0.866, r * 0.5)};
    p.drawPolygon(pts, 3);
}

} // namespace

NetworkPlotData NetworkPlotFrom(const shui_calc::LevellingNetwork &net,
                                const std::vector<level_precision::Closure> &closures,
                                int maxPoints) {
    NetworkPlotData data;
    // Points are read from index 1, so index 0 of PointName is never read. PointCount is capped by
    // the names there are and never goes below 0.
    const int total = std::max(0, std::min(net.PointCount, int(net.PointName.size()) - 1));
    data.networkPoints = total;
    // Only the first maxPoints points are drawn; a negative maxPoints draws none.
    const int n = std::min(total, std::max(0, maxPoints));
    for (int k = 1; k <= n; ++k)
        data.points.push_back({ToBox(net.PointName[std::size_t(k)]), k <= net.KnownCount, {}});
    // Indexed by observation number. Each observation of a closure over its limit is marked;
    // numbers outside the vector are skipped.
    std::vector<bool> overObs(net.ObsFrom.size(), false);
    for (const level_precision::Closure &c : closures)
        if (c.Over()) {
            ++data.overClosures;
            for (const int j : c.observations)
                if (j > 0 && std::size_t(j) < overObs.size())
                    overObs[std::size_t(j)] = true;
        }
    // One run per pair of points; a pair observed both ways is over when either run is.
    std::map<std::pair<int, int>, std::size_t> runOf;
    // Observations are read from 1, as points are, and never past the shorter of ObsFrom and
    // ObsTo.
    const int obs = std::min(net.ObsCount, int(std::min(net.ObsFrom.size(), net.ObsTo.size())) - 1);
    for (int j = 1; j <= obs; ++j) {
        const int a = net.ObsFrom[std::size_t(j)], b = net.ObsTo[std::size_t(j)];
        // No run is made for an observation with a point number below 1, a point that is not
        // drawn, or the same point at both ends.
        if (a < 1 || b < 1 || a > n || b > n || a == b)
            continue;
        // The 0-based pair, smaller first: 3→5 and 5→3 both give (2,4) and share one run. emplace
        // keeps that run's first index.
        const std::pair<int, int> key(std::min(a, b) - 1, std::max(a, b) - 1);
        const auto [it, added] = runOf.emplace(key, data.runs.size());
        if (added)
            data.runs.push_back({key.first, key.second, false});
        data.runs[it->second].over = data.runs[it->second].over || overObs[std::size_t(j)];
    }
    std::vector<std::pair<int, int>> edges;
    for (const NetworkPlotData::Run &r : data.runs)
        edges.emplace_back(r.from, r.to);
    // One edge per run, so a pair observed many times pulls no harder than one observed once.
    std::vector<QPointF> at = Layout(n, edges);
    Normalize(at);
    for (int i = 0; i < n; ++i)
        data.points[std::size_t(i)].at = at[std::size_t(i)];
    return data;
}

namespace {

// The rectangle the unit square of the layout fills: inside the frame with room for the
// symbols and names at its edges, and no more than 1.6 times as long one way as the other, so
// that the layout keeps its shape near enough for its loops to read as loops.
QRectF LayoutRect(QPainter &p, const QRectF &box) {
    const double px = plot::Px(p);
    p.save();
    plot::UseFont(p, 9);
    const double lineH = QFontMetricsF(p.font(), p.device()).height();
    p.restore();
    // Leaves 30 px at each side, and one 9-point line plus 14 px at the top and bottom. The font
    // is set inside save/restore, so the caller's font is kept.
    const QRectF room = box.adjusted(30 * px, lineH + 14 * px, -30 * px, -(lineH + 14 * px));
    // A room of 800 by 300 gives w = min(800, 480) = 480 and h = min(300, 1280) = 300, centred in
    // the room.
    const double w = std::max(0.0, std::min(room.width(), 1.6 * room.height()));
    const double h = std::max(0.0, std::min(room.height(), 1.6 * room.width()));
    return QRectF(room.center().x() - w / 2, room.center().y() - h / 2, w, h);
}

QPointF Place(const QRectF &inner, const QPointF &u) {
    // Layout y grows upward and screen y downward, so y is measured up from the bottom.
    return QPointF(inner.left() + u.x() * inner.width(), inner.bottom() - u.y() * inner.height());
}

} // namespace

QPointF NetworkPointPosition(QPainter &painter, const QRectF &area, const NetworkPlotData &data,
                             std::size_t index) {
    // An index past the points gives (0,0).
    if (index >= data.points.size())
        return {};
    // Works out the frame with TitledBoxRect and the layout rectangle with LayoutRect, without
    // drawing.
    return Place(LayoutRect(painter, plot::TitledBoxRect(painter, area)), data.points[index].at);
}

void DrawNetwork(QPainter &p, const QRectF &area, const NetworkPlotData &data) {
    using namespace plot;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double px = Px(p);
    const QRectF box = TitledBox(p, area, QStringLiteral("水准网略图（示意布置，无比例）"));
    if (data.points.empty()) {
        DrawNote(p, box, QStringLiteral("（无网点）"));
        p.restore();
        return;
    }
    UseFont(p, 9);
    const QRectF inner = LayoutRect(p, box);
    auto place = [&](const QPointF &u) { return Place(inner, u); };
    // Smaller symbols above 150 points, the same count above which names are left off.
    const double r = (data.points.size() > 150 ? 3.0 : 5.0) * px;
    const QPen runPen(QColor(90, 90, 90), px);
    const QPen overPen(Qt::red, 2.5 * px);
    // Runs over the limit last, so that no plain run hides them.
    for (const bool over : {false, true}) {
        p.setPen(over ? overPen : runPen);
        for (const NetworkPlotData::Run &run : data.runs)
            if (run.over == over)
                p.drawLine(place(data.points[std::size_t(run.from)].at),
                           place(data.points[std::size_t(run.to)].at));
    }
    // drawn holds each point's screen centre, so drawn[i] is point i for the labels below,
    // followed by each run's midpoint. All of it is passed to DrawLegendBox.
    std::vector<QPointF> drawn;
    for (const NetworkPlotData::Point &q : data.points) {
        const QPointF c = place(q.at);
        drawn.push_back(c);
        if (q.known) {
            p.setPen(QPen(Qt::black, px));
            p.setBrush(QColor(40, 40, 40));
            Triangle(p, c, r * 1.5);
        } else {
            p.setPen(QPen(Qt::darkBlue, px));
            p.setBrush(Qt::white);
            p.drawEllipse(c, r, r);
        }
    }
    for (const NetworkPlotData::Run &run : data.runs)
        drawn.push_back((place(data.points[std::size_t(run.from)].at) +
                         place(data.points[std::size_t(run.to)].at)) /
                        2);
    std::vector<QRectF> blocked;
    int line = 0;
    // Shown when the network was capped. Notes stack down by `line`, and each note's rectangle is
    // kept in blocked.
    if (data.networkPoints > int(data.points.size()))
        blocked.push_back(DrawNote(p, box,
                                   QStringLiteral("共 %1 点，仅绘出前 %2 点")
                                       .arg(data.networkPoints)
                                       .arg(data.points.size()),
                                   line++));
    const bool names = data.points.size() <= 150;
    if (!names)
        blocked.push_back(DrawNote(p, box, QStringLiteral("点数较多，未注点名"), line++));
    blocked.push_back(DrawLegendBox(
        p, box,
        {{QPen(Qt::black, px), QColor(40, 40, 40), QStringLiteral("已知点"),
          [r](QPainter &pp, const QPointF &c) { Triangle(pp, c, r * 1.5); }},
         {QPen(Qt::darkBlue, px), Qt::white, QStringLiteral("待定点"),
          [r](QPainter &pp, const QPointF &c) { pp.drawEllipse(c, r, r); }},
         {runPen, Qt::NoBrush, QStringLiteral("观测路线")},
         {overPen, Qt::NoBrush, QStringLiteral("超限闭合环/路线（%1 个）").arg(data.overClosures)}},
        drawn));
    if (names) {
        // Before any name is placed, the notes, the legend and a 2r square around each point
        // symbol are blocked.
        LabelPlacer labels(p, box);
        for (const QRectF &b : blocked)
            labels.Block(b);
        for (std::size_t i = 0; i < data.points.size(); ++i)
            labels.Block(QRectF(drawn[i] - QPointF(r, r), QSizeF(2 * r, 2 * r)));
        p.setPen(Qt::black);
        for (std::size_t i = 0; i < data.points.size(); ++i)
            labels.Place(drawn[i], data.points[i].name, r);
    }
    p.restore();
}

} // namespace platform
