// route_plots: plan and profile of a route.
#include "platform/route_plots.h"

#include "core/number_input.h"
#include "platform/bridge.h"
#include "platform/plot_frame.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// The mark's name and its chainage to three decimals are joined by a space, each passed through
// ToBox.
QString KeyText(const std::string &kind, double chainage) {
    return ToBox(kind) + u' ' + ToBox(core::ChainageText(chainage, 3));
}

// The chainages first, first + spacing, ... up to `last` and `last` itself, as the listings
// give them, thinned to at most `cap` evenly spread.
template <typename Add>
long ListStakes(double first, double spacing, double last, long cap, Add add) {
    // Nothing is added and 0 is returned when spacing is not positive (NaN included), an end is
    // not finite, or first lies past last.
    if (!(spacing > 0) || !std::isfinite(first) || !std::isfinite(last) || first > last)
        return 0;
    // This counts the regular stakes. For example, first 100, spacing 20 and last 175 give
    // floor(3.75) + 1 = 4, namely 100, 120, 140 and 160.
    const double count = std::floor((last - first) / spacing) + 1;
    // Ten million or more regular stakes returns 0 with nothing added.
    if (!(count < 1e7))
        return 0;
    // The total counts `last` as one more stake on top of the regular ones.
    const long total = static_cast<long>(count) + 1;
    // every is the ceiling of total / cap. For example, total 4500 with cap 2000 gives 2 + 1 = 3,
    // so every third stake is passed on, and then last.
    const long every = std::max(1L, total / cap + (total % cap ? 1 : 0));
    for (long k = 0; k * spacing + first <= last; k += every)
        add(first + static_cast<double>(k) * spacing);
    // The end chainage is always passed on, however the thinning falls.
    add(last);
    return total;
}

// The common layers of the plan and the profile: the design polygon dashed (tangents through the
// JDs, grade lines through the grade intersections), the computed line over it, the listed
// points as small dots and the polygon's vertices as rings.
template <typename Mark, typename At>
void DrawCourse(QPainter &p, qreal px, const At &at, const QPen &polygonPen,
                const std::vector<Mark> &polygon, const std::vector<Mark> &line,
                const std::vector<Mark> &dots, const std::vector<Mark> &rings) {
    // Consecutive polygon marks are joined by straight segments with the caller's pen. Callers set
    // the clip beforehand.
    p.setPen(polygonPen);
    for (std::size_t i = 0; i + 1 < polygon.size(); ++i)
        p.drawLine(at(polygon[i]), at(polygon[i + 1]));
    QPainterPath path;
    for (std::size_t i = 0; i < line.size(); ++i)
        i ? path.lineTo(at(line[i])) : path.moveTo(at(line[i]));
    p.setPen(QPen(Qt::darkBlue, 2 * px));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
    p.setPen(QPen(Qt::darkGray, px));
    p.setBrush(Qt::darkGray);
    for (const Mark &m : dots)
        p.drawEllipse(at(m), 1.8 * px, 1.8 * px);
    p.setPen(QPen(Qt::darkRed, px));
    p.setBrush(Qt::NoBrush);
    // Rings are unfilled circles of 4 px radius, drawn last so they sit over the line and dots.
    for (const Mark &m : rings)
        p.drawEllipse(at(m), 4 * px, 4 * px);
}

} // namespace

