// level_io: levelling networks in text files: the known points and observations the levelling
// window imports and saves, the two-line-per-set-up text of the dini window, and set-ups merged
// into sections through their turning points. No Qt: files come in through core::FieldSource.
#pragma once

#include "core/outcome.h"
#include "levelling/dini_calc.h"
#include "levelling/shui_calc.h"

#include <string>
#include <vector>

namespace core {
class FieldSource;
}

namespace level_io {

// One observation row as the grid holds it: cell texts (`dist` in the distance unit of the
// job), and the values of `dh` and `dist` as core::ParseNumberStrict reads those texts when the
// file reader has read them so (plain ASCII fields).
using ObservationLine = shui_calc::ObservationRow;

// What a file held.
struct NetworkFile {
    std::vector<shui_calc::KnownRow> known;
    std::vector<ObservationLine> observations;
    // The file was the dini window's set-up text (distances in metres, one set-up a row).
    bool fromDini = false;
};

// Why a file was refused; `line` counts the file's lines from 1 as an editor does.
struct Fault {
    enum class Kind {
        FieldCount,          // neither `name,height` nor `from,to,dh[,dist[,stations]]`
        EmptyName,           // a point name is empty
        BadHeight,           // the known height is not a number
        BadHeightDifference, // the height difference is not a number
        BadDistance,         // the distance is not a number
        DistanceNotPositive, // a distance of 0 or less
        BadStations,         // the set-up count is not a whole number above 0
        BrokenSetup,         // a dini "h0" line without its "l0" line (or the other way)
        Empty,               // no known point and no observation in the file
    };
    Kind kind;
    long line = 0;
};

// "第 12 行：高差不是数字"; for Empty "文件中没有已知点或观测数据".
std::string MessageOf(const Fault &fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// Reads a levelling file whole:
//  - `name,height` rows (known points) and `from,to,dh[,dist[,stations]]` rows (observations),
//    in one file (known points first, as the common adjustment-input format has them) or in a
//    file of either kind alone; fields apart by a comma, a tab or blanks; blank lines and lines
//    starting with '#' skipped; a header line (no number where the numbers stand) allowed before
//    the known points and before the observations; a missing distance reads as "1";
//  - or the dini window's set-up text: "back fore h0 dh" and "back fore l0 length" lines, one
//    pair per set-up, which becomes one observation per set-up with 1 set-up.
// Full-width digits read as ASCII. The first faulty line refuses the whole file.
Outcome<NetworkFile> ReadNetworkText(core::FieldSource &source);

// The grids as a file ReadNetworkText reads back: known rows, then observation rows, comma
// separated, each line ended by CR LF (the caller encodes). A set-up count is written only when
// a row has one.
std::string WriteNetworkText(const std::vector<shui_calc::KnownRow> &known,
                             const std::vector<ObservationLine> &observations);

// Set-ups in running order merged into sections: a set-up's fore point that is the back point of
// the next set-up, occurs in no other set-up and is not one of `knownNames` is a turning point,
// and the two are one section: heights differences and lengths summed, set-up counts added (a
// row without a count is one set-up). A section never ends where it began: a spur out and back
// keeps its last set-up apart. Rows whose texts are not numbers are not merged. The sums
// are written with up to 15 significant digits.
std::vector<ObservationLine> MergeSections(const std::vector<ObservationLine> &setups,
                                           const std::vector<std::string> &knownNames);

// Whether set-up i ends a section (its fore point is no turning point into set-up i + 1), by the
// rule of MergeSections.
std::vector<bool> SectionEnds(const std::vector<ObservationLine> &setups,
                              const std::vector<std::string> &knownNames);

// The set-ups of a dini conversion as observation rows, exactly as its set-up text reads back
// (the mean height difference and the length with four decimals, metres; 1 set-up each).
std::vector<ObservationLine> SetupLines(const std::vector<dini_calc::SetupItems> &setups);

// The grid rows as the adjustment reads them: the same rows; rows no longer needed are taken
// whole, not copied.
std::vector<shui_calc::ObservationRow>
AdjustmentRows(const std::vector<ObservationLine> &observations);
std::vector<shui_calc::ObservationRow> AdjustmentRows(std::vector<ObservationLine> &&observations);

} // namespace level_io
