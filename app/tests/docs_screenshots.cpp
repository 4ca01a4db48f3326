// docs_screenshots: the guide's pictures. Opens every window headless the way its tests do,
// types its example into the boxes, runs the example's command, and saves the window as a PNG
// into the folder given (make docs-screenshots: docs/images), so the pictures never go stale.
// A plot kept on a page of its own is photographed too, and one report goes through "打印/PDF"
// into a PDF whose first and last pages are rendered (pdftoppm, Debian poppler-utils).
#include "app/help_window.h"
#include "app/main_window.h"
#include "app/window_registry.h"
#include "platform/automation.h"
#include "platform/fonts.h"
#include "platform/tests/pdf_file.h"
#include "platform/tests/window_driver.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

// One step of an example: type into a box, answer the next file dialog, click a button,
// photograph one page of a tab widget as a picture of its own, or print the window's report
// to a PDF and keep its first and last pages as pictures.
struct Step {
    enum Kind { Type, File, Click, PageShot, ReportShot } kind;
    const char *control;      // the box, button or tab widget; the file's path for File
    const char *text = "";    // what is typed; the page's objectName for PageShot
    const char *picture = ""; // the picture's name for PageShot and ReportShot (its first page;
                              // the last one adds "_last")
};

struct Example {
    const char *window;
    std::vector<Step> steps;
};

Step T(const char *box, const char *text) { return {Step::Type, box, text}; }
Step F(const char *path) { return {Step::File, path}; }
Step C(const char *button) { return {Step::Click, button}; }
Step P(const char *tabs, const char *page, const char *picture) {
    return {Step::PageShot, tabs, page, picture};
}
Step R(const char *picture) { return {Step::ReportShot, "printReport", "", picture}; }

// A window not listed is photographed with its designed defaults; a window whose defaults are
// an example of their own only gets its command clicked. Files are the tests' own (paths from
// the repository's root, where make docs-screenshots runs).
const Example kExamples[] = {
    {"shui",
     {F("docs/examples/shui_network.txt"), C("importButton"), C("Command2"), C("Command6"),
      C("Command8"), P("reportTabs", "networkPage", "shui_network")}},
    {"dini", {F("levelling/tests/data/dini_worked.dat"), C("Command1")}},
    {"zbzh",
     {T("Text1", "0"), T("Text2", "0"), T("Text6", "3500100.000"), T("Text7", "500200.000"),
      T("Text5", "0"), T("Text3", "100"), T("Text4", "0"), T("Text8", "3500200.000"),
      T("Text9", "500200.000"), F("tools/tests/data/zbzh_names.txt"), C("Command2")}},
    {"sj", {C("Command1")}},
    {"dgzt", {C("Command1")}},
    {"dm", {F("tunnel/tests/data/portal_1.txt"), C("Command1"), C("Command3")}},
    {"sddm", {F("tunnel/tests/data/sections.txt"), C("Command1")}},
    {"dgdx",
     {F("tunnel/tests/data/dgdx_route.xl"), C("openAlignment"), F("docs/examples/dgdx_shield.txt"),
      C("readShield"), C("computeShield")}},
    {"yqx",
     {T("Text1", "1000"), T("Text2", "5000"), T("Text3", "3000"), T("Text4", "2000"),
      T("Text5", "45"), T("Text6", "10.3000"), T("Text7", "1"), T("Text8", "5"), T("Text9", "20"),
      C("Command1")}},
    {"zhqx",
     {T("Text1", "1000"), T("Text2", "5000"), T("Text3", "3000"), T("Text4", "2000"),
      T("Text5", "45"), T("Text6", "10.3000"), T("Text7", "60"), T("Text8", "1"), T("Text9", "5"),
      T("Text10", "20"), C("Command1"), R("report")}},
    {"qxshu",
     {T("Text1", "2"), T("Text2", "-1.5"), T("Text3", "1200"), T("Text4", "45.000"),
      T("Text5", "5000"), T("Text6", "10"), C("Command1")}},
    {"xlsj",
     {F("tunnel/tests/data/dgdx_route.xl"), C("openAlignment"), C("computeAlignment"),
      C("computeStakes"), P("pages", "sketchPage", "xlsj_sketch")}},
    {"nxsj",
     {T("Text1", "1.3025"), T("Text2", "10"), T("Text3", "14"), T("Text7", "4.012"),
      T("Text4", "1.3025"), T("Text5", "10"), T("Text6", "14"), T("Text8", "4.012"),
      C("Command1")}},
    {"zszb",
     {T("Text1", "3521.118"), T("Text2", "8870.402"), T("Text3", "3391.775"),
      T("Text4", "9015.006"), C("Command1"), C("Command2")}},
    {"dmsrad", {T("Text1", "30"), T("Text2", "15"), T("Text3", "30"), C("Command1")}},
    {"frmProjection", {C("cmdCalc")}},
    {"gao", {T("Text1", "113.8"), C("Command1")}},
    {"jhf", {C("Command1"), C("Command4"), C("Command6")}},
};

