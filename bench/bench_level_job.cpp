// bench_level_job: the whole levelling job as the window and the command line run it (the
// observation text read, the points numbered, approximate heights, the adjustment, σ of every
// point, the misclosures of routes and loops; not the report text, measured on its own), on
// lattice and corridor networks of 2,000 to 200,000 unknown points with 2.5 observations per
// unknown; beside it CHOLMOD (AMD ordering) computing the heights alone from the same normal
// equations, the yardstick of a standard sparse solver.
//
// CPU time is the process's, every thread of it: CHOLMOD may hand work to OpenMP threads, in
// the job and in the yardstick alike.
#include "bench/bench_support.h"
#include "core/memory_field_source.h"
#include "core/numbers.h"
#include "levelling/level_io.h"
#include "levelling/level_precision.h"
#include "levelling/shui_calc.h"
#include "platform/bridge.h"
#include "platform/line_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <cholmod.h>

#include <benchmark/benchmark.h>

extern "C" void omp_set_max_active_levels(int levels);

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Shape { Lattice, Corridor };

// The network's files as a surveyor would hand them in: known heights and observations, text.
struct NetworkText {
    std::string known;
    std::string observations;
};

// Points on a lattice (side × side) or a corridor three lines wide (a tunnel's or a line's
// levelling: three parallel lines tied by cross runs); runs to the neighbours, then diagonal
// runs until there are 2.5 per unknown; one known benchmark per 100 points, spread evenly.
// Directions and run lengths at random, height differences from true heights with millimetre
// noise, distances in metres.
NetworkText MakeNetwork(Shape shape, int unknownCount) {
    std::mt19937 gen(20261213);
    std::uniform_real_distribution<double> noise(-0.002, 0.002);
    std::uniform_real_distribution<double> length(200, 1500);
    const int points = unknownCount + unknownCount / 100;
    const int width = shape == Shape::Lattice ? static_cast<int>(std::ceil(std::sqrt(points))) : 3;
    std::vector<double> truth(static_cast<std::size_t>(points));
    for (int p = 0; p < points; ++p)
        truth[p] = 30 + 10 * std::sin(p * 0.001) + noise(gen) * 1000;
    const auto name = [](int p) { return (p % 101 == 50 ? "BM" : "P") + std::to_string(p); };
    NetworkText text;
    for (int p = 0; p < points; ++p)
        if (p % 101 == 50)
            text.known += name(p) + "," + core::NumberText(truth[p]) + "\r\n";
    long long runs = 0;
    const auto run = [&](int a, int b) {
        if (gen() % 2)
            std::swap(a, b);
        text.observations += name(a) + "," + name(b) + "," +
                             core::FormatMask(truth[b] - truth[a] + noise(gen), "0.00000") + "," +
                             core::FormatMask(length(gen), "0.00") + "\r\n";
        ++runs;
    };
    // Points column by column (a corridor's chainage order; a lattice row by row).
    for (int p = 0; p < points; ++p) {
        const int line = p % width;
        if (line + 1 < width && p + 1 < points)
            run(p, p + 1);
        if (p + width < points)
            run(p, p + width);
    }
    const long long wanted = static_cast<long long>(unknownCount) * 5 / 2;
    for (int p = 0; runs < wanted; p = (p + 1) % points)
        if (p % width + 1 < width && p + width + 1 < points)
            run(p, p + width + 1);
    return text;
}

// CPU milliseconds of the process so far, every thread's.
double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The text read and the points numbered, as the job starts; the report blocks are written only
// with `text` Written.
shui_calc::LevellingNetwork
ReadAndNumber(const NetworkText &text,
              shui_calc::ReportText report = shui_calc::ReportText::Skipped,
              std::string *summary = nullptr, double *textMs = nullptr) {
    const double at = textMs != nullptr ? CpuMs() : 0;
    core::MemoryFieldSource knownSource(text.known), obsSource(text.observations);
    auto known = level_io::ReadNetworkText(knownSource);
    auto obs = level_io::ReadNetworkText(obsSource);
    if (core::FaultOf(known) || core::FaultOf(obs))
        std::abort();
    const std::vector<shui_calc::ObservationRow> rows =
        level_io::AdjustmentRows(std::move(std::get<level_io::NetworkFile>(obs).observations));
    if (textMs != nullptr)
        *textMs = CpuMs() - at;
    shui_calc::LevellingNetwork net;
    const auto read =
        shui_calc::ReadNetwork(std::get<level_io::NetworkFile>(known).known, rows, net, report);
    if (core::FaultOf(read))
        std::abort();
    if (summary != nullptr)
        *summary = *core::ResultOf(read);
    return net;
}

