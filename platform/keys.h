// keys: keystrokes a window gives one of its own controls, so that the control's own key
// handling moves the current cell or closes an editor just as if the user had pressed the key.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// Delivers `keys` to `target` (the application's focus widget when null) at once, as a press
// and a release per key, through the control's normal event handling (and on to its parents
// when it ignores a key). `keys` is a sequence of "{ESC}", "{UP}", "{DOWN}" (any case) and
// typed characters. Returns false when there is no control to receive them, a "{...}" name is
// unknown or a key closed the control before the rest could follow (the keys before that are
// delivered).
bool PostKeys(QWidget *target, const QString &keys);

} // namespace platform
