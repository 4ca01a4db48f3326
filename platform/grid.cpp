// grid: the table control of the tool windows, a rectangle of text cells addressed by row and
// column from 0 whose first row and column stay in place (header cells) while the rest scrolls.
#include "platform/grid.h"

#include "platform/grid_cells.h"

#include <QAbstractButton>
#include <QAbstractTableModel>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyleOptionHeader>
#include <QStyledItemDelegate>

#include <algorithm>

namespace platform {

// The scrolling cells, as Qt's view sees them: model (m, n) is grid cell
// (m + FixedRows, n + FixedCols); the fixed row and column come out as header data. The grid
// tells the view about new or removed rows and columns only when Publish is called (see
// Grid::SyncNow), so that a fill of many rows costs the view one update.
class GridModel : public QAbstractTableModel {
public:
    // The model is a QObject child of the grid and is deleted with it.
    explicit GridModel(Grid *grid) : QAbstractTableModel(grid), grid_(grid) {}

    int rowCount(const QModelIndex &parent = QModelIndex()) const override {
        // shownRows_ is the size the view was last told, not rows_. The two differ between a
        // change and the next Publish.
        return parent.isValid() ? 0 : shownRows_;
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : shownCols_;
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override {
        // Cells are enabled but neither selectable nor editable in Qt's sense. The grid keeps its
        // own selection, and the window edits over the cell.
        return index.isValid() ? Qt::ItemIsEnabled : Qt::NoItemFlags;
    }

    QVariant data(const QModelIndex &index, int role) const override {
        if (!index.isValid())
            return QVariant();
        // Model indices are shifted past the fixed row and column. For example, with one of each,
        // model (0, 0) is grid cell (1, 1).
        const int row = index.row() + grid_->fixedRows_;
        const int col = index.column() + grid_->fixedCols_;
        switch (role) {
        case Qt::DisplayRole:
            return cells_.Text(row, col);
        case Qt::BackgroundRole:
            // The highlight replaces any colour of the cell's own. The text switches to the
            // palette's highlighted text colour so that it stays readable.
            if (IsHighlighted(row, col))
                return grid_->backColorSel_;
            return Color(row, col);
        case Qt::ForegroundRole:
            if (IsHighlighted(row, col))
                return grid_->palette().color(QPalette::HighlightedText);
            return QVariant();
        default:
            return QVariant();
        }
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        // The horizontal header shows row 0 of each scrolling column, and the vertical header
        // shows column 0 of each scrolling row. A header without a fixed row or column has no
        // data, and ApplyHeaders hides it.
        int row = 0;
        int col = 0;
        if (orientation == Qt::Horizontal) {
            if (grid_->fixedRows_ == 0)
                return QVariant();
            col = section + grid_->fixedCols_;
        } else {
            if (grid_->fixedCols_ == 0)
                return QVariant();
            row = section + grid_->fixedRows_;
        }
        switch (role) {
        case Qt::DisplayRole:
            return cells_.Text(row, col);
        case Qt::BackgroundRole:
            return Color(row, col);
        default:
            return QVariant();
        }
    }

    // A selected cell is drawn in the selection colour, except the current cell, which stays
    // as it is so that the user sees where typing would go.
    bool IsHighlighted(int row, int col) const {
        const Grid &g = *grid_;
        if (row == g.row_ && col == g.col_)
            return false;
        // The rectangle spans from the current cell to (rowSel_, colSel_) in either direction. For
        // example, current (5, 2) with selection end (3, 4) highlights rows 3 to 5 and columns 2
        // to 4, all except (5, 2).
        return row >= std::min(g.row_, g.rowSel_) && row <= std::max(g.row_, g.rowSel_) &&
               col >= std::min(g.col_, g.colSel_) && col <= std::max(g.col_, g.colSel_);
    }

    static quint64 Key(int row, int col) {
        // The row goes in the high 32 bits and the column in the low 32. Casting the column
        // through quint32 first keeps a negative value from filling the high bits.
        return (static_cast<quint64>(static_cast<quint32>(row)) << 32) | static_cast<quint32>(col);
    }
    QVariant Color(int row, int col) const {
        // An invalid QVariant means the cell has no colour of its own, so the view falls back to
        // its normal background.
        if (colors_.isEmpty())
            return QVariant();
        const auto found = colors_.constFind(Key(row, col));
        return found == colors_.constEnd() ? QVariant() : QVariant(*found);
    }
    void DropColorsOutside(int rows, int cols) {
        // Called after a shrink, so that colours of removed cells do not come back when the grid
        // grows again.
        for (auto it = colors_.begin(); it != colors_.end();) {
            const int row = static_cast<int>(it.key() >> 32);
            const int col = static_cast<int>(it.key() & 0xffffffffu);
            if (row >= rows || col >= cols)
                it = colors_.erase(it);
            else
                ++it;
        }
    }

    // Brings the view's idea of the model's size up to the grid's. A change of the fixed
    // row or column moves every cell, which only a reset can tell the view.
    void Publish() {
        // The fixed row and column are headers, not model cells, so they are left out of these
        // counts.
        const int rows = grid_->rows_ - grid_->fixedRows_;
        const int cols = grid_->cols_ - grid_->fixedCols_;
        if (needReset_) {
            beginResetModel();
            shownRows_ = rows;
            shownCols_ = cols;
            needReset_ = false;
            endResetModel();
            return;
        }
        // Without a reset, rows and columns change only at the end, so one insert or remove notice
        // per direction brings the view up to date.
        if (rows > shownRows_) {
            beginInsertRows(QModelIndex(), shownRows_, rows - 1);
            shownRows_ = rows;
            endInsertRows();
        } else if (rows < shownRows_) {
            beginRemoveRows(QModelIndex(), rows, shownRows_ - 1);
            shownRows_ = rows;
            endRemoveRows();
        }
        if (cols > shownCols_) {
            beginInsertColumns(QModelIndex(), shownCols_, cols - 1);
            shownCols_ = cols;
            endInsertColumns();
        } else if (cols < shownCols_) {
            beginRemoveColumns(QModelIndex(), cols, shownCols_ - 1);
            shownCols_ = cols;
            endRemoveColumns();
        }
    }

    // Back pointer to the owning grid, whose size, fixed counts and selection the model reads.
    Grid *grid_;
    // The texts of every cell, fixed ones included, indexed by grid row and column.
    GridCells cells_;
    // Only cells with a colour of their own appear here, keyed by Key(row, col).
    QHash<quint64, QColor> colors_;
    int shownRows_ = 0;
    int shownCols_ = 0;
    // Set when a fixed count changes and cleared by the next Publish.
    bool needReset_ = false;
};

namespace {

// Draws a light frame round the grid's current cell; Qt's own focus frame follows Qt's current
// index, which the grid does not use, and most styles draw it only after keyboard focus moves.
class GridDelegate : public QStyledItemDelegate {
public:
    GridDelegate(const Grid *grid, QObject *parent) : QStyledItemDelegate(parent), grid_(grid) {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override {
        QStyleOptionViewItem plain = option;
        // Clearing the focus state keeps Qt's own focus frame from showing. The dotted frame below
        // marks the grid's current cell instead.
        plain.state &= ~QStyle::State_HasFocus;
        QStyledItemDelegate::paint(painter, plain, index);
        if (index.row() + grid_->FixedRows() == grid_->Row() &&
            index.column() + grid_->FixedCols() == grid_->Col()) {
            painter->save();
            painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
            // The -1 adjustment keeps the 1 px frame inside the cell's rectangle.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
            painter->restore();
        }
    }

private:
    const Grid *grid_;
};

} // namespace

Grid::Grid(QWidget *parent) : QTableView(parent), model_(new GridModel(this)) {
    const QFontMetrics metrics = fontMetrics();
    // The row height is the font height plus 8 px. A column is at least 64 px wide, or ten average
    // characters if that is wider.
    defaultRowHeight_ = metrics.height() + 8;
    defaultColWidth_ = std::max(64, metrics.averageCharWidth() * 10);
    // Widths are kept for every column, the fixed one included. Row heights are kept only where
    // they differ from the default.
    colWidths_.assign(static_cast<std::size_t>(cols_), defaultColWidth_);
    model_->cells_.Resize(rows_, cols_);
    backColorSel_ = palette().color(QPalette::Highlight);

    setModel(model_);
    setItemDelegate(new GridDelegate(this, this));
    // Qt's selection and editing are switched off. The grid tracks its own selection in row_,
    // col_, rowSel_ and colSel_.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    // The grid scrolls only where the user or ShowCell asks, never because Qt's cursor moved.
    setAutoScroll(false);
    setWordWrap(false);
    setTextElideMode(Qt::ElideNone);
    setDragEnabled(false);

    // Fixed sizes throughout, so the view never asks the model how big 100,000 rows would like
    // to be.
    for (QHeaderView *header : {horizontalHeader(), verticalHeader()}) {
        header->setMinimumSectionSize(0);
        header->setSectionResizeMode(QHeaderView::Fixed);
        header->setSectionsClickable(false);
        header->setHighlightSections(false);
        header->setStretchLastSection(false);
        // With mouse tracking on, MouseRow and MouseCol follow the pointer with no button pressed.
        // The event filter routes header events into the same Press, Drag and Release path as the
        // cells.
        header->viewport()->setMouseTracking(true);
        header->viewport()->installEventFilter(this);
    }
    horizontalHeader()->setDefaultSectionSize(defaultColWidth_);
    verticalHeader()->setDefaultSectionSize(defaultRowHeight_);
    viewport()->setMouseTracking(true);

    // Qt's corner button would select everything; here it is cell (0, 0).
    for (QAbstractButton *button : findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly)) {
        // Each direct child button is taken as the corner. eventFilter handles its painting and
        // clicks.
        corner_ = button;
        corner_->installEventFilter(this);
        corner_->setMouseTracking(true);
    }

