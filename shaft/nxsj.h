// nxsj: the two connection triangles of a shaft orientation survey; corrected sides and angles
// of the surface and underground triangle, and their report in the text editor.
#pragma once

#include "shaft/nxsj_calc.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace platform {
struct PrintableReport;
}

namespace Ui {
class nxsj;
}

class nxsj : public QWidget {
    Q_OBJECT
public:
    explicit nxsj(QWidget *parent = nullptr);
    ~nxsj() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // solve both triangles
    void Command2_Click(); // write the report and open it in the editor
    void Command3_Click(); // close

    nxsj_calc::Inputs InputTexts() const;

    std::unique_ptr<Ui::nxsj> ui;
    std::array<QLineEdit *, 12> Text9{};
    // The computed wire distances, their differences and the misclosures of the last solve.
    nxsj_calc::State state_;
};
