// yqx: stake-out of a simple circular curve.
#include "route/yqx.h"

#include "platform/dialogs.h"
#include "platform/fonts.h"
#include "platform/messages.h"
#include "platform/textfile.h"
#include "route/yqx_calc.h"
#include "ui_yqx.h"

#include <string>

namespace {
const QString kTextFilter = QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");
}

yqx::yqx(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::yqx>()) {
    ui->setupUi(this);
    ui->txtshow->setFont(platform::ReportFont(ui->txtshow->font()));
    connect(ui->Command1, &QPushButton::clicked, this, &yqx::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &yqx::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &QWidget::close);
}

yqx::~yqx() = default;

void yqx::Command1_Click() {
    ui->txtshow->clear();
    const QLineEdit *boxes[] = {ui->Text1, ui->Text2, ui->Text3, ui->Text4, ui->Text5,
                                ui->Text6, ui->Text7, ui->Text8, ui->Text9, ui->Text10};
    std::string texts[10];
    yqx_calc::Boxes views;
    for (std::size_t i = 0; i < 10; ++i) {
        texts[i] = boxes[i]->text().toStdString();
        views[i] = texts[i];
    }
    const yqx_calc::Result result = yqx_calc::Compute(views);
    if (result.outcome != yqx_calc::Outcome::Report) {
        const std::string_view message = yqx_calc::MessageOf(result.outcome);
        platform::ShowMessage(this, QString::fromUtf8(message.data(), qsizetype(message.size())));
        return;
    }
    ui->txtshow->setPlainText(QString::fromStdString(result.report));
}

void yqx::Command2_Click() {
    const QString path = platform::ShowSaveDialog(this, kTextFilter);
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ui->txtshow->toPlainText());
}
