#include "renewal.h"

#include <cmath>

#include "date_functions.h"

namespace velmora {

namespace {

// From the first of the date's month, `days` on lands in the month wanted;
// its first plus the date's day less one keeps the day of the month.
QDate calendarStep(const QDate& date, int days)
{
    return FIRST_DAY(FIRST_DAY(date).addDays(days)).addDays(date.day() - 1);
}

// The length of a month for counts without a calendar step: 365 / 12 days.
constexpr double daysPerMonth = 30.416666666666668;

}  // namespace

QDate ADDMONTHS(const QDate& date, int months, int defaultMonths)
{
    if (!date.isValid())
        return {};
    if (months <= 0)
        months = defaultMonths;
    if (months % 12 == 0) {
        QDate reached = date;
        for (int year = 0; year < months / 12; ++year)
            reached = calendarStep(reached, 370);
        return reached;
    }
    if (months == 6)
        return calendarStep(date, 190);
    if (months == 3)
        return calendarStep(date, 95);
    // The fraction of a day is dropped, here and so everywhere this
    // calculator is used: 4 months from 10/03/2024 give 09/07/2024.
    return date.addDays(static_cast<qint64>(std::trunc(months * daysPerMonth)));
}

qint64 ADDMILEAGE(qint64 mileage, qint64 distance, qint64 defaultDistance)
{
    if (distance <= 0)
        distance = defaultDistance;
    if (distance <= 0)
        return mileage;
    // The largest multiple not above the mileage, also below zero.
    qint64 base = (mileage / distance) * distance;
    if (base > mileage)
        base -= distance;
    const qint64 midpoint = base + distance / 2;
    return mileage >= midpoint ? base + 2 * distance : base + distance;
}

}  // namespace velmora
