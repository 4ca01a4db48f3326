// my: the start-up splash. A click on it brings up the main window and closes the splash;
// "关于" shows it again.
#pragma once

#include <QWidget>

class QLabel;

class SplashWindow : public QWidget {
    Q_OBJECT
public:
    explicit SplashWindow(QWidget *parent = nullptr);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What a click on the card does: the main window, then the splash goes.
    void GoOn();

    QLabel *Label1;
    QLabel *Label4;
    QLabel *versionLabel;
};
