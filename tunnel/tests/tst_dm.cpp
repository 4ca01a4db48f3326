// dm window: the two surveyed portal files read into the grid and fitted, shorter and longer
// files, blank lines, degenerate points, and the worksheet read back from the written .xlsx.
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/plot_view.h"
#include "platform/tests/pdf_file.h"
#include "platform/tests/window_driver.h"
#include "platform/tests/xlsx_cells.h"
#include "tunnel/dm.h"

#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

class TestDm : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { StartHeadless(); }
    void cleanup() { ForgetRecorded(); }

    void opensWithAnEmptyTable();
    void portalFiles_data();
    void portalFiles();
    void shorterFileKeepsTheLaterPointsAndSaysSo();
    void brokenFilesAreToldAndNothingOverruns_data();
    void brokenFilesAreToldAndNothingOverruns();
    void computeBeforeReadingKeepsTheBoxes();
    void worksheetAfterSixRecords();
    void worksheetAfterThreeRecords();
    void worksheetThatCannotBeWritten();
    void worksheetMeanBeyondTheDoubleRange();
    void readOnlyWorkbookRefused();
    void ringPlotInTheWindowAndItsReport();

private:
    static platform::Grid *Grid(QWidget &w) {
        return Find<platform::Grid>(w, QStringLiteral("Grid1"));
    }
    // Text1(0), Text2(0), Text3(0), Text4(0), then the same for (1).
    static QStringList Results(QWidget &w) {
        QStringList texts;
        for (int ring = 0; ring < 2; ++ring)
            for (int box = 1; box <= 4; ++box)
                texts << Box(w, QStringLiteral("Text%1_%2").arg(box).arg(ring))->text();
        return texts;
    }
    static void Read(QWidget &w, const QString &file) {
        ClickAnsweringFile(w, QStringLiteral("Command1"), QStringLiteral("读取数据"),
                           QFINDTESTDATA(QStringLiteral("data/") + file));
    }
    static void Compute(QWidget &w) {
        ClickButton(w, QStringLiteral("Command3"), QStringLiteral("计算洞门中心坐标"));
    }
    static QStringList Row(platform::Grid *grid, int row) {
        return RowTexts(*grid, row, 0, grid->Cols() - 1);
    }
};

namespace {
const QStringList kHeader = {"点号", "X", "Y", "Z"};

// The workbook stores a number in 17 significant digits (8.45 as 8.449999999999999, the same
// double); a spreadsheet shows it in 15, and so do the comparisons here.
XlsxCells NumbersAsValues(XlsxCells cells) {
    for (auto &[at, cell] : cells)
        if (cell.number)
            cell.text = QString::number(cell.text.toDouble(), 'g', 15);
    return cells;
}
} // namespace

void TestDm::opensWithAnEmptyTable() {
    dm w;
    QCOMPARE(w.windowTitle(), QStringLiteral("盾构洞门中心计算"));
    platform::Grid *grid = Grid(w);
    QCOMPARE(grid->Rows(), 8);
    QCOMPARE(grid->Cols(), 4);
    QCOMPARE(grid->FixedRows(), 1);
    QCOMPARE(grid->FixedCols(), 0);
    QCOMPARE(Row(grid, 0), kHeader);
    QCOMPARE(Results(w), QStringList(8, QString()));
}

