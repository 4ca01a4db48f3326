// zszb: coordinate forward and inverse computation.
#include "tools/zszb.h"

#include "core/messages.h"
#include "platform/messages.h"
#include "tools/zszb_calc.h"
#include "ui_zszb.h"

namespace {
std::string BoxText(const QLineEdit *box) { return box->text().toStdString(); }
QString ToBox(const std::string &text) { return QString::fromStdString(text); }
const QString kNotFinite = QString::fromUtf8(core::kNotFiniteMessage);
} // namespace

zszb::zszb(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zszb>()) {
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &zszb::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &zszb::Command2_Click);
}

zszb::~zszb() = default;

void zszb::Command1_Click() {
    const auto result = zszb_calc::Inverse(BoxText(ui->Text1), BoxText(ui->Text2),
                                           BoxText(ui->Text3), BoxText(ui->Text4));
    if (!result) {
        platform::ShowMessage(this, kNotFinite);
        return;
    }
    ui->Text5->setText(ToBox(result->azimuth));
    ui->Text6->setText(ToBox(result->distance));
}

void zszb::Command2_Click() {
    const auto result = zszb_calc::Forward(BoxText(ui->Text5), BoxText(ui->Text6));
    if (!result) {
        platform::ShowMessage(this, kNotFinite);
        return;
    }
    ui->Text7->setText(ToBox(result->dX));
    ui->Text8->setText(ToBox(result->dY));
}
