/*
 * Checks that a long step can notice keys while the screen stays blocked, and that the screen
 * works normally afterwards. Each test shows a real screen, puts input into the event queue and
 * asks the poll until it reports a key. The checks then look at the widgets for signs that the
 * input got through to them.
 */
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include "keyboard_poll.h"
#include "widgets_buttons.h"
#include "widgets_screen.h"
#include "widgets_text_box.h"

namespace velmora {
namespace {

// A screen blocked by a long step: a box with the focus, a button and the
// close button that Esc presses.
struct BlockedScreen {
    // The screen is declared first because the widgets are created as its children. It owns and
    // deletes them, so the pointers are valid only as long as it lives.
    Screen screen{QStringLiteral("BLOCKED"), QStringLiteral("Blocked")};
    TextBox* box = new TextBox(&screen);
    QPushButton* button = new QPushButton(QStringLiteral("Press"), &screen);
    CloseButton* close = new CloseButton(&screen);

    BlockedScreen()
    {
        auto* layout = new QVBoxLayout(&screen);
        layout->addWidget(box);
        layout->addWidget(button);
        layout->addWidget(close);
        screen.show();
        // The box can take the focus for real only in an active window, so the wait comes before
        // setFocus.
        QApplication::setActiveWindow(&screen);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&screen));
        box->setFocus();
    }
};

// Asks as a step over many items does, without taking input otherwise,
// until waiting input has been taken (it is taken every few hundredths).
int pollUntilTaken(KeyboardPoll& poll)
{
    // Gives up after a second and returns 0, so a poll that takes nothing fails the caller's check
    // instead of hanging the test.
    QElapsedTimer asking;
    asking.start();
    int key = 0;
    while (key == 0 && asking.elapsed() < 1000)
        key = poll.pressed();
    return key;
}

TEST(KeyboardPollTest, AKeyPressedDuringTheStepIsRecordedAndNotDelivered)
{
    BlockedScreen blocked;
    // Esc delivered to the screen would close it and be counted here.
    QSignalSpy closed(&blocked.screen, &QDialog::rejected);
    KeyboardPoll poll;
    // Posted, not sent: the events wait in the queue as real input does during a step, until the
    // poll takes them.
    QCoreApplication::postEvent(blocked.box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QCoreApplication::postEvent(blocked.box, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(pollUntilTaken(poll), int(Qt::Key_Escape));
    // Asked again: nothing new was pressed.
    EXPECT_EQ(poll.pressed(), 0);
    EXPECT_EQ(closed.count(), 0);
    EXPECT_TRUE(blocked.screen.isVisible());

    // The key carries its text, so the box would show an "a" if it were delivered.
    QCoreApplication::postEvent(blocked.box,
                                new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a")));
    EXPECT_EQ(pollUntilTaken(poll), int(Qt::Key_A));
    EXPECT_TRUE(blocked.box->text().isEmpty());
}

TEST(KeyboardPollTest, ClicksDuringTheStepAreDropped)
{
    BlockedScreen blocked;
    QSignalSpy pressed(blocked.button, &QPushButton::clicked);
    KeyboardPoll poll;
    const QPointF centre = QRectF(blocked.button->rect()).center();
    const QPointF global = blocked.button->mapToGlobal(centre);
    QCoreApplication::postEvent(blocked.button, new QMouseEvent(QEvent::MouseButtonPress, centre, global,
                                                                Qt::LeftButton, Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(blocked.button, new QMouseEvent(QEvent::MouseButtonRelease, centre, global,
                                                                Qt::LeftButton, Qt::NoButton, Qt::NoModifier));
    // Queued behind the clicks. Once the poll returns Esc, the clicks ahead of it have been taken
    // too, so a count of 0 means they were dropped and are not still waiting.
    QCoreApplication::postEvent(blocked.box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(pollUntilTaken(poll), int(Qt::Key_Escape));
    EXPECT_EQ(pressed.count(), 0);
}

TEST(KeyboardPollTest, AfterTheStepKeysReachTheScreenAgain)
{
    BlockedScreen blocked;
    {
        // The inner block ends the poll's life, and with it the holding back of input.
        KeyboardPoll poll;
        QCoreApplication::postEvent(blocked.box, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
        EXPECT_EQ(pollUntilTaken(poll), int(Qt::Key_Escape));
    }
    QTest::keyClicks(blocked.box, QStringLiteral("ab"));
    EXPECT_EQ(blocked.box->text(), QStringLiteral("ab"));
    QTest::keyClick(blocked.box, Qt::Key_Escape);
    // Waits for the screen to close, as that may need the event loop to run.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !blocked.screen.isVisible(); }));
}

}  // namespace
}  // namespace velmora
