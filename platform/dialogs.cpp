// dialogs: the open and save file dialogs, headless-aware, with the old program's filters
// translated to Qt's.
#include "platform/dialogs.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QSettings>
#include <QStringList>

namespace platform {
namespace {

QString PatternsOf(const QString &windowsPatterns) {
    QStringList patterns;
    for (const QString &part : windowsPatterns.split(u';', Qt::SkipEmptyParts)) {
        const QString pattern = part.trimmed();
        if (pattern.isEmpty())
            continue;
        patterns.append(pattern == u"*.*" ? QStringLiteral("*") : pattern);
    }
    return patterns.isEmpty() ? QStringLiteral("*") : patterns.join(u' ');
}

QStringList NameFilters(const QString &filter) {
    QStringList filters;
    if (filter.isEmpty())
        return filters;
    const QStringList parts = filter.split(u'|');
    for (qsizetype i = 0; i < parts.size(); i += 2) {
        const QString patterns = PatternsOf(i + 1 < parts.size() ? parts[i + 1] : QString());
        QString description = parts[i].trimmed();
        if (description.isEmpty())
            description = patterns;
        filters.append(description + QStringLiteral(" (") + patterns + u')');
    }
    return filters;
}

// The settings key of the folder last used by `parent`'s window for the filter's first kind of
// file: the levelling window's .txt files and its .dat files each start where they were left.
QString FolderKey(QWidget *parent, const QString &filter) {
    const QString window = parent && !parent->window()->objectName().isEmpty()
                               ? parent->window()->objectName()
                               : QStringLiteral("main");
    const QStringList parts = filter.split(u'|');
    QString kind = parts.size() > 1 ? PatternsOf(parts[1]).section(u' ', 0, 0) : QString();
    kind.remove(u'*').remove(u'.');
    return QStringLiteral("folders/%1/%2")
        .arg(window, kind.isEmpty() ? QStringLiteral("all") : kind);
}

void RememberFolder(QWidget *parent, const QString &filter, const QString &path) {
    if (!path.isEmpty())
        QSettings().setValue(FolderKey(parent, filter), QFileInfo(path).absolutePath());
}

QString RunDialog(QWidget *parent, const QString &filter, bool save,
                  const QString &suggestedName = QString()) {
    if (std::optional<QString> answer = hooks::TakeQueuedFileAnswer()) {
        // A scripted answer naming an existing file gets the question the dialog would ask.
        if (save && !answer->isEmpty() && QFileInfo(*answer).isFile() &&
            !hooks::AnswerOverwrite(*answer))
            return QString();
        RememberFolder(parent, filter, *answer);
        return *answer;
    }
    if (IsHeadless())
        return QString();

    QFileDialog dialog(parent ? parent->window() : nullptr);
    dialog.setWindowTitle(save ? QStringLiteral("另存为") : QStringLiteral("打开"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The descriptions already name their patterns ("文本文件（*.txt）"); Qt would repeat them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    // Qt's own question before a file is replaced: a report saved over a user's file without a
    // word is lost data.
    const QString folder = LastFolder(parent, filter);
    if (!folder.isEmpty())
        dialog.setDirectory(folder);
    const QStringList nameFilters = NameFilters(filter);
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    const QString path = dialog.selectedFiles().value(0);
    RememberFolder(parent, filter, path);
    return path;
}

} // namespace

QString TranslateFilter(const QString &filter) { return NameFilters(filter).join(u";;"); }

QString LastFolder(QWidget *parent, const QString &filter) {
    const QString folder = QSettings().value(FolderKey(parent, filter)).toString();
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString ShowOpenDialog(QWidget *parent, const QString &filter) {
    return RunDialog(parent, filter, false);
}

QString ShowSaveDialog(QWidget *parent, const QString &filter, const QString &suggestedName) {
    return RunDialog(parent, filter, true, suggestedName);
}

} // namespace platform
