// zbxt window: a CGCS2000 point list projected both ways with convergence and scale, a plane
// four-parameter fit with a point switched off, a seven-parameter fit applied to a point, every
// refusal, copying and saving; and the command line giving the same figures on each job.
#include "cli/cli.h"
#include "platform/automation.h"
#include "platform/tests/window_driver.h"
#include "tools/zbxt.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <sstream>

namespace {

// vantrel-cli with `args`, `input` on standard input: its standard output, or "" on failure.
std::string Cli(std::vector<std::string> args, const std::string &input = "") {
    // Runs the command line in process, with its three streams bound to strings.
    std::istringstream in(input);
    std::ostringstream out, err;
    cli::Context ctx{in, out, err};
    // On failure, stderr goes to the test log and the empty return makes CsvRows yield no rows.
    // The size comparisons after each call then fail instead of indexing into nothing.
    if (cli::Main(args, ctx) != cli::kOk) {
        qWarning("vantrel-cli failed: %s", err.str().c_str());
        return {};
    }
    return out.str();
}

// The CSV lines of an output, header dropped, each split at its commas.
std::vector<QStringList> CsvRows(const std::string &csv) {
    std::vector<QStringList> rows;
    // SkipEmptyParts drops the piece after the final newline and any blank lines. Starting at
    // index 1 skips the header line.
    QStringList lines = QString::fromStdString(csv).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (qsizetype i = 1; i < lines.size(); ++i)
        rows.push_back(lines[i].split(QLatin1Char(',')));
    return rows;
}

QString Cell(QTableView *table, int row, int column) {
    // Reads the display text, exactly as the table shows it.
    return table->model()->index(row, column).data().toString();
}

// The cross of the hand-worked four-parameter example, less its last point: three points.
const char *const kPlaneCommon = "A,100,0,1000.004,2100\n"
                                 "B,0,100,900,2000\n"
                                 "C,-100,0,1000.03,1900\n";

// Points carried with PROJ's cct (see helmert_calc_test and cli/tests/helmert_test).
const char *const kSpaceCommon =
    "G1,-2850000.123,4650000.456,3290000.789,-2849955.460034,4650125.419175,3289972.985890\n"
    "G2,-2862345.5,4641234.25,3301234.125,-2862300.931661,4641359.390495,3301206.465647\n"
    "G3,-2843210.75,4662109.5,3279876.5,-2843165.968886,4662234.367231,3279848.560570\n"
    "G4,-2855555.5,4655555.5,3285555.5,-2855510.811956,4655680.518947,3285527.671884\n";

} // namespace

// init builds a fresh window before every test function and data row, and cleanup destroys it, so
// each slot starts from the opening state. The temporary directory lives for the whole run, and
// each slot writes its own file names into it.
class TestZbxt : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        driver::StartHeadless();
        QVERIFY(dir_.isValid());
    }
    void init() {
        driver::ForgetRecorded();
        window_ = std::make_unique<zbxt>();
        window_->show();
    }
    void cleanup() { window_.reset(); }

    void opensOnCgcs2000InThreeDegreeZones();
    void projectsAListBothWaysAsTheCommandLineDoes();
    void dmsAndDeformationMarks();
    void planeFitWithAPointSwitchedOff();
    void planeParametersSavedLoadedAndApplied();
    void spaceFitAndApplyAsTheCommandLineDoes();
    void refusals_data();
    void refusals();
    void copiesTheSelectionAsTabSeparatedText();
    void savesTextAndWorkbook();
    void longFileKeptWholeAndShownInPart();

private:
    QTableView *Table(const char *name) { return driver::Find<QTableView>(*window_, name); }
    QComboBox *Combo(const char *name) { return driver::Find<QComboBox>(*window_, name); }
    void Paste(const char *box, const QString &text) {
        driver::TextArea(*window_, box)->setPlainText(text);
    }
    // Returns the text rather than the widget, hiding driver::Box. Checks on the widget itself
    // therefore spell out driver::Box.
    QString Box(const char *name) { return driver::Box(*window_, name)->text(); }

    QTemporaryDir dir_;
    std::unique_ptr<zbxt> window_;
};

