// dgdx: shield guidance against the design alignment.
#include "tunnel/dgdx.h"

#include "core/number_input.h"
#include "platform/bridge.h"
#include "platform/deviation_plot.h"
#include "platform/dialogs.h"
#include "platform/file_commands.h"
#include "platform/launch.h"
#include "platform/messages.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/spreadsheet.h"
#include "platform/text_table.h"
#include "route/xlsj_calc.h"
#include "tunnel/dgdx_calc.h"
#include "ui_dgdx.h"

#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Each filter alternates a description and its patterns, separated by "|".
const QString kDataFileFilter =
    QStringLiteral("数据文件（*.csv;*.txt）|*.csv;*.txt|所有文件（*.*）|*.*");
const QString kAlignmentFilter =
    QStringLiteral("线路设计文件（*.xl;*.txt）|*.xl;*.txt|所有文件（*.*）|*.*");

// Names the rows a conversion left empty because they lie off the alignment.
void TellOutside(QWidget *parent, const std::vector<std::string> &outside) {
    // An empty message means no row lay outside the alignment, and nothing is shown.
    const std::string message = xlsj_calc::OutsideMessage(outside, "中心");
    if (!message.empty())
        platform::ShowMessage(parent, platform::ToBox(message));
}

} // namespace

dgdx::dgdx(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dgdx>()) {
    ui->setupUi(this);
    using platform::AttachTextTable;
    // Each text table is attached with its column headings and kept as a model pointer. The read,
    // compute and save clicks work through these pointers.
    shieldModel_ =
        AttachTextTable(ui->shieldTable,
                        {QStringLiteral("编号"), QStringLiteral("切口X"), QStringLiteral("切口Y"),
                         QStringLiteral("切口H"), QStringLiteral("盾尾X"), QStringLiteral("盾尾Y"),
                         QStringLiteral("盾尾H")},
                        true);
    shieldResultModel_ = AttachTextTable(
        ui->shieldResult,
        {QStringLiteral("编号"), QStringLiteral("切口里程"), QStringLiteral("切口水平偏差"),
         QStringLiteral("切口竖向偏差"), QStringLiteral("盾尾里程"), QStringLiteral("盾尾水平偏差"),
         QStringLiteral("盾尾竖向偏差"), QStringLiteral("偏航(mm/m)"), QStringLiteral("俯仰(mm/m)"),
         QStringLiteral("超限")},
        false);
    ringModel_ = AttachTextTable(ui->ringTable,
                                 {QStringLiteral("环号"), QStringLiteral("X"), QStringLiteral("Y"),
                                  QStringLiteral("H"), QStringLiteral("拟合半径")},
                                 true);
    ringResultModel_ = AttachTextTable(ui->ringResult,
                                       {QStringLiteral("环号"), QStringLiteral("里程"),
                                        QStringLiteral("水平偏差"), QStringLiteral("竖向偏差"),
                                        QStringLiteral("半径差"), QStringLiteral("超限")},
                                       false);
    // The tolerance box starts at the calc's default; every compute and save reads it again as
    // text.
    ui->tolerance->setText(QString::number(dgdx_calc::kDefaultToleranceMm));

    connect(ui->openAlignment, &QPushButton::clicked, this, &dgdx::OpenAlignment_Click);
    connect(ui->readShield, &QPushButton::clicked, this, &dgdx::ReadShield_Click);
    connect(ui->computeShield, &QPushButton::clicked, this, &dgdx::ComputeShield_Click);
    connect(ui->saveShield, &QPushButton::clicked, this, &dgdx::SaveShield_Click);
    connect(ui->readRings, &QPushButton::clicked, this, &dgdx::ReadRings_Click);
    connect(ui->readSections, &QPushButton::clicked, this, &dgdx::ReadSections_Click);
    connect(ui->computeRings, &QPushButton::clicked, this, &dgdx::ComputeRings_Click);
    connect(ui->saveRings, &QPushButton::clicked, this, &dgdx::SaveRings_Click);
    // Both save buttons get the same print action. Report picks the page that is showing, so each
    // button prints whichever table is current.
    for (QPushButton *save : {ui->saveShield, ui->saveRings})
        platform::AddPrintButton(save, [this] { return Report(); });
}

dgdx::~dgdx() = default;

