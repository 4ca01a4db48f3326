// text_table: a table view over texts that the user types, pastes from a spreadsheet and copies
// back out, for the entry and result tables of the windows built on Qt's model/view.
#pragma once

#include <QAbstractTableModel>
#include <QStringList>

#include <string>
#include <vector>

class QTableView;

namespace platform {

// The texts of a table view: a row of strings per row, edited in place when `editable` (with
// one empty row at the end to type a new row into). Stores text only, so 100,000 rows cost no
// more than their strings.
class TextModel : public QAbstractTableModel {
public:
    TextModel(const QStringList &headers, bool editable, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void SetHeaders(const QStringList &headers);
    // Replaces every row (UTF-8 texts).
    void SetRows(const std::vector<std::vector<std::string>> &rows);
    // The rows as UTF-8 texts, trailing empty rows left out.
    std::vector<std::vector<std::string>> Rows() const;
    // Tab-separated lines (a spreadsheet's clipboard) from cell (row, col) on, the table
    // growing to take every line.
    void Paste(int row, int col, const QString &text);
    QString Text(int row, int col) const;
    // Cells drawn as exceeding a tolerance (red on pink); rows and columns as SetRows gave them.
    void SetMarks(const std::vector<std::vector<bool>> &marks);
    bool IsMarked(int row, int col) const;

private:
    QStringList headers_;
    std::vector<QStringList> rows_;
    std::vector<std::vector<bool>> marks_;
    bool editable_;
};

// A model on `view`, with Ctrl+C and the right-click menu copying the selected cells as
// tab-separated lines (platform/table_copy.h) and, for an editable table, Ctrl+V and the menu
// pasting from the current cell and Delete clearing the selected cells.
TextModel *AttachTextTable(QTableView *view, const QStringList &headers, bool editable);

} // namespace platform
