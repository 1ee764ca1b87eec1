/*
 * Checks the calendar's date arithmetic with tables of dates written as day/month/year text. Each
 * value-parameterized suite turns its rows into dates through day() and compares one function's
 * result with the expected column. Two plain tests at the end cover what the tables cannot: the
 * calls without an argument, which start from a scripted today, and independence from the
 * americanDates setting held in the shared program variables.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "date_functions.h"
#include "program_variables.h"
#include "scripted_ui.h"

namespace velmora::test {
namespace {

struct DateCase {
    const char* date;
    const char* expected;
};

class FirstDayTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(FirstDayTest, GivesTheFirstOfTheMonthAndPrevMonthAgrees)
{
    EXPECT_EQ(FIRST_DAY(day(GetParam().date)), day(GetParam().expected));
    // PREV_MONTH must agree with FIRST_DAY: it goes back to the first of the date's own month, not
    // into the month before, so 15/12/2024 gives 01/12/2024.
    EXPECT_EQ(PREV_MONTH(day(GetParam().date)), day(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(Dates, FirstDayTest,
                         ::testing::Values(DateCase{"15/12/2024", "01/12/2024"}, DateCase{"01/03/2025", "01/03/2025"},
                                           DateCase{"29/02/2024", "01/02/2024"}, DateCase{"31/12/2099", "01/12/2099"},
                                           DateCase{"17/06/2150", "01/06/2150"}, DateCase{"", ""}));

class NextMonthTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(NextMonthTest, GivesTheFirstOfTheFollowingMonth)
{
    EXPECT_EQ(NEXT_MONTH(day(GetParam().date)), day(GetParam().expected));
}

// 31/01/2024 must land on 01/02/2024 without skipping the shorter February, and 15/12/2024 must
// carry into the next year.
INSTANTIATE_TEST_SUITE_P(Dates, NextMonthTest,
                         ::testing::Values(DateCase{"31/01/2024", "01/02/2024"}, DateCase{"15/12/2024", "01/01/2025"},
                                           DateCase{"01/02/2023", "01/03/2023"}, DateCase{"31/12/2099", "01/01/2100"},
                                           DateCase{"", ""}));

class PrevMondayTest : public ::testing::TestWithParam<DateCase> {};

TEST_P(PrevMondayTest, GivesTheMondayOnOrBefore)
{
    EXPECT_EQ(PREV_MONDAY(day(GetParam().date)), day(GetParam().expected));
}

// The result stays put on a Monday and otherwise goes back up to six days: Sunday 14/01/2024 gives
// 08/01/2024.
INSTANTIATE_TEST_SUITE_P(Dates, PrevMondayTest,
                         ::testing::Values(DateCase{"10/01/2024", "08/01/2024"},  // Wednesday
                                           DateCase{"08/01/2024", "08/01/2024"},  // Monday
                                           DateCase{"14/01/2024", "08/01/2024"},  // Sunday
                                           DateCase{"13/01/2024", "08/01/2024"},  // Saturday
                                           DateCase{"02/01/2100", "28/12/2099"},  // Saturday, across the year
                                           DateCase{"", ""}));

struct BetweenCase {
    const char* date;
    const char* from;
    const char* to;
    bool expected;
};

class BetweenDatesTest : public ::testing::TestWithParam<BetweenCase> {};

TEST_P(BetweenDatesTest, HasInclusiveEndsAndOpenEmptyEnds)
{
    const BetweenCase& c = GetParam();
    EXPECT_EQ(BETWEENDATES(day(c.date), day(c.from), day(c.to)), c.expected)
        << c.date << " between " << c.from << " and " << c.to;
}

// Both ends count as inside. A range whose start is after its end is not swapped: 01/01/2024 lies
// outside 02/01/2024 to 01/01/2024 although it equals the upper end.
INSTANTIATE_TEST_SUITE_P(Cases, BetweenDatesTest,
                         ::testing::Values(BetweenCase{"05/01/2024", "", "05/01/2024", true},
                                           BetweenCase{"", "01/01/2024", "02/01/2024", true},
                                           BetweenCase{"", "", "", true},
                                           BetweenCase{"06/01/2024", "", "05/01/2024", false},
                                           BetweenCase{"05/01/2024", "05/01/2024", "", true},
                                           BetweenCase{"04/01/2024", "05/01/2024", "", false},
                                           BetweenCase{"03/01/2024", "01/01/2024", "05/01/2024", true},
                                           BetweenCase{"01/01/2024", "02/01/2024", "01/01/2024", false},
                                           BetweenCase{"01/06/2100", "01/01/2100", "31/12/2100", true}));

TEST(DateFunctionsWithoutDate, StartFromToday)
{
    ScriptedUi scripted;
    // Today must be set before the calls below, because the overloads without an argument take
    // their starting date from it.
    scripted.todayValue = day("15/12/2024");
    EXPECT_EQ(PREV_MONTH(), day("01/12/2024"));
    EXPECT_EQ(NEXT_MONTH(), day("01/01/2025"));
}

TEST(DateFunctionsDisplayOrder, DoNotDependOnIt)
{
    for (const bool monthFirst : {false, true}) {
        // The dates below are built from numbers rather than text, so only the functions
        // themselves could react to this setting.
        pv().americanDates = monthFirst;
        EXPECT_EQ(FIRST_DAY(QDate(2024, 5, 20)), QDate(2024, 5, 1));
        EXPECT_EQ(NEXT_MONTH(QDate(2024, 5, 20)), QDate(2024, 6, 1));
        EXPECT_EQ(PREV_MONDAY(QDate(2024, 5, 12)), QDate(2024, 5, 6));
    }
    // pv() outlives this test, so the setting is put back for the tests that follow.
    pv().americanDates = false;
}

}  // namespace
}  // namespace velmora::test
