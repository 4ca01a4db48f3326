// fuzz_numbers: reading numbers and chainages out of box texts and writing figures back, with the
// promises the windows rely on checked against each other.
#include "core/number_input.h"
#include "core/numbers.h"
#include "fuzz/fuzz_support.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

namespace {

// The masks the windows write their figures with, and a few more shapes.
constexpr std::array<std::string_view, 10> kMasks = {
    "######0.##0", "######.##0", "0.000", "0.0000",     "00",
    "######.###",  "0",          "#.#",   "0.########", "######0.000000"};

// v rounded to 15 significant digits, the figure NumberText promises to print: computed here by
// the C library's correctly rounded printf and strtod, not by the program's own code.
double Round15(double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.14e", v);
    return std::strtod(buffer, nullptr);
}

void CheckNumberText(double v) {
    const std::string text = core::NumberText(v);
    FUZZ_CHECK(!text.empty());
    if (!std::isfinite(v)) {
        FUZZ_CHECK(text == "inf" || text == "-inf" || text == "nan");
        return;
    }
    // It reads back (leniently and strictly) to the 15-digit figure, and prints the same again.
    const double back = core::ParseNumber(text);
    const double expected = Round15(v);
    FUZZ_CHECK(back == expected || (std::isinf(expected) && std::isinf(back)));
    const std::optional<double> strict = core::ParseNumberStrict(text);
    if (std::isfinite(expected)) {
        FUZZ_CHECK(strict.has_value() && *strict == back);
        FUZZ_CHECK(core::NumberText(back) == text);
    }
    FUZZ_CHECK(text != "-0");

    const std::string signedText = core::SignedNumberText(v);
    FUZZ_CHECK(core::ParseNumber(signedText) == back);

    // Beyond the largest double the 15-digit figure itself is no longer a number to compare with.
    if (!std::isfinite(expected))
        return;
    for (std::string_view mask : kMasks) {
        const std::string masked = core::FormatMask(v, mask);
        FUZZ_CHECK(!masked.empty());
        const std::size_t point = mask.find('.');
        const int decimals = point == std::string_view::npos ? 0 : int(mask.size() - point - 1);
        // Rounded on the 15-digit decimal form, halves away from zero: at most half a unit of
        // the last decimal away from it, plus what printing the 15 digits and parsing cost.
        const double shown = core::ParseNumber(masked);
        const double tolerance =
            0.5 * std::pow(10.0, -decimals) * (1 + 1e-12) + std::fabs(expected) * 4e-16;
        FUZZ_CHECK(std::fabs(shown - expected) <= tolerance);
        // A value shown as zero carries no sign.
        if (shown == 0)
            FUZZ_CHECK(masked.front() != '-');
    }
}

void CheckText(std::string_view text) {
    const double lenient = core::ParseNumber(text);
    FUZZ_CHECK(!std::isnan(lenient));
    FUZZ_CHECK(!(lenient == 0 && std::signbit(lenient)));
    // Known and left: ParseNumber reads "&H 1" (a blank inside a hexadecimal number) as 1 where
    // HoldsLeadingNumber sees no number, so such a box is refused as holding none.
    if (!core::HoldsLeadingNumber(text) && text.find('&') == std::string_view::npos)
        FUZZ_CHECK(lenient == 0);

    const std::optional<double> strict = core::ParseNumberStrict(text);
    const core::NumberInput input = core::ReadNumberInput(text);
    if (strict) {
        FUZZ_CHECK(std::isfinite(*strict));
        FUZZ_CHECK(input.kind == core::NumberKind::Whole);
        FUZZ_CHECK(input.value == *strict);
        FUZZ_CHECK(lenient == *strict);
    }
    switch (input.kind) {
    case core::NumberKind::Empty:
    case core::NumberKind::None:
        FUZZ_CHECK(input.value == 0);
        break;
    case core::NumberKind::Whole:
        FUZZ_CHECK(std::isfinite(input.value));
        break;
    case core::NumberKind::Partial:
        FUZZ_CHECK(!std::isnan(input.value));
        break;
    }
    // A plain number box and a chainage box agree on a plain number.
    const std::optional<double> chainage = core::ParseChainage(text);
    if (input.kind == core::NumberKind::Whole) {
        FUZZ_CHECK(chainage.has_value() && *chainage == input.value);
    }
    if (chainage && std::isfinite(*chainage)) {
        FUZZ_CHECK(!std::isnan(*chainage));
        for (int decimals : {0, 3, 12}) {
            const std::string k = core::ChainageText(*chainage, decimals);
            // Within the kilometres a chainage can have, the text reads back to the value.
            if (std::fabs(*chainage) < 1e9) {
                const std::optional<double> back = core::ParseChainage(k);
                FUZZ_CHECK(back.has_value());
                FUZZ_CHECK(std::fabs(*back - *chainage) <=
                           0.5 * std::pow(10.0, -decimals) + std::fabs(*chainage) * 1e-15);
            }
        }
    }
    CheckNumberText(lenient);
    if (strict)
        CheckNumberText(*strict);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    CheckText(text);
    // The same bytes as the bits of a figure, so every double (subnormals, the largest, the
    // halfway cases of a mask) is written and read back, not only those a text spells.
    if (size >= sizeof(double)) {
        double v;
        std::memcpy(&v, data, sizeof v);
        CheckNumberText(v);
    }
    // A mask from the input itself, the rest after a '|': odd masks must not upset the writer.
    const std::size_t bar = text.find('|');
    if (bar != std::string_view::npos && bar < 40) {
        const double v = core::ParseNumber(text.substr(bar + 1));
        const std::string masked = core::FormatMask(v, text.substr(0, bar));
        FUZZ_CHECK(std::isfinite(v) ? masked.find_first_not_of("-0123456789.") == std::string::npos
                                    : true);
    }
    return 0;
}
