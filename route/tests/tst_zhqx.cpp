// zhqx window: the transition curve's stake-out table filled through the window's boxes and
// grid, every worked curve reproduced cell by cell, and the workbook read back cell by cell.
#include "platform/automation.h"
#include "platform/grid.h"
#include "platform/tests/window_driver.h"
#include "platform/tests/xlsx_cells.h"
#include "route/zhqx.h"

#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

using namespace driver;

// Each test slot builds its own zhqx window and drives it only through named widgets. It then
// checks the grid's cells, the recorded messages and opened documents, and the workbook written
// into dir_.
class TestZhqx : public QObject {
    Q_OBJECT

private slots:
    // Runs once before any slot. The whole run fails if the temporary directory could not be made,
    // because workbookHoldsInputsAndTable writes its workbook there.
    void initTestCase() {
        StartHeadless();
        QVERIFY(dir_.isValid());
    }
    // Qt Test calls init before every test function and before every data row. Whatever
    // ForgetRecorded clears therefore does not carry over from one case into the next case's
    // TakeMessages or TakeOpenedDocuments.
    void init() { ForgetRecorded(); }

    void opensWithHeaderRow();
    // Each _data slot adds named rows, and Qt Test runs the slot of the same name without the
    // suffix once per row.
    void workedCurves_data();
    void workedCurves();
    void shorterTableDropsOldRows();
    void refusalsKeepTheTable_data();
    void refusalsKeepTheTable();
    void startBeyondCurveToldBeforeARefusal();
    void cancelledTableKeepsTheTable();
    void workbookHoldsInputsAndTable();
    void workbookCancelled();
    void gridCopiesAsTabSeparatedText();

private:
    // Every computation here goes through a click on the window's button, so the window's own
    // handling of messages and of the grid is what gets tested.
    static void Compute(QWidget &w) {
        ClickButton(w, QStringLiteral("Command1"), QStringLiteral("计算"));
    }
    // The other helpers dereference this without a check; only opensWithHeaderRow checks that the
    // grid was found.
    static platform::Grid *Grid(QWidget &w) {
        return Find<platform::Grid>(w, QStringLiteral("MSFlexGrid1"));
    }
    // The result is compared with seven-element lists, so columns 0 and 6 are both included.
    static QStringList RowOf(QWidget &w, int row) { return RowTexts(*Grid(w), row, 0, 6); }
    // The worked curve: JD 1000 at (5000, 3000), R 2000, 45°, 10°30′, L0 60, offset 5, 20 m.
    static void TypeWorked(QWidget &w, const QString &turn = QStringLiteral("1"),
                           const QString &start = QString()) {
        // Entry i is typed into Text(i+1), so this order is the order of the boxes. The default
        // empty start leaves Text11 empty, which the window accepts.
        const QStringList texts = {"1000", "5000", "3000", "2000", "45", "10.3000",
                                   "60",   turn,   "5",    "20",   start};
        for (int i = 0; i < texts.size(); ++i)
            TypeKeys(w, QStringLiteral("Text%1").arg(i + 1), texts[i]);
    }

    // A member, so it lives through the whole test case; QTemporaryDir removes its directory when
    // destroyed.
    QTemporaryDir dir_;
};

// A freshly opened window has every box empty except Text4, which holds 2000. The grid has one
// fixed header row, no fixed column and a blank row 1.
void TestZhqx::opensWithHeaderRow() {
    zhqx w;
    QCOMPARE(w.objectName(), QStringLiteral("zhqx"));
    QCOMPARE(w.windowTitle(), QStringLiteral("缓和曲线计算"));
    for (int i = 1; i <= 11; ++i)
        QCOMPARE(Box(w, QStringLiteral("Text%1").arg(i))->text(),
                 i == 4 ? QStringLiteral("2000") : QString());
    // Checked here once, so the later tests can use Grid(w) directly.
    platform::Grid *grid = Grid(w);
    QVERIFY(grid != nullptr);
    QCOMPARE(grid->Rows(), 2);
    QCOMPARE(grid->Cols(), 7);
    QCOMPARE(grid->FixedRows(), 1);
    QCOMPARE(grid->FixedCols(), 0);
    QCOMPARE(RowOf(w, 0),
             (QStringList{"里程", "中桩X", "中桩Y", "左边桩X", "左边桩Y", "右边桩X", "右边桩Y"}));
    // Stakes are written from row 2 on, so row 1 stays blank after computing too; workedCurves and
    // the refusal tests check this.
    QCOMPARE(RowOf(w, 1), QStringList(7, QString()));
}

