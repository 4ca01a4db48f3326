// fuzz_dini: the dini level's raw-file conversion over any file, fed as the window feeds it.
#include "core/finite.h"
#include "core/memory_field_source.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"
#include "levelling/dini_calc.h"

#include <cstdint>
#include <string>
#include <variant>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    FUZZ_CHECK(text.has_value());
    const bool utf8 = fuzz::IsUtf8(*text);
    core::MemoryFieldSource source(*text);
    dini_calc::SetupItems items;
    const dini_calc::Outcome<dini_calc::ConvertedFile> outcome =
        dini_calc::ConvertFile(source, items);
    if (const auto *fault = std::get_if<dini_calc::Fault>(&outcome)) {
        FUZZ_CHECK(fault->kind != dini_calc::Kind::Cancelled);
        const std::string message = dini_calc::MessageOf(*fault);
        FUZZ_CHECK(!message.empty());
        if (utf8)
            FUZZ_CHECK(fuzz::IsUtf8(message));
        return 0;
    }
    const dini_calc::ConvertedFile &converted = std::get<dini_calc::ConvertedFile>(outcome);
    FUZZ_CHECK(source.AtEnd());
    // Whatever the file holds, the boxes and the saved files get well-formed text.
    if (utf8) {
        FUZZ_CHECK(fuzz::IsUtf8(converted.show));
        FUZZ_CHECK(fuzz::IsUtf8(converted.table));
        FUZZ_CHECK(fuzz::IsUtf8(converted.adjustment));
    }
    // A conversion that went through computed with finite figures only.
    for (const dini_calc::SetupItems &s : converted.setups)
        FUZZ_CHECK(core::AllFinite({s.b1, s.db1, s.f1, s.df1, s.f2, s.df2, s.b2, s.db2, s.b1 - s.f1,
                                    s.b2 - s.f2, (s.b1 - s.f1) + (s.b2 - s.f2),
                                    s.db1 + s.df1 + s.df2 + s.db2}));
    // Two adjustment lines and at least four table lines per set-up, each ended by CR LF.
    const auto lines = [](const std::string &text) {
        std::size_t n = 0;
        for (std::size_t at = text.find("\r\n"); at != std::string::npos;
             at = text.find("\r\n", at + 2))
            ++n;
        return n;
    };
    FUZZ_CHECK(lines(converted.adjustment) == 2 * converted.setups.size());
    FUZZ_CHECK(lines(converted.table) >= 3 + 4 * converted.setups.size());
    return 0;
}