PlanData AlignmentPlan(const alignment::Alignment &a, const std::vector<alignment::Stake> *stakes) {
    PlanData data;
    data.title = QStringLiteral("线路平面图");
    const int steps = 2000;
    // 2001 evenly spaced distances cover the whole length. Distances where PointAt gives nothing
    // are skipped.
    for (int k = 0; k <= steps; ++k)
        if (const auto pt = a.PointAt(a.Length() * k / steps))
            data.axis.push_back({{}, pt->X, pt->Y});
    // The JDs serve both as the dashed tangent polygon and as the rings drawn at its vertices.
    for (const alignment::Jd &j : a.Input().jds)
        data.jds.push_back({ToBox(j.name), j.X, j.Y});
    for (const alignment::KeyPoint &k : a.KeyPoints())
        if (const auto pt = a.PointAt(k.s))
            data.keys.push_back({KeyText(k.kind, a.ChainageOf(k.s)), pt->X, pt->Y});
    if (stakes) {
        data.stakesTotal = static_cast<long>(stakes->size());
        // every is size / 2000 + 1. For example, 1999 stakes keep every stake, while exactly 2000
        // keep every second one (1000 drawn). stakesTotal still counts them all.
        const std::size_t every = std::max<std::size_t>(1, stakes->size() / kMaxPlanStakes + 1);
        for (std::size_t i = 0; i < stakes->size(); i += every)
            data.stakes.push_back({{}, (*stakes)[i].centre.X, (*stakes)[i].centre.Y});
    }
    return data;
}

ProfileData AlignmentProfile(const alignment::Alignment &a) {
    ProfileData data;
    data.title = QStringLiteral("线路纵断面图");
    // Without a profile only the title is returned. DrawProfile then writes its no-profile note.
    if (!a.HasProfile())
        return data;
    const auto &g = a.Input().profile;
    // The sampled range runs from the first grade point's chainage to the last one's.
    const double c0 = g.front().chainage, c1 = g.back().chainage;
    // 1001 chainages are mapped to distances. Those with no distance or no elevation are left out
    // of the line.
    for (int k = 0; k <= 1000; ++k) {
        const double c = c0 + (c1 - c0) * k / 1000;
        const auto s = a.DistanceOf(c);
        if (const auto H = s ? a.Elevation(*s) : std::nullopt)
            data.line.push_back({{}, c, *H});
    }
    for (const alignment::GradePoint &q : g) {
        // Each grade point is both a vertex of the dashed grade line and a named mark showing its
        // elevation to three decimals.
        data.grades.push_back({{}, q.chainage, q.elevation});
        data.marks.push_back({ToBox(core::ChainageText(q.chainage, 3)) +
                                  QStringLiteral(" H=%1").arg(q.elevation, 0, 'f', 3),
                              q.chainage, q.elevation});
    }
    return data;
}

PlanData TransitionCurvePlan(const zhqx_calc::Plan &plan) {
    const zhqx_calc::Curve &k = plan.curve;
    PlanData data;
    data.title = QStringLiteral("综合曲线平面图");
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        // 401 samples run evenly from the ZH chainage to the HZ chainage.
        const zhqx_calc::Stake s = zhqx_calc::StakeAt(k, k.ZH + (k.HZ - k.ZH) * i / steps);
        data.axis.push_back({{}, s.X, s.Y});
    }
    // The polygon ZH → JD → HZ draws the two tangents, with rings at all three.
    data.jds = {{QStringLiteral("ZH"), k.XZH, k.YZH},
                {QStringLiteral("JD"), k.in.XJD, k.in.YJD},
                {QStringLiteral("HZ"), k.XHZ, k.YHZ}};
    // QZ is taken as the chainage midway between ZH and HZ.
    const double QZ = (k.ZH + k.HZ) / 2;
    const std::pair<const char *, double> keys[] = {
        {"ZH", k.ZH}, {"HY", k.HY}, {"QZ", QZ}, {"YH", k.YH}, {"HZ", k.HZ}};
    for (const auto &[name, c] : keys) {
        const zhqx_calc::Stake s = zhqx_calc::StakeAt(k, c);
        data.keys.push_back({KeyText(name, c), s.X, s.Y});
    }
    // Stakes run from the plan's first chainage at the input spacing k.in.s up to HZ, which is
    // added last.
    data.stakesTotal = ListStakes(plan.first, k.in.s, k.HZ, kMaxPlanStakes, [&](double c) {
        const zhqx_calc::Stake s = zhqx_calc::StakeAt(k, c);
        data.stakes.push_back({{}, s.X, s.Y});
    });
    return data;
}

