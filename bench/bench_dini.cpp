// bench_dini: a day's raw file of the digital level (200,000 lines, 50,000 set-ups) converted
// and shown in the dini window, and the conversion alone without the window.
#include "bench/bench_support.h"
#include "levelling/dini.h"
#include "levelling/dini_calc.h"

#include "platform/line_view.h"

#include <QApplication>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <memory>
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

// The whole command as the user meets it, from the click to the three boxes filled, drawn and
// scrolled to their last lines: reading and decoding the file, converting, showing.
void BM_OpenConvertShow(benchmark::State &state) {
    static const QString path = [] {
        std::string text;
        for (const std::string &line : RawLines())
            text += line + "\r\n";
        return bench::WriteFixture(QStringLiteral("day.dat"), text);
    }();
    state.counters["file_MB"] = static_cast<double>(QFileInfo(path).size()) / 1e6;
    dini window;
    bench::ShowSettled(window, 1180, 660);
    auto *button = bench::Child<QPushButton>(window, QStringLiteral("Command1"));
    std::vector<platform::LineView *> boxes;
    for (const char *name : {"txtshow", "Txtrec", "txt"})
        boxes.push_back(bench::Child<platform::LineView>(window, QString::fromLatin1(name)));
    for (auto _ : state) {
        bench::ClickAnsweringFile(*button, path);
        for (platform::LineView *box : boxes)
            box->scrollToBottom();
        QApplication::processEvents();
    }
    state.counters["raw_lines"] = boxes[0]->LineCount();
    state.counters["table_lines"] = boxes[1]->LineCount();
    if (boxes[0]->LineCount() < kLines)
        state.SkipWithError("raw records not all shown");
}
BENCHMARK(BM_OpenConvertShow)->Unit(benchmark::kMillisecond);

// Only the showing of a finished conversion: the three texts into the window's line views, and
// into the text boxes the window had before, for comparison; drawn and scrolled to the end.
struct ConvertedTexts {
    QString show, table, adjustment;
};

const ConvertedTexts &Converted() {
    static const ConvertedTexts texts = [] {
        dini_calc::SetupItems items;
        dini_calc::Conversion conversion(items);
        for (const std::string &line : RawLines())
            conversion.AddLine(line);
        return ConvertedTexts{QString::fromStdString(conversion.Show()),
                              QString::fromStdString(conversion.Table()),
                              QString::fromStdString(conversion.Adjustment())};
    }();
    return texts;
}

template <typename Box, typename Fill> void ShowThree(benchmark::State &state, Fill fill) {
    const ConvertedTexts &texts = Converted();
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::unique_ptr<Box>> boxes;
        for (int i = 0; i < 3; ++i) {
            boxes.push_back(std::make_unique<Box>());
            bench::ShowSettled(*boxes.back(), 400, 600);
        }
        state.ResumeTiming();
        fill(*boxes[0], texts.show);
        fill(*boxes[1], texts.table);
        fill(*boxes[2], texts.adjustment);
        for (const auto &box : boxes)
            box->verticalScrollBar()->setValue(box->verticalScrollBar()->maximum());
        QApplication::processEvents();
        state.PauseTiming();
        boxes.clear();
        state.ResumeTiming();
    }
}

void BM_ShowOnly(benchmark::State &state) {
    ShowThree<platform::LineView>(
        state, [](platform::LineView &box, const QString &text) { box.SetText(text); });
}
BENCHMARK(BM_ShowOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ShowOnlyTextBoxes(benchmark::State &state) {
    ShowThree<QPlainTextEdit>(state, [](QPlainTextEdit &box, const QString &text) {
        box.setLineWrapMode(QPlainTextEdit::NoWrap);
        box.setPlainText(text);
    });
}
BENCHMARK(BM_ShowOnlyTextBoxes)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
