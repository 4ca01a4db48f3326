// field_source: the view of a data file that the file readers of the calculations need, so
// their reading rules stay free of the user-interface toolkit (the windows hand in the
// program's text reader, see platform/text_field_source.h).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace core {

class FieldSource {
public:
    virtual ~FieldSource() = default;
    // Nothing left to read.
    virtual bool AtEnd() const = 0;
    // The next comma- or line-separated field, quotes removed; "" past the end.
    virtual std::string ReadField() = 0;
    // The rest of the current line without its line end; "" past the end.
    virtual std::string ReadLine() = 0;
    // At the start of a line, moves past lines of nothing but blanks; elsewhere does nothing.
    virtual void SkipBlankLines() = 0;
    // The line the next read starts on, counting from 1 as an editor does, for messages that
    // name where a fault stands; 0 from a source that does not count lines.
    virtual long Line() const { return 0; }
    // How many lines are left to read, for a reader of many rows to make room for them at once;
    // 0 from a source that cannot tell cheaply.
    virtual std::size_t LinesAhead() const { return 0; }
};

// Where the fields of a file stand, for messages that name one: "第 12 行第 3 个数据". A reader
// calls Next just before each ReadField, and Line/Field then say where that field began.
class FieldPosition {
public:
    void Next(const FieldSource &file) {
        const long line = file.Line();
        field_ = line == line_ ? field_ + 1 : 1;
        line_ = line;
    }
    long Line() const { return line_; }
    int Field() const { return field_; }

private:
    long line_ = -1;
    int field_ = 0;
};

// No name or label of a survey file comes near this many characters. Readers refuse a longer
// one: a 10 MB "label" froze windows for seconds painting or quoting it.
inline constexpr std::size_t kMaxLabelCharacters = 256;

// The number of characters (not bytes) of UTF-8 text.
inline std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

// At most 40 characters (not bytes) of UTF-8 text, with "…" when cut: what a message quotes
// of an offending text.
inline std::string Quote40(std::string_view text) {
    std::size_t bytes = 0;
    for (std::size_t chars = 0; bytes < text.size() && chars < 40; ++chars) {
        ++bytes;
        while (bytes < text.size() && (static_cast<unsigned char>(text[bytes]) & 0xC0) == 0x80)
            ++bytes;
    }
    std::string quoted(text.substr(0, bytes));
    if (bytes < text.size())
        quoted += "…";
    return quoted;
}

// Nothing but blanks, tabs and a stray CR: what a blank line of a data file reads as.
inline bool IsBlank(const std::string &text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace core
