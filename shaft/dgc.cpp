// dgc: height transfer down a shaft with a suspended steel tape.
#include "shaft/dgc.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/grid.h"
#include "platform/grid_entry_table.h"
#include "platform/print_report.h"
#include "shaft/dgc_calc.h"
#include "ui_dgc.h"

#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kRows = 7; // header row and six sets of readings
const QStringList kCaptions = {QStringLiteral("  a    "),  QStringLiteral("c1     "),
                               QStringLiteral("c2    "),   QStringLiteral("b     "),
                               QStringLiteral("c1-c2 "),   QStringLiteral("尺长改正"),
                               QStringLiteral("温度改正"), QStringLiteral("高差")};

// The two levels, the staffs on the points a and b and the tape hanging down the shaft, for
// the surveyor to see which reading goes where.
QPixmap Sketch(const QFont &font) {
    QPixmap pixmap(170, 250);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    // Ground at the top; the shaft runs down into a tunnel that opens to the left.
    p.drawLine(5, 60, 95, 60);
    p.drawLine(135, 60, 165, 60);
    p.drawLine(95, 60, 95, 170);
    p.drawLine(5, 170, 95, 170);
    p.drawLine(135, 60, 135, 225);
    p.drawLine(5, 225, 135, 225);
    // The tape and its weight.
    p.setPen(QPen(Qt::darkBlue, 2));
    p.drawLine(115, 15, 115, 200);
    p.drawRect(110, 200, 10, 12);
    p.setPen(QPen(Qt::black, 1));
    // Surface level: staff a on the point, line of sight to c1 on the tape.
    p.drawLine(20, 20, 20, 60);
    p.drawLine(55, 40, 55, 60);
    p.drawEllipse(QPointF(55, 35), 6, 4);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(20, 33, 115, 33);
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRectF(24, 14, 20, 18), QStringLiteral("a"));
    p.drawText(QRectF(120, 24, 30, 18), QStringLiteral("c1"));
    // Underground level: c2 on the tape, staff b on the new point.
    p.drawLine(40, 225, 40, 180);
    p.drawLine(70, 225, 70, 205);
    p.drawEllipse(QPointF(70, 200), 6, 4);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(40, 198, 115, 198);
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRectF(44, 176, 20, 18), QStringLiteral("b"));
    p.drawText(QRectF(120, 160, 30, 18), QStringLiteral("c2"));
    return pixmap;
}

} // namespace

dgc::dgc(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dgc>()) {
    ui->setupUi(this);
    ui->Txt->hide();
    table_ = new platform::GridEntryTable(ui->MSFlexGrid1, ui->Text1, this);
    table_->Setup(kRows, kCaptions);

    // Every row and column in view: six rows need no scroll bar.
    platform::Grid *grid = ui->MSFlexGrid1;
    grid->SetColWidth(0, 40);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QRect last = grid->CellRectIn(grid, grid->Rows() - 1, grid->Cols() - 1);
    grid->setFixedSize(last.right() + 1 + grid->frameWidth(),
                       last.bottom() + 1 + grid->frameWidth());
    ui->Picture1->setPixmap(Sketch(font()));

    connect(ui->Command1, &QPushButton::clicked, this, &dgc::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dgc::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dgc::Command3_Click);
    platform::AddPrintButton(ui->Command3, [this] { return Report(); });
}

dgc::~dgc() = default;

void dgc::Command1_Click() {
    using platform::BoxText;
    using platform::CellText;
    platform::Grid *grid = ui->MSFlexGrid1;
    std::vector<dgc_calc::Readings> rows;
    for (int i = 1; i < grid->Rows(); ++i)
        rows.push_back({CellText(grid, i, 1), CellText(grid, i, 2), CellText(grid, i, 3),
                        CellText(grid, i, 4)});
    const std::string L = BoxText(ui->Text3), dl = BoxText(ui->Text4);
    const std::string k = BoxText(ui->Text6), t = BoxText(ui->Text5);
    const auto outcome = dgc_calc::Compute({.L = L, .dl = dl, .k = k, .t = t}, rows);
    const dgc_calc::Table *table = platform::ResultOrShowFault(this, outcome);
    if (!table)
        return;
    int row = 1;
    for (const dgc_calc::Results &results : *table) {
        grid->SetTextMatrix(row, 5, platform::ToBox(results.D));
        grid->SetTextMatrix(row, 6, platform::ToBox(results.lengthCorrection));
        grid->SetTextMatrix(row, 7, platform::ToBox(results.temperatureCorrection));
        grid->SetTextMatrix(row, 8, platform::ToBox(results.h));
        ++row;
    }
    // The current cell ends on the b reading of the last row read, which is the row that
    // stopped the computation when there is one.
    grid->SetCol(4);
    grid->SetRow(std::min(row, grid->Rows() - 1));
}

void dgc::Command2_Click() {
    const QString text = table_->TableText(QStringLiteral("     "), QStringLiteral("     "));
    ui->Txt->setPlainText(text);
    platform::SaveReportAs(this, text);
}

void dgc::Command3_Click() { close(); }

platform::PrintableReport dgc::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes({ui->Text3, ui->Text4, ui->Text6, ui->Text5});
    platform::SetTable(report, *ui->MSFlexGrid1);
    return report;
}
