// gao: zone number. The 6° Gauss-Krüger projection zone of a longitude and the zone's central
// meridian.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class gao;
}

class gao : public QWidget {
    Q_OBJECT
public:
    explicit gao(QWidget *parent = nullptr);
    ~gao() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // Text1 → Text2, Text3
    void Command2_Click(); // close

    std::unique_ptr<Ui::gao> ui;
};
