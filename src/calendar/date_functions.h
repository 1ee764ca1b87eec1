#pragma once

#include <QDate>

namespace velmora {

// The shared date functions. Each builds its result from day, month and year
// as numbers, so none depends on the order in which dates are displayed.
// The empty date (a null QDate) gives the empty date.

// The first day of the date's month.
QDate FIRST_DAY(const QDate& date);

// The first day of the date's month; without a date, of today's month.
QDate PREV_MONTH(const QDate& date);
QDate PREV_MONTH();

// The first day of the month after the date's; without a date, after today's.
QDate NEXT_MONTH(const QDate& date);
QDate NEXT_MONTH();

// The Monday on or before the date; a Sunday goes back six days.
QDate PREV_MONDAY(const QDate& date);

// True when the date is empty; otherwise true when it lies between from and
// to, both inclusive, an empty end being open.
bool BETWEENDATES(const QDate& date, const QDate& from, const QDate& to);

}  // namespace velmora
