// spreadsheet: worksheets for the desktop's spreadsheet program, written as .xlsx files and
// opened there, for the windows whose results the user goes on working with in a worksheet.
#pragma once

#include <QString>

#include <vector>

class QWidget;

namespace platform {

// One cell of a worksheet; rows and columns count from 1 (A1 is row 1, column 1).
struct SheetCell {
    int row = 1;
    int column = 1;
    QString text;
};

// True when the cell text is a number by core::ParseNumberStrict (" 12.5", "-.250",
// "1000.000", "1.5E+15"): such a text becomes a number cell, as it did when the text was typed
// into the spreadsheet program. Anything else is kept as text.
bool IsNumberCell(const QString &text);

// Writes `cells` as the only worksheet of a new workbook at `path`, replacing a file of that
// name; empty texts leave the cell blank, and a cell given twice keeps its last text. All or
// nothing: when a cell cannot be written (row or column outside the sheet, a text over 32,767
// characters) or the file cannot, `path` is left as it was. A failure is told to the user over
// `parent`; returns success.
bool WriteWorkbook(QWidget *parent, const QString &path, const std::vector<SheetCell> &cells);

// Writes `cells` as a new workbook "工作簿N.xlsx" in PrivateFolder() and opens it in the
// desktop's spreadsheet program (OpenDocument; recorded in headless mode), where the user goes
// on with it. Returns success; failures are told to the user.
bool ShowWorksheet(QWidget *parent, const std::vector<SheetCell> &cells);

} // namespace platform
