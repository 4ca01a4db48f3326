// shui window: a surveyor types a levelling network into the two panels, corrects cells in place,
// reads, approximates, adjusts and saves; the report and the saved file are checked to the byte.
#include "cli/cli.h"
#include "levelling/shui.h"
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/line_view.h"
#include "platform/tests/file_bytes.h"
#include "platform/textfile.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sstream>

namespace {

// The report box's exact text on opening: four lines, each ending in '\n'.
// opensWithItsDesignedDefaults compares the whole report against it, so any change to the window's
// help text must be made here too.
const QString kHelp = QStringLiteral("如果想在表格中修改录入的数据：\n"
                                     "1.选中单元格\n"
                                     "2.键盘输入新的数\n"
                                     "3.按回车确认，否则数据会出错\n");

// Looks up a child of type T by object name anywhere under w. When none is found, qFatal ends the
// whole test run, so a renamed control stops everything at once rather than handing back null.
template <typename T> T *Child(QWidget &w, const char *name) {
    auto *child = w.findChild<T *>(QString::fromLatin1(name));
    if (child == nullptr)
        qFatal("no control %s", name);
    return child;
}

QLineEdit *Box(QWidget &w, const char *name) { return Child<QLineEdit>(w, name); }
QPushButton *Button(QWidget &w, const char *name) { return Child<QPushButton>(w, name); }
platform::Grid *GridOf(QWidget &w, const char *name) { return Child<platform::Grid>(w, name); }
// Reads only the editable "txtshow" box. longReportMovesIntoTheLineView reads the "longReport"
// line view separately, because a long report leaves this box.
QString Report(QWidget &w) { return Child<QPlainTextEdit>(w, "txtshow")->toPlainText(); }

// Clearing first makes the typed text replace the box's content, e.g. the default "点名", instead of
// adding to it. keyClicks sends real key events, so the window reacts as it would to a user
// typing.
void Type(QWidget &w, const char *name, const QString &text) {
    QLineEdit *box = Box(w, name);
    box->clear();
    QTest::keyClicks(box, text);
}

// A click on a disabled button would do nothing, so the enabled check turns that into a named
// failure. QVERIFY2 in a helper returns only from the helper: the calling test records the failure
// and runs on.
void Click(QWidget &w, const char *name) {
    QPushButton *button = Button(w, name);
    QVERIFY2(button->isEnabled(), name);
    QTest::mouseClick(button, Qt::LeftButton);
}

// One observation through the entry panel, as typed; an empty name keeps what the box holds.
void EnterObservation(QWidget &w, const QString &from, const QString &to, const QString &dh,
                      const QString &dist) {
    // With an empty from, Text2_0 keeps what it holds. After each run, that is the previous fore
    // point, as entryPanelsFillTheGrids checks, so a levelling line needs only the fore names.
    if (!from.isEmpty())
        Type(w, "Text2_0", from);
    Type(w, "Text2_1", to);
    Type(w, "Text3_0", dh);
    // An empty dist leaves the distance box cleared. The grid then records "1" for it, as
    // entryPanelsFillTheGrids shows.
    Type(w, "Text3_1", dist);
    Click(w, "Command4");
}

// Fills the known-point panel and presses its button. On success this appends one row to Grid2; a
// missing field gives the incomplete-input message instead.
void EnterKnown(QWidget &w, const QString &name, const QString &height) {
    Type(w, "Text1", name);
    Type(w, "Text4", height);
    Click(w, "Command1");
}

// "name height;name height" and "from to dh dist;..." as a compact way to write a network.
void EnterNetwork(QWidget &w, const QString &known, const QString &observations) {
    // Rows are split on single spaces, so the fields must be separated by exactly one space.
    // SkipEmptyParts lets an empty string or a trailing ';' add no rows. The known rows are all
    // entered before any observation.
    for (const QString &row : known.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(u' ');
        EnterKnown(w, f[0], f[1]);
    }
    for (const QString &row : observations.split(u';', Qt::SkipEmptyParts)) {
        const QStringList f = row.split(u' ');
        // The distance field is optional. "A P1 1.0" has three fields, so the distance box is left
        // empty.
        EnterObservation(w, f[0], f[1], f[2], f.size() > 3 ? f[3] : QString());
    }
}

// Joins the lines and ends the last one too, matching a report in which every line ends with '\n'.
// For example, {"a", "b"} gives "a\nb\n".
QString Lines(const QStringList &lines) { return lines.join(u'\n') + u'\n'; }

// The report without the precision blocks that follow each adjustment block (each ends with its
// M_Δ line and a blank line), so the adjustment blocks can be compared to the byte.
QString WithoutPrecision(QString report) {
    // '.' does not match a newline here, so each .* stays inside one line. The lazy repeat takes
    // the fewest whole lines from "精度评定：" up to the first line holding M_Δ followed by an empty
    // line. remove() deletes every match, so after two adjustments both precision blocks go. The
    // expression is static, so it is compiled only once.
    static const QRegularExpression block(
        QStringLiteral("精度评定：\n(?:.*\n)*?[^\n]*M_Δ[^\n]*\n\n"));
    return report.remove(block);
}

// Column heading line of each adjustment block. adjustmentExamples rebuilds the expected block
// from it.
const QString kAdjustHeader = QStringLiteral("点号   初始高程(m)  高程改正数(m)  平差后高程(m)");

} // namespace

