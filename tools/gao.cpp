// gao: zone number.
#include "tools/gao.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/number_boxes.h"
#include "platform/print_report.h"
#include "tools/gao_calc.h"
#include "ui_gao.h"

gao::gao(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::gao>()) {
    ui->setupUi(this);
    // Text2 and Text3 hold the zone number and the central meridian that Command1_Click writes.
    platform::SetResultBox(ui->Text2, true);
    platform::SetResultBox(ui->Text3, true);
    connect(ui->Command1, &QPushButton::clicked, this, &gao::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &gao::Command2_Click);
    platform::RunOnEnter(this, ui->Command1);
    // The lambda calls Report() each time it runs, so a printout shows the boxes as they are at
    // that moment.
    platform::AddPrintButton(ui->Command2, [this] { return Report(); });
}

gao::~gao() = default;

void gao::Command1_Click() {
    const auto outcome = gao_calc::ZoneOf(platform::NumberBoxText(ui->Text1));
    // A fault gives a null zone after ResultOrShowFault has reported it; returning here leaves
    // Text2 and Text3 with their earlier values.
    const gao_calc::Zone *zone = platform::ResultOrShowFault(this, outcome);
    if (!zone)
        return;
    ui->Text2->setText(platform::ToBox(zone->number));
    ui->Text3->setText(platform::ToBox(zone->centralMeridian));
}

void gao::Command2_Click() { close(); }

platform::PrintableReport gao::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    // Text1 is the only input; the results follow in the order they appear in the window.
    report.inputs = platform::LabelledBoxes({ui->Text1});
    report.results = platform::LabelledBoxes({ui->Text2, ui->Text3});
    return report;
}
