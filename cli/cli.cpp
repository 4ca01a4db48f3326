// cli: what every job of vantrel-cli shares.
#include "cli/cli.h"

#include "core/field_source.h"
#include "core/number_input.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "version.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <sstream>

namespace cli {
namespace {

// Part of the program help that programHelp in Main builds, before the job list.
constexpr std::string_view kProgramUsage = "用法：vantrel-cli 作业 [选项] [文件]\n"
                                           "      vantrel-cli 作业 --help\n"
                                           "      vantrel-cli --version\n";

// Only ASCII space and tab; ideographic spaces are turned into these by NormalizeNumberText before
// SplitFields sees a line.
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Messages count columns from 1: column index 2 is told as "3".
std::string ColumnText(std::size_t column) { return std::to_string(column + 1); }

} // namespace

// ------------------------------------------------------------------------------ options

const std::string *Options::Value(std::string_view name) const {
    // An option without value holds one empty string, so its Value is a pointer to "", not null;
    // Has is the test for presence.
    const auto it = values_.find(name);
    if (it == values_.end() || it->second.empty())
        return nullptr;
    return &it->second.back();
}

std::vector<std::string> Options::Values(std::string_view name) const {
    const auto it = values_.find(name);
    // Returns a copy of the values, empty when the option was not given.
    return it == values_.end() ? std::vector<std::string>() : it->second;
}

std::optional<Options> ParseOptions(const std::vector<std::string> &args,
                                    std::span<const OptionRule> rules, std::string &error) {
    Options options;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string &arg = args[i];
        // After "--", and for "-" or any text not starting with '-', the argument is positional.
        if (optionsEnded || arg == "-" || !arg.starts_with("-")) {
            options.positional_.push_back(arg);
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // "--jd=a.csv" splits into name "--jd" and value "a.csv"; without '=' substr takes the
        // whole argument.
        const std::size_t equals = arg.find('=');
        const std::string name = arg.substr(0, equals);
        const OptionRule *found = nullptr;
        for (const OptionRule &s : rules)
            if (s.name == name)
                found = &s;
        if (found == nullptr) {
            error = "未知的选项：" + name;
            return std::nullopt;
        }
        // operator[] creates the entry here, and a non-empty vector is what marks a repeat of a
        // non-repeatable option.
        std::vector<std::string> &values = options.values_[name];
        if (!values.empty() && !found->repeatable) {
            error = "选项只能给出一次：" + name;
            return std::nullopt;
        }
        if (!found->takesValue) {
            if (equals != std::string::npos) {
                error = "选项不带值：" + name;
                return std::nullopt;
            }
            // A flag stores one empty value, so Has sees it and a second use is caught as a
            // repeat.
            values.emplace_back();
            continue;
        }
        if (equals != std::string::npos) {
            values.push_back(arg.substr(equals + 1));
        } else if (i + 1 < args.size()) {
            // The next argument is taken as the value whatever it looks like, so "--start -5"
            // gives "-5".
            values.push_back(args[++i]);
        } else {
            error = "选项缺少值：" + name;
            return std::nullopt;
        }
    }
    return options;
}

int UsageError(Context &ctx, std::string_view message, std::string_view usage) {
    ctx.err << "vantrel-cli: " << message << '\n' << usage;
    return kUsage;
}

std::optional<int> Decimals(const Options &options, Context &ctx, std::string_view usage) {
    const std::string *text = options.Value("--decimals");
    if (text == nullptr)
        return 4;
    int n = -1;
    const auto [end, ec] = std::from_chars(text->data(), text->data() + text->size(), n);
    // The end check refuses "3.5" or "3 "; from_chars refuses "+3" and a leading blank; only 0 to
    // 12 pass.
    if (ec != std::errc() || end != text->data() + text->size() || n < 0 || n > 12) {
        UsageError(ctx, "--decimals 应为 0 到 12 的整数：" + *text, usage);
        return std::nullopt;
    }
    return n;
}

// -------------------------------------------------------------------------------- input

std::vector<std::string> SplitFields(std::string_view line) {
    std::vector<std::string> fields;
    std::size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < line.size() && IsBlank(line[pos]))
            ++pos;
    };
    skipBlanks();
    // A line of blanks only gives no field at all, not one empty field.
    if (pos >= line.size())
        return fields;
    while (true) {
        std::string field;
        if (pos < line.size() && line[pos] == '"') {
            ++pos;
            while (pos < line.size()) {
                if (line[pos] == '"') {
                    // Inside quotes a doubled quote is one quote; a single quote closes the field.
                    if (pos + 1 < line.size() && line[pos + 1] == '"') {
                        field += '"';
                        pos += 2;
                        continue;
                    }
                    ++pos;
                    break;
                }
                // A quote never closed takes the rest of the line into the field.
                field += line[pos++];
            }
            // Anything between the closing quote and the next separator belongs to the field.
            while (pos < line.size() && line[pos] != ',' && !IsBlank(line[pos]))
                field += line[pos++];
        } else {
            while (pos < line.size() && line[pos] != ',' && !IsBlank(line[pos]))
                field += line[pos++];
        }
        fields.push_back(std::move(field));
        skipBlanks();
        if (pos >= line.size())
            break;
        // Blanks alone separate too: "A 1 2" gives three fields, and "A ,1" gives two, since the
        // blanks before the comma are skipped first.
        if (line[pos] == ',') {
            ++pos;
            skipBlanks();
            if (pos >= line.size()) {
                fields.emplace_back(); // a trailing comma leaves an empty last field
                break;
            }
        }
    }
    return fields;
}

