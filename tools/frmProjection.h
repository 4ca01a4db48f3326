// frmProjection: Gauss-Krueger projection of latitude and longitude into zone coordinates and
// back, with changes between 6 deg and 3 deg zones and into the neighbouring zone.
#pragma once

#include <QWidget>

#include <memory>
#include <optional>

namespace Ui {
class frmProjection;
}

namespace frmProjection_calc {
struct Ellipsoid;
enum class Failure;
} // namespace frmProjection_calc

class frmProjection : public QWidget {
    Q_OBJECT
public:
    explicit frmProjection(QWidget *parent = nullptr);
    ~frmProjection() override;

private:
    void Combo1_Click(int index);
    void opt6du_Click(bool checked);
    void opt3du_Click(bool checked);
    void optTran_Click(bool checked);
    void optCon_Click(bool checked);
    void cmdCalc_Click();   // forward or inverse by the mode buttons
    void cmdChange_Click(); // 6 deg <-> 3 deg zones
    void cmdNear_Click();   // into the neighbouring zone

    // The chosen ellipsoid, or nothing after telling the user what is wrong with a custom one.
    std::optional<frmProjection_calc::Ellipsoid> ChosenEllipsoid();
    void Report(frmProjection_calc::Failure failure);

    std::unique_ptr<Ui::frmProjection> ui;
    int w = 6; // zone width of the coordinates in txtX and txtY
};
