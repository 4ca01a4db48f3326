// file_commands: pick a data file and read it; save a report under a name the user picks.
#include "platform/file_commands.h"

#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/text_field_source.h"
#include "platform/textfile.h"

namespace platform {
namespace {

// The text reader and its field-source view in one object, so the source owns its file. The
// reader is a base so that it exists before the view that refers to it.
struct ReaderHolder {
    TextReader reader;
};

class DataFileSource : private ReaderHolder, public TextFieldSource {
public:
    DataFileSource() : TextFieldSource(reader) {}
    bool Open(QWidget *parent, const QString &path) { return reader.Open(parent, path); }
};

} // namespace

std::unique_ptr<core::FieldSource> OpenDataFile(QWidget *parent, const QString &filter) {
    const QString path = ShowOpenDialog(parent, filter);
    if (path.isEmpty())
        return nullptr;
    auto source = std::make_unique<DataFileSource>();
    if (!source->Open(parent, path))
        return nullptr;
    return source;
}

bool SaveReportAs(QWidget *parent, QStringView text, const QString &suggestedName) {
    const QString path = ShowSaveDialog(parent, kTextFileFilter, suggestedName);
    if (path.isEmpty())
        return false;
    return SaveText(parent, path, text);
}

} // namespace platform
