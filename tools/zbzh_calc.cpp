// zbzh: plane coordinate transformation, the arithmetic behind the window.
#include "tools/zbzh_calc.h"

#include "core/angles.h"
#include "core/finite.h"
#include "core/messages.h"
#include "core/number_input.h"
#include "core/numbers.h"

#include <cmath>

namespace zbzh_calc {
namespace {

// A CR counts as blank because a line comes without its LF but may still end in the CR of a CR LF
// file.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// core::IsBlank's rule, on a view: a million-line file should not copy every line to ask.
bool IsBlankLine(std::string_view line) {
    // An empty view has no non-blank character, so it counts as blank.
    for (char c : line)
        if (!IsBlank(c))
            return false;
    return true;
}

// True for an empty vector as well. It is used to drop a record of four blank fields and to keep a
// blank tail out of the incomplete-record note.
bool AllBlank(const std::vector<std::string> &fields) {
    for (const std::string &field : fields)
        if (!IsBlankLine(field))
            return false;
    return true;
}

// Returns a view into the same storage, so the text it came from must outlive the result.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

} // namespace

std::string_view MessageOf(Fault fault) {
    switch (fault) {
    case Fault::StationOnBacksight:
        return "测站与后视点的坐标相同，无法确定方向，请检查公共点坐标";
    case Fault::NotFinite:
        return core::kNotFiniteMessage;
    }
    // Reached only for a value outside the enumerators.
    return "";
}

// `count` means a field count, a record number or a line number, depending on the kind.
std::string MessageOf(const ListNote &note) {
    const std::string count = std::to_string(note.count);
    switch (note.kind) {
    case ListNote::Kind::IncompleteRecord:
        return "数据文件最后一个点只有 " + count + " 项数据（应有点名、X、Y、高程 4 项），未转换";
    case ListNote::Kind::RecordNotFinite:
        return "数据文件第 " + count + " 个点的数据过大，无法转换；此点及其后的点未列出";
    case ListNote::Kind::NameTooLong:
        return "数据文件第 " + count + " 行的点名过长（超过 " + std::to_string(kMaxNameCharacters) +
               " 个字符）：“" + note.name + "”；此点及其后的点未列出";
    case ListNote::Kind::FieldNotANumber:
        return core::FieldNotANumberMessage(static_cast<long>(note.count), note.field);
    case ListNote::Kind::NoUsableData:
        return std::string(core::kNoUsableDataMessage);
    }
    return "";
}

Outcome<Orientation> Orient(const CommonPointTexts &texts) {
    Orientation o;
    o.SJx = core::ParseNumber(texts.SJx);
    o.SJy = core::ParseNumber(texts.SJy);
    o.STx = core::ParseNumber(texts.STx);
    o.STy = core::ParseNumber(texts.STy);
    const double Xb1 = core::ParseNumber(texts.Xb1);
    const double Yb1 = core::ParseNumber(texts.Yb1);
    const double Xb = core::ParseNumber(texts.Xb);
    const double Yb = core::ParseNumber(texts.Yb);
    o.k = core::ParseNumber(texts.k);
    // All nine inputs are checked before the coincidence test, since NaN would compare unequal and
    // slip past it.
    if (!core::AllFinite({o.SJx, o.SJy, o.STx, o.STy, Xb1, Yb1, Xb, Yb, o.k}))
        return Fault::NotFinite;
    // The comparison is exact: station and backsight must differ in at least one coordinate, in
    // each system separately.
    if ((o.SJx == Xb1 && o.SJy == Yb1) || (o.STx == Xb && o.STy == Yb))
        return Fault::StationOnBacksight;

    // These are directions in degrees (they are turned into radians with kPi/180 below). thetaA
    // runs from station to backsight in the assumed system, thetaO from the station to the assumed
    // origin, and thetaT from station to backsight in the true system.
    const double thetaA = core::CA_ST(o.SJx, o.SJy, Xb1, Yb1);
    const double thetaO = core::CA_ST(o.SJx, o.SJy, 0, 0);
    const double thetaT = core::CA_ST(o.STx, o.STy, Xb, Yb);
    double omega = thetaT - thetaA;
    // phi is the true direction from the station to the assumed origin: the true backsight
    // direction turned by the angle between origin and backsight as seen from the station.
    const double phi = thetaT + (thetaO - thetaA);
    // rho is the station's distance from the assumed origin, which a rotation without scale keeps.
    // Example, with directions taken from X toward Y: station (100,0) and backsight (200,0)
    // assumed, (1000,500) and (1000,600) true, give thetaA 0, thetaT 90, thetaO 180, phi 270, rho
    // 100. So Xo=1000 and Yo=400.
    const double rho = std::sqrt(o.SJx * o.SJx + o.SJy * o.SJy);
    o.Xo = o.STx + rho * std::cos(phi * kPi / 180);
    o.Yo = o.STy + rho * std::sin(phi * kPi / 180);
    // Only omega is brought into [0, 360); phi is used only through cos and sin, so it is left as
    // it is.
    if (omega < 0)
        omega = omega + 360;
    o.omega = omega;
    // Finite inputs can still give an infinite rho when the squares overflow, so the derived
    // origin is checked again.
    if (!core::AllFinite({o.Xo, o.Yo}))
        return Fault::NotFinite;
    return o;
}

// A field of the file as a number, full-width digits read as ASCII (a field of ASCII alone, as
// good as every field, is not copied).
double Number(std::string_view field) {
    // Any byte of 0x80 or above sends the field through normalization. A field of ASCII alone is
    // parsed as it stands.
    for (char c : field)
        if (static_cast<unsigned char>(c) >= 0x80)
            return core::ParseNumber(core::NormalizeNumberText(field));
    return core::ParseNumber(field);
}

std::string NameText(std::string_view name) {
    // Only a strict parse counts as a numeric name, so "001" is rewritten through NumberText,
    // while "K1" falls through unchanged.
    if (const auto value = core::ParseNumberStrict(name))
        return core::NumberText(*value);
    const std::string_view trimmed = Trimmed(name);
    // Quoting the name makes SplitFields read it back as a single field.
    if (trimmed.find(',') != std::string_view::npos)
        return '"' + std::string(trimmed) + '"';
    // A bare field that starts with a quote once trimmed was bare only because a CR (which the
    // reader does not skip) stood before the quote; written trimmed it would read back as a
    // quoted field swallowing the line, so it is written as it was read, CR and all.
    if (!trimmed.empty() && trimmed.front() == '"') {
        // Only spaces and tabs are stripped from the front, so the leading CR survives. Every
        // blank, CR included, is stripped from the end.
        std::string_view kept = name;
        while (!kept.empty() && (kept.front() == ' ' || kept.front() == '\t'))
            kept.remove_prefix(1);
        while (!kept.empty() && IsBlank(kept.back()))
            kept.remove_suffix(1);
        return std::string(kept);
    }
    return std::string(trimmed);
}

namespace {

// PointLine's text appended to `out`; false, and `out` as it was, when a value is not finite.
bool AppendPointLine(std::string &out, const Orientation &o, std::string_view name,
                     std::string_view x, std::string_view y, std::string_view h) {
    // The formula maps the assumed (xa, ya) to true coordinates by rotating through omega about
    // the assumed origin, then placing that origin at (Xo, Yo). With omega 90, Xo 1000 and Yo 400,
    // point (150, 20) gives about X 980 and Y 550.
    const double xa = Number(x);
    const double ya = Number(y);
    const double w = o.omega * kPi / 180;
    const double X = (o.Xo + xa * std::cos(w)) - ya * std::sin(w);
    const double Y = (o.Yo + xa * std::sin(w)) + ya * std::cos(w);
    const double H = Number(h) + o.k;
    // The check comes before anything is appended, so a failing point leaves `out` exactly as it
    // was.
    if (!core::AllFinite({X, Y, H}))
        return false;
    out += NameText(name);
    out += ',';
    out += core::FormatMask(X, kMask);
    out += ',';
    out += core::FormatMask(Y, kMask);
    out += ',';
    out += core::FormatMask(H, kMask);
    return true;
}

} // namespace

std::string PointLine(const Orientation &o, std::string_view name, std::string_view x,
                      std::string_view y, std::string_view h) {
    std::string line;
    // The success flag is dropped here: on failure nothing was appended, so the line stays empty.
    AppendPointLine(line, o, name, x, y, h);
    return line;
}

void SplitFields(std::string_view line, std::vector<std::string_view> &fields) {
    fields.clear();
    std::size_t pos = 0;
    // Each pass takes one field. The loop ends when no comma follows, so an empty line still
    // yields one empty field.
    for (;;) {
        while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t'))
            ++pos;
        std::size_t comma;
        // A missing closing quote makes the field run to the end of the line. Example: `  "A,1"
        // x,2` splits into "A,1" and "2".
        if (pos < line.size() && line[pos] == '"') {
            const std::size_t close = line.find('"', pos + 1);
            const std::size_t end = close == std::string_view::npos ? line.size() : close;
            fields.push_back(line.substr(pos + 1, end - pos - 1));
            comma = line.find(',', end);
        } else {
            // An unquoted field keeps any blanks before its comma.
            comma = line.find(',', pos);
            const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
            fields.push_back(line.substr(pos, end - pos));
        }
        if (comma == std::string_view::npos)
            return;
        pos = comma + 1;
    }
}

std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    SplitFields(line, fields);
    return fields;
}

