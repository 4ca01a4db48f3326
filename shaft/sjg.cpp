// sjg: trigonometric heighting.
#include "shaft/sjg.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/grid.h"
#include "platform/grid_entry_table.h"
#include "platform/print_report.h"
#include "shaft/sjg_calc.h"
#include "ui_sjg.h"

#include <QPainter>
#include <QPixmap>
#include <QScrollBar>

namespace {

constexpr int kRows = 101; // header row and up to 100 segments
const QStringList kCaptions = {QStringLiteral("测段"),     QStringLiteral("后目标高"),
                               QStringLiteral("后斜距"),   QStringLiteral("后竖直角"),
                               QStringLiteral("前目标高"), QStringLiteral("前斜距"),
                               QStringLiteral("前竖直角"), QStringLiteral("高差")};

// The explanation beside the table; every line carries its trailing tabs and CR LF, as the
// text has always been laid out.
const QString kExplanation =
    QStringLiteral("hAB=(d2sinα2-d1sinα1)+((1-K)/(2R))*(d2*d2-d1*d1)-v2+v1      \t\t\t\r\n"
                   "d1、d2斜距\t\t\t\r\n"
                   "α1、α2为竖直角\t\t\t\r\n"
                   "v1、v2为棱镜高\t\t\t\r\n"
                   "(1-K)/2R 由地球曲率及大气折光引起的球气差系数\t\t\t\r\n"
                   "k  大气垂直折光系数（一般取0.13)\t\t\t\r\n"
                   "R  地球曲率半径6371000\t\t\t\r\n");

// The instrument between the back target A and the forward target B, with the slope
// distances and vertical angles of the formula.
QPixmap Sketch(const QFont &font) {
    QPixmap pixmap(300, 150);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1));
    // Ground from A (low, left) to B (high, right); the instrument in the middle.
    p.drawLine(10, 135, 140, 120);
    p.drawLine(140, 120, 290, 85);
    p.drawLine(30, 133, 30, 105);  // prism pole at A, height v1
    p.drawLine(270, 90, 270, 45);  // prism pole at B, height v2
    p.drawLine(150, 119, 150, 95); // instrument
    p.drawEllipse(QPointF(150, 90), 6, 4);
    p.setPen(QPen(Qt::darkBlue, 1));
    p.drawLine(150, 90, 30, 105); // d1
    p.drawLine(150, 90, 270, 45); // d2
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(40, 90, 280, 90); // horizon
    p.setPen(QPen(Qt::black, 1));
    p.drawText(QRectF(10, 135 - 30, 20, 18), QStringLiteral("A"));
    p.drawText(QRectF(275, 85, 20, 18), QStringLiteral("B"));
    p.drawText(QRectF(80, 98, 30, 18), QStringLiteral("d1"));
    p.drawText(QRectF(195, 50, 30, 18), QStringLiteral("d2"));
    p.drawText(QRectF(105, 72, 30, 18), QStringLiteral("α1"));
    p.drawText(QRectF(180, 72, 30, 18), QStringLiteral("α2"));
    p.drawText(QRectF(34, 112, 20, 18), QStringLiteral("v1"));
    p.drawText(QRectF(274, 58, 20, 18), QStringLiteral("v2"));
    return pixmap;
}

} // namespace

sjg::sjg(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::sjg>()) {
    ui->setupUi(this);
    ui->Txt->hide();
    ui->Label1->setText(kExplanation);
    table_ = new platform::GridEntryTable(ui->MSFlexGrid1, ui->Text1, this);
    table_->Setup(kRows, kCaptions);

    // All eight columns in view; the hundred rows scroll.
    platform::Grid *grid = ui->MSFlexGrid1;
    grid->SetColWidth(0, 40);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const QRect last = grid->CellRectIn(grid, 0, grid->Cols() - 1);
    grid->setFixedWidth(last.right() + 1 + grid->frameWidth() +
                        grid->verticalScrollBar()->sizeHint().width());
    grid->setMinimumHeight(grid->RowHeight(0) + 12 * grid->RowHeight(1) + 2 * grid->frameWidth());
    ui->Picture1->setPixmap(Sketch(font()));

    connect(ui->Command1, &QPushButton::clicked, this, &sjg::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &sjg::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &sjg::Command3_Click);
    platform::AddPrintButton(ui->Command3, [this] { return Report(); });
}

sjg::~sjg() = default;

void sjg::Command1_Click() {
    using platform::CellText;
    platform::Grid *grid = ui->MSFlexGrid1;
    std::vector<sjg_calc::Readings> rows;
    for (int i = 1; i < grid->Rows(); ++i)
        rows.push_back({CellText(grid, i, 1), CellText(grid, i, 2), CellText(grid, i, 3),
                        CellText(grid, i, 4), CellText(grid, i, 5), CellText(grid, i, 6),
                        CellText(grid, i, 7)});
    const auto outcome = sjg_calc::Compute(rows);
    const sjg_calc::Heights *heights = platform::ResultOrShowFault(this, outcome);
    if (!heights)
        return;
    int row = 1;
    for (const std::string &height : *heights)
        grid->SetTextMatrix(row++, 8, platform::ToBox(height));
    // The current cell ends on α2 of the last row read, the row that stopped the computation
    // when there is one.
    grid->SetCol(7);
    grid->SetRow(std::min(row, grid->Rows() - 1));
}

void sjg::Command2_Click() {
    const QString text = table_->TableText(QStringLiteral("  "), QStringLiteral("   "));
    ui->Txt->setPlainText(text);
    platform::SaveReportAs(this, text);
}

void sjg::Command3_Click() { close(); }

platform::PrintableReport sjg::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    platform::SetTable(report, *ui->MSFlexGrid1);
    return report;
}
