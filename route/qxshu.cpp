// qxshu: design elevations along a circular vertical curve.
#include "route/qxshu.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/number_boxes.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/route_plots.h"
#include "route/qxshu_calc.h"
#include "ui_qxshu.h"

#include <string>

qxshu::qxshu(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::qxshu>()) {
    ui->setupUi(this);
    ui->Txt->setFont(platform::ReportFont(ui->Txt->font()));
    connect(ui->Command1, &QPushButton::clicked, this, &qxshu::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &qxshu::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &QWidget::close);
    // Pressing Enter in the window runs the same computation as Command1.
    platform::RunOnEnter(this, ui->Command1);
    platform::AddPrintButton(ui->Command3, [this] { return Report(); });
}

qxshu::~qxshu() = default;

void qxshu::Command1_Click() {
    constexpr auto chainage = core::BoxKind::Chainage;
    // Text3 (K) and Text7 (the first chainage) are read as chainages, the rest as plain numbers. A
    // null result leaves Txt and the plot as they were.
    const auto texts = platform::ReadNumberBoxes(this, {{ui->Text1},
                                                        {ui->Text2},
                                                        {ui->Text3, chainage},
                                                        {ui->Text4},
                                                        {ui->Text5},
                                                        {ui->Text6},
                                                        {ui->Text7, chainage}});
    if (!texts)
        return;
    const std::vector<std::string> &t = *texts;
    // The order follows Text1 to Text7, the field order VerticalCurveTexts expects, so the boxes
    // map to i1, i2, K, H, R, s and start.
    const std::string &i1 = t[0], &i2 = t[1], &K = t[2], &H = t[3], &R = t[4], &s = t[5],
                      &start = t[6];
    // The views passed to Compute point into `texts`, which lives until this handler returns, so
    // they stay valid for the whole call.
    const auto outcome = qxshu_calc::Compute({i1, i2, K, H, R, s, start});
    // After a fault the listing of the last good computation stays, as after an empty box.
    if (const qxshu_calc::Result *result = platform::ResultOrShowFault(this, outcome)) {
        ui->Txt->setPlainText(platform::ToBox(result->text));
        const platform::ProfileData profile = platform::VerticalCurveProfile(*result);
        // The profile is captured by value, so the drawing keeps its data after this handler
        // returns and is redrawn from it later.
        ui->profilePlot->SetDrawing([profile](QPainter &p, const QRectF &area) {
            platform::DrawProfile(p, area, profile);
        });
    }
}

// Saves the text the window currently shows, not a fresh computation.
void qxshu::Command2_Click() { platform::SaveReportAs(this, ui->Txt->toPlainText()); }

// Reads the widgets when called, so it prints whatever the last successful computation left in Txt
// and the plot, beside the boxes' present inputs.
platform::PrintableReport qxshu::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes(
        {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5, ui->Text6, ui->Text7});
    report.textLines = platform::ReportLines(ui->Txt->toPlainText());
    platform::AddPlot(report, QStringLiteral("竖曲线纵断面图"), *ui->profilePlot);
    return report;
}
