// number_input: what a typed or read number text holds.
#include "core/number_input.h"

#include "core/field_source.h"
#include "core/numbers.h"

#include <charconv>
#include <cmath>

namespace core {
namespace {

// Unlike core::IsBlank, which tests a whole text, this tests one character and also counts a line
// feed as blank.
bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }

} // namespace

std::string NormalizeNumberText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Each recognised three-byte sequence becomes one ASCII character and every other byte is
    // copied, so out never outgrows the reserved size.
    for (std::size_t i = 0; i < text.size();) {
        const auto byte = static_cast<unsigned char>(text[i]);
        // The full-width forms U+FF0B ... U+FF19 are EF BC 8B ... EF BC 99; U+3000 (ideographic
        // space) is E3 80 80 and U+3002 (。) E3 80 82.
        if (byte == 0xEF && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xBC) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            // EF BC 93 is the full-width 3: 0x93 - 0x90 = 3 gives '3'.
            if (last >= 0x90 && last <= 0x99) {
                out += static_cast<char>('0' + (last - 0x90));
                i += 3;
                continue;
            }
            // EF BC AB gives 'A' + 10, which is 'K'.
            if (last >= 0xA1 && last <= 0xBA) { // Ａ-Ｚ, as in a chainage's Ｋ
                out += static_cast<char>('A' + (last - 0xA1));
                i += 3;
                continue;
            }
            // Any other byte after EF BC falls through and is copied unchanged.
            if (last == 0x8B || last == 0x8D || last == 0x8E) {
                out += last == 0x8B ? '+' : last == 0x8D ? '-' : '.';
                i += 3;
                continue;
            }
        }
        if (byte == 0xEF && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0xBD) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            if (last >= 0x81 && last <= 0x9A) { // ａ-ｚ
                out += static_cast<char>('a' + (last - 0x81));
                i += 3;
                continue;
            }
        }
        if (byte == 0xE3 && i + 2 < text.size() &&
            static_cast<unsigned char>(text[i + 1]) == 0x80) {
            const auto last = static_cast<unsigned char>(text[i + 2]);
            // Only these two are mapped; any other E3 80 character is copied unchanged.
            if (last == 0x80 || last == 0x82) {
                out += last == 0x80 ? ' ' : '.';
                i += 3;
                continue;
            }
        }
        out += text[i];
        ++i;
    }
    return out;
}

NumberInput ReadNumberInput(std::string_view text) {
    const std::string normal = NormalizeNumberText(text);
    const std::string_view trimmed = Trim(normal);
    // The order matters: a blank text is Empty, a text that ParseNumberStrict accepts in full is
    // Whole, one with no leading number is None, and only the rest is Partial, read by
    // ParseNumber.
    if (trimmed.empty())
        return {NumberKind::Empty, 0};
    if (const std::optional<double> whole = ParseNumberStrict(trimmed))
        return {NumberKind::Whole, *whole};
    if (!HoldsLeadingNumber(trimmed))
        return {NumberKind::None, 0};
    return {NumberKind::Partial, ParseNumber(trimmed)};
}

std::optional<double> ParseChainage(std::string_view text) {
    const std::string normal = NormalizeNumberText(text);
    std::string_view t = Trim(normal);
    // A plain number is accepted before any K form is tried, so "1200" gives 1200.
    if (const std::optional<double> plain = ParseNumberStrict(t))
        return plain;
    std::size_t letters = 0;
    while (letters < t.size() && IsAsciiLetter(t[letters]))
        ++letters;
    // Any run of ASCII letters is allowed if it ends in K or k, so "K" and "DK" both pass while
    // "KM1+200" fails.
    if (letters == 0 || (t[letters - 1] != 'K' && t[letters - 1] != 'k'))
        return std::nullopt;
    t.remove_prefix(letters);
    bool negative = false;
    if (!t.empty() && t.front() == '-') {
        negative = true;
        t.remove_prefix(1);
    }
    const std::size_t plus = t.find('+');
    // The first '+' must exist and must not open the text, so the kilometres have at least one
    // character, checked below to be digits only.
    if (plus == 0 || plus == std::string_view::npos)
        return std::nullopt;
    const std::string_view km = t.substr(0, plus);
    for (char c : km)
        if (!IsAsciiDigit(c))
            return std::nullopt;
    const std::string_view metres = t.substr(plus + 1);
    // The metres must start with a digit, so "K1+.5" and "K1+-5" are refused.
    if (metres.empty() || !IsAsciiDigit(metres.front()))
        return std::nullopt;
    const std::optional<double> m = ParseNumberStrict(metres);
    const std::optional<double> k = ParseNumberStrict(km);
    if (!m || !k)
        return std::nullopt;
    // K12+345.6 gives 12 * 1000 + 345.6 = 12345.6; DK-1+200 gives -1200.
    const double value = *k * 1000 + *m;
    return negative ? -value : value;
}

