// progress: the progress dialog of a command that may run longer than half a second.
#include "platform/progress.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"

#include <QApplication>
#include <QProgressDialog>

#include <cmath>

namespace platform {

ProgressDialog::ProgressDialog(QWidget *parent, const QString &label)
    : parent_(parent), label_(label) {
    clock_.start();
    // A cancellation queued by a test stands for the user pressing the button at once.
    cancelled_ = hooks::TakeQueuedProgressCancel();
}

ProgressDialog::~ProgressDialog() = default;

bool ProgressDialog::Step(double fraction) {
    if (cancelled_)
        return false;
    const qint64 now = clock_.elapsed();
    // Painting and input are looked at every 50 ms: often enough to feel live, rarely enough
    // to cost the computation nothing.
    if (now - lastEvents_ < 50)
        return true;
    lastEvents_ = now;
    if (!IsHeadless() && !dialog_ && now >= 500) {
        dialog_ =
            std::make_unique<QProgressDialog>(label_, QStringLiteral("取消"), 0, 1000, parent_);
        dialog_->setWindowTitle(QStringLiteral("Vantrel"));
        dialog_->setWindowModality(Qt::WindowModal);
        dialog_->setMinimumDuration(0);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
    }
    if (dialog_) {
        if (fraction < 0) {
            dialog_->setRange(0, 0); // a busy bar: how much is left is not known
        } else {
            const double clamped = std::fmin(fraction, 1.0);
            dialog_->setValue(static_cast<int>(std::lround(clamped * 1000)));
        }
        QApplication::processEvents();
        if (dialog_->wasCanceled())
            cancelled_ = true;
    }
    return !cancelled_;
}

} // namespace platform
