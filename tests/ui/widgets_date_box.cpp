/*
 * Drives a date entry field with simulated keys, clicks and focus changes, then checks the date,
 * the text and the signals that come out. The controls sit on the dialog made by the base fixture,
 * with a text box after the date field so the focus has somewhere to go. Leaving the box is what
 * makes it take or refuse its text, so most checks follow a focus change. Controls are added
 * first, then show() activates the window, and only then is the focus moved. The date order, the
 * start date and the calendar picker are program-wide state, which the base SetUp resets before
 * each test.
 */
#include <QLabel>
#include <QSignalSpy>

#include "widgets_date_box.h"
#include "widgets_fixture.h"
#include "widgets_text_box.h"

namespace velmora::test {
namespace {

class DateBoxTest : public WidgetsTest {
protected:
    // The base SetUp has to run first, because it creates the dialog and the layout that add()
    // uses. The layout gives the controls to the dialog, so deleting the dialog in TearDown
    // deletes them too.
    void SetUp() override
    {
        WidgetsTest::SetUp();
        field_ = add(new DateField);
        box_ = field_->box();
        next_ = add(new TextBox);
    }

    // Enters the box, types text over its content and leaves it.
    void typeAndLeave(const QString& text)
    {
        // Starting from next_ makes sure box_ really gains the focus, since setFocus does nothing
        // on a control that already has it. Entering selects the old content, so the typed text
        // replaces it. With an empty text the box is just entered and left.
        next_->setFocus(Qt::TabFocusReason);
        box_->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(box_, text);
        next_->setFocus(Qt::TabFocusReason);
    }

    DateField* field_ = nullptr;
    DateBox* box_ = nullptr;
    TextBox* next_ = nullptr;
};

// One entry: the order in force, the keys typed, the date expected and the text expected after
// leaving. A null QDate means the empty date.
struct RoundTrip {
    bool american;
    const char* typed;
    QDate date;
    const char* shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RoundTrip. Without it a failing case is printed as raw bytes.
void PrintTo(const RoundTrip& c, std::ostream* os)
{
    *os << '[' << c.typed << "] " << (c.american ? "month first" : "day first");
}

class DateBoxRoundTrip : public DateBoxTest, public ::testing::WithParamInterface<RoundTrip> {};

TEST_P(DateBoxRoundTrip, TypedDateIsTakenAndShownInFullInTheRegistersOrder)
{
    const RoundTrip& c = GetParam();
    pv().americanDates = c.american;
    show();
    typeAndLeave(QString::fromLatin1(c.typed));
    EXPECT_EQ(box_->date(), c.date);
    EXPECT_EQ(box_->text(), QString::fromLatin1(c.shown));

    // Setting the same date from code must give the same text as typing it. In the empty row this
    // sets a null date, which has to show as no text.
    box_->setDate(c.date);
    EXPECT_EQ(box_->text(), QString::fromLatin1(c.shown));
}

// The same keys "05/06/2026" give 5 June day first and 6 May month first. The short year 59
// becomes 2059 and 60 becomes 1960, while "022924" is cut into 02, 29 and 24.
INSTANTIATE_TEST_SUITE_P(BothOrders, DateBoxRoundTrip,
                         ::testing::Values(RoundTrip{false, "05/06/2026", QDate(2026, 6, 5), "05/06/2026"},
                                           RoundTrip{true, "05/06/2026", QDate(2026, 5, 6), "05/06/2026"},
                                           RoundTrip{false, "5/6/59", QDate(2059, 6, 5), "05/06/2059"},
                                           RoundTrip{false, "5/6/60", QDate(1960, 6, 5), "05/06/1960"},
                                           RoundTrip{true, "12/31/99", QDate(1999, 12, 31), "12/31/1999"},
                                           RoundTrip{true, "022924", QDate(2024, 2, 29), "02/29/2024"},
                                           RoundTrip{false, "", QDate(), ""}));

TEST_F(DateBoxTest, TextThatIsNoDateIsRefusedAndStaysToBeCorrected)
{
    show();
    QSignalSpy refused(box_, &DateBox::entryRefused);
    box_->setDate(QDate(2026, 1, 15));
    typeAndLeave(QStringLiteral("31/02/2026"));
    EXPECT_EQ(box_->text(), QStringLiteral("31/02/2026"));
    EXPECT_TRUE(box_->refused());
    // A refused text is no date: nothing takes the old date for it.
    EXPECT_FALSE(box_->date().isValid());
    // This must be an ASSERT, because the next line reads the first recorded signal. A count of
    // one also shows that setDate and entering the box emitted nothing.
    ASSERT_EQ(refused.count(), 1);
    EXPECT_EQ(refused.at(0).at(0).toString(), QStringLiteral("31/02/2026"));

    typeAndLeave(QStringLiteral("28/02/2026"));
    EXPECT_FALSE(box_->refused());
    EXPECT_EQ(box_->date(), QDate(2026, 2, 28));

    // Blanking the box is allowed: the empty date.
    box_->setFocus(Qt::TabFocusReason);
    // Entering the box has selected its content, so a single Delete empties it. The refusal count
    // stays at one afterwards, since blank is a valid entry.
    QTest::keyClick(box_, Qt::Key_Delete);
    next_->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(box_->text(), QString());
    EXPECT_FALSE(box_->date().isValid());
    EXPECT_EQ(refused.count(), 1);
}

TEST_F(DateBoxTest, ARefusalIsShownInTheMessageLineUntilADateIsTaken)
{
    auto* line = add(new QLabel(QStringLiteral("Enter Details")));
    auto* second = add(new DateField);
    showDateRefusals(dialog_, line);
    show();
    typeAndLeave(QStringLiteral("31/02/2026"));
    EXPECT_EQ(line->text(), QStringLiteral("31/02/2026 is not a date"));
    // Leaving the box again with the text still wrong keeps saying so.
    box_->setFocus(Qt::TabFocusReason);
    // This time the focus goes to another date box, which is empty. Entering that one must not
    // clear the message about the first.
    second->box()->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(line->text(), QStringLiteral("31/02/2026 is not a date"));
    typeAndLeave(QStringLiteral("01/03/2026"));
    EXPECT_EQ(line->text(), QStringLiteral("Enter Details"));
}

TEST_F(DateBoxTest, TabGoesFromTheBoxPastItsCalendarButton)
{
    show();
    box_->setFocus(Qt::TabFocusReason);
    QTest::keyClick(box_, Qt::Key_Tab);
    EXPECT_TRUE(next_->hasFocus());
    // Click focus leaves the button out of the Tab chain, which is why one Tab reaches next_.
    EXPECT_EQ(field_->button()->focusPolicy(), Qt::ClickFocus);
}

TEST_F(DateBoxTest, LeavingForAnotherControlIsSignalledButAWindowInFrontIsNot)
{
    show();
    next_->setFocus();
    box_->setFocus();
    // The spy starts only after the focus has settled in the box, so the moves above are not
    // counted.
    QSignalSpy left(box_, &DateBox::left);
    QTest::keyClicks(box_, QStringLiteral("31/1"));

    QDialog front;
    front.show();
    QApplication::setActiveWindow(&front);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&front));
    front.hide();
    QApplication::setActiveWindow(dialog_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog_));
    EXPECT_EQ(left.count(), 0);
    EXPECT_EQ(box_->text(), QStringLiteral("31/1")) << "half-typed text stays while a window is in front";

