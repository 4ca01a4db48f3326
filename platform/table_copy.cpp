// table_copy: Ctrl+C and the right-click menu of every grid and table.
#include "platform/table_copy.h"

#include "platform/grid.h"
#include "platform/grid_rows.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMenu>
#include <QTableView>

#include <algorithm>

namespace platform {
namespace {

// For a view other than a Grid: the bounding rectangle of all selected indexes is found first,
// then walked row by row, and only selected cells get their display text. With "a" selected at row
// 0, column 0 and "c" at row 1, column 2, the rectangle is rows 0–1 by columns 0–2, and the result
// is "a\t\t\n\t\tc\n".
QString ModelSelectionText(const QTableView *view) {
    const QItemSelectionModel *selection = view->selectionModel();
    const QAbstractItemModel *model = view->model();
    if (selection == nullptr || model == nullptr)
        return {};
    const QModelIndexList cells = selection->selectedIndexes();
    if (cells.isEmpty())
        return {};
    // The limits start from the first selected cell, not from fixed extremes, so they always lie
    // inside the selection.
    int top = cells.front().row(), bottom = top, left = cells.front().column(), right = left;
    for (const QModelIndex &i : cells) {
        top = std::min(top, i.row());
        bottom = std::max(bottom, i.row());
        left = std::min(left, i.column());
        right = std::max(right, i.column());
    }
    QString text;
    for (int r = top; r <= bottom; ++r) {
        for (int c = left; c <= right; ++c) {
            // A tab goes before every cell but the first, so a row of n cells has n-1 tabs and
            // none at its end.
            if (c > left)
                text += u'\t';
            const QModelIndex at = model->index(r, c);
            if (selection->isSelected(at))
                text += model->data(at, Qt::DisplayRole).toString();
        }
        // Every row ends with LF, the last one included.
        text += u'\n';
    }
    return text;
}

// Parented to the view, so it lives and dies with it. One object serves both as the key filter and
// as the handler of the right-click menu.
class CopyCommands : public QObject {
public:
    CopyCommands(QTableView *view, std::function<void()> paste)
        : QObject(view), view_(view), paste_(std::move(paste)) {}

    // Only Copy, and Paste when a callback was given, are taken. Accepting the ShortcutOverride
    // claims the key for the view. The KeyPress that follows does the work, and returning true
    // keeps it from the view's own key handling.
    bool eventFilter(QObject *watched, QEvent *event) override {
        if (watched != view_ ||
            (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride))
            return false;
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool copy = key->matches(QKeySequence::Copy);
        // With no paste callback, Ctrl+V passes through untouched.
        const bool paste = paste_ && key->matches(QKeySequence::Paste);
        if (!copy && !paste)
            return false;
        // The key comes to the table, not to a shortcut of the window.
        if (event->type() == QEvent::ShortcutOverride) {
            event->accept();
            return true;
        }
        if (copy)
            CopySelectedCells(view_);
        else
            paste_();
        return true;
    }

    // `at` comes in viewport coordinates, so it is mapped to the screen through the viewport. The
    // menu deletes itself when it closes, and its actions use the view as their context.
    void ShowMenu(const QPoint &at) {
        auto *menu = new QMenu(view_);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // The text after the tab is shown in the menu's shortcut column; the key itself is handled
        // by eventFilter, not by this action.
        menu->addAction(QStringLiteral("复制\tCtrl+C"), view_,
                        [view = view_] { CopySelectedCells(view); });
        if (paste_)
            menu->addAction(QStringLiteral("粘贴\tCtrl+V"), view_, paste_);
        menu->popup(view_->viewport()->mapToGlobal(at));
    }

private:
    QTableView *view_;
    std::function<void()> paste_;
};

} // namespace

QString SelectedCellsText(const QTableView *view) {
    if (const auto *grid = qobject_cast<const Grid *>(view))
        return SelectionText(grid);
    return ModelSelectionText(view);
}

// CR LF is replaced before lone CR. In the other order, each CR LF would become two line ends and
// add an empty row. "1\t2\r\n3\t4\r\n" becomes "1\t2\n3\t4", giving [["1","2"],["3","4"]]. Only
// one closing line end is dropped, so "x\n\n" gives [["x"],[""]].
std::vector<QStringList> PastedRows(QString block) {
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    block.replace(u'\r', u'\n');
    // A spreadsheet ends the copied block with a line end, which is no further row.
    if (block.endsWith(u'\n'))
        block.chop(1);
    std::vector<QStringList> rows;
    // Checked after the chop, so a block of just "\n" gives no rows rather than one empty row.
    if (block.isEmpty())
        return rows;
    for (const QString &line : block.split(u'\n'))
        rows.push_back(line.split(u'\t'));
    return rows;
}

void CopySelectedCells(const QTableView *view) {
    QGuiApplication::clipboard()->setText(SelectedCellsText(view));
}

// The view's context-menu policy is set to custom so that a right click emits
// customContextMenuRequested, which ShowMenu answers, instead of the view's default handling.
void AddCopyCommands(QTableView *view, std::function<void()> paste) {
    auto *commands = new CopyCommands(view, std::move(paste));
    view->installEventFilter(commands);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(view, &QWidget::customContextMenuRequested, commands,
                     [commands](const QPoint &at) { commands->ShowMenu(at); });
}

} // namespace platform
