// messages: the program's message box, the one way a window tells the user something went
// wrong or what it found.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// A modal box over `parent`'s window (or the application when null) with caption "Vantrel",
// an information icon, `text` and one OK button; returns when the user closes it. In headless
// mode the text is recorded for TakeMessages() instead and the call returns at once.
void ShowMessage(QWidget *parent, const QString &text);

} // namespace platform
