// bench_print_report: a report of 100,000 lines or a table of 100,000 rows laid out and
// written as a PDF (in memory, so the disk does not count).
#include "bench/bench_support.h"
#include "platform/print_report.h"

#include <QBuffer>
#include <QPdfWriter>

namespace {

// One heading is shared by every paint, so the text and table benchmarks differ only in the report
// body.
const platform::ReportHeading kHeading{QStringLiteral("区间隧道"),
                                       QStringLiteral("2026年12月13日")};

// Each line has fixed-width fields: the index zero-filled to six digits and two values twelve wide
// with four decimals, so i = 8 gives 000008, 1001.0000 and -0.0056.
platform::PrintableReport TextReport(int lines) {
    platform::PrintableReport report;
    report.title = QStringLiteral("水准网平差");
    for (int i = 0; i < lines; ++i)
        report.textLines << QStringLiteral("点%1    %2    %3")
                                .arg(i, 6, 10, QLatin1Char('0'))
                                .arg(1000 + i * 0.125, 12, 'f', 4)
                                .arg(-i * 0.0007, 12, 'f', 4);
    return report;
}

// Each row has four cells to match the four header cells; i = 4 gives P4, 3500000.5000,
// 499999.0000 and 12.5040.
platform::PrintableReport TableReport(int rows) {
    platform::PrintableReport report;
    report.title = QStringLiteral("坐标换算");
    report.tableHeader = {QStringLiteral("点名"), QStringLiteral("X(m)"), QStringLiteral("Y(m)"),
                          QStringLiteral("H(m)")};
    for (int i = 0; i < rows; ++i)
        report.tableRows.push_back({QStringLiteral("P%1").arg(i),
                                    QString::number(3500000 + i * 0.125, 'f', 4),
                                    QString::number(500000 - i * 0.25, 'f', 4),
                                    QString::number(12.5 + i * 0.001, 'f', 4)});
    return report;
}

// Each iteration builds a fresh buffer and writer, so output never piles up between runs; the
// counters report only the last iteration.
void WriteInMemory(benchmark::State &state, const platform::PrintableReport &report) {
    int pages = 0;
    qint64 bytes = 0;
    for (auto _ : state) {
        QBuffer buffer;
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        pages = platform::PaintReport(report, kHeading, &writer);
        bytes = buffer.size();
        benchmark::DoNotOptimize(pages);
    }
    state.counters["pages"] = pages;
    // Dividing by 1e6 gives decimal megabytes, so 2,500,000 bytes shows as 2.5.
    state.counters["MB"] = double(bytes) / 1e6;
}

void BM_TextReportPdf(benchmark::State &state) {
    WriteInMemory(state, TextReport(int(state.range(0))));
}
BENCHMARK(BM_TextReportPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TableReportPdf(benchmark::State &state) {
    WriteInMemory(state, TableReport(int(state.range(0))));
}
BENCHMARK(BM_TableReportPdf)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

// The shared helper supplies the off-screen application the painting runs in.
int main(int argc, char **argv) { return bench::RunInOffscreenApp(argc, argv); }
