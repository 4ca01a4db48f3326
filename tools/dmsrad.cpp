// dmsrad: angle and radian conversion.
#include "tools/dmsrad.h"

#include "platform/bridge.h"
#include "platform/number_boxes.h"
#include "tools/dmsrad_calc.h"
#include "ui_dmsrad.h"

using platform::ToBox;

// setupUi creates the buttons, so it must run before the connects that read them.
dmsrad::dmsrad(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dmsrad>()) {
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &dmsrad::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dmsrad::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dmsrad::Command3_Click);
}

dmsrad::~dmsrad() = default;

void dmsrad::Command1_Click() {
    // The strict parse in ToRadians treats an empty box as a fault, not as zero.
    const auto outcome = dmsrad_calc::ToRadians({.degrees = platform::NumberBoxText(ui->Text1),
                                                 .minutes = platform::NumberBoxText(ui->Text2),
                                                 .seconds = platform::NumberBoxText(ui->Text3)});
    // A null result means the conversion failed, and Text4 then keeps its text.
    if (const std::string *radians = platform::ResultOrShowFault(this, outcome))
        ui->Text4->setText(ToBox(*radians));
}

void dmsrad::Command2_Click() {
    const auto outcome = dmsrad_calc::ToDms(platform::NumberBoxText(ui->Text4));
    const dmsrad_calc::DmsTexts *dms = platform::ResultOrShowFault(this, outcome);
    // On a fault the three boxes are left as they were, since nothing below runs.
    if (!dms)
        return;
    ui->Text1->setText(ToBox(dms->degrees));
    ui->Text2->setText(ToBox(dms->minutes));
    ui->Text3->setText(ToBox(dms->seconds));
}

void dmsrad::Command3_Click() {
    ui->Text1->clear();
    ui->Text2->clear();
    ui->Text3->clear();
    ui->Text4->clear();
}