// One row per worked case. Chainage texts carry a leading blank, as in " 786", and rows are
// checked as "|"-separated cells.
void TestZhqx::workedCurves_data() {
    QTest::addColumn<QString>("turn");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("firstChainage");
    QTest::addColumn<QString>("lastChainage");
    // Rows checked cell by cell: "row|cell0|...|cell6", row "last" for the last row.
    QTest::addColumn<QStringList>("rows");

    // With no first stake, the table starts at the whole spacing 786 just before ZH. The 22 stakes
    // end at 786 + 21 × 20 = 1206.
    QTest::newRow("first stake from ZH")
        << "1"
        << "" << QStringList() << " 786"
        << " 1206"
        << QStringList{// On the entry tangent, 0.219 m before ZH.
                       "2| 786| 4848.679| 2848.679| 4852.215| 2845.144| 4845.144| 2852.215",
                       // In the entry spiral, just before HY.
                       "5| 846| 4890.895| 2891.314| 4894.483| 2887.832| 4887.307| 2894.797"};
    // A given first stake is used as it stands, so the last stake is 793 + 21 × 20 = 1213.
    QTest::newRow("first stake 793")
        << "1"
        << "793" << QStringList() << " 793"
        << " 1213"
        << QStringList{// 0.262 m past HZ, on the exit tangent.
                       "last| 1213| 5121.235| 3176.398| 5125.356| 3173.566| 5117.114| 3179.23"};
    // A start past the curve queues its message and restarts at ZH itself, so the table runs from
    // 786.219 to 786.219 + 420 = 1206.219.
    QTest::newRow("first stake beyond HZ")
        << "1"
        << "1300" << QStringList{QStringLiteral("起始桩号超出该曲线")} << " 786.219"
        << " 1206.219"
        << QStringList{"2| 786.219| 4848.834| 2848.834| 4852.37| 2845.298| 4845.298| 2852.37"};
    // Turning left: the entry tangent is the same, the end of the curve mirrored.
    QTest::newRow("left turn")
        << "-1"
        << "" << QStringList() << " 786"
        << " 1206"
        << QStringList{"2| 786| 4848.679| 2848.679| 4852.215| 2845.144| 4845.144| 2852.215",
                       "last| 1206| 5170.629| 3117.27| 5173.462| 3113.15| 5167.797| 3121.39"};
}

void TestZhqx::workedCurves() {
    QFETCH(QString, turn);
    QFETCH(QString, start);
    QFETCH(QStringList, messages);
    QFETCH(QString, firstChainage);
    QFETCH(QString, lastChainage);
    QFETCH(QStringList, rows);
    zhqx w;
    w.show();
    TypeWorked(w, turn, start);
    Compute(w);
    QCOMPARE(platform::TakeMessages(), messages);
    platform::Grid *grid = Grid(w);
    // The header row and the blank row, plus 22 stakes; every data row above gives that count.
    QCOMPARE(grid->Rows(), 2 + 22);
    QCOMPARE(RowOf(w, 1), QStringList(7, QString()));
    QCOMPARE(grid->TextMatrix(2, 0), firstChainage);
    QCOMPARE(grid->TextMatrix(grid->Rows() - 1, 0), lastChainage);
    for (const QString &check : rows) {
        QStringList cells = check.split(u'|');
        const QString at = cells.takeFirst();
        // "last" stands for the final row whatever the count. Numbered checks are grid rows, where
        // 2 is the first stake.
        const int row = at == QStringLiteral("last") ? grid->Rows() - 1 : at.toInt();
        QCOMPARE(RowOf(w, row), cells);
    }
    // Chainages step by the spacing from the first stake, with no main point slipped in.
    for (int row = 3; row < grid->Rows(); ++row)
        QCOMPARE(grid->TextMatrix(row, 0).toDouble() - grid->TextMatrix(row - 1, 0).toDouble(),
                 20.0);

    // A negative offset gives the same side stakes.
    QStringList before;
    // Each row appends its seven texts, so the snapshot is one flat list of every stake cell.
    for (int row = 2; row < grid->Rows(); ++row)
        before << RowOf(w, row);
    // Only the offset box changes before the second click. Equal tables therefore show that the
    // sign of the offset has no effect.
    TypeKeys(w, "Text9", "-5");
    Compute(w);
    QStringList after;
    for (int row = 2; row < grid->Rows(); ++row)
        after << RowOf(w, row);
    QCOMPARE(after, before);
}

