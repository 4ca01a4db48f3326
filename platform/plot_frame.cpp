// plot_frame: title, frame, ticks and captions shared by every plot.
#include "platform/plot_frame.h"

#include "core/number_input.h"
#include "platform/bridge.h"
#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::plot {

// Device units per screen pixel, logicalDpiY / 96: a 1200 dpi PDF writer gives 12.5, so "6 * px"
// there is 75 device units. A painter with no device gives 1.
double Px(const QPainter &painter) {
    const QPaintDevice *device = painter.device();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

// Replaces the painter's whole font, not just its size. DrawAxes, TitledBoxRect, TitledBox and
// DrawNote call it between save() and restore() so the caller's font comes back afterwards.
void UseFont(QPainter &painter, double points, bool bold) {
    QFont font = SongTiFont(points);
    font.setBold(bold);
    painter.setFont(font);
}

// The test !(span > 0) is also true for NaN, so NaN, zero and negative spans all fall back to 1,
// as does a count below 1.
double NiceStep(double span, int count) {
    if (!(span > 0) || !std::isfinite(span) || count < 1)
        return 1;
    // The nice step nearest the exact one by ratio, so that the count is kept within a factor
    // of about 1.6 either way (rounding always up could leave a single tick).
    const double raw = span / count;
    // The largest power of ten not above raw: a raw step of 27.4 gives 10.
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    double best = power;
    // Candidates are compared by |log(candidate / raw)|. For raw 27.4: 10 is off by 1.01, 20 by
    // 0.31, 50 by 0.60 and 100 by 1.29, so 20 wins. The comparison is strict, so on a tie the
    // smaller step stays.
    for (const double m : {2.0, 5.0, 10.0})
        if (std::fabs(std::log(m * power / raw)) < std::fabs(std::log(best / raw)))
            best = m * power;
    return best;
}

// Decimals come from the span. A span of 20 m or more gives whole metres, 2 to 20 m gives one
// decimal, and below 2 m gives two: a 5 m span shows one decimal. The lambda captures the count by
// value, so it can be called long after this returns.
std::function<QString(double)> ChainageTicks(double span) {
    const int decimals = span >= 20 ? 0 : span >= 2 ? 1 : 2;
    return [decimals](double c) { return ToBox(core::ChainageText(c, decimals)); };
}

// The first finite value sets both ends and clears `empty`. A range fed only NaN or infinities
// stays empty.
void Range::Add(double v) {
    if (!std::isfinite(v))
        return;
    if (empty) {
        lo = hi = v;
        empty = false;
    } else {
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
}

// Example: lo = hi = 10, fraction 0.05, minSpan 1. The pad is 0 and the span 0 is below 1, so the
// range becomes [9.5, 10.5] around the unpadded middle. An empty range comes back marked not
// empty, so callers can scale by it.
Range Range::Padded(double fraction, double minSpan) const {
    if (empty)
        return {0, minSpan, false};
    Range r = *this;
    const double pad = (hi - lo) * fraction;
    r.lo -= pad;
    r.hi += pad;
    if (r.hi - r.lo < minSpan) {
        const double mid = (lo + hi) / 2;
        r.lo = mid - minSpan / 2;
        r.hi = mid + minSpan / 2;
    }
    return r;
}

namespace {

// Lists the multiples of `step` from the first at or above lo to the last at or below hi: lo 3, hi
// 17, step 5 gives 5, 10, 15. A tolerance of 1e-9 of a step keeps ends that rounding has nudged,
// such as lo = 0.30000000000000004 with step 0.1. The loop stops after 200 ticks.
std::vector<double> Ticks(const Range &r, double step) {
    std::vector<double> ticks;
    if (!(step > 0))
        return ticks;
    const double first = std::ceil(r.lo / step - 1e-9) * step;
    for (int k = 0; k < 200; ++k) {
        const double t = first + k * step;
        if (t > r.hi + step * 1e-9)
            break;
        // -0 reads as "-0"
        ticks.push_back(std::fabs(t) < step * 1e-9 ? 0.0 : t);
    }
    return ticks;
}

// With no label function, the decimals follow the step. A step of 1 or more shows none, 0.2 gives
// ceil(0.699) = 1, 0.05 gives ceil(1.30) = 2, and the count is capped at 6. The -1e-9 keeps a step
// of 0.1 at one decimal when log10 comes out a hair above 1.
QString TickText(const Axis &axis, double v, double step) {
    if (axis.label)
        return axis.label(v);
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    return QString::number(v, 'f', decimals);
}

} // namespace

// The steps run in a fixed order. First, degenerate ranges are repaired so the scales below never
// divide by zero. Then the bands for title and tick texts are taken from the 9 pt line height. The
// y step is chosen from the height alone, so the widest y tick text can size the left margin. Only
// then are the width and scales known.
Frame::Frame(QPainter &painter, const QRectF &area, const QString &title, Axis x, Axis y,
             bool equalScale)
    : p_(painter), area_(area), x_(std::move(x)), y_(std::move(y)) {
    const double px = Px(p_);
    // A range with no values or no extent becomes one unit wide about its middle: a lone value 50
    // gives [49.5, 50.5], and an empty range gives [0, 1].
    for (Range *r : {&x_.range, &y_.range})
        if (r->empty || !(r->hi > r->lo))
            *r = r->Padded(0, 1);
    UseFont(p_, 9);
    const QFontMetricsF fm(p_.font(), p_.device());
    const double lineH = fm.height();
    // The top band holds the title, 1.3 lines plus 6 px. The bottom band holds the x tick texts
    // and the x caption, two lines plus 10 px.
    const double top = area.top() + lineH * 1.3 + 6 * px;
    const double bottom = area.bottom() - (2 * lineH + 10 * px);
    double height = std::max(bottom - top, 10 * px);
    // The y ticks decide the left margin; their count depends only on the height.
    const double yStep = NiceStep(y_.range.hi - y_.range.lo, std::max(3, int(height / (45 * px))));
    double widest = 0;
    for (const double t : Ticks(y_.range, yStep))
        widest = std::max(widest, fm.horizontalAdvance(TickText(y_, t, yStep)));
    // The left margin holds the turned y caption (one line high), 8 px of space and the widest y
    // tick text.
    const double left = area.left() + lineH + 8 * px + widest;
    const double right = area.right() - 30 * px;
    double width = std::max(right - left, 10 * px);
    inner_ = QRectF(left, top, width, height);
    sx_ = width / (x_.range.hi - x_.range.lo);
    sy_ = height / (y_.range.hi - y_.range.lo);
    // Both axes take the smaller scale, and the other range is widened about its middle to fill
    // the frame. Example: with width 400 and height 200, and both ranges 0..100, sx is 4 and sy is
    // 2. So s = 2, and x becomes -50..150 while y stays 0..100.
    if (equalScale) {
        const double s = std::min(sx_, sy_);
        auto widen = [](Range &r, double units) {
            const double mid = (r.lo + r.hi) / 2;
            r.lo = mid - units / 2;
            r.hi = mid + units / 2;
        };
        widen(x_.range, width / s);
        widen(y_.range, height / s);
        sx_ = sy_ = s;
    }
    // Drawn last, because it needs inner_ and the final, possibly widened, ranges. After restore()
    // the painter keeps the 9 pt font set above, so a caller's drawing starts in the plot font.
    DrawAxes(title);
}

// Data units to device units, with y growing upwards unless reversed. With x from 0 to 100, inner
// left 50 and sx 4, x = 25 maps to 150. Values outside the range map outside inner_; nothing is
// clipped here.
QPointF Frame::At(double x, double y) const {
    const double dx = (x - x_.range.lo) * sx_;
    const double dy = (y - y_.range.lo) * sy_;
    return QPointF(x_.reversed ? inner_.right() - dx : inner_.left() + dx,
                   y_.reversed ? inner_.top() + dy : inner_.bottom() - dy);
}

// The metrics are taken before save() from the 9 pt font the constructor set, so the line height
// matches the bands the constructor reserved.
void Frame::DrawAxes(const QString &title) {
    const double px = Px(p_);
    const QFontMetricsF fm(p_.font(), p_.device());
    const double lineH = fm.height();
    p_.save();
    UseFont(p_, 10, true);
    p_.setPen(Qt::black);
    p_.drawText(QRectF(area_.left(), area_.top() + 2 * px, area_.width(), lineH * 1.3),
                Qt::AlignCenter, title);
    UseFont(p_, 9);
    const QPen gridPen(QColor(225, 225, 225), px);
    const QPen tickPen(Qt::black, px);

    // Uses the same count formula as the constructor, over the frame's height, so the y ticks are
    // those the left margin was measured for.
    const double yStep =
        NiceStep(y_.range.hi - y_.range.lo, std::max(3, int(inner_.height() / (45 * px))));
    for (const double t : Ticks(y_.range, yStep)) {
        const double yy = At(x_.range.lo, t).y();
        p_.setPen(gridPen);
        p_.drawLine(QPointF(inner_.left(), yy), QPointF(inner_.right(), yy));
        p_.setPen(tickPen);
        p_.drawLine(QPointF(inner_.left() - 4 * px, yy), QPointF(inner_.left(), yy));
        const QString text = TickText(y_, t, yStep);
        // The text box ends 6 px left of the frame and is right-aligned, so each text ends just
        // past its 4 px tick mark.
        p_.drawText(
            QRectF(area_.left(), yy - lineH / 2, inner_.left() - area_.left() - 6 * px, lineH),
            Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // As many x ticks as their texts leave room for.
    double sample = 0;
    {
        // A first pass with about five ticks measures a typical tick text. The real count is then
        // as many such texts, each with 24 px of space, as the width holds: a width of 600 with
        // 60-wide texts at px 1 asks for 7.
        const double roughStep = NiceStep(x_.range.hi - x_.range.lo, 5);
        for (const double t : Ticks(x_.range, roughStep))
            sample = std::max(sample, fm.horizontalAdvance(TickText(x_, t, roughStep)));
    }
    const int xCount = std::max(1, int(inner_.width() / (sample + 24 * px)));
    const double xStep = NiceStep(x_.range.hi - x_.range.lo, xCount);
    for (const double t : Ticks(x_.range, xStep)) {
        const double xx = At(t, y_.range.lo).x();
        p_.setPen(gridPen);
        p_.drawLine(QPointF(xx, inner_.top()), QPointF(xx, inner_.bottom()));
        p_.setPen(tickPen);
        p_.drawLine(QPointF(xx, inner_.bottom()), QPointF(xx, inner_.bottom() + 4 * px));
        const QString text = TickText(x_, t, xStep);
        const double w = fm.horizontalAdvance(text) + 2 * px;
        p_.drawText(QRectF(xx - w / 2, inner_.bottom() + 5 * px, w, lineH), Qt::AlignCenter, text);
    }
    p_.setPen(tickPen);
    p_.setBrush(Qt::NoBrush);
    p_.drawRect(inner_);
    // Captions: x centred below the tick texts, y turned up the left edge.
    p_.drawText(QRectF(inner_.left(), inner_.bottom() + 6 * px + lineH, inner_.width(), lineH),
                Qt::AlignCenter, x_.caption);
    // The origin moves to the left edge at the frame's middle height, and rotating by -90 makes
    // the text run upwards. The rectangle is centred on the new origin, so the caption centres on
    // the frame's height. restore() undoes both steps.
    p_.translate(area_.left() + 2 * px, inner_.center().y());
    p_.rotate(-90);
    p_.drawText(QRectF(-inner_.height() / 2, 0, inner_.height(), lineH), Qt::AlignCenter,
                y_.caption);
    p_.restore();
}

// Notes sit inside the plot frame, stacking upwards by `line`, the same way DrawNote lays them
// out.
QRectF Frame::Note(const QString &text, int line) const { return DrawNote(p_, inner_, text, line); }

// Measures the bold 10 pt title between save() and restore(), so the painter's font is left
// unchanged. The box is inset 8 px at the sides and bottom, and by the title band plus 6 px at the
// top. TitledBox uses this, so the two always agree.
QRectF TitledBoxRect(QPainter &p, const QRectF &area) {
    const double px = Px(p);
    p.save();
    UseFont(p, 10, true);
    const double titleH = QFontMetricsF(p.font(), p.device()).height() * 1.3;
    p.restore();
    return area.adjusted(8 * px, titleH + 6 * px, -8 * px, -8 * px);
}

QRectF TitledBox(QPainter &p, const QRectF &area, const QString &title) {
    const double px = Px(p);
    const QRectF inner = TitledBoxRect(p, area);
    p.save();
    UseFont(p, 10, true);
    p.setPen(Qt::black);
    // The title fills the band from 2 px below the top of `area` down to the top of the box,
    // centred in it.
    p.drawText(QRectF(area.left(), area.top() + 2 * px, area.width(), inner.top() - area.top()),
               Qt::AlignCenter, title);
    p.setPen(QPen(Qt::black, px));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.restore();
    return inner;
}

// The box is the text's width plus 8 px, set 4 px in from the right and bottom. Each line number
// lifts it by one row of text height plus 2 px. The fill is translucent white, so lines under a
// note still show faintly.
QRectF DrawNote(QPainter &p, const QRectF &inner, const QString &text, int line) {
    const double px = Px(p);
    p.save();
    UseFont(p, 9);
    const QFontMetricsF fm(p.font(), p.device());
    const double w = fm.horizontalAdvance(text) + 8 * px;
    const QRectF box(inner.right() - w - 4 * px,
                     inner.bottom() - (line + 1) * (fm.height() + 2 * px) - 4 * px, w,
                     fm.height() + 2 * px);
    p.fillRect(box, QColor(255, 255, 255, 220));
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, text);
    p.restore();
    return box;
}

// The corners are tried in the order top left, top right, bottom left, bottom right. A later
// corner wins only with a strictly smaller count, so ties go to the earlier one.
QRectF DrawLegendBox(QPainter &p, const QRectF &inner, const std::vector<LegendEntry> &entries,
                     const std::vector<QPointF> &avoid, const std::vector<QPointF> &keepClear) {
    if (entries.empty())
        return {};
    const double px = Px(p);
    p.save();
    UseFont(p, 9);
    const QFontMetricsF fm(p.font(), p.device());
    const double h = fm.height() + 2 * px;
    double textW = 0;
    for (const LegendEntry &e : entries)
        textW = std::max(textW, fm.horizontalAdvance(e.text));
    const QSizeF size(textW + 40 * px, h * entries.size() + 6 * px);
    const double m = 6 * px;
    const QRectF corners[] = {
        QRectF(QPointF(inner.left() + m, inner.top() + m), size),
        QRectF(QPointF(inner.right() - m - size.width(), inner.top() + m), size),
        QRectF(QPointF(inner.left() + m, inner.bottom() - m - size.height()), size),
        QRectF(QPointF(inner.right() - m - size.width(), inner.bottom() - m - size.height()),
               size)};
    QRectF box = corners[0];
    // One point kept clear weighs more than every other point together.
    const std::size_t keepWeight = avoid.size() + 1;
    // Starts above any count a corner can reach, so the first corner always replaces it. With 3
    // avoid points and 2 keepClear points, keepWeight is 4 and the start is 12, while the worst
    // case is 3 + 2 × 4 = 11.
    std::size_t fewest = keepWeight * (keepClear.size() + 1);
    for (const QRectF &corner : corners) {
        // The box is grown by 4 px before counting, so points just outside its edge also count as
        // covered.
        const QRectF reach = corner.adjusted(-4 * px, -4 * px, 4 * px, 4 * px);
        std::size_t covered = 0;
        for (const QPointF &q : avoid)
            covered += reach.contains(q) ? 1 : 0;
        for (const QPointF &q : keepClear)
            covered += reach.contains(q) ? keepWeight : 0;
        if (covered < fewest) {
            fewest = covered;
            box = corner;
        }
    }
    p.fillRect(box, QColor(255, 255, 255, 230));
    p.setPen(QPen(QColor(160, 160, 160), px));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
    // Each entry is one row, h high. The sample is 22 px wide and half a row tall, and the text
    // starts 30 px in from the box.
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const LegendEntry &e = entries[i];
        const QPointF at(box.left() + 4 * px, box.top() + 3 * px + i * h);
        const QRectF sample(at.x() + 2 * px, at.y() + h * 0.25, 22 * px, h * 0.5);
        p.setPen(e.pen);
        p.setBrush(e.brush);
        // The entry's pen and brush are already set, so a symbol function draws in them at the
        // sample's centre.
        if (e.symbol)
            e.symbol(p, sample.center());
        else if (e.brush.style() != Qt::NoBrush)
            p.drawRect(sample);
        else
            p.drawLine(QPointF(sample.left(), sample.center().y()),
                       QPointF(sample.right(), sample.center().y()));
        p.setPen(Qt::black);
        p.drawText(QRectF(at.x() + 30 * px, at.y(), textW + 4 * px, h),
                   Qt::AlignLeft | Qt::AlignVCenter, e.text);
    }
    p.restore();
    return box;
}

LabelPlacer::LabelPlacer(QPainter &painter, const QRectF &bounds) : p_(painter), bounds_(bounds) {}

// Sizes the text in the painter's current font, so the font must be set before calling. Each ring
// of four spots is tried in turn, first at `gap` and then at 2.5 × `gap`, for example 4 and then
// 10. A spot must lie wholly inside the bounds and meet no taken rectangle, whether blocked or an
// earlier label. When no spot fits, nothing is drawn and false is returned.
bool LabelPlacer::Place(const QPointF &anchor, const QString &text, double gap) {
    const QFontMetricsF fm(p_.font(), p_.device());
    const QSizeF size(fm.horizontalAdvance(text) + 2, fm.height());
    for (const double far : {1.0, 2.5}) {
        const double g = gap * far;
        const QPointF corners[] = {anchor + QPointF(g, -g - size.height()), anchor + QPointF(g, g),
                                   anchor + QPointF(-g - size.width(), -g - size.height()),
                                   anchor + QPointF(-g - size.width(), g)};
        for (const QPointF &c : corners) {
            const QRectF r(c, size);
            if (!bounds_.contains(r))
                continue;
            bool free = true;
            for (const QRectF &t : taken_)
                free = free && !t.intersects(r);
            if (!free)
                continue;
            // Recorded before drawing, so every later label keeps clear of this one.
            taken_.push_back(r);
            // A light ground, so that a line under the name does not strike it through.
            p_.fillRect(r, QColor(255, 255, 255, 200));
            p_.drawText(r, Qt::AlignLeft | Qt::AlignVCenter, text);
            return true;
        }
    }
    return false;
}

} // namespace platform::plot
