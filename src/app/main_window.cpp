/*
 * Sets up the blue main window, ends the program on closing while goodbyeActive_ is set, and lets
 * a caller wait for a window to appear.
 */
#include "main_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>

#include "program_end.h"
#include "program_variables.h"

namespace velmora {

MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Velmora"));
    setWindowTitle(pv().systemname);
}

void MainWindow::present()
{
    QPalette blue = palette();
    blue.setColor(QPalette::Window, QColor(0, 0, 255));
    setPalette(blue);
    setAutoFillBackground(true);
    setWindowTitle(pv().systemname);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Centres the window: with an 800 by 600 window on a free area of 1920 by 1080 at the
        // origin, 959,539 less 399,299 gives 560,240.
        move(area.center() - rect().center());
    }
    showMaximized();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (goodbyeActive_)
        endProgram(0);
    QMainWindow::closeEvent(event);
}

void waitUntilVisible(QWidget* window)
{
    if (window->isVisible())
        return;
    // The nested loop keeps events flowing while the caller waits; visibility is tested four times
    // a second.
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(250);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (window->isVisible())
            loop.quit();
    });
    poll.start();
    loop.exec();
}

}  // namespace velmora
