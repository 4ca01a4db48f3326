// level_io: levelling networks in text files, and set-ups merged into sections.
#include "levelling/level_io.h"

#include "core/field_source.h"
#include "core/number_input.h"
#include "core/numbers.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace level_io {

namespace {

// The fields of a line: apart by commas, tabs or blanks (blanks around a comma are no field of
// their own); a field in double quotes may hold blanks and commas. Into `fields`, whose storage
// is kept from line to line.
void Fields(std::string_view line, std::vector<std::string> &fields) {
    fields.clear();
    std::size_t i = 0;
    const std::size_t n = line.size();
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (true) {
        while (i < n && blank(line[i]))
            ++i;
        if (i >= n)
            break;
        std::string &field = fields.emplace_back();
        if (line[i] == '"') {
            ++i;
            while (i < n) {
                if (line[i] == '"' && i + 1 < n && line[i + 1] == '"') {
                    field += '"';
                    i += 2;
                } else if (line[i] == '"') {
                    ++i;
                    break;
                } else {
                    field += line[i++];
                }
            }
        } else {
            const std::size_t first = i;
            while (i < n && line[i] != ',' && !blank(line[i]))
                ++i;
            field.assign(line.data() + first, i - first);
        }
        while (i < n && blank(line[i]))
            ++i;
        if (i < n && line[i] == ',') {
            ++i;
            // "A,,2": an empty field between two commas.
            std::size_t k = i;
            while (k < n && blank(line[k]))
                ++k;
            if (k >= n || line[k] == ',') {
                fields.emplace_back();
                if (k >= n)
                    break;
            }
        }
    }
}

// A number field read: the normalized text for the grid and its value; `strict` when the value
// is core::ParseNumberStrict's of that very text.
struct NumberField {
    std::string text;
    double value = 0;
    bool strict = false;
};

// A number field: full-width forms read as ASCII; the normalized text for the grid, or nothing.
// With `take`, a plain field's text is moved out of it rather than copied.
std::optional<NumberField> ReadNumber(const std::string &field, std::string *take = nullptr) {
    // Plain ASCII with no blank at either end, as nearly every field of a file is: nothing to
    // normalize or trim, and a whole number is what the strict reading takes.
    const bool plain =
        !field.empty() && field.front() != ' ' && field.back() != ' ' &&
        std::all_of(field.begin(), field.end(), [](char c) {
            return static_cast<unsigned char>(c) < 0x80 && c != '\t' && c != '\r' && c != '\n';
        });
    if (plain) {
        const auto value = core::ParseNumberStrict(field);
        if (!value)
            return std::nullopt;
        return NumberField{take != nullptr ? std::move(*take) : field, *value, true};
    }
    std::string normalized = core::NormalizeNumberText(field);
    const std::size_t first = normalized.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::nullopt;
    normalized = normalized.substr(first, normalized.find_last_not_of(' ') - first + 1);
    const core::NumberInput input = core::ReadNumberInput(normalized);
    if (input.kind != core::NumberKind::Whole)
        return std::nullopt;
    return NumberField{std::move(normalized), input.value};
}

std::optional<std::string> NumberText(const std::string &field) {
    auto number = ReadNumber(field);
    if (!number)
        return std::nullopt;
    return std::move(number->text);
}

bool IsNumber(const std::string &field) { return ReadNumber(field).has_value(); }

// A header names its columns: no digit where the figures stand. A figure mistyped with a digit
// in it ("1O.5") is no header but a faulty row, and refuses the file.
bool IsHeaderField(const std::string &field) {
    return !IsNumber(field) &&
           core::NormalizeNumberText(field).find_first_of("0123456789") == std::string::npos;
}

// The observation fields of a row of 3 to 5 fields, taken from `f`; a fault names what is wrong.
std::optional<Fault::Kind> ReadObservation(std::vector<std::string> &f, ObservationLine &row) {
    if (f[0].empty() || f[1].empty())
        return Fault::Kind::EmptyName;
    auto dh = ReadNumber(f[2], &f[2]);
    if (!dh)
        return Fault::Kind::BadHeightDifference;
    row.from = std::move(f[0]);
    row.to = std::move(f[1]);
    row.dh = std::move(dh->text);
    if (dh->strict)
        row.dhValue = dh->value;
    row.dist = "1";
    row.distValue = 1.0;
    if (f.size() >= 4) {
        auto dist = ReadNumber(f[3], &f[3]);
        if (!dist)
            return Fault::Kind::BadDistance;
        if (!(dist->value > 0))
            return Fault::Kind::DistanceNotPositive;
        row.dist = std::move(dist->text);
        row.distValue = dist->strict ? std::optional<double>(dist->value) : std::nullopt;
    }
    if (f.size() >= 5) {
        auto stations = ReadNumber(f[4], &f[4]);
        const double count = stations ? stations->value : 0;
        if (!stations || !(count >= 1) || count != std::floor(count) || count > 1e9)
            return Fault::Kind::BadStations;
        row.stations = std::move(stations->text);
    }
    return std::nullopt;
}

bool IsDiniLine(const std::vector<std::string> &f) {
    return f.size() == 4 && (f[2] == "h0" || f[2] == "l0");
}

std::string Sum(double v) { return core::NumberText(v); }

} // namespace

