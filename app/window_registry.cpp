// The single-instance window registry and the program's list of windows by name.
#include "app/window_registry.h"

#include "app/help_window.h"

#include <QApplication>
#include <QScreen>

#include <algorithm>

namespace app {
namespace {

// Room the window manager takes around a window for its frame and title bar.
constexpr int kFrameWidth = 16;
constexpr int kFrameHeight = 48;

// A window designed larger than the screen's free area (a laptop at 150 % scaling) opens no
// larger than that area, inside it; its form scrolls within the window.
void FitToScreen(QWidget *window) {
    const QScreen *screen = window->screen();
    if (screen == nullptr)
        return;
    const QRect free = screen->availableGeometry();
    const QSize room(std::max(free.width() - kFrameWidth, 1),
                     std::max(free.height() - kFrameHeight, 1));
    window->resize(window->size().boundedTo(room).expandedTo(window->minimumSize()));
    QPoint at = window->pos();
    at.setX(std::clamp(at.x(), free.left(),
                       std::max(free.left(), free.right() - kFrameWidth - window->width() + 1)));
    at.setY(std::clamp(at.y(), free.top(),
                       std::max(free.top(), free.bottom() - kFrameHeight - window->height() + 1)));
    // Left where it is otherwise, for the window manager to place.
    if (at != window->pos())
        window->move(at);
}

} // namespace

WindowRegistry &WindowRegistry::Instance() {
    static WindowRegistry registry;
    return registry;
}

void WindowRegistry::Register(const QString &name, WindowFactory factory) {
    factories_.insert(name, std::move(factory));
}

QWidget *WindowRegistry::Find(const QString &name) const {
    const auto it = open_.constFind(name);
    return it == open_.constEnd() ? nullptr : it->data();
}

QWidget *WindowRegistry::Open(const QString &name) {
    if (QWidget *open = Find(name)) {
        if (open->isMinimized())
            open->showNormal();
        else
            open->show();
        open->raise();
        open->activateWindow();
        return open;
    }
    const auto factory = factories_.constFind(name);
    if (factory == factories_.constEnd())
        return nullptr;
    QWidget *window = (*factory)();
    if (window == nullptr)
        return nullptr;
    // Closing a window destroys it: reopening shows the designed defaults again.
    window->setAttribute(Qt::WA_DeleteOnClose);
    // Every window's F1 opens its page of the guide, found by the window's name.
    AddHelpKey(window, window->objectName().isEmpty() ? name : window->objectName());
    open_.insert(name, window);
    FitToScreen(window);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

void WindowRegistry::CloseAll() {
    const auto windows = open_;
    open_.clear();
    // deleteLater: the exit command runs inside a handler of one of these windows.
    for (const QPointer<QWidget> &window : windows) {
        if (window) {
            window->hide();
            window->deleteLater();
        }
    }
}

void QuitApplication() {
    WindowRegistry::Instance().CloseAll();
    QCoreApplication::quit();
}

} // namespace app
