// The plots drawn on images: symbols where the layout puts them, the over-limit closure in red,
// the tolerance band, the same picture for the same data, and no failure on empty or
// degenerate data.
#include "platform/deviation_plot.h"
#include "platform/network_plot.h"
#include "platform/plot_frame.h"
#include "platform/plot_view.h"
#include "platform/ring_plot.h"
#include "platform/route_plots.h"
#include "platform/tests/window_driver.h"

#include <QImage>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace {

const QSize kSize(800, 600);

template <typename Data, typename Draw> QImage Render(const Data &data, Draw draw) {
    QImage image(kSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    draw(p, QRectF(QPointF(0, 0), QSizeF(kSize)), data);
    return image;
}

bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

int CountIf(const QImage &image, bool (*test)(QRgb)) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += test(image.pixel(x, y)) ? 1 : 0;
    return n;
}

// Where a filled red marker stands: the centres of 3 × 3 blocks of red, which no 1-pixel dashed
// line makes. One flag a pixel, row by row.
std::vector<char> RedBlockCentres(const QImage &image) {
    const int w = image.width(), h = image.height();
    std::vector<char> centre(static_cast<std::size_t>(w * h), 0);
    for (int y = 1; y + 1 < h; ++y)
        for (int x = 1; x + 1 < w; ++x) {
            bool all = true;
            for (int dy = -1; dy <= 1 && all; ++dy)
                for (int dx = -1; dx <= 1 && all; ++dx)
                    all = IsRed(image.pixel(x + dx, y + dy));
            centre[static_cast<std::size_t>(y * w + x)] = all ? 1 : 0;
        }
    return centre;
}

int RedBlocks(const QImage &image) {
    const std::vector<char> centre = RedBlockCentres(image);
    return static_cast<int>(std::count(centre.begin(), centre.end(), 1));
}

// Filled red markers counted apart: the groups of touching 3 × 3 red blocks.
int RedMarkers(const QImage &image) {
    const int w = image.width(), h = image.height();
    std::vector<char> block = RedBlockCentres(image);
    int groups = 0;
    std::vector<int> stack;
    for (int start = 0; start < w * h; ++start) {
        if (block[static_cast<std::size_t>(start)] != 1)
            continue;
        ++groups;
        stack.assign(1, start);
        block[static_cast<std::size_t>(start)] = 2;
        while (!stack.empty()) {
            const int at = stack.back();
            stack.pop_back();
            for (const int next : {at - 1, at + 1, at - w, at + w})
                if (next >= 0 && next < w * h && block[static_cast<std::size_t>(next)] == 1) {
                    block[static_cast<std::size_t>(next)] = 2;
                    stack.push_back(next);
                }
        }
    }
    return groups;
}

bool NotWhite(QRgb c) { return c != qRgb(255, 255, 255); }

// Known A and B, unknown P1 ... P3: a loop A-P1-P2-A, a run P2-P3-B and the back run P1-A.
shui_calc::LevellingNetwork SmallNetwork() {
    shui_calc::LevellingNetwork net;
    net.KnownCount = 2;
    net.UnknownCount = 3;
    net.PointCount = 5;
    net.PointName = {"", "A", "B", "P1", "P2", "P3"};
    net.PointH = {0, 10, 12, 0, 0, 0};
    const int runs[][2] = {{1, 3}, {3, 4}, {4, 1}, {4, 5}, {5, 2}, {3, 1}};
    for (const auto &r : runs) {
        net.ObsFrom.push_back(r[0]);
        net.ObsTo.push_back(r[1]);
        net.ObsDh.push_back(0.5);
        net.ObsDist.push_back(100);
    }
    net.ObsCount = 6;
    return net;
}

level_precision::Closure Loop(double w, double limit) {
    level_precision::Closure c;
    c.points = {1, 3, 4};
    c.observations = {1, 2, 3};
    c.w = w;
    c.limit = limit;
    return c;
}

} // namespace

