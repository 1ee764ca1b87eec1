#pragma once

#include <QDate>
#include <QSet>
#include <QString>

#include <memory>

namespace velmora {

class Table;

// A non-working weekday: the first three letters of the date's English day
// name, in capitals, occur in the given list ("SAT,SUN,", "NONE", ...).
// The empty date is never one.
bool isNonWorkingWeekday(const QDate& date, const QString& inhibitdays);
// Against the register's list in force (pv().inhibitdays).
bool isNonWorkingWeekday(const QDate& date);

// A holiday: VELHOL holds a row with the date. The empty date (a free slot)
// is never one. Leaves the table's order and current record as they were.
bool isHoliday(Table& holidays, const QDate& date);
// The day numbers of the holidays in the given date's month.
QSet<int> holidaysInMonth(Table& holidays, const QDate& dayOfMonth);

// A day off: a non-working weekday or a holiday.
bool isDayOff(Table& holidays, const QDate& date);

// The open register's holiday table (datalocation), opened shared; nothing
// while no register is open or the register has no holiday table.
std::unique_ptr<Table> openHolidays();

// TOGGLE: marks the date as a holiday, or unmarks it when it is one.
// Unmarking empties the row's date; marking fills a row with an empty date
// before it appends one, so the table never grows through toggling. The
// look-up and the write are one transaction, so two workstations toggling
// at once neither lose a mark nor make a second row for a date. The empty
// date changes nothing. Leaves the table's order and current record as they
// were. Returns true when the date was marked, false when it was unmarked
// or nothing changed.
bool TOGGLE(Table& holidays, const QDate& date);
// The same on the open register's holiday table (false without one).
bool TOGGLE(const QDate& date);

}  // namespace velmora