// Each test gets a new window that init builds and shows and cleanup destroys, so no grid, report
// or button state passes from one test to the next.
class TestShui : public QObject {
    Q_OBJECT

private:
    // Owned through unique_ptr so that cleanup and unitAndClassSettingsAreKept can replace the
    // window. W() is valid only between init and cleanup.
    std::unique_ptr<shui> window_;
    shui &W() { return *window_; }

private slots:
    // The C locale keeps '.' as the decimal sign in numbers. Test mode must be on before any
    // QSettings is read, so that the user's stored class and unit never reach a test.
    void initTestCase() {
        QLocale::setDefault(QLocale::c());
        platform::SetHeadless(true);
        // The class and unit settings go to a test location, never the user's.
        QStandardPaths::setTestModeEnabled(true);
    }
    // Settings are cleared before the window is built, so it starts from its defaults. Taking the
    // messages first means each test sees only the messages it causes itself.
    void init() {
        QSettings().clear();
        platform::TakeMessages();
        window_ = std::make_unique<shui>();
        window_->show();
        QVERIFY(QTest::qWaitForWindowExposed(window_.get()));
    }
    void cleanup() { window_.reset(); }

    // Txt1 and Txt2 are the hidden cell editors of the two grids. Command6 and Command8 stay
    // disabled until a read succeeds. Grid1 has five columns, but only the first four headings are
    // checked.
    void opensWithItsDesignedDefaults() {
        QCOMPARE(W().windowTitle(), QStringLiteral("水准网平差"));
        QCOMPARE(Report(W()), kHelp);
        QCOMPARE(Box(W(), "Text2_0")->text(), QStringLiteral("点名"));
        QCOMPARE(Box(W(), "Text2_1")->text(), QStringLiteral("点名"));
        QVERIFY(Box(W(), "Text3_0")->text().isEmpty());
        QVERIFY(!Box(W(), "Txt1")->isVisible());
        QVERIFY(!Box(W(), "Txt2")->isVisible());
        QCOMPARE(Box(W(), "Txt1")->text(), QStringLiteral("Text6"));
        QVERIFY(!Button(W(), "Command6")->isEnabled());
        QVERIFY(!Button(W(), "Command8")->isEnabled());
        QVERIFY(Button(W(), "Command3")->isEnabled());
        platform::Grid *g1 = GridOf(W(), "Grid1");
        QCOMPARE(g1->Rows(), 1);
        QCOMPARE(g1->Cols(), 5);
        QCOMPARE(g1->TextMatrix(0, 0), QStringLiteral("测站"));
        QCOMPARE(g1->TextMatrix(0, 1), QStringLiteral("照准目标"));
        QCOMPARE(g1->TextMatrix(0, 2), QStringLiteral("高差"));
        QCOMPARE(g1->TextMatrix(0, 3), QStringLiteral("距离"));
        QCOMPARE(GridOf(W(), "Grid2")->TextMatrix(0, 0), QStringLiteral("点号"));
        QCOMPARE(GridOf(W(), "Grid2")->TextMatrix(0, 1), QStringLiteral("高程"));
    }

    // Works through the two entry panels from a fresh window: defaults, a levelling line, missing
    // fields and a known point.
    void entryPanelsFillTheGrids() {
        platform::Grid *g1 = GridOf(W(), "Grid1");
        // Straight after opening, only a height difference typed: the default names count.
        Type(W(), "Text3_0", "0.5");
        Click(W(), "Command4");
        QCOMPARE(g1->Rows(), 2);
        QCOMPARE(g1->TextMatrix(1, 0), QStringLiteral("点名"));
        QCOMPARE(g1->TextMatrix(1, 1), QStringLiteral("点名"));
        QCOMPARE(g1->TextMatrix(1, 3), QStringLiteral("1")); // empty distance
        // A levelling line: the next run needs only the fore name and the difference.
        EnterObservation(W(), "A", "B", "0.5", "2");
        // After a successful run the fore name moves into the back box, focus returns there, and
        // the fore and distance boxes are emptied, ready for the next run.
        QCOMPARE(Box(W(), "Text2_0")->text(), QStringLiteral("B"));
        QVERIFY(Box(W(), "Text2_0")->hasFocus());
        QVERIFY(Box(W(), "Text2_1")->text().isEmpty());
        QVERIFY(Box(W(), "Text3_1")->text().isEmpty());
        EnterObservation(W(), QString(), "C", "-0.25", QString());
        // Header row plus the three runs entered so far.
        QCOMPARE(g1->Rows(), 4);
        const QStringList row3 = {g1->TextMatrix(3, 0), g1->TextMatrix(3, 1), g1->TextMatrix(3, 2),
                                  g1->TextMatrix(3, 3)};
        QCOMPARE(row3, (QStringList{"B", "C", "-0.25", "1"}));

        // Missing fields: a message, and nothing moves.
        Type(W(), "Text2_1", "D");
        Box(W(), "Text3_0")->clear();
        Click(W(), "Command4");
        // The refused run leaves the grid and the boxes as they were, so the surveyor only has to
        // add the missing difference.
        QCOMPARE(platform::TakeMessages(), QStringList{"输入数据不完整，请重新输入"});
        QCOMPARE(g1->Rows(), 4);
        QCOMPARE(Box(W(), "Text2_1")->text(), QStringLiteral("D"));

        platform::Grid *g2 = GridOf(W(), "Grid2");
        Type(W(), "Text1", "BM1");
        Click(W(), "Command1");
        // A name without a height is refused in the same way as an incomplete observation.
        QCOMPARE(platform::TakeMessages(), QStringList{"输入数据不完整，请重新输入"});
        QCOMPARE(g2->Rows(), 1);
        Type(W(), "Text4", "12.345");
        Click(W(), "Command1");
        QCOMPARE(g2->Rows(), 2);
        QCOMPARE(g2->TextMatrix(1, 0), QStringLiteral("BM1"));
        QCOMPARE(g2->TextMatrix(1, 1), QStringLiteral("12.345"));
        QVERIFY(Box(W(), "Text1")->text().isEmpty());
        QVERIFY(Box(W(), "Text1")->hasFocus());
    }

