#pragma once

#include <QDate>

namespace velmora {

// How urgent one renewal is, by the vehicle list's status rule: overdue
// (red), due within the warning period or distance (yellow), or in order.
enum class Urgency { InOrder, Due, Overdue };

// A next date: before today is overdue; less than warningPeriod days ahead
// is due; comparisons are strict. The empty date is in order.
Urgency dateUrgency(const QDate& next, const QDate& today, double warningPeriod);

// A mileage against the next service mileage: above it is overdue; above
// it less warningDistance is due. Strict, and with no guard for 0: the
// vehicle list compares whatever the fields hold.
Urgency mileageUrgency(double mileage, double nextMileage, double warningDistance);

}  // namespace velmora
