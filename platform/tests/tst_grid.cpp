// tst_grid: the grid control, driven as the tool windows drive it: cells by (row, column) with
// the fixed header row and column included, selections made by mouse and keys, editor boxes
// laid over cells, and the signals the windows react to.
#include "platform/grid.h"
#include "platform/grid_cells.h"

#include <QApplication>
#include <QHeaderView>
#include <QLocale>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using platform::Grid;

namespace {

// Builds the text each test writes into a cell and then expects back, so a cell that lands in the
// wrong place shows which row and column it came from; for example, Label(3, 2) is "3,2".
QString Label(int row, int col) { return QStringLiteral("%1,%2").arg(row).arg(col); }

// Writes Label(r, c) into every cell, including the fixed header cells. Rows() and Cols() are read
// on each pass, so it covers whatever size was set just before the call.
void FillLabels(Grid &grid) {
    for (int r = 0; r < grid.Rows(); ++r)
        for (int c = 0; c < grid.Cols(); ++c)
            grid.SetTextMatrix(r, c, Label(r, c));
}

// Sends a mouse move with the left button held, which QTest cannot express on its own.
void DragTo(QWidget *widget, const QPoint &pos) {
    // The button argument is NoButton because a move event carries no button of its own. The
    // buttons argument holds LeftButton, so the view treats the move as a drag. The global
    // position is mapped from the widget so that handlers reading either position agree.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    // sendEvent delivers the event synchronously. By the time it returns, the grid has already
    // extended its selection, and the caller can read it without running the event loop.
    QApplication::sendEvent(widget, &move);
}

// Where cell (row, col) of the scrolling area is drawn, in the viewport.
QPoint CellCentre(const Grid &grid, int row, int col) {
    // Grid addresses count the fixed cells, but the model holds only the scrolling part, so
    // FixedRows and FixedCols are subtracted. With one header row and one header column, grid cell
    // (2, 1) is model index (1, 0).
    const QModelIndex index = grid.model()->index(row - grid.FixedRows(), col - grid.FixedCols());
    // visualRect is in viewport coordinates, which is what the QTest mouse calls on
    // grid_->viewport() expect.
    return grid.visualRect(index).center();
}

// Gives the centre of the header section for grid column col, in the coordinates of the horizontal
// header's viewport, where the clicks are sent. sectionViewportPosition already accounts for
// horizontal scrolling.
QPoint ColumnHeaderCentre(Grid &grid, int col) {
    QHeaderView *header = grid.horizontalHeader();
    // This uses the same shift as CellCentre: header section 0 is the first non-fixed column. With
    // one fixed column, grid column 3 is section 2.
    const int section = col - grid.FixedCols();
    return QPoint(header->sectionViewportPosition(section) + header->sectionSize(section) / 2,
                  header->height() / 2);
}

} // namespace

// Qt Test runs each private slot as a test. init and cleanup wrap every test function and every
// data row, so no size, colour, selection or signal connection carries over from one test to the
// next.
class TestGrid : public QObject {
    Q_OBJECT

private:
    // A window with the grid placed away from its corner, as in the forms.
    std::unique_ptr<QWidget> host_;
    // The grid is owned by host_ through Qt parenting and is deleted with it in cleanup, which is
    // why cleanup clears this pointer straight after.
    Grid *grid_ = nullptr;

