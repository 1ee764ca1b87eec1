/*
 * Does the date arithmetic behind the month grid: which button shows a day, in which colour, and
 * which date lies some months or years away.
 */
#include "calendar_month.h"

#include "date_functions.h"

namespace velmora {

// Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 + 1 = 7.
int weekdayPosition(const QDate& date) { return date.dayOfWeek() % 7 + 1; }

int dayButtonNumber(const QDate& dayInMonth, int day)
{
    // With the 1st on a Saturday (position 7), day 31 gives 37 and wraps to button 2.
    const int number = weekdayPosition(FIRST_DAY(dayInMonth)) + day - 1;
    return number > dayButtonCount ? number - dayButtonCount : number;
}

QColor dayNumberColour(bool nonWorkingWeekday, bool isToday, bool holiday)
{
    if (holiday)
        return holidayColour;
    if (nonWorkingWeekday)
        return nonWorkingColour;
    return isToday ? todayColour : workingColour;
}

QDate sameDayMonthsOn(const QDate& date, int months)
{
    if (!date.isValid())
        return {};
    // Months are counted from year 0: 31 January 2023 and one month give 24277, which is year
    // 2023, month 2, and the day is cut to 28.
    const int monthIndex = date.year() * 12 + (date.month() - 1) + months;
    // Division rounds towards zero, so a negative count that is no multiple of 12 needs one year
    // less.
    const int year = monthIndex / 12 - (monthIndex < 0 && monthIndex % 12 != 0 ? 1 : 0);
    const int month = monthIndex - year * 12 + 1;
    const int lastDay = QDate(year, month, 1).daysInMonth();
    return QDate(year, month, qMin(date.day(), lastDay));
}

QDate sameDayYearsOn(const QDate& date, int years)
{
    if (!date.isValid())
        return {};
    const int year = date.year() + years;
    const int lastDay = QDate(year, date.month(), 1).daysInMonth();
    return QDate(year, date.month(), qMin(date.day(), lastDay));
}

}  // namespace velmora
