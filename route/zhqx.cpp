// zhqx: stake-out of a curve with two clothoid transition spirals.
#include "route/zhqx.h"

#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/enter_runs.h"
#include "platform/launch.h"
#include "platform/messages.h"
#include "platform/progress.h"
#include "platform/spreadsheet.h"
#include "platform/table_copy.h"
#include "route/zhqx_calc.h"
#include "ui_zhqx.h"

#include <string>

zhqx::zhqx(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zhqx>()) {
    ui->setupUi(this);
    // Row 0 is the fixed head. The seven columns are the stake's chainage and its centre, left and
    // right X, Y, in the order StakeTable's rows give their cells. Two rows leave row 1 empty
    // until a table is made.
    platform::Grid *grid = ui->MSFlexGrid1;
    platform::AddCopyCommands(grid);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetCols(7);
    grid->SetRows(2);
    const QString heads[] = {QStringLiteral("里程"),    QStringLiteral("中桩X"),
                             QStringLiteral("中桩Y"),   QStringLiteral("左边桩X"),
                             QStringLiteral("左边桩Y"), QStringLiteral("右边桩X"),
                             QStringLiteral("右边桩Y")};
    for (int col = 0; col < 7; ++col) {
        grid->SetTextMatrix(0, col, heads[col]);
        grid->SetColWidth(col, 100);
    }
    connect(ui->Command1, &QPushButton::clicked, this, &zhqx::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &zhqx::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &QWidget::close);
    platform::RunOnEnter(this, ui->Command1);
}

zhqx::~zhqx() = default;

void zhqx::Command1_Click() {
    // The boxes go to PlanStakes as raw texts in Text1 to Text11 order; all parsing and checking
    // is done there.
    const std::string JD = platform::BoxText(ui->Text1), XJD = platform::BoxText(ui->Text2),
                      YJD = platform::BoxText(ui->Text3), R = platform::BoxText(ui->Text4),
                      A0 = platform::BoxText(ui->Text5), alpha = platform::BoxText(ui->Text6),
                      L0 = platform::BoxText(ui->Text7), h = platform::BoxText(ui->Text8),
                      offset = platform::BoxText(ui->Text9), s = platform::BoxText(ui->Text10),
                      start = platform::BoxText(ui->Text11);
    const auto planned =
        zhqx_calc::PlanStakes({JD, XJD, YJD, R, A0, alpha, L0, h, offset, s, start});
    // A planning fault returns before the grid is touched, so the previous table stays.
    const zhqx_calc::Plan *plan = platform::ResultOrShowFault(this, planned);
    if (!plan)
        return;
    // Said before the table is made, so it is said even when the table then fails.
    if (plan->startBeyondCurve)
        platform::ShowMessage(this, platform::ToBox(zhqx_calc::kStartBeyondCurve));
    // Only the stake listing reports progress; planning runs without it.
    platform::ProgressDialog progress(this, QStringLiteral("正在计算桩点…"));
    const auto staked = zhqx_calc::StakeTable(*plan, &progress);
    const zhqx_calc::Table *table = platform::ResultOrShowFault(this, staked);
    if (!table)
        return;

    platform::Grid *grid = ui->MSFlexGrid1;
    // No return lies between BeginUpdate and EndUpdate; one added there would leave the grid's
    // update unpaired.
    grid->BeginUpdate();
    // Row 1 is left empty; the stakes start in row 2, and rows of a longer table before go.
    grid->SetRows(2 + static_cast<int>(table->rows.size()));
    int row = 2;
    for (const zhqx_calc::Row &cells : table->rows) {
        for (int col = 0; col < 7; ++col)
            grid->SetTextMatrix(row, col, platform::ToBox(cells[std::size_t(col)]));
        ++row;
    }
    grid->EndUpdate();
}

// The sheet puts the title and the inputs, as now typed, in rows 1 to 5, then the whole grid from
// row 7. Grid row r, column c lands in sheet row r+7, column c+1, so the head is in row 7, the
// empty row in row 8 and the first stake in row 9.
std::vector<platform::SheetCell> zhqx::SheetCells() const {
    std::vector<platform::SheetCell> cells = {
        {1, 3, QStringLiteral("曲线计算成果表")},
        {2, 1, QStringLiteral("交点里程")},
        {2, 2, ui->Text1->text()},
        {2, 4, QStringLiteral("X=") + ui->Text2->text()},
        {2, 6, QStringLiteral("Y=") + ui->Text3->text()},
        {3, 1, QStringLiteral("曲线半径=") + ui->Text4->text()},
        {3, 4, QStringLiteral("ZH-交点方位：") + ui->Text5->text()},
        {4, 1, QStringLiteral("偏向：") + ui->Text8->text()},
        {4, 4, QStringLiteral("偏角：") + ui->Text6->text()},
        {5, 1, QStringLiteral("L0：") + ui->Text7->text()},
        {5, 4, QStringLiteral("偏距：") + ui->Text9->text()},
        {5, 6, QStringLiteral("点间距：") + ui->Text10->text()},
    };
    const platform::Grid *grid = ui->MSFlexGrid1;
    const int rows = grid->Rows();
    cells.reserve(cells.size() + std::size_t(rows) * 7);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < 7; ++col)
            cells.push_back({row + 7, col + 1, grid->TextMatrix(row, col)});
    return cells;
}

void zhqx::Command2_Click() {
    // An empty path means the dialog was left without a name; the workbook is opened only when it
    // was written.
    const QString path = platform::ShowSaveDialog(this, platform::kWorkbookFilter,
                                                  QStringLiteral("曲线计算成果表.xlsx"));
    if (path.isEmpty())
        return;
    if (platform::WriteWorkbook(this, path, SheetCells()))
        platform::OpenDocument(this, path);
}
