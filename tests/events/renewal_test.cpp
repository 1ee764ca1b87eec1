/*
 * Pins down how the next renewal date and the next service mileage are worked out, through tables
 * of inputs and expected results. Each table feeds one parameterised test that calls ADDMONTHS or
 * ADDMILEAGE and prints the inputs on a failure. No register is opened, so a case depends on its
 * own row alone. Two plain tests leave out the last argument and so hold the built-in defaults.
 */
#include <QDate>

#include <gtest/gtest.h>

#include "events_fixture.h"
#include "renewal.h"

namespace velmora::test {
namespace {

struct MonthsCase {
    const char* date;
    int months;
    int defaultMonths;
    const char* expected;
};

class AddMonthsTest : public ::testing::TestWithParam<MonthsCase> {};

TEST_P(AddMonthsTest, StepsThroughTheCalendarOrByDays)
{
    const MonthsCase& c = GetParam();
    EXPECT_EQ(ADDMONTHS(day(c.date), c.months, c.defaultMonths), day(c.expected))
        << c.date << " + " << c.months << " (default " << c.defaultMonths << ")";
}

// A step by calendar months keeps the day number and lets a day the month lacks run over:
// 31/08/2024 plus 6 is 31/02/2025, three days past the 28th, so 03/03/2025. One month is no such
// step: it adds 30 days, which takes 31/01/2024 to 01/03/2024, where running over would give
// 02/03/2024.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AddMonthsTest,
    ::testing::Values(MonthsCase{"31/01/2024", 6, 12, "31/07/2024"}, MonthsCase{"31/08/2024", 6, 12, "03/03/2025"},
                      MonthsCase{"31/12/2024", 6, 12, "01/07/2025"}, MonthsCase{"30/11/2023", 3, 12, "01/03/2024"},
                      MonthsCase{"15/01/2024", 12, 12, "15/01/2025"}, MonthsCase{"29/02/2024", 12, 12, "01/03/2025"},
                      MonthsCase{"29/02/2024", 36, 12, "01/03/2027"}, MonthsCase{"31/01/2024", 1, 12, "01/03/2024"}));

// Four months come to 1460/12 = 121.67, so 121 days, from 10/03/2024 to 09/07/2024. The 36-month
// row tells the two ways apart, since 1095 days from 15/03/2021 would end on 14/03/2024.
INSTANTIATE_TEST_SUITE_P(
    MoreCases, AddMonthsTest,
    ::testing::Values(
        // Other counts add 365/12 days a month with the fraction dropped.
        MonthsCase{"10/03/2024", 4, 12, "09/07/2024"}, MonthsCase{"10/03/2024", 2, 12, "09/05/2024"},
        MonthsCase{"15/03/2021", 36, 12, "15/03/2024"}, MonthsCase{"15/05/2024", 24, 12, "15/05/2026"},
        // A count of 0 takes the default; so does a count below 0.
        MonthsCase{"15/01/2024", 0, 6, "15/07/2024"}, MonthsCase{"15/01/2024", 0, 12, "15/01/2025"},
        MonthsCase{"15/01/2024", -3, 12, "15/01/2025"},
        // Past the end of 2099 and the empty date.
        MonthsCase{"31/08/2099", 6, 12, "03/03/2100"}, MonthsCase{"15/06/2150", 12, 12, "15/06/2151"},
        MonthsCase{"", 6, 12, ""}, MonthsCase{"", 0, 12, ""}));

TEST(AddMonthsDefault, IsTwelveMonths) { EXPECT_EQ(ADDMONTHS(QDate(2024, 1, 15), 0), QDate(2025, 1, 15)); }

struct MileageCase {
    qint64 mileage;
    qint64 distance;
    qint64 defaultDistance;
    qint64 expected;
};

class AddMileageTest : public ::testing::TestWithParam<MileageCase> {};

TEST_P(AddMileageTest, LandsOnTheGridAtLeastHalfAnIntervalAhead)
{
    const MileageCase& c = GetParam();
    EXPECT_EQ(ADDMILEAGE(c.mileage, c.distance, c.defaultDistance), c.expected)
        << c.mileage << " + " << c.distance << " (default " << c.defaultDistance << ")";
}

// The result is a multiple of the distance, and a mileage half an interval or more past one
// multiple skips the next. With 12000, 17999 is 5999 past 12000 and gives 24000, while 18000 is
// 6000 past it and gives 36000.
INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, AddMileageTest,
    ::testing::Values(MileageCase{25000, 6000, 12000, 30000}, MileageCase{27000, 6000, 12000, 36000},
                      MileageCase{0, 0, 12000, 12000}, MileageCase{5999, 12000, 12000, 12000},
                      MileageCase{6000, 12000, 12000, 24000}, MileageCase{12000, 12000, 12000, 24000},
                      MileageCase{17999, 12000, 12000, 24000}, MileageCase{18000, 12000, 12000, 36000}));

// Half of 5 counts as 2, so mileage 1 still gets 5 but mileage 2 goes on to 10. The last row needs
// more than 32 bits.
INSTANTIATE_TEST_SUITE_P(MoreCases, AddMileageTest,
                         ::testing::Values(
                             // The service buttons' defaults for an interval of 0 thousand miles.
                             MileageCase{25000, 0, 6000, 30000}, MileageCase{25000, 0, 12000, 36000},
                             // A distance below 0 takes the default too.
                             MileageCase{25000, -5000, 6000, 30000},
                             // An odd distance rounds its half down.
                             MileageCase{1, 5, 12000, 5}, MileageCase{2, 5, 12000, 10},
                             MileageCase{999999999999, 12000, 12000, 1000000008000}));

TEST(AddMileageDefault, Is12000Miles) { EXPECT_EQ(ADDMILEAGE(0, 0), 12000); }

}  // namespace
}  // namespace velmora::test
