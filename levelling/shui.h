// shui: levelling network adjustment. Observations and known heights are typed into two panels,
// imported from a file or pasted from a spreadsheet, and corrected in their grids; the report box
// collects the summary, the approximate heights, the least-squares adjustment and its precision
// against the class limits, and can be saved; the grids can be saved as a file to import again.
#pragma once

#include "levelling/level_io.h"
#include "levelling/level_precision.h"
#include "levelling/shui_calc.h"

#include <QWidget>

#include <memory>
#include <vector>

class QKeyEvent;
class QLineEdit;

namespace platform {
class Grid;
}

namespace platform {
struct PrintableReport;
}

namespace Ui {
class shui;
}

class shui : public QWidget {
    Q_OBJECT
public:
    explicit shui(QWidget *parent = nullptr);
    ~shui() override;

    // Beyond this many lines the report moves from the editable box into a read-only line view:
    // a text document of a million paragraphs takes tens of seconds to fill.
    static constexpr int kLongReportLines = 100000;

    // The set-ups of a dini conversion ("送入平差"), in running order: merged into sections
    // through their turning points (the known points of the grid are never turning points),
    // they replace the observation grid; distances in metres.
    void LoadSetups(const std::vector<level_io::ObservationLine> &setups);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    // The box laid over a grid cell for correcting it, and the cell it was opened on.
    struct CellEditor {
        platform::Grid *grid;
        QLineEdit *box;
        int row = -1;
        int col = -1;
    };

    void Command4_Click(); // "录入": append an observation row
    void Command1_Click(); // "录入": append a known-point row
    void Command2_Click(); // "读入数据"
    void Command6_Click(); // "近似高程"
    void Command8_Click(); // "平差"
    void Command3_Click(); // "保存"
    void Command9_Click(); // "清零"
    void Command5_Click(); // "退出"
    void Import_Click();   // "导入"
    void SaveData_Click(); // "保存数据"

    // Ctrl+C, Ctrl+V and Del on a grid; true when the key was one of them.
    bool GridEditKey(platform::Grid *grid, QKeyEvent *event);
    void GridMenu(platform::Grid *grid, const QPoint &at);
    void PasteInto(platform::Grid *grid);
    void DeleteRowsOf(platform::Grid *grid);
    void FillKnown(const std::vector<shui_calc::KnownRow> &rows);
    void FillObservations(const std::vector<level_io::ObservationLine> &rows);
    std::vector<shui_calc::KnownRow> KnownRows() const;
    std::vector<level_io::ObservationLine> ObservationLines() const;
    // The grids changed: the next "录入" rows follow them, and the network must be read again.
    void GridsChanged();

    void Grid_KeyPress(CellEditor &editor, QKeyEvent *event);
    void Editor_Changed(CellEditor &editor, const QString &text);
    void CloseEditor(CellEditor &editor);

    // The sketch of the network as read, its closures over their limit in red.
    void DrawNetwork(const std::vector<level_precision::Closure> &closures);
    void WriteHeaders();
    void AppendReport(const std::string &block);
    // Empties the report and gives the editable box back.
    void ClearReport();
    // The report as it would be saved: the box's text, or the line view's.
    QString ReportText() const;

    std::unique_ptr<Ui::shui> ui;
    CellEditor editor1_;
    CellEditor editor2_;
    bool longReport_ = false;
    int NextObsRow = 1;
    int NextKnownRow = 1;
    shui_calc::LevellingNetwork network_;
};
