// bench_zbxt: a million points through the transverse Mercator of the coordinate systems window,
// forward and inverse in the calculation alone, as a list read and projected, and as the user
// sees it: the file read into the window, the compute button pressed and the table drawn.
#include "bench/bench_support.h"
#include "tools/zbxt.h"
#include "tools/zbxt_calc.h"

#include <QApplication>
#include <QPushButton>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kPoints = 1000000;

// A city's points spread over 1.5 x 1.5 degrees around 31 N, 117.5 E (3 deg zones 39 and 40).
struct Geodetic {
    double B, L;
};
const std::vector<Geodetic> &Points() {
    static const std::vector<Geodetic> points = [] {
        std::vector<Geodetic> p;
        p.reserve(kPoints);
        for (int i = 0; i < kPoints; ++i)
            p.push_back(
                {30.25 + (i * 7919LL % 150000) / 1e5, 116.75 + (i * 104729LL % 150000) / 1e5});
        return p;
    }();
    return points;
}

zbxt_calc::Projector Cgcs2000Zones() {
    return *core::ResultOf(zbxt_calc::Projector::Make(
        {zbxt_calc::kEllipsoids[0].ellipsoid, zbxt_calc::MeridianRule::Zone3, 0, true}));
}

void BM_Forward(benchmark::State &state) {
    const zbxt_calc::Projector p = Cgcs2000Zones();
    const auto &points = Points();
    for (auto _ : state) {
        double sum = 0;
        for (const Geodetic &g : points)
            sum += core::ResultOf(p.Forward(g.B, g.L))->x;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_Inverse(benchmark::State &state) {
    const zbxt_calc::Projector p = Cgcs2000Zones();
    std::vector<zbxt_calc::PlanePoint> plane;
    plane.reserve(kPoints);
    for (const Geodetic &g : Points())
        plane.push_back(*core::ResultOf(p.Forward(g.B, g.L)));
    for (auto _ : state) {
        double sum = 0;
        for (const auto &q : plane)
            sum += core::ResultOf(p.Inverse(q.x, q.y))->B;
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

const std::string &ListText() {
    static const std::string text = [] {
        std::string t;
        t.reserve(static_cast<std::size_t>(kPoints) * 36);
        int i = 0;
        for (const Geodetic &g : Points())
            t += "P" + std::to_string(++i) + "," + zbxt_calc::FixedText(g.B, 9) + "," +
                 zbxt_calc::FixedText(g.L, 9) + "\n";
        return t;
    }();
    return text;
}

// The window's calculation on a pasted list: lines split, numbers read, every point projected
// with its convergence, scale and deformation.
void BM_ProjectList(benchmark::State &state) {
    const zbxt_calc::Projector p = Cgcs2000Zones();
    const std::string &text = ListText();
    for (auto _ : state) {
        const auto list = zbxt_calc::ProjectList(p, {}, text);
        if (!core::ResultOf(list) || core::ResultOf(list)->rows.size() != kPoints)
            state.SkipWithError("list incomplete");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

const QString &ListFile() {
    static const QString path = bench::WriteFixture(QStringLiteral("points.txt"), ListText());
    return path;
}

// The read command on a file of a million points, until the box shows its beginning.
void BM_ReadFile(benchmark::State &state) {
    auto w = std::make_unique<zbxt>();
    bench::ShowSettled(*w, 1000, 760);
    auto *read = bench::Child<QPushButton>(*w, QStringLiteral("readPoints"));
    for (auto _ : state)
        bench::ClickAnsweringFile(*read, ListFile());
    state.SetItemsProcessed(state.iterations() * kPoints);
}

// The compute button on a million points read from a file, until the table is drawn.
void BM_ComputeAndShow(benchmark::State &state) {
    auto w = std::make_unique<zbxt>();
    bench::ShowSettled(*w, 1000, 760);
    bench::ClickAnsweringFile(*bench::Child<QPushButton>(*w, QStringLiteral("readPoints")),
                              ListFile());
    auto *compute = bench::Child<QPushButton>(*w, QStringLiteral("computeProjection"));
    auto *table = bench::Child<QTableView>(*w, QStringLiteral("projectionTable"));
    for (auto _ : state) {
        compute->click();
        QApplication::processEvents();
        if (table->model()->rowCount() != kPoints)
            state.SkipWithError("table incomplete");
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}

} // namespace

BENCHMARK(BM_Forward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Inverse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProjectList)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFile)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ComputeAndShow)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
