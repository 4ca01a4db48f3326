// dgzt: shield attitude. The centre of the shield head or tail from three reference points fixed
// on the machine, appended block by block to a result box that can be saved.
#pragma once

#include <QWidget>

#include <array>
#include <memory>

class QLineEdit;

namespace platform {
struct PrintableReport;
}

namespace Ui {
class dgzt;
}

class dgzt : public QWidget {
    Q_OBJECT
public:
    explicit dgzt(QWidget *parent = nullptr);
    ~dgzt() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // "计算": one more block in Text1
    void Command2_Click(); // "保存": Text1 to a text file
    void Command3_Click(); // "清零": coordinates, Text4 and Text1 emptied; distances kept
    void Command4_Click(); // "退出"

    std::unique_ptr<Ui::dgzt> ui;
    std::array<QLineEdit *, 9> Text2{};
    std::array<QLineEdit *, 3> Text3{};
};
