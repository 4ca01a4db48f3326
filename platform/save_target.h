// save_target: where a save really writes and, when it cannot or did not, why, so that text
// reports and workbooks are saved by the same rules and fail with the same words.
#pragma once

#include <QFileDevice>
#include <QString>

#include <optional>

namespace platform {

// The file a save of `path` writes: `path` itself, or, where `path` is a symbolic link (however
// many in a row), the file it points to. The link stays a link and its target gets the new
// contents, as an editor saving through a link does.
QString SaveDestination(const QString &path);

// Why a save to `destination` must not go ahead, or empty: "是文件夹" for a folder, "只读" for
// an existing file that its owner may not write (no write bit for the owner, or not writable
// for this user). The write bit is looked at even for the superuser, who could write anyway:
// a file the user made read-only is one they meant to keep.
QString SaveRefusal(const QString &destination);

// Why a save to `destination` that was tried has failed, as far as can be told afterwards: its
// refusal, or "磁盘已满" when the file system that would hold it has no room left; empty when
// nothing can be said.
QString SaveFailureReason(const QString &destination);

// The message of a failed save: "<what>（<reason>）：" or "<what>：" without a reason, then the
// path as the user's system writes it on a line of its own.
QString SaveFailureMessage(const QString &what, const QString &path, const QString &reason);

// The permissions a finished file takes: those of the file it replaces, or for a new file what
// the user's file-creation mask leaves of read and write for all.
QFileDevice::Permissions NewFilePermissions(const QString &destination);

} // namespace platform
