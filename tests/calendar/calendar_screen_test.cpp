/*
 * Drives the CALENDAR dialog with simulated mouse and key events over a temporary register. The
 * fixture fixes today's date and the non-working weekdays, and tests move the scripted monotonic
 * clock forward to decide whether two clicks count as a double click. open() builds and activates
 * the dialog, and the helpers find a button by the day it shows. Outcomes are read from the
 * selected date, from the date handed back on closing and from the rows of VELHOL. One test
 * reaches the dialog through a date field instead.
 */
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QtTest/QTest>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>

#include "calendar_fixture.h"
#include "calendar_screen.h"
#include "days_off.h"
#include "install_calendar.h"
#include "program_variables.h"
#include "scripted_ui.h"
#include "widgets_access_keys.h"
#include "widgets_buttons.h"
#include "widgets_date_box.h"

// GoogleTest finds PrintTo through the argument's namespace, and QColor is in the global one, so
// this has to stay outside velmora. A colour then prints in the form #ff0000.
inline void PrintTo(const QColor& colour, std::ostream* os) { *os << colour.name().toStdString(); }

namespace velmora::test {
namespace {

using ::testing::ElementsAre;

const QColor black(0, 0, 0);
const QColor blue(0, 0, 255);
// Half-strength green, which is not the same colour as Qt::green (0, 255, 0).
const QColor green(0, 128, 0);
const QColor red(255, 0, 0);

class CalendarScreenTest : public HolidayTest {
protected:
    void SetUp() override
    {
        HolidayTest::SetUp();
        pv().inhibitdays = QStringLiteral("SAT,SUN,");
        scripted.todayValue = day("12/03/2025");  // a Wednesday
        scripted.monotonicValue += 60'000;  // well after the last click the reset recorded
    }
    void TearDown() override
    {
        // Members are destroyed only after TearDown(), so the dialog is dropped by hand while the
        // base fixture's register is still in place.
        calendar.reset();
        // The picker outlasts a single test, so it is emptied here to keep the installCalendar()
        // test from affecting later ones.
        setCalendarPicker({});
        HolidayTest::TearDown();
    }

    // Takes a date, an empty date or nothing at all, which the dialog treats as three different
    // calls. The new dialog is built before the assignment destroys an old one, so tests that open
    // a second calendar reset the first beforehand. Without the activation, focusWidget() would
    // not report the focused day button.
    CALENDAR& open(std::optional<QDate> passed)
    {
        calendar = std::make_unique<CALENDAR>(passed);
        calendar->show();
        QApplication::setActiveWindow(calendar.get());
        return *calendar;
    }

    // What each of the 35 buttons shows: its day, 0 when hidden.
    QVector<int> shownDays() const
    {
        QVector<int> days;
        for (int n = 1; n <= 35; ++n) {
            DayButton* button = calendar->dayButton(n);
            // Single-digit days carry a leading space, hence trimmed(). The dialog must already be
            // shown, since isVisible() is false for the children of a hidden window.
            days.append(button->isVisible() ? button->text().trimmed().toInt() : 0);
        }
        return days;
    }

    // A click well apart from the one before: never a double click.
    void click(int dayOfMonth)
    {
        scripted.monotonicValue += 10'000;
        QTest::mouseClick(calendar->buttonForDay(dayOfMonth), Qt::LeftButton);
    }
    // The second press comes 400 ms after the first, inside the double-click limit. It is skipped
    // if the first has already closed the calendar.
    void doubleClick(int dayOfMonth)
    {
        click(dayOfMonth);
        scripted.monotonicValue += 400;
        if (calendar->isVisible())
            QTest::mouseClick(calendar->buttonForDay(dayOfMonth), Qt::LeftButton);
    }
    void rightClick(int dayOfMonth) { QTest::mouseClick(calendar->buttonForDay(dayOfMonth), Qt::RightButton); }

    QColor colourOf(int dayOfMonth) const { return calendar->buttonForDay(dayOfMonth)->numberColour(); }