void TestZbxt::opensOnCgcs2000InThreeDegreeZones() {
    QCOMPARE(window_->windowTitle(), QStringLiteral("坐标系统"));
    QCOMPARE(Combo("ellipsoidCombo")->currentText(), QStringLiteral("CGCS2000"));
    QCOMPARE(Box("semiMajor"), QStringLiteral("6378137"));
    QCOMPARE(Box("inverseFlattening"), QStringLiteral("298.257222101"));
    QVERIFY(driver::Box(*window_, "semiMajor")->isReadOnly());
    // Index 1 of the meridian combo leaves the central meridian box disabled. Index 0 enables it
    // and disables the zone prefix box, as the end of this slot checks.
    QCOMPARE(Combo("meridianCombo")->currentIndex(), 1);
    QVERIFY(!driver::Box(*window_, "centralMeridian")->isEnabled());
    // Index 2 must fill in its own axis and flattening. Index 4 makes the semi-major axis box
    // editable.
    Combo("ellipsoidCombo")->setCurrentIndex(2);
    QCOMPARE(Box("semiMajor"), QStringLiteral("6378245"));
    QCOMPARE(Box("inverseFlattening"), QStringLiteral("298.3"));
    Combo("ellipsoidCombo")->setCurrentIndex(4);
    QVERIFY(!driver::Box(*window_, "semiMajor")->isReadOnly());
    Combo("meridianCombo")->setCurrentIndex(0);
    QVERIFY(driver::Box(*window_, "centralMeridian")->isEnabled());
    QVERIFY(!driver::Find<QCheckBox>(*window_, "zonePrefix")->isEnabled());
}

// x, y against PROJ: echo "117.0 31.5" | proj -f %.6f +proj=tmerc +lat_0=0 +lon_0=117 +k=1
// +x_0=500000 +y_0=0 +a=6378137 +rf=298.257222101 -> 500000.000000 3486411.210584; the second
// point (31.227428514 N, 118.179110995 E) is invproj's answer for 612345.678 3456789.012, with
// convergence 0.61135814 and scale 1.00015562 by invproj -V.
void TestZbxt::projectsAListBothWaysAsTheCommandLineDoes() {
    // With the prefix on, the zone number is put in front of y. L = 117° lies in 3° zone 117 / 3 =
    // 39, so y = 500000 prints as 39500000.0000.
    driver::Find<QCheckBox>(*window_, "zonePrefix")->setChecked(true);
    const QString list =
        QStringLiteral("点名,B,L\nP1,31.5,117.0\nP2,31.2274285141,118.1791109946\n");
    Paste("pointInput", list);
    driver::ClickButton(*window_, "computeProjection");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QTableView *table = Table("projectionTable");
    // Columns used below: 0 name, 3 x, 4 y, 5 zone, 7 convergence, 8 scale.
    QCOMPARE(table->model()->rowCount(), 2);
    QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("x（m）"));
    QCOMPARE(Cell(table, 0, 3), QStringLiteral("3486411.2106"));
    QCOMPARE(Cell(table, 0, 4), QStringLiteral("39500000.0000"));
    QCOMPARE(Cell(table, 1, 3), QStringLiteral("3456789.0120"));
    QCOMPARE(Cell(table, 1, 4), QStringLiteral("39612345.6780"));
    QCOMPARE(Cell(table, 1, 5), QStringLiteral("39"));
    QVERIFY(std::fabs(Cell(table, 1, 7).toDouble() - 0.61135814) < 1e-8);
    QVERIFY(std::fabs(Cell(table, 1, 8).toDouble() - 1.00015562) < 1e-8);

    // The command line on the same list: the same texts, field for field.
    const auto rows = CsvRows(Cli({"gauss", "--forward", "--ellipsoid", "cgcs2000", "--zone-width",
                                   "3", "--zone-prefix", "-"},
                                  list.toStdString()));
    QCOMPARE(rows.size(), std::size_t{2});
    for (int r = 0; r < 2; ++r)
        QCOMPARE((QStringList{Cell(table, r, 0), Cell(table, r, 3), Cell(table, r, 4),
                              Cell(table, r, 7), Cell(table, r, 8)}),
                 rows[static_cast<std::size_t>(r)]);

    // And back: x, y with the zone in front give B, L, the same convergence and scale.
    const QString gaussList = QStringLiteral("P1,3486411.2106,39500000.0000\n"
                                             "P2,3456789.012,39612345.678\n");
    driver::Find<QRadioButton>(*window_, "inverseMode")->setChecked(true);
    Paste("pointInput", gaussList);
    driver::ClickButton(*window_, "computeProjection");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(table->model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("B（度）"));
    // Going back, 31.5 returns only to within 2e-9, so its printed text is not pinned. L returns
    // exactly on the central meridian.
    QVERIFY(std::fabs(Cell(table, 0, 3).toDouble() - 31.5) < 2e-9);
    QCOMPARE(Cell(table, 0, 4), QStringLiteral("117.000000000"));
    QCOMPARE(Cell(table, 1, 3), QStringLiteral("31.227428514"));
    QCOMPARE(Cell(table, 1, 4), QStringLiteral("118.179110995"));
    QVERIFY(std::fabs(Cell(table, 1, 7).toDouble() - 0.61135814) < 1e-8);
    const auto back =
        CsvRows(Cli({"gauss", "--inverse", "--ellipsoid", "cgcs2000", "--zone-width", "3", "-"},
                    gaussList.toStdString()));
    QCOMPARE(back.size(), std::size_t{2});
    for (int r = 0; r < 2; ++r)
        QCOMPARE((QStringList{Cell(table, r, 0), Cell(table, r, 3), Cell(table, r, 4),
                              Cell(table, r, 7), Cell(table, r, 8)}),
                 back[static_cast<std::size_t>(r)]);
}