class TestPlots : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { driver::StartHeadless(); }
    void niceSteps_data();
    void niceSteps();
    void networkSymbolsWhereLaidOut();
    void networkOverLimitLoopInRed();
    void networkLayoutIsDeterministic();
    void largeNetworkIsCapped();
    void deviationBandAndPointsOverIt();
    void legendLeavesOverLimitPointsInSight();
    void ringResidualsInTheRingsPlane();
    void residualTexts_data();
    void residualTexts();
    void curvePlansFollowTheListings();
    void degenerateDataDrawsWithoutFault();
    void viewScalesWithItsSize();
};

void TestPlots::niceSteps_data() {
    QTest::addColumn<double>("span");
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("step");
    QTest::newRow("metres") << 1000.0 << 5 << 200.0;
    QTest::newRow("odd span") << 730.0 << 5 << 200.0;
    QTest::newRow("millimetres") << 0.03 << 3 << 0.01;
    QTest::newRow("just over a step") << 10.5 << 5 << 2.0;
    // Rounding 50.6 up to 100 would leave a single tick on ±76.
    QTest::newRow("nearest, not next") << 151.8 << 3 << 50.0;
    QTest::newRow("empty span") << 0.0 << 5 << 1.0;
    QTest::newRow("not finite") << std::numeric_limits<double>::infinity() << 5 << 1.0;
}

void TestPlots::niceSteps() {
    QFETCH(double, span);
    QFETCH(int, count);
    QFETCH(double, step);
    QCOMPARE(platform::plot::NiceStep(span, count), step);
}

void TestPlots::networkSymbolsWhereLaidOut() {
    const platform::NetworkPlotData data = platform::NetworkPlotFrom(SmallNetwork(), {});
    QCOMPARE(data.points.size(), std::size_t(5));
    QVERIFY(data.points[0].known && data.points[1].known && !data.points[2].known);
    // A-P1 observed both ways is one run.
    QCOMPARE(data.runs.size(), std::size_t(5));
    const QImage image = Render(data, platform::DrawNetwork);
    QImage scratch(kSize, QImage::Format_RGB32);
    QPainter p(&scratch);
    const QRectF area(QPointF(0, 0), QSizeF(kSize));
    for (std::size_t i = 0; i < data.points.size(); ++i) {
        const QPoint at = platform::NetworkPointPosition(p, area, data, i).toPoint();
        const QColor c = image.pixelColor(at);
        if (data.points[i].known) // a dark filled triangle
            QVERIFY2(c.lightness() < 80, qPrintable(data.points[i].name));
        else { // a white circle ringed in blue
            QVERIFY2(c.lightness() > 240, qPrintable(data.points[i].name));
            QVERIFY(image.pixelColor(at + QPoint(0, 5)).blue() >
                    image.pixelColor(at + QPoint(0, 5)).red());
        }
    }
    // The layout spreads the points: none falls on another.
    for (std::size_t i = 0; i < data.points.size(); ++i)
        for (std::size_t j = i + 1; j < data.points.size(); ++j) {
            const QPointF d = data.points[i].at - data.points[j].at;
            QVERIFY(std::hypot(d.x(), d.y()) > 0.1);
        }
}

void TestPlots::networkOverLimitLoopInRed() {
    const platform::NetworkPlotData within =
        platform::NetworkPlotFrom(SmallNetwork(), {Loop(3.0, 5.0)});
    const platform::NetworkPlotData over =
        platform::NetworkPlotFrom(SmallNetwork(), {Loop(7.5, 5.0)});
    QCOMPARE(within.overClosures, 0);
    QCOMPARE(over.overClosures, 1);
    int overRuns = 0;
    for (const auto &r : over.runs) {
        // The three runs of the loop, the back run A-P1 with them, and nothing else.
        const bool inLoop =
            (r.from == 0 && r.to == 2) || (r.from == 2 && r.to == 3) || (r.from == 0 && r.to == 3);
        QCOMPARE(r.over, inLoop);
        overRuns += r.over;
    }
    QCOMPARE(overRuns, 3);
    // The legend's sample is red in both; the runs make the difference.
    const int redWithin = CountIf(Render(within, platform::DrawNetwork), IsRed);
    const int redOver = CountIf(Render(over, platform::DrawNetwork), IsRed);
    QVERIFY2(redOver > redWithin + 200,
             qPrintable(QStringLiteral("%1 %2").arg(redOver).arg(redWithin)));
}

