// progress: the progress dialog of a command that may run longer than half a second. The
// computation runs in slices on the interface thread: each Step lets the window paint and the
// dialog's cancel button be pressed, and the dialog, modal over the window, keeps the user from
// starting a second command meanwhile.
#pragma once

#include "core/progress.h"

#include <QElapsedTimer>
#include <QString>

#include <memory>

class QProgressDialog;
class QWidget;

namespace platform {

class ProgressDialog : public core::Progress {
public:
    // `label` says what is being done ("正在计算桩点…"). Nothing shows until the command has
    // run for half a second; a short command never sees the dialog.
    ProgressDialog(QWidget *parent, const QString &label);
    ~ProgressDialog() override;

    bool Step(double fraction) override;

    // Whether the user cancelled (or, headless, a cancellation was queued).
    bool Cancelled() const { return cancelled_; }

private:
    QWidget *parent_;
    QString label_;
    QElapsedTimer clock_;
    qint64 lastEvents_ = 0;
    std::unique_ptr<QProgressDialog> dialog_;
    bool cancelled_ = false;
};

} // namespace platform
