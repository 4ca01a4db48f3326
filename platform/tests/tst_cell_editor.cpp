// cell editor: the box laid over a grid cell, its text and caret as it opens, and which ways of
// losing the focus end an edit.
#include "platform/cell_editor.h"
#include "platform/grid.h"
#include "platform/tests/window_driver.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QLocale>
#include <QTest>

#include <memory>

using platform::EditorCaret;
using platform::Grid;

// Each test gets a fresh 500×300 host holding a 4×6 grid at (20, 30) and a hidden line edit beside
// it. Cell rectangles are compared in the host's coordinates, the parent the box shares with the
// grid.
class TestCellEditor : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QWidget> host_;
    Grid *grid_ = nullptr;
    QLineEdit *box_ = nullptr;

private slots:
    // The C locale keeps the test independent of the machine's locale settings.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }

    void init() {
        host_ = std::make_unique<QWidget>();
        host_->resize(500, 300);
        grid_ = new Grid(host_.get());
        grid_->setGeometry(20, 30, 400, 200);
        grid_->SetCols(4);
        grid_->SetRows(6);
        // Column 2 is 83 wide, the width the box must take over cell (3, 2) before shrinking.
        grid_->SetColWidth(2, 83);
        box_ = new QLineEdit(host_.get());
        // Starts hidden, so the test shows that ShowCellEditor itself makes it visible.
        box_->hide();
        // The host is shown and made active first, so the focus check after opening is meaningful.
        QVERIFY(driver::ShowActive(*host_));
        grid_->setFocus();
    }

    // Deleting the host deletes the grid and the box as its children; their raw pointers are only
    // set again by the next init.
    void cleanup() { host_.reset(); }

    // Both rows leave the cursor after "12.5" (position 4). SelectAll also selects the whole text,
    // so the first key replaces it, while AtEnd selects nothing. Shrink 2 narrows the box to 81 by
    // the row height less 2.
    void opensOverTheCellWithTheFocus_data() {
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("shrink");
        QTest::addColumn<QString>("selected");
        QTest::addColumn<int>("cursor");
        QTest::newRow("first key replaces") << int(EditorCaret::SelectAll) << 2 << "12.5" << 4;
        QTest::newRow("typing goes on") << int(EditorCaret::AtEnd) << 0 << "" << 4;
    }

    void opensOverTheCellWithTheFocus() {
        QFETCH(int, caret);
        QFETCH(int, shrink);
        QFETCH(QString, selected);
        QFETCH(int, cursor);
        platform::ShowCellEditor(box_, grid_, 3, 2, QStringLiteral("12.5"),
                                 static_cast<EditorCaret>(caret), shrink);
        QVERIFY(box_->isVisible());
        QCOMPARE(box_->geometry(), grid_->CellRectIn(host_.get(), 3, 2, shrink));
        QCOMPARE(box_->size(), QSize(83 - shrink, grid_->RowHeight(3) - shrink));
        QCOMPARE(box_->text(), QStringLiteral("12.5"));
        QCOMPARE(box_->selectedText(), selected);
        QCOMPARE(box_->cursorPosition(), cursor);
        QCOMPARE(QApplication::focusWidget(), box_);
        // Drawn over the grid, not behind it.
        QCOMPARE(host_->childAt(box_->geometry().center()), box_);
    }

    // Reopening on another cell moves the box and replaces its text.
    void reopensOnAnotherCell() {
        platform::ShowCellEditor(box_, grid_, 1, 1, QStringLiteral("A"), EditorCaret::AtEnd);
        platform::ShowCellEditor(box_, grid_, 4, 3, QStringLiteral("B7"), EditorCaret::AtEnd);
        QCOMPARE(box_->geometry(), grid_->CellRectIn(host_.get(), 4, 3));
        QCOMPARE(box_->text(), QStringLiteral("B7"));
        QVERIFY(!box_->hasSelectedText());
    }

    // Only focus leaving by mouse, Tab or an unnamed reason ends the edit. Focus going to a popup
    // or to another window keeps the edit open, and focus coming in never ends it.
    void focusLeavingEndsTheEdit_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("reason");
        QTest::addColumn<bool>("ends");
        QTest::newRow("click elsewhere")
            << int(QEvent::FocusOut) << int(Qt::MouseFocusReason) << true;
        QTest::newRow("tab") << int(QEvent::FocusOut) << int(Qt::TabFocusReason) << true;
        QTest::newRow("other") << int(QEvent::FocusOut) << int(Qt::OtherFocusReason) << true;
        QTest::newRow("context menu")
            << int(QEvent::FocusOut) << int(Qt::PopupFocusReason) << false;
        QTest::newRow("message box or other program")
            << int(QEvent::FocusOut) << int(Qt::ActiveWindowFocusReason) << false;
        QTest::newRow("focus coming in")
            << int(QEvent::FocusIn) << int(Qt::MouseFocusReason) << false;
    }

    void focusLeavingEndsTheEdit() {
        QFETCH(int, type);
        QFETCH(int, reason);
        QFETCH(bool, ends);
        // The event is built by hand, not by moving focus, so FocusLeavesEditor is checked as a
        // function of event type and reason alone.
        const QFocusEvent event(static_cast<QEvent::Type>(type),
                                static_cast<Qt::FocusReason>(reason));
        QCOMPARE(platform::FocusLeavesEditor(&event), ends);
    }
};

QTEST_MAIN(TestCellEditor)
#include "tst_cell_editor.moc"