// A city's own meridian typed as ddd.mmss, a surface 60 m up: the point on the meridian shrinks
// by the height alone (-9.4 mm/km), the one 40' off stretches past 15 mm/km and is marked.
void TestZbxt::dmsAndDeformationMarks() {
    // Index 0 opens the central meridian box for typing. Angle format index 1 reads "116.2100" as
    // 116°21'00", and the table then prints angles in the same form.
    Combo("meridianCombo")->setCurrentIndex(0);
    Combo("angleFormat")->setCurrentIndex(1);
    driver::TypeKeys(*window_, "centralMeridian", "116.2100");
    driver::TypeKeys(*window_, "meanHeight", "60");
    Paste("pointInput", QStringLiteral("A 31.3000 116.2100\nB 31.3000 117.0100\n"));
    driver::ClickButton(*window_, "computeProjection");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QTableView *table = Table("projectionTable");
    QCOMPARE(Cell(table, 0, 1), QStringLiteral("31.30000000"));
    QCOMPARE(Cell(table, 0, 6), QStringLiteral("116.21000000"));
    // A point on the central meridian has zero convergence.
    QCOMPARE(Cell(table, 0, 7), QStringLiteral("0.00000000"));
    QCOMPARE(Cell(table, 0, 9), QStringLiteral("-9.42"));
    // Within the limit the mark column stays empty. Point B exceeds 15 mm/km and gets "超限".
    QCOMPARE(Cell(table, 0, 10), QString());
    QVERIFY(Cell(table, 1, 9).toDouble() > 15);
    QCOMPARE(Cell(table, 1, 10), QStringLiteral("超限"));
}

