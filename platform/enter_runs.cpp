// enter_runs: Enter in an input box runs the window's compute command.
#include "platform/enter_runs.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QWidget>

namespace platform {

void RunOnEnter(QWidget *window, QAbstractButton *command) {
    for (QLineEdit *box : window->findChildren<QLineEdit *>()) {
        // Combo boxes and spin boxes keep their own line edits; a grid's cell editor is hidden
        // until a cell is edited and closes on Enter itself.
        QWidget *parent = box->parentWidget();
        const bool explicitlyHidden =
            box->testAttribute(Qt::WA_WState_ExplicitShowHide) && box->isHidden();
        if (box->isReadOnly() || explicitlyHidden || parent == nullptr ||
            parent->inherits("QAbstractSpinBox") || parent->inherits("QComboBox"))
            continue;
        QObject::connect(box, &QLineEdit::returnPressed, command, &QAbstractButton::click);
    }
}

} // namespace platform
