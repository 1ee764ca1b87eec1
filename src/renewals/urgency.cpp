/*
 * Sorts a date or a mileage into three levels, testing for overdue first.
 */
#include "urgency.h"

namespace velmora {

Urgency dateUrgency(const QDate& next, const QDate& today, double warningPeriod)
{
    if (!next.isValid())
        return Urgency::InOrder;
    const qint64 days = today.daysTo(next);
    if (days < 0)
        return Urgency::Overdue;
    // With a period of 14, 13 days ahead is Due and 14 is InOrder.
    return days < warningPeriod ? Urgency::Due : Urgency::InOrder;
}

Urgency mileageUrgency(double mileage, double nextMileage, double warningDistance)
{
    if (mileage > nextMileage)
        return Urgency::Overdue;
    // For 10,000 with a distance of 1,000, 9,000 is InOrder and 9,001 is Due.
    return mileage > nextMileage - warningDistance ? Urgency::Due : Urgency::InOrder;
}

}  // namespace velmora
