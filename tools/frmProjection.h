// frmProjection: Gauss-Krueger projection of latitude and longitude into zone coordinates and
// back, with changes between 6 deg and 3 deg zones and into the neighbouring zone.
#pragma once

#include "tools/frmProjection_calc.h"

#include <QWidget>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class frmProjection;
}

class frmProjection : public QWidget {
    Q_OBJECT
public:
    explicit frmProjection(QWidget *parent = nullptr);
    ~frmProjection() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void Combo1_Click(int index);
    void opt6du_Click(bool checked);
    void opt3du_Click(bool checked);
    void optTran_Click(bool checked);
    void optCon_Click(bool checked);
    void cmdCalc_Click();   // forward or inverse by the mode buttons
    void cmdChange_Click(); // 6 deg <-> 3 deg zones
    void cmdNear_Click();   // into the neighbouring zone

    // The ellipsoid of the list, for the custom item with a and 1/f from their boxes.
    frmProjection_calc::Outcome<frmProjection_calc::Ellipsoid> ChosenEllipsoid() const;
    // Writes a computed point into txtX and txtY; false after showing the fault instead.
    // X and Y as the projection reads them, or nothing after saying which box holds no number.
    std::optional<std::vector<std::string>> ReadXY();
    bool ShowPlane(const frmProjection_calc::Outcome<frmProjection_calc::PlaneTexts> &result);

    std::unique_ptr<Ui::frmProjection> ui;
    int w = 6; // zone width of the coordinates in txtX and txtY
};
