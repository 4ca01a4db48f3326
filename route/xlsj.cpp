// xlsj: the design alignment window.
#include "route/xlsj.h"

#include "core/number_input.h"
#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/file_commands.h"
#include "platform/launch.h"
#include "platform/messages.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/route_plots.h"
#include "platform/spreadsheet.h"
#include "platform/text_table.h"
#include "platform/textfile.h"
#include "route/xlsj_calc.h"
#include "ui_xlsj.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>
#include <QTableView>

#include <algorithm>
#include <cmath>

namespace {

// Data-file choices for the JD, profile and point tables, written as description and pattern parts
// separated by '|'.
const QString kDataFileFilter =
    QStringLiteral("数据文件（*.csv;*.txt）|*.csv;*.txt|所有文件（*.*）|*.*");
// Alignment-file choices, used both for opening and for saving, so a saved file is offered again
// when opening.
const QString kAlignmentFilter =
    QStringLiteral("线路设计文件（*.xl;*.txt）|*.xl;*.txt|所有文件（*.*）|*.*");

// Splits a text box into one trimmed line per '\n'. Trimming also drops the '\r' of pasted Windows
// lines. Blank lines are kept here; ReadDesign and AlignmentFileText skip them later.
std::vector<std::string> Lines(const QString &text) {
    std::vector<std::string> lines;
    for (const QString &l : text.split(u'\n'))
        lines.push_back(l.trimmed().toStdString());
    return lines;
}

} // namespace

// Attaches a text model to each of the six tables. The three tables the user fills in (JD,
// profile, points) pass true, and the three computed ones pass false. The result and stake tables
// start without headings because each computation sets their columns.
xlsj::xlsj(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::xlsj>()) {
    ui->setupUi(this);
    using platform::AttachTextTable;
    jdModel_ = AttachTextTable(ui->jdTable,
                               {QStringLiteral("交点"), QStringLiteral("X"), QStringLiteral("Y"),
                                QStringLiteral("R"), QStringLiteral("Ls1"), QStringLiteral("Ls2")},
                               true);
    profileModel_ = AttachTextTable(
        ui->profileTable,
        {QStringLiteral("里程"), QStringLiteral("高程"), QStringLiteral("竖曲线半径")}, true);
    curveModel_ = AttachTextTable(
        ui->curveTable,
        {QStringLiteral("交点"), QStringLiteral("转角(d.mmss)"), QStringLiteral("R"),
         QStringLiteral("Ls1"), QStringLiteral("Ls2"), QStringLiteral("T1"), QStringLiteral("T2"),
         QStringLiteral("曲线长"), QStringLiteral("ZH(ZY)"), QStringLiteral("HY"),
         QStringLiteral("QZ"), QStringLiteral("YH"), QStringLiteral("HZ(YZ)")},
        false);
    pointModel_ = AttachTextTable(ui->pointTable,
                                  {QStringLiteral("里程/点名"), QStringLiteral("偏距/X"),
                                   QStringLiteral("Y"), QStringLiteral("H")},
                                  true);
    resultModel_ = AttachTextTable(ui->resultTable, {}, false);
    stakeModel_ = AttachTextTable(ui->stakeTable, {}, false);

    // Every computing button rebuilds the alignment from the current tables, so the buttons can be
    // pressed in any order.
    connect(ui->readJd, &QPushButton::clicked, this, &xlsj::ReadJd_Click);
    connect(ui->readProfile, &QPushButton::clicked, this, &xlsj::ReadProfile_Click);
    connect(ui->openAlignment, &QPushButton::clicked, this, &xlsj::OpenAlignment_Click);
    connect(ui->saveAlignment, &QPushButton::clicked, this, &xlsj::SaveAlignment_Click);
    connect(ui->computeAlignment, &QPushButton::clicked, this, &xlsj::ComputeAlignment_Click);
    connect(ui->readPoints, &QPushButton::clicked, this, &xlsj::ReadPoints_Click);
    connect(ui->toXY, &QPushButton::clicked, this, &xlsj::ToXY_Click);
    connect(ui->toChainage, &QPushButton::clicked, this, &xlsj::ToChainage_Click);
    connect(ui->saveResults, &QPushButton::clicked, this, &xlsj::SaveResults_Click);
    connect(ui->computeStakes, &QPushButton::clicked, this, &xlsj::ComputeStakes_Click);
    connect(ui->saveStakes, &QPushButton::clicked, this, &xlsj::SaveStakes_Click);
    // Each save button also gets a print button. All three print Report(), which follows the tab
    // shown at print time rather than the button's own page.
    for (QPushButton *save : {ui->saveAlignment, ui->saveResults, ui->saveStakes})
        platform::AddPrintButton(save, [this] { return Report(); });
}

