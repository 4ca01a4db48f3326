// jhf: intersection and resection. Fixes a new point P three independent ways, each in a
// frame of its own: forward intersection, distance intersection and resection.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class jhf;
}

class jhf : public QWidget {
    Q_OBJECT
public:
    explicit jhf(QWidget *parent = nullptr);
    ~jhf() override;

private:
    void Command1_Click(); // forward intersection
    void Command2_Click(); // clear the forward intersection
    void Command4_Click(); // distance intersection
    void Command3_Click(); // clear the distance intersection
    void Command6_Click(); // resection
    void Command5_Click(); // clear the resection

    std::unique_ptr<Ui::jhf> ui;
};
