// grid entry table: an observation table typed into like a spreadsheet (the steel-tape and
// trigonometric-heighting windows), a grid whose cells are edited through a one-line box laid
// over the cell being edited.
#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QStringList>

#include <vector>

class QEvent;
class QKeyEvent;
class QLineEdit;

namespace platform {

class Grid;

// Gives a window's grid and its editor box the editing behaviour both windows share:
//  - Enter on the grid opens the editor on the current cell; a left click on a single cell opens
//    it there, a drag over several cells does not; a right click on a header or row-number cell
//    opens it on that cell, so captions and row numbers can be retyped.
//  - Everything typed goes straight into the cell. Enter closes the editor, Esc closes it and
//    puts the old text back, Up/Down close it and move the grid one row, leaving the editor
//    (a click elsewhere) closes it, and scrolling the grid cancels it as Esc does.
//  - A header click highlights whole columns, Ctrl+click adds columns to the set, a plain
//    click elsewhere clears it. The colours stay after the selection moves on.
//  - Ctrl+C and the right-click menu copy the selected cells as tab-separated lines; Ctrl+V and
//    the menu paste such text (from a spreadsheet) from the current cell rightwards and
//    downwards, cut at the table's edges.
// Nothing typed is checked: the windows read the cells leniently when they compute.
class GridEntryTable : public QObject {
    Q_OBJECT

public:
    // `editor` is the window's hidden box; it must be a widget of the same window as `grid`.
    GridEntryTable(Grid *grid, QLineEdit *editor, QObject *parent = nullptr);

    // The table as the window opens: `rows` rows with the header row, 9 columns, row numbers in
    // column 0, `captions` over columns 1..8, no column highlighted, and the current cell on the
    // last row's row-number cell.
    void Setup(int rows, const QStringList &captions);

    // The editor on cell (row, col), any cell, header cells included.
    void OpenEditor(int row, int col);
    bool IsEditing() const { return editing_; }

    // The table as the result files hold it: each row's cells, each followed by `headerGap` in
    // the header row and by `rowGap` in the others, rows ended by CR LF, up to the first row
    // whose last cell is empty, which is written without its line end. Leaves the current cell
    // on the last cell read, as walking the table cell by cell does.
    QString TableText(const QString &headerGap, const QString &rowGap);

    // Highlighted columns, for the windows' tests of the colours.
    bool IsColumnHighlighted(int col) const;

private:
    void GridKeyPressed(QKeyEvent *event);
    void GridMouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    void GridScrolled();
    void EditorTextChanged(const QString &text);
    bool eventFilter(QObject *watched, QEvent *event) override;

    // Hides the editor and gives the grid the focus; Cancel first puts the saved text back.
    void Confirm();
    void Cancel();
    void CloseEditor();
    void HighlightColumns(Qt::KeyboardModifiers modifiers);
    void PaintCells(int top, int left, int bottom, int right, const QColor &color);
    void Paste();

    Grid *grid_;
    QLineEdit *editor_;
    bool editing_ = false;
    QString savedText_;
    QColor normalColor_;
    // One flag per column; index 0 (the row numbers) is never set.
    std::vector<bool> highlighted_;
};

} // namespace platform
