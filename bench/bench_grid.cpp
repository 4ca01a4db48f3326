// bench_grid: how fast the grid control fills, scrolls and reads a stake-out sized table
// (100,000 rows × 9 columns), on a grid that is shown, so that the view's work counts too.
#include "bench/bench_support.h"
#include "platform/grid.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <memory>
#include <vector>

namespace {

constexpr int kDataRows = 100000;
constexpr int kCols = 9;

// Cell texts like the ones the windows write (" 4880.46"), made once so that the benchmarks
// time the grid and not number formatting.
const std::vector<QString> &Texts() {
    static const std::vector<QString> texts = [] {
        std::vector<QString> made;
        for (int i = 0; i < 997; ++i)
            made.push_back(QStringLiteral(" ") + QString::number(4000.0 + i * 1.237, 'f', 3));
        return made;
    }();
    return texts;
}

const QString &TextFor(int row, int col) {
    const auto &texts = Texts();
    return texts[static_cast<std::size_t>(row * kCols + col) % texts.size()];
}

std::unique_ptr<platform::Grid> ShownGrid() {
    auto grid = std::make_unique<platform::Grid>();
    bench::ShowSettled(*grid, 900, 600);
    return grid;
}

// Bytes of heap in use, for the memory figure of a full table.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
}

void FillCells(platform::Grid &grid) {
    for (int r = 1; r <= kDataRows; ++r)
        for (int c = 0; c < kCols; ++c)
            grid.SetTextMatrix(r, c, TextFor(r, c));
}

// Rows set once, then every cell written with the view told about each one.
void BM_FillCellByCell(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = ShownGrid();
        const double before = HeapBytes();
        state.ResumeTiming();
        grid->SetCols(kCols);
        grid->SetRows(kDataRows + 1);
        FillCells(*grid);
        QApplication::processEvents();
        state.PauseTiming();
        state.counters["heap_MB"] = (HeapBytes() - before) / 1e6;
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillCellByCell)->Unit(benchmark::kMillisecond);

// The whole table set between BeginUpdate and EndUpdate, and shown.
void FillBetweenUpdates(platform::Grid &grid) {
    grid.BeginUpdate();
    grid.SetCols(kCols);
    grid.SetRows(kDataRows + 1);
    FillCells(grid);
    grid.EndUpdate();
    QApplication::processEvents();
}

// The same between BeginUpdate and EndUpdate.
void BM_FillBulk(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = ShownGrid();
        state.ResumeTiming();
        FillBetweenUpdates(*grid);
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillBulk)->Unit(benchmark::kMillisecond);

// As the stake-out window fills its table: one more row per stake, then its cells; with and
// without an update pair round the loop.
void BM_FillGrowingRowByRow(benchmark::State &state) {
    const bool bulk = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto grid = ShownGrid();
        grid->SetCols(kCols);
        state.ResumeTiming();
        if (bulk)
            grid->BeginUpdate();
        for (int r = 1; r <= kDataRows; ++r) {
            grid->SetRows(r + 1);
            for (int c = 0; c < kCols; ++c)
                grid->SetTextMatrix(r, c, TextFor(r, c));
        }
        if (bulk)
            grid->EndUpdate();
        QApplication::processEvents();
        state.PauseTiming();
        grid.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillGrowingRowByRow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<platform::Grid> FilledGrid() {
    auto grid = ShownGrid();
    FillBetweenUpdates(*grid);
    return grid;
}

// Counts the repaints of the cells, to show that scrolling really drew each step.
class PaintCounter : public QObject {
public:
    int paints = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

// 1,000 steps of the vertical scroll bar, each one drawn: with an argument of 0 from top to
// bottom of the whole table (every step redraws every cell), otherwise that many rows a step
// (as a mouse wheel or the arrow keys go, where most of the picture is moved, not redrawn).
void BM_Scroll(benchmark::State &state) {
    const int rowsPerStep = static_cast<int>(state.range(0));
    auto grid = FilledGrid();
    QScrollBar *bar = grid->verticalScrollBar();
    PaintCounter counter;
    grid->viewport()->installEventFilter(&counter);
    constexpr int kSteps = 1000;
    double stepping = 0;
    for (auto _ : state) {
        bar->setValue(0);
        QApplication::processEvents();
        counter.paints = 0;
        QElapsedTimer clock;
        clock.start();
        for (int step = 1; step <= kSteps; ++step) {
            bar->setValue(
                rowsPerStep > 0
                    ? step * rowsPerStep
                    : static_cast<int>(static_cast<long long>(bar->maximum()) * step / kSteps));
            QApplication::processEvents();
        }
        stepping += static_cast<double>(clock.nsecsElapsed());
    }
    state.counters["paints_per_pass"] = counter.paints;
    state.counters["ms_per_step"] =
        stepping / 1e6 / (static_cast<double>(kSteps) * static_cast<double>(state.iterations()));
}
BENCHMARK(BM_Scroll)->Arg(0)->Arg(1)->Arg(3)->Unit(benchmark::kMillisecond);

// Every cell of the full table read once.
void BM_TextMatrixReadAll(benchmark::State &state) {
    auto grid = FilledGrid();
    for (auto _ : state) {
        qsizetype characters = 0;
        for (int r = 0; r <= kDataRows; ++r)
            for (int c = 0; c < kCols; ++c)
                characters += grid->TextMatrix(r, c).size();
        benchmark::DoNotOptimize(characters);
    }
    state.SetItemsProcessed(state.iterations() * (kDataRows + 1) * kCols);
}
BENCHMARK(BM_TextMatrixReadAll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
