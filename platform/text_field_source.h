// text_field_source: the program's text reader seen as the field source of the calculations'
// file readers.
#pragma once

#include "core/field_source.h"
#include "platform/textfile.h"

namespace platform {

class TextFieldSource : public core::FieldSource {
public:
    explicit TextFieldSource(TextReader &reader) : reader_(reader) {}
    bool AtEnd() const override { return reader_.AtEnd(); }
    std::string ReadField() override { return reader_.ReadField().toStdString(); }
    std::string ReadLine() override { return reader_.ReadLine().toStdString(); }
    void SkipBlankLines() override { reader_.SkipBlankLines(); }
    long Line() const override { return static_cast<long>(reader_.Line()); }
    std::size_t LinesAhead() const override { return reader_.LinesAhead(); }

private:
    TextReader &reader_;
};

} // namespace platform
