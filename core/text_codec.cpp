// text_codec: the encodings of the program's text files, decided and converted through ICU.
#include "core/text_codec.h"

#include <unicode/ucnv.h>
#include <unicode/ucsdet.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>

namespace core {
namespace {

struct ConverterCloser {
    void operator()(UConverter *converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

Converter OpenConverter(const char *name) {
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name, &status));
    if (U_FAILURE(status))
        return nullptr;
    return converter;
}

// The confidence (0 ... 100) that ICU's charset detector gives `charset` for the bytes, 0 if
// it does not name it.
int DetectorConfidence(std::string_view bytes, const char *charset) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCharsetDetector, decltype(&ucsdet_close)> detector(ucsdet_open(&status),
                                                                        &ucsdet_close);
    if (U_FAILURE(status))
        return 0;
    ucsdet_setText(detector.get(), bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    int32_t count = 0;
    const UCharsetMatch **matches = ucsdet_detectAll(detector.get(), &count, &status);
    if (U_FAILURE(status))
        return 0;
    for (int32_t i = 0; i < count; ++i) {
        const char *name = ucsdet_getName(matches[i], &status);
        if (U_SUCCESS(status) && name != nullptr && std::strcmp(name, charset) == 0)
            return ucsdet_getConfidence(matches[i], &status);
    }
    return 0;
}

// Characters of three UTF-8 bytes that a Chinese text file holds: punctuation and symbols
// (①, ℃, →), CJK punctuation and kana, the unified ideographs, compatibility and full-width
// forms. Private-use code points, the rare ideographs of the extensions and four-byte code
// points are not among them: a code page 936 text misread as UTF-8 reaches those far more
// often than a survey file holds one.
bool IsChineseTextCharacter(UChar32 c) {
    return (c >= 0x2000 && c <= 0x2BFF) || (c >= 0x3000 && c <= 0x33FF) ||
           (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF);
}

// How a text reads as UTF-8: not at all, as plain ASCII, or with other characters, among
// them (or not) the Chinese text characters above and (or not) other long ones.
struct Utf8Reading {
    bool valid = true;
    bool ascii = true;
    bool chinese = false;
    bool otherLong = false;
};

Utf8Reading ReadUtf8(std::string_view bytes) {
    Utf8Reading r;
    const auto *s = reinterpret_cast<const uint8_t *>(bytes.data());
    // ICU's macros index with int32_t; a larger text is refused by the readers long before.
    const auto length = static_cast<int32_t>(bytes.size());
    for (int32_t i = 0; i < length;) {
        // Runs of ASCII, nearly the whole of a data file, eight bytes at a time.
        while (i + 8 <= length) {
            std::uint64_t word;
            std::memcpy(&word, s + i, sizeof word);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= length)
            break;
        if (s[i] < 0x80) {
            ++i;
            continue;
        }
        UChar32 c;
        U8_NEXT(s, i, length, c);
        if (c < 0) {
            r.valid = false;
            return r;
        }
        r.ascii = false;
        if (c < 0x800)
            continue;
        if (IsChineseTextCharacter(c))
            r.chinese = true;
        else
            r.otherLong = true;
    }
    return r;
}

} // namespace

bool ReadsAsGb18030(std::string_view bytes) {
    Converter converter = OpenConverter("GB18030");
    if (!converter)
        return false;
    UErrorCode status = U_ZERO_ERROR;
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status))
        return false;
    UChar buffer[4096];
    const char *source = bytes.data();
    const char *const end = bytes.data() + bytes.size();
    // The output is thrown away; the converter only has to walk the whole input.
    do {
        status = U_ZERO_ERROR;
        UChar *target = buffer;
        ucnv_toUnicode(converter.get(), &target, buffer + std::size(buffer), &source, end, nullptr,
                       true, &status);
    } while (status == U_BUFFER_OVERFLOW_ERROR);
    return U_SUCCESS(status);
}

DetectedEncoding DetectEncoding(std::string_view bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF"))
        return {TextEncoding::Utf8, 3};
    const Utf8Reading utf8 = ReadUtf8(bytes);
    if (!utf8.valid)
        return {TextEncoding::Gb18030, 0};
    if (utf8.ascii || !ReadsAsGb18030(bytes))
        return {TextEncoding::Utf8, 0};
    if (!utf8.chinese || utf8.otherLong)
        return {TextEncoding::Gb18030, 0};
    return {DetectorConfidence(bytes, "UTF-8") > DetectorConfidence(bytes, "GB18030")
                ? TextEncoding::Utf8
                : TextEncoding::Gb18030,
            0};
}

std::optional<std::string> DecodeToUtf8(std::string_view bytes) {
    const DetectedEncoding detected = DetectEncoding(bytes);
    bytes.remove_prefix(detected.skip);
    if (detected.encoding == TextEncoding::Utf8)
        return std::string(bytes);
    Converter from = OpenConverter("GB18030");
    Converter to = OpenConverter("UTF-8");
    if (!from || !to)
        return std::nullopt;
    // A GB18030 character of n bytes never takes more than 3 UTF-8 bytes per byte (a 2-byte
    // character is at most 3 UTF-8 bytes, a 4-byte one 4), nor does U+FFFD for a bad byte.
    std::string text(bytes.size() * 3 + 4, '\0');
    char *target = text.data();
    const char *source = bytes.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(to.get(), from.get(), &target, text.data() + text.size(), &source,
                   bytes.data() + bytes.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    if (U_FAILURE(status))
        return std::nullopt;
    text.resize(static_cast<std::size_t>(target - text.data()));
    return text;
}

std::optional<std::string> EncodeGb18030(std::string_view utf8) {
    if (!ReadUtf8(utf8).valid)
        return std::nullopt;
    Converter from = OpenConverter("UTF-8");
    Converter to = OpenConverter("GB18030");
    if (!from || !to)
        return std::nullopt;
    // Every UTF-8 character of n bytes becomes at most 4 GB18030 bytes, at most n for n >= 2.
    std::string bytes(utf8.size() * 2 + 4, '\0');
    char *target = bytes.data();
    const char *source = utf8.data();
    UErrorCode status = U_ZERO_ERROR;
    ucnv_convertEx(to.get(), from.get(), &target, bytes.data() + bytes.size(), &source,
                   utf8.data() + utf8.size(), nullptr, nullptr, nullptr, nullptr, true, true,
                   &status);
    if (U_FAILURE(status))
        return std::nullopt;
    bytes.resize(static_cast<std::size_t>(target - bytes.data()));
    return bytes;
}

} // namespace core
