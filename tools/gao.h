// gao: zone number. The 6° Gauss-Krüger projection zone of a longitude and the zone's central
// meridian.
#pragma once

#include <QWidget>

#include <memory>

namespace Ui {
class gao;
}

class gao : public QWidget {
    Q_OBJECT
public:
    explicit gao(QWidget *parent = nullptr);
    ~gao() override;

private:
    void Command1_Click(); // Text1 → Text2, Text3
    void Command2_Click(); // close

    std::unique_ptr<Ui::gao> ui;
};