bool PointList::AddLine(std::string_view line) {
    // Once stopped, later lines are refused without being counted.
    if (stop_)
        return false;
    // lines_ counts blank lines too, so the note's line numbers are the file's own, from 1.
    ++lines_;
    // A line of nothing but commas (a spreadsheet's empty rows saved as CSV) holds no record;
    // split into fields, a 10 MB one made millions of nameless points at the origin.
    if (line.find_first_not_of(" \t\r,") == std::string_view::npos)
        return true;
    int index = 0;
    SplitFields(line, fields_);
    for (std::string_view field : fields_) {
        ++index;
        // Only a record's first field, its name, is held to the length limit.
        if (pending_.empty() && core::CharacterCount(field) > kMaxNameCharacters) {
            stop_ = ListNote{ListNote::Kind::NameTooLong, lines_, core::Quote40(field)};
            return false;
        }
        // Only X, Y and height fields are tested. The first bad one is remembered, but reading
        // goes on to count usable records.
        if (!pending_.empty() && core::FieldHoldsNoNumber(field)) {
            if (!notANumber_)
                notANumber_ = ListNote{ListNote::Kind::FieldNotANumber, lines_, {}, index};
            pendingBad_ = true;
        }
        pending_.emplace_back(field);
        // pending_ survives between calls, which lets a record span lines: "A,1" then "2,3" make
        // one point.
        if (pending_.size() < 4)
            continue;
        // A record of four blank fields is dropped and not counted as usable.
        if (AllBlank(pending_)) {
            pending_.clear();
            continue;
        }
        // After any field with no number, nothing more is listed, because the file will be
        // refused. Only good records are still counted.
        if (pendingBad_ || notANumber_) {
            usable_ += pendingBad_ ? 0 : 1;
            pendingBad_ = false;
            pending_.clear();
            continue;
        }
        ++usable_;
        const bool listed = AppendPointLine(text_, orientation_, pending_[0], pending_[1],
                                            pending_[2], pending_[3]);
        pending_.clear();
        if (!listed) {
            // points_ + 1 numbers the failing record among the listed ones; blank records are not
            // counted.
            failed_ = points_ + 1;
            stop_ = ListNote{ListNote::Kind::RecordNotFinite, failed_};
            return false;
        }
        // The CR LF is added only after a point that was listed, so text_ always ends on a
        // complete line.
        text_ += "\r\n";
        ++points_;
    }
    return true;
}

