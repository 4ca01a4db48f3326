// jhf: intersection and resection. Fixes a new point P three independent ways, each in a
// frame of its own: forward intersection, distance intersection and resection.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class jhf;
}

class jhf : public QWidget {
    Q_OBJECT
public:
    explicit jhf(QWidget *parent = nullptr);
    ~jhf() override;

private:
    // The report a frame's "打印/PDF" button prints: that frame's inputs and point P
    // (0 forward intersection, 1 distance intersection, 2 resection).
    platform::PrintableReport Report(int frame) const;

    void Command1_Click(); // forward intersection
    void Command2_Click(); // clear the forward intersection
    void Command4_Click(); // distance intersection
    void Command3_Click(); // clear the distance intersection
    void Command6_Click(); // resection
    void Command5_Click(); // clear the resection

    std::unique_ptr<Ui::jhf> ui;
};
