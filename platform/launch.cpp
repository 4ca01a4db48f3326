// launch: handing a document to the desktop's own program for it (text editor, spreadsheet),
// and the program's private folder for the files written only to be shown that way.
#include "platform/launch.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"
#include "platform/messages.h"
#include "platform/textfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace platform {

QString PrivateFolder(QWidget *parent) {
    static QString folder;
    // Made again should the system have cleaned it away while the program runs.
    if (folder.isEmpty() || !QDir(folder).exists()) {
        const QString base = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
        QTemporaryDir dir(QDir(base).filePath(QStringLiteral("vantrel-XXXXXX")));
        if (!dir.isValid()) {
            ShowMessage(
                parent,
                QStringLiteral("无法创建临时文件夹：\n%1").arg(QDir::toNativeSeparators(base)));
            return QString();
        }
        dir.setAutoRemove(false);
        folder = dir.path();
    }
    return folder;
}

bool OpenDocument(QWidget *parent, const QString &path) {
    if (IsHeadless()) {
        hooks::RecordOpenedDocument(path);
        return true;
    }
    if (QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    ShowMessage(parent,
                QStringLiteral("无法用默认程序打开文件：\n%1").arg(QDir::toNativeSeparators(path)));
    return false;
}

bool OpenInEditor(QWidget *parent, QStringView text) {
    const QString folder = PrivateFolder(parent);
    if (folder.isEmpty())
        return false;
    const QString path = QDir(folder).filePath(QStringLiteral("temp.txt"));
    if (!WriteTextFile(path, text)) {
        ShowMessage(parent,
                    QStringLiteral("无法写入临时文件：\n%1").arg(QDir::toNativeSeparators(path)));
        return false;
    }
    return OpenDocument(parent, path);
}

} // namespace platform
