// zbzh: plane coordinate transformation. Brings a point file surveyed in an assumed plane system
// into the true system, oriented by a station and a backsight known in both.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class zbzh;
}

class zbzh : public QWidget {
    Q_OBJECT
public:
    explicit zbzh(QWidget *parent = nullptr);
    ~zbzh() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command2_Click(); // read a point file and list it transformed in Text10
    void Command3_Click(); // save Text10
    void Command4_Click(); // close

    std::unique_ptr<Ui::zbzh> ui;
};
