// text_field_source: the program's text reader seen as the field source of the tunnel
// windows' file readers.
#pragma once

#include "platform/textfile.h"
#include "tunnel/field_source.h"

namespace tunnel {

class TextFieldSource : public FieldSource {
public:
    explicit TextFieldSource(platform::TextReader &reader) : reader_(reader) {}
    bool AtEnd() const override { return reader_.AtEnd(); }
    std::string ReadField() override { return reader_.ReadField().toStdString(); }
    std::string ReadLine() override { return reader_.ReadLine().toStdString(); }
    void SkipBlankLines() override { reader_.SkipBlankLines(); }

private:
    platform::TextReader &reader_;
};

} // namespace tunnel
