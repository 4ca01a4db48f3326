// dm: centre and radius of a tunnel portal ring from six points surveyed on it.
#include "tunnel/dm.h"

#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/file_commands.h"
#include "platform/launch.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/ring_plot.h"
#include "platform/spreadsheet.h"
#include "platform/table_copy.h"
#include "ui_dm.h"

namespace {
// Collects the four box texts in box order (X, Y, Z, R), so index i of the result matches index i
// of the fit's result arrays when the worksheet is built.
std::array<std::string, 4> Texts(const std::array<QLineEdit *, 4> &boxes) {
    std::array<std::string, 4> texts;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        texts[i] = platform::BoxText(boxes[i]);
    return texts;
}
} // namespace

// The grid starts with one fixed caption row and 8 rows in all; after a file is read it has one
// row per record plus the caption row.
dm::dm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dm>()) {
    ui->setupUi(this);
    // The order X, Y, Z, R of each array must match dm_calc::Centres, because Command3_Click fills
    // the boxes index by index.
    firstBoxes = {ui->Text1_0, ui->Text2_0, ui->Text3_0, ui->Text4_0};
    secondBoxes = {ui->Text1_1, ui->Text2_1, ui->Text3_1, ui->Text4_1};

    platform::Grid *grid = ui->Grid1;
    platform::AddCopyCommands(grid);
    grid->SetFixedCols(0);
    grid->SetFixedRows(1);
    grid->SetCols(4);
    grid->SetRows(8);
    const std::array<QString, 4> captions = {QStringLiteral("点号"), QStringLiteral("X"),
                                             QStringLiteral("Y"), QStringLiteral("Z")};
    for (int col = 0; col < 4; ++col) {
        grid->SetTextMatrix(0, col, captions[static_cast<std::size_t>(col)]);
        // The label column is 90 wide and the X, Y, Z columns are 130 wide.
        grid->SetColWidth(col, col == 0 ? 90 : 130);
    }

    connect(ui->Command1, &QPushButton::clicked, this, &dm::Command1_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dm::Command3_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dm::Command2_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &dm::Command4_Click);
    // The report is built by the callback when printing is asked for, so it shows what the window
    // holds at that moment.
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

dm::~dm() = default;

void dm::Command1_Click() {
    const auto file = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!file)
        return;
    // ReadPortal writes straight into `points`; the grid only follows when complete records were
    // read.
    const dm_calc::PortalRead read = dm_calc::ReadPortal(*file, points);

    // An empty file changed nothing in the table, so the grid keeps showing what it holds.
    if (!read.records.empty()) {
        platform::Grid *grid = ui->Grid1;
        grid->BeginUpdate();
        // Rows = records + 1 for the caption row. For example, 4 records give 5 rows; points 5 and
        // 6 keep their earlier values in the table but are no longer shown in the grid.
        grid->SetRows(static_cast<int>(read.records.size()) + 1);
        for (std::size_t r = 0; r < read.records.size(); ++r)
            for (std::size_t c = 0; c < 4; ++c)
                grid->SetTextMatrix(static_cast<int>(r) + 1, static_cast<int>(c),
                                    platform::ToBox(read.records[r][c]));
        grid->EndUpdate();
    }
    // The fault is shown even after the grid was filled, because a partial read still fills the
    // table.
    if (read.fault)
        platform::ShowFault(this, *read.fault);
}

void dm::Command3_Click() {
    // The fits are taken from the point table, not from the grid texts.
    const auto outcome = dm_calc::ComputeCentres(points);
    const dm_calc::Centres *centres = platform::ResultOrShowFault(this, outcome);
    if (!centres)
        return;
    for (std::size_t i = 0; i < 4; ++i) {
        firstBoxes[i]->setText(platform::ToBox(centres->first[i]));
        secondBoxes[i]->setText(platform::ToBox(centres->second[i]));
    }
    // The lambda captures the plot data by value, so the drawing still holds its data after this
    // call returns.
    const platform::RingPlotData ring =
        platform::SixPointRingPlot(QStringLiteral("洞门圈与实测点"),
                                   std::vector<tunnel::Point3>(points.begin(), points.end()));
    ui->ringPlot->SetDrawing(
        [ring](QPainter &p, const QRectF &area) { platform::DrawRing(p, area, ring); });
}

void dm::Command2_Click() {
    // Rows() includes the caption row, so grid[0] holds the captions; WorksheetCells expects that
    // row to be included.
    std::vector<dm_calc::Record> grid(static_cast<std::size_t>(ui->Grid1->Rows()));
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < 4; ++c)
            grid[r][c] = platform::CellText(ui->Grid1, static_cast<int>(r), static_cast<int>(c));
    // The worksheet takes the centres from the box texts as they stand, not from a fresh fit, so
    // the boxes must have been filled by Command3_Click first.
    const auto worksheet = dm_calc::WorksheetCells(grid, Texts(firstBoxes), Texts(secondBoxes));
    const std::vector<dm_calc::Cell> *sheet = platform::ResultOrShowFault(this, worksheet);
    if (!sheet)
        return;
    std::vector<platform::SheetCell> cells;
    for (const dm_calc::Cell &cell : *sheet)
        cells.push_back({cell.row, cell.column, platform::ToBox(cell.text)});

    const QString path = platform::ShowSaveDialog(this, platform::kWorkbookFilter,
                                                  QStringLiteral("洞门中心计算成果.xlsx"));
    // An empty path means the dialog was cancelled; nothing is written.
    if (path.isEmpty())
        return;
    // The workbook is opened only when it was written successfully.
    if (platform::WriteWorkbook(this, path, cells))
        platform::OpenDocument(this, path);
}

void dm::Command4_Click() { close(); }

platform::PrintableReport dm::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    platform::SetTable(report, *ui->Grid1);
    report.results = platform::LabelledBoxes({ui->Text1_0, ui->Text2_0, ui->Text3_0, ui->Text4_0,
                                              ui->Text1_1, ui->Text2_1, ui->Text3_1, ui->Text4_1});
    platform::AddPlot(report, QStringLiteral("洞门圈与实测点"), *ui->ringPlot);
    return report;
}
