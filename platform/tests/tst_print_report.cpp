// tst_print_report: reports laid out on PDF pages and read back with poppler's tools: every page
// carries the title, heading and page number, rows are never split, a table's headings repeat,
// plots stay vector, and the 打印/PDF command answers through the headless seam.
#include "platform/automation.h"
#include "platform/print_report.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/pdf_file.h"
#include "platform/tests/window_driver.h"

#include <QDir>
#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

const platform::ReportHeading kHeading{QStringLiteral("地铁3号线盾构区间"),
                                       QStringLiteral("2026年12月13日")};

// Report lines as a report box holds them: Chinese labels and figures lined up by blanks.
QStringList TextLines(int count) {
    QStringList lines;
    for (int i = 1; i <= count; ++i)
        lines << QStringLiteral("点%1    %2    %3")
                     .arg(i, 4, 10, QLatin1Char('0'))
                     .arg(1000 + i * 0.125, 10, 'f', 4)
                     .arg(-i * 0.0007, 9, 'f', 4);
    return lines;
}

platform::PrintableReport TableReport(int rows, int columns = 4) {
    platform::PrintableReport report;
    report.title = QStringLiteral("坐标换算");
    for (int c = 0; c < columns; ++c)
        report.tableHeader << (c == 0 ? QStringLiteral("点名") : QStringLiteral("列%1").arg(c));
    for (int r = 1; r <= rows; ++r) {
        QStringList row{QStringLiteral("P%1").arg(r)};
        for (int c = 1; c < columns; ++c)
            row << QString::number(r * 100.0 + c + (r % 7) * 1000.0 + 0.0625 * c, 'f', 4);
        report.tableRows.push_back(row);
    }
    return report;
}

// The lines of `text` that hold something, blanks at their ends removed.
QStringList Lines(const QString &text) {
    QStringList lines;
    for (const QString &line : text.split(u'\n'))
        if (!line.trimmed().isEmpty())
            lines << line;
    return lines;
}

} // namespace

class PrintReportTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { driver::ForgetRecorded(); }

    void textReportPages();
    void tableHeadingsRepeat();
    void numberColumnsFlushRight();
    void plotStaysVector();
    void orientation_data();
    void orientation();
    void longLineBroken();
    void lineLongerThanAPage();
    void commandSavesPdf();
    void commandPrints();
    void commandCancelled();

private:
    QString Path(const QString &name) const { return dir_.filePath(name); }
    QTemporaryDir dir_;
};

void PrintReportTest::initTestCase() {
    driver::StartHeadless();
    QVERIFY(dir_.isValid());
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils is needed to read the PDF files back");
}

