// automation: the seam through which a test or a script drives the program without a person.
// In headless mode no modal dialog and no outside program is shown; what would have been shown
// is recorded here for the driver to read back.
#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Off at start. While on, message boxes are recorded instead of shown, documents are recorded
// instead of launched, and a file dialog with no queued answer counts as cancelled.
void SetHeadless(bool on);
bool IsHeadless();

// The next file dialog returns `path` without being shown ("" = the user cancelled). Answers
// are used in the order queued, in headless mode and out of it.
void QueueFileAnswer(const QString &path);

// The next long command's progress (platform::ProgressDialog) is cancelled as soon as it
// starts, as if the user pressed its cancel button; in headless mode and out of it.
void QueueProgressCancel();

// The answer to the next "replace the existing file?" question that a queued save answer
// raises (true: replace). With none queued the answer is to replace, as a user who named the
// file meant. Questions asked are recorded for TakeOverwriteQuestions.
void QueueOverwriteAnswer(bool replace);
QStringList TakeOverwriteQuestions();

// The next document handed to the desktop finds no program for its type, as on a desktop with
// no text editor or spreadsheet program; in headless mode and out of it.
void QueueNoProgram();

// Texts of the message boxes recorded in headless mode since the last call.
QStringList TakeMessages();

// Paths of the files that would have opened in the editor or spreadsheet program, recorded in
// headless mode since the last call.
QStringList TakeOpenedDocuments();

} // namespace platform