PlanData CircularCurvePlan(const yqx_calc::Result &result) {
    const yqx_calc::Curve &k = result.curve;
    PlanData data;
    data.title = QStringLiteral("圆曲线平面图");
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        const yqx_calc::CentrePoint p = yqx_calc::CentreAt(k, k.ZY + (k.YZ - k.ZY) * i / steps);
        data.axis.push_back({{}, p.X, p.Y});
    }
    // YZ is computed with CentreAt, while ZY and JD are read from the curve's stored coordinates.
    const yqx_calc::CentrePoint end = yqx_calc::CentreAt(k, k.YZ);
    data.jds = {{QStringLiteral("ZY"), k.XZY, k.YZY},
                {QStringLiteral("JD"), k.XJD, k.YJD},
                {QStringLiteral("YZ"), end.X, end.Y}};
    const double QZ = (k.ZY + k.YZ) / 2;
    const std::pair<const char *, double> keys[] = {{"ZY", k.ZY}, {"QZ", QZ}, {"YZ", k.YZ}};
    for (const auto &[name, c] : keys) {
        const yqx_calc::CentrePoint p = yqx_calc::CentreAt(k, c);
        data.keys.push_back({KeyText(name, c), p.X, p.Y});
    }
    data.stakesTotal =
        ListStakes(result.first, result.spacing, k.YZ, kMaxPlanStakes, [&](double c) {
            const yqx_calc::CentrePoint p = yqx_calc::CentreAt(k, c);
            data.stakes.push_back({{}, p.X, p.Y});
        });
    return data;
}

ProfileData VerticalCurveProfile(const qxshu_calc::Result &result) {
    const qxshu_calc::Curve &k = result.curve;
    ProfileData data;
    data.title = QStringLiteral("竖曲线纵断面图");
    const int steps = 400;
    for (int i = 0; i <= steps; ++i) {
        const double c = k.BVC + (k.EVC - k.BVC) * i / steps;
        data.line.push_back({{}, c, qxshu_calc::Elevation(k, c)});
    }
    // The grade line has three vertices. Its ends are extended from H at the change-of-grade
    // chainage K along i1 and i2. For example, H = 100, K = 1000, BVC = 900 and i1 = 0.02 give
    // 98.0 at BVC.
    data.grades = {{{}, k.BVC, k.H - (k.K - k.BVC) * k.i1},
                   {{}, k.K, k.H},
                   {{}, k.EVC, k.H + (k.EVC - k.K) * k.i2}};
    auto mark = [&](const QString &name, double c, double H) {
        data.marks.push_back({name + u' ' + ToBox(core::ChainageText(c, 3)) +
                                  QStringLiteral(" H=%1").arg(H, 0, 'f', 3),
                              c, H});
    };
    mark(QStringLiteral("起点"), k.BVC, qxshu_calc::Elevation(k, k.BVC));
    // The change-of-grade point is marked at H on the grade line, not on the curve.
    mark(QStringLiteral("变坡点"), k.K, k.H);
    mark(QStringLiteral("终点"), k.EVC, qxshu_calc::Elevation(k, k.EVC));
    // The count ListStakes returns is discarded here, since ProfileData keeps no total; only the
    // thinned chainages are added as dots.
    ListStakes(result.first, result.interval, k.EVC, kMaxPlanStakes, [&](double c) {
        data.listed.push_back({{}, c, qxshu_calc::Elevation(k, c)});
    });
    return data;
}

void AddStakeRows(PlanData &plan, const std::vector<std::vector<std::string>> &rows, int xColumn,
                  int yColumn) {
    // every is set from the number of rows, and rows are kept by row index, counting skipped rows
    // too. For example, 5000 rows give every = 3, and rows 0, 3, 6, … are kept when usable.
    const std::size_t every = rows.size() / kMaxPlanStakes + 1;
    // Any stakes already in the plan are replaced, not added to.
    plan.stakesTotal = 0;
    plan.stakes.clear();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto &r = rows[i];
        // A row too short to reach the larger column index is passed over.
        if (std::size_t(std::max(xColumn, yColumn)) >= r.size())
            continue;
        bool xOk = false, yOk = false;
        const double X = QString::fromStdString(r[std::size_t(xColumn)]).toDouble(&xOk);
        const double Y = QString::fromStdString(r[std::size_t(yColumn)]).toDouble(&yOk);
        // Both fields must parse as finite numbers, or the row is passed over.
        if (!xOk || !yOk || !std::isfinite(X) || !std::isfinite(Y))
            continue;
        // The total counts every usable row, including those thinned out of the drawing.
        ++plan.stakesTotal;
        if (i % every == 0)
            plan.stakes.push_back({{}, X, Y});
    }
}

