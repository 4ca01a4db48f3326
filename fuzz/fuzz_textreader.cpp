// fuzz_textreader: the windows' text reader (Qt) against the in-memory field source the other
// targets feed the file readers with: both must decode any file alike and hand out the same
// lines and fields in any order of calls, or the other targets would fuzz a different reader.
#include "core/memory_field_source.h"
#include "core/text_codec.h"
#include "fuzz/fuzz_support.h"
#include "platform/automation.h"
#include "platform/text_field_source.h"
#include "platform/textfile.h"

#include <QByteArrayView>
#include <QString>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace {

// One file per process, rewritten for every input: the reader only reads from a path.
const std::string &ScratchPath() {
    static const std::string path = [] {
        std::string pattern = (access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp") +
                              std::string("/fuzz_textreader_XXXXXX");
        const int fd = mkstemp(pattern.data());
        FUZZ_CHECK(fd >= 0);
        close(fd);
        platform::SetHeadless(true);
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
    if (size == 0)
        return 0;
    // The first byte says how many of the next bytes are the script of calls; the rest is the
    // file.
    const std::size_t scriptLength = std::min<std::size_t>(data[0] % 16, size - 1);
    std::string script(reinterpret_cast<const char *>(data + 1), scriptLength);
    const std::string_view bytes(reinterpret_cast<const char *>(data + 1 + scriptLength),
                                 size - 1 - scriptLength);

    const std::optional<std::string> decoded = core::DecodeToUtf8(bytes);
    const std::optional<QString> shown =
        platform::DecodeText(QByteArrayView(bytes.data(), static_cast<qsizetype>(bytes.size())));
    FUZZ_CHECK(decoded.has_value() && shown.has_value());
    // The command line's decoding and the windows' agree on every character. (Qt, not the
    // decision, differs on invalid UTF-8 after a byte-order mark, which it shows as U+FFFD, and
    // drops a second byte-order mark; both sides are compared as Qt shows them.)
    FUZZ_CHECK(QString::fromUtf8(*decoded) == *shown);

    const std::string &path = ScratchPath();
    std::FILE *file = std::fopen(path.c_str(), "wb");
    FUZZ_CHECK(file != nullptr);
    FUZZ_CHECK(std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size());
    std::fclose(file);
    platform::TextReader reader;
    FUZZ_CHECK(reader.Open(nullptr, QString::fromStdString(path)));
    platform::TextFieldSource real(reader);
    // Fed the text the reader holds, so what is compared below is the splitting alone.
    core::MemoryFieldSource memory(shown->toStdString());

    // A script of nothing but skips would never reach the end.
    bool reads = false;
    for (char c : script)
        reads = reads || static_cast<unsigned char>(c) % 3 != 2;
    if (!reads)
        script += '\0';
    // Every pass through the script reads at least one character.
    const std::size_t steps = (script.size() + 1) * (bytes.size() + 2);
    for (std::size_t step = 0; !real.AtEnd() && step < steps; ++step) {
        FUZZ_CHECK(real.AtEnd() == memory.AtEnd());
        switch (static_cast<unsigned char>(script[step % script.size()]) % 3) {
        case 0:
            FUZZ_CHECK(real.ReadField() == memory.ReadField());
            break;
        case 1:
            FUZZ_CHECK(real.ReadLine() == memory.ReadLine());
            break;
        default:
            real.SkipBlankLines();
            memory.SkipBlankLines();
            break;
        }
    }
    FUZZ_CHECK(real.AtEnd() && memory.AtEnd());
    FUZZ_CHECK(real.ReadField().empty() && memory.ReadField().empty());
    FUZZ_CHECK(platform::TakeMessages().isEmpty());
    return 0;
}
