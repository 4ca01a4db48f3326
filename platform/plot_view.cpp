// plot_view: a widget that paints one plot through its drawing function.
#include "platform/plot_view.h"

#include "platform/print_report.h"

#include <QPainter>

namespace platform {

// Paint fills the whole area with white, so WA_OpaquePaintEvent lets Qt skip clearing the
// background first.
PlotView::PlotView(QWidget *parent)
    : QWidget(parent), placeholder_(QStringLiteral("（计算后在此绘图）")) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void PlotView::SetDrawing(PlotDrawing drawing) {
    drawing_ = std::move(drawing);
    update();
}

void PlotView::SetPlaceholder(const QString &text) {
    placeholder_ = text;
    update();
}

// The image starts uninitialised, but Paint fills it white before drawing. The widget's own font
// is set so texts match the screen.
QImage PlotView::Render(QSize size) const {
    QImage image(size, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setFont(font());
    Paint(painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

void PlotView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    Paint(painter, QRectF(rect()));
}

// save() and restore() keep the drawing function's pen, font, clip and transforms from reaching
// anything painted afterwards.
void PlotView::Paint(QPainter &painter, const QRectF &area) const {
    painter.fillRect(area, Qt::white);
    if (drawing_) {
        painter.save();
        drawing_(painter, area);
        painter.restore();
    } else {
        painter.setPen(Qt::gray);
        painter.drawText(area, Qt::AlignCenter, placeholder_);
    }
}

// The view's drawing function goes into report.plots, so the report page calls it again at the
// page's own size.
void AddPlot(PrintableReport &report, const QString &caption, const PlotView &view) {
    if (view.HasDrawing())
        report.plots.push_back({caption, view.Drawing()});
}

} // namespace platform