    // The point list gives the known points first, then unknown back points, then unknown fore
    // points: A, B, P2, P1. Differences are shown to three decimals (-0.1234 becomes -0.123), and
    // the empty distances appear as 1.000.
    void readNumbersKnownThenBackThenForePoints() {
        EnterNetwork(W(), "A 10;B 12", "A P1 1.0;P2 P1 -0.1234;P2 B 0.75");
        Click(W(), "Command2");
        QCOMPARE(Report(W()),
                 Lines({"读入的水准网数据：", "    已知点2个，未知点2个，观测值3个。",
                        "    网中涉及的点名有：A，B，P2，P1，", "    已知点高程为：",
                        "A的高程为：10", "B的高程为：12", "    各观测值分别为：",
                        "起点   终点  高差观测值  距离观测值", "A      P1     1.000      1.000",
                        "P2      P1     -0.123      1.000", "P2      B     0.750      1.000"}));
        // Only a successful read enables the approximation; the adjustment waits for an
        // approximation.
        QVERIFY(Button(W(), "Command6")->isEnabled());
        QVERIFY(!Button(W(), "Command8")->isEnabled());
    }

    // Each row gives the known points, the observations, the expected approximate-height lines and
    // the expected adjustment lines. In "runs 1 and 3", A→P→B gives 10 + 1.000 + 1.010 = 12.010
    // against 12, a misclosure of 0.010. With weights 1 and 1/3, the run of length 1 takes a
    // quarter of it, so P is 11.0000 − 0.0025 = 10.9975.
    void adjustmentExamples_data() {
        QTest::addColumn<QString>("known");
        QTest::addColumn<QString>("observations");
        QTest::addColumn<QString>("approximate");
        QTest::addColumn<QString>("adjusted");
        QTest::newRow("closed loop on A")
            << "A 10.000"
            << "A P1 1.000 1;P1 A -0.990 1" << Lines({"P1：11.000"})
            << Lines({"P1       11.0000      -0.0050        10.9950"});
        QTest::newRow("A to B, equal runs")
            << "A 10.000;B 12.000"
            << "A P 1.000 1;P B 1.010 1" << Lines({"P：11.000"})
            << Lines({"P       11.0000      -0.0050        10.9950"});
        QTest::newRow("A to B, runs 1 and 3")
            << "A 10.000;B 12.000"
            << "A P 1.000 1;P B 1.010 3" << Lines({"P：11.000"})
            << Lines({"P       11.0000      -0.0025        10.9975"});
        // B and C have no approximate height from a known point and start at 0.000 and 2.500. The
        // adjustment ties them to A through C→A: C = 100 + 1.2 = 101.2 and B = 98.7, so both
        // corrections are 98.7.
        QTest::newRow("B without lower neighbour")
            << "A 100"
            << "B C 2.5 1;C A -1.2 1" << Lines({"B：0.000", "C：2.500"})
            << Lines({"B       0.0000      98.7000        98.7000",
                      "C       2.5000      98.7000        101.2000"});
    }

    // The report is captured after the read. Each later press must add exactly its own block after
    // it, which shows that blocks are appended and nothing earlier is rewritten.
    void adjustmentExamples() {
        QFETCH(QString, known);
        QFETCH(QString, observations);
        QFETCH(QString, approximate);
        QFETCH(QString, adjusted);
        EnterNetwork(W(), known, observations);
        Click(W(), "Command2");
        const QString summary = Report(W());
        Click(W(), "Command6");
        QVERIFY(Button(W(), "Command8")->isEnabled());
        const QString approxBlock = QStringLiteral("   近似高程计算结果： \n") + approximate;
        QCOMPARE(Report(W()), summary + approxBlock);
        Click(W(), "Command8");
        QCOMPARE(WithoutPrecision(Report(W())), summary + approxBlock +
                                                    QStringLiteral("平差计算结果：\n") +
                                                    kAdjustHeader + u'\n' + adjusted + u'\n');
        // The precision block follows the adjustment block.
        QVERIFY(
            Report(W()).startsWith(WithoutPrecision(Report(W())) + QStringLiteral("精度评定：\n")));
        // None of the data rows should raise a message.
        QVERIFY(platform::TakeMessages().isEmpty());
    }

    // Pressing the same button twice adds the block twice and keeps the report as it was before.
    void blocksAppendOnEveryPress() {
        EnterNetwork(W(), "A 10.000", "A P1 1.000 1;P1 A -0.990 1");
        Click(W(), "Command2");
        const QString summary = Report(W());
        Click(W(), "Command6");
        Click(W(), "Command6");
        const QString approx = QStringLiteral("   近似高程计算结果： \nP1：11.000\n");
        QCOMPARE(Report(W()), summary + approx + approx);
        Click(W(), "Command8");
        Click(W(), "Command8");
        // The second adjustment starts from the adjusted height.
        QVERIFY(WithoutPrecision(Report(W()))
                    .endsWith(QStringLiteral("P1       10.9950      0.0000        10.9950\n\n")));
        // Each adjustment adds its own precision block.
        QCOMPARE(Report(W()).count(QStringLiteral("精度评定：")), 2);
    }

    // Q, R and S are linked only among themselves. The adjustment names them in one message and
    // leaves the report unchanged.
    void untiedGroupIsNamedAndNotAdjusted() {
        EnterNetwork(W(), "A 10;B 12", "A P 1.000 1;P B 1.010 1;Q R 0.5 1;R S 0.5 1");
        Click(W(), "Command2");
        Click(W(), "Command6");
        const QString before = Report(W());
        Click(W(), "Command8");
        QCOMPARE(platform::TakeMessages(),
                 QStringList{"下列未知点与已知点之间没有观测值联系,无法平差,请检查：Q，R，S，"});
        QCOMPARE(Report(W()), before);
        // The refusal does not disable Command8, so the adjustment can run again once the data are
        // corrected.
        QVERIFY(Button(W(), "Command8")->isEnabled());
    }

