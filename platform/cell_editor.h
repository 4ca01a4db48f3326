// cell_editor: the one-line box that a window lays over a grid cell to edit it in place, as the
// entry table and the levelling network window do.
#pragma once

#include <QString>

class QEvent;
class QLineEdit;

namespace platform {

class Grid;

// How the box holds the cell's text when it opens.
enum class EditorCaret {
    SelectAll, // the first key typed replaces the old value
    AtEnd,     // typing goes on after the old value
};

// Lays `box` over cell (row, col) of `grid`, `shrink` pixels narrower and lower than the cell,
// holding `text`, shows it above its siblings and gives it the focus. `box` must be a widget of the
// same window as the grid; the cell should be in view (Grid::ShowCell), or the box lands outside
// the table.
void ShowCellEditor(QLineEdit *box, const Grid *grid, int row, int col, const QString &text,
                    EditorCaret caret, int shrink = 0);

// Whether `event`, sent to an open editor box, ends the edit: the focus leaving it for another
// control. The box's own context menu and another window taking the activation (a message box,
// a switch to another program) only borrow the focus, and the edit goes on when it comes back.
bool FocusLeavesEditor(const QEvent *event);

} // namespace platform
