// zszb: coordinate forward and inverse computation.
#include "tools/zszb.h"

#include "platform/bridge.h"
#include "platform/number_boxes.h"
#include "tools/zszb_calc.h"
#include "ui_zszb.h"

using platform::ToBox;

zszb::zszb(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zszb>()) {
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &zszb::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &zszb::Command2_Click);
}

zszb::~zszb() = default;

void zszb::Command1_Click() {
    // Both points have boxes labelled X and Y; the group box names the point.
    using platform::LabelOf;
    // The group box title, followed by a space, prefixes each box's own label, so a fault message
    // names both the point and the coordinate.
    const QString first = LabelOf(ui->Frame2->title()) + u' ';
    const QString second = LabelOf(ui->Frame3->title()) + u' ';
    const auto t = platform::ReadNumberBoxes(this, {{ui->Text1, first + LabelOf(ui->Label1)},
                                                    {ui->Text2, first + LabelOf(ui->Label2)},
                                                    {ui->Text3, second + LabelOf(ui->Label3)},
                                                    {ui->Text4, second + LabelOf(ui->Label4)}});
    // An empty result ends the click with every box left as it was.
    if (!t)
        return;
    // The order matters: the azimuth and distance run from the first group's point to the
    // second's.
    const auto outcome =
        zszb_calc::Inverse({.X = (*t)[0], .Y = (*t)[1]}, {.X = (*t)[2], .Y = (*t)[3]});
    const zszb_calc::InverseResult *result = platform::ResultOrShowFault(this, outcome);
    if (!result)
        return;
    // Result boxes are written only after a successful computation; a fault leaves their old text.
    ui->Text5->setText(ToBox(result->azimuth));
    ui->Text6->setText(ToBox(result->distance));
}

void zszb::Command2_Click() {
    // It reads Text5 and Text6, the boxes the inverse fills, so running the forward after the
    // inverse turns its result back into coordinate differences.
    const auto t = platform::ReadNumberBoxes(this, {{ui->Text5, platform::LabelOf(ui->Label5)},
                                                    {ui->Text6, platform::LabelOf(ui->Label6)}});
    if (!t)
        return;
    const auto outcome = zszb_calc::Forward({.azimuth = (*t)[0], .distance = (*t)[1]});
    const zszb_calc::ForwardResult *result = platform::ResultOrShowFault(this, outcome);
    if (!result)
        return;
    // Text7 and Text8 receive the dX and dY texts formatted by the calc.
    ui->Text7->setText(ToBox(result->dX));
    ui->Text8->setText(ToBox(result->dY));
}
