// bench_dini: a day's raw file of the digital level (200,000 lines, 50,000 set-ups) converted
// and shown in the dini window, and the conversion alone without the window.
#include "levelling/dini.h"
#include "levelling/dini_calc.h"
#include "platform/automation.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

constexpr int kLines = 200000;

// Back, fore, fore, back lines as the instrument writes them, with varying names and readings.
std::vector<std::string> RawLines() {
    std::vector<std::string> lines;
    lines.reserve(kLines);
    const char *const tags[] = {"Rb", "Rf", "Rf", "Rb"};
    for (int i = 0; i < kLines; ++i) {
        const int setup = i / 4;
        const int pass = i % 4;
        const bool back = pass == 0 || pass == 3;
        const std::string point = "P" + std::to_string(back ? setup : setup + 1);
        const std::string reading = "1." + std::to_string(10000 + (i * 7919) % 90000);
        const std::string distance = std::to_string(15 + i % 30) + ".2" + std::to_string(i % 10);
        lines.push_back(std::to_string(i + 1) + "   KD1   08:" + std::to_string(10 + i % 50) +
                        ":00   " + point + "   " + tags[pass] + "   " + reading + " m   HD   " +
                        distance + " m");
    }
    return lines;
}

void BM_ConvertOnly(benchmark::State &state) {
    const std::vector<std::string> lines = RawLines();
    for (auto _ : state) {
        dini_calc::SetupItems items;
        dini_calc::Conversion conversion(items);
        for (const std::string &line : lines)
            conversion.AddLine(line);
        benchmark::DoNotOptimize(conversion.Table().size());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ConvertOnly)->Unit(benchmark::kMillisecond);

// The whole command as the user meets it: reading and decoding the file, converting, and
// filling the three boxes of a shown window, drawn once.
void BM_OpenConvertShow(benchmark::State &state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("day.dat"));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly)) {
            state.SkipWithError("cannot write the raw file");
            return;
        }
        for (const std::string &line : RawLines()) {
            file.write(line.data(), static_cast<qint64>(line.size()));
            file.write("\r\n");
        }
        state.counters["file_MB"] = static_cast<double>(file.size()) / 1e6;
    }
    dini window;
    window.resize(1180, 660);
    window.show();
    QApplication::processEvents();
    auto *button = window.findChild<QPushButton *>(QStringLiteral("Command1"));
    for (auto _ : state) {
        platform::QueueFileAnswer(path);
        button->click();
        QApplication::processEvents();
    }
    const auto *table = window.findChild<QPlainTextEdit *>(QStringLiteral("Txtrec"));
    state.counters["table_lines"] = table->blockCount();
}
BENCHMARK(BM_OpenConvertShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetHeadless(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
