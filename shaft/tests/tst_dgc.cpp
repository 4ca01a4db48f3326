// dgc window: readings typed into the table with keys and clicks, "计 算" filling the tape
// distance, corrections and height differences, and "成果输出" writing the table byte for byte.
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "shaft/dgc.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using platform::Grid;

// Qt Test runs init() before and cleanup() after every private slot, so each test starts from a
// freshly opened dgc window with an empty table and default boxes; only dir_ outlives the tests,
// and each saving test uses its own file name in it.
class TestDgc : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<dgc> window_;
    // Looked up by object name in init() and owned by window_, so it dangles after cleanup() until
    // the next init() sets it again.
    Grid *grid_ = nullptr;
    QTemporaryDir dir_;

    QLineEdit *Box(const char *name) { return driver::Box(*window_, QString::fromLatin1(name)); }
    void Click(const char *name, const QString &caption) {
        driver::ClickButton(*window_, QString::fromLatin1(name), caption);
    }
    void Compute() { Click("Command1", QStringLiteral("计 算")); }
    void Output() { Click("Command2", QStringLiteral("成果输出")); }
    // selectAll first so the keys replace the box's current text, such as the default "20" in
    // Text3, rather than append to it; the compare then shows every key reached the box.
    void SetBox(const char *name, const QString &text) {
        QLineEdit *box = Box(name);
        box->selectAll();
        QTest::keyClicks(box, text);
        QCOMPARE(box->text(), text);
    }

    // A click on the cell opens the editor there; the text is typed and Enter confirms it.
    void TypeCell(int row, int col, const QString &text) {
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier,
                          driver::CellCentre(*grid_, row, col));
        // The in-place cell editor is the window's Text1 box; it must be visible and hold focus,
        // or the key clicks below would land on another widget.
        QLineEdit *editor = Box("Text1");
        QVERIFY(editor->isVisible());
        QCOMPARE(QApplication::focusWidget(), editor);
        // The editor may open holding the cell's old text, so it is selected to be replaced.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // Enter both hides the editor and commits its text to the cell, which the next check reads
        // back.
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid_->TextMatrix(row, col), text);
    }
    // Readings start in column 1 because column 0 holds the row number; four readings fill a, c1,
    // c2 and b.
    void TypeRow(int row, const QStringList &readings) {
        for (int j = 0; j < readings.size(); ++j)
            TypeCell(row, j + 1, readings[j]);
    }
    // The four result columns 5 to 8, c1-c2 through 高差, in that order.
    QStringList Results(int row) const { return driver::RowTexts(*grid_, row, 5, 8); }
    // The path is queued as the answer to the next file dialog before the button is pressed, so
    // the dialog returns at once instead of waiting for a user.
    QString SaveTo(const QString &name) {
        const QString path = dir_.filePath(name);
        platform::QueueFileAnswer(path);
        Output();
        return path;
    }
    static QByteArray Expected(const char *name) {
        return ReadBytes(QStringLiteral("data/") + QString::fromLatin1(name));
    }

    // One row worked by hand with the defaults: c1-c2 = 35.6789 - 2.1234 = 33.5555; 0.002 / 20 ×
    // 33.5555 ≈ .0034; 0.0000125 × (12 - 20) × 33.5555 ≈ -.0034; and 1.2345 - 1.5432 - 33.5555 -
    // .0034 + .0034 = -33.8642.
    const QStringList example_ = {"1.2345", "35.6789", "2.1234", "1.5432"};