void TestPlots::networkLayoutIsDeterministic() {
    const auto first = platform::NetworkPlotFrom(SmallNetwork(), {Loop(7.5, 5.0)});
    const auto second = platform::NetworkPlotFrom(SmallNetwork(), {Loop(7.5, 5.0)});
    for (std::size_t i = 0; i < first.points.size(); ++i)
        QCOMPARE(first.points[i].at, second.points[i].at);
    QCOMPARE(Render(first, platform::DrawNetwork), Render(second, platform::DrawNetwork));
}

void TestPlots::largeNetworkIsCapped() {
    // A corridor of 3,000 points: drawn with its first kMaxSketchPoints, and said so.
    shui_calc::LevellingNetwork net;
    net.KnownCount = 1;
    net.PointCount = 3000;
    net.UnknownCount = 2999;
    for (int k = 1; k <= net.PointCount; ++k)
        net.PointName.push_back("P" + std::to_string(k));
    for (int k = 1; k < net.PointCount; ++k) {
        net.ObsFrom.push_back(k);
        net.ObsTo.push_back(k + 1);
        net.ObsDh.push_back(0.1);
        net.ObsDist.push_back(50);
    }
    net.ObsCount = net.PointCount - 1;
    const auto data = platform::NetworkPlotFrom(net, {});
    QCOMPARE(int(data.points.size()), platform::kMaxSketchPoints);
    QCOMPARE(data.networkPoints, 3000);
    QCOMPARE(int(data.runs.size()), platform::kMaxSketchPoints - 1);
    QVERIFY(CountIf(Render(data, platform::DrawNetwork), NotWhite) > 1000);
}

void TestPlots::deviationBandAndPointsOverIt() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    platform::DeviationData within{QStringLiteral("盾构"), 40, {}};
    within.series = {{QStringLiteral("切口"), {{100, 10, -20}, {101.5, -30, nan}, {103, 25, 40}}},
                     {QStringLiteral("盾尾"), {{95, 5, -10}, {96.5, -20, 10}}}};
    platform::DeviationData over = within;
    over.series[1].points[1].horizontal = -45; // a tail beyond 40 mm, the frame as before
    auto band = [](QRgb c) { return c == qRgb(220, 240, 220); };
    const QImage a = Render(within, platform::DrawDeviations);
    const QImage b = Render(over, platform::DrawDeviations);
    QVERIFY(CountIf(a, band) > 10000); // both panels carry the band
    QCOMPARE(RedBlocks(a), 0);
    QVERIFY(RedBlocks(b) > 0);
}

// Every corner of the chart holds points over the limit, the top left the fewest: the legend
// goes there, and the point under it must still be seen, as its own red marker beside the
// legend's sample.
void TestPlots::legendLeavesOverLimitPointsInSight() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    platform::DeviationData data{QStringLiteral("盾构"), 40, {}};
    data.series = {{QStringLiteral("盾尾"),
                    {{100, 90, nan},
                     {197, 90, nan},
                     {200, 85, nan},
                     {150, 0, nan},
                     {100, -90, nan},
                     {103, -85, nan},
                     {197, -90, nan},
                     {200, -85, nan}}}};
    const QImage image = Render(data, platform::DrawDeviations);
    QCOMPARE(RedMarkers(image), 7 + 1);
}

