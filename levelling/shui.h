// shui: levelling network adjustment. Observations and known heights are typed into two panels
// and corrected in their grids; the report box collects the summary, the approximate heights
// and the least-squares adjustment, and can be saved.
#pragma once

#include "levelling/shui_calc.h"

#include <QWidget>

#include <memory>

class QKeyEvent;
class QLineEdit;

namespace platform {
class Grid;
}

namespace Ui {
class shui;
}

class shui : public QWidget {
    Q_OBJECT
public:
    explicit shui(QWidget *parent = nullptr);
    ~shui() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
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

    void Grid_KeyPress(CellEditor &editor, QKeyEvent *event);
    void Editor_Changed(CellEditor &editor, const QString &text);
    void CloseEditor(CellEditor &editor);

    void WriteHeaders();
    void AppendReport(const std::string &block);

    std::unique_ptr<Ui::shui> ui;
    CellEditor editor1_;
    CellEditor editor2_;
    int NextObsRow = 1;
    int NextKnownRow = 1;
    shui_calc::LevellingNetwork network_;
};
