/*
 * Month and week arithmetic on QDate; the month functions all reduce to FIRST_DAY, and those
 * without an argument start from ui().today().
 */
#include "date_functions.h"

#include "ui.h"

namespace velmora {

QDate FIRST_DAY(const QDate& date)
{
    if (!date.isValid())
        return {};
    return QDate(date.year(), date.month(), 1);
}

QDate PREV_MONTH(const QDate& date) { return FIRST_DAY(date); }

QDate PREV_MONTH() { return PREV_MONTH(ui().today()); }

// From 31 January: 1 January plus 32 days is 2 February, cut back to 1 February.
QDate NEXT_MONTH(const QDate& date)
{
    // 32 days on from the first always lands in the following month.
    return FIRST_DAY(FIRST_DAY(date).addDays(32));
}

QDate NEXT_MONTH() { return NEXT_MONTH(ui().today()); }

QDate PREV_MONDAY(const QDate& date)
{
    if (!date.isValid())
        return {};
    // dayOfWeek() runs from 1 for Monday to 7 for Sunday, so a Wednesday goes back 3 - 1 = 2 days.
    return date.addDays(-(date.dayOfWeek() - Qt::Monday));
}

bool BETWEENDATES(const QDate& date, const QDate& from, const QDate& to)
{
    if (!date.isValid())
        return true;
    return (!from.isValid() || from <= date) && (!to.isValid() || to >= date);
}

}  // namespace velmora