void TestDm::portalFiles_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("row6");
    QTest::addColumn<QStringList>("results");
    QTest::newRow("ring of 3.1 about (1000, 2000, 10)")
        << "portal_1.txt" << QStringList{"6", "999.784", "2001.536", "12.684"}
        << QStringList{"1000.000", "2000.000", "10.000", "3.100",
                       "1000.000", "2000.001", "10.000", "3.100"};
    // Leaning the other way, the fault the direct circumcentre mends: centimetres off before.
    QTest::newRow("same ring leaning the other way")
        << "portal_2.txt" << QStringList{"6", "999.678", "2001.517", "12.684"}
        << QStringList{"1000.000", "2000.000", "10.000", "3.100",
                       "1000.000", "2000.000", "10.000", "3.100"};
    // Blank lines between records and at the end, and one record split over two lines.
    QTest::newRow("blank lines and a split record")
        << "portal_blank_lines.txt" << QStringList{"6", "999.678", "2001.517", "12.684"}
        << QStringList{"1000.000", "2000.000", "10.000", "3.100",
                       "1000.000", "2000.000", "10.000", "3.100"};
    // A point without a name is still a record, not a blank line.
    QTest::newRow("a record with an empty label")
        << "portal_empty_label.txt" << QStringList{"6", "999.678", "2001.517", "12.684"}
        << QStringList{"1000.000", "2000.000", "10.000", "3.100",
                       "1000.000", "2000.000", "10.000", "3.100"};
}

void TestDm::portalFiles() {
    QFETCH(QString, file);
    QFETCH(QStringList, row6);
    QFETCH(QStringList, results);
    dm w;
    Read(w, file);
    QCOMPARE(platform::TakeMessages(), QStringList());
    platform::Grid *grid = Grid(w);
    QCOMPARE(grid->Rows(), 7);
    QCOMPARE(Row(grid, 0), kHeader);
    QCOMPARE(Row(grid, 6), row6);
    Compute(w);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Results(w), results);
}

void TestDm::shorterFileKeepsTheLaterPointsAndSaysSo() {
    dm w;
    Read(w, QStringLiteral("portal_1.txt"));
    Read(w, QStringLiteral("portal_three.txt"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{"文件中只有3个点，少于6个：第4～6点仍是先前读入的数值（从未读入时为0），"
                         "计算会混用不同文件的点，请检查数据文件。"});
    platform::Grid *grid = Grid(w);
    QCOMPARE(grid->Rows(), 4);
    QCOMPARE(Row(grid, 3), (QStringList{"3", "1102.000", "2100.000", "12.000"}));
    Compute(w);
    // Points 1 to 3 of the short file with 4 to 6 of the first: the circles through
    // (1100, 2100, 10), (1102, 2100, 12), (999.515, 2002.872, 11.060) and through
    // (1101, 2101, 11), (999.503, 2002.639, 8.450), (999.784, 2001.536, 12.684), solved
    // in exact fractions outside the program.
    QCOMPARE(Results(w), (QStringList{"1066.667", "2034.322", "45.333", "81.689", "1051.724",
                                      "2050.044", "19.604", "71.405"}));
}

void TestDm::brokenFilesAreToldAndNothingOverruns_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("rows");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("seven records")
        << "portal_seven.txt" << 7
        << QStringList{"文件中的点多于6个，只读入了前6个点，请检查数据文件。"};
    QTest::newRow("last record cut short")
        << "portal_cut.txt" << 6
        << QStringList{"文件最后一个点的记录不完整（每点应有点号、X、Y、Z四项），该点未读入。\n"
                       "文件中只有5个点，少于6个：第6点仍是先前读入的数值（从未读入时为0），"
                       "计算会混用不同文件的点，请检查数据文件。"};
    // A label longer than any survey name (a 10 MB one froze the grid for seconds) stops the
    // reading there, told by line with 40 characters of it quoted.
    QTest::newRow("over-long label")
        << "portal_long_label.txt" << 3
        << QStringList{QStringLiteral("数据文件第 3 行的点号过长（超过 256 个字符）：“") +
                       QString(40, QChar(0xFF2C)) + QStringLiteral("…”，该点及其后的点未读入。")};
}

void TestDm::brokenFilesAreToldAndNothingOverruns() {
    QFETCH(QString, file);
    QFETCH(int, rows);
    QFETCH(QStringList, messages);
    dm w;
    Read(w, QStringLiteral("portal_2.txt"));
    Read(w, file);
    QCOMPARE(platform::TakeMessages(), messages);
    QCOMPARE(Grid(w)->Rows(), rows);
    // Every file here holds the points of portal_2 (the cut one minus its last point, which the
    // table still holds from portal_2), so the fits stay those of portal_2.
    Compute(w);
    QCOMPARE(Results(w), (QStringList{"1000.000", "2000.000", "10.000", "3.100", "1000.000",
                                      "2000.000", "10.000", "3.100"}));
}

