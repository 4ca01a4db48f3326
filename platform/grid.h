// grid: the table control of the tool windows, a rectangle of text cells addressed by row and
// column from 0 whose first row and column stay in place (header cells) while the rest scrolls.
#pragma once

#include <QColor>
#include <QRect>
#include <QString>
#include <QTableView>

#include <map>
#include <vector>

class QKeyEvent;

namespace platform {

class GridModel;

// A QTableView whose model keeps the cell texts. Row 0 (when FixedRows is 1) is shown by the
// horizontal header and column 0 (when FixedCols is 1) by the vertical header, so they stay put
// while the other cells scroll; every method below nevertheless addresses cells the old way,
// (row, column) from 0 with the fixed ones included, and fixed cells are read and written like
// any other.
//
// The current cell (Row, Col) and the far corner of the selection (RowSel, ColSel) belong to
// the grid, not to Qt's selection model: code may put them anywhere, fixed cells included, and
// no signal follows. The user moves them with the mouse and the arrow keys, which then raise
// CurrentCellMoved. Qt's own item editing is off; windows lay their own box over a cell with
// CellRectIn / CellRectInParent.
//
// Lengths are pixels. Cell positions (ColPos, RowPos, CellLeft, CellTop) are offsets from the
// inside of the border, as drawn at the current scroll position. With Appearance 1 the border is
// 2 pixels wide, so a box placed at grid position + cell offset must go 2 pixels further right
// and down; CellRectIn and CellRectInParent do that themselves.
//
// Speed: the view never measures rows (uniform default heights, no sizing to contents), and
// changes of cells, sizes and selection reach it once per turn of the event loop, however many
// there were; so filling 100,000 rows cell by cell, growing the table row by row, is fast as it
// stands. BeginUpdate/EndUpdate hold the view back also across turns of the event loop.
class Grid : public QTableView {
    Q_OBJECT

public:
    explicit Grid(QWidget *parent = nullptr);
    ~Grid() override;

    // Size, fixed ones included. Growing or shrinking keeps the cells that remain; cells that
    // come back after a shrink are empty. Rows is never less than FixedRows (nor Cols less than
    // FixedCols): a smaller value is raised to it. The current cell and the selection are
    // pulled back inside when they fall outside.
    int Rows() const;
    void SetRows(int rows);
    int Cols() const;
    void SetCols(int cols);

    // 0 or 1 (other values are clamped). Setting 1 on an empty grid gives it that row/column.
    int FixedRows() const;
    void SetFixedRows(int fixedRows);
    int FixedCols() const;
    void SetFixedCols(int fixedCols);

    // Current cell. Setting Row or Col also collapses the selection onto the current cell
    // (RowSel = Row, ColSel = Col). Values outside the grid are ignored. No signal, no scrolling.
    int Row() const;
    void SetRow(int row);
    int Col() const;
    void SetCol(int col);
    // Far corner of the selection, which runs from (Row, Col). Out-of-range values are ignored.
    int RowSel() const;
    void SetRowSel(int row);
    int ColSel() const;
    void SetColSel(int col);

    // Text of the current cell (only that cell, whatever FillStyle says).
    QString Text() const;
    void SetText(const QString &text);
    // Text of any cell; the current cell does not move. Reading outside the grid gives an empty
    // text and writing there does nothing.
    QString TextMatrix(int row, int col) const;
    void SetTextMatrix(int row, int col, const QString &text);

    // Between the two, cell and size changes are not shown, even if events are processed;
    // EndUpdate shows them all at once. Pairs nest. The grid's own answers (texts, sizes,
    // geometry) are up to date throughout.
    void BeginUpdate();
    void EndUpdate();

    // Background of the current cell; an unset cell answers the grid's own background (the
    // palette's Base colour, Button for fixed cells). Setting it colours the current cell under
    // FillStyle 0 and every selected cell under FillStyle 1. Setting an invalid colour or the
    // unset colour removes the cell's own colour. Colours are kept only for coloured cells.
    QColor CellBackColor() const;
    void SetCellBackColor(const QColor &color);
    int FillStyle() const;
    void SetFillStyle(int fillStyle);
    // Background of selected cells (except the current cell, which keeps its own).
    QColor BackColorSel() const;
    void SetBackColorSel(const QColor &color);

