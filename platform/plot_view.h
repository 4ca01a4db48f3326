// plot_view: a widget that paints one plot, given as a drawing function, at whatever size the
// window gives it; the same function paints the page of a printed report, so the screen and
// the PDF show the same picture.
#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

#include <functional>

class QPainter;

namespace platform {

// Paints a plot into `area` of the painter's device, in device units.
using PlotDrawing = std::function<void(QPainter &, const QRectF &)>;

class PlotView : public QWidget {
    Q_OBJECT
public:
    explicit PlotView(QWidget *parent = nullptr);

    // The plot to show from now on; an empty function shows the placeholder text.
    void SetDrawing(PlotDrawing drawing);
    void SetPlaceholder(const QString &text);
    bool HasDrawing() const { return static_cast<bool>(drawing_); }
    const PlotDrawing &Drawing() const { return drawing_; }
    // The plot as the widget would show it at `size`, on white.
    QImage Render(QSize size) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void Paint(QPainter &painter, const QRectF &area) const;

    PlotDrawing drawing_;
    QString placeholder_;
};

struct PrintableReport;

// The plot `view` shows into the report's plots under `caption`, drawn again on the page at the
// page's size; nothing when the view shows none.
void AddPlot(PrintableReport &report, const QString &caption, const PlotView &view);

} // namespace platform
