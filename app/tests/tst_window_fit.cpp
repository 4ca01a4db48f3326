// Every window on a laptop screen at 150 % scaling (1366 × 768 pixels, about 910 × 512 for the
// program): opened as the menu opens it, it lies on the screen, and every control it shows can
// be brought into view by scrolling the form, on every page of every tab.
//
// Run by ctest on the offscreen platform, whose one screen this program sets to 1366 × 768.
// Under a real display (xvfb-run -a -s "-screen 0 1366x768x24", QT_QPA_PLATFORM=xcb) the same
// checks run on that display's screen; with VANTREL_FIT_SHOTS set to a folder, a picture of the
// screen is saved there for each window, at the top of its form and scrolled to the end.
#include "app/window_registry.h"
#include "platform/tests/window_driver.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryFile>
#include <QtTest>

#include <algorithm>

namespace {

// The controls a user works with: boxes, buttons, lists and tables, the tab bars.
bool IsControl(const QWidget *widget) {
    return qobject_cast<const QAbstractButton *>(widget) ||
           qobject_cast<const QLineEdit *>(widget) ||
           qobject_cast<const QAbstractItemView *>(widget) ||
           qobject_cast<const QPlainTextEdit *>(widget) ||
           qobject_cast<const QComboBox *>(widget) ||
           qobject_cast<const QAbstractSpinBox *>(widget) || qobject_cast<const QTabBar *>(widget);
}

// Inside the view of a scroll area of its own (a table's cells, a text box's lines): those
// scroll by themselves and are not form controls.
bool InsideOwnView(const QWidget *widget, const QWidget *window) {
    for (const QWidget *w = widget->parentWidget(); w != nullptr && w != window;
         w = w->parentWidget())
        if (qobject_cast<const QAbstractItemView *>(w) || qobject_cast<const QPlainTextEdit *>(w) ||
            qobject_cast<const QComboBox *>(w) || qobject_cast<const QAbstractSpinBox *>(w))
            return true;
    return false;
}

QString Describe(const QWidget *widget) {
    return QStringLiteral("%1 %2 at %3,%4 %5x%6")
        .arg(QString::fromLatin1(widget->metaObject()->className()), widget->objectName())
        .arg(widget->mapToGlobal(QPoint()).x())
        .arg(widget->mapToGlobal(QPoint()).y())
        .arg(widget->width())
        .arg(widget->height());
}

// The part of `widget` the user sees: on the screen and inside the view of every scroll area
// that holds it.
QRect SeenPart(const QWidget *widget, const QRect &screen) {
    QRect seen(widget->mapToGlobal(QPoint()), widget->size());
    seen &= screen;
    for (const QWidget *w = widget->parentWidget(); w != nullptr; w = w->parentWidget())
        if (const auto *area = qobject_cast<const QScrollArea *>(w))
            seen &= QRect(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
    return seen;
}

// Faults of every shown control of `window`; each is scrolled into view first.
QStringList UnreachableControls(QWidget *window, const QRect &screen) {
    QStringList faults;
    // Layouts settle on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (!control->isVisible() || !IsControl(control) || InsideOwnView(control, window))
            continue;
        QSize need = control->size();
        QString views;
        for (QWidget *w = control->parentWidget(); w != nullptr; w = w->parentWidget())
            if (auto *area = qobject_cast<QScrollArea *>(w)) {
                // The whole control, or its middle as far as the view holds it (ensureWidgetVisible
                // shows only the caret of a text box).
                need = need.boundedTo(area->viewport()->size());
                const QPoint centre = control->mapTo(
                    area->widget(), QPoint(control->width() / 2, control->height() / 2));
                area->ensureVisible(centre.x(), centre.y(), need.width() / 2, need.height() / 2);
                const QRect v(area->viewport()->mapToGlobal(QPoint()), area->viewport()->size());
                views += QStringLiteral(" view %1,%2 %3x%4 bar %5/%6")
                             .arg(v.x())
                             .arg(v.y())
                             .arg(v.width())
                             .arg(v.height())
                             .arg(area->verticalScrollBar()->value())
                             .arg(area->verticalScrollBar()->maximum());
            }
        QCoreApplication::processEvents();
        const QRect seen = SeenPart(control, screen);
        // Wholly in view, or as much of it as the form's view can hold.
        if (seen.width() < need.width() - 1 || seen.height() < need.height() - 1)
            faults << Describe(control) +
                          QStringLiteral(" seen %1x%2 of %3x%4")
                              .arg(seen.width())
                              .arg(seen.height())
                              .arg(need.width())
                              .arg(need.height()) +
                          views;
    }
    return faults;
}

// Every tab of every tab widget, each in turn with its nested tabs.
QStringList UnreachableOnEveryPage(QWidget *window, const QRect &screen) {
    QStringList faults = UnreachableControls(window, screen);
    for (QTabWidget *tabs : window->findChildren<QTabWidget *>()) {
        if (!tabs->isVisible())
            continue;
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown)
                continue;
            tabs->setCurrentIndex(i);
            QCoreApplication::processEvents();
            for (const QString &fault : UnreachableControls(window, screen))
                faults << tabs->tabText(i) + QStringLiteral(": ") + fault;
        }
        tabs->setCurrentIndex(shown);
    }
    faults.removeDuplicates();
    return faults;
}

