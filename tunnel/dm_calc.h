// dm: centre and radius of a tunnel portal ring from six points surveyed on it, the
// arithmetic behind the window: reading the portal file, the two ring fits, the worksheet.
// No Qt.
#pragma once

#include "core/field_source.h"
#include "core/outcome.h"
#include "tunnel/ring_fit.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dm_calc {

// The mask of the eight result boxes.
inline constexpr std::string_view kMask = "######0.##0";

inline constexpr int kPoints = 6;

// Points 1..6 at indexes 0..5. The labels are never used, so only X, Y, Z are kept.
using PointTable = std::array<tunnel::Point3, kPoints>;

// One record as the grid shows it: label, X, Y, Z as typed (surrounding blanks dropped).
using Record = std::array<std::string, 4>;

enum class Kind {
    TooManyPoints,   // a seventh record began; it and the rest were not read
    RecordCutShort,  // the file ended inside a record, which was not read; fewer than six then
    TooFewPoints,    // fewer than six records; the later points keep their earlier values
    RingNotFinite,   // a coordinate of a ring's three points is not a finite number
    RingCollinear,   // a ring's three points are collinear or coincide
    MeanNotFinite,   // the worksheet's mean of the two fits overflows (both fits finite)
    LabelTooLong,    // a point label over core::kMaxLabelCharacters; it and the rest not read
    FieldNotANumber, // an X, Y or Z holds no number: the file is not read at all
    NoUsableData,    // not one record of the file could be read (not a portal file)
};

// What the user is told about a portal file or a ring fit.
struct Fault {
    Kind kind;
    int pointsRead = 0;     // the reading: complete records read from the file
    int ring = 1;           // the fits: 1 for the ring through points 1, 3, 5, 2 for 2, 4, 6
    long line = 0;          // LabelTooLong, FieldNotANumber: the line of the file it stands on
    std::string label = {}; // LabelTooLong: the label as quoted (core::Quote40)
    int field = 0;          // FieldNotANumber: which field of its line, from 1
};

// The message the window shows for a fault (UTF-8).
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// A file is read as far as it goes even when it is not as it should be: its records go into
// the table and the grid all the same, and the fault tells the user what is wrong with it.
struct PortalRead {
    std::vector<Record> records; // the complete records now in the table, in file order
    std::optional<Fault> fault;  // what the user is told about the file; none when all is well
};

// Reads portal records (label, X, Y, Z; commas or line ends between fields) into points
// 1, 2, ... of `table` until the end of the file. Lines with nothing but blanks between records
// are skipped. The table is not cleared: points beyond the file's keep their values, and the
// fault says so, as a fit that mixes two files' points would otherwise go unnoticed. At most
// six records are read; a seventh, or a record cut short by the end of the file, stops the
// reading with a fault. An X, Y or Z with no number in it (full-width digits read as ASCII)
// leaves the table and the records as they were and names its line and field; so does a file
// in which not one record could be read (NoUsableData).
PortalRead ReadPortal(core::FieldSource &file, PointTable &table);

// The texts of the result boxes: X, Y, Z, R of the ring through points 1, 3, 5 and of the ring
// through 2, 4, 6, each through kMask.
struct Centres {
    std::array<std::string, 4> first;
    std::array<std::string, 4> second;
};

Outcome<Centres> ComputeCentres(const PointTable &table);

// A worksheet cell, row and column from 1.
struct Cell {
    int row;
    int column;
    std::string text;
};

// The cells of the portal worksheet. `grid` holds every row of the point grid, header row
// included (N = grid.size()); `first` and `second` are the texts of the result boxes. The
// means are taken from those texts, as shown, and written as plain number texts; a mean beyond
// the double range (two huge box texts) is the fault MeanNotFinite, and no worksheet is made.
Outcome<std::vector<Cell>> WorksheetCells(const std::vector<Record> &grid,
                                          const std::array<std::string, 4> &first,
                                          const std::array<std::string, 4> &second);

} // namespace dm_calc
