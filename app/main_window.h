// main: the full-screen main window. It computes nothing; its menu opens the tool windows.
#pragma once

#include <QIcon>
#include <QMainWindow>

class QLabel;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget *parent = nullptr);

private:
    void BuildMenu();
    void PlaceToScreen();

    QLabel *Lab;
};

namespace app {
// The program's icon: a survey station mark on an orange disc.
QIcon AppIcon();
} // namespace app
