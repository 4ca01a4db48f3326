// The windows of the program by name. A tool window joins the menu by getting a line here.
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/window_registry.h"
#include "levelling/dini.h"
#include "levelling/shui.h"
#include "route/qxshu.h"
#include "route/xlsj.h"
#include "route/yqx.h"
#include "route/zhqx.h"
#include "shaft/dgc.h"
#include "shaft/nxsj.h"
#include "shaft/sjg.h"
#include "tools/dmsrad.h"
#include "tools/frmProjection.h"
#include "tools/gao.h"
#include "tools/jhf.h"
#include "tools/sj.h"
#include "tools/zbxt.h"
#include "tools/zbzh.h"
#include "tools/zszb.h"
#include "tunnel/dgdx.h"
#include "tunnel/dgzt.h"
#include "tunnel/dm.h"
#include "tunnel/sddm.h"

namespace app {
namespace {

// The factory makes a new Window each time it is called. WindowRegistry::Open calls it only when
// no window of that name is open, and the window it makes is deleted when it closes. The name is
// read as Latin-1 text.
template <typename Window> void Add(WindowRegistry &registry, const char *name) {
    registry.Register(QString::fromLatin1(name), [] { return new Window; });
}

} // namespace

// This must run before the first Open, because an unregistered name opens nothing and Open returns
// nullptr. Each name here is also the F1 guide page of a window whose objectName is empty.
void RegisterWindows() {
    WindowRegistry &registry = WindowRegistry::Instance();
    Add<SplashWindow>(registry, "my");
    Add<MainWindow>(registry, "main");
    Add<HelpWindow>(registry, "help");
    // control survey
    Add<shui>(registry, "shui");
    Add<dini>(registry, "dini");
    // mapping tools
    Add<zbzh>(registry, "zbzh");
    Add<sj>(registry, "sj");
    // shield tunnelling
    Add<dgzt>(registry, "dgzt");
    Add<dm>(registry, "dm");
    Add<sddm>(registry, "sddm");
    Add<dgdx>(registry, "dgdx");
    // route alignment
    Add<yqx>(registry, "yqx");
    Add<zhqx>(registry, "zhqx");
    Add<qxshu>(registry, "qxshu");
    Add<xlsj>(registry, "xlsj");
    // shaft connection survey
    Add<nxsj>(registry, "nxsj");
    Add<dgc>(registry, "dgc");
    Add<sjg>(registry, "sjg");
    // tools
    Add<zszb>(registry, "zszb");
    Add<dmsrad>(registry, "dmsrad");
    Add<frmProjection>(registry, "frmProjection");
    Add<gao>(registry, "gao");
    Add<jhf>(registry, "jhf");
    // The order of these lines does not matter, since the factories are kept in a hash.
    // Registering a name a second time replaces its earlier factory.
    Add<zbxt>(registry, "zbxt");
}

} // namespace app
