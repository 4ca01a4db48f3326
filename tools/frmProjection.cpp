// frmProjection: Gauss-Krueger projection of latitude and longitude into zone coordinates and
// back, with changes between 6 deg and 3 deg zones and into the neighbouring zone.
#include "tools/frmProjection.h"

#include "core/numbers.h"
#include "platform/messages.h"
#include "tools/frmProjection_calc.h"
#include "ui_frmProjection.h"

#include <variant>

using namespace frmProjection_calc;

namespace {
std::string BoxText(const QLineEdit *box) { return box->text().toStdString(); }
QString ToBox(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QString kBadEllipsoid =
    QStringLiteral("自定义椭球参数有误：a 须为正数，alfa（扁率的倒数）须大于 1，请检查输入");
const QString kDegenerate =
    QStringLiteral("坐标无法投影：纬度须在 -90° 与 90° 之间，且数值不能过大，请检查输入");
const QString kNotWritableAsY = QStringLiteral(
    "结果超出带号坐标的表示范围（两位带号 00～99，离中央子午线 500 km 以内），请检查输入");
} // namespace

frmProjection::frmProjection(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmProjection>()) {
    ui->setupUi(this);
    for (const EllipsoidItem &item : kEllipsoids)
        ui->Combo1->addItem(ToBox(item.name));
    connect(ui->Combo1, &QComboBox::currentIndexChanged, this, &frmProjection::Combo1_Click);
    connect(ui->opt6du, &QRadioButton::toggled, this, &frmProjection::opt6du_Click);
    connect(ui->opt3du, &QRadioButton::toggled, this, &frmProjection::opt3du_Click);
    connect(ui->optTran, &QRadioButton::toggled, this, &frmProjection::optTran_Click);
    connect(ui->optCon, &QRadioButton::toggled, this, &frmProjection::optCon_Click);
    connect(ui->cmdCalc, &QPushButton::clicked, this, &frmProjection::cmdCalc_Click);
    connect(ui->cmdChange, &QPushButton::clicked, this, &frmProjection::cmdChange_Click);
    connect(ui->cmdNear, &QPushButton::clicked, this, &frmProjection::cmdNear_Click);
    // addItem already selected the first item, before the handler was connected.
    Combo1_Click(0);
    w = 6;
}

frmProjection::~frmProjection() = default;

void frmProjection::Combo1_Click(int index) {
    if (index < 0)
        return;
    if (static_cast<EllipsoidIndex>(index) == EllipsoidIndex::Custom) {
        ui->txta->setEnabled(true);
        ui->txtalfa->setEnabled(true);
        ui->txta->setFocus();
        return;
    }
    ui->txta->setEnabled(false);
    ui->txtalfa->setEnabled(false);
    ui->txta->setText(ToBox(core::SignedNumberText(kEllipsoids[index].a)));
    ui->txtalfa->setText(ToBox(core::SignedNumberText(kEllipsoids[index].invF)));
}

void frmProjection::opt6du_Click(bool checked) {
    if (!checked)
        return;
    w = 6;
    ui->cmdChange->setText(QStringLiteral(" 6°->3°"));
}

void frmProjection::opt3du_Click(bool checked) {
    if (!checked)
        return;
    w = 3;
    ui->cmdChange->setText(QStringLiteral(" 3°->6°"));
}

void frmProjection::optTran_Click(bool checked) {
    if (!checked)
        return;
    ui->cmdCalc->setText(QStringLiteral("BL->xy"));
    ui->txtB->setEnabled(true);
    ui->txtL->setEnabled(true);
    ui->txtX->setEnabled(false);
    ui->txtY->setEnabled(false);
    ui->txtB->setFocus();
}

void frmProjection::optCon_Click(bool checked) {
    if (!checked)
        return;
    ui->cmdCalc->setText(QStringLiteral("xy->BL"));
    ui->txtB->setEnabled(false);
    ui->txtL->setEnabled(false);
    ui->txtX->setEnabled(true);
    ui->txtY->setEnabled(true);
    ui->txtX->setFocus();
}

std::optional<Ellipsoid> frmProjection::ChosenEllipsoid() {
    const auto e =
        ResolveEllipsoid(ui->Combo1->currentIndex(), BoxText(ui->txta), BoxText(ui->txtalfa));
    if (!e)
        platform::ShowMessage(this, kBadEllipsoid);
    return e;
}

void frmProjection::Report(Failure failure) {
    platform::ShowMessage(this, failure == Failure::Degenerate ? kDegenerate : kNotWritableAsY);
}

void frmProjection::cmdCalc_Click() {
    const auto e = ChosenEllipsoid();
    if (!e)
        return;
    if (ui->optCon->isChecked()) {
        const auto result = Inverse(*e, w, BoxText(ui->txtX), BoxText(ui->txtY));
        if (const auto *failure = std::get_if<Failure>(&result))
            return Report(*failure);
        const auto &bl = std::get<GeodeticTexts>(result);
        ui->txtB->setText(ToBox(bl.B));
        ui->txtL->setText(ToBox(bl.L));
        return;
    }
    const auto result = Forward(*e, w, BoxText(ui->txtB), BoxText(ui->txtL));
    if (const auto *failure = std::get_if<Failure>(&result))
        return Report(*failure);
    const auto &xy = std::get<PlaneTexts>(result);
    ui->txtX->setText(ToBox(xy.X));
    ui->txtY->setText(ToBox(xy.Y));
}

void frmProjection::cmdChange_Click() {
    const auto e = ChosenEllipsoid();
    if (!e)
        return;
    const auto result = ChangeWidth(*e, w, BoxText(ui->txtX), BoxText(ui->txtY));
    if (const auto *failure = std::get_if<Failure>(&result))
        return Report(*failure);
    const auto &xy = std::get<PlaneTexts>(result);
    ui->txtX->setText(ToBox(xy.X));
    ui->txtY->setText(ToBox(xy.Y));
    // The boxes now hold coordinates of the other width, so that is the width every later
    // command works in; pressing again converts back. The zone buttons and the caption stay as
    // the user set them.
    w = (w == 6) ? 3 : 6;
}

void frmProjection::cmdNear_Click() {
    const auto e = ChosenEllipsoid();
    if (!e)
        return;
    const auto result = NeighbourZone(*e, w, BoxText(ui->txtX), BoxText(ui->txtY));
    if (const auto *failure = std::get_if<Failure>(&result))
        return Report(*failure);
    const auto &xy = std::get<PlaneTexts>(result);
    ui->txtX->setText(ToBox(xy.X));
    ui->txtY->setText(ToBox(xy.Y));
}
