// zbzh: plane coordinate transformation.
#include "tools/zbzh.h"

#include "platform/bridge.h"
#include "platform/file_commands.h"
#include "platform/line_view.h"
#include "platform/number_boxes.h"
#include "platform/print_report.h"
#include "platform/progress.h"
#include "tools/zbzh_calc.h"
#include "ui_zbzh.h"

#include <QScopeGuard>

zbzh::zbzh(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zbzh>()) {
    ui->setupUi(this);
    connect(ui->Command2, &QPushButton::clicked, this, &zbzh::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &zbzh::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &zbzh::Command4_Click);
    platform::AddPrintButton(ui->Command4, [this] { return Report(); });
}

zbzh::~zbzh() = default;

void zbzh::Command2_Click() {
    // The boxes stand in a table: a row for the station and one for the backsight, a column for
    // each coordinate; a box is named by its row and column.
    using platform::LabelOf;
    const QString station = LabelOf(ui->Label1), backsight = LabelOf(ui->Label2);
    const QString X = LabelOf(ui->Label3), Y = LabelOf(ui->Label4);
    const QString trueX = LabelOf(ui->Label5), trueY = LabelOf(ui->Label6);
    const auto texts = platform::ReadNumberBoxes(this, {{ui->Text1, station + X},
                                                        {ui->Text2, station + Y},
                                                        {ui->Text3, backsight + X},
                                                        {ui->Text4, backsight + Y},
                                                        {ui->Text6, station + trueX},
                                                        {ui->Text7, station + trueY},
                                                        {ui->Text8, backsight + trueX},
                                                        {ui->Text9, backsight + trueY},
                                                        {ui->Text5, LabelOf(ui->Label7)}});
    if (!texts)
        return;
    // Every run that reads the boxes clears the list, but for a file refused as a whole, which
    // changes nothing.
    bool keepList = false;
    const auto clearList = qScopeGuard([&] {
        if (!keepList)
            ui->Text10->SetText(QString());
    });
    const std::vector<std::string> &t = *texts;
    const auto oriented = zbzh_calc::Orient({t[0], t[1], t[2], t[3], t[4], t[5], t[6], t[7], t[8]});
    const zbzh_calc::Orientation *o = platform::ResultOrShowFault(this, oriented);
    if (!o)
        return;

    const auto file = platform::OpenDataFile(this, platform::kTextFileFilter);
    if (!file)
        return;
    zbzh_calc::PointList list(*o);
    // A cancelled reading leaves the list cleared.
    platform::ProgressDialog progress(this, QStringLiteral("正在转换坐标…"));
    if (!zbzh_calc::ReadPointFile(*file, list, &progress))
        return;
    keepList = true;
    if (list.Refused()) {
        platform::ShowFault(this, *list.Note());
        return;
    }
    // Filled once, into a line view: a million points show at once, where a text box took
    // seconds to lay them out.
    ui->Text10->SetText(QString::fromStdString(list.Text()));
    if (const auto note = list.Note())
        platform::ShowFault(this, *note);
}

void zbzh::Command3_Click() { platform::SaveReportAs(this, ui->Text10->PlainText()); }

void zbzh::Command4_Click() { close(); }

platform::PrintableReport zbzh::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes({ui->Text1, ui->Text2, ui->Text6, ui->Text7, ui->Text5,
                                             ui->Text3, ui->Text4, ui->Text8, ui->Text9});
    report.textLines = platform::ReportLines(ui->Text10->PlainText());
    return report;
}