// Three common points, the third 3 cm off; switched off, the two others fix the parameters
// exactly. By complex numbers z = x + iy: c = (B2 - A2) / (B1 - A1) = 2e-5 + 1.00002i,
// t = A2 - c A1 = 1000.002 + 1999.998i, and C carried lands at 1000.000 + 1899.996i, so its
// residual (fitted - given) is (-30.0, -4.0) mm.
void TestZbxt::planeFitWithAPointSwitchedOff() {
    auto *common = Table("planeCommonTable");
    Paste("planeCommonInput", QString::fromLatin1(kPlaneCommon));
    driver::ClickButton(*window_, "fitPlane");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(common->model()->rowCount(), 3);
    // Each point starts switched on. The check state is held in column 0 of the common-point
    // table.
    QCOMPARE(common->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int{Qt::Checked});
    QCOMPARE(Box("planeRms").isEmpty(), false);
    // With three points for four parameters there is one redundant observation, so an RMS figure
    // is shown rather than the no-redundancy text.
    QVERIFY(Box("planeRms") != QStringLiteral("无多余观测"));

    // The command line's residuals on the same points, in metres, are the window's in mm.
    const auto rows = CsvRows(Cli({"helmert2d", "--fit", "-"}, kPlaneCommon));
    QCOMPARE(rows.size(), std::size_t{3});
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c)
            QVERIFY2(std::fabs(Cell(common, r, 5 + c).toDouble() -
                               rows[static_cast<std::size_t>(r)][1 + c].toDouble() * 1000) < 0.06,
                     qPrintable(Cell(common, r, 5 + c)));

    // Unchecks C through the model, as a click on its check box would.
    QVERIFY(
        common->model()->setData(common->model()->index(2, 0), Qt::Unchecked, Qt::CheckStateRole));
    driver::ClickButton(*window_, "fitPlane");
    QCOMPARE(platform::TakeMessages(), QStringList());
    // Refitting must not switch C back on.
    QCOMPARE(common->model()->index(2, 0).data(Qt::CheckStateRole).toInt(), int{Qt::Unchecked});
    // With two points the four parameters are fixed exactly, hence "无多余观测". C is still carried and
    // gets its residual: fitted minus given is 1000.000 - 1000.030 = -30.0 mm and 1899.996 - 1900
    // = -4.0 mm.
    QCOMPARE(Box("planeDx"), QStringLiteral("1000.002000"));
    QCOMPARE(Box("planeDy"), QStringLiteral("1999.998000"));
    QCOMPARE(Box("planeRms"), QStringLiteral("无多余观测"));
    QCOMPARE(Cell(common, 0, 5), QStringLiteral("0.0"));
    QCOMPARE(Cell(common, 2, 5), QStringLiteral("-30.0"));
    QCOMPARE(Cell(common, 2, 6), QStringLiteral("-4.0"));
}

void TestZbxt::planeParametersSavedLoadedAndApplied() {
    Paste("planeCommonInput", QStringLiteral("A,100,0,1000.004,2100\nB,0,100,900,2000\n"
                                             "C,-100,0,1000,1900\nD,0,-100,1100,2000\n"));
    driver::ClickButton(*window_, "fitPlane");
    QCOMPARE(Box("planeRms"), QStringLiteral("1.4")); // the hand-worked sqrt(2) mm
    const QString saved = dir_.filePath(QStringLiteral("four.txt"));
    // The save dialog is answered with the given path, so no real dialog waits for input.
    driver::ClickAnsweringFile(*window_, "savePlaneParams", QStringLiteral("保存参数…"), saved);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QFile file(saved);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // The command line's parameter file for the same fit, line for line (the window's has CR LF).
    const std::string cliParams = dir_.filePath(QStringLiteral("cli.txt")).toStdString();
    Cli({"helmert2d", "--fit", "-", "--params-out", cliParams},
        "A,100,0,1000.004,2100\nB,0,100,900,2000\nC,-100,0,1000,1900\nD,0,-100,1100,2000\n");
    QFile cliFile(QString::fromStdString(cliParams));
    QVERIFY(cliFile.open(QIODevice::ReadOnly));
    // The window's file has CR LF line ends and the command line's does not. With the CRs stripped
    // and the ends trimmed, the two files must match line for line.
    QCOMPARE(QString::fromLatin1(bytes).remove(QLatin1Char('\r')).trimmed(),
             QString::fromLatin1(cliFile.readAll()).trimmed());

    // Typed parameters are used as typed; loading the file puts the fitted ones back unrounded.
    driver::TypeKeys(*window_, "planeDx", "0");
    driver::TypeKeys(*window_, "planeDy", "0");
    driver::TypeKeys(*window_, "planeRotation", "0");
    // With all four boxes at zero, Q comes back at 50.0000. A zero scale therefore acts as no
    // change of size, and typed values are used as typed.
    driver::TypeKeys(*window_, "planeScale", "0");
    Paste("planeApplyInput", QStringLiteral("Q 50 50\n"));
    driver::ClickButton(*window_, "applyPlane");
    QCOMPARE(Cell(Table("planeApplyTable"), 0, 1), QStringLiteral("50.0000"));
    // The queued path answers the open dialog raised by the next click.
    platform::QueueFileAnswer(saved);
    driver::ClickButton(*window_, "loadPlaneParams");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Box("planeDx"), QStringLiteral("1000.001000"));
    // Loading parameters clears the RMS, since the loaded file carries no residuals from this
    // window's points.
    QCOMPARE(Box("planeRms"), QString());
    driver::ClickButton(*window_, "applyPlane");
    const auto cli =
        CsvRows(Cli({"helmert2d", "--params", cliParams, "--apply", "-"}, "Q 50 50\n"));
    QCOMPARE(cli.size(), std::size_t{1});
    // After loading, applying must give the same name, x and y texts as the command line applying
    // the same parameter file.
    QCOMPARE(
        (QStringList{Cell(Table("planeApplyTable"), 0, 0), Cell(Table("planeApplyTable"), 0, 1),
                     Cell(Table("planeApplyTable"), 0, 2)}),
        cli[0]);
}

