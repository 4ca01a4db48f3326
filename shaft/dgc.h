// dgc: height transfer down a shaft with a suspended steel tape. The readings of the two levels
// on the staffs and the tape are typed into a table; each row gets the tape distance, its
// length and temperature corrections and the height difference, and the table can be saved.
#pragma once

#include <QWidget>

#include <memory>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class dgc;
}
namespace platform {
class GridEntryTable;
}

class dgc : public QWidget {
    Q_OBJECT
public:
    explicit dgc(QWidget *parent = nullptr);
    ~dgc() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Command1_Click(); // compute rows 1..6 up to the first without b
    void Command2_Click(); // save the table as text
    void Command3_Click(); // close

    std::unique_ptr<Ui::dgc> ui;
    platform::GridEntryTable *table_;
};
