// grid entry table: an observation table typed into like a spreadsheet, edited through a
// one-line box laid over the cell being edited.
#include "platform/grid_entry_table.h"

#include "core/numbers.h"
#include "platform/cell_editor.h"
#include "platform/grid.h"
#include "platform/keys.h"
#include "platform/table_copy.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <algorithm>

namespace platform {

GridEntryTable::GridEntryTable(Grid *grid, QLineEdit *editor, QObject *parent)
    : QObject(parent), grid_(grid), editor_(editor) {
    editor_->hide();
    editor_->installEventFilter(this);
    connect(grid_, &Grid::KeyPressed, this, &GridEntryTable::GridKeyPressed);
    connect(grid_, &Grid::MouseReleased, this, &GridEntryTable::GridMouseReleased);
    connect(grid_, &Grid::Scrolled, this, &GridEntryTable::GridScrolled);
    connect(editor_, &QLineEdit::textChanged, this, &GridEntryTable::EditorTextChanged);
    AddCopyCommands(grid_, [this] { Paste(); });
}

void GridEntryTable::Setup(int rows, const QStringList &captions) {
    editor_->hide();
    grid_->SetCols(9);
    grid_->SetRows(rows);
    highlighted_.assign(static_cast<std::size_t>(grid_->Cols()), false);
    normalColor_ = grid_->CellBackColor();
    grid_->SetRow(0);
    for (int i = 1; i < grid_->Cols(); ++i) {
        grid_->SetCol(i);
        grid_->SetText(QStringLiteral("Col") + QString::fromStdString(core::FormatMask(i, "00")));
    }
    grid_->SetCol(0);
    for (int i = 1; i < grid_->Rows(); ++i) {
        grid_->SetRow(i);
        grid_->SetText(QString::number(i));
    }
    grid_->SetAllowColumnSelect(true);
    grid_->SetFillStyle(1);
    for (int i = 0; i < captions.size() && i + 1 < grid_->Cols(); ++i)
        grid_->SetTextMatrix(0, i + 1, captions[i]);
}

void GridEntryTable::OpenEditor(int row, int col) {
    if (row < 0 || row >= grid_->Rows() || col < 0 || col >= grid_->Cols())
        return;
    grid_->SetCol(col);
    grid_->SetRow(row);
    // Filling the box is not an edit; the cell already holds this text. Cleared before the
    // scroll below, which would otherwise cancel an edit still open elsewhere.
    editing_ = false;
    // A cell scrolled out of view (the last row number right after opening, the row a
    // computation stopped at) would get a box outside the table, typed into unseen.
    grid_->ShowCell(row, col);
    savedText_ = grid_->Text();
    ShowCellEditor(editor_, grid_, row, col, savedText_, EditorCaret::AtEnd);
    editing_ = true;
}

void GridEntryTable::EditorTextChanged(const QString &text) {
    if (editing_)
        grid_->SetText(text);
}

void GridEntryTable::Confirm() { CloseEditor(); }

void GridEntryTable::Cancel() {
    grid_->SetText(savedText_);
    CloseEditor();
}

void GridEntryTable::CloseEditor() {
    editing_ = false;
    // The grid takes the focus before the box goes, so that hiding the box does not hand the
    // focus to whatever control follows it (a button that Enter would then press).
    grid_->setFocus(Qt::OtherFocusReason);
    editor_->hide();
}

bool GridEntryTable::eventFilter(QObject *watched, QEvent *event) {
    if (watched != editor_ || !editing_)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            Confirm();
            return true;
        case Qt::Key_Escape:
            Cancel();
            return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
            CloseEditor();
            // The grid's own arrow handling moves the current cell, as if the user had
            // pressed the key on the grid.
            platform::PostKeys(grid_, key->key() == Qt::Key_Up ? QStringLiteral("{UP}")
                                                               : QStringLiteral("{DOWN}"));
            return true;
        default:
            break;
        }
    } else if (FocusLeavesEditor(event)) {
        editing_ = false;
        editor_->hide();
    }
    return QObject::eventFilter(watched, event);
}

