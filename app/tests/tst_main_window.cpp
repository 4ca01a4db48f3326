// The frame: splash, main window, the menu and the single-instance tool windows.
#include "app/main_window.h"
#include "app/splash_window.h"
#include "app/window_registry.h"
#include "platform/automation.h"
#include "platform/tests/window_driver.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>
#include <QtTest>

namespace {

// Delivers every pending deferred delete at once. Windows destroyed by a close or a click are then
// gone before the next check, so a QPointer to them reads null straight away instead of after a
// later turn of the event loop.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Hidden widgets are left out, so a window that is only hidden does not count as open. A size of 1
// means exactly one window of that name is shown.
QList<QWidget *> VisibleTopLevels(const QString &name) {
    QList<QWidget *> found;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->objectName() == name && w->isVisible())
            found << w;
    return found;
}

// findChild searches all descendants, so actions inside any menu are found by object name. It
// returns null when no action has that name.
QAction *Action(QWidget *main, const char *name) {
    return main->findChild<QAction *>(QString::fromLatin1(name));
}

} // namespace

// Qt Test runs the private slots in the order declared here, calling cleanup after each function
// and each data row.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        driver::StartHeadless();
        app::RegisterWindows();
    }
    // Closing every registered window and then destroying it leaves no top-level window behind.
    // The counts from VisibleTopLevels in the next test depend on starting from none.
    void cleanup() {
        app::WindowRegistry::Instance().CloseAll();
        FlushDeletes();
    }

    void menusInOrder();
    void commands_data();
    void commands();
    void startSplashClickOpensMain();
    void splashLabelsSwallowClicks();
    void splashKeysDoWhatAClickDoes_data();
    void splashKeysDoWhatAClickDoes();
    void closingTheLoneSplashEndsTheProgram();
    void everyCommandOpensItsWindow_data();
    void everyCommandOpensItsWindow();
    void commandTwiceOpensOneWindowKeepingInput();
    void closedWindowReopensWithDefaults();
    void aboutShowsSplashAndClickClosesOnlyIt();
    void qinghuaShanweiDoesNothing();
    void exitClosesEverything();
    void mainCoversScreen();
    // Last: it runs the application's event loop to its end.
    void closingMainLeavesToolWindows();
};

// Menu bar order matters. Every top-level action must carry a menu, whose object name and the
// action's caption are compared position by position.
void TestMainWindow::menusInOrder() {
    MainWindow main;
    QStringList controls, captions;
    for (QAction *top : main.menuBar()->actions()) {
        QVERIFY(top->menu() != nullptr);
        controls << top->menu()->objectName();
        captions << top->text();
    }
    QCOMPARE(controls,
             (QStringList{"kon", "map", "vmt", "xl", "nxcl", "tool", "quit", "helpMenu"}));
    QCOMPARE(captions, (QStringList{"控制测量", "测图工具", "盾构", "线路", "联系测量", "工具",
                                    "退出", "帮助"}));
    QCOMPARE(main.objectName(), QStringLiteral("main"));
    QCOMPARE(main.windowTitle(), QStringLiteral("Vantrel"));
}

// One row per top menu, listing its actions in order. The "quit" menu's "about" and the help
// menu's "helpAbout" are two separate actions that both read 关于.
void TestMainWindow::commands_data() {
    QTest::addColumn<QString>("menu");
    QTest::addColumn<QStringList>("controls");
    QTest::addColumn<QStringList>("captions");
    QTest::newRow("kon") << "kon" << QStringList{"kzw", "shuiw", "dinishui"}
                         << QStringList{"清华山维", "水准网平差", "dini电子水准数据处理"};
    QTest::newRow("map") << "map" << QStringList{"pmzbzh", "jwsj"}
                         << QStringList{"坐标转换", "经纬仪视距"};
    QTest::newRow("vmt") << "vmt" << QStringList{"dgzt1", "dm1", "gp1", "dgdx1"}
                         << QStringList{"盾构姿态", "洞门检测", "管环测量", "盾构导向"};
    QTest::newRow("xl") << "xl" << QStringList{"yuan1", "hhqx", "shuqx", "xlsj1"}
                        << QStringList{"圆曲线", "综合曲线", "竖曲线", "线路设计"};
    QTest::newRow("nxcl") << "nxcl" << QStringList{"sjjs", "dgchi", "sjgjs"}
                          << QStringList{"联系三角形", "吊钢尺", "三角高"};
    QTest::newRow("tool") << "tool"
                          << QStringList{"zbfs", "jhd", "gaosty", "dhjs", "jhdd", "zbxtcd"}
                          << QStringList{"坐标正反算", "角度弧度转换", "高斯投影",
                                         "带号计算",   "交会定点",     "坐标系统"};
    QTest::newRow("quit") << "quit" << QStringList{"about", "exit"} << QStringList{"关于", "退出"};
    QTest::newRow("helpMenu") << "helpMenu" << QStringList{"manual", "helpAbout"}
                              << QStringList{"用户手册", "关于"};
}