const char *const kWindows[] = {"shui", "dini", "zbzh", "sj",   "dgzt",   "dm",
                                "sddm", "dgdx", "yqx",  "zhqx", "qxshu",  "xlsj",
                                "nxsj", "dgc",  "sjg",  "zszb", "dmsrad", "frmProjection",
                                "gao",  "jhf",  "zbxt"};

bool Save(QWidget *window, const QDir &folder, const QString &name);

// A form may need more room than its window was designed with (a chart below its tables), and
// then it scrolls inside the window: the window grows until its form shows whole, so that the
// picture shows every control and no scroll bar.
void ShowWhole(QWidget *window) {
    auto *scroll = window->findChild<QScrollArea *>(QString(), Qt::FindDirectChildrenOnly);
    if (scroll == nullptr)
        return;
    // What the scroll bars can move is what the window lacks; one more round for a bar that
    // appeared or went away on the way.
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::processEvents();
        const QSize missing(scroll->horizontalScrollBar()->maximum(),
                            scroll->verticalScrollBar()->maximum());
        if (missing.isNull())
            return;
        window->resize(window->size() + missing);
    }
    QCoreApplication::processEvents();
}

// The page `page` of the tab widget `tabs` brought forward and photographed as `picture`; the
// page shown before comes back.
bool SavePage(QWidget *window, const QDir &folder, const QString &tabs, const QString &page,
              const QString &picture) {
    auto *widget = window->findChild<QTabWidget *>(tabs);
    QWidget *shown = widget != nullptr ? widget->findChild<QWidget *>(page) : nullptr;
    if (shown == nullptr || widget->indexOf(shown) < 0) {
        std::fprintf(stderr, "no page %s in %s\n", qPrintable(page), qPrintable(tabs));
        return false;
    }
    const int before = widget->currentIndex();
    widget->setCurrentWidget(shown);
    const bool ok = Save(window, folder, picture);
    widget->setCurrentIndex(before);
    return ok;
}

// The window's report through its "打印/PDF" button into a PDF, its first page kept as
// `picture` and its last (where the plots are) as `picture`_last. The heading is fixed, so that
// the pictures change only when the report does.
bool SaveReport(QWidget *window, const QDir &folder, const QString &picture) {
    QTemporaryDir scratch;
    const QString pdfPath = scratch.filePath(QStringLiteral("report.pdf"));
    platform::QueueReportAnswer(QStringLiteral("地铁3号线"), QStringLiteral("2026年3月5日"), false);
    platform::QueueFileAnswer(pdfPath);
    driver::Button(*window, QStringLiteral("printReport"))->click();
    const int last = pdf::PageCount(pdfPath);
    if (last < 2) {
        std::fprintf(stderr, "%s: the report has %d pages, not a first and a last\n",
                     qPrintable(picture), last);
        return false;
    }
    const std::pair<int, QString> pages[] = {{1, picture},
                                             {last, picture + QStringLiteral("_last")}};
    for (const auto &[page, name] : pages) {
        const QString path = folder.filePath(name + QStringLiteral(".png"));
        if (!pdf::RenderPage(pdfPath, page, path, 100)) {
            std::fprintf(stderr, "cannot render the report into %s\n", qPrintable(path));
            return false;
        }
        std::printf("%s\n", qPrintable(path));
    }
    return true;
}

