// bench_levelling: the levelling adjustment by the module's dense route and by the sparse route
// the window uses, on city-sized networks of 200, 500 and 2,000 unknown points with 2.5
// observations per point, with the heap each route needs at its peak.
#include "core/numbers.h"
#include "levelling/shui_calc.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdlib>
#include <new>
#include <random>
#include <string>
#include <vector>

// --- heap accounting ---------------------------------------------------------------------------
// Every allocation of the program goes through here, so the bytes in use at the peak of a run are
// known exactly, without the noise of the resident-set size.

namespace {
std::atomic<long long> g_inUse{0};
std::atomic<long long> g_peak{0};
constexpr std::size_t kHeader = alignof(std::max_align_t);

void *Allocate(std::size_t size) {
    void *block = std::malloc(size + kHeader);
    if (block == nullptr)
        throw std::bad_alloc();
    *static_cast<std::size_t *>(block) = size;
    const long long now = g_inUse += static_cast<long long>(size);
    long long peak = g_peak.load();
    while (now > peak && !g_peak.compare_exchange_weak(peak, now)) {
    }
    return static_cast<char *>(block) + kHeader;
}

void Release(void *p) {
    if (p == nullptr)
        return;
    void *block = static_cast<char *>(p) - kHeader;
    g_inUse -= static_cast<long long>(*static_cast<std::size_t *>(block));
    std::free(block);
}
} // namespace

void *operator new(std::size_t size) { return Allocate(size); }
void *operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void *p) noexcept { Release(p); }
void operator delete[](void *p) noexcept { Release(p); }
void operator delete(void *p, std::size_t) noexcept { Release(p); }
void operator delete[](void *p, std::size_t) noexcept { Release(p); }

namespace {

using shui_calc::Route;

// A network as a city's levelling lines make one: points on a jittered lattice, runs to the
// right and lower neighbours, some cross ties, one known benchmark per 100 points; directions
// and run lengths at random, height differences from true heights with millimetre noise.
shui_calc::LevellingNetwork CityNetwork(int unknownCount, bool randomTies = false) {
    std::mt19937 gen(20261212);
    std::uniform_real_distribution<double> noise(-0.002, 0.002);
    std::uniform_real_distribution<double> length(0.2, 1.5);
    const int knownCount = std::max(2, unknownCount / 100);
    const int points = knownCount + unknownCount;
    int side = 1;
    while (side * side < points)
        ++side;
    std::vector<double> truth(static_cast<std::size_t>(points));
    std::vector<std::string> names(static_cast<std::size_t>(points));
    std::vector<int> order(static_cast<std::size_t>(points));
    for (int p = 0; p < points; ++p) {
        truth[p] = 30 + 10 * std::sin(p * 0.01) + noise(gen) * 1000;
        order[p] = p;
    }
    // Known points spread over the lattice rather than bunched in one corner.
    std::shuffle(order.begin(), order.end(), gen);
    for (int p = 0; p < points; ++p)
        names[order[p]] = (p < knownCount ? "BM" : "P") + std::to_string(p);

    std::vector<shui_calc::KnownRow> known;
    for (int p = 0; p < points; ++p)
        if (names[p].rfind("BM", 0) == 0)
            known.push_back({names[p], core::NumberText(truth[p])});
    std::vector<shui_calc::ObservationRow> obs;
    const auto run = [&](int a, int b) {
        if (gen() % 2)
            std::swap(a, b);
        obs.push_back({names[a], names[b], core::NumberText(truth[b] - truth[a] + noise(gen)),
                       core::NumberText(length(gen))});
    };
    for (int p = 0; p < points; ++p) {
        const int row = p / side, col = p % side;
        if (col + 1 < side && p + 1 < points)
            run(p, p + 1);
        if (row + 1 < side && p + side < points)
            run(p, p + side);
    }
    std::uniform_int_distribution<int> any(0, points - 1);
    while (static_cast<int>(obs.size()) < unknownCount * 5 / 2) {
        const int p = any(gen);
        const int q = randomTies ? any(gen) : p + side + 1 < points ? p + side + 1 : p - side - 1;
        if (q >= 0)
            run(p, q);
    }
    shui_calc::LevellingNetwork net;
    if (core::FaultOf(shui_calc::ReadNetwork(known, obs, net)) != nullptr)
        std::abort();
    shui_calc::ApproximateHeights(net);
    return net;
}

void BM_Adjust(benchmark::State &state, Route route, bool randomTies = false) {
    const shui_calc::LevellingNetwork net =
        CityNetwork(static_cast<int>(state.range(0)), randomTies);
    double peakBytes = 0;
    for (auto _ : state) {
        const long long base = g_inUse.load();
        g_peak = base;
        const auto x = shui_calc::SolveCorrections(net, route);
        if (core::FaultOf(x) != nullptr)
            state.SkipWithError("singular");
        benchmark::DoNotOptimize(core::ResultOf(x));
        peakBytes = static_cast<double>(g_peak.load() - base);
    }
    state.counters["points"] = net.UnknownCount;
    state.counters["observations"] = net.ObsCount;
    state.counters["peak_MB"] = peakBytes / (1024.0 * 1024.0);
}

void BM_AdjustSparse(benchmark::State &state) { BM_Adjust(state, Route::Sparse); }
void BM_AdjustDense(benchmark::State &state) { BM_Adjust(state, Route::Dense); }
// The hard case for any elimination order: the cross ties join points anywhere in the network,
// as no real levelling network does, so the fill-in is far larger.
void BM_AdjustSparseRandomTies(benchmark::State &state) { BM_Adjust(state, Route::Sparse, true); }

} // namespace

BENCHMARK(BM_AdjustSparse)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustSparseRandomTies)->Arg(200)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AdjustDense)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);
// Minutes and about half a gigabyte per run: once is enough.
BENCHMARK(BM_AdjustDense)->Arg(2000)->Iterations(1)->Unit(benchmark::kSecond);

BENCHMARK_MAIN();