    // The cell under the mouse pointer at the last mouse event over the grid (headers
    // included), or -1 where the pointer is over no cell.
    int MouseRow() const;
    int MouseCol() const;

    // Geometry, in pixels, inside the border (see above).
    int CellLeft() const;
    int CellTop() const;
    int CellWidth() const;
    int CellHeight() const;
    int ColWidth(int col) const;
    void SetColWidth(int col, int width);
    int RowHeight(int row) const;
    void SetRowHeight(int row, int height);
    int ColPos(int col) const;
    int RowPos(int row) const;

    // 1: three-dimensional border 2 pixels wide (the default); 0: flat, no border.
    int Appearance() const;
    void SetAppearance(int appearance);

    // A click (or drag) on the column headers selects whole columns: Row = FixedRows,
    // RowSel = Rows - 1, Col and ColSel the columns clicked. Off by default. Needs FixedRows 1.
    bool AllowColumnSelect() const;
    void SetAllowColumnSelect(bool allow);

    // Rectangle of cell (row, col) as drawn, in the coordinates of the grid's parent widget
    // (CellRectInParent) or of `target` (CellRectIn), with the border of Appearance 1 already
    // accounted for. `shrink` takes that many pixels off the width and the height, not off the
    // position.
    QRect CellRectInParent(int row, int col, int shrink = 0) const;
    QRect CellRectIn(const QWidget *target, int row, int col, int shrink = 0) const;

    // Scrolls so that the cell is visible (fixed cells always are).
    void ShowCell(int row, int col);

signals:
    // Every key pressed while the grid has the focus, before the grid acts on it. The event
    // arrives ignored; a receiver that accepts it keeps the grid from acting on it (moving the
    // current cell, or handing it on to the parent widget).
    void KeyPressed(QKeyEvent *event);
    // A mouse button released over the grid or its headers, after the current cell and the
    // selection took the press and drag into account; MouseRow/MouseCol give the cell under
    // the pointer.
    void MouseReleased(Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
    // Either scroll bar moved, whatever moved it.
    void Scrolled();
    // The user moved the current cell (mouse or keyboard); never raised by code setting Row/Col.
    void CurrentCellMoved(int row, int col);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void keyboardSearch(const QString &search) override;

private:
    enum class PressArea { Cells, ColumnHeader, Other };

    bool IsValidRow(int row) const { return row >= 0 && row < rows_; }
    bool IsValidCol(int col) const { return col >= 0 && col < cols_; }
    // Which cell a point in the grid's own coordinates falls on (-1 where none).
    void CellAt(const QPoint &pointInGrid, int *row, int *col) const;
    int BorderWidth() const { return appearance_ == 1 ? 2 : 0; }
    int FixedRowHeight() const;
    int FixedColWidth() const;

    void Press(const QPoint &pointInGrid, QMouseEvent *event);
    void Drag(const QPoint &pointInGrid);
    void Release(const QPoint &pointInGrid, QMouseEvent *event);
    void TrackMouse(const QPoint &pointInGrid);
    bool MoveByKey(const QKeyEvent *event);
    // Moves current cell and selection as the user did; raises CurrentCellMoved when the
    // current cell changed.
    void SelectByUser(int row, int col, int rowSel, int colSel);

    // Cell, size and selection changes are shown on the next turn of the event loop (or at
    // EndUpdate, or before anything needs the view's layout), all at once.
    void ScheduleSync();
    void SyncNow();
    void ApplyHeaders();
    void ApplySizes();
    void PaintCorner(QWidget *corner);

    GridModel *model_;
    QWidget *corner_ = nullptr;

    int rows_ = 2;
    int cols_ = 2;
    int fixedRows_ = 1;
    int fixedCols_ = 1;
    int row_ = 1;
    int col_ = 1;
    int rowSel_ = 1;
    int colSel_ = 1;
    int fillStyle_ = 0;
    int appearance_ = 1;
    bool allowColumnSelect_ = false;
    QColor backColorSel_;
    int mouseRow_ = -1;
    int mouseCol_ = -1;
    int updateDepth_ = 0;
    bool syncPending_ = false;

    // Sizes in grid addressing; row heights only where they differ from the default.
    int defaultColWidth_;
    int defaultRowHeight_;
    std::vector<int> colWidths_;
    std::map<int, int> rowHeights_;

    PressArea pressArea_ = PressArea::Other;

    friend class GridModel;
};

} // namespace platform
