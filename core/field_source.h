// field_source: the view of a data file that the file readers of the calculations need, so
// their reading rules stay free of the user-interface toolkit (the windows hand in the
// program's text reader, see platform/text_field_source.h).
#pragma once

#include <string>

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
};

// Nothing but blanks, tabs and a stray CR: what a blank line of a data file reads as.
inline bool IsBlank(const std::string &text) {
    return text.find_first_not_of(" \t\r") == std::string::npos;
}

} // namespace core
