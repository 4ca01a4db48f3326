// messages: the program's message box, the one way a window tells the user something went
// wrong or what it found.
#include "platform/messages.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"

#include <QMessageBox>
#include <QWidget>

namespace platform {

void ShowMessage(QWidget *parent, const QString &text) {
    if (IsHeadless()) {
        hooks::RecordMessage(text);
        return;
    }
    QMessageBox box(QMessageBox::Information, QStringLiteral("Vantrel"), text, QMessageBox::Ok,
                    parent ? parent->window() : nullptr);
    box.exec();
}

} // namespace platform
