/*
 * Runs tables of cases through the calendar's date arithmetic and colour choice, without opening a
 * screen. Each row reaches one TEST_P body, which turns its text dates into QDate with day() and
 * compares a single result. Month and year steps share one case type, in which empty text stands
 * for the empty date.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "calendar_fixture.h"
#include "calendar_month.h"

namespace velmora::test {
namespace {

struct ButtonCase {
    const char* month;  // any day of it
    int day;
    int button;
};

class DayButtonNumberTest : public ::testing::TestWithParam<ButtonCase> {};

TEST_P(DayButtonNumberTest, FollowsTheWeekdayAndWrapsASixthWeekIntoTheFirstRow)
{
    // The button is the day plus the number of columns before the 1st, with Sunday as column 0,
    // less 35 once it passes 35. March 2025 starts on a Saturday, six columns in: day 1 is on 7,
    // day 29 on 35, and day 30 would be 36 and so goes to 1.
    EXPECT_EQ(dayButtonNumber(day(GetParam().month), GetParam().day), GetParam().button)
        << "day " << GetParam().day << " of " << GetParam().month;
}

INSTANTIATE_TEST_SUITE_P(Months, DayButtonNumberTest,
                         ::testing::Values(ButtonCase{"15/03/2025", 1, 7},  // starts on a Saturday
                                           ButtonCase{"15/03/2025", 29, 35}, ButtonCase{"15/03/2025", 30, 1},
                                           ButtonCase{"15/03/2025", 31, 2},
                                           ButtonCase{"15/08/2025", 1, 6},  // starts on a Friday
                                           ButtonCase{"15/08/2025", 30, 35}, ButtonCase{"15/08/2025", 31, 1},
                                           ButtonCase{"15/02/2026", 1, 1},  // starts on a Sunday
                                           ButtonCase{"15/02/2026", 28, 28}));

// A negative count steps back. An empty date stays empty whichever way it is stepped.
struct StepCase {
    const char* from;
    int steps;
    const char* to;
};

class MonthStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(MonthStepTest, KeepsTheDayOrTakesTheLastDayOfAShorterMonth)
{
    // Each step starts from the date it is given and remembers no earlier day: 31/01/2024 becomes
    // 29/02/2024, and a step from there gives 29/03/2024, not the 31st.
    EXPECT_EQ(sameDayMonthsOn(day(GetParam().from), GetParam().steps), day(GetParam().to));
}

INSTANTIATE_TEST_SUITE_P(
    Steps, MonthStepTest,
    ::testing::Values(StepCase{"31/01/2024", 1, "29/02/2024"}, StepCase{"29/02/2024", 1, "29/03/2024"},
                      StepCase{"15/12/2024", 1, "15/01/2025"}, StepCase{"15/01/2025", -1, "15/12/2024"},
                      StepCase{"31/03/2025", -1, "28/02/2025"}, StepCase{"31/05/2025", 1, "30/06/2025"},
                      StepCase{"31/12/2099", 1, "31/01/2100"}, StepCase{"", 1, ""}));

class YearStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(YearStepTest, KeepsDayAndMonthAnd29FebruaryBecomes28)
{
    EXPECT_EQ(sameDayYearsOn(day(GetParam().from), GetParam().steps), day(GetParam().to));
}

// A day once cut to the 28th is not restored: 29/02/2024 goes back to 28/02/2023, and a year on
// from that is 28/02/2024.
INSTANTIATE_TEST_SUITE_P(Steps, YearStepTest,
                         ::testing::Values(StepCase{"29/02/2024", -1, "28/02/2023"},
                                           StepCase{"29/02/2024", 1, "28/02/2025"},
                                           StepCase{"28/02/2023", 1, "28/02/2024"},
                                           StepCase{"15/06/2099", 1, "15/06/2100"}, StepCase{"", -1, ""}));

struct ColourCase {
    bool nonWorking;
    bool today;
    bool holiday;
    QColor colour;
};

class DayColourTest : public ::testing::TestWithParam<ColourCase> {};

// A holiday wins over everything, then a non-working day, then today. Today on a non-working day
// is therefore blue, not green.
TEST_P(DayColourTest, BlueThenGreenThenBlackWithRedOverAll)
{
    const ColourCase& c = GetParam();
    EXPECT_EQ(dayNumberColour(c.nonWorking, c.today, c.holiday), c.colour)
        << "non-working " << c.nonWorking << ", today " << c.today << ", holiday " << c.holiday;
}

INSTANTIATE_TEST_SUITE_P(Days, DayColourTest,
                         ::testing::Values(ColourCase{false, false, false, QColor(0, 0, 0)},
                                           ColourCase{false, true, false, QColor(0, 128, 0)},
                                           ColourCase{true, false, false, QColor(0, 0, 255)},
                                           ColourCase{true, true, false, QColor(0, 0, 255)},
                                           ColourCase{false, false, true, QColor(255, 0, 0)},
                                           ColourCase{false, true, true, QColor(255, 0, 0)},
                                           ColourCase{true, true, true, QColor(255, 0, 0)}));

}  // namespace
}  // namespace velmora::test
