// shui: levelling network adjustment. Observations and known heights are typed into two panels
// and corrected in their grids; the report box collects the summary, the approximate heights
// and the least-squares adjustment, and can be saved.
#include "levelling/shui.h"

#include "platform/bridge.h"
#include "platform/cell_editor.h"
#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/grid.h"
#include "platform/keys.h"
#include "platform/report_box.h"
#include "platform/textfile.h"
#include "ui_shui.h"

#include <QKeyEvent>
#include <QTextCursor>

using platform::BoxText;
using platform::CellText;
using platform::ToBox;

shui::shui(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::shui>()) {
    ui->setupUi(this);
    ui->txtshow->setFont(platform::ReportFont(ui->txtshow->font()));
    editor1_ = {ui->Grid1, ui->Txt1};
    editor2_ = {ui->Grid2, ui->Txt2};

    ui->Grid1->SetFixedCols(0);
    ui->Grid1->SetCols(4);
    ui->Grid1->SetRows(1);
    ui->Grid2->SetFixedCols(0);
    ui->Grid2->SetCols(2);
    ui->Grid2->SetRows(1);
    for (int col = 0; col < 4; ++col)
        ui->Grid1->SetColWidth(col, 90);
    for (int col = 0; col < 2; ++col)
        ui->Grid2->SetColWidth(col, 100);
    WriteHeaders();
    ui->txtshow->setPlainText(ToBox(shui_calc::kEditHelp));

    for (CellEditor *editor : {&editor1_, &editor2_}) {
        editor->box->hide();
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
}

shui::~shui() = default;

void shui::WriteHeaders() {
    const QStringList obsHeaders = {QStringLiteral("测站"), QStringLiteral("照准目标"),
                                    QStringLiteral("高差"), QStringLiteral("距离")};
    for (int col = 0; col < obsHeaders.size(); ++col)
        ui->Grid1->SetTextMatrix(0, col, obsHeaders[col]);
    ui->Grid2->SetTextMatrix(0, 0, QStringLiteral("点号"));
    ui->Grid2->SetTextMatrix(0, 1, QStringLiteral("高程"));
}

void shui::AppendReport(const std::string &block) {
    platform::AppendToReport(ui->txtshow, ToBox(block));
    ui->txtshow->moveCursor(QTextCursor::End);
    ui->txtshow->ensureCursorVisible();
}

void shui::Command4_Click() {
    const auto entered = shui_calc::EnterObservation(
        {BoxText(ui->Text2_0), BoxText(ui->Text2_1), BoxText(ui->Text3_0), BoxText(ui->Text3_1)});
    const shui_calc::ObservationRow *row = platform::ResultOrShowFault(this, entered);
    if (row == nullptr)
        return;
    platform::Grid *grid = ui->Grid1;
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
    ui->Text2_0->setText(grid->TextMatrix(NextObsRow, 1));
    ui->Text2_1->clear();
    ++NextObsRow;
}

void shui::Command1_Click() {
    const auto entered = shui_calc::EnterKnown({BoxText(ui->Text1), BoxText(ui->Text4)});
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

void shui::Command2_Click() {
    ui->txtshow->clear();
    std::vector<shui_calc::KnownRow> known;
    for (int row = 1; row < ui->Grid2->Rows(); ++row)
        known.push_back({CellText(ui->Grid2, row, 0), CellText(ui->Grid2, row, 1)});
    std::vector<shui_calc::ObservationRow> observations;
    for (int row = 1; row < ui->Grid1->Rows(); ++row)
        observations.push_back({CellText(ui->Grid1, row, 0), CellText(ui->Grid1, row, 1),
                                CellText(ui->Grid1, row, 2), CellText(ui->Grid1, row, 3)});
    const auto outcome = shui_calc::ReadNetwork(known, observations, network_);
    const std::string *summary = platform::ResultOrShowFault(this, outcome);
    if (summary == nullptr)
        return;
    ui->Command6->setEnabled(true);
    AppendReport(*summary);
}

void shui::Command6_Click() {
    const auto outcome = shui_calc::ApproximateHeights(network_);
    const std::string *block = platform::ResultOrShowFault(this, outcome);
    if (block == nullptr)
        return;
    AppendReport(*block);
    ui->Command8->setEnabled(true);
}

void shui::Command8_Click() {
    const auto outcome = shui_calc::Adjust(network_);
    if (const std::string *block = platform::ResultOrShowFault(this, outcome))
        AppendReport(*block);
}

void shui::Command3_Click() {
    const QString path = platform::ShowSaveDialog(this, platform::kTextFileFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ui->txtshow->toPlainText());
}

void shui::Command9_Click() {
    ui->txtshow->clear();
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

void shui::Grid_KeyPress(CellEditor &editor, QKeyEvent *event) {
    const QString typed = event->text();
    // Only keys that type something open the editor; arrows and the like move the current cell.
    if (typed.isEmpty() || !typed.at(0).isPrint())
        return;
    platform::Grid *grid = editor.grid;
    // The header row is not data.
    if (grid->Row() < grid->FixedRows() || grid->Row() >= grid->Rows())
        return;
    event->accept();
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

void shui::Editor_Changed(CellEditor &editor, const QString &text) {
    // Every change lands in the cell at once, so nothing typed is lost if the user never
    // presses Enter. The cell is the one the box was opened on, wherever the grid's current
    // cell has moved since.
    if (editor.row >= 0)
        editor.grid->SetTextMatrix(editor.row, editor.col, text);
}

void shui::CloseEditor(CellEditor &editor) {
    if (editor.row < 0 && !editor.box->isVisible())
        return;
    // Marked closed first: the focus moving away below comes back here through the filter.
    editor.row = -1;
    editor.col = -1;
    if (editor.box->hasFocus())
        editor.grid->setFocus(Qt::OtherFocusReason);
    editor.box->hide();
}

bool shui::eventFilter(QObject *watched, QEvent *event) {
    if (platform::FocusLeavesEditor(event)) {
        for (CellEditor *editor : {&editor1_, &editor2_})
            if (watched == editor->box && editor->row >= 0)
                CloseEditor(*editor);
    }
    return QWidget::eventFilter(watched, event);
}
