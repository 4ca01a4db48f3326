// shui: levelling network adjustment. Observations and known heights are typed, imported or
// pasted into two grids; the report box collects the summary, the approximate heights, the
// least-squares adjustment and its precision against the class limits.
#include "levelling/shui.h"

#include "levelling/level_precision.h"
#include "platform/bridge.h"
#include "platform/cell_editor.h"
#include "platform/dialogs.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/grid_rows.h"
#include "platform/keys.h"
#include "platform/line_view.h"
#include "platform/network_plot.h"
#include "platform/number_boxes.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/report_box.h"
#include "platform/textfile.h"
#include "ui_shui.h"

#include <QKeyEvent>
#include <QMenu>
#include <QSettings>
#include <QTextCursor>

#include <algorithm>

using platform::BoxText;
using platform::CellText;
using platform::NumberCellText;
using platform::ToBox;

namespace {
// The observation grid's column count; WriteHeaders labels these five columns, ObservationLines
// reads them in the same order, and column 4 (the station count) is drawn narrower, at 60 against
// 90.
constexpr int kObsCols = 5; // 测站, 照准目标, 高差, 距离, 测站数
// Settings key for the distance-unit combo index; on start any stored value other than 1 falls
// back to index 0.
const QString kUnitKey = QStringLiteral("levelling/distanceUnit");
} // namespace

// Both grids start with only their header row, so data rows count from 1, which is where
// NextObsRow and NextKnownRow point. Each grid is paired with its own line edit as a cell editor,
// which stays hidden until a printable key opens it.
shui::shui(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::shui>()) {
    ui->setupUi(this);
    ui->txtshow->setFont(platform::ReportFont(ui->txtshow->font()));
    ui->longReport->setFont(ui->txtshow->font());
    editor1_ = {ui->Grid1, ui->Txt1};
    editor2_ = {ui->Grid2, ui->Txt2};

    ui->Grid1->SetFixedCols(0);
    ui->Grid1->SetCols(kObsCols);
    ui->Grid1->SetRows(1);
    ui->Grid2->SetFixedCols(0);
    ui->Grid2->SetCols(2);
    ui->Grid2->SetRows(1);
    for (int col = 0; col < kObsCols; ++col)
        ui->Grid1->SetColWidth(col, col == 4 ? 60 : 90);
    for (int col = 0; col < 2; ++col)
        ui->Grid2->SetColWidth(col, 100);
    WriteHeaders();
    ui->txtshow->setPlainText(ToBox(shui_calc::kEditHelp));

    for (CellEditor *editor : {&editor1_, &editor2_}) {
        editor->box->hide();
        // The filter lets eventFilter close an editor whose box loses focus.
        editor->box->installEventFilter(this);
        connect(editor->grid, &platform::Grid::KeyPressed, this,
                [this, editor](QKeyEvent *event) { Grid_KeyPress(*editor, event); });
        connect(editor->box, &QLineEdit::textEdited, this,
                [this, editor](const QString &text) { Editor_Changed(*editor, text); });
        connect(editor->box, &QLineEdit::returnPressed, this,
                [this, editor] { CloseEditor(*editor); });
        // A cell editor left open over a cell that scrolled away would edit a cell the user
        // no longer sees.
        connect(editor->grid, &platform::Grid::Scrolled, this,
                [this, editor] { CloseEditor(*editor); });
    }

    connect(ui->Command4, &QPushButton::clicked, this, &shui::Command4_Click);
    connect(ui->Command1, &QPushButton::clicked, this, &shui::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &shui::Command2_Click);
    connect(ui->Command6, &QPushButton::clicked, this, &shui::Command6_Click);
    connect(ui->Command8, &QPushButton::clicked, this, &shui::Command8_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &shui::Command3_Click);
    connect(ui->Command9, &QPushButton::clicked, this, &shui::Command9_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &shui::Command5_Click);
    connect(ui->importButton, &QPushButton::clicked, this, &shui::Import_Click);
    connect(ui->saveDataButton, &QPushButton::clicked, this, &shui::SaveData_Click);

    for (platform::Grid *grid : {ui->Grid1, ui->Grid2}) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(grid, &QWidget::customContextMenuRequested, this,
                [this, grid](const QPoint &at) { GridMenu(grid, at); });
    }
    // Only a stored 1 selects index 1; anything else, including a missing key, selects 0.
    ui->distanceUnit->setCurrentIndex(QSettings().value(kUnitKey, 0).toInt() == 1 ? 1 : 0);
    connect(ui->distanceUnit, &QComboBox::currentIndexChanged, this,
            [](int index) { QSettings().setValue(kUnitKey, index); });
    // The print button builds its report only when pressed, so it always prints the current report
    // text and plot.
    platform::AddPrintButton(ui->Command5, [this] { return Report(); });
}

