// fuzz_dini: the dini level's raw-file conversion over any file, fed as the window feeds it.
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/memory_field_source.h"
#include "levelling/dini_calc.h"

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    FUZZ_CHECK(text.has_value());
    const bool utf8 = fuzz::IsUtf8(*text);
    fuzz::MemoryFieldSource source(*text);
    dini_calc::SetupItems items;
    const dini_calc::ConvertedFile converted = dini_calc::ConvertFile(source, items);
    FUZZ_CHECK(source.AtEnd());
    // Whatever the file holds, the boxes and the saved files get well-formed text.
    if (utf8) {
        FUZZ_CHECK(fuzz::IsUtf8(converted.show));
        FUZZ_CHECK(fuzz::IsUtf8(converted.table));
        FUZZ_CHECK(fuzz::IsUtf8(converted.adjustment));
    }
    // Two adjustment lines and four table lines per set-up, each ended by CR LF.
    const auto lines = [](const std::string &s) {
        std::size_t n = 0;
        for (std::size_t at = s.find("\r\n"); at != std::string::npos; at = s.find("\r\n", at + 2))
            ++n;
        return n;
    };
    FUZZ_CHECK(lines(converted.adjustment) % 2 == 0);
    FUZZ_CHECK(lines(converted.table) >= 3);
    FUZZ_CHECK((lines(converted.table) - 3) == 2 * lines(converted.adjustment));
    return 0;
}
