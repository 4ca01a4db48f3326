// plot_frame: title, frame, ticks and captions shared by every plot.
#include "platform/plot_frame.h"

#include "platform/fonts.h"

#include <QFontMetricsF>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform::plot {

double Px(const QPainter &painter) {
    const QPaintDevice *device = painter.device();
    return device ? device->logicalDpiY() / 96.0 : 1.0;
}

void UseFont(QPainter &painter, double points, bool bold) {
    QFont font = SongTiFont(points);
    font.setBold(bold);
    painter.setFont(font);
}

double NiceStep(double span, int count) {
    if (!(span > 0) || !std::isfinite(span) || count < 1)
        return 1;
    const double raw = span / count;
    const double power = std::pow(10.0, std::floor(std::log10(raw)));
    for (const double m : {1.0, 2.0, 5.0})
        if (raw <= m * power)
            return m * power;
    return 10 * power;
}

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

QString TickText(const Axis &axis, double v, double step) {
    if (axis.label)
        return axis.label(v);
    const int decimals = step >= 1 ? 0 : std::min(6, int(std::ceil(-std::log10(step) - 1e-9)));
    return QString::number(v, 'f', decimals);
}

} // namespace

Frame::Frame(QPainter &painter, const QRectF &area, const QString &title, Axis x, Axis y,
             bool equalScale)
    : p_(painter), area_(area), x_(std::move(x)), y_(std::move(y)) {
    const double px = Px(p_);
    for (Range *r : {&x_.range, &y_.range})
        if (r->empty || !(r->hi > r->lo))
            *r = r->Padded(0, 1);
    UseFont(p_, 9);
    const QFontMetricsF fm(p_.font(), p_.device());
    const double lineH = fm.height();
    const double top = area.top() + lineH * 1.3 + 6 * px;
    const double bottom = area.bottom() - (2 * lineH + 10 * px);
    double height = std::max(bottom - top, 10 * px);
    // The y ticks decide the left margin; their count depends only on the height.
    const double yStep = NiceStep(y_.range.hi - y_.range.lo, std::max(2, int(height / (45 * px))));
    double widest = 0;
    for (const double t : Ticks(y_.range, yStep))
        widest = std::max(widest, fm.horizontalAdvance(TickText(y_, t, yStep)));
    const double left = area.left() + lineH + 8 * px + widest;
    const double right = area.right() - 30 * px;
    double width = std::max(right - left, 10 * px);
    inner_ = QRectF(left, top, width, height);
    sx_ = width / (x_.range.hi - x_.range.lo);
    sy_ = height / (y_.range.hi - y_.range.lo);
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
    DrawAxes(title);
}

QPointF Frame::At(double x, double y) const {
    const double dx = (x - x_.range.lo) * sx_;
    const double dy = (y - y_.range.lo) * sy_;
    return QPointF(x_.reversed ? inner_.right() - dx : inner_.left() + dx,
                   y_.reversed ? inner_.top() + dy : inner_.bottom() - dy);
}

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

    const double yStep =
        NiceStep(y_.range.hi - y_.range.lo, std::max(2, int(inner_.height() / (45 * px))));
    for (const double t : Ticks(y_.range, yStep)) {
        const double yy = At(x_.range.lo, t).y();
        p_.setPen(gridPen);
        p_.drawLine(QPointF(inner_.left(), yy), QPointF(inner_.right(), yy));
        p_.setPen(tickPen);
        p_.drawLine(QPointF(inner_.left() - 4 * px, yy), QPointF(inner_.left(), yy));
        const QString text = TickText(y_, t, yStep);
        p_.drawText(
            QRectF(area_.left(), yy - lineH / 2, inner_.left() - area_.left() - 6 * px, lineH),
            Qt::AlignRight | Qt::AlignVCenter, text);
    }
    // As many x ticks as their texts leave room for.
    double sample = 0;
    {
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
    p_.translate(area_.left() + 2 * px, inner_.center().y());
    p_.rotate(-90);
    p_.drawText(QRectF(-inner_.height() / 2, 0, inner_.height(), lineH), Qt::AlignCenter,
                y_.caption);
    p_.restore();
}

void Frame::Note(const QString &text, int line) const { DrawNote(p_, inner_, text, line); }

void Frame::Legend(int index, const QPen &pen, const QBrush &brush, const QString &text) const {
    DrawLegend(p_, inner_, index, pen, brush, text);
}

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
    p.drawText(QRectF(area.left(), area.top() + 2 * px, area.width(), inner.top() - area.top()),
               Qt::AlignCenter, title);
    p.setPen(QPen(Qt::black, px));
    p.setBrush(Qt::NoBrush);
    p.drawRect(inner);
    p.restore();
    return inner;
}

void DrawNote(QPainter &p, const QRectF &inner, const QString &text, int line) {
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
}

void DrawLegend(QPainter &p, const QRectF &inner, int index, const QPen &pen, const QBrush &brush,
                const QString &text,
                const std::function<void(QPainter &, const QPointF &)> &symbol) {
    const double px = Px(p);
    p.save();
    UseFont(p, 9);
    const QFontMetricsF fm(p.font(), p.device());
    const double h = fm.height() + 2 * px;
    const QPointF at(inner.left() + 8 * px, inner.top() + 6 * px + index * h);
    const QRectF box(at, QSizeF(fm.horizontalAdvance(text) + 36 * px, h));
    p.fillRect(box, QColor(255, 255, 255, 220));
    const QRectF sample(at.x() + 2 * px, at.y() + h * 0.25, 22 * px, h * 0.5);
    p.setPen(pen);
    p.setBrush(brush);
    if (symbol)
        symbol(p, sample.center());
    else if (brush.style() != Qt::NoBrush)
        p.drawRect(sample);
    else
        p.drawLine(QPointF(sample.left(), sample.center().y()),
                   QPointF(sample.right(), sample.center().y()));
    p.setPen(Qt::black);
    p.drawText(QRectF(at.x() + 30 * px, at.y(), box.width() - 30 * px, h),
               Qt::AlignLeft | Qt::AlignVCenter, text);
    p.restore();
}

} // namespace platform::plot
