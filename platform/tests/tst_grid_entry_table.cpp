// grid entry table: the editing of the steel-tape and heighting tables, driven with real keys
// and mouse clicks on a grid and its editor box in a small host window.
#include "platform/grid.h"
#include "platform/grid_entry_table.h"
#include "platform/tests/window_driver.h"

#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <memory>

using driver::CellCentre;
using platform::Grid;
using platform::GridEntryTable;

namespace {

// Eight header captions, one per data column: the setup test expects header cell c to hold
// kCaptions[c - 1] exactly, including the padding spaces.
const QStringList kCaptions = {"  a    ", "c1     ",  "c2    ",   "b     ",
                               "c1-c2 ",  "尺长改正", "温度改正", "高差"};

// A mouse move with the left button held, which QTest cannot express on its own.
void DragTo(QWidget *widget, const QPoint &pos) {
    // The event's own button is Qt::NoButton because a move triggers no button, while the
    // held-buttons argument carries Qt::LeftButton. sendEvent delivers it at once, so the drag is
    // seen before the release that follows it.
    QMouseEvent move(QEvent::MouseMove, pos, widget->mapToGlobal(pos), Qt::NoButton, Qt::LeftButton,
                     Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}

// Grid column numbers count the row-number column as 0, and the header's sections start at the
// first data column, so grid column col is section col - 1. For example, ClickHeader(2) hits
// section 1 and selects grid column 2. The point is in the header viewport's own coordinates.
QPoint ColumnHeaderCentre(const Grid &grid, int col) {
    QHeaderView *header = grid.horizontalHeader();
    return QPoint(header->sectionViewportPosition(col - 1) + header->sectionSize(col - 1) / 2,
                  header->height() / 2);
}

// Uses the same numbering as ColumnHeaderCentre: grid row row is vertical header section row - 1,
// and the point is in that header's viewport coordinates.
QPoint RowHeaderCentre(const Grid &grid, int row) {
    QHeaderView *header = grid.verticalHeader();
    return QPoint(header->width() / 2,
                  header->sectionViewportPosition(row - 1) + header->sectionSize(row - 1) / 2);
}

} // namespace

// init gives each test a fresh host window holding a grid, its editor box, a button that can take
// the focus, and the table that ties grid and editor together. cleanup deletes all of it.
class TestGridEntryTable : public QObject {
    Q_OBJECT

private:
    // The host is the parent of the grid, editor, button and table, so resetting this pointer
    // deletes them all and leaves the four raw pointers below dangling until the next init.
    std::unique_ptr<QWidget> host_;
    Grid *grid_ = nullptr;
    QLineEdit *editor_ = nullptr;
    QPushButton *other_ = nullptr;
    GridEntryTable *table_ = nullptr;

    // The focus goes to the grid so that the first Key or Type reaches the grid rather than the
    // editor or the button. processEvents lets the activation and focus change be delivered before
    // the test acts.
    void Show() {
        QVERIFY(driver::ShowActive(*host_));
        grid_->setFocus();
        QApplication::processEvents();
    }