void dgdx::OpenAlignment_Click() {
    const auto source = platform::OpenDataFile(this, kAlignmentFilter);
    if (!source)
        return;
    // The file is read first and then built into an alignment. A fault at either step is shown and
    // ends the click.
    const auto read = xlsj_calc::ReadAlignmentFile(*source);
    const xlsj_calc::DesignTexts *texts = platform::ResultOrShowFault(this, read);
    if (!texts)
        return;
    const auto built = xlsj_calc::BuildAlignment(*texts);
    const alignment::Alignment *a = platform::ResultOrShowFault(this, built);
    if (!a)
        return;
    // axis_ is replaced only when both steps succeed, so a bad file keeps the alignment already
    // open.
    axis_ = *a;
    // The info line shows the count of intersection points, the start and end chainage to three
    // decimals, and whether a profile exists. It is also the report's "线路" input.
    ui->alignmentInfo->setText(
        QStringLiteral("%1 个交点，%2 ~ %3，%4")
            .arg(a->Input().jds.size())
            .arg(platform::ToBox(core::ChainageText(a->ChainageOf(0), 3)),
                 platform::ToBox(core::ChainageText(a->ChainageOf(a->Length()), 3)),
                 a->HasProfile() ? QStringLiteral("有纵断面")
                                 : QStringLiteral("无纵断面（不算竖向偏差）")));
}

const alignment::Alignment *dgdx::Axis() {
    // Both compute clicks go through here; with no alignment opened they get null and stop after
    // the message.
    if (!axis_) {
        platform::ShowMessage(this, QStringLiteral("请先打开线路文件"));
        return nullptr;
    }
    return &*axis_;
}

// Reads the rows of a data file the user picks into `model`.
static void ReadInto(QWidget *parent, platform::TextModel *model) {
    const auto source = platform::OpenDataFile(parent, kDataFileFilter);
    if (!source)
        return;
    // The picked file's rows replace the model's whole contents; cancelling the dialog keeps them.
    model->SetRows(xlsj_calc::ReadRows(*source, {1, 2, 3}));
}

void dgdx::ReadShield_Click() { ReadInto(this, shieldModel_); }

void dgdx::ReadRings_Click() { ReadInto(this, ringModel_); }

void dgdx::ReadSections_Click() {
    const auto source = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!source)
        return;
    // The ring rows fitted from the sections replace the ring table. Sections that could not be
    // fitted are left out and named below.
    const dgdx_calc::SectionRings rings = dgdx_calc::RingsFromSections(*source);
    ringModel_->SetRows(rings.rows);
    if (!rings.skipped.empty()) {
        QString names;
        for (const std::string &s : rings.skipped)
            names += (names.isEmpty() ? QString() : QStringLiteral("、")) + platform::ToBox(s);
        platform::ShowMessage(this,
                              QStringLiteral("以下断面不完整或各点共线，未能拟合：%1").arg(names));
    }
}

void dgdx::ShowChecked(platform::TextModel *model, const dgdx_calc::Checked &checked) {
    // Rows are set before marks, so the marks fall on the new rows. The off-alignment names are
    // told last.
    model->SetRows(checked.rows);
    model->SetMarks(checked.exceeds);
    TellOutside(this, checked.outside);
}

void dgdx::ComputeShield_Click() {
    const alignment::Alignment *a = Axis();
    if (!a)
        return;
    // The tolerance goes to the calc as raw text, where it is parsed.
    const std::string tolerance = platform::BoxText(ui->tolerance);
    const auto checked = dgdx_calc::ShieldTable(*a, shieldModel_->Rows(), tolerance);
    // On a fault the result table and chart keep the previous computation.
    const dgdx_calc::Checked *c = platform::ResultOrShowFault(this, checked);
    if (!c)
        return;
    ShowChecked(shieldResultModel_, *c);
    DrawShieldChart(*c);
}

void dgdx::ComputeRings_Click() {
    const alignment::Alignment *a = Axis();
    if (!a)
        return;
    const std::string tolerance = platform::BoxText(ui->tolerance);
    const std::string radius = platform::BoxText(ui->designRadius);
    // The ring check also takes the design radius box, as raw text like the tolerance.
    const auto checked = dgdx_calc::RingTable(*a, ringModel_->Rows(), radius, tolerance);
    const dgdx_calc::Checked *c = platform::ResultOrShowFault(this, checked);
    if (!c)
        return;
    ShowChecked(ringResultModel_, *c);
    DrawRingChart(*c);
}

