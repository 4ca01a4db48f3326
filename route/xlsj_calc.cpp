// xlsj: the design alignment window's arithmetic on texts.
#include "route/xlsj_calc.h"

#include "core/angles.h"
#include "core/number_input.h"
#include "core/numbers.h"

#include <charconv>
#include <cmath>
#include <optional>

namespace xlsj_calc {
namespace {

// Column names for fault locations, indexed by table column. Index 0 never appears in a number
// fault because the JD name is not parsed as a number.
constexpr const char *kJdColumns[] = {"交点", "X", "Y", "R", "Ls1", "Ls2"};
// Profile column names, indexed the same way as the profile row.
constexpr const char *kProfileColumns[] = {"里程", "高程", "竖曲线半径"};

// A number field: nothing for an empty one (the caller decides), the fault for anything that
// is not wholly a number.
struct Read {
    // Both empty means a blank field; otherwise exactly one of the two is set.
    std::optional<double> value;
    std::optional<Fault> fault;
};
// Only a field read wholly as a number passes. Any other non-empty kind from ReadNumberInput
// becomes NotANumber at where.
Read Number(std::string_view text, const std::string &where) {
    const core::NumberInput n = core::ReadNumberInput(text);
    if (n.kind == core::NumberKind::Empty)
        return {};
    if (n.kind != core::NumberKind::Whole)
        return {std::nullopt, Fault{Kind::NotANumber, where, {}}};
    return {n.value, std::nullopt};
}
// Blank text counts as absent. Anything ParseChainage accepts passes, and anything else becomes
// NotANumber at where.
Read Chainage(std::string_view text, const std::string &where) {
    if (core::IsBlank(std::string(text)))
        return {};
    if (const std::optional<double> c = core::ParseChainage(text))
        return {*c, std::nullopt};
    return {std::nullopt, Fault{Kind::NotANumber, where, {}}};
}

// Every chainage cell uses kDecimals decimals.
std::string ChainageCell(double c) { return core::ChainageText(c, kDecimals); }

// Quotes a field that holds a comma, quote, space or tab, and doubles its quotes. SplitFields,
// which also splits on blanks, then reads the same fields back: a"b c is written as "a""b c".
std::string JoinCsv(const Row &row) {
    std::string line;
    for (std::size_t i = 0; i < row.size(); ++i) {
        if (i)
            line += ',';
        const std::string &f = row[i];
        if (f.find_first_of(",\" \t") != std::string::npos) {
            line += '"';
            for (char c : f) {
                if (c == '"')
                    line += '"';
                line += c;
            }
            line += '"';
        } else {
            line += f;
        }
    }
    return line;
}

} // namespace

// True for a row with no non-blank field, including a row with no fields at all; such rows are
// skipped wherever rows are read.
bool AllEmpty(const Row &row) {
    for (const std::string &f : row)
        if (!core::IsBlank(f))
            return false;
    return true;
}

// A missing trailing field reads as empty, so short rows need no padding.
std::string Field(const Row &row, std::size_t i) { return i < row.size() ? row[i] : ""; }

// Strips spaces, tabs, CR and LF from both ends; an all-blank text gives an empty string.
std::string Trim(std::string_view t) {
    const auto b = t.find_first_not_of(" \t\r\n");
    if (b == std::string_view::npos)
        return "";
    const auto e = t.find_last_not_of(" \t\r\n");
    return std::string(t.substr(b, e - b + 1));
}

// Builds a fault location from a table name, a 1-based row number and a column name, such as
// 交点表第3行“X”.
std::string Where(std::string_view table, std::size_t row, std::string_view column) {
    return std::string(table) + "第" + std::to_string(row) + "行“" + std::string(column) + "”";
}

// Gives an empty text when nothing is outside. Otherwise it gives the count and at most the first
// 20 names, joined by '、' and followed by '等' when more remain. For 25 points it names 20 of them
// and still reports 25.
std::string OutsideMessage(const std::vector<std::string> &outside, std::string_view what) {
    if (outside.empty())
        return "";
    std::string names;
    for (std::size_t i = 0; i < outside.size() && i < 20; ++i)
        names += (i ? "、" : "") + outside[i];
    if (outside.size() > 20)
        names += "等";
    return std::to_string(outside.size()) + " 个" + std::string(what) +
           "在线路范围以外（结果留空）：" + names;
}

// Each fault kind has its own sentence. The location is the Where text, or the equation text for
// BadBreak; Alignment faults use the alignment's own message.
std::string MessageOf(const Fault &fault) {
    switch (fault.kind) {
    case Kind::NotANumber:
        return fault.where + "中不是数字，请检查";
    case Kind::Missing:
        return fault.where + "中没有数据，请检查";
    case Kind::BadBreak:
        return "断链“" + fault.where + "”应写成“K1+234.5=K1+230”的形式，请检查";
    case Kind::Alignment:
        return alignment::MessageOf(fault.alignment);
    case Kind::BadFile:
        return "文件不是线路设计文件（缺少“[交点]”一节），请检查";
    case Kind::EmptyList:
        return "没有要计算的点，请先输入或读入点";
    }
    return "";
}

// Formats v with exactly the given number of decimals via to_chars. A result that rounds to zero
// loses its minus sign: -0.0004 at 3 decimals becomes 0.000, while -0.001 keeps its sign.
std::string Fixed(double v, int decimals) {
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// Accepts exactly one '=' between two texts that ParseChainage accepts, with the back chainage
// first. Two equals signs or an unreadable side give nothing.
std::optional<alignment::ChainageBreak> ParseBreak(std::string_view text) {
    // The full-width equals sign of a Chinese input method reads as '='.
    std::string t(text);
    // The full-width sign takes three bytes in UTF-8, hence the replace length of 3.
    for (std::size_t p; (p = t.find("＝")) != std::string::npos;)
        t.replace(p, 3, "=");
    const auto eq = t.find('=');
    if (eq == std::string::npos || t.find('=', eq + 1) != std::string::npos)
        return std::nullopt;
    const std::optional<double> back = core::ParseChainage(t.substr(0, eq));
    const std::optional<double> ahead = core::ParseChainage(t.substr(eq + 1));
    if (!back || !ahead)
        return std::nullopt;
    return alignment::ChainageBreak{*back, *ahead};
}

// Blank rows are skipped but still counted, so a fault names the row number the user sees in the
// table.
Outcome<alignment::Design> ReadDesign(const DesignTexts &texts) {
    alignment::Design d;
    {
        const Read start = Chainage(texts.start, "“起点里程”");
        if (start.fault)
            return *start.fault;
        // A blank start chainage means 0.
        d.startChainage = start.value.value_or(0);
    }
    std::size_t rowNo = 0;
    for (const Row &row : texts.jd) {
        ++rowNo;
        if (AllEmpty(row))
            continue;
        alignment::Jd j;
        j.name = Trim(Field(row, 0));
        // An unnamed JD takes JD plus its table row number; for example, row 4 becomes JD4.
        if (j.name.empty())
            j.name = "JD" + std::to_string(rowNo);
        double v[5] = {0, 0, 0, 0, 0};
        bool given[5] = {};
        // Number faults are reported column by column, from X to Ls2, before any missing-value
        // check, so a non-numeric R is reported before a blank X.
        for (std::size_t c = 1; c <= 5; ++c) {
            const Read r = Number(Field(row, c), Where("交点表", rowNo, kJdColumns[c]));
            if (r.fault)
                return *r.fault;
            given[c - 1] = r.value.has_value();
            v[c - 1] = r.value.value_or(0);
        }
        // Only X and Y are required; R and Ls1 default to 0.
        for (std::size_t c = 0; c < 2; ++c)
            if (!given[c])
                return Fault{Kind::Missing, Where("交点表", rowNo, kJdColumns[c + 1]), {}};
        j.X = v[0];
        j.Y = v[1];
        j.R = v[2];
        j.Ls1 = v[3];
        // A blank Ls2 repeats Ls1: Ls1 60 with Ls2 blank gives 60 for both. An explicit 0 keeps
        // Ls2 at 0.
        j.Ls2 = given[4] ? v[4] : v[3];
        d.jds.push_back(j);
    }
    for (const std::string &text : texts.breaks) {
        if (core::IsBlank(text))
            continue;
        const std::optional<alignment::ChainageBreak> b = ParseBreak(text);
        // The fault carries the trimmed equation text, which MessageOf quotes back.
        if (!b)
            return Fault{Kind::BadBreak, Trim(text), {}};
        d.breaks.push_back(*b);
    }
    rowNo = 0;
    for (const Row &row : texts.profile) {
        ++rowNo;
        if (AllEmpty(row))
            continue;
        alignment::GradePoint g;
        const Read c = Chainage(Field(row, 0), Where("纵断面表", rowNo, kProfileColumns[0]));
        if (c.fault)
            return *c.fault;
        // All three fields are checked for non-numbers before chainage and elevation are required.
        // A blank vertical-curve radius becomes 0.
        const Read h = Number(Field(row, 1), Where("纵断面表", rowNo, kProfileColumns[1]));
        if (h.fault)
            return *h.fault;
        const Read r = Number(Field(row, 2), Where("纵断面表", rowNo, kProfileColumns[2]));
        if (r.fault)
            return *r.fault;
        if (!c.value)
            return Fault{Kind::Missing, Where("纵断面表", rowNo, kProfileColumns[0]), {}};
        if (!h.value)
            return Fault{Kind::Missing, Where("纵断面表", rowNo, kProfileColumns[1]), {}};
        g.chainage = *c.value;
        g.elevation = *h.value;
        g.R = r.value.value_or(0);
        d.profile.push_back(g);
    }
    return d;
}

// Text faults pass through unchanged. Faults from alignment::Build are wrapped as Kind::Alignment
// with no location.
Outcome<alignment::Alignment> BuildAlignment(const DesignTexts &texts) {
    const Outcome<alignment::Design> design = ReadDesign(texts);
    if (const Fault *f = core::FaultOf(design))
        return *f;
    alignment::Outcome<alignment::Alignment> built = alignment::Build(*core::ResultOf(design));
    if (const alignment::Fault *f = core::FaultOf(built))
        return Fault{Kind::Alignment, "", *f};
    // Moves the built alignment out of the outcome instead of copying it.
    return std::move(*std::get_if<alignment::Alignment>(&built));
}

// Removes trailing CR and LF first. A quoted field may hold separators and doubled quotes. Tracing
// the loop, a, ,b gives a, an empty field and b; a b gives a and b; a trailing comma adds one
// empty field.
Row SplitFields(std::string_view line) {
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    Row fields;
    std::size_t i = 0;
    const std::size_t n = line.size();
    auto skipBlanks = [&] {
        while (i < n && line[i] == ' ')
            ++i;
    };
    skipBlanks();
    if (i >= n)
        return fields;
    // A comma or a tab ends a field, so an empty spreadsheet cell stays a field; a run of
    // blanks is one separator.
    while (true) {
        std::string field;
        if (line[i] == '"') {
            for (++i; i < n; ++i) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        ++i;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i];
            }
            // Text after the closing quote, up to the next separator, stays part of the same
            // field.
            while (i < n && line[i] != ',' && line[i] != '\t' && line[i] != ' ')
                field += line[i++];
        } else {
            while (i < n && line[i] != ',' && line[i] != '\t' && line[i] != ' ')
                field += line[i++];
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (i >= n)
            break;
        // A comma or tab is consumed together with the blanks around it, so blanks beside a comma
        // do not add a field.
        if (line[i] == ',' || line[i] == '\t') {
            ++i;
            skipBlanks();
            // A line ending in a separator keeps one trailing empty field.
            if (i >= n) {
                fields.emplace_back();
                break;
            }
        }
    }
    return fields;
}

// Skips blank lines and lines starting with '#'. Each field is passed through NormalizeNumberText
// before being kept.
Rows ReadRows(core::FieldSource &source, std::initializer_list<int> numericColumns) {
    Rows rows;
    bool first = true;
    while (!source.AtEnd()) {
        const std::string line = source.ReadLine();
        const std::string t = Trim(line);
        if (t.empty() || t[0] == '#')
            continue;
        Row fields = SplitFields(line);
        for (std::string &f : fields)
            f = core::NormalizeNumberText(f);
        // Only the first kept line may be a heading. It is dropped when any listed column holds a
        // non-blank text that is neither a whole number nor a chainage.
        if (first) {
            first = false;
            bool header = false;
            for (int c : numericColumns) {
                const std::string f = Field(fields, std::size_t(c));
                if (!core::IsBlank(f) && core::ReadNumberInput(f).kind != core::NumberKind::Whole &&
                    !core::ParseChainage(f))
                    header = true;
            }
            if (header)
                continue;
        }
        rows.push_back(std::move(fields));
    }
    return rows;
}

// Writes the four sections in a fixed order with CRLF line ends, skipping blank rows and
// equations; ReadAlignmentFile reads this layout back.
std::string AlignmentFileText(const DesignTexts &texts) {
    std::string out = "# Vantrel 线路设计\r\n[起点里程]\r\n" + Trim(texts.start) + "\r\n[交点]\r\n";
    for (const Row &r : texts.jd)
        if (!AllEmpty(r))
            out += JoinCsv(r) + "\r\n";
    out += "[断链]\r\n";
    for (const std::string &b : texts.breaks)
        if (!core::IsBlank(b))
            out += Trim(b) + "\r\n";
    out += "[纵断面]\r\n";
    for (const Row &r : texts.profile)
        if (!AllEmpty(r))
            out += JoinCsv(r) + "\r\n";
    return out;
}

// Lines are trimmed, blank and '#' lines are skipped, and a bracketed line switches the section.
// Lines before the first section or inside an unknown section are ignored.
Outcome<DesignTexts> ReadAlignmentFile(core::FieldSource &source) {
    DesignTexts t;
    std::string section;
    bool sawJd = false;
    while (!source.AtEnd()) {
        const std::string line = Trim(source.ReadLine());
        if (line.empty() || line[0] == '#')
            continue;
        if (line.front() == '[' && line.back() == ']') {
            section = line;
            sawJd = sawJd || section == "[交点]";
            continue;
        }
        // Each start-chainage line overwrites the previous one, so the last one wins.
        if (section == "[起点里程]")
            t.start = line;
        else if (section == "[交点]")
            t.jd.push_back(SplitFields(line));
        else if (section == "[断链]")
            t.breaks.push_back(line);
        else if (section == "[纵断面]")
            t.profile.push_back(SplitFields(line));
    }
    // Only the JD heading is required; a file with an empty JD section is accepted.
    if (!sawJd)
        return Fault{Kind::BadFile, "", {}};
    return t;
}

// ------------------------------------------------------------------------ the window's tables

Outcome<Converted> ToXYTable(const alignment::Alignment &a, const Rows &in) {
    // Each non-blank row needs a chainage in column 0, and a blank offset in column 1 means 0.
    // Rows off the alignment keep their chainage and offset, are padded with empty cells and are
    // listed in outside.
    Converted out;
    const int d = kDecimals;
    std::size_t rowNo = 0;
    for (const Row &row : in) {
        ++rowNo;
        if (AllEmpty(row))
            continue;
        const Read c = Chainage(Field(row, 0), Where("点表", rowNo, "里程"));
        if (c.fault)
            return *c.fault;
        if (!c.value)
            return Fault{Kind::Missing, Where("点表", rowNo, "里程"), {}};
        const Read o = Number(Field(row, 1), Where("点表", rowNo, "偏距"));
        if (o.fault)
            return *o.fault;
        const double offset = o.value.value_or(0);
        Row r = {Trim(Field(row, 0)), Fixed(offset, d)};
        if (const std::optional<alignment::Placed> p = alignment::ToXY(a, *c.value, offset)) {
            r.push_back(Fixed(p->point.X, d));
            r.push_back(Fixed(p->point.Y, d));
            // The azimuth gets five more decimals than the coordinates.
            r.push_back(Fixed(p->point.azimuth, d + 5));
            if (a.HasProfile())
                r.push_back(p->elevation ? Fixed(*p->elevation, d) : "");
        } else {
            out.outside.push_back(Trim(Field(row, 0)));
            // Five cells, or six with a profile: the same width as converted rows, so the columns
            // line up.
            r.resize(a.HasProfile() ? 6 : 5);
        }
        out.rows.push_back(std::move(r));
    }
    // Only blank rows, or no rows, give EmptyList; rows that all lie outside still return a table.
    if (out.rows.empty())
        return Fault{Kind::EmptyList, "", {}};
    return out;
}

// Columns are name, X, Y and an optional measured H. The height-difference column appears only
// when some row has an H and the alignment has a profile; rows without a difference leave that
// cell empty.
Outcome<Converted> ToChainageTable(const alignment::Alignment &a, const Rows &in) {
    Converted out;
    const int d = kDecimals;
    std::size_t rowNo = 0;
    bool anyHeight = false;
    // Scans every row before converting, so that all rows get the same width.
    for (const Row &row : in)
        anyHeight = anyHeight || !core::IsBlank(Field(row, 3));
    const bool withDh = anyHeight && a.HasProfile();
    for (const Row &row : in) {
        ++rowNo;
        if (AllEmpty(row))
            continue;
        double v[2];
        for (std::size_t c = 0; c < 2; ++c) {
            const Read r = Number(Field(row, c + 1), Where("点表", rowNo, c ? "Y" : "X"));
            if (r.fault)
                return *r.fault;
            if (!r.value)
                return Fault{Kind::Missing, Where("点表", rowNo, c ? "Y" : "X"), {}};
            v[c] = *r.value;
        }
        const Read h = Number(Field(row, 3), Where("点表", rowNo, "H"));
        if (h.fault)
            return *h.fault;
        std::string name = Trim(Field(row, 0));
        // An unnamed point takes its row number as its name.
        if (name.empty())
            name = std::to_string(rowNo);
        Row r = {name};
        if (const std::optional<alignment::Located> l =
                alignment::ToChainage(a, v[0], v[1], h.value)) {
            r.push_back(ChainageCell(l->chainage));
            r.push_back(Fixed(l->offset, d));
            if (withDh)
                r.push_back(l->dh ? Fixed(*l->dh, d) : "");
        } else {
            out.outside.push_back(name);
            // Padded to three or four cells, like converted rows.
            r.resize(withDh ? 4 : 3);
        }
        out.rows.push_back(std::move(r));
    }
    if (out.rows.empty())
        return Fault{Kind::EmptyList, "", {}};
    return out;
}

// Spacing is required and the side offset is optional. The sign of the offset is ignored, and a 0
// or blank offset adds no side stakes.
Outcome<Rows> StakeTable(const alignment::Alignment &a, std::string_view spacing,
                         std::string_view offset) {
    const Read s = Number(spacing, "“桩距”");
    if (s.fault)
        return *s.fault;
    if (!s.value)
        return Fault{Kind::Missing, "“桩距”", {}};
    const Read o = Number(offset, "“边桩偏距”");
    if (o.fault)
        return *o.fault;
    // Faults from alignment::Stakes come back as Kind::Alignment with no location.
    const auto stakes = alignment::Stakes(a, *s.value);
    if (const alignment::Fault *f = core::FaultOf(stakes))
        return Fault{Kind::Alignment, "", *f};
    const int d = kDecimals;
    Rows rows;
    for (const alignment::Stake &st : *core::ResultOf(stakes)) {
        Row r = {ChainageCell(st.chainage), st.kind, Fixed(st.centre.X, d), Fixed(st.centre.Y, d),
                 Fixed(st.centre.azimuth, d + 5)};
        if (o.value && *o.value != 0) {
            const double e = std::fabs(*o.value);
            // The -e pair comes first, matching the window's left-then-right headings. A side
            // point that PointAt cannot give leaves its two cells empty.
            for (const double side : {-e, e}) {
                const std::optional<alignment::AxisPoint> p = a.PointAt(st.s, side);
                r.push_back(p ? Fixed(p->X, d) : "");
                r.push_back(p ? Fixed(p->Y, d) : "");
            }
        }
        rows.push_back(std::move(r));
    }
    return rows;
}

// One row per curve, in the 13 columns of the window's curve table.
Rows CurveTable(const alignment::Alignment &a) {
    Rows rows;
    const int d = kDecimals;
    for (const alignment::CurveInfo &c : a.Curves()) {
        // The deflection is packed as d.mmss from its absolute value, with the sign written in
        // front, so a negative deflection shows as -d.mmss.
        const double packed = core::DMS(std::fabs(c.deflection));
        // The HY and YH cells are left empty unless a spiral length is above 0.
        const bool spirals = c.Ls1 > 0 || c.Ls2 > 0;
        rows.push_back(
            {c.jd, (c.deflection < 0 ? "-" : "") + core::NumberText(packed), Fixed(c.R, d),
             Fixed(c.Ls1, d), Fixed(c.Ls2, d), Fixed(c.T1, d), Fixed(c.T2, d), Fixed(c.length, d),
             ChainageCell(a.ChainageOf(c.sZH)), spirals ? ChainageCell(a.ChainageOf(c.sHY)) : "",
             ChainageCell(a.ChainageOf(c.sQZ)), spirals ? ChainageCell(a.ChainageOf(c.sYH)) : "",
             ChainageCell(a.ChainageOf(c.sHZ))});
    }
    return rows;
}

} // namespace xlsj_calc
