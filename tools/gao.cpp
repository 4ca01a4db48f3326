// gao: zone number.
#include "tools/gao.h"

#include "platform/messages.h"
#include "tools/gao_calc.h"
#include "ui_gao.h"

namespace {
const QString kNotANumber = QStringLiteral("经度必须是一个数，请检查输入");
}

gao::gao(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::gao>()) {
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &gao::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &gao::Command2_Click);
}

gao::~gao() = default;

void gao::Command1_Click() {
    const auto zone = gao_calc::ZoneOf(ui->Text1->text().toStdString());
    if (!zone) {
        platform::ShowMessage(this, kNotANumber);
        return;
    }
    ui->Text2->setText(QString::fromStdString(zone->number));
    ui->Text3->setText(QString::fromStdString(zone->centralMeridian));
}

void gao::Command2_Click() { close(); }