    // These keys complete "31/1" to "31/12/2026". That works only if coming back neither selects
    // the text nor moves the cursor, as typing would then replace or break up the first half.
    QTest::keyClicks(box_, QStringLiteral("2/2026"));
    QTest::keyClick(box_, Qt::Key_Tab);
    EXPECT_EQ(left.count(), 1);
    EXPECT_EQ(box_->date(), QDate(2026, 12, 31));
}

TEST_F(DateBoxTest, OnlyDigitsAndSlashesCanBeTypedUpToTenCharacters)
{
    show();
    box_->setFocus();
    // The letter, the minus and the space are dropped, leaving eleven characters, and the final 7
    // is one too many. The result is not a real date: typing is filtered by character and length,
    // not by meaning.
    QTest::keyClicks(box_, QStringLiteral("1a2/-3 4/20267"));
    EXPECT_EQ(box_->text(), QStringLiteral("12/34/2026"));
}

TEST_F(DateBoxTest, DateTypedButNotYetLeftIsTheBoxsDate)
{
    show();
    box_->setFocus();
    QTest::keyClicks(box_, QStringLiteral("01/02/03"));
    EXPECT_EQ(box_->date(), QDate(2003, 2, 1));
    // Return rewrites the text in full while the box keeps the focus, so 03 becomes 2003 without
    // leaving.
    QTest::keyClick(box_, Qt::Key_Return);
    EXPECT_EQ(box_->text(), QStringLiteral("01/02/2003"));
}

TEST_F(DateBoxTest, EnteringSelectsTheDateSoTypingReplacesIt)
{
    show();
    box_->setDate(QDate(2026, 1, 15));
    next_->setFocus();
    QTest::keyClick(next_, Qt::Key_Backtab);
    ASSERT_TRUE(box_->hasFocus());
    EXPECT_EQ(box_->selectedText(), QStringLiteral("15/01/2026"));
}

