// nxsj: the two connection triangles of a shaft orientation survey.
#include "shaft/nxsj.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/launch.h"
#include "platform/print_report.h"
#include "ui_nxsj.h"

#include <QPainter>
#include <QPixmap>

namespace {

// The plan sketch of the two triangles: the connection points see both wires from either side
// of the shaft, ω being the angle from the known direction to the first wire.
QPixmap Sketch() {
    QPixmap pixmap(560, 170);
    pixmap.fill(Qt::white);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // C and C' stand on opposite sides of the shaft, each joined to both wires A and B; the dashed
    // lines run from them to the known directions.
    const QPointF known(40, 30), c(90, 95), a(250, 88), b(320, 102), c2(480, 95), known2(530, 155);
    p.setPen(QPen(Qt::black, 1, Qt::DashLine));
    p.drawLine(c, known);
    p.drawLine(c2, known2);
    p.setPen(QPen(Qt::black, 1.5));
    p.drawLine(c, a);
    p.drawLine(c, b);
    p.drawLine(a, b);
    p.drawLine(c2, a);
    p.drawLine(c2, b);
    // The brush is set only after the triangle sides are drawn, so the only shapes it fills are
    // the two wire dots.
    p.setBrush(Qt::black);
    for (const QPointF &wire : {a, b})
        p.drawEllipse(wire, 3.5, 3.5);
    p.setFont(QFont(QStringLiteral("serif"), 11));
    p.drawText(QPointF(a.x() - 6, a.y() - 10), QStringLiteral("A"));
    p.drawText(QPointF(b.x() - 4, b.y() + 20), QStringLiteral("B"));
    p.drawText(QPointF(c.x() - 20, c.y() + 18), QStringLiteral("C"));
    p.drawText(QPointF(c2.x() + 6, c2.y() - 8), QStringLiteral("C'"));
    p.drawText(QPointF(c.x() - 4, c.y() - 18), QStringLiteral("ω"));
    p.drawText(QPointF(c.x() + 36, c.y() + 4), QStringLiteral("α"));
    p.drawText(QPointF(a.x() - 26, a.y() + 16), QStringLiteral("β"));
    p.drawText(QPointF(b.x() + 14, b.y() - 12), QStringLiteral("β'"));
    p.drawText(QPointF(c2.x() - 48, c2.y() + 2), QStringLiteral("α'"));
    p.drawText(QPointF(c2.x() + 4, c2.y() + 30), QStringLiteral("ω'"));
    return pixmap;
}

} // namespace

nxsj::nxsj(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::nxsj>()) {
    ui->setupUi(this);
    // The twelve result boxes in order, so index i here matches Text9[i] of both the solution and
    // the report texts.
    Text9 = {ui->Text9_0, ui->Text9_1, ui->Text9_2, ui->Text9_3, ui->Text9_4,  ui->Text9_5,
             ui->Text9_6, ui->Text9_7, ui->Text9_8, ui->Text9_9, ui->Text9_10, ui->Text9_11};
    ui->Picture1->setPixmap(Sketch());
    connect(ui->Command1, &QPushButton::clicked, this, &nxsj::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &nxsj::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &nxsj::Command3_Click);
    platform::RunOnEnter(this, ui->Command1);
    platform::AddPrintButton(ui->Command3, [this] { return Report(); });
}

nxsj::~nxsj() = default;

nxsj_calc::Inputs nxsj::InputTexts() const {
    using platform::BoxText;
    // The boxes go in the order of nxsj_calc::Inputs, which puts Text7 before Text4; Report lists
    // the input boxes in this same order.
    return nxsj_calc::Inputs{BoxText(ui->Text1), BoxText(ui->Text2), BoxText(ui->Text3),
                             BoxText(ui->Text7), BoxText(ui->Text4), BoxText(ui->Text5),
                             BoxText(ui->Text6), BoxText(ui->Text8)};
}

void nxsj::Command1_Click() {
    const auto outcome = nxsj_calc::Solve(InputTexts());
    const nxsj_calc::Solution *solution = platform::ResultOrShowFault(this, outcome);
    // With no solution nothing is written, so the boxes and state_ keep whatever the last
    // successful solve left in them.
    if (!solution)
        return;
    for (std::size_t i = 0; i < Text9.size(); ++i)
        Text9[i]->setText(platform::ToBox(solution->Text9[i]));
    // Kept for Command2, which writes this state beside whatever the boxes hold at that time, even
    // if they were edited after the solve.
    state_ = solution->state;
}

void nxsj::Command2_Click() {
    nxsj_calc::ReportTexts texts{InputTexts(), {}, state_};
    // The results are read back from the boxes rather than from the last solution, so anything
    // typed into them reaches the report.
    for (std::size_t i = 0; i < Text9.size(); ++i)
        texts.Text9[i] = platform::BoxText(Text9[i]);
    // The editor's file gets one line end after the text, which closes the last line.
    QStringList lines;
    for (const std::string &line : nxsj_calc::ReportLines(texts))
        lines << platform::ToBox(line);
    platform::OpenInEditor(this, lines.join(QStringLiteral("\r\n")));
}

void nxsj::Command3_Click() { close(); }

platform::PrintableReport nxsj::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes(
        {ui->Text1, ui->Text2, ui->Text3, ui->Text7, ui->Text4, ui->Text5, ui->Text6, ui->Text8});
    // The result boxes are named one by one here instead of through Text9, in the same order as
    // that array.
    report.results = platform::LabelledBoxes(
        {ui->Text9_0, ui->Text9_1, ui->Text9_2, ui->Text9_3, ui->Text9_4, ui->Text9_5, ui->Text9_6,
         ui->Text9_7, ui->Text9_8, ui->Text9_9, ui->Text9_10, ui->Text9_11});
    return report;
}
