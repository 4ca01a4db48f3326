// fuzz_codec: the encoding decision and the codec of the program's text files, over any bytes a
// file may hold, and the program's own saved text read back.
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Whether GB18030 gives the character of every non-ASCII byte pair a two-byte GB2312 code (both
// bytes A1-FE): the characters a surveyor's point names are written in.
bool OnlyGb2312(std::string_view gb) {
    for (std::size_t i = 0; i < gb.size(); ++i) {
        const auto b = static_cast<unsigned char>(gb[i]);
        if (b < 0x80)
            continue;
        if (b < 0xA1 || b == 0xFF || i + 1 >= gb.size())
            return false;
        const auto trail = static_cast<unsigned char>(gb[++i]);
        if (trail < 0xA1 || trail == 0xFF)
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const bool bom = bytes.starts_with("\xEF\xBB\xBF");

    // Any bytes as a file: decoded, never refused.
    const core::DetectedEncoding detected = core::DetectEncoding(bytes);
    FUZZ_CHECK(detected.skip == (bom ? 3u : 0u));
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    FUZZ_CHECK(text.has_value());
    // After a byte-order mark the bytes are taken as they are, so only without one is the text
    // sure to be UTF-8.
    if (!bom)
        FUZZ_CHECK(fuzz::IsUtf8(*text));

    // A file read as GB18030 in which every byte made a character is saved back byte for byte.
    if (detected.encoding == core::TextEncoding::Gb18030 && core::ReadsAsGb18030(bytes)) {
        const std::optional<std::string> again = core::EncodeGb18030(*text);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(*again == bytes);
    }

    // The same bytes as text the program writes: saved in code page 936, they read back as they
    // were when all their characters are GB2312 (站1, 桩3, 迿).
    if (!bom && fuzz::IsUtf8(bytes)) {
        const std::optional<std::string> saved = core::EncodeGb18030(bytes);
        FUZZ_CHECK(saved.has_value());
        if (OnlyGb2312(*saved)) {
            const std::optional<std::string> reread = core::DecodeToUtf8(*saved);
            FUZZ_CHECK(reread.has_value());
            FUZZ_CHECK(*reread == bytes);
        }
    } else {
        FUZZ_CHECK(!core::EncodeGb18030(bytes).has_value() || bom);
    }
    return 0;
}