void TestDm::computeBeforeReadingKeepsTheBoxes() {
    dm w;
    Box(w, QStringLiteral("Text4_1"))->setText(QStringLiteral("手填"));
    Compute(w);
    QCOMPARE(platform::TakeMessages(),
             QStringList{"点1、3、5共线或重合，无法计算洞门中心，请检查数据。"});
    QStringList expected(8, QString());
    expected[7] = QStringLiteral("手填");
    QCOMPARE(Results(w), expected);
}

void TestDm::worksheetAfterSixRecords() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("洞门中心计算成果.xlsx"));
    dm w;
    Read(w, QStringLiteral("portal_1.txt"));
    Compute(w);
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL"), path);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList{path});

    bool ok = false;
    const XlsxCells cells = NumbersAsValues(ReadXlsxCells(path, &ok));
    QVERIFY(ok);
    const auto text = [](const char *t) { return XlsxCell{QString::fromUtf8(t), false}; };
    const auto number = [](const char *t) { return XlsxCell{QString::fromLatin1(t), true}; };
    const XlsxCells expected = {
        {{1, 2}, text("洞门中心计算成果")},
        {{2, 1}, text("原始数据：")},
        {{3, 1}, text("点号")},
        {{3, 2}, text("X")},
        {{3, 3}, text("Y")},
        {{3, 4}, text("Z")},
        {{4, 1}, number("1")},
        {{4, 2}, number("1000.485")},
        {{4, 3}, number("1997.128")},
        {{4, 4}, number("8.94")},
        {{5, 1}, number("2")},
        {{5, 2}, number("1000.127")},
        {{5, 3}, number("1998.946")},
        {{5, 4}, number("7.088")},
        {{6, 1}, number("3")},
        {{6, 2}, number("999.678")},
        {{6, 3}, number("2001.517")},
        {{6, 4}, number("7.316")},
        {{7, 1}, number("4")},
        {{7, 2}, number("999.503")},
        {{7, 3}, number("2002.639")},
        {{7, 4}, number("8.45")},
        {{8, 1}, number("5")},
        {{8, 2}, number("999.515")},
        {{8, 3}, number("2002.872")},
        {{8, 4}, number("11.06")},
        {{9, 1}, number("6")},
        {{9, 2}, number("999.784")},
        {{9, 3}, number("2001.536")},
        {{9, 4}, number("12.684")},
        {{10, 1}, text("135组合洞门中心坐标")},
        {{11, 2}, number("1000")},
        {{11, 3}, number("2000")},
        {{11, 4}, number("10")},
        {{12, 1}, text("圆半径：")},
        {{12, 2}, number("3.1")},
        {{13, 1}, text("246组合洞门中心坐标")},
        {{14, 2}, number("1000")},
        {{14, 3}, number("2000.001")},
        {{14, 4}, number("10")},
        {{15, 1}, text("圆半径：")},
        {{15, 2}, number("3.1")},
        {{16, 1}, text("中心坐标均值：")},
        {{16, 2}, number("1000")},
        {{16, 3}, number("2000.0005")},
        {{16, 4}, number("10")},
        {{17, 1}, text("半径均值：")},
        {{17, 2}, number("3.1")},
    };
    QCOMPARE(cells, expected);
}

