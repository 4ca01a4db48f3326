// The user guide in the program: the 帮助 menu, F1 in every window, and the version the
// splash and the guide show.
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "platform/tests/window_driver.h"
#include "version.h"

#include <QApplication>
#include <QDirIterator>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QtTest>

namespace {

// Delivers pending DeferredDelete events now, so objects scheduled with deleteLater are gone
// before the next test.
void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

// Null unless the help window exists and is visible, so a test can check that the guide is not
// open before F1.
QTextBrowser *GuideText() {
    QWidget *help = app::WindowRegistry::Instance().Find(QStringLiteral("help"));
    return help != nullptr && help->isVisible() ? help->findChild<QTextBrowser *>("guideText")
                                                : nullptr;
}

QAction *Action(QWidget *main, const char *name) {
    auto *action = main->findChild<QAction *>(QString::fromLatin1(name));
    // qFatal stops the run and names the missing action, rather than crashing at trigger.
    if (action == nullptr)
        qFatal("the main window has no action %s", name);
    return action;
}

// Every window the menu opens, by the name its F1 looks its page up with.
QStringList MenuWindows() {
    // Each name needs its own page, and the link test wants more guide pages than there are names
    // here.
    return {"shui",   "dini",          "zbzh",  "sj",   "dgzt", "dm",  "sddm", "dgdx",
            "yqx",    "zhqx",          "qxshu", "xlsj", "nxsj", "dgc", "sjg",  "zszb",
            "dmsrad", "frmProjection", "gao",   "jhf",  "zbxt"};
}

} // namespace

class TestHelp : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        driver::StartHeadless();
        app::RegisterWindows();
    }
    // Runs after each test and each data row, so each one starts with no window open and no page
    // left over.
    void cleanup() {
        app::WindowRegistry::Instance().CloseAll();
        FlushDeletes();
    }

    void manualOpensTheContents();
    void helpAboutShowsTheSplash();
    void f1OpensTheWindowsPage_data();
    void f1OpensTheWindowsPage();
    void f1WhileTypingInABox();
    void f1InTheGuideStaysInTheGuide();
    void everyLinkAndPictureOfTheGuideIsThere();
    void versionIsTheProjects();
};

void TestHelp::manualOpensTheContents() {
    QWidget *main = app::WindowRegistry::Instance().Open("main");
    Action(main, "manual")->trigger();
    QTextBrowser *text = GuideText();
    QVERIFY(text != nullptr);
    QCOMPARE(text->source(), QUrl("qrc:/guide/index.md"));
    QVERIFY(text->toPlainText().contains(QStringLiteral("用户手册")));
    // A page that was left open goes back to the contents when the command is chosen again.
    app::OpenHelp(QStringLiteral("zszb"));
    Action(main, "manual")->trigger();
    QCOMPARE(GuideText()->source(), QUrl("qrc:/guide/index.md"));
    // The second trigger reuses the help window the first one opened.
    QCOMPARE(app::WindowRegistry::Instance().Find("help"), text->window());
}

void TestHelp::helpAboutShowsTheSplash() {
    QWidget *main = app::WindowRegistry::Instance().Open("main");
    // No splash at first, so finding one afterwards shows that the action opened it.
    QVERIFY(app::WindowRegistry::Instance().Find("my") == nullptr);
    Action(main, "helpAbout")->trigger();
    QWidget *splash = app::WindowRegistry::Instance().Find("my");
    QVERIFY(splash != nullptr);
    QVERIFY(splash->isVisible());
}

void TestHelp::f1OpensTheWindowsPage_data() {
    QTest::addColumn<QString>("window");
    for (const QString &name : MenuWindows())
        QTest::newRow(qPrintable(name)) << name;
    // The main window has its own page, main.md, too.
    QTest::newRow("main") << QStringLiteral("main");
}