xlsj::~xlsj() = default;

// Collects the same four texts that SaveAlignment_Click writes: the JD rows, the start chainage
// box, the chainage-equation lines and the profile rows. When parsing or building fails,
// ResultOrShowFault shows the fault and returns null, so callers only need to stop.
std::optional<alignment::Alignment> xlsj::BuildFromTables() {
    xlsj_calc::DesignTexts texts;
    texts.jd = jdModel_->Rows();
    texts.start = platform::BoxText(ui->startChainage);
    texts.breaks = Lines(ui->breakList->toPlainText());
    texts.profile = profileModel_->Rows();
    const auto built = xlsj_calc::BuildAlignment(texts);
    const alignment::Alignment *a = platform::ResultOrShowFault(this, built);
    if (!a)
        return std::nullopt;
    // Copies the alignment out of the outcome, which is destroyed on return.
    return *a;
}

// Reads the rows of a data file the user picks; nothing when cancelled or unreadable.
static std::optional<xlsj_calc::Rows> PickRows(QWidget *parent,
                                               std::initializer_list<int> numericColumns) {
    // A cancelled dialog gives no source and leaves the target table untouched.
    const auto source = platform::OpenDataFile(parent, kDataFileFilter);
    if (!source)
        return std::nullopt;
    // The listed columns let ReadRows recognise and drop a heading line at the top of the file.
    return xlsj_calc::ReadRows(*source, numericColumns);
}

void xlsj::ReadJd_Click() {
    // Columns 1 and 2 are X and Y; a first line with words there is taken as a heading and
    // dropped.
    if (const auto rows = PickRows(this, {1, 2}))
        jdModel_->SetRows(*rows);
}

void xlsj::ReadProfile_Click() {
    // Only the elevation column (1) decides whether the first line is a heading.
    if (const auto rows = PickRows(this, {1}))
        profileModel_->SetRows(*rows);
}

void xlsj::OpenAlignment_Click() {
    const auto source = platform::OpenDataFile(this, kAlignmentFilter);
    if (!source)
        return;
    const auto read = xlsj_calc::ReadAlignmentFile(*source);
    // A file without a JD section is refused here, before any box or table is overwritten.
    const xlsj_calc::DesignTexts *texts = platform::ResultOrShowFault(this, read);
    if (!texts)
        return;
    ui->startChainage->setText(platform::ToBox(texts->start));
    jdModel_->SetRows(texts->jd);
    // One equation per line. The trailing newline later yields a blank line, which ReadDesign and
    // AlignmentFileText skip.
    QString breaks;
    for (const std::string &b : texts->breaks)
        breaks += platform::ToBox(b) + u'\n';
    ui->breakList->setPlainText(breaks);
    profileModel_->SetRows(texts->profile);
}

// Writes the texts as typed, without building the alignment, so a design that does not yet compute
// can still be saved and reopened.
void xlsj::SaveAlignment_Click() {
    const QString path =
        platform::ShowSaveDialog(this, kAlignmentFilter, QStringLiteral("线路设计.xl"));
    // An empty path means the dialog was cancelled.
    if (path.isEmpty())
        return;
    xlsj_calc::DesignTexts texts;
    texts.jd = jdModel_->Rows();
    texts.start = platform::BoxText(ui->startChainage);
    texts.breaks = Lines(ui->breakList->toPlainText());
    texts.profile = profileModel_->Rows();
    platform::SaveText(this, path, platform::ToBox(xlsj_calc::AlignmentFileText(texts)));
}