std::optional<Table> ReadTable(const std::string &path, Context &ctx,
                               std::initializer_list<int> numericColumns) {
    Table table;
    std::string bytes;
    if (path == "-") {
        table.source = "标准输入";
        // Standard input is read to its end before any line is split.
        bytes.assign(std::istreambuf_iterator<char>(ctx.in), std::istreambuf_iterator<char>());
    } else {
        table.source = path;
        std::error_code error;
        // The file is checked before opening so that a missing file, a FIFO or a device each get
        // their own message.
        const auto status = std::filesystem::status(path, error);
        if (error || !std::filesystem::exists(status)) {
            ctx.err << "无法打开文件：" << path << '\n';
            return std::nullopt;
        }
        // A FIFO or a device would never end; no survey file reaches 1 GB.
        if (!std::filesystem::is_regular_file(status)) {
            ctx.err << "无法打开文件（不是普通文件）：" << path << '\n';
            return std::nullopt;
        }
        // On error this overload of file_size returns the largest uintmax_t, so a size that cannot
        // be read is also refused here.
        if (std::filesystem::file_size(path, error) > (std::uintmax_t{1} << 30)) {
            ctx.err << "文件过大（超过 1 GB），不是测量数据文件：" << path << '\n';
            return std::nullopt;
        }
        std::ifstream file(path, std::ios::binary);
        if (!file) {
            ctx.err << "无法打开文件：" << path << '\n';
            return std::nullopt;
        }
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        // Only a real read failure sets badbit; reaching the end of the file does not count as a
        // fault.
        if (file.bad()) {
            ctx.err << "读取文件出错：" << path << '\n';
            return std::nullopt;
        }
    }
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    if (!text) {
        ctx.err << "读取文件出错：" << table.source << '\n';
        return std::nullopt;
    }
    // Every physical line is counted, skipped ones too, so Record::line matches what an editor
    // shows.
    long lineNumber = 0;
    bool first = true;
    std::size_t start = 0;
    // A last line without a line end is still read; a final '\n' makes no extra empty line, as the
    // loop stops when start reaches the end.
    while (start < text->size()) {
        std::size_t end = text->find('\n', start);
        if (end == std::string::npos)
            end = text->size();
        std::string_view line(text->data() + start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        std::size_t firstChar = 0;
        while (firstChar < line.size() && IsBlank(line[firstChar]))
            ++firstChar;
        // A '#' counts only as the first non-blank character; one later in the line is data.
        if (firstChar == line.size() || line[firstChar] == '#')
            continue;
        // Normalizing before splitting turns full-width signs and points into ASCII, and
        // ideographic spaces into blanks that separate fields.
        Record record{lineNumber, SplitFields(core::NormalizeNumberText(line))};
        if (record.fields.empty()) // ideographic spaces only: blank once normalized
            continue;
        // Only the first data line, after blanks and comments, may be a header.
        if (first) {
            first = false;
            bool header = false;
            for (int column : numericColumns) {
                const auto c = static_cast<std::size_t>(column);
                // Missing or empty columns never make a header: with {1,2}, "P1,,100" is data, and
                // "点名,X,Y" is a header.
                if (c < record.fields.size() && !record.fields[c].empty() &&
                    !core::ParseNumberStrict(record.fields[c]) &&
                    !core::ParseChainage(record.fields[c]))
                    header = true;
            }
            if (header)
                continue;
        }
        table.records.push_back(std::move(record));
    }
    return table;
}

void RecordFault(Context &ctx, const Table &table, const Record &record, std::string_view message) {
    ctx.err << table.source << " 第 " << record.line << " 行：" << message << '\n';
}

std::optional<double> NumberField(Context &ctx, const Table &table, const Record &record,
                                  std::size_t column, std::optional<double> whenEmpty) {
    // The default serves only an empty or missing field; text that is not a number is a fault even
    // when a default is given.
    if (column >= record.fields.size() || record.fields[column].empty()) {
        if (whenEmpty)
            return whenEmpty;
        RecordFault(ctx, table, record, "缺少第 " + ColumnText(column) + " 个数据");
        return std::nullopt;
    }
    const std::optional<double> v = core::ParseNumberStrict(record.fields[column]);
    if (!v) {
        RecordFault(ctx, table, record,
                    "第 " + ColumnText(column) + " 个数据不是数字：“" +
                        core::Quote40(record.fields[column]) + "”");
        return std::nullopt;
    }
    return v;
}

std::optional<double> ChainageField(Context &ctx, const Table &table, const Record &record,
                                    std::size_t column) {
    // Unlike NumberField there is no default: an empty chainage is always a fault.
    if (column >= record.fields.size() || record.fields[column].empty()) {
        RecordFault(ctx, table, record, "缺少第 " + ColumnText(column) + " 个数据");
        return std::nullopt;
    }
    const std::optional<double> v = core::ParseChainage(record.fields[column]);
    if (!v) {
        RecordFault(ctx, table, record,
                    "第 " + ColumnText(column) + " 个数据不是桩号：“" +
                        core::Quote40(record.fields[column]) + "”");
        return std::nullopt;
    }
    return v;
}

// ------------------------------------------------------------------------------- output

std::string Fixed(double v, int decimals) {
    if (!std::isfinite(v))
        return core::NumberText(v);
    // Fixed notation of the largest double has 309 digits; with a sign, a point and the 17
    // decimals of an azimuth at 12 it stays well under 400.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, v, std::chars_format::fixed, decimals).ptr;
    std::string text(buffer, end);
    // A value that rounds to zero carries no sign.
    if (text.front() == '-' && text.find_first_not_of("-0.") == std::string::npos)
        text.erase(0, 1);
    return text;
}

std::string CsvField(std::string_view text) {
    // "a,b" becomes "\"a,b\""; a field without separators, quotes or line ends is written as it
    // is.
    if (text.find_first_of(",\" \t\r\n") == std::string_view::npos)
        return std::string(text);
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

void CsvWriter::Row(const std::vector<std::string> &fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0)
            text_ += ',';
        text_ += CsvField(fields[i]);
    }
    text_ += '\n';
}