// cct -d 6 +proj=helmert +x=-12.345 +y=56.789 +z=-23.456 +rx=1.2345 +ry=-0.8765 +rz=2.3456
//     +s=3.4567 +convention=coordinate_frame <<< "-2849000 4651000 3291000"
//     -> -2848955.317964 4651124.961238 3290972.190112
void TestZbxt::spaceFitAndApplyAsTheCommandLineDoes() {
    // Switches to the second page and the seven-parameter tab before pasting, so the boxes used
    // below are the visible ones.
    driver::Find<QTabWidget>(*window_, "pages")->setCurrentIndex(1);
    driver::Find<QTabWidget>(*window_, "parameterTabs")->setCurrentIndex(1);
    Paste("spaceCommonInput", QString::fromLatin1(kSpaceCommon));
    driver::ClickButton(*window_, "fitSpace");
    QCOMPARE(platform::TakeMessages(), QStringList());
    // cct's output is rounded to a micrometre, so the parameters come back to about 1e-4.
    QVERIFY(std::fabs(Box("spaceTx").toDouble() + 12.345) < 1e-3);
    QVERIFY(std::fabs(Box("spaceRz").toDouble() - 2.3456) < 1e-4);
    QVERIFY(std::fabs(Box("spaceScale").toDouble() - 3.4567) < 1e-3);
    QCOMPARE(Box("spaceRms"), QStringLiteral("0.0"));
    QCOMPARE(Table("spaceCommonTable")->model()->rowCount(), 4);

    Paste("spaceApplyInput", QStringLiteral("F,-2849000,4651000,3291000\n"));
    driver::ClickButton(*window_, "applySpace");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QTableView *applied = Table("spaceApplyTable");
    // The cct figures are rounded to four decimals: -2848955.317964 prints as -2848955.3180.
    QCOMPARE(Cell(applied, 0, 1), QStringLiteral("-2848955.3180"));
    QCOMPARE(Cell(applied, 0, 2), QStringLiteral("4651124.9612"));
    QCOMPARE(Cell(applied, 0, 3), QStringLiteral("3290972.1901"));
    // The common points go to a file because standard input carries the point to apply.
    QFile common(dir_.filePath("c7.csv"));
    QVERIFY(common.open(QIODevice::WriteOnly));
    common.write(kSpaceCommon);
    common.close();
    const auto rows =
        CsvRows(Cli({"helmert3d", "--fit", dir_.filePath("c7.csv").toStdString(), "--apply", "-"},
                    "F,-2849000,4651000,3291000\n"));
    QCOMPARE(rows.size(), std::size_t{1});
    QCOMPARE((QStringList{Cell(applied, 0, 0), Cell(applied, 0, 1), Cell(applied, 0, 2),
                          Cell(applied, 0, 3)}),
             rows[0]);

    // Switching a point off and fitting again keeps it off and leaves three in the fit.
    auto *model = Table("spaceCommonTable")->model();
    // Switches G1 off. Three points remain, which is still the minimum the "too few space points"
    // refusal allows.
    QVERIFY(model->setData(model->index(0, 0), Qt::Unchecked, Qt::CheckStateRole));
    driver::ClickButton(*window_, "fitSpace");
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(model->index(0, 0).data(Qt::CheckStateRole).toInt(), int{Qt::Unchecked});
    QVERIFY(std::fabs(Box("spaceRz").toDouble() - 2.3456) < 1e-4);
}