std::string ChainageText(double metres, int decimals) {
    if (!std::isfinite(metres))
        return NumberText(metres);
    const double scale = std::pow(10.0, decimals);
    // Rounded once to the decimals shown, so 1999.9996 is K2+000.000 and not K1+1000.000.
    const double rounded = std::round(std::fabs(metres) * scale) / scale;
    // km and m come from the rounded magnitude: 5.5 with one decimal gives km = 0 and m = 5.5.
    const double km = std::floor(rounded / 1000);
    const double m = rounded - km * 1000;
    // to_chars, not printf: the process locale (which Qt takes from the desktop) could make
    // the point a comma.
    char buffer[400];
    const auto end =
        std::to_chars(buffer, buffer + sizeof buffer, m, std::chars_format::fixed, decimals).ptr;
    std::string metresText(buffer, end);
    const std::size_t point = metresText.find('.');
    const std::size_t integerDigits = point == std::string::npos ? metresText.size() : point;
    // The metres get at least three integer digits: "5.5" becomes "005.5", giving K0+005.5.
    if (integerDigits < 3)
        metresText.insert(0, 3 - integerDigits, '0');
    const auto kmEnd =
        std::to_chars(buffer, buffer + sizeof buffer, km, std::chars_format::fixed, 0).ptr;
    // The minus is written only when the rounded value is not zero, so -0.0004 with three decimals
    // gives K0+000.000.
    std::string text = metres < 0 && rounded != 0 ? "K-" : "K";
    text.append(buffer, kmEnd);
    text += '+';
    text += metresText;
    return text;
}

BoxReading ReadBoxText(std::string_view text, BoxKind kind) {
    BoxReading reading;
    reading.text = NormalizeNumberText(text);
    const NumberInput input = ReadNumberInput(reading.text);
    reading.kind = input.kind;
    reading.value = input.value;
    // Only a text that is neither a whole number nor empty is tried as a chainage.
    if (kind == BoxKind::Chainage && input.kind != NumberKind::Whole &&
        input.kind != NumberKind::Empty) {
        if (const std::optional<double> metres = ParseChainage(reading.text)) {
            // The shortest text that reads back to the same double, so no digit is lost between
            // the box and the calculation.
            char buffer[64];
            const auto end = std::to_chars(buffer, buffer + sizeof buffer, *metres).ptr;
            // The box text becomes the number itself: K1+200 reads as Whole 1200 with the text
            // "1200".
            reading = {NumberKind::Whole, std::string(buffer, end), *metres};
        }
    }
    return reading;
}

std::string NotANumberMessage(std::string_view label) {
    // Quote40 keeps the quoted label to at most 40 characters.
    return "“" + Quote40(label) + "”中不是数字，请检查";
}

std::string ReadAsText(double value) { return "按 " + NumberText(value) + " 计算"; }

std::string FieldNotANumberMessage(long line, int field) {
    return "第 " + std::to_string(line) + " 行第 " + std::to_string(field) + " 个数据不是数字";
}

bool FieldHoldsNoNumber(std::string_view field) {
    // Called on every field of files of a million points: a field of ASCII alone, by far the
    // most common, is not copied.
    std::string normal;
    // Only bytes of 0x80 and above can start a sequence that NormalizeNumberText changes, so a
    // pure ASCII field skips it.
    for (char c : field)
        if (static_cast<unsigned char>(c) >= 0x80) {
            normal = NormalizeNumberText(field);
            field = normal;
            break;
        }
    field = Trim(field);
    // An empty or blank field is not reported; only a non-blank field with no leading number is.
    return !field.empty() && !HoldsLeadingNumber(field);
}

} // namespace core
