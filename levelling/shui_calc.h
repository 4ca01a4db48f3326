// shui: levelling network adjustment, the arithmetic behind the window: numbering the points of
// the entered network, approximate heights, the weighted least-squares adjustment and the report.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shui_calc {

// Every report line ends so, in the box and in the saved file.
inline constexpr std::string_view kLineEnd = "\r\n";

// One data row of the observation grid, cell texts as typed.
struct ObservationRow {
    std::string from; // back staff point
    std::string to;   // fore staff point
    std::string dh;   // height of `to` minus height of `from`, metres
    std::string dist; // length of the run, only its inverse is used as weight
};

// One data row of the known-point grid.
struct KnownRow {
    std::string name;
    std::string height;
};

// The numbered network. Lists are numbered from 1 (element 0 unused) as the point and
// observation numbers are: known points 1..KnownCount in the order of their grid, then the
// unknown points.
struct LevellingNetwork {
    int KnownCount = 0;
    int UnknownCount = 0;
    int ObsCount = 0;
    int PointCount = 0;
    std::vector<std::string> PointName{""};
    std::vector<double> PointH{0.0}; // known, then approximate, then adjusted heights
    std::vector<int> ObsFrom{0};
    std::vector<int> ObsTo{0};
    std::vector<double> ObsDh{0.0};
    std::vector<double> ObsDist{0.0};
};

// The number of the first point called `name` (exact, case-sensitive), 0 if there is none.
int Order(const LevellingNetwork &net, std::string_view name);

// "读入数据": numbers the points (known first, then new back points, then new fore points, each in
// row order) and converts the cells. `net` is rebuilt from scratch in any case. On success the
// summary block of the report is returned; otherwise the message for the first offending row.
struct ReadOutcome {
    std::optional<std::string> message;
    std::string summary;
};
ReadOutcome ReadNetwork(const std::vector<KnownRow> &known,
                        const std::vector<ObservationRow> &observations, LevellingNetwork &net);

// "近似高程": carries heights from lower-numbered points through the first observation that ties
// each unknown point to one, in point order; an unknown point without such an observation keeps
// its height. Returns the report block, or a message when there is nothing to compute (then the
// heights are unchanged).
struct ComputeOutcome {
    std::optional<std::string> message;
    std::string block;
};
ComputeOutcome ApproximateHeights(LevellingNetwork &net);

// How the normal equations are solved.
enum class Route {
    // The module's dense AdjustIndirect with a full weight matrix: kept for its exact old
    // behaviour, but a 2,000-point network needs gigabytes and minutes through it.
    Dense,
    // The same normal equations built observation by observation (a diagonal weight, at most two
    // unknowns per observation) and eliminated in sparse form, fewest neighbours first.
    Sparse,
};

// The height corrections of the unknown points into x (element k for unknown k = 1..UnknownCount;
// x is resized and zeroed first). False when the elimination meets an exactly zero pivot (x then
// stays zero) or the module reported a shape error.
bool SolveCorrections(const LevellingNetwork &net, Route route, std::vector<double> &x);

// Names of the unknown points that no chain of observations ties to a known point, in point
// order.
std::vector<std::string> UntiedPoints(const LevellingNetwork &net);

// "平差": checks that there is something to adjust, that every distance is positive and that
// every unknown point is tied to a known one; then solves, writes the adjusted heights into
// PointH and returns the report block. On a message nothing in `net` changes.
ComputeOutcome Adjust(LevellingNetwork &net, Route route = Route::Sparse);

} // namespace shui_calc