shui::~shui() = default;

// Row 0 of each grid holds the labels; Command9 calls this again after cutting the grids back to
// that row.
void shui::WriteHeaders() {
    const QStringList obsHeaders = {QStringLiteral("测站"), QStringLiteral("照准目标"),
                                    QStringLiteral("高差"), QStringLiteral("距离"),
                                    QStringLiteral("测站数")};
    for (int col = 0; col < obsHeaders.size(); ++col)
        ui->Grid1->SetTextMatrix(0, col, obsHeaders[col]);
    ui->Grid2->SetTextMatrix(0, 0, QStringLiteral("点号"));
    ui->Grid2->SetTextMatrix(0, 1, QStringLiteral("高程"));
}

// The plain box takes blocks while its line count stays within kLongReportLines. The first block
// that would pass that count moves the whole text into longReport, which then takes every later
// block until ClearReport. For example, a 40-line block added when the box is 10 lines short of
// the limit triggers the switch.
void shui::AppendReport(const std::string &block) {
    if (!longReport_) {
        // Each newline in the block is one more line in the box.
        const auto added = std::count(block.begin(), block.end(), '\n');
        if (ui->txtshow->blockCount() + added <= kLongReportLines) {
            platform::AppendToReport(ui->txtshow, ToBox(block));
            ui->txtshow->moveCursor(QTextCursor::End);
            ui->txtshow->ensureCursorVisible();
            return;
        }
        longReport_ = true;
        // The text already shown is copied over first, so switching views loses nothing.
        ui->longReport->SetText(ui->txtshow->toPlainText());
        ui->txtshow->clear();
        ui->txtshow->hide();
        ui->longReport->show();
    }
    ui->longReport->AppendText(ToBox(block));
}

// Returns to the plain box, so the next report starts under the line limit again.
void shui::ClearReport() {
    ui->txtshow->clear();
    if (!longReport_)
        return;
    longReport_ = false;
    ui->longReport->SetText(QString());
    ui->longReport->hide();
    ui->txtshow->show();
}

// Saving and printing read from whichever view currently holds the report.
QString shui::ReportText() const {
    return longReport_ ? ui->longReport->Text() : ui->txtshow->toPlainText();
}

// Appends one observation from the entry boxes at NextObsRow, growing the grid by exactly one row,
// and leaves the row unchanged if EnterObservation reports a fault.
void shui::Command4_Click() {
    const auto entered = shui_calc::EnterObservation({BoxText(ui->Text2_0), BoxText(ui->Text2_1),
                                                      platform::NumberBoxText(ui->Text3_0),
                                                      platform::NumberBoxText(ui->Text3_1)});
    const shui_calc::ObservationRow *row = platform::ResultOrShowFault(this, entered);
    if (row == nullptr)
        return;
    platform::Grid *grid = ui->Grid1;
    // Rows() must exceed NextObsRow before that row can be written.
    grid->SetRows(NextObsRow + 1);
    grid->SetTextMatrix(NextObsRow, 0, ToBox(row->from));
    grid->SetTextMatrix(NextObsRow, 1, ToBox(row->to));
    grid->SetTextMatrix(NextObsRow, 2, ToBox(row->dh));
    grid->SetTextMatrix(NextObsRow, 3, ToBox(row->dist));
    grid->ShowCell(NextObsRow, 0);
    ui->Text3_0->clear();
    ui->Text3_1->clear();
    // The next run of a levelling line starts where this one ended.
    ui->Text2_0->setFocus();
    // The new From box takes the target of the row just written, read back from the grid.
    ui->Text2_0->setText(grid->TextMatrix(NextObsRow, 1));
    ui->Text2_1->clear();
    ++NextObsRow;
}

// Appends one known point at NextKnownRow, in the same way Command4 appends an observation.
void shui::Command1_Click() {
    const auto entered =
        shui_calc::EnterKnown({BoxText(ui->Text1), platform::NumberBoxText(ui->Text4)});
    const shui_calc::KnownRow *row = platform::ResultOrShowFault(this, entered);
    if (row == nullptr)
        return;
    platform::Grid *grid = ui->Grid2;
    grid->SetRows(NextKnownRow + 1);
    grid->SetTextMatrix(NextKnownRow, 0, ToBox(row->name));
    grid->SetTextMatrix(NextKnownRow, 1, ToBox(row->height));
    grid->ShowCell(NextKnownRow, 0);
    ++NextKnownRow;
    ui->Text1->clear();
    ui->Text4->clear();
    ui->Text1->setFocus();
}

