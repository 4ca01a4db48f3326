// jhf: intersection and resection.
#include "tools/jhf.h"

#include "platform/bridge.h"
#include "platform/number_boxes.h"
#include "platform/print_report.h"
#include "tools/jhf_calc.h"
#include "ui_jhf.h"

#include <QPainter>
#include <QPixmap>
#include <QPointF>

#include <cmath>
#include <initializer_list>

namespace {

using platform::LabelOf;

// The boxes of an angle: "角a 度", "角a 分", "角a 秒".
std::vector<platform::NumberBox>
AngleBoxes(const QLabel *angle, std::initializer_list<std::pair<QLineEdit *, QLabel *>> parts) {
    std::vector<platform::NumberBox> boxes;
    // Each box is named by the angle's label and its unit label joined with a space, so the three
    // boxes of one angle get distinct names.
    for (const auto &[box, unit] : parts)
        boxes.push_back({box, LabelOf(angle) + u' ' + LabelOf(unit)});
    return boxes;
}

// Reads the boxes of a command (each named by its label), or nothing after saying which box
// holds no number.
std::optional<std::vector<std::string>>
Read(QWidget *window, std::initializer_list<std::pair<QLineEdit *, QLabel *>> named,
     std::initializer_list<std::vector<platform::NumberBox>> angles = {}) {
    // The named boxes come first, then each angle's three boxes; the callers index the returned
    // texts by this order.
    std::vector<platform::NumberBox> boxes;
    for (const auto &[box, label] : named)
        boxes.push_back({box, LabelOf(label)});
    for (const std::vector<platform::NumberBox> &angle : angles)
        boxes.insert(boxes.end(), angle.begin(), angle.end());
    return platform::ReadNumberBoxes(window, boxes);
}

// Writes P into the result boxes, or says why there is none and leaves them as they were.
void Show(QWidget *window, const jhf_calc::Outcome<jhf_calc::Result> &outcome, QLineEdit *Xp,
          QLineEdit *Yp) {
    const jhf_calc::Result *r = platform::ResultOrShowFault(window, outcome);
    if (!r)
        return;
    // Only a result reaches the boxes; on a fault both keep their earlier text.
    Xp->setText(platform::ToBox(r->Xp));
    Yp->setText(platform::ToBox(r->Yp));
}

void Clear(std::initializer_list<QLineEdit *> boxes, QLineEdit *first) {
    for (QLineEdit *box : boxes)
        box->clear();
    // Focus goes back to the first input so that a new set can be typed at once.
    first->setFocus();
}

// The diagrams: X (north) up, Y (east) to the right, as on a survey plan.

// Azimuth in degrees, clockwise from up, of the screen direction from `from` to `to`.
double ScreenAzimuth(QPointF from, QPointF to) {
    // Screen y grows downward, so north is -y: the east offset is atan2's first argument and
    // from.y - to.y its second. A point to the right gives 90, one straight above gives 0.
    return std::atan2(to.x() - from.x(), from.y() - to.y()) * 180 / M_PI;
}

QPointF Along(QPointF from, double azimuth, double length) {
    // The inverse of ScreenAzimuth: azimuth 90 with length 10 moves 10 right and none down.
    const double r = azimuth * M_PI / 180;
    return from + QPointF(length * std::sin(r), -length * std::cos(r));
}

// An arc at `vertex` swept clockwise from azimuth `start` through `span` degrees, with its
// name written just outside the middle of the arc.
void AngleArc(QPainter &p, QPointF vertex, double start, double span, double radius,
              const QString &name) {
    const QRectF box(vertex.x() - radius, vertex.y() - radius, 2 * radius, 2 * radius);
    // Qt measures arc angles in sixteenths of a degree, counter-clockwise from three o'clock, so
    // azimuth A becomes 90 - A and a clockwise span is negative: start 0, span 60 give 1440 and
    // -960.
    p.drawArc(box, int(std::lround((90 - start) * 16)), int(std::lround(-span * 16)));
    // The name sits 9 pixels beyond the arc at the middle of the span, centred in a 16-pixel
    // square.
    const QPointF at = Along(vertex, start + span / 2, radius + 9);
    p.drawText(QRectF(at.x() - 8, at.y() - 8, 16, 16), Qt::AlignCenter, name);
}

// The arc of the inner angle at `vertex` of the triangle with the two other corners.
void InnerArc(QPainter &p, QPointF vertex, QPointF u, QPointF w, double radius,
              const QString &name) {
    double start = ScreenAzimuth(vertex, u);
    // Adding 720 keeps fmod's argument positive, giving a clockwise span from 0 to 360. Above 180
    // the arc would cover the outer side, so it starts from the other leg: start 0 with w at 270
    // gives span 270, turned into start 270 and span 90.
    double span = std::fmod(ScreenAzimuth(vertex, w) - start + 720, 360);
    if (span > 180) {
        start += span;
        span = 360 - span;
    }
    AngleArc(p, vertex, start, span, radius, name);
}

void PointMark(QPainter &p, QPointF at, const QString &name, QPointF labelOffset, bool known) {
    // save and restore keep the brush local to the mark; known points are filled black, unknown
    // ones white.
    p.save();
    p.setBrush(known ? QBrush(Qt::black) : QBrush(Qt::white));
    p.drawEllipse(at, 3.5, 3.5);
    p.restore();
    const QPointF c = at + labelOffset;
    p.drawText(QRectF(c.x() - 10, c.y() - 9, 20, 18), Qt::AlignCenter, name);
}

void NorthArrow(QPainter &p) {
    // A fixed origin near the top-left corner, with X pointing up and Y to the right, each with a
    // two-stroke arrowhead.
    const QPointF o(18, 46);
    p.drawLine(o, o + QPointF(0, -30));
    p.drawLine(o + QPointF(0, -30), o + QPointF(-3, -23));
    p.drawLine(o + QPointF(0, -30), o + QPointF(3, -23));
    p.drawLine(o, o + QPointF(24, 0));
    p.drawLine(o + QPointF(24, 0), o + QPointF(17, -3));
    p.drawLine(o + QPointF(24, 0), o + QPointF(17, 3));
    p.drawText(QRectF(o.x() - 16, o.y() - 40, 14, 14), Qt::AlignCenter, QStringLiteral("X"));
    p.drawText(QRectF(o.x() + 22, o.y() - 2, 14, 14), Qt::AlignCenter, QStringLiteral("Y"));
}

QPixmap Canvas(const QSize &size) {
    QPixmap pixmap(size);
    // The fill gives a white ground, since a new QPixmap's contents are not initialised.
    pixmap.fill(Qt::white);
    return pixmap;
}

void BeginDiagram(QPainter &p) {
    // Every diagram starts here, so all three share antialiasing, the italic font, the pen and the
    // north arrow.
    p.setRenderHint(QPainter::Antialiasing);
    QFont font = p.font();
    font.setItalic(true);
    p.setFont(font);
    p.setPen(QPen(Qt::black, 1.2));
    NorthArrow(p);
}

// Forward and distance intersection share the triangle: A to B eastward, P to its left.
struct BaseTriangle {
    // Fixed pixel positions, chosen for the picture boxes' minimum size.
    QPointF A{50, 140};
    QPointF B{200, 140};
    QPointF P{135, 42};
};

void DrawTriangle(QPainter &p, const BaseTriangle &t) {
    // The known base AB is solid; the lines to the unknown P are dashed.
    p.drawLine(t.A, t.B);
    p.save();
    p.setPen(QPen(Qt::black, 1.2, Qt::DashLine));
    p.drawLine(t.A, t.P);
    p.drawLine(t.B, t.P);
    p.restore();
    PointMark(p, t.A, QStringLiteral("A"), QPointF(-10, 10), true);
    PointMark(p, t.B, QStringLiteral("B"), QPointF(10, 10), true);
    PointMark(p, t.P, QStringLiteral("P"), QPointF(0, -14), false);
}

QPixmap ForwardDiagram(const QSize &size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    BeginDiagram(p);
    const BaseTriangle t;
    DrawTriangle(p, t);
    // a and b are the inner angles at A and B, each between the base and the line to P.
    InnerArc(p, t.A, t.B, t.P, 24, QStringLiteral("a"));
    InnerArc(p, t.B, t.A, t.P, 24, QStringLiteral("b"));
    return pixmap;
}

QPixmap DistanceDiagram(const QSize &size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    BeginDiagram(p);
    const BaseTriangle t;
    DrawTriangle(p, t);
    const QPointF midA = (t.A + t.P) / 2;
    const QPointF midB = (t.B + t.P) / 2;
    // The names a and b mark the lengths AP and BP, beside the midpoints of the dashed sides.
    p.drawText(QRectF(midA.x() - 22, midA.y() - 12, 16, 16), Qt::AlignCenter, QStringLiteral("a"));
    p.drawText(QRectF(midB.x() + 6, midB.y() - 12, 16, 16), Qt::AlignCenter, QStringLiteral("b"));
    return pixmap;
}

// P among the known points, which run anti-clockwise A, B, C around it: angle a is swept
// clockwise from the direction of C to that of B, b from A to C and c from B to A.
QPixmap ResectionDiagram(const QSize &size) {
    QPixmap pixmap = Canvas(size);
    QPainter p(&pixmap);
    BeginDiagram(p);
    const QPointF P(124, 94);
    // The three directions lie 120 degrees apart, so each arc below spans fmod(end - start + 360,
    // 360) = 120: a from 335 to 95 gives 95 - 335 + 360 = 120.
    const double azA = 215, azB = 95, azC = 335;
    const QPointF A = Along(P, azA, 70);
    const QPointF B = Along(P, azB, 96);
    const QPointF C = Along(P, azC, 72);
    p.drawLine(A, B);
    p.drawLine(B, C);
    p.drawLine(C, A);
    p.save();
    p.setPen(QPen(Qt::black, 1.2, Qt::DashLine));
    for (const QPointF &known : {A, B, C})
        p.drawLine(P, known);
    p.restore();
    // The radius of 13 is smaller than in the triangles, keeping the three arcs and their names
    // near P.
    AngleArc(p, P, azC, std::fmod(azB - azC + 360, 360), 13, QStringLiteral("a"));
    AngleArc(p, P, azA, std::fmod(azC - azA + 360, 360), 13, QStringLiteral("b"));
    AngleArc(p, P, azB, std::fmod(azA - azB + 360, 360), 13, QStringLiteral("c"));
    PointMark(p, A, QStringLiteral("A"), QPointF(-8, 10), true);
    PointMark(p, B, QStringLiteral("B"), QPointF(12, 0), true);
    PointMark(p, C, QStringLiteral("C"), QPointF(-12, -4), true);
    // P's name sits outside the arcs, in the gap between B and the name of angle c.
    PointMark(p, P, QStringLiteral("P"), Along(QPointF(), 118, 30), false);
    return pixmap;
}

} // namespace

