// sddm: position of built tunnel rings. Every cross-section of a section file gets one report
// line with the mean centre and radius of its two three-point ring fits; the report can be saved.
#pragma once

#include "tunnel/sddm_calc.h"

#include <QWidget>

#include <memory>
#include <vector>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class sddm;
}

class sddm : public QWidget {
    Q_OBJECT
public:
    explicit sddm(QWidget *parent = nullptr);
    ~sddm() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // "打开断面文件": one more block of section lines in Text1
    void Command2_Click(); // "保存结果": Text1 to a text file
    void Command4_Click(); // "退   出"
    // The ring of section `number` (from 1) of the file read last, with its points.
    void DrawSection(int number);

    std::unique_ptr<Ui::sddm> ui;
    std::vector<sddm_calc::Section> sections_;
};
