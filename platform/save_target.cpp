// save_target: where a save really writes and, when it cannot or did not, why.
#include "platform/save_target.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>

#include <sys/stat.h>

namespace platform {

QString SaveDestination(const QString &path) {
    QFileInfo info(path);
    // A link to a link is followed to its end; a loop of links stops after a few rounds and is
    // left to the save itself to fail on.
    for (int hops = 0; info.isSymLink() && hops < 32; ++hops)
        info = QFileInfo(info.symLinkTarget());
    return info.isSymLink() || info.filePath() == path ? path : info.absoluteFilePath();
}

QString SaveRefusal(const QString &destination) {
    const QFileInfo info(destination);
    if (!info.exists())
        return QString();
    if (info.isDir())
        return QStringLiteral("是文件夹");
    if (!info.permission(QFileDevice::WriteOwner) || !info.isWritable())
        return QStringLiteral("只读");
    return QString();
}

QString SaveFailureReason(const QString &destination) {
    const QString refusal = SaveRefusal(destination);
    if (!refusal.isEmpty())
        return refusal;
    const QStorageInfo storage(QFileInfo(destination).absolutePath());
    // Allocation works in blocks; a few kilobytes left are as good as none for a workbook.
    if (storage.isValid() && storage.bytesAvailable() < 64 * 1024)
        return QStringLiteral("磁盘已满");
    return QString();
}

QString SaveFailureMessage(const QString &what, const QString &path, const QString &reason) {
    const QString head = reason.isEmpty() ? what : QStringLiteral("%1（%2）").arg(what, reason);
    return QStringLiteral("%1：\n%2").arg(head, QDir::toNativeSeparators(path));
}

QFileDevice::Permissions NewFilePermissions(const QString &destination) {
    const QFileInfo info(destination);
    if (info.exists())
        return info.permissions();
    // The mask can only be read by setting it; it is put straight back.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    QFileDevice::Permissions permissions;
    const struct {
        mode_t bit;
        QFileDevice::Permissions qt;
    } bits[] = {
        {S_IRUSR, QFileDevice::ReadOwner | QFileDevice::ReadUser},
        {S_IWUSR, QFileDevice::WriteOwner | QFileDevice::WriteUser},
        {S_IRGRP, QFileDevice::ReadGroup},
        {S_IWGRP, QFileDevice::WriteGroup},
        {S_IROTH, QFileDevice::ReadOther},
        {S_IWOTH, QFileDevice::WriteOther},
    };
    for (const auto &b : bits)
        if ((mask & b.bit) == 0)
            permissions |= b.qt;
    return permissions;
}

} // namespace platform