void SaveShot(const QString &folder, const QString &name) {
    QScreen *screen = QGuiApplication::primaryScreen();
    screen->grabWindow(0).save(QDir(folder).filePath(name + QStringLiteral(".png")));
}

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() {
        driver::StartHeadless();
        app::RegisterWindows();
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        qInfo("screen %dx%d at scale %s", screen.width(), screen.height(),
              qgetenv("QT_SCALE_FACTOR").constData());
        // The laptop the windows must fit: 1366 × 768 at 150 %.
        QVERIFY(screen.width() <= 1366 / 1.5 + 1 && screen.height() <= 768 / 1.5 + 1);
    }

    void everyControlReachable_data() {
        QTest::addColumn<QString>("name");
        for (const char *name :
             {"my",   "main", "shui",   "dini",          "zbzh",  "sj",   "dgzt", "dm",
              "sddm", "dgdx", "yqx",    "zhqx",          "qxshu", "xlsj", "nxsj", "dgc",
              "sjg",  "zszb", "dmsrad", "frmProjection", "gao",   "jhf",  "zbxt"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void everyControlReachable() {
        QFETCH(QString, name);
        QWidget *window = app::WindowRegistry::Instance().Open(name);
        QVERIFY(window != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        const QRect screen = window->screen()->availableGeometry();
        QVERIFY2(screen.contains(window->frameGeometry()),
                 qPrintable(QStringLiteral("window %1x%2 at %3,%4 on a screen of %5x%6; min %7x%8")
                                .arg(window->frameGeometry().width())
                                .arg(window->frameGeometry().height())
                                .arg(window->frameGeometry().x())
                                .arg(window->frameGeometry().y())
                                .arg(screen.width())
                                .arg(screen.height())
                                .arg(window->minimumSizeHint().width())
                                .arg(window->minimumSizeHint().height())));
        const QString shots = qEnvironmentVariable("VANTREL_FIT_SHOTS");
        if (!shots.isEmpty())
            SaveShot(shots, name + QStringLiteral("-top"));
        const QStringList faults = UnreachableOnEveryPage(window, screen);
        if (!shots.isEmpty())
            SaveShot(shots, name + QStringLiteral("-end"));
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QStringLiteral("\n"))));
        app::WindowRegistry::Instance().CloseAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

// On the offscreen platform the screen is set to the laptop's; a real display brings its own.
// 150 % scaling unless the caller chose a factor.
int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR"))
        qputenv("QT_SCALE_FACTOR", "1.5");
    QTemporaryFile config(QDir::tempPath() + QStringLiteral("/vantrel-fit-XXXXXX.json"));
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    if (platform.isEmpty() || platform == "offscreen") {
        if (!config.open())
            qFatal("cannot write the screen's settings");
        config.write(R"({"screens": [{"name": "laptop", "x": 0, "y": 0, "width": 1366,
                         "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
        config.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config.fileName()));
    }
    QApplication application(argc, argv);
    TestWindowFit test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_fit.moc"