// Reads both grids into network_. On success it enables the approximate-heights step and draws the
// network without closures. The three steps run in this order because each enables the next one's
// button.
void shui::Command2_Click() {
    // The report is cleared before reading, so a failed read leaves it empty rather than stale.
    ClearReport();
    const auto outcome =
        shui_calc::ReadNetwork(KnownRows(), level_io::AdjustmentRows(ObservationLines()), network_);
    const std::string *summary = platform::ResultOrShowFault(this, outcome);
    if (summary == nullptr)
        return;
    ui->Command6->setEnabled(true);
    AppendReport(*summary);
    DrawNetwork({});
}

// Needs network_ from Command2; only a successful run enables the adjustment.
void shui::Command6_Click() {
    const auto outcome = shui_calc::ApproximateHeights(network_);
    const std::string *block = platform::ResultOrShowFault(this, outcome);
    if (block == nullptr)
        return;
    AppendReport(*block);
    ui->Command8->setEnabled(true);
}

// Nothing happens when the class box yields no limits. Adjust fills detail with the solution's
// figures on the sparse route, and Evaluate reads network_ and detail together to judge precision.
void shui::Command8_Click() {
    const auto limits = ui->classBox->Limits();
    if (!limits)
        return;
    shui_calc::AdjustmentDetail detail;
    const auto outcome = shui_calc::Adjust(network_, shui_calc::Route::Sparse, &detail);
    const std::string *block = platform::ResultOrShowFault(this, outcome);
    if (block == nullptr)
        return;
    // Index 1 means kilometres; any other index means metres.
    const auto unit = ui->distanceUnit->currentIndex() == 1
                          ? level_precision::DistanceUnit::Kilometres
                          : level_precision::DistanceUnit::Metres;
    const auto precision = level_precision::Evaluate(network_, detail, unit, *limits);
    // One edit of the box for both blocks: a network of 200,000 points makes a long report.
    AppendReport(*block + level_precision::Report(network_, precision));
    // The sketch is redrawn with the closures the precision step found.
    DrawNetwork(precision.closures);
}

// The sketch is captured by value, so the drawing keeps its data even after network_ is reset or
// read again.
void shui::DrawNetwork(const std::vector<level_precision::Closure> &closures) {
    const platform::NetworkPlotData sketch = platform::NetworkPlotFrom(network_, closures);
    ui->networkPlot->SetDrawing(
        [sketch](QPainter &p, const QRectF &area) { platform::DrawNetwork(p, area, sketch); });
}

// An empty path means the dialog was cancelled.
void shui::Command3_Click() {
    const QString path = platform::ShowSaveDialog(this, platform::kTextFileFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ReportText());
}

// The editors are closed before the rows go, so no box is left over a deleted cell. Both counters
// return to 1, the first data row, and the later steps are disabled until the grids are read
// again.
void shui::Command9_Click() {
    ClearReport();
    CloseEditor(editor1_);
    CloseEditor(editor2_);
    ui->Grid1->SetRows(1);
    ui->Grid2->SetRows(1);
    NextObsRow = 1;
    NextKnownRow = 1;
    WriteHeaders();
    ui->Command6->setEnabled(false);
    ui->Command8->setEnabled(false);
}

void shui::Command5_Click() { close(); }

// Row 0 is the header, so reading starts at row 1; reserving Rows() is one more than needed.
std::vector<shui_calc::KnownRow> shui::KnownRows() const {
    std::vector<shui_calc::KnownRow> rows;
    rows.reserve(static_cast<std::size_t>(ui->Grid2->Rows()));
    for (int row = 1; row < ui->Grid2->Rows(); ++row)
        rows.push_back({CellText(ui->Grid2, row, 0), NumberCellText(ui->Grid2, row, 1)});
    return rows;
}

