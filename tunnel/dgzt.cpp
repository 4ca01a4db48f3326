// dgzt: shield attitude, the centre of the shield head or tail from three reference points.
#include "tunnel/dgzt.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/number_boxes.h"
#include "platform/print_report.h"
#include "platform/report_box.h"
#include "tunnel/dgzt_calc.h"
#include "ui_dgzt.h"

dgzt::dgzt(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dgzt>()) {
    ui->setupUi(this);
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
    // Text2 holds X of the three reference points, then Y, then Z; Text3 their distances.
    using platform::LabelOf;
    const QLabel *points[] = {ui->LabelPoint_0, ui->LabelPoint_1, ui->LabelPoint_2};
    const QLabel *axes[] = {ui->LabelX, ui->LabelY, ui->LabelZ};
    std::vector<platform::NumberBox> boxes;
    for (std::size_t i = 0; i < Text2.size(); ++i)
        boxes.push_back({Text2[i], LabelOf(points[i % 3]) + u' ' + LabelOf(axes[i / 3])});
    for (std::size_t i = 0; i < Text3.size(); ++i)
        boxes.push_back(
            {Text3[i], LabelOf(points[i]) + u' ' + LabelOf(ui->LabelDistance).simplified()});
    boxes.push_back({ui->Text4, LabelOf(ui->LabelHeight)});
    const auto texts = platform::ReadNumberBoxes(this, boxes);
    if (!texts)
        return;
    dgzt_calc::Inputs in;
    std::size_t next = 0;
    for (std::size_t i = 0; i < Text2.size(); ++i)
        in.Text2[i] = (*texts)[next++];
    for (std::size_t i = 0; i < Text3.size(); ++i)
        in.Text3[i] = (*texts)[next++];
    in.Text4 = (*texts)[next];
    const auto outcome = dgzt_calc::Compute(in);
    if (const dgzt_calc::Attitude *result = platform::ResultOrShowFault(this, outcome))
        platform::AppendToReport(ui->Text1, platform::ToBox(result->block));
}

void dgzt::Command2_Click() { platform::SaveReportAs(this, ui->Text1->toPlainText()); }

void dgzt::Command3_Click() {
    for (QLineEdit *box : Text2)
        box->clear();
    ui->Text4->clear();
    ui->Text1->clear();
}

void dgzt::Command4_Click() { close(); }

platform::PrintableReport dgzt::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes(
        {ui->Text2_0, ui->Text2_3, ui->Text2_6, ui->Text3_0, ui->Text2_1, ui->Text2_4, ui->Text2_7,
         ui->Text3_1, ui->Text2_2, ui->Text2_5, ui->Text2_8, ui->Text3_2, ui->Text4});
    report.textLines = platform::ReportLines(ui->Text1->toPlainText());
    return report;
}
