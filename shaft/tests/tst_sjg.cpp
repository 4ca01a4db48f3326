// sjg window: segments typed into the hundred-row table with keys and clicks, "计 算" filling
// the height differences, and "成果输出" writing the table byte for byte.
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/tests/file_bytes.h"
#include "platform/tests/window_driver.h"
#include "shaft/sjg.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using platform::Grid;

// As in the dgc tests, init() and cleanup() give every test a fresh sjg window, here with a
// 100-row table, and dir_ lasts the whole run.
class TestSjg : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<sjg> window_;
    // Found by name in init(); owned by window_ and dangling after cleanup().
    Grid *grid_ = nullptr;
    QTemporaryDir dir_;

    QLineEdit *Editor() { return driver::Box(*window_, QStringLiteral("Text1")); }
    void Click(const char *name, const QString &caption) {
        driver::ClickButton(*window_, QString::fromLatin1(name), caption);
    }
    // ClickAnsweringFile presses the button with path as the file dialog's answer; an empty path
    // is used as a cancelled dialog.
    void Output(const QString &path) {
        driver::ClickAnsweringFile(*window_, QStringLiteral("Command2"), QStringLiteral("成果输出"),
                                   path);
    }
    void Compute() { Click("Command1", QStringLiteral("计 算")); }

    // Enter on the current cell opens the editor; Down closes it and moves on, as a surveyor
    // works down a column; the cell is chosen by a click first.
    void TypeCell(int row, int col, const QString &text) {
        // In a 100-row table the cell may be scrolled out of sight, and a click at its centre
        // would then miss, so it is brought into view first.
        grid_->ShowCell(row, col);
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier,
                          driver::CellCentre(*grid_, row, col));
        QLineEdit *editor = Editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(grid_->Row(), row);
        QCOMPARE(grid_->Col(), col);
        // No selectAll here: the editor keeps the cell's text with the cursor after it, as the
        // 1.599 in scrollingCancelsAnEdit shows, so this helper needs an empty cell for the check
        // below to hold.
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid_->TextMatrix(row, col), text);
    }
    void TypeRow(int row, const QStringList &cells) {
        for (int j = 0; j < cells.size(); ++j)
            TypeCell(row, j + 1, cells[j]);
    }
    // Focus goes to the grid so Ctrl+V reaches it, and the current cell set here is where the
    // first pasted value lands.
    void Paste(int row, int col, const QString &sheet) {
        QGuiApplication::clipboard()->setText(sheet);
        grid_->setFocus();
        grid_->SetRow(row);
        grid_->SetCol(col);
        QTest::keyClick(grid_, Qt::Key_V, Qt::ControlModifier);
    }

    // Columns 1 to 7: segment, back target height, slope distance and vertical angle, then the
    // same three for the forward target.
    const QStringList example_ = {"1", "1.5", "120.345", "5.1530", "1.6", "98.765", "-2.4510"};

