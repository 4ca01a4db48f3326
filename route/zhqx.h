// zhqx: stake-out of a curve with two clothoid transition spirals. Fills a table of centre and
// side stakes along the curve and writes it, with the inputs, into a worksheet.
#pragma once

#include <QWidget>

#include <memory>
#include <vector>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class zhqx;
}
namespace platform {
struct SheetCell;
}

class zhqx : public QWidget {
    Q_OBJECT
public:
    explicit zhqx(QWidget *parent = nullptr);
    ~zhqx() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // compute and fill MSFlexGrid1
    void Command2_Click(); // the inputs and the table into a workbook, opened for the user

    // The worksheet's cells: a title and the inputs above, the whole table from row 7 on.
    std::vector<platform::SheetCell> SheetCells() const;

    std::unique_ptr<Ui::zhqx> ui;
};