void TestDm::worksheetAfterThreeRecords() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("三点.xlsx"));
    dm w;
    Read(w, QStringLiteral("portal_1.txt"));
    Read(w, QStringLiteral("portal_three.txt"));
    Compute(w);
    platform::TakeMessages();
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL"), path);
    bool ok = false;
    const XlsxCells cells = NumbersAsValues(ReadXlsxCells(path, &ok));
    QVERIFY(ok);
    // N = 4 grid rows: the data ends in row 6, the blocks follow at once.
    QCOMPARE(cells.at({6, 2}), (XlsxCell{"1102", true}));
    QVERIFY(!cells.count({7, 2}));
    QCOMPARE(cells.at({7, 1}), (XlsxCell{"135组合洞门中心坐标", false}));
    QCOMPARE(cells.at({8, 2}), (XlsxCell{"1066.667", true}));
    QCOMPARE(cells.at({13, 1}), (XlsxCell{"中心坐标均值：", false}));
    QCOMPARE(cells.at({13, 2}), (XlsxCell{"1059.1955", true}));
    QCOMPARE(cells.at({13, 3}), (XlsxCell{"2042.183", true}));
    QCOMPARE(cells.at({14, 1}), (XlsxCell{"半径均值：", false}));
    QCOMPARE(cells.at({14, 2}), (XlsxCell{"76.547", true}));
    QCOMPARE(cells.rbegin()->first, (std::pair<int, int>{14, 2}));
}

void TestDm::worksheetThatCannotBeWritten() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("没有的文件夹/成果.xlsx"));
    dm w;
    Read(w, QStringLiteral("portal_1.txt"));
    Compute(w);
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL"), path);
    QCOMPARE(platform::TakeMessages().size(), 1);
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QVERIFY(!QFile::exists(path));
    // Cancelling the dialog writes and opens nothing.
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL"), QString());
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
}

// Two finite fits whose mean overflows used to put "inf" into the worksheet's mean row: the
// worksheet is refused with the overflow message, and nothing is written or opened.
void TestDm::worksheetMeanBeyondTheDoubleRange() {
    dm w;
    Read(w, QStringLiteral("portal_1.txt"));
    Compute(w);
    TypeKeys(w, QStringLiteral("Text1_0"), QStringLiteral("1.7e308"));
    TypeKeys(w, QStringLiteral("Text1_1"), QStringLiteral("1.7e308"));
    // Refused before the file dialog: no name is asked for a worksheet that cannot be made.
    ClickButton(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("数据过大，无法计算，请检查输入")});
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
}

// A workbook save used to replace a read-only workbook (which a text save refused); it is
// refused with the reason, the file is kept and nothing opens.
void TestDm::readOnlyWorkbookRefused() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("洞门中心计算成果.xlsx"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("kept") == 4);
    file.close();
    QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup));
    dm w;
    Read(w, QStringLiteral("portal_1.txt"));
    Compute(w);
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL"), path);
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("无法写入工作簿（只读）：\n") + path});
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), QByteArray("kept"));
}

QTEST_MAIN(TestDm)
// The ring fitted to the six points is drawn after the centres are computed, and goes into the
// printed report as vector drawing with its texts.
void TestDm::ringPlotInTheWindowAndItsReport() {
    dm w;
    auto *plot = Find<platform::PlotView>(w, QStringLiteral("ringPlot"));
    Read(w, QStringLiteral("portal_1.txt"));
    QVERIFY(!plot->HasDrawing());
    Compute(w);
    QVERIFY(plot->HasDrawing());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("dm.pdf"));
    platform::QueueReportAnswer(QStringLiteral("车站"), QStringLiteral("今天"), false);
    platform::QueueFileAnswer(path);
    ClickButton(w, QStringLiteral("printReport"), QStringLiteral("打印/PDF"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    const QString text = pdf::Text(path);
    QVERIFY2(text.contains(QStringLiteral("洞门圈与实测点")), qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("拟合圆 R = 3.100 米")));
    QVERIFY(text.contains(QStringLiteral("径向残差放大")));
    QCOMPARE(pdf::ImageCount(path), 0);
    // With VANTREL_REPORT_SAMPLES set to a folder, the page is also rendered there to be looked at.
    if (const QString folder = qEnvironmentVariable("VANTREL_REPORT_SAMPLES"); !folder.isEmpty())
        QVERIFY(pdf::RenderPage(path, 1, QDir(folder).filePath(QStringLiteral("plot-dm.png")),
                                100));
}

#include "tst_dm.moc"