bool PointList::Refused() const {
    // A field with no number refuses the whole file. An over-long name refuses it only when no
    // usable record came before it.
    return notANumber_ || (usable_ == 0 && stop_ && stop_->kind == ListNote::Kind::NameTooLong);
}

std::optional<ListNote> PointList::Note() const {
    if (Refused())
        return usable_ == 0 ? ListNote{ListNote::Kind::NoUsableData, 0} : *notANumber_;
    if (stop_)
        return stop_;
    // Example: "A,1,2,3,B,5" leaves {"B","5"} pending, giving IncompleteRecord with count 2.
    // Leftover blank fields give no note.
    if (!pending_.empty() && !AllBlank(pending_))
        return ListNote{ListNote::Kind::IncompleteRecord, static_cast<long long>(pending_.size())};
    return std::nullopt;
}

bool ReadPointFile(core::FieldSource &file, PointList &list, core::Progress *progress) {
    core::ProgressTicker ticker(progress, 0);
    for (std::size_t lines = 0; !file.AtEnd(); ++lines) {
        // The ticker is asked before each line; a cancel returns false and leaves the list as far
        // as it got.
        if (!ticker.Tick(lines))
            return false;
        if (!list.AddLine(file.ReadLine()))
            return true;
    }
    return true;
}

} // namespace zbzh_calc
