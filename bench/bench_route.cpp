// bench_route: how long the transition-curve window takes to fill its stake-out table for a
// 10 km alignment staked every 0.1 m (100,000 rows), the arithmetic alone and through the window
// with the grid shown.
#include "bench/bench_support.h"
#include "platform/grid.h"
#include "route/zhqx.h"
#include "route/zhqx_calc.h"

#include <QApplication>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <array>

namespace {

// JD at 9787 puts HZ at 9999.74, so stakes run from 0.1 to 10000: 100,000 of them, almost all
// on the entry tangent, some on each spiral, the arc and the exit tangent.
constexpr std::array<const char *, 11> kInputs = {"9787", "5000", "3000", "2000", "45", "10.3000",
                                                  "60",   "1",    "5",    "0.1",  "0.1"};

void BM_ZhqxTableArithmetic(benchmark::State &state) {
    const zhqx_calc::CurveTexts texts = {kInputs[0], kInputs[1], kInputs[2], kInputs[3],
                                         kInputs[4], kInputs[5], kInputs[6], kInputs[7],
                                         kInputs[8], kInputs[9], kInputs[10]};
    for (auto _ : state) {
        const auto outcome = zhqx_calc::Compute(texts);
        const zhqx_calc::Table *table = core::ResultOf(outcome);
        if (!table || table->rows.size() != 100000)
            state.SkipWithError("unexpected number of stakes");
        else
            benchmark::DoNotOptimize(table->rows.data());
    }
}
BENCHMARK(BM_ZhqxTableArithmetic)->Unit(benchmark::kMillisecond);

// The "计算" button of a shown window until the grid has drawn the table.
void BM_ZhqxWindowFillsGrid(benchmark::State &state) {
    zhqx window;
    bench::ShowSettled(window, 900, 600);
    for (std::size_t i = 0; i < kInputs.size(); ++i)
        bench::SetBoxText(window, QStringLiteral("Text%1").arg(i + 1),
                          QString::fromLatin1(kInputs[i]));
    auto *compute = bench::Child<QPushButton>(window, QStringLiteral("Command1"));
    auto *grid = bench::Child<platform::Grid>(window, QStringLiteral("MSFlexGrid1"));
    QApplication::processEvents();
    for (auto _ : state) {
        compute->click();
        QApplication::processEvents();
        if (grid->Rows() != 2 + 100000)
            state.SkipWithError("unexpected number of rows");
    }
}
BENCHMARK(BM_ZhqxWindowFillsGrid)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