    // The frame is set first, so the BorderWidth offsets hold from the first layout.
    SetAppearance(1);
    // The view learns the initial size at once rather than through a queued sync.
    model_->Publish();
    ApplyHeaders();
    ApplySizes();
}

Grid::~Grid() = default;

int Grid::Rows() const { return rows_; }
int Grid::Cols() const { return cols_; }
int Grid::FixedRows() const { return fixedRows_; }
int Grid::FixedCols() const { return fixedCols_; }

void Grid::SetRows(int rows) {
    // The grid never has fewer rows than fixed rows.
    rows = std::max(rows, fixedRows_);
    if (rows == rows_)
        return;
    const bool shrinking = rows < rows_;
    rows_ = rows;
    model_->cells_.Resize(rows_, cols_);
    if (shrinking)
        model_->DropColorsOutside(rows_, cols_);
    // Heights set on removed rows are forgotten, so a row that grows back has the default height.
    rowHeights_.erase(rowHeights_.lower_bound(rows_), rowHeights_.end());
    // The current cell and the selection end are pulled into range. For example, rows shrinking
    // from 10 to 4 move row_ 7 to 3; with no rows at all, both become 0.
    const int last = std::max(rows_ - 1, 0);
    row_ = std::min(row_, last);
    rowSel_ = std::min(rowSel_, last);
    ScheduleSync();
}

void Grid::SetCols(int cols) {
    cols = std::max(cols, fixedCols_);
    if (cols == cols_)
        return;
    const bool shrinking = cols < cols_;
    cols_ = cols;
    model_->cells_.Resize(rows_, cols_);
    if (shrinking)
        model_->DropColorsOutside(rows_, cols_);
    // New columns get the default width, and removed columns lose theirs.
    colWidths_.resize(static_cast<std::size_t>(cols_), defaultColWidth_);
    const int last = std::max(cols_ - 1, 0);
    col_ = std::min(col_, last);
    colSel_ = std::min(colSel_, last);
    ScheduleSync();
}

void Grid::SetFixedRows(int fixedRows) {
    // Only 0 or 1 fixed row is supported, and other values are clamped into that range.
    fixedRows = std::clamp(fixedRows, 0, 1);
    if (fixedRows == fixedRows_)
        return;
    if (rows_ < fixedRows)
        SetRows(fixedRows);
    fixedRows_ = fixedRows;
    // A change of the fixed count shifts every model index, so the next Publish resets the model
    // instead of inserting.
    model_->needReset_ = true;
    ScheduleSync();
}

void Grid::SetFixedCols(int fixedCols) {
    fixedCols = std::clamp(fixedCols, 0, 1);
    if (fixedCols == fixedCols_)
        return;
    if (cols_ < fixedCols)
        SetCols(fixedCols);
    fixedCols_ = fixedCols;
    model_->needReset_ = true;
    ScheduleSync();
}

int Grid::Row() const { return row_; }
int Grid::Col() const { return col_; }
int Grid::RowSel() const { return rowSel_; }
int Grid::ColSel() const { return colSel_; }

void Grid::SetRow(int row) {
    if (!IsValidRow(row))
        return;
    row_ = row;
    // Moving the current cell collapses the selection onto it, so a selection end must be set
    // after SetRow or SetCol.
    rowSel_ = row;
    colSel_ = col_;
    ScheduleSync();
}

void Grid::SetCol(int col) {
    if (!IsValidCol(col))
        return;
    col_ = col;
    colSel_ = col;
    rowSel_ = row_;
    ScheduleSync();
}

void Grid::SetRowSel(int row) {
    if (!IsValidRow(row))
        return;
    // Only the selection end moves. Calling SetRow or SetCol afterwards would collapse it again.
    rowSel_ = row;
    ScheduleSync();
}

void Grid::SetColSel(int col) {
    if (!IsValidCol(col))
        return;
    colSel_ = col;
    ScheduleSync();
}

QString Grid::Text() const { return TextMatrix(row_, col_); }

void Grid::SetText(const QString &text) { SetTextMatrix(row_, col_, text); }

QString Grid::TextMatrix(int row, int col) const { return model_->cells_.Text(row, col); }

void Grid::SetTextMatrix(int row, int col, const QString &text) {
    if (model_->cells_.SetText(row, col, text))
        ScheduleSync();
}

// Updates can nest. While the depth is above zero, SyncNow does nothing, and the outermost
// EndUpdate syncs at once.
void Grid::BeginUpdate() { ++updateDepth_; }

void Grid::EndUpdate() {
    // An EndUpdate without a matching BeginUpdate is ignored.
    if (updateDepth_ == 0 || --updateDepth_ > 0)
        return;
    syncPending_ = true;
    SyncNow();
}

void Grid::ScheduleSync() {
    // Any number of changes within one event-loop turn share one queued SyncNow. syncPending_
    // stays set until that sync runs.
    if (syncPending_)
        return;
    syncPending_ = true;
    QMetaObject::invokeMethod(this, &Grid::SyncNow, Qt::QueuedConnection);
}

void Grid::SyncNow() {
    // A queued sync that arrives during an update leaves syncPending_ set, and the outermost
    // EndUpdate then does the work.
    if (!syncPending_ || updateDepth_ > 0)
        return;
    syncPending_ = false;
    // The model size is published first, so that ApplySizes finds the sections the view now has.
    model_->Publish();
    ApplySizes();
    ApplyHeaders();
    // Nothing is cached by the view, so redrawing is all a changed text or selection needs.
    viewport()->update();
    horizontalHeader()->viewport()->update();
    verticalHeader()->viewport()->update();
}

QColor Grid::CellBackColor() const {
    const QVariant color = model_->Color(row_, col_);
    if (color.isValid())
        return color.value<QColor>();
    // Without a colour of its own, a cell reports the palette colour it is drawn in: Button for
    // fixed cells, Base for the rest.
    const bool fixed = row_ < fixedRows_ || col_ < fixedCols_;
    return palette().color(fixed ? QPalette::Button : QPalette::Base);
}

void Grid::SetCellBackColor(const QColor &color) {
    if (!IsValidRow(row_) || !IsValidCol(col_))
        return;
    int top = row_, bottom = row_, left = col_, right = col_;
    // Fill style 1 colours the whole selection rectangle. Style 0 colours only the current cell.
    if (fillStyle_ == 1) {
        top = std::min(row_, rowSel_);
        bottom = std::max(row_, rowSel_);
        left = std::min(col_, colSel_);
        right = std::max(col_, colSel_);
    }
    const QColor base = palette().color(QPalette::Base);
    const QColor button = palette().color(QPalette::Button);
    for (int r = top; r <= bottom; ++r)
        for (int c = left; c <= right; ++c) {
            const bool fixed = r < fixedRows_ || c < fixedCols_;
            // An invalid colour, or the colour the cell would have anyway, removes its entry, so
            // colors_ holds only real overrides.
            if (!color.isValid() || color == (fixed ? button : base))
                model_->colors_.remove(GridModel::Key(r, c));
            else
                model_->colors_.insert(GridModel::Key(r, c), color);
        }
    ScheduleSync();
}

int Grid::FillStyle() const { return fillStyle_; }
// Any value other than 1 becomes 0.
void Grid::SetFillStyle(int fillStyle) { fillStyle_ = fillStyle == 1 ? 1 : 0; }

QColor Grid::BackColorSel() const { return backColorSel_; }

void Grid::SetBackColorSel(const QColor &color) {
    backColorSel_ = color;
    ScheduleSync();
}

int Grid::MouseRow() const { return mouseRow_; }
int Grid::MouseCol() const { return mouseCol_; }

int Grid::CellLeft() const { return ColPos(col_); }
int Grid::CellTop() const { return RowPos(row_); }
int Grid::CellWidth() const { return ColWidth(col_); }
int Grid::CellHeight() const { return RowHeight(row_); }

int Grid::ColWidth(int col) const {
    return IsValidCol(col) ? colWidths_[static_cast<std::size_t>(col)] : 0;
}

void Grid::SetColWidth(int col, int width) {
    if (!IsValidCol(col) || width < 0)
        return;
    colWidths_[static_cast<std::size_t>(col)] = width;
    ScheduleSync();
}

int Grid::RowHeight(int row) const {
    if (!IsValidRow(row))
        return 0;
    const auto found = rowHeights_.find(row);
    return found == rowHeights_.end() ? defaultRowHeight_ : found->second;
}

void Grid::SetRowHeight(int row, int height) {
    if (!IsValidRow(row) || height < 0)
        return;
    // Setting a row to the default height removes its entry, so the map keeps only overrides.
    if (height == defaultRowHeight_)
        rowHeights_.erase(row);
    else
        rowHeights_[row] = height;
    ScheduleSync();
}

// If row 0 has no height (there is no row, or its height was set to 0), the default height is
// used.
int Grid::FixedRowHeight() const { return RowHeight(0) > 0 ? RowHeight(0) : defaultRowHeight_; }
int Grid::FixedColWidth() const { return cols_ > 0 ? colWidths_[0] : defaultColWidth_; }

// Positions come from the grid's own sizes rather than from the view, which may not have
// caught up with the latest rows yet; once it has, both agree.
int Grid::ColPos(int col) const {
    // Invalid and fixed columns give 0, which is the left edge. For example, with a 60 px fixed
    // column and scrolling columns of 80 px, column 3 starts at 60 + 80 + 80 = 220, less the
    // horizontal scroll offset.
    if (!IsValidCol(col) || col < fixedCols_)
        return 0;
    int pos = fixedCols_ ? FixedColWidth() : 0;
    for (int c = fixedCols_; c < col; ++c)
        pos += colWidths_[static_cast<std::size_t>(c)];
    return pos - horizontalHeader()->offset();
}

int Grid::RowPos(int row) const {
    if (!IsValidRow(row) || row < fixedRows_)
        return 0;
    // The position is the row count times the default height, plus the difference for each
    // overridden row before it, so the cost grows with the overrides, not the rows. For example,
    // with one fixed row, a 20 px default and row 3 at 30 px, row 5 is at 4*20 + 10 + 20 = 110.
    // The sum is a long long so that many rows cannot overflow.
    long long pos = static_cast<long long>(row - fixedRows_) * defaultRowHeight_;
    for (const auto &[r, height] : rowHeights_) {
        if (r >= row)
            break;
        if (r >= fixedRows_)
            pos += height - defaultRowHeight_;
    }
    pos += fixedRows_ ? FixedRowHeight() : 0;
    return static_cast<int>(pos - verticalHeader()->offset());
}

int Grid::Appearance() const { return appearance_; }

void Grid::SetAppearance(int appearance) {
    appearance_ = appearance == 1 ? 1 : 0;
    // The offsets of cells are measured inside the border, so the border must be exactly
    // BorderWidth() pixels whatever the style would draw.
    if (appearance_ == 1) {
        // The line width is set explicitly so that the frame matches the BorderWidth offsets used
        // by CellRectInParent and CellAt.
        setFrameStyle(QFrame::Panel | QFrame::Sunken);
        setLineWidth(BorderWidth());
    } else {
        setFrameStyle(QFrame::NoFrame);
    }
}

bool Grid::AllowColumnSelect() const { return allowColumnSelect_; }
void Grid::SetAllowColumnSelect(bool allow) { allowColumnSelect_ = allow; }

QRect Grid::CellRectInParent(int row, int col, int shrink) const {
    if (!IsValidRow(row) || !IsValidCol(col))
        return QRect();
    // The rectangle is in the parent's coordinates: the grid's position, plus the border, plus the
    // cell's offset. Width and height are reduced by shrink but never go below 0.
    return QRect(x() + BorderWidth() + ColPos(col), y() + BorderWidth() + RowPos(row),
                 std::max(ColWidth(col) - shrink, 0), std::max(RowHeight(row) - shrink, 0));
}

QRect Grid::CellRectIn(const QWidget *target, int row, int col, int shrink) const {
    QRect rect = CellRectInParent(row, col, shrink);
    // An invalid cell gives a null rectangle, and a target that is the grid's own parent needs no
    // mapping.
    if (rect.isNull() || !target || target == parentWidget())
        return rect;
    const QPoint inGrid = rect.topLeft() - pos();
    // Any other target is reached through global coordinates, starting from the grid's own
    // coordinates.
    rect.moveTopLeft(target->mapFromGlobal(mapToGlobal(inGrid)));
    return rect;
}

void Grid::ShowCell(int row, int col) {
    // Syncing first lets the view know the latest rows before scrollTo.
    SyncNow();
    if (!IsValidRow(row) || !IsValidCol(col) || model_->shownRows_ == 0 || model_->shownCols_ == 0)
        return;
    // The corner cell is fixed both ways, so there is nothing to scroll to.
    if (row < fixedRows_ && col < fixedCols_)
        return;
    // A fixed coordinate leaves that direction where it is.
    const int m = row < fixedRows_ ? std::max(rowAt(0), 0) : row - fixedRows_;
    const int n = col < fixedCols_ ? std::max(columnAt(0), 0) : col - fixedCols_;
    if (m < model_->shownRows_ && n < model_->shownCols_)
        scrollTo(model_->index(m, n));
}

void Grid::CellAt(const QPoint &pointInGrid, int *row, int *col) const {
    const int x = pointInGrid.x() - BorderWidth();
    const int y = pointInGrid.y() - BorderWidth();
    *row = -1;
    *col = -1;
    const int top = fixedRows_ ? FixedRowHeight() : 0;
    const int left = fixedCols_ ? FixedColWidth() : 0;
    // The fixed row's band maps to row 0. Below it, rowAt reads the scrolled rows, and past the
    // viewport the result stays -1.
    if (y >= 0 && y < top) {
        *row = 0;
    } else if (y >= top && y - top < viewport()->height()) {
        const int m = rowAt(y - top);
        *row = m < 0 ? -1 : m + fixedRows_;
    }
    if (x >= 0 && x < left) {
        *col = 0;
    } else if (x >= left && x - left < viewport()->width()) {
        const int n = columnAt(x - left);
        *col = n < 0 ? -1 : n + fixedCols_;
    }
    // Half a cell (a row without a column, beyond the last column) is no cell.
    if (!IsValidRow(*row) || !IsValidCol(*col)) {
        *row = -1;
        *col = -1;
    }
}

void Grid::TrackMouse(const QPoint &pointInGrid) {
    // Syncing first makes rowAt and columnAt work on the current model.
    SyncNow();
    CellAt(pointInGrid, &mouseRow_, &mouseCol_);
}

void Grid::Press(const QPoint &pointInGrid, QMouseEvent *event) {
    TrackMouse(pointInGrid);
    // Any button takes the focus, but only the left button selects.
    setFocus(Qt::MouseFocusReason);
    if (event->button() != Qt::LeftButton)
        return;
    pressArea_ = PressArea::Other;
    const int row = mouseRow_;
    const int col = mouseCol_;
    if (row < 0 || col < 0)
        return;
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    // A press on the cells selects that cell, or with Shift extends the selection from the current
    // cell. A press on the fixed row, when column selection is allowed, selects the whole column
    // from the first to the last scrolling row. With Shift, that column selection starts from the
    // current column. Presses elsewhere leave pressArea_ as Other, so no drag follows.
    if (row >= fixedRows_ && col >= fixedCols_) {
        pressArea_ = PressArea::Cells;
        if (extend)
            SelectByUser(row_, col_, row, col);
        else
            SelectByUser(row, col, row, col);
    } else if (row < fixedRows_ && col >= fixedCols_ && allowColumnSelect_ && rows_ > fixedRows_) {
        pressArea_ = PressArea::ColumnHeader;
        SelectByUser(fixedRows_, extend ? std::max(col_, fixedCols_) : col, rows_ - 1, col);
    }
}

void Grid::Drag(const QPoint &pointInGrid) {
    if (model_->shownRows_ == 0 || model_->shownCols_ == 0)
        return;
    // Past an edge of the scrolling area the selection reaches one cell beyond the last
    // visible one, and showing that cell scrolls the grid along.
    const QPoint p = pointInGrid - viewport()->mapTo(this, QPoint(0, 0));
    // Before the start, this gives the cell before the first visible one, and past the end, the
    // cell after the last visible one. Below the last row it gives the last row. For example, a
    // pointer above the viewport with row 10 at the top gives 9, and ShowCell then scrolls up one
    // row.
    const auto along = [](int pos, int extent, int count, auto at) {
        if (pos < 0)
            return at(0) - 1;
        if (pos >= extent) {
            const int last = at(extent - 1);
            return last < 0 ? count - 1 : last + 1;
        }
        const int under = at(pos);
        return under < 0 ? count - 1 : under; // past the last row or column
    };
    const int m = std::clamp(
        along(p.y(), viewport()->height(), model_->shownRows_, [this](int y) { return rowAt(y); }),
        0, model_->shownRows_ - 1);
    const int n = std::clamp(along(p.x(), viewport()->width(), model_->shownCols_,
                                   [this](int x) { return columnAt(x); }),
                             0, model_->shownCols_ - 1);
    // A drag on the column header keeps rowSel_ on the last row and moves only the column.
    // ShowCell(0, …) then scrolls only horizontally.
    if (pressArea_ == PressArea::Cells) {
        SelectByUser(row_, col_, m + fixedRows_, n + fixedCols_);
        ShowCell(m + fixedRows_, n + fixedCols_);
    } else {
        SelectByUser(row_, col_, rowSel_, n + fixedCols_);
        ShowCell(0, n + fixedCols_);
    }
}

void Grid::Release(const QPoint &pointInGrid, QMouseEvent *event) {
    TrackMouse(pointInGrid);
    if (event->button() == Qt::LeftButton)
        pressArea_ = PressArea::Other;
    // Emitted for every button, after the mouse cell has been updated.
    emit MouseReleased(event->button(), event->modifiers());
}

void Grid::SelectByUser(int row, int col, int rowSel, int colSel) {
    const bool moved = row != row_ || col != col_;
    // If nothing changes, there is no sync and no signal.
    if (!moved && rowSel == rowSel_ && colSel == colSel_)
        return;
    row_ = row;
    col_ = col;
    rowSel_ = rowSel;
    colSel_ = colSel;
    ScheduleSync();
    // A change of only the selection end, as in a drag or a Shift move, does not emit this signal.
    if (moved)
        emit CurrentCellMoved(row_, col_);
}

void Grid::mousePressEvent(QMouseEvent *event) {
    // Viewport coordinates are mapped into the grid's own coordinates, the same space the header
    // and corner events use.
    Press(viewport()->mapTo(this, event->position().toPoint()), event);
}

void Grid::mouseDoubleClickEvent(QMouseEvent *event) {
    // A double click is handled as a second press.
    Press(viewport()->mapTo(this, event->position().toPoint()), event);
}

void Grid::mouseMoveEvent(QMouseEvent *event) {
    const QPoint p = viewport()->mapTo(this, event->position().toPoint());
    TrackMouse(p);
    if ((event->buttons() & Qt::LeftButton) && pressArea_ != PressArea::Other)
        Drag(p);
}

void Grid::mouseReleaseEvent(QMouseEvent *event) {
    Release(viewport()->mapTo(this, event->position().toPoint()), event);
}

bool Grid::eventFilter(QObject *watched, QEvent *event) {
    QWidget *widget = qobject_cast<QWidget *>(watched);
    // Only the corner and the two header viewports are handled here. Their mouse events return
    // true, so QHeaderView's own handling never sees them.
    const bool ours = widget && (widget == corner_ || widget == horizontalHeader()->viewport() ||
                                 widget == verticalHeader()->viewport());
    if (!ours)
        return QTableView::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint:
        // Header viewports paint normally, and only the corner's painting is replaced.
        if (widget != corner_)
            break;
        PaintCorner(widget);
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        Press(widget->mapTo(this, mouse->position().toPoint()), mouse);
        return true;
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint p = widget->mapTo(this, mouse->position().toPoint());
        TrackMouse(p);
        if ((mouse->buttons() & Qt::LeftButton) && pressArea_ != PressArea::Other)
            Drag(p);
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        Release(widget->mapTo(this, mouse->position().toPoint()), mouse);
        return true;
    }
    default:
        break;
    }
    return QTableView::eventFilter(watched, event);
}

