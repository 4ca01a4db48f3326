// my: the start-up splash, a borderless orange card with the thank-you line and the disclaimer.
#include "app/splash_window.h"

#include "app/window_registry.h"
#include "platform/fonts.h"
#include "version.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>

namespace {
// The card was laid out in twips; at 15 twips a pixel these are its pixel sizes.
constexpr int kWidth = 521;
constexpr int kHeight = 356;
} // namespace

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Tool), Label1(new QLabel(this)),
      Label4(new QLabel(this)), versionLabel(new QLabel(this)) {
    setObjectName(QStringLiteral("my"));
    setWindowTitle(QStringLiteral("Vantrel"));
    setFixedSize(kWidth, kHeight);
    setFocusPolicy(Qt::StrongFocus);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(255, 128, 0));
    setPalette(pal);

    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("感谢您使用Vantrel软件"));
    Label1->setFont(platform::SongTiFont(24));
    Label1->setGeometry(64, 64, 417, 49);
    QPalette black = Label1->palette();
    black.setColor(QPalette::WindowText, Qt::black);
    Label1->setPalette(black);

    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setText(
        QStringLiteral("本软件是作者出于个人爱好编写的，作者不对因使用本软件而造成的任何"
                       "损失承担责任；使用本软件即表示您接受本声明。"));
    Label4->setFont(platform::SongTiFont(12));
    Label4->setWordWrap(true);
    Label4->setGeometry(48, 264, 440, 72);
    Label4->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QPalette navy = Label4->palette();
    navy.setColor(QPalette::WindowText, QColor(0, 0, 64));
    Label4->setPalette(navy);

    // The version and the licence, in the card's free middle: the splash is also "关于".
    versionLabel->setObjectName(QStringLiteral("versionLabel"));
    versionLabel->setText(
        QStringLiteral("版本 %1\n自由软件，按 GNU 通用公共许可证（GPL-3.0-or-later）"
                       "发布，\n不提供任何担保。")
            .arg(QStringLiteral(VANTREL_VERSION)));
    versionLabel->setFont(platform::SongTiFont(10));
    versionLabel->setWordWrap(true);
    versionLabel->setGeometry(64, 150, 417, 72);
    versionLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    versionLabel->setPalette(navy);

    // The labels take their own clicks and do nothing with them: only the card's own surface
    // leads on to the main window.
    Label1->installEventFilter(this);
    Label4->installEventFilter(this);
    versionLabel->installEventFilter(this);
}

void SplashWindow::showEvent(QShowEvent *event) {
    QWidget::showEvent(event);
    if (const QScreen *screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect area = screen->geometry();
        move(area.left() + (area.width() - width()) / 2,
             area.top() + (area.height() - height()) / 2);
    }
}

bool SplashWindow::eventFilter(QObject *watched, QEvent *event) {
    if (watched == Label1 || watched == Label4 || watched == versionLabel) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
            return true;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::mouseReleaseEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton || !rect().contains(event->position().toPoint())) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    GoOn();
}

void SplashWindow::keyPressEvent(QKeyEvent *event) {
    // Enter or Space does what a click does, for a user at the keyboard.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        GoOn();
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

void SplashWindow::closeEvent(QCloseEvent *event) {
    QWidget::closeEvent(event);
    // A tool window does not count for Qt's rule that closing the last window ends the
    // program: closed from the window manager with nothing else open, the splash would leave
    // an invisible program running.
    for (const QWidget *window : QApplication::topLevelWidgets())
        if (window != this && window->isVisible())
            return;
    QCoreApplication::quit();
}

void SplashWindow::GoOn() {
    // The main window first, then the splash goes: the program never has no window.
    app::WindowRegistry::Instance().Open(QStringLiteral("main"));
    close();
}
