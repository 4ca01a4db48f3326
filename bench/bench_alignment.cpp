// bench_alignment: the design alignment on a route of 200 JDs (about 200 km, every curve with
// spirals): building it, 100,000 points from chainage and offset to X, Y, and 100,000 points
// from X, Y back to chainage and offset.
#include "route/alignment.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

namespace {

alignment::Design Route() {
    alignment::Design d;
    d.startChainage = 0;
    std::mt19937 random(200);
    std::uniform_real_distribution<double> radius(700, 1500), spiral(60, 100), wobble(-30, 30);
    for (int i = 0; i < 200; ++i) {
        alignment::Jd j;
        j.name = "JD" + std::to_string(i);
        j.X = 3500000 + 1000.0 * i;
        j.Y = 500000 + (i % 2 ? 100 : -100) + wobble(random);
        j.R = radius(random);
        j.Ls1 = j.Ls2 = spiral(random);
        d.jds.push_back(j);
    }
    return d;
}

const alignment::Alignment &Built() {
    static const alignment::Alignment a = [] {
        auto outcome = alignment::Build(Route());
        if (!core::ResultOf(outcome))
            std::abort();
        return *core::ResultOf(outcome);
    }();
    return a;
}

// 100,000 chainages spread over the route with offsets up to 20 m either side.
struct Points {
    std::vector<double> chainage, offset, X, Y;
};
const Points &Sample() {
    static const Points p = [] {
        const alignment::Alignment &a = Built();
        Points p;
        std::mt19937 random(100000);
        std::uniform_real_distribution<double> along(0, a.Length()), across(-20, 20);
        for (int i = 0; i < 100000; ++i) {
            const double s = along(random), o = across(random);
            const auto pt = a.PointAt(s, o);
            p.chainage.push_back(a.ChainageOf(s));
            p.offset.push_back(o);
            p.X.push_back(pt->X);
            p.Y.push_back(pt->Y);
        }
        return p;
    }();
    return p;
}

void BM_AlignmentBuild200Jds(benchmark::State &state) {
    const alignment::Design d = Route();
    for (auto _ : state) {
        auto outcome = alignment::Build(d);
        benchmark::DoNotOptimize(core::ResultOf(outcome));
    }
}
BENCHMARK(BM_AlignmentBuild200Jds)->Unit(benchmark::kMillisecond);

void BM_AlignmentChainageToXY100k(benchmark::State &state) {
    const alignment::Alignment &a = Built();
    const Points &p = Sample();
    for (auto _ : state) {
        double sum = 0;
        for (std::size_t i = 0; i < p.chainage.size(); ++i)
            if (const auto r = alignment::ToXY(a, p.chainage[i], p.offset[i]))
                sum += r->point.X;
        benchmark::DoNotOptimize(sum);
    }
}
BENCHMARK(BM_AlignmentChainageToXY100k)->Unit(benchmark::kMillisecond);

void BM_AlignmentXYToChainage100k(benchmark::State &state) {
    const alignment::Alignment &a = Built();
    const Points &p = Sample();
    for (auto _ : state) {
        double worst = 0;
        for (std::size_t i = 0; i < p.X.size(); ++i) {
            const auto r = alignment::ToChainage(a, p.X[i], p.Y[i]);
            worst = std::max(worst, r ? std::fabs(r->chainage - p.chainage[i]) : 1e9);
        }
        // Every point back at its chainage: a wrong foot would show here, not only a slow one.
        if (worst > 1e-6)
            state.SkipWithError("a point came back at another chainage");
        benchmark::DoNotOptimize(worst);
    }
}
BENCHMARK(BM_AlignmentXYToChainage100k)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
