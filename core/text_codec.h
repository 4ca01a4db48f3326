// text_codec: the encodings of the program's text files, without the user-interface toolkit,
// so that the windows' text reader and the command line decide them the same way.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class TextEncoding {
    Utf8,    // UTF-8 (a byte-order mark, if any, is counted in DetectedEncoding::skip)
    Gb18030, // code page 936, read as GB18030: the program's own format
};

struct DetectedEncoding {
    TextEncoding encoding;
    std::size_t skip; // bytes of a byte-order mark to drop before decoding
};

// The encoding of a whole text file. Code page 936 is preferred; a file is UTF-8 only on
// strong evidence: a UTF-8 byte-order mark, or valid UTF-8 that GB18030 cannot read, or valid
// UTF-8 whose reading is Chinese text (characters of three bytes in the ranges a Chinese text
// uses, and no other characters of three or four bytes) and which ICU's charset detector rates
// as UTF-8 above GB18030. Valid UTF-8 alone is no evidence: about one GB2312 character in
// seven (站, 桩, 迿) is on its own a valid two-byte UTF-8 sequence. Plain ASCII is UTF-8 (it
// reads the same either way).
DetectedEncoding DetectEncoding(std::string_view bytes);

// True when GB18030 reads every byte as part of a character.
bool ReadsAsGb18030(std::string_view bytes);

// The bytes as UTF-8 text, decoded as DetectEncoding decides (byte-order mark dropped; bytes
// that form no GB18030 character become U+FFFD). Nothing only if ICU's converter cannot be
// opened.
std::optional<std::string> DecodeToUtf8(std::string_view bytes);

// UTF-8 text as code page 936 bytes (GB18030, which gives every character of code page 936
// the same bytes and has bytes for every other character). Nothing only if the converter
// cannot be opened or the text is not valid UTF-8.
std::optional<std::string> EncodeGb18030(std::string_view utf8);

} // namespace core
