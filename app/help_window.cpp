// help: the user guide in a browser pane. The pages are Markdown, read by QTextDocument's own
// Markdown support, links between pages and the screenshots resolved inside the resources.
#include "app/help_window.h"

#include "app/main_window.h"
#include "app/window_registry.h"
#include "version.h"

#include <QFile>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {
// Starting size in pixels, applied by resize in the constructor.
constexpr int kWidth = 900;
constexpr int kHeight = 700;
} // namespace

HelpWindow::HelpWindow(QWidget *parent) : QWidget(parent), guideText(new QTextBrowser(this)) {
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("Vantrel %1 用户手册").arg(QStringLiteral(VANTREL_VERSION)));
    setWindowIcon(app::AppIcon());
    guideText->setObjectName(QStringLiteral("guideText"));
    // Links with a scheme like https open in the desktop's browser; relative links between pages
    // load in this pane.
    guideText->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(guideText);
    resize(kWidth, kHeight);
    // An empty name falls back to the contents page.
    ShowPage(QString());
}

void HelpWindow::ShowPage(const QString &window) {
    guideText->setSource(app::GuidePage(window), QTextDocument::MarkdownResource);
}

namespace app {

QUrl GuidePage(const QString &window) {
    const QString page = QStringLiteral(":/guide/%1.md").arg(window);
    // "zszb" gives :/guide/zszb.md and, if that resource exists, qrc:/guide/zszb.md; an empty name
    // never probes ":/guide/.md".
    if (!window.isEmpty() && QFile::exists(page))
        return QUrl(QStringLiteral("qrc") + page);
    return QUrl(QStringLiteral("qrc:/guide/index.md"));
}

void OpenHelp(const QString &window) {
    // A null or non-help result from the registry shows no page.
    if (auto *help =
            qobject_cast<HelpWindow *>(WindowRegistry::Instance().Open(QStringLiteral("help"))))
        help->ShowPage(window);
}

void AddHelpKey(QWidget *window, const QString &name) {
    auto *key = new QShortcut(QKeySequence::HelpContents, window);
    // With the window's context, F1 fires wherever the focus is inside it, a line edit included.
    key->setContext(Qt::WindowShortcut);
    // The lambda keeps its own copy of the name.
    QObject::connect(key, &QShortcut::activated, window, [name] { OpenHelp(name); });
}

} // namespace app
