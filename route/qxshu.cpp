// qxshu: design elevations along a circular vertical curve.
#include "route/qxshu.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "route/qxshu_calc.h"
#include "ui_qxshu.h"

#include <string>

namespace {
const QString kTextFilter = QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");
}

qxshu::qxshu(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::qxshu>()) {
    ui->setupUi(this);
    ui->Txt->setFont(platform::ReportFont(ui->Txt->font()));
    connect(ui->Command1, &QPushButton::clicked, this, &qxshu::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &qxshu::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &QWidget::close);
}

qxshu::~qxshu() = default;

void qxshu::Command1_Click() {
    const QLineEdit *boxes[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4,
                                ui->Text5, ui->Text6, ui->Text7};
    std::string texts[7];
    qxshu_calc::Boxes views;
    for (std::size_t i = 0; i < 7; ++i) {
        texts[i] = boxes[i]->text().toStdString();
        views[i] = texts[i];
    }
    const qxshu_calc::Result result = qxshu_calc::Compute(views);
    if (result.outcome != qxshu_calc::Outcome::Listing) {
        // The listing of the last good computation stays, as after an empty box.
        const std::string_view message = qxshu_calc::MessageOf(result.outcome);
        platform::ShowMessage(this, QString::fromUtf8(message.data(), qsizetype(message.size())));
        return;
    }
    ui->Txt->setPlainText(QString::fromStdString(result.text));
}

void qxshu::Command2_Click() {
    const QString path = platform::ShowSaveDialog(this, kTextFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ui->Txt->toPlainText());
}
