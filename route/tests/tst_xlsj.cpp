// xlsj window: an alignment entered by paste and read from files, curve elements, lists
// converted both ways (the same figures as vantrel-cli align), a refused JD table, stakes into a
// workbook, the alignment file saved and reopened, and a selection copied.
#include "cli/cli.h"
#include "platform/automation.h"
#include "platform/plot_view.h"
#include "platform/tests/window_driver.h"
#include "platform/tests/xlsx_cells.h"
#include "route/xlsj.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

using namespace driver;

class TestXlsj : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartHeadless();
        QVERIFY(dir_.isValid());
    }
    void init() { ForgetRecorded(); }

    void pastedJdTableGivesCurveElements();
    void filesAndBothConversionsAsTheCommandLine();
    void refusedJdTableNamesTheJd();
    void stakesIntoAWorkbook();
    void alignmentFileSavedAndReopened();
    void selectionCopiedAsTabSeparatedLines();

private:
    // Tables are found by object name. The names are ASCII literals, hence fromLatin1.
    static QTableView *Table(QWidget &w, const char *name) {
        return Find<QTableView>(w, QString::fromLatin1(name));
    }
    // Reads a cell's display text through the model, the same text the table shows.
    static QString Cell(QWidget &w, const char *table, int row, int col) {
        QAbstractItemModel *m = Table(w, table)->model();
        return m->data(m->index(row, col)).toString();
    }
    static void SetCell(QWidget &w, const char *table, int row, int col, const QString &text) {
        QAbstractItemModel *m = Table(w, table)->model();
        // QVERIFY inside this helper returns only from the helper. A refused setData is recorded
        // as a failure, but the calling test goes on.
        QVERIFY(m->setData(m->index(row, col), text));
    }
    // Ctrl+V on a table at cell (row, col) with `text` on the clipboard.
    static void Paste(QWidget &w, const char *table, int row, int col, const QString &text) {
        QApplication::clipboard()->setText(text);
        QTableView *view = Table(w, table);
        // The paste fills cells from the current index, so that index is set before Ctrl+V.
        view->setCurrentIndex(view->model()->index(row, col));
        QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    }
    // The route of the alignment tests, as a spreadsheet puts it on the clipboard.
    static QString RouteClipboard() {
        // Columns are name, X, Y, R, Ls1, Ls2. QD and ZD hold only coordinates, JD3 has no spirals
        // and so is a simple arc, and JD1 leaves Ls2 empty.
        return QStringLiteral("QD\t3500000.000\t500000.000\t\t\t\r\n"
                              "JD1\t3501000.000\t500200.000\t800\t120\t\r\n"
                              "JD2\t3501500.000\t501200.000\t500\t100\t60\r\n"
                              "JD3\t3502600.000\t501300.000\t1200\t\t\r\n"
                              "JD4\t3503000.000\t502200.000\t350\t80\t80\r\n"
                              "ZD\t3503900.000\t502300.000\t\t\t\r\n");
    }
    static void EnterRoute(QWidget &w) {
        // The start chainage goes in first, then the table is pasted from its top-left cell.
        TypeKeys(w, QStringLiteral("startChainage"), QStringLiteral("K10+000"));
        Paste(w, "jdTable", 0, 0, RouteClipboard());
    }

    QTemporaryDir dir_;
};