// Deviations along chainage, one series per list of chart points, in the plot view.
static void DrawChart(
    platform::PlotView *view, const QString &title, double toleranceMm,
    const std::vector<std::pair<QString, const std::vector<dgdx_calc::ChartPoint> *>> &lists) {
    platform::DeviationData data;
    data.title = title;
    data.toleranceMm = toleranceMm;
    // Each pair of name and point list becomes one series. The points are copied here, so the
    // lists need to live only during this call.
    for (const auto &[name, points] : lists) {
        platform::DeviationSeries series{name, {}};
        for (const dgdx_calc::ChartPoint &q : *points)
            series.points.push_back({q.chainage, q.horizontal, q.vertical});
        data.series.push_back(std::move(series));
    }
    // The lambda captures `data` by value, so the drawing does not depend on the Checked result
    // that filled it.
    view->SetDrawing(
        [data](QPainter &p, const QRectF &area) { platform::DrawDeviations(p, area, data); });
}

void dgdx::DrawRingChart(const dgdx_calc::Checked &checked) {
    DrawChart(ui->ringChart, QStringLiteral("管环"), checked.toleranceMm,
              {{QStringLiteral("管环"), &checked.chart}});
}

void dgdx::DrawShieldChart(const dgdx_calc::Checked &checked) {
    // The shield chart draws two series, cutter and tail, from the two chart lists of one result.
    DrawChart(
        ui->shieldChart, QStringLiteral("盾构"), checked.toleranceMm,
        {{QStringLiteral("切口"), &checked.chart}, {QStringLiteral("盾尾"), &checked.tailChart}});
}

void dgdx::SaveTable(const platform::TextModel *model, const QString &title) {
    // An empty result table is not saved; the user is told to compute first.
    if (model->rowCount() == 0) {
        platform::ShowMessage(this, QStringLiteral("没有可保存的结果，请先计算"));
        return;
    }
    const QString path =
        platform::ShowSaveDialog(this, platform::kWorkbookFilter, title + QStringLiteral(".xlsx"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    // The workbook layout uses 1-based rows and columns: row 1 holds the title and, at column 4,
    // the tolerance text the box holds at save time. Row 2 holds the headers, and data rows start
    // at row 3.
    std::vector<platform::SheetCell> cells = {
        {1, 1, title},
        {1, 4, QStringLiteral("限差 ±") + ui->tolerance->text() + QStringLiteral(" mm")}};
    const int cols = model->columnCount();
    for (int c = 0; c < cols; ++c)
        cells.push_back(
            {2, c + 1, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()});
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < cols; ++c)
            cells.push_back({r + 3, c + 1, model->Text(r, c)});
    // The workbook is opened only when it was written.
    if (platform::WriteWorkbook(this, path, cells))
        platform::OpenDocument(this, path);
}

void dgdx::SaveShield_Click() { SaveTable(shieldResultModel_, QStringLiteral("盾构姿态偏差表")); }

void dgdx::SaveRings_Click() { SaveTable(ringResultModel_, QStringLiteral("管环偏差表")); }

platform::PrintableReport dgdx::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    // The current tab decides the whole report: title suffix, input boxes, table and plot.
    const bool rings = ui->pages->currentWidget() == ui->ringPage;
    report.title += QStringLiteral("：") + ui->pages->tabText(ui->pages->currentIndex());
    report.inputs = {{QStringLiteral("线路"), ui->alignmentInfo->text()}};
    // Only the ring page adds the design radius to the tolerance.
    const auto limits = rings ? platform::LabelledBoxes({ui->tolerance, ui->designRadius})
                              : platform::LabelledBoxes({ui->tolerance});
    report.inputs.insert(report.inputs.end(), limits.begin(), limits.end());
    // The table and plot come from the same page, so the printed figures match the printed rows.
    platform::SetTable(report, *(rings ? ringResultModel_ : shieldResultModel_));
    platform::AddPlot(report, rings ? QStringLiteral("管环偏差") : QStringLiteral("盾构偏差"),
                      *(rings ? ui->ringChart : ui->shieldChart));
    return report;
}
