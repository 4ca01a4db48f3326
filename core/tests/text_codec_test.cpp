// The encodings of text files: which one a file is read in, and the conversions the command
// line uses (the windows' reader is checked on the same decisions in tst_textfile).
#include "core/text_codec.h"

#include <gtest/gtest.h>

namespace {

TEST(TextCodec, DecidesTheEncodingOfAWholeFile) {
    struct Case {
        const char *name;
        std::string bytes;
        core::TextEncoding encoding;
        std::size_t skip;
    };
    const Case cases[] = {
        {"ASCII", "P1,1.5\r\n", core::TextEncoding::Utf8, 0},
        {"byte-order mark", "\xEF\xBB\xBF\xE9\xAB\x98,1", core::TextEncoding::Utf8, 3},
        {"936 not valid UTF-8", "\xB8\xDF\xB3\xCC,1", core::TextEncoding::Gb18030, 0},
        // 站 (D5 BE) and 桩 (D7 AE) are valid two-byte UTF-8 sequences on their own.
        {"936 valid as UTF-8",
         "\xD5\xBE"
         "1,\xD7\xAE"
         "3",
         core::TextEncoding::Gb18030, 0},
        {"UTF-8 that 936 cannot read",
         "\xE7\xAB\x99"
         "1,1",
         core::TextEncoding::Utf8, 0},
        {"UTF-8 that 936 reads too", "\xE4\xB8\xAD\xE6\x96\x87,1", core::TextEncoding::Utf8, 0},
        {"cut-off UTF-8", "a\xE9\xAB", core::TextEncoding::Gb18030, 0},
    };
    for (const Case &c : cases) {
        const core::DetectedEncoding d = core::DetectEncoding(c.bytes);
        EXPECT_EQ(d.encoding, c.encoding) << c.name;
        EXPECT_EQ(d.skip, c.skip) << c.name;
    }
}

TEST(TextCodec, DecodesToUtf8AndEncodesBack) {
    EXPECT_EQ(core::DecodeToUtf8("\xB8\xDF\xB3\xCC,1\r\n"), "高程,1\r\n");
    EXPECT_EQ(core::DecodeToUtf8("\xEF\xBB\xBF\xE9\xAB\x98,1"), "高,1");
    EXPECT_EQ(core::DecodeToUtf8("\xD5\xBE"
                                 "1"),
              "站1");
    // A byte that starts no GB18030 character becomes U+FFFD; the rest is kept.
    EXPECT_EQ(core::DecodeToUtf8("\xB8\xDF\xFF,1"), "高\xEF\xBF\xBD,1");
    EXPECT_EQ(core::DecodeToUtf8(""), "");

    EXPECT_EQ(core::EncodeGb18030("高程,1\r\n"), "\xB8\xDF\xB3\xCC,1\r\n");
    EXPECT_EQ(core::EncodeGb18030("迿"), "\xDE\x99");
    EXPECT_EQ(core::EncodeGb18030("bad \xFF"), std::nullopt);
}

} // namespace
