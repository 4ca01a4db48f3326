// cell_editor: the one-line box that a window lays over a grid cell to edit it in place.
#include "platform/cell_editor.h"

#include "platform/grid.h"

#include <QFocusEvent>
#include <QLineEdit>

namespace platform {

void ShowCellEditor(QLineEdit *box, const Grid *grid, int row, int col, const QString &text,
                    EditorCaret caret, int shrink) {
    box->setGeometry(grid->CellRectIn(box->parentWidget(), row, col, shrink));
    box->setText(text);
    if (caret == EditorCaret::SelectAll) {
        box->selectAll();
    } else {
        box->deselect();
        box->end(false);
    }
    box->show();
    box->raise();
    box->setFocus(Qt::OtherFocusReason);
}

bool FocusLeavesEditor(const QEvent *event) {
    if (event->type() != QEvent::FocusOut)
        return false;
    const Qt::FocusReason reason = static_cast<const QFocusEvent *>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason;
}

} // namespace platform