// QMenu::actions() includes separators as actions with empty names and captions. Any separator in
// a menu would therefore appear in gotControls and break the comparison.
void TestMainWindow::commands() {
    QFETCH(QString, menu);
    QFETCH(QStringList, controls);
    QFETCH(QStringList, captions);
    MainWindow main;
    auto *m = main.findChild<QMenu *>(menu);
    QVERIFY(m != nullptr);
    QStringList gotControls, gotCaptions;
    for (QAction *a : m->actions()) {
        gotControls << a->objectName();
        gotCaptions << a->text();
    }
    QCOMPARE(gotControls, controls);
    QCOMPARE(gotCaptions, captions);
}

// "my" is the splash. Opening it alone must not create "main".
void TestMainWindow::startSplashClickOpensMain() {
    auto &registry = app::WindowRegistry::Instance();
    QPointer<QWidget> splash = registry.Open("my");
    QVERIFY(splash);
    QVERIFY(registry.Find("main") == nullptr);
    QCOMPARE(splash->size(), QSize(521, 356));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // The splash is centred on the primary screen. On a 1366 × 768 screen at 0,0 it sits at ((1366
    // − 521) / 2, (768 − 356) / 2) = (422, 206) with integer division.
    QCOMPARE(splash->pos(),
             QPoint((screen.width() - 521) / 2, (screen.height() - 356) / 2) + screen.topLeft());
    QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
    QCOMPARE(splash->palette().color(QPalette::Window), QColor(255, 128, 0));
    QCOMPARE(splash->findChild<QLabel *>("Label1")->text(),
             QStringLiteral("感谢您使用Vantrel软件"));

    // The point 10,10 is on the splash's background rather than a label. The click both closes the
    // splash and opens the main window.
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(10, 10));
    FlushDeletes();
    QVERIFY(splash.isNull());
    QWidget *main = registry.Find("main");
    QVERIFY(main != nullptr);
    QVERIFY(main->isVisible());
}

// A click on Label1 or Label4 must not act like a click on the splash. The splash stays alive and
// no main window appears, checked after each label.
void TestMainWindow::splashLabelsSwallowClicks() {
    auto &registry = app::WindowRegistry::Instance();
    QPointer<QWidget> splash = registry.Open("my");
    for (const char *label : {"Label1", "Label4"}) {
        QTest::mouseClick(splash->findChild<QLabel *>(label), Qt::LeftButton, {}, QPoint(5, 5));
        FlushDeletes();
        QVERIFY(splash);
        QVERIFY(registry.Find("main") == nullptr);
    }
}

// The key is stored as an int and cast back to Qt::Key in the test.
void TestMainWindow::splashKeysDoWhatAClickDoes_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    QTest::newRow("Space") << int(Qt::Key_Space);
}

// Return, keypad Enter and Space each close the splash and open the main window, exactly as the
// click in startSplashClickOpensMain does.
void TestMainWindow::splashKeysDoWhatAClickDoes() {
    QFETCH(int, key);
    auto &registry = app::WindowRegistry::Instance();
    QPointer<QWidget> splash = registry.Open("my");
    QTest::keyClick(splash, Qt::Key(key));
    FlushDeletes();
    QVERIFY(splash.isNull());
    QVERIFY(registry.Find("main") != nullptr);
}

