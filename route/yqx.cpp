// yqx: stake-out of a simple circular curve.
#include "route/yqx.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/number_boxes.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/progress.h"
#include "platform/route_plots.h"
#include "route/yqx_calc.h"
#include "ui_yqx.h"

#include <string>

// Command1 computes, Command2 saves the report text and Command3 closes; Enter runs Command1. The
// print action tied to Command3 calls Report() each time it is used, so it prints the window as it
// stands at that moment.
yqx::yqx(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::yqx>()) {
    ui->setupUi(this);
    ui->txtshow->setFont(platform::ReportFont(ui->txtshow->font()));
    connect(ui->Command1, &QPushButton::clicked, this, &yqx::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &yqx::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &QWidget::close);
    platform::RunOnEnter(this, ui->Command1);
    platform::AddPrintButton(ui->Command3, [this] { return Report(); });
}

yqx::~yqx() = default;

void yqx::Command1_Click() {
    constexpr auto chainage = core::BoxKind::Chainage;
    // Text1 and Text10 are read as chainages and the others as plain numbers. When the read gives
    // nothing, the click ends and the report and plot are left untouched.
    const auto texts = platform::ReadNumberBoxes(this, {{ui->Text1, chainage},
                                                        {ui->Text2},
                                                        {ui->Text3},
                                                        {ui->Text4},
                                                        {ui->Text5},
                                                        {ui->Text6},
                                                        {ui->Text7},
                                                        {ui->Text8},
                                                        {ui->Text9},
                                                        {ui->Text10, chainage}});
    if (!texts)
        return;
    const std::vector<std::string> &t = *texts;
    // The names follow Text1 to Text10, the order CurveTexts declares, since Compute takes them by
    // position.
    const std::string &JD = t[0], &XJD = t[1], &YJD = t[2], &R = t[3], &A0 = t[4], &alpha = t[5],
                      &h = t[6], &offset = t[7], &s = t[8], &start = t[9];
    platform::ProgressDialog progress(this, QStringLiteral("正在计算桩点…"));
    const auto outcome =
        yqx_calc::Compute({JD, XJD, YJD, R, A0, alpha, h, offset, s, start}, &progress);
    // A cancelled listing leaves the report as it was; anything else replaces it.
    if (progress.Cancelled())
        return;
    // These are cleared before the outcome is looked at, so a fault leaves an empty report and
    // plot rather than the last curve's.
    ui->txtshow->clear();
    ui->planPlot->SetDrawing({});
    if (const yqx_calc::Result *result = platform::ResultOrShowFault(this, outcome)) {
        ui->txtshow->setPlainText(platform::ToBox(result->report));
        // The plan is captured by value, so the plot can still redraw after the outcome here is
        // gone.
        const platform::PlanData plan = platform::CircularCurvePlan(*result);
        ui->planPlot->SetDrawing(
            [plan](QPainter &p, const QRectF &area) { platform::DrawPlan(p, area, plan); });
    }
}

// Saves the text as the box holds it, whichever run it came from.
void yqx::Command2_Click() { platform::SaveReportAs(this, ui->txtshow->toPlainText()); }

platform::PrintableReport yqx::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    // The inputs are the boxes' texts at print time, which may have been edited since the report
    // lines were computed.
    report.inputs =
        platform::LabelledBoxes({ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5, ui->Text6,
                                 ui->Text7, ui->Text8, ui->Text9, ui->Text10});
    report.textLines = platform::ReportLines(ui->txtshow->toPlainText());
    platform::AddPlot(report, QStringLiteral("圆曲线平面图"), *ui->planPlot);
    return report;
}
