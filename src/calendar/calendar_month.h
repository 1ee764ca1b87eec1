#pragma once

#include <QColor>
#include <QDate>

namespace velmora {

// The month grid of the calendar: 35 day buttons in five rows of seven,
// Sunday first.
inline constexpr int dayButtonCount = 35;

// The weekday position of a date: 1 for Sunday to 7 for Saturday.
int weekdayPosition(const QDate& date);

// The number, 1 to 35, of the button that shows the given day of the month
// of `dayInMonth`. A month running into a sixth week wraps its last days
// round into the empty leading buttons of the first row.
int dayButtonNumber(const QDate& dayInMonth, int day);

// The colours of a day's number.
inline const QColor nonWorkingColour(0, 0, 255);
inline const QColor todayColour(0, 128, 0);
inline const QColor workingColour(0, 0, 0);
inline const QColor holidayColour(255, 0, 0);

// Blue for a non-working weekday, else green for today, else black; red for
// a holiday over all of these.
QColor dayNumberColour(bool nonWorkingWeekday, bool isToday, bool holiday);

// The same day number `months` months on (or back when negative), the last
// day of the month reached when that month is shorter.
QDate sameDayMonthsOn(const QDate& date, int months);

// The same day and month `years` years on (or back); 29 February becomes
// 28 February in a year without one.
QDate sameDayYearsOn(const QDate& date, int years);

}  // namespace velmora