// Each row pastes one text into one box, presses one button, and expects exactly one message. The
// fresh window from init means no earlier computation affects the row.
void TestZbxt::refusals_data() {
    QTest::addColumn<QString>("input");  // the text box
    QTest::addColumn<QString>("text");   // what goes into it
    QTest::addColumn<QString>("button"); // the command
    QTest::addColumn<QString>("message");
    QTest::newRow("too few plane points") << "planeCommonInput"
                                          << "A,1,2,3,4\n"
                                          << "fitPlane"
                                          << "参与解算的公共点不足 2 个，无法求转换参数";
    QTest::newRow("plane points coincide") << "planeCommonInput"
                                           << "A,1,2,3,4\nB,1,2,5,6\n"
                                           << "fitPlane"
                                           << "公共点重合在一处，无法求转换参数";
    // All three points lie on the line y = x. Two distinct points would be enough in number, but
    // this geometry is still refused.
    QTest::newRow("plane points in line")
        << "planeCommonInput"
        << "A,0,0,1,1\nB,10,10,11,11\nC,20,20,21,22\n"
        << "fitPlane"
        << "公共点都在一条直线上，图形太弱，无法可靠地求转换参数，请换用不共线的公共点";
    QTest::newRow("too few space points") << "spaceCommonInput"
                                          << "A,1,2,3,4,5,6\nB,7,8,9,1,2,3\n"
                                          << "fitSpace"
                                          << "参与解算的公共点不足 3 个，无法求转换参数";
    // B and C are 2 and 3 times A, so all three lie on one line through the origin.
    QTest::newRow("space points in line")
        << "spaceCommonInput"
        << "A,1000,2000,3000,1,2,3\nB,2000,4000,6000,4,5,9\nC,3000,6000,9000,2,7,1\n"
        << "fitSpace"
        << "公共点都在一条直线上，图形太弱，无法可靠地求转换参数，请换用不共线的公共点";
    // "8米" is the fifth field of the second line, which the message names.
    QTest::newRow("a field not a number") << "planeCommonInput"
                                          << "A,1,2,3,4\nB,5,6,7,8米\n"
                                          << "fitPlane"
                                          << "第 2 行第 5 个数据不是数字";
    QTest::newRow("latitude beyond the pole") << "pointInput"
                                              << "A,91,117\n"
                                              << "computeProjection"
                                              << "第 1 行：纬度超出 ±90°";
    QTest::newRow("nothing to project") << "pointInput"
                                        << ""
                                        << "computeProjection"
                                        << "没有可计算的点";
    QTest::newRow("nothing computed to save") << "planeApplyInput"
                                              << "Q,1,2\n"
                                              << "savePlaneApply"
                                              << "还没有计算结果";
    // On a fresh window the Δx box does not hold a number, so applying stops on it first.
    QTest::newRow("no parameters to apply") << "planeApplyInput"
                                            << "Q,1,2\n"
                                            << "applyPlane"
                                            << "“Δx”中不是数字，请检查";
}

void TestZbxt::refusals() {
    QFETCH(QString, input);
    QFETCH(QString, text);
    QFETCH(QString, button);
    QFETCH(QString, message);
    // Paste takes a const char *, so the name from the data column is converted first.
    Paste(input.toLatin1().constData(), text);
    driver::ClickButton(*window_, button);
    QCOMPARE(platform::TakeMessages(), QStringList{message});
}