// Reads the five columns of each data row in the order kObsCols lists them.
std::vector<level_io::ObservationLine> shui::ObservationLines() const {
    std::vector<level_io::ObservationLine> rows;
    rows.reserve(static_cast<std::size_t>(ui->Grid1->Rows()));
    for (int row = 1; row < ui->Grid1->Rows(); ++row)
        rows.push_back({CellText(ui->Grid1, row, 0), CellText(ui->Grid1, row, 1),
                        NumberCellText(ui->Grid1, row, 2), NumberCellText(ui->Grid1, row, 3),
                        NumberCellText(ui->Grid1, row, 4)});
    return rows;
}

// Shrinking to the header row first drops every old data row, then the grid grows to exactly the
// imported count. BeginUpdate and EndUpdate bracket the writes.
void shui::FillKnown(const std::vector<shui_calc::KnownRow> &rows) {
    platform::Grid *grid = ui->Grid2;
    grid->BeginUpdate();
    grid->SetRows(1);
    grid->SetRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        grid->SetTextMatrix(static_cast<int>(i) + 1, 0, ToBox(rows[i].name));
        grid->SetTextMatrix(static_cast<int>(i) + 1, 1, ToBox(rows[i].height));
    }
    grid->EndUpdate();
}

// Works like FillKnown, filling all five observation columns.
void shui::FillObservations(const std::vector<level_io::ObservationLine> &rows) {
    platform::Grid *grid = ui->Grid1;
    grid->BeginUpdate();
    grid->SetRows(1);
    grid->SetRows(static_cast<int>(rows.size()) + 1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const int r = static_cast<int>(i) + 1;
        const level_io::ObservationLine &o = rows[i];
        grid->SetTextMatrix(r, 0, ToBox(o.from));
        grid->SetTextMatrix(r, 1, ToBox(o.to));
        grid->SetTextMatrix(r, 2, ToBox(o.dh));
        grid->SetTextMatrix(r, 3, ToBox(o.dist));
        grid->SetTextMatrix(r, 4, ToBox(o.stations));
    }
    grid->EndUpdate();
}

// After a paste, delete or import the next-row counters follow the grids, so a grid of header plus
// 3 rows gets 4. network_, the plot and the later steps are dropped.
void shui::GridsChanged() {
    NextObsRow = ui->Grid1->Rows();
    NextKnownRow = ui->Grid2->Rows();
    // What was read no longer matches the grids: read them again before computing.
    network_ = shui_calc::LevellingNetwork{};
    ui->networkPlot->SetDrawing({});
    ui->Command6->setEnabled(false);
    ui->Command8->setEnabled(false);
}

// The known names are read from the grid after Import_Click has filled it, so points imported in
// the same file count when the setups are merged into sections.
void shui::LoadSetups(const std::vector<level_io::ObservationLine> &setups) {
    CloseEditor(editor1_);
    std::vector<std::string> knownNames;
    for (const auto &row : KnownRows())
        knownNames.push_back(row.name);
    FillObservations(level_io::MergeSections(setups, knownNames));
    // Merged setups are always shown in the first unit, metres.
    ui->distanceUnit->setCurrentIndex(0);
    GridsChanged();
}

// A file that fails to read leaves both grids untouched. The editors close only once the file has
// been read.
void shui::Import_Click() {
    const auto source = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!source)
        return;
    const auto outcome = level_io::ReadNetworkText(*source);
    const level_io::NetworkFile *file = platform::ResultOrShowFault(this, outcome);
    if (file == nullptr)
        return;
    CloseEditor(editor1_);
    CloseEditor(editor2_);
    // A file of one kind replaces only its own grid: known points and observations may come in
    // two files.
    if (!file->known.empty())
        FillKnown(file->known);
    // LoadSetups calls GridsChanged itself, hence the early return.
    if (file->fromDini) {
        LoadSetups(file->observations);
        return;
    }
    // An empty list keeps the grid's current rows.
    if (!file->observations.empty())
        FillObservations(file->observations);
    GridsChanged();
}

// The grids are saved as they stand, without needing a read.
void shui::SaveData_Click() {
    const QString path = platform::ShowSaveDialog(this, platform::kTextFileFilter);
    if (path.isEmpty())
        return;
    QString text = ToBox(level_io::WriteNetworkText(KnownRows(), ObservationLines()));
    // The file's last line end is added on saving.
    if (text.endsWith(QStringLiteral("\r\n")))
        text.chop(2);
    platform::SaveText(this, path, text);
}

// The grids count as changed only when at least one cell was pasted.
void shui::PasteInto(platform::Grid *grid) {
    CloseEditor(grid == ui->Grid1 ? editor1_ : editor2_);
    if (platform::PasteFromClipboard(grid) > 0)
        GridsChanged();
}

