// text_table: a table view over texts that the user types, pastes and copies.
#include "platform/text_table.h"

#include "platform/bridge.h"
#include "platform/table_copy.h"

#include <QApplication>
#include <QClipboard>
#include <QColor>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace platform {
namespace {

// Delete on an editable table view clears the selected cells of the model Attach put on it.
class DeleteKey : public QObject {
public:
    // Parented to the view, so Qt deletes the filter with the view; the model pointer is not
    // owned.
    DeleteKey(QTableView *view, TextModel *model) : QObject(view), view_(view), model_(model) {}

protected:
    // Only a Delete key press on this view is consumed: returning true keeps the view from
    // handling it as well. Every other event passes on with false.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != view_ || event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Delete)
            return false;
        // Clearing goes through setData, the same path as typing. A selected cell on the editable
        // table's trailing empty row therefore stores one empty row, which Rows() leaves out.
        for (const QModelIndex &i : view_->selectionModel()->selectedIndexes())
            model_->setData(i, QString(), Qt::EditRole);
        return true;
    }

private:
    QTableView *view_;
    TextModel *model_;
};

} // namespace

TextModel::TextModel(const QStringList &headers, bool editable, QObject *parent)
    : QAbstractTableModel(parent), headers_(headers), editable_(editable) {}

// A flat table has no children, so a valid parent has no rows. When editable, one row past the
// stored ones is shown for typing a new row: 3 stored rows show as 4.
int TextModel::rowCount(const QModelIndex &parent) const {
    if (parent.isValid())
        return 0;
    return static_cast<int>(rows_.size()) + (editable_ ? 1 : 0);
}

int TextModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

// Rows may be ragged. A column past a row's last cell, a row past the stored ones (the trailing
// typing row) and negative indexes all read as empty.
QString TextModel::Text(int row, int col) const {
    if (row < 0 || row >= static_cast<int>(rows_.size()))
        return {};
    const QStringList &r = rows_[std::size_t(row)];
    return col >= 0 && col < r.size() ? r[col] : QString();
}

// Colours are given only for marked cells; for any other role an empty QVariant lets the view use
// its own defaults.
QVariant TextModel::data(const QModelIndex &index, int role) const {
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return Text(index.row(), index.column());
    if (role == Qt::BackgroundRole && IsMarked(index.row(), index.column()))
        return QColor(255, 205, 205);
    if (role == Qt::ForegroundRole && IsMarked(index.row(), index.column()))
        return QColor(170, 0, 0);
    return {};
}

// One dataChanged over the whole table repaints every cell. SetRows clears the marks, so they must
// be set after the rows they describe.
void TextModel::SetMarks(const std::vector<std::vector<bool>> &marks) {
    marks_ = marks;
    if (!rows_.empty())
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1));
}

// A marks table shorter or narrower than the rows is allowed: cells beyond it are unmarked.
bool TextModel::IsMarked(int row, int col) const {
    if (row < 0 || col < 0 || std::size_t(row) >= marks_.size())
        return false;
    const std::vector<bool> &r = marks_[std::size_t(row)];
    return std::size_t(col) < r.size() && r[std::size_t(col)];
}

// Typing into the trailing row (index.row() equal to the stored count) first stores that row and
// announces it as inserted, so the view shows a fresh empty row below. The row is then padded to
// the column: writing column 4 of a 2-cell row appends 3 empty strings.
bool TextModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    if (role != Qt::EditRole || !index.isValid())
        return false;
    const std::size_t row = std::size_t(index.row());
    if (row >= rows_.size()) {
        beginInsertRows({}, rowCount(), rowCount());
        rows_.resize(row + 1);
        endInsertRows();
    }
    QStringList &r = rows_[row];
    while (r.size() <= index.column())
        r.append(QString());
    r[index.column()] = value.toString();
    emit dataChanged(index, index);
    return true;
}

// With editable, every cell takes edits, the trailing typing row included.
Qt::ItemFlags TextModel::flags(const QModelIndex &index) const {
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (editable_)
        f |= Qt::ItemIsEditable;
    return f;
}

// Columns beyond the headers get an empty title; rows are numbered from 1.
QVariant TextModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section < headers_.size() ? headers_[section] : QString();
    return section + 1;
}

// A reset rather than a header signal, because the column count can change with the headers.
void TextModel::SetHeaders(const QStringList &headers) {
    beginResetModel();
    headers_ = headers;
    endResetModel();
}

// Marks refer to the old rows, so they are dropped with them.
void TextModel::SetRows(const std::vector<std::vector<std::string>> &rows) {
    beginResetModel();
    rows_.clear();
    marks_.clear();
    rows_.reserve(rows.size());
    for (const auto &row : rows) {
        QStringList r;
        for (const std::string &t : row)
            r.append(platform::ToBox(t));
        rows_.push_back(std::move(r));
    }
    endResetModel();
}

// Trailing rows whose cells are all empty (a row with no cells counts) are dropped; empty rows
// between filled ones stay. Each cell is converted back to UTF-8.
std::vector<std::vector<std::string>> TextModel::Rows() const {
    std::vector<std::vector<std::string>> out;
    out.reserve(rows_.size());
    for (const QStringList &r : rows_) {
        std::vector<std::string> row;
        for (const QString &t : r)
            row.push_back(t.toStdString());
        out.push_back(std::move(row));
    }
    while (!out.empty() && std::all_of(out.back().begin(), out.back().end(),
                                       [](const std::string &t) { return t.empty(); }))
        out.pop_back();
    return out;
}

// One model reset covers the whole paste instead of a signal per cell. Cells past the last header
// are dropped, and each cell is trimmed. Example: 3 lines of 4 cells pasted at (5, 2) in a
// 4-column table of 2 rows grow it to 8 rows, and each line fills columns 2 and 3 only.
void TextModel::Paste(int row, int col, const QString &text) {
    const std::vector<QStringList> lines = PastedRows(text);
    if (lines.empty())
        return;
    beginResetModel();
    if (rows_.size() < std::size_t(row) + lines.size())
        rows_.resize(std::size_t(row) + lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        QStringList &r = rows_[std::size_t(row) + i];
        const QStringList &cells = lines[i];
        for (qsizetype j = 0; j < cells.size() && col + j < headers_.size(); ++j) {
            while (r.size() <= col + j)
                r.append(QString());
            r[col + j] = cells[j].trimmed();
        }
    }
    endResetModel();
}

// The model is parented to the view, which owns it. Sizes are in pixels. A read-only table gets no
// edit triggers and only the copy commands.
TextModel *AttachTextTable(QTableView *view, const QStringList &headers, bool editable) {
    auto *model = new TextModel(headers, editable, view);
    view->setModel(model);
    view->verticalHeader()->setDefaultSectionSize(22);
    view->horizontalHeader()->setDefaultSectionSize(112);
    view->horizontalHeader()->setStretchLastSection(true);
    if (!editable)
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    if (editable) {
        view->installEventFilter(new DeleteKey(view, model));
        // The paste starts at the current cell, or at (0, 0) when there is none. The lambda
        // captures view and model, which live exactly as long as the view.
        AddCopyCommands(view, [view, model] {
            const QModelIndex at = view->currentIndex();
            model->Paste(at.isValid() ? at.row() : 0, at.isValid() ? at.column() : 0,
                         QApplication::clipboard()->text());
        });
    } else {
        AddCopyCommands(view);
    }
    return model;
}

} // namespace platform
