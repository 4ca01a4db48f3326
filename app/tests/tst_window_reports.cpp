// Window reports: "打印/PDF" clicked in windows of each kind (a report box, a result table, a
// report with a plot) writes a PDF that poppler reads back with every figure the window shows.
// With VANTREL_REPORT_SAMPLES set to a folder, the first page of each is also rendered there as
// a PNG (docs/report-samples holds the ones in the repository).
#include "levelling/dini.h"
#include "levelling/shui.h"
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/print_report.h"
#include "platform/tests/pdf_file.h"
#include "platform/tests/window_driver.h"
#include "route/qxshu.h"
#include "route/xlsj.h"
#include "route/yqx.h"
#include "route/zhqx.h"
#include "shaft/dgc.h"
#include "shaft/nxsj.h"
#include "shaft/sjg.h"
#include "tools/zbxt.h"
#include "tools/zbzh.h"
#include "tunnel/dgdx.h"
#include "tunnel/dgzt.h"
#include "tunnel/dm.h"
#include "tunnel/sddm.h"

#include <QDir>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace driver;

namespace {

// Blank-separated words of `text`, in order.
QStringList Words(const QString &text) {
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Whether `words` appear in `text` in this order (other words may come between them).
bool HoldsInOrder(const QString &text, const QStringList &words) {
    qsizetype from = 0;
    for (const QString &word : words) {
        from = text.indexOf(word, from);
        if (from < 0)
            return false;
        from += word.size();
    }
    return true;
}

void KeepSample(const QString &pdfPath, const QString &name) {
    const QString folder = qEnvironmentVariable("VANTREL_REPORT_SAMPLES");
    if (folder.isEmpty())
        return;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(pdf::RenderPage(pdfPath, 1, QDir(folder).filePath(name + QStringLiteral(".png")), 80));
}

// The "打印/PDF" button in sight: a window of several pages has one on each.
QPushButton *PrintButton(QWidget &window) {
    for (QPushButton *button : window.findChildren<QPushButton *>(QStringLiteral("printReport")))
        if (button->isVisibleTo(&window) && button->text() == QStringLiteral("打印/PDF"))
            return button;
    return nullptr;
}

using MakeWindow = std::function<std::unique_ptr<QWidget>()>;

template <typename Window> MakeWindow Make() {
    return [] { return std::make_unique<Window>(); };
}

} // namespace

Q_DECLARE_METATYPE(MakeWindow)

class WindowReportsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void init() { ForgetRecorded(); }

    void everyWindowPrints_data();
    void everyWindowPrints();
    void reportBoxWindow();
    void tableWindow();
    void plotReport();
    void cancelledWritesNothing();

private:
    // Clicks "打印/PDF" answering the heading dialog and the save dialog; the PDF's path.
    QString PrintToPdf(QWidget &window, const QString &name);
    QTemporaryDir dir_;
};

void WindowReportsTest::initTestCase() {
    StartHeadless();
    QVERIFY(dir_.isValid());
    for (const char *tool : {"pdfinfo", "pdftotext", "pdfimages", "pdftoppm"})
        QVERIFY2(!QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty(),
                 "poppler-utils is needed to read the PDF files back");
}

QString WindowReportsTest::PrintToPdf(QWidget &window, const QString &name) {
    const QString path = dir_.filePath(name);
    platform::QueueReportAnswer(QStringLiteral("地铁3号线"), QStringLiteral("2026年12月13日"),
                                false);
    platform::QueueFileAnswer(path);
    QPushButton *button = PrintButton(window);
    if (button == nullptr)
        return QStringLiteral("<no 打印/PDF button in sight>");
    QTest::mouseClick(button, Qt::LeftButton);
    return path;
}

void WindowReportsTest::everyWindowPrints_data() {
    QTest::addColumn<MakeWindow>("make");
    QTest::newRow("shui") << Make<shui>();
    QTest::newRow("dini") << Make<dini>();
    QTest::newRow("dgzt") << Make<dgzt>();
    QTest::newRow("dm") << Make<dm>();
    QTest::newRow("sddm") << Make<sddm>();
    QTest::newRow("dgdx") << Make<dgdx>();
    QTest::newRow("yqx") << Make<yqx>();
    QTest::newRow("zhqx") << Make<zhqx>();
    QTest::newRow("qxshu") << Make<qxshu>();
    QTest::newRow("xlsj") << Make<xlsj>();
    QTest::newRow("dgc") << Make<dgc>();
    QTest::newRow("nxsj") << Make<nxsj>();
    QTest::newRow("sjg") << Make<sjg>();
    QTest::newRow("zbzh") << Make<zbzh>();
    QTest::newRow("zbxt") << Make<zbxt>();
}

