// dgdx: shield guidance and ring check against the design alignment, the arithmetic behind the
// window: deviations of the shield's head and tail centres and of built rings' centres from
// the design axis, the shield's pitch and yaw relative to it, and what exceeds the tolerance.
// Texts of the tables in, texts of the result tables out; no Qt.
#pragma once

#include "core/field_source.h"
#include "core/outcome.h"
#include "route/alignment.h"

#include <string>
#include <string_view>
#include <vector>

namespace dgdx_calc {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// A common project value for the tolerance of shield and ring deviations (mm).
inline constexpr double kDefaultToleranceMm = 50;

enum class Kind {
    NotANumber,   // a field that is not (wholly) a number: where names table, row and column
    Missing,      // a needed field left empty
    BadTolerance, // the tolerance is not a positive number
    EmptyList,    // no row to compute
};

struct Fault {
    Kind kind = Kind::NotANumber;
    std::string where;
};

// The message the window shows (UTF-8).
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// A point of the deviation chart: chainage (m, as read), horizontal and vertical deviation
// (mm; NaN where there is none).
struct ChartPoint {
    double chainage = 0, horizontal = 0, vertical = 0;
};

// A result table: its rows, and for every cell whether its deviation exceeds the tolerance.
struct Checked {
    Rows rows;
    std::vector<std::vector<bool>> exceeds;
    std::vector<std::string> outside; // rows whose point lies off the alignment's ends
    int exceeding = 0;                // rows with at least one deviation over the tolerance
    double toleranceMm = kDefaultToleranceMm;
    std::vector<ChartPoint> chart; // the rows on the alignment (shield rows: the heads), in order
    std::vector<ChartPoint> tailChart; // shield rows: the tails on the alignment, in order
};

// Shield rows: name, head X, Y, H, tail X, Y, H (m; the centres of the shield's cutting edge
// and tail, as the shield-attitude window's three-point method gives them).
// Result rows: name, head chainage (K-notation), head horizontal and vertical deviation (mm),
// tail chainage, tail horizontal and vertical deviation (mm), yaw and pitch relative to the
// axis (mm/m). Horizontal deviations are positive to the right facing increasing chainage,
// vertical ones above the design elevation. The direction of drive is the shield's own (tail
// to head), so yaw and pitch are taken against the axis as driven, increasing or decreasing
// chainage: yaw positive to the right of the axis, pitch positive when the shield climbs
// above the design grade. `tolerance` is the box text (mm; empty: kDefaultToleranceMm).
Outcome<Checked> ShieldTable(const alignment::Alignment &a, const Rows &in,
                             std::string_view tolerance);

// Ring rows: ring number, centre X, Y, H (m), fitted radius (m, may be empty).
// Result rows: ring, chainage (K-notation), horizontal and vertical deviation (mm), radius
// difference (fitted − design, mm; empty without a fitted radius or a design radius).
Outcome<Checked> RingTable(const alignment::Alignment &a, const Rows &in,
                           std::string_view designRadius, std::string_view tolerance);

// The rings of a ring-section file as the ring-section window reads it (a label line, then six
// points "label, X, Y, Z"): for each section the mean of the circles through points 1, 3, 5 and
// 2, 4, 6, as ring rows (label, X, Y, H, R with 4 decimals). A section whose points give no
// circle is left out and named in `skipped`.
struct SectionRings {
    Rows rows;
    std::vector<std::string> skipped;
};
SectionRings RingsFromSections(core::FieldSource &file);

} // namespace dgdx_calc
