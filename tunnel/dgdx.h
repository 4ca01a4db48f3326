// dgdx: shield guidance against the design alignment. The head and tail centres of the shield
// and the centres of built rings compared with the design axis: chainage, horizontal and
// vertical deviation, yaw and pitch, the radius of each ring, and what exceeds the tolerance.
#pragma once

#include "route/alignment.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace platform {
struct PrintableReport;
}

namespace Ui {
class dgdx;
}
namespace platform {
class TextModel;
}
namespace dgdx_calc {
struct Checked;
}

class dgdx : public QWidget {
    Q_OBJECT
public:
    explicit dgdx(QWidget *parent = nullptr);
    ~dgdx() override;

private:
    // The report the "打印/PDF" button prints: the inputs and what the window shows.
    platform::PrintableReport Report() const;

    void OpenAlignment_Click(); // an alignment file saved by the design alignment window
    void ReadShield_Click();
    void ComputeShield_Click();
    void SaveShield_Click();
    void ReadRings_Click();    // a list of ring centres
    void ReadSections_Click(); // a ring-section file, each ring fitted from its six points
    void ComputeRings_Click();
    void SaveRings_Click();

    // The alignment, or nothing after asking for it.
    const alignment::Alignment *Axis();
    void ShowChecked(platform::TextModel *model, const dgdx_calc::Checked &checked);
    void DrawRingChart(const dgdx_calc::Checked &checked);
    void DrawShieldChart(const dgdx_calc::Checked &checked); // heads and tails
    void SaveTable(const platform::TextModel *model, const QString &title);

    std::unique_ptr<Ui::dgdx> ui;
    std::optional<alignment::Alignment> axis_;
    platform::TextModel *shieldModel_ = nullptr;
    platform::TextModel *shieldResultModel_ = nullptr;
    platform::TextModel *ringModel_ = nullptr;
    platform::TextModel *ringResultModel_ = nullptr;
};
