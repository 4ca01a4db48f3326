// dialogs: the open and save file dialogs, headless-aware, with the old program's filters
// translated to Qt's.
#include "platform/dialogs.h"

#include "platform/automation.h"
#include "platform/automation_hooks.h"

#include <QFileDialog>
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

QString RunDialog(QWidget *parent, const QString &filter, bool save,
                  const QString &suggestedName = QString()) {
    if (std::optional<QString> answer = hooks::TakeQueuedFileAnswer())
        return *answer;
    if (IsHeadless())
        return QString();

    QFileDialog dialog(parent ? parent->window() : nullptr);
    dialog.setWindowTitle(save ? QStringLiteral("另存为") : QStringLiteral("打开"));
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // The descriptions already name their patterns ("文本文件（*.txt）"); Qt would repeat them.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    if (save)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList nameFilters = NameFilters(filter);
    if (!nameFilters.isEmpty())
        dialog.setNameFilters(nameFilters);
    if (!suggestedName.isEmpty())
        dialog.selectFile(suggestedName);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

QString TranslateFilter(const QString &filter) { return NameFilters(filter).join(u";;"); }

QString ShowOpenDialog(QWidget *parent, const QString &filter) {
    return RunDialog(parent, filter, false);
}

QString ShowSaveDialog(QWidget *parent, const QString &filter, const QString &suggestedName) {
    return RunDialog(parent, filter, true, suggestedName);
}

} // namespace platform
