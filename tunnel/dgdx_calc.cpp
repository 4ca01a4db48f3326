// dgdx: shield guidance and ring check against the design alignment.
#include "tunnel/dgdx_calc.h"

#include "core/number_input.h"
#include "core/numbers.h"
#include "route/xlsj_calc.h"
#include "tunnel/ring_fit.h"

#include <array>
#include <cmath>
#include <limits>
#include <optional>

namespace dgdx_calc {
namespace {

// Marks a missing vertical deviation in a chart point. The shield and ring tables fill it when the
// located foot carries no height difference.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kDegToRad = alignment::kPi / 180;

using xlsj_calc::AllEmpty;
using xlsj_calc::Field;
using xlsj_calc::Fixed;
using xlsj_calc::Trim;
using xlsj_calc::Where;

// Deviations in millimetres to the tenth.
std::string Mm(double metres) { return Fixed(metres * 1000, 1); }

// A number field: nothing for an empty one, a fault for anything but a whole number.
struct Read {
    std::optional<double> value;
    std::optional<Fault> fault;
};
Read Number(std::string_view text, const std::string &where) {
    const core::NumberInput n = core::ReadNumberInput(text);
    if (n.kind == core::NumberKind::Empty)
        return {};
    // Any kind other than Empty or Whole becomes a NotANumber fault that carries the place text.
    // The caller returns it at once, so the message names the first bad cell.
    if (n.kind != core::NumberKind::Whole)
        return {std::nullopt, Fault{Kind::NotANumber, where}};
    return {n.value, std::nullopt};
}

// The needed numbers of a row, columns [first, first + count), named by `columns`.
Outcome<std::vector<double>> Needed(const Row &row, std::size_t rowNo, std::string_view table,
                                    std::size_t first, const std::vector<const char *> &columns) {
    // Stops at the first faulty or empty field, in column order. On success, v holds exactly
    // columns.size() values, with v[c] taken from column first + c. The shield table passes first
    // 1 and six names, so v[0..2] is the head from columns 1–3 and v[3..5] is the tail from
    // columns 4–6.
    std::vector<double> v;
    for (std::size_t c = 0; c < columns.size(); ++c) {
        const std::string where = Where(table, rowNo, columns[c]);
        const Read r = Number(Field(row, first + c), where);
        if (r.fault)
            return *r.fault;
        if (!r.value)
            return Fault{Kind::Missing, where};
        v.push_back(*r.value);
    }
    return v;
}

// An empty box gives the 50 mm default. The form !(value > 0) rejects zero and negatives, and NaN
// as well. The fault carries no place because its message names the box itself.
Outcome<double> Tolerance(std::string_view text) {
    const core::NumberInput n = core::ReadNumberInput(text);
    if (n.kind == core::NumberKind::Empty)
        return kDefaultToleranceMm;
    if (n.kind != core::NumberKind::Whole || !(n.value > 0) || !std::isfinite(n.value))
        return Fault{Kind::BadTolerance, ""};
    return n.value;
}

// Where a centre lies against the axis: its foot, offset and height above the design.
struct Deviation {
    alignment::Located at;
    std::optional<double> vertical;
};
// Returns nothing when ToChainage finds no foot on the alignment; callers list such rows in
// `outside`. The vertical deviation is copied from the foot's dh and stays empty where that has
// none.
std::optional<Deviation> Deviate(const alignment::Alignment &a, double X, double Y, double H) {
    const std::optional<alignment::Located> l = alignment::ToChainage(a, X, Y, H);
    if (!l)
        return std::nullopt;
    return Deviation{*l, l->dh};
}

} // namespace

// The where texts come from Where(...) or name a box, so each message reads as the place followed
// by the complaint.
std::string MessageOf(const Fault &fault) {
    switch (fault.kind) {
    case Kind::NotANumber:
        return fault.where + "中不是数字，请检查";
    case Kind::Missing:
        return fault.where + "中没有数据，请检查";
    case Kind::BadTolerance:
        return "“限差”应为大于0的毫米数，请检查";
    case Kind::EmptyList:
        return "没有要计算的数据，请先输入或读入";
    }
    return "";
}

Outcome<Checked> ShieldTable(const alignment::Alignment &a, const Rows &in,
                             std::string_view tolerance) {
    // The tolerance is checked before any row. A bad box therefore fails even when the table is
    // blank.
    const Outcome<double> tol = Tolerance(tolerance);
    if (const Fault *f = core::FaultOf(tol))
        return *f;
    Checked out;
    out.toleranceMm = *core::ResultOf(tol);
    // Deviations are compared in metres, so 50 mm becomes a 0.05 m limit. The comparisons are
    // strict: a deviation of exactly 0.05 m is not over.
    const double limit = out.toleranceMm / 1000;
    // Counts every row, blank ones included, so messages and default names match the table. If row
    // 1 is blank and row 2 is unnamed, row 2 is named "2".
    std::size_t rowNo = 0;
    for (const Row &row : in) {
        ++rowNo;
        // Only fully blank rows are skipped. A half-filled row fails with Missing.
        if (AllEmpty(row))
            continue;
        const auto numbers =
            Needed(row, rowNo, "盾构表", 1, {"切口X", "切口Y", "切口H", "盾尾X", "盾尾Y", "盾尾H"});
        if (const Fault *f = core::FaultOf(numbers))
            return *f;
        const std::vector<double> &v = *core::ResultOf(numbers);
        std::string name = Trim(Field(row, 0));
        if (name.empty())
            name = std::to_string(rowNo);
        // Cells: 0 name; 1–3 head chainage, horizontal and vertical deviation; 4–6 the same for
        // the tail; 7 yaw; 8 pitch; 9 mark. `marks` runs parallel, and only deviation cells are
        // ever set.
        Row r(10);
        std::vector<bool> marks(10, false);
        r[0] = name;
        const auto head = Deviate(a, v[0], v[1], v[2]);
        const auto tail = Deviate(a, v[3], v[4], v[5]);
        // A row with an end off the alignment is still kept. That end's cells stay empty, it adds
        // no chart point, and yaw and pitch are left blank.
        if (!head || !tail)
            out.outside.push_back(name);
        bool over = false;
        // Fills three cells from col and adds a chart point in millimetres. `over` accumulates
        // across the head and the tail.
        auto put = [&](const std::optional<Deviation> &d, std::size_t col,
                       std::vector<ChartPoint> &chart) {
            if (!d)
                return;
            chart.push_back(
                {d->at.chainage, d->at.offset * 1000, d->vertical ? *d->vertical * 1000 : kNaN});
            r[col] = core::ChainageText(d->at.chainage, 3);
            r[col + 1] = Mm(d->at.offset);
            marks[col + 1] = std::fabs(d->at.offset) > limit;
            if (d->vertical) {
                r[col + 2] = Mm(*d->vertical);
                marks[col + 2] = std::fabs(*d->vertical) > limit;
            }
            over = over || marks[col + 1] || marks[col + 2];
        };
        put(head, 1, out.chart);
        put(tail, 4, out.tailChart);
        if (head && tail) {
            // The shield's direction against the axis at the middle of the shield, in the
            // direction of drive: a shield driving towards lower chainage is compared with the
            // axis turned round.
            const double dX = v[0] - v[3], dY = v[1] - v[4];
            const double length = std::hypot(dX, dY);
            // The axis is sampled halfway between the two feet along s.
            const double sMid = (head->at.s + tail->at.s) / 2;
            const std::optional<alignment::AxisPoint> axis = a.PointAt(sMid);
            if (axis && length > 0) {
                const double az = axis->azimuth * kDegToRad;
                // Rotates the tail-to-head plan vector into the axis frame. For example, with az
                // 0, dX 10 and dY 0.02, along is 10 and across is 0.02, so yaw is 0.02 / 10 × 1000
                // = 2.00 mm/m.
                const double along = dX * std::cos(az) + dY * std::sin(az);
                const double across = -dX * std::sin(az) + dY * std::cos(az);
                // A negative along means the shield drives towards lower chainage. Multiplying by
                // drive and dividing by |along| keeps yaw in the driving direction. With along −10
                // and across −0.02, yaw is −1 × −0.02 / 10 × 1000 = +2.00.
                const double drive = along >= 0 ? 1 : -1;
                // Yaw as the sideways run per metre along the driven axis, right positive.
                r[7] = Fixed(drive * across / std::fabs(along) * 1000, 2);
                if (const std::optional<double> grade = a.Grade(sMid))
                    r[8] = Fixed(((v[2] - v[5]) / length - drive * *grade) * 1000, 2);
            }
        }
        r[9] = over ? "超限" : "";
        // `exceeding` counts rows, not cells.
        out.exceeding += over ? 1 : 0;
        out.rows.push_back(std::move(r));
        out.exceeds.push_back(std::move(marks));
    }
    // Reached only when every row was blank. Faulty rows have already returned.
    if (out.rows.empty())
        return Fault{Kind::EmptyList, ""};
    return out;
}

Outcome<Checked> RingTable(const alignment::Alignment &a, const Rows &in,
                           std::string_view designRadius, std::string_view tolerance) {
    const Outcome<double> tol = Tolerance(tolerance);
    if (const Fault *f = core::FaultOf(tol))
        return *f;
    // An empty design radius is allowed and simply leaves every radius difference blank.
    const Read design = Number(designRadius, "“设计半径”");
    if (design.fault)
        return *design.fault;
    Checked out;
    out.toleranceMm = *core::ResultOf(tol);
    const double limit = out.toleranceMm / 1000;
    std::size_t rowNo = 0;
    for (const Row &row : in) {
        ++rowNo;
        if (AllEmpty(row))
            continue;
        const auto numbers = Needed(row, rowNo, "管环表", 1, {"X", "Y", "H"});
        if (const Fault *f = core::FaultOf(numbers))
            return *f;
        const std::vector<double> &v = *core::ResultOf(numbers);
        // The fitted radius in column 4 is optional; only a non-number fails.
        const Read radius = Number(Field(row, 4), Where("管环表", rowNo, "拟合半径"));
        if (radius.fault)
            return *radius.fault;
        std::string name = Trim(Field(row, 0));
        if (name.empty())
            name = std::to_string(rowNo);
        Row r(6);
        std::vector<bool> marks(6, false);
        r[0] = name;
        const auto d = Deviate(a, v[0], v[1], v[2]);
        bool over = false;
        // A ring off the alignment is named in `outside`, but its radius difference can still be
        // filled below.
        if (!d) {
            out.outside.push_back(name);
        } else {
            r[1] = core::ChainageText(d->at.chainage, 3);
            r[2] = Mm(d->at.offset);
            marks[2] = std::fabs(d->at.offset) > limit;
            if (d->vertical) {
                r[3] = Mm(*d->vertical);
                marks[3] = std::fabs(*d->vertical) > limit;
            }
            out.chart.push_back(
                {d->at.chainage, d->at.offset * 1000, d->vertical ? *d->vertical * 1000 : kNaN});
        }
        if (radius.value && design.value) {
            // Compared against the same limit. A fitted radius of 3.0523 against a design of 3.0
            // gives 52.3 mm, which is over 50.
            const double dR = *radius.value - *design.value;
            r[4] = Mm(dR);
            marks[4] = std::fabs(dR) > limit;
        }
        over = marks[2] || marks[3] || marks[4];
        r[5] = over ? "超限" : "";
        out.exceeding += over ? 1 : 0;
        out.rows.push_back(std::move(r));
        out.exceeds.push_back(std::move(marks));
    }
    if (out.rows.empty())
        return Fault{Kind::EmptyList, ""};
    return out;
}

// Each section is a label line, then six points of four fields. The first field of each point is
// parsed but unused; fields 1–3 become X, Y, Z. Blank label lines are passed over.
SectionRings RingsFromSections(core::FieldSource &file) {
    SectionRings out;
    while (!file.AtEnd()) {
        const std::string label = Trim(file.ReadLine());
        if (label.empty())
            continue;
        std::array<tunnel::Point3, 6> p;
        bool complete = true;
        for (tunnel::Point3 &q : p) {
            std::array<double, 4> fields{};
            for (double &f : fields) {
                if (file.AtEnd()) {
                    // If the file ends inside a section, its label goes to `skipped` and reading
                    // stops altogether.
                    complete = false;
                    break;
                }
                f = core::ParseNumber(core::NormalizeNumberText(file.ReadField()));
            }
            if (!complete)
                break;
            q = {fields[1], fields[2], fields[3]};
        }
        if (!complete) {
            out.skipped.push_back(label);
            break;
        }
        // The two circles of the ring-section window, through alternate points, and their mean.
        const tunnel::RingResult first = tunnel::RingCentre3(p[0], p[2], p[4]);
        const tunnel::RingResult second = tunnel::RingCentre3(p[1], p[3], p[5]);
        if (!first.fit || !second.fit) {
            out.skipped.push_back(label);
            continue;
        }
        const tunnel::RingFit &f = *first.fit, &g = *second.fit;
        // The mean of the two centres and radii, to 4 decimals: radii 3.0510 and 3.0530 give
        // 3.0520. The row has the shape RingTable reads, with Z as H.
        out.rows.push_back({label, Fixed((f.Xc + g.Xc) / 2, 4), Fixed((f.Yc + g.Yc) / 2, 4),
                            Fixed((f.Zc + g.Zc) / 2, 4), Fixed((f.R + g.R) / 2, 4)});
    }
    return out;
}

} // namespace dgdx_calc