void Grid::PaintCorner(QWidget *corner) {
    QStyleOptionHeader option;
    // The corner is drawn as a single header section holding cell (0, 0)'s text and any colour of
    // its own.
    option.initFrom(corner);
    option.state = QStyle::State_Enabled | QStyle::State_Raised;
    if (corner->isActiveWindow())
        option.state |= QStyle::State_Active;
    option.rect = corner->rect();
    option.position = QStyleOptionHeader::OnlyOneSection;
    option.text = TextMatrix(0, 0);
    option.textAlignment = Qt::AlignCenter;
    const QVariant color = model_->Color(0, 0);
    if (color.isValid())
        option.palette.setColor(QPalette::Button, color.value<QColor>());
    QPainter painter(corner);
    corner->style()->drawControl(QStyle::CE_Header, &option, &painter, corner);
}

void Grid::keyPressEvent(QKeyEvent *event) {
    // The event starts out ignored. A slot on KeyPressed can accept it to take the key. Only keys
    // left unaccepted move the cell or reach QTableView.
    event->ignore();
    emit KeyPressed(event);
    if (event->isAccepted())
        return;
    if (MoveByKey(event)) {
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

bool Grid::MoveByKey(const QKeyEvent *event) {
    const int key = event->key();
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        break;
    default:
        return false;
    }
    // The keyboard moves among the scrolling cells only; a current cell that code put on a
    // fixed cell steps from the nearest scrolling one.
    if (rows_ <= fixedRows_ || cols_ <= fixedCols_)
        return true;
    SyncNow();
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool toCorner = event->modifiers() & Qt::ControlModifier;
    // With Shift, the move starts from the selection end; otherwise it starts from the current
    // cell. Either way it is clamped into the scrolling area.
    int row = std::clamp(extend ? rowSel_ : row_, fixedRows_, rows_ - 1);
    int col = std::clamp(extend ? colSel_ : col_, fixedCols_, cols_ - 1);
    const int top = rowAt(0);
    const int bottom = rowAt(viewport()->height() - 1);
    // A page is the span of visible rows. For example, rows 0 to 20 in view give 20. When the
    // viewport bottom lies below the last row, that last row's index is used instead.
    const int page = std::max(1, (bottom < 0 ? model_->shownRows_ - 1 : bottom) - top);
    switch (key) {
    case Qt::Key_Up:
        --row;
        break;
    case Qt::Key_Down:
        ++row;
        break;
    case Qt::Key_Left:
        --col;
        break;
    case Qt::Key_Right:
        ++col;
        break;
    case Qt::Key_PageUp:
        row -= page;
        break;
    case Qt::Key_PageDown:
        row += page;
        break;
    // Home goes to the first scrolling column, and Ctrl+Home also goes to the first scrolling row.
    // End works the same way towards the last.
    case Qt::Key_Home:
        col = fixedCols_;
        if (toCorner)
            row = fixedRows_;
        break;
    case Qt::Key_End:
        col = cols_ - 1;
        if (toCorner)
            row = rows_ - 1;
        break;
    default:
        break;
    }
    row = std::clamp(row, fixedRows_, rows_ - 1);
    col = std::clamp(col, fixedCols_, cols_ - 1);
    if (extend)
        SelectByUser(row_, col_, row, col);
    else
        SelectByUser(row, col, row, col);
    ShowCell(row, col);
    return true;
}

void Grid::keyboardSearch(const QString &) {
    // Typing on a cell belongs to the window's editor, not to a jump to matching text.
}

void Grid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    // Emitted after every scroll, once the offsets used by ColPos and RowPos have changed.
    emit Scrolled();
}

