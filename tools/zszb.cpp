// zszb: coordinate forward and inverse computation.
#include "tools/zszb.h"

#include "platform/bridge.h"
#include "tools/zszb_calc.h"
#include "ui_zszb.h"

using platform::BoxText;
using platform::ToBox;

zszb::zszb(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zszb>()) {
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &zszb::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &zszb::Command2_Click);
}

zszb::~zszb() = default;

void zszb::Command1_Click() {
    const std::string X1 = BoxText(ui->Text1), Y1 = BoxText(ui->Text2);
    const std::string X2 = BoxText(ui->Text3), Y2 = BoxText(ui->Text4);
    const auto outcome = zszb_calc::Inverse({.X = X1, .Y = Y1}, {.X = X2, .Y = Y2});
    const zszb_calc::InverseResult *result = platform::ResultOrShowFault(this, outcome);
    if (!result)
        return;
    ui->Text5->setText(ToBox(result->azimuth));
    ui->Text6->setText(ToBox(result->distance));
}

void zszb::Command2_Click() {
    const std::string azimuth = BoxText(ui->Text5), distance = BoxText(ui->Text6);
    const auto outcome = zszb_calc::Forward({.azimuth = azimuth, .distance = distance});
    const zszb_calc::ForwardResult *result = platform::ResultOrShowFault(this, outcome);
    if (!result)
        return;
    ui->Text7->setText(ToBox(result->dX));
    ui->Text8->setText(ToBox(result->dY));
}
