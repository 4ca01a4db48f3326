// plot_frame: what every plot of the program shares: a title, a frame with ticks, grid lines and
// axis captions with units, and the mapping from data units into the frame. Sizes are given in
// screen pixels and scaled by the device's resolution, so a plot drawn on a 1200 dpi PDF page
// has the proportions it has on the screen.
#pragma once

#include <QPainter>
#include <QRectF>
#include <QString>

#include <functional>
#include <vector>

namespace platform::plot {

// One screen pixel (1/96 inch) in device units of the painter.
double Px(const QPainter &painter);

// The font of plot texts (宋体 or its stand-in) at `points`.
void UseFont(QPainter &painter, double points, bool bold = false);

// The tick interval, 1, 2 or 5 times a power of ten, nearest by ratio to the one that divides
// `span` into `count` intervals; 1 for a span that is not positive or not finite.
double NiceStep(double span, int count);

// Tick texts of a chainage axis spanning `span` metres: K-notation, with decimals only where
// ticks that close need them.
std::function<QString(double)> ChainageTicks(double span);

// The extent of some values; `Add` ignores values that are not finite.
struct Range {
    double lo = 0, hi = 0;
    bool empty = true;
    void Add(double v);
    // Widened by `fraction` of its span on both sides, and to at least `minSpan` around its
    // middle (a single value, or all values alike, still gives a frame); [0, minSpan] when empty.
    Range Padded(double fraction, double minSpan) const;
};

struct Axis {
    Range range;
    QString caption;                      // with its unit: "高程（米）"
    std::function<QString(double)> label; // tick text; plain number when empty
    bool reversed = false;                // values growing downwards (x: to the left)
};

// A plot without axes (a schematic): the title above, a plain border; the rectangle inside it.
QRectF TitledBox(QPainter &painter, const QRectF &area, const QString &title);
// The rectangle TitledBox gives, without drawing anything.
QRectF TitledBoxRect(QPainter &painter, const QRectF &area);
// A line of text in the lower right corner inside `inner`, line 0 the lowest; its box.
QRectF DrawNote(QPainter &painter, const QRectF &inner, const QString &text, int line = 0);

// A line of a legend: a sample of the pen (a filled box when the brush is not NoBrush, the
// symbol when there is one) and its text.
struct LegendEntry {
    QPen pen;
    QBrush brush = Qt::NoBrush;
    QString text;
    std::function<void(QPainter &, const QPointF &)> symbol = {};
};

// The legend in the corner of `inner` that covers the fewest of `keepClear` (points that must
// stay in sight, such as those over a limit), then the fewest of `avoid` (device points of the
// drawing), the top left when several tie; its box. A caller redraws over the box whatever of
// `keepClear` no corner could leave clear.
QRectF DrawLegendBox(QPainter &painter, const QRectF &inner,
                     const std::vector<LegendEntry> &entries, const std::vector<QPointF> &avoid,
                     const std::vector<QPointF> &keepClear = {});

// Names set beside their points without overlapping one another, the legend or the frame:
// each goes to the first free place around its point (right above, right below, left above,
// left below, then further out), and is left out when there is none.
class LabelPlacer {
public:
    LabelPlacer(QPainter &painter, const QRectF &bounds);
    void Block(const QRectF &rect) { taken_.push_back(rect); }
    // `gap`: device units between the point and the text.
    bool Place(const QPointF &anchor, const QString &text, double gap);

private:
    QPainter &p_;
    QRectF bounds_;
    std::vector<QRectF> taken_;
};

// The frame of a plot laid into `area`: title above, y captions left, x captions below.
// With `equalScale` one unit is as long across as up (plans, rings), the ranges widened to fit.
class Frame {
public:
    Frame(QPainter &painter, const QRectF &area, const QString &title, Axis x, Axis y,
          bool equalScale = false);

    QPointF At(double x, double y) const;
    const QRectF &Inner() const { return inner_; }
    // Device units per data unit.
    double ScaleX() const { return sx_; }
    double ScaleY() const { return sy_; }
    const Range &X() const { return x_.range; }
    const Range &Y() const { return y_.range; }
    // A line of text in the lower right corner inside the frame (a note, a scale); its box.
    QRectF Note(const QString &text, int line = 0) const;

private:
    void DrawAxes(const QString &title);

    QPainter &p_;
    QRectF area_, inner_;
    Axis x_, y_;
    double sx_ = 1, sy_ = 1;
};

} // namespace platform::plot
