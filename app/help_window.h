// help: the user guide, one Markdown page per window built into the program, shown in a
// browser pane; F1 in any window opens that window's page, the 帮助 menu the contents.
#pragma once

#include <QUrl>
#include <QWidget>

class QTextBrowser;

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // Shows the guide's page for the window called `window` (its objectName), or the
    // contents page when the guide has none for it.
    void ShowPage(const QString &window);

private:
    QTextBrowser *guideText;
};

namespace app {

// The guide's page of the window called `window`: qrc:/guide/<window>.md when it is there,
// else the contents page, qrc:/guide/index.md.
QUrl GuidePage(const QString &window);

// Opens the help window (one instance, like every window) on `window`'s page.
void OpenHelp(const QString &window);

// Gives `window` its F1: the guide's page of the window named `name`.
void AddHelpKey(QWidget *window, const QString &name);

} // namespace app
