// zszb: coordinate forward and inverse computation. The inverse gives azimuth and distance
// between two points, the forward gives the coordinate differences of an azimuth and distance.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class zszb;
}

class zszb : public QWidget {
    Q_OBJECT
public:
    explicit zszb(QWidget *parent = nullptr);
    ~zszb() override;

private:
    void Command1_Click(); // inverse: Text1..Text4 → Text5, Text6
    void Command2_Click(); // forward: Text5, Text6 → Text7, Text8

    std::unique_ptr<Ui::zszb> ui;
};
