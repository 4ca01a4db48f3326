// The single-instance window registry: every window of the program is opened by its name,
// so a second menu choice raises the open window instead of making another one.
#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

namespace app {

using WindowFactory = std::function<QWidget *()>;

class WindowRegistry {
public:
    static WindowRegistry &Instance();

    // Makes `name` openable. A name without a factory opens nothing (a menu command whose
    // window is not there yet does nothing, like "清华山维").
    void Register(const QString &name, WindowFactory factory);

    // Shows the window called `name`: the open one, raised with its contents unchanged, or a
    // new one with its designed defaults. A window made here is deleted when it is closed, so
    // the next Open starts afresh. Returns the window, or nullptr when nothing is registered.
    QWidget *Open(const QString &name);

    // The open window called `name`, or nullptr.
    QWidget *Find(const QString &name) const;

    // Deletes every open window at once without asking any of them (the exit command).
    void CloseAll();

private:
    QHash<QString, WindowFactory> factories_;
    QHash<QString, QPointer<QWidget>> open_;
};

// Registers the splash, the main window and every tool window that exists.
void RegisterWindows();

// Ends the program at once: every window goes, nothing is asked or saved.
void QuitApplication();

} // namespace app
