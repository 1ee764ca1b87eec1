/*
 * Checks how days off are decided and how holidays are stored in the VELHOL table. The weekday
 * tests pass a list of day names, or set the one in pv(), and need no table. The toggle tests
 * share a fixture that holds VELHOL open: they mark and unmark dates through TOGGLE, then look at
 * the result both through the query functions and through the raw rows from holidayRows(). The
 * last test covers a data location for which no holiday table is opened.
 */
#include <QDate>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "days_off.h"
#include "program_variables.h"
#include "table_file.h"

namespace velmora::test {
namespace {

using ::testing::ElementsAre;
using ::testing::UnorderedElementsAre;

// 06/01/2025 is a Monday; the week runs to Sunday 12/01/2025.
QVector<bool> weekOff(const QString& inhibitdays)
{
    // Index 0 is Monday and index 6 is Sunday, the order in which the expected lists below are
    // written.
    QVector<bool> off;
    for (int d = 0; d < 7; ++d)
        off.append(isNonWorkingWeekday(QDate(2025, 1, 6).addDays(d), inhibitdays));
    return off;
}

struct WeekCase {
    const char* inhibitdays;
    QVector<bool> mondayToSunday;
};

class NonWorkingWeekdayTest : public ::testing::TestWithParam<WeekCase> {};

TEST_P(NonWorkingWeekdayTest, MatchesTheCapitalDayNamesInTheList)
{
    EXPECT_EQ(weekOff(QString::fromLatin1(GetParam().inhibitdays)), GetParam().mondayToSunday)
        << GetParam().inhibitdays;
}

// Matching is case-sensitive, so "sat,sun," marks nothing. The order of names in the list does not
// matter: "SUN,MON," sets the first and last entries of the week.
INSTANTIATE_TEST_SUITE_P(Lists, NonWorkingWeekdayTest,
                         ::testing::Values(WeekCase{"SAT,SUN,", {false, false, false, false, false, true, true}},
                                           WeekCase{"NONE", {false, false, false, false, false, false, false}},
                                           WeekCase{"SUN,MON,", {true, false, false, false, false, false, true}},
                                           WeekCase{"SUN,", {false, false, false, false, false, false, true}},
                                           WeekCase{"sat,sun,", {false, false, false, false, false, false, false}},
                                           WeekCase{"", {false, false, false, false, false, false, false}},
                                           WeekCase{"MON,TUE,WED,THU,FRI,SAT,SUN,",
                                                    {true, true, true, true, true, true, true}}));

TEST(NonWorkingWeekday, UsesTheListInForceAndNeverTheEmptyDate)
{
    // The overload without a list reads this variable, so it must be set before the calls.
    pv().inhibitdays = QStringLiteral("SAT,SUN,");
    EXPECT_TRUE(isNonWorkingWeekday(QDate(2025, 3, 1)));
    EXPECT_FALSE(isNonWorkingWeekday(QDate(2025, 3, 3)));
    EXPECT_FALSE(isNonWorkingWeekday(QDate()));
    EXPECT_TRUE(isNonWorkingWeekday(QDate(2100, 1, 2)));  // a Saturday past 2099
    pv().inhibitdays.clear();
}

// Opens VELHOL once the base fixture has set up the register, and lets go of the table before the
// base fixture tears down. Tests that add rows directly release the table first and reopen it
// afterwards.
class ToggleTest : public HolidayTest {
protected:
    void SetUp() override
    {
        HolidayTest::SetUp();
        holidays = openInRegister(QStringLiteral("VELHOL"));
    }
    void TearDown() override
    {
        holidays.reset();
        HolidayTest::TearDown();
    }
    std::unique_ptr<Table> holidays;
};

TEST_F(ToggleTest, MarksAndUnmarksLeavingAFreeSlotThatTheNextMarkReuses)
{
    // TOGGLE returns the new state: true when the date is now marked, false when it is now
    // unmarked.
    EXPECT_TRUE(TOGGLE(*holidays, day("25/12/2025")));
    EXPECT_TRUE(isHoliday(*holidays, day("25/12/2025")));
    EXPECT_FALSE(TOGGLE(*holidays, day("25/12/2025")));
    EXPECT_FALSE(isHoliday(*holidays, day("25/12/2025")));
    // Unmarking blanks the date and keeps the row, so one row with an empty date remains.
    EXPECT_THAT(holidayRows(), ElementsAre(QDate()));

    TOGGLE(*holidays, day("26/12/2025"));
    EXPECT_THAT(holidayRows(), ElementsAre(day("26/12/2025")));
    // The only free slot is taken by now, so this mark adds a second row.
    TOGGLE(*holidays, day("01/01/2026"));
    EXPECT_THAT(holidayRows(), ElementsAre(day("26/12/2025"), day("01/01/2026")));
}

TEST_F(ToggleTest, FillsOneFreeSlotOfSeveral)
{
    holidays.reset();
    addHolidayRows({QDate(), day("01/05/2025"), QDate()});
    holidays = openInRegister(QStringLiteral("VELHOL"));
    TOGGLE(*holidays, day("26/05/2025"));
    // Still three rows: one blank was filled and none appended. Which of the two blanks is used is
    // left open, hence the unordered match.
    EXPECT_THAT(holidayRows(), UnorderedElementsAre(day("26/05/2025"), day("01/05/2025"), QDate()));
}

TEST_F(ToggleTest, MarksANonWorkingWeekdayAsAHolidayToo)
{
    pv().inhibitdays = QStringLiteral("SAT,SUN,");
    TOGGLE(*holidays, day("01/03/2025"));  // a Saturday
    // The weekday already makes this a day off, yet the toggle must still write a row of its own.
    EXPECT_THAT(holidayRows(), ElementsAre(day("01/03/2025")));
    EXPECT_TRUE(isDayOff(*holidays, day("01/03/2025")));
}

TEST_F(ToggleTest, TheEmptyDateChangesNothing)
{
    // Marking and unmarking leaves a blank row, which a lookup of the empty date could mistake for
    // a match. The checks below show that it is neither filled, nor counted as a holiday.
    TOGGLE(*holidays, day("25/12/2025"));
    TOGGLE(*holidays, day("25/12/2025"));
    EXPECT_FALSE(TOGGLE(*holidays, QDate()));
    EXPECT_THAT(holidayRows(), ElementsAre(QDate()));
    EXPECT_FALSE(isHoliday(*holidays, QDate()));
    EXPECT_FALSE(isDayOff(*holidays, QDate()));
}

TEST_F(ToggleTest, HandlesDatesPast2099)
{
    TOGGLE(*holidays, day("01/01/2100"));
    EXPECT_TRUE(isHoliday(*holidays, day("01/01/2100")));
    EXPECT_THAT(holidaysInMonth(*holidays, day("15/01/2100")), UnorderedElementsAre(1));
    TOGGLE(*holidays, day("01/01/2100"));
    EXPECT_FALSE(isHoliday(*holidays, day("01/01/2100")));
}

TEST_F(ToggleTest, LeavesTheCallersOrderAndRecordAsTheyWere)
{
    holidays.reset();
    addHolidayRows({day("10/04/2025"), day("01/01/2025"), day("20/12/2025")});
    holidays = openInRegister(QStringLiteral("VELHOL"));
    holidays->setOrder(QString());
    // Record 2 holds 01/01/2025, which neither toggle touches. The first unmarks an existing date
    // and the second marks a new one, so both paths have to restore the position.
    holidays->goRecord(2);
    TOGGLE(*holidays, day("10/04/2025"));
    TOGGLE(*holidays, day("18/04/2025"));
    EXPECT_EQ(holidays->order(), QString());
    EXPECT_EQ(holidays->recno(), 2);

    holidays->setOrder(QStringLiteral("VELHOL"));
    holidays->goBottom();
    holidays->skip();
    // Being past the last row is a position to restore too; the check after the toggle would prove
    // nothing if the table were not there to begin with.
    ASSERT_TRUE(holidays->eof());
    TOGGLE(*holidays, day("19/04/2025"));
    EXPECT_TRUE(holidays->eof());
    EXPECT_EQ(holidays->order(), QStringLiteral("VELHOL"));
}

TEST_F(ToggleTest, ListsTheHolidaysOfAMonthOnly)
{
    // 31/03 and 01/05 are the direct neighbours of April and must be left out; the result holds
    // day numbers, not dates.
    for (const char* date : {"31/03/2025", "01/04/2025", "18/04/2025", "21/04/2025", "01/05/2025"})
        TOGGLE(*holidays, day(date));
    EXPECT_THAT(holidaysInMonth(*holidays, day("10/04/2025")), UnorderedElementsAre(1, 18, 21));
    EXPECT_TRUE(holidaysInMonth(*holidays, day("10/06/2025")).isEmpty());
    EXPECT_TRUE(holidaysInMonth(*holidays, QDate()).isEmpty());
}

TEST_F(ToggleTest, WorksOnTheOpenRegistersTableWhenGivenOnlyADate)
{
    // With the fixture's table released, the overload that takes only a date has to reach VELHOL
    // by itself.
    holidays.reset();
    EXPECT_TRUE(TOGGLE(day("05/05/2025")));
    EXPECT_THAT(holidayRows(), ElementsAre(day("05/05/2025")));
}

TEST(HolidaysWithoutRegister, AreNotOpened)
{
    pv().datalocation = QStringLiteral("MULTIPLE");
    EXPECT_EQ(openHolidays(), nullptr);
    // False here means that nothing was marked, as there is no table to write to.
    EXPECT_FALSE(TOGGLE(QDate(2025, 5, 5)));
}

}  // namespace
}  // namespace velmora::test