// Each window with a report or a result table has the command, next to its others, and it
// writes a one-page PDF headed by the window's title even before anything is computed.
void WindowReportsTest::everyWindowPrints() {
    QFETCH(MakeWindow, make);
    const std::unique_ptr<QWidget> window = make();
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    const QPushButton *button = PrintButton(*window);
    QVERIFY(button != nullptr);
    QVERIFY(button->parentWidget()->layout() != nullptr);
    const QString path = PrintToPdf(*window, QTest::currentDataTag() + QStringLiteral(".pdf"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QVERIFY2(pdf::PageCount(path) >= 1, qPrintable(path));
    QVERIFY(pdf::Text(path, 1).contains(window->windowTitle()));
    if (const QString shots = qEnvironmentVariable("VANTREL_WINDOW_SHOTS"); !shots.isEmpty()) {
        window->grab().save(QDir(shots).filePath(QTest::currentDataTag() + QStringLiteral(".png")));
        pdf::RenderPage(path, 1,
                        QDir(shots).filePath(QTest::currentDataTag() + QStringLiteral("-pdf.png")),
                        60);
    }
}

// dgzt: the inputs as typed and every figure of the result box, in the box's order.
void WindowReportsTest::reportBoxWindow() {
    dgzt w;
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    const QString box = TextArea(w, QStringLiteral("Text1"))->toPlainText();
    QVERIFY(!box.isEmpty());
    const QString path = PrintToPdf(w, QStringLiteral("dgzt.pdf"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(pdf::PageCount(path), 1);
    const QString text = pdf::Text(path);
    QVERIFY(text.contains(QStringLiteral("盾构机姿态测量")));
    QVERIFY(text.contains(QStringLiteral("项目：地铁3号线")));
    // The inputs, each with its label.
    QVERIFY2(text.contains(QRegularExpression(QStringLiteral("参考点1\\s*X\\s+336.775"))),
             qPrintable(text));
    QVERIFY(text.contains(
        QRegularExpression(QStringLiteral("参考点3\\s*到盾首\\(尾\\)\\s*距离\\s+4.7293"))));
    QVERIFY(
        text.contains(QRegularExpression(QStringLiteral("盾首\\(尾\\)到参考面的垂距\\s+3.941"))));
    const QString results = text.mid(text.indexOf(QStringLiteral("计算成果")));
    QVERIFY2(HoldsInOrder(results, Words(box)), qPrintable(results));
    KeepSample(path, QStringLiteral("report-box-dgzt"));
}

// zhqx: the stake table over several pages, its headings on each, every row whole and once.
void WindowReportsTest::tableWindow() {
    zhqx w;
    const QStringList inputs = {"1000", "5000", "3000", "2000", "45", "10.3000",
                                "60",   "1",    "5",    "2",    ""};
    for (int i = 0; i < inputs.size(); ++i)
        TypeKeys(w, QStringLiteral("Text%1").arg(i + 1), inputs[i]);
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    const auto *grid = Find<platform::Grid>(w, QStringLiteral("MSFlexGrid1"));
    QVERIFY(grid->Rows() > 100);
    const QString path = PrintToPdf(w, QStringLiteral("zhqx.pdf"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    const int pages = pdf::PageCount(path);
    QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
    const QString first = pdf::Text(path, 1);
    QVERIFY2(first.contains(QRegularExpression(QStringLiteral("偏角\\s+10.3000"))),
             qPrintable(first));
    QVERIFY(first.contains(QRegularExpression(QStringLiteral("转向\\(左-1,右\\+1\\)\\s+1"))));
    QVERIFY(first.contains(QRegularExpression(QStringLiteral("边桩偏距\\s+5"))));
    std::vector<QStringList> printed;
    // The plan of the curve follows the table.
    const QString last = pdf::Text(path, pages);
    QVERIFY2(last.contains(QStringLiteral("附图")) &&
                 last.contains(QStringLiteral("综合曲线平面图")),
             qPrintable(last));
    for (int page = 1; page <= pages; ++page) {
        const QStringList lines = pdf::Text(path, page).split(u'\n');
        const qsizetype heading = lines.indexOf(QRegularExpression(QStringLiteral(
            "^\\s*里程\\s+中桩X\\s+中桩Y\\s+左边桩X\\s+左边桩Y\\s+右边桩X\\s+右边桩Y\\s*$")));
        if (heading < 0 && page == pages)
            continue; // the plot's page
        QVERIFY2(heading >= 0, qPrintable(lines.join(u'\n')));
        for (qsizetype i = heading + 1; i < lines.size(); ++i) {
            const QStringList cells = Words(lines[i]);
            if (cells.size() == 7)
                printed.push_back(cells);
        }
    }
    // The grid's rows below its headings, but for the empty row the table ends with; its
    // figures as the page shows them, without the blank some carry in front.
    std::vector<QStringList> shown;
    for (int row = 1; row < grid->Rows(); ++row)
        if (const QStringList cells = Words(RowTexts(*grid, row, 0, 6).join(u' '));
            !cells.isEmpty())
            shown.push_back(cells);
    QVERIFY(shown.size() > 100);
    for (std::size_t i = 0; i < std::min(printed.size(), shown.size()); ++i)
        QCOMPARE(printed[i], shown[i]);
    QCOMPARE(printed.size(), shown.size());
    KeepSample(path, QStringLiteral("table-zhqx"));
}

// A report with a plot: the drawing lands in the PDF as vector paths and text, no image.
void WindowReportsTest::plotReport() {
    platform::PrintableReport report;
    report.title = QStringLiteral("洞门圆拟合");
    report.inputs = {{QStringLiteral("设计半径"), QStringLiteral("3.000")}};
    report.tableHeader = {QStringLiteral("点号"), QStringLiteral("径向偏差(mm)")};
    const double residuals[] = {4.0, -3.0, 6.5, -1.5, 2.0, -5.0};
    for (int i = 0; i < 6; ++i)
        report.tableRows.push_back(
            {QStringLiteral("%1").arg(i + 1), QString::number(residuals[i], 'f', 1)});
    report.plots.push_back(
        {QStringLiteral("图1 实测点与拟合圆（偏差放大100倍）"), [&](QPainter &p, const QRectF &r) {
             const double radius = std::min(r.width(), r.height()) * 0.35;
             p.setRenderHint(QPainter::Antialiasing);
             p.setPen(QPen(Qt::black, 0));
             p.drawEllipse(r.center(), radius, radius);
             for (int i = 0; i < 6; ++i) {
                 const double a = i * M_PI / 3;
                 const double out = radius * (1 + residuals[i] * 100 / 3000.0);
                 const QPointF on = r.center() + QPointF(std::cos(a), -std::sin(a)) * radius;
                 const QPointF at = r.center() + QPointF(std::cos(a), -std::sin(a)) * out;
                 p.setPen(QPen(Qt::red, 0));
                 p.drawLine(on, at);
                 p.drawEllipse(at, radius / 40, radius / 40);
                 p.setPen(Qt::black);
                 p.drawText(at + QPointF(radius / 30, 0), QString::number(i + 1));
             }
         }});
    const QString path = dir_.filePath(QStringLiteral("plot.pdf"));
    QVERIFY(platform::WritePdf(report, {QStringLiteral("车站"), QStringLiteral("今天")}, path));
    QCOMPARE(pdf::PageCount(path), 1);
    QCOMPARE(pdf::ImageCount(path), 0);
    const QString text = pdf::Text(path);
    QVERIFY(text.contains(QStringLiteral("图1 实测点与拟合圆（偏差放大100倍）")));
    QVERIFY(text.contains(QRegularExpression(QStringLiteral("3\\s+6.5"))));
    KeepSample(path, QStringLiteral("plot"));
}

// The heading dialog or the save dialog cancelled: no file, no message.
void WindowReportsTest::cancelledWritesNothing() {
    dgzt w;
    ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    const QStringList written = FilesWrittenToCurrentFolder([&] {
        ClickButton(w, QStringLiteral("printReport"), QStringLiteral("打印/PDF"));
        platform::QueueReportAnswer(QStringLiteral("p"), QStringLiteral("d"), false);
        platform::QueueFileAnswer(QString());
        ClickButton(w, QStringLiteral("printReport"), QStringLiteral("打印/PDF"));
    });
    QCOMPARE(written, QStringList());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

QTEST_MAIN(WindowReportsTest)
#include "tst_window_reports.moc"
