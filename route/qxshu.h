// qxshu: design elevations along a circular vertical curve joining two grades, listed every
// interval metres from the first chainage to the curve's end, savable as text.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class qxshu;
}

class qxshu : public QWidget {
    Q_OBJECT
public:
    explicit qxshu(QWidget *parent = nullptr);
    ~qxshu() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // compute the listing into Txt
    void Command2_Click(); // save Txt

    std::unique_ptr<Ui::qxshu> ui;
};
