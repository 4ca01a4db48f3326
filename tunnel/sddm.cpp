// sddm: position of built tunnel rings, one report line per surveyed cross-section.
#include "tunnel/sddm.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "tunnel/report_box.h"
#include "tunnel/sddm_calc.h"
#include "tunnel/text_field_source.h"
#include "ui_sddm.h"

namespace {
const QString kTextFilter = QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");
}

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
}

sddm::~sddm() = default;

void sddm::Command1_Click() {
    const QString path = platform::ShowOpenDialog(this, kTextFilter);
    if (path.isEmpty())
        return;
    platform::TextReader reader;
    if (!reader.Open(this, path))
        return;
    tunnel::TextFieldSource file(reader);
    const sddm_calc::SectionsRead read = sddm_calc::ReadSections(file);
    tunnel::AppendToReport(ui->Text1, QString::fromStdString(sddm_calc::ReportHead() + read.lines));
    if (!read.message.empty())
        platform::ShowMessage(this, QString::fromStdString(read.message));
}

void sddm::Command2_Click() {
    const QString path = platform::ShowSaveDialog(this, kTextFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ui->Text1->toPlainText());
}

void sddm::Command4_Click() { close(); }