void DrawPlan(QPainter &p, const QRectF &area, const PlanData &data) {
    using namespace plot;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double px = Px(p);
    Range east, north;
    // East (Y) runs across the screen and north (X) runs up. Stakes count toward the extent even
    // though they are not checked for label room.
    for (const auto *list : {&data.axis, &data.jds, &data.keys, &data.stakes})
        for (const PlanMark &m : *list) {
            east.Add(m.Y);
            north.Add(m.X);
        }
    // One pad of 8% of the larger span is added on all four sides. For example, spans of 400 m and
    // 150 m both get 32 m.
    const double pad = std::max(east.hi - east.lo, north.hi - north.lo) * 0.08;
    const Axis x{east.Padded(0, 1), QStringLiteral("Y（东，米）"), {}};
    const Axis y{north.Padded(0, 1), QStringLiteral("X（北，米）"), {}};
    Axis xx = x, yy = y;
    xx.range.lo -= pad;
    xx.range.hi += pad;
    yy.range.lo -= pad;
    yy.range.hi += pad;
    const Frame frame(p, area, data.title, xx, yy, true);
    auto at = [&](const PlanMark &m) { return frame.At(m.Y, m.X); };
    // With neither axis nor JDs, only the note is drawn. Stakes from a stake table alone are not
    // plotted.
    if (data.axis.empty() && data.jds.empty()) {
        frame.Note(QStringLiteral("（无线路数据）"));
        p.restore();
        return;
    }
    p.save();
    // The clip keeps course lines and markers inside the inner frame. The restore at 617 lifts it
    // before the note, legend and labels are drawn.
    p.setClipRect(frame.Inner());
    const QPen tangentPen(Qt::gray, px, Qt::DashLine);
    DrawCourse(p, px, at, tangentPen, data.jds, data.axis, data.stakes, data.jds);
    p.setPen(QPen(Qt::darkGreen, 1.5 * px));
    for (const PlanMark &m : data.keys) {
        const QPointF q = at(m);
        p.drawLine(q + QPointF(-4 * px, -4 * px), q + QPointF(4 * px, 4 * px));
        p.drawLine(q + QPointF(-4 * px, 4 * px), q + QPointF(4 * px, -4 * px));
    }
    p.restore();

    // These positions are what DrawLegendBox keeps clear of. Stakes are not among them.
    std::vector<QPointF> drawn;
    for (const auto *list : {&data.axis, &data.jds, &data.keys})
        for (const PlanMark &m : *list)
            drawn.push_back(at(m));
    const QRectF note = frame.Note(QStringLiteral("上为北，纵横同比例"));
    std::vector<LegendEntry> legend = {
        {QPen(Qt::darkBlue, 2 * px), Qt::NoBrush, QStringLiteral("线路中线")},
        {tangentPen, Qt::NoBrush, QStringLiteral("切线（交点连线）")},
        {QPen(Qt::darkGreen, 1.5 * px), Qt::NoBrush, QStringLiteral("主点"),
         [px](QPainter &pp, const QPointF &q) {
             pp.drawLine(q + QPointF(-4 * px, -4 * px), q + QPointF(4 * px, 4 * px));
             pp.drawLine(q + QPointF(-4 * px, 4 * px), q + QPointF(4 * px, -4 * px));
         }}};
    // The stake entry is added only when stakes exist. Its text shows both the total and the drawn
    // count when thinning dropped some.
    if (data.stakesTotal > 0)
        legend.push_back(
            {QPen(Qt::darkGray, px), QBrush(Qt::darkGray),
             long(data.stakes.size()) < data.stakesTotal
                 ? QStringLiteral("桩点（共 %1，抽绘 %2）")
                       .arg(data.stakesTotal)
                       .arg(data.stakes.size())
                 : QStringLiteral("桩点（%1 个）").arg(data.stakesTotal),
             [px](QPainter &pp, const QPointF &q) { pp.drawEllipse(q, 1.8 * px, 1.8 * px); }});
    const QRectF legendBox = DrawLegendBox(p, frame.Inner(), legend, drawn);
    // Names where there is room for them: JDs first, then the main points.
    p.save();
    UseFont(p, 9);
    LabelPlacer labels(p, frame.Inner());
    labels.Block(note);
    labels.Block(legendBox);
    for (const auto *list : {&data.jds, &data.keys})
        for (const PlanMark &m : *list)
            labels.Block(QRectF(at(m) - QPointF(4 * px, 4 * px), QSizeF(8 * px, 8 * px)));
    p.setPen(Qt::darkRed);
    for (const PlanMark &m : data.jds)
        labels.Place(at(m), m.label, 5 * px);
    p.setPen(Qt::darkGreen);
    for (const PlanMark &m : data.keys)
        labels.Place(at(m), m.label, 5 * px);
    p.restore();
    // This closes the outer save from the top of the function.
    p.restore();
}

