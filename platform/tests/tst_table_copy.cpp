// table copy: the selection of a model/view table taken away as tab-separated text by Ctrl+C and
// by the right-click menu, and an entry table pasted into through that menu.
#include "platform/table_copy.h"
#include "platform/tests/window_driver.h"
#include "platform/text_table.h"

#include <QApplication>
#include <QClipboard>
#include <QItemSelectionModel>
#include <QMenu>
#include <QTableView>
#include <QTest>

class TestTableCopy : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { driver::StartHeadless(); }

    // The rectangle that holds the selection, cells left out of it empty, a line per row.
    void copiesTheSelectedRectangle() {
        QTableView view;
        platform::TextModel *model =
            platform::AttachTextTable(&view, {"点号", "X", "Y"}, /*editable=*/false);
        model->SetRows({{"A", "1.000", "2.000"}, {"B", "3.000", "4.000"}, {"C", "5", "6"}});
        view.show();
        QItemSelectionModel *selection = view.selectionModel();
        selection->select(model->index(0, 1), QItemSelectionModel::Select);
        selection->select(model->index(1, 2), QItemSelectionModel::Select);
        selection->select(model->index(1, 0), QItemSelectionModel::Select);
        const QString expected = QStringLiteral("\t1.000\t\nB\t\t4.000\n");
        QCOMPARE(platform::SelectedCellsText(&view), expected);

        QApplication::clipboard()->clear();
        view.setFocus();
        QTest::keyClick(&view, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), expected);

        QApplication::clipboard()->clear();
        emit view.customContextMenuRequested(QPoint(2, 2));
        auto *menu = view.findChild<QMenu *>();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().size(), 1);
        menu->actions().front()->trigger();
        QCOMPARE(QApplication::clipboard()->text(), expected);
        menu->close();
    }

    void nothingSelectedCopiesNothing() {
        QTableView view;
        platform::AttachTextTable(&view, {"a"}, false);
        QCOMPARE(platform::SelectedCellsText(&view), QString());
    }

    // An entry table's menu pastes a spreadsheet's block from the current cell.
    void entryTableMenuPastes() {
        QTableView view;
        platform::TextModel *model = platform::AttachTextTable(&view, {"a", "b", "c"}, true);
        view.show();
        view.setCurrentIndex(model->index(0, 1));
        QApplication::clipboard()->setText(QStringLiteral("1\t2\r\n3\t4\r\n"));
        emit view.customContextMenuRequested(QPoint(2, 2));
        auto *menu = view.findChild<QMenu *>();
        QVERIFY(menu != nullptr);
        QCOMPARE(menu->actions().size(), 2);
        QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("粘贴\tCtrl+V"));
        menu->actions().at(1)->trigger();
        menu->close();
        const std::vector<std::vector<std::string>> rows = {{"", "1", "2"}, {"", "3", "4"}};
        QCOMPARE(model->Rows(), rows);
    }
};

QTEST_MAIN(TestTableCopy)
#include "tst_table_copy.moc"