// The page is the window's own, never the contents page a missing page falls back to, and it
// names the window's title, so a page written for another window does not pass.
void TestHelp::f1OpensTheWindowsPage() {
    QFETCH(QString, window);
    const QUrl page(QStringLiteral("qrc:/guide/%1.md").arg(window));
    // Passes only when the page is built in; a missing one falls back to index.md.
    QCOMPARE(app::GuidePage(window), page);
    QWidget *opened = app::WindowRegistry::Instance().Open(window);
    QVERIFY(opened != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(opened));
    QVERIFY(GuideText() == nullptr);
    QTest::keyClick(opened, Qt::Key_F1);
    QTextBrowser *text = GuideText();
    QVERIFY2(text != nullptr, "F1 opened no guide");
    QCOMPARE(text->source(), page);
    if (window != QStringLiteral("main"))
        QVERIFY2(text->toPlainText().contains(opened->windowTitle()),
                 qPrintable(opened->windowTitle()));
}

void TestHelp::f1WhileTypingInABox() {
    QWidget *window = app::WindowRegistry::Instance().Open("zszb");
    QVERIFY(QTest::qWaitForWindowActive(window));
    QLineEdit *box = driver::Box(*window, QStringLiteral("Text1"));
    box->setFocus();
    QTest::keyClicks(box, "3521");
    // F1 from a focused box opens the page and leaves the box's text "3521" as typed.
    QTest::keyClick(box, Qt::Key_F1);
    QVERIFY(GuideText() != nullptr);
    QCOMPARE(GuideText()->source(), QUrl("qrc:/guide/zszb.md"));
    QCOMPARE(box->text(), QStringLiteral("3521"));
}

void TestHelp::f1InTheGuideStaysInTheGuide() {
    app::OpenHelp(QStringLiteral("shui"));
    QWidget *help = app::WindowRegistry::Instance().Find("help");
    QVERIFY(QTest::qWaitForWindowActive(help));
    // F1 in the guide itself gives the contents, the same fallback an unknown name gets.
    QTest::keyClick(help, Qt::Key_F1);
    QCOMPARE(GuideText()->source(), QUrl("qrc:/guide/index.md"));
    QCOMPARE(app::GuidePage(QStringLiteral("no-such-window")), QUrl("qrc:/guide/index.md"));
}

// Every page of the guide links only to pages and pictures that are built into the program.
void TestHelp::everyLinkAndPictureOfTheGuideIsThere() {
    static const QRegularExpression link(QStringLiteral(R"(\]\(([^)#:]+)(#[^)]*)?\))"));
    int pages = 0;
    // Only the .md files directly under :/guide are read; a target like pics/a.png is looked up as
    // :/guide/pics/a.png.
    for (QDirIterator it(QStringLiteral(":/guide"), {QStringLiteral("*.md")}); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString markdown = QString::fromUtf8(file.readAll());
        for (auto m = link.globalMatch(markdown); m.hasNext();) {
            const QString target = m.next().captured(1);
            QVERIFY2(QFile::exists(QStringLiteral(":/guide/") + target),
                     qPrintable(path + QStringLiteral(" links to ") + target));
        }
        ++pages;
    }
    // One page per menu window plus at least the contents page.
    QVERIFY(pages > MenuWindows().size());
}

void TestHelp::versionIsTheProjects() {
    // The compiled-in version must equal the one the test build is given.
    QCOMPARE(QStringLiteral(VANTREL_VERSION), QStringLiteral(VANTREL_TEST_VERSION));
    QWidget *splash = app::WindowRegistry::Instance().Open("my");
    auto *version = splash->findChild<QLabel *>("versionLabel");
    QVERIFY(version != nullptr);
    // The label opens with "版本 ", the version and a line break.
    QVERIFY(version->text().startsWith(QStringLiteral("版本 " VANTREL_TEST_VERSION "\n")));
    QVERIFY(version->text().contains(QStringLiteral("GPL-3.0-or-later")));
    // An empty name opens the help window, whose title carries the version.
    app::OpenHelp(QString());
    QVERIFY(app::WindowRegistry::Instance().Find("help")->windowTitle().contains(
        QStringLiteral(VANTREL_TEST_VERSION)));
}

// With widgets included, QTEST_MAIN makes the QApplication and runs each private slot as a test.
QTEST_MAIN(TestHelp)
#include "tst_help.moc"
