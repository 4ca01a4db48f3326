// launch: handing a document to the desktop's own program for it (text editor, spreadsheet),
// and the program's private folder for the files written only to be shown that way.
#include "platform/launch.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"
#include "platform/messages.h"
#include "platform/textfile.h"

#include <QDesktopServices>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <algorithm>

namespace platform {

namespace {

QString &OwnFolder() {
    static QString folder;
    return folder;
}

} // namespace

QString PrivateFolder(QWidget *parent) {
    QString &folder = OwnFolder();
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

int RemoveOldPrivateFolders(const QString &base, const QDateTime &now) {
    const QString root =
        base.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::TempLocation) : base;
    const QString own =
        OwnFolder().isEmpty() ? QString() : QFileInfo(OwnFolder()).canonicalFilePath();
    const QDateTime limit = now.addDays(-1);
    int removed = 0;
    const QFileInfoList folders = QDir(root).entryInfoList(
        {QStringLiteral("vantrel-??????")}, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &folder : folders) {
        if (folder.isSymLink() || folder.canonicalFilePath() == own)
            continue;
        // The newest change in it counts: an editor may have saved into it since it was made.
        QDateTime newest = folder.lastModified();
        QDirIterator it(folder.filePath(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            newest = std::max(newest, it.fileInfo().lastModified());
        }
        if (newest < limit && QDir(folder.filePath()).removeRecursively())
            ++removed;
    }
    return removed;
}

namespace {

// Whether the desktop names a program for the file's type. Only an answer of "none" counts:
// where the desktop cannot be asked, the launch itself tells.
bool DesktopHasProgramFor(const QString &path) {
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return false;
    const QString query = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (query.isEmpty())
        return true;
    QProcess process;
    process.start(query, {QStringLiteral("query"), QStringLiteral("default"),
                          QMimeDatabase().mimeTypeForFile(path).name()});
    if (!process.waitForFinished(3000)) {
        process.kill();
        process.waitForFinished();
        return true;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return true;
    return !process.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

void TellNoProgram(QWidget *parent, const QString &path) {
    ShowMessage(parent, QStringLiteral("没有可以打开此文件的程序，文件已写入：\n%1")
                            .arg(QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath())));
}

} // namespace

bool OpenDocument(QWidget *parent, const QString &path) {
    if (hooks::TakeQueuedNoProgram()) {
        TellNoProgram(parent, path);
        return false;
    }
    if (IsHeadless()) {
        hooks::RecordOpenedDocument(path);
        return true;
    }
    if (DesktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
        return true;
    TellNoProgram(parent, path);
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
