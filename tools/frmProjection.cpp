// frmProjection: Gauss-Krueger projection of latitude and longitude into zone coordinates and
// back, with changes between 6 deg and 3 deg zones and into the neighbouring zone.
#include "tools/frmProjection.h"

#include "core/numbers.h"
#include "platform/bridge.h"
#include "platform/number_boxes.h"
#include "platform/print_report.h"
#include "ui_frmProjection.h"

using namespace frmProjection_calc;
using platform::ToBox;

// Puts the window in BL->xy mode on the first listed ellipsoid, with 6 deg zones. The constructor
// fills the list and wires each button to its handler.
frmProjection::frmProjection(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::frmProjection>()) {
    ui->setupUi(this);
    // Opens as BL->xy on a listed ellipsoid: x, y and the ellipsoid's constants are results.
    for (QLineEdit *box : {ui->txta, ui->txtalfa, ui->txtX, ui->txtY})
        platform::SetResultBox(box, true);
    // Fills the list in kEllipsoids order, so a list index converts straight to EllipsoidIndex and
    // indexes kEllipsoids.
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
    // The zone width the commands read X and Y in. Only the zone buttons and a successful width
    // change alter it.
    w = 6;
    platform::AddPrintButton(
        ui->cmdNear, [this] { return Report(); }, true);
}

frmProjection::~frmProjection() = default;

// An index of -1 means no item is selected, and there is nothing to show. A listed ellipsoid
// writes its a and 1/f into read-only boxes. The custom item unlocks both boxes and keeps their
// current text for the user to edit.
void frmProjection::Combo1_Click(int index) {
    if (index < 0)
        return;
    if (static_cast<EllipsoidIndex>(index) == EllipsoidIndex::Custom) {
        platform::SetResultBox(ui->txta, false);
        platform::SetResultBox(ui->txtalfa, false);
        ui->txta->setFocus();
        return;
    }
    platform::SetResultBox(ui->txta, true);
    platform::SetResultBox(ui->txtalfa, true);
    ui->txta->setText(ToBox(core::SignedNumberText(kEllipsoids[index].a)));
    ui->txtalfa->setText(ToBox(core::SignedNumberText(kEllipsoids[index].invF)));
}

// Each toggle of the group reaches both handlers, once with false for the button that lost the
// check. Only the newly checked button acts.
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

// In forward mode B and L are the inputs and X and Y the results. optCon_Click swaps the roles.
void frmProjection::optTran_Click(bool checked) {
    if (!checked)
        return;
    ui->cmdCalc->setText(QStringLiteral("BL->xy"));
    platform::SetResultBox(ui->txtB, false);
    platform::SetResultBox(ui->txtL, false);
    platform::SetResultBox(ui->txtX, true);
    platform::SetResultBox(ui->txtY, true);
    ui->txtB->setFocus();
}

void frmProjection::optCon_Click(bool checked) {
    if (!checked)
        return;
    ui->cmdCalc->setText(QStringLiteral("xy->BL"));
    platform::SetResultBox(ui->txtB, true);
    platform::SetResultBox(ui->txtL, true);
    platform::SetResultBox(ui->txtX, false);
    platform::SetResultBox(ui->txtY, false);
    ui->txtX->setFocus();
}

// Reads both boxes whatever the item, since ResolveEllipsoid ignores the texts for listed items.
Outcome<Ellipsoid> frmProjection::ChosenEllipsoid() const {
    return ResolveEllipsoid(ui->Combo1->currentIndex(), platform::NumberBoxText(ui->txta),
                            platform::NumberBoxText(ui->txtalfa));
}

// Returns X then Y as strings, so the calc functions can split the zone prefix off the Y text.
std::optional<std::vector<std::string>> frmProjection::ReadXY() {
    return platform::ReadNumberBoxes(this, {{ui->txtX, platform::LabelOf(ui->Label5)},
                                            {ui->txtY, platform::LabelOf(ui->Label7)}});
}

bool frmProjection::ShowPlane(const Outcome<PlaneTexts> &result) {
    const PlaneTexts *xy = platform::ResultOrShowFault(this, result);
    if (!xy)
        return false;
    ui->txtX->setText(ToBox(xy->X));
    ui->txtY->setText(ToBox(xy->Y));
    return true;
}

// The ellipsoid is checked before any coordinate box, so a bad custom ellipsoid is reported first.
// Example forward in 6 deg zones: L = 114.3 deg gives zone floor(114.3 / 6) + 1 = 20, central
// meridian 117. The Y text then starts with 20 and y is negative, west of that meridian.
void frmProjection::cmdCalc_Click() {
    const auto chosen = ChosenEllipsoid();
    const Ellipsoid *e = platform::ResultOrShowFault(this, chosen);
    if (!e)
        return;
    if (ui->optCon->isChecked()) {
        const auto xy = ReadXY();
        if (!xy)
            return;
        // The zone comes from the Y prefix and w picks its meridian. Y = 38500000.0000 with w = 3
        // is zone 38, central meridian 114, y = 0.
        const auto result = Inverse(*e, w, (*xy)[0], (*xy)[1]);
        if (const GeodeticTexts *bl = platform::ResultOrShowFault(this, result)) {
            ui->txtB->setText(ToBox(bl->B));
            ui->txtL->setText(ToBox(bl->L));
        }
        return;
    }
    const auto bl = platform::ReadNumberBoxes(this, {{ui->txtB, platform::LabelOf(ui->Label3)},
                                                     {ui->txtL, platform::LabelOf(ui->Label4)}});
    if (!bl)
        return;
    ShowPlane(Forward(*e, w, (*bl)[0], (*bl)[1]));
}

void frmProjection::cmdChange_Click() {
    const auto chosen = ChosenEllipsoid();
    const Ellipsoid *e = platform::ResultOrShowFault(this, chosen);
    if (!e)
        return;
    const auto xy = ReadXY();
    // On a read failure ShowPlane is never called. A fault from ChangeWidth shows its message and
    // returns false. Either way w keeps its width.
    if (!xy || !ShowPlane(ChangeWidth(*e, w, (*xy)[0], (*xy)[1])))
        return;
    // The boxes now hold coordinates of the other width, so that is the width every later
    // command works in; pressing again converts back. The zone buttons and the caption stay as
    // the user set them.
    w = (w == 6) ? 3 : 6;
}

// The neighbouring zone has the same width, so w stays as it is.
void frmProjection::cmdNear_Click() {
    const auto chosen = ChosenEllipsoid();
    const Ellipsoid *e = platform::ResultOrShowFault(this, chosen);
    if (!e)
        return;
    if (const auto xy = ReadXY())
        ShowPlane(NeighbourZone(*e, w, (*xy)[0], (*xy)[1]));
}

// All four coordinate boxes go into the results whichever mode is set, so the report also lists
// the mode's input boxes.
platform::PrintableReport frmProjection::Report() const {
    platform::PrintableReport report;
    report.title = windowTitle();
    report.inputs = platform::LabelledBoxes({ui->Combo1, ui->txta, ui->txtalfa});
    // This row names the checked zone button, not w. After a width change the two can differ.
    report.inputs.emplace_back(QStringLiteral("分带"),
                               ui->opt6du->isChecked() ? ui->opt6du->text() : ui->opt3du->text());
    report.inputs.emplace_back(QStringLiteral("计算方式"),
                               ui->optTran->isChecked() ? ui->optTran->text() : ui->optCon->text());
    report.results = platform::LabelledBoxes({ui->txtB, ui->txtL, ui->txtX, ui->txtY});
    return report;
}