const NetworkText &Cached(Shape shape, int unknowns) {
    static std::vector<std::pair<std::pair<int, int>, NetworkText>> cache;
    for (auto &[key, text] : cache)
        if (key == std::make_pair(static_cast<int>(shape), unknowns))
            return text;
    cache.push_back({{static_cast<int>(shape), unknowns}, MakeNetwork(shape, unknowns)});
    return cache.back().second;
}

// The job; with `report` Written also every block of the report the window shows, as text
// (not shown: the box is the window's).
void BM_WholeJob(benchmark::State &state, Shape shape,
                 shui_calc::ReportText report = shui_calc::ReportText::Skipped) {
    const NetworkText &text = Cached(shape, static_cast<int>(state.range(0)));
    const level_class::ClassLimits limits = *level_class::Preset("国家二等");
    std::size_t closures = 0, reportBytes = 0;
    for (auto _ : state) {
        shui_calc::LevellingNetwork net = ReadAndNumber(text, report);
        const auto approximate = shui_calc::ApproximateHeights(net, report);
        if (core::FaultOf(approximate))
            std::abort();
        shui_calc::AdjustmentDetail detail;
        const auto adjusted = shui_calc::Adjust(net, shui_calc::Route::Sparse, &detail, report);
        if (core::FaultOf(adjusted))
            std::abort();
        const auto precision =
            level_precision::Evaluate(net, detail, level_precision::DistanceUnit::Metres, limits);
        closures = precision.closures.size();
        benchmark::DoNotOptimize(precision.sigma.data());
        if (report == shui_calc::ReportText::Written)
            reportBytes = core::ResultOf(approximate)->size() + core::ResultOf(adjusted)->size() +
                          level_precision::Report(net, precision).size();
    }
    state.counters["closures"] = static_cast<double>(closures);
    if (report == shui_calc::ReportText::Written)
        state.counters["report_bytes"] = static_cast<double>(reportBytes);
}

// The job's stages apart on the same networks: the text read (text_ms of it the rows from the
// text) and the points numbered; the
// adjustment with σ of every point; the misclosures and the other precision figures. CPU
// milliseconds of the process, as the whole job is measured.
void BM_Stages(benchmark::State &state, Shape shape) {
    const NetworkText &text = Cached(shape, static_cast<int>(state.range(0)));
    const level_class::ClassLimits limits = *level_class::Preset("国家二等");
    double textMs = 0, readMs = 0, adjustMs = 0, precisionMs = 0;
    for (auto _ : state) {
        double at = CpuMs();
        shui_calc::LevellingNetwork net =
            ReadAndNumber(text, shui_calc::ReportText::Skipped, nullptr, &textMs);
        readMs = CpuMs() - at;
        at = CpuMs();
        if (core::FaultOf(shui_calc::ApproximateHeights(net)))
            std::abort();
        shui_calc::AdjustmentDetail detail;
        if (core::FaultOf(shui_calc::Adjust(net, shui_calc::Route::Sparse, &detail,
                                            shui_calc::ReportText::Skipped)))
            std::abort();
        adjustMs = CpuMs() - at;
        at = CpuMs();
        const auto precision =
            level_precision::Evaluate(net, detail, level_precision::DistanceUnit::Metres, limits);
        benchmark::DoNotOptimize(precision.sigma.data());
        precisionMs = CpuMs() - at;
    }
    state.counters["text_ms"] = textMs;
    state.counters["read_ms"] = readMs;
    state.counters["adjust_ms"] = adjustMs;
    state.counters["precision_ms"] = precisionMs;
}

// Approximate heights alone: each point looks only at its own observations, so the time grows
// with the network (a scan of every observation for every point took 40 s at 200,000 points).
void BM_ApproximateHeights(benchmark::State &state) {
    const shui_calc::LevellingNetwork read =
        ReadAndNumber(Cached(Shape::Lattice, static_cast<int>(state.range(0))));
    for (auto _ : state) {
        state.PauseTiming();
        shui_calc::LevellingNetwork net = read;
        state.ResumeTiming();
        if (core::FaultOf(shui_calc::ApproximateHeights(net)))
            std::abort();
        benchmark::DoNotOptimize(net.PointH.data());
    }
}