    // Tests that click, type, scroll or compare drawn positions call this first. Header sizes,
    // viewport positions and keyboard focus only settle once the window is exposed, and
    // processEvents lets any pending layout run.
    void Show() {
        host_->show();
        QVERIFY(QTest::qWaitForWindowExposed(host_.get()));
        QApplication::processEvents();
    }

private slots:
    // Fixes the default locale, so that any text whose form depends on the locale comes out the
    // same on every machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() {
        host_ = std::make_unique<QWidget>();
        // The grid sits at (30, 40) inside a 700x500 host. Host and grid coordinates therefore
        // differ, and the rectangle tests can see whether that offset was added.
        host_->resize(700, 500);
        grid_ = new Grid(host_.get());
        grid_->setGeometry(30, 40, 520, 320);
    }

    void cleanup() {
        // Destroying the host deletes the grid as its child, so the grid needs no separate delete.
        host_.reset();
        grid_ = nullptr;
    }

    // A new grid must start at 2x2 with one fixed row and one fixed column, which makes (1, 1) the
    // only scrolling cell and the current one. Appearance 1 is the 3-D look, whose 2-pixel frame
    // is checked in cellRectangleIsWhereTheCellIsDrawn. The view itself allows no editing.
    void defaultsAreThoseOfTheOldControl() {
        QCOMPARE(grid_->Rows(), 2);
        QCOMPARE(grid_->Cols(), 2);
        QCOMPARE(grid_->FixedRows(), 1);
        QCOMPARE(grid_->FixedCols(), 1);
        QCOMPARE(grid_->Row(), 1);
        QCOMPARE(grid_->Col(), 1);
        QCOMPARE(grid_->Appearance(), 1);
        QCOMPARE(grid_->FillStyle(), 0);
        QVERIFY(!grid_->AllowColumnSelect());
        QCOMPARE(grid_->editTriggers(), QAbstractItemView::NoEditTriggers);
    }

    // Each data row gives the starting size and then the new size. The last row shrinks to the
    // header row alone, which leaves the model with no rows.
    void resizeKeepsCells_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("cols");
        QTest::addColumn<int>("newRows");
        QTest::addColumn<int>("newCols");
        QTest::newRow("grow both") << 4 << 3 << 9 << 6;
        QTest::newRow("shrink both") << 8 << 7 << 3 << 2;
        QTest::newRow("fewer rows, more columns") << 8 << 3 << 2 << 9;
        QTest::newRow("more rows, fewer columns") << 3 << 8 << 12 << 2;
        QTest::newRow("back to the header row") << 6 << 4 << 1 << 4;
    }

    void resizeKeepsCells() {
        QFETCH(int, rows);
        QFETCH(int, cols);
        QFETCH(int, newRows);
        QFETCH(int, newCols);
        grid_->SetRows(rows);
        grid_->SetCols(cols);
        // Labels are written at the first size, so after the resize every kept cell can be traced
        // back to where it was.
        FillLabels(*grid_);
        grid_->SetRows(newRows);
        grid_->SetCols(newCols);
        QCOMPARE(grid_->Rows(), newRows);
        QCOMPARE(grid_->Cols(), newCols);
        // Cells inside both the old and the new size keep their label, and cells added by growing
        // start empty. For "grow both" (4x3 to 9x6), (3, 2) keeps "3,2", while (4, 0) and (0, 3)
        // are empty.
        for (int r = 0; r < newRows; ++r)
            for (int c = 0; c < newCols; ++c)
                QCOMPARE(grid_->TextMatrix(r, c), r < rows && c < cols ? Label(r, c) : QString());
        // Cells cut off by a shrink do not come back when the grid grows again.
        grid_->SetRows(std::max(rows, newRows));
        grid_->SetCols(std::max(cols, newCols));
        for (int r = 0; r < grid_->Rows(); ++r)
            for (int c = 0; c < grid_->Cols(); ++c) {
                // A cell survives only if it stayed inside the smallest size along the way. For
                // "fewer rows, more columns" (8x3, then 2x9, then back to 8x9), only rows 0-1 of
                // columns 0-2 still hold labels.
                const bool kept = r < std::min(rows, newRows) && c < std::min(cols, newCols);
                QCOMPARE(grid_->TextMatrix(r, c), kept ? Label(r, c) : QString());
            }
        // The view follows: it shows the scrolling part only.
        QApplication::processEvents();
        // With the default single fixed row and column, the model always has one row and one
        // column fewer than the grid.
        QCOMPARE(grid_->model()->rowCount(), grid_->Rows() - 1);
        QCOMPARE(grid_->model()->columnCount(), grid_->Cols() - 1);
    }

    // With one fixed row, SetRows(0) is raised to 1, and the current row, which was 4, is pulled
    // down to row 0, the only row left, even though that row is fixed.
    void sizeNeverBelowFixedCells() {
        grid_->SetRows(5);
        grid_->SetRow(4);
        grid_->SetRows(0);
        QCOMPARE(grid_->Rows(), 1);
        QCOMPARE(grid_->Row(), 0);
        // Negative counts are raised to the fixed count in the same way, here to 1 column.
        grid_->SetCols(-3);
        QCOMPARE(grid_->Cols(), 1);
        // Making a row fixed on a grid without rows gives it that row.
        grid_->SetFixedRows(0);
        // With no fixed rows, a grid with zero rows is allowed, and the test expects it to stay at
        // 0.
        grid_->SetRows(0);
        QCOMPARE(grid_->Rows(), 0);
        // Fixing a row that does not exist makes the grid grow to 1 row rather than failing.
        grid_->SetFixedRows(1);
        QCOMPARE(grid_->Rows(), 1);
        QCOMPARE(grid_->FixedRows(), 1);
    }

    // Writes outside the grid are dropped, reads outside it return an empty string, and
    // out-of-range setters leave the previous values. The final loop shows that the write to (3,
    // 0) was not kept somewhere to reappear once row 3 exists.
    void outsideTheGridNothingHappens() {
        grid_->SetRows(3);
        grid_->SetCols(3);
        FillLabels(*grid_);
        grid_->SetTextMatrix(3, 0, QStringLiteral("x"));
        grid_->SetTextMatrix(0, -1, QStringLiteral("x"));
        QCOMPARE(grid_->TextMatrix(3, 0), QString());
        QCOMPARE(grid_->TextMatrix(-1, 2), QString());
        grid_->SetRow(1);
        grid_->SetCol(2);
        grid_->SetRow(7);
        grid_->SetCol(-1);
        // With 3 rows the last index is 2, so RowSel(3) is ignored and RowSel stays at 1, where
        // SetRow(1) put it.
        grid_->SetRowSel(3);
        QCOMPARE(grid_->Row(), 1);
        QCOMPARE(grid_->Col(), 2);
        QCOMPARE(grid_->RowSel(), 1);
        grid_->SetRows(6);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(grid_->TextMatrix(3, c), QString());
    }

    // Every cell, fixed or not, is written through Row/Col/Text as the windows write their
    // headers, and shows up where the view draws it.
    void addressingIncludesFixedCells_data() {
        // Each data row gives the number of fixed rows and fixed columns used for the same 5x4
        // grid.
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("header row and column") << 1 << 1;
        QTest::newRow("header row only") << 1 << 0;
        QTest::newRow("header column only") << 0 << 1;
        QTest::newRow("no fixed cells") << 0 << 0;
    }

    // For "header row only", grid cell (0, 2) must appear as horizontal header section 2, and (3,
    // 2) as model index (2, 2). For "header column only", (3, 0) must appear as vertical header
    // section 3.
    void addressingIncludesFixedCells() {
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        grid_->SetFixedRows(fixedRows);
        grid_->SetFixedCols(fixedCols);
        grid_->SetRows(5);
        grid_->SetCols(4);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) {
                grid_->SetRow(r);
                grid_->SetCol(c);
                grid_->SetText(Label(r, c));
            }
        // Code may make a fixed cell current. The last pass of the loop sets (4, 3) and leaves it
        // there.
        QCOMPARE(grid_->Row(), 4);
        QCOMPARE(grid_->Col(), 3);
        QApplication::processEvents();
        QAbstractItemModel *model = grid_->model();
        QCOMPARE(model->rowCount(), 5 - fixedRows);
        QCOMPARE(model->columnCount(), 4 - fixedCols);
        // A header view is hidden exactly when there are no fixed cells along it. A grid with no
        // fixed rows, for example, shows no column header.
        QCOMPARE(grid_->horizontalHeader()->isHidden(), fixedRows == 0);
        QCOMPARE(grid_->verticalHeader()->isHidden(), fixedCols == 0);
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 4; ++c) {
                QCOMPARE(grid_->TextMatrix(r, c), Label(r, c));
                if (r < fixedRows && c < fixedCols)
                    continue; // the corner, drawn by the grid itself
                QVariant shown;
                if (r < fixedRows)
                    shown = model->headerData(c - fixedCols, Qt::Horizontal);
                else if (c < fixedCols)
                    shown = model->headerData(r - fixedRows, Qt::Vertical);
                else
                    shown = model->index(r - fixedRows, c - fixedCols).data();
                QCOMPARE(shown.toString(), Label(r, c));
            }
    }

    // Text writes only the current cell, even with FillStyle 1 and a selection from (1, 1) to (3,
    // 3). CellBackColor behaves differently, as fillStyleColoursCurrentCellOrSelection shows.
    void textIsTheCurrentCellOnlyWhateverFillStyle() {
        grid_->SetRows(5);
        grid_->SetCols(5);
        grid_->SetFillStyle(1);
        grid_->SetRow(1);
        grid_->SetCol(1);
        grid_->SetRowSel(3);
        grid_->SetColSel(3);
        grid_->SetText(QStringLiteral("1.5"));
        QCOMPARE(grid_->TextMatrix(1, 1), QStringLiteral("1.5"));
        QCOMPARE(grid_->TextMatrix(2, 2), QString());
        QCOMPARE(grid_->TextMatrix(3, 3), QString());
    }

    // SetRow resets RowSel to the new row and ColSel to the current column, and SetCol does the
    // same for both. The spy shows that these setters never emit CurrentCellMoved, while the mouse
    // and key tests do see the signal.
    void settingRowOrColCollapsesTheSelection() {
        grid_->SetRows(7);
        grid_->SetCols(5);
        QSignalSpy moved(grid_, &Grid::CurrentCellMoved);
        grid_->SetRow(2);
        grid_->SetCol(1);
        grid_->SetRowSel(5);
        grid_->SetColSel(3);
        QCOMPARE(grid_->RowSel(), 5);
        QCOMPARE(grid_->ColSel(), 3);
        grid_->SetRow(4);
        QCOMPARE(grid_->RowSel(), 4);
        QCOMPARE(grid_->ColSel(), 1);
        grid_->SetColSel(4);
        grid_->SetCol(2);
        QCOMPARE(grid_->RowSel(), 4);
        QCOMPARE(grid_->ColSel(), 2);
        QCOMPARE(moved.count(), 0);
        // Cutting the grid pulls the current cell and the selection back inside.
        grid_->SetRowSel(6);
        grid_->SetRows(3);
        QCOMPARE(grid_->Row(), 2);
        QCOMPARE(grid_->RowSel(), 2);
    }

    // With column selection on, clicking the header of column 3 in a 7-row grid selects rows 1 to
    // 6 of that column, from the first to the last non-fixed row. Because the click lands in the
    // header, MouseRow is 0.
    void headerClickSelectsWholeColumn() {
        grid_->SetCols(9);
        grid_->SetRows(7);
        grid_->SetAllowColumnSelect(true);
        Show();
        QSignalSpy released(grid_, &Grid::MouseReleased);
        QWidget *header = grid_->horizontalHeader()->viewport();
        QTest::mouseClick(header, Qt::LeftButton, Qt::NoModifier, ColumnHeaderCentre(*grid_, 3));
        QCOMPARE(grid_->Row(), 1);
        QCOMPARE(grid_->Col(), 3);
        QCOMPARE(grid_->RowSel(), 6);
        QCOMPARE(grid_->ColSel(), 3);
        QCOMPARE(grid_->MouseRow(), 0);
        QCOMPARE(grid_->MouseCol(), 3);
        QCOMPARE(released.count(), 1);

        // Dragging over the headers selects a run of columns from the one pressed.
        QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, ColumnHeaderCentre(*grid_, 2));
        DragTo(header, ColumnHeaderCentre(*grid_, 4));
        QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, ColumnHeaderCentre(*grid_, 4));
        QCOMPARE(grid_->Row(), 1);
        QCOMPARE(grid_->Col(), 2);
        QCOMPARE(grid_->RowSel(), 6);
        QCOMPARE(grid_->ColSel(), 4);
        // Ctrl does not add to the selection; the window keeps its own set of columns.
        QTest::mouseClick(header, Qt::LeftButton, Qt::ControlModifier,
                          ColumnHeaderCentre(*grid_, 6));
        QCOMPARE(grid_->Col(), 6);
        QCOMPARE(grid_->ColSel(), 6);
        // Three releases have been counted: the first click, the drag, and the Ctrl click.
        QCOMPARE(released.count(), 3);
        // Argument 1 of MouseReleased is the modifiers; argument 0 is the button, as the handler
        // in dragSelectsFromThePressedCell reads it.
        QCOMPARE(released.last().at(1).value<Qt::KeyboardModifiers>(), Qt::ControlModifier);
    }

    // Without column selection, a header click still records MouseRow and MouseCol and emits
    // MouseReleased, but leaves the current cell and the selection as they were.
    void headerClickWithoutColumnSelectLeavesSelection() {
        grid_->SetCols(5);
        grid_->SetRows(5);
        Show();
        grid_->SetRow(2);
        grid_->SetCol(2);
        QSignalSpy released(grid_, &Grid::MouseReleased);
        QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          ColumnHeaderCentre(*grid_, 3));
        QCOMPARE(grid_->Row(), 2);
        QCOMPARE(grid_->Col(), 2);
        QCOMPARE(grid_->RowSel(), 2);
        QCOMPARE(grid_->ColSel(), 2);
        QCOMPARE(grid_->MouseRow(), 0);
        QCOMPARE(grid_->MouseCol(), 3);
        QCOMPARE(released.count(), 1);
        // With column selection on but no data rows there is no column to select.
        grid_->SetAllowColumnSelect(true);
        // Cutting the grid to one row pulls Row and RowSel back to 0. The header click that
        // follows does not move Col to 3.
        grid_->SetRows(1);
        QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, Qt::NoModifier,
                          ColumnHeaderCentre(*grid_, 3));
        QCOMPARE(grid_->Row(), 0);
        QCOMPARE(grid_->RowSel(), 0);
        QCOMPARE(grid_->Col(), 2);
    }

    // The selection a window reads in its mouse-up handler is the one the user made.
    void dragSelectsFromThePressedCell() {
        // The handler takes a snapshot of Row, Col, RowSel, ColSel, MouseRow and MouseCol at
        // release time. After a press on (2, 1) and a drag to (4, 3), it reads {2, 1, 4, 3, 4, 3}:
        // the current cell stays where the press was.
        grid_->SetRows(8);
        grid_->SetCols(6);
        Show();
        QSignalSpy moved(grid_, &Grid::CurrentCellMoved);
        QList<int> seen;
        Qt::MouseButton seenButton = Qt::NoButton;
        connect(grid_, &Grid::MouseReleased, this,
                [&](Qt::MouseButton button, Qt::KeyboardModifiers) {
                    seenButton = button;
                    seen = {grid_->Row(),    grid_->Col(),      grid_->RowSel(),
                            grid_->ColSel(), grid_->MouseRow(), grid_->MouseCol()};
                });
        QWidget *cells = grid_->viewport();
        QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 2, 1));
        DragTo(cells, CellCentre(*grid_, 3, 2));
        DragTo(cells, CellCentre(*grid_, 4, 3));
        QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 4, 3));
        QCOMPARE(seenButton, Qt::LeftButton);
        QCOMPARE(seen, (QList<int>{2, 1, 4, 3, 4, 3}));
        // The press emits one CurrentCellMoved with the new row and column. The drag and the
        // release emit none.
        QCOMPARE(moved.count(), 1);
        QCOMPARE(moved.first(), (QList<QVariant>{2, 1}));

        // Shift+click stretches the selection from the current cell.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::ShiftModifier, CellCentre(*grid_, 5, 4));
        // A Shift-click on (5, 4) keeps the current cell at (2, 1) and moves RowSel, ColSel and
        // the mouse cell to (5, 4).
        QCOMPARE(seen, (QList<int>{2, 1, 5, 4, 5, 4}));

        // A plain click is a single-cell selection.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 3, 3));
        QCOMPARE(seen, (QList<int>{3, 3, 3, 3, 3, 3}));

        // The right button moves nothing but still tells where it was released.
        QTest::mouseClick(cells, Qt::RightButton, Qt::NoModifier, CellCentre(*grid_, 6, 5));
        QCOMPARE(seenButton, Qt::RightButton);
        // The right click leaves the (3, 3) cell from the previous click in place. Only MouseRow
        // and MouseCol report (6, 5).
        QCOMPARE(seen, (QList<int>{3, 3, 3, 3, 6, 5}));
    }

    // A move with no button pressed still updates MouseRow and MouseCol. With one fixed row, row
    // header section 2 is grid row 3, and the view's corner button counts as cell (0, 0).
    void mouseCellOverHeadersAndEmptySpace() {
        grid_->SetRows(4);
        grid_->SetCols(3);
        Show();
        QWidget *cells = grid_->viewport();
        QTest::mouseMove(cells, CellCentre(*grid_, 2, 1));
        QCOMPARE(grid_->MouseRow(), 2);
        QCOMPARE(grid_->MouseCol(), 1);
        QHeaderView *rowHeader = grid_->verticalHeader();
        QTest::mouseClick(rowHeader->viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint(5, rowHeader->sectionViewportPosition(2) + 3));
        QCOMPARE(grid_->MouseRow(), 3);
        QCOMPARE(grid_->MouseCol(), 0);
        const QList<QWidget *> children = grid_->findChildren<QWidget *>();
        QWidget *corner = nullptr;
        // The loop keeps the last QAbstractButton child it finds and treats it as the corner
        // button.
        for (QWidget *child : children)
            if (child->inherits("QAbstractButton"))
                corner = child;
        QVERIFY(corner);
        QTest::mouseClick(corner, Qt::RightButton, Qt::NoModifier, QPoint(3, 3));
        QCOMPARE(grid_->MouseRow(), 0);
        QCOMPARE(grid_->MouseCol(), 0);
        // Below the last row there is no cell.
        QTest::mouseClick(cells, Qt::LeftButton, Qt::NoModifier, QPoint(5, cells->height() - 3));
        QCOMPARE(grid_->MouseRow(), -1);
        QCOMPARE(grid_->MouseCol(), -1);
        QCOMPARE(grid_->Row(), 1);
    }

    // With FillStyle 0, SetCellBackColor colours only the current cell, even though a selection
    // from (1, 1) to (3, 2) exists. colourAt moves the current cell before reading, so each call
    // also collapses the selection.
    void fillStyleColoursCurrentCellOrSelection() {
        grid_->SetRows(6);
        grid_->SetCols(5);
        const QColor base = grid_->CellBackColor();
        QCOMPARE(base, grid_->palette().color(QPalette::Base));
        const QColor red(Qt::red);
        const auto colourAt = [&](int r, int c) {
            grid_->SetRow(r);
            grid_->SetCol(c);
            return grid_->CellBackColor();
        };
        grid_->SetRow(1);
        grid_->SetCol(1);
        grid_->SetRowSel(3);
        grid_->SetColSel(2);
        grid_->SetCellBackColor(red);
        QCOMPARE(colourAt(1, 1), red);
        QCOMPARE(colourAt(2, 1), base);
        QCOMPARE(colourAt(1, 2), base);

        // With FillStyle 1, the whole selection turns red. Outside it, fixed cells report the
        // palette's Button colour and the other cells report Base. For example, (3, 2) is red, (4,
        // 2) is Base and (0, 2) is Button.
        grid_->SetFillStyle(1);
        grid_->SetRow(1);
        grid_->SetCol(1);
        grid_->SetRowSel(3);
        grid_->SetColSel(2);
        grid_->SetCellBackColor(red);
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(
                    colourAt(r, c),
                    r >= 1 && r <= 3 && c >= 1 && c <= 2
                        ? red
                        : (r == 0 || c == 0 ? grid_->palette().color(QPalette::Button) : base));
        // The view paints those colours once the selection no longer covers them.
        QApplication::processEvents();
        // Model index (1, 1) is grid cell (2, 2), inside the red block; (3, 3) is grid cell (4,
        // 4), outside it. The loop left the current cell at (5, 4), so no selection colour covers
        // either cell.
        QCOMPARE(grid_->model()->index(1, 1).data(Qt::BackgroundRole).value<QColor>(), red);
        QVERIFY(!grid_->model()->index(3, 3).data(Qt::BackgroundRole).isValid());

        // Back to the normal colour: the cells hold no colour of their own any more.
        grid_->SetRow(1);
        grid_->SetCol(1);
        grid_->SetRowSel(3);
        grid_->SetColSel(2);
        // Setting the Base colour clears the cells' own colour rather than storing Base. SetRow(5)
        // then moves the selection away, so BackgroundRole shows only what is stored.
        grid_->SetCellBackColor(base);
        grid_->SetRow(5);
        for (int r = 1; r <= 3; ++r)
            for (int c = 1; c <= 2; ++c)
                QVERIFY(!grid_->model()->index(r - 1, c - 1).data(Qt::BackgroundRole).isValid());

        // Colours of cells cut off by a shrink are gone when the cells come back.
        grid_->SetFillStyle(0);
        grid_->SetRow(5);
        grid_->SetCol(4);
        grid_->SetCellBackColor(red);
        // Shrinking to 3 rows cuts row 5, and growing back to 6 gives a fresh row with no colour.
        grid_->SetRows(3);
        grid_->SetRows(6);
        QCOMPARE(colourAt(5, 4), base);
    }

    // The lambda maps grid (r, c) to model (r - 1, c - 1), which holds for the default single
    // fixed row and column. With the selection running from (2, 1) to (3, 3), every selected cell
    // except the current one reports BackColorSel.
    void selectionIsDrawnInBackColorSel() {
        grid_->SetRows(6);
        grid_->SetCols(5);
        const QColor green(0, 128, 0);
        grid_->SetBackColorSel(green);
        QCOMPARE(grid_->BackColorSel(), green);
        grid_->SetRow(2);
        grid_->SetCol(1);
        grid_->SetRowSel(3);
        grid_->SetColSel(3);
        QApplication::processEvents();
        const auto background = [&](int r, int c) {
            return grid_->model()->index(r - 1, c - 1).data(Qt::BackgroundRole);
        };
        // The current cell keeps its own colour so that the user sees where typing goes.
        QVERIFY(!background(2, 1).isValid());
        QCOMPARE(background(2, 2).value<QColor>(), green);
        QCOMPARE(background(3, 3).value<QColor>(), green);
        QCOMPARE(background(3, 1).value<QColor>(), green);
        // These checks cover cells just outside the selection: above it, below it and to its
        // right.
        QVERIFY(!background(1, 1).isValid());
        QVERIFY(!background(4, 3).isValid());
        QVERIFY(!background(2, 4).isValid());
    }

    // The rectangle given for an editor box is exactly where the view draws the cell, with
    // the 2-pixel border of the 3-D appearance and without it.
    void cellRectangleIsWhereTheCellIsDrawn_data() {
        // Appearance 1 is the 3-D look with a 2-pixel frame and 0 is the flat look; each
        // combination is also run with different fixed cells.
        QTest::addColumn<int>("appearance");
        QTest::addColumn<int>("fixedRows");
        QTest::addColumn<int>("fixedCols");
        QTest::newRow("3-D, header row and column") << 1 << 1 << 1;
        QTest::newRow("flat, header row and column") << 0 << 1 << 1;
        QTest::newRow("3-D, header row only") << 1 << 1 << 0;
        QTest::newRow("flat, no fixed cells") << 0 << 0 << 0;
    }

    // Column 0 and row 0 are resized as well, so the header sizes are checked when they are fixed
    // and the body sizes when they are not. Column 2 (131 wide) and row 3 (41 high) shift every
    // cell after them.
    void cellRectangleIsWhereTheCellIsDrawn() {
        QFETCH(int, appearance);
        QFETCH(int, fixedRows);
        QFETCH(int, fixedCols);
        grid_->SetAppearance(appearance);
        grid_->SetFixedRows(fixedRows);
        grid_->SetFixedCols(fixedCols);
        grid_->SetRows(60);
        grid_->SetCols(12);
        grid_->SetColWidth(0, 50);
        grid_->SetColWidth(2, 131);
        grid_->SetRowHeight(0, 33);
        grid_->SetRowHeight(3, 41);
        Show();
        // The border is 2 for the 3-D look and 0 for the flat one.
        const int border = appearance == 1 ? 2 : 0;
        QCOMPARE(grid_->frameWidth(), border);

        // check compares CellRectInParent first with the formula used by the windows and then with
        // where the view actually draws the cell, mapped into host_. The second comparison has
        // separate branches for the corner, header row, header column and body cells. With the
        // grid at (30, 40), a border of 2 and a ColPos of 50, the rectangle's left edge is 82.
        const auto check = [&](int r, int c) {
            const QRect rect = grid_->CellRectInParent(r, c);
            // The formula the windows use.
            QCOMPARE(rect.topLeft(), grid_->pos() + QPoint(grid_->ColPos(c), grid_->RowPos(r)) +
                                         QPoint(border, border));
            QCOMPARE(rect.size(), QSize(grid_->ColWidth(c), grid_->RowHeight(r)));
            // Where the view really draws the cell.
            QPoint drawn;
            QSize size;
            // The corner has no section of its own. It spans the width of the vertical header and
            // the height of the horizontal header, just inside the frame.
            if (r < fixedRows && c < fixedCols) {
                drawn = grid_->mapTo(host_.get(), QPoint(border, border));
                size = QSize(grid_->verticalHeader()->width(), grid_->horizontalHeader()->height());
            } else if (r < fixedRows) {
                QHeaderView *header = grid_->horizontalHeader();
                drawn = header->viewport()->mapTo(
                    host_.get(), QPoint(header->sectionViewportPosition(c - fixedCols), 0));
                size = QSize(header->sectionSize(c - fixedCols), header->height());
            } else if (c < fixedCols) {
                QHeaderView *header = grid_->verticalHeader();
                drawn = header->viewport()->mapTo(
                    host_.get(), QPoint(0, header->sectionViewportPosition(r - fixedRows)));
                size = QSize(header->width(), header->sectionSize(r - fixedRows));
            } else {
                drawn = grid_->viewport()->mapTo(
                    host_.get(), QPoint(grid_->columnViewportPosition(c - fixedCols),
                                        grid_->rowViewportPosition(r - fixedRows)));
                size = QSize(grid_->columnWidth(c - fixedCols), grid_->rowHeight(r - fixedRows));
            }
            QCOMPARE(rect.topLeft(), drawn);
            QCOMPARE(rect.size(), size);
        };
        // QCOMPARE leaves only the lambda; stop at the first wrong cell.
        const auto checkAll = [&](std::initializer_list<int> rows,
                                  std::initializer_list<int> cols) {
            for (int r : rows)
                for (int c : cols) {
                    check(r, c);
                    if (QTest::currentTestFailed())
                        return;
                }
        };
        // These rows cover the header row, the first body row, the 41-high row and rows after it.
        // These columns cover the header column and the 131-wide column.
        checkAll({0, 1, 3, 4, 9}, {0, 1, 2, 3});
        if (QTest::currentTestFailed())
            return;

        // Scrolled, the cells move and the rectangles with them.
        grid_->verticalScrollBar()->setValue(7);
        grid_->horizontalScrollBar()->setValue(2);
        QApplication::processEvents();
        checkAll({0, 8, 12}, {0, 3, 4});
        if (QTest::currentTestFailed())
            return;

        // The current cell's rectangle, and a box made smaller than the cell.
        grid_->SetRow(12);
        grid_->SetCol(4);
        // CellLeft, CellTop, CellWidth and CellHeight must agree with ColPos, RowPos, ColWidth and
        // RowHeight for the current cell (12, 4).
        QCOMPARE(
            QRect(grid_->CellLeft(), grid_->CellTop(), grid_->CellWidth(), grid_->CellHeight()),
            QRect(grid_->ColPos(4), grid_->RowPos(12), grid_->ColWidth(4), grid_->RowHeight(12)));
        const QRect full = grid_->CellRectInParent(12, 4);
        // The third argument makes the box 2 pixels narrower and 2 pixels shorter while keeping
        // its top-left corner.
        const QRect smaller = grid_->CellRectInParent(12, 4, 2);
        QCOMPARE(smaller.topLeft(), full.topLeft());
        QCOMPARE(smaller.size(), full.size() - QSize(2, 2));
    }

    // The frame sits at (10, 15) in the host, so the rectangle in host coordinates is the
    // rectangle in the grid's parent shifted by (10, 15). Row 5 is past the last row (0-4), so
    // that rectangle is null.
    void cellRectangleInAnotherWidget() {
        auto *frame = new QWidget(host_.get());
        frame->setGeometry(10, 15, 600, 400);
        grid_->setParent(frame);
        grid_->setGeometry(20, 25, 400, 300);
        grid_->SetRows(5);
        grid_->SetCols(4);
        Show();
        const QRect inFrame = grid_->CellRectInParent(2, 3);
        const QRect inHost = grid_->CellRectIn(host_.get(), 2, 3);
        QCOMPARE(inHost, inFrame.translated(10, 15));
        QCOMPARE(grid_->CellRectIn(frame, 2, 3), inFrame);
        QVERIFY(grid_->CellRectInParent(5, 0).isNull());
    }

    // Sizes belong to the grid's cells, so they survive the view being rebuilt.
    void sizesSurviveChangesOfTheFixedCells() {
        // Column 0 is set to 47 while it is fixed, where it is the row header's width. After the
        // fixed cells are removed, it becomes model column 0 with the same width, and grid column
        // 2 becomes model column 2.
        grid_->SetRows(10);
        grid_->SetCols(5);
        grid_->SetColWidth(2, 123);
        grid_->SetColWidth(0, 47);
        grid_->SetRowHeight(4, 39);
        Show();
        QCOMPARE(grid_->verticalHeader()->width(), 47);
        grid_->SetFixedCols(0);
        grid_->SetFixedRows(0);
        QApplication::processEvents();
        QCOMPARE(grid_->ColWidth(2), 123);
        QCOMPARE(grid_->columnWidth(2), 123);
        QCOMPARE(grid_->columnWidth(0), 47);
        QCOMPARE(grid_->rowHeight(4), 39);
        // Shrinking forgets the sizes of the rows and columns it cut.
        grid_->SetCols(2);
        grid_->SetCols(5);
        grid_->SetRows(3);
        grid_->SetRows(10);
        // After a shrink and a regrow, column 2 has the same width as column 3, which was never
        // sized, and row 4 the same height as row 5.
        QCOMPARE(grid_->ColWidth(2), grid_->ColWidth(3));
        QCOMPARE(grid_->RowHeight(4), grid_->RowHeight(5));
    }

    // KeyPressed fires before the grid acts on the key, and a receiver that accepts the event
    // stops the grid from handling it. Each event's key and text are recorded.
    void keyPressedComesFirst() {
        grid_->SetRows(6);
        grid_->SetCols(4);
        Show();
        grid_->setFocus();
        QList<int> seen;
        QStringList texts;
        bool consume = false;
        connect(grid_, &Grid::KeyPressed, this, [&](QKeyEvent *event) {
            seen << event->key();
            texts << event->text();
            if (consume)
                event->accept();
        });
        QTest::keyClick(grid_, Qt::Key_Return);
        QTest::keyClick(grid_, Qt::Key_5);
        QTest::keyClick(grid_, Qt::Key_Down);
        // The grid starts at row 1. Return and 5 do not move it, so the one Down reaches row 2.
        QCOMPARE(grid_->Row(), 2);
        // A receiver that takes the key keeps the grid from moving.
        consume = true;
        QTest::keyClick(grid_, Qt::Key_Down);
        QCOMPARE(grid_->Row(), 2);
        QCOMPARE(seen, (QList<int>{Qt::Key_Return, Qt::Key_5, Qt::Key_Down, Qt::Key_Down}));
        QCOMPARE(texts.at(1), QStringLiteral("5"));
    }

    // The grid used is 30x4 with one fixed row and one fixed column, so body cells run from (1, 1)
    // to (29, 3).
    void arrowKeysMoveTheCurrentCell_data() {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QList<int>>("expected"); // Row, Col, RowSel, ColSel
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("down") << 1 << 1 << int(Qt::Key_Down) << none << QList<int>{2, 1, 2, 1};
        QTest::newRow("right") << 2 << 1 << int(Qt::Key_Right) << none << QList<int>{2, 2, 2, 2};
        QTest::newRow("up stops below the header row")
            << 1 << 2 << int(Qt::Key_Up) << none << QList<int>{1, 2, 1, 2};
        QTest::newRow("left stops beside the header column")
            << 3 << 1 << int(Qt::Key_Left) << none << QList<int>{3, 1, 3, 1};
        QTest::newRow("down stops at the last row")
            << 29 << 3 << int(Qt::Key_Down) << none << QList<int>{29, 3, 29, 3};
        // From fixed column 0, which only code can set, Up moves to row 28 and also moves the
        // column into the body, at column 1.
        QTest::newRow("from a row-number cell set by code")
            << 29 << 0 << int(Qt::Key_Up) << none << QList<int>{28, 1, 28, 1};
        // Shift moves only RowSel, from 2 to 3. The current cell stays at (2, 2).
        QTest::newRow("shift extends the selection")
            << 2 << 2 << int(Qt::Key_Down) << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << QList<int>{2, 2, 3, 2};
        // Home goes to the first non-fixed column, 1. Ctrl+End goes to the last row and column,
        // (29, 3).
        QTest::newRow("home") << 4 << 3 << int(Qt::Key_Home) << none << QList<int>{4, 1, 4, 1};
        QTest::newRow("ctrl+end") << 4 << 1 << int(Qt::Key_End)
                                  << Qt::KeyboardModifiers(Qt::ControlModifier)
                                  << QList<int>{29, 3, 29, 3};
        // A page down from row 27 is cut off at row 29.
        QTest::newRow("page down stops at the last row")
            << 27 << 2 << int(Qt::Key_PageDown) << none << QList<int>{29, 2, 29, 2};
    }

    void arrowKeysMoveTheCurrentCell() {
        QFETCH(int, row);
        QFETCH(int, col);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QList<int>, expected);
        grid_->SetRows(30);
        grid_->SetCols(4);
        Show();
        grid_->setFocus();
        grid_->SetRow(row);
        grid_->SetCol(col);
        QSignalSpy moved(grid_, &Grid::CurrentCellMoved);
        QTest::keyClick(grid_, static_cast<Qt::Key>(key), modifiers);
        QCOMPARE((QList<int>{grid_->Row(), grid_->Col(), grid_->RowSel(), grid_->ColSel()}),
                 expected);
        // CurrentCellMoved fires once only when Row or Col changes. The Shift case and the cases
        // that stop at an edge expect no signal.
        const bool currentMoved = expected[0] != row || expected[1] != col;
        QCOMPARE(moved.count(), currentMoved ? 1 : 0);
    }

    // The bounds are kept loose, so the test does not depend on the default row height or the
    // style, only on a page moving more than a few rows and less than a large number of them.
    void pageDownMovesByAScreen() {
        grid_->SetRows(200);
        grid_->SetCols(3);
        Show();
        grid_->setFocus();
        QTest::keyClick(grid_, Qt::Key_PageDown);
        QVERIFY(grid_->Row() > 5);
        QVERIFY(grid_->Row() < 40);
    }

    // Each change of either scroll bar's value emits Scrolled once.
    void scrollingIsSignalled() {
        grid_->SetRows(300);
        grid_->SetCols(20);
        Show();
        QSignalSpy scrolled(grid_, &Grid::Scrolled);
        grid_->verticalScrollBar()->setValue(50);
        QCOMPARE(scrolled.count(), 1);
        grid_->horizontalScrollBar()->setValue(3);
        QCOMPARE(scrolled.count(), 2);
        // Walking down past the bottom edge scrolls, and the new cell is in view.
        grid_->verticalScrollBar()->setValue(0);
        scrolled.clear();
        grid_->setFocus();
        // Forty presses of Down from row 1 end on row 41.
        for (int i = 0; i < 40; ++i)
            QTest::keyClick(grid_, Qt::Key_Down);
        QVERIFY(scrolled.count() > 0);
        // CellRectIn(grid_, ...) gives the rectangle in the grid's own coordinates, the same ones
        // as the viewport's geometry. Trimming one pixel off the right and bottom allows a
        // one-pixel overlap with the viewport edge.
        const QRect cell = grid_->CellRectIn(grid_, grid_->Row(), grid_->Col());
        QVERIFY(grid_->viewport()->geometry().contains(cell.adjusted(0, 0, -1, -1)));
        // Code setting the current cell does not scroll.
        scrolled.clear();
        grid_->SetRow(299);
        QApplication::processEvents();
        QCOMPARE(scrolled.count(), 0);
        // Unlike SetRow, ShowCell scrolls the row into view and emits Scrolled once.
        grid_->ShowCell(299, 1);
        QCOMPARE(scrolled.count(), 1);
    }

    // What the view shows catches up on the next turn of the event loop, or at once when
    // something needs its layout; held back altogether between BeginUpdate and EndUpdate.
    void viewCatchesUpWithBulkChanges() {
        // ShowCell needs the layout, so the model catches up at once: 101 grid rows become 100
        // model rows without processEvents being run.
        grid_->SetCols(9);
        Show();
        grid_->SetRows(101);
        grid_->ShowCell(100, 1);
        QCOMPARE(grid_->model()->rowCount(), 100);

        // Begin is called twice, so the first EndUpdate only takes one level off, and the view
        // stays at 100 rows even after processEvents.
        grid_->BeginUpdate();
        grid_->BeginUpdate();
        grid_->SetRows(1001);
        FillLabels(*grid_);
        QApplication::processEvents();
        QCOMPARE(grid_->model()->rowCount(), 100);
        grid_->EndUpdate();
        QApplication::processEvents();
        QCOMPARE(grid_->model()->rowCount(), 100);
        // Answers of the grid itself are current all along.
        QCOMPARE(grid_->TextMatrix(1000, 8), Label(1000, 8));
        // No row has been resized, so rows 1 to 999 share RowHeight(1), and the distance is 999
        // times that height.
        QCOMPARE(grid_->RowPos(1000) - grid_->RowPos(1), 999 * grid_->RowHeight(1));
        grid_->EndUpdate();
        // The matching EndUpdate brings the view up to date at once: 1000 model rows, without
        // processEvents.
        QCOMPARE(grid_->model()->rowCount(), 1000);
        // Model index (999, 7) is grid cell (1000, 8), and vertical header section 999 is grid
        // cell (1000, 0).
        QCOMPARE(grid_->model()->index(999, 7).data().toString(), Label(1000, 8));
        QCOMPARE(grid_->model()->headerData(999, Qt::Vertical).toString(), Label(1000, 0));
        // An unmatched EndUpdate does no harm.
        grid_->EndUpdate();
        grid_->SetRows(3);
        QApplication::processEvents();
        QCOMPARE(grid_->model()->rowCount(), 2);
    }

    // Rewriting cells again and again must not let the text store grow without end.
    void cellStoreReusesItsSpace() {
        // GridCells is used on its own here. Each of the 2000 rounds rewrites one column of 100
        // rows with a text 1 to 97 characters long.
        platform::GridCells cells;
        cells.Resize(100, 4);
        QString text;
        for (int round = 0; round < 2000; ++round) {
            text = QString(round % 97 + 1, QChar(u'a' + round % 26));
            for (int r = 0; r < 100; ++r)
                cells.SetText(r, round % 4, text);
        }
        // The last round, 1999, writes column 3 (1999 % 4 = 3) with 1999 % 97 + 1 = 60 characters,
        // each 'a' + 23, which is 'x'.
        QCOMPARE(cells.Text(99, 3), text);
        // Column 2 was last written in round 1998, with 1998 % 97 + 1 = 59 characters, each 'a' +
        // 22, which is 'w'.
        QCOMPARE(cells.Text(0, 2), QString(1998 % 97 + 1, QChar(u'a' + 1998 % 26)));
        // The bound is four times the most text that can be live at once (100 × 4 × 97 = 38,800
        // characters) plus 65,536. Keeping every write would need about 2000 × 100 × 49, close to
        // 9.8 million characters.
        QVERIFY(cells.BufferSize() < 4 * (100 * 4 * 97 + (1 << 16)));
        // Growing the columns keeps every text where it was.
        cells.Resize(100, 6);
        QCOMPARE(cells.Text(99, 3), text);
        QCOMPARE(cells.Text(50, 5), QString());
        // Resizing to zero cells must release the whole buffer, so BufferSize falls to 0.
        cells.Resize(0, 0);
        QCOMPARE(cells.BufferSize(), std::size_t{0});
    }
};

// QTEST_MAIN creates the application object the widgets need and runs every private slot. The moc
// include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGrid)
#include "tst_grid.moc"
