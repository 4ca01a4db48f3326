// dgdx window: an alignment file opened, a shield's head and tail pasted and their deviations
// marked against the tolerance, rings read from a ring-section file and checked with their
// radius, the chart and the workbook, and the refusals.
#include "platform/automation.h"
#include "platform/plot_view.h"
#include "platform/tests/window_driver.h"
#include "platform/tests/xlsx_cells.h"
#include "route/xlsj_calc.h"
#include "tunnel/dgdx.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <numbers>

using namespace driver;

// Drives a headless dgdx window by object names. initTestCase builds the alignment once into
// axis_, for Centre and the ring file. init calls ForgetRecorded before each test, so every
// TakeMessages and TakeOpenedDocuments check sees only what that test produced.
class TestDgdx : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        StartHeadless();
        QVERIFY(dir_.isValid());
        // The same alignment as the window's file, to place centres at known deviations.
        xlsj_calc::DesignTexts t;
        t.start = "K0+000";
        t.jd = {{"QD", "3000000", "500000"},
                {"JD1", "3000600", "500000", "400", "60"},
                {"ZD", "3001000", "500400"}};
        t.profile = {{"K0+000", "10.0"}, {"K0+500", "12.5", "3000"}, {"K1+200", "8.0"}};
        auto built = xlsj_calc::BuildAlignment(t);
        // Stops the whole test case if the alignment does not build, because Centre and the
        // ring-file test dereference axis_'s optional results without checking them.
        QVERIFY(core::ResultOf(built));
        axis_ = *core::ResultOf(built);
    }
    void init() { ForgetRecorded(); }

    void computingWithoutAnAlignmentAsksForIt();
    void shieldDeviationsMarkedAgainstTheTolerance();
    void ringsFromASectionFileWithChartAndWorkbook();
    void refusals();

private:
    // Looks the table up by object name on each call; Cell and Marked then read straight through
    // its model.
    static QTableView *Table(QWidget &w, const char *name) {
        return Find<QTableView>(w, QString::fromLatin1(name));
    }
    static QString Cell(QWidget &w, const char *table, int row, int col,
                        int role = Qt::DisplayRole) {
        QAbstractItemModel *m = Table(w, table)->model();
        return m->data(m->index(row, col), role).toString();
    }
    // A cell counts as marked when its model gives any background for it, whatever the colour; an
    // unmarked cell returns an invalid QVariant for Qt::BackgroundRole.
    static bool Marked(QWidget &w, const char *table, int row, int col) {
        QAbstractItemModel *m = Table(w, table)->model();
        return m->data(m->index(row, col), Qt::BackgroundRole).isValid();
    }
    // Answers the open dialog with the route file. It expects no message, so any complaint about
    // the file fails the calling test at this point.
    static void OpenRoute(QWidget &w) {
        ClickAnsweringFile(w, QStringLiteral("openAlignment"), QStringLiteral("打开线路文件…"),
                           QStringLiteral("data/dgdx_route.xl"));
        QCOMPARE(platform::TakeMessages(), QStringList());
    }
    // "X\tY\tH" of a centre `offset` right of the axis at s and `dv` above the design.
    QString Centre(double s, double offset, double dv) const {
        // For example, Centre(100, 0.030, 0.020) lies 30 mm right of the axis at K0+100 and 20 mm
        // above its design height, which the window should report as 30.0 and 20.0. Six decimals
        // keep the rounding far below the 0.1 mm the results show.
        const auto p = axis_.PointAt(s, offset);
        return QStringLiteral("%1\t%2\t%3")
            .arg(p->X, 0, 'f', 6)
            .arg(p->Y, 0, 'f', 6)
            .arg(*axis_.Elevation(s) + dv, 0, 'f', 6);
    }

    QTemporaryDir dir_;
    alignment::Alignment axis_;
};

void TestDgdx::computingWithoutAnAlignmentAsksForIt() {
    dgdx w;
    QCOMPARE(w.windowTitle(), QStringLiteral("盾构导向"));
    // The tolerance box opens at 50. Computing before any alignment is loaded gives exactly this
    // one message.
    QCOMPARE(Box(w, QStringLiteral("tolerance"))->text(), QStringLiteral("50"));
    ClickButton(w, QStringLiteral("computeShield"), QStringLiteral("计算偏差"));
    QCOMPARE(platform::TakeMessages(), QStringList{QStringLiteral("请先打开线路文件")});
}