std::string MessageOf(const Fault &fault) {
    using Kind = Fault::Kind;
    std::string what;
    switch (fault.kind) {
    case Kind::FieldCount:
        what = "数据个数不对，应为“点名,高程”或“起点,终点,高差,距离[,测站数]”";
        break;
    case Kind::EmptyName:
        what = "点名为空";
        break;
    case Kind::BadHeight:
        what = "高程不是数字";
        break;
    case Kind::BadHeightDifference:
        what = "高差不是数字";
        break;
    case Kind::BadDistance:
        what = "距离不是数字";
        break;
    case Kind::DistanceNotPositive:
        what = "距离必须大于0";
        break;
    case Kind::BadStations:
        what = "测站数不是正整数";
        break;
    case Kind::BrokenSetup:
        what = "测站的 h0 行与 l0 行不成对";
        break;
    case Kind::Empty:
        return "文件中没有已知点或观测数据";
    }
    return "第 " + std::to_string(fault.line) + " 行：" + what;
}

Outcome<NetworkFile> ReadNetworkText(core::FieldSource &source) {
    NetworkFile file;
    long lineNumber = 0;
    bool anyData = false;
    bool headerAllowed = true; // before the known points, and again before the observations
    std::optional<ObservationLine> pendingSetup;
    long pendingLine = 0;
    std::vector<std::string> f;
    // Room for a row a line, made at once: grown row by row, a network of 500,000 observations
    // was copied over and over as the list grew. Only a hint; a huge file of blank lines gets
    // no more than a network of millions of runs would need.
    try {
        file.observations.reserve(std::min<std::size_t>(source.LinesAhead(), 4000000));
    } catch (const std::bad_alloc &) {
    }
    while (!source.AtEnd()) {
        const std::string line = source.ReadLine();
        ++lineNumber;
        if (core::IsBlank(line))
            continue;
        const std::size_t first = line.find_first_not_of(" \t");
        if (line[first] == '#')
            continue;
        Fields(line, f);
        // A byte-order mark the reader left in place belongs to no name.
        if (lineNumber == 1 && !f.empty() && f[0].rfind("\xEF\xBB\xBF", 0) == 0)
            f[0].erase(0, 3);

        if ((file.fromDini || !anyData) && IsDiniLine(f)) {
            file.fromDini = true;
            anyData = true;
            const auto value = NumberText(f[3]);
            if (f[2] == "h0") {
                if (pendingSetup)
                    return Fault{Fault::Kind::BrokenSetup, pendingLine};
                if (f[0].empty() || f[1].empty())
                    return Fault{Fault::Kind::EmptyName, lineNumber};
                if (!value)
                    return Fault{Fault::Kind::BadHeightDifference, lineNumber};
                pendingSetup = ObservationLine{f[0], f[1], *value, "", "1"};
                pendingLine = lineNumber;
            } else {
                if (!pendingSetup)
                    return Fault{Fault::Kind::BrokenSetup, lineNumber};
                if (!value)
                    return Fault{Fault::Kind::BadDistance, lineNumber};
                if (!(core::ParseNumber(*value) > 0))
                    return Fault{Fault::Kind::DistanceNotPositive, lineNumber};
                pendingSetup->dist = *value;
                file.observations.push_back(std::move(*pendingSetup));
                pendingSetup.reset();
            }
            continue;
        }
        if (file.fromDini)
            return Fault{Fault::Kind::FieldCount, lineNumber};

        if (f.size() == 2) {
            if (headerAllowed && IsHeaderField(f[1])) {
                headerAllowed = false;
                continue;
            }
            if (!file.observations.empty())
                return Fault{Fault::Kind::FieldCount, lineNumber};
            if (f[0].empty())
                return Fault{Fault::Kind::EmptyName, lineNumber};
            const auto height = NumberText(f[1]);
            if (!height)
                return Fault{Fault::Kind::BadHeight, lineNumber};
            file.known.push_back({f[0], *height});
            anyData = true;
            // A header may still stand before the observations.
            headerAllowed = true;
            continue;
        }
        if (f.size() >= 3 && f.size() <= 5) {
            bool header = headerAllowed;
            for (std::size_t k = 2; k < f.size() && header; ++k)
                header = IsHeaderField(f[k]);
            if (header) {
                headerAllowed = false;
                continue;
            }
            // Read in place: a faulty row refuses the whole file anyway.
            if (const auto kind = ReadObservation(f, file.observations.emplace_back()))
                return Fault{*kind, lineNumber};
            anyData = true;
            headerAllowed = false;
            continue;
        }
        return Fault{Fault::Kind::FieldCount, lineNumber};
    }
    if (pendingSetup)
        return Fault{Fault::Kind::BrokenSetup, pendingLine};
    if (file.known.empty() && file.observations.empty())
        return Fault{Fault::Kind::Empty, 0};
    return file;
}

