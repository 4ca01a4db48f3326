// bench_tunnel: how fast the ring-section window takes a long section file: 100,000 sections
// read, each fitted twice, and the report shown in a window on screen.
#include "bench/bench_support.h"
#include "tunnel/ring_fit.h"
#include "tunnel/sddm.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

constexpr int kSections = 100000;

// A straight tunnel with a ring every 1.2 m, six points per ring, written once.
const QString &SectionFile() {
    static const QString path = [] {
        QByteArray text;
        const double angles[6] = {200, 240, 280, 320, 20, 60};
        for (int s = 0; s < kSections; ++s) {
            const double chainage = 1.2 * s;
            const int km = static_cast<int>(chainage / 1000);
            text += QStringLiteral("K%1+%2\r\n")
                        .arg(km)
                        .arg(chainage - km * 1000.0, 7, 'f', 1, QLatin1Char('0'))
                        .toLatin1();
            for (int k = 0; k < 6; ++k) {
                const double a = angles[k] * 3.14159265358979 / 180;
                const double x = 3500000.0 + chainage + 0.01 * std::sin(s + k);
                const double y = 500000.0 + 3.1 * std::cos(a);
                const double z = 10.0 + 3.1 * std::sin(a);
                text += QStringLiteral("%1,%2,%3,%4\r\n")
                            .arg(k + 1)
                            .arg(x, 0, 'f', 3)
                            .arg(y, 0, 'f', 3)
                            .arg(z, 0, 'f', 3)
                            .toLatin1();
            }
        }
        return bench::WriteFixture(QStringLiteral("sections.txt"), text);
    }();
    return path;
}

// Open the file in a shown window, as the user does: read, fit, append and lay out the report.
void BM_SddmOpenSectionFile(benchmark::State &state) {
    const QString path = SectionFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto window = std::make_unique<sddm>();
        bench::ShowSettled(*window, 720, 480);
        auto *open = bench::Child<QPushButton>(*window, QStringLiteral("Command1"));
        state.ResumeTiming();
        bench::ClickAnsweringFile(*open, path);
        state.PauseTiming();
        const auto *report = bench::Child<QPlainTextEdit>(*window, QStringLiteral("Text1"));
        if (report->blockCount() != kSections + 3) // title, header, sections, empty last line
            state.SkipWithError("not every section was reported");
        window.reset();
        state.ResumeTiming();
    }
    state.counters["sections"] = kSections;
}
BENCHMARK(BM_SddmOpenSectionFile)->Unit(benchmark::kMillisecond)->Iterations(3);

// The two fits alone, for scale.
void BM_RingCentre3(benchmark::State &state) {
    const tunnel::Point3 p1{3500000.485, 499997.128, 8.940}, p2{3499999.678, 500001.517, 7.316},
        p3{3499999.515, 500002.872, 11.060};
    for (auto _ : state) {
        auto result = tunnel::RingCentre3(p1, p2, p3);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_RingCentre3);

} // namespace

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