// Closed from the window manager with no other window open, the splash used to leave an
// invisible program running: the event loop now ends.
void TestMainWindow::closingTheLoneSplashEndsTheProgram() {
    QPointer<QWidget> splash = app::WindowRegistry::Instance().Open("my");
    // With the splash as the timer's context, the close runs only once exec below starts the loop.
    // The lambda holds a QPointer to the splash.
    QTimer::singleShot(0, splash, [splash] { splash->close(); });
    // Should the loop not end, the test fails instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    // Exit code 7 makes the comparison below fail. This tells a hung loop apart from one that
    // ended by itself.
    QObject::connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    watchdog.start(5000);
    // exec returns the code given to exit. 0 means the loop ended when the splash closed; 7 means
    // the watchdog fired after 5 s.
    QCOMPARE(QCoreApplication::exec(), 0);
}

void TestMainWindow::everyCommandOpensItsWindow_data() {
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("window");
    // Each pair maps an action's object name to the registry name of the window it opens. "kzw",
    // "about" and "exit" are left out here because later tests check them separately.
    const char *const commands[][2] = {
        {"shuiw", "shui"},  {"dinishui", "dini"}, {"pmzbzh", "zbzh"}, {"jwsj", "sj"},
        {"dgzt1", "dgzt"},  {"dm1", "dm"},        {"gp1", "sddm"},    {"yuan1", "yqx"},
        {"hhqx", "zhqx"},   {"shuqx", "qxshu"},   {"sjjs", "nxsj"},   {"dgchi", "dgc"},
        {"sjgjs", "sjg"},   {"zbfs", "zszb"},     {"jhd", "dmsrad"},  {"gaosty", "frmProjection"},
        {"dgdx1", "dgdx"},  {"xlsj1", "xlsj"},    {"dhjs", "gao"},    {"jhdd", "jhf"},
        {"zbxtcd", "zbxt"},
    };
    for (const auto &command : commands)
        QTest::newRow(command[0]) << QString::fromLatin1(command[0])
                                  << QString::fromLatin1(command[1]);
}

// Each menu command shows a window of its own, under its own name, with a Chinese title.
void TestMainWindow::everyCommandOpensItsWindow() {
    QFETCH(QString, action);
    QFETCH(QString, window);
    QWidget *main = app::WindowRegistry::Instance().Open("main");
    Action(main, action.toLatin1().constData())->trigger();
    const QList<QWidget *> shown = VisibleTopLevels(window);
    QCOMPARE(shown.size(), 1);
    // The one visible window must be the same object the registry holds under that name.
    QCOMPARE(app::WindowRegistry::Instance().Find(window), shown.first());
    QVERIFY(!shown.first()->windowTitle().isEmpty());
    QVERIFY(shown.first()->windowTitle() != QStringLiteral("Vantrel"));
}

// A second trigger while the window is open must reuse it. There is still one "zszb", and the text
// typed into Text1 is still there.
void TestMainWindow::commandTwiceOpensOneWindowKeepingInput() {
    QWidget *main = app::WindowRegistry::Instance().Open("main");
    Action(main, "zbfs")->trigger();
    QCOMPARE(VisibleTopLevels("zszb").size(), 1);
    driver::Box(*VisibleTopLevels("zszb").first(), QStringLiteral("Text1"))->setText("3521.118");
    Action(main, "zbfs")->trigger();
    QCOMPARE(VisibleTopLevels("zszb").size(), 1);
    QCOMPARE(driver::Box(*VisibleTopLevels("zszb").first(), QStringLiteral("Text1"))->text(),
             QStringLiteral("3521.118"));
}

// Once closed and deleted, the window is built afresh by the next trigger, so Text1 is empty
// again. A close that only hid the window would fail the isNull check.
void TestMainWindow::closedWindowReopensWithDefaults() {
    QWidget *main = app::WindowRegistry::Instance().Open("main");
    Action(main, "zbfs")->trigger();
    QPointer<QWidget> first = VisibleTopLevels("zszb").first();
    driver::Box(*first, QStringLiteral("Text1"))->setText("3521.118");
    first->close();
    FlushDeletes();
    QVERIFY(first.isNull());
    QCOMPARE(VisibleTopLevels("zszb").size(), 0);
    Action(main, "zbfs")->trigger();
    QCOMPARE(VisibleTopLevels("zszb").size(), 1);
    QCOMPARE(driver::Box(*VisibleTopLevels("zszb").first(), QStringLiteral("Text1"))->text(),
             QString());
}

