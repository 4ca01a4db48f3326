// dini: conversion of the raw records of a dini digital level into a station-by-station record
// table and into the two-line-per-set-up input of the 清华山维 levelling-adjustment program.
// The arithmetic and text layout behind the window; UTF-8 texts in and out, no Qt.
#pragma once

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

// One conversion of a raw file, fed line by line in file order.
class Conversion {
public:
    // Starts the data-line counter at 1 and the station number at 0; `items` is updated field by
    // field as data lines arrive and is not cleared.
    explicit Conversion(SetupItems &items);

    // One line of the raw file, without its line end.
    void AddLine(std::string_view line);

    // The raw lines, each followed by CR LF.
    const std::string &Show() const { return show_; }
    // The adjustment-program input: two lines per completed set-up.
    const std::string &Adjustment() const { return adjustment_; }
    // The record table: the header, then four lines per completed set-up.
    const std::string &Table() const { return table_; }

    long long Stations() const { return station_; }

    // The three texts, moved out of a conversion that is done with.
    ConvertedFile Release() &&;

private:
    void CompleteSetup();

    SetupItems &items_;
    long long counter_ = 1; // data lines so far + 1
    // A raw file of a long day's levelling runs past 32767 set-ups, so no 16-bit counter here.
    long long station_ = 0;
    std::string show_;
    std::string adjustment_;
    std::string table_;
    std::vector<SetupItems> setups_;
    std::string reduced_; // scratch for the line being split, kept to spare an allocation
};

// Converts every line of a raw file, read line by line from `source` to its end. Nothing in a raw
// file stops a conversion, so there is no fault: a line that is no data line is echoed and
// skipped, a token that is no number reads as 0, as the instrument's files have always been read.
ConvertedFile ConvertFile(core::FieldSource &source, SetupItems &items);

// `text` followed by spaces up to `width` characters (UTF-8 code points). A longer text is
// kept whole, never cut, so a long point name still reads right in the saved file.
std::string PadRight(std::string_view text, std::size_t width);

} // namespace dini_calc
