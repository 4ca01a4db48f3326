// automation_hooks: the side of the automation seam that the platform services call; windows
// never include it, they go through the dialogs, messages and launch services.
#pragma once

#include <QString>

#include <optional>

namespace platform::hooks {

// The oldest queued file answer, removing it; nothing when none is queued.
std::optional<QString> TakeQueuedFileAnswer();

// Whether a progress cancellation is queued, removing it.
bool TakeQueuedProgressCancel();

void RecordMessage(const QString &text);
void RecordOpenedDocument(const QString &path);

} // namespace platform::hooks
