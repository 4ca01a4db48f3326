// launch: handing a document to the desktop's own program for it (text editor, spreadsheet),
// and the program's private folder for the files written only to be shown that way.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringView>

class QWidget;

namespace platform {

// A folder of this run of the program ("vantrel-" and six characters) under the system's
// temporary location, made on first use. Files shown in an outside program go there, never into
// the current folder, where they could replace a user's file or fail in a folder that cannot be
// written. It is left in place when the program ends, because the editor or spreadsheet may
// still have a file of it open; RemoveOldPrivateFolders removes it at a later start. When it
// cannot be made the user is told over `parent` and "" is returned.
QString PrivateFolder(QWidget *parent);

// Removes the folders of earlier runs under `base` (the system's temporary location when empty)
// in which nothing changed for a day before `now`, with what they hold; called once at start.
// This run's own folder and everything not named like a run's folder are left alone. Returns
// the number of folders removed.
int RemoveOldPrivateFolders(const QString &base = QString(),
                            const QDateTime &now = QDateTime::currentDateTime());

// Opens `path` in the desktop's default program for its type without waiting for it. In
// headless mode the path is recorded for TakeOpenedDocuments() instead. When the desktop has no
// program for the file (none is set for its type, or the launch fails), the user is told so
// over `parent` with the full path of the file, which stays written; returns whether it opened.
bool OpenDocument(QWidget *parent, const QString &path);

// Shows `text` in the desktop's text editor: writes it as "temp.txt" in PrivateFolder() the way
// WriteTextFile does (code page 936, CR LF, one CR LF after the text) and opens it with
// OpenDocument. A file that cannot be written is told to the user; returns success.
bool OpenInEditor(QWidget *parent, QStringView text);

} // namespace platform
