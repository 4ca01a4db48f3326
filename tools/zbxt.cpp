// zbxt: coordinate systems.
#include "tools/zbxt.h"

#include "core/numbers.h"
#include "platform/bridge.h"
#include "platform/dialogs.h"
#include "platform/file_commands.h"
#include "platform/spreadsheet.h"
#include "platform/table_copy.h"
#include "platform/textfile.h"
#include "ui_zbxt.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QTableView>

#include <algorithm>
#include <cmath>

using platform::BoxText;
using platform::ToBox;

// ------------------------------------------------------------------------ the tables

void ZbxtTableModel::Show(std::vector<std::string> header, int rows, Cell cell, bool checkable) {
    // Show replaces everything the model knows in one reset: the header, the row count, a callback
    // that produces each cell's text when a view asks for it, and whether column 0 carries
    // checkboxes. Views drop their cached indexes between beginResetModel and endResetModel, so a
    // table of a different size can replace the old one.
    beginResetModel();
    header_ = std::move(header);
    rows_ = rows;
    cell_ = std::move(cell);
    checkable_ = checkable;
    // Every row starts checked, and checks_ takes exactly rows entries. This length is what
    // SetChecks and setData rely on when they index by row.
    checks_.assign(static_cast<std::size_t>(rows), true);
    endResetModel();
}

void ZbxtTableModel::SetChecks(std::vector<bool> checks) {
    // A vector of another length is ignored and the rows keep their current checks. The callers
    // pass either a fresh all-true vector sized to the new pairs, or the old checks, which they
    // reuse only when the pairs are equal, so the lengths match.
    if (checks.size() != checks_.size())
        return;
    checks_ = std::move(checks);
    // With no rows, index(-1, 0) would be invalid, so no change is signalled.
    if (rows_ > 0)
        emit dataChanged(index(0, 0), index(rows_ - 1, 0), {Qt::CheckStateRole});
}

int ZbxtTableModel::rowCount(const QModelIndex &parent) const {
    // The table is flat: only the invisible root has rows and columns.
    return parent.isValid() ? 0 : rows_;
}

int ZbxtTableModel::columnCount(const QModelIndex &parent) const {
    return parent.isValid() ? 0 : static_cast<int>(header_.size());
}

QVariant ZbxtTableModel::data(const QModelIndex &index, int role) const {
    if (!index.isValid())
        return {};
    // Text is produced by the callback on every request and never cached here. The callback must
    // keep its own data alive, which the shared_ptr captures in zbxt do.
    if (role == Qt::DisplayRole)
        return ToBox(cell_(index.row(), index.column()));
    // Check state exists only in column 0 of a checkable table, read from checks_ by row.
    if (role == Qt::CheckStateRole && checkable_ && index.column() == 0)
        return static_cast<int>(checks_[static_cast<std::size_t>(index.row())] ? Qt::Checked
                                                                               : Qt::Unchecked);
    // Every column after the first is right-aligned; the first column keeps the default alignment.
    if (role == Qt::TextAlignmentRole && index.column() > 0)
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    return {};
}

QVariant ZbxtTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    // Row headers are 1-based row numbers, so the first row shows 1.
    if (orientation == Qt::Vertical)
        return section + 1;
    // section stays below header_.size() because columnCount reports exactly that many columns.
    return ToBox(header_[static_cast<std::size_t>(section)]);
}

