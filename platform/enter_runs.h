// enter_runs: in a window with one compute command, Enter in any of its input boxes runs that
// command, as a surveyor typing figures expects.
#pragma once

class QAbstractButton;
class QWidget;

namespace platform {

// Connects Enter (returnPressed) in every editable one-line box of `window` to a click on
// `command`. Boxes added later, read-only result boxes and boxes inside a grid's cell editor
// (they have their own Enter) are left alone.
void RunOnEnter(QWidget *window, QAbstractButton *command);

} // namespace platform
