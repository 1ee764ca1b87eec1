/*
 * Tests the buttons and the Screen window they sit on: access keys, which button takes Enter or
 * Esc, and how a screen closes, looks and fits the desktop. The tests on WidgetsTest add widgets
 * to the fixture's dialog, show it where keys are needed, then send keys to the focused widget and
 * count clicks with signal spies. The CloseButtonTest cases run a Screen of their own modally, so
 * their keystrokes are queued first and arrive once its event loop runs.
 */
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <gmock/gmock.h>

#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_fixture.h"
#include "widgets_focus.h"
#include "widgets_screen.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

// A caption, its access key and the text expected back, with an ampersand before the letter to
// underline.
struct CaptionCase {
    const char* caption;
    char key;
    const char* marked;
};
void PrintTo(const CaptionCase& c, std::ostream* os) { *os << '[' << c.caption << "] key " << c.key; }

class AccessCaption : public ::testing::TestWithParam<CaptionCase> {};

TEST_P(AccessCaption, UnderlinesTheFirstOccurrenceOfTheKey)
{
    const CaptionCase& c = GetParam();
    EXPECT_EQ(accessCaption(QString::fromUtf8(c.caption), QChar::fromLatin1(c.key)), QString::fromUtf8(c.marked));
}

// Upper and lower case match, and the caption keeps its own letters: a marks the capital A of
// Abandon. The first match counts, so i lands in First and not in a later word. An ampersand in
// the caption is doubled to show as a character, giving Cut && &Paste. Without a matching letter,
// as in three dots or an empty caption, nothing is marked.
INSTANTIATE_TEST_SUITE_P(Captions, AccessCaption,
                         ::testing::Values(CaptionCase{"Select Printer", 'S', "&Select Printer"},
                                           CaptionCase{"Pack and Reindex", 'x', "Pack and Reinde&x"},
                                           CaptionCase{"Abandon Changes", 'a', "&Abandon Changes"},
                                           CaptionCase{"Search From First Project", 'i', "Search From F&irst Project"},
                                           CaptionCase{"Don't show me this again", 'D', "&Don't show me this again"},
                                           CaptionCase{"Cut & Paste", 'P', "Cut && &Paste"},
                                           CaptionCase{"...", 'A', "..."}, CaptionCase{"", 'A', ""}));

TEST_F(WidgetsTest, AltAndTheAccessKeyPressTheButton)
{
    auto* save = add(makeButton(QStringLiteral("Save"), u'S'));
    // The caption has no D to underline, yet Alt+D still has to press the button.
    auto* dots = add(makeButton(QStringLiteral("..."), u'D'));
    auto* box = add(new TextBox);
    show();
    box->setFocus();
    EXPECT_EQ(save->text(), QStringLiteral("&Save"));
    QSignalSpy saved(save, &QPushButton::clicked);
    QSignalSpy dotted(dots, &QPushButton::clicked);

    QTest::keyClick(box, Qt::Key_S, Qt::AltModifier);
    // A shortcut presses a Qt button through an animated click, which emits clicked a moment
    // later, hence the wait.
    EXPECT_TRUE(QTest::qWaitFor([&] { return saved.count() == 1; }));
    QTest::keyClick(box, Qt::Key_D, Qt::AltModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return dotted.count() == 1; }));
    EXPECT_EQ(dots->text(), QStringLiteral("..."));
    // Counted again after Alt+D, which must not have pressed Save as well.
    EXPECT_EQ(saved.count(), 1);
}

TEST_F(WidgetsTest, AccessKeyOfALabelMovesTheFocusToItsBox)
{
    auto* first = add(new TextBox);
    // Created before its label, which needs the box it leads to, but added after it, so the label
    // comes first in the dialog.
    auto* title = new TextBox;
    add(makeLabel(QStringLiteral("Title"), u't', title));
    add(title);
    show();
    first->setFocus();
    QTest::keyClick(first, Qt::Key_T, Qt::AltModifier);
    EXPECT_TRUE(title->hasFocus());
}

