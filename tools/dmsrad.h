// dmsrad: angle and radian conversion. Degrees, minutes and seconds in three boxes to radians,
// and radians back to degrees, minutes and tenths of seconds.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class dmsrad;
}

class dmsrad : public QWidget {
    Q_OBJECT
public:
    explicit dmsrad(QWidget *parent = nullptr);
    ~dmsrad() override;

private:
    void Command1_Click(); // Text1, Text2, Text3 → Text4
    void Command2_Click(); // Text4 → Text1, Text2, Text3
    void Command3_Click(); // all four boxes emptied

    std::unique_ptr<Ui::dmsrad> ui;
};
