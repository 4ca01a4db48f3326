// file_commands: the two file commands most windows have, written once: pick a data file and
// read it, and save a report under a name the user picks.
#pragma once

#include "core/field_source.h"

#include <QString>
#include <QStringView>

#include <memory>

class QWidget;

namespace platform {

// The open dialog with `filter`, then the chosen file read whole and decoded (TextReader) and
// handed out as a field source for a calculation's reader. Null when the user cancels or the
// file cannot be read (then the user has been told why).
std::unique_ptr<core::FieldSource> OpenDataFile(QWidget *parent, const QString &filter);

// The save dialog for a text report (kTextFileFilter, `suggestedName` offered), then `text`
// saved there in the program's format (SaveText). False when the user cancels or the save
// fails (then the user has been told why).
bool SaveReportAs(QWidget *parent, QStringView text, const QString &suggestedName = QString());

} // namespace platform
