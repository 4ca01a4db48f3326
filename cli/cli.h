// cli: what every job of vantrel-cli shares: the options of a command line, point lists read
// from CSV-like files, CSV written all or nothing, the exit statuses and the messages.
//
// A job reads its options with ParseOptions, its input with ReadTable, turns fields into
// numbers with NumberField / ChainageField (a fault is told on standard error, naming file and
// line), calls the same calculation functions as the windows, and writes its result with a
// CsvWriter and WriteOutput. It returns kOk, kFault or kUsage.
#pragma once

#include <iosfwd>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

inline constexpr int kOk = 0;
inline constexpr int kFault = 1; // bad data: a message per fault on standard error, no output
inline constexpr int kUsage = 2; // bad command line: the message and the usage text

// Where a job reads standard input and writes its output and messages; tests hand in string
// streams.
struct Context {
    std::istream &in;
    std::ostream &out;
    std::ostream &err;
};

// --------------------------------------------------------------------------------- options

struct OptionRule {
    std::string_view name;   // "--jd"
    bool takesValue = false; // "--jd FILE" or "--jd=FILE"
    bool repeatable = false; // "--break" may stand more than once
};

class Options {
public:
    bool Has(std::string_view name) const { return values_.contains(std::string(name)); }
    // The value of an option (the last one given), or null when it was not given.
    const std::string *Value(std::string_view name) const;
    // Every value of a repeatable option, in the order given.
    std::vector<std::string> Values(std::string_view name) const;
    // The arguments that are not options ("-" counts as one: standard input).
    const std::vector<std::string> &Positional() const { return positional_; }

private:
    friend std::optional<Options> ParseOptions(const std::vector<std::string> &,
                                               std::span<const OptionRule>, std::string &);
    std::map<std::string, std::vector<std::string>, std::less<>> values_;
    std::vector<std::string> positional_;
};

// The options of a job's arguments; nothing, with `error` set (Chinese), for an unknown option,
// a missing value, or a non-repeatable option given twice. "--" ends the options.
std::optional<Options> ParseOptions(const std::vector<std::string> &args,
                                    std::span<const OptionRule> rules, std::string &error);

// Writes "vantrel-cli: <message>" and the usage text on standard error; returns kUsage.
int UsageError(Context &ctx, std::string_view message, std::string_view usage);

// --decimals N (0 ... 12, default 4); nothing after a usage error has been written.
std::optional<int> Decimals(const Options &options, Context &ctx, std::string_view usage);

// ---------------------------------------------------------------------------------- input

// One data line of an input file: its line number (from 1, as an editor counts) and fields.
struct Record {
    long line = 0;
    std::vector<std::string> fields;
};

struct Table {
    std::string source; // the file name as messages name it ("标准输入" for "-")
    std::vector<Record> records;
};

// The fields of one line: separated by a comma, a tab or blanks; blanks around a comma are no
// field of their own ("A, 1, 2" is three fields; "A,,2" has an empty middle one); a field in
// double quotes may hold blanks and commas, and "" inside it is one quote.
std::vector<std::string> SplitFields(std::string_view line);

// Reads `path` ("-": standard input) whole: UTF-8 with or without a byte-order mark, or
// GB18030, decided as the windows' text reader decides; CR LF or LF; blank lines and lines
// starting with '#' skipped. The first data line is a header, and skipped, when any of its
// fields in `numericColumns` (counting from 0) is present and not a number (nor a chainage).
// Fields come back as UTF-8 with full-width digits, signs and points in their ASCII forms.
// A file that cannot be read is told on standard error; then nothing.
std::optional<Table> ReadTable(const std::string &path, Context &ctx,
                               std::initializer_list<int> numericColumns);

// Writes "<source> 第 <line> 行：<message>" on standard error.
void RecordFault(Context &ctx, const Table &table, const Record &record, std::string_view message);

// Field `column` of a record as a number; "第 k 个数据不是数字" (quoting at most 40 characters)
// or "缺少第 k 个数据" on standard error and nothing otherwise. Empty or missing with a
// default: the default.
std::optional<double> NumberField(Context &ctx, const Table &table, const Record &record,
                                  std::size_t column,
                                  std::optional<double> whenEmpty = std::nullopt);

// As NumberField for a chainage: K-notation ("K1+234.5", "DK1+234.5") or plain metres.
std::optional<double> ChainageField(Context &ctx, const Table &table, const Record &record,
                                    std::size_t column);

// --------------------------------------------------------------------------------- output

// A number with `decimals` decimals in plain notation, '.' whatever the locale; "-0.0000" is
// written "0.0000". Infinities and NaN are "inf", "-inf", "nan" (jobs check before writing).
std::string Fixed(double v, int decimals);

// A field as CSV writes it: quoted (quotes doubled) when it holds a comma, a quote, a blank or
// a line end.
std::string CsvField(std::string_view text);

// CSV text: the header line, then rows; comma-separated, LF line ends, UTF-8.
class CsvWriter {
public:
    explicit CsvWriter(const std::vector<std::string> &header) { Row(header); }
    void Row(const std::vector<std::string> &fields);
    const std::string &Text() const { return text_; }

private:
    std::string text_;
};

// Writes `text` to `-o FILE` (all or nothing: a temporary beside it replaces it only when
// complete) or, without -o or with "-o -", to standard output. A failure is told on standard
// error; returns kOk or kFault.
int WriteOutput(const Options &options, const std::string &text, Context &ctx);

// Writes a file all or nothing (as WriteOutput), for jobs that write a second file (a report,
// a parameter file). Returns false after telling the failure on standard error.
bool WriteFileAtomically(const std::string &path, std::string_view bytes, Context &ctx);

// ----------------------------------------------------------------------------------- jobs

struct Job {
    std::string_view name;    // "level"
    std::string_view summary; // one line for the program's help
    std::string_view usage;   // the job's usage text, printed by --help and on usage errors
    int (*run)(const std::vector<std::string> &args, Context &ctx);
};

// Every job, in the order the help lists them (cli/jobs.cpp).
std::span<const Job> Jobs();

// The program: `args` without the program's own name. "--help" / "-h" and "--version" on the
// program; "JOB --help" on a job; otherwise the job runs.
int Main(const std::vector<std::string> &args, Context &ctx);

} // namespace cli