TEST_F(WidgetsTest, TheWalkReportsAKeySharedInOnePartAndNotAcrossParts)
{
    auto* tabs = add(new QTabWidget);
    auto* page = new QWidget;
    auto* pageLayout = new QVBoxLayout(page);
    auto* pageEdit = makeButton(QStringLiteral("Edit"), u'E');
    pageLayout->addWidget(pageEdit);
    tabs->addTab(page, QStringLiteral("MOT"));
    auto* edit = add(makeButton(QStringLiteral("Edit"), u'E'));
    add(makeButton(QStringLiteral("Delete"), u'D'));
    // Both Edit buttons use Alt+E, but one sits on a tab page, which is a part of its own, so they
    // do not clash.
    EXPECT_THAT(sharedAccessKeys(dialog_), ::testing::IsEmpty());

    // Export shares E with the dialog's own Edit, yet it counts just while it is shown and
    // enabled: hidden it is not reported, shown it is, and disabled it drops out again.
    auto* hidden = add(makeButton(QStringLiteral("Export"), u'E'));
    hidden->hide();
    EXPECT_THAT(sharedAccessKeys(dialog_), ::testing::IsEmpty());
    hidden->show();
    EXPECT_THAT(sharedAccessKeys(dialog_), ::testing::ElementsAre(QStringLiteral("Alt+E: Edit / Export")));
    hidden->setEnabled(false);
    EXPECT_THAT(sharedAccessKeys(dialog_), ::testing::IsEmpty());
    EXPECT_EQ(accessKeyPart(pageEdit), page);
    EXPECT_EQ(accessKeyPart(edit), dialog_);
}

// Builds a Screen with a text box and a CloseButton for each test and runs it as a modal dialog,
// whose result tells how it was left.
class CloseButtonTest : public WidgetsTest {
protected:
    void SetUp() override
    {
        WidgetsTest::SetUp();
        screen_ = new Screen(QStringLiteral("TESTSCREEN"), QStringLiteral("Test Screen"));
        auto* layout = new QVBoxLayout(screen_);
        box_ = new TextBox;
        close_ = new CloseButton;
        layout->addWidget(box_);
        layout->addWidget(close_);
    }
    void TearDown() override
    {
        // Goes before the base class cleans up, in reverse order of SetUp. The box and the button
        // are children of the screen through its layout, so they are deleted with it.
        delete screen_;
        WidgetsTest::TearDown();
    }

    // Runs the screen modally; act is done once it is up.
    int runScreen(const std::function<void()>& act)
    {
        // Queued before exec(), which blocks; the callback runs once the screen's event loop has
        // started. With screen_ as its context it is dropped if the screen is deleted first.
        QTimer::singleShot(0, screen_, [this, act] {
            QApplication::setActiveWindow(screen_);
            // Focus and keys depend on an active window, so act has to wait for this.
            if (!QTest::qWaitForWindowActive(screen_))
                ADD_FAILURE() << "screen not active";
            box_->setFocus();
            act();
            // A screen still open here failed the test; leave it.
            if (screen_->isVisible()) {
                ADD_FAILURE() << "screen still open";
                // 99 is neither Rejected, which is 0, nor Accepted, which is 1, so the caller's
                // comparison fails as well, and exec() returns instead of blocking the run.
                screen_->done(99);
            }
        });
        return screen_->exec();
    }

    Screen* screen_ = nullptr;
    TextBox* box_ = nullptr;
    CloseButton* close_ = nullptr;
};

TEST_F(CloseButtonTest, EscLeavesTheScreenAsRejectedEvenFromABox)
{
    EXPECT_EQ(runScreen([this] { QTest::keyClick(box_, Qt::Key_Escape); }), QDialog::Rejected);
}

TEST_F(CloseButtonTest, ClickingTheButtonLeavesTheScreenAsRejected)
{
    QSignalSpy clicked(close_, &QAbstractButton::clicked);
    EXPECT_EQ(runScreen([this] { QTest::mouseClick(close_, Qt::LeftButton); }), QDialog::Rejected);
    // Closing the screen must not swallow the signal or send it twice.
    EXPECT_EQ(clicked.count(), 1);
}

TEST_F(CloseButtonTest, EnterOnTheFocusedButtonLeavesTheScreen)
{
    EXPECT_EQ(runScreen([this] {
                  close_->setFocus(Qt::TabFocusReason);
                  QTest::keyClick(close_, Qt::Key_Return);
              }),
              QDialog::Rejected);
}