    ScriptedUi scripted;
    // Declared after scripted, so it is destroyed first and the scripted clock outlives the
    // dialog.
    std::unique_ptr<CALENDAR> calendar;
};

// Buttons from..to showing days first.. in turn; the rest hidden.
QVector<int> run(QVector<int> days, int fromButton, int firstDay, int lastDay)
{
    // Buttons count from 1 and the vector from 0, hence the -1: button 7 with day 1 fills index 6,
    // and day 29 then fills index 34. Nothing wraps here, so a month with a sixth week is built
    // from two nested calls.
    for (int d = firstDay; d <= lastDay; ++d)
        days[fromButton - 1 + d - firstDay] = d;
    return days;
}

struct MonthCase {
    const char* date;
    QVector<int> buttons;
    const char* monthName;
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second testing::Test
// base beside the one from the fixture.
class CalendarMonthTest : public CalendarScreenTest, public ::testing::WithParamInterface<MonthCase> {};

TEST_P(CalendarMonthTest, PutsEachDayOnItsButtonAndHidesTheRest)
{
    CALENDAR& screen = open(day(GetParam().date));
    EXPECT_EQ(shownDays(), GetParam().buttons);
    EXPECT_EQ(screen.dayBox()->text(), QString::number(day(GetParam().date).day()));
    EXPECT_EQ(screen.monthBox()->text(), QString::fromLatin1(GetParam().monthName));
    EXPECT_EQ(screen.yearBox()->text(), QString::number(day(GetParam().date).year()));
    EXPECT_EQ(screen.buttonForDay(1)->text(), QStringLiteral(" 1"));
    // The calendar opens with the focus on the day it was given, so the keyboard starts from
    // there.
    EXPECT_EQ(QApplication::focusWidget(), screen.buttonForDay(day(GetParam().date).day()));
}

INSTANTIATE_TEST_SUITE_P(Months, CalendarMonthTest,
                         ::testing::Values(
                             // Starts on a Saturday: 30 and 31 wrap round under "Sun" and "Mon".
                             MonthCase{"12/03/2025", run(run(QVector<int>(35), 7, 1, 29), 1, 30, 31), "March"},
                             // Starts on a Friday: 31 wraps round into D1.
                             MonthCase{"31/08/2025", run(run(QVector<int>(35), 6, 1, 30), 1, 31, 31), "August"},
                             // Starts on a Sunday and fills four rows exactly; the fifth is hidden.
                             MonthCase{"01/02/2026", run(QVector<int>(35), 1, 1, 28), "February"}));

TEST_F(CalendarScreenTest, ColoursWeekendsTodayAndHolidays)
{
    // The rows are deliberately out of date order, so the colours can't depend on the order of the
    // records.
    addHolidayRows({day("17/03/2025"), day("12/03/2025"), day("15/03/2025")});
    open(day("12/03/2025"));
    EXPECT_EQ(colourOf(11), black);
    EXPECT_EQ(colourOf(8), blue);  // Saturday
    EXPECT_EQ(colourOf(9), blue);  // Sunday
    EXPECT_EQ(colourOf(17), red);  // holiday on a working day
    EXPECT_EQ(colourOf(12), red);  // holiday on today
    EXPECT_EQ(colourOf(15), red);  // holiday on a Saturday
    // The palette is checked as well, since numberColour() alone does not show that the button's
    // text colour was set.
    EXPECT_EQ(calendar->buttonForDay(11)->palette().color(QPalette::ButtonText), black);
    EXPECT_EQ(calendar->buttonForDay(17)->palette().color(QPalette::ButtonText), red);
}

TEST_F(CalendarScreenTest, ShowsTodayGreenOnAWorkingDayAndBlueOnASunday)
{
    open(QDate());
    EXPECT_EQ(colourOf(12), green);
    EXPECT_EQ(calendar->todayBox()->text(), QStringLiteral("12/03/2025"));
    calendar.reset();
    scripted.todayValue = day("16/03/2025");  // a Sunday
    open(QDate());
    // A non-working day hides the green of today, so on a Sunday today looks like any other
    // weekend day.
    EXPECT_EQ(colourOf(16), blue);
}

TEST_F(CalendarScreenTest, BarsOkOnADayOffOnly)
{
    addHolidayRows({day("17/03/2025")});
    open(day("14/03/2025"));  // Friday
    EXPECT_TRUE(calendar->okButton()->isEnabled());
    // Going to a day off and back to a working day shows that Ok is judged again at each selection
    // and not just switched off once.
    click(15);  // Saturday
    EXPECT_FALSE(calendar->okButton()->isEnabled());
    click(14);
    EXPECT_TRUE(calendar->okButton()->isEnabled());
    click(17);  // holiday
    EXPECT_FALSE(calendar->okButton()->isEnabled());
}

TEST_F(CalendarScreenTest, RightClickMarksAndUnmarksAtOnceAndQuittingKeepsTheMark)
{
    open(day("10/03/2025"));
    rightClick(18);
    EXPECT_EQ(colourOf(18), red);
    EXPECT_EQ(calendar->selectedDate(), day("18/03/2025"));
    EXPECT_FALSE(calendar->okButton()->isEnabled());
    // The row is in the table straight after the click, with no Ok or save step between.
    EXPECT_THAT(holidayRows(), ElementsAre(day("18/03/2025")));
    rightClick(18);
    EXPECT_EQ(colourOf(18), black);
    // Unmarking empties the date but leaves the row, so code that reads this table has to expect
    // empty dates.
    EXPECT_THAT(holidayRows(), ElementsAre(QDate()));
    rightClick(19);
    calendar->quitButton()->click();
    EXPECT_EQ(calendar->result(), QDialog::Rejected);
    EXPECT_EQ(calendar->chosenDate(), day("10/03/2025"));
    // There is still one row: marking the 19th filled the row emptied above instead of adding
    // another. Quitting gives back the date passed in, but does not undo the mark.
    EXPECT_THAT(holidayRows(), ElementsAre(day("19/03/2025")));
}

// An empty date and no date both open on today but differ on quitting: the empty date comes back
// empty, while with nothing passed today comes back. A real date is shown and returned unchanged.
struct CallCase {
    std::optional<QDate> passed;
    QDate shown;
    QDate onQuit;
};

class CalendarCallTest : public CalendarScreenTest, public ::testing::WithParamInterface<CallCase> {};

TEST_P(CalendarCallTest, ShowsAndGivesBackOnQuitAsCalled)
{
    open(GetParam().passed);
    EXPECT_EQ(calendar->selectedDate(), GetParam().shown);
    QTest::keyClick(calendar.get(), Qt::Key_Escape);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(calendar->chosenDate(), GetParam().onQuit);
}

INSTANTIATE_TEST_SUITE_P(Calls, CalendarCallTest,
                         ::testing::Values(CallCase{day("05/06/2024"), day("05/06/2024"), day("05/06/2024")},
                                           CallCase{QDate(), day("12/03/2025"), QDate()},
                                           CallCase{std::nullopt, day("12/03/2025"), day("12/03/2025")},
                                           CallCase{day("31/12/2150"), day("31/12/2150"), day("31/12/2150")}));

TEST_F(CalendarScreenTest, OkGivesTheSelectedDay)
{
    open(day("05/06/2024"));
    click(20);
    calendar->okButton()->click();
    EXPECT_EQ(calendar->result(), QDialog::Accepted);
    EXPECT_EQ(calendar->chosenDate(), day("20/06/2024"));
}

TEST_F(CalendarScreenTest, ADoubleClickGivesThatDayEvenADayOff)
{
    open(day("05/03/2025"));
    // Ok is barred on a Saturday, but a double click does not go through that bar and accepts the
    // day.
    doubleClick(22);  // Saturday
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(calendar->result(), QDialog::Accepted);
    EXPECT_EQ(calendar->chosenDate(), day("22/03/2025"));
}

TEST_F(CalendarScreenTest, ClicksHalfASecondApartAreTwoClicks)
{
    open(day("05/03/2025"));
    click(20);
    // A gap of exactly 500 ms already counts as two clicks, while the 400 ms used by doubleClick()
    // does not.
    scripted.monotonicValue += 500;
    QTest::mouseClick(calendar->buttonForDay(21), Qt::LeftButton);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), day("21/03/2025"));
}

TEST_F(CalendarScreenTest, AClickTheNextDayAtAnEarlierHourIsASingleClick)
{
    open(day("05/03/2025"));
    scripted.timeValue = QTime(15, 0);
    click(20);
    // The time of day goes back six hours while the monotonic clock goes on 18, from 15:00 to
    // 09:00. A gap worked out from the time of day would be negative and could pass for a very
    // quick second click.
    scripted.timeValue = QTime(9, 0);
    scripted.monotonicValue += 18LL * 3600 * 1000;
    QTest::mouseClick(calendar->buttonForDay(21), Qt::LeftButton);
    EXPECT_TRUE(calendar->isVisible());
    EXPECT_EQ(calendar->selectedDate(), day("21/03/2025"));
}

// The two lists run in parallel: reached[i] is the date expected after pressing buttons[i], so
// they need the same length.
struct NavigationCase {
    const char* from;
    QVector<const char*> buttons;  // captions pressed in turn
    QVector<const char*> reached;
};

class CalendarNavigationTest : public CalendarScreenTest, public ::testing::WithParamInterface<NavigationCase> {};

TEST_P(CalendarNavigationTest, MovesByMonthAndYearKeepingTheDayWhereItCan)
{
    open(day(GetParam().from));
    for (int i = 0; i < GetParam().buttons.size(); ++i) {
        // findChild() searches by object name, so this relies on each navigation button being
        // named after its caption. A renamed button would give a null pointer here.
        calendar->findChild<QPushButton*>(QString::fromLatin1(GetParam().buttons[i]))->click();
        EXPECT_EQ(calendar->selectedDate(), day(GetParam().reached[i])) << "after " << GetParam().buttons[i];
    }
    EXPECT_EQ(QApplication::focusWidget(), calendar->buttonForDay(calendar->selectedDate().day()));
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, CalendarNavigationTest,
    ::testing::Values(NavigationCase{"31/01/2024", {"Next Month", "Next Month"}, {"29/02/2024", "29/03/2024"}},
                      NavigationCase{"29/02/2024", {"Prev. Year", "Next Year"}, {"28/02/2023", "28/02/2024"}},
                      NavigationCase{"15/12/2024",
                                     {"Next Month", "Prev. Month", "Prev. Month"},
                                     {"15/01/2025", "15/12/2024", "15/11/2024"}},
                      NavigationCase{"31/03/2025", {"Prev. Month", "Today"}, {"28/02/2025", "12/03/2025"}}));

TEST_F(CalendarScreenTest, HomePageDownAndPageUpOnADayButtonPressTodayAndTheMonthButtons)
{
    open(day("20/05/2024"));
    // The button is looked up again before each key, because the 20th sits on a different button
    // from month to month.
    QTest::keyClick(calendar->buttonForDay(20), Qt::Key_PageDown);
    EXPECT_EQ(calendar->selectedDate(), day("20/06/2024"));
    QTest::keyClick(calendar->buttonForDay(20), Qt::Key_PageUp);
    QTest::keyClick(calendar->buttonForDay(20), Qt::Key_PageUp);
    EXPECT_EQ(calendar->selectedDate(), day("20/04/2024"));
    QTest::keyClick(calendar->buttonForDay(20), Qt::Key_Home);
    EXPECT_EQ(calendar->selectedDate(), day("12/03/2025"));
    EXPECT_EQ(QApplication::focusWidget(), calendar->buttonForDay(12));
    // With Ctrl held the key is not taken as Next Month, and the date stays put.
    QTest::keyClick(calendar->buttonForDay(12), Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(calendar->selectedDate(), day("12/03/2025"));
}

TEST_F(CalendarScreenTest, TabSelectsEachVisibleDayInTurnExceptOnArrivingAtD1)
{
    // August 2025 starts on a Friday, five columns in, so the 29th is on button 34 and Tab moves
    // to the 30th on 35.
    open(day("29/08/2025"));  // D34
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(calendar->selectedDate(), day("30/08/2025"));
    EXPECT_EQ(QApplication::focusWidget(), calendar->dayButton(35));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(calendar->selectedDate(), day("29/08/2025"));

    calendar.reset();
    open(day("01/08/2025"));  // D6; D2 to D5 are hidden
    // The hidden buttons are skipped and the focus lands on D1, which shows the 31st. Selecting it
    // there would jump from the start of the month to its end, so the selection stays on the 1st.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), calendar->dayButton(1));
    EXPECT_EQ(calendar->selectedDate(), day("01/08/2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), calendar->dayButton(6));
    EXPECT_EQ(calendar->selectedDate(), day("01/08/2025"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(calendar->selectedDate(), day("02/08/2025"));
}

TEST_F(CalendarScreenTest, EnterOnADayButtonClicksIt)
{
    open(day("05/03/2025"));
    calendar->buttonForDay(5)->setFocus();
    QTest::keyClick(calendar->buttonForDay(5), Qt::Key_Return);
    // Ten seconds pass so that the next Enter can't pair up with this one. Further down only 300
    // ms separate two Enters, and they close the calendar as a double click would.
    scripted.monotonicValue += 10'000;
    EXPECT_TRUE(calendar->isVisible());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(calendar->selectedDate(), day("06/03/2025"));
    scripted.monotonicValue += 10'000;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    scripted.monotonicValue += 300;
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(calendar->isVisible());
    EXPECT_EQ(calendar->chosenDate(), day("06/03/2025"));
}

TEST_F(CalendarScreenTest, WithoutARegisterIsAPlainDatePicker)
{
    // With this value there is no register to hold holidays, so a right click only selects the
    // day: it gets no red mark and Ok stays enabled.
    pv().datalocation = QStringLiteral("MULTIPLE");
    open(day("10/03/2025"));
    rightClick(18);
    EXPECT_EQ(colourOf(18), black);
    EXPECT_TRUE(calendar->okButton()->isEnabled());
    EXPECT_EQ(calendar->selectedDate(), day("18/03/2025"));
}

TEST_F(CalendarScreenTest, HasItsCaptionNoteAndHeadings)
{
    open(day("10/03/2025"));
    EXPECT_EQ(calendar->objectName(), QStringLiteral("CALENDAR"));
    EXPECT_EQ(calendar->windowTitle(), QStringLiteral("Calendar"));
    EXPECT_FALSE(calendar->windowFlags() & Qt::WindowCloseButtonHint);
    QStringList labels;
    for (const QLabel* label : calendar->findChildren<QLabel*>())
        labels.append(label->text());
    for (const char* text : {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"})
        EXPECT_TRUE(labels.contains(QString::fromLatin1(text))) << text;
    EXPECT_TRUE(labels.contains(QStringLiteral("Use right mouse button to toggle\n'days off'.")));
    EXPECT_EQ(calendar->okButton()->text(), QStringLiteral("&Ok"));
}

// Presses the given button of the calendar once it is up.
void answerCalendar(const QString& caption)
{
    // Must be called before the action that opens the calendar, because that action blocks until
    // the calendar closes. The zero timer then fires inside the dialog's own event loop. The
    // caption is captured by value, since this function has returned by then, and an empty one
    // means Quit.
    QTimer::singleShot(0, [caption] {
        auto* screen = qobject_cast<CALENDAR*>(QApplication::activeModalWidget());
        ASSERT_NE(screen, nullptr);
        if (caption.isEmpty())
            screen->quitButton()->click();
        else
            screen->findChild<QPushButton*>(caption)->click();
    });
}

TEST_F(CalendarScreenTest, OpensFromADateFieldAndFillsIt)
{
    installCalendar();
    QDialog form;
    auto* field = new DateField(&form);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(field->button()->isEnabled());

    field->box()->setDate(day("20/04/2024"));
    // Both answers are queued ahead and run in this order once the calendar is up: Next Month
    // moves 20/04/2024 to 20/05/2024, then Ok hands that back to the field.
    answerCalendar(QStringLiteral("Next Month"));
    answerCalendar(QStringLiteral("Ok"));
    field->button()->click();
    EXPECT_EQ(field->box()->date(), day("20/05/2024"));

    field->box()->setDate(QDate());
    field->box()->setFocus();
    // The calendar shows today for an empty field, but quitting hands back the empty date, so the
    // field must not pick up today's. This round also opens the calendar from the keyboard.
    answerCalendar(QString());
    QTest::keyClick(field->box(), Qt::Key_F7);
    EXPECT_EQ(field->box()->text(), QString());
}

TEST_F(CalendarScreenTest, NoAccessKeyIsSharedOnTheScreen)
{
    CALENDAR& screen = open(day("12/03/2025"));
    // Two controls with the same Alt letter would make the key ambiguous, and Qt would then move
    // between them instead of pressing one.
    EXPECT_THAT(sharedAccessKeys(&screen), ::testing::IsEmpty());
}

}  // namespace
}  // namespace velmora::test
