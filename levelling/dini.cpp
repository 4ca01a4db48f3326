// dini: conversion of the raw records of a dini digital level, the set-up checks, and the set-ups
// sent to the levelling adjustment.
#include "levelling/dini.h"

#include "app/window_registry.h"
#include "levelling/level_io.h"
#include "levelling/shui.h"
#include "levelling/station_check.h"
#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/line_view.h"
#include "platform/print_report.h"
#include "platform/progress.h"
#include "platform/textfile.h"
#include "ui_dini.h"

#include <QColor>

using platform::ToBox;

dini::dini(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dini>()) {
    ui->setupUi(this);
    // Line views: a raw file of 200,000 lines shows at once, where text boxes took seconds.
    for (platform::LineView *box : {ui->txtshow, ui->Txtrec, ui->txt})
        box->setFont(platform::ReportFont(font()));
    ui->Txtrec->SetText(ToBox(dini_calc::RecordHint()));

    connect(ui->Command1, &QPushButton::clicked, this, &dini::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dini::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dini::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &dini::Command4_Click);
    connect(ui->sendToAdjustment, &QPushButton::clicked, this, &dini::SendToAdjustment_Click);
    connect(ui->classBox, &LevelClassBox::Changed, this, &dini::CheckSetups);
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

dini::~dini() = default;

void dini::Command1_Click() {
    ui->txtshow->SetText(QString());
    ui->txt->SetText(QString());
    ui->Txtrec->SetText(ToBox(dini_calc::TableHeader()));
    setups_.clear();
    CheckSetups();

    const auto source = platform::OpenDataFile(this, platform::kRawDataFilter);
    if (!source)
        return;
    platform::ProgressDialog progress(this, QStringLiteral("正在转换记录…"));
    auto outcome = dini_calc::ConvertFile(*source, items_, &progress);
    // A fault leaves the boxes as the command cleared them: nothing half converted is shown.
    const dini_calc::ConvertedFile *result = platform::ResultOrShowFault(this, outcome);
    if (!result)
        return;
    dini_calc::ConvertedFile &converted = std::get<dini_calc::ConvertedFile>(outcome);
    ui->txtshow->SetText(ToBox(converted.show));
    ui->Txtrec->SetText(ToBox(converted.table));
    ui->txt->SetText(ToBox(converted.adjustment));
    setups_ = std::move(converted.setups);
    CheckSetups();
}

void dini::CheckSetups() {
    ui->Txtrec->SetMarks({});
    if (setups_.empty()) {
        ui->checkSummary->clear();
        return;
    }
    // Checked again on every keystroke in the class setting, so a figure half typed is said in
    // the summary line rather than in a message box.
    const auto limits = ui->classBox->Limits(LevelClassBox::Tell::No);
    if (!limits) {
        ui->checkSummary->setText(QStringLiteral("限差设置有误（不是数字或不大于0），未检查"));
        return;
    }
    const station_check::StationChecks checks = station_check::CheckSetups(setups_, *limits);
    ui->checkSummary->setText(ToBox(checks.summary));
    // Marked by colour over the set-up's four lines, so the table itself stays as it is saved.
    std::vector<platform::LineMark> marks;
    const int lines = ui->Txtrec->LineCount();
    for (std::size_t i = 0; i < checks.setups.size(); ++i) {
        if (!checks.setups[i].Over())
            continue;
        const int first =
            static_cast<int>(station_check::FirstTableLine(static_cast<long long>(i)));
        if (first + 3 >= lines)
            break;
        marks.push_back({first, first + 3, QColor(255, 205, 205), ToBox(checks.setups[i].Marks())});
    }
    ui->Txtrec->SetMarks(std::move(marks));
}

void dini::SendToAdjustment_Click() {
    if (setups_.empty()) {
        platform::ShowMessage(this, QStringLiteral("没有测站数据，请先打开文件并转换"));
        return;
    }
    auto *window =
        qobject_cast<shui *>(app::WindowRegistry::Instance().Open(QStringLiteral("shui")));
    if (window == nullptr) {
        // Outside the program's menu (a test, a tool of its own) there is no registry entry.
        window = new shui;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
    }
    window->LoadSetups(level_io::SetupLines(setups_));
    window->raise();
    window->activateWindow();
}

void dini::Command2_Click() { SaveBox(ui->txt->PlainText()); }

void dini::Command3_Click() { SaveBox(ui->Txtrec->PlainText()); }

void dini::Command4_Click() { close(); }

void dini::SaveBox(const QString &text) {
    const QString path = platform::ShowSaveDialog(this, platform::kTextFileFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, text);
}

platform::PrintableReport dini::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxesIn(ui->classBox);
    report.textLines = platform::ReportLines(ui->Txtrec->PlainText());
    return report;
}
