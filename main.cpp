// Vantrel: survey calculations for metro construction. Starts with the splash; a click on it
// opens the main window, whose menu opens the tool windows.
#include "app/main_window.h"
#include "app/window_registry.h"
#include "platform/fonts.h"
#include "platform/launch.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QTranslator>

int main(int argc, char *argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vantrel"));
    QApplication::setWindowIcon(app::AppIcon());
    platform::InstallDefaultFont();

    // The interface is Chinese throughout, so Qt's own dialogs (file dialogs, message-box
    // buttons) speak Chinese too, whatever the desktop's language.
    QTranslator qtTranslator;
    if (qtTranslator.load(QStringLiteral("qtbase_zh_CN"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(&qtTranslator);

    // Files shown in the editor or spreadsheet by earlier runs, once a day has passed.
    platform::RemoveOldPrivateFolders();

    app::RegisterWindows();
    app::WindowRegistry::Instance().Open(QStringLiteral("my"));
    const int code = QApplication::exec();
    app::WindowRegistry::Instance().CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return code;
}
