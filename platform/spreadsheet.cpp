// spreadsheet: worksheets for the desktop's spreadsheet program, written as .xlsx files and
// opened there, for the windows whose results the user goes on working with in a worksheet.
#include "platform/spreadsheet.h"

#include "core/numbers.h"
#include "platform/launch.h"
#include "platform/messages.h"
#include "platform/save_target.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cstdio>

#include <xlsxwriter.h>

namespace platform {
namespace {

std::optional<double> CellNumber(const QString &text) {
    return core::ParseNumberStrict(text.toStdString());
}

// Fills the sheet; false at the first cell the library refuses.
bool WriteCells(lxw_worksheet *sheet, const std::vector<SheetCell> &cells) {
    for (const SheetCell &cell : cells) {
        if (cell.text.isEmpty())
            continue;
        if (cell.row < 1 || cell.row > LXW_ROW_MAX || cell.column < 1 || cell.column > LXW_COL_MAX)
            return false;
        const auto row = static_cast<lxw_row_t>(cell.row - 1);
        const auto column = static_cast<lxw_col_t>(cell.column - 1);
        lxw_error error;
        if (const std::optional<double> number = CellNumber(cell.text))
            error = worksheet_write_number(sheet, row, column, *number, nullptr);
        else
            error =
                worksheet_write_string(sheet, row, column, cell.text.toUtf8().constData(), nullptr);
        if (error != LXW_NO_ERROR)
            return false;
    }
    return true;
}

} // namespace

bool IsNumberCell(const QString &text) { return CellNumber(text).has_value(); }

bool WriteWorkbook(QWidget *parent, const QString &path, const std::vector<SheetCell> &cells) {
    // Saved by the rules of a text report: through a link to its target, never over a file the
    // user made read-only or a folder, keeping the permissions of the file it replaces.
    const QString destination = SaveDestination(path);
    const QString refusal = SaveRefusal(destination);
    if (!refusal.isEmpty()) {
        ShowMessage(parent, SaveFailureMessage(QStringLiteral("无法写入工作簿"), path, refusal));
        return false;
    }
    const QFileDevice::Permissions permissions = NewFilePermissions(destination);
    // The library writes straight to a file name, so it writes to a fresh name beside the target
    // and the finished workbook then replaces the target in one step: a failed write never costs
    // the user a workbook already saved under that name.
    QTemporaryFile partial(
        QFileInfo(destination).absoluteDir().filePath(QStringLiteral(".vantrel-XXXXXX.xlsx")));
    bool written = false;
    if (partial.open()) {
        partial.close();
        const QByteArray partialName = QFile::encodeName(partial.fileName());
        if (lxw_workbook *workbook = workbook_new(partialName.constData())) {
            lxw_worksheet *sheet = workbook_add_worksheet(workbook, nullptr);
            if (sheet && WriteCells(sheet, cells)) {
                // Closing writes the file and frees the workbook whether or not it succeeds.
                // The permissions go on before the rename, so the finished file is never
                // readable by more people than the one it replaces.
                written = workbook_close(workbook) == LXW_NO_ERROR &&
                          QFile::setPermissions(partial.fileName(), permissions) &&
                          std::rename(partialName.constData(),
                                      QFile::encodeName(destination).constData()) == 0;
            } else {
                // Frees the workbook without writing anything.
                lxw_workbook_free(workbook);
            }
        }
    }
    if (!written)
        ShowMessage(parent, SaveFailureMessage(QStringLiteral("无法写入工作簿"), path,
                                               SaveFailureReason(destination)));
    return written;
}

bool ShowWorksheet(QWidget *parent, const std::vector<SheetCell> &cells) {
    const QString folder = PrivateFolder(parent);
    if (folder.isEmpty())
        return false;
    // A new workbook each time, as each command used to open a new one in the spreadsheet
    // program; the ones before may still be open there.
    QString path;
    for (int number = 1; path.isEmpty() || QFile::exists(path); ++number)
        path = QDir(folder).filePath(QStringLiteral("工作簿%1.xlsx").arg(number));
    return WriteWorkbook(parent, path, cells) && OpenDocument(parent, path);
}

} // namespace platform
