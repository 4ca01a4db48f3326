// fuzz_zbzh: the coordinate transformation's data-file reader and result list over any file.
#include "core/memory_field_source.h"
#include "core/numbers.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"
#include "tools/zbzh_calc.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <variant>

namespace {

// A station and backsight that turn the assumed system by about 36.87° and move it far, so the
// result list goes through the whole arithmetic.
zbzh_calc::Orientation FixedOrientation() {
    zbzh_calc::CommonPointTexts texts;
    texts.SJx = "100";
    texts.SJy = "200";
    texts.Xb1 = "180";
    texts.Yb1 = "260";
    texts.STx = "3500000.125";
    texts.STy = "500000.5";
    texts.Xb = "3500000.125";
    texts.Yb = "500100.5";
    texts.k = "12.5";
    const auto outcome = zbzh_calc::Orient(texts);
    const auto *orientation = std::get_if<zbzh_calc::Orientation>(&outcome);
    FUZZ_CHECK(orientation != nullptr);
    return *orientation;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    static const zbzh_calc::Orientation orientation = FixedOrientation();
    const std::string_view bytes(reinterpret_cast<const char *>(data), size);
    const std::optional<std::string> text = core::DecodeToUtf8(bytes);
    FUZZ_CHECK(text.has_value());
    core::MemoryFieldSource source(*text);
    zbzh_calc::PointList list(orientation);
    zbzh_calc::ReadPointFile(source, list);

    const std::string &out = list.Text();
    FUZZ_CHECK(std::count(out.begin(), out.end(), '\n') == list.Points());
    FUZZ_CHECK(list.PendingFields() >= 0 && list.PendingFields() <= 3);
    // A list the window says nothing about came from the whole file.
    if (!list.Note())
        FUZZ_CHECK(source.AtEnd());
    if (fuzz::IsUtf8(*text))
        FUZZ_CHECK(fuzz::IsUtf8(out));

    // The saved list reads back as the program reads its data files: four fields a line, the
    // name as it was and three figures.
    std::size_t start = 0;
    while (start < out.size()) {
        const std::size_t end = out.find("\r\n", start);
        FUZZ_CHECK(end != std::string::npos);
        const std::string_view line(out.data() + start, end - start);
        const std::vector<std::string_view> fields = zbzh_calc::SplitFields(line);
        FUZZ_CHECK(fields.size() == 4);
        for (std::size_t i = 1; i < 4; ++i) {
            const std::optional<double> v = core::ParseNumberStrict(fields[i]);
            FUZZ_CHECK(v.has_value() && std::isfinite(*v));
        }
        start = end + 2;
    }
    return 0;
}