// The grids count as changed only when at least one row was deleted.
void shui::DeleteRowsOf(platform::Grid *grid) {
    CloseEditor(grid == ui->Grid1 ? editor1_ : editor2_);
    if (platform::DeleteSelectedRows(grid) > 0)
        GridsChanged();
}

// Returns true when the key was a copy, a paste or an unmodified Delete; the event is then
// accepted and typing does not open the editor.
bool shui::GridEditKey(platform::Grid *grid, QKeyEvent *event) {
    if (event->matches(QKeySequence::Copy))
        platform::CopySelection(grid);
    else if (event->matches(QKeySequence::Paste))
        PasteInto(grid);
    else if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier)
        DeleteRowsOf(grid);
    else
        return false;
    event->accept();
    return true;
}

// Offers the same three actions as the keys GridEditKey handles, with the shortcuts shown beside
// them.
void shui::GridMenu(platform::Grid *grid, const QPoint &at) {
    QMenu menu(this);
    menu.addAction(QStringLiteral("复制\tCtrl+C"), this, [grid] { platform::CopySelection(grid); });
    menu.addAction(QStringLiteral("粘贴\tCtrl+V"), this, [this, grid] { PasteInto(grid); });
    menu.addAction(QStringLiteral("删除选中行\tDel"), this, [this, grid] { DeleteRowsOf(grid); });
    menu.exec(grid->viewport()->mapToGlobal(at));
}

// Edit keys are handled first, so Ctrl+V pastes rather than typing a 'v'.
void shui::Grid_KeyPress(CellEditor &editor, QKeyEvent *event) {
    if (GridEditKey(editor.grid, event))
        return;
    const QString typed = event->text();
    // Only keys that type something open the editor; arrows and the like move the current cell.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return;
    platform::Grid *grid = editor.grid;
    // The header row is not data.
    if (grid->Row() < grid->FixedRows() || grid->Row() >= grid->Rows())
        return;
    event->accept();
    // The box is hidden before it is reopened over the new cell, in case it was still open
    // elsewhere.
    editor.box->hide();
    editor.row = grid->Row();
    editor.col = grid->Col();
    // The first key replaces the old value, as the help text tells the user to type the new one.
    platform::ShowCellEditor(editor.box, grid, editor.row, editor.col, grid->Text(),
                             platform::EditorCaret::SelectAll, 2);
    // '{' would start a key name for PostKeys; the character itself is what was typed.
    if (typed.contains(QLatin1Char('{')))
        editor.box->insert(typed);
    else
        platform::PostKeys(editor.box, typed);
}

// A row below 0 marks a closed editor, so late signals from a closed box write nothing.
void shui::Editor_Changed(CellEditor &editor, const QString &text) {
    // Every change lands in the cell at once, so nothing typed is lost if the user never
    // presses Enter. The cell is the one the box was opened on, wherever the grid's current
    // cell has moved since.
    if (editor.row >= 0)
        editor.grid->SetTextMatrix(editor.row, editor.col, text);
}

// Nothing is done when the editor is already closed and its box already hidden.
void shui::CloseEditor(CellEditor &editor) {
    if (editor.row < 0 && !editor.box->isVisible())
        return;
    // Marked closed first: the focus moving away below comes back here through the filter.
    editor.row = -1;
    editor.col = -1;
    // Focus goes back to the grid only when the box held it, so closing on scroll or reset does
    // not take focus from another widget.
    if (editor.box->hasFocus())
        editor.grid->setFocus(Qt::OtherFocusReason);
    editor.box->hide();
}

// The event always goes on to QWidget's filter, whether or not an editor was closed.
bool shui::eventFilter(QObject *watched, QEvent *event) {
    if (platform::FocusLeavesEditor(event)) {
        for (CellEditor *editor : {&editor1_, &editor2_})
            if (watched == editor->box && editor->row >= 0)
                CloseEditor(*editor);
    }
    return QWidget::eventFilter(watched, event);
}

// The printout carries the window title, the class inputs, the distance unit, the report lines and
// the network sketch.
platform::PrintableReport shui::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxesIn(ui->classBox);
    const auto unit = platform::LabelledBoxes({ui->distanceUnit});
    report.inputs.insert(report.inputs.end(), unit.begin(), unit.end());
    report.textLines = platform::ReportLines(ReportText());
    platform::AddPlot(report, QStringLiteral("水准网略图"), *ui->networkPlot);
    return report;
}