void xlsj::ComputeAlignment_Click() {
    const std::optional<alignment::Alignment> a = BuildFromTables();
    if (!a)
        return;
    // The curve table and sketches are replaced only after a successful build; on failure the
    // previous ones stay.
    curveModel_->SetRows(xlsj_calc::CurveTable(*a));
    // Drawn without stakes, so stakes from an earlier stake computation disappear from the plan.
    DrawSketches(*a);
}

void xlsj::ReadPoints_Click() {
    // Either list shape: chainage first (a K-notation chainage is numeric) or name, X, Y.
    if (const auto rows = PickRows(this, {1}))
        pointModel_->SetRows(*rows);
}

// Names the rows a conversion left empty because they lie off the alignment.
static void TellOutside(QWidget *parent, const std::vector<std::string> &outside) {
    // OutsideMessage returns an empty text when every point converted, so no message box appears
    // in that case.
    const std::string message = xlsj_calc::OutsideMessage(outside, "点");
    if (!message.empty())
        platform::ShowMessage(parent, platform::ToBox(message));
}

void xlsj::ToXY_Click() {
    const std::optional<alignment::Alignment> a = BuildFromTables();
    if (!a)
        return;
    const auto converted = xlsj_calc::ToXYTable(*a, pointModel_->Rows());
    const xlsj_calc::Converted *c = platform::ResultOrShowFault(this, converted);
    if (!c)
        return;
    // These five headings match the five cells ToXYTable writes per row. The elevation heading is
    // added under the same HasProfile test that adds the sixth cell.
    QStringList heads = {QStringLiteral("里程"), QStringLiteral("偏距"), QStringLiteral("X"),
                         QStringLiteral("Y"), QStringLiteral("方位角")};
    if (a->HasProfile())
        heads << QStringLiteral("设计高程");
    resultModel_->SetHeaders(heads);
    resultModel_->SetRows(c->rows);
    TellOutside(this, c->outside);
}

void xlsj::ToChainage_Click() {
    const std::optional<alignment::Alignment> a = BuildFromTables();
    if (!a)
        return;
    const auto converted = xlsj_calc::ToChainageTable(*a, pointModel_->Rows());
    const xlsj_calc::Converted *c = platform::ResultOrShowFault(this, converted);
    if (!c)
        return;
    QStringList heads = {QStringLiteral("点名"), QStringLiteral("里程"), QStringLiteral("偏距")};
    // ToChainageTable pads off-alignment rows to the same width, so the first row tells whether
    // the height-difference column exists: four cells with it, three without.
    if (!c->rows.empty() && c->rows.front().size() > 3)
        heads << QStringLiteral("高差(实测-设计)");
    resultModel_->SetHeaders(heads);
    resultModel_->SetRows(c->rows);
    TellOutside(this, c->outside);
}

void xlsj::ComputeStakes_Click() {
    const std::optional<alignment::Alignment> a = BuildFromTables();
    if (!a)
        return;
    // Both boxes go to StakeTable as raw text. StakeTable reports a blank or non-numeric spacing
    // and a non-numeric offset.
    const std::string spacing = platform::BoxText(ui->spacing);
    const std::string offset = platform::BoxText(ui->sideOffset);
    const auto table = xlsj_calc::StakeTable(*a, spacing, offset);
    const xlsj_calc::Rows *rows = platform::ResultOrShowFault(this, table);
    if (!rows)
        return;
    QStringList heads = {QStringLiteral("里程"), QStringLiteral("桩类"), QStringLiteral("X"),
                         QStringLiteral("Y"), QStringLiteral("方位角")};
    // Stake rows have five cells, or nine when a nonzero side offset adds a left and a right X, Y
    // pair.
    if (!rows->empty() && rows->front().size() > 5)
        heads << QStringLiteral("左边桩X") << QStringLiteral("左边桩Y") << QStringLiteral("右边桩X")
              << QStringLiteral("右边桩Y");
    stakeModel_->SetHeaders(heads);
    stakeModel_->SetRows(*rows);
    // Passes the computed rows so the plan shows the stakes; AddStakeRows is told that columns 2
    // and 3 hold X and Y.
    DrawSketches(*a, &*rows);
}

