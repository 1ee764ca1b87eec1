/*
 * Checks the forecast of the day a vehicle reaches its next mileage, and the monthly pace behind
 * it. A table gives readings, a next mileage and the day expected, and one loop runs each case
 * through forecastMileage with kToday, 15/06/2025, as today. A second test works out the pace when
 * one reading has been left out.
 */
#include <gtest/gtest.h>

#include "mileage_forecast.h"
#include "renewals_fixture.h"

namespace velmora {
namespace {

using test::kToday;
using test::on;

// The usual case: 5,000 miles in 100 days is 50 a day, so from 15,000 on 11/04/2025 the 5,000
// miles left take 100 days, to 20/07/2025. The case a year back: 4,640 miles in 364 days is about
// 12.75 a day, so 5,360 miles take 420.5 days, rounded up to 421, which is 09/08/2026.
struct ForecastCase {
    const char* what;
    QVector<MileageReading> readings;
    double nextMileage;
    QDate expected;  // empty: no forecast
};

// 10,000 on 01/01/2025 and 15,000 on 11/04/2025: 50 miles a day.
const ForecastCase forecastCases[] = {
    {"no readings", {}, 20000, {}},
    {"one reading", {{on("01/01/2025"), 10000}}, 20000, {}},
    {"two readings, at their pace", {{on("01/01/2025"), 10000}, {on("11/04/2025"), 15000}}, 20000, on("20/07/2025")},
    {"readings out of date order", {{on("11/04/2025"), 15000}, {on("01/01/2025"), 10000}}, 20000, on("20/07/2025")},
    {"a reading lower than the one before is left out",
     {{on("01/01/2025"), 10000}, {on("20/02/2025"), 8000}, {on("11/04/2025"), 15000}},
     20000,
     on("20/07/2025")},
    {"a last reading lower than the one before is left out",
     {{on("01/01/2025"), 10000}, {on("11/04/2025"), 15000}, {on("01/05/2025"), 900}},
     20000,
     on("20/07/2025")},
    {"already past its mileage: the first reading at or past it",
     {{on("01/01/2025"), 10000}, {on("01/03/2025"), 20000}, {on("11/04/2025"), 21000}},
     20000,
     on("01/03/2025")},
    {"a mileage of 0 is no reading",
     {{on("01/01/2025"), 10000}, {on("01/03/2025"), 0}, {on("11/04/2025"), 15000}},
     20000,
     on("20/07/2025")},
    {"a reading more than a year before today is left out",
     {{on("14/06/2024"), 5000}, {on("01/01/2025"), 10000}},
     20000,
     {}},
    {"a reading a year to the day before today counts",
     {{on("15/06/2024"), 10000}, {on("14/06/2025"), 14640}},
     20000,
     on("09/08/2026")},
    {"a reading dated after today is left out", {{on("01/01/2025"), 10000}, {on("01/07/2025"), 15000}}, 20000, {}},
    {"an undated reading is left out", {{on("01/01/2025"), 10000}, {{}, 15000}}, 20000, {}},
    {"two readings on one day", {{on("01/01/2025"), 10000}, {on("01/01/2025"), 12000}}, 20000, {}},
    {"no miles run between readings", {{on("01/01/2025"), 10000}, {on("11/04/2025"), 10000}}, 20000, {}},
    {"a next mileage of 0 is no mileage renewal", {{on("01/01/2025"), 10000}, {on("11/04/2025"), 15000}}, 0, {}},
    {"a part day rounds up", {{on("01/01/2025"), 10000}, {on("11/04/2025"), 15000}}, 15001, on("12/04/2025")},
};

TEST(MileageForecastTest, TheDateTheReadingsReachTheNextMileage)
{
    for (const ForecastCase& c : forecastCases) {
        SCOPED_TRACE(c.what);
        const auto forecast = forecastMileage(c.readings, c.nextMileage, kToday);
        EXPECT_EQ(forecast.has_value(), c.expected.isValid());
        // A missing forecast has already failed the check above; the guard keeps the empty
        // optional from being read, and the loop goes on to the next case.
        if (forecast) {
            EXPECT_EQ(forecast->reaches, c.expected);
        }
    }
}

TEST(MileageForecastTest, ThePaceIsMilesPerMonthOverTheReadingsKept)
{
    // The 8,000 is lower than the 10,000 before it and drops out, so the pace runs from the first
    // reading to the last.
    const auto forecast = forecastMileage(
        {{on("01/01/2025"), 10000}, {on("20/02/2025"), 8000}, {on("11/04/2025"), 15000}}, 20000, kToday);
    // Stops the test here, as the next check reads the forecast.
    ASSERT_TRUE(forecast);
    // 5,000 miles in 100 days; a month is a twelfth of 365.25 days.
    EXPECT_DOUBLE_EQ(forecast->milesPerMonth, 5000.0 / 100 * 365.25 / 12);
}

}  // namespace
}  // namespace velmora