void TestXlsj::pastedJdTableGivesCurveElements() {
    xlsj w;
    QCOMPARE(w.windowTitle(), QStringLiteral("线路设计"));
    QVERIFY(ShowActive(w));
    EnterRoute(w);
    // Six rows pasted, and the empty row to type the next into.
    QCOMPARE(Table(w, "jdTable")->model()->rowCount(), 7);
    QCOMPARE(Cell(w, "jdTable", 2, 5), QStringLiteral("60"));
    ClickButton(w, QStringLiteral("computeAlignment"), QStringLiteral("计算曲线要素"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // One curve row for each of JD1 to JD4. QD and ZD give none.
    QCOMPARE(Table(w, "curveTable")->model()->rowCount(), 4);
    // JD1 turns right by 63°26′06″ − 11°18′36″; its spirals are 120 m each (Ls2 left empty).
    QCOMPARE(Cell(w, "curveTable", 0, 0), QStringLiteral("JD1"));
    // The two azimuths differ by 52°07′30″, which is shown as 52.073 in degree-minute-second
    // digits.
    QCOMPARE(Cell(w, "curveTable", 0, 1), QStringLiteral("52.073"));
    QCOMPARE(Cell(w, "curveTable", 0, 4), QStringLiteral("120.0000"));
    // The simple arc at JD3 has no HY and YH.
    QCOMPARE(Cell(w, "curveTable", 2, 9), QString());
    QVERIFY(Find<platform::PlotView>(w, QStringLiteral("planSketch"))->HasDrawing());
    QVERIFY(Find<platform::PlotView>(w, QStringLiteral("profileSketch"))->HasDrawing());
}

// The window's conversion and the command line's, on the same files and points.
void TestXlsj::filesAndBothConversionsAsTheCommandLine() {
    xlsj w;
    ClickAnsweringFile(w, QStringLiteral("readJd"), QStringLiteral("读入交点文件…"),
                       QStringLiteral("data/xlsj_jd.csv"));
    QCOMPARE(Cell(w, "jdTable", 0, 0), QStringLiteral("QD")); // the header line skipped
    ClickAnsweringFile(w, QStringLiteral("readProfile"), QStringLiteral("读入纵断面文件…"),
                       QStringLiteral("data/xlsj_profile.csv"));
    QCOMPARE(Cell(w, "profileTable", 1, 2), QStringLiteral("5000"));
    TypeKeys(w, QStringLiteral("startChainage"), QStringLiteral("K10+000"));
    // K9+000 lies before the start K10+000 and is the one point off the alignment. "10987.654" is
    // a plain metre value, and the second offset is left empty.
    const QStringList chainages = {"K10+100", "10987.654", "K12+345.6", "K9+000"};
    const QStringList offsets = {"-2.5", "", "4", "0"};
    for (int i = 0; i < chainages.size(); ++i) {
        SetCell(w, "pointTable", i, 0, chainages[i]);
        SetCell(w, "pointTable", i, 1, offsets[i]);
    }
    ClickButton(w, QStringLiteral("toXY"), QStringLiteral("里程→坐标"));
    const QStringList said = platform::TakeMessages();
    QCOMPARE(said.size(), 1);
    // The single message names the point that could not be placed.
    QVERIFY(said[0].contains(QStringLiteral("K9+000")));

    std::istringstream in;
    std::ostringstream out, err;
    // The command line writes to string streams, so its output can be read back row by row.
    cli::Context ctx{in, out, err};
    const QString points = dir_.filePath(QStringLiteral("points.csv"));
    {
        QFile f(points);
        QVERIFY(f.open(QIODevice::WriteOnly));
        for (int i = 0; i < chainages.size(); ++i)
            f.write((chainages[i] + u',' + offsets[i] + u'\n').toUtf8());
    }
    QCOMPARE(cli::Main({"align", "--jd", "data/xlsj_jd.csv", "--start", "K10+000", "--profile",
                        "data/xlsj_profile.csv", "--to-xy", points.toStdString()},
                       ctx),
             cli::kOk);
    std::istringstream lines(out.str());
    std::string line;
    std::getline(lines, line); // header
    for (int row = 0; std::getline(lines, line); ++row) {
        const QStringList cli = QString::fromStdString(line).split(u',');
        // Columns 1 to 5 of each CSV row must equal the window's result cells. Column 0 is not
        // compared.
        for (int col = 1; col < 6; ++col)
            QCOMPARE(Cell(w, "resultTable", row, col), cli[col]);
    }
    QCOMPARE(Cell(w, "resultTable", 3, 2), QString()); // off the alignment: left empty

    // The computed points back to their chainages and offsets, 5 mm above the design.
    const QString X = Cell(w, "resultTable", 2, 2), Y = Cell(w, "resultTable", 2, 3);
    // The height is raised 5 mm and kept to four decimals, so the reverse conversion should report
    // a difference of 0.0050.
    const QString H = QString::number(Cell(w, "resultTable", 2, 5).toDouble() + 0.005, 'f', 4);
    // The three tab-only lines blank the other three point rows. Only P1 is converted, and no
    // message is expected.
    Paste(w, "pointTable", 0, 0,
          QStringLiteral("P1\t%1\t%2\t%3\n\t\t\t\n\t\t\t\n\t\t\t\n").arg(X, Y, H));
    ClickButton(w, QStringLiteral("toChainage"), QStringLiteral("坐标→里程"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Cell(w, "resultTable", 0, 0), QStringLiteral("P1"));
    // The round trip recovers the chainage K12+345.6 and offset 4 of the third point.
    QCOMPARE(Cell(w, "resultTable", 0, 1), QStringLiteral("K12+345.6000"));
    QCOMPARE(Cell(w, "resultTable", 0, 2), QStringLiteral("4.0000"));
    QCOMPARE(Cell(w, "resultTable", 0, 3), QStringLiteral("0.0050"));
}

void TestXlsj::refusedJdTableNamesTheJd() {
    xlsj w;
    EnterRoute(w);
    // Baseline: the unchanged route computes four curve rows in this window.
    ClickButton(w, QStringLiteral("computeAlignment"));
    QCOMPARE(Table(w, "curveTable")->model()->rowCount(), 4);
    struct Change {
        int row, col;
        const char *text, *message;
    };
    // In order: JD2's radius raised to 5000 lengthens its tangent past the straight between it and
    // its neighbours; JD3's radius set to 0; and letter O typed in place of a zero. The message
    // counts table rows from 1, so table row 1 is "第2行".
    const Change changes[] = {
        {2, 3, "5000", "交点JD2的切线长与相邻交点的切线长之和超过其间直线长，请检查"},
        {3, 3, "0", "交点JD3的半径必须大于0，请检查"},
        {1, 4, "12O", "交点表第2行“Ls1”中不是数字，请检查"},
    };
    for (const Change &c : changes) {
        // A fresh window per change keeps earlier changes from adding up.
        xlsj fresh;
        EnterRoute(fresh);
        SetCell(fresh, "jdTable", c.row, c.col, QString::fromUtf8(c.text));
        ClickButton(fresh, QStringLiteral("computeAlignment"));
        QCOMPARE(platform::TakeMessages(), QStringList{QString::fromUtf8(c.message)});
        // A refused table leaves the curve table with no rows at all.
        QCOMPARE(Table(fresh, "curveTable")->model()->rowCount(), 0);
    }
}

void TestXlsj::stakesIntoAWorkbook() {
    xlsj w;
    EnterRoute(w);
    TypeKeys(w, QStringLiteral("spacing"), QStringLiteral("50"));
    TypeKeys(w, QStringLiteral("sideOffset"), QStringLiteral("3"));
    ClickButton(w, QStringLiteral("computeStakes"), QStringLiteral("计算逐桩坐标"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The first stake is at the start chainage and carries the kind QD.
    QCOMPARE(Cell(w, "stakeTable", 0, 0), QStringLiteral("K10+000.0000"));
    QCOMPARE(Cell(w, "stakeTable", 0, 1), QStringLiteral("QD"));
    QCOMPARE(Cell(w, "stakeTable", 1, 0), QStringLiteral("K10+050.0000"));
    QVERIFY(!Cell(w, "stakeTable", 1, 8).isEmpty()); // the right side stake's Y
    QStringList kinds;
    const int rows = Table(w, "stakeTable")->model()->rowCount();
    for (int r = 0; r < rows; ++r)
        if (!Cell(w, "stakeTable", r, 1).isEmpty())
            kinds << Cell(w, "stakeTable", r, 1);
    QCOMPARE(kinds.join(u' '),
             QStringLiteral("QD ZH HY QZ YH HZ ZH HY QZ YH HZ ZY QZ YZ ZH HY QZ YH HZ ZD"));

    const QString xlsx = dir_.filePath(QStringLiteral("stakes.xlsx"));
    ClickAnsweringFile(w, QStringLiteral("saveStakes"), QStringLiteral("保存(Excel)…"), xlsx);
    // Saving also opens the workbook, recorded as one opened document.
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList{xlsx});
    bool ok = false;
    const XlsxCells cells = ReadXlsxCells(xlsx, &ok);
    QVERIFY(ok);
    // Sheet cells are keyed {row, column} from 1. Row 1 holds the title and row 2 the headings, so
    // stake-table cell (r, c) sits at sheet (r + 3, c + 1): table (1, 2) is sheet (4, 3).
    QCOMPARE(cells.at({1, 1}).text, QStringLiteral("逐桩坐标表"));
    QCOMPARE(cells.at({2, 2}).text, QStringLiteral("桩类"));
    QCOMPARE(cells.at({3, 1}).text, QStringLiteral("K10+000.0000"));
    QCOMPARE(cells.at({4, 3}).text.toDouble(), Cell(w, "stakeTable", 1, 2).toDouble());
}

void TestXlsj::alignmentFileSavedAndReopened() {
    const QString path = dir_.filePath(QStringLiteral("route.xl"));
    {
        // The first window lives only in this scope and is destroyed before the second opens.
        // Everything checked below must therefore come from the file.
        xlsj w;
        EnterRoute(w);
        Find<QPlainTextEdit>(w, QStringLiteral("breakList"))
            ->setPlainText(QStringLiteral("K10+500=K10+480"));
        SetCell(w, "profileTable", 0, 0, QStringLiteral("K10+000"));
        SetCell(w, "profileTable", 0, 1, QStringLiteral("21"));
        SetCell(w, "profileTable", 1, 0, QStringLiteral("K12+000"));
        SetCell(w, "profileTable", 1, 1, QStringLiteral("30"));
        ClickAnsweringFile(w, QStringLiteral("saveAlignment"), QStringLiteral("保存线路文件…"),
                           path);
        QCOMPARE(platform::TakeMessages(), QStringList());
    }
    xlsj w;
    ClickAnsweringFile(w, QStringLiteral("openAlignment"), QStringLiteral("打开线路文件…"), path);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Box(w, QStringLiteral("startChainage"))->text(), QStringLiteral("K10+000"));
    QCOMPARE(Cell(w, "jdTable", 2, 0), QStringLiteral("JD2"));
    QCOMPARE(Cell(w, "jdTable", 2, 5), QStringLiteral("60"));
    // Row 5 is ZD, and column 2 is its Y.
    QCOMPARE(Cell(w, "jdTable", 5, 2), QStringLiteral("502300.000"));
    QCOMPARE(Find<QPlainTextEdit>(w, QStringLiteral("breakList"))->toPlainText().trimmed(),
             QStringLiteral("K10+500=K10+480"));
    QCOMPARE(Cell(w, "profileTable", 1, 1), QStringLiteral("30"));
    // A file that is no alignment file is refused.
    ClickAnsweringFile(w, QStringLiteral("openAlignment"), QStringLiteral("打开线路文件…"),
                       QStringLiteral("data/xlsj_profile.csv"));
    // A refused file gives exactly one message and leaves the JD table as it was.
    QCOMPARE(platform::TakeMessages().size(), 1);
    QCOMPARE(Cell(w, "jdTable", 2, 0), QStringLiteral("JD2"));
}

void TestXlsj::selectionCopiedAsTabSeparatedLines() {
    xlsj w;
    QVERIFY(ShowActive(w));
    EnterRoute(w);
    QTableView *view = Table(w, "jdTable");
    // Selects rows 1 to 2 and columns 0 to 2 of the JD table, replacing any earlier selection.
    view->selectionModel()->select(
        QItemSelection(view->model()->index(1, 0), view->model()->index(2, 2)),
        QItemSelectionModel::ClearAndSelect);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    // The copy separates cells with tabs and ends each row with a bare line feed, not the CR LF of
    // the pasted route.
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("JD1\t3501000.000\t500200.000\nJD2\t3501500.000\t501200.000\n"));
}

QTEST_MAIN(TestXlsj)
#include "tst_xlsj.moc"
