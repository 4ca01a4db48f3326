// What every job of vantrel-cli shares: options, reading point lists, numbers in fields,
// writing CSV all or nothing, and the program's own help and exit statuses.
#include "cli/cli.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// The streams wrap in-memory input, so a job that reads "-" gets the given text as standard input.
struct Streams {
    std::istringstream in;
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
    explicit Streams(std::string input = "") : in(std::move(input)) {}
};

// A scratch folder of the test's own, removed afterwards.
class ScratchFolder {
public:
    // The folder is named by the process id, so concurrent test processes keep separate folders.
    ScratchFolder()
        : path_(fs::temp_directory_path() / ("vantrel-cli-test-" + std::to_string(::getpid()))) {
        fs::create_directories(path_);
    }
    ~ScratchFolder() { fs::remove_all(path_); }
    std::string File(const std::string &name, const std::string &bytes) const {
        const fs::path p = path_ / name;
        std::ofstream(p, std::ios::binary) << bytes;
        return p.string();
    }
    fs::path Path(const std::string &name) const { return path_ / name; }

private:
    fs::path path_;
};

// Reads the whole file as bytes, so the test can compare exactly what a writer produced.
std::string ReadAll(const fs::path &p) {
    std::ifstream file(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// Blanks around a comma are trimmed, but leading and trailing blanks on a line make no empty
// fields the way a trailing comma does; quoted fields keep their blanks and commas, a doubled
// quote reads as one quote, and an empty line gives no fields.
TEST(CliFields, SplitsOnCommasTabsAndBlanks) {
    using V = std::vector<std::string>;
    struct Case {
        const char *line;
        V fields;
    };
    const Case cases[] = {
        {"A,1,2", V{"A", "1", "2"}},
        {"A, 1 ,2", V{"A", "1", "2"}},
        {"A\t1\t2", V{"A", "1", "2"}},
        {"  A   1  2  ", V{"A", "1", "2"}},
        {"A,,2", V{"A", "", "2"}},
        {"A,1,", V{"A", "1", ""}},
        {"\"J D 1\",1,2", V{"J D 1", "1", "2"}},
        {"\"A,B\",10", V{"A,B", "10"}},
        {"\"say \"\"hi\"\"\",1", V{"say \"hi\"", "1"}},
        {"", V{}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cli::SplitFields(c.line), c.fields) << c.line;
}

TEST(CliInput, ReadsEncodingsCommentsAndAHeader) {
    ScratchFolder folder;
    // GB18030 with a point name whose bytes are valid UTF-8 on their own (站 = D5 BE), the
    // full-width digits of a Chinese input method (１２．５), CR LF, a comment, a blank line and
    // a header line.
    const std::string gb = folder.File("gb.csv", "name,x,y\r\n# from the field book\r\n\r\n"
                                                 "\xD5\xBE"
                                                 "1,\xA3\xB1\xA3\xB2\xA3\xAE\xA3\xB5,3\r\n");
    Streams s;
    // {1, 2} are the columns that must hold numbers; the first line fails that test and is taken
    // as a header, not data.
    const auto table = cli::ReadTable(gb, s.ctx, {1, 2});
    ASSERT_TRUE(table);
    ASSERT_EQ(table->records.size(), 1u);
    EXPECT_EQ(table->records[0].line, 4);
    // The text is decoded to UTF-8, and the full-width digits and point become ASCII before the
    // fields are compared.
    EXPECT_EQ(table->records[0].fields, (std::vector<std::string>{"站1", "12.5", "3"}));

    // UTF-8 with a byte-order mark; a first line whose numbers are numbers is data.
    const std::string utf8 = folder.File("u.csv", "\xEF\xBB\xBF桩3 1 2\n");
    const auto table2 = cli::ReadTable(utf8, s.ctx, {1, 2});
    ASSERT_TRUE(table2);
    ASSERT_EQ(table2->records.size(), 1u);
    EXPECT_EQ(table2->records[0].fields[0], "桩3");
    // Neither file produces any message.
    EXPECT_EQ(s.err.str(), "");
}

TEST(CliInput, StandardInputAndUnreadableFiles) {
    Streams s("A,1,2\n");
    // "-" reads the context's input stream, and the table's source, the name that messages print,
    // becomes 标准输入 in place of a path.
    const auto table = cli::ReadTable("-", s.ctx, {1});
    ASSERT_TRUE(table);
    EXPECT_EQ(table->source, "标准输入");
    EXPECT_EQ(table->records.size(), 1u);

    Streams missing;
    // A file that cannot be opened gives an empty result and one error line naming the path.
    EXPECT_FALSE(cli::ReadTable("/no/such/file.csv", missing.ctx, {}));
    EXPECT_EQ(missing.err.str(), "无法打开文件：/no/such/file.csv\n");

    Streams device;
    // /dev/zero opens, but it is refused as not a regular file; reading it would never reach an
    // end.
    EXPECT_FALSE(cli::ReadTable("/dev/zero", device.ctx, {}));
    EXPECT_EQ(device.err.str(), "无法打开文件（不是普通文件）：/dev/zero\n");
}

TEST(CliInput, NumberAndChainageFieldsNameFileAndLine) {
    Streams s;
    const cli::Table table{"obs.csv", {}};
    // Field indices are 0-based while messages count from 1, so index 2 is reported as the 3rd
    // field.
    const cli::Record record{12, {"A", "1.5", "abc", "", "K1+234.5", std::string(60, 'x')}};
    EXPECT_EQ(cli::NumberField(s.ctx, table, record, 1), 1.5);
    // An empty field takes the given default; with no default, as for index 3 below, it counts as
    // missing.
    EXPECT_EQ(cli::NumberField(s.ctx, table, record, 3, 1.0), 1.0);
    // K1+234.5 reads as 1 × 1000 + 234.5 = 1234.5.
    EXPECT_EQ(cli::ChainageField(s.ctx, table, record, 4), 1234.5);
    EXPECT_EQ(s.err.str(), "");
    EXPECT_FALSE(cli::NumberField(s.ctx, table, record, 2));
    EXPECT_FALSE(cli::NumberField(s.ctx, table, record, 3));
    // An index past the end of the record is reported as a missing 10th field.
    EXPECT_FALSE(cli::NumberField(s.ctx, table, record, 9));
    // A long field is cut to its first 40 characters plus an ellipsis in the message.
    EXPECT_FALSE(cli::NumberField(s.ctx, table, record, 5));
    EXPECT_EQ(s.err.str(), "obs.csv 第 12 行：第 3 个数据不是数字：“abc”\n"
                           "obs.csv 第 12 行：缺少第 4 个数据\n"
                           "obs.csv 第 12 行：缺少第 10 个数据\n"
                           "obs.csv 第 12 行：第 6 个数据不是数字：“" +
                               std::string(40, 'x') + "…”\n");
}

TEST(CliOptions, ValuesFlagsRepeatsAndErrors) {
    // Each rule gives a name, whether the option takes a value and whether it may repeat;
    // --zone-prefix takes no value and is a plain flag.
    const cli::OptionRule rules[] = {
        {"--jd", true}, {"--break", true, true}, {"--zone-prefix"}, {"-o", true}};
    std::string error;
    // The arguments show the name=value form, a repeated --break, "-" taken as a value rather than
    // a file, and "--" ending the options so that --odd stays positional.
    const auto options =
        cli::ParseOptions({"--jd", "JD.csv", "--break=K1+2=K1+1", "--break", "K2+0=K2+5",
                           "--zone-prefix", "in.csv", "-o", "-", "--", "--odd"},
                          rules, error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(*options->Value("--jd"), "JD.csv");
    EXPECT_EQ(options->Values("--break"), (std::vector<std::string>{"K1+2=K1+1", "K2+0=K2+5"}));
    EXPECT_TRUE(options->Has("--zone-prefix"));
    // An option that was not given has no value, so Value returns a null pointer.
    EXPECT_EQ(options->Value("--start"), nullptr);
    EXPECT_EQ(options->Positional(), (std::vector<std::string>{"in.csv", "--odd"}));

    struct Bad {
        std::vector<std::string> args;
        const char *error;
    };
    // Each failure gives no result and leaves its message in error.
    const Bad bad[] = {
        {{"--nope"}, "未知的选项：--nope"},
        {{"--jd"}, "选项缺少值：--jd"},
        {{"--jd", "a", "--jd", "b"}, "选项只能给出一次：--jd"},
        {{"--zone-prefix=1"}, "选项不带值：--zone-prefix"},
    };
    for (const Bad &b : bad) {
        EXPECT_FALSE(cli::ParseOptions(b.args, rules, error));
        EXPECT_EQ(error, b.error);
    }
}

TEST(CliOutput, FixedDecimalsAndCsvQuoting) {
    // Fixed rounds to the given places: a value that rounds to zero prints with no minus sign, and
    // exact halves go to the even digit, so 2.5 gives 2 and −1.25 gives −1.2.
    EXPECT_EQ(cli::Fixed(1234.56789, 4), "1234.5679");
    EXPECT_EQ(cli::Fixed(-0.00001, 4), "0.0000");
    EXPECT_EQ(cli::Fixed(2.5, 0), "2");
    EXPECT_EQ(cli::Fixed(-1.25, 1), "-1.2");
    // A field with a comma, a blank or a quote is put in quotes, with inner quotes doubled.
    EXPECT_EQ(cli::CsvField("A,B"), "\"A,B\"");
    EXPECT_EQ(cli::CsvField("J D"), "\"J D\"");
    EXPECT_EQ(cli::CsvField("say \"hi\""), "\"say \"\"hi\"\"\"");
    // The header row comes first, and every row ends in a single LF.
    cli::CsvWriter csv({"name", "x"});
    csv.Row({"站1", "1.0000"});
    EXPECT_EQ(csv.Text(), "name,x\n站1,1.0000\n");
    // What is written reads back field for field.
    EXPECT_EQ(cli::SplitFields("\"A,B\",\"J D\""), (std::vector<std::string>{"A,B", "J D"}));
}

TEST(CliOutput, WritesAllOrNothing) {
    ScratchFolder folder;
    // The target already holds "old", so the check below shows the file is replaced whole.
    const std::string target = folder.File("out.csv", "old\n");
    Streams s;
    std::string error;
    const cli::OptionRule rules[] = {{"-o", true}};
    const auto toFile = cli::ParseOptions({"-o", target}, rules, error);
    ASSERT_TRUE(toFile);
    // With -o the text goes to the file and nothing goes to standard output.
    EXPECT_EQ(cli::WriteOutput(*toFile, "name,x\n", s.ctx), cli::kOk);
    EXPECT_EQ(ReadAll(target), "name,x\n");
    EXPECT_EQ(s.out.str(), "");

    // Into a folder that does not exist: a message, and nothing left behind.
    const auto missing =
        cli::ParseOptions({"-o", (folder.Path("no") / "out.csv").string()}, rules, error);
    // A target in a folder that does not exist returns kFault with a message.
    EXPECT_EQ(cli::WriteOutput(*missing, "x\n", s.ctx), cli::kFault);
    EXPECT_NE(s.err.str().find("无法写入文件"), std::string::npos);

    // Without -o the text goes to the context's output stream.
    const auto toStdout = cli::ParseOptions({}, rules, error);
    EXPECT_EQ(cli::WriteOutput(*toStdout, "a\n", s.ctx), cli::kOk);
    EXPECT_EQ(s.out.str(), "a\n");
    // Only out.csv remains in the folder, so the failed write left no file of its own behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.Path("")), fs::directory_iterator()), 1);
}

TEST(CliProgram, HelpVersionAndUsageErrors) {
    Streams help;
    EXPECT_EQ(cli::Main({"--help"}, help.ctx), cli::kOk);
    EXPECT_NE(help.out.str().find("用法：vantrel-cli 作业"), std::string::npos);

    Streams version;
    EXPECT_EQ(cli::Main({"--version"}, version.ctx), cli::kOk);
    // VANTREL_TEST_VERSION must expand to a string literal for this concatenation to compile.
    EXPECT_EQ(version.out.str(), "vantrel-cli " VANTREL_TEST_VERSION "\n");

    Streams none;
    // A missing job name, like an unknown one below, is a usage error whose message starts with
    // the program name.
    EXPECT_EQ(cli::Main({}, none.ctx), cli::kUsage);
    EXPECT_TRUE(none.err.str().starts_with("vantrel-cli: 缺少作业名\n"));

    Streams unknown;
    EXPECT_EQ(cli::Main({"frobnicate"}, unknown.ctx), cli::kUsage);
    EXPECT_TRUE(unknown.err.str().starts_with("vantrel-cli: 未知的作业：frobnicate\n"));
}

} // namespace