jhf::jhf(QWidget *parent) : QWidget(parent), ui(std::make_unique<Ui::jhf>()) {
    ui->setupUi(this);
    // Each diagram is drawn here once, at the picture's minimum size, because the drawing
    // functions use fixed pixel coordinates.
    ui->Picture1->setPixmap(ForwardDiagram(ui->Picture1->minimumSize()));
    ui->Picture2->setPixmap(DistanceDiagram(ui->Picture2->minimumSize()));
    ui->Picture3->setPixmap(ResectionDiagram(ui->Picture3->minimumSize()));
    connect(ui->Command1, &QPushButton::clicked, this, &jhf::Command1_Click);
    connect(ui->Command2, &QPushButton::clicked, this, &jhf::Command2_Click);
    connect(ui->Command4, &QPushButton::clicked, this, &jhf::Command4_Click);
    connect(ui->Command3, &QPushButton::clicked, this, &jhf::Command3_Click);
    connect(ui->Command6, &QPushButton::clicked, this, &jhf::Command6_Click);
    connect(ui->Command5, &QPushButton::clicked, this, &jhf::Command5_Click);
    // One print button per frame; the index passed to Report picks that frame's title and boxes,
    // read when the lambda runs.
    platform::AddPrintButton(
        ui->Command2, [this] { return Report(0); }, true);
    platform::AddPrintButton(
        ui->Command3, [this] { return Report(1); }, true);
    platform::AddPrintButton(
        ui->Command5, [this] { return Report(2); }, true);
}