std::string WriteNetworkText(const std::vector<shui_calc::KnownRow> &known,
                             const std::vector<ObservationLine> &observations) {
    // A name with a blank or a comma would split on reading: quoted, as the reader reads quotes.
    const auto field = [](const std::string &text) {
        if (text.find_first_of(" ,\t\"") == std::string::npos && !text.empty())
            return text;
        std::string quoted = "\"";
        for (char c : text) {
            if (c == '"')
                quoted += '"';
            quoted += c;
        }
        return quoted + "\"";
    };
    std::string out;
    for (const auto &row : known)
        out += field(row.name) + "," + field(row.height) + "\r\n";
    for (const auto &row : observations) {
        out += field(row.from) + "," + field(row.to) + "," + field(row.dh) + "," + field(row.dist);
        if (!row.stations.empty())
            out += "," + field(row.stations);
        out += "\r\n";
    }
    return out;
}

std::vector<bool> SectionEnds(const std::vector<ObservationLine> &setups,
                              const std::vector<std::string> &knownNames) {
    std::unordered_map<std::string, int> uses;
    for (const auto &s : setups) {
        ++uses[s.from];
        ++uses[s.to];
    }
    const std::unordered_set<std::string> known(knownNames.begin(), knownNames.end());
    std::vector<bool> ends(setups.size(), true);
    for (std::size_t i = 0; i + 1 < setups.size(); ++i) {
        const std::string &t = setups[i].to;
        const bool turning = t == setups[i + 1].from && t != setups[i].from &&
                             t != setups[i + 1].to && uses[t] == 2 && known.count(t) == 0;
        ends[i] = !turning;
    }
    return ends;
}

std::vector<ObservationLine> MergeSections(const std::vector<ObservationLine> &setups,
                                           const std::vector<std::string> &knownNames) {
    const std::vector<bool> ends = SectionEnds(setups, knownNames);
    const auto numeric = [](const ObservationLine &s) {
        return core::ParseNumberStrict(s.dh).has_value() &&
               core::ParseNumberStrict(s.dist).has_value() &&
               (s.stations.empty() || core::ParseNumberStrict(s.stations).has_value());
    };
    std::vector<ObservationLine> sections;
    std::size_t first = 0, count = 0;
    double dh = 0, length = 0;
    long long stations = 0;
    const auto flush = [&](std::size_t last) {
        // A single set-up keeps its own texts.
        if (count == 1)
            sections.push_back(setups[last]);
        else if (count > 1)
            sections.push_back({setups[first].from, setups[last].to, Sum(dh), Sum(length),
                                std::to_string(stations)});
        count = 0;
    };
    for (std::size_t i = 0; i < setups.size(); ++i) {
        const ObservationLine &s = setups[i];
        if (!numeric(s)) {
            sections.push_back(s);
            continue;
        }
        // A section that would end where it began (a spur out and back through a turning point)
        // stops short of it: a run from a point to itself is no observation between two points.
        if (count > 0 && s.to == setups[first].from)
            flush(i - 1);
        if (count == 0) {
            first = i;
            dh = length = 0;
            stations = 0;
        }
        dh += core::ParseNumber(s.dh);
        length += core::ParseNumber(s.dist);
        stations += s.stations.empty() ? 1 : static_cast<long long>(core::ParseNumber(s.stations));
        ++count;
        if (ends[i] || i + 1 == setups.size() || !numeric(setups[i + 1]))
            flush(i);
    }
    return sections;
}

std::vector<ObservationLine> SetupLines(const std::vector<dini_calc::SetupItems> &setups) {
    std::vector<ObservationLine> lines;
    lines.reserve(setups.size());
    for (const auto &s : setups) {
        const double h0 = ((s.b1 - s.f1) + (s.b2 - s.f2)) * 0.5;
        const double l0 = (s.db1 + s.df1 + s.df2 + s.db2) * 0.5;
        lines.push_back({s.name1, s.name2, core::FormatMask(h0, "0.0000"),
                         core::FormatMask(l0, "0.0000"), "1"});
    }
    return lines;
}

std::vector<shui_calc::ObservationRow>
AdjustmentRows(const std::vector<ObservationLine> &observations) {
    return observations;
}

std::vector<shui_calc::ObservationRow> AdjustmentRows(std::vector<ObservationLine> &&observations) {
    return std::move(observations);
}

} // namespace level_io
