// sjg: trigonometric heighting. For each segment the target heights, slope distances and
// vertical angles to the back and forward targets are typed into a table; each row gets the
// height difference with the earth-curvature and refraction correction, and the table can be
// saved.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class sjg;
}
namespace platform {
class GridEntryTable;
}

class sjg : public QWidget {
    Q_OBJECT
public:
    explicit sjg(QWidget *parent = nullptr);
    ~sjg() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // compute rows 1..100 up to the first without α2
    void Command2_Click(); // save the table as text
    void Command3_Click(); // close

    std::unique_ptr<Ui::sjg> ui;
    platform::GridEntryTable *table_;
};