// "about" triggered twice still shows one splash. A click at 500,340, inside the 521 × 356 splash
// near its lower right, closes only the splash. The main window stays and is not duplicated, and
// the open "zszb" tool window stays as well.
void TestMainWindow::aboutShowsSplashAndClickClosesOnlyIt() {
    QPointer<QWidget> main = app::WindowRegistry::Instance().Open("main");
    Action(main, "zbfs")->trigger();
    Action(main, "about")->trigger();
    QCOMPARE(VisibleTopLevels("my").size(), 1);
    Action(main, "about")->trigger();
    QCOMPARE(VisibleTopLevels("my").size(), 1);
    QPointer<QWidget> splash = VisibleTopLevels("my").first();
    QTest::mouseClick(splash, Qt::LeftButton, {}, QPoint(500, 340));
    FlushDeletes();
    QVERIFY(splash.isNull());
    QVERIFY(main);
    QVERIFY(main->isVisible());
    QCOMPARE(VisibleTopLevels("main").size(), 1);
    QCOMPARE(VisibleTopLevels("zszb").size(), 1);
}

// "kzw" must change nothing: the list of visible top-level windows is identical before and after,
// order included. It must also record no message.
void TestMainWindow::qinghuaShanweiDoesNothing() {
    QWidget *main = app::WindowRegistry::Instance().Open("main");
    QWidgetList before;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            before << w;
    Action(main, "kzw")->trigger();
    QWidgetList after;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible())
            after << w;
    QCOMPARE(after, before);
    QVERIFY(platform::TakeMessages().isEmpty());
}

// Closing the main window destroys it but leaves the tool window it opened on screen.
void TestMainWindow::closingMainLeavesToolWindows() {
    QPointer<QWidget> main = app::WindowRegistry::Instance().Open("main");
    Action(main, "zbfs")->trigger();
    main->close();
    FlushDeletes();
    QVERIFY(main.isNull());
    QCOMPARE(VisibleTopLevels("zszb").size(), 1);

    // The program goes with its last window: the event loop ends once the tool window closes.
    QWidget *tool = VisibleTopLevels("zszb").first();
    // The close is queued so it happens inside the loop started below. The second timer ends the
    // loop with 99 after 5 s, which fails the comparison instead of hanging.
    QTimer::singleShot(0, tool, &QWidget::close);
    QTimer::singleShot(5000, qApp, [] { QCoreApplication::exit(99); });
    QCOMPARE(QApplication::exec(), 0);
}

// "exit" takes down every window at once: the main window, the tool window and the About splash
// are all destroyed after one flush.
void TestMainWindow::exitClosesEverything() {
    QPointer<QWidget> main = app::WindowRegistry::Instance().Open("main");
    Action(main, "zbfs")->trigger();
    Action(main, "about")->trigger();
    QPointer<QWidget> tool = VisibleTopLevels("zszb").first();
    QPointer<QWidget> splash = VisibleTopLevels("my").first();
    Action(main, "exit")->trigger();
    FlushDeletes();
    QVERIFY(main.isNull());
    QVERIFY(tool.isNull());
    QVERIFY(splash.isNull());
}

// The main window fills the primary screen. Lab is centred across it, with its bottom edge at the
// screen's middle: on 1366 × 768 a label 400 wide sits at x = 483 and ends at y = 384.
void TestMainWindow::mainCoversScreen() {
    MainWindow main;
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QCOMPARE(main.size(), screen.size());
    QCOMPARE(main.pos(), screen.topLeft());
    auto *lab = main.findChild<QLabel *>("Lab");
    QVERIFY(lab != nullptr);
    QCOMPARE(lab->x(), (screen.width() - lab->width()) / 2);
    QCOMPARE(lab->y() + lab->height(), screen.height() / 2);
    QVERIFY(!lab->text().isEmpty());
}

QTEST_MAIN(TestMainWindow)
#include "tst_main_window.moc"