// Heights only: the normal equations of the numbered network with its approximate heights
// assembled (lower triangle), ordered by AMD, factored, solved. The factor's size is returned.
long long CholmodHeights(const shui_calc::LevellingNetwork &net, cholmod_common &common) {
    const int t = net.UnknownCount;
    cholmod_triplet *T = cholmod_allocate_triplet(t, t, static_cast<size_t>(net.ObsCount) * 3, -1,
                                                  CHOLMOD_REAL, &common);
    auto *Ti = static_cast<int *>(T->i);
    auto *Tj = static_cast<int *>(T->j);
    auto *Tx = static_cast<double *>(T->x);
    cholmod_dense *U = cholmod_zeros(t, 1, CHOLMOD_REAL, &common);
    auto *u = static_cast<double *>(U->x);
    std::size_t k = 0;
    const auto add = [&](int i, int j, double v) {
        Ti[k] = std::max(i, j);
        Tj[k] = std::min(i, j);
        Tx[k++] = v;
    };
    for (int j = 1; j <= net.ObsCount; ++j) {
        const int to = net.ObsTo[j] - net.KnownCount - 1;
        const int from = net.ObsFrom[j] - net.KnownCount - 1;
        const double w = 1 / net.ObsDist[j];
        const double l = -(net.PointH[net.ObsTo[j]] - net.PointH[net.ObsFrom[j]] - net.ObsDh[j]);
        if (to >= 0) {
            add(to, to, w);
            u[to] += w * l;
        }
        if (from >= 0) {
            add(from, from, w);
            u[from] -= w * l;
        }
        if (to >= 0 && from >= 0 && to != from)
            add(to, from, -w);
    }
    T->nnz = k;
    cholmod_sparse *N = cholmod_triplet_to_sparse(T, 0, &common);
    cholmod_factor *L = cholmod_analyze(N, &common);
    cholmod_factorize(N, L, &common);
    cholmod_dense *x = cholmod_solve(CHOLMOD_A, L, U, &common);
    benchmark::DoNotOptimize(x->x);
    const auto factorNonZeros = static_cast<long long>(common.lnz);
    cholmod_free_dense(&x, &common);
    cholmod_free_factor(&L, &common);
    cholmod_free_sparse(&N, &common);
    cholmod_free_dense(&U, &common);
    cholmod_free_triplet(&T, &common);
    return factorNonZeros;
}

void StartCholmod(cholmod_common &common) {
    // One OpenMP thread, as the program runs CHOLMOD (levelling/network_factor.cpp).
    omp_set_max_active_levels(0);
    cholmod_start(&common);
    common.nmethods = 1;
    common.method[0].ordering = CHOLMOD_AMD;
    common.postorder = 1;
}

// CHOLMOD's heights alone, from the numbered network with its approximate heights.
void BM_CholmodHeightsOnly(benchmark::State &state, Shape shape) {
    const NetworkText &text = Cached(shape, static_cast<int>(state.range(0)));
    shui_calc::LevellingNetwork net = ReadAndNumber(text);
    shui_calc::ApproximateHeights(net);
    cholmod_common common;
    StartCholmod(common);
    long long factorNonZeros = 0;
    for (auto _ : state)
        factorNonZeros = CholmodHeights(net, common);
    cholmod_finish(&common);
    state.counters["factor_nnz"] = static_cast<double>(factorNonZeros);
}

// The heights-only job: the same text read, the points numbered and the approximate heights
// carried as the whole job does, then CHOLMOD's heights alone in place of the adjustment with σ
// and the misclosures. The whole job's time over this one is what computing σ of every point
// and the misclosures, and our own route through the factor, add to a heights-only program.
void BM_HeightsOnlyJob(benchmark::State &state, Shape shape) {
    const NetworkText &text = Cached(shape, static_cast<int>(state.range(0)));
    cholmod_common common;
    StartCholmod(common);
    for (auto _ : state) {
        shui_calc::LevellingNetwork net = ReadAndNumber(text);
        if (core::FaultOf(shui_calc::ApproximateHeights(net)))
            std::abort();
        benchmark::DoNotOptimize(CholmodHeights(net, common));
    }
    cholmod_finish(&common);
}

