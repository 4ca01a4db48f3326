// dini: conversion of the raw records of a dini digital level into a record table and into the
// input of the 清华山维 levelling-adjustment program.
#include "levelling/dini_calc.h"

#include "core/field_source.h"
#include "core/finite.h"
#include "core/messages.h"
#include "core/number_input.h"
#include "core/numbers.h"

#include <array>
#include <utility>

namespace dini_calc {
namespace {

constexpr std::string_view kCrLf = "\r\n";
constexpr std::string_view kMask = "0.0000";

// The tokens the record layout uses: 3 the point name, 5 the staff reading, 8 the distance.
constexpr std::size_t kTokensUsed = 9;

std::string Spaces(std::size_t n) { return std::string(n, ' '); }

constexpr std::string_view kBlanks = "                        "; // 24, the widest gap used
std::string_view Blanks(std::size_t n) { return kBlanks.substr(0, n); }

constexpr std::string_view kRule102 =
    "------------------------------------------------------------------------------------------"
    "------------";

template <typename... Parts> void Append(std::string &out, const Parts &...parts) {
    (out.append(parts), ...);
}

std::size_t Characters(std::string_view text) {
    std::size_t characters = 0;
    for (const char byte : text)
        if ((static_cast<unsigned char>(byte) & 0xC0) != 0x80)
            ++characters;
    return characters;
}

void AppendPadded(std::string &out, std::string_view text, std::size_t width) {
    out.append(text);
    const std::size_t characters = Characters(text);
    if (characters < width)
        out.append(width - characters, ' ');
}

std::string Value(double v) { return core::FormatMask(v, kMask); }

bool Contains(std::string_view line, std::string_view what) {
    return line.find(what) != std::string_view::npos;
}

// Tokens 0..8 of a data line. Of each run of spaces only the last one stays, so a leading
// space makes token 0 empty and shifts the rest, as the instrument's records have always been
// read. Tokens beyond the line's end are empty (a name of nothing, a reading of 0).
std::array<std::string_view, kTokensUsed> Tokens(std::string_view line, std::string &reduced) {
    reduced.clear();
    for (std::size_t i = 0; i < line.size(); ++i)
        if (!(line[i] == ' ' && i + 1 < line.size() && line[i + 1] == ' '))
            reduced.push_back(line[i]);
    std::array<std::string_view, kTokensUsed> tokens{};
    const std::string_view text(reduced);
    std::size_t start = 0;
    for (std::size_t t = 0; t < kTokensUsed; ++t) {
        const std::size_t space = text.find(' ', start);
        tokens[t] = text.substr(start, space == std::string_view::npos ? text.npos : space - start);
        if (space == std::string_view::npos)
            break;
        start = space + 1;
    }
    return tokens;
}

// A reading or distance, full-width digits read as ASCII (a token of ASCII alone, as good as
// every token of a long raw file, is not copied).
double Number(std::string_view token) {
    for (const char c : token)
        if (static_cast<unsigned char>(c) >= 0x80)
            return core::ParseNumber(core::NormalizeNumberText(token));
    return core::ParseNumber(token);
}

} // namespace

std::string RecordHint() {
    return std::string("1.记录显示因显示器，有时乱") + std::string(kCrLf) +
           "2.成果保存成文本，是整齐的" + std::string(kCrLf);
}

std::string TableHeader() {
    std::string header;
    header += "测站" + Spaces(4) + "后视" + Spaces(12) + "后距1" + Spaces(9) + "后距2" + Spaces(7) +
              "后尺读数1" + Spaces(6) + "后视读数2" + Spaces(5) + "读数差" + Spaces(8) + "高差";
    header += kCrLf;
    header += Spaces(8) + "前视" + Spaces(12) + "前距1" + Spaces(9) + "前距2" + Spaces(7) +
              "前尺读数1" + Spaces(6) + "前视读数2" + Spaces(23);
    header += kCrLf;
    header += std::string(101, '-');
    header += kCrLf;
    return header;
}

std::string PadRight(std::string_view text, std::size_t width) {
    std::string padded;
    AppendPadded(padded, text, width);
    return padded;
}

Conversion::Conversion(SetupItems &items) : items_(items), table_(TableHeader()) {}

std::string MessageOf(const Fault &fault) {
    switch (fault.kind) {
    case Kind::SetupNotFinite:
        return "第 " + std::to_string(fault.setup) + " 站：" + std::string(core::kNotFiniteMessage);
    case Kind::NameTooLong:
        return "第 " + std::to_string(fault.line) + " 行的点名过长（超过 " +
               std::to_string(core::kMaxLabelCharacters) + " 个字符）：“" + fault.name +
               "”，未转换";
    case Kind::Cancelled:
        return "";
    case Kind::NotANumber:
        return core::FieldNotANumberMessage(fault.line, fault.item);
    case Kind::NoUsableData:
        return std::string(core::kNoUsableDataMessage);
    }
    return "";
}

bool Conversion::AddLine(std::string_view line) {
    if (fault_)
        return false;
    ++lines_;
    show_ += line;
    show_ += kCrLf;

    const bool back = Contains(line, "Rb");
    const bool fore = Contains(line, "Rf");
    if (!back && !fore)
        return true;
    if (Contains(line, "#"))
        return true;

    const auto tokens = Tokens(line, reduced_);
    const std::string_view name = tokens[3];
    if (core::CharacterCount(name) > core::kMaxLabelCharacters) {
        fault_ = Fault{Kind::NameTooLong, 0, lines_, core::Quote40(name)};
        return false;
    }
    for (const std::size_t t : {std::size_t{5}, std::size_t{8}})
        if (core::FieldHoldsNoNumber(tokens[t])) {
            int item = 0;
            for (std::size_t i = 0; i <= t; ++i)
                item += tokens[i].empty() ? 0 : 1;
            fault_ = Fault{Kind::NotANumber, 0, lines_, {}, item};
            return false;
        }
    ++dataLines_;
    const double reading = Number(tokens[5]);
    const double distance = Number(tokens[8]);

    const bool odd = counter_ % 2 != 0;
    if (back && odd) {
        items_.name1 = name;
        items_.b1 = reading;
        items_.db1 = distance;
    }
    if (fore && !odd) {
        items_.name2 = name;
        items_.f1 = reading;
        items_.df1 = distance;
    }
    if (fore && odd) {
        items_.name3 = name;
        items_.f2 = reading;
        items_.df2 = distance;
    }
    if (back && !odd) {
        items_.name4 = name;
        items_.b2 = reading;
        items_.db2 = distance;
        if (!CompleteSetup()) {
            fault_ = Fault{Kind::SetupNotFinite, station_};
            return false;
        }
    }
    ++counter_;
    return true;
}

ConvertedFile Conversion::Release() && {
    return {std::move(show_), std::move(table_), std::move(adjustment_), std::move(setups_)};
}

bool Conversion::CompleteSetup() {
    ++station_;
    const SetupItems &s = items_;
    const double h1 = s.b1 - s.f1;
    const double h2 = s.b2 - s.f2;
    const double h0 = (h1 + h2) * 0.5;
    const double l0 = (s.db1 + s.df1 + s.df2 + s.db2) * 0.5;
    // Every figure the two texts print, checked before either gets a line of the set-up.
    if (!core::AllFinite({s.b1, s.db1, s.f1, s.df1, s.f2, s.df2, s.b2, s.db2, h1, h2, h0, l0,
                          s.db1 - s.df1, s.db2 - s.df2, h1 - h2}))
        return false;
    setups_.push_back(items_);

    // Appended piece by piece: a long raw file makes hundreds of thousands of these lines.
    std::string &a = adjustment_;
    AppendPadded(a, s.name1, 8);
    AppendPadded(a, s.name2, 8);
    Append(a, "h0", Blanks(4), Value(h0), Blanks(4), kCrLf);
    AppendPadded(a, s.name4, 8);
    AppendPadded(a, s.name3, 8);
    Append(a, "l0", Blanks(4), Value(l0), Blanks(4), kCrLf);

    std::string &t = table_;
    AppendPadded(t, std::to_string(station_), 8);
    AppendPadded(t, s.name1, 8);
    Append(t, Blanks(8), Value(s.db1), Blanks(7), Value(s.db2), Blanks(7), Value(s.b1), Blanks(8),
           Value(s.b2), kCrLf);
    Append(t, Blanks(8));
    AppendPadded(t, s.name2, 8);
    Append(t, Blanks(8), Value(s.df1), Blanks(7), Value(s.df2), Blanks(7), Value(s.f1), Blanks(8),
           Value(s.f2), kCrLf);
    Append(t, Blanks(24));
    for (const double v : {s.db1 - s.df1, s.db2 - s.df2, h1, h2, h1 - h2})
        AppendPadded(t, Value(v), 14);
    Append(t, Value(h0), kCrLf, kRule102, kCrLf);
    return true;
}

Outcome<ConvertedFile> ConvertFile(core::FieldSource &source, SetupItems &items,
                                   core::Progress *progress) {
    const SetupItems before = items;
    Conversion conversion(items);
    core::ProgressTicker ticker(progress, 0);
    bool anything = false; // a line that is not blank
    for (std::size_t lines = 0; !source.AtEnd(); ++lines) {
        if (!ticker.Tick(lines))
            return Fault{Kind::Cancelled};
        const std::string line = source.ReadLine();
        anything = anything || !core::IsBlank(line);
        if (!conversion.AddLine(line)) {
            Fault fault = *conversion.FaultMet();
            // A file of another kind often has a line too long for a name before anything else.
            if (conversion.DataLines() == 0 && fault.kind == Kind::NameTooLong)
                fault = Fault{Kind::NoUsableData};
            if (fault.kind == Kind::NotANumber || fault.kind == Kind::NoUsableData)
                items = before;
            return fault;
        }
    }
    if (anything && conversion.DataLines() == 0) {
        items = before;
        return Fault{Kind::NoUsableData};
    }
    return std::move(conversion).Release();
}

} // namespace dini_calc