void TestPlots::ringResidualsInTheRingsPlane() {
    // A ring of R = 3 m standing in the plane X = 100 (across it runs Y, up Z), one point 2 mm
    // outside it, one 1 mm inside.
    const double R = 3;
    std::vector<tunnel::Point3> pts;
    for (int i = 0; i < 6; ++i) {
        const double a = i * 60 * M_PI / 180;
        const double r = i == 1 ? R + 0.002 : i == 4 ? R - 0.001 : R;
        pts.push_back({100, 500 + r * std::cos(a), 20 + r * std::sin(a)});
    }
    const platform::RingPlotData ring =
        platform::RingPlotFrom(QStringLiteral("环"), pts, {100, 500, 20, R});
    QVERIFY(ring.fitted);
    QCOMPARE(ring.points.size(), std::size_t(6));
    QVERIFY(std::fabs(ring.points[1].residual - 0.002) < 1e-9);
    QVERIFY(std::fabs(ring.points[4].residual + 0.001) < 1e-9);
    // Point 1 (at 90°) is straight up; point 0 at 0° lies across.
    QVERIFY(std::fabs(std::fabs(ring.points[0].u) - R) < 1e-9);
    QVERIFY(std::fabs(ring.points[0].v) < 1e-9);
    QVERIFY(ring.points[1].v > 2.5);
    // A fifth of R over 2 mm is 300: the factor below it of 1, 2, 5 × 10^k.
    QCOMPARE(ring.exaggeration, 200.0);
    // Residuals all nil: drawn as they are.
    std::vector<tunnel::Point3> exact = pts;
    exact[1] = {100, 500 + R * std::cos(M_PI / 3), 20 + R * std::sin(M_PI / 3)};
    exact[4] = {100, 500 + R * std::cos(4 * M_PI / 3), 20 + R * std::sin(4 * M_PI / 3)};
    QCOMPARE(platform::SixPointRingPlot(QString(), exact).exaggeration, 1.0);
    // The six-point survey of a portal fits the same ring.
    const platform::RingPlotData six = platform::SixPointRingPlot(QString(), exact);
    QVERIFY(six.fitted);
    QVERIFY(std::fabs(six.R - R) < 1e-9);
    QVERIFY(RedBlocks(Render(ring, platform::DrawRing)) > 0);
}

void TestPlots::residualTexts_data() {
    QTest::addColumn<double>("metres");
    QTest::addColumn<QString>("text");
    QTest::newRow("outside") << 0.00234 << QStringLiteral("+2.3");
    QTest::newRow("inside") << -0.0012 << QStringLiteral("-1.2");
    QTest::newRow("tiny negative") << -0.00002 << QStringLiteral("0.0");
    QTest::newRow("nil") << 0.0 << QStringLiteral("0.0");
    QTest::newRow("half up") << 0.00005 << QStringLiteral("+0.1");
}

void TestPlots::residualTexts() {
    QFETCH(double, metres);
    QFETCH(QString, text);
    QCOMPARE(platform::ResidualText(metres), text);
}

void TestPlots::curvePlansFollowTheListings() {
    // The circular curve of the stake-out window's worked example: ZY K0+816.226, and YZ where
    // its listing puts it.
    const auto circular =
        yqx_calc::Compute({"1000", "5000", "3000", "2000", "45", "10.3000", "1", "5", "20", ""});
    const yqx_calc::Result *c = core::ResultOf(circular);
    QVERIFY(c);
    const platform::PlanData plan = platform::CircularCurvePlan(*c);
    QCOMPARE(plan.keys.front().label, QStringLiteral("ZY K0+816.226"));
    QCOMPARE(plan.keys.back().label, QStringLiteral("YZ K1+182.745"));
    QVERIFY(std::fabs(plan.axis.back().X - 5104.0908) < 1e-4);
    QVERIFY(std::fabs(plan.axis.back().Y - 3151.4531) < 1e-4);
    QCOMPARE(plan.jds[1].X, 5000.0);
    QCOMPARE(plan.stakesTotal, 20L); // 19 every 20 m, and YZ
    QCOMPARE(plan.stakes.size(), std::size_t(20));

    const auto transition = zhqx_calc::PlanStakes(
        {"1000", "5000", "3000", "2000", "45", "10.3000", "60", "1", "5", "20", ""});
    const zhqx_calc::Plan *t = core::ResultOf(transition);
    QVERIFY(t);
    const platform::PlanData spiral = platform::TransitionCurvePlan(*t);
    QCOMPARE(spiral.keys.size(), std::size_t(5));
    QVERIFY(spiral.keys[0].label.startsWith(QStringLiteral("ZH K0+786.219")));
    QVERIFY(std::fabs(spiral.axis.front().X - t->curve.XZH) < 1e-9);
    QVERIFY(std::fabs(spiral.axis.back().Y - t->curve.YHZ) < 1e-9);

    const auto vertical = qxshu_calc::Compute({"0.5", "-1.2", "10800", "25", "5000", "5", ""});
    const qxshu_calc::Result *v = core::ResultOf(vertical);
    QVERIFY(v);
    const platform::ProfileData profile = platform::VerticalCurveProfile(*v);
    // The grade intersection, and the curve below it on a crest.
    QCOMPARE(profile.grades[1].H, 25.0);
    QVERIFY(profile.line[profile.line.size() / 2].H < 25.0);
    // Every listed elevation as the listing prints it.
    const QStringList rows = QString::fromStdString(v->text).split(QStringLiteral("\r\n"));
    QCOMPARE(QString::number(profile.listed.front().H, 'f', 3),
             rows[5].split(u' ', Qt::SkipEmptyParts).at(1));
    for (const auto &image : {Render(plan, platform::DrawPlan), Render(spiral, platform::DrawPlan),
                              Render(profile, platform::DrawProfile)})
        QVERIFY(CountIf(image, NotWhite) > 2000);
}

