// automation_hooks: the side of the automation seam that the platform services call; windows
// never include it, they go through the dialogs, messages and launch services.
#pragma once

#include <QString>

#include <optional>

namespace platform::hooks {

// The oldest queued file answer, removing it; nothing when none is queued.
std::optional<QString> TakeQueuedFileAnswer();

// The answer to "replace the existing file `path`?" for a queued save answer: the oldest queued
// overwrite answer, or true when none is queued. The question is recorded.
bool AnswerOverwrite(const QString &path);

// Whether a progress cancellation is queued, removing it.
bool TakeQueuedProgressCancel();

// Whether a "no program" answer is queued, removing it.
bool TakeQueuedNoProgram();

void RecordMessage(const QString &text);
void RecordOpenedDocument(const QString &path);

} // namespace platform::hooks
