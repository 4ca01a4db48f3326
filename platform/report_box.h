// report_box: adding a block of report lines to a window's multi-line result box.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QTextCursor>

namespace platform {

// Adds `text` (lines ended by CR LF, as the report is built) below what the box holds, in one
// edit however long it is, and scrolls to it: a report that grows shows the block just added.
// The box keeps its lines with LF; saving turns them back into CR LF.
inline void AppendToReport(QPlainTextEdit *box, QString text) {
    // The text cursor takes a lone CR as a line break of its own, which would double every line.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QTextCursor cursor(box->document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    box->moveCursor(QTextCursor::End);
    box->ensureCursorVisible();
}

} // namespace platform