bool WriteFileAtomically(const std::string &path, std::string_view bytes, Context &ctx) {
    namespace fs = std::filesystem;
    std::error_code error;
    fs::path target(path);
    // A link is written through, as the windows' saves do.
    if (fs::is_symlink(fs::symlink_status(target, error)))
        target = fs::weakly_canonical(target, error);
    if (fs::is_directory(target, error)) {
        ctx.err << "无法写入文件（是文件夹）：" << path << '\n';
        return false;
    }
    // The temporary sits in the target's folder so that the final rename stays within one file
    // system.
    const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    std::random_device seed;
    // A random number in the name keeps two runs writing to the same folder from sharing one
    // temporary.
    const fs::path partial =
        folder / (".vantrel-cli-" + std::to_string(seed()) + "-" + target.filename().string());
    {
        // The scope closes the stream before the rename, so all bytes are on disk when the file
        // takes its place.
        std::ofstream file(partial, std::ios::binary | std::ios::trunc);
        if (!file || !file.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) ||
            !file.flush()) {
            file.close();
            fs::remove(partial, error);
            ctx.err << "无法写入文件：" << path << '\n';
            return false;
        }
    }
    // The finished file keeps the permissions of the one it replaces.
    const auto old = fs::status(target, error);
    // Only when a file is being replaced; a new file keeps the permissions ofstream gave it.
    if (!error && fs::exists(old))
        fs::permissions(partial, old.permissions(), error);
    // rename replaces an existing target in one step, so a reader sees either the old file or the
    // complete new one.
    fs::rename(partial, target, error);
    if (error) {
        fs::remove(partial, error);
        ctx.err << "无法写入文件：" << path << '\n';
        return false;
    }
    return true;
}

