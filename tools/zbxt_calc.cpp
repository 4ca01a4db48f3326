// zbxt: coordinate systems, projection of point lists and geocentric conversions.
#include "tools/zbxt_calc.h"

#include "core/finite.h"
#include "core/number_input.h"

#include <GeographicLib/Geocentric.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

namespace zbxt_calc {
namespace {

// Krueger's series keep their nanometres within 3900 km of the meridian; a point further off
// is in the wrong zone or the wrong system, and a figure for it would only mislead.
constexpr double kMaxLongitudeOff = 30;    // deg
// Inverse scales this limit by k0 before comparing it with the easting left once the false easting
// and any zone are removed; with k0 = 0.9996 the limit becomes 3298680 m.
constexpr double kMaxEastingOff = 3300000; // m, about 30 deg on the equator

// Builds the place of a list fault. The column counts the name as data 1, so the first value after
// the name is "第 2 个数据". A column of 0 leaves only "第 n 行", the form used when a whole line fails
// rather than one field.
std::string Place(const Fault &f) {
    std::string where = "第 " + std::to_string(f.line) + " 行";
    if (f.column > 0)
        where += "第 " + std::to_string(f.column) + " 个数据";
    return where;
}

// "第 3 行：" before a point's fault in a list; nothing for a single point.
std::string LinePrefix(const Fault &f) {
    return f.line > 0 ? "第 " + std::to_string(f.line) + " 行：" : std::string();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

// Turns a fault into the text the window shows. Box faults quote the box's label. Field faults
// name the line and the data. The list-level kinds go through LinePrefix, so the same kind reads
// well for a single point and for a list. The final return is reached only for a value outside the
// listed kinds.
std::string MessageOf(const Fault &f) {
    using K = Fault::Kind;
    switch (f.kind) {
    case K::BoxNotNumber:
        return "“" + f.label + "”中不是数字，请检查";
    case K::BoxNotDms:
        return "“" + f.label + "”中不是“度.分秒”形式的角度，请检查";
    case K::BadEllipsoid:
        // The ranges quoted here are the ones CheckEllipsoid tests; a change to either must be
        // made in both.
        return "椭球参数不合理：长半轴应在 6000000 到 7000000 m 之间，扁率倒数应在 150 到 1000 "
               "之间";
    case K::BadK0:
        return "中央子午线长度比 k0 应在 0.9 到 1.1 之间";
    case K::PrefixWithTypedMeridian:
        return "自定义中央子午线没有带号，不能在 Y 坐标前加带号";
    case K::FieldMissing:
        return Place(f) + "：缺少数据";
    case K::FieldNotNumber:
        return Place(f) + "不是数字";
    case K::FieldNotDms:
        return Place(f) + "不是“度.分秒”形式的角度";
    case K::LatitudeOutOfRange:
        return LinePrefix(f) + "纬度超出 ±90°";
    case K::FarFromMeridian:
        return LinePrefix(f) + "点离中央子午线太远（超过 30°），请检查经度、带号或中央子午线";
    case K::NoZoneInY:
        return LinePrefix(f) + "Y 坐标前没有带号，按带宽反算时需要带号";
    case K::EmptyList:
        return "没有可计算的点";
    case K::NotFinite:
        return LinePrefix(f) + "数值超出计算范围";
    }
    return {};
}

// ---------------------------------------------------------------------------- ellipsoids

std::optional<Fault> CheckEllipsoid(const Ellipsoid &e) {
    // The test is written negated so that NaN fails it: every comparison with NaN is false. A NaN
    // semi-major axis or inverse flattening is therefore reported as BadEllipsoid rather than
    // passed on.
    if (!(e.a >= 6000000 && e.a <= 7000000 && e.invF >= 150 && e.invF <= 1000))
        return Fault{Fault::Kind::BadEllipsoid};
    return std::nullopt;
}

// ------------------------------------------------------------------------- angle texts

std::optional<double> DmsToDegrees(std::string_view raw) {
    // Reads "度.分秒" text. The digits after the point are two of minutes, two of seconds, then
    // decimal seconds. Short fractions are padded on the right. So "34.3015" gives 34 + 30/60 +
    // 15/3600 = 34.5041667, and "34.3" is read as 34°30′00″, not 34°03′.
    const std::string text = core::NormalizeNumberText(raw);
    std::string_view s = text;
    // Only spaces are trimmed here, after core::NormalizeNumberText has rewritten the text.
    while (!s.empty() && s.front() == ' ')
        s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    bool negative = false;
    // The sign is taken off before the digits are parsed, so it survives a zero whole part:
    // "-0.3000" becomes -0.5, which a signed parse of the degrees alone would lose.
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const std::size_t point = s.find('.');
    const std::string_view whole = s.substr(0, point);
    const std::string_view fraction =
        point == std::string_view::npos ? std::string_view() : s.substr(point + 1);
    // A bare "." or an empty text is rejected. ".3000" is accepted, with the missing degrees
    // counting as 0.
    if (whole.empty() && fraction.empty())
        return std::nullopt;
    for (char c : whole)
        if (!IsDigit(c))
            return std::nullopt;
    for (char c : fraction)
        if (!IsDigit(c))
            return std::nullopt;
    // Padding to four digits guarantees that the minute and second indices below exist.
    std::string digits(fraction);
    if (digits.size() < 4)
        digits.resize(4, '0');
    const int minutes = (digits[0] - '0') * 10 + (digits[1] - '0');
    // A "0" is appended so the decimal part is never empty. "3015" gives "15.0" and "301525" gives
    // "15.250".
    std::string secondsText = digits.substr(2, 2) + "." + digits.substr(4) + "0";
    double seconds = 0, degrees = 0;
    // The parse results are not checked. The loops above have already limited both texts to
    // digits, so the only input that can fail to parse is one too large for a double.
    std::from_chars(secondsText.data(), secondsText.data() + secondsText.size(), seconds);
    if (!whole.empty())
        std::from_chars(whole.data(), whole.data() + whole.size(), degrees);
    // Two digits allow up to 99, so this is where "12.6000" or "12.5960" is refused.
    if (minutes >= 60 || seconds >= 60)
        return std::nullopt;
    const double value = degrees + minutes / 60.0 + seconds / 3600.0;
    return negative ? -value : value;
}

// Rounds once to whole units of 10^-secondDecimals seconds and then splits the total, so a carry
// can never print 60 seconds or 60 minutes. For example, 30.5° with 2 decimals gives total
// 10980000, d = 30, m = 30, s = 0, and the text "30.300000".
std::string DegreesToDms(double degrees, int secondDecimals) {
    if (!std::isfinite(degrees))
        return "nan";
    long long unit = 1;
    for (int i = 0; i < secondDecimals; ++i)
        unit *= 10;
    const long long total = std::llround(std::fabs(degrees) * 3600.0 * static_cast<double>(unit));
    const long long d = total / (3600 * unit);
    const long long m = total % (3600 * unit) / (60 * unit);
    const long long s = total % (60 * unit);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%s%lld.%02lld%02lld",
                  degrees < 0 && total != 0 ? "-" : "", d, m, s / unit);
    std::string text = buffer;
    if (secondDecimals > 0) {
        // The second fraction is zero-padded and follows the seconds with no separator: s % unit =
        // 5 with 4 decimals adds "0005". DmsToDegrees reads this layout back.
        const std::string fraction = std::to_string(s % unit);
        text +=
            std::string(static_cast<std::size_t>(secondDecimals) - fraction.size(), '0') + fraction;
    }
    return text;
}

// The buffer has room for the 309 integer digits of the largest finite double, plus the sign, the
// point and the decimals used in this file.
std::string FixedText(double v, int decimals) {
    if (!std::isfinite(v))
        return "nan";
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    // Drops the sign of a value that rounds to zero: -0.00001 with 4 decimals would print
    // "-0.0000" and becomes "0.0000".
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

// The text must first read as a plain number. Only then is it read as degrees or as "度.分秒".
// Callers rely on this: a number that fails here fails the DMS reading, so they report FieldNotDms
// or BoxNotDms instead of "not a number".
std::optional<double> ReadAngle(std::string_view text, AngleFormat format) {
    const core::NumberInput n = core::ReadNumberInput(text);
    if (n.kind != core::NumberKind::Whole)
        return std::nullopt;
    if (format == AngleFormat::Degrees)
        return n.value;
    return DmsToDegrees(text);
}

// Decimal degrees get decimals + 5 places (9 for the tables' 4). DMS gets decimals places of
// seconds.
std::string AngleText(double degrees, AngleFormat format, int decimals) {
    return format == AngleFormat::Degrees ? FixedText(degrees, decimals + 5)
                                          : DegreesToDms(degrees, decimals);
}

// ------------------------------------------------------------------------------ zones

int ZoneOf(double L, MeridianRule rule) {
    // Zone boundaries are whole or half degrees, held exactly, so floor puts a longitude on a
    // boundary into the eastern zone without any tolerance.
    if (rule == MeridianRule::Zone3)
        return static_cast<int>(std::floor((L + 1.5) / 3));
    // Six-degree zones count from 0°: L = 117.2 gives floor(19.53) + 1 = 20. A three-degree zone n
    // spans 3n - 1.5 to 3n + 1.5, so the same L gives floor(118.7 / 3) = 39.
    return static_cast<int>(std::floor(L / 6)) + 1;
}

// Inverse of ZoneOf's numbering: six-degree zone 20 and three-degree zone 39 both have their
// meridian at 117°.
double ZoneMeridian(int zone, MeridianRule rule) {
    return rule == MeridianRule::Zone3 ? 3.0 * zone : 6.0 * zone - 3;
}

// ------------------------------------------------------------------------- projection

Projector::Projector(const ProjectionSetup &setup)
    : setup_(setup), tm_(setup.ellipsoid.a, 1 / setup.ellipsoid.invF, setup.k0) {}

// The only path in this file that builds a Projector. The checks run in this order, so a setup
// with several faults reports the first one. Forward and Inverse then rely on a valid ellipsoid
// and a k0 between 0.9 and 1.1.
Outcome<Projector> Projector::Make(const ProjectionSetup &setup) {
    if (auto f = CheckEllipsoid(setup.ellipsoid))
        return *f;
    if (!(setup.k0 >= 0.9 && setup.k0 <= 1.1))
        return Fault{Fault::Kind::BadK0};
    // A typed meridian has no zone number that could be put before y.
    if (setup.rule == MeridianRule::Typed && setup.zonePrefix)
        return Fault{Fault::Kind::PrefixWithTypedMeridian};
    if (!core::AllFinite({setup.centralMeridian, setup.falseEasting}))
        return Fault{Fault::Kind::NotFinite};
    return Projector(setup);
}

// Projects one point: it checks B and L, chooses the meridian from the rule, refuses points too
// far from it, and builds x and y. Faults carry no line here; ProjectList adds one.
Outcome<PlanePoint> Projector::Forward(double B, double L) const {
    if (!core::AllFinite({B, L}))
        return Fault{Fault::Kind::NotFinite};
    if (std::fabs(B) > 90)
        return Fault{Fault::Kind::LatitudeOutOfRange};
    PlanePoint p;
    if (setup_.rule == MeridianRule::Typed) {
        p.centralMeridian = setup_.centralMeridian;
    } else {
        p.zone = ZoneOf(L, setup_.rule);
        p.centralMeridian = ZoneMeridian(p.zone, setup_.rule);
    }
    // With a zone rule and an ordinary longitude, the meridian lies within 3° of L. In practice
    // this limit therefore stops only typed meridians that are far from the point.
    if (std::fabs(L - p.centralMeridian) > kMaxLongitudeOff)
        return Fault{Fault::Kind::FarFromMeridian};
    double east = 0, north = 0;
    tm_.Forward(p.centralMeridian, B, L, east, north, p.convergence, p.scale);
    // In Gauss-Krueger practice x is the north value and y the east value. y then gets the false
    // easting and, with zonePrefix, the zone times 10^6: zone 20, false easting 500000 and east
    // -20000 give y = 20480000.
    p.x = north;
    p.y = east + setup_.falseEasting + (setup_.zonePrefix ? p.zone * 1e6 : 0.0);
    // Checked after the sum, so an overflow in the offsets is also caught.
    if (!core::AllFinite({p.x, p.y, p.convergence, p.scale}))
        return Fault{Fault::Kind::NotFinite};
    return p;
}

// Reverses Forward. Under a zone rule the zone is always taken from the millions of y, whatever
// zonePrefix says. A y without a zone therefore fails with NoZoneInY. The zone is read from y
// before the false easting is removed.
Outcome<GeodeticPoint> Projector::Inverse(double x, double y) const {
    if (!core::AllFinite({x, y}))
        return Fault{Fault::Kind::NotFinite};
    GeodeticPoint g;
    double east = y - setup_.falseEasting;
    if (setup_.rule == MeridianRule::Typed) {
        g.centralMeridian = setup_.centralMeridian;
    } else {
        // y = 20480000 gives zone 20 and east = 20480000 - 500000 - 20000000 = -20000. The upper
        // bound 120 is the number of three-degree zones in 360°.
        const double zone = std::floor(y / 1e6);
        if (zone < 1 || zone > 120)
            return Fault{Fault::Kind::NoZoneInY};
        g.zone = static_cast<int>(zone);
        g.centralMeridian = ZoneMeridian(g.zone, setup_.rule);
        east -= zone * 1e6;
    }
    // Both limits are scaled by k0 because the projected distances that Forward produces carry k0.
    if (std::fabs(east) > kMaxEastingOff * setup_.k0 ||
        std::fabs(x) > 10002000 * setup_.k0) // beyond the pole
        return Fault{Fault::Kind::FarFromMeridian};
    tm_.Reverse(g.centralMeridian, east, x, g.B, g.L, g.convergence, g.scale);
    // GeographicLib hands the longitude back within -180 ... 180; keep it beside the meridian.
    if (g.L - g.centralMeridian > 180)
        g.L -= 360;
    else if (g.L - g.centralMeridian < -180)
        g.L += 360;
    // Checked after the longitude is moved, so every returned value is finite.
    if (!core::AllFinite({g.B, g.L, g.convergence, g.scale}))
        return Fault{Fault::Kind::NotFinite};
    return g;
}

// Reduces the point scale k to a mean height H using the radius sqrt(M·N) at latitude B. The
// result is in parts per million, which equals mm per km. With k = 1.0001 and H = 0 it gives 100.
// At H = 637 m, R/(R+H) is about 0.9999, and the same k gives about 0.
double LengthDeformation(const Ellipsoid &e, double B, double k, double H) {
    const double f = 1 / e.invF;
    const double e2 = f * (2 - f);
    const double s = std::sin(B * kPi / 180);
    const double W = std::sqrt(1 - e2 * s * s);
    const double N = e.a / W;
    const double M = e.a * (1 - e2) / (W * W * W);
    const double R = std::sqrt(M * N);
    return (k * R / (R + H) - 1) * 1e6;
}

// ------------------------------------------------------------------------ point lists

std::vector<std::string> SplitFields(std::string_view line) {
    // Splits one line at commas, tabs or runs of spaces. Only spaces count as blanks, so two tabs
    // or two commas keep an empty field between them, and a trailing comma adds an empty last
    // field. A blank line yields no fields, which the list readers skip.
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n'))
        line.remove_suffix(1);
    std::vector<std::string> out;
    std::size_t i = 0;
    const std::size_t n = line.size();
    const auto skipBlanks = [&] {
        while (i < n && line[i] == ' ')
            ++i;
    };
    skipBlanks();
    if (i == n)
        return out;
    while (true) {
        skipBlanks();
        std::string field;
        // Inside quotes, commas and spaces are kept, and a doubled quote stands for one quote: `"A
        // ""x"""` gives A "x". A quote that is never closed takes the rest of the line.
        if (i < n && line[i] == '"') {
            ++i;
            while (i < n) {
                if (line[i] == '"') {
                    if (i + 1 < n && line[i + 1] == '"') {
                        field += '"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += line[i++];
            }
        } else {
            const std::size_t start = i;
            while (i < n && line[i] != ',' && line[i] != '\t' && line[i] != ' ')
                ++i;
            field.assign(line.substr(start, i - start));
        }
        out.push_back(std::move(field));
        skipBlanks();
        if (i >= n)
            break;
        if (line[i] == ',' || line[i] == '\t')
            ++i;
    }
    return out;
}

// Must match the eleven cases, 0 to 10, that Header and Cell handle.
int ProjectedList::Columns() const { return 11; }

// Columns 1 and 2 always hold what was read and 3 and 4 what was computed, so the labels swap with
// the direction. Angle labels carry the unit of the chosen format.
std::string ProjectedList::Header(int column) const {
    const bool dms = format == AngleFormat::Dms;
    const std::string angleUnit = dms ? "（度.分秒）" : "（度）";
    const bool fwd = direction == Direction::Forward;
    switch (column) {
    case 0:
        return "点名";
    case 1:
        return fwd ? "B" + angleUnit : "x（m）";
    case 2:
        return fwd ? "L" + angleUnit : "y（m）";
    case 3:
        return fwd ? "x（m）" : "B" + angleUnit;
    case 4:
        return fwd ? "y（m）" : "L" + angleUnit;
    case 5:
        return "带号";
    case 6:
        return "中央子午线" + angleUnit;
    case 7:
        return "子午线收敛角γ" + angleUnit;
    case 8:
        return "长度比k";
    case 9:
        return "长度变形（mm/km）";
    case 10:
        return "备注";
    }
    return {};
}

// The row index is not checked; callers must stay below rows.size(). Scale is shown to 10 decimals
// and deformation to 2. Column 10 marks a row whose deformation exceeds kDeformationLimit in
// either sign.
std::string ProjectedList::Cell(int row, int column) const {
    const ListRow &r = rows[static_cast<std::size_t>(row)];
    const bool fwd = direction == Direction::Forward;
    constexpr int kDecimals = 4;
    switch (column) {
    case 0:
        return r.name;
    case 1:
        return fwd ? AngleText(r.in1, format, kDecimals) : FixedText(r.in1, kDecimals);
    case 2:
        return fwd ? AngleText(r.in2, format, kDecimals) : FixedText(r.in2, kDecimals);
    case 3:
        return fwd ? FixedText(r.out1, kDecimals) : AngleText(r.out1, format, kDecimals);
    case 4:
        return fwd ? FixedText(r.out2, kDecimals) : AngleText(r.out2, format, kDecimals);
    case 5:
        // A zone of 0 or less prints as an empty cell.
        return r.zone > 0 ? std::to_string(r.zone) : std::string();
    case 6:
        return AngleText(r.centralMeridian, format, kDecimals);
    case 7:
        return AngleText(r.convergence, format, kDecimals);
    case 8:
        return FixedText(r.scale, kDecimals + 6);
    case 9:
        return FixedText(r.deformation, 2);
    case 10:
        return std::fabs(r.deformation) > kDeformationLimit ? "超限" : "";
    }
    return {};
}

// Writes the table as tab-separated text with CRLF line ends, header first, using the same texts
// the window shows.
std::string ProjectedList::Text() const {
    std::string text;
    for (int c = 0; c < Columns(); ++c)
        text += (c ? "\t" : "") + Header(c);
    text += "\r\n";
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        for (int c = 0; c < Columns(); ++c) {
            if (c)
                text += '\t';
            text += Cell(r, c);
        }
        text += "\r\n";
    }
    return text;
}

// Reads a pasted or loaded list and projects each point in the chosen direction. The first bad
// field or point stops the whole list with its line number. Line numbers count every line, blank
// and '#' lines included, so they match the file as the user sees it.
Outcome<ProjectedList> ProjectList(const Projector &projector, const ListSettings &settings,
                                   std::string_view text) {
    ProjectedList list;
    list.direction = settings.direction;
    list.format = settings.format;
    const bool fwd = settings.direction == Direction::Forward;
    const Ellipsoid &e = projector.Setup().ellipsoid;
    long line = 0;
    bool firstData = true;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::string_view content = text.substr(0, end);
        // The last line may have no newline; it is then taken whole.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        const std::vector<std::string> f = SplitFields(content);
        if (f.empty() || f[0].starts_with('#'))
            continue;
        // Only the first line that is neither blank nor a comment can be a header. It counts as
        // one when its second field is not a number, or when it has only a name. A later line like
        // that is a fault.
        const bool header = firstData && (f.size() < 2 || core::ReadNumberInput(f[1]).kind ==
                                                              core::NumberKind::None);
        firstData = false;
        if (header)
            continue;
        for (int c = 1; c <= 2; ++c)
            if (f.size() <= static_cast<std::size_t>(c) || f[c].empty())
                return Fault{Fault::Kind::FieldMissing, "", line, c + 1};
        ListRow row;
        row.name = f[0];
        for (int c = 1; c <= 2; ++c) {
            std::optional<double> v;
            if (fwd) {
                v = ReadAngle(f[c], settings.format);
            } else {
                const core::NumberInput n = core::ReadNumberInput(f[c]);
                if (n.kind == core::NumberKind::Whole)
                    v = n.value;
            }
            if (!v) {
                // Decides which message fits: a number that is not valid DMS gives FieldNotDms,
                // and anything else gives FieldNotNumber.
                const bool number = core::ReadNumberInput(f[c]).kind == core::NumberKind::Whole;
                return Fault{number ? Fault::Kind::FieldNotDms : Fault::Kind::FieldNotNumber, "",
                             line, c + 1};
            }
            (c == 1 ? row.in1 : row.in2) = *v;
        }
        if (fwd) {
            const auto p = projector.Forward(row.in1, row.in2);
            if (const Fault *fault = core::FaultOf(p))
                return Fault{fault->kind, "", line, 0};
            const PlanePoint &q = *core::ResultOf(p);
            row.out1 = q.x;
            row.out2 = q.y;
            row.zone = q.zone;
            row.centralMeridian = q.centralMeridian;
            row.convergence = q.convergence;
            row.scale = q.scale;
            // Forward uses the latitude that was read, and the inverse branch below uses the
            // computed B. Both use the list's mean height.
            row.deformation = LengthDeformation(e, row.in1, q.scale, settings.meanHeight);
        } else {
            const auto g = projector.Inverse(row.in1, row.in2);
            if (const Fault *fault = core::FaultOf(g))
                return Fault{fault->kind, "", line, 0};
            const GeodeticPoint &q = *core::ResultOf(g);
            row.out1 = q.B;
            row.out2 = q.L;
            row.zone = q.zone;
            row.centralMeridian = q.centralMeridian;
            row.convergence = q.convergence;
            row.scale = q.scale;
            row.deformation = LengthDeformation(e, q.B, q.scale, settings.meanHeight);
        }
        list.rows.push_back(std::move(row));
    }
    // A list that holds only a header and comments ends here.
    if (list.rows.empty())
        return Fault{Fault::Kind::EmptyList};
    return list;
}

// ------------------------------------------------------------------------ geocentric

std::array<double, 3> ToGeocentric(const Ellipsoid &e, double B, double L, double H) {
    // The ellipsoid object is built on each call, from a and f = 1/invF.
    const GeographicLib::Geocentric g(e.a, 1 / e.invF);
    std::array<double, 3> X{};
    g.Forward(B, L, H, X[0], X[1], X[2]);
    return X;
}

// Returns B and L in degrees and H in metres, in that order, on ellipsoid e.
std::array<double, 3> FromGeocentric(const Ellipsoid &e, const std::array<double, 3> &X) {
    const GeographicLib::Geocentric g(e.a, 1 / e.invF);
    std::array<double, 3> BLH{};
    g.Reverse(X[0], X[1], X[2], BLH[0], BLH[1], BLH[2]);
    return BLH;
}

} // namespace zbxt_calc

// ------------------------------------------------------------------ the window's boxes

namespace zbxt_calc {

// The label is used only to name the box in the fault.
Outcome<double> ReadBox(std::string_view text, const std::string &label) {
    const core::NumberInput n = core::ReadNumberInput(text);
    if (n.kind != core::NumberKind::Whole)
        return Fault{Fault::Kind::BoxNotNumber, label};
    return n.value;
}

// The index is clamped to 0..4 before kEllipsoids is read. An entry whose cliName is empty takes a
// and 1/f from the boxes; any other entry uses its stored ellipsoid. Box faults come back in
// order: a, 1/f, meridian, false easting, k0. Range checks are left to Projector::Make.
Outcome<Projector> ProjectorFromTexts(const ProjectionTexts &t) {
    ProjectionSetup setup;
    const auto &item = kEllipsoids[std::clamp(t.ellipsoidIndex, 0, 4)];
    if (*item.cliName != '\0') {
        setup.ellipsoid = item.ellipsoid;
    } else {
        const auto a = ReadBox(t.a, "长半轴 a");
        if (const Fault *f = core::FaultOf(a))
            return *f;
        const auto invF = ReadBox(t.invF, "扁率倒数 1/f");
        if (const Fault *f = core::FaultOf(invF))
            return *f;
        setup.ellipsoid = {*core::ResultOf(a), *core::ResultOf(invF)};
    }
    setup.rule = t.rule;
    if (t.rule == MeridianRule::Typed) {
        // The meridian box is read only for a typed meridian; zone rules ignore it.
        const auto cm = ReadAngle(t.centralMeridian, t.format);
        if (!cm)
            return Fault{core::ReadNumberInput(t.centralMeridian).kind == core::NumberKind::Whole
                             ? Fault::Kind::BoxNotDms
                             : Fault::Kind::BoxNotNumber,
                         "中央子午线"};
        setup.centralMeridian = *cm;
    }
    setup.zonePrefix = t.zonePrefix;
    const auto fe = ReadBox(t.falseEasting, "东伪偏移");
    if (const Fault *f = core::FaultOf(fe))
        return *f;
    const auto k0 = ReadBox(t.k0, "k0");
    if (const Fault *f = core::FaultOf(k0))
        return *f;
    setup.falseEasting = *core::ResultOf(fe);
    setup.k0 = *core::ResultOf(k0);
    return Projector::Make(setup);
}

// Same layout as ProjectedList::Text: tab-separated cells, CRLF line ends, header first.
std::string TextTable::Text() const {
    std::string text;
    const auto line = [&text](const std::vector<std::string> &cells) {
        for (std::size_t c = 0; c < cells.size(); ++c)
            text += (c ? "\t" : "") + cells[c];
        text += "\r\n";
    };
    line(header);
    for (const auto &row : rows)
        line(row);
    return text;
}

// Reads rows of a name and count numbers. angleFields lists data numbers, with the name as data 1,
// that are read as angles in format; the rest must be plain numbers. Fields past count are
// ignored. Each row keeps its line so later checks can still name it.
Outcome<std::vector<NumberRow>> ReadRows(std::string_view text, int count, AngleFormat format,
                                         const std::vector<int> &angleFields) {
    std::vector<NumberRow> rows;
    long line = 0;
    bool firstData = true;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        const std::vector<std::string> f = SplitFields(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (f.empty() || f[0].starts_with('#'))
            continue;
        const bool header = firstData && (f.size() < 2 || core::ReadNumberInput(f[1]).kind ==
                                                              core::NumberKind::None);
        firstData = false;
        if (header)
            continue;
        NumberRow row{f[0], {}, line};
        for (int c = 2; c <= count + 1; ++c) {
            // f.size() < c means data c, at index c - 1, is absent.
            if (f.size() < static_cast<std::size_t>(c) || f[c - 1].empty())
                return Fault{Fault::Kind::FieldMissing, "", line, c};
            const std::string &field = f[c - 1];
            const bool angle =
                std::find(angleFields.begin(), angleFields.end(), c) != angleFields.end();
            const auto v = angle ? ReadAngle(field, format) : std::optional<double>();
            if (angle && !v)
                return Fault{core::ReadNumberInput(field).kind == core::NumberKind::Whole
                                 ? Fault::Kind::FieldNotDms
                                 : Fault::Kind::FieldNotNumber,
                             "", line, c};
            const core::NumberInput n = core::ReadNumberInput(field);
            if (!angle && n.kind != core::NumberKind::Whole)
                return Fault{Fault::Kind::FieldNotNumber, "", line, c};
            // The angle reading is kept for angle fields; plain fields keep the number.
            row.values.push_back(angle ? *v : n.value);
        }
        rows.push_back(std::move(row));
    }
    if (rows.empty())
        return Fault{Fault::Kind::EmptyList};
    return rows;
}

// ----------------------------------------------------------- the parameter page's lists

namespace {

// B, L, H of a geodetic row (values from `first`), checked, as geocentric X, Y, Z.
Outcome<std::array<double, 3>> Geocentric(const Ellipsoid &e, const NumberRow &row, int first) {
    // first is the index of B in values: 0 for the first system and 3 for the second. So {2, 3, 5,
    // 6} in ReadSpaceCommon marks B1, L1, B2 and L2, and H1 and H2 stay plain.
    const double B = row.values[first], L = row.values[first + 1], H = row.values[first + 2];
    // Only latitude is range-checked; any finite longitude passes.
    if (std::fabs(B) > 90)
        return Fault{Fault::Kind::LatitudeOutOfRange, "", row.line};
    const auto X = ToGeocentric(e, B, L, H);
    if (!core::AllFinite(X))
        return Fault{Fault::Kind::NotFinite, "", row.line};
    return X;
}

// Metres to millimetres with one decimal: 0.00123 m prints "1.2".
std::string Mm(double metres) { return FixedText(metres * 1000, 1); }

} // namespace

// Each row is x1, y1, x2, y2, all plain numbers, since no field is marked as an angle.
Outcome<PlaneCommon> ReadPlaneCommon(std::string_view text) {
    const auto rows = ReadRows(text, 4, AngleFormat::Degrees);
    if (const Fault *f = core::FaultOf(rows))
        return *f;
    PlaneCommon common;
    for (const NumberRow &r : *core::ResultOf(rows)) {
        common.names.push_back(r.name);
        common.pairs.push_back({r.values[0], r.values[1], r.values[2], r.values[3]});
    }
    return common;
}

// Pairs are either X, Y, Z in both systems as read, or B, L, H converted to geocentric coordinates
// on setup.from for the first point and setup.to for the second. The first failing row stops the
// reading.
Outcome<SpaceCommon> ReadSpaceCommon(const SpaceSetup &setup, std::string_view text) {
    const bool geodetic = setup.form == SpaceForm::Geodetic;
    const auto rows = ReadRows(text, 6, setup.format,
                               geodetic ? std::vector<int>{2, 3, 5, 6} : std::vector<int>{});
    if (const Fault *f = core::FaultOf(rows))
        return *f;
    SpaceCommon common;
    for (const NumberRow &r : *core::ResultOf(rows)) {
        helmert_calc::SpacePair pair{{r.values[0], r.values[1], r.values[2]},
                                     {r.values[3], r.values[4], r.values[5]}};
        if (geodetic) {
            const auto from = Geocentric(setup.from, r, 0);
            if (const Fault *f = core::FaultOf(from))
                return *f;
            const auto to = Geocentric(setup.to, r, 3);
            if (const Fault *f = core::FaultOf(to))
                return *f;
            pair = {*core::ResultOf(from), *core::ResultOf(to)};
        }
        common.names.push_back(r.name);
        common.pairs.push_back(pair);
    }
    return common;
}

// Residuals are indexed like common.pairs, so fit must come from this same list. With no fit, as
// before fitting, the residual cells stay empty.
TextTable PlaneCommonTable(const PlaneCommon &common, const helmert_calc::PlaneFit *fit) {
    TextTable t{{"点名", "x1（m）", "y1（m）", "x2（m）", "y2（m）", "vx（mm）", "vy（mm）"}, {}};
    for (std::size_t i = 0; i < common.pairs.size(); ++i) {
        const auto &p = common.pairs[i];
        t.rows.push_back({common.names[i], FixedText(p.x1, 4), FixedText(p.y1, 4),
                          FixedText(p.x2, 4), FixedText(p.y2, 4),
                          fit ? Mm(fit->residuals[i][0]) : "",
                          fit ? Mm(fit->residuals[i][1]) : ""});
    }
    return t;
}

// Shows only the first system's coordinates. The point error is the length of the residual vector:
// v = (3, 4, 0) mm gives 5.0. Without a fit, four empty cells keep each row as wide as the header.
TextTable SpaceCommonTable(const SpaceCommon &common, const helmert_calc::SpaceFit *fit) {
    TextTable t{
        {"点名", "X1（m）", "Y1（m）", "Z1（m）", "vX（mm）", "vY（mm）", "vZ（mm）", "点位（mm）"},
        {}};
    for (std::size_t i = 0; i < common.pairs.size(); ++i) {
        const auto &p = common.pairs[i].p1;
        std::vector<std::string> row{common.names[i], FixedText(p[0], 4), FixedText(p[1], 4),
                                     FixedText(p[2], 4)};
        if (fit) {
            const auto &v = fit->residuals[i];
            row.insert(row.end(), {Mm(v[0]), Mm(v[1]), Mm(v[2]),
                                   Mm(std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]))});
        } else {
            row.insert(row.end(), 4, "");
        }
        t.rows.push_back(std::move(row));
    }
    return t;
}

// A NaN rms, from a fit without redundancy, prints "无多余观测" instead of a number.
std::string RmsText(double rms) { return std::isfinite(rms) ? Mm(rms) : "无多余观测"; }

// These six-decimal texts fill the boxes and are also compared in PlaneParamsFromTexts to find
// boxes that are untouched.
PlaneParamTexts ParamTexts(const helmert_calc::Plane4 &p) {
    return {FixedText(p.dx, 6), FixedText(p.dy, 6), FixedText(p.rotationSec, 6),
            FixedText(p.scalePpm, 6)};
}

SpaceParamTexts ParamTexts(const helmert_calc::Bursa7 &p) {
    return {FixedText(p.tx, 6),      FixedText(p.ty, 6),    FixedText(p.tz, 6),
            FixedText(p.rxSec, 6),   FixedText(p.rySec, 6), FixedText(p.rzSec, 6),
            FixedText(p.scalePpm, 6)};
}

namespace {

// The numbers of labelled boxes, or the fault naming the first that holds none.
Outcome<std::vector<double>>
ReadBoxes(std::initializer_list<std::pair<const std::string *, const char *>> boxes) {
    std::vector<double> v;
    for (const auto &[text, label] : boxes) {
        const auto n = ReadBox(*text, label);
        if (const Fault *f = core::FaultOf(n))
            return *f;
        v.push_back(*core::ResultOf(n));
    }
    return v;
}

} // namespace

Outcome<helmert_calc::Plane4>
PlaneParamsFromTexts(const PlaneParamTexts &t, const std::optional<helmert_calc::Plane4> &shown) {
    // If the boxes still hold exactly the texts of the shown parameters, the unrounded values are
    // returned. An untouched dx of 12.3456789, shown as "12.345679", is then applied as
    // 12.3456789. Any edit makes every box be read as typed.
    if (shown && ParamTexts(*shown) == t)
        return *shown;
    const auto v =
        ReadBoxes({{&t.dx, "Δx"}, {&t.dy, "Δy"}, {&t.rotation, "旋转角"}, {&t.scale, "尺度"}});
    if (const Fault *f = core::FaultOf(v))
        return *f;
    const auto &n = *core::ResultOf(v);
    return helmert_calc::Plane4{n[0], n[1], n[2], n[3]};
}

Outcome<helmert_calc::Bursa7>
SpaceParamsFromTexts(const SpaceParamTexts &t, const std::optional<helmert_calc::Bursa7> &shown) {
    // Same rule as for the plane: untouched boxes give back the unrounded fitted or loaded values.
    if (shown && ParamTexts(*shown) == t)
        return *shown;
    const auto v = ReadBoxes({{&t.tx, "ΔX"},
                              {&t.ty, "ΔY"},
                              {&t.tz, "ΔZ"},
                              {&t.rx, "εX"},
                              {&t.ry, "εY"},
                              {&t.rz, "εZ"},
                              {&t.scale, "尺度"}});
    if (const Fault *f = core::FaultOf(v))
        return *f;
    const auto &n = *core::ResultOf(v);
    return helmert_calc::Bursa7{n[0], n[1], n[2], n[3], n[4], n[5], n[6]};
}

// Rows are x, y plain numbers. Any result that is not finite stops the list and names its line.
Outcome<TextTable> ApplyPlaneList(const helmert_calc::Plane4 &p, std::string_view text) {
    const auto rows = ReadRows(text, 2, AngleFormat::Degrees);
    if (const Fault *f = core::FaultOf(rows))
        return *f;
    TextTable t{{"点名", "x（m）", "y（m）"}, {}};
    for (const NumberRow &r : *core::ResultOf(rows)) {
        const auto q = helmert_calc::ApplyPlane4(p, r.values[0], r.values[1]);
        if (!core::AllFinite(q))
            return Fault{Fault::Kind::NotFinite, "", r.line};
        t.rows.push_back({r.name, FixedText(q[0], 4), FixedText(q[1], 4)});
    }
    return t;
}

// Geodetic rows go B, L, H on setup.from, then geocentric, then the seven parameters, then back to
// B, L, H on setup.to. Other rows are X, Y, Z and are transformed directly. Output angles use the
// same format as the input, with 4 decimals.
Outcome<TextTable> ApplySpaceList(const helmert_calc::Bursa7 &p, const SpaceSetup &setup,
                                  std::string_view text) {
    const bool geodetic = setup.form == SpaceForm::Geodetic;
    const auto rows =
        ReadRows(text, 3, setup.format, geodetic ? std::vector<int>{2, 3} : std::vector<int>{});
    if (const Fault *f = core::FaultOf(rows))
        return *f;
    const std::string unit = setup.format == AngleFormat::Dms ? "（度.分秒）" : "（度）";
    TextTable t{geodetic ? std::vector<std::string>{"点名", "B" + unit, "L" + unit, "H（m）"}
                         : std::vector<std::string>{"点名", "X（m）", "Y（m）", "Z（m）"},
                {}};
    for (const NumberRow &r : *core::ResultOf(rows)) {
        std::array<double, 3> X{r.values[0], r.values[1], r.values[2]};
        if (geodetic) {
            const auto g = Geocentric(setup.from, r, 0);
            if (const Fault *f = core::FaultOf(g))
                return *f;
            X = *core::ResultOf(g);
        }
        auto Y = helmert_calc::ApplyBursa7(p, X);
        // Checked after the conversion back, so a failure in either step is caught.
        if (geodetic)
            Y = FromGeocentric(setup.to, Y);
        if (!core::AllFinite(Y))
            return Fault{Fault::Kind::NotFinite, "", r.line};
        t.rows.push_back(geodetic
                             ? std::vector<std::string>{r.name, AngleText(Y[0], setup.format, 4),
                                                        AngleText(Y[1], setup.format, 4),
                                                        FixedText(Y[2], 4)}
                             : std::vector<std::string>{r.name, FixedText(Y[0], 4),
                                                        FixedText(Y[1], 4), FixedText(Y[2], 4)});
    }
    return t;
}

} // namespace zbxt_calc
