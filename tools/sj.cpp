// sj: theodolite stadia.
#include "tools/sj.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/fonts.h"
#include "platform/print_report.h"
#include "tools/sj_calc.h"
#include "ui_sj.h"

#include <QPainter>
#include <QPixmap>

namespace {
// The set-up the boxes speak of: the instrument at A sighting the staff at B down sloping
// ground, with the horizontal through the instrument and the line of sight to the middle hair.
QPixmap Sketch(const QFont &font) {
    QPixmap picture(220, 110);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::black, 1.5));
    const QPointF groundA(30, 60), instrument(30, 30);
    const QPointF groundB(190, 95), staffTop(190, 20), middleHair(190, 62);
    p.drawLine(groundA, groundB);
    p.drawLine(groundA, instrument);
    p.drawLine(groundB, staffTop);
    p.drawLine(instrument, QPointF(190, 30));
    p.drawLine(instrument, middleHair);
    p.setFont(font);
    p.drawText(QPointF(14, 74), QStringLiteral("A"));
    p.drawText(QPointF(198, 104), QStringLiteral("B"));
    return picture;
}
} // namespace

sj::sj(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::sj>()) {
    ui->setupUi(this);
    ui->Label9->setFont(platform::SongTiFont(15.75));
    ui->Picture1->setPixmap(Sketch(font()));
    connect(ui->Command1, &QPushButton::clicked, this, &sj::Command1_Click);
    platform::RunOnEnter(this, ui->Command1);
    platform::AddPrintButton(ui->Text8, [this] { return Report(); });
}

sj::~sj() = default;

void sj::Command1_Click() {
    using platform::BoxText;
    using platform::ToBox;
    const std::string Hs = BoxText(ui->Text1), i = BoxText(ui->Text2);
    const std::string u = BoxText(ui->Text3), v = BoxText(ui->Text4);
    const std::string l = BoxText(ui->Text5), alpha = BoxText(ui->Text6);
    const auto outcome =
        sj_calc::Stadia({.Hs = Hs, .i = i, .u = u, .v = v, .l = l, .alpha = alpha});
    const sj_calc::StadiaResult *result = platform::ResultOrShowFault(this, outcome);
    if (!result)
        return;
    ui->Text7->setText(ToBox(result->D));
    ui->Text8->setText(ToBox(result->Hb));
}

platform::PrintableReport sj::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs =
        platform::LabelledBoxes({ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5, ui->Text6});
    report.results = platform::LabelledBoxes({ui->Text7, ui->Text8});
    return report;
}