// Without -o, or with "-o -", the text goes to standard output; the flush makes a failed write
// show up in the stream state checked below.
int WriteOutput(const Options &options, const std::string &text, Context &ctx) {
    const std::string *path = options.Value("-o");
    if (path == nullptr || *path == "-") {
        ctx.out << text;
        ctx.out.flush();
        if (!ctx.out) {
            ctx.err << "无法写入标准输出\n";
            return kFault;
        }
        return kOk;
    }
    return WriteFileAtomically(*path, text, ctx) ? kOk : kFault;
}

// --------------------------------------------------------------------------------- jobs

int Main(const std::vector<std::string> &args, Context &ctx) {
    // Built only when needed; names are padded to column 12, e.g. "level" gets 7 spaces, and names
    // of 11 characters or more get one.
    const auto programHelp = [] {
        std::ostringstream help;
        help << "vantrel-cli " << VANTREL_VERSION << "：地铁施工测量计算（批处理）\n"
             << kProgramUsage << "\n作业：\n";
        for (const Job &job : Jobs())
            help << "  " << job.name
                 << std::string(12 - std::min<std::size_t>(job.name.size(), 11), ' ') << job.summary
                 << '\n';
        return help.str();
    };
    if (args.empty())
        return UsageError(ctx, "缺少作业名", programHelp());
    const std::string &first = args.front();
    // Program help is looked for only in the first argument; a later "--help" belongs to the job.
    if (first == "--help" || first == "-h") {
        ctx.out << programHelp();
        return kOk;
    }
    if (first == "--version") {
        ctx.out << "vantrel-cli " << VANTREL_VERSION << '\n';
        return kOk;
    }
    for (const Job &job : Jobs()) {
        if (job.name != first)
            continue;
        const std::vector<std::string> rest(args.begin() + 1, args.end());
        // A job's --help wins over any other argument, even a bad option, but not after "--",
        // where it is a positional argument.
        for (const std::string &arg : rest) {
            if (arg == "--")
                break;
            if (arg == "--help" || arg == "-h") {
                ctx.out << job.usage;
                return kOk;
            }
        }
        // The job gets the arguments without its own name, as ParseOptions expects.
        return job.run(rest, ctx);
    }
    return UsageError(ctx, "未知的作业：" + first, programHelp());
}

} // namespace cli