void TestDgdx::shieldDeviationsMarkedAgainstTheTolerance() {
    dgdx w;
    QVERIFY(ShowActive(w));
    OpenRoute(w);
    QVERIFY(Box(w, QStringLiteral("alignmentInfo"))->text().contains(QStringLiteral("有纵断面")));
    // Head 30 mm right and 20 mm high at K0+100, tail 10 mm left and 60 mm low at K0+092.
    QApplication::clipboard()->setText(QStringLiteral("R1\t") + Centre(100, 0.030, 0.020) + u'\t' +
                                       Centre(92, -0.010, -0.060) + u'\n');
    QTableView *input = Table(w, "shieldTable");
    // The paste goes in at the current cell. The name lands in column 0, and head X Y H then tail
    // X Y H fill the next six columns.
    input->setCurrentIndex(input->model()->index(0, 0));
    QTest::keyClick(input, Qt::Key_V, Qt::ControlModifier);
    ClickButton(w, QStringLiteral("computeShield"), QStringLiteral("计算偏差"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // 5.00 and 10.00 equal the head-minus-tail differences, 30 − (−10) = 40 mm and 20 − (−60) = 80
    // mm, divided by the 8 m between K0+100 and K0+092.
    const QStringList expected = {"R1",    "K0+100.000", "30.0", "20.0",  "K0+092.000",
                                  "-10.0", "-60.0",      "5.00", "10.00", "超限"};
    for (int col = 0; col < expected.size(); ++col)
        QCOMPARE(Cell(w, "shieldResult", 0, col), expected[col]);
    // Only the tail's −60 mm is beyond the 50 mm tolerance, so only its cell is marked. The head's
    // 30 mm cell is not.
    QVERIFY(Marked(w, "shieldResult", 0, 6));
    QVERIFY(!Marked(w, "shieldResult", 0, 2));
    QVERIFY(Find<platform::PlotView>(w, QStringLiteral("shieldChart"))->HasDrawing());

    // A wider tolerance the project allows: nothing marked.
    TypeKeys(w, QStringLiteral("tolerance"), QStringLiteral("70"));
    ClickButton(w, QStringLiteral("computeShield"));
    // At 70 the −60 mm is within tolerance, so its mark goes and the last column is empty.
    QVERIFY(!Marked(w, "shieldResult", 0, 6));
    QCOMPARE(Cell(w, "shieldResult", 0, 9), QString());
}

void TestDgdx::ringsFromASectionFileWithChartAndWorkbook() {
    // Rings of radius 2.75 m every 1.5 m, each 5 mm further right and 3 mm lower than the last,
    // six points each on the circle square to the axis.
    QString text;
    for (int ring = 0; ring < 8; ++ring) {
        const double s = 300 + 1.5 * ring, offset = 0.005 * ring, dv = -0.003 * ring;
        const auto c = axis_.PointAt(s, offset);
        const double H = *axis_.Elevation(s) + dv;
        // The sideways step uses (−sin az, cos az), square to the axis direction in plan, and `up`
        // is vertical. Each ring therefore lies in the vertical plane square to the axis.
        const double az = c->azimuth * std::numbers::pi / 180;
        // Each record is the ring number 200 + ring on its own line, followed by six "k,X,Y,H"
        // lines, all ending in CR LF.
        text += QStringLiteral("%1\r\n").arg(200 + ring);
        for (int k = 0; k < 6; ++k) {
            // Points sit at 15°, 75°, …, 315° around the ring, so no two points of a ring share a
            // height.
            const double t = (15 + 60 * k) * std::numbers::pi / 180;
            const double side = 2.75 * std::cos(t), up = 2.75 * std::sin(t);
            text += QStringLiteral("%1,%2,%3,%4\r\n")
                        .arg(k + 1)
                        .arg(c->X - side * std::sin(az), 0, 'f', 6)
                        .arg(c->Y + side * std::cos(az), 0, 'f', 6)
                        .arg(H + up, 0, 'f', 6);
        }
    }
    const QString sections = dir_.filePath(QStringLiteral("rings.txt"));
    {
        QFile f(sections);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
    dgdx w;
    OpenRoute(w);
    Find<QTabWidget>(w, QStringLiteral("pages"))->setCurrentIndex(1);
    ClickAnsweringFile(w, QStringLiteral("readSections"), QStringLiteral("读入管环断面文件…"),
                       sections);
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The radius is fitted as the file is read, before any computing: row 7 is ring 207.
    QCOMPARE(Cell(w, "ringTable", 7, 4), QStringLiteral("2.7500"));
    TypeKeys(w, QStringLiteral("designRadius"), QStringLiteral("2.75"));
    ClickButton(w, QStringLiteral("computeRings"), QStringLiteral("计算偏差"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // For ring 207, s = 300 + 7 × 1.5 = 310.5, offset 7 × 5 mm = 35.0 and dv 7 × −3 mm = −21.0.
    const QStringList last = {"207", "K0+310.500", "35.0", "-21.0", "0.0", ""};
    for (int col = 0; col < last.size(); ++col)
        QCOMPARE(Cell(w, "ringResult", 7, col), last[col]);
    QVERIFY(Find<platform::PlotView>(w, QStringLiteral("ringChart"))->HasDrawing());

    const QString xlsx = dir_.filePath(QStringLiteral("rings.xlsx"));
    ClickAnsweringFile(w, QStringLiteral("saveRings"), QStringLiteral("保存(Excel)…"), xlsx);
    // Saving opens the written workbook, and the open is recorded rather than shown.
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList{xlsx});
    bool ok = false;
    const XlsxCells cells = ReadXlsxCells(xlsx, &ok);
    QVERIFY(ok);
    // Cells are keyed {row, column} from 1. Ring 207, the eighth ring, sits in row 10, so ring
    // rows are 3 to 10. The 35 is stored as a number without the window's one decimal.
    QCOMPARE(cells.at({1, 1}).text, QStringLiteral("管环偏差表"));
    QCOMPARE(cells.at({2, 3}).text, QStringLiteral("水平偏差"));
    QCOMPARE(cells.at({10, 2}).text, QStringLiteral("K0+310.500"));
    QCOMPARE(cells.at({10, 3}).text, QStringLiteral("35"));
}

void TestDgdx::refusals() {
    dgdx w;
    OpenRoute(w);
    // Only the name column of row 1 is filled, so the first missing field, X, is named.
    Table(w, "ringTable")->model()->setData(Table(w, "ringTable")->model()->index(0, 0), "1");
    ClickButton(w, QStringLiteral("computeRings"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("管环表第1行“X”中没有数据，请检查")});
    QAbstractItemModel *m = Table(w, "ringTable")->model();
    m->setData(m->index(0, 1), "3000100");
    m->setData(m->index(0, 2), "500000");
    m->setData(m->index(0, 3), "10.5");
    // Full-width digits with a unit are refused as a tolerance, and no result row is made.
    TypeKeys(w, QStringLiteral("tolerance"), QStringLiteral("５０mm"));
    ClickButton(w, QStringLiteral("computeRings"));
    QCOMPARE(platform::TakeMessages(),
             QStringList{QStringLiteral("“限差”应为大于0的毫米数，请检查")});
    QCOMPARE(Table(w, "ringResult")->model()->rowCount(), 0);
    // An alignment file that is not one keeps the alignment already open.
    ClickAnsweringFile(w, QStringLiteral("openAlignment"), QStringLiteral("打开线路文件…"),
                       QStringLiteral("data/sections.txt"));
    // Only the count of messages is checked, not their wording.
    QCOMPARE(platform::TakeMessages().size(), 1);
    TypeKeys(w, QStringLiteral("tolerance"), QStringLiteral("50"));
    ClickButton(w, QStringLiteral("computeRings"));
    QCOMPARE(platform::TakeMessages(), QStringList());
    // The point (3000100, 500000) lies 100 m along X from the QD point at (3000000, 500000). It
    // reads K0+100.000, showing the earlier alignment is still in use.
    QCOMPARE(Cell(w, "ringResult", 0, 1), QStringLiteral("K0+100.000"));
}

QTEST_MAIN(TestDgdx)
#include "tst_dgdx.moc"
