// zbzh: plane coordinate transformation.
#include "tools/zbzh.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/line_view.h"
#include "platform/progress.h"
#include "tools/zbzh_calc.h"
#include "ui_zbzh.h"

using platform::BoxText;

zbzh::zbzh(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zbzh>()) {
    ui->setupUi(this);
    connect(ui->Command2, &QPushButton::clicked, this, &zbzh::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &zbzh::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &zbzh::Command4_Click);
}

zbzh::~zbzh() = default;

void zbzh::Command2_Click() {
    ui->Text10->SetText(QString());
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
    // Filled once, into a line view: a million points show at once, where a text box took
    // seconds to lay them out.
    ui->Text10->SetText(QString::fromStdString(list.Text()));
    if (const auto note = list.Note())
        platform::ShowFault(this, *note);
}

void zbzh::Command3_Click() { platform::SaveReportAs(this, ui->Text10->PlainText()); }

void zbzh::Command4_Click() { close(); }