jhf::~jhf() = default;

void jhf::Command1_Click() {
    const auto texts = Read(this,
                            {{ui->txtXa, ui->lblXa},
                             {ui->txtYa, ui->lblYa},
                             {ui->txtXb, ui->lblXb},
                             {ui->txtYb, ui->lblYb}},
                            {AngleBoxes(ui->lblAnglea, {{ui->txtDua, ui->txtDuaUnit},
                                                        {ui->txtFena, ui->txtFenaUnit},
                                                        {ui->txtMiaoa, ui->txtMiaoaUnit}}),
                             AngleBoxes(ui->lblAngleb, {{ui->txtDub, ui->txtDubUnit},
                                                        {ui->txtFenb, ui->txtFenbUnit},
                                                        {ui->txtMiaob, ui->txtMiaobUnit}})});
    if (!texts)
        return;
    const std::vector<std::string> &t = *texts;
    // t holds the four coordinates, then degrees, minutes and seconds of angle a in t[4..6] and of
    // angle b in t[7..9], the order Read was given.
    const auto r =
        jhf_calc::Forward({t[0], t[1]}, {t[2], t[3]}, {t[4], t[5], t[6]}, {t[7], t[8], t[9]});
    Show(this, r, ui->txtXp, ui->txtYp);
}

void jhf::Command2_Click() {
    // Both inputs and results are cleared, so no result is left beside inputs it was not computed
    // from.
    Clear({ui->txtXa, ui->txtYa, ui->txtXb, ui->txtYb, ui->txtDua, ui->txtFena, ui->txtMiaoa,
           ui->txtDub, ui->txtFenb, ui->txtMiaob, ui->txtXp, ui->txtYp},
          ui->txtXa);
}

