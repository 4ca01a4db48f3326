// zbxt: coordinate systems. Projects point lists between B, L and Gauss-Krueger x, y on CGCS2000
// and the other ellipsoids, and fits four- and seven-parameter transformations from common points.
#pragma once

#include "tools/helmert_calc.h"
#include "tools/zbxt_calc.h"

#include <QAbstractTableModel>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class zbxt;
}
class QPlainTextEdit;
class QTableView;

// The window's tables: texts made by the calculation when a cell is shown, so a million rows
// cost nothing before they are looked at. A table of common points carries a check box before
// each name, for switching the point off.
class ZbxtTableModel : public QAbstractTableModel {
public:
    using Cell = std::function<std::string(int row, int column)>;
    explicit ZbxtTableModel(QObject *parent) : QAbstractTableModel(parent) {}

    void Show(std::vector<std::string> header, int rows, Cell cell, bool checkable = false);
    // Every point on when the list is new; switched-off points stay off when it is the same.
    const std::vector<bool> &Checks() const { return checks_; }
    void SetChecks(std::vector<bool> checks);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;

private:
    std::vector<std::string> header_;
    int rows_ = 0;
    Cell cell_;
    bool checkable_ = false;
    std::vector<bool> checks_;
};

class zbxt : public QWidget {
    Q_OBJECT
public:
    explicit zbxt(QWidget *parent = nullptr);
    ~zbxt() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    // projection page
    void EllipsoidChosen(int index);
    void MeridianChosen(int index);
    void ComputeProjection_Click();
    void SaveProjectionText_Click();
    void SaveProjectionWorkbook_Click();
    // plane four-parameter page
    void FitPlane_Click();
    void LoadPlaneParams_Click();
    void SavePlaneParams_Click();
    void ApplyPlane_Click();
    // space seven-parameter page
    void FitSpace_Click();
    void LoadSpaceParams_Click();
    void SaveSpaceParams_Click();
    void ApplySpace_Click();

    // A point list pasted into its box, or read from a file. A file too long to be laid out in
    // the box without a wait is kept here whole; the box then shows its beginning and stays
    // read-only until the list is cleared.
    struct ListInput {
        QPlainTextEdit *box = nullptr;
        std::optional<std::string> file;
    };
    void LoadList(ListInput &list);
    static void ClearList(ListInput &list);
    static std::string ListText(const ListInput &list);

    zbxt_calc::SpaceSetup SpaceSetupFromBoxes() const;
    // rms: the fit's (NaN without redundancy); none for parameters read from a file.
    void ShowPlaneParams(const helmert_calc::Plane4 &p, std::optional<double> rms);
    void ShowSpaceParams(const helmert_calc::Bursa7 &p, std::optional<double> rms);
    zbxt_calc::PlaneParamTexts PlaneBoxes() const;
    zbxt_calc::SpaceParamTexts SpaceBoxes() const;
    void SaveTable(const zbxt_calc::TextTable *table); // a transformed list as a text file
    void ShowTextTable(ZbxtTableModel *model, std::shared_ptr<zbxt_calc::TextTable> table,
                       bool checkable = false);

    std::unique_ptr<Ui::zbxt> ui;
    ZbxtTableModel *projectionModel;
    ZbxtTableModel *planeCommonModel;
    ZbxtTableModel *planeApplyModel;
    ZbxtTableModel *spaceCommonModel;
    ZbxtTableModel *spaceApplyModel;

    ListInput points, planeApply, spaceApply;
    std::shared_ptr<const zbxt_calc::ProjectedList> projected;
    zbxt_calc::PlaneCommon planeCommon;
    std::optional<helmert_calc::Plane4> planeShown; // the parameters the boxes show, unrounded
    double planeRms = 0;                            // of the fit shown, NaN for loaded parameters
    std::shared_ptr<zbxt_calc::TextTable> planeApplied;
    zbxt_calc::SpaceCommon spaceCommon;
    std::optional<helmert_calc::Bursa7> spaceShown;
    double spaceRms = 0;
    std::shared_ptr<zbxt_calc::TextTable> spaceApplied;
};
