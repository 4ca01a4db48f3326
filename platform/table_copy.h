// table_copy: what a grid or table shows, taken away as tab-separated text (Ctrl+C and the
// right-click menu), the same in every grid and table of the program.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QTableView;

namespace platform {

// The selected cells as tab-separated lines, each ended by LF, which a spreadsheet pastes as
// cells: the rectangle that holds the selection, cells in it that are not selected left empty.
// A platform::Grid answers its own selection (Row..RowSel, Col..ColSel), header cells included.
QString SelectedCellsText(const QTableView *view);

// A block pasted from a spreadsheet or another table as rows of cells: lines ended by CR LF, LF
// or CR, cells split at tabs, the line end that closes a copied block not taken as a further row.
// No rows for an empty block.
std::vector<QStringList> PastedRows(QString block);

// Puts SelectedCellsText on the clipboard.
void CopySelectedCells(const QTableView *view);

// Ctrl+C on `view` copies its selection, and a right click offers "复制"; with `paste` given
// (an entry table) Ctrl+V and the menu's "粘贴" call it. The key is taken before any shortcut of
// the window and before the view's own key handling.
void AddCopyCommands(QTableView *view, std::function<void()> paste = {});

} // namespace platform