private slots:
    void initTestCase() {
        driver::StartHeadless();
        QVERIFY(dir_.isValid());
    }

    void init() {
        window_ = std::make_unique<sjg>();
        QVERIFY(driver::ShowActive(*window_));
        grid_ = window_->findChild<Grid *>(QStringLiteral("MSFlexGrid1"));
        QVERIFY(grid_ != nullptr);
        platform::TakeMessages();
    }

    void cleanup() { window_.reset(); }

    void opensWithExplanationAndAnEmptyTable() {
        QCOMPARE(window_->windowTitle(), QStringLiteral("三角高"));
        QCOMPARE(window_->findChild<QLabel *>(QStringLiteral("Label2"))->text(),
                 QStringLiteral("三角高计算表"));
        const QString explanation = window_->findChild<QLabel *>(QStringLiteral("Label1"))->text();
        // Lines end with three tabs and CR LF; the text ends with that separator too, hence the
        // empty last element.
        const QStringList lines = explanation.split(QStringLiteral("\t\t\t\r\n"));
        QCOMPARE(lines,
                 (QStringList{"hAB=(d2sinα2-d1sinα1)+((1-K)/(2R))*(d2*d2-d1*d1)-v2+v1      ",
                              "d1、d2斜距", "α1、α2为竖直角", "v1、v2为棱镜高",
                              "(1-K)/2R 由地球曲率及大气折光引起的球气差系数",
                              "k  大气垂直折光系数（一般取0.13)", "R  地球曲率半径6371000", ""}));
        // One header row plus 100 segment rows, and the row-number column plus eight data columns.
        QCOMPARE(grid_->Rows(), 101);
        QCOMPARE(grid_->Cols(), 9);
        const QStringList captions = {"",         "测段",   "后目标高", "后斜距", "后竖直角",
                                      "前目标高", "前斜距", "前竖直角", "高差"};
        for (int c = 0; c < 9; ++c)
            QCOMPARE(grid_->TextMatrix(0, c), captions[c]);
        QCOMPARE(grid_->TextMatrix(100, 0), QStringLiteral("100"));
        QCOMPARE(grid_->Row(), 100);
        QCOMPARE(grid_->Col(), 0);
    }

    // The last row number is current at opening but far below the rows in view: Enter brings
    // it into view and lays the editor over it, inside the table.
    void enterRightAfterOpeningEditsTheLastRowNumberInView() {
        grid_->setFocus();
        QTest::keyClick(grid_, Qt::Key_Return);
        QLineEdit *editor = Editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(editor->text(), QStringLiteral("100"));
        QCOMPARE(grid_->Row(), 100);
        QCOMPARE(grid_->Col(), 0);
        // The scroll bar has moved, so row 100 was brought into view before the editor was placed.
        QVERIFY(grid_->verticalScrollBar()->value() > 0);
        // CellRectIn maps the cell's rectangle into window coordinates, the ones the editor's
        // geometry is compared in.
        QCOMPARE(editor->geometry(), grid_->CellRectIn(window_.get(), 100, 0));
        QVERIFY(grid_->geometry().contains(editor->geometry()));
        QTest::keyClicks(editor, QStringLiteral("a"));
        // Typed keys show in the cell at once, and Escape puts back the text the cell had before
        // the edit.
        QCOMPARE(grid_->TextMatrix(100, 0), QStringLiteral("100a"));
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid_->TextMatrix(100, 0), QStringLiteral("100"));
    }

    void computesTheExampleSegment() {
        TypeRow(1, example_);
        Compute();
        QCOMPARE(grid_->TextMatrix(1, 8), QStringLiteral("-15.8729"));
        QCOMPARE(grid_->TextMatrix(2, 8), QString());
        // The pass stops on row 2, the first without a forward angle, and leaves that empty column
        // 7 current.
        QCOMPARE(grid_->Row(), 2);
        QCOMPARE(grid_->Col(), 7);
        QVERIFY(platform::TakeMessages().isEmpty());
    }

    // Typed down the column with Down between cells: the editor closes on Down and Enter
    // reopens it on the cell below.
    void negativeAngleBelowOneDegree() {
        TypeCell(1, 6, QStringLiteral("100"));
        TypeCell(1, 7, QStringLiteral("-0.3000"));
        // TypeCell left (1, 7) current with focus on the grid, so Enter reopens the editor on that
        // same cell.
        QTest::keyClick(grid_, Qt::Key_Return);
        QLineEdit *editor = Editor();
        QVERIFY(editor->isVisible());
        QCOMPARE(grid_->Row(), 1);
        QCOMPARE(grid_->Col(), 7);
        // Down closes the editor without changing the cell and moves the current row down one, so
        // the next Enter edits (2, 7).
        QTest::keyClick(editor, Qt::Key_Down);
        QVERIFY(!editor->isVisible());
        QCOMPARE(grid_->Row(), 2);
        QTest::keyClick(grid_, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral("0.3"));
        QTest::keyClick(editor, Qt::Key_Return);
        TypeCell(2, 6, QStringLiteral("100"));
        Compute();
        // The angle text reads as degrees and minutes: -0.3000 is -30', 100 × sin(-0.5°) ≈ -.8727,
        // and the curvature term 0.87 / (2 × 6371000) × 100² ≈ .0007 gives -.8720, shown as -.872;
        // +0.3 gives .8727 + .0007 = .8733.
        QCOMPARE(grid_->TextMatrix(1, 8), QStringLiteral("-.872"));
        QCOMPARE(grid_->TextMatrix(2, 8), QStringLiteral(" .8733"));
    }

    void stopsAtTheFirstSegmentWithoutForwardAngle() {
        Paste(1, 1,
              QStringLiteral("1\t1.5\t120.345\t5.1530\t1.6\t98.765\t-2.4510\n"
                             "2\t1.5\t120.345\t5.1530\t1.6\t98.765\t\n"
                             "3\t1.5\t120.345\t5.1530\t1.6\t98.765\t-2.4510\n"
                             "4\t1.5\t120.345\t5.1530\t1.6\t98.765\t-2.4510\n"));
        // The second pasted line ends in a tab, so row 2's forward angle stays empty while row 4
        // still gets its full row.
        QCOMPARE(grid_->TextMatrix(4, 7), QStringLiteral("-2.4510"));
        Compute();
        QCOMPARE(grid_->TextMatrix(1, 8), QStringLiteral("-15.8729"));
        for (int r = 2; r <= 4; ++r)
            QCOMPARE(grid_->TextMatrix(r, 8), QString());
        // Row 2 stops the pass, and rows 3 and 4 stay without heights even though they are
        // complete.
        QCOMPARE(grid_->Row(), 2);
        QCOMPARE(grid_->Col(), 7);
    }

    void outputAfterOneSegment() {
        TypeRow(1, example_);
        Compute();
        const QString path = dir_.filePath(QStringLiteral("one.txt"));
        Output(path);
        QCOMPARE(ReadBytes(path), ReadBytes(QStringLiteral("data/sjg_one_row.txt")));
    }

    // All hundred segments computed: every line ends with CR LF and an empty line follows.
    void outputOfAFullTable() {
        QString sheet;
        for (int i = 1; i <= 100; ++i)
            sheet += QStringLiteral("S%1\t%2\t100\t0\t0\t100\t0\r\n").arg(i).arg(i * 0.01);
        Paste(1, 1, sheet);
        Compute();
        QCOMPARE(grid_->TextMatrix(100, 8), QStringLiteral(" 1"));
        QCOMPARE(grid_->TextMatrix(37, 8), QStringLiteral(" .37"));
        const QString path = dir_.filePath(QStringLiteral("full.txt"));
        Output(path);
        const QByteArray bytes = ReadBytes(path);
        const QList<QByteArray> lines = bytes.split('\n');
        // Split on LF: the header, 100 rows, the empty line, and an empty piece after the final
        // LF.
        QCOMPARE(lines.size(), 103); // header, 100 rows, the empty line, nothing after it
        // The row number comes first, then each cell followed by three spaces; the height keeps
        // its sign slot as " .37".
        QCOMPARE(lines[37], QByteArray("37   S37   0.37   100   0   0   100   0    .37   \r"));
        QCOMPARE(lines[101], QByteArray("\r"));
        QVERIFY(bytes.endsWith("   \r\n\r\n"));
        QVERIFY(lines[0].startsWith("  "));
    }

    void cancelledSaveWritesNothing() {
        TypeRow(1, example_);
        Compute();
        const QStringList written =
            driver::FilesWrittenToCurrentFolder([this] { Output(QString()); });
        // The table was assembled up to the dialog, and nothing complained about the cancel.
        QPlainTextEdit *txt = driver::TextArea(*window_, QStringLiteral("Txt"));
        // The hidden Txt area holds the assembled table, result included, even though the dialog
        // was cancelled.
        QVERIFY(!txt->isVisible());
        QVERIFY(txt->toPlainText().contains(QStringLiteral("-15.8729")));
        QVERIFY(platform::TakeMessages().isEmpty());
        QCOMPARE(written, QStringList());
    }

    // Scrolling the hundred rows with an edit open puts the old text back.
    void scrollingCancelsAnEdit() {
        TypeCell(1, 2, QStringLiteral("1.5"));
        QTest::mouseClick(grid_->viewport(), Qt::LeftButton, Qt::NoModifier,
                          driver::CellCentre(*grid_, 1, 2));
        QTest::keyClicks(Editor(), QStringLiteral("99"));
        QCOMPARE(grid_->TextMatrix(1, 2), QStringLiteral("1.599"));
        // Moving the scroll bar alone closes the editor and restores the cell's text from before
        // the edit.
        grid_->verticalScrollBar()->setValue(10);
        QVERIFY(!Editor()->isVisible());
        QCOMPARE(grid_->TextMatrix(1, 2), QStringLiteral("1.5"));
    }

    void exitClosesTheWindow() {
        Click("Command3", QStringLiteral("退 出"));
        QVERIFY(!window_->isVisible());
    }
};

QTEST_MAIN(TestSjg)
#include "tst_sjg.moc"