// The worked curve first fills 24 rows. Starting at 1150 leaves four stakes, and the grid must
// shrink rather than keep the old stakes below them.
void TestZhqx::shorterTableDropsOldRows() {
    zhqx w;
    w.show();
    TypeWorked(w);
    Compute(w);
    QCOMPARE(Grid(w)->Rows(), 24);
    TypeKeys(w, "Text11", "1150");
    Compute(w);
    QCOMPARE(Grid(w)->Rows(), 2 + 4); // 1150, 1170, 1190, 1210
    QCOMPARE(Grid(w)->TextMatrix(5, 0), QStringLiteral(" 1210"));
    // Row 6 is one past the new last row, and the test expects an empty text there.
    QCOMPARE(Grid(w)->TextMatrix(6, 0), QString());
    QCOMPARE(RowOf(w, 1), QStringList(7, QString()));
}

// Each row changes one box after a valid table is on screen. The empty-box rows cover Text1 to
// Text10 but not Text11, because the first stake may be left empty.
void TestZhqx::refusalsKeepTheTable_data() {
    QTest::addColumn<QString>("box");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");
    const QString incomplete = QStringLiteral("输入的数据不完整,请检查");
    for (int i = 1; i <= 10; ++i)
        QTest::addRow("Text%d empty", i) << QStringLiteral("Text%1").arg(i) << "" << incomplete;
    // Zero and negative spacing are refused with the same message.
    QTest::newRow("zero spacing") << "Text10"
                                  << "0" << QStringLiteral("点间距必须大于0,请检查");
    QTest::newRow("negative spacing") << "Text10"
                                      << "-20" << QStringLiteral("点间距必须大于0,请检查");
    QTest::newRow("no spiral") << "Text7"
                               << "0" << QStringLiteral("缓和段L0不能为0,请检查");
    QTest::newRow("zero radius") << "Text4"
                                 << "0" << QStringLiteral("曲线半径不能为0,请检查");
    QTest::newRow("half turn") << "Text6"
                               << "180" << QStringLiteral("偏角不能为180度,请检查");
    // 2000 m at 10°30′ is 366.5 m of arc: spirals of 400 m do not fit.
    QTest::newRow("arc shorter than spirals")
        << "Text7"
        << "400" << QStringLiteral("圆曲线长度小于缓和段L0,请检查");
}

// Starting at 1100 gives six stakes, 1100 to 1200 in steps of 20. A refused computation must queue
// exactly its one message and leave that table as it was.
void TestZhqx::refusalsKeepTheTable() {
    QFETCH(QString, box);
    QFETCH(QString, text);
    QFETCH(QString, message);
    zhqx w;
    w.show();
    // A short base table keeps each refusal row quick.
    TypeWorked(w, QStringLiteral("1"), QStringLiteral("1100"));
    Compute(w);
    QCOMPARE(Grid(w)->Rows(), 2 + 6);
    const QStringList first = RowOf(w, 2);
    TypeKeys(w, box, text);
    Compute(w);
    QCOMPARE(platform::TakeMessages(), QStringList{message});
    QCOMPARE(Grid(w)->Rows(), 2 + 6);
    QCOMPARE(RowOf(w, 2), first);
}

