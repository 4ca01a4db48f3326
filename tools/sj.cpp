// sj: theodolite stadia.
#include "tools/sj.h"

#include "platform/bridge.h"
#include "platform/enter_runs.h"
#include "platform/fonts.h"
#include "platform/number_boxes.h"
#include "platform/print_report.h"
#include "tools/sj_calc.h"
#include "ui_sj.h"

#include <QPainter>
#include <QPixmap>

namespace {
// The set-up the boxes speak of: the instrument at A sighting the staff at B down sloping
// ground, with the horizontal through the instrument and the line of sight to the middle hair.
QPixmap Sketch(const QFont &font) {
    // A 220×110 pixmap, filled transparent so the window shows through around the lines. Y grows
    // downward, so ground B at y 95 lies below ground A at y 60 and the ground falls to the right.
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
    // The horizontal through the instrument runs at y 30 to the staff at x 190. The sight line
    // ends at the middle hair at y 62, below it, so the sketch shows a depression.
    p.drawLine(instrument, QPointF(190, 30));
    p.drawLine(instrument, middleHair);
    p.setFont(font);
    p.drawText(QPointF(14, 74), QStringLiteral("A"));
    p.drawText(QPointF(198, 104), QStringLiteral("B"));
    return picture;
}
} // namespace

// The sketch is drawn only after setupUi, so its A and B take the form's own font from font().
sj::sj(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::sj>()) {
    ui->setupUi(this);
    ui->Label9->setFont(platform::SongTiFont(15.75));
    ui->Picture1->setPixmap(Sketch(font()));
    connect(ui->Command1, &QPushButton::clicked, this, &sj::Command1_Click);
    platform::RunOnEnter(this, ui->Command1);
    // The lambda captures this and builds the report at print time, so it always holds the boxes'
    // current texts.
    platform::AddPrintButton(ui->Text8, [this] { return Report(); });
}

sj::~sj() = default;

void sj::Command1_Click() {
    using platform::LabelOf;
    using platform::ToBox;
    // The order of the boxes fixes t[0]..t[5] as Hs, i, u, v, l and alpha below, so the two lists
    // must change together. When a box is refused, nothing comes back and Text7 and Text8 keep
    // their old texts.
    const auto texts = platform::ReadNumberBoxes(this, {{ui->Text1, LabelOf(ui->Label1)},
                                                        {ui->Text2, LabelOf(ui->Label2)},
                                                        {ui->Text3, LabelOf(ui->Label3)},
                                                        {ui->Text4, LabelOf(ui->Label4)},
                                                        {ui->Text5, LabelOf(ui->Label5)},
                                                        {ui->Text6, LabelOf(ui->Label6)}});
    if (!texts)
        return;
    const std::vector<std::string> &t = *texts;
    const auto outcome =
        sj_calc::Stadia({.Hs = t[0], .i = t[1], .u = t[2], .v = t[3], .l = t[4], .alpha = t[5]});
    // Null when the outcome holds a fault. Otherwise it points into outcome, so it may be used
    // only while outcome lives.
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
