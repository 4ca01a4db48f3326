// zbzh: plane coordinate transformation.
#include "tools/zbzh.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/print_report.h"
#include "platform/progress.h"
#include "tools/zbzh_calc.h"
#include "ui_zbzh.h"

using platform::BoxText;

zbzh::zbzh(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zbzh>()) {
    ui->setupUi(this);
    connect(ui->Command2, &QPushButton::clicked, this, &zbzh::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &zbzh::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &zbzh::Command4_Click);
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

zbzh::~zbzh() = default;

void zbzh::Command2_Click() {
    ui->Text10->clear();
    const std::string SJx = BoxText(ui->Text1), SJy = BoxText(ui->Text2);
    const std::string Xb1 = BoxText(ui->Text3), Yb1 = BoxText(ui->Text4);
    const std::string STx = BoxText(ui->Text6), STy = BoxText(ui->Text7);
    const std::string Xb = BoxText(ui->Text8), Yb = BoxText(ui->Text9);
    const std::string k = BoxText(ui->Text5);
    const auto oriented = zbzh_calc::Orient({SJx, SJy, Xb1, Yb1, STx, STy, Xb, Yb, k});
    const zbzh_calc::Orientation *o = platform::ResultOrShowFault(this, oriented);
    if (!o)
        return;

    const auto file = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!file)
        return;
    zbzh_calc::PointList list(*o);
    // The list was cleared when the command began, as every run of it does; a cancelled
    // reading leaves it so.
    platform::ProgressDialog progress(this, QStringLiteral("正在转换坐标…"));
    if (!zbzh_calc::ReadPointFile(*file, list, &progress))
        return;
    // The box is filled once: appending point by point would lay out the text again each time.
    ui->Text10->setPlainText(QString::fromStdString(list.Text()));
    if (const auto note = list.Note())
        platform::ShowFault(this, *note);
}

void zbzh::Command3_Click() { platform::SaveReportAs(this, ui->Text10->toPlainText()); }

void zbzh::Command4_Click() { close(); }

platform::PrintableReport zbzh::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes({ui->Text1, ui->Text2, ui->Text6, ui->Text7, ui->Text5,
                                             ui->Text3, ui->Text4, ui->Text8, ui->Text9});
    report.textLines = platform::ReportLines(ui->Text10->toPlainText());
    return report;
}