private slots:
    void initTestCase() {
        driver::StartHeadless();
        QVERIFY(dir_.isValid());
    }

    // ShowActive makes the window active so key clicks reach it; TakeMessages drops anything
    // queued while opening, so later checks see only messages the test itself caused.
    void init() {
        window_ = std::make_unique<dgc>();
        QVERIFY(driver::ShowActive(*window_));
        grid_ = window_->findChild<Grid *>(QStringLiteral("MSFlexGrid1"));
        QVERIFY(grid_ != nullptr);
        platform::TakeMessages();
    }

    void cleanup() { window_.reset(); }

    void opensWithDefaultsAndAnEmptyTable() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("吊钢尺"));
        QCOMPARE(Box("Text3")->text(), QStringLiteral("20"));
        QCOMPARE(Box("Text4")->text(), QStringLiteral("0.002"));
        QCOMPARE(Box("Text6")->text(), QStringLiteral("0.0000125"));
        QCOMPARE(Box("Text5")->text(), QStringLiteral("12"));
        QCOMPARE(grid_->Rows(), 7);
        QCOMPARE(grid_->Cols(), 9);
        // Captions are compared exactly, trailing spaces included.
        const QStringList captions = {"",       "  a    ",  "c1     ",  "c2    ", "b     ",
                                      "c1-c2 ", "尺长改正", "温度改正", "高差"};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(grid_->TextMatrix(0, c), captions[c]);
        for (int r = 1; r < 7; ++r) {
            QCOMPARE(grid_->TextMatrix(r, 0), QString::number(r));
            for (int c = 1; c < 9; ++c)
                QCOMPARE(grid_->TextMatrix(r, c), QString());
        }
        QVERIFY(!Box("Text1")->isVisible());
        QVERIFY(!window_->findChild<QWidget *>(QStringLiteral("Txt"))->isVisible());
        // Enter before any click edits the last row number.
        grid_->setFocus();
        QTest::keyClick(grid_, Qt::Key_Return);
        QVERIFY(Box("Text1")->isVisible());
        // The editor opens over the current cell with that cell's text, and at opening the current
        // cell is row 6, column 0.
        QCOMPARE(Box("Text1")->text(), QStringLiteral("6"));
        QCOMPARE(grid_->Row(), 6);
        QCOMPARE(grid_->Col(), 0);
    }

    void computesTheExampleRow() {
        TypeRow(1, example_);
        Compute();
        // Positive values carry a leading space and no value has a leading zero, as in " .0034"
        // and "-33.8642".
        QCOMPARE(Results(1), (QStringList{" 33.5555", " .0034", "-.0034", "-33.8642"}));
        // The row that stopped the computation is left empty, its b reading current.
        QCOMPARE(Results(2), (QStringList{"", "", "", ""}));
        // The cursor ends on column 4, the b reading of the row that stopped the pass.
        QCOMPARE(grid_->Row(), 2);
        QCOMPARE(grid_->Col(), 4);
        // A second press gives the same table.
        Compute();
        QCOMPARE(Results(1), (QStringList{" 33.5555", " .0034", "-.0034", "-33.8642"}));
        QVERIFY(platform::TakeMessages().isEmpty());
    }

    void stopsAtTheFirstRowWithoutB() {
        TypeRow(1, example_);
        TypeRow(2, {"2.2345", "35.6789", "2.1234", "1.5432"});
        // Row 3 has no b reading, so the pass ends there even though row 4 is complete.
        TypeRow(3, {"1", "2", "3"});
        TypeRow(4, example_);
        TypeCell(4, 8, QStringLiteral("old"));
        Compute();
        // Row 2 differs from the example only in a: 2.2345 - 1.5432 - 33.5555 = -32.8642, with the
        // corrections again cancelling.
        QCOMPARE(Results(2), (QStringList{" 33.5555", " .0034", "-.0034", "-32.8642"}));
        QCOMPARE(Results(3), (QStringList{"", "", "", ""}));
        // Rows past the stop are not touched: the stale "old" in row 4 is neither computed over
        // nor cleared.
        QCOMPARE(Results(4), (QStringList{"", "", "", "old"}));
        QCOMPARE(grid_->Row(), 3);
        QCOMPARE(grid_->Col(), 4);
    }

    void standardTemperatureGivesNoCorrection() {
        SetBox("Text5", QStringLiteral("20"));
        TypeRow(1, example_);
        TypeRow(2, {"0.8", "120.5", "3.25", "2.1"});
        Compute();
        // With the temperature at 20 the temperature term is 0 and only the tape correction
        // remains: -0.3087 - 33.5555 - .0034 = -33.8676; row 2 gives 117.25, 0.002 / 20 × 117.25 ≈
        // .0117 and 0.8 - 2.1 - 117.25 - .0117 = -118.5617.
        QCOMPARE(Results(1), (QStringList{" 33.5555", " .0034", " 0", "-33.8676"}));
        QCOMPARE(Results(2), (QStringList{" 117.25", " .0117", " 0", "-118.5617"}));
    }

    void zeroTapeLengthIsRefused() {
        TypeRow(1, example_);
        TypeCell(1, 8, QStringLiteral("kept"));
        // The current cell is moved away from where typing left it, so the checks below can show
        // that the refusal leaves it alone.
        grid_->SetRow(3);
        grid_->SetCol(2);
        SetBox("Text3", QStringLiteral("0"));
        Compute();
        QCOMPARE(platform::TakeMessages(),
                 QStringList{QStringLiteral("整尺长度不能为0，请检查钢尺属性")});
        // A zero tape length is refused before any row is written: row 1 gets no results and the
        // "kept" height is untouched.
        QCOMPARE(Results(1), (QStringList{"", "", "", "kept"}));
        QCOMPARE(grid_->Row(), 3);
        QCOMPARE(grid_->Col(), 2);
    }

    void hugeReadingIsRefused() {
        TypeRow(1, example_);
        TypeRow(2, {"1e39", "1", "1", "1"});
        // Row 2's a is too large for a finite result; row 1 stays empty as well, so nothing is
        // written even for rows before the bad one.
        Compute();
        QCOMPARE(platform::TakeMessages(),
                 QStringList{QStringLiteral("数据过大，无法计算，请检查输入")});
        QCOMPARE(Results(1), (QStringList{"", "", "", ""}));
    }

    void outputOfAFreshWindow() {
        const QString path = SaveTo(QStringLiteral("fresh.txt"));
        QCOMPARE(ReadBytes(path), Expected("dgc_fresh.txt"));
    }

    void outputAfterOneRow() {
        TypeRow(1, example_);
        Compute();
        const QString path = SaveTo(QStringLiteral("one.txt"));
        QCOMPARE(ReadBytes(path), Expected("dgc_one_row.txt"));
        // The table is read as it stands: a caption retyped by right-clicking its header
        // shows in the next file.
        QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::RightButton, Qt::NoModifier,
                          QPoint(grid_->horizontalHeader()->sectionViewportPosition(7) + 5, 5));
        QLineEdit *editor = Box("Text1");
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("高差"));
        editor->selectAll();
        QTest::keyClicks(editor, QStringLiteral("h(m)"));
        QTest::keyClick(editor, Qt::Key_Return);
        // The second save reads the retyped caption from the header, so only those bytes differ
        // from the reference file.
        const QString again = SaveTo(QStringLiteral("again.txt"));
        QByteArray expected = Expected("dgc_one_row.txt");
        expected.replace(QByteArray("\xb8\xdf\xb2\xee"), QByteArray("h(m)")); // 高差 in GBK
        QCOMPARE(ReadBytes(again), expected);
    }

    // Six rows pasted from a spreadsheet: every line ends with CR LF and an empty line follows.
    void outputOfAFullTable() {
        QString sheet;
        for (int i = 1; i <= 6; ++i)
            sheet += QStringLiteral("%1.2345\t35.6789\t2.1234\t1.5432\r\n").arg(i);
        QGuiApplication::clipboard()->setText(sheet);
        // The click opens the editor on cell (1, 1) and Escape closes it, leaving focus on the
        // grid with (1, 1) current, which is where the pasted sheet begins.
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier,
                          driver::CellCentre(*grid_, 1, 1));
        QTest::keyClick(Box("Text1"), Qt::Key_Escape);
        QCOMPARE(QApplication::focusWidget(), grid_);
        QTest::keyClick(grid_, Qt::Key_V, Qt::ControlModifier);
        Compute();
        // With all six rows complete there is no empty b to stop at, and the current row ends as
        // 6.
        QCOMPARE(grid_->Row(), 6);
        const QString path = SaveTo(QStringLiteral("six.txt"));
        QCOMPARE(ReadBytes(path), Expected("dgc_six_rows.txt"));
    }

    void cancelledSaveWritesNothing() {
        // The empty answer stands for a cancelled dialog; the helper reports any file that appears
        // in the current folder while the lambda runs.
        const QStringList written = driver::FilesWrittenToCurrentFolder([this] {
            platform::QueueFileAnswer(QString());
            Output();
        });
        // Assembled up to the dialog, and then nothing: no file, no complaint.
        QVERIFY(driver::TextArea(*window_, QStringLiteral("Txt"))
                    ->toPlainText()
                    .startsWith(QStringLiteral("     ")));
        QCOMPARE(written, QStringList());
        QVERIFY(platform::TakeMessages().isEmpty());
    }

    void exitClosesTheWindow() {
        Click("Command3", QStringLiteral("退 出"));
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(TestDgc)
#include "tst_dgc.moc"
