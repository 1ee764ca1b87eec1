/*
 * Tests dates against the weekday list and the holiday table, and marks or unmarks holidays.
 * Holiday look-ups go through the table's tag with dtos(date) as the key. The functions taking a
 * Table work on one the caller keeps open, while TOGGLE with a date alone opens the table for that
 * one call.
 */
#include "days_off.h"

#include <QLocale>

#include "program_variables.h"
#include "register_tables.h"
#include "schema.h"
#include "table.h"
#include "table_bookmark.h"

namespace velmora {

namespace {

const QString holidayTable = schema::table::VELHOL;
const QString holidayTag = schema::tag::VELHOL;
const QString holidayDate = schema::field::HDATE;

// Changes the order and the current record, so the caller has to keep them. On true the row found
// is current, which the replace calls in TOGGLE rely on.
bool holidayRowFor(Table& holidays, const QDate& date)
{
    holidays.setOrder(holidayTag);
    return holidays.seek(dtos(date));
}

}  // namespace

bool isNonWorkingWeekday(const QDate& date, const QString& inhibitdays)
{
    if (!date.isValid())
        return false;
    const QString name = QLocale(QLocale::English).dayName(date.dayOfWeek(), QLocale::ShortFormat).left(3).toUpper();
    return inhibitdays.contains(name);
}

bool isNonWorkingWeekday(const QDate& date) { return isNonWorkingWeekday(date, pv().inhibitdays); }

bool isHoliday(Table& holidays, const QDate& date)
{
    if (!date.isValid())
        return false;
    return !holidays.rows(holidayTag, dtos(date), 1).isEmpty();
}

QSet<int> holidaysInMonth(Table& holidays, const QDate& dayOfMonth)
{
    QSet<int> days;
    if (!dayOfMonth.isValid())
        return days;
    // Year and month are the start of a dtos key, so 202403 picks out the keys 20240301 to
    // 20240331.
    const QString month = dayOfMonth.toString(QStringLiteral("yyyyMM"));
    for (const Record& row : holidays.rows(holidayTag, month))
        days.insert(row.date(holidayDate).day());
    return days;
}

bool isDayOff(Table& holidays, const QDate& date) { return isNonWorkingWeekday(date) || isHoliday(holidays, date); }

std::unique_ptr<Table> openHolidays()
{
    const QString folder = pv().datalocation;
    // A datalocation of MULTIPLE counts as no open register and is never taken for a folder.
    if (folder.isEmpty() || folder == QStringLiteral("MULTIPLE"))
        return nullptr;
    const TableLocation location = registerLocation(folder);
    if (!Table::exists(location, holidayTable))
        return nullptr;
    return Table::open(location, holidayTable, OpenMode::Shared);
}

bool TOGGLE(Table& holidays, const QDate& date)
{
    if (!date.isValid())
        return false;
    // Declared before the transaction, so its destructor runs after that has ended, whether by
    // return or by exception.
    const TableBookmark kept(holidays);
    bool marked = true;
    holidays.inTransaction([&] {
        if (holidayRowFor(holidays, date)) {
            holidays.replace(holidayDate, QDate());
            // The return below leaves only the lambda; TOGGLE itself still goes on to return this
            // value.
            marked = false;
            return;
        }
        // Reached only when the date has no row of its own; the empty date as key looks for a free
        // row before a new one is added.
        if (holidayRowFor(holidays, QDate())) {
            holidays.replace(holidayDate, date);
            return;
        }
        Record row = holidays.blankRecord();
        row.set(holidayDate, date);
        holidays.append(row);
    });
    return marked;
}

bool TOGGLE(const QDate& date)
{
    const std::unique_ptr<Table> holidays = openHolidays();
    if (!holidays)
        return false;
    return TOGGLE(*holidays, date);
}

}  // namespace velmora
