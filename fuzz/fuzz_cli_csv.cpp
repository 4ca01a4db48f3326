// fuzz_cli_csv: the command line's CSV reading over any file given on standard input, and its
// CSV writing read back.
#include "cli/cli.h"
#include "fuzz/fuzz_support.h"

#include <cmath>
#include <cstdint>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Each line of the input split into fields, written as the jobs write CSV, split again.
void CheckRoundTrip(std::string_view bytes) {
    std::size_t start = 0;
    while (start <= bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view line = bytes.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        const std::vector<std::string> fields = cli::SplitFields(line);
        // One empty field is written as an empty line, which holds no field: nothing to compare.
        if (fields.empty() || (fields.size() == 1 && fields[0].empty()))
            continue;
        std::string written;
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (i > 0)
                written += ',';
            written += cli::CsvField(fields[i]);
        }
        FUZZ_CHECK(cli::SplitFields(written) == fields);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char *>(data), size);
    CheckRoundTrip(bytes);

    std::istringstream in(bytes);
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
    const std::optional<cli::Table> table = cli::ReadTable("-", ctx, {1, 2, 3});
    FUZZ_CHECK(table.has_value());
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");
    long previous = 0;
    for (const cli::Record &record : table->records) {
        FUZZ_CHECK(record.line > previous);
        previous = record.line;
        FUZZ_CHECK(!record.fields.empty());
        if (!bom)
            for (const std::string &field : record.fields)
                FUZZ_CHECK(fuzz::IsUtf8(field));
        for (std::size_t column = 0; column < 4; ++column) {
            if (const std::optional<double> v = cli::NumberField(ctx, *table, record, column))
                FUZZ_CHECK(std::isfinite(*v));
            cli::ChainageField(ctx, *table, record, column);
        }
    }
    // Messages quote at most 40 characters of a field and never cut a character in two.
    if (!bom)
        FUZZ_CHECK(fuzz::IsUtf8(err.str()));
    FUZZ_CHECK(out.str().empty());
    return 0;
}