    // Keys go to whichever control has the focus, as the user's keys do.
    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // A failed QVERIFY returns only from this helper, so the key is then simply not sent.
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QTest::keyClick(focus, key, modifiers);
    }
    static void Type(const QString &text) {
        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus != nullptr);
        QTest::keyClicks(focus, text);
    }
    // The click lands on the grid's viewport, at a cell centre given in viewport coordinates,
    // which is where a user's click on the cells arrives.
    void ClickCell(int row, int col, Qt::MouseButton button = Qt::LeftButton,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(grid_->viewport(), button, modifiers, CellCentre(*grid_, row, col));
    }
    void ClickHeader(int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::LeftButton, modifiers,
                          ColumnHeaderCentre(*grid_, col));
    }
    // The colour a cell holds of its own, leaving the user's selection as it was.
    QColor ColourAt(int row, int col) {
        // CellBackColor reads the current cell, so the selection is saved first and put back
        // afterwards: the anchor first, then the far corner. This lets painted() in
        // columnHighlighting sample every cell without changing what the next Selection() reports.
        const QList<int> selection = Selection();
        grid_->SetRow(row);
        grid_->SetCol(col);
        const QColor colour = grid_->CellBackColor();
        grid_->SetCol(selection[1]);
        grid_->SetRow(selection[0]);
        grid_->SetRowSel(selection[2]);
        grid_->SetColSel(selection[3]);
        return colour;
    }
    // The order is anchor row, anchor column, far row, far column. A whole-column click on column
    // 2 of the 7-row grid therefore reads {1, 2, 6, 2}.
    QList<int> Selection() const {
        return {grid_->Row(), grid_->Col(), grid_->RowSel(), grid_->ColSel()};
    }
    // Open, over the cell, holding the cell's text, and with the focus.
    void VerifyEditorOn(int row, int col) {
        // The editor's geometry is compared with the cell rectangle mapped into the host because
        // the editor is a child of the host, not of the grid. With the caret at the end and
        // nothing selected, typed keys append to the cell's text.
        QVERIFY(table_->IsEditing());
        QVERIFY(editor_->isVisible());
        QCOMPARE(grid_->Row(), row);
        QCOMPARE(grid_->Col(), col);
        QCOMPARE(editor_->geometry(), grid_->CellRectIn(host_.get(), row, col));
        QCOMPARE(editor_->text(), grid_->TextMatrix(row, col));
        QCOMPARE(QApplication::focusWidget(), editor_);
        QCOMPARE(editor_->cursorPosition(), editor_->text().size());
        QVERIFY(!editor_->hasSelectedText());
    }
    void VerifyClosed() {
        QVERIFY(!table_->IsEditing());
        QVERIFY(!editor_->isVisible());
    }