void jhf::Command4_Click() {
    const auto texts = Read(this, {{ui->txtceXa, ui->lblceXa},
                                   {ui->txtceYa, ui->lblceYa},
                                   {ui->txtceXb, ui->lblceXb},
                                   {ui->txtceYb, ui->lblceYb},
                                   {ui->txta, ui->lbla},
                                   {ui->txtB, ui->lblB}});
    if (!texts)
        return;
    const std::vector<std::string> &t = *texts;
    const auto r =
        jhf_calc::DistanceIntersection({t[0], t[1]}, {t[2], t[3]}, {.a = t[4], .b = t[5]});
    Show(this, r, ui->txtceXp, ui->txtceYp);
}

void jhf::Command3_Click() {
    Clear({ui->txtceXa, ui->txtceYa, ui->txtceXb, ui->txtceYb, ui->txta, ui->txtB, ui->txtceXp,
           ui->txtceYp},
          ui->txtceXa);
}

void jhf::Command6_Click() {
    const auto texts =
        Read(this,
             {{ui->txthouXa, ui->lblhouXa},
              {ui->txthouYa, ui->lblhouYa},
              {ui->txthouXb, ui->lblhouXb},
              {ui->txthouYb, ui->lblhouYb},
              {ui->txthouXc, ui->lblhouXc},
              {ui->txthouYc, ui->lblhouYc}},
             {AngleBoxes(ui->lblhouAnglea, {{ui->txthoudua, ui->txthouduaUnit},
                                            {ui->txthoufena, ui->txthoufenaUnit},
                                            {ui->txthoumiaoa, ui->txthoumiaoaUnit}}),
              AngleBoxes(ui->lblhouAngleb, {{ui->txthoudub, ui->txthoudubUnit},
                                            {ui->txthoufenb, ui->txthoufenbUnit},
                                            {ui->txthoumiaob, ui->txthoumiaobUnit}}),
              AngleBoxes(ui->lblhouAnglec, {{ui->txthouduc, ui->txthouducUnit},
                                            {ui->txthoufenc, ui->txthoufencUnit},
                                            {ui->txthoumiaoc, ui->txthoumiaocUnit}})});
    if (!texts)
        return;
    const std::vector<std::string> &t = *texts;
    // A, B and C fill t[0..5]; angles a, b and c follow as three boxes each from t[6].
    const auto r = jhf_calc::Resection({t[0], t[1]}, {t[2], t[3]}, {t[4], t[5]}, {t[6], t[7], t[8]},
                                       {t[9], t[10], t[11]}, {t[12], t[13], t[14]});
    Show(this, r, ui->txthouXp, ui->txthouYp);
}