void DrawProfile(QPainter &p, const QRectF &area, const ProfileData &data) {
    using namespace plot;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const double px = Px(p);
    Range chainage, height;
    for (const auto *list : {&data.line, &data.grades, &data.marks, &data.listed})
        for (const ProfileMark &m : *list) {
            chainage.Add(m.chainage);
            height.Add(m.H);
        }
    Axis x{chainage.Padded(0.04, 1), QStringLiteral("里程"), {}};
    x.label = ChainageTicks(x.range.hi - x.range.lo);
    const Axis y{height.Padded(0.25, 0.1), QStringLiteral("高程（米）"), {}};
    const Frame frame(p, area, data.title, x, y);
    auto at = [&](const ProfileMark &m) { return frame.At(m.chainage, m.H); };
    // With no elevations and no grade points, only the no-profile note is drawn after the frame.
    if (data.line.empty() && data.grades.empty()) {
        frame.Note(QStringLiteral("（未输入纵断面）"));
        p.restore();
        return;
    }
    p.save();
    p.setClipRect(frame.Inner());
    const QPen gradePen(Qt::gray, px, Qt::DashLine);
    // Grade points form the dashed polygon, the design line goes over it, listed chainages become
    // dots, and named marks become rings.
    DrawCourse(p, px, at, gradePen, data.grades, data.line, data.listed, data.marks);
    p.restore();

    std::vector<QPointF> drawn;
    // Listed dots are left out of the positions the legend must avoid.
    for (const auto *list : {&data.line, &data.grades, &data.marks})
        for (const ProfileMark &m : *list)
            drawn.push_back(at(m));
    const QRectF note = frame.Note(QStringLiteral("高程方向放大绘制"));
    const QRectF legendBox =
        DrawLegendBox(p, frame.Inner(),
                      {{QPen(Qt::darkBlue, 2 * px), Qt::NoBrush, QStringLiteral("设计高程")},
                       {gradePen, Qt::NoBrush, QStringLiteral("坡度线")}},
                      drawn);
    p.save();
    UseFont(p, 9);
    LabelPlacer labels(p, frame.Inner());
    labels.Block(note);
    labels.Block(legendBox);
    // Only the named marks get labels, and each one's marker is blocked first so text does not
    // cover it.
    for (const ProfileMark &m : data.marks)
        labels.Block(QRectF(at(m) - QPointF(4 * px, 4 * px), QSizeF(8 * px, 8 * px)));
    p.setPen(Qt::darkRed);
    for (const ProfileMark &m : data.marks)
        labels.Place(at(m), m.label, 5 * px);
    p.restore();
    // This closes the outer save from the top of the function.
    p.restore();
}

} // namespace platform