    // The first read succeeds and enables Command6. The later reads fail on cells changed in
    // place.
    void refusalsOfRead() {
        EnterNetwork(W(), "A 10", "A P 1.000 1");
        Click(W(), "Command2");
        QVERIFY(Button(W(), "Command6")->isEnabled());
        // SetTextMatrix writes the cell directly, without the cell editor. "1.0o" ends in a
        // letter, so the height difference no longer reads as a number.
        GridOf(W(), "Grid1")->SetTextMatrix(1, 2, QStringLiteral("1.0o"));
        Click(W(), "Command2");
        QCOMPARE(platform::TakeMessages(), QStringList{"观测数据第1行“高差”输入有误,请检查"});
        // The report was emptied before the read failed; the buttons keep their state.
        QCOMPARE(Report(W()), QString());
        QVERIFY(Button(W(), "Command6")->isEnabled());

        // An empty target gives a general message without a row number, unlike the bad number
        // above.
        GridOf(W(), "Grid1")->SetTextMatrix(1, 1, QString());
        Click(W(), "Command2");
        QCOMPARE(platform::TakeMessages(), QStringList{"数据输入有误,请检查"});
        // Still enabled, but there is no network left to approximate.
        Click(W(), "Command6");
        QCOMPARE(platform::TakeMessages(), QStringList{"没有观测值,无法计算,请录入观测数据并读入"});
        QCOMPARE(Report(W()), QString());
    }

    // Covers a refusal of the approximation and a refusal of the adjustment.
    void refusalsOfApproximationAndAdjustment() {
        // Only known points: nothing to approximate.
        EnterNetwork(W(), "A 10;B 11", "A B 1.0 1");
        Click(W(), "Command2");
        Click(W(), "Command6");
        QCOMPARE(platform::TakeMessages(), QStringList{"没有未知点,无法计算,请检查"});
        QVERIFY(!Button(W(), "Command8")->isEnabled());

        // Command9 clears both grids and the report before the second network is entered.
        Click(W(), "Command9");
        // A distance of 0 gets through the read and the approximation and is refused only at the
        // adjustment, with the row named.
        EnterNetwork(W(), "A 10", "A P 1.0 0");
        Click(W(), "Command2");
        Click(W(), "Command6");
        const QString before = Report(W());
        Click(W(), "Command8");
        QCOMPARE(platform::TakeMessages(), QStringList{"观测数据第1行的距离必须大于0,请检查"});
        QCOMPARE(Report(W()), before);
    }

    // The correction typed into a cell counts at once, Enter or not; Enter closes the box.
    void cellEditorKeepsEveryKeystroke() {
        EnterNetwork(W(), "A 10", "A P 1.000 1;P A -0.990 1");
        platform::Grid *g1 = GridOf(W(), "Grid1");
        QLineEdit *txt1 = Box(W(), "Txt1");
        g1->setFocus();
        g1->SetRow(2);
        g1->SetCol(2);
        // A printable key on a data cell opens Txt1 over that cell, starting with the key's
        // character.
        QTest::keyClick(g1, Qt::Key_Minus);
        QVERIFY(txt1->isVisible());
        QVERIFY(txt1->hasFocus());
        // The editor must cover exactly the cell's rectangle in window coordinates.
        QCOMPARE(txt1->geometry(), g1->CellRectIn(&W(), 2, 2, 2));
        QCOMPARE(txt1->text(), QStringLiteral("-"));
        QTest::keyClicks(txt1, "0.98");
        // No Enter yet: the cell already holds everything typed.
        QCOMPARE(g1->TextMatrix(2, 2), QStringLiteral("-0.98"));
        QTest::keyClick(txt1, Qt::Key_Return);
        QVERIFY(!txt1->isVisible());
        QCOMPARE(g1->TextMatrix(2, 2), QStringLiteral("-0.98"));

        // Typing straight into another cell and leaving without Enter loses nothing either.
        g1->setFocus();
        g1->SetRow(1);
        g1->SetCol(3);
        // Keys sent to the grid itself open the editor in the same way and are written to the cell
        // as they come.
        QTest::keyClicks(g1, "3");
        QCOMPARE(g1->TextMatrix(1, 3), QStringLiteral("3"));
        // Moving focus elsewhere closes the editor without Enter.
        Box(W(), "Text1")->setFocus();
        QVERIFY(!txt1->isVisible());

        Click(W(), "Command2");
        Click(W(), "Command6");
        Click(W(), "Command8");
        // Weights 1/3 and 1: misclosure 0.02, the shorter run takes three quarters of it.
        QVERIFY(WithoutPrecision(Report(W()))
                    .endsWith(QStringLiteral("P       11.0000      -0.0150        10.9850\n\n")));

        // Known-point grid, same editor behaviour with its own box.
        platform::Grid *g2 = GridOf(W(), "Grid2");
        QLineEdit *txt2 = Box(W(), "Txt2");
        g2->setFocus();
        g2->SetRow(1);
        g2->SetCol(1);
        // Grid2 uses its own editor, Txt2. The keypad Enter closes it just as Return closes Txt1.
        QTest::keyClick(g2, Qt::Key_2);
        QVERIFY(txt2->isVisible());
        QTest::keyClick(txt2, Qt::Key_0);
        QCOMPARE(g2->TextMatrix(1, 1), QStringLiteral("20"));
        QTest::keyClick(txt2, Qt::Key_Enter);
        QVERIFY(!txt2->isVisible());
    }

    // Row 0 holds the headings. A key there opens no editor and leaves the heading text as it is.
    void headerRowIsNotEdited() {
        platform::Grid *g1 = GridOf(W(), "Grid1");
        g1->setFocus();
        g1->SetRow(0);
        g1->SetCol(0);
        QTest::keyClick(g1, Qt::Key_X);
        QVERIFY(!Box(W(), "Txt1")->isVisible());
        QCOMPARE(g1->TextMatrix(0, 0), QStringLiteral("测站"));
    }

