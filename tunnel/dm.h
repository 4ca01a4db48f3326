// dm: centre and radius of a tunnel portal ring from six points surveyed on it. The points
// come from a file into the grid; two three-point fits give two centres, which go with the raw
// data into a worksheet on request.
#pragma once

#include "tunnel/dm_calc.h"

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace platform {
struct PrintableReport;
}

namespace Ui {
class dm;
}

class dm : public QWidget {
    Q_OBJECT
public:
    explicit dm(QWidget *parent = nullptr);
    ~dm() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // "读取数据": a portal file into the point table and Grid1
    void Command3_Click(); // "计算洞门中心坐标": the two ring fits into the result boxes
    void Command2_Click(); // "生成EXCEL": the worksheet, written and opened
    void Command4_Click(); // "退出"

    std::unique_ptr<Ui::dm> ui;
    // X, Y, Z, R boxes of the ring through points 1, 3, 5 and of the ring through 2, 4, 6.
    std::array<QLineEdit *, 4> firstBoxes{};
    std::array<QLineEdit *, 4> secondBoxes{};
    // Kept between reads: a shorter file leaves the later points as they were.
    dm_calc::PointTable points{};
};
