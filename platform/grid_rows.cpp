// grid_rows: paste that grows the grid, copy of the selection, deletion of selected rows.
#include "platform/grid_rows.h"

#include "platform/grid.h"
#include "platform/table_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QStringList>

#include <algorithm>

namespace platform {

QString SelectionText(const Grid *grid) {
    // Row and RowSel, and Col and ColSel, may come in either order when the selection was dragged
    // up or left. Row 5 with RowSel 2, and Col 1 with ColSel 3, give rows 2..5 and columns 1..3:
    // four lines of three cells.
    const int top = std::min(grid->Row(), grid->RowSel());
    const int bottom = std::max(grid->Row(), grid->RowSel());
    const int left = std::min(grid->Col(), grid->ColSel());
    const int right = std::max(grid->Col(), grid->ColSel());
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            if (c > left)
                text += u'\t';
            text += grid->TextMatrix(r, c);
        }
        // Every line, the last included, ends with LF.
        text += u'\n';
    }
    return text;
}

void CopySelection(const Grid *grid) { QGuiApplication::clipboard()->setText(SelectionText(grid)); }

int PasteBlock(Grid *grid, const QString &block) {
    const std::vector<QStringList> lines = PastedRows(block);
    if (lines.empty())
        return 0;
    // From a fixed row the block starts on the first non-fixed row. A negative Col counts as
    // column 0.
    const int top = std::max(grid->Row(), grid->FixedRows());
    const int left = std::max(grid->Col(), 0);
    // Example: Row 3 and a 5-line block need 8 rows, so a 6-row grid grows to 8. A grid is never
    // shrunk here.
    const int rowsNeeded = top + static_cast<int>(lines.size());
    grid->BeginUpdate();
    if (rowsNeeded > grid->Rows())
        grid->SetRows(rowsNeeded);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const QStringList &cells = lines[i];
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const int col = left + static_cast<int>(j);
            if (col >= grid->Cols())
                break;
            // Surrounding whitespace is trimmed from each cell. The returned count includes lines
            // whose cells were all cut off at the right edge.
            grid->SetTextMatrix(top + static_cast<int>(i), col, cells[j].trimmed());
        }
    }
    grid->EndUpdate();
    return static_cast<int>(lines.size());
}

int PasteFromClipboard(Grid *grid) {
    return PasteBlock(grid, QGuiApplication::clipboard()->text());
}

int DeleteSelectedRows(Grid *grid) {
    // Fixed rows are never removed. With one fixed row and a selection over rows 0..3, top is 1,
    // bottom is 3 and three rows go.
    const int top = std::max(std::min(grid->Row(), grid->RowSel()), grid->FixedRows());
    const int bottom = std::min(std::max(grid->Row(), grid->RowSel()), grid->Rows() - 1);
    if (bottom < top)
        return 0;
    const int removed = bottom - top + 1;
    grid->BeginUpdate();
    // Rows are copied upward in ascending order, so each source row is read before anything writes
    // over it. SetRows then cuts off the tail, which now holds copies.
    for (int r = bottom + 1; r < grid->Rows(); ++r)
        for (int c = 0; c < grid->Cols(); ++c)
            grid->SetTextMatrix(r - removed, c, grid->TextMatrix(r, c));
    grid->SetRows(grid->Rows() - removed);
    grid->EndUpdate();
    // The current cell goes to the row that took the first deleted row's place, or to the last row
    // when the tail was deleted. The selection collapses onto it.
    grid->SetRow(std::min(top, grid->Rows() - 1));
    grid->SetRowSel(grid->Row());
    return removed;
}

} // namespace platform