    // After Command9 the window is as it was at opening: grids down to their heading rows, the
    // report empty, Command6 and Command8 disabled. New entries start again at row 1.
    void clearResetsEverything() {
        EnterNetwork(W(), "A 10", "A P 1.000 1;P A -0.990 1");
        Click(W(), "Command2");
        Click(W(), "Command6");
        Click(W(), "Command9");
        QCOMPARE(Report(W()), QString());
        QCOMPARE(GridOf(W(), "Grid1")->Rows(), 1);
        QCOMPARE(GridOf(W(), "Grid2")->Rows(), 1);
        QCOMPARE(GridOf(W(), "Grid1")->TextMatrix(0, 1), QStringLiteral("照准目标"));
        QVERIFY(!Button(W(), "Command6")->isEnabled());
        QVERIFY(!Button(W(), "Command8")->isEnabled());
        EnterNetwork(W(), "B 5", "B Q 1 1");
        QCOMPARE(GridOf(W(), "Grid1")->Rows(), 2);
        QCOMPARE(GridOf(W(), "Grid1")->TextMatrix(1, 0), QStringLiteral("B"));
        QCOMPARE(GridOf(W(), "Grid2")->TextMatrix(1, 0), QStringLiteral("B"));
    }

    // The saved file must hold the report in code page 936 with CR LF line ends.
    void saveWritesTheReportByteForByte() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        EnterNetwork(W(), "A 10.000;B 12.000", "A P 1.000 1;P B 1.010 3");
        Click(W(), "Command2");
        Click(W(), "Command6");
        Click(W(), "Command8");
        const QString path = dir.filePath(QStringLiteral("水准.txt"));
        // The next file dialog is answered with this path instead of being shown.
        platform::QueueFileAnswer(path);
        Click(W(), "Command3");
        const QString expected =
            QStringLiteral("读入的水准网数据：\r\n"
                           "    已知点2个，未知点1个，观测值2个。\r\n"
                           "    网中涉及的点名有：A，B，P，\r\n"
                           "    已知点高程为：\r\n"
                           "A的高程为：10\r\n"
                           "B的高程为：12\r\n"
                           "    各观测值分别为：\r\n"
                           "起点   终点  高差观测值  距离观测值\r\n"
                           "A      P     1.000      1.000\r\n"
                           "P      B     1.010      3.000\r\n"
                           "   近似高程计算结果： \r\n"
                           "P：11.000\r\n"
                           "平差计算结果：\r\n"
                           "点号   初始高程(m)  高程改正数(m)  平差后高程(m)\r\n"
                           "P       11.0000      -0.0025        10.9975\r\n"
                           "\r\n"
                           "\r\n");
        const QByteArray bytes = ReadBytes(path);
        // The adjustment blocks to the byte, then the precision block, then the file's line end.
        QByteArray adjustmentBlocks = platform::EncodeCp936(expected).value();
        // Drops the last CR LF of the expected text, because the precision block begins at that
        // point in the file.
        adjustmentBlocks.chop(2);
        QCOMPARE(bytes.left(adjustmentBlocks.size()), adjustmentBlocks);
        QVERIFY(bytes.mid(adjustmentBlocks.size())
                    .startsWith(platform::EncodeCp936(u"精度评定：\r\n").value()));
        QVERIFY(bytes.endsWith("\r\n\r\n"));
        // Code page 936 indeed: "高" is B8 DF.
        QVERIFY(bytes.contains(QByteArray("\xB8\xDF", 2)));