void TestZbxt::copiesTheSelectionAsTabSeparatedText() {
    Combo("meridianCombo")->setCurrentIndex(0);
    driver::TypeKeys(*window_, "centralMeridian", "117");
    // A k0 that is not a number is refused before anything is computed. The second attempt then
    // succeeds with k0 = 1.
    driver::TypeKeys(*window_, "scaleK0", "abc");
    driver::ClickButton(*window_, "computeProjection");
    QCOMPARE(platform::TakeMessages(), QStringList{QStringLiteral("“k0”中不是数字，请检查")});
    driver::TypeKeys(*window_, "scaleK0", "1");
    // With the prefix off, y is printed without a zone number. P2, 3.5° east of the meridian,
    // still gets a figure: 832602.7118.
    Paste("pointInput", QStringLiteral("P1,31.5,117\nP2,31.5,120.5\n"));
    driver::ClickButton(*window_, "computeProjection");
    QTableView *table = Table("projectionTable");
    table->setFocus();
    const auto *m = table->model();
    // Selects rows 0 to 1, columns 3 to 4. The copied text has a tab between cells and a newline
    // after every row, the last one included.
    table->selectionModel()->select(QItemSelection(m->index(0, 3), m->index(1, 4)),
                                    QItemSelectionModel::Select);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("3486411.2106\t500000.0000\n3491723.2497\t832602.7118\n"));
}

void TestZbxt::savesTextAndWorkbook() {
    Paste("pointInput", QStringLiteral("P1,31.5,117\n"));
    driver::ClickButton(*window_, "computeProjection");
    const QString text = dir_.filePath(QStringLiteral("list.txt"));
    driver::ClickAnsweringFile(*window_, "saveProjectionText", QStringLiteral("保存文本…"), text);
    const QString book = dir_.filePath(QStringLiteral("list.xlsx"));
    driver::ClickAnsweringFile(*window_, "saveProjectionWorkbook", QStringLiteral("保存 Excel…"),
                               book);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QFile saved(text);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray bytes = saved.readAll();
    // The text file opens with the header's first field in code page 936 and uses tabs as
    // separators.
    QVERIFY(bytes.startsWith("\xB5\xE3\xC3\xFB\t")); // 点名 in code page 936
    // Data lines follow a CR LF. They hold B and L with nine decimals, then x, y and the zone.
    QVERIFY(bytes.contains("\r\nP1\t31.500000000\t117.000000000\t3486411.2106\t500000.0000\t39\t"));
    QVERIFY(QFile::exists(book));
    // The size only shows that the workbook has content; its cells are not read.
    QVERIFY(QFileInfo(book).size() > 1000);
}

// 2,500 points: the box shows the first 2,000 lines and a note, read-only; the computation takes
// all of them; "清空" gives the box back for typing.
void TestZbxt::longFileKeptWholeAndShownInPart() {
    // The header plus 2500 points gives 2501 lines. Point i has L = 117 + i × 0.0001 with four
    // decimals, so P2500 lies at 117.2500.
    QByteArray text = "name,B,L\r\n";
    for (int i = 1; i <= 2500; ++i)
        text += "P" + QByteArray::number(i) + ",31.5," +
                QByteArray::number(117 + i * 1e-4, 'f', 4) + "\r\n";
    const QString path = dir_.filePath(QStringLiteral("long.txt"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(text);
    file.close();
    driver::ClickAnsweringFile(*window_, "readPoints", QStringLiteral("读入文件…"), path);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QPlainTextEdit *box = driver::TextArea(*window_, "pointInput");
    // While a long file is held, the box is read-only, so the hidden lines cannot drift from the
    // visible ones.
    QVERIFY(box->isReadOnly());
    QCOMPARE(box->document()->blockCount(), 2001); // 2,000 lines and the note
    QVERIFY(box->toPlainText().contains(QStringLiteral("文件共 2501 行，这里只列出前 2000 行")));
    driver::ClickButton(*window_, "computeProjection");
    // The computation uses all 2500 points, not the 2000 shown. The last row is index 2499.
    QCOMPARE(Table("projectionTable")->model()->rowCount(), 2500);
    QCOMPARE(Cell(Table("projectionTable"), 2499, 0), QStringLiteral("P2500"));
    // Clearing must hand the box back empty and editable.
    driver::ClickButton(*window_, "clearPoints", QStringLiteral("清空"));
    QVERIFY(!box->isReadOnly());
    QVERIFY(box->toPlainText().isEmpty());
}

QTEST_MAIN(TestZbxt)
#include "tst_zbxt.moc"
