// dm: centre and radius of a tunnel portal ring, the arithmetic behind the window.
#include "tunnel/dm_calc.h"

#include "core/finite.h"
#include "core/messages.h"
#include "core/number_input.h"
#include "core/numbers.h"

namespace dm_calc {
namespace {

// Drops leading blanks and tabs, and trailing blanks, tabs and CR (a CR left by a CR LF line end).
// For example, "  P1\t\r" gives "P1". A text of only blanks and tabs gives an empty string.
std::string Trimmed(const std::string &text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return std::string();
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Names the points still holding older values. For example, count 5 gives "第6点", and count 3 gives
// "第4～6点"; count 0 has its own text because the table did not change.
std::string FewerMessage(int count) {
    if (count == 0)
        return "文件中没有读到任何点，点表未改变。";
    const std::string next = std::to_string(count + 1);
    const std::string missing = count + 1 == kPoints ? "第6点" : "第" + next + "～6点";
    return "文件中只有" + std::to_string(count) + "个点，少于6个：" + missing +
           "仍是先前读入的数值（从未读入时为0），计算会混用不同文件的点，请检查数据文件。";
}

// Only a NotFinite failure maps to RingNotFinite; every other failure is reported as collinear.
// The ring number picks the point list that MessageOf shows.
Fault RingFault(int ring, tunnel::RingFailure failure) {
    return {failure == tunnel::RingFailure::NotFinite ? Kind::RingNotFinite : Kind::RingCollinear,
            0, ring};
}

// Formats in X, Y, Z, R order through kMask, the order the result boxes and the worksheet rely on.
std::array<std::string, 4> Boxes(const tunnel::RingFit &fit) {
    return {core::FormatMask(fit.Xc, kMask), core::FormatMask(fit.Yc, kMask),
            core::FormatMask(fit.Zc, kMask), core::FormatMask(fit.R, kMask)};
}

} // namespace

std::string MessageOf(const Fault &fault) {
    // Any ring other than 1 is named as points 2、4、6.
    const std::string points = fault.ring == 1 ? "1、3、5" : "2、4、6";
    switch (fault.kind) {
    case Kind::TooManyPoints:
        return "文件中的点多于6个，只读入了前6个点，请检查数据文件。";
    case Kind::RecordCutShort:
        return "文件最后一个点的记录不完整（每点应有点号、X、Y、Z四项），该点未读入。\n" +
               FewerMessage(fault.pointsRead);
    case Kind::TooFewPoints:
        return FewerMessage(fault.pointsRead);
    case Kind::RingNotFinite:
        return "点" + points + "的坐标有误，无法计算洞门中心，请检查数据。";
    case Kind::RingCollinear:
        return "点" + points + "共线或重合，无法计算洞门中心，请检查数据。";
    case Kind::MeanNotFinite:
        return std::string(core::kNotFiniteMessage);
    case Kind::FieldNotANumber:
        return core::FieldNotANumberMessage(fault.line, fault.field);
    case Kind::NoUsableData:
        return std::string(core::kNoUsableDataMessage);
    case Kind::LabelTooLong:
        return "数据文件第 " + std::to_string(fault.line) + " 行的点号过长（超过 " +
               std::to_string(core::kMaxLabelCharacters) + " 个字符）：“" + fault.label +
               "”，该点及其后的点未读入。";
    }
    // Reached only for a value outside the listed kinds.
    return "";
}

PortalRead ReadPortal(core::FieldSource &file, PointTable &table) {
    PortalRead read;
    bool tooMany = false, cutShort = false;
    std::optional<Fault> labelFault, numberFault;
    // Held back until the whole file is read, so a file refused leaves the table as it was.
    std::vector<tunnel::Point3> points;
    // `position` is advanced before each field is read, so its Line() and Field() name the field
    // just read when a number fault is reported.
    core::FieldPosition position;
    for (;;) {
        // Most editors leave an empty line at the end; a gap between records is no record.
        file.SkipBlankLines();
        if (file.AtEnd())
            break;
        Record record;
        const long line = file.Line();
        position.Next(file);
        record[0] = Trimmed(file.ReadField());
        // The label is checked before the seventh-record test, so an overlong label on a seventh
        // record reports LabelTooLong rather than TooManyPoints.
        if (core::CharacterCount(record[0]) > core::kMaxLabelCharacters) {
            labelFault = Fault{Kind::LabelTooLong, 0, 1, line, core::Quote40(record[0])};
            break;
        }
        // Only complete, all-numeric records count toward the six; a record with a non-number
        // field is never added to `read.records`.
        if (static_cast<int>(read.records.size()) == kPoints) {
            tooMany = true;
            break;
        }
        int fields = 1;
        std::array<double, 4> xyz{};
        std::optional<Fault> recordFault;
        // `fields` starts at 1 because field 0 is the label; leaving the loop with `fields` below
        // 4 means the file ended inside the record.
        for (; fields < 4 && !file.AtEnd(); ++fields) {
            position.Next(file);
            std::string &field = record[static_cast<std::size_t>(fields)];
            field = Trimmed(file.ReadField());
            const std::string normal = core::NormalizeNumberText(field);
            // Only the record's first bad field is kept, but the loop still reads the remaining
            // fields, so the next record starts at its own label.
            if (core::FieldHoldsNoNumber(normal) && !recordFault)
                recordFault =
                    Fault{Kind::FieldNotANumber, 0, 1, position.Line(), {}, position.Field()};
            // xyz[0] is never used; indexes 1..3 line up with record[1..3].
            xyz[static_cast<std::size_t>(fields)] = core::ParseNumber(normal);
        }
        if (fields < 4) {
            cutShort = true;
            break;
        }
        // The reading goes on past a record with no number in a coordinate, to tell a slip in
        // a portal file from a file of another kind.
        if (recordFault) {
            if (!numberFault)
                numberFault = recordFault;
            // The bad record is neither stored nor counted; the loop moves on to the next record.
            continue;
        }
        points.push_back({xyz[1], xyz[2], xyz[3]});
        read.records.push_back(std::move(record));
    }

    // Nothing of a file with a coordinate that is not a number, or of a file that is not a
    // portal file at all, goes into the table.
    if (numberFault || (labelFault && points.empty())) {
        read.records.clear();
        read.fault = points.empty() ? Fault{Kind::NoUsableData} : *numberFault;
        return read;
    }
    // Only the first points.size() entries are overwritten; the rest keep their earlier values.
    for (std::size_t i = 0; i < points.size(); ++i)
        table[i] = points[i];

    // A seventh record is only met after six complete ones, and a record cut short leaves
    // fewer than six: the three cases never meet.
    const int count = static_cast<int>(read.records.size());
    if (labelFault) {
        // The count is filled in here because it was not yet final when the label fault was met.
        labelFault->pointsRead = count;
        read.fault = labelFault;
    } else if (tooMany)
        read.fault = Fault{Kind::TooManyPoints, count};
    else if (cutShort)
        read.fault = Fault{Kind::RecordCutShort, count};
    else if (count < kPoints)
        read.fault = Fault{Kind::TooFewPoints, count};
    return read;
}

Outcome<Centres> ComputeCentres(const PointTable &table) {
    // Points 1, 3, 5 sit at indexes 0, 2, 4. A failed first ring returns before the second ring is
    // tried, so the fault names ring 1.
    const tunnel::RingResult first = tunnel::RingCentre3(table[0], table[2], table[4]);
    if (!first.fit)
        return RingFault(1, first.failure);
    const tunnel::RingResult second = tunnel::RingCentre3(table[1], table[3], table[5]);
    if (!second.fit)
        return RingFault(2, second.failure);
    return Centres{Boxes(*first.fit), Boxes(*second.fit)};
}

// Layout for n grid rows (caption included): title at (1,2), raw rows 3..n+2, then each fit takes
// a heading row, a row with X, Y, Z in columns 2..4, and a radius row; the means follow. For
// example, n = 7 puts the means at rows 16 and 17.
Outcome<std::vector<Cell>> WorksheetCells(const std::vector<Record> &grid,
                                          const std::array<std::string, 4> &first,
                                          const std::array<std::string, 4> &second) {
    const int n = static_cast<int>(grid.size());
    std::vector<Cell> cells;
    cells.push_back({1, 2, "洞门中心计算成果"});
    cells.push_back({2, 1, "原始数据："});
    for (int row = 3; row <= n + 2; ++row)
        for (int column = 1; column <= 4; ++column)
            cells.push_back(
                {row, column,
                 grid[static_cast<std::size_t>(row - 3)][static_cast<std::size_t>(column - 1)]});
    cells.push_back({n + 3, 1, "135组合洞门中心坐标"});
    for (int column = 2; column <= 4; ++column)
        cells.push_back({n + 4, column, first[static_cast<std::size_t>(column - 2)]});
    cells.push_back({n + 5, 2, first[3]});
    cells.push_back({n + 5, 1, "圆半径："});
    cells.push_back({n + 6, 1, "246组合洞门中心坐标"});
    for (int column = 2; column <= 4; ++column)
        cells.push_back({n + 7, column, second[static_cast<std::size_t>(column - 2)]});
    cells.push_back({n + 8, 2, second[3]});
    cells.push_back({n + 8, 1, "圆半径："});
    cells.push_back({n + 9, 1, "中心坐标均值："});
    std::array<double, 4> means{};
    for (std::size_t i = 0; i < means.size(); ++i)
        means[i] = (core::ParseNumber(first[i]) + core::ParseNumber(second[i])) / 2;
    // This check comes before any mean cell is added; on a fault the cells built so far are
    // dropped with the vector.
    if (!core::AllFinite(means))
        return Fault{Kind::MeanNotFinite, 0, 0};
    for (int column = 2; column <= 4; ++column)
        cells.push_back(
            {n + 9, column, core::NumberText(means[static_cast<std::size_t>(column - 2)])});
    cells.push_back({n + 10, 2, core::NumberText(means[3])});
    cells.push_back({n + 10, 1, "半径均值："});
    return cells;
}

} // namespace dm_calc