        // Edited by hand, the box is saved as it stands now.
        auto *box = Child<QPlainTextEdit>(W(), "txtshow");
        // Saving takes the box's current text, so a hand edit replaces the generated report. Every
        // line gains CR LF, the last one included.
        box->setPlainText(QStringLiteral("改过的报告\n第二行"));
        platform::QueueFileAnswer(path);
        Click(W(), "Command3");
        QCOMPARE(ReadBytes(path), platform::EncodeCp936(u"改过的报告\r\n第二行\r\n").value());
    }

    // An empty queued answer counts as a cancelled dialog. No file is written and no message
    // appears.
    void cancelledSaveWritesNothing() {
        QTemporaryDir dir;
        platform::QueueFileAnswer(QString());
        Click(W(), "Command3");
        QVERIFY(QDir(dir.path()).isEmpty());
        QVERIFY(platform::TakeMessages().isEmpty());
        // Headless with no answer queued counts as cancelled too.
        Click(W(), "Command3");
        QVERIFY(platform::TakeMessages().isEmpty());
    }

    // --- import, save, paste -------------------------------------------------------------------

    // Imports `bytes` (written to a file) through "导入".
    void Import(const QByteArray &bytes, const QString &name = QStringLiteral("net.txt")) {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(name);
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        file.close();
        platform::QueueFileAnswer(path);
        Click(W(), "importButton");
    }

    // Reads every column of one grid row, so an empty fifth cell shows up as "".
    QStringList Row(const char *grid, int row) {
        platform::Grid *g = GridOf(W(), grid);
        QStringList cells;
        for (int col = 0; col < g->Cols(); ++col)
            cells << g->TextMatrix(row, col);
        return cells;
    }

    // Commas and tabs both work as separators. A heading line in each part is skipped, and a
    // missing station count leaves the fifth cell empty. The file is in code page 936, like the
    // window's saved files.
    void importOneFileThenAdjust() {
        Import(platform::EncodeCp936(u"点名,高程\r\nA,10\r\nB\t12\r\n"
                                     u"起点 终点 高差 距离 测站数\r\n"
                                     u"A,P,1.0030,600,8\r\nP,B,0.9990,400\r\n")
                   .value());
        QVERIFY(platform::TakeMessages().isEmpty());
        QCOMPARE(GridOf(W(), "Grid2")->Rows(), 3);
        QCOMPARE(Row("Grid2", 2), (QStringList{"B", "12"}));
        QCOMPARE(GridOf(W(), "Grid1")->Rows(), 3);
        QCOMPARE(Row("Grid1", 1), (QStringList{"A", "P", "1.0030", "600", "8"}));
        QCOMPARE(Row("Grid1", 2), (QStringList{"P", "B", "0.9990", "400", ""}));
        // "录入" carries on below the imported rows.
        EnterObservation(W(), "B", "Q", "0.5", "300");
        QCOMPARE(Row("Grid1", 3), (QStringList{"B", "Q", "0.5", "300", ""}));
    }

    // Known points and observations in two files, imported one after the other; each file
    // replaces only its own grid.
    void importTwoFiles() {
        EnterNetwork(W(), "OLD 1", "OLD X 1 1");
        // A file with only two-field rows replaces Grid2; Grid1 still holds the OLD row that was
        // typed in.
        Import(QByteArray("BM1,10.5\nBM2,11.5\n"));
        QCOMPARE(GridOf(W(), "Grid2")->Rows(), 3);
        QCOMPARE(GridOf(W(), "Grid1")->TextMatrix(1, 0), QStringLiteral("OLD"));
        // A file with only observation rows replaces Grid1. The known points from the first file
        // stay.
        Import(QByteArray("BM1,P1,0.4,500\nP1,BM2,0.6,500\n"));
        QCOMPARE(Row("Grid2", 1), (QStringList{"BM1", "10.5"}));
        QCOMPARE(GridOf(W(), "Grid1")->Rows(), 3);
        QCOMPARE(Row("Grid1", 1), (QStringList{"BM1", "P1", "0.4", "500", ""}));
        QVERIFY(platform::TakeMessages().isEmpty());
    }

    // The dini window's set-up text: set-ups through the turning point T1 become one section.
    void importDiniTextMergesTurningPoints() {
        // The h0/l0 line pairs are merged through T1, which appears only as fore then back: 0.3000
        // + 0.2000 = 0.5 and 60 + 40 = 100 over 2 set-ups. P→BM1 stays one set-up with its text
        // unchanged. The unit switches to metres.
        EnterKnown(W(), "BM1", "10");
        Import(QByteArray("BM1     T1      h0    0.3000    \r\n"
                          "BM1     T1      l0    60.0000    \r\n"
                          "T1      P       h0    0.2000    \r\n"
                          "T1      P       l0    40.0000    \r\n"
                          "P       BM1     h0    -0.5010    \r\n"
                          "P       BM1     l0    100.0000    \r\n"));
        QVERIFY(platform::TakeMessages().isEmpty());
        QCOMPARE(GridOf(W(), "Grid1")->Rows(), 3);
        QCOMPARE(Row("Grid1", 1), (QStringList{"BM1", "P", "0.5", "100", "2"}));
        QCOMPARE(Row("Grid1", 2), (QStringList{"P", "BM1", "-0.5010", "100.0000", "1"}));
        QCOMPARE(Child<QComboBox>(W(), "distanceUnit")->currentText(), QStringLiteral("米"));
    }

    void faultyFileIsRefusedByLineAndNothingImported() {
        EnterNetwork(W(), "A 10", "A P 1 1");
        Import(QByteArray("A,10\nA,P,1.0,5\nP,Q,1.2x,5\n"));
        QCOMPARE(platform::TakeMessages(), QStringList{"第 3 行：高差不是数字"});
        QCOMPARE(GridOf(W(), "Grid1")->Rows(), 2);
        QCOMPARE(Row("Grid1", 1), (QStringList{"A", "P", "1", "1", ""}));
        // A distance of 0 is refused at import, while a typed 0 is refused only at the adjustment.
        Import(QByteArray("A,P,1,0\n"));
        QCOMPARE(platform::TakeMessages(), QStringList{"第 1 行：距离必须大于0"});
    }

    // The known rows are saved as name,height and the observations as
    // from,to,difference,distance[,stations], with CR LF line ends. Numbers keep their typed text:
    // "10.000" against "12". Importing the file after clearing gives back the same rows.
    void saveDataAndImportAgain() {
        EnterNetwork(W(), "A 10.000;B 12", "A P 1.000 1;P B 1.010 3");
        GridOf(W(), "Grid1")->SetTextMatrix(1, 4, QStringLiteral("4"));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("网.txt"));
        platform::QueueFileAnswer(path);
        Click(W(), "saveDataButton");
        QCOMPARE(ReadBytes(path),
                 QByteArray("A,10.000\r\nB,12\r\nA,P,1.000,1,4\r\nP,B,1.010,3\r\n"));
        Click(W(), "Command9");
        platform::QueueFileAnswer(path);
        Click(W(), "importButton");
        QCOMPARE(Row("Grid2", 1), (QStringList{"A", "10.000"}));
        QCOMPARE(Row("Grid1", 1), (QStringList{"A", "P", "1.000", "1", "4"}));
        QCOMPARE(Row("Grid1", 2), (QStringList{"P", "B", "1.010", "3", ""}));
    }

    // Covers paste, copy and delete by keyboard on Grid1, then a paste into Grid2.
    void pasteCopyAndDeleteRows() {
        platform::Grid *g1 = GridOf(W(), "Grid1");
        g1->setFocus();
        g1->SetRow(0);
        g1->SetCol(0);
        // A block copied from a spreadsheet: tab-separated, CR LF, a final line end.
        QGuiApplication::clipboard()->setText(
            QStringLiteral("A\tP1\t1.0\t100\r\nP1\tP2\t0.5\t200\r\nP2\tA\t-1.49\t300\r\n"));
        // Pasted from the header row, the three clipboard lines fill rows 1 to 3. The final line
        // end adds no empty row.
        QTest::keyClick(g1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g1->Rows(), 4);
        QCOMPARE(Row("Grid1", 3), (QStringList{"P2", "A", "-1.49", "300", ""}));
        // Typing goes on below the pasted rows.
        EnterKnown(W(), "A", "5");
        EnterObservation(W(), "A", "P2", "1.5", "250");
        QCOMPARE(g1->Rows(), 5);

        g1->setFocus();
        g1->SetRow(1);
        g1->SetCol(1);
        g1->SetRowSel(2);
        g1->SetColSel(2);
        // Ctrl+C copies the selected block, rows 1–2 and columns 1–2, as tab-separated lines. It
        // opens no cell editor.
        QTest::keyClick(g1, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("P1\t1.0\nP2\t0.5\n"));
        QVERIFY(!Box(W(), "Txt1")->isVisible());

        // Delete removes the selected rows 1 and 2. The rows below move up and the heading row
        // stays.
        QTest::keyClick(g1, Qt::Key_Delete);
        QCOMPARE(g1->Rows(), 3);
        QCOMPARE(Row("Grid1", 1), (QStringList{"P2", "A", "-1.49", "300", ""}));
        QCOMPARE(Row("Grid1", 2), (QStringList{"A", "P2", "1.5", "250", ""}));
        QCOMPARE(g1->TextMatrix(0, 0), QStringLiteral("测站"));

        // A paste into the known-point grid from its header row starts on row 1.
        platform::Grid *g2 = GridOf(W(), "Grid2");
        g2->setFocus();
        g2->SetRow(0);
        g2->SetCol(0);
        QGuiApplication::clipboard()->setText(QStringLiteral("BM7\t20.5\nBM8\t21\n"));
        QTest::keyClick(g2, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(g2->Rows(), 3);
        QCOMPARE(Row("Grid2", 1), (QStringList{"BM7", "20.5"}));
    }

    // --- the precision block -------------------------------------------------------------------

    // Two known points and P between them, worked by hand: W = 10 + 1.0030 + 0.9990 − 12 =
    // +2.0 mm over L = 1 km; v = −1.2 and −0.8 mm (shared as the lengths 0.6 and 0.4 km);
    // [pvv] = 1.44/0.6 + 0.64/0.4 = 4, r = 1, m0 = 2.00 mm; Q(P) = 0.6·0.4/1 = 0.24,
    // σ(P) = 2·√0.24 = 0.98 mm; redundancy numbers 0.6 and 0.4; 国家三等 limit 12√1 = 12 mm.
    void precisionBlockOfASmallNetwork() {
        // Each expected line only has to appear somewhere in the precision text. On failure the
        // message shows that line and the whole block.
        Child<QComboBox>(W(), "classCombo")->setCurrentText(QStringLiteral("国家三等"));
        EnterNetwork(W(), "A 10;B 12", "A P 1.0030 600;P B 0.9990 400");
        Click(W(), "Command2");
        Click(W(), "Command6");
        Click(W(), "Command8");
        const QString report = Report(W());
        const QString precision = report.mid(report.indexOf(QStringLiteral("精度评定：")));
        for (const QString &line :
             {QStringLiteral("    距离单位：米；权 p = 1/L，L 以千米计\n"),
              QStringLiteral("    等级：国家三等（GB/T 12898 国家三、四等水准测量规范），"
                             "路线及环线闭合差限差 ±12√L mm\n"),
              QStringLiteral("    观测值个数 n = 2，未知点个数 t = 1，多余观测数 r = 1\n"),
              QStringLiteral("    单位权中误差 m0 = ±2.00 mm（每千米）\n"),
              QStringLiteral("P           11.0018         0.98\n"),
              QStringLiteral("1       A           P           -1.20         -1.00         0.600\n"),
              QStringLiteral("2       P           B           -0.80         -1.00         0.400\n"),
              QStringLiteral("1       附合    2.00        1.000       ±12.00              A-P-B\n"),
              QStringLiteral("    闭合差个数 N = 1，超限 0 个，M_W = ±2.00 mm/√km\n")})
            QVERIFY2(precision.contains(line), qPrintable(line + precision));
    }

    // The unit setting says what the distance column holds; the class setting is kept.
    void unitAndClassSettingsAreKept() {
        // Index 1 of distanceUnit is 千米. Making a new window destroys the old one, and the new one
        // must read both choices back from the settings.
        Child<QComboBox>(W(), "distanceUnit")->setCurrentIndex(1);
        Child<QComboBox>(W(), "classCombo")->setCurrentText(QStringLiteral("城市轨道交通二等"));
        window_ = std::make_unique<shui>();
        QCOMPARE(Child<QComboBox>(W(), "distanceUnit")->currentText(), QStringLiteral("千米"));
        QCOMPARE(Child<QComboBox>(W(), "classCombo")->currentText(),
                 QStringLiteral("城市轨道交通二等"));
        // The class 城市轨道交通二等 puts 8 into the closure box.
        QCOMPARE(Box(W(), "closurePerRootKm")->text(), QStringLiteral("8"));
        // The same network in kilometres, 0.6 and 0.4 instead of 600 and 400 m, gives the same m0
        // of 2.00 mm.
        EnterNetwork(W(), "A 10;B 12", "A P 1.0030 0.6;P B 0.9990 0.4");
        Click(W(), "Command2");
        Click(W(), "Command6");
        Click(W(), "Command8");
        QVERIFY(Report(W()).contains(QStringLiteral("距离单位：千米")));
        QVERIFY(Report(W()).contains(QStringLiteral("单位权中误差 m0 = ±2.00 mm（每千米）")));
        QVERIFY(Report(W()).contains(QStringLiteral("±8.00")));
        // A figure corrected by hand makes the class 自定义; a figure that is no number stops
        // the adjustment with the box named.
        QTest::keyClicks(Box(W(), "closurePerRootKm"), "x");
        QCOMPARE(Child<QComboBox>(W(), "classCombo")->currentText(), QStringLiteral("自定义"));
        Click(W(), "Command8");
        QCOMPARE(platform::TakeMessages(), QStringList{"“闭合差限差”中不是数字，请检查"});
    }

    // The window and vantrel-cli level give the same heights and σ on one network.
    void windowAndCommandLineAgree() {
        QTemporaryDir dir;
        const QString known = dir.filePath(QStringLiteral("k.csv"));
        const QString obs = dir.filePath(QStringLiteral("o.csv"));
        const QByteArray knownText = "A,50.000\n";
        const QByteArray obsText = "A,P1,1.234,800\nP1,P2,0.512,650\nP2,P3,-0.873,720\n"
                                   "P3,A,-0.871,900\nP1,P3,-0.365,1000\n";
        for (const auto &[path, bytes] : {std::pair{known, knownText}, std::pair{obs, obsText}}) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        std::istringstream in;
        std::ostringstream out, err;
        cli::Context ctx{in, out, err};
        // The command's exit status must be 0. Its output goes into out, and the lines are read
        // below.
        QCOMPARE(cli::Main({"level", "--known", known.toStdString(), "--obs", obs.toStdString(),
                            "--decimals", "6"},
                           ctx),
                 0);
        // Known point and observations go in as one file, so one import fills both grids.
        Import(knownText + obsText);
        Click(W(), "Command2");
        Click(W(), "Command6");
        Click(W(), "Command8");
        const QString report = Report(W());
        const QString precision = report.mid(report.indexOf(QStringLiteral("高程中误差：")));
        // name,height,sigma rows of the command (metres, six decimals) against the precision
        // block's table (heights to 0.1 mm, σ to 0.01 mm): the same figures, rounded there.
        const QStringList rows = QString::fromStdString(out.str()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(rows.size(), 5);
        // Five output rows are expected, and the rows from index 2 on are checked, three in all.
        // Each name is looked for as a whole line of the precision text, so P1 cannot match a
        // longer name such as P10.
        for (int i = 2; i < rows.size(); ++i) {
            const QStringList f = rows[i].split(u',');
            const QRegularExpression line(QStringLiteral("\n%1 +(\\S+) +(\\S+)\n").arg(f[0]));
            const auto match = line.match(precision);
            QVERIFY2(match.hasMatch(), qPrintable(f[0]));
            // The window shows heights to 0.1 mm, so rounding allows at most 0.00005 m. 1e-12
            // absorbs floating-point error.
            QVERIFY(qAbs(match.captured(1).toDouble() - f[1].toDouble()) <= 0.00005 + 1e-12);
            // The window shows σ in millimetres to 0.01 mm. Dividing by 1000 compares it in
            // metres, with half of 0.00001 m as the allowed rounding.
            QVERIFY2(qAbs(match.captured(2).toDouble() / 1000 - f[2].toDouble()) <=
                         0.000005 + 1e-12,
                     qPrintable(match.captured(0) + rows[i]));
        }
    }

    // Tab in the report box moves on to the next control and types nothing.
    void tabLeavesTheReport() {
        // Focus only moves inside the active window, so the window is made active first.
        QApplication::setActiveWindow(&W());
        QVERIFY(QTest::qWaitForWindowActive(&W()));
        auto *box = Child<QPlainTextEdit>(W(), "txtshow");
        const QString before = box->toPlainText();
        box->setFocus();
        QTest::keyClick(box, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != box);
        QCOMPARE(box->toPlainText(), before);
    }

    // A report past shui::kLongReportLines lines moves into the read-only line view whole, keeps
    // growing there, is saved from there, and "清零" gives the editable box back.
    void longReportMovesIntoTheLineView() {
        // A line of 60,000 runs: the summary alone has over 60,000 lines, the approximate
        // heights bring it past 100,000.
        QByteArray file = "A,10\n";
        // Runs A→P1→…→P60000 each rise 0.001, so P_i approximates to 10 + 0.001·i, e.g. P60000 =
        // 70.000. The line count expected below is the summary lines, plus the approximation
        // heading, plus one line per run.
        const int runs = 60000;
        for (int i = 0; i < runs; ++i)
            file += (i == 0 ? QByteArray("A") : "P" + QByteArray::number(i)) + ",P" +
                    QByteArray::number(i + 1) + ",0.001,1\n";
        Import(file);
        Click(W(), "Command2");
        auto *box = Child<QPlainTextEdit>(W(), "txtshow");
        auto *lines = Child<platform::LineView>(W(), "longReport");
        QVERIFY(box->isVisible());
        QVERIFY(!lines->isVisible());
        const QString summary = Report(W());
        Click(W(), "Command6");
        // The approximation pushes the report past the limit, so the editable box is hidden and
        // the line view holds everything.
        QVERIFY(!box->isVisible());
        QVERIFY(lines->isVisible());
        QCOMPARE(
            lines->Text(), summary + QStringLiteral("   近似高程计算结果： \nP1：10.001\n") + [&] {
                QString rest;
                for (int i = 2; i <= runs; ++i)
                    rest += QStringLiteral("P%1：%2\n").arg(i).arg(10 + i * 0.001, 0, 'f', 3);
                return rest;
            }());
        QCOMPARE(lines->Line(0), QStringLiteral("读入的水准网数据："));
        QCOMPARE(lines->Line(lines->LineCount() - 1), QStringLiteral("P60000：70.000"));
        QCOMPARE(lines->LineCount(), summary.count(u'\n') + runs + 1);

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("长报告.txt"));
        platform::QueueFileAnswer(path);
        // Saving from the line view writes the same CP936 and CR LF form, ending with the blank
        // line after the last height.
        Click(W(), "Command3");
        const QByteArray saved = ReadBytes(path);
        QVERIFY(saved.startsWith(platform::EncodeCp936(u"读入的水准网数据：\r\n").value()));
        QVERIFY(saved.endsWith(platform::EncodeCp936(u"P60000：70.000\r\n\r\n").value()));

        // 清零 empties the line view and brings the editable box back.
        Click(W(), "Command9");
        QVERIFY(box->isVisible());
        QVERIFY(!lines->isVisible());
        QCOMPARE(lines->LineCount(), 0);
        QCOMPARE(Report(W()), QString());
    }

    void exitClosesTheWindow() {
        QVERIFY(W().isVisible());
        // Command5 only hides the window; the window object stays until cleanup.
        Click(W(), "Command5");
        QVERIFY(!W().isVisible());
    }
};

QTEST_MAIN(TestShui)
#include "tst_shui.moc"
