// bench_zbzh: a survey of 1,000,000 points read from a file, transformed and shown in the result
// box of the coordinate transformation window, as the user does it with one button.
#include "bench/bench_support.h"
#include "platform/line_view.h"
#include "tools/zbzh.h"
#include "tools/zbzh_calc.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace {

constexpr int kPoints = 1000000;

// Names as a detail survey numbers them, coordinates around the assumed origin of a site.
const QString &PointFile() {
    static const QString path = [] {
        std::string text;
        text.reserve(static_cast<std::size_t>(kPoints) * 32);
        for (int i = 1; i <= kPoints; ++i) {
            text += (i % 10 == 0 ? "K" : "") + std::to_string(i);
            text += ',' + std::to_string(200 + (i * 37) % 90000 / 100.0);
            text += ',' + std::to_string(-150 + (i * 53) % 70000 / 100.0);
            text += ',' + std::to_string(30 + (i % 997) / 1000.0) + "\r\n";
        }
        return bench::WriteFixture(QStringLiteral("points.txt"), text);
    }();
    return path;
}

// The whole command, from the click to the list filled, drawn and scrolled to its last line:
// dialog answer, reading, transforming, showing.
void BM_ReadTransformShow(benchmark::State &state) {
    const QString &file = PointFile();
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<zbzh>();
        bench::ShowSettled(*w, 720, 480);
        const char *const boxes[][2] = {
            {"Text1", "312.5"},     {"Text2", "-87.25"},    {"Text3", "383.2107"},
            {"Text4", "-16.5393"},  {"Text6", "3521118.4"}, {"Text7", "502876.9"},
            {"Text8", "3521218.4"}, {"Text9", "502876.9"},  {"Text5", "1.25"}};
        for (const auto &[name, text] : boxes)
            bench::SetBoxText(*w, QString::fromLatin1(name), QString::fromLatin1(text));
        QApplication::processEvents();
        auto *read = bench::Child<QPushButton>(*w, QStringLiteral("Command2"));
        auto *list = bench::Child<platform::LineView>(*w, QStringLiteral("Text10"));
        state.ResumeTiming();
        bench::ClickAnsweringFile(*read, file);
        list->scrollToBottom();
        QApplication::processEvents();
        state.PauseTiming();
        if (list->LineCount() < kPoints)
            state.SkipWithError("list incomplete");
        w.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ReadTransformShow)->Unit(benchmark::kMillisecond)->Iterations(3);

// The arithmetic and the list text alone, without the file or the box.
void BM_TransformOnly(benchmark::State &state) {
    const auto oriented = zbzh_calc::Orient({"312.5", "-87.25", "383.2107", "-16.5393", "3521118.4",
                                             "502876.9", "3521218.4", "502876.9", "1.25"});
    const auto &o = std::get<zbzh_calc::Orientation>(oriented);
    std::string line;
    for (auto _ : state) {
        zbzh_calc::PointList list(o);
        for (int i = 1; i <= kPoints; ++i) {
            line = std::to_string(i) + ",512.37,-33.08,31.5";
            list.AddLine(line);
        }
        benchmark::DoNotOptimize(list.Text().size());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_TransformOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

const QString &FinishedList() {
    static const QString list = [] {
        std::string text;
        for (int i = 1; i <= kPoints; ++i)
            text += std::to_string(i) + ",3521601.234,502845.678,31.750\r\n";
        return QString::fromStdString(text);
    }();
    return list;
}

// Only the filling of the result box (the line view) with a finished list of 1,000,000 lines,
// drawn and scrolled to its end.
void BM_ShowOnly(benchmark::State &state) {
    const QString &list = FinishedList();
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<platform::LineView>();
        bench::ShowSettled(*box, 700, 300);
        state.ResumeTiming();
        box->SetText(list);
        box->scrollToBottom();
        QApplication::processEvents();
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ShowOnly)->Unit(benchmark::kMillisecond)->Iterations(3);

// The same list in a text box, as the window showed it before, for comparison.
void BM_ShowOnlyTextBox(benchmark::State &state) {
    const QString &list = FinishedList();
    for (auto _ : state) {
        state.PauseTiming();
        auto box = std::make_unique<QPlainTextEdit>();
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        bench::ShowSettled(*box, 700, 300);
        state.ResumeTiming();
        box->setPlainText(list);
        QApplication::processEvents();
        state.PauseTiming();
        box.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ShowOnlyTextBox)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
