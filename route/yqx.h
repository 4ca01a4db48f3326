// yqx: stake-out of a simple circular curve. From the intersection point, radius, tangent
// azimuth and deflection it lists centre and side stakes along the curve as a savable report.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class yqx;
}

class yqx : public QWidget {
    Q_OBJECT
public:
    explicit yqx(QWidget *parent = nullptr);
    ~yqx() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // compute the report into txtshow
    void Command2_Click(); // save txtshow

    std::unique_ptr<Ui::yqx> ui;
};
