#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace velmora {

// The order in which dates are shown and typed.
enum class DateOrder { DayFirst, MonthFirst };  // dd/mm/yyyy, mm/dd/yyyy

// The open register's order (pv().americanDates).
DateOrder displayDateOrder();

// A two-digit year with its century: 00 to 59 are 2000 to 2059, 60 to 99
// are 1960 to 1999.
int yearWithCentury(int twoDigitYear);

// The date as ten characters in the given order; the empty date is empty text.
QString dateText(const QDate& date, DateOrder order);
QString dateText(const QDate& date);  // in the display order

// Reads a typed date: day, month and year separated by '/', or written as
// six or eight digits without separators; one- or two-digit day and month,
// two- or four-digit year. Text of blanks and separators only is the empty
// date (a null QDate). Anything else, and days that do not exist, give
// nothing.
std::optional<QDate> parseDateText(const QString& text, DateOrder order);
std::optional<QDate> parseDateText(const QString& text);  // in the display order

// What F8 types: the day the program started, in the display order.
QString startDateText();

}  // namespace velmora
