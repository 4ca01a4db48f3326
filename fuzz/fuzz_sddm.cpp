// fuzz_sddm: the shield-tunnel section file reader and its report lines over any file.
#include "core/memory_field_source.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"
#include "tunnel/sddm_calc.h"

#include <algorithm>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    FUZZ_CHECK(text.has_value());
    core::MemoryFieldSource source(*text);
    const sddm_calc::SectionsRead read = sddm_calc::ReadSections(source);
    // One report line per complete section, each ended by CR LF (a label never holds a LF).
    FUZZ_CHECK(read.sections >= 0);
    FUZZ_CHECK(std::count(read.lines.begin(), read.lines.end(), '\n') == read.sections);
    FUZZ_CHECK(read.lines.empty() || read.lines.ends_with("\r\n"));
    if (!read.fault)
        FUZZ_CHECK(source.AtEnd());
    if (fuzz::IsUtf8(*text)) {
        FUZZ_CHECK(fuzz::IsUtf8(read.lines));
        if (read.fault)
            FUZZ_CHECK(fuzz::IsUtf8(sddm_calc::MessageOf(*read.fault)));
    }
    return 0;
}