// The first stake past HZ is told even when the table is then refused, and first.
void TestZhqx::startBeyondCurveToldBeforeARefusal() {
    // 1300 lies past HZ, and a spacing of 0.0001 gives too many stakes. The start warning comes
    // first, then the refusal, and the six-row table stays.
    zhqx w;
    w.show();
    TypeWorked(w, QStringLiteral("1"), QStringLiteral("1100"));
    Compute(w);
    const QStringList first = RowOf(w, 2);
    TypeKeys(w, "Text11", "1300");
    TypeKeys(w, "Text10", "0.0001");
    Compute(w);
    QCOMPARE(platform::TakeMessages(),
             (QStringList{QStringLiteral("起始桩号超出该曲线"),
                          QStringLiteral("桩点过多(超过1000000个),请加大点间距")}));
    QCOMPARE(Grid(w)->Rows(), 2 + 6);
    QCOMPARE(RowOf(w, 2), first);
}

// A table of hundreds of thousands of stakes shows a progress dialog; cancelling it leaves the
// table that was there and says nothing.
void TestZhqx::cancelledTableKeepsTheTable() {
    // A spacing of 0.001 over the curve gives hundreds of thousands of stakes. Per the comment
    // above, that many stakes bring up the progress dialog, and the queued cancel answers it.
    zhqx w;
    w.show();
    TypeWorked(w);
    Compute(w);
    // The 24 rows of the first computation, which the cancelled one must leave in place.
    const int rows = Grid(w)->Rows();
    const QStringList first = RowOf(w, 2);
    TypeKeys(w, QStringLiteral("Text10"), QStringLiteral("0.001"));
    // Queued ahead of the click that starts the long computation.
    platform::QueueProgressCancel();
    Compute(w);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(Grid(w)->Rows(), rows);
    QCOMPARE(RowOf(w, 2), first);
}

// ClickAnsweringFile answers the file question with a path inside dir_. No message is expected,
// and exactly that path is expected among the opened documents.
void TestZhqx::workbookHoldsInputsAndTable() {
    zhqx w;
    w.show();
    TypeWorked(w);
    Compute(w);
    const QString path = dir_.filePath(QStringLiteral("曲线计算成果表.xlsx"));
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL表"), path);
    QCOMPARE(platform::TakeMessages(), QStringList());
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList{path});

    bool ok = false;
    // Cells are keyed by 1-based worksheet row and column; ok stays false if the workbook cannot
    // be read.
    const XlsxCells cells = ReadXlsxCells(path, &ok);
    QVERIFY(ok);
    // The second field of XlsxCell marks a numeric cell. Of the typed inputs, only the JD value is
    // written as a number; the others are label texts.
    auto text = [](const char *t) { return XlsxCell{QString::fromUtf8(t), false}; };
    auto number = [](const char *t) { return XlsxCell{QString::fromLatin1(t), true}; };
    XlsxCells expected = {
        {{1, 3}, text("曲线计算成果表")},  {{2, 1}, text("交点里程")},
        {{2, 2}, number("1000")},          {{2, 4}, text("X=5000")},
        {{2, 6}, text("Y=3000")},          {{3, 1}, text("曲线半径=2000")},
        {{3, 4}, text("ZH-交点方位：45")}, {{4, 1}, text("偏向：1")},
        {{4, 4}, text("偏角：10.3000")},   {{5, 1}, text("L0：60")},
        {{5, 4}, text("偏距：5")},         {{5, 6}, text("点间距：20")},
    };
    // The grid's header row goes to worksheet row 7, one cell per column.
    const char *heads[] = {"里程", "中桩X", "中桩Y", "左边桩X", "左边桩Y", "右边桩X", "右边桩Y"};
    for (int col = 1; col <= 7; ++col)
        expected[{7, col}] = text(heads[col - 1]);
    // Grid row 1 is empty, so worksheet row 8 is too; the stakes start in row 9, as numbers.
    platform::Grid *grid = Grid(w);
    // Grid row r goes to worksheet row r + 7 and column c to column c + 1. Each expected text
    // comes from reading the grid text as a double and printing it with 15 significant digits, so
    // " 786" becomes "786".
    for (int row = 2; row < grid->Rows(); ++row)
        for (int col = 0; col < 7; ++col)
            expected[{row + 7, col + 1}] =
                XlsxCell{QString::number(grid->TextMatrix(row, col).toDouble(), 'g', 15), true};
    // Equal sizes plus the per-cell loop mean the workbook holds exactly these cells. Row 6 and
    // row 8 therefore stay empty.
    QCOMPARE(cells.size(), expected.size());
    for (const auto &[at, cell] : expected) {
        // Presence is checked first, so a missing cell fails with its row and column named before
        // at() is reached.
        QVERIFY2(cells.count(at),
                 qPrintable(QStringLiteral("cell %1,%2").arg(at.first).arg(at.second)));
        QCOMPARE(cells.at(at).text, cell.text);
        QCOMPARE(cells.at(at).number, cell.number);
    }
    // These fixed values anchor the derived ones. Row 9 is grid row 2, the first stake at 786, and
    // row 30 is grid row 23, the last stake at 1206.
    QCOMPARE(cells.at({9, 1}).text, QStringLiteral("786"));
    QCOMPARE(cells.at({9, 4}).text, QStringLiteral("4852.215"));
    QCOMPARE(cells.at({30, 1}).text, QStringLiteral("1206"));
    QCOMPARE(cells.at({30, 2}).text, QStringLiteral("5117.27"));
}

