// Benchmark support: what the window benchmarks share, so that each of them times only its own
// command (the application around it, the fixture files, a window shown and drawn once).
#pragma once

#include "platform/automation.h"

#include <QApplication>
#include <QByteArrayView>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace bench {

// The registered benchmarks, run inside an off-screen application in which no dialog or
// message box can wait for a person.
inline int RunInOffscreenApp(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    platform::SetHeadless(true);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

// A fixture file in a folder that lasts as long as the program. A file that cannot be written
// ends the run: every figure after it would be meaningless.
inline QString WriteFixture(const QString &name, QByteArrayView bytes) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(name);
    QFile out(path);
    if (!dir.isValid() || !out.open(QIODevice::WriteOnly) ||
        out.write(bytes.data(), bytes.size()) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A missing control ends the run with its name rather than with a crash in the timed loop.
template <typename Control> Control *Child(QWidget &window, const QString &name) {
    auto *control = window.findChild<Control *>(name);
    if (control == nullptr)
        qFatal("%s has no %s named %s", qPrintable(window.objectName()),
               Control::staticMetaObject.className(), qPrintable(name));
    return control;
}

// Set directly, not typed: the benchmarks time the commands, not the keyboard.
inline void SetBoxText(QWidget &window, const QString &name, const QString &text) {
    Child<QLineEdit>(window, name)->setText(text);
}

// Shown at a working size, laid out and drawn once, so that the first timed command does not
// pay for it.
inline void ShowSettled(QWidget &window, int width, int height) {
    window.resize(width, height);
    window.show();
    QApplication::processEvents();
}

// The button pressed with its file dialog answering `path`, until the window has drawn the
// outcome.
inline void ClickAnsweringFile(QPushButton &button, const QString &path) {
    platform::QueueFileAnswer(path);
    button.click();
    QApplication::processEvents();
}

} // namespace bench
