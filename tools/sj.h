// sj: theodolite stadia. From the three hair readings on a staff and the vertical angle, the
// horizontal distance to the staff and the elevation of the staff point.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class sj;
}

class sj : public QWidget {
    Q_OBJECT
public:
    explicit sj(QWidget *parent = nullptr);
    ~sj() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // Text1..Text6 → Text7, Text8

    std::unique_ptr<Ui::sj> ui;
};
