// sddm: position of built tunnel rings, the mean centre and radius of every surveyed
// cross-section of a section file, the arithmetic behind the window. No Qt.
#pragma once

#include "core/field_source.h"
#include "core/outcome.h"
#include "tunnel/ring_fit.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sddm_calc {

// The mask of the four figures of a report line.
inline constexpr std::string_view kMask = "######0.##0";

// Title and column header that open the block of each file read, CR LF after each.
std::string ReportHead();

enum class Kind {
    SectionCutShort,  // the file ended inside a section, which gets no line
    SectionNotFinite, // both fits are finite but their mean overflows: no line, reading stops
    LabelTooLong,     // a label over core::kMaxLabelCharacters: no line, reading stops
};

// What the user is told about a section file.
struct Fault {
    Kind kind;
    std::string label; // the section's label line as read
    long line = 0;     // LabelTooLong: the line it stands on
};

// The message the window shows for a fault (UTF-8).
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The report line of one section, CR LF included: the label as read, five blanks, then the
// means of the two fits (points 1, 3, 5 and 2, 4, 6) X, Y, Z, R through kMask, seven blanks
// between them. When either fit fails, a short note takes the place of the figures. Two
// finite fits whose mean is beyond the double range give the fault SectionNotFinite.
Outcome<std::string> SectionLine(const std::string &label,
                                 const std::array<tunnel::Point3, 6> &points);

// A section as read: its label line and its six points.
struct Section {
    std::string label;
    std::array<tunnel::Point3, 6> points;
};

// The sections kept for their sketches: a file of more is reported whole but sketched only as
// far as this (some 14 MB of points).
inline constexpr int kMaxKeptSections = 100000;

// The sections before a fault are reported all the same, so the fault stands beside them.
struct SectionsRead {
    std::string lines;          // one report line per complete section
    int sections = 0;           // complete sections read
    std::optional<Fault> fault; // the section that stopped the reading; none otherwise
    // The reported sections, the first kMaxKeptSections of them.
    std::vector<Section> surveyed;
};

// Reads sections to the end of the file: a label line, then 24 fields, point label, X, Y, Z
// for points 1 to 6. Blank lines before a label are skipped. A section cut short by the end of
// the file, or whose means overflow, gets no line and stops the reading; the fault names it.
SectionsRead ReadSections(core::FieldSource &file);

} // namespace sddm_calc