bool Save(QWidget *window, const QDir &folder, const QString &name) {
    ShowWhole(window);
    // No blinking caret in the picture.
    if (QWidget *focus = QApplication::focusWidget())
        focus->clearFocus();
    QCoreApplication::processEvents();
    const QString path = folder.filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

} // namespace

int main(int argc, char *argv[]) {
    // Windows open no larger than the screen, and the headless platform's screen is small: the
    // pictures are taken on a screen of a desktop's size, so each window shows at the size it
    // was designed for.
    QTemporaryDir screenFolder;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && screenFolder.isValid()) {
        const QString config = screenFolder.filePath(QStringLiteral("screen.json"));
        QFile file(config);
        if (file.open(QIODevice::WriteOnly) &&
            file.write(R"({"screens": [{"name": "desktop", "x": 0, "y": 0, "width": 1920,)"
                       R"( "height": 1200, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})") >
                0) {
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(config));
        }
    }
    QApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: docs_screenshots FOLDER\n");
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.exists() && !QDir().mkpath(folder.path()))
        return 1;
    driver::StartHeadless();
    platform::InstallDefaultFont();
    app::RegisterWindows();
    auto &registry = app::WindowRegistry::Instance();

    bool ok = true;
    for (const char *name : kWindows) {
        QWidget *window = registry.Open(QString::fromLatin1(name));
        if (window == nullptr) {
            std::fprintf(stderr, "no window %s\n", name);
            return 1;
        }
        for (const Example &example : kExamples) {
            if (qstrcmp(example.window, name) != 0)
                continue;
            for (const Step &step : example.steps) {
                const QString control = QString::fromUtf8(step.control);
                switch (step.kind) {
                case Step::Type:
                    driver::Box(*window, control)->setText(QString::fromUtf8(step.text));
                    break;
                case Step::File:
                    platform::QueueFileAnswer(QDir::current().absoluteFilePath(control));
                    break;
                case Step::Click:
                    driver::Button(*window, control)->click();
                    break;
                case Step::PageShot:
                    ok = SavePage(window, folder, control, QString::fromUtf8(step.text),
                                  QString::fromUtf8(step.picture)) &&
                         ok;
                    break;
                case Step::ReportShot:
                    ok = SaveReport(window, folder, QString::fromUtf8(step.picture)) && ok;
                    break;
                }
            }
            // A message here means the example no longer works: the picture would show a
            // refusal, so the run fails instead.
            const QStringList messages = platform::TakeMessages();
            if (!messages.isEmpty()) {
                std::fprintf(stderr, "%s: %s\n", name, qPrintable(messages.join(u'|')));
                ok = false;
            }
        }
        ok = Save(window, folder, QString::fromLatin1(name)) && ok;
        window->close();
    }

    // The main window with a menu open would need a real screen; the menu bar in a window of
    // ordinary size shows the menus.
    QWidget *main = registry.Open(QStringLiteral("main"));
    main->resize(900, 420);
    ok = Save(main, folder, QStringLiteral("main")) && ok;
    QWidget *splash = registry.Open(QStringLiteral("my"));
    ok = Save(splash, folder, QStringLiteral("my")) && ok;
    app::OpenHelp(QStringLiteral("zszb"));
    ok = Save(registry.Find(QStringLiteral("help")), folder, QStringLiteral("help")) && ok;
    registry.CloseAll();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return ok ? 0 : 1;
}
