// dmsrad: angle and radian conversion.
#include "tools/dmsrad.h"

#include "core/messages.h"
#include "platform/messages.h"
#include "tools/dmsrad_calc.h"
#include "ui_dmsrad.h"

namespace {
std::string BoxText(const QLineEdit *box) { return box->text().toStdString(); }
QString ToBox(const std::string &text) { return QString::fromStdString(text); }
const QString kDmsNotANumber = QStringLiteral("度、分、秒都必须是数，请检查输入");
const QString kRadiansNotANumber = QStringLiteral("弧度必须是一个数，请检查输入");
const QString kTooLarge = QString::fromUtf8(core::kNotFiniteMessage);
} // namespace

dmsrad::dmsrad(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::dmsrad>()) {
    ui->setupUi(this);
    connect(ui->Command1, &QPushButton::clicked, this, &dmsrad::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &dmsrad::Command2_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &dmsrad::Command3_Click);
}

dmsrad::~dmsrad() = default;

void dmsrad::Command1_Click() {
    const auto result =
        dmsrad_calc::ToRadians(BoxText(ui->Text1), BoxText(ui->Text2), BoxText(ui->Text3));
    if (const auto *fault = std::get_if<dmsrad_calc::Fault>(&result)) {
        platform::ShowMessage(this, *fault == dmsrad_calc::Fault::NotANumber ? kDmsNotANumber
                                                                             : kTooLarge);
        return;
    }
    ui->Text4->setText(ToBox(std::get<std::string>(result)));
}

void dmsrad::Command2_Click() {
    const auto result = dmsrad_calc::ToDms(BoxText(ui->Text4));
    if (const auto *fault = std::get_if<dmsrad_calc::Fault>(&result)) {
        platform::ShowMessage(this, *fault == dmsrad_calc::Fault::NotANumber ? kRadiansNotANumber
                                                                             : kTooLarge);
        return;
    }
    const auto &dms = std::get<dmsrad_calc::DmsTexts>(result);
    ui->Text1->setText(ToBox(dms.degrees));
    ui->Text2->setText(ToBox(dms.minutes));
    ui->Text3->setText(ToBox(dms.seconds));
}

void dmsrad::Command3_Click() {
    ui->Text1->clear();
    ui->Text2->clear();
    ui->Text3->clear();
    ui->Text4->clear();
}