// Each page: title, project, date and "第 n 页  共 N 页"; every line once, whole, in order.
void PrintReportTest::textReportPages() {
    platform::PrintableReport report;
    report.title = QStringLiteral("水准网平差");
    report.inputs = {{QStringLiteral("已知点数"), QStringLiteral("2")},
                     {QStringLiteral("每公里高差中误差"), QStringLiteral("±2.0 mm")}};
    report.textLines = TextLines(300);
    const QString path = Path(QStringLiteral("text.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    QCOMPARE(ReadBytes(path).left(5), QByteArray("%PDF-"));
    const int pages = pdf::PageCount(path);
    QVERIFY2(pages >= 4, qPrintable(QString::number(pages)));
    QStringList seen;
    for (int page = 1; page <= pages; ++page) {
        const QString text = pdf::Text(path, page);
        QVERIFY2(text.contains(report.title), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("项目：") + kHeading.project));
        QVERIFY(text.contains(QStringLiteral("日期：") + kHeading.date));
        // pdftotext drops the blanks between Chinese characters and figures.
        const QRegularExpression number(
            QStringLiteral("第\\s*%1\\s*页\\s*共\\s*%2\\s*页").arg(page).arg(pages));
        QVERIFY2(text.contains(number), qPrintable(text));
        for (const QString &line : Lines(text))
            if (line.trimmed().startsWith(u'点'))
                seen << line.trimmed();
    }
    QStringList expected;
    for (const QString &line : report.textLines)
        expected << line.simplified();
    for (QString &line : seen)
        line = line.simplified();
    QCOMPARE(seen, expected);
    const QString first = pdf::Text(path, 1);
    QVERIFY(first.contains(QStringLiteral("输入数据")));
    QVERIFY(first.contains(QStringLiteral("±2.0 mm")));
    QVERIFY(first.contains(QStringLiteral("计算成果")));
}

// The column headings head every page of the table, and every row is on exactly one page.
void PrintReportTest::tableHeadingsRepeat() {
    const platform::PrintableReport report = TableReport(250);
    const QString path = Path(QStringLiteral("table.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    const int pages = pdf::PageCount(path);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    int rows = 0;
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = Lines(pdf::Text(path, page));
        const qsizetype heading = lines.indexOf(
            QRegularExpression(QStringLiteral("^\\s*点名\\s+列1\\s+列2\\s+列3\\s*$")));
        QVERIFY2(heading >= 0, qPrintable(lines.join(u'\n')));
        for (qsizetype i = heading + 1; i < lines.size(); ++i) {
            const QStringList cells = lines[i].simplified().split(u' ');
            if (!cells[0].startsWith(u'P'))
                continue;
            QCOMPARE(cells, report.tableRows[std::size_t(rows)]);
            ++rows;
        }
    }
    QCOMPARE(rows, 250);
}

// Figures of a column end in one place, so their decimal points line up; names start in one.
void PrintReportTest::numberColumnsFlushRight() {
    platform::PrintableReport report;
    report.title = QStringLiteral("对齐");
    report.tableHeader = {QStringLiteral("点名"), QStringLiteral("X(m)")};
    report.tableRows = {{QStringLiteral("A"), QStringLiteral("1.5000")},
                        {QStringLiteral("BM12"), QStringLiteral("123456.2500")},
                        {QStringLiteral("转点"), QStringLiteral("-22.0000")}};
    const QString path = Path(QStringLiteral("align.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    const QStringList lines = Lines(pdf::Text(path, 1));
    QList<qsizetype> ends, starts;
    for (const QStringList &row : report.tableRows) {
        const auto line = std::find_if(lines.begin(), lines.end(),
                                       [&](const QString &l) { return l.contains(row[1]); });
        QVERIFY2(line != lines.end(), qPrintable(row[1]));
        ends << line->indexOf(row[1]) + row[1].size();
        starts << line->indexOf(row[0]);
    }
    QCOMPARE(ends[1], ends[0]);
    QCOMPARE(ends[2], ends[0]);
    QCOMPARE(starts[1], starts[0]);
    QCOMPARE(starts[2], starts[0]);
}

// A plot is drawn on the PDF's own painter into a rectangle inside the page: lines and text,
// no raster image.
void PrintReportTest::plotStaysVector() {
    platform::PrintableReport report;
    report.title = QStringLiteral("水准网图");
    report.textLines = TextLines(5);
    QRectF given;
    QSizeF page;
    report.plots.push_back({QStringLiteral("图1 水准网略图"), [&](QPainter &p, const QRectF &r) {
                                given = r;
                                page = QSizeF(p.device()->width(), p.device()->height());
                                p.drawRect(r.adjusted(10, 10, -10, -10));
                                p.drawEllipse(r.center(), r.width() / 10, r.width() / 10);
                                p.drawText(r.center(), QStringLiteral("BM07"));
                            }});
    const QString path = Path(QStringLiteral("plot.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    QVERIFY(given.width() > page.width() * 0.9);
    QVERIFY(given.height() > page.height() * 0.3);
    QVERIFY(given.bottom() <= page.height());
    QVERIFY(given.top() >= 0);
    const QString text = pdf::Text(path);
    QVERIFY(text.contains(QStringLiteral("图1 水准网略图")));
    QVERIFY(text.contains(QStringLiteral("BM07")));
    QCOMPARE(pdf::ImageCount(path), 0);
    QCOMPARE(pdf::PageCount(path), 1);
}

void PrintReportTest::orientation_data() {
    QTest::addColumn<int>("columns");
    QTest::addColumn<QString>("size");
    QTest::newRow("narrow table: portrait") << 4 << QStringLiteral("595 x 842 pts (A4)");
    QTest::newRow("wide table: landscape") << 14 << QStringLiteral("842 x 595 pts (A4)");
}

// A table too wide for a readable portrait page turns the page; all its figures are printed.
void PrintReportTest::orientation() {
    QFETCH(int, columns);
    QFETCH(QString, size);
    const platform::PrintableReport report = TableReport(3, columns);
    const QString path = Path(QStringLiteral("orientation.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    QCOMPARE(pdf::Info(path, QStringLiteral("Page size")), size);
    const QString text = pdf::Text(path);
    for (const QStringList &row : report.tableRows)
        for (const QString &cell : row)
            QVERIFY2(text.contains(cell), qPrintable(cell));
}

// A line wider than even a landscape page at the least size goes on in the next line, whole.
void PrintReportTest::longLineBroken() {
    platform::PrintableReport report;
    report.title = QStringLiteral("长行");
    QString longLine;
    for (int i = 0; i < 60; ++i)
        longLine += QStringLiteral("%1,").arg(1000000 + i);
    report.textLines = {QStringLiteral("前"), longLine, QStringLiteral("后")};
    const QString path = Path(QStringLiteral("long.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    const QStringList lines = Lines(pdf::Text(path, 1));
    const qsizetype before = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*前\\s*$")));
    const qsizetype after = lines.indexOf(QRegularExpression(QStringLiteral("^\\s*后\\s*$")));
    QVERIFY(before >= 0 && after > before + 1);
    QString joined;
    for (qsizetype i = before + 1; i < after; ++i)
        joined += lines[i].trimmed();
    QCOMPARE(joined, longLine);
}

// A line that would not fit on one page even broken goes on over the next pages, every piece
// once, and nothing is set below a page's last line.
void PrintReportTest::lineLongerThanAPage() {
    platform::PrintableReport report;
    report.title = QStringLiteral("超长行");
    QString giant;
    for (int i = 0; i < 3000; ++i)
        giant += QStringLiteral("点%1;").arg(100000 + i);
    report.textLines = {QStringLiteral("前"), giant, QStringLiteral("后")};
    const QString path = Path(QStringLiteral("giant.pdf"));
    QVERIFY(platform::WritePdf(report, kHeading, path));
    const int pages = pdf::PageCount(path);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    QString joined;
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = Lines(pdf::Text(path, page));
        // Title, project and date above, the page number below: the text between them.
        QVERIFY2(lines.size() >= 4 && lines.last().contains(u'页'), qPrintable(lines.join(u'\n')));
        for (qsizetype i = 2; i + 1 < lines.size(); ++i)
            joined += lines[i].trimmed();
    }
    QCOMPARE(joined, QStringLiteral("计算成果前") + giant + QStringLiteral("后"));
}

// The dialog's answer: the PDF is saved where the save dialog says, with the typed heading,
// which the next report offers again.
void PrintReportTest::commandSavesPdf() {
    platform::PrintableReport report = TableReport(2);
    const QString path = Path(QStringLiteral("command.pdf"));
    platform::QueueReportAnswer(QStringLiteral("车站基坑"), QStringLiteral("2026-12-01"), false);
    platform::QueueFileAnswer(path);
    QVERIFY(platform::PrintOrSaveReport(nullptr, report));
    const QString text = pdf::Text(path);
    QVERIFY(text.contains(QStringLiteral("项目：车站基坑")));
    QVERIFY(text.contains(QStringLiteral("日期：2026-12-01")));
    const platform::ReportHeading saved = platform::SavedReportHeading();
    QCOMPARE(saved.project, QStringLiteral("车站基坑"));
    QCOMPARE(saved.date, QStringLiteral("2026-12-01"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(platform::TakePrintedReports(), QStringList());
}

void PrintReportTest::commandPrints() {
    platform::PrintableReport report = TableReport(2);
    platform::QueueReportAnswer(QStringLiteral("区间"), QStringLiteral("今天"), true);
    QVERIFY(platform::PrintOrSaveReport(nullptr, report));
    QCOMPARE(platform::TakePrintedReports(), QStringList{report.title});
}

// No answer (the dialog cancelled) or a cancelled save dialog: nothing is written or printed.
void PrintReportTest::commandCancelled() {
    platform::PrintableReport report = TableReport(2);
    QVERIFY(!platform::PrintOrSaveReport(nullptr, report));
    platform::QueueReportAnswer(QStringLiteral("区间"), QStringLiteral("今天"), false);
    platform::QueueFileAnswer(QString());
    QVERIFY(!platform::PrintOrSaveReport(nullptr, report));
    QCOMPARE(platform::TakePrintedReports(), QStringList());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

QTEST_MAIN(PrintReportTest)
#include "tst_print_report.moc"
