// bridge: between the windows' boxes and the Qt-free calculations, one way for every window:
// box and cell texts as the calculations take them (UTF-8), calculation texts back into boxes,
// a calculation's fault shown as its message, and the file filters the windows share.
#pragma once

#include "core/outcome.h"
#include "platform/grid.h"
#include "platform/messages.h"

#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QStyle>

#include <string>
#include <string_view>
#include <variant>

namespace platform {

// The text of a one-line box as a calculation reads it (UTF-8).
inline std::string BoxText(const QLineEdit *box) { return box->text().toStdString(); }

// The text of a grid cell as a calculation reads it (UTF-8).
inline std::string CellText(const Grid *grid, int row, int col) {
    return grid->TextMatrix(row, col).toStdString();
}

// A calculation's text (UTF-8: a figure, a report block, a message) as a box shows it.
inline QString ToBox(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Shows a calculation's fault: the message its unit gives it (MessageOf, found by the fault's
// namespace) in the program's message box over `parent`. A fault without a message (the user
// cancelled a long command) shows nothing.
template <typename Fault> void ShowFault(QWidget *parent, const Fault &fault) {
    const QString text = ToBox(MessageOf(fault));
    if (!text.isEmpty())
        ShowMessage(parent, text);
}

// The result of a calculation's outcome, or null after showing its fault over `parent`: the one
// way a window takes what a computation gave it,
//     const auto outcome = xyz_calc::Compute(texts);
//     const auto *result = platform::ResultOrShowFault(this, outcome);
//     if (!result)
//         return;
// The pointer points into the outcome, so a temporary outcome is refused at compile time.
template <typename T, typename Fault>
const T *ResultOrShowFault(QWidget *parent, const core::Outcome<T, Fault> &outcome) {
    if (const Fault *fault = core::FaultOf(outcome)) {
        ShowFault(parent, *fault);
        return nullptr;
    }
    return core::ResultOf(outcome);
}
template <typename T, typename Fault>
const T *ResultOrShowFault(QWidget *parent, const core::Outcome<T, Fault> &&outcome) = delete;

// Makes a box a result box (read-only, on the window's background, but still selectable and
// copyable: never disabled, which would grey its figures out and stop a copy) or an input box.
inline void SetResultBox(QLineEdit *box, bool result) {
    box->setReadOnly(result);
    QPalette palette = box->palette();
    palette.setBrush(QPalette::Base, result ? box->style()->standardPalette().window()
                                            : box->style()->standardPalette().base());
    box->setPalette(palette);
}

// The file filters of the windows' dialogs (see ShowOpenDialog for the "text|pattern" form).
inline const QString kTextFileFilter =
    QStringLiteral("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*");
inline const QString kRawDataFilter = QStringLiteral("数据文件（*.dat）|*.dat|所有文件（*.*）|*.*");
inline const QString kWorkbookFilter = QStringLiteral("Excel 工作簿（*.xlsx）|*.xlsx");

} // namespace platform
