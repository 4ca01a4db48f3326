// dini: conversion of the raw records of a dini digital level into a station-by-station record
// table and into the two-line-per-set-up input of the 清华山维 levelling-adjustment program.
// The arithmetic and text layout behind the window; UTF-8 texts in and out, no Qt.
#pragma once

#include "core/field_source.h"
#include "core/outcome.h"
#include "core/progress.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {
class FieldSource;
}

namespace dini_calc {

// The text the record box shows before the first conversion: the table is aligned only in a
// fixed-pitch rendering such as the saved file, and the user is told so.
std::string RecordHint();

// The three header lines of the record table, each ended by CR LF.
std::string TableHeader();

// What the last four data lines left behind. It outlives a conversion on purpose: a file that
// breaks the back, fore, fore, back order completes a set-up with whatever an earlier line (of
// this file or of the previous one) put there, and the user sees that mix rather than an error.
struct SetupItems {
    std::string name1, name2, name3, name4;
    double b1 = 0, db1 = 0; // back, first pass: reading, distance
    double f1 = 0, df1 = 0; // fore, first pass
    double f2 = 0, df2 = 0; // fore, second pass
    double b2 = 0, db2 = 0; // back, second pass
};

// The three texts of a converted file, as the window's boxes show them.
struct ConvertedFile {
    std::string show;       // the raw lines
    std::string table;      // the record table
    std::string adjustment; // the 清华山维 input
    // Every completed set-up in file order, as it was when completed, for the set-up checks
    // and for handing the set-ups to the adjustment.
    std::vector<SetupItems> setups;
};

// What stops a conversion. Nothing is half shown: the window's boxes stay as the command
// cleared them.
enum class Kind {
    SetupNotFinite, // a reading or distance of set-up `setup` (or a figure made of them) overflows
    NameTooLong,    // the point name on line `line` is over core::kMaxLabelCharacters
    Cancelled,      // the user cancelled a long conversion (no message)
    NotANumber,     // the reading or distance of line `line` (data item `item`) holds no number
    NoUsableData,   // not one data line in the file (not a raw file of the level)
};

struct Fault {
    Kind kind;
    long long setup = 0;   // SetupNotFinite: the set-up's number, from 1
    long line = 0;         // NameTooLong, NotANumber: the line of the raw file
    std::string name = {}; // NameTooLong: the name as quoted (core::Quote40)
    int item = 0;          // NotANumber: which blank-separated item of the line, from 1
};

// The message the window shows for a fault (UTF-8); empty for Cancelled.
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// One conversion of a raw file, fed line by line in file order.
class Conversion {
public:
    // Starts the data-line counter at 1 and the station number at 0; `items` is updated field by
    // field as data lines arrive and is not cleared.
    explicit Conversion(SetupItems &items);

    // One line of the raw file, without its line end. False once the conversion has met a
    // fault (Fault()); later lines are then not taken.
    bool AddLine(std::string_view line);

    // What stopped the conversion, if anything did.
    const std::optional<Fault> &FaultMet() const { return fault_; }

    // The raw lines, each followed by CR LF.
    const std::string &Show() const { return show_; }
    // The adjustment-program input: two lines per completed set-up.
    const std::string &Adjustment() const { return adjustment_; }
    // The record table: the header, then four lines per completed set-up.
    const std::string &Table() const { return table_; }

    long long Stations() const { return station_; }

    // Data lines (Rb or Rf, not #) taken so far.
    long long DataLines() const { return dataLines_; }

    // The three texts, moved out of a conversion that is done with.
    ConvertedFile Release() &&;

private:
    // False when a figure of the set-up is not finite.
    bool CompleteSetup();

    SetupItems &items_;
    long long counter_ = 1; // data lines so far + 1
    // A raw file of a long day's levelling runs past 32767 set-ups, so no 16-bit counter here.
    long long station_ = 0;
    std::string show_;
    std::string adjustment_;
    std::string table_;
    std::vector<SetupItems> setups_;
    std::string reduced_; // scratch for the line being split, kept to spare an allocation
    long lines_ = 0;
    long long dataLines_ = 0;
    std::optional<Fault> fault_;
};

// Converts every line of a raw file, read line by line from `source` to its end. A line that is
// no data line is echoed and skipped, a reading or distance missing from the end of a data line
// reads as 0 and one followed by other characters as the number it starts with, as the
// instrument's files have always been read, and full-width digits read as ASCII; what stops a
// conversion is a reading or distance with no number in it (NotANumber), a figure beyond the
// double range (a reading of 1e309, or 1e308 - (-1e308)), which would put "inf" into the
// adjustment input, a point name longer than any survey name, a file with lines but not a single
// data line (NoUsableData), or the user cancelling through `progress`. After NotANumber and
// NoUsableData `items` is as it was before the call.
Outcome<ConvertedFile> ConvertFile(core::FieldSource &source, SetupItems &items,
                                   core::Progress *progress = nullptr);

// `text` followed by spaces up to `width` characters (UTF-8 code points). A longer text is
// kept whole, never cut, so a long point name still reads right in the saved file.
std::string PadRight(std::string_view text, std::size_t width);

} // namespace dini_calc
