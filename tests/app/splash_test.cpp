/*
 * Checks the splash window and the main window on their own, without the start of the program
 * around them. The splash must close by a click or by its timer, and the main window must end the
 * program when closed only while its shutdown handler is active. Several tests need a running
 * event loop, which the QTest wait functions and waitUntilVisible provide.
 */
#include <QGuiApplication>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "main_window.h"
#include "program_end.h"
#include "splash.h"

namespace velmora {
namespace {

TEST(Splash, IsAModalFramelessWindowOnTopShowingTheProductPicture)
{
    AASPLASH splash;
    EXPECT_EQ(splash.objectName(), QStringLiteral("AASPLASH"));
    EXPECT_TRUE(splash.isModal());
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(splash.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(AASPLASH::productPicture().isNull());
    EXPECT_EQ(splash.closeTimer()->interval(), 2000);
    EXPECT_TRUE(splash.closeTimer()->isSingleShot());
}

TEST(Splash, ShowsCentredAndClosesWhenClicked)
{
    AASPLASH splash;
    splash.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&splash));
    // Showing the splash is what starts the timer; nothing in this test starts it.
    EXPECT_TRUE(splash.closeTimer()->isActive());
    const QPoint screenCentre = splash.screen()->geometry().center();
    // The sum of the horizontal and vertical offsets may reach two pixels, which leaves room for
    // rounding when a size is halved.
    EXPECT_LE((splash.frameGeometry().center() - screenCentre).manhattanLength(), 2);
    QTest::mouseClick(&splash, Qt::LeftButton);
    EXPECT_FALSE(splash.isVisible());
    EXPECT_EQ(splash.result(), QDialog::Accepted);
}

TEST(Splash, ClosesItselfWhenItsTimeIsUp)
{
    AASPLASH splash;
    splash.show();
    // Cutting the interval from 2000 to 1 millisecond spares the test the full wait, while the
    // closing still comes from the timer.
    splash.closeTimer()->setInterval(1);
    splash.closeTimer()->start();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }));
}

TEST(MainWindow, IsPresentedMaximisedBlueAndCaptioned)
{
    MainWindow window;
    window.present();
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Velmora"));
    EXPECT_EQ(window.palette().color(QPalette::Window), QColor(0, 0, 255));
    EXPECT_TRUE(window.autoFillBackground());
}

TEST(MainWindow, ClosingEndsTheProgramOnlyWhileTheShutdownHandlerIsActive)
{
    MainWindow active;
    active.present();
    active.setGoodbyeActive(true);
    // The exception comes out of close itself, so a caller of close has to be ready for it while
    // the handler is active.
    EXPECT_THROW(active.close(), ProgramEnded);

    MainWindow inactive;
    inactive.present();
    EXPECT_NO_THROW(inactive.close());
    EXPECT_FALSE(inactive.isVisible());
}

TEST(MainWindow, WaitingForItReturnsOnceItIsVisible)
{
    MainWindow window;
    // A zero timer fires only once events are processed. The window therefore appears during the
    // wait, and a wait that did not process events would not return.
    QTimer::singleShot(0, &window, [&] { window.show(); });
    waitUntilVisible(&window);
    EXPECT_TRUE(window.isVisible());
}

}  // namespace
}  // namespace velmora
