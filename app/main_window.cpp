// main: the brown full-screen main window with the decorative passage and the menu bar.
#include "app/main_window.h"

#include "app/help_window.h"
#include "app/window_registry.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>

namespace {

struct Command {
    const char *control;
    const char *caption;
    const char *window; // window it opens; nullptr for a command that does nothing
};

struct Menu {
    const char *control;
    const char *caption;
    std::initializer_list<Command> commands;
};

// The menu bar, left to right and top to bottom. "退出" and "用户手册" are wired separately.
const Menu kMenus[] = {
    {"kon",
     "控制测量",
     {{"kzw", "清华山维", nullptr},
      {"shuiw", "水准网平差", "shui"},
      {"dinishui", "dini电子水准数据处理", "dini"}}},
    {"map", "测图工具", {{"pmzbzh", "坐标转换", "zbzh"}, {"jwsj", "经纬仪视距", "sj"}}},
    {"vmt",
     "盾构",
     {{"dgzt1", "盾构姿态", "dgzt"},
      {"dm1", "洞门检测", "dm"},
      {"gp1", "管环测量", "sddm"},
      {"dgdx1", "盾构导向", "dgdx"}}},
    {"xl",
     "线路",
     {{"yuan1", "圆曲线", "yqx"},
      {"hhqx", "综合曲线", "zhqx"},
      {"shuqx", "竖曲线", "qxshu"},
      {"xlsj1", "线路设计", "xlsj"}}},
    {"nxcl",
     "联系测量",
     {{"sjjs", "联系三角形", "nxsj"}, {"dgchi", "吊钢尺", "dgc"}, {"sjgjs", "三角高", "sjg"}}},
    {"tool",
     "工具",
     {{"zbfs", "坐标正反算", "zszb"},
      {"jhd", "角度弧度转换", "dmsrad"},
      {"gaosty", "高斯投影", "frmProjection"},
      {"dhjs", "带号计算", "gao"},
      {"jhdd", "交会定点", "jhf"},
      {"zbxtcd", "坐标系统", "zbxt"}}},
    {"quit", "退出", {{"about", "关于", "my"}, {"exit", "退出", nullptr}}},
    // After the original menus: the user guide, and "关于" once more where users look for it.
    {"helpMenu", "帮助", {{"manual", "用户手册", nullptr}, {"helpAbout", "关于", "my"}}},
};

// The passage was laid out in twips; at 15 twips a pixel this is its box.
constexpr int kLabWidth = 745;
constexpr int kLabHeight = 248;

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent), Lab(nullptr) {
    setObjectName(QStringLiteral("main"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setWindowIcon(app::AppIcon());

    auto *surface = new QWidget(this);
    surface->setObjectName(QStringLiteral("surface"));
    surface->setAutoFillBackground(true);
    QPalette brown = surface->palette();
    brown.setColor(QPalette::Window, QColor(128, 64, 0));
    surface->setPalette(brown);
    setCentralWidget(surface);

    Lab = new QLabel(surface);
    Lab->setObjectName(QStringLiteral("Lab"));
    Lab->setText(QStringLiteral(
        "青春是一条向前延伸的测线，每一个桩号都记着我们走过的路。年少时总以为远方近在眼前，"
        "后来才懂得，每一段距离都要一步一步丈量，每一个角度都要一遍一遍校核。那些在工地上度过的"
        "清晨与深夜，那些被汗水浸湿的记录本，慢慢把我们磨成了更沉稳的人。成长不是把棱角磨平，"
        "而是学会在误差里找到真值，在一次次平差之后，依然相信自己的起点。"));
    QFont arial(QStringLiteral("Arial"));
    arial.setPointSizeF(15.75);
    arial.setBold(true);
    Lab->setFont(arial);
    Lab->setWordWrap(true);
    Lab->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Lab->setAttribute(Qt::WA_TranslucentBackground);
    QPalette orange = Lab->palette();
    orange.setColor(QPalette::WindowText, QColor(255, 128, 0));
    Lab->setPalette(orange);
    Lab->resize(kLabWidth, kLabHeight);

    BuildMenu();
    PlaceToScreen();
}

void MainWindow::BuildMenu() {
    auto &registry = app::WindowRegistry::Instance();
    for (const Menu &menu : kMenus) {
        QMenu *m = menuBar()->addMenu(QString::fromUtf8(menu.caption));
        m->setObjectName(QString::fromLatin1(menu.control));
        for (const Command &command : menu.commands) {
            QAction *action = m->addAction(QString::fromUtf8(command.caption));
            action->setObjectName(QString::fromLatin1(command.control));
            if (command.window != nullptr) {
                const QString window = QString::fromLatin1(command.window);
                connect(action, &QAction::triggered, this, [&registry, window] {
                    // A window that is not in this build opens nothing.
                    registry.Open(window);
                });
            }
        }
    }
    if (QAction *exit = findChild<QAction *>(QStringLiteral("exit")))
        connect(exit, &QAction::triggered, this, [] { app::QuitApplication(); });
    if (QAction *manual = findChild<QAction *>(QStringLiteral("manual")))
        connect(manual, &QAction::triggered, this, [] { app::OpenHelp(QString()); });
}

void MainWindow::PlaceToScreen() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (screen == nullptr)
        return;
    // A normal window the size of the screen at its top-left corner, not a maximised one.
    const QRect area = screen->geometry();
    resize(area.size());
    move(area.left() + (area.width() - width()) / 2, area.top() + (area.height() - height()) / 2);
    // The passage: centred across the screen, its lower edge on the screen's vertical middle.
    Lab->move((area.width() - Lab->width()) / 2, (area.height() - 2 * Lab->height()) / 2);
}

namespace app {

QIcon AppIcon() {
    // The sizes rendered at build time from the one drawing, packaging/vantrel.svg, that the
    // desktop's icon theme gets too.
    QIcon icon;
    for (const int size : {48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1/vantrel.png").arg(size), QSize(size, size));
    return icon;
}

} // namespace app
