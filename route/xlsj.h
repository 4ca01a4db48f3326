// xlsj: the design alignment window. The JD table, chainage equations and profile typed,
// pasted or read from files; curve elements, chainage ⇄ coordinate lists, stake-out tables,
// and sketches of the plan and the profile.
#pragma once

#include "route/alignment.h"

#include <QAbstractTableModel>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QTableView;
class QLabel;

namespace Ui {
class xlsj;
}

namespace xlsj_table {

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

// A model on `view`, with Ctrl+C copying the selected cells as tab-separated lines and, for an
// editable table, Ctrl+V pasting from the current cell and Delete clearing the selected cells.
TextModel *Attach(QTableView *view, const QStringList &headers, bool editable);

} // namespace xlsj_table

class xlsj : public QWidget {
    Q_OBJECT
public:
    explicit xlsj(QWidget *parent = nullptr);
    ~xlsj() override;

private:
    void ReadJd_Click();           // a JD.csv-style file into the JD table
    void ReadProfile_Click();      // a profile.csv-style file into the profile table
    void OpenAlignment_Click();    // an alignment file into the tables
    void SaveAlignment_Click();    // the tables into an alignment file
    void ComputeAlignment_Click(); // curve elements and sketches
    void ReadPoints_Click();
    void ToXY_Click();
    void ToChainage_Click();
    void SaveResults_Click();
    void ComputeStakes_Click();
    void SaveStakes_Click();

    // The alignment from the tables, or nothing after its fault has been shown.
    std::optional<alignment::Alignment> BuildFromTables();
    void DrawSketches(const alignment::Alignment &a);
    void SaveTable(const xlsj_table::TextModel *model, const QString &title,
                   const QString &suggested);

    std::unique_ptr<Ui::xlsj> ui;
    // The alignment last computed, drawn again at the page's size when the sketches are shown.
    std::optional<alignment::Alignment> drawn_;
    xlsj_table::TextModel *jdModel_ = nullptr;
    xlsj_table::TextModel *profileModel_ = nullptr;
    xlsj_table::TextModel *curveModel_ = nullptr;
    xlsj_table::TextModel *pointModel_ = nullptr;
    xlsj_table::TextModel *resultModel_ = nullptr;
    xlsj_table::TextModel *stakeModel_ = nullptr;
};