void xlsj::SaveTable(const platform::TextModel *model, const QString &title,
                     const QString &suggested) {
    // An empty table is refused before the save dialog opens.
    if (model->rowCount() == 0) {
        platform::ShowMessage(this, QStringLiteral("没有可保存的结果，请先计算"));
        return;
    }
    const QString path = platform::ShowSaveDialog(this, platform::kWorkbookFilter, suggested);
    if (path.isEmpty())
        return;
    // The workbook has the title in row 1, the headings in row 2 and data from row 3, with 1-based
    // columns. For example, model cell (0, 0) goes to sheet row 3, column 1.
    std::vector<platform::SheetCell> cells = {{1, 1, title}};
    const int cols = model->columnCount();
    for (int c = 0; c < cols; ++c)
        cells.push_back(
            {2, c + 1, model->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString()});
    for (int r = 0; r < model->rowCount(); ++r)
        for (int c = 0; c < cols; ++c)
            cells.push_back({r + 3, c + 1, model->Text(r, c)});
    // The saved workbook is opened only when WriteWorkbook reports success.
    if (platform::WriteWorkbook(this, path, cells))
        platform::OpenDocument(this, path);
}

void xlsj::SaveResults_Click() {
    SaveTable(resultModel_, QStringLiteral("线路坐标换算成果表"),
              QStringLiteral("线路坐标换算成果表.xlsx"));
}

void xlsj::SaveStakes_Click() {
    SaveTable(stakeModel_, QStringLiteral("逐桩坐标表"), QStringLiteral("逐桩坐标表.xlsx"));
}

// The plan and profile data are computed once and captured by value. The drawing callbacks
// therefore stay valid after this returns and repaint without recomputing.
void xlsj::DrawSketches(const alignment::Alignment &a, const xlsj_calc::Rows *stakes) {
    platform::PlanData plan = platform::AlignmentPlan(a);
    if (stakes)
        platform::AddStakeRows(plan, *stakes, 2, 3);
    ui->planSketch->SetDrawing(
        [plan](QPainter &p, const QRectF &area) { platform::DrawPlan(p, area, plan); });
    const platform::ProfileData profile = platform::AlignmentProfile(a);
    ui->profileSketch->SetDrawing(
        [profile](QPainter &p, const QRectF &area) { platform::DrawProfile(p, area, profile); });
}

platform::PrintableReport xlsj::Report() const {
    platform::PrintableReport report;
    // The title is the window title plus the current tab's text, joined by a full-width colon.
    report.title = windowTitle();
    QWidget *page = ui->pages->currentWidget();
    report.title += QStringLiteral("：") + ui->pages->tabText(ui->pages->currentIndex());
    // The design page reports the start chainage and, when any are given, the chainage equations
    // joined by '；', followed by the curve table.
    if (page == ui->designPage) {
        report.inputs = platform::LabelledBoxes({ui->startChainage});
        const QStringList breaks = platform::ReportLines(ui->breakList->toPlainText());
        if (!breaks.isEmpty())
            report.inputs.emplace_back(QStringLiteral("断链"), breaks.join(QStringLiteral("；")));
        platform::SetTable(report, *curveModel_);
    } else if (page == ui->convertPage) {
        platform::SetTable(report, *resultModel_);
    } else {
        // Any page other than the design and conversion pages is reported as the stake page, with
        // its spacing and side-offset boxes.
        report.inputs = platform::LabelledBoxes({ui->spacing, ui->sideOffset});
        platform::SetTable(report, *stakeModel_);
    }
    // Both sketches are added whichever page is shown.
    platform::AddPlot(report, QStringLiteral("线路平面图"), *ui->planSketch);
    platform::AddPlot(report, QStringLiteral("线路纵断面图"), *ui->profileSketch);
    return report;
}
