/*
 * Stores the events that the entry screens collect and looks them up by vehicle, type and date. A
 * write goes to VELEVENT first; the row is then read back and copied to the working table, so the
 * display copy shows what was stored. Adding and editing both fill the row through setEventValues,
 * and a TableBookmark surrounds each move of VELEVENT's cursor.
 */
#include "event_entry_store.h"

#include <QVector>

#include "event_entry_kinds.h"
#include "schema.h"
#include "table.h"
#include "table_bookmark.h"

namespace velmora {

namespace {

const QString eventTag = schema::tag::VELEVNT1;

// The VELEVNT1 key: vehicle code, type, date as yyyymmdd (blanks when empty).
QString eventKey(const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    return vehicleCode + eventType + dtos(date);
}

// Asks for one row at most, so when several events share the key the first one returned is taken.
qint64 findEvent(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    const QVector<Record> found = velevent.rows(eventTag, eventKey(vehicleCode, eventType, date), 1);
    return found.isEmpty() ? 0 : found.front().recno();
}

}  // namespace

void setEventValues(Record& row, const EventEntryKind& kind, const QString& vehicleCode, const EventEntryValues& values)
{
    row.set(schema::field::ASSETNO, vehicleCode);
    row.set(schema::field::ETYPE, kind.eventType);
    row.set(schema::field::EDATE, values.date);
    // An update passes in the stored row, so a field skipped here keeps the value it already had.
    if (kind.hasRenewal())
        row.set(schema::field::RENEWAL, values.renewal);
    row.set(schema::field::MILEAGE, values.mileage);
    if (kind.hasNextMileage())
        row.set(schema::field::NXTMILEAGE, values.nextMileage);
    row.set(schema::field::COST, values.cost);
    row.set(schema::field::COMMENTS, values.comments);
}

bool eventRecorded(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    return findEvent(velevent, vehicleCode, eventType, date) != 0;
}

qint64 eventRecno(const Table& velevent, const QString& vehicleCode, const QString& eventType, const QDate& date)
{
    return findEvent(velevent, vehicleCode, eventType, date);
}

StoredFields writtenEventFields(const Record& row, const EventEntryKind& kind)
{
    // Has to name the same fields as setEventValues, under the same conditions on the kind;
    // vehicle code and type are left out.
    QVector<std::pair<QString, QString>> fields{{schema::field::EDATE, kind.dateLabel}};
    if (kind.hasRenewal())
        fields.push_back({schema::field::RENEWAL, kind.renewalLabel});
    fields.push_back({schema::field::MILEAGE, QStringLiteral("Mileage")});
    if (kind.hasNextMileage())
        fields.push_back({schema::field::NXTMILEAGE, QStringLiteral("Next Service at Mileage")});
    fields.push_back({schema::field::COST, QStringLiteral("Total Cost")});
    fields.push_back({schema::field::COMMENTS, QStringLiteral("Comments")});
    return storedFields(row, fields);
}

std::optional<Record> storedEvent(Table& velevent, qint64 recno)
{
    // Declared before the move, so the cursor is put back on the failed return as well.
    const TableBookmark kept(velevent);
    if (recno == 0 || !velevent.goRecord(recno))
        return std::nullopt;
    return velevent.record();
}

void addEvent(Table& velevent, Table& working, const EventEntryKind& kind, const QString& vehicleCode,
              const EventEntryValues& values)
{
    Record row = velevent.blankRecord();
    setEventValues(row, kind, vehicleCode, values);
    // Declared outside the block because the row must be read while the cursor is still on it,
    // before the bookmark ends.
    Record added;
    {
        const TableBookmark kept(velevent);
        velevent.append(row);
        added = velevent.record();
    }
    working.append(added);
}

bool updateEvent(Table& velevent, Table& working, qint64 workingRecno, qint64 eventRecno, const EventEntryKind& kind,
                 const QString& vehicleCode, const EventEntryValues& values)
{
    if (eventRecno == 0)
        return false;
    Record updated;
    {
        const TableBookmark kept(velevent);
        if (!velevent.goRecord(eventRecno))
            return false;
        Record row = velevent.record();
        setEventValues(row, kind, vehicleCode, values);
        velevent.replace(row);
        updated = velevent.record();
    }
    // VELEVENT is already written by now, so a missing working row only skips the copy and the
    // result is still true.
    if (working.goRecord(workingRecno))
        working.replace(updated);
    return true;
}

}  // namespace velmora
