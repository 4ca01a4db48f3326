// zbzh: plane coordinate transformation, the arithmetic behind the window. A station and one
// backsight known in both the assumed and the true system fix a rotation and a translation (no
// scale); every point of a data file is then carried into the true system. No Qt.
#pragma once

#include "core/field_source.h"
#include "core/outcome.h"
#include "core/progress.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zbzh_calc {

// This window's π, as its transformed coordinates have always been computed with it.
inline constexpr double kPi = 3.1415926;

// Three decimals always, no integer digit below 1 (".500").
inline constexpr std::string_view kMask = "######.##0";

// The texts of the common-point boxes, read leniently (empty or non-numeric is 0).
struct CommonPointTexts {
    std::string_view SJx, SJy; // station, assumed system
    std::string_view Xb1, Yb1; // backsight, assumed system
    std::string_view STx, STy; // station, true system
    std::string_view Xb, Yb;   // backsight, true system
    std::string_view k;        // constant added to every height
};

// What one run of the read command keeps for every point of the file.
struct Orientation {
    double STx = 0, STy = 0; // station, true system
    double SJx = 0, SJy = 0; // station, assumed system
    double Xo = 0, Yo = 0;   // the assumed origin in the true system
    double omega = 0;        // rotation from assumed to true directions, degrees, in [0, 360)
    double k = 0;            // height constant
};

// Why no orientation could be fixed.
enum class Fault {
    // Station and backsight coincide in the assumed or in the true system: no direction, so
    // any rotation would be a guess.
    StationOnBacksight,
    // A value too large for the arithmetic.
    NotFinite,
};

// The message the window shows for a fault (UTF-8).
std::string_view MessageOf(Fault fault);

template <typename T> using Outcome = core::Outcome<T, Fault>;

// The rotation from the station-to-backsight directions in both systems, and the true
// position of the assumed origin, reached from the station along the rotated direction.
Outcome<Orientation> Orient(const CommonPointTexts &texts);

// No survey name comes near this many characters; a longer one stops the list (a 10 MB label
// would otherwise freeze the result box).
inline constexpr std::size_t kMaxNameCharacters = core::kMaxLabelCharacters;

// The name as the result line shows it: a name that is a number is written as that number
// (001 is 1, as the old lists had it); any other name (K1, JD3) as it was read, trimmed of
// blanks, so that points stay told apart. A name holding a comma is written in double quotes,
// as it was read, so the list reads back with the same fields.
std::string NameText(std::string_view name);

// One point's result line, without its line end: name, true X, true Y, height plus k.
// Empty when a value of the point is too large to give a finite result.
std::string PointLine(const Orientation &o, std::string_view name, std::string_view x,
                      std::string_view y, std::string_view h);

// The fields of one line of a data file, split the way the program's field reader splits
// them: blanks and tabs before a field are skipped; a field in double quotes runs to the
// closing quote (which is dropped, as is anything after it up to the next comma) and may
// hold commas; any other field runs to the next comma. A trailing comma leaves an empty
// last field.
std::vector<std::string_view> SplitFields(std::string_view line);
// The same into `fields` (cleared first), whose storage a reader of many lines keeps.
void SplitFields(std::string_view line, std::vector<std::string_view> &fields);

// What the window tells after listing a data file whose end did not come out as whole,
// transformable records; the list stands as far as it got.
struct ListNote {
    enum class Kind {
        IncompleteRecord, // the file ends inside a record: `count` fields of it were read
        RecordNotFinite,  // record number `count` (1-based) gave no finite result
        NameTooLong,      // the name on line `count` is over kMaxNameCharacters
        FieldNotANumber,  // field `field` of line `count` should be X, Y or a height: no list
        NoUsableData,     // not one record of the file could be read: no list
    };
    Kind kind;
    long long count;
    std::string name = {}; // NameTooLong: the name as quoted (core::Quote40)
    int field = 0;         // FieldNotANumber: which field of its line, from 1
};

// The message of a note, with its count (UTF-8).
std::string MessageOf(const ListNote &note);

// The result list of a data file, built line by line as the file is read. A record is four
// fields (name, X, Y, height); fields are separated by commas or line ends, so a record may
// run over several lines. Blank lines and lines of nothing but commas are skipped, and so is a
// record with no name and no numbers: none of them is a point at the origin.
class PointList {
public:
    explicit PointList(const Orientation &o) : orientation_(o) {}

    // Takes the next line of the file (without its line end). False once a record could
    // not be transformed or has an over-long name: the list stops before that record and
    // later lines are ignored.
    bool AddLine(std::string_view line);

    // The result lines so far, each ended by CR LF.
    const std::string &Text() const { return text_; }

    // Points listed so far.
    long long Points() const { return points_; }

    // Fields read after the last complete record (1 ... 3 when the file ends in the middle
    // of a record).
    int PendingFields() const { return static_cast<int>(pending_.size()); }

    // The record that could not be transformed (1-based), 0 if there is none.
    long long FailedRecord() const { return failed_; }

    // What the window tells besides the list: a failed record, else an incomplete last one.
    // When the list is refused, why.
    std::optional<ListNote> Note() const;

    // The file is not listed at all, and the result box stays as it was: an X, Y or height
    // holds no number (FieldNotANumber, the first such field), or not one record could be read
    // (NoUsableData). Full-width digits read as ASCII. Once a field is found with no number, the
    // later lines are only read to tell a slip from a file of another kind.
    bool Refused() const;

private:
    Orientation orientation_;
    std::string text_;
    std::vector<std::string> pending_;
    std::vector<std::string_view> fields_; // of the line being read
    long long points_ = 0;
    long long failed_ = 0;
    long long lines_ = 0;
    std::optional<ListNote> stop_;       // why the list stopped early
    std::optional<ListNote> notANumber_; // the first X, Y or height with no number
    bool pendingBad_ = false;            // the record being read holds such a field
    long long usable_ = 0;               // records with a number in every numeric field
};

// Reads a data file line by line into `list`, up to its end or to a record that could not be
// transformed (the lines after it are left unread).
// `progress`, when given, hears that the reading goes on and may cancel it; the list then
// holds what was read so far and the result is true when the whole file was read.
bool ReadPointFile(core::FieldSource &file, PointList &list, core::Progress *progress = nullptr);

} // namespace zbzh_calc
