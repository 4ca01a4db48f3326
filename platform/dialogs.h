// dialogs: the open and save file dialogs. Windows describe their file types the way the old
// program did ("文本文件（*.txt）|*.txt|所有文件（*.*）|*.*"); the translation to Qt lives here.
#pragma once

#include <QString>

class QWidget;

namespace platform {

// A filter of description|pattern pairs separated by '|' as Qt's name filters: each pair
// becomes "description (patterns)", pairs joined by ";;". Patterns separated by ';' within a
// pair are listed with blanks between them. "*.*" means every file, as it did on Windows, so it
// becomes "*" (on Linux "*.*" would hide files without a dot). Descriptions are kept as they
// stand; a description without a pattern gets "*"; an empty filter gives "".
QString TranslateFilter(const QString &filter);

// A modal dialog over `parent`'s window to pick an existing file. Returns its path, or ""
// when the user cancels. A queued automation answer is returned instead of showing the
// dialog; in headless mode with none queued the dialog counts as cancelled.
QString ShowOpenDialog(QWidget *parent, const QString &filter);

// As ShowOpenDialog, to name a file to write. The path is returned as typed: no extension is
// added. Naming an existing file asks first whether to replace it (Qt's own question; for a
// queued answer the automation seam answers, see QueueOverwriteAnswer), and "no" counts as
// cancelled. `suggestedName`, when given, is offered in the name box ("曲线计算成果表.xlsx")
// for the user to keep or change.
//
// Both dialogs start in the folder last used by the same window for the same kind of file
// (the filter's first pattern), remembered across runs with QSettings.
QString ShowSaveDialog(QWidget *parent, const QString &filter,
                       const QString &suggestedName = QString());

// The folder the dialogs of `parent`'s window start in for `filter`'s kind of file, "" when
// none is remembered (or it no longer exists).
QString LastFolder(QWidget *parent, const QString &filter);

} // namespace platform