Qt::ItemFlags ZbxtTableModel::flags(const QModelIndex &index) const {
    // Cells can be selected but never edited, since ItemIsEditable is never set; the only change a
    // user can make is toggling a check in column 0.
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (checkable_ && index.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

bool ZbxtTableModel::setData(const QModelIndex &index, const QVariant &value, int role) {
    // Any other edit is refused with false, so the view does not believe the data changed.
    if (!checkable_ || index.column() != 0 || role != Qt::CheckStateRole)
        return false;
    // Any state other than Checked, including PartiallyChecked, stores false.
    checks_[static_cast<std::size_t>(index.row())] = value.value<Qt::CheckState>() == Qt::Checked;
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

namespace {

ZbxtTableModel *AttachModel(QTableView *view) {
    // The view is the model's Qt parent, so the model is deleted with the view.
    auto *model = new ZbxtTableModel(view);
    view->setModel(model);
    // Selections are single cells rather than whole rows, and no trigger opens an editor.
    view->setSelectionBehavior(QAbstractItemView::SelectItems);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    platform::AddCopyCommands(view);
    return model;
}

// A text file picked by the user, whole (lines ended by LF), or nothing after a cancel or a
// failure already told.
std::optional<std::string> ReadWholeFile(QWidget *parent) {
    // A null file means the user cancelled, or a failure that OpenDataFile has already reported;
    // either way the caller does nothing further.
    const auto file = platform::OpenDataFile(parent, platform::kTextFileFilter);
    if (!file)
        return std::nullopt;
    std::string text;
    // Each line read gets a '\n' appended here, so the text ends in '\n' whenever at least one
    // line was read. LoadList counts lines by these newlines.
    while (!file->AtEnd()) {
        text += file->ReadLine();
        text += '\n';
    }
    return text;
}

void FillFromFile(QWidget *parent, QPlainTextEdit *box) {
    // A cancelled or failed read leaves the box as it was.
    if (const auto text = ReadWholeFile(parent))
        box->setPlainText(QString::fromStdString(*text));
}

// Lines a list box shows of a file; a text box lays out a million lines only after seconds.
constexpr int kShownLines = 2000;

std::string EditText(const QPlainTextEdit *box) { return box->toPlainText().toStdString(); }

zbxt_calc::AngleFormat FormatOf(const QComboBox *combo) {
    // Only index 1 selects Dms; every other index, including -1 for an empty combo, gives Degrees.
    return combo->currentIndex() == 1 ? zbxt_calc::AngleFormat::Dms
                                      : zbxt_calc::AngleFormat::Degrees;
}

} // namespace

// ------------------------------------------------------------------------ the window

zbxt::zbxt(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::zbxt>()) {
    // setupUi must run first: every model below attaches to a view that it creates.
    ui->setupUi(this);
    // Each of the five tables gets its own model, parented to its view.
    projectionModel = AttachModel(ui->projectionTable);
    planeCommonModel = AttachModel(ui->planeCommonTable);
    planeApplyModel = AttachModel(ui->planeApplyTable);
    spaceCommonModel = AttachModel(ui->spaceCommonTable);
    spaceApplyModel = AttachModel(ui->spaceApplyTable);

    connect(ui->ellipsoidCombo, &QComboBox::currentIndexChanged, this, &zbxt::EllipsoidChosen);
    connect(ui->meridianCombo, &QComboBox::currentIndexChanged, this, &zbxt::MeridianChosen);
    // Each ListInput pairs a text box with an optional stored file. LoadList, ClearList and
    // ListText always handle the two together.
    points.box = ui->pointInput;
    planeApply.box = ui->planeApplyInput;
    spaceApply.box = ui->spaceApplyInput;
    // The lambdas capture this and use this as the connection context, so they are disconnected
    // when the window is destroyed.
    connect(ui->readPoints, &QPushButton::clicked, this, [this] { LoadList(points); });
    connect(ui->clearPoints, &QPushButton::clicked, this, [this] { ClearList(points); });
    connect(ui->computeProjection, &QPushButton::clicked, this, &zbxt::ComputeProjection_Click);
    connect(ui->saveProjectionText, &QPushButton::clicked, this, &zbxt::SaveProjectionText_Click);
    connect(ui->saveProjectionWorkbook, &QPushButton::clicked, this,
            &zbxt::SaveProjectionWorkbook_Click);

    // Common-point boxes always receive the whole file as editable text. Unlike the lists, they
    // are never truncated, and the fits read only what the box holds.
    connect(ui->readPlaneCommon, &QPushButton::clicked, this,
            [this] { FillFromFile(this, ui->planeCommonInput); });
    connect(ui->fitPlane, &QPushButton::clicked, this, &zbxt::FitPlane_Click);
    connect(ui->loadPlaneParams, &QPushButton::clicked, this, &zbxt::LoadPlaneParams_Click);
    connect(ui->savePlaneParams, &QPushButton::clicked, this, &zbxt::SavePlaneParams_Click);
    connect(ui->readPlaneApply, &QPushButton::clicked, this, [this] { LoadList(planeApply); });
    connect(ui->clearPlaneApply, &QPushButton::clicked, this, [this] { ClearList(planeApply); });
    connect(ui->applyPlane, &QPushButton::clicked, this, &zbxt::ApplyPlane_Click);
    connect(ui->savePlaneApply, &QPushButton::clicked, this,
            [this] { SaveTable(planeApplied.get()); });

    connect(ui->readSpaceCommon, &QPushButton::clicked, this,
            [this] { FillFromFile(this, ui->spaceCommonInput); });
    connect(ui->fitSpace, &QPushButton::clicked, this, &zbxt::FitSpace_Click);
    connect(ui->loadSpaceParams, &QPushButton::clicked, this, &zbxt::LoadSpaceParams_Click);
    connect(ui->saveSpaceParams, &QPushButton::clicked, this, &zbxt::SaveSpaceParams_Click);
    connect(ui->readSpaceApply, &QPushButton::clicked, this, [this] { LoadList(spaceApply); });
    connect(ui->clearSpaceApply, &QPushButton::clicked, this, [this] { ClearList(spaceApply); });
    connect(ui->applySpace, &QPushButton::clicked, this, &zbxt::ApplySpace_Click);
    connect(ui->saveSpaceApply, &QPushButton::clicked, this,
            [this] { SaveTable(spaceApplied.get()); });

    // setCurrentIndex emits no signal when the index is already 1, and the ellipsoid combo's
    // starting index emits none either. Both handlers are therefore called directly, so the
    // read-only and enabled states match the combos from the start.
    ui->meridianCombo->setCurrentIndex(1); // 3 deg zones, as most city work is
    MeridianChosen(ui->meridianCombo->currentIndex());
    EllipsoidChosen(ui->ellipsoidCombo->currentIndex());
}

zbxt::~zbxt() = default;

// ------------------------------------------------------------------- projection page

void zbxt::EllipsoidChosen(int index) {
    // The index is clamped into 0..4 so that -1 from an empty combo cannot index outside
    // kEllipsoids. An item whose cliName is empty leaves both boxes editable, keeps what was typed
    // and focuses the semi-major box. Any other item fills both boxes from its ellipsoid and makes
    // them read-only.
    const auto &item = zbxt_calc::kEllipsoids[std::clamp(index, 0, 4)];
    const bool custom = *item.cliName == '\0';
    ui->semiMajor->setReadOnly(!custom);
    ui->inverseFlattening->setReadOnly(!custom);
    if (custom) {
        ui->semiMajor->setFocus();
        return;
    }
    ui->semiMajor->setText(ToBox(core::NumberText(item.ellipsoid.a)));
    ui->inverseFlattening->setText(ToBox(core::NumberText(item.ellipsoid.invF)));
}

void zbxt::MeridianChosen(int index) {
    // Index 0 means the central meridian is typed in. The zone prefix is also unchecked in that
    // case, because ComputeProjection_Click reads isChecked() even while the box is disabled.
    const bool typed = index == 0;
    ui->centralMeridian->setEnabled(typed);
    ui->zonePrefix->setEnabled(!typed);
    if (typed)
        ui->zonePrefix->setChecked(false);
}

void zbxt::LoadList(ListInput &list) {
    auto text = ReadWholeFile(this);
    if (!text)
        return;
    // shownEnd ends up just past the kShownLines-th '\n', or at npos when the text has fewer
    // newlines. For example, a 1500-line file runs out at npos and is shown whole, and a file of
    // exactly 2000 lines gives shownEnd == size(), so it is also shown whole.
    std::size_t shownEnd = 0;
    for (int line = 0; line < kShownLines && shownEnd != std::string::npos; ++line) {
        shownEnd = text->find('\n', shownEnd);
        if (shownEnd != std::string::npos)
            ++shownEnd;
    }
    // A short file goes into the box as ordinary editable text. ClearList first drops any stored
    // file from an earlier load, so ListText then reads the box.
    if (shownEnd == std::string::npos || shownEnd >= text->size()) {
        ClearList(list);
        list.box->setPlainText(QString::fromStdString(*text));
        return;
    }
    // Because ReadWholeFile ends every line with '\n', the newline count equals the number of
    // lines.
    const auto lines = std::count(text->begin(), text->end(), '\n');
    list.box->setPlainText(QString::fromStdString(text->substr(0, shownEnd)) +
                           QStringLiteral("# …… 文件共 %1 行，这里只列出前 %2 行；计算用整个文件。"
                                          "按“清空”可重新输入。")
                               .arg(lines)
                               .arg(kShownLines));
    // A long file shows only its first lines followed by a note, and the box is made read-only.
    // The whole text is kept in list.file, and ListText uses it instead of the box until
    // ClearList.
    list.box->setReadOnly(true);
    list.file = std::move(*text);
}

void zbxt::ClearList(ListInput &list) {
    list.file.reset();
    list.box->clear();
    list.box->setReadOnly(false);
}

std::string zbxt::ListText(const ListInput &list) {
    // A stored file takes precedence; otherwise whatever is currently typed in the box is used.
    return list.file ? *list.file : EditText(list.box);
}

void zbxt::ComputeProjection_Click() {
    // The boxes are read as raw text; ProjectorFromTexts does the checking, and any fault is shown
    // below.
    const std::string a = BoxText(ui->semiMajor), invF = BoxText(ui->inverseFlattening);
    const std::string cm = BoxText(ui->centralMeridian), fe = BoxText(ui->falseEasting);
    const std::string k0 = BoxText(ui->scaleK0);
    const auto format = FormatOf(ui->angleFormat);
    // The meridian combo's index is cast directly to MeridianRule, so the combo's item order must
    // follow that enum.
    const auto made = zbxt_calc::ProjectorFromTexts(
        {ui->ellipsoidCombo->currentIndex(), a, invF,
         static_cast<zbxt_calc::MeridianRule>(ui->meridianCombo->currentIndex()), cm,
         ui->zonePrefix->isChecked(), fe, k0, format});
    // ResultOrShowFault gives a pointer to the result, or null after it has shown the fault; each
    // step stops at the first null.
    const zbxt_calc::Projector *projector = platform::ResultOrShowFault(this, made);
    if (!projector)
        return;
    const auto height = zbxt_calc::ReadBox(BoxText(ui->meanHeight), "平均高程");
    const double *meanHeight = platform::ResultOrShowFault(this, height);
    if (!meanHeight)
        return;
    const auto direction = ui->forwardMode->isChecked() ? zbxt_calc::Direction::Forward
                                                        : zbxt_calc::Direction::Inverse;
    const auto list =
        zbxt_calc::ProjectList(*projector, {direction, format, *meanHeight}, ListText(points));
    const zbxt_calc::ProjectedList *result = platform::ResultOrShowFault(this, list);
    if (!result)
        return;
    // The result is copied into a shared const list, and the cell callback holds a reference to
    // it. The model's cells therefore stay valid even after projected is replaced.
    auto shown = std::make_shared<const zbxt_calc::ProjectedList>(*result);
    std::vector<std::string> header;
    for (int c = 0; c < shown->Columns(); ++c)
        header.push_back(shown->Header(c));
    projectionModel->Show(std::move(header), static_cast<int>(shown->rows.size()),
                          [shown](int r, int c) { return shown->Cell(r, c); });
    // projected changes only after a successful computation; any failure above leaves the earlier
    // table and saved result in place.
    projected = std::move(shown);
    // Fitting columns to their content measures every row, so it is skipped above 1000 rows.
    if (projected->rows.size() <= 1000)
        ui->projectionTable->resizeColumnsToContents();
}

// A null table means nothing has been applied yet on that page, as before the first apply, when
// planeApplied and spaceApplied are still empty.
void zbxt::SaveTable(const zbxt_calc::TextTable *table) {
    if (!table) {
        platform::ShowMessage(this, QStringLiteral("还没有计算结果"));
        return;
    }
    platform::SaveReportAs(this, ToBox(table->Text()));
}

void zbxt::SaveProjectionText_Click() {
    if (!projected) {
        platform::ShowMessage(this, QStringLiteral("还没有计算结果"));
        return;
    }
    platform::SaveReportAs(this, ToBox(projected->Text()));
}

void zbxt::SaveProjectionWorkbook_Click() {
    if (!projected) {
        platform::ShowMessage(this, QStringLiteral("还没有计算结果"));
        return;
    }
    const QString path = platform::ShowSaveDialog(this, platform::kWorkbookFilter,
                                                  QStringLiteral("坐标投影成果.xlsx"));
    if (path.isEmpty())
        return;
    std::vector<platform::SheetCell> cells;
    const int columns = projected->Columns();
    // The header goes in row 1 and data from row 2, both 1-based. For example, 3 rows of 5 columns
    // give 20 cells, the last at row 4, column 5.
    cells.reserve((projected->rows.size() + 1) * static_cast<std::size_t>(columns));
    for (int c = 0; c < columns; ++c)
        cells.push_back({1, c + 1, ToBox(projected->Header(c))});
    for (int r = 0; r < static_cast<int>(projected->rows.size()); ++r)
        for (int c = 0; c < columns; ++c)
            cells.push_back({r + 2, c + 1, ToBox(projected->Cell(r, c))});
    platform::WriteWorkbook(this, path, cells);
}

// ------------------------------------------------------------------------- tables

void zbxt::ShowTextTable(ZbxtTableModel *model, std::shared_ptr<zbxt_calc::TextTable> table,
                         bool checkable) {
    // The lambda captures the shared table by value, which keeps the rows alive for as long as the
    // model may ask for cells.
    model->Show(
        table->header, static_cast<int>(table->rows.size()),
        [table](int r, int c) {
            return table->rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
        },
        checkable);
}

// ---------------------------------------------------------------------- plane page

zbxt_calc::PlaneParamTexts zbxt::PlaneBoxes() const {
    // The order dx, dy, rotation, scale must match PlaneParamTexts.
    return {BoxText(ui->planeDx), BoxText(ui->planeDy), BoxText(ui->planeRotation),
            BoxText(ui->planeScale)};
}

// The boxes show the formatted texts, while planeShown keeps the exact parameters behind them.
// Later reads pass planeShown along with the box texts.
void zbxt::ShowPlaneParams(const helmert_calc::Plane4 &p, std::optional<double> rms) {
    const auto t = zbxt_calc::ParamTexts(p);
    ui->planeDx->setText(ToBox(t.dx));
    ui->planeDy->setText(ToBox(t.dy));
    ui->planeRotation->setText(ToBox(t.rotation));
    ui->planeScale->setText(ToBox(t.scale));
    ui->planeRms->setText(rms ? ToBox(zbxt_calc::RmsText(*rms)) : QString());
    planeShown = p;
    // NAN stands for "no rms", as after loading parameters from a file, which also empties the rms
    // box.
    planeRms = rms.value_or(NAN);
}

void zbxt::FitPlane_Click() {
    // The common points come only from the edit box, never from a stored ListInput file.
    const auto read = zbxt_calc::ReadPlaneCommon(EditText(ui->planeCommonInput));
    const zbxt_calc::PlaneCommon *common = platform::ResultOrShowFault(this, read);
    if (!common)
        return;
    // The same list again keeps the points the surveyor switched off.
    std::vector<bool> use(common->pairs.size(), true);
    // The previous checks are reused only when both the pairs and the names equal the last read
    // list. Any difference starts with every point switched on.
    if (common->pairs == planeCommon.pairs && common->names == planeCommon.names)
        use = planeCommonModel->Checks();
    // The fit runs before planeCommon is replaced. Its table is shown even when the fit failed
    // (fit is null), so the surveyor can switch points off and fit again.
    const auto fitted = helmert_calc::FitPlane4(common->pairs, use);
    planeCommon = *common;
    const helmert_calc::PlaneFit *fit = core::ResultOf(fitted);
    auto table =
        std::make_shared<zbxt_calc::TextTable>(zbxt_calc::PlaneCommonTable(planeCommon, fit));
    ShowTextTable(planeCommonModel, table, true);
    // This must follow ShowTextTable, because Show resets every check to true.
    planeCommonModel->SetChecks(use);
    ui->planeCommonTable->resizeColumnsToContents();
    // The fit's fault is shown only after the table is updated; on a failure the parameter boxes
    // keep their previous values.
    if (!platform::ResultOrShowFault(this, fitted))
        return;
    ShowPlaneParams(fit->params, fit->rms);
}

void zbxt::LoadPlaneParams_Click() {
    const auto text = ReadWholeFile(this);
    if (!text)
        return;
    const auto read = helmert_calc::ReadPlane4(*text);
    const helmert_calc::Plane4 *p = platform::ResultOrShowFault(this, read);
    if (!p)
        return;
    ShowPlaneParams(*p, std::nullopt);
}

void zbxt::SavePlaneParams_Click() {
    const auto read = zbxt_calc::PlaneParamsFromTexts(PlaneBoxes(), planeShown);
    const helmert_calc::Plane4 *p = platform::ResultOrShowFault(this, read);
    if (!p)
        return;
    // The rms goes with the parameters only while the boxes still show the fit's own.
    const bool fitted = planeShown && zbxt_calc::ParamTexts(*planeShown) == PlaneBoxes();
    const QString path =
        platform::ShowSaveDialog(this, platform::kTextFileFilter, QStringLiteral("四参数.txt"));
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ToBox(helmert_calc::ParamsText(*p, fitted ? planeRms : NAN)));
}

void zbxt::ApplyPlane_Click() {
    const auto read = zbxt_calc::PlaneParamsFromTexts(PlaneBoxes(), planeShown);
    const helmert_calc::Plane4 *p = platform::ResultOrShowFault(this, read);
    if (!p)
        return;
    // ListText supplies either the whole stored file or the current box text.
    const auto applied = zbxt_calc::ApplyPlaneList(*p, ListText(planeApply));
    const zbxt_calc::TextTable *table = platform::ResultOrShowFault(this, applied);
    if (!table)
        return;
    // A copy is kept in planeApplied so that the save button writes what the table shows.
    planeApplied = std::make_shared<zbxt_calc::TextTable>(*table);
    ShowTextTable(planeApplyModel, planeApplied);
    ui->planeApplyTable->resizeColumnsToContents();
}

// ---------------------------------------------------------------------- space page

zbxt_calc::SpaceSetup zbxt::SpaceSetupFromBoxes() const {
    zbxt_calc::SpaceSetup s;
    // Form index 1 is geodetic; every other index is geocentric.
    s.form = ui->spaceForm->currentIndex() == 1 ? zbxt_calc::SpaceForm::Geodetic
                                                : zbxt_calc::SpaceForm::Geocentric;
    s.format = FormatOf(ui->spaceAngleFormat);
    // Both ellipsoids are clamped to entries 0..3 of kEllipsoids, so the space page never uses
    // index 4.
    s.from =
        zbxt_calc::kEllipsoids[std::clamp(ui->spaceFromEllipsoid->currentIndex(), 0, 3)].ellipsoid;
    s.to = zbxt_calc::kEllipsoids[std::clamp(ui->spaceToEllipsoid->currentIndex(), 0, 3)].ellipsoid;
    return s;
}

zbxt_calc::SpaceParamTexts zbxt::SpaceBoxes() const {
    return {BoxText(ui->spaceTx),   BoxText(ui->spaceTy), BoxText(ui->spaceTz),
            BoxText(ui->spaceRx),   BoxText(ui->spaceRy), BoxText(ui->spaceRz),
            BoxText(ui->spaceScale)};
}

void zbxt::ShowSpaceParams(const helmert_calc::Bursa7 &p, std::optional<double> rms) {
    const auto t = zbxt_calc::ParamTexts(p);
    ui->spaceTx->setText(ToBox(t.tx));
    ui->spaceTy->setText(ToBox(t.ty));
    ui->spaceTz->setText(ToBox(t.tz));
    ui->spaceRx->setText(ToBox(t.rx));
    ui->spaceRy->setText(ToBox(t.ry));
    ui->spaceRz->setText(ToBox(t.rz));
    ui->spaceScale->setText(ToBox(t.scale));
    ui->spaceRms->setText(rms ? ToBox(zbxt_calc::RmsText(*rms)) : QString());
    spaceShown = p;
    spaceRms = rms.value_or(NAN);
}

void zbxt::FitSpace_Click() {
    const auto read =
        zbxt_calc::ReadSpaceCommon(SpaceSetupFromBoxes(), EditText(ui->spaceCommonInput));
    const zbxt_calc::SpaceCommon *common = platform::ResultOrShowFault(this, read);
    if (!common)
        return;
    std::vector<bool> use(common->pairs.size(), true);
    // As on the plane page, the checks survive only a refit of an identical list of pairs and
    // names.
    if (common->pairs == spaceCommon.pairs && common->names == spaceCommon.names)
        use = spaceCommonModel->Checks();
    const auto fitted = helmert_calc::FitBursa7(common->pairs, use);
    spaceCommon = *common;
    const helmert_calc::SpaceFit *fit = core::ResultOf(fitted);
    auto table =
        std::make_shared<zbxt_calc::TextTable>(zbxt_calc::SpaceCommonTable(spaceCommon, fit));
    ShowTextTable(spaceCommonModel, table, true);
    spaceCommonModel->SetChecks(use);
    ui->spaceCommonTable->resizeColumnsToContents();
    if (!platform::ResultOrShowFault(this, fitted))
        return;
    ShowSpaceParams(fit->params, fit->rms);
}

void zbxt::LoadSpaceParams_Click() {
    const auto text = ReadWholeFile(this);
    if (!text)
        return;
    const auto read = helmert_calc::ReadBursa7(*text);
    const helmert_calc::Bursa7 *p = platform::ResultOrShowFault(this, read);
    if (!p)
        return;
    ShowSpaceParams(*p, std::nullopt);
}

void zbxt::SaveSpaceParams_Click() {
    const auto read = zbxt_calc::SpaceParamsFromTexts(SpaceBoxes(), spaceShown);
    const helmert_calc::Bursa7 *p = platform::ResultOrShowFault(this, read);
    if (!p)
        return;
    // The rms is kept only while every box still matches the formatted text of spaceShown.
    const bool fitted = spaceShown && zbxt_calc::ParamTexts(*spaceShown) == SpaceBoxes();
    const QString path =
        platform::ShowSaveDialog(this, platform::kTextFileFilter, QStringLiteral("七参数.txt"));
    if (path.isEmpty())
        return;
    platform::SaveText(this, path, ToBox(helmert_calc::ParamsText(*p, fitted ? spaceRms : NAN)));
}

void zbxt::ApplySpace_Click() {
    const auto read = zbxt_calc::SpaceParamsFromTexts(SpaceBoxes(), spaceShown);
    const helmert_calc::Bursa7 *p = platform::ResultOrShowFault(this, read);
    if (!p)
        return;
    // The setup is read from the boxes again at apply time, so the form and ellipsoids chosen now
    // govern how the list is read.
    const auto applied = zbxt_calc::ApplySpaceList(*p, SpaceSetupFromBoxes(), ListText(spaceApply));
    const zbxt_calc::TextTable *table = platform::ResultOrShowFault(this, applied);
    if (!table)
        return;
    spaceApplied = std::make_shared<zbxt_calc::TextTable>(*table);
    ShowTextTable(spaceApplyModel, spaceApplied);
    ui->spaceApplyTable->resizeColumnsToContents();
}
