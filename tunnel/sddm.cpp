// sddm: position of built tunnel rings, one report line per surveyed cross-section.
#include "tunnel/sddm.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/fonts.h"
#include "platform/plot_view.h"
#include "platform/print_report.h"
#include "platform/report_box.h"
#include "platform/ring_plot.h"
#include "tunnel/sddm_calc.h"
#include "ui_sddm.h"

#include <QSignalBlocker>

#include <algorithm>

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
    // Changing the spin box redraws the chosen section straight away.
    connect(ui->sectionNumber, &QSpinBox::valueChanged, this, &sddm::DrawSection);
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

sddm::~sddm() = default;

void sddm::Command1_Click() {
    const auto file = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!file)
        return;
    const sddm_calc::SectionsRead read = sddm_calc::ReadSections(*file);
    // A refused file leaves the report, the kept sections and the plot as they were; its fault is
    // still shown below.
    if (!read.refused) {
        // The heading goes out with each file, so every read appends a new block under its own
        // heading.
        platform::AppendToReport(ui->Text1, platform::ToBox(sddm_calc::ReportHead() + read.lines));
        sections_ = read.surveyed;
        ui->sectionNumber->setEnabled(!sections_.empty());
        // The maximum is kept at least 1 so the range stays valid when there are no sections; the
        // box is disabled then.
        ui->sectionNumber->setMaximum(std::max(1, int(sections_.size())));
        // Back to the first section, drawn even when the box stood on 1 already.
        const QSignalBlocker quiet(ui->sectionNumber);
        ui->sectionNumber->setValue(1);
        DrawSection(1);
    }
    if (read.fault)
        platform::ShowFault(this, *read.fault);
}

void sddm::DrawSection(int number) {
    // An out-of-range number, such as 1 with no sections kept, clears the name and the plot.
    if (number < 1 || number > int(sections_.size())) {
        ui->sectionName->clear();
        ui->ringPlot->SetDrawing({});
        return;
    }
    const sddm_calc::Section &s = sections_[std::size_t(number - 1)];
    const QString label = platform::ToBox(s.label).trimmed();
    // The count shown is the number of kept sections, which can be lower than the number of lines
    // reported.
    ui->sectionName->setText(QStringLiteral("%1（共 %2 个）").arg(label).arg(sections_.size()));
    const platform::RingPlotData ring =
        platform::SixPointRingPlot(QStringLiteral("断面 %1 的管环与实测点").arg(label),
                                   std::vector<tunnel::Point3>(s.points.begin(), s.points.end()));
    ui->ringPlot->SetDrawing(
        [ring](QPainter &p, const QRectF &area) { platform::DrawRing(p, area, ring); });
}

// The whole report is saved, every block appended so far included.
void sddm::Command2_Click() { platform::SaveReportAs(this, ui->Text1->toPlainText()); }

void sddm::Command4_Click() { close(); }

// The printed report holds the report text and the plot of the section now chosen.
platform::PrintableReport sddm::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.textLines = platform::ReportLines(ui->Text1->toPlainText());
    platform::AddPlot(report, QStringLiteral("断面 ") + ui->sectionName->text(), *ui->ringPlot);
    return report;
}