// Answering the file question with an empty path must write nothing: no document is opened and no
// message is queued.
void TestZhqx::workbookCancelled() {
    zhqx w;
    w.show();
    TypeWorked(w);
    Compute(w);
    ClickAnsweringFile(w, QStringLiteral("Command2"), QStringLiteral("生成EXCEL表"), QString());
    QCOMPARE(platform::TakeOpenedDocuments(), QStringList());
    QCOMPARE(platform::TakeMessages(), QStringList());
}

// QTEST_MAIN supplies main(). The moc include is needed because a Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestZhqx)
#include "tst_zhqx.moc"

void TestZhqx::gridCopiesAsTabSeparatedText() {
    // The copy test uses a block of three stake rows over all seven columns, in two ways: Ctrl+C,
    // and the grid's context menu.
    zhqx w;
    w.show();
    TypeWorked(w);
    Compute(w);
    platform::Grid *grid = Grid(w);
    QString expected;
    for (int row = 2; row <= 4; ++row)
        expected += RowOf(w, row).join(u'\t') + u'\n';
    // 3 rows × 6 tabs = 18, so no cell text carries a tab of its own that would shift the columns.
    QCOMPARE(expected.count(u'\t'), 3 * 6);

    // Ctrl+C on the grid.
    grid->SetRow(2);
    // The current cell (2, 0) and the selection end (4, 6) span the block from its top-left
    // corner.
    grid->SetCol(0);
    grid->SetRowSel(4);
    grid->SetColSel(6);
    // Cleared so that a copy left over from an earlier step cannot satisfy the comparison.
    QApplication::clipboard()->clear();
    grid->setFocus();
    QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QApplication::clipboard()->text(), expected);

    // The right-click menu's 复制, on a selection made from its far corner.
    grid->SetRow(4);
    // The same block, anchored at its bottom-right corner. Because the expected text is the same,
    // the copy lists rows and columns from the top-left whichever way the selection was made.
    grid->SetCol(6);
    grid->SetRowSel(2);
    grid->SetColSel(0);
    QApplication::clipboard()->clear();
    // The signal is emitted directly instead of clicking. The test then expects the menu to be a
    // child of the grid, found by findChild.
    emit grid->customContextMenuRequested(QPoint(5, 5));
    auto *menu = grid->findChild<QMenu *>();
    QVERIFY(menu != nullptr);
    QCOMPARE(menu->actions().size(), 1); // a result table takes no paste
    QCOMPARE(menu->actions().front()->text(), QStringLiteral("复制\tCtrl+C"));
    // Triggering the action copies without the menu having to be run. The menu is closed
    // afterwards.
    menu->actions().front()->trigger();
    QCOMPARE(QApplication::clipboard()->text(), expected);
    menu->close();
}
