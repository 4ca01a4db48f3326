// sddm: position of built tunnel rings, one report line per surveyed cross-section.
#include "tunnel/sddm.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/print_report.h"
#include "platform/report_box.h"
#include "tunnel/sddm_calc.h"
#include "ui_sddm.h"

sddm::sddm(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::sddm>()) {
    ui->setupUi(this);
    // Only the program writes the report; an undo history of it would hold a second copy of
    // every file read.
    ui->Text1->setUndoRedoEnabled(false);
    ui->Text1->setFont(platform::ReportFont(ui->Text1->font()));
    ui->Text1->clear();
    connect(ui->Command1, &QPushButton::clicked, this, &sddm::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &sddm::Command2_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &sddm::Command4_Click);
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

sddm::~sddm() = default;

void sddm::Command1_Click() {
    const auto file = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!file)
        return;
    const sddm_calc::SectionsRead read = sddm_calc::ReadSections(*file);
    platform::AppendToReport(ui->Text1, platform::ToBox(sddm_calc::ReportHead() + read.lines));
    if (read.fault)
        platform::ShowFault(this, *read.fault);
}

void sddm::Command2_Click() { platform::SaveReportAs(this, ui->Text1->toPlainText()); }

void sddm::Command4_Click() { close(); }

platform::PrintableReport sddm::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.textLines = platform::ReportLines(ui->Text1->toPlainText());
    return report;
}
