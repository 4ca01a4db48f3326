// zbzh: plane coordinate transformation.
#include "tools/zbzh.h"

#include "core/messages.h"
#include "platform/dialogs.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "tools/zbzh_calc.h"
#include "ui_zbzh.h"

namespace {
std::string BoxText(const QLineEdit *box) { return box->text().toStdString(); }
const QString kFilter = QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");
const QString kStationOnBacksight =
    QStringLiteral("测站与后视点的坐标相同，无法确定方向，请检查公共点坐标");
const QString kNotFinite = QString::fromUtf8(core::kNotFiniteMessage);
const QString kIncompleteRecord =
    QStringLiteral("数据文件最后一个点只有 %1 项数据（应有点名、X、Y、高程 4 项），未转换");
const QString kRecordNotFinite =
    QStringLiteral("数据文件第 %1 个点的数据过大，无法转换；此点及其后的点未列出");
} // namespace

zbzh::zbzh(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zbzh>()) {
    ui->setupUi(this);
    connect(ui->Command2, &QPushButton::clicked, this, &zbzh::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &zbzh::Command3_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &zbzh::Command4_Click);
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
    if (const auto *fault = std::get_if<zbzh_calc::OrientationFault>(&oriented)) {
        platform::ShowMessage(this, *fault == zbzh_calc::OrientationFault::StationOnBacksight
                                        ? kStationOnBacksight
                                        : kNotFinite);
        return;
    }

    const QString path = platform::ShowOpenDialog(this, kFilter);
    if (path.isEmpty())
        return;
    platform::TextReader file;
    if (!file.Open(this, path))
        return;
    zbzh_calc::PointList list(std::get<zbzh_calc::Orientation>(oriented));
    while (!file.AtEnd()) {
        if (!list.AddLine(file.ReadLine().toStdString()))
            break;
    }
    // The box is filled once: appending point by point would lay out the text again each time.
    ui->Text10->setPlainText(QString::fromStdString(list.Text()));
    if (list.FailedRecord() != 0)
        platform::ShowMessage(this, kRecordNotFinite.arg(list.FailedRecord()));
    else if (list.PendingFields() != 0)
        platform::ShowMessage(this, kIncompleteRecord.arg(list.PendingFields()));
}

void zbzh::Command3_Click() {
    const QString path = platform::ShowSaveDialog(this, kFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ui->Text10->toPlainText());
}

void zbzh::Command4_Click() { close(); }