void GridEntryTable::GridKeyPressed(QKeyEvent *event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !editing_) {
        event->accept();
        OpenEditor(grid_->Row(), grid_->Col());
    }
}

void GridEntryTable::GridScrolled() {
    // The box would no longer sit over its cell.
    if (editing_)
        Cancel();
}

void GridEntryTable::GridMouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers) {
    HighlightColumns(modifiers);
    if (button == Qt::RightButton) {
        const int row = grid_->MouseRow();
        const int col = grid_->MouseCol();
        if (row == 0 || col == 0)
            OpenEditor(row, col);
    } else if (button == Qt::LeftButton) {
        if (grid_->RowSel() == grid_->Row() && grid_->ColSel() == grid_->Col())
            OpenEditor(grid_->Row(), grid_->Col());
    }
}

bool GridEntryTable::IsColumnHighlighted(int col) const {
    return col >= 0 && col < static_cast<int>(highlighted_.size()) &&
           highlighted_[static_cast<std::size_t>(col)];
}

void GridEntryTable::PaintCells(int top, int left, int bottom, int right, const QColor &color) {
    grid_->SetCol(left);
    grid_->SetRow(top);
    grid_->SetRowSel(bottom);
    grid_->SetColSel(right);
    grid_->SetCellBackColor(color);
}

void GridEntryTable::HighlightColumns(Qt::KeyboardModifiers modifiers) {
    const int row = grid_->Row();
    const int col = grid_->Col();
    const int rowSel = grid_->RowSel();
    const int colSel = grid_->ColSel();
    const int lastRow = grid_->Rows() - 1;
    const int cols = static_cast<int>(highlighted_.size());
    if (row == 1 && rowSel == lastRow) {
        const int lo = std::max(std::min(col, colSel), 1);
        const int hi = std::max(col, colSel);
        for (int i = lo; i <= hi && i < cols; ++i)
            highlighted_[static_cast<std::size_t>(i)] = true;
        // Painted rather than merely selected, so the columns stay marked when the selection
        // moves on.
        grid_->SetCellBackColor(grid_->BackColorSel());
        const Qt::KeyboardModifiers keys =
            modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        if (keys != Qt::ControlModifier) {
            for (int i = 1; i < cols; ++i)
                if (highlighted_[static_cast<std::size_t>(i)] && (i < lo || i > hi)) {
                    PaintCells(1, i, lastRow, i, normalColor_);
                    highlighted_[static_cast<std::size_t>(i)] = false;
                }
        }
    } else if (std::find(highlighted_.begin(), highlighted_.end(), true) != highlighted_.end()) {
        PaintCells(1, 1, lastRow, cols - 1, normalColor_);
        std::fill(highlighted_.begin(), highlighted_.end(), false);
    }
    // The selection stays as the user made it.
    grid_->SetCol(col);
    grid_->SetRow(row);
    grid_->SetRowSel(rowSel);
    grid_->SetColSel(colSel);
}

void GridEntryTable::Paste() {
    const std::vector<QStringList> lines = PastedRows(QGuiApplication::clipboard()->text());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const int row = grid_->Row() + static_cast<int>(i);
        if (row >= grid_->Rows())
            break;
        const QStringList &cells = lines[i];
        for (qsizetype j = 0; j < cells.size(); ++j) {
            const int col = grid_->Col() + static_cast<int>(j);
            if (col >= grid_->Cols())
                break;
            grid_->SetTextMatrix(row, col, cells[j]);
        }
    }
}

QString GridEntryTable::TableText(const QString &headerGap, const QString &rowGap) {
    const int lastCol = grid_->Cols() - 1;
    QString text;
    int row = 0;
    for (; row < grid_->Rows(); ++row) {
        const QString &gap = row == 0 ? headerGap : rowGap;
        for (int col = 0; col <= lastCol; ++col) {
            text += grid_->TextMatrix(row, col);
            text += gap;
        }
        if (grid_->TextMatrix(row, lastCol).isEmpty())
            break;
        text += QStringLiteral("\r\n");
    }
    grid_->SetCol(lastCol);
    grid_->SetRow(std::min(row, grid_->Rows() - 1));
    return text;
}

} // namespace platform