void Grid::changeEvent(QEvent *event) {
    QTableView::changeEvent(event);
    if (event->type() != QEvent::FontChange)
        return;
    // Rows follow the font as they would in a form; Qt resets every row to the new default.
    const int height = fontMetrics().height() + 8;
    if (height == defaultRowHeight_)
        return;
    defaultRowHeight_ = height;
    verticalHeader()->setDefaultSectionSize(height);
    // ApplySizes puts back the overridden row heights after Qt has reset every row.
    ApplySizes();
    ApplyHeaders();
}

void Grid::ApplyHeaders() {
    // A header is shown only while there is a fixed row or column, sized to that fixed cell.
    horizontalHeader()->setVisible(fixedRows_ == 1);
    verticalHeader()->setVisible(fixedCols_ == 1);
    horizontalHeader()->setFixedHeight(FixedRowHeight());
    verticalHeader()->setFixedWidth(FixedColWidth());
    if (corner_)
        corner_->update();
}

void Grid::ApplySizes() {
    QHeaderView *columns = horizontalHeader();
    // Only the sections the view knows about are sized, and a section is resized only when its
    // size differs. Rows at the default height rely on the header's default section size.
    for (int c = fixedCols_; c < cols_ && c - fixedCols_ < model_->shownCols_; ++c)
        if (columns->sectionSize(c - fixedCols_) != colWidths_[static_cast<std::size_t>(c)])
            columns->resizeSection(c - fixedCols_, colWidths_[static_cast<std::size_t>(c)]);
    QHeaderView *rows = verticalHeader();
    for (const auto &[row, height] : rowHeights_)
        if (row >= fixedRows_ && row - fixedRows_ < model_->shownRows_)
            rows->resizeSection(row - fixedRows_, height);
}

} // namespace platform