private slots:
    // Fixes the default QLocale to C, so locale-dependent number handling matches the text with a
    // '.' decimal point that the tests type.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    // Setup(7, kCaptions) gives header row 0 plus data rows 1 to 6, and nine columns: the
    // row-number column plus one per caption. The button sits below the grid so that clicking it
    // takes the focus away.
    void init() {
        host_ = std::make_unique<QWidget>();
        host_->resize(760, 420);
        grid_ = new Grid(host_.get());
        grid_->setGeometry(30, 40, 680, 260);
        editor_ = new QLineEdit(host_.get());
        other_ = new QPushButton(QStringLiteral("other"), host_.get());
        other_->setGeometry(30, 320, 80, 30);
        table_ = new GridEntryTable(grid_, editor_, host_.get());
        table_->Setup(7, kCaptions);
    }

    void cleanup() { host_.reset(); }

    // Setup leaves the current cell on the last row-number cell, (6, 0), with no editor open. It
    // allows whole-column selection and sets fill style 1, which the highlighting tests rely on.
    void setupWritesHeadersAndLeavesTheLastRowNumberCurrent() {
        QCOMPARE(grid_->Rows(), 7);
        QCOMPARE(grid_->Cols(), 9);
        QCOMPARE(grid_->TextMatrix(0, 0), QString());
        for (int c = 1; c <= 8; ++c)
            QCOMPARE(grid_->TextMatrix(0, c), kCaptions[c - 1]);
        for (int r = 1; r <= 6; ++r)
            QCOMPARE(grid_->TextMatrix(r, 0), QString::number(r));
        QCOMPARE(Selection(), (QList<int>{6, 0, 6, 0}));
        QVERIFY(grid_->AllowColumnSelect());
        QCOMPARE(grid_->FillStyle(), 1);
        QVERIFY(!editor_->isVisible());

        // Columns without a caption keep their numbered headers.
        Grid other;
        // A second table on a grid with no host: only two captions for 101 rows. Columns from 3
        // onward keep two-digit numbered headers, and the current cell again ends on the last row
        // number, (100, 0).
        QLineEdit box;
        GridEntryTable wide(&other, &box);
        wide.Setup(101, {QStringLiteral("测段"), QStringLiteral("后目标高")});
        QCOMPARE(other.TextMatrix(0, 1), QStringLiteral("测段"));
        QCOMPARE(other.TextMatrix(0, 3), QStringLiteral("Col03"));
        QCOMPARE(other.TextMatrix(0, 8), QStringLiteral("Col08"));
        QCOMPARE(other.TextMatrix(100, 0), QStringLiteral("100"));
        QCOMPARE(Selection().size(), 4);
        QCOMPARE(other.Row(), 100);
        QCOMPARE(other.Col(), 0);
    }

    // The current cell after Setup is (6, 0), so Return with no edit open opens the editor there,
    // holding the row number "6".
    void enterRightAfterOpeningEditsTheLastRowNumber() {
        Show();
        Key(Qt::Key_Return);
        VerifyEditorOn(6, 0);
        QCOMPARE(editor_->text(), QStringLiteral("6"));
    }

    // What ends an edit, and what the cell holds afterwards.
    void endingAnEdit_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("cellText");
        QTest::addColumn<int>("rowAfter");
        QTest::newRow("Enter keeps the typed text") << int(Qt::Key_Return) << "1.5" << 3;
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << "1.5" << 3;
        QTest::newRow("Esc restores the old text") << int(Qt::Key_Escape) << "old" << 3;
        QTest::newRow("Down keeps it and moves down") << int(Qt::Key_Down) << "1.5" << 4;
        QTest::newRow("Up keeps it and moves up") << int(Qt::Key_Up) << "1.5" << 2;
    }

    // Three Backspaces erase "old" from the freshly opened editor. The typed "1.5" is then written
    // into the cell as it is typed, which is why Esc has to put "old" back. Once the edit is
    // closed, a typed "9" goes to the grid and changes no cell: row 3 keeps cellText, and rows 2
    // and 4 stay empty.
    void endingAnEdit() {
        QFETCH(int, key);
        QFETCH(QString, cellText);
        QFETCH(int, rowAfter);
        grid_->SetTextMatrix(3, 2, QStringLiteral("old"));
        Show();
        ClickCell(3, 2);
        VerifyEditorOn(3, 2);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        Type(QStringLiteral("1.5"));
        // Every keystroke is in the cell at once.
        QCOMPARE(grid_->TextMatrix(3, 2), QStringLiteral("1.5"));
        Key(static_cast<Qt::Key>(key));
        VerifyClosed();
        QCOMPARE(grid_->TextMatrix(3, 2), cellText);
        QCOMPARE(Selection(), (QList<int>{rowAfter, 2, rowAfter, 2}));
        QCOMPARE(QApplication::focusWidget(), grid_);
        // Keys that end an edit type nothing, and the editor stays shut until Enter.
        QCOMPARE(editor_->text().contains(QChar(0x1b)), false);
        Type(QStringLiteral("9"));
        QCOMPARE(grid_->TextMatrix(rowAfter, 2), rowAfter == 3 ? cellText : QString());
        Key(Qt::Key_Return);
        VerifyEditorOn(rowAfter, 2);
    }

    // Tracing the caret through "12": Left puts it between 1 and 2, "." makes "1.2" with the caret
    // before 2, Right moves past 2, and "5" gives "1.25". Unlike Up and Down, the current cell
    // stays (2, 3).
    void leftAndRightMoveTheCaretOnly() {
        grid_->SetTextMatrix(2, 3, QStringLiteral("12"));
        Show();
        ClickCell(2, 3);
        Key(Qt::Key_Left);
        Type(QStringLiteral("."));
        Key(Qt::Key_Right);
        Type(QStringLiteral("5"));
        QVERIFY(table_->IsEditing());
        QCOMPARE(grid_->TextMatrix(2, 3), QStringLiteral("1.25"));
        QCOMPARE(Selection(), (QList<int>{2, 3, 2, 3}));
    }

    // The button is given the focus explicitly after the click, so the edit closes on the focus
    // loss itself and the typed "7.25" stays. Reopening (2, 2) places the caret after "7.25", so
    // typing "1" makes "7.251", which is kept when the click on (4, 5) moves the edit.
    void losingTheFocusClosesAndKeeps() {
        Show();
        ClickCell(2, 2);
        Type(QStringLiteral("7.25"));
        QTest::mouseClick(other_, Qt::LeftButton);
        other_->setFocus(Qt::MouseFocusReason);
        VerifyClosed();
        QCOMPARE(grid_->TextMatrix(2, 2), QStringLiteral("7.25"));
        // A click on another cell closes the edit there and opens one on the new cell.
        ClickCell(2, 2);
        Type(QStringLiteral("1"));
        ClickCell(4, 5);
        VerifyEditorOn(4, 5);
        QCOMPARE(grid_->TextMatrix(2, 2), QStringLiteral("7.251"));
    }

    // At 120 pixels high the six rows need a vertical scroll bar. Moving that bar cancels the open
    // edit, and the cell goes back from "2.599" to "2.5", unlike a focus loss, which keeps the
    // text. The focus returns to the grid.
    void scrollingCancelsTheEdit() {
        grid_->setFixedHeight(120); // the rows no longer fit
        grid_->SetTextMatrix(2, 4, QStringLiteral("2.5"));
        Show();
        QVERIFY(grid_->verticalScrollBar()->maximum() > 0);
        ClickCell(2, 4);
        Type(QStringLiteral("99"));
        QCOMPARE(grid_->TextMatrix(2, 4), QStringLiteral("2.599"));
        grid_->verticalScrollBar()->setValue(1);
        VerifyClosed();
        QCOMPARE(grid_->TextMatrix(2, 4), QStringLiteral("2.5"));
        QCOMPARE(QApplication::focusWidget(), grid_);
        // Scrolling with no edit open changes no cell.
        grid_->verticalScrollBar()->setValue(0);
        QCOMPARE(grid_->TextMatrix(2, 4), QStringLiteral("2.5"));
    }

    // A right click on a header opens the editor on header cell (0, 8) or on row-number cell (4,
    // 0). Two Backspaces remove the caption's two characters before "dh" is typed. A right click
    // on data cell (5, 5) opens nothing and leaves the current cell on (2, 2), where it was set
    // beforehand.
    void rightClickEditsHeadersAndRowNumbersOnly() {
        Show();
        QTest::mouseClick(grid_->horizontalHeader()->viewport(), Qt::RightButton, Qt::NoModifier,
                          ColumnHeaderCentre(*grid_, 8));
        VerifyEditorOn(0, 8);
        QCOMPARE(editor_->text(), QStringLiteral("高差"));
        Key(Qt::Key_Backspace);
        Key(Qt::Key_Backspace);
        Type(QStringLiteral("dh"));
        Key(Qt::Key_Return);
        QCOMPARE(grid_->TextMatrix(0, 8), QStringLiteral("dh"));

        QTest::mouseClick(grid_->verticalHeader()->viewport(), Qt::RightButton, Qt::NoModifier,
                          RowHeaderCentre(*grid_, 4));
        VerifyEditorOn(4, 0);
        Key(Qt::Key_Escape);

        grid_->SetRow(2);
        grid_->SetCol(2);
        ClickCell(5, 5, Qt::RightButton);
        VerifyClosed();
        QCOMPARE(Selection(), (QList<int>{2, 2, 2, 2}));
    }

    // A press on (2, 2) released on (2, 3) leaves the range {2, 2, 2, 3} selected and no editor
    // open. A drag that leaves the pressed cell and returns to it ends as a single cell, so the
    // release opens the editor there.
    void dragOverSeveralCellsOpensNothing() {
        Show();
        QWidget *cells = grid_->viewport();
        QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 2, 2));
        DragTo(cells, CellCentre(*grid_, 2, 3));
        QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 2, 3));
        VerifyClosed();
        QCOMPARE(Selection(), (QList<int>{2, 2, 2, 3}));
        // Dragging back onto the pressed cell is a single cell again.
        QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 3, 3));
        DragTo(cells, CellCentre(*grid_, 4, 3));
        DragTo(cells, CellCentre(*grid_, 3, 3));
        QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 3, 3));
        VerifyEditorOn(3, 3);
    }

    // highlighted() lists the columns the table reports as highlighted, starting from the
    // row-number column 0. painted() samples rows 1 to 6 of columns 1 to 8 and lists the columns
    // whose cells all carry the selection colour.
    void columnHighlighting() {
        Show();
        const QColor normal = grid_->palette().color(QPalette::Base);
        const QColor marked = grid_->BackColorSel();
        QVERIFY(normal != marked);
        const auto highlighted = [&] {
            QList<int> cols;
            for (int c = 0; c < 9; ++c)
                if (table_->IsColumnHighlighted(c))
                    cols << c;
            return cols;
        };
        const auto painted = [&] {
            QList<int> cols;
            for (int c = 1; c < 9; ++c) {
                bool all = true;
                for (int r = 1; r < 7; ++r) {
                    const QColor colour = ColourAt(r, c);
                    if (colour != marked && colour != normal)
                        return QList<int>{-1};
                    all = all && colour == marked;
                }
                if (all)
                    cols << c;
            }
            return cols;
        };

        ClickHeader(2);
        VerifyClosed();
        // The selection is the whole column, as the user made it.
        QCOMPARE(Selection(), (QList<int>{1, 2, 6, 2}));
        QCOMPARE(highlighted(), (QList<int>{2}));
        // A Ctrl click adds the column to the highlighted set, while the selection follows only
        // the last click: {1, 4, 6, 4}.
        ClickHeader(4, Qt::ControlModifier);
        QCOMPARE(Selection(), (QList<int>{1, 4, 6, 4}));
        QCOMPARE(highlighted(), (QList<int>{2, 4}));
        QCOMPARE(painted(), (QList<int>{2, 4}));

        // Ctrl with another key held is not Ctrl: the new column replaces the set.
        ClickHeader(6, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(highlighted().contains(2), false);
        QCOMPARE(highlighted().contains(6), true);
        ClickHeader(3, Qt::ControlModifier);
        const QList<int> before = highlighted();
        QCOMPARE(painted(), before);

        // A plain header click replaces the set.
        ClickHeader(5);
        QCOMPARE(highlighted(), (QList<int>{5}));
        QCOMPARE(painted(), (QList<int>{5}));

        // A plain click on a data cell clears it all and opens the editor there.
        ClickCell(3, 7);
        VerifyEditorOn(3, 7);
        QCOMPARE(highlighted(), QList<int>{});
        QCOMPARE(painted(), QList<int>{});
    }

    // Dragging from header 5 to header 3 anchors the selection on column 5 with the far corner on
    // 3. The highlighted run is columns 3 to 5 either way round.
    void columnDragHighlightsTheRun() {
        Show();
        QWidget *header = grid_->horizontalHeader()->viewport();
        QTest::mousePress(header, Qt::LeftButton, Qt::NoModifier, ColumnHeaderCentre(*grid_, 5));
        DragTo(header, ColumnHeaderCentre(*grid_, 3));
        QTest::mouseRelease(header, Qt::LeftButton, Qt::NoModifier, ColumnHeaderCentre(*grid_, 3));
        QCOMPARE(Selection(), (QList<int>{1, 5, 6, 3}));
        for (int c = 1; c < 9; ++c)
            QCOMPARE(table_->IsColumnHighlighted(c), c >= 3 && c <= 5);
    }

    // Appearance 1 is the 3-D look and 0 the flat one. Only the 3-D look adds the 2-pixel border
    // offset checked below.
    void editorSitsOnTheCell_data() {
        QTest::addColumn<int>("appearance");
        QTest::newRow("3-D") << 1;
        QTest::newRow("flat") << 0;
    }

    void editorSitsOnTheCell() {
        QFETCH(int, appearance);
        grid_->SetAppearance(appearance);
        grid_->SetColWidth(3, 97);
        Show();
        ClickCell(5, 3);
        QVERIFY(table_->IsEditing());
        const int border = appearance == 1 ? 2 : 0;
        // The expected position is the grid's own position in the host, plus the cell's offset
        // inside the grid, plus the border. For example, the flat look gives (30 + ColPos(3), 40 +
        // RowPos(5)).
        QCOMPARE(editor_->pos(), grid_->pos() + QPoint(grid_->ColPos(3), grid_->RowPos(5)) +
                                     QPoint(border, border));
        QCOMPARE(editor_->size(), QSize(97, grid_->RowHeight(5)));
        // Drawn over the grid, not behind it.
        QCOMPARE(host_->childAt(editor_->geometry().center()), editor_);
    }

    // Copying the 2 × 3 block from (1, 1) to (2, 3) writes the cells of each row joined by tabs,
    // ending the row with "\n". Empty cells become empty fields, so row 1 gives
    // "1.2345\t35.6789\t" followed by "\n".
    void copyAndPasteTabSeparatedCells() {
        Show();
        grid_->SetTextMatrix(1, 1, QStringLiteral("1.2345"));
        grid_->SetTextMatrix(1, 2, QStringLiteral("35.6789"));
        grid_->SetTextMatrix(2, 1, QStringLiteral("测"));
        QWidget *cells = grid_->viewport();
        QTest::mousePress(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 1, 1));
        DragTo(cells, CellCentre(*grid_, 2, 3));
        QTest::mouseRelease(cells, Qt::LeftButton, Qt::NoModifier, CellCentre(*grid_, 2, 3));
        Key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("1.2345\t35.6789\t\n测\t\t\n"));

        // Spreadsheet text, CR LF lines, pasted from the current cell and cut at the edges.
        QGuiApplication::clipboard()->setText(QStringLiteral("a\tb\tc\r\nd\r\n\tf\r\n"));
        // Esc closes the editor that the click opened, so Ctrl+V reaches the grid. Pasting at (5,
        // 7) in a grid whose last cell is (6, 8) drops "c" (column 9) and the third line (row 7),
        // and the grid is not enlarged.
        ClickCell(5, 7);
        Key(Qt::Key_Escape);
        Key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(grid_->TextMatrix(5, 7), QStringLiteral("a"));
        QCOMPARE(grid_->TextMatrix(5, 8), QStringLiteral("b"));
        QCOMPARE(grid_->TextMatrix(6, 7), QStringLiteral("d"));
        QCOMPARE(grid_->TextMatrix(6, 8), QString());
        QCOMPARE(grid_->Rows(), 7);
        QCOMPARE(grid_->Cols(), 9);
        QCOMPARE(Selection(), (QList<int>{5, 7, 5, 7}));
        VerifyClosed();

        // A column of readings from a spreadsheet.
        QGuiApplication::clipboard()->setText(QStringLiteral("1.1\n2.2\n3.3\n"));
        // Pasting "1.1\n2.2\n3.3\n" from (2, 4) fills rows 2 to 4. The trailing newline adds no
        // row, so rows 1 and 5 stay empty.
        ClickCell(2, 4);
        Key(Qt::Key_Escape);
        Key(Qt::Key_V, Qt::ControlModifier);
        for (int r = 1; r <= 5; ++r)
            QCOMPARE(grid_->TextMatrix(r, 4), QStringList({"", "1.1", "2.2", "3.3", ""}).at(r - 1));
    }
};

// QTEST_MAIN creates the QApplication and runs each private slot, calling init and cleanup around
// every test. The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestGridEntryTable)
#include "tst_grid_entry_table.moc"
