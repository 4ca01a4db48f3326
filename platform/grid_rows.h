// grid_rows: whole-row work on an entry grid that grows with its data (the levelling window's
// grids): a block copied from a spreadsheet pasted in, adding rows as needed; the selection
// copied out as tab-separated text; the selected rows deleted.
#pragma once

#include <QString>

namespace platform {

class Grid;

// The selected cells as tab-separated lines, each ended by LF (what a spreadsheet pastes).
QString SelectionText(const Grid *grid);

// Puts SelectionText on the clipboard.
void CopySelection(const Grid *grid);

// Tab-separated lines (CR LF, LF or CR; a final line end is no further row) written from the
// current cell rightwards and downwards; rows are added at the bottom as the block needs them,
// columns beyond the grid's last are dropped. From the header row, the block starts on row 1.
// Returns the number of rows written.
int PasteBlock(Grid *grid, const QString &text);

// PasteBlock with the clipboard's text.
int PasteFromClipboard(Grid *grid);

// Removes the rows the selection spans (the header row never), moving the rows below up.
// Returns the number of rows removed.
int DeleteSelectedRows(Grid *grid);

} // namespace platform