// Enter in a box presses no button of the screen, however the button was
// made; Enter on a focused one presses it; a chosen default takes Enter
// from a box while it is shown and enabled.
TEST_F(WidgetsTest, EnterPressesTheFocusedButtonOrTheChosenDefaultAndNothingElse)
{
    Screen screen(QStringLiteral("TESTSCREEN"), QStringLiteral("Test Screen"));
    auto* layout = new QVBoxLayout(&screen);
    auto* box = new TextBox;
    auto* helped = makeButton(QStringLiteral("This Month"), u'T');
    // A plain QPushButton in a dialog has autoDefault on and would normally take Enter from a box,
    // so it tests the screen itself and not just makeButton.
    auto* plain = new QPushButton(QStringLiteral("Next Month"));
    // The list type is spelled out because the three pointers have different types and none could
    // be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{box, helped, plain})
        layout->addWidget(w);
    QSignalSpy helpedClicks(helped, &QPushButton::clicked);
    QSignalSpy plainClicks(plain, &QPushButton::clicked);
    screen.show();
    QApplication::setActiveWindow(&screen);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&screen));
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(helpedClicks.count() + plainClicks.count(), 0);
    plain->setFocus();
    QTest::keyClick(plain, Qt::Key_Return);
    EXPECT_EQ(plainClicks.count(), 1);
    helped->setFocus();
    // Enter on the keypad is a key of its own in Qt, apart from Return, and has to press the
    // button too.
    QTest::keyClick(helped, Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_EQ(helpedClicks.count(), 1);

    plain->setDefault(true);
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(plainClicks.count(), 2);
    // With its default disabled, Enter in the box does nothing: plain stays at 2 clicks, and the
    // press does not pass on to helped, which stays at 1.
    plain->setEnabled(false);
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_EQ(plainClicks.count(), 2);
    EXPECT_EQ(helpedClicks.count(), 1);
}

TEST_F(CloseButtonTest, ShowsAPictureAndNoCaption)
{
    EXPECT_TRUE(close_->text().isEmpty());
    EXPECT_FALSE(close_->icon().isNull());
}

TEST_F(WidgetsTest, EscPressesAButtonAskedToTakeIt)
{
    auto* no = add(makeButton(QStringLiteral("No - Do Not Create The New Database"), u'N'));
    auto* box = add(new TextBox);
    pressWithEscape(no);
    show();
    box->setFocus();
    QSignalSpy pressed(no, &QPushButton::clicked);
    // The key goes to the box, so the button has to get Esc without having the focus.
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(pressed.count(), 1);
    no->setEnabled(false);
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_EQ(pressed.count(), 1);
}

TEST(ScreenBase, IsAModalGreyScreenNamedAfterItselfWithoutWindowControls)
{
    Screen screen(QStringLiteral("PICKDATA"), QStringLiteral("Pick Database"));
    EXPECT_EQ(screen.objectName(), QStringLiteral("PICKDATA"));
    EXPECT_EQ(screen.windowTitle(), QStringLiteral("Pick Database"));
    EXPECT_TRUE(screen.isModal());
    EXPECT_EQ(screen.palette().color(QPalette::Window), screenGrey);
    EXPECT_FALSE(screen.windowFlags() & Qt::WindowCloseButtonHint);
    // The two hints are tested as one mask, which gives false when neither is set.
    EXPECT_FALSE(screen.windowFlags() & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));

    Screen withBox(QStringLiteral("X"), QString(), nullptr, Screen::WindowControls::CloseBox);
    EXPECT_TRUE(withBox.windowFlags() & Qt::WindowCloseButtonHint);
}

TEST(ScreenBase, TooLargeAScreenIsKeptOnTheDesktop)
{
    Screen screen(QStringLiteral("BIG"), QStringLiteral("Big"));
    const QRect room = screen.screen()->availableGeometry();
    // On a desktop of 1000 by 800 this asks for 1400 by 1100, and the move puts its top left
    // corner 10 pixels from the bottom right. Neither shrinking nor moving alone could pass the
    // check.
    screen.resize(room.width() + 400, room.height() + 300);
    screen.move(room.right() - 10, room.bottom() - 10);
    screen.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&screen));
    // Compares the frame and not just the contents, so the title bar and borders have to fit as
    // well. The frame's size is known once the window is up, hence the wait before it.
    EXPECT_TRUE(room.contains(screen.frameGeometry())) << "frame outside the desktop";
}

}  // namespace
}  // namespace velmora::test