TEST_F(DateBoxTest, F8TypesTheDayTheProgramStartedEvenAfterMidnight)
{
    // The two dates differ by one day, so the result shows which of them F8 used.
    pv().startDate = QDate(2026, 12, 21);
    pv().date = QDate(2026, 12, 22);
    show();
    box_->setDate(QDate(2020, 5, 5));
    box_->setFocus();
    // This drops the selection and puts the cursor at the end, so F8 must replace the whole text
    // by itself.
    box_->end(false);
    QTest::keyClick(box_, Qt::Key_F8);
    EXPECT_EQ(box_->text(), QStringLiteral("21/12/2026"));
    next_->setFocus();
    EXPECT_EQ(box_->date(), QDate(2026, 12, 21));

    pv().americanDates = true;
    box_->setFocus();
    QTest::keyClick(box_, Qt::Key_F8);
    EXPECT_EQ(box_->text(), QStringLiteral("12/21/2026"));
}

TEST_F(DateBoxTest, WithoutACalendarTheButtonIsDisabledAndF7DoesNothing)
{
    show();
    box_->setDate(QDate(2026, 1, 15));
    box_->setFocus();
    EXPECT_FALSE(field_->button()->isEnabled());
    QTest::keyClick(box_, Qt::Key_F7);
    EXPECT_TRUE(box_->hasFocus());
    EXPECT_EQ(box_->date(), QDate(2026, 1, 15));
}

TEST_F(DateBoxTest, F7AndTheButtonOpenTheCalendarWithTheDateAndTakeItsAnswer)
{
    std::vector<QDate> asked;
    bool boxHadFocus = true;
    int leftBeforeAsking = -1;
    QSignalSpy left(box_, &DateBox::left);
    // There are three kinds of answer: a date, an engaged optional holding a null QDate for the
    // empty date, and an empty optional for no answer.
    std::optional<QDate> answer = QDate(2026, 3, 1);
    setCalendarPicker([&](const QDate& current, QWidget* parent) {
        asked.push_back(current);
        // Focus and signal count are recorded inside the picker, because the box has the focus
        // again by the time keyClick returns.
        boxHadFocus = box_->hasFocus();
        leftBeforeAsking = static_cast<int>(left.count());
        EXPECT_EQ(parent, dialog_);
        return answer;
    });
    show();
    EXPECT_TRUE(field_->button()->isEnabled());
    box_->setFocus();
    QTest::keyClicks(box_, QStringLiteral("15/01/26"));
    QTest::keyClick(box_, Qt::Key_F7);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], QDate(2026, 1, 15));
    EXPECT_FALSE(boxHadFocus) << "F7 presses the button, so the box is left first";
    EXPECT_EQ(leftBeforeAsking, 1);
    EXPECT_EQ(box_->text(), QStringLiteral("01/03/2026"));
    EXPECT_TRUE(box_->hasFocus());

    // Quitting the calendar on an empty date hands back the empty date.
    answer = QDate();
    QTest::mouseClick(field_->button(), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1], QDate(2026, 3, 1));
    EXPECT_EQ(box_->text(), QString());
    EXPECT_TRUE(box_->hasFocus());

    // No answer leaves the field as it was.
    box_->setDate(QDate(2025, 7, 7));
    answer.reset();
    QTest::keyClick(box_, Qt::Key_F7);
    EXPECT_EQ(box_->date(), QDate(2025, 7, 7));

    // F7 with Shift, Ctrl or Alt is not the calendar key; a read-only box is not changed.
    QTest::keyClick(box_, Qt::Key_F7, Qt::ShiftModifier);
    // Three calls so far: F7, the mouse click, and the F7 that got no answer. The shifted key must
    // not add a fourth.
    EXPECT_EQ(asked.size(), 3u);
    box_->setReadOnly(true);
    answer = QDate(2000, 1, 1);
    QTest::keyClick(box_, Qt::Key_F7);
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(box_->date(), QDate(2025, 7, 7));
}

TEST_F(DateBoxTest, CalendarInstalledLaterEnablesTheButton)
{
    show();
    ASSERT_FALSE(field_->button()->isEnabled());
    setCalendarPicker([](const QDate& current, QWidget*) { return std::optional<QDate>(current); });
    EXPECT_TRUE(field_->button()->isEnabled());
    // An empty function removes the picker, and the button must follow at once although the dialog
    // is already shown.
    setCalendarPicker({});
    EXPECT_FALSE(field_->button()->isEnabled());
}

TEST_F(DateBoxTest, BoxOnItsOwnOpensTheCalendarWithF7)
{
    // There is no DateField around this box and so no button to press, yet F7 must still ask the
    // picker and take its answer.
    auto* lone = add(new DateBox);
    setCalendarPicker([](const QDate&, QWidget*) { return std::optional<QDate>(QDate(2024, 2, 29)); });
    show();
    lone->setFocus();
    QTest::keyClick(lone, Qt::Key_F7);
    EXPECT_EQ(lone->date(), QDate(2024, 2, 29));
    EXPECT_TRUE(lone->hasFocus());
}

}  // namespace
}  // namespace velmora::test
