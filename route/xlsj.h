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

namespace platform {
struct PrintableReport;
}

namespace Ui {
class xlsj;
}
namespace platform {
class TextModel;
}

class xlsj : public QWidget {
    Q_OBJECT
public:
    explicit xlsj(QWidget *parent = nullptr);
    ~xlsj() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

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
    // The plan (with the stakes of the stake table when given) and the profile.
    void DrawSketches(const alignment::Alignment &a,
                      const std::vector<std::vector<std::string>> *stakes = nullptr);
    void SaveTable(const platform::TextModel *model, const QString &title,
                   const QString &suggested);

    std::unique_ptr<Ui::xlsj> ui;
    platform::TextModel *jdModel_ = nullptr;
    platform::TextModel *profileModel_ = nullptr;
    platform::TextModel *curveModel_ = nullptr;
    platform::TextModel *pointModel_ = nullptr;
    platform::TextModel *resultModel_ = nullptr;
    platform::TextModel *stakeModel_ = nullptr;
};
