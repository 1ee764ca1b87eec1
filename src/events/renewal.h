#pragma once

#include <QDate>

namespace velmora {

// ADDMONTHS: the date `months` months on, as renewal dates are proposed.
// A count of 0 (or below, which no interval can mean) takes defaultMonths.
// Whole years, 6 and 3 months step through the calendar keeping the day of
// the month (surplus days of a shorter month run on into the next); other
// counts add 365/12 days a month, the fraction dropped. The empty date
// gives the empty date.
QDate ADDMONTHS(const QDate& date, int months, int defaultMonths = 12);

// ADDMILEAGE: the next service mileage on the grid of whole multiples of
// the distance, at least half a distance ahead of the mileage. A distance
// of 0 (or below) takes defaultDistance.
qint64 ADDMILEAGE(qint64 mileage, qint64 distance, qint64 defaultDistance = 12000);

}  // namespace velmora
