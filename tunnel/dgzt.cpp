// dgzt: shield attitude, the centre of the shield head or tail from three reference points.
#include "tunnel/dgzt.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/print_report.h"
#include "platform/report_box.h"
#include "tunnel/dgzt_calc.h"
#include "ui_dgzt.h"

dgzt::dgzt(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dgzt>()) {
    ui->setupUi(this);
    // The box order must match Compute: Text2[0..2] are X1–X3, [3..5] are Y1–Y3, [6..8] are Z1–Z3,
    // and Text3 holds d1–d3.
    Text2 = {ui->Text2_0, ui->Text2_1, ui->Text2_2, ui->Text2_3, ui->Text2_4,
             ui->Text2_5, ui->Text2_6, ui->Text2_7, ui->Text2_8};
    Text3 = {ui->Text3_0, ui->Text3_1, ui->Text3_2};
    ui->Text1->clear();
    ui->Text1->setFont(platform::ReportFont(ui->Text1->font()));
    connect(ui->Command1, &QPushButton::clicked, this, &dgzt::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dgzt::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dgzt::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &dgzt::Command4_Click);
    platform::RunOnEnter(this, ui->Command1);
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

dgzt::~dgzt() = default;

void dgzt::Command1_Click() {
    dgzt_calc::Inputs in;
    for (std::size_t i = 0; i < Text2.size(); ++i)
        in.Text2[i] = platform::BoxText(Text2[i]);
    for (std::size_t i = 0; i < Text3.size(); ++i)
        in.Text3[i] = platform::BoxText(Text3[i]);
    in.Text4 = platform::BoxText(ui->Text4);
    const auto outcome = dgzt_calc::Compute(in);
    // The block is appended only when a result comes back. Text1 keeps earlier blocks, so each
    // computation adds one more.
    if (const dgzt_calc::Attitude *result = platform::ResultOrShowFault(this, outcome))
        platform::AppendToReport(ui->Text1, platform::ToBox(result->block));
}

void dgzt::Command2_Click() { platform::SaveReportAs(this, ui->Text1->toPlainText()); }

void dgzt::Command3_Click() {
    // Only the coordinate boxes are emptied. Text3 stays, unlike Text2.
    for (QLineEdit *box : Text2)
        box->clear();
    ui->Text4->clear();
    ui->Text1->clear();
}

void dgzt::Command4_Click() { close(); }

platform::PrintableReport dgzt::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    // Listed point by point: X, Y and Z, then the distance for point 1, then point 2, then point
    // 3, and finally Text4.
    report.inputs = platform::LabelledBoxes(
        {ui->Text2_0, ui->Text2_3, ui->Text2_6, ui->Text3_0, ui->Text2_1, ui->Text2_4, ui->Text2_7,
         ui->Text3_1, ui->Text2_2, ui->Text2_5, ui->Text2_8, ui->Text3_2, ui->Text4});
    report.textLines = platform::ReportLines(ui->Text1->toPlainText());
    return report;
}
