// xlsj: the design alignment window's arithmetic on texts: the JD table, chainage equations
// and profile as typed, pasted or read from files; the alignment file; conversion and
// stake-out tables as the window shows them. No Qt.
#pragma once

#include "core/field_source.h"
#include "core/outcome.h"
#include "route/alignment.h"

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace xlsj_calc {

using Row = std::vector<std::string>;
using Rows = std::vector<Row>;

// Helpers of the table readers here and in the shield-guidance unit: a field or "" past the
// row's end, a row of nothing but blanks, a text without blanks around it, and where a field
// stands as a message names it ("交点表第3行“R”").
std::string Field(const Row &row, std::size_t i);
bool AllEmpty(const Row &row);
std::string Trim(std::string_view t);
std::string Where(std::string_view table, std::size_t row, std::string_view column);

// The message naming the rows a conversion left empty because they lie off the alignment, 20 by
// name and then "等"; `what` is what the rows are ("点", "中心"). Empty when there are none.
std::string OutsideMessage(const std::vector<std::string> &outside, std::string_view what);

// Lengths in the window's tables to the tenth of a millimetre; azimuths in decimal degrees
// with five more decimals, as the command line writes them.
inline constexpr int kDecimals = 4;

// The alignment as the window's tables and boxes (or the files) hold it, UTF-8.
struct DesignTexts {
    Rows jd;                         // name, X, Y, R, Ls1, Ls2 (R, Ls1, Ls2 may be empty)
    std::string start;               // chainage of the first row, K-notation or metres
    std::vector<std::string> breaks; // "K1+234.5=K1+230" each
    Rows profile;                    // chainage, elevation[, R]
};

enum class Kind {
    NotANumber, // a field that is not (wholly) a number: where names table, row and column
    Missing,    // a needed field left empty
    BadBreak,   // a chainage equation not of the form "K1+234.5=K1+230"
    Alignment,  // the alignment refused the design: see `alignment`
    BadFile,    // an alignment file without its sections
    EmptyList,  // no point to convert
};

struct Fault {
    Kind kind = Kind::NotANumber;
    std::string where;
    alignment::Fault alignment; // for Kind::Alignment
};

// The message the window shows (UTF-8).
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The texts read into a design; rows with every field empty are skipped, a JD without a name
// is called JD<row>, Ls2 left empty is Ls1, R and spirals left empty are 0.
Outcome<alignment::Design> ReadDesign(const DesignTexts &texts);

// A chainage equation "K1+234.5=K1+230" (full-width ＝ too); nothing when it is not one.
std::optional<alignment::ChainageBreak> ParseBreak(std::string_view text);

// ReadDesign and alignment::Build in one.
Outcome<alignment::Alignment> BuildAlignment(const DesignTexts &texts);

// The fields of one line of a data file: separated by a comma, a tab or blanks (commas with
// blanks around them are one separator), a field in double quotes kept whole.
Row SplitFields(std::string_view line);

// Every data row of a file (JD.csv, profile.csv, a point list): blank lines and lines starting
// with '#' skipped, and the first line too when one of its fields in `numericColumns` is
// present and neither a number nor a chainage (a header).
Rows ReadRows(core::FieldSource &source, std::initializer_list<int> numericColumns);

// The alignment file: sections "[起点里程]", "[交点]", "[断链]", "[纵断面]", each followed by
// its rows, comma-separated; lines end in CR LF.
std::string AlignmentFileText(const DesignTexts &texts);
Outcome<DesignTexts> ReadAlignmentFile(core::FieldSource &source);

// ------------------------------------------------------------------------ the window's tables

// A converted list: one row per input row; `outside` names the rows whose point lies off the
// alignment's ends (their result fields are empty).
struct Converted {
    Rows rows;
    std::vector<std::string> outside;
};

// Rows chainage[, offset] → chainage, offset, X, Y, azimuth[, elevation]: the chainage as
// typed, the rest computed. The elevation column is there when the alignment has a profile.
Outcome<Converted> ToXYTable(const alignment::Alignment &a, const Rows &in);

// Rows name, X, Y[, H] → name, chainage (K-notation), offset[, dh].
Outcome<Converted> ToChainageTable(const alignment::Alignment &a, const Rows &in);

// The stake-out table: chainage (K-notation), kind, X, Y, azimuth, and with an offset the
// left and right side stakes' X, Y. `spacing` and `offset` are box texts; offset may be empty.
Outcome<Rows> StakeTable(const alignment::Alignment &a, std::string_view spacing,
                         std::string_view offset);

// The curve elements at every inner JD, one row each: JD, deflection (d.mmss), R, Ls1, Ls2,
// T1, T2, curve length, ZH (ZY), HY, QZ, YH, HZ (YZ) chainages.
Rows CurveTable(const alignment::Alignment &a);

// A number with `decimals` decimals, '.' whatever the locale, "-0" written as "0".
std::string Fixed(double v, int decimals);

} // namespace xlsj_calc
