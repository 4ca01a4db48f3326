// shui: levelling network adjustment, the arithmetic behind the window: numbering the points of
// the entered network, approximate heights, the weighted least-squares adjustment and the report.
#pragma once

#include "core/outcome.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace shui_calc {

// Every report line ends so, in the box and in the saved file.
inline constexpr std::string_view kLineEnd = "\r\n";

// The hint the report box shows when the window opens, lines ended by LF as the box holds them
// (saving writes CR LF).
inline constexpr std::string_view kEditHelp = "如果想在表格中修改录入的数据：\n"
                                              "1.选中单元格\n"
                                              "2.键盘输入新的数\n"
                                              "3.按回车确认，否则数据会出错\n";

// Why a command stopped. Rows are numbered from 1 as the grids number them.
struct Fault {
    enum class Kind {
        IncompleteEntry,     // an entry panel's required box is empty
        EmptyKnownName,      // a known-point row without a name
        EmptyPointName,      // an observation row without a back or fore point
        BadKnownHeight,      // row: the known point's height is not a number
        BadHeightDifference, // row: the observation's height difference is not a number
        BadDistance,         // row: the observation's distance is not a number
        NoObservations,      // nothing read, or a network without observations
        NoUnknownPoints,     // every point is known
        DistanceNotPositive, // row: a distance of 0 or less, which gives no weight
        UntiedPoints,        // points: unknown points tied to no known height
        Singular,            // the normal equations have no unique solution
        NotFinite,           // a height or correction overflowed
    };
    Kind kind;
    std::size_t row = 0;
    std::vector<std::string> points = {};
};

// The message box text of a fault, UTF-8. A list of untied points is cut after the first 20
// names, with the count of them all.
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// One data row of the observation grid, cell texts as typed. The file readers fill the same
// rows (level_io::ObservationLine), so a file's rows go into the adjustment without a copy.
struct ObservationRow {
    std::string from;          // back staff point
    std::string to;            // fore staff point
    std::string dh;            // height of `to` minus height of `from`, metres
    std::string dist;          // length of the run, only its inverse is used as weight
    std::string stations = {}; // number of set-ups, "" when not given; not used by the adjustment
    // The values of `dh` and `dist` when a file reader has already read those very texts with
    // core::ParseNumberStrict, so they are not read twice; empty otherwise. Whoever changes a
    // text clears its value.
    std::optional<double> dhValue = std::nullopt;
    std::optional<double> distValue = std::nullopt;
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

// "录入" on the observation panel: the row as it goes into the grid, a run typed without a
// distance weighing 1. Fault IncompleteEntry without both point names and the height difference.
Outcome<ObservationRow> EnterObservation(ObservationRow typed);

// "录入" on the known-point panel: fault IncompleteEntry without a name and a height.
Outcome<KnownRow> EnterKnown(KnownRow typed);

// The number of the first point called `name` (exact, case-sensitive), 0 if there is none.
int Order(const LevellingNetwork &net, std::string_view name);

// Whether a command writes its report block. With Skipped the commands compute alike and
// return "" in place of the block: the command line without a report, and the benchmarks, need
// no text for a million observations.
enum class ReportText { Written, Skipped };

// "读入数据": numbers the points (known first, then new back points, then new fore points, each in
// row order) and converts the cells. `net` is rebuilt from scratch in any case, and left empty
// when a row is refused (the fault names the first offending row). On success the summary block
// of the report.
Outcome<std::string> ReadNetwork(const std::vector<KnownRow> &known,
                                 const std::vector<ObservationRow> &observations,
                                 LevellingNetwork &net, ReportText text = ReportText::Written);

// "近似高程": carries heights from lower-numbered points through the first observation that ties
// each unknown point to one, in point order; an unknown point without such an observation keeps
// its height. Returns the report block; on a fault (nothing to compute, an overflow) the heights
// are unchanged. Linear in the size of the network: each point looks only at its own
// observations, in observation order, which finds the same first one as a scan of them all.
Outcome<std::string> ApproximateHeights(LevellingNetwork &net,
                                        ReportText text = ReportText::Written);

// How the normal equations are solved.
enum class Route {
    // The module's dense AdjustIndirect with a full weight matrix: kept for its exact old
    // behaviour, but a 2,000-point network needs gigabytes and minutes through it.
    Dense,
    // The same normal equations built observation by observation (a diagonal weight, at most two
    // unknowns per observation) and factored in sparse form by CHOLMOD, Cholesky in the
    // approximate-minimum-degree order (levelling/network_factor.h). Agrees with the dense route
    // to rounding, far below the 0.1 mm the report shows.
    Sparse,
};

// The height corrections of the unknown points (element k for unknown k = 1..UnknownCount,
// element 0 unused). Fault Singular when the elimination meets an exactly zero pivot or the
// module reported a shape error.
Outcome<std::vector<double>> SolveCorrections(const LevellingNetwork &net, Route route);

// Names of the unknown points that no chain of observations ties to a known point, in point
// order.
std::vector<std::string> UntiedPoints(const LevellingNetwork &net);

// What the precision figures need of an adjustment, for the weights it used (1 / the distance
// as typed), so that the figures come from the one factorization the heights came from.
struct AdjustmentDetail {
    // x(k), metres, k = 1..UnknownCount (element 0 unused).
    std::vector<double> corrections;
    // v(j) = a(j)·x − l(j), metres, j = 1..ObsCount (element 0 unused).
    std::vector<double> residuals;
    // Q(k,k) of the unknowns, k = 1..UnknownCount.
    std::vector<double> pointCofactors;
    // a(j)·Q·a(j)ᵀ, the cofactor of the adjusted observation j, j = 1..ObsCount; 0 for a run
    // between two known points.
    std::vector<double> observationCofactors;
};

// "平差": checks that there is something to adjust, that every distance is positive and that
// every unknown point is tied to a known one; then solves, writes the adjusted heights into
// PointH and returns the report block. On a fault nothing in `net` changes. With `detail`, also
// the corrections, residuals and cofactors (from the sparse factor whatever the route; the
// cofactors by selected inversion, so every point's costs no more than the factorization).
Outcome<std::string> Adjust(LevellingNetwork &net, Route route = Route::Sparse,
                            AdjustmentDetail *detail = nullptr,
                            ReportText text = ReportText::Written);

} // namespace shui_calc
