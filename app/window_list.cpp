// The windows of the program by name. A tool window joins the menu by getting a line here.
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/window_registry.h"
#include "tools/zszb.h"

namespace app {

void RegisterWindows() {
    WindowRegistry &registry = WindowRegistry::Instance();
    registry.Register(QStringLiteral("my"), [] { return new SplashWindow; });
    registry.Register(QStringLiteral("main"), [] { return new MainWindow; });
    registry.Register(QStringLiteral("zszb"), [] { return new zszb; });
}

} // namespace app