void jhf::Command5_Click() {
    Clear({ui->txthouXa, ui->txthouYa, ui->txthouXb, ui->txthouYb, ui->txthouXc, ui->txthouYc,
           ui->txthoudua, ui->txthoufena, ui->txthoumiaoa, ui->txthoudub, ui->txthoufenb,
           ui->txthoumiaob, ui->txthouduc, ui->txthoufenc, ui->txthoumiaoc, ui->txthouXp,
           ui->txthouYp},
          ui->txthouXa);
}

namespace {

// An angle typed as degrees, minutes and seconds in three boxes, as one value.
QString Dms(const QLineEdit *d, const QLineEdit *m, const QLineEdit *s) {
    // The three texts are joined as typed, with degree, minute and second signs: 30, 15 and 20
    // show as 30°15′20″. Nothing is parsed here.
    return d->text() + QStringLiteral("°") + m->text() + QStringLiteral("′") + s->text() +
           QStringLiteral("″");
}

} // namespace

platform::PrintableReport jhf::Report(int frame) const {
    platform::PrintableReport report;
    // frame is 0, 1 or 2 from the constructor's print buttons, indexing the three group boxes in
    // that order.
    const QGroupBox *frames[] = {ui->Frame1, ui->Frame2, ui->Frame3};
    // The title joins the window title and the frame's title with a full-width colon.
    report.title = windowTitle() + QStringLiteral("：") + frames[frame]->title();
    if (frame == 0) {
        report.inputs = platform::LabelledBoxes({ui->txtXa, ui->txtYa, ui->txtXb, ui->txtYb});
        // An angle is printed as one value under its label, with the full-width colon taken out of
        // the label text.
        report.inputs.emplace_back(ui->lblAnglea->text().remove(QStringLiteral("：")),
                                   Dms(ui->txtDua, ui->txtFena, ui->txtMiaoa));
        report.inputs.emplace_back(ui->lblAngleb->text().remove(QStringLiteral("：")),
                                   Dms(ui->txtDub, ui->txtFenb, ui->txtMiaob));
        report.results = platform::LabelledBoxes({ui->txtXp, ui->txtYp});
    } else if (frame == 1) {
        report.inputs = platform::LabelledBoxes(
            {ui->txtceXa, ui->txtceYa, ui->txtceXb, ui->txtceYb, ui->txta, ui->txtB});
        // Distance intersection has no angle boxes, so its six inputs all go through
        // LabelledBoxes.
        report.results = platform::LabelledBoxes({ui->txtceXp, ui->txtceYp});
    } else {
        report.inputs = platform::LabelledBoxes(
            {ui->txthouXa, ui->txthouYa, ui->txthouXb, ui->txthouYb, ui->txthouXc, ui->txthouYc});
        report.inputs.emplace_back(ui->lblhouAnglea->text().remove(QStringLiteral("：")),
                                   Dms(ui->txthoudua, ui->txthoufena, ui->txthoumiaoa));
        report.inputs.emplace_back(ui->lblhouAngleb->text().remove(QStringLiteral("：")),
                                   Dms(ui->txthoudub, ui->txthoufenb, ui->txthoumiaob));
        report.inputs.emplace_back(ui->lblhouAnglec->text().remove(QStringLiteral("：")),
                                   Dms(ui->txthouduc, ui->txthoufenc, ui->txthoumiaoc));
        report.results = platform::LabelledBoxes({ui->txthouXp, ui->txthouYp});
    }
    return report;
}
