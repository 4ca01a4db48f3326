// route_plots: the plan of a route's axis (north up, one scale both ways) with its JDs, key
// points and stakes, and its vertical profile (chainage across, elevation up, the elevation
// enlarged to fill the frame): for the design alignment and the single-curve windows.
#pragma once

#include "route/alignment.h"
#include "route/qxshu_calc.h"
#include "route/yqx_calc.h"
#include "route/zhqx_calc.h"

#include <QPainter>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <vector>

namespace platform {

struct PlanMark {
    QString label;
    double X = 0, Y = 0; // m, X north, Y east
};

struct PlanData {
    QString title;
    std::vector<PlanMark> axis;   // the centre line, in order (labels unused)
    std::vector<PlanMark> jds;    // the tangent polygon runs through them, dashed
    std::vector<PlanMark> keys;   // main points, named with their chainage
    std::vector<PlanMark> stakes; // drawn as small marks, at most kMaxPlanStakes of them
    long stakesTotal = 0;         // stakes of the listing (more than drawn when thinned)
};

struct ProfileMark {
    QString label;
    double chainage = 0, H = 0; // m
};

struct ProfileData {
    QString title;
    std::vector<ProfileMark> line;   // the design elevations along the route
    std::vector<ProfileMark> grades; // the grade line through the change-of-grade points, dashed
    std::vector<ProfileMark> marks;  // named points
    std::vector<ProfileMark> listed; // listed chainages, drawn as dots (thinned like stakes)
};

inline constexpr long kMaxPlanStakes = 2000;

// The alignment's axis, its JD rows, its key points (with chainages as read) and, when given,
// stakes.
PlanData AlignmentPlan(const alignment::Alignment &a,
                       const std::vector<alignment::Stake> *stakes = nullptr);
// The design elevations along the profile's chainages and its change-of-grade points; an empty
// line when the alignment has no profile.
ProfileData AlignmentProfile(const alignment::Alignment &a);
// A transition curve from ZH to HZ with its JD and main points, and its stakes from the first.
PlanData TransitionCurvePlan(const zhqx_calc::Plan &plan);
// A circular curve from ZY to YZ with its JD and main points, and its stakes.
PlanData CircularCurvePlan(const yqx_calc::Result &result);
// A vertical curve with its grade lines and listed chainages.
ProfileData VerticalCurveProfile(const qxshu_calc::Result &result);

// Stakes from the rows of a stake table, X and Y in columns `xColumn` and `yColumn` (m, as
// written), thinned to kMaxPlanStakes; rows without both numbers are passed over.
void AddStakeRows(PlanData &plan, const std::vector<std::vector<std::string>> &rows, int xColumn,
                  int yColumn);

void DrawPlan(QPainter &painter, const QRectF &area, const PlanData &data);
void DrawProfile(QPainter &painter, const QRectF &area, const ProfileData &data);

} // namespace platform