void TestPlots::degenerateDataDrawsWithoutFault() {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // Nothing at all, one point, every point at one chainage, values that are not numbers.
    QVERIFY(CountIf(Render(platform::NetworkPlotData{}, platform::DrawNetwork), NotWhite) > 0);
    shui_calc::LevellingNetwork one;
    one.KnownCount = one.PointCount = 1;
    one.PointName = {"", "A"};
    Render(platform::NetworkPlotFrom(one, {}), platform::DrawNetwork);
    Render(platform::NetworkPlotFrom(shui_calc::LevellingNetwork{}, {}), platform::DrawNetwork);
    for (const auto &points : std::vector<std::vector<platform::DeviationPoint>>{
             {}, {{5, 1, 1}}, {{5, 1, 2}, {5, -3, 4}, {5, 2, -1}}, {{7, nan, nan}}})
        QVERIFY(CountIf(Render(platform::DeviationData{QStringLiteral("管环"),
                                                       50,
                                                       {{QStringLiteral("管环"), points}}},
                               platform::DrawDeviations),
                        NotWhite) > 0);
    Render(platform::DeviationData{QString(), nan, {{QString(), {{1, 2, 3}}}}},
           platform::DrawDeviations);
    Render(platform::DeviationData{}, platform::DrawDeviations);
    Render(platform::PlanData{}, platform::DrawPlan);
    platform::PlanData dot;
    dot.jds = {{QStringLiteral("JD1"), 10, 20}, {QStringLiteral("JD2"), 10, 20}};
    Render(dot, platform::DrawPlan);
    Render(platform::ProfileData{}, platform::DrawProfile);
    // Three points on one line give no ring; a ring of no points neither.
    const std::vector<tunnel::Point3> line = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0},
                                              {3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
    QVERIFY(!platform::SixPointRingPlot(QString(), line).fitted);
    QVERIFY(!platform::SixPointRingPlot(QString(), {}).fitted);
    Render(platform::SixPointRingPlot(QString(), line), platform::DrawRing);
}

void TestPlots::viewScalesWithItsSize() {
    platform::PlotView view;
    QVERIFY(!view.HasDrawing());
    const auto data = platform::NetworkPlotFrom(SmallNetwork(), {});
    view.SetDrawing(
        [data](QPainter &p, const QRectF &area) { platform::DrawNetwork(p, area, data); });
    const QImage small = view.Render(QSize(400, 300));
    const QImage large = view.Render(QSize(1200, 900));
    QCOMPARE(small.size(), QSize(400, 300));
    // The picture fills the larger view: the points spread over it.
    auto extent = [](const QImage &image) {
        int right = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).lightness() < 80)
                    right = std::max(right, x);
        return right;
    };
    QVERIFY(extent(large) > 2 * extent(small));
}

QTEST_MAIN(TestPlots)
#include "tst_plots.moc"