// The whole report of the 200,000-point lattice (every block: the data read, approximate
// heights, the adjustment, the precision block; about 1,900,000 lines) put into the report box
// the window switches to for long reports, drawn, and scrolled to its end and back.
void BM_ReportBox(benchmark::State &state) {
    const NetworkText &text = Cached(Shape::Lattice, static_cast<int>(state.range(0)));
    const level_class::ClassLimits limits = *level_class::Preset("国家二等");
    constexpr auto kWritten = shui_calc::ReportText::Written;
    std::string report;
    shui_calc::LevellingNetwork net = ReadAndNumber(text, kWritten, &report);
    report += *core::ResultOf(shui_calc::ApproximateHeights(net, kWritten));
    shui_calc::AdjustmentDetail detail;
    report += *core::ResultOf(shui_calc::Adjust(net, shui_calc::Route::Sparse, &detail, kWritten));
    report += level_precision::Report(
        net, level_precision::Evaluate(net, detail, level_precision::DistanceUnit::Metres, limits));
    platform::LineView box;
    bench::ShowSettled(box, 900, 600);
    int lines = 0;
    // Where the time goes: the text set and its first page drawn (the box shows a new text
    // from its top; that page holds the line of every point name, 1,600,000 characters), the
    // end drawn, the top drawn again, scrolled to the right end of its longest line, and down a
    // line there.
    double setMs = 0, endMs = 0, topMs = 0, rightMs = 0, rightAgainMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        box.SetText(platform::ToBox(report));
        QApplication::processEvents();
        setMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        box.verticalScrollBar()->setValue(box.verticalScrollBar()->maximum());
        QApplication::processEvents();
        endMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        box.verticalScrollBar()->setValue(0);
        QApplication::processEvents();
        topMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        box.horizontalScrollBar()->setValue(box.horizontalScrollBar()->maximum());
        QApplication::processEvents();
        rightMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        box.verticalScrollBar()->setValue(1);
        QApplication::processEvents();
        rightAgainMs = static_cast<double>(timer.nsecsElapsed()) / 1e6;
        box.horizontalScrollBar()->setValue(0);
        lines = box.LineCount();
    }
    state.counters["lines"] = lines;
    state.counters["set_and_show_top_ms"] = setMs;
    state.counters["show_end_ms"] = endMs;
    state.counters["show_top_ms"] = topMs;
    state.counters["show_top_right_ms"] = rightMs;
    state.counters["show_top_right_again_ms"] = rightAgainMs;
}

void BM_WholeJobLattice(benchmark::State &state) { BM_WholeJob(state, Shape::Lattice); }
void BM_WholeJobCorridor(benchmark::State &state) { BM_WholeJob(state, Shape::Corridor); }
void BM_WholeJobWithReportText(benchmark::State &state) {
    BM_WholeJob(state, Shape::Lattice, shui_calc::ReportText::Written);
}
void BM_StagesLattice(benchmark::State &state) { BM_Stages(state, Shape::Lattice); }
void BM_StagesCorridor(benchmark::State &state) { BM_Stages(state, Shape::Corridor); }
void BM_CholmodLattice(benchmark::State &state) { BM_CholmodHeightsOnly(state, Shape::Lattice); }
void BM_CholmodCorridor(benchmark::State &state) { BM_CholmodHeightsOnly(state, Shape::Corridor); }
void BM_HeightsOnlyJobLattice(benchmark::State &state) { BM_HeightsOnlyJob(state, Shape::Lattice); }
void BM_HeightsOnlyJobCorridor(benchmark::State &state) {
    BM_HeightsOnlyJob(state, Shape::Corridor);
}

} // namespace

BENCHMARK(BM_ApproximateHeights)->Arg(2000)->Arg(50000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJobLattice)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CholmodLattice)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJobCorridor)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CholmodCorridor)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightsOnlyJobLattice)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeightsOnlyJobCorridor)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagesLattice)
    ->Arg(2000)
    ->Arg(50000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StagesCorridor)
    ->Arg(2000)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeJobWithReportText)
    ->Arg(200000)
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

BENCHMARK(BM_ReportBox)->Arg(200000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
