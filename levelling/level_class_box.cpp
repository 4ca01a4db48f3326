// level_class_box: the class setting of the levelling windows, kept with QSettings.
#include "levelling/level_class_box.h"

#include "core/numbers.h"
#include "platform/bridge.h"
#include "ui_level_class_box.h"

#include <QSettings>

using platform::BoxText;
using platform::ToBox;

namespace {
// One group for both windows: a class set in one holds in the other.
const QString kGroup = QStringLiteral("levelling/class");
} // namespace

// The combo lists the presets in Presets() order with kCustom last. Restore runs before any
// connect, so restoring neither stores again nor emits Changed. textEdited fires only on the
// user's typing, not on setText, so the figures the code fills in never reach FigureEdited.
LevelClassBox::LevelClassBox(QWidget *parent)
    : QGroupBox(parent), ui(std::make_unique<Ui::LevelClassBox>()) {
    ui->setupUi(this);
    for (const auto &preset : level_class::Presets())
        ui->classCombo->addItem(ToBox(preset.name));
    ui->classCombo->addItem(ToBox(level_class::kCustom));
    ui->noteLabel->setText(ToBox(level_class::kPresetNote));
    Restore();
    connect(ui->classCombo, &QComboBox::currentIndexChanged, this, &LevelClassBox::ClassPicked);
    for (QLineEdit *box : {ui->closurePerRootKm, ui->maxSight, ui->maxDistanceDifference,
                           ui->maxDistanceSum, ui->maxPassDifference})
        connect(box, &QLineEdit::textEdited, this, &LevelClassBox::FigureEdited);
}

LevelClassBox::~LevelClassBox() = default;

// The standard comes from the preset of the shown name and is empty for 自定义. Tell::No returns
// nothing quietly on a fault; Tell::Yes passes the outcome to platform::ResultOrShowFault before
// nothing is returned.
std::optional<level_class::ClassLimits> LevelClassBox::Limits(Tell tell) {
    const std::string name = ui->classCombo->currentText().toStdString();
    const auto preset = level_class::Preset(name);
    const auto outcome = level_class::ReadLimits(
        name, preset ? preset->standard : std::string(),
        {BoxText(ui->closurePerRootKm), BoxText(ui->maxSight), BoxText(ui->maxDistanceDifference),
         BoxText(ui->maxDistanceSum), BoxText(ui->maxPassDifference)});
    if (tell == Tell::No) {
        if (const level_class::ClassLimits *limits = core::ResultOf(outcome))
            return *limits;
        return std::nullopt;
    }
    const level_class::ClassLimits *limits = platform::ResultOrShowFault(this, outcome);
    if (limits == nullptr)
        return std::nullopt;
    return *limits;
}

// A name the combo lacks changes nothing. Because currentIndexChanged fires only on a real change,
// picking the class already shown neither refills the figures nor emits Changed.
void LevelClassBox::SelectClass(const QString &name) {
    const int index = ui->classCombo->findText(name);
    if (index >= 0)
        ui->classCombo->setCurrentIndex(index);
}

// Ignored while filling_ is set, so a combo change the code makes itself does not refill the
// figures or store. Picking 自定义 keeps whatever figures the boxes hold.
void LevelClassBox::ClassPicked(int) {
    if (filling_)
        return;
    const auto preset = level_class::Preset(ui->classCombo->currentText().toStdString());
    if (preset)
        ShowFigures(*preset);
    else
        ui->standardLabel->setText(QStringLiteral("自定义限差"));
    Store();
    emit Changed();
}

// The switch to 自定义 is made under filling_, so ClassPicked skips its work, and Store and Changed
// happen once, here. Editing while 自定义 is already shown only stores and emits.
void LevelClassBox::FigureEdited() {
    // A corrected figure is no longer the preset's.
    if (level_class::Preset(ui->classCombo->currentText().toStdString())) {
        filling_ = true;
        ui->classCombo->setCurrentText(ToBox(level_class::kCustom));
        filling_ = false;
        ui->standardLabel->setText(QStringLiteral("自定义限差"));
    }
    Store();
    emit Changed();
}

void LevelClassBox::ShowFigures(const level_class::ClassLimits &limits) {
    filling_ = true;
    ui->standardLabel->setText(limits.standard.empty()
                                   ? QStringLiteral("自定义限差")
                                   : QStringLiteral("依据 ") + ToBox(limits.standard));
    ui->closurePerRootKm->setText(ToBox(core::NumberText(limits.closurePerRootKm)));
    ui->maxSight->setText(ToBox(core::NumberText(limits.maxSight)));
    ui->maxDistanceDifference->setText(ToBox(core::NumberText(limits.maxDistanceDifference)));
    ui->maxDistanceSum->setText(ToBox(core::NumberText(limits.maxDistanceSum)));
    ui->maxPassDifference->setText(ToBox(core::NumberText(limits.maxPassDifference)));
    filling_ = false;
}

// Every figure is written, even for a preset, but Restore reads them back only for 自定义. Each
// figure's key must equal its box's objectName, because Restore looks them up by that name.
void LevelClassBox::Store() const {
    QSettings settings;
    settings.beginGroup(kGroup);
    settings.setValue(QStringLiteral("name"), ui->classCombo->currentText());
    settings.setValue(QStringLiteral("closurePerRootKm"), ui->closurePerRootKm->text());
    settings.setValue(QStringLiteral("maxSight"), ui->maxSight->text());
    settings.setValue(QStringLiteral("maxDistanceDifference"), ui->maxDistanceDifference->text());
    settings.setValue(QStringLiteral("maxDistanceSum"), ui->maxDistanceSum->text());
    settings.setValue(QStringLiteral("maxPassDifference"), ui->maxPassDifference->text());
}

// With nothing stored, the class is 国家二等; a stored name the combo no longer lists falls back to
// the first entry. The boxes first get the preset's figures, or 国家二等's for 自定义, and those texts
// are the defaults for any figure missing from the settings.
void LevelClassBox::Restore() {
    QSettings settings;
    settings.beginGroup(kGroup);
    const QString name =
        settings.value(QStringLiteral("name"), QStringLiteral("国家二等")).toString();
    const int index = ui->classCombo->findText(name);
    filling_ = true;
    ui->classCombo->setCurrentIndex(index >= 0 ? index : 0);
    filling_ = false;
    const auto preset = level_class::Preset(ui->classCombo->currentText().toStdString());
    ShowFigures(preset ? *preset : *level_class::Preset("国家二等"));
    if (!preset) {
        ui->standardLabel->setText(QStringLiteral("自定义限差"));
        // Figures of the user's own come back as they were typed.
        filling_ = true;
        for (QLineEdit *box : {ui->closurePerRootKm, ui->maxSight, ui->maxDistanceDifference,
                               ui->maxDistanceSum, ui->maxPassDifference})
            box->setText(settings.value(box->objectName(), box->text()).toString());
        filling_ = false;
    }
}
